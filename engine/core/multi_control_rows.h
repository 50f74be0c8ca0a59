// What the parameter table needs of the engine's parameter panel: a set of
// up to 30 typed rows (the rows interface the table's source shares with the
// program), and the row the user changed last. The panel window (built with
// the control nodes) implements it; the table fills it and reads it back.
#pragma once

#include "painting/graph_parameter_table.h"

namespace wyl::engine {

class CMultiControlRows : public wyl::MultiControlRows {
 public:
  // The row changed last.
  virtual int GetCurrentRow() const = 0;
};

}  // namespace wyl::engine
