// The parameter table: items, clamping, ranges, kinds, both stored forms and
// the panel exchange.
#include "engine/core/graph_parameter.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

#include "engine/core/panel_rows.h"
#include "engine/core/record.h"

namespace wyl::engine {
namespace {

TEST(GraphParameter, LabelItemsSplitAtBars) {
  struct Case { const char* label; int n; const char* want; } cases[] = {
      {"A|B|C", 0, "A"}, {"A|B|C", 1, "B"}, {"A|B|C", 2, "C"}, {"A|B|C", 3, ""},
      {"Alone", 0, "Alone"}, {"Alone", 1, ""}, {"A||C", 1, ""}, {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CGraphParameter::LabelItem(c.label, c.n), c.want) << c.label << " " << c.n;
}

TEST(GraphParameter, ValuesAreClampedAndFractionsFollowTheRange) {
  CGraphParameter t;
  t.Add("Size", 12, 10, 20, kKindSlider);
  t.SetValue01(0, 0.5);
  EXPECT_DOUBLE_EQ(t.GetValue(0), 15);
  t.SetValue(0, 25);
  EXPECT_DOUBLE_EQ(t.GetValue(0), 20);
  t.SetValue(0, -3);
  EXPECT_DOUBLE_EQ(t.GetValue(0), 10);
  t.Add("Flat", 3, 3, 3, kKindSlider);
  EXPECT_DOUBLE_EQ(t.GetValue01(1), 0);
  double lo = 0, hi = 0;
  t.GetRange(1, lo, hi);
  EXPECT_DOUBLE_EQ(lo, 3);
  EXPECT_DOUBLE_EQ(hi, 4);
}

TEST(GraphParameter, OutOfRangeIndexesAreSilent) {
  CGraphParameter t;
  t.Add("X", 1, 0, 2, kKindSlider);
  for (int i : {-1, 1, 99}) {
    EXPECT_EQ(t.GetValue(i), 0);
    EXPECT_EQ(t.GetKind(i), -1);
    EXPECT_EQ(t.GetLabel(i), "Nop");
    EXPECT_EQ(t.GetLabelItem(i, 0), "");
    EXPECT_EQ(t.GetEntry(i), nullptr);
    t.SetValue(i, 5);
    t.SetLabel(i, "changed");
  }
  EXPECT_EQ(t.GetCount(), 1);
  EXPECT_EQ(t.GetLabel(0), "X");
}

TEST(GraphParameter, SteppedKindsAndShowParam) {
  CGraphParameter t;
  t.Add("a", 0, 0, 1, kKindSlider, 1.0);
  t.Add("b", 0, 0, 1, kKindSlider, 0.5);
  t.Add("c", 0, 0, 1, kKindButton, 0.5);
  t.Add("d", 0, 0, 1, kKindEditBox, 0);
  EXPECT_TRUE(t.IsStepped(0));
  EXPECT_FALSE(t.IsStepped(1));
  EXPECT_TRUE(t.IsStepped(2));
  EXPECT_EQ(t.ShowParam(3, false), 157);
  EXPECT_EQ(t.ShowParam(3, true), 7);
  EXPECT_EQ(t.ShowParam(3, true), 7);
}

TEST(GraphParameter, LayoutStringNamesKinds) {
  CGraphParameter t;
  t.Add("Head", 0, 0, 0, 2);
  t.Add("Opacity", 100, 0, 100, 0);
  t.Add("Bold", 0, 0, 1, 1);
  t.Add("Linear|Radial", 0, 0, 1, 3);
  t.Add("Text", 0, 0, 0, 7);
  t.Add("<file>", 0, 0, 0, 5);
  t.Add("note", 0, 0, 0, 10);
  EXPECT_EQ(t.GetLayoutString(), "*Label|Opacity|(On/Off) Bold|Selector|*EditBox|*File|*Text");
}

CGraphParameter SampleTable() {
  CGraphParameter t;
  t.Add("Opacity", 70, 0, 100, kKindSlider, 1.0, 7, 3);
  t.Add("C:\\tex\\wood.png", 0, 0, 0, kKindFile, 0, 9, 1);
  t.Add("Ünïcode ✓", 2, 0, 4, kKindDropDown, 0.25, 0, 0);
  return t;
}

TEST(GraphParameter, BothStoredFormsReadBackWhatWasWritten) {
  for (bool bound : {false, true}) {
    CGraphParameter t = SampleTable();
    Archive out = Archive::ForStoring();
    CRecord w(out);
    bound ? t.SerializeBound(w) : t.Serialize(w);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    Archive in = Archive::ForLoading(bytes);
    CRecord r(in);
    CGraphParameter back;
    back.Add("old", 1, 0, 1, 0);
    bound ? back.SerializeBound(r) : back.Serialize(r);
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(in.GetRemaining(), 0u);
    for (int i = 0; i < 3; ++i) {
      const auto* a = t.GetEntry(i);
      const auto* b = back.GetEntry(i);
      EXPECT_EQ(a->label, b->label);
      EXPECT_EQ(a->value, b->value);
      EXPECT_EQ(a->min, b->min);
      EXPECT_EQ(a->max, b->max);
      EXPECT_EQ(a->aux, b->aux);
      EXPECT_EQ(a->kind, b->kind);
      // The node form carries no bindings.
      EXPECT_EQ(b->bound_node_id, bound ? a->bound_node_id : 0);
      EXPECT_EQ(b->param_index, bound ? a->param_index : 0);
    }
  }
}

// Stored numbers that no node could turn into an int or a colour are held
// at +-1e9; a value set later keeps to the range.
TEST(GraphParameter, StoredNumbersOutsideAnyRangeReadBounded) {
  struct Case {
    double stored, read;
  } cases[] = {{3e178, 1e9}, {-1e300, -1e9}, {16777215, 16777215}, {-40, -40}};
  CGraphParameter t;
  for (size_t i = 0; i < std::size(cases); ++i) t.Add("x", 0, 0, 1, kKindSlider);
  for (size_t i = 0; i < std::size(cases); ++i) {
    CGraphParamEntry* e = t.GetEntry(static_cast<int>(i));
    e->value = e->min = e->max = e->aux = cases[i].stored;
  }
  Archive out = Archive::ForStoring();
  CRecord w(out);
  t.Serialize(w);
  std::vector<uint8_t> bytes = out.TakeBuffer();
  Archive in = Archive::ForLoading(bytes);
  CRecord r(in);
  CGraphParameter back;
  back.Serialize(r);
  ASSERT_EQ(back.GetCount(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].stored);
    const CGraphParamEntry* e = back.GetEntry(static_cast<int>(i));
    EXPECT_EQ(e->value, cases[i].read);
    EXPECT_EQ(e->min, cases[i].read);
    EXPECT_EQ(e->max, cases[i].read);
    EXPECT_EQ(e->aux, cases[i].read);
  }
  back.SetValue(0, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(back.GetValue(0), 1e9);
}

// A stored value outside its stored range reads as the nearest end of it
// (text rows keep theirs: an image file row holds -1); a stored number that
// is not finite refuses the whole table, which stays as it was.
TEST(GraphParameter, StoredValuesKeepToTheirRangeAndNonFiniteNumbersAreRefused) {
  CGraphParameter t;
  t.Add("Size", 5000, 1, 100, kKindSlider);
  t.Add("Mode", -7, 0, 3, kKindDropDown);
  t.Add("Upside down", 50, 10, 0, kKindSlider);
  t.Add("<image file>", -1, 0, 0, kKindImageFile);
  auto stored = [](const CGraphParameter& table) {
    Archive out = Archive::ForStoring();
    CRecord w(out);
    const_cast<CGraphParameter&>(table).Serialize(w);
    return out.TakeBuffer();
  };
  {
    std::vector<uint8_t> bytes = stored(t);
    Archive in = Archive::ForLoading(bytes);
    CRecord r(in);
    CGraphParameter back;
    back.Serialize(r);
    EXPECT_EQ(back.GetValue(0), 100);
    EXPECT_EQ(back.GetValue(1), 0);
    EXPECT_EQ(back.GetValue(2), 10);
    EXPECT_EQ(back.GetValue(3), -1);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    for (int field = 0; field < 4; ++field) {
      SCOPED_TRACE(std::to_string(bad) + " in field " + std::to_string(field));
      CGraphParameter h;
      h.CopyFrom(t);
      CGraphParamEntry* e = h.GetEntry(1);
      double* fields[] = {&e->value, &e->min, &e->max, &e->aux};
      *fields[field] = bad;
      std::vector<uint8_t> bytes = stored(h);
      Archive in = Archive::ForLoading(bytes);
      CRecord r(in);
      CGraphParameter back;
      back.Add("kept", 1, 0, 1, kKindSlider);
      EXPECT_THROW(back.Serialize(r), ArchiveError);
      ASSERT_EQ(back.GetCount(), 1);
      EXPECT_EQ(back.GetLabel(0), "kept");
    }
  }
}

TEST(GraphParameter, HugeStoredCountIsRefusedBeforeReading) {
  Archive out = Archive::ForStoring();
  out.WriteInt32(0x7FFFFFF0);
  std::vector<uint8_t> bytes = out.TakeBuffer();
  Archive in = Archive::ForLoading(bytes);
  CRecord r(in);
  CGraphParameter t;
  EXPECT_THROW(t.SerializeBound(r), ArchiveError);
  EXPECT_EQ(t.GetCount(), 0);
}

TEST(GraphParameter, PanelFillAndReadBack) {
  CGraphParameter t;
  t.Add("Size", 20, 1, 100, kKindSlider);
  t.Add("Reset", 1, 0, 1, kKindButton);
  t.Add("Text", 0, 0, 0, kKindEditBox);
  t.Add("Gamma", 1, 0.1, 10, kKindGamma, 1);
  t.MarkChanged(0);
  CPanelRows panel;
  t.FillMultiControl(panel);
  EXPECT_EQ(panel.GetRowCount(), 4);
  EXPECT_EQ(panel.GetValue(1), 0);  // buttons are filled unpressed
  EXPECT_EQ(panel.GetRow(0)->changed, 1);
  panel.GetRow(0)->value = 42;
  panel.GetRow(1)->value = 1;
  panel.GetRow(2)->label = std::string(600, 'x');
  panel.GetRow(3)->second = 2.5;
  t.ReadFromMultiControl(panel);
  EXPECT_EQ(t.GetValue(0), 42);
  EXPECT_EQ(t.GetValue(1), 1);
  EXPECT_EQ(panel.GetValue(1), 0);  // the trigger is reset after reading
  EXPECT_EQ(t.GetLabel(2).size(), 511u);
  EXPECT_EQ(t.GetAux(3), 2.5);

  t.SetShownRows(2);
  CPanelRows shown;
  t.FillMultiControl(shown);
  EXPECT_EQ(shown.GetRowCount(), 3);
}

// The engine's build passes kind 24 through as a plain row (the program's
// build, from the same source, makes it a selector).
TEST(GraphParameter, Kind24IsAPlainRowInTheEngine) {
  CGraphParameter t;
  t.Add("Left|Right", 1, 0, 1, 24);
  t.Add("Mode", 0, 0, 3, kKindDropDown);
  EXPECT_EQ(t.GetLayoutString(), "Left|Right|Selector");
  EXPECT_FALSE(t.IsStepped(0));
  EXPECT_TRUE(t.IsStepped(1));
}

}  // namespace
}  // namespace wyl::engine
