// The selector grid's window offscreen: clicks report the chosen item,
// drag-scrolling restores the selection and springs back, the wheel, hover
// reports, the folder entry's ignored second click, type-to-search, the grip
// that grows the control over its neighbours, drags onto another selector,
// row reordering, and renderings compared with golden images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/windows/multiple_selector.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"

namespace wyl {
namespace {

using uitest::Host;
using uitest::Pump;
using uitest::PumpUntil;

// A picture with a soft diagonal gradient in one hue, so cells tell apart.
void Swatch(CISImageEx& im, int w, int h, int hue) {
  im.Create(uint32_t(w), uint32_t(h), 24);
  const uint8_t base[6][3] = {{200, 90, 60}, {80, 160, 90}, {70, 110, 200}, {200, 170, 70}, {150, 90, 180}, {60, 170, 180}};
  const uint8_t* b = base[hue % 6];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + y * im.GetRowBytes() + x * 3;
      const double f = 0.55 + 0.45 * double(x + y) / double(w + h);
      p[0] = uint8_t(b[0] * f), p[1] = uint8_t(b[1] * f), p[2] = uint8_t(b[2] * f);
    }
}

struct TestSelector : CMultipleSelector {
  using CMultipleSelector::NotifyParent;
};

class SelectorTest : public ::testing::Test {
 protected:
  Host host{{340, 220}};
  TestSelector sel;

  void Make(int count, bool with_pictures = true) {
    for (int i = 0; i < count; ++i) {
      CISImageEx pic;
    Swatch(pic, 96, 64, i);
      sel.AddItem(with_pictures ? &pic : nullptr, "Style " + std::to_string(i + 1), "info", "/presets/s" + std::to_string(i) + ".wpk", 100 + i);
    }
  }
  void Create(Rect r = Rect(10, 10, 330, 210)) {
    ASSERT_TRUE(sel.CreateInRect(r, &host));
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  // A point of the selector in host coordinates.
  Point At(int x, int y) const { return Point(x + 10, y + 10); }
  std::vector<uitest::Note> Scrolls() const {
    std::vector<uitest::Note> v;
    for (auto& n : host.notes)
      if (n.kind == uitest::Note::HScroll) v.push_back(n);
    return v;
  }
};

TEST_F(SelectorTest, ClickChoosesTheCellAndReportsItsItemIndex) {
  Make(8);
  Create();
  // 4 columns of (318 - 8) / 4 = 77 pixels, rows of int(77 x 0.75) = 57.
  guitest::MouseClick(host, At(80 + 30, 2 + 57 + 20));
  ASSERT_TRUE(PumpUntil([&] { return !Scrolls().empty(); }));
  EXPECT_EQ(sel.GetCurSel(), 5);
  auto notes = Scrolls();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].id_or_code, SelectorGrid::kChosen);
  EXPECT_EQ(notes[0].code_or_pos, 5);
  EXPECT_EQ(notes[0].sender, &sel);
  EXPECT_EQ(sel.m_strSelPath, "/presets/s5.wpk");
  // A double click reports again and says so.
  host.Clear();
  guitest::MouseDoubleClick(host, At(80 + 30, 2 + 57 + 20));
  ASSERT_TRUE(PumpUntil([&] { return sel.m_bDoubleClick == 1; }));
  Pump();
  EXPECT_FALSE(Scrolls().empty());
  EXPECT_EQ(Scrolls().back().code_or_pos, 5);
}

TEST_F(SelectorTest, NotificationNumbersKeepSixteenBits) {
  Create();
  sel.NotifyParent(SelectorGrid::kChosen, 65536 + 7);
  ASSERT_TRUE(PumpUntil([&] { return !Scrolls().empty(); }));
  EXPECT_EQ(Scrolls()[0].code_or_pos, 7);
}

TEST_F(SelectorTest, DragScrollRestoresTheSelectionReportsNothingAndSpringsBack) {
  Make(24);
  Create();
  sel.SetCurSel(1);
  guitest::MousePress(host, At(40, 40));
  guitest::MouseMove(host, At(40, 30), MK_LBUTTON);
  guitest::MouseMove(host, At(40, 0), MK_LBUTTON);
  EXPECT_EQ(sel.GetCurSel(), -1);  // dragging the content
  EXPECT_EQ(sel.m_nOffset, -40);
  guitest::MouseRelease(host, At(40, 0));
  Pump();
  EXPECT_EQ(sel.GetCurSel(), 1);
  EXPECT_TRUE(Scrolls().empty());
  // Dragged past the top: the content springs back to 0 by itself.
  guitest::MousePress(host, At(40, 40));
  guitest::MouseMove(host, At(40, 50), MK_LBUTTON);
  guitest::MouseMove(host, At(40, 160), MK_LBUTTON);
  guitest::MouseRelease(host, At(40, 160));
  EXPECT_GT(sel.m_nOffset, 0);
  ASSERT_TRUE(PumpUntil([&] { return sel.m_nOffset == 0; }));
  EXPECT_TRUE(Scrolls().empty());
}

TEST_F(SelectorTest, WheelScrollsByThreeQuartersOfARowAndStaysInRange) {
  Make(40);
  Create();
  guitest::Wheel(host, At(50, 50), -120);
  Pump();
  EXPECT_EQ(sel.m_nOffset, -int(77 * 0.75 * 0.75));
  for (int i = 0; i < 40; ++i) guitest::Wheel(host, At(50, 50), -120);
  Pump();
  EXPECT_EQ(sel.m_nOffset, sel.m_nMinOffset);
  guitest::Wheel(host, At(50, 50), 120 * 50);
  Pump();
  EXPECT_EQ(sel.m_nOffset, 0);
}

TEST_F(SelectorTest, HoverIsReportedAsPositionPlusOne) {
  Make(8);
  sel.m_bHoverNotify = true;
  Create();
  guitest::MouseMove(host, At(30, 20));
  guitest::MouseMove(host, At(80 + 30, 20));
  ASSERT_TRUE(PumpUntil([&] { return Scrolls().size() >= 2; }));
  auto notes = Scrolls();
  EXPECT_EQ(notes[0].id_or_code, SelectorGrid::kHover);
  EXPECT_EQ(notes[0].code_or_pos, 1);
  EXPECT_EQ(notes[1].code_or_pos, 2);
  EXPECT_EQ(sel.m_nHover, 1);
}

TEST_F(SelectorTest, AChosenFolderIgnoresTheNextClickForHalfASecond) {
  Make(4);
  sel.SetItemInfo(0, SelectorGrid::kFolderMark);
  Create();
  guitest::MouseClick(host, At(30, 20));
  ASSERT_TRUE(PumpUntil([&] { return !Scrolls().empty(); }));
  EXPECT_TRUE(sel.IgnoresClick());
  guitest::MouseClick(host, At(80 + 30, 20));
  Pump();
  EXPECT_EQ(sel.GetCurSel(), 0);
  EXPECT_EQ(Scrolls().size(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return !sel.IgnoresClick(); }, 3000));
  guitest::MouseClick(host, At(80 + 30, 20));
  ASSERT_TRUE(PumpUntil([&] { return Scrolls().size() == 2; }));
  EXPECT_EQ(sel.GetCurSel(), 1);
}

TEST_F(SelectorTest, TypedKeysFilterAndEscapeClears) {
  Make(8);
  Create();
  sel.SetFocus();
  Pump();
  guitest::KeyClick(sel, '5');
  Pump();
  EXPECT_EQ(sel.m_strSearch, "5");
  ASSERT_EQ(sel.VisibleList(), (std::vector<unsigned>{4}));
  EXPECT_EQ(sel.GetItemName(0), "Style 5");
  guitest::KeyClick(sel, vk::kEscape);
  Pump();
  EXPECT_TRUE(sel.m_strSearch.empty());
  EXPECT_TRUE(sel.VisibleList().empty());
}

TEST_F(SelectorTest, TheGripGrowsTheControlOverItsNeighboursAndBack) {
  StaticText below;
  below.Create(&host, Rect(10, 120, 200, 140), 2001, "below");
  Make(8);
  sel.SetExpandHeight(190);
  Create(Rect(10, 10, 330, 110));
  const int cx = 320 / 2 - 14 + 12;
  guitest::MousePress(host, At(cx, 98));
  EXPECT_EQ(sel.GetGripState(), 2);
  guitest::MouseRelease(host, At(cx + 40, 60));  // anywhere
  Pump();
  EXPECT_TRUE(sel.IsExpanded());
  EXPECT_FALSE(below.IsWindowVisible());
  EXPECT_EQ(sel.GetRectInParent().bottom, 200);
  const Rect grown = sel.GetClientRect();
  guitest::MousePress(host, At(cx, grown.bottom - 2));
  guitest::MouseRelease(host, At(cx, grown.bottom - 2));
  Pump();
  EXPECT_FALSE(sel.IsExpanded());
  EXPECT_TRUE(below.IsWindowVisible());
  EXPECT_EQ(sel.GetRectInParent().bottom, 110);
}

TEST_F(SelectorTest, TheThumbDragsTheContentAndARightClickOpensTheItemMenu) {
  Make(40);
  sel.m_nItemMenu = 7300;
  CMultipleSelector::RegisterMenu(7300, Menu({MenuItem::Popup("x", {{7301, "First"}, {7302, "Second"}})}));
  Create();
  const SelectorLayout L = sel.ComputeLayout();
  ASSERT_LT(L.min_offset, 0);
  // A press on the track moves the thumb's centre there; dragging it to the bottom reaches the end.
  const int x = (L.bar.left + L.bar.right) / 2;
  guitest::MousePress(host, At(x, L.area.top + L.thumb_len / 2 + 40));
  EXPECT_TRUE(sel.IsOverBar());
  EXPECT_LT(sel.m_nOffset, 0);
  guitest::MouseMove(host, At(x, L.area.bottom + 50), MK_LBUTTON);
  EXPECT_EQ(sel.m_nOffset, sel.m_nMinOffset);
  guitest::MouseRelease(host, At(x, L.area.bottom + 50));
  Pump();
  EXPECT_TRUE(Scrolls().empty());  // a bar drag chooses nothing
  // The right click selects the row under it and shows the menu; the choice goes to the parent.
  sel.SetCurSel(0);
  Pump();
  host.Clear();
  guitest::ChooseFromNextPopup(7302);
  guitest::MouseClick(host, At(80 + 30, 20), MouseButton::Right);
  ASSERT_TRUE(PumpUntil([&] { return !host.notes.empty(); }));
  EXPECT_EQ(sel.GetCurSel(), 1);
  EXPECT_EQ(host.notes[0].kind, uitest::Note::Command);
  EXPECT_EQ(host.notes[0].id_or_code, 7302);
}

TEST(SelectorDrag, AnItemDraggedOntoAnotherSelectorArrivesThere) {
  Host host({420, 200});
  CMultipleSelector src, dst;
  for (int i = 0; i < 4; ++i) {
    CISImageEx pic;
    Swatch(pic, 60, 40, i);
    src.AddItem(&pic, "Layer " + std::to_string(i), "", "/layers/l" + std::to_string(i) + ".lyr", 40 + i);
  }
  src.m_bDragOut = true;
  src.SetColumnCount(2);
  dst.m_bAcceptDrops = true;
  ASSERT_TRUE(src.CreateInRect(Rect(10, 10, 200, 190), &host));
  ASSERT_TRUE(dst.CreateInRect(Rect(220, 10, 410, 190), &host));
  src.m_hDropTarget = dst.GetHandle();
  ASSERT_TRUE(guitest::ShowAndWait(host));
  guitest::MousePress(host, Point(120, 30));  // cell 1
  guitest::MouseMove(host, Point(130, 32), MK_LBUTTON);
  EXPECT_TRUE(src.IsDraggingOut());
  EXPECT_EQ(src.m_nOffset, 0);  // a drag out never scrolls
  guitest::MouseMove(host, Point(300, 60), MK_LBUTTON);
  EXPECT_EQ(dst.m_nLastDropped, 41);  // the drag-over already told it
  guitest::MouseRelease(host, Point(300, 60));
  ASSERT_TRUE(uitest::PumpUntil([&] {
    int n = 0;
    for (auto& note : host.notes) n += note.kind == uitest::Note::HScroll;
    return n >= 2;
  }));
  std::vector<std::pair<int, Window*>> got;
  for (auto& note : host.notes)
    if (note.kind == uitest::Note::HScroll) got.push_back({note.id_or_code, note.sender});
  EXPECT_EQ(got[0], std::make_pair(SelectorGrid::kDragStarted, static_cast<Window*>(&src)));
  EXPECT_EQ(got[1], std::make_pair(SelectorGrid::kDropReceived, static_cast<Window*>(&dst)));
  EXPECT_FALSE(src.IsDraggingOut());
}

TEST(SelectorReorder, DraggingARowDownSetsTheGapItWouldDropInto) {
  Host host({240, 240});
  CMultipleSelector list;
  list.m_bListMode = true;
  list.m_nRowHeight = 30;
  list.m_bReorder = true;
  for (int i = 0; i < 5; ++i) list.AddItem(nullptr, "Row " + std::to_string(i), "", "", i);
  ASSERT_TRUE(list.CreateInRect(Rect(0, 0, 240, 240), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  guitest::MousePress(host, Point(50, 2 + 15));  // row 0
  guitest::MouseMove(host, Point(50, 2 + 25), MK_LBUTTON);
  EXPECT_TRUE(list.IsReordering());
  guitest::MouseMove(host, Point(50, 2 + 90), MK_LBUTTON);  // over row 3's upper half
  EXPECT_EQ(list.m_nReorderTarget, 3);
  guitest::MouseMove(host, Point(50, 2 + 20), MK_LBUTTON);  // its own place: no move
  EXPECT_EQ(list.m_nReorderTarget, -1);
  guitest::MouseMove(host, Point(200, 2 + 140), MK_LBUTTON);
  EXPECT_TRUE(list.IsRemoveGesture());
  guitest::MouseRelease(host, Point(200, 2 + 140));
  ASSERT_TRUE(uitest::PumpUntil([&] { return !host.notes.empty(); }));
  EXPECT_EQ(host.notes.back().id_or_code, SelectorGrid::kChosen);
  EXPECT_TRUE(list.HasReorderTarget());
}

// ---- Looks ---------------------------------------------------------------------------------------

TEST(SelectorLook, GridListGroupsAndDisabledMatchTheirGoldenImage) {
  Host host({700, 250});
  CMultipleSelector grid, list, off;
  for (int i = 0; i < 11; ++i) {
    CISImageEx pic;
    Swatch(pic, 96, 64, i);
    grid.AddItem(&pic, "Style " + std::to_string(i + 1), "", "", i, true);
  }
  grid.m_bBorder = true;
  grid.m_strCaption = "Presets";
  grid.SetExpandHeight(300);
  ASSERT_TRUE(grid.CreateInRect(Rect(4, 4, 304, 246), &host));
  // Re-fit now that the window has its size.
  for (int i = 0; i < 11; ++i) {
    CISImageEx pic;
    Swatch(pic, 96, 64, i);
    grid.SetItemImage(i, pic, true);
  }
  grid.SetCurSel(5);
  list.m_bListMode = true;
  list.m_nRowHeight = 34;
  list.m_bGroups = true;
  list.m_bTwoLine = true;
  list.m_bShowSearchLine = true;
  for (int i = 0; i < 4; ++i) {
    CISImageEx pic;
    Swatch(pic, 40, 30, i);
    list.AddItem(&pic, "Template " + std::to_string(i + 1), "Oil & water|x", "/t/t" + std::to_string(i) + ".wpk", i + 1);
  }
  list.AddSubItem(1, "/t/t1.000", "Quiet\nlow contrast");
  list.AddSubItem(1, "/t/t1.001", "Bold");
  list.AddItem(nullptr, "More", SelectorGrid::kFolderMark, "/t/more", 99);
  ASSERT_TRUE(list.CreateInRect(Rect(310, 4, 520, 246), &host));
  list.ToggleSubItems(1);
  list.SelectByPath("/t/t1.001");
  for (int i = 0; i < 6; ++i) {
    CISImageEx pic;
    Swatch(pic, 50, 36, i);
    off.AddItem(&pic, "Brush " + std::to_string(i + 1), "", "", i, true);
  }
  off.SetColumnCount(2);
  off.m_strEmptyText = "Nothing";
  ASSERT_TRUE(off.CreateInRect(Rect(526, 4, 696, 246), &host));
  off.SetItemEnabled(1, false);
  off.SetCurSel(0);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  off.EnableWindow(false);
  // The pops grow (waited for, so that a busy machine does not catch them half way).
  uitest::PumpUntil([&] { return !grid.IsSelectionGrowing() && !list.IsSelectionGrowing(); }, 3000);
  Pump(20);
  EXPECT_EQ(grid.GetCurrentPop(), 2);
  const Bitmap shot = host.Render();
  EXPECT_EQ(shot.GetColor(4 + 1, 4 + 200), RGB(37, 37, 38));
  EXPECT_TRUE(test::MatchesGolden(shot, "browsers_selector_grid"));
}

}  // namespace
}  // namespace wyl
