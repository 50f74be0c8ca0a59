// The layer list's rows and geometry without a window: badges split into
// colour number and text, badge colours, hit testing above, on and below the
// rows, and the lookups that answer for missing rows.
#include <gtest/gtest.h>

#include "browsers/layer_list.h"

namespace wyl {
namespace {

TEST(LayerListModel, BadgesSplitIntoNumberAndText) {
  struct Case { const char* badge; int number; const char* text; } cases[] = {
      {"12.Mul", 12, "Mul"}, {"Mul", 0, "Mul"}, {".x", 0, ".x"}, {"3", 3, "3"}, {"26.Lum.x", 26, "Lum.x"}};
  for (auto& c : cases) {
    int n = -1;
    std::string t;
    LayerListModel::SplitBadge(c.badge, &n, &t);
    EXPECT_EQ(n, c.number) << c.badge;
    EXPECT_EQ(t, c.text) << c.badge;
  }
  EXPECT_EQ(LayerListModel::BadgeColor(0), RGB((138 + 45) / 2, (168 + 45) / 2, (228 + 48) / 2));
  EXPECT_EQ(LayerListModel::BadgeColor(14), LayerListModel::BadgeColor(0));
  EXPECT_EQ(LayerListModel::BadgeColor(-3), LayerListModel::BadgeColor(0));
}

TEST(LayerListModel, HitTestAndLookups) {
  LayerListModel m;
  for (int i = 0; i < 3; ++i) m.AddItem(nullptr, "L" + std::to_string(i), 10 + i);
  const Rect client(0, 0, 200, 200);
  m.m_nSel = 1;
  EXPECT_EQ(m.HitTest(client, Point(50, 0)), 1);   // above the item area: the selection
  EXPECT_EQ(m.HitTest(client, Point(50, 2)), 0);
  EXPECT_EQ(m.HitTest(client, Point(50, 62)), 2);
  EXPECT_EQ(m.HitTest(client, Point(50, 150)), 4);  // below the rows: a position without a row
  EXPECT_EQ(m.FindIndexByValue(12), 2);
  EXPECT_EQ(m.FindIndexByValue(99), 0);
  EXPECT_EQ(m.GetItemValue(7), -1);
  EXPECT_EQ(m.GetItemName(-1), "");
  m.SetItemBadge(9, "x");  // out of range: nothing
  m.RemoveAll();
  EXPECT_EQ(m.GetCount(), 0);
  EXPECT_EQ(m.m_nSel, 1);  // the selection stays
}

}  // namespace
}  // namespace wyl
