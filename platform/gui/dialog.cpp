// Dialog: templates, the control factory, modal and modeless running.
#include "platform/gui/dialog.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>

#include <cmath>

#include "platform/gui/controls.h"
#include "platform/gui/qt_bridge.h"
#include "platform/gui/resources.h"

namespace wyl {

struct Dialog::State {
  DialogTemplate tmpl;
  Window* parent = nullptr;
  std::vector<std::unique_ptr<Window>> controls;
  bool modal = false;
  bool ended = false;
  int result = 0;
};

namespace {
// The classic MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t n = int64_t(a) * b;
  int64_t q = (2 * n + (n >= 0 ? c : -c)) / (2 * int64_t(c));
  return int(q);
}
}  // namespace

Dialog::Dialog() : st_(std::make_unique<State>()) {}
Dialog::Dialog(int template_id, Window* parent) : Dialog() {
  if (const DialogTemplate* t = Resources::FindDialog(template_id)) st_->tmpl = *t;
  st_->tmpl.id = template_id;
  st_->parent = parent;
}
Dialog::Dialog(DialogTemplate tmpl, Window* parent) : Dialog() {
  st_->tmpl = std::move(tmpl);
  st_->parent = parent;
}
Dialog::~Dialog() {
  // Controls go before the dialog's own widget.
  st_->controls.clear();
}

void Dialog::SetTemplate(DialogTemplate tmpl) { st_->tmpl = std::move(tmpl); }
const DialogTemplate& Dialog::GetTemplate() const { return st_->tmpl; }
void Dialog::SetParentWindow(Window* parent) { st_->parent = parent; }
Window* Dialog::GetParentWindow() const { return st_->parent; }
bool Dialog::IsModal() const { return st_->modal; }
int Dialog::GetResult() const { return st_->result; }

Size Dialog::GetBaseUnits() const {
  TextMetrics m = GetFontMetrics(Font::FromPoints(st_->tmpl.font_face, st_->tmpl.font_points));
  return Size(m.average_char_width, m.height);
}

Rect Dialog::MapDialogRect(const Rect& d) const {
  Size b = GetBaseUnits();
  return Rect(MulDiv(d.left, b.cx, 4), MulDiv(d.top, b.cy, 8), MulDiv(d.right, b.cx, 4),
              MulDiv(d.bottom, b.cy, 8));
}

bool Dialog::CreateDialogWindow(Window* parent) {
  if (IsCreated()) return true;
  if (parent) st_->parent = parent;
  const DialogTemplate& t = st_->tmpl;
  SetFont(Font::FromPoints(t.font_face, t.font_points));
  Rect client = MapDialogRect(Rect(0, 0, t.size.cx, t.size.cy));
  uint32_t style = 0;
  Window* p = st_->parent;
  if (t.style & ws::kChild) {
    style = ws::kChild;
  } else {
    style = (t.style & ws::kPopup) ? ws::kPopup : ws::kOverlapped;
    // Centred over the owner, or on the screen.
    QRect area;
    if (p && p->IsCreated()) {
      Rect pr = p->GetTopLevel() ? p->GetTopLevel()->GetWindowRect() : p->GetWindowRect();
      area = ToQ(pr);
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
      area = s->availableGeometry();
    }
    if (!area.isNull())
      client.OffsetRect(area.center().x() - client.Width() / 2, area.center().y() - client.Height() / 2);
  }
  style |= t.style & (ws::kToolWindow | ws::kStayOnTop);
  return Create(p, client, t.id, t.caption, style);
}

std::unique_ptr<Window> Dialog::CreateControl(const ControlTemplate& t) {
  switch (t.kind) {
    case ControlKind::PushButton: return std::make_unique<Button>();
    case ControlKind::CheckBox: return std::make_unique<CheckBox>();
    case ControlKind::RadioButton: return std::make_unique<RadioButton>();
    case ControlKind::GroupBox: return std::make_unique<GroupBox>();
    case ControlKind::StaticText: return std::make_unique<StaticText>();
    case ControlKind::Picture: return std::make_unique<StaticText>();
    case ControlKind::Edit: return std::make_unique<Edit>();
    case ControlKind::ComboBox: return std::make_unique<ComboBox>();
    case ControlKind::ListBox: return std::make_unique<ListBox>();
    case ControlKind::Slider: return std::make_unique<Slider>();
    case ControlKind::ScrollBar: return std::make_unique<ScrollBar>();
    case ControlKind::ProgressBar: return std::make_unique<ProgressBar>();
    case ControlKind::TabControl: return std::make_unique<TabControl>();
    case ControlKind::Spin: return std::make_unique<Spin>();
    case ControlKind::Custom: return std::make_unique<Window>();
  }
  return nullptr;
}

bool Dialog::OnInitDialog() {
  if (!st_->controls.empty()) return true;  // already made
  for (const ControlTemplate& t : st_->tmpl.controls) {
    std::unique_ptr<Window> c = CreateControl(t);
    if (!c) continue;
    uint32_t style = (t.style & ~ws::kHidden) | ws::kChild;
    if (!(t.style & ws::kHidden)) style |= ws::kVisible;
    if (t.kind == ControlKind::Picture) style |= ws::kPicture;
    if (!c->Create(this, MapDialogRect(t.rect), t.id, t.text, style)) continue;
    st_->controls.push_back(std::move(c));
  }
  // The focus goes to the first enabled control that takes it.
  for (auto& c : st_->controls) {
    QWidget* w = c->impl()->w();
    if (w && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && (c->GetStyle() & ws::kVisible)) {
      c->SetFocus();
      break;
    }
  }
  return true;
}

Window* Dialog::GetControl(int id) const {
  for (auto& c : st_->controls)
    if (c->GetDlgCtrlID() == id) return c.get();
  return nullptr;
}

std::vector<Window*> Dialog::GetTemplateControls() const {
  std::vector<Window*> out;
  for (auto& c : st_->controls) out.push_back(c.get());
  return out;
}

int Dialog::DoModal() {
  st_->ended = false;
  st_->result = -1;
  if (!CreateDialogWindow(st_->parent)) return -1;
  auto* d = qobject_cast<QDialog*>(impl()->w());
  if (!d) return -1;
  st_->modal = true;
  std::shared_ptr<int> alive = impl()->alive;
  OnInitDialog();
  int code = st_->result;
  if (!st_->ended) {
    // The owner is disabled while the dialog runs, as a modal owner is.
    Window* top = st_->parent ? st_->parent->GetTopLevel() : nullptr;
    bool reenable = top && top->IsWindowEnabled();
    if (reenable) {
      top->EnableWindow(false);
      d->setEnabled(true);
    }
    d->setWindowModality(Qt::ApplicationModal);
    {
      ModalLoop modal;
      code = d->exec();
    }
    if (reenable && top->IsCreated()) top->EnableWindow(true);
    if (!*alive) return code;
    if (st_->ended) code = st_->result;
  }
  st_->modal = false;
  st_->controls.clear();
  DestroyWindow();
  return code;
}

bool Dialog::CreateModeless(Window* parent, bool show) {
  st_->modal = false;
  st_->ended = false;
  if (!CreateDialogWindow(parent)) return false;
  OnInitDialog();
  if (show && IsCreated() && !st_->ended) ShowWindow(true);
  return IsCreated();
}

void Dialog::EndDialog(int code) {
  st_->ended = true;
  st_->result = code;
  auto* d = qobject_cast<QDialog*>(impl()->w());
  if (!d) return;
  if (st_->modal) d->done(code);
  else d->hide();
}

void Dialog::OnOK() { EndDialog(IDOK); }
void Dialog::OnCancel() { EndDialog(IDCANCEL); }

bool Dialog::OnCommand(int id, int code, Window*) {
  if (code != BN_CLICKED) return false;
  if (id == IDOK) {
    OnOK();
    return true;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

void Dialog::OnKeyDown(int key, bool repeat, unsigned keys) {
  if (key == vk::kEscape) {
    SendCommand(IDCANCEL, BN_CLICKED, nullptr);
    return;
  }
  if (key == vk::kReturn) {
    // The focus inside this dialog (the dialog need not be the active window).
    Window* focus = nullptr;
    if (QWidget* fw = impl()->w() ? impl()->w()->focusWidget() : nullptr)
      for (; fw && !focus; fw = fw->parentWidget()) focus = WindowBridge::Lookup(fw);
    if (auto* b = dynamic_cast<Button*>(focus); b && IsChild(b) && !dynamic_cast<CheckBox*>(b) &&
                                                !dynamic_cast<RadioButton*>(b)) {
      b->Click();
      return;
    }
    for (auto& c : st_->controls) {
      auto* b = dynamic_cast<Button*>(c.get());
      if (b && b->IsDefault()) {
        if (b->IsWindowEnabled()) SendCommand(b->GetDlgCtrlID(), BN_CLICKED, b);
        return;
      }
    }
    SendCommand(IDOK, BN_CLICKED, nullptr);
    return;
  }
  Window::OnKeyDown(key, repeat, keys);
}

void Dialog::OnClose() { SendCommand(IDCANCEL, BN_CLICKED, nullptr); }

}  // namespace wyl
