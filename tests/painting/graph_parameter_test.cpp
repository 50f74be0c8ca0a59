// The parameter descriptor table: ranges, hiding, labels, panel filling and
// reading through a fake panel, and the node-form archive.
#include <gtest/gtest.h>

#include <map>

#include "painting/graph_parameter.h"
#include "platform/core/archive.h"

namespace wyl {
namespace {

// A panel that keeps rows as the control would (it accepts at most 29 rows).
class FakeRows : public MultiControlRows {
 public:
  struct Row { std::string label; double value = 0, min = 0, max = 0; int type = 0; double def = 0; };
  void SetRowCount(int count) override { if (count < 30) rows = count; }
  void SetRow(int row, const std::string& label, double value, double min, double max, int type,
              double def) override {
    if (row < 0 || row > 29) return;
    r[row] = {label, value, min, max, type, def};
  }
  double GetValue(int row) const override { return r.count(row) ? r.at(row).value : 0; }
  void SetRowValue(int row, double v) override { r[row].value = v; }
  int GetRowType(int row) const override { return r.count(row) ? r.at(row).type : 0; }
  std::string GetRowText(int row) const override { return r.count(row) ? r.at(row).label : ""; }
  double GetSecondValue(int row) const override { return r.count(row) ? r.at(row).def : 0; }
  int GetRowCount() const override { return rows; }
  int rows = 0;
  std::map<int, Row> r;
};

TEST(GraphParameter, RangesValuesAndHiding) {
  CGraphParameter t;
  EXPECT_EQ(t.Add(7, "Flat", 5, 5, 5, 0, 0, 0, 0), 0);
  double lo = 0, hi = 0;
  t.GetRange(0, lo, hi);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 6);
  EXPECT_EQ(t.GetValue01(0), 0);
  t.Add(1, "Blur Radius", 2.5, 0.1, 250, 14, 0, 0, 0);
  t.SetValue(1, 300);
  EXPECT_EQ(t.GetValue(1), 250);
  t.SetValue01(1, -1);
  EXPECT_EQ(t.GetValue(1), 0.1);
  t.SetOnOff(1, true);
  EXPECT_EQ(t.IsAtMax(1), 1);
  EXPECT_EQ(t.ShowParam(1, false), 164);
  EXPECT_EQ(t.ShowParam(1, false), 164);
  EXPECT_EQ(t.ShowParam(1, true), 14);
  EXPECT_EQ(t.GetKind(9), -1);
  EXPECT_EQ(t.GetLabel(9), "");
}

TEST(GraphParameter, LabelPiecesAndLayout) {
  CGraphParameter t;
  t.Add(0, "Reset All|Reset Gamma", 0, 0, 2, 12, 0, 0, 0);
  EXPECT_EQ(t.GetLabelItem(0, 0), "Reset All");
  EXPECT_EQ(t.GetLabelItem(0, 1), "Reset Gamma");
  EXPECT_EQ(t.GetLabelItem(0, 2), "");
  // An empty item ends the split: the rest of the label, bars included, is
  // the last item (the engine's build splits at every bar).
  struct Case { const char* label; int n; const char* want; } cases[] = {
      {"A||C", 0, "A"}, {"A||C", 1, "|C"}, {"A||C", 2, ""}, {"|A", 0, "|A"}, {"|A", 1, ""},
      {"A|", 1, ""},    {"A|B|C", 2, "C"}, {"Alone", 0, "Alone"}, {"Alone", 1, ""}, {"", 0, ""},
      {"A|B", -1, ""},
  };
  for (const auto& c : cases) {
    CGraphParameter one;
    one.Add(0, c.label, 0, 0, 1, 3, 0, 0, 0);
    EXPECT_EQ(one.GetLabelItem(0, c.n), c.want) << c.label << " " << c.n;
  }
  CGraphParameter l;
  l.Add(0, "Brightness", 0, -100, 100, 0, 0, 0, 0);
  l.Add(1, "Apply to Luminance Only", 0, 0, 1, 1, 0, 0, 0);
  l.Add(2, "Reset", 0, 0, 1, 12, 0, 0, 0);
  EXPECT_EQ(l.GetLayoutString(), "Brightness|(On/Off) Apply to Luminance Only|Reset");
}

TEST(GraphParameter, TriggerRowsAndPanelLimits) {
  CGraphParameter t;
  t.Add(0, "Reset", 1, 0, 1, 12, 0, 0, 0);
  t.Add(1, "Gamma", 1, 0.1, 10, 13, 0.5, 0, 0);
  FakeRows rows;
  t.FillMultiControl(rows);
  EXPECT_EQ(rows.rows, 2);
  EXPECT_EQ(rows.r[0].value, 0);
  rows.r[0].value = 1;   // the user pressed the trigger
  rows.r[1].def = 0.7;
  t.ReadFromMultiControl(rows);
  EXPECT_EQ(t.GetValue(0), 1);
  EXPECT_EQ(rows.r[0].value, 0);
  EXPECT_EQ(t.GetAux(1), 0.7);
  t.FillMultiControl(rows);
  EXPECT_EQ(t.GetValue(0), 0);

  CGraphParameter big;
  for (int i = 0; i < 35; ++i) big.Add(i, "v", 0, 0, 1, 0, 0, 0, 0);
  FakeRows r2;
  r2.rows = 4;
  big.FillMultiControl(r2);
  EXPECT_EQ(r2.rows, 4);
}

TEST(GraphParameter, NodeFormRoundTripAndDamagedArchive) {
  CGraphParameter t;
  t.Add(0, "Levels", 0, 0, 1, 2, 0, 5, 6);
  t.Add(1, "Radius", 4.153, 0.1, 250, 14, 19.733, 0, 0);
  Archive a = Archive::ForStoring();
  t.Serialize(a);
  EXPECT_EQ(a.GetLength(), 4u + 2 * (4 + 12 + 32 + 8));  // count; string of 6, 4 doubles, 2 ints
  Archive r = Archive::ForLoading(a.GetBytes());
  CGraphParameter u;
  u.Serialize(r);
  ASSERT_EQ(u.GetCount(), 2);
  EXPECT_EQ(u.GetLabel(1), "Radius");
  EXPECT_EQ(u.GetAux(1), 19.733);
  EXPECT_EQ(u.GetEntry(0)->bound_node_id, 0);

  auto bytes = std::vector<uint8_t>(a.GetBytes().begin(), a.GetBytes().end() - 6);
  Archive bad = Archive::ForLoading(bytes);
  CGraphParameter keep;
  keep.Add(0, "keep", 1, 0, 1, 0, 0, 0, 0);
  EXPECT_THROW(keep.Serialize(bad), ArchiveError);
  ASSERT_EQ(keep.GetCount(), 1);
  EXPECT_EQ(keep.GetLabel(0), "keep");
}

// Kind 24 is a selector in the program's build: "Selector" in the layout
// text and stepped (the engine's build, from the same source, passes it
// through as a plain row).
TEST(GraphParameter, Kind24IsASelector) {
  CGraphParameter t;
  t.Add(0, "Left|Right", 1, 0, 1, 24, 0, 0, 0);
  t.Add(1, "Amount", 5, 0, 10, 0, 0, 0, 0);
  EXPECT_EQ(t.GetLayoutString(), "Selector|Amount");
  EXPECT_EQ(t.IsStepped(0), 1);
  EXPECT_EQ(t.GetLabel(7), "");
}

}  // namespace
}  // namespace wyl
