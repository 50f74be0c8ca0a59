// A small manual demo of the window layer: a frame with a menu, a tool bar,
// a status bar, two docking panes (a docked dialog pane from a template, its
// standard controls dark through the control theme, and a custom-drawn pane)
// and a view that draws a picture.
//
//   platform_gui_demo                      runs until closed
//   platform_gui_demo --quit-after 1500    closes itself after 1.5 s
//   platform_gui_demo --screenshot out.png renders the frame into a PNG and quits
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/control_theme.h"
#include "platform/gui/controls.h"
#include "platform/gui/dc.h"
#include "platform/gui/dialog.h"
#include "platform/gui/graphics.h"
#include "platform/gui/main_frame.h"
#include "platform/gui/message_box.h"

using namespace wyl;

namespace {

constexpr int kCmdOpen = 32771, kCmdStart = 32773, kCmdStop = 32774, kCmdGuide = 32772,
              kCmdAbout = 57664;
constexpr int kPanePresets = 100, kPaneLayers = 101;
constexpr int kTimerAnimate = 2;

// A tool-bar glyph drawn in code.
Bitmap Glyph(int kind) {
  Bitmap b(16, 16);
  Dc dc(b);
  Graphics g(dc);
  switch (kind) {
    case 0:  // open: a folder
      g.FillRoundedRect(Argb(255, 230, 180, 60), RectF(1, 4, 14, 10), 2);
      g.FillRectangle(Argb(255, 250, 210, 90), RectF(1, 3, 6, 3));
      break;
    case 1:  // start: a triangle
      g.FillPolygon(Argb(255, 60, 200, 90), {{4, 2}, {13, 8}, {4, 14}});
      break;
    case 2:  // stop: a square
      g.FillRectangle(Argb(255, 220, 60, 60), RectF(3, 3, 10, 10));
      break;
    default:  // guide: a circle
      g.FillEllipse(Argb(255, 80, 140, 240), RectF(2, 2, 12, 12));
      break;
  }
  return b;
}

// The canvas view: a small painting drawn with the Dc and Graphics.
class CanvasView : public Window {
 public:
  bool running = false;
  int phase = 0;

 protected:
  void OnPaint(Dc& dc) override {
    Rect rc = GetClientRect();
    MemoryDc mem(dc, rc);
    Dc& d = mem.dc();
    d.FillSolidRect(rc, RGB(30, 30, 30));
    Rect canvas(40, 30, rc.right - 40, rc.bottom - 30);
    if (canvas.IsRectEmpty()) return;
    // The picture arrives as the program's bottom-up 32-bit rows.
    const int w = 320, h = 200;
    std::vector<uint32_t> rows(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int yy = h - 1 - y;  // row 0 is the bottom
        double sky = double(yy) / h;
        int r = int(90 + 120 * sky), g = int(140 + 80 * sky), b = int(220 - 40 * sky);
        if (yy > h * 0.65) {  // fields
          double wave = std::sin(x * 0.05 + yy * 0.1) * 12;
          r = int(70 + wave); g = int(130 + wave); b = 60;
        }
        rows[size_t(y) * w + x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
      }
    }
    d.DrawBottomUpRows(reinterpret_cast<const uint8_t*>(rows.data()), w, h, w * 4, canvas,
                       Rect(0, 0, w, h), StretchMode::Smooth);
    Graphics g(d);
    float cx = float(canvas.left + canvas.Width() * 0.75), cy = float(canvas.top + canvas.Height() * 0.25);
    g.FillEllipse(Argb(230, 255, 220, 90), RectF(cx - 30, cy - 30, 60, 60));
    for (int i = 0; i < 14; ++i) {  // brush strokes
      float x0 = float(canvas.left + 20 + i * canvas.Width() / 15.0);
      float y0 = float(canvas.bottom - 20);
      g.DrawBezier(Argb(150, 40 + i * 10, 90, 30), 6.0f, PointF{x0, y0}, PointF{x0 + 10, y0 - 60},
                   PointF{x0 + 30, y0 - 40}, PointF{x0 + 25, y0 - 100 - float((i * 37 + phase) % 40)});
    }
    d.SelectPen(Pen(PenStyle::Dot, 1, RGB(200, 200, 200)));
    d.SelectBrush(Brush::Null());
    d.SetBkMode(BkMode::Transparent);
    d.Rectangle(canvas);
    d.SetTextColor(RGB(220, 220, 220));
    d.SelectFont(Font{"Tahoma", -13});
    d.DrawText(running ? "Painting..." : "Wylvora window layer demo",
               Rect(canvas.left, canvas.bottom + 4, canvas.right, rc.bottom), dt::kCenter | dt::kSingleLine);
  }
  void OnSize(int, int) override { Invalidate(); }
  void OnTimer(int id) override {
    if (id == kTimerAnimate) {
      phase += 3;
      Invalidate();
    }
  }
  bool OnUpdateCommand(CommandUi& ui) override {
    switch (ui.id()) {
      case kCmdStart: ui.Enable(!running); return true;
      case kCmdStop: ui.Enable(running); return true;
      default: return false;
    }
  }
  bool OnCommand(int id, int, Window*) override {
    if (id == kCmdStart || id == kCmdStop) {
      running = id == kCmdStart;
      if (running) SetTimer(kTimerAnimate, 100);
      else KillTimer(kTimerAnimate);
      Invalidate();
      return true;
    }
    return false;
  }
};

// The presets pane: a child dialog laid out from a template, its standard
// controls dark through the control theme, its values bound by data
// exchange, its Apply button following the command rules on idle.
constexpr int kCmdApply = 32780;
DialogTemplate PresetsTemplate() {
  DialogTemplate t;
  t.id = 300;
  t.size = Size(140, 250);
  t.style = ws::kChild;
  t.controls = {
      {ControlKind::StaticText, 1001, Rect(6, 6, 134, 16), "Style presets"},
      {ControlKind::ListBox, 1002, Rect(6, 18, 134, 100), ""},
      {ControlKind::GroupBox, 1010, Rect(6, 103, 134, 142), "Canvas"},
      {ControlKind::RadioButton, 1011, Rect(12, 113, 70, 123), "Linen", ws::kGroup},
      {ControlKind::RadioButton, 1012, Rect(72, 113, 130, 123), "Paper"},
      {ControlKind::ComboBox, 1013, Rect(12, 126, 128, 138), "", ws::kGroup},
      {ControlKind::StaticText, 1014, Rect(6, 146, 50, 156), "Strokes"},
      {ControlKind::Edit, 1015, Rect(52, 144, 134, 156), "", ws::kClientEdge | ws::kTabStop},
      {ControlKind::CheckBox, 1003, Rect(6, 162, 134, 172), "Keep colours", ws::kTabStop},
      {ControlKind::Slider, 1004, Rect(6, 176, 134, 190), ""},
      {ControlKind::Edit, 1016, Rect(6, 194, 134, 206), "", ws::kClientEdge | ws::kDisabled},
      {ControlKind::PushButton, kCmdApply, Rect(6, 212, 134, 226), "Apply"},
  };
  return t;
}

class PresetsPane : public Dialog {
 public:
  PresetsPane() : Dialog(PresetsTemplate()) {
    Attach(1002, m_list);
    BindComboIndex(1002, &preset);
    BindRadio(1011, &canvas);
    BindComboIndex(1013, &grain);
    BindInt(1015, &strokes, 100, 200000);
    BindBool(1003, &keep);
    BindSlider(1004, &detail, 0, 100);
    BindText(1016, &note);
  }
  ListBox m_list;  // the template's list box is this member
  int preset = 1, canvas = 0, grain = 1, strokes = 12000, detail = 60;
  bool keep = true;
  std::string note = "(disabled edit)";

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    ApplyControlTheme(*this, DarkControlTheme());
    for (const char* s : {"Impressionist", "Watercolour", "Oil sketch", "Pencil", "Pastel"})
      m_list.AddString(s);
    for (const char* s : {"Fine grain", "Medium grain", "Coarse grain"}) Control<ComboBox>(1013)->AddString(s);
    Control<Slider>(1004)->SetRange(0, 100);
    UpdateData(false);
    AddToolTip(Control<Window>(1004)->GetRectInParent(), [this] {
      return "Detail " + std::to_string(Control<Slider>(1004)->GetPos());
    }, "Detail");
    return true;
  }
  // The Apply button is enabled while the values are good.
  bool OnUpdateCommand(CommandUi& ui) override {
    if (ui.id() != kCmdApply) return false;
    ui.Enable(!GetControl(1015)->GetWindowText().empty());
    return true;
  }
  void OnIdleUpdate() override { UpdateDialogControls(); }
  bool OnCommand(int id, int code, Window* sender) override {
    if (id == kCmdApply && code == BN_CLICKED) return UpdateData(true);
    return Dialog::OnCommand(id, code, sender);
  }
};

// The layers pane: rows drawn by hand.
class LayersPane : public Window {
 protected:
  void OnPaint(Dc& dc) override {
    Rect rc = GetClientRect();
    dc.FillSolidRect(rc, RGB(37, 37, 38));
    const char* names[] = {"Painted Image (Main)", "Vignette", "Texture", "Draw Text"};
    dc.SelectFont(Font{"Tahoma", -11});
    dc.SetBkMode(BkMode::Transparent);
    for (int i = 0; i < 4; ++i) {
      Rect row(4, 4 + i * 26, rc.right - 4, 28 + i * 26);
      dc.FillSolidRect(row, i == 0 ? RGB(62, 62, 66) : RGB(45, 45, 48));
      dc.FillSolidRect(Rect(row.left + 4, row.top + 4, row.left + 20, row.bottom - 4),
                       RGB(60 + i * 40, 120, 200 - i * 30));
      dc.SetTextColor(RGB(212, 212, 212));
      dc.DrawText(names[i], Rect(row.left + 26, row.top, row.right, row.bottom),
                  dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis);
    }
  }
};

class DemoFrame : public MainFrame {
 public:
  CanvasView view;

  bool Build() {
    if (!CreateFrame("Wylvora PRO - window layer demo", Rect(60, 60, 1020, 740))) return false;
    SetMenu({
        MenuItem::Popup("&File", {{kCmdOpen, "&Open...\tCtrl+O"}, MenuItem::Separator(), {57665, "E&xit"}}),
        MenuItem::Popup("&Paint", {{kCmdStart, "&Start Painting"}, {kCmdStop, "S&top"}}),
        MenuItem::Popup("&View", {{kCmdGuide, "&Guide"}}),
        MenuItem::Popup("&Help", {{kCmdAbout, "&About..."}}),
    });
    AddToolBar(1, "Standard", {{kCmdOpen, "Open"}, ToolItem::Separator(), {kCmdStart, "Start"},
                               {kCmdStop, "Stop"}, ToolItem::Separator(), {kCmdGuide, "Guide", 0, true}});
    SetToolItemBitmap(kCmdOpen, Glyph(0));
    SetToolItemBitmap(kCmdStart, Glyph(1));
    SetToolItemBitmap(kCmdStop, Glyph(2));
    SetToolItemBitmap(kCmdGuide, Glyph(3));
    SetBarTheme(BarTheme{});
    SetStatusPanes({{0, 0, true, "Ready"}, {59137, 120, false, "1600 x 1200"}, {59138, 90, false, "100%"}});
    if (!view.Create(this, Rect(0, 0, 400, 300), 59648)) return false;
    SetView(&view);
    Panes().CreatePane(kPanePresets, "Presets", DockSide::Left, Size(230, 430));
    Panes().CreatePane(kPaneLayers, "Layers", DockSide::Right, Size(220, 400));
    Panes().ShowPane(kPanePresets);
    Panes().ShowPane(kPaneLayers);
    return true;
  }

 protected:
  bool guide_ = false;
  std::unique_ptr<Window> OnCreatePaneContent(int id, Window& host) override {
    if (id == kPanePresets) {
      auto d = std::make_unique<PresetsPane>();
      d->CreateModeless(&host, true);
      return d;
    }
    auto w = std::make_unique<LayersPane>();
    w->Create(&host, host.GetClientRect(), id);
    return w;
  }
  bool OnUpdateCommand(CommandUi& ui) override {
    if (ui.id() == kCmdGuide) {
      ui.SetCheck(guide_);
      return true;
    }
    return false;
  }
  bool OnCommand(int id, int, Window*) override {
    switch (id) {
      case kCmdGuide: guide_ = !guide_; SetPaneText(0, guide_ ? "Guide on" : "Guide off"); return true;
      case kCmdAbout: MessageBox(this, "Wylvora\nThe window layer demo.", "About", MB_OK); return true;
      case 57665: Application::Instance()->Quit(0); return true;
      default: return false;
    }
  }
};

class QuitTimer : public Window {
 public:
  std::string screenshot;
  DemoFrame* frame = nullptr;

 protected:
  void OnTimer(int) override {
    if (!screenshot.empty() && frame) {
      Bitmap img = frame->Render();
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(screenshot).parent_path(), ec);
      if (!img.SavePng(screenshot)) {
        std::fprintf(stderr, "cannot write %s\n", screenshot.c_str());
        Application::Instance()->Quit(1);
        return;
      }
    }
    Application::Instance()->Quit(0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  int quit_after = -1;
  std::string screenshot;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--quit-after")) quit_after = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--screenshot")) screenshot = argv[i + 1];
  }
  Application app(argc, argv, "wylvora-demo");
  DemoFrame frame;
  if (!frame.Build()) return 1;
  app.SetMainWindow(&frame);
  frame.ShowWindow(true);
  QuitTimer quit;
  quit.Create(nullptr, Rect(0, 0, 1, 1), 0, {}, ws::kPopup);
  quit.frame = &frame;
  quit.screenshot = screenshot;
  if (!screenshot.empty() && quit_after < 0) quit_after = 800;
  if (quit_after >= 0) quit.SetTimer(1, quit_after);
  return app.Run();
}
