// CommandUi: one item of the command update pass. Before a menu opens and on
// idle, every menu and tool-bar item asks the targets on its route (the
// view, the document, then the frame) to set its state; a target that knows
// the id sets it and the item follows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wyl {

class CommandUi {
 public:
  explicit CommandUi(int id) : id_(id) {}
  int id() const { return id_; }
  void Enable(bool on = true) { enabled_ = on; handled_ = true; }
  void SetCheck(int state = 1) { checked_ = state; handled_ = true; }
  void SetRadio(bool on = true) { SetCheck(on ? 1 : 0); }
  void SetText(std::string_view text) { text_ = std::string(text); handled_ = true; }
  bool handled() const { return handled_; }
  const std::optional<bool>& enabled() const { return enabled_; }
  const std::optional<int>& checked() const { return checked_; }
  const std::optional<std::string>& text() const { return text_; }

 private:
  int id_;
  bool handled_ = false;
  std::optional<bool> enabled_;
  std::optional<int> checked_;
  std::optional<std::string> text_;
};

}  // namespace wyl
