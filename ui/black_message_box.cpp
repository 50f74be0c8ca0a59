#include "ui/black_message_box.h"

#include <algorithm>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/message_box.h"
#include "platform/gui/metrics.h"
#include "platform/gui/resources.h"
#include "ui/black_button.h"
#include "ui/black_palette.h"
#include "ui/black_static.h"
#include "ui/smooth_graphics.h"

namespace wyl::ui {
namespace {

std::string& AppName() {
  static std::string name = "wylvora";
  return name;
}

// The box's picture: the program's icon 128 when the resources hold it, else
// a drawn round badge.
class MessageIcon : public Control {
 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override {
    const Rect r = GetClientRect();
    dc.FillSolidRect(r, kBack);
    Bitmap icon = Resources::LoadIcon(128, std::min(r.Width(), r.Height()));
    if (!icon.IsEmpty()) {
      dc.DrawBitmap(icon, Point((r.Width() - icon.Width()) / 2, (r.Height() - icon.Height()) / 2), true);
      return;
    }
    const float d = float(std::min(r.Width(), r.Height())) - 2.0f;
    const float cx = r.Width() * 0.5f, cy = r.Height() * 0.5f;
    CSmoothGraphics g(dc);
    g.FillCircle(cx, cy, d * 0.5f, kActive);
    g.g().DrawEllipse(Argb::FromColorref(kActiveHot), 1.0f, RectF(cx - d * 0.5f, cy - d * 0.5f, d, d));
    g.FillCircle(cx, cy - d * 0.24f, d * 0.075f, kWhite);
    g.g().DrawLine(Argb::FromColorref(kWhite), d * 0.13f, PointF{cx, cy - d * 0.06f}, PointF{cx, cy + d * 0.27f},
                   LineCap::Round);
  }
};

}  // namespace

std::string MessageBoxButtonText(int id) {
  if (Resources::HasString(id)) return Resources::LoadString(id);
  switch (id) {
    case 6001: return "&Ok";
    case 6002: return "&Cancel";
    case 6003: return "&Abort";
    case 6004: return "&Retry";
    case 6005: return "&Ignore";
    case 6006: return "Ignore &all";
    case 6007: return "&Yes";
    case 6008: return "Yes to &all";
    case 6009: return "&No";
    case 6010: return "No to a&ll";
  }
  return {};
}

DialogTemplate CBlackMessageBox::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {217, 101};
  t.font_face = "MS Sans Serif";
  t.font_points = 8;
  t.controls = {
      {ControlKind::PushButton, IDOK, {160, 80, 210, 94}, "OK", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {105, 80, 155, 94}, "Cancel", ws::kTabStop},
      {ControlKind::Custom, kBodyId, {10, 34, 209, 71}, "Static", 0, CBlackStatic::kClassName},
      {ControlKind::Custom, -1, {13, 9, 33, 29}, "", 0, "WylMessageIcon"},
      {ControlKind::Custom, kHeadingId, {48, 9, 208, 30}, "Static", ws::kCenter, CBlackStatic::kClassName},
      {ControlKind::PushButton, 3, {7, 80, 57, 94}, "Cancel", ws::kTabStop},
  };
  return t;
}

CBlackMessageBox::CBlackMessageBox(Window* parent, std::string text, std::string caption, unsigned type,
                                   unsigned help_id)
    : CBlackDlg(MakeTemplate(), parent), m_strText(std::move(text)), m_nType(type), m_nHelpId(help_id) {
  m_strCaption = caption.empty() && parent ? AppName() : std::move(caption);
  // The body reaches into the button band; it stays where the template puts
  // it instead of being centred on the band line over the buttons.
  ExcludeControl(kBodyId);
  if (m_strCaption.empty()) m_strCaption = AppName();
}

void CBlackMessageBox::SplitText(const std::string& text, const std::string& caption, std::string* heading,
                                 std::string* body) {
  const size_t p = text.find('\n');
  // A heading ended by "\r\n" loses its carriage return with the line feed.
  const size_t end = p != std::string::npos && p > 0 && text[p - 1] == '\r' ? p - 1 : p;
  if (p != std::string::npos && end > 0) {
    *heading = text.substr(0, end);
    *body = text.substr(p + 1);
  } else {
    *heading = caption;
    *body = text;
  }
}

bool CBlackMessageBox::OnInitDialog() {
  if (!IsControlClassRegistered("WylMessageIcon"))
    RegisterControlClass("WylMessageIcon", [](const ControlTemplate&) { return std::make_unique<MessageIcon>(); });
  CBlackStatic::Register();
  CBlackDlg::OnInitDialog();
  SetWindowText(m_strCaption);
  std::string heading, body;
  SplitText(m_strText, m_strCaption, &heading, &body);
  SetControlText(kHeadingId, heading);
  SetControlText(kBodyId, body);
  if (Window* h = GetControl(kHeadingId)) {
    Font f = GetFont();
    f.weight = FW_BOLD;
    h->SetFont(f);
    if (auto* s = dynamic_cast<CBlackStatic*>(h)) s->m_crText = kWhite;
  }
  FitBodyToText(body);
  if (!(m_nType & kSilent)) Application::Beep();

  // The buttons right, middle and left (template ids 1, 2, 3) get their ids
  // and labels in an order where each id names one button only.
  auto* right = dynamic_cast<CBlackButton*>(FindBlackControl(IDOK));
  auto* middle = dynamic_cast<CBlackButton*>(FindBlackControl(IDCANCEL));
  auto* left = dynamic_cast<CBlackButton*>(FindBlackControl(3));
  auto set = [](CBlackButton* b, int id, int text_id, bool show) {
    if (!b) return;
    b->SetDlgCtrlID(id);
    if (text_id) b->SetWindowText(MessageBoxButtonText(text_id));
    b->ShowWindow(show);
  };
  const unsigned kind = m_nType & MB_TYPEMASK;
  switch (kind) {
    case MB_OKCANCEL:
      set(right, IDOK, 6001, true), set(middle, IDCANCEL, 6002, true), set(left, 3, 0, false);
      break;
    case MB_ABORTRETRYIGNORE:
      set(right, IDIGNORE, 6005, true), set(middle, IDRETRY, 6004, true), set(left, IDABORT, 6003, true);
      break;
    case MB_YESNOCANCEL:
      set(right, IDYES, 6007, true), set(middle, IDNO, 6009, true), set(left, IDCANCEL, 6002, true);
      break;
    case MB_YESNO:
      set(right, IDYES, 6007, true), set(middle, IDNO, 6009, true), set(left, 3, 0, false);
      break;
    case MB_RETRYCANCEL:
      set(right, IDRETRY, 6004, true), set(middle, IDCANCEL, 6002, true), set(left, 3, 0, false);
      break;
    default:  // MB_OK and every value above the known sets
      set(right, IDOK, 0, true), set(middle, IDCANCEL, 0, false), set(left, 3, 0, false);
      break;
  }
  // Enter presses the right-hand button, whatever it answers.
  m_nDefaultId = right ? right->GetDlgCtrlID() : IDOK;
  if (right) {
    right->SetDefault(true);
    right->SetFocus();
  }
  return true;
}

void CBlackMessageBox::FitBodyToText(const std::string& body) {
  auto* text = dynamic_cast<CBlackStatic*>(GetControl(kBodyId));
  if (!text || body.empty()) return;
  const Rect place = text->GetRectInParent();
  const int needed = text->TextHeight(body);
  // The body reaches into the buttons' band, beside them; its text is read
  // in full only above them.
  std::vector<Window*> below;
  int buttonsTop = place.bottom;
  for (Window* w : GetBlackControls()) {
    const Rect r = w->GetRectInParent();
    if (w == text || r.top <= place.top) continue;
    below.push_back(w);
    buttonsTop = std::min(buttonsTop, r.top);
  }
  // Taller by what the text lacks, but never past the screen's work area.
  const Rect box = GetWindowRect();
  const Rect screen = Metrics::WorkArea();
  const int room = screen.Height() > 0 ? std::max(0, screen.Height() - box.Height() - 40) : 0;
  constexpr int kGap = 4;  // between the text's last line and the buttons
  const int grow = std::min(needed + kGap - (buttonsTop - place.top), room);
  if (grow <= 0) return;
  text->MoveWindow(Rect(place.left, place.top, place.right, place.bottom + grow));
  for (Window* w : below) {
    const Rect r = w->GetRectInParent();
    w->MoveWindow(Rect(r.left, r.top + grow, r.right, r.bottom + grow));
  }
  // Still centred where the box was placed.
  MoveWindow(Rect(box.left, box.top - grow / 2, box.right, box.bottom + grow - grow / 2));
}

int CBlackMessageBox::GetEscapeAnswer() const {
  switch (m_nType & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO:
    case MB_ABORTRETRYIGNORE: return 0;
    default: return IDOK;
  }
}

bool CBlackMessageBox::OnCommand(int id, int code, Window* sender) {
  if (code != BN_CLICKED) return CBlackDlg::OnCommand(id, code, sender);
  if (id == IDHELP) return true;  // help routing: no help pages for message boxes
  if (id == -1) return false;
  EndDialog(id);
  return true;
}

void CBlackMessageBox::OnCancel() {
  // Escape and the close box: only the answers the box offers.
  if (const int answer = GetEscapeAnswer()) EndDialog(answer);
}

void CBlackMessageBox::OnKeyDown(int key, bool repeat, unsigned keys) {
  if (key == vk::kEscape) {
    OnCancel();
    return;
  }
  if (key == vk::kReturn) {
    EndDialog(m_nDefaultId);
    return;
  }
  CBlackDlg::OnKeyDown(key, repeat, keys);
}

void InstallDarkMessageBox(const std::string& app_name) {
  AppName() = app_name;
  SetMessageBoxHook([](Window* owner, const std::string& text, const std::string& caption, unsigned flags) {
    // Without an owner the box belongs to the active window, so that it
    // stays above it and dims it while it runs.
    if (!owner) owner = Window::GetActiveWindow();
    CBlackMessageBox box(owner, text, caption, flags);
    return box.DoModal();
  });
}

}  // namespace wyl::ui
