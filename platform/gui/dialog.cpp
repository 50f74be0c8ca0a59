// Dialog: templates, the control factory, modal and modeless running.
#include "platform/gui/dialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "platform/core/safe_assert.h"
#include "platform/gui/controls.h"
#include "platform/gui/message_box.h"
#include "platform/gui/metrics.h"
#include "platform/gui/qt_bridge.h"
#include "platform/gui/resources.h"

namespace wyl {

namespace {

enum class FieldKind { Int, Double, Bool, Radio, ComboIndex, Text, Slider };

struct Binding {
  FieldKind kind;
  int id;
  void* value;
  double min = 0, max = 0;
  int max_chars = 0;
};

std::string LowerName(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::map<std::string, ControlFactory>& ControlClasses() {
  static std::map<std::string, ControlFactory> classes;
  return classes;
}

}  // namespace

struct Dialog::State {
  DialogTemplate tmpl;
  Window* parent = nullptr;
  // A template entry's control: owned when the factory made it, borrowed
  // when the dialog attached one of its members.
  struct Entry {
    Window* window = nullptr;
    std::unique_ptr<Window> owned;
  };
  std::vector<Entry> controls;
  std::map<int, Window*> attached;
  std::vector<Binding> bindings;
  std::optional<bool> dialog_keys;
  int error_id = 0;
  std::string error_text;
  bool modal = false;
  bool ended = false;
  int result = 0;

  // Owned controls go with their windows. Borrowed members lose their
  // native windows (so that the next DoModal can make them again) unless
  // they are gone already: in the dialog's destructor the derived class's
  // members have been destroyed before this runs.
  void DestroyControls(bool members_alive) {
    if (members_alive)
      for (Entry& e : controls)
        if (!e.owned && e.window) e.window->DestroyWindow();
    controls.clear();
  }
};

bool RegisterControlClass(std::string_view class_name, ControlFactory factory) {
  if (class_name.empty() || !factory) return false;
  ControlClasses()[LowerName(class_name)] = std::move(factory);
  return true;
}

bool UnregisterControlClass(std::string_view class_name) {
  return ControlClasses().erase(LowerName(class_name)) != 0;
}

bool IsControlClassRegistered(std::string_view class_name) {
  return ControlClasses().count(LowerName(class_name)) != 0;
}

namespace {
std::function<void(Dialog&)> g_next_modal_driver;
}  // namespace

void SetNextModalDriver(std::function<void(Dialog&)> driver) { g_next_modal_driver = std::move(driver); }

void Dialog::ReportControlClassMismatch(int id) {
  (void)id;
  WYL_SAFE_ASSERT(!"Control<T>(id): the control of this id is of another class");
}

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
  st_->DestroyControls(false);
}

void Dialog::SetTemplate(DialogTemplate tmpl) { st_->tmpl = std::move(tmpl); }
const DialogTemplate& Dialog::GetTemplate() const { return st_->tmpl; }
void Dialog::SetParentWindow(Window* parent) { st_->parent = parent; }
Window* Dialog::GetParentWindow() const { return st_->parent; }
bool Dialog::IsModal() const { return st_->modal; }
int Dialog::GetResult() const { return st_->result; }

Size Dialog::GetBaseUnits() const {
  return Metrics::DialogBaseUnits(Font::FromPoints(st_->tmpl.font_face, st_->tmpl.font_points));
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
  if (t.kind == ControlKind::Custom) {
    auto it = ControlClasses().find(LowerName(t.class_name));
    if (it != ControlClasses().end()) return it->second(t);
  }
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
    State::Entry e;
    auto at = st_->attached.find(t.id);
    if (at != st_->attached.end() && !at->second->IsCreated()) {
      e.window = at->second;
    } else {
      e.owned = CreateControl(t);
      e.window = e.owned.get();
    }
    if (!e.window) continue;
    uint32_t style = (t.style & ~ws::kHidden) | ws::kChild;
    if (!(t.style & ws::kHidden)) style |= ws::kVisible;
    if (t.kind == ControlKind::Picture) style |= ws::kPicture;
    if (!e.window->Create(this, MapDialogRect(t.rect), t.id, t.text, style)) continue;
    // Hidden explicitly, so that showing the dialog does not show it too.
    if (t.style & ws::kHidden) e.window->ShowWindow(false);
    st_->controls.push_back(std::move(e));
  }
  // The focus goes to the first enabled control that takes it.
  for (auto& e : st_->controls) {
    QWidget* w = LayerAccess::Of(*e.window)->w();
    if (w && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && (e.window->GetStyle() & ws::kVisible)) {
      e.window->SetFocus();
      break;
    }
  }
  if (!st_->bindings.empty()) UpdateData(false);
  return true;
}

Window* Dialog::GetControl(int id) const {
  for (auto& e : st_->controls)
    if (e.window->GetDlgCtrlID() == id) return e.window;
  return nullptr;
}

std::vector<Window*> Dialog::GetTemplateControls() const {
  std::vector<Window*> out;
  for (auto& e : st_->controls) out.push_back(e.window);
  return out;
}

bool Dialog::Attach(int id, Window& member) {
  if (!st_->controls.empty() || member.IsCreated()) return false;
  st_->attached[id] = &member;
  return true;
}

// ---- Data exchange ---------------------------------------------------------------

void Dialog::BindInt(int id, int* value, int min, int max) {
  st_->bindings.push_back({FieldKind::Int, id, value, double(min), double(max)});
}
void Dialog::BindDouble(int id, double* value, double min, double max) {
  st_->bindings.push_back({FieldKind::Double, id, value, min, max});
}
void Dialog::BindBool(int id, bool* value) { st_->bindings.push_back({FieldKind::Bool, id, value}); }
void Dialog::BindRadio(int first_id, int* index) {
  st_->bindings.push_back({FieldKind::Radio, first_id, index});
}
void Dialog::BindComboIndex(int id, int* index) {
  st_->bindings.push_back({FieldKind::ComboIndex, id, index});
}
void Dialog::BindText(int id, std::string* value, int max_chars) {
  Binding b{FieldKind::Text, id, value};
  b.max_chars = max_chars;
  st_->bindings.push_back(b);
}
void Dialog::BindSlider(int id, int* pos, int min, int max) {
  st_->bindings.push_back({FieldKind::Slider, id, pos, double(min), double(max)});
}
void Dialog::ClearBindings() { st_->bindings.clear(); }
int Dialog::GetDataErrorControl() const { return st_->error_id; }
const std::string& Dialog::GetDataErrorText() const { return st_->error_text; }

namespace {

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// The whole text as an integer (no trailing characters, no overflow).
bool ParseInt(const std::string& text, long long* out) {
  std::string t = Trimmed(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return false;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), *out);
  return ec == std::errc() && p == t.data() + t.size();
}

bool ParseDouble(const std::string& text, double* out) {
  std::string t = Trimmed(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return false;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), *out);
  return ec == std::errc() && p == t.data() + t.size() && std::isfinite(*out);
}

// A number as the range message and an edit show it: no trailing zeros.
std::string FormatNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

int GetIntState(Window* w) {
  if (auto* x = dynamic_cast<ExchangeControl*>(w)) return x->GetExchangeValue();
  if (auto* b = dynamic_cast<Button*>(w)) return b->GetCheck();
  if (auto* s = dynamic_cast<Slider*>(w)) return s->GetPos();
  if (auto* s = dynamic_cast<ScrollBar*>(w)) return s->GetScrollPos();
  if (auto* c = dynamic_cast<ComboBox*>(w)) return c->GetCurSel();
  if (auto* l = dynamic_cast<ListBox*>(w)) return l->GetCurSel();
  return 0;
}

void SetIntState(Window* w, int v) {
  if (auto* x = dynamic_cast<ExchangeControl*>(w)) x->SetExchangeValue(v);
  else if (auto* b = dynamic_cast<Button*>(w)) b->SetCheck(v);
  else if (auto* s = dynamic_cast<Slider*>(w)) s->SetPos(v);
  else if (auto* s = dynamic_cast<ScrollBar*>(w)) s->SetScrollPos(v);
  else if (auto* c = dynamic_cast<ComboBox*>(w)) c->SetCurSel(v);
  else if (auto* l = dynamic_cast<ListBox*>(w)) l->SetCurSel(v);
}

}  // namespace

bool Dialog::UpdateData(bool save) {
  st_->error_id = 0;
  st_->error_text.clear();
  // The radio group of the entry at `first`: itself and the following
  // entries up to the next one that starts a group.
  auto radio_group = [&](int first_id) {
    std::vector<Window*> group;
    bool in = false;
    for (auto& e : st_->controls) {
      Window* w = e.window;
      if (in && (w->GetStyle() & ws::kGroup)) break;
      if (w->GetDlgCtrlID() == first_id) in = true;
      if (in && dynamic_cast<Button*>(w)) group.push_back(w);
      else if (in && dynamic_cast<ExchangeControl*>(w)) group.push_back(w);
    }
    return group;
  };
  // Writing a text tells the dialog of the change (EN_CHANGE), and a dialog
  // may move a slider or check a box from it: the texts go first, so that
  // the state fields written after them show their bound values.
  auto is_text = [](FieldKind k) { return k == FieldKind::Int || k == FieldKind::Double || k == FieldKind::Text; };
  std::vector<const Binding*> order;
  for (const Binding& b : st_->bindings)
    if (save || is_text(b.kind)) order.push_back(&b);
  if (!save)
    for (const Binding& b : st_->bindings)
      if (!is_text(b.kind)) order.push_back(&b);
  for (const Binding* bp : order) {
    const Binding& b = *bp;
    Window* w = GetControl(b.id);
    if (!w) continue;
    std::string refusal;
    switch (b.kind) {
      case FieldKind::Int: {
        int* v = static_cast<int*>(b.value);
        if (!save) {
          w->SetWindowText(std::to_string(*v));
          break;
        }
        long long n = 0;
        if (!ParseInt(w->GetWindowText(), &n) || n < b.min || n > b.max)
          refusal = "Please enter an integer between " + FormatNumber(b.min) + " and " + FormatNumber(b.max) + ".";
        else *v = int(n);
        break;
      }
      case FieldKind::Double: {
        double* v = static_cast<double*>(b.value);
        if (!save) {
          w->SetWindowText(FormatNumber(*v));
          break;
        }
        double d = 0;
        if (!ParseDouble(w->GetWindowText(), &d)) refusal = "Please enter a number.";
        else if (d < b.min || d > b.max)
          refusal = "Please enter a number between " + FormatNumber(b.min) + " and " + FormatNumber(b.max) + ".";
        else *v = d;
        break;
      }
      case FieldKind::Bool: {
        bool* v = static_cast<bool*>(b.value);
        if (save) *v = GetIntState(w) != 0;
        else SetIntState(w, *v ? 1 : 0);
        break;
      }
      case FieldKind::Radio: {
        int* v = static_cast<int*>(b.value);
        std::vector<Window*> group = radio_group(b.id);
        if (save) {
          *v = -1;
          for (size_t i = 0; i < group.size(); ++i)
            if (GetIntState(group[i]) != 0) {
              *v = int(i);
              break;
            }
        } else {
          for (size_t i = 0; i < group.size(); ++i) SetIntState(group[i], int(i) == *v ? 1 : 0);
        }
        break;
      }
      case FieldKind::ComboIndex: {
        int* v = static_cast<int*>(b.value);
        if (save) *v = GetIntState(w);
        else SetIntState(w, *v);
        break;
      }
      case FieldKind::Text: {
        auto* v = static_cast<std::string*>(b.value);
        if (!save) {
          w->SetWindowText(*v);
          break;
        }
        std::string t = w->GetWindowText();
        // Characters, not bytes: UTF-8 continuation bytes do not count.
        int chars = 0;
        for (unsigned char c : t)
          if ((c & 0xC0) != 0x80) ++chars;
        if (b.max_chars > 0 && chars > b.max_chars)
          refusal = "Please enter no more than " + std::to_string(b.max_chars) + " characters.";
        else *v = std::move(t);
        break;
      }
      case FieldKind::Slider: {
        int* v = static_cast<int*>(b.value);
        if (!save) {
          SetIntState(w, std::clamp(*v, int(b.min), int(b.max)));
          break;
        }
        int p = GetIntState(w);
        if (p < b.min || p > b.max)
          refusal = "Please enter an integer between " + FormatNumber(b.min) + " and " + FormatNumber(b.max) + ".";
        else *v = p;
        break;
      }
    }
    if (!refusal.empty()) {
      st_->error_id = b.id;
      st_->error_text = refusal;
      OnDataError(b.id, refusal);
      return false;
    }
  }
  return true;
}

void Dialog::OnDataError(int id, const std::string& message) {
  MessageBox(this, message, GetWindowText(), MB_OK | MB_ICONWARNING);
  if (Window* w = GetControl(id)) {
    w->SetFocus();
    if (auto* e = dynamic_cast<Edit*>(w)) e->SetSel(0, -1);
  }
}

void Dialog::SetDialogKeys(bool on) { st_->dialog_keys = on; }
bool Dialog::HasDialogKeys() const { return st_->dialog_keys.value_or(!IsChildPane()); }
bool Dialog::IsChildPane() const {
  return (st_->tmpl.style & ws::kChild) != 0 || (IsCreated() && (GetStyle() & ws::kChild) != 0);
}

int Dialog::DoModal() {
  st_->ended = false;
  st_->result = -1;
  if (!CreateDialogWindow(st_->parent)) return -1;
  auto* d = qobject_cast<QDialog*>(LayerAccess::Of(*this)->w());
  if (!d) return -1;
  st_->modal = true;
  std::shared_ptr<int> alive = LayerAccess::Of(*this)->alive;
  OnInitDialog();
  int code = st_->result;
  if (!st_->ended) {
    // The owner is disabled while the dialog runs, as a modal owner is.
    Window* top = st_->parent ? st_->parent->GetTopLevel() : nullptr;
    bool reenable = top && top->IsWindowEnabled();
    // The owner's focus window, given back when the dialog closes (disabling
    // the owner takes the focus away from it).
    QPointer<QWidget> owner_focus;
    if (top && top->IsCreated()) {
      QWidget* tw = LayerAccess::Of(*top)->w();
      owner_focus = tw->focusWidget();
      if (!owner_focus && tw->isActiveWindow()) owner_focus = tw;
    }
    if (reenable) {
      top->EnableWindow(false);
      d->setEnabled(true);
    }
    d->setWindowModality(Qt::ApplicationModal);
    if (g_next_modal_driver) {
      // A test drives this dialog from inside its loop.
      auto driver = std::move(g_next_modal_driver);
      g_next_modal_driver = nullptr;
      QTimer::singleShot(0, d, [this, driver] { driver(*this); });
    }
    {
      ModalLoop modal;
      code = d->exec();
    }
    if (reenable && top->IsCreated()) top->EnableWindow(true);
    if (owner_focus && top->IsCreated() && owner_focus->isEnabled()) {
      // Hidden first, so that the owner becomes the active window again.
      if (*alive) d->hide();
      QWidget* tw = owner_focus->window();
      tw->activateWindow();
      owner_focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (!*alive) return code;
    if (st_->ended) code = st_->result;
  }
  st_->modal = false;
  st_->DestroyControls(true);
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
  auto* d = qobject_cast<QDialog*>(LayerAccess::Of(*this)->w());
  if (!d) return;
  if (st_->modal) d->done(code);
  else d->hide();
}

void Dialog::OnOK() {
  if (!st_->bindings.empty() && !UpdateData(true)) return;
  EndDialog(IDOK);
}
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
  if ((key == vk::kEscape || key == vk::kReturn) && !HasDialogKeys()) {
    // A pane's keys are its own: neither the toolkit's dialog handling nor
    // an end of the dialog.
    return;
  }
  if (key == vk::kEscape) {
    SendCommand(IDCANCEL, BN_CLICKED, nullptr);
    return;
  }
  if (key == vk::kReturn) {
    // The focus inside this dialog (the dialog need not be the active window).
    Window* focus = nullptr;
    if (QWidget* fw = LayerAccess::Of(*this)->w() ? LayerAccess::Of(*this)->w()->focusWidget() : nullptr)
      for (; fw && !focus; fw = fw->parentWidget()) focus = WindowBridge::Lookup(fw);
    if (auto* b = dynamic_cast<Button*>(focus); b && IsChild(b) && b->IsPushButton()) {
      b->Click();
      return;
    }
    for (auto& c : st_->controls) {
      auto* b = dynamic_cast<Button*>(c.window);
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
