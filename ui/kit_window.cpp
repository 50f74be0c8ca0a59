#include "ui/kit_window.h"

namespace wyl::ui {

bool CreateOverPlaceholder(Window& w, Window* parent, Window* placeholder, int id) {
  if (!parent || !placeholder || !placeholder->IsCreated()) return false;
  const Rect r = parent->ScreenToClient(placeholder->GetWindowRect());
  placeholder->ShowWindow(false);
  if (!w.Create(parent, r, id, {}, ws::kChild | ws::kVisible)) return false;
  w.ShowWindow(true);
  return true;
}

}  // namespace wyl::ui
