// CPanelRows: the rows of a parameter panel held in memory, without a
// window. The exported panel functions keep their panel's rows here; the
// panel window draws and edits them.
#pragma once

#include <array>
#include <string>

#include "engine/core/multi_control_rows.h"
#include "platform/core/colorref.h"

namespace wyl::engine {

class CPanelRows : public CMultiControlRows {
 public:
  struct Row {
    std::string label;
    double value = 0, min = 0, max = 0, aux = 0, second = 0;
    int type = 0;
    int changed = 0;
  };

  void SetRowCount(int count) override {
    if (count >= 0 && count < kMaxRows) m_nRows = count;
  }
  int GetRowCount() const override { return m_nRows; }
  void SetRow(int i, const std::string& label, double value, double min, double max, int row_type,
              double aux) override {
    if (i < 0 || i >= kMaxRows) return;
    Row& r = m_rows[i];
    r.label = label;
    r.value = row_type == 12 ? 0 : value;
    r.min = min;
    r.max = max;
    r.type = row_type;
    r.aux = aux;
    r.second = aux;
  }
  void SetRowChanged(int i, int mark) override {
    if (i >= 0 && i < kMaxRows) m_rows[i].changed = mark;
  }
  void SetRowValue(int i, double v) override {
    if (i < 0 || i >= kMaxRows) return;
    Row& r = m_rows[i];
    r.value = v < r.min ? r.min : (v > r.max ? r.max : v);
  }
  double GetValue(int i) const override { return i >= 0 && i < kMaxRows ? m_rows[i].value : 0; }
  std::string GetRowText(int i) const override { return i >= 0 && i < kMaxRows ? m_rows[i].label : ""; }
  int GetRowType(int i) const override { return i >= 0 && i < kMaxRows ? m_rows[i].type : 0; }
  double GetSecondValue(int i) const override { return i >= 0 && i < kMaxRows ? m_rows[i].second : 0; }
  int GetCurrentRow() const override { return m_nCurrentRow; }

  Row* GetRow(int i) { return i >= 0 && i < kMaxRows ? &m_rows[i] : nullptr; }
  double GetDefaultValue(int i) const { return i >= 0 && i < kMaxRows ? m_rows[i].aux : 0; }

  int m_nCurrentRow = 0;
  int m_bLock = 0;
  Colorref m_crBack = RGB(132, 137, 150);
  // The section bands: band colour and band text colour.
  Colorref m_crLabel1 = RGB(80, 85, 100), m_crLabel2 = RGB(200, 200, 200);
  std::string m_sTexturesFolder;

 private:
  std::array<Row, kMaxRows> m_rows{};
  int m_nRows = 0;
};

}  // namespace wyl::engine
