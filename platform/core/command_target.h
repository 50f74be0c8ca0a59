// CommandTarget: something on the command route that is not a window - the
// document, between the view and the frame. A menu or tool-bar command goes
// to the view, then the document, then the frame, and the update pass asks
// them in the same order; the first that knows the id takes it.
#pragma once

#include "platform/core/command_ui.h"

namespace wyl {

class CommandTarget {
 public:
  // Runs command `id`; true when this target handled it.
  virtual bool HandleCommand(int id) = 0;
  // Sets the state of ui.id() and returns true when this target knows it.
  virtual bool UpdateCommand(CommandUi& ui) = 0;

 protected:
  ~CommandTarget() = default;
};

}  // namespace wyl
