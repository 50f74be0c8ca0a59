// CPanelRows: the rows of a parameter panel held in memory, without a
// window. The exported panel functions keep their panel's rows here; the
// panel window draws and edits them.
#pragma once

#include <array>
#include <string>
#include <vector>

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
    // 1 = editable; set when the row is defined, then by the enabling rules.
    int enabled = 1;
  };

  void SetRowCount(int count) override {
    if (count >= 0 && count < kMaxRows) m_nRows = count;
    ApplyEnablingRules();
  }

  // Check-box rows enable others: type 6 every row below it, type 18 the
  // rows up to its aux (1-based), type 1 the row its aux names; a negative
  // aux enables while off. Rows are visited in order, so later rules win;
  // a row shown disabled (type + 150) still governs others.
  void ApplyEnablingRules() {
    for (int j = 0; j < m_nRows; ++j) m_rows[j].enabled = 1;
    for (int j = 0; j < m_nRows; ++j) {
      const Row& r = m_rows[j];
      const int t = r.type >= 150 && r.type < 250 ? r.type - 150 : r.type;
      if (t != 1 && t != 6 && t != 18) continue;
      const int s = (r.value == r.max) != (r.aux < 0) ? 1 : 0;
      if (t == 6) {
        if (j < kMaxRows - 1)
          for (int k = j + 1; k < m_nRows; ++k) m_rows[k].enabled = s;
        continue;
      }
      if (r.aux == 0) continue;
      const double a = r.aux < 0 ? -r.aux : r.aux;
      const int k = static_cast<int>(a) - 1;
      if (k == j || k < 0 || k >= kMaxRows) continue;
      if (t == 18) {
        for (int m = j + 1; m <= k; ++m) m_rows[m].enabled = s;
      } else {
        m_rows[k].enabled = s;
      }
    }
  }
  int IsRowEnabled(int i) const { return i >= 0 && i < kMaxRows ? m_rows[i].enabled : 0; }
  int GetRowCount() const override { return m_nRows; }
  // Defines a row: an empty range becomes max - 0.1 .. max, the
  // inverse-logarithmic slider is always 0..10, a button bar holds no press,
  // the value is held to the range, a path row is 0..1 with value 0, and an
  // image-file row lists the image folder and selects its file.
  void SetRow(int i, const std::string& label, double value, double min, double max, int row_type,
              double aux) override {
    if (i < 0 || i >= kMaxRows) return;
    Row& r = m_rows[i];
    const int t = row_type >= 150 && row_type < 250 ? row_type - 150 : row_type;
    r.min = min == max ? max - 0.1 : min;
    r.max = max;
    r.aux = aux;
    r.second = aux;
    if (t == 13) {
      r.min = 0;
      r.max = 10;
    }
    r.label = label;
    r.type = row_type;
    r.enabled = 1;
    if (t == 12) value = 0;
    r.value = value < r.min ? r.min : (value > r.max ? r.max : value);
    if (t == 5) {
      r.value = 0;
      r.min = 0;
      r.max = 1;
    }
    if (t == 23) {
      // Chosen is only a listed file that matches the label: a stored index
      // beside a missing file would mark an unrelated picture.
      r.value = -1;
      r.min = r.max = 0;
      m_nImageScroll = 0;
      r.label = ListImageFiles(label);
      SelectFileByLabel(i);
      r.max = static_cast<double>(m_ImageFiles.size());
      if (r.value > r.max - 1) r.value = -1;
    }
  }

  // --- image-file rows -------------------------------------------------------------
  // Rebuilds the list of image files in the image folder (sorted by the
  // lowered path without its extension) and resolves a stored path: the
  // path itself when it exists, else a listed file of the same name, else
  // "Missing: " and the lowered name.
  std::string ListImageFiles(const std::string& stored);
  // Selects the listed file equal to the row's label (without regard to
  // case) and scrolls the grid so that it shows.
  void SelectFileByLabel(int i);
  const std::vector<std::string>& GetImageFiles() const { return m_ImageFiles; }
  int GetImageScroll() const { return m_nImageScroll; }
  void SetImageScroll(int s) { m_nImageScroll = s; }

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
  std::vector<std::string> m_ImageFiles;
  int m_nImageScroll = 0;
  std::array<Row, kMaxRows> m_rows{};
  int m_nRows = 0;
};

}  // namespace wyl::engine
