// The message-box hook and the plain box.
#include "platform/gui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/gui/gui_defs.h"
#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}
}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  MessageBoxHook old = std::move(Hook());
  Hook() = std::move(hook);
  return old;
}

int MessageBox(Window* owner, std::string_view text, std::string_view caption, unsigned flags) {
  if (Hook()) return Hook()(owner, std::string(text), std::string(caption), flags);
  return StandardMessageBox(owner, text, caption, flags);
}

int StandardMessageBox(Window* owner, std::string_view text, std::string_view caption, unsigned flags) {
  QMessageBox box(owner ? static_cast<QWidget*>(owner->GetHandle()) : nullptr);
  box.setText(ToQ(text));
  box.setWindowTitle(ToQ(caption));
  switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct B { QMessageBox::StandardButton b; int id; };
  std::vector<B> buttons;
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
      break;
    case MB_YESNOCANCEL:
      buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
  }
  QMessageBox::StandardButtons all;
  for (auto& b : buttons) all |= b.b;
  box.setStandardButtons(all);
  size_t def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  if (def < buttons.size()) box.setDefaultButton(buttons[def].b);
  int r = 0;
  {
    ModalLoop modal;
    r = box.exec();
  }
  for (auto& b : buttons)
    if (r == b.b) return b.id;
  return (flags & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

}  // namespace wyl
