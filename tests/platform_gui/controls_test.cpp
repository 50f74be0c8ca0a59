// Standard controls: owner-drawn rows, list contents, scroll bar ranges.
#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/dc.h"
#include "platform/gui/testing/gui_test.h"

namespace wyl {
namespace {

class SwatchList : public ListBox {
 public:
  std::vector<int> drawn;
  void OnDrawItem(Dc& dc, const DrawItemInfo& item) override {
    drawn.push_back(item.index);
    dc.FillSolidRect(item.rect, item.data == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255));
  }
};

TEST(Controls, OwnerDrawnListRowsArePaintedByTheControl) {
  Window top;
  ASSERT_TRUE(top.Create(nullptr, Rect(0, 0, 120, 100), 0, {}, ws::kPopup | ws::kVisible));
  SwatchList list;
  ASSERT_TRUE(list.Create(&top, Rect(0, 0, 120, 100), 1007));
  list.SetOwnerDrawRows(true, 20);
  list.AddString("red");
  list.AddString("blue");
  list.SetItemData(0, 1);
  list.SetItemData(1, 2);
  ASSERT_TRUE(guitest::ShowAndWait(top));
  Bitmap img = top.Render();
  Rect r0 = list.GetItemRect(0), r1 = list.GetItemRect(1);
  EXPECT_EQ(r0.Height(), 20);
  EXPECT_EQ(img.GetColor(r0.CenterPoint().x, r0.CenterPoint().y), RGB(255, 0, 0));
  EXPECT_EQ(img.GetColor(r1.CenterPoint().x, r1.CenterPoint().y), RGB(0, 0, 255));
  EXPECT_EQ(list.ItemFromPoint(r1.CenterPoint()), 1);
  EXPECT_FALSE(list.drawn.empty());
}

TEST(Controls, ListAndComboContentsAndSelection) {
  Window top;
  ASSERT_TRUE(top.Create(nullptr, Rect(0, 0, 200, 200), 0, {}, ws::kPopup));
  ListBox list;
  ComboBox combo;
  ASSERT_TRUE(list.Create(&top, Rect(0, 0, 100, 100), 1));
  ASSERT_TRUE(combo.Create(&top, Rect(0, 120, 100, 140), 2));
  for (const char* s : {"Normal", "Multiply", "Screen"}) {
    list.AddString(s);
    combo.AddString(s);
  }
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(list.SetCurSel(2), 2);
  EXPECT_EQ(list.GetText(list.GetCurSel()), "Screen");
  EXPECT_EQ(list.FindStringExact("multiply"), 1);  // without regard to case
  EXPECT_EQ(list.DeleteString(0), 2);
  EXPECT_EQ(combo.SelectString("Multiply"), 1);
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(combo.GetLBText(2), "Screen");
  EXPECT_EQ(combo.SetCurSel(7), -1);
  combo.SetItemData(0, 26);
  EXPECT_EQ(combo.GetItemData(0), 26);
}

TEST(Controls, ScrollBarInfoKeepsTheClassicRangeAndPage) {
  Window top;
  ASSERT_TRUE(top.Create(nullptr, Rect(0, 0, 200, 40), 0, {}, ws::kPopup));
  ScrollBar sb;
  ASSERT_TRUE(sb.Create(&top, Rect(0, 0, 200, 17), 3));
  sb.SetScrollInfo(0, 999, 100, 950);  // the last position is max - page + 1
  int mn = -1, mx = -1;
  sb.GetScrollRange(&mn, &mx);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 999);
  EXPECT_EQ(sb.GetPage(), 100);
  EXPECT_EQ(sb.GetScrollPos(), 900);
  sb.SetScrollPos(10);
  EXPECT_EQ(sb.GetScrollPos(), 10);
}

}  // namespace
}  // namespace wyl
