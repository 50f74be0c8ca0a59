#include "tools/windows/liquify_dlg.h"

#include <algorithm>

#include "platform/gui/dc.h"
#include "ui/black_palette.h"

namespace wyl {

namespace {

// The strip's glyphs in a 16 x 15 cell at (x, y).
void DrawGlyph(Dc& dc, int command, int x, int y, Colorref ink) {
  dc.SelectPen(Pen(PenStyle::Solid, 1, ink));
  dc.SelectBrush(Brush::Null());
  auto line = [&](int x0, int y0, int x1, int y1) { dc.Line(Point(x + x0, y + y0), Point(x + x1, y + y1)); };
  auto arrow = [&](int x0, int y0, int x1, int y1) {  // a line with a small head at (x1, y1)
    line(x0, y0, x1, y1);
    const int dx = x1 > x0 ? -3 : x1 < x0 ? 3 : 0, dy = y1 > y0 ? -3 : y1 < y0 ? 3 : 0;
    if (dx && dy) {
      line(x1, y1, x1 + dx, y1), line(x1, y1, x1, y1 + dy);
    } else if (dx) {
      line(x1, y1, x1 + dx, y1 - 3), line(x1, y1, x1 + dx, y1 + 3);
    } else {
      line(x1, y1, x1 - 3, y1 + dy), line(x1, y1, x1 + 3, y1 + dy);
    }
  };
  switch (command) {
    case CLiquifyDlg::kPush:
      dc.Ellipse(Rect(x + 1, y + 4, x + 8, y + 11));
      arrow(6, 7, 15, 7);
      break;
    case CLiquifyDlg::kExpand:
      dc.FillSolidRect(Rect(x + 6, y + 6, x + 10, y + 10), ink);
      arrow(5, 5, 1, 1), arrow(10, 5, 14, 1), arrow(5, 10, 1, 14), arrow(10, 10, 14, 14);
      break;
    case CLiquifyDlg::kShrink:
      dc.FillSolidRect(Rect(x + 7, y + 7, x + 9, y + 9), ink);
      arrow(1, 1, 5, 5), arrow(14, 1, 10, 5), arrow(1, 14, 5, 10), arrow(14, 14, 10, 10);
      break;
    case CLiquifyDlg::kRestore:
      dc.Arc(Rect(x + 2, y + 2, x + 14, y + 14), Point(x + 2, y + 8), Point(x + 8, y + 2));
      line(2, 8, 0, 5), line(2, 8, 5, 6);
      break;
    case CLiquifyDlg::kTurnClockwise:
    case CLiquifyDlg::kTurnCounterClockwise: {
      const bool cw = command == CLiquifyDlg::kTurnClockwise;
      dc.Arc(Rect(x + 2, y + 2, x + 14, y + 14), Point(x + 14, y + 8), Point(x + 8, y + 14));
      if (cw) {
        line(8, 14, 11, 11), line(8, 14, 11, 15);
      } else {
        line(14, 8, 11, 5), line(14, 8, 15, 5);
      }
      dc.FillSolidRect(Rect(x + 7, y + 7, x + 9, y + 9), ink);
      break;
    }
    case CLiquifyDlg::kZoomIn:
    case CLiquifyDlg::kZoomOut:
      dc.Ellipse(Rect(x + 1, y + 1, x + 11, y + 11));
      line(9, 9, 14, 14), line(10, 9, 15, 14);
      line(3, 6, 9, 6);
      if (command == CLiquifyDlg::kZoomIn) line(6, 3, 6, 9);
      break;
    case CLiquifyDlg::kZoom100:  // "1:1" in strokes
      line(3, 4, 3, 12), line(3, 4, 1, 6), line(2, 12, 5, 12);
      dc.FillSolidRect(Rect(x + 7, y + 6, x + 9, y + 8), ink);
      dc.FillSolidRect(Rect(x + 7, y + 10, x + 9, y + 12), ink);
      line(13, 4, 13, 12), line(13, 4, 11, 6), line(12, 12, 15, 12);
      break;
    default: break;
  }
}

}  // namespace

Rect CLiquifyToolStrip::GetItemRect(int index) const {
  const int h = GetClientRect().Height();
  int x = 0;
  for (int i = 0; i < int(m_Items.size()); ++i) {
    const int w = m_Items[size_t(i)].command ? kButton : kSeparator;
    if (i == index) return Rect(x, (h - kButton) / 2, x + w, (h - kButton) / 2 + kButton);
    x += w;
  }
  return {};
}

int CLiquifyToolStrip::HitTest(Point pt) const {
  for (int i = 0; i < int(m_Items.size()); ++i)
    if (m_Items[size_t(i)].command && GetItemRect(i).PtInRect(pt)) return i;
  return -1;
}

void CLiquifyToolStrip::AddTips() {
  for (int i = 0; i < int(m_Items.size()); ++i)
    if (m_Items[size_t(i)].command) AddToolTip(GetItemRect(i), m_Items[size_t(i)].tip);
}

void CLiquifyToolStrip::OnPaint(Dc& dc) {
  const Rect client = GetClientRect();
  MemoryDc mem(dc, client);
  mem->FillSolidRect(client, ui::kBack);
  for (int i = 0; i < int(m_Items.size()); ++i) {
    const Item& it = m_Items[size_t(i)];
    const Rect r = GetItemRect(i);
    if (!it.command) {
      mem->FillSolidRect(Rect(r.left + 3, r.top + 4, r.left + 4, r.bottom - 4), RGB(80, 80, 84));
      continue;
    }
    const bool checked = m_fnChecked && m_fnChecked(it.command);
    if (checked || i == m_nPressed) {
      mem->FillSolidRect(r, RGB(24, 84, 140));
      mem->FrameRect(r, RGB(51, 153, 255));
    } else if (i == m_nHot) {
      mem->FillSolidRect(r, RGB(62, 62, 66));
    }
    DrawGlyph(mem.dc(), it.command, r.left + (r.Width() - 16) / 2, r.top + (r.Height() - 15) / 2,
              checked ? RGB(255, 255, 255) : RGB(212, 212, 212));
  }
}

void CLiquifyToolStrip::OnLButtonDown(unsigned keys, Point pt) {
  m_nPressed = HitTest(pt);
  if (m_nPressed >= 0) SetCapture();
  Invalidate(false);
}

void CLiquifyToolStrip::OnLButtonUp(unsigned keys, Point pt) {
  const int pressed = m_nPressed;
  m_nPressed = -1;
  Window::ReleaseCapture();
  Invalidate(false);
  if (pressed >= 0 && HitTest(pt) == pressed && GetParent())
    GetParent()->SendCommand(m_Items[size_t(pressed)].command, BN_CLICKED, this);
}

void CLiquifyToolStrip::OnMouseMove(unsigned keys, Point pt) {
  const int hot = HitTest(pt);
  if (hot != m_nHot) {
    m_nHot = hot;
    Invalidate(false);
  }
}

void CLiquifyToolStrip::OnMouseLeave() {
  m_nHot = -1;
  Invalidate(false);
}

CLiquifyDlg::CLiquifyDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  m_Tools.m_Items = {{kPush, "Push"},
                     {kExpand, "Expand"},
                     {kShrink, "Shrink"},
                     {0, nullptr},
                     {kRestore, "Restore"},
                     {0, nullptr},
                     {kTurnClockwise, "Turn Clockwise"},
                     {kTurnCounterClockwise, "Turn Counter-Clockwise"},
                     {0, nullptr},
                     {kZoomIn, "Zoom In"},
                     {kZoomOut, "Zoom Out"},
                     {kZoom100, "Zoom 100%"}};
  m_Tools.m_fnChecked = [this](int command) { return IsToolChecked(command); };
}

DialogTemplate CLiquifyDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Caricature";
  t.size = {521, 362};
  t.controls = {
      // 10 units lower than the classic layout: the dark caption moves every child 30 pixels down.
      {ControlKind::StaticText, kCanvasHolder, {12, 37, 507, 318}, "", ws::kHidden},
      {ControlKind::StaticText, kSizeHolder, {174, 3, 251, 25}, "", ws::kHidden},
      {ControlKind::StaticText, kStrengthHolder, {256, 3, 333, 25}, "", ws::kHidden},
      {ControlKind::PushButton, IDCANCEL, {397, 341, 447, 355}, "Cancel", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {457, 341, 507, 355}, "OK", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

Size CLiquifyDlg::PreviewSize(int w, int h, int cw, int ch) {
  if (w <= 0 || h <= 0) return {0, 0};
  const double a = double(h) / w;
  if (ch >= int(cw * a)) return {cw, std::max(1, int(cw * a))};
  return {std::max(1, int(ch / a)), ch};
}

bool CLiquifyDlg::IsToolChecked(int command) const {
  const int check = m_Canvas.GetToolCheck();
  switch (command) {
    case kPush: return m_Canvas.GetTool() == CLiquifyWnd::kBrushTool && check == CLiquifyField::kPush;
    case kExpand: return m_Canvas.GetTool() == CLiquifyWnd::kBrushTool && check == CLiquifyField::kExpand;
    case kShrink: return m_Canvas.GetTool() == CLiquifyWnd::kBrushTool && check == CLiquifyField::kShrink;
    case kRestore: return m_Canvas.GetTool() == CLiquifyWnd::kBrushTool && check == CLiquifyField::kRestore;
    case kTurnClockwise: return m_Canvas.GetTool() == CLiquifyWnd::kBrushTool && check == CLiquifyField::kTurnClockwise;
    case kTurnCounterClockwise:
      return m_Canvas.GetTool() == CLiquifyWnd::kBrushTool && check == CLiquifyField::kTurnCounterClockwise;
    case kZoomIn: return check == 100;
    case kZoomOut: return check == 200;
    default: return false;
  }
}

bool CLiquifyDlg::OnInitDialog() {
  ExcludeControl(kCanvasHolder);  // the canvas area stays where it is, above the button band
  CBlackDlg::OnInitDialog();
  if (Window* holder = GetControl(kCanvasHolder)) {
    const Rect r = holder->GetRectInParent();
    m_Canvas.CreateCanvas(r, this);
    const Size s = PreviewSize(int(m_Source.m_nWidth), int(m_Source.m_nHeight), r.Width(), r.Height());
    if (m_Source.HasImage() && s.cx > 0) {
      m_Source.Resize(s.cx, s.cy, 1);
      if (m_Source.m_nBits != 24) m_Source.ConvertToRGB();
      if (m_Source.m_nBits == 24) m_Canvas.SetImage(m_Source.GetPixels(), int(m_Source.m_nWidth), int(m_Source.m_nHeight));
    }
  }
  if (Window* h = GetControl(kSizeHolder)) {
    m_SizeRoller.SetRow(0, "Brush Size", m_Canvas.GetBrushRadius(), 1, 150);
    m_SizeRoller.CreateRoller(h->GetRectInParent(), this);
  }
  if (Window* h = GetControl(kStrengthHolder)) {
    m_StrengthRoller.SetRow(0, "Brush Strength", int(m_Canvas.GetBrushStrength() * 100), 0, 100);
    m_StrengthRoller.CreateRoller(h->GetRectInParent(), this);
  }
  m_Tools.Create(this, Rect(16, 37, 16 + 230, 37 + 30), 0xE800, {}, ws::kChild | ws::kVisible);
  m_Tools.AddTips();
  return true;
}

void CLiquifyDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender == &m_SizeRoller) m_Canvas.SetBrushRadius(m_SizeRoller.GetValue(0));
  if (sender == &m_StrengthRoller) m_Canvas.SetBrushStrength(m_StrengthRoller.GetValue(0) / 100.0);
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CLiquifyDlg::OnCommand(int id, int code, Window* sender) {
  bool tool = true;
  switch (id) {
    case kPush: m_Canvas.SetBrushMode(CLiquifyField::kPush); break;
    case kExpand: m_Canvas.SetBrushMode(CLiquifyField::kExpand); break;
    case kShrink: m_Canvas.SetBrushMode(CLiquifyField::kShrink); break;
    case kRestore: m_Canvas.SetBrushMode(CLiquifyField::kRestore); break;
    case kTurnClockwise: m_Canvas.SetBrushMode(CLiquifyField::kTurnClockwise); break;
    case kTurnCounterClockwise: m_Canvas.SetBrushMode(CLiquifyField::kTurnCounterClockwise); break;
    case kZoomIn: m_Canvas.SetTool(0); break;
    case kZoomOut: m_Canvas.SetTool(1); break;
    case kZoom100: m_Canvas.SetTool(2); break;
    default: tool = false; break;
  }
  if (m_Tools.IsCreated()) m_Tools.Invalidate(false);
  if (tool) return true;
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CLiquifyDlg::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && (m.vk == vk::kReturn || m.vk == vk::kEscape)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

void CLiquifyDlg::OnOK() {
  const CLiquifyField& f = m_Canvas.Field();
  if (f.Width() > 0 && f.Height() > 0 && m_Result.Create(uint32_t(f.Width()), uint32_t(f.Height()), 24) == kISOk &&
      m_Result.HasImage())
    f.WriteOutputRGB(m_Result.GetPixels());
  EndDialog(IDOK);
}

}  // namespace wyl
