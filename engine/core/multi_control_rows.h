// What the parameter table needs of the engine's parameter panel: a set of
// up to 30 typed rows. The panel window (built with the control nodes)
// implements it; the table fills it and reads it back.
#pragma once

#include <string>

namespace wyl::engine {

class CMultiControlRows {
 public:
  static constexpr int kMaxRows = 30;
  virtual ~CMultiControlRows() = default;

  // A count of kMaxRows or more is ignored.
  virtual void SetRowCount(int count) = 0;
  virtual int GetRowCount() const = 0;
  virtual void SetRow(int i, const std::string& label, double value, double min, double max,
                      int row_type, double aux) = 0;
  virtual void SetRowChanged(int i, int mark) = 0;
  virtual void SetRowValue(int i, double value) = 0;
  virtual double GetValue(int i) const = 0;
  virtual std::string GetRowText(int i) const = 0;
  virtual int GetRowType(int i) const = 0;
  // The second value of rows of kinds 13, 14, 15, 20 and 21.
  virtual double GetSecondValue(int i) const = 0;
  // The row changed last.
  virtual int GetCurrentRow() const = 0;
};

}  // namespace wyl::engine
