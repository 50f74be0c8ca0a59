// The dark simple list: items and keys, the scroll strip's maths, dragging
// with the elastic return, clicks and their notification, the record.
#include <gtest/gtest.h>

#include "platform/core/archive.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_simple_list.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {
struct SimpleListFixture : ::testing::Test {
  Host host{{240, 240}};
  CBlackSimpleList list;
  void SetUp() override {
    ASSERT_TRUE(list.Create(Rect(10, 10, 210, 210), &host));  // 200 x 200
    EXPECT_EQ(list.GetDlgCtrlID(), CBlackSimpleList::kId);
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  void Fill(int n) {
    for (int i = 0; i < n; ++i)
      list.AddItem("file " + std::to_string(i) + ".png", "/in/file " + std::to_string(i) + ".png", i, 0);
    list.RedrawWindow();
  }
  Point P(int x, int y) const { return {10 + x, 10 + y}; }
};
}  // namespace

TEST_F(SimpleListFixture, KeysDecideDuplicates) {
  list.AddItem("a", "K", 1, 0);
  list.AddItem("b", "K", 2, 0);
  EXPECT_EQ(list.GetCount(), 1);
  list.AddItem("c", "k", 3, 0);  // differs in case: added
  EXPECT_EQ(list.GetCount(), 2);
  list.AddItemAlways("d", "K", 4, 0);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetKey(1), "k");
  EXPECT_EQ(list.GetKey(7), "");
  std::vector<std::string> keys{"first"};
  list.GetKeys(keys);
  EXPECT_EQ(keys, (std::vector<std::string>{"first", "K", "k", "K"}));
  list.RemoveAt(9);
  EXPECT_EQ(list.GetCount(), 3);
  list.RemoveAt(0);
  EXPECT_EQ(list.m_arrTexts, (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(list.m_arrValues, (std::vector<int>{3, 4}));
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(SimpleListFixture, StripAndThumbOfTwentyAndFiftyItems) {
  Fill(20);
  EXPECT_EQ(list.GetMinScroll(), -120);
  EXPECT_EQ(list.ThumbLength(), 80);
  EXPECT_EQ(list.GetThumbRect(), Rect(188, 0, 200, 80));
  // Drag the content 60 pixels up: the thumb's top goes to 60.
  guitest::MousePress(host, P(50, 100));
  guitest::MouseMove(host, P(50, 40), MK_LBUTTON);
  uitest::Pump();
  EXPECT_EQ(list.GetScroll(), -60);
  EXPECT_EQ(list.ThumbTop(), 60);
  list.RedrawWindow();
  EXPECT_EQ(list.GetThumbRect(), Rect(188, 60, 200, 140));
  guitest::MouseRelease(host, P(50, 40));
  uitest::Pump();
  EXPECT_TRUE(host.ScrollCodes().empty());
  EXPECT_EQ(list.GetCurSel(), -1);
  list.RemoveAll();
  Fill(50);
  EXPECT_EQ(list.ThumbLength(), 16);
}

TEST_F(SimpleListFixture, PullingPastTheTopReturnsElastically) {
  Fill(20);
  guitest::MousePress(host, P(50, 50));
  guitest::MouseMove(host, P(50, 53), MK_LBUTTON);  // inside the dead zone
  EXPECT_EQ(list.GetScroll(), 0);
  guitest::MouseMove(host, P(50, 150), MK_LBUTTON);
  EXPECT_EQ(list.GetScroll(), 100);  // the whole distance from the press
  guitest::MouseRelease(host, P(50, 150));
  EXPECT_TRUE(host.ScrollCodes().empty());
  list.ElasticStep();
  EXPECT_EQ(list.GetScroll(), 71);  // 100 / 1.4
  ASSERT_TRUE(uitest::PumpUntil([&] { return list.GetScroll() == 0; }));
  EXPECT_FALSE(list.HasTimer(CBlackSimpleList::kElasticTimer) && list.GetScroll() != 0);
}

TEST_F(SimpleListFixture, PullingPastTheEndReturnsByFifths) {
  Fill(20);
  guitest::MousePress(host, P(50, 190));
  guitest::MouseMove(host, P(50, 20), MK_LBUTTON);
  guitest::MouseRelease(host, P(50, 20));
  EXPECT_EQ(list.GetScroll(), -170);
  list.KillTimer(CBlackSimpleList::kElasticTimer);
  list.ElasticStep();
  EXPECT_EQ(list.GetScroll(), -160);  // (-120 + 170) / 5 - 170
  ASSERT_TRUE(uitest::PumpUntil([&] { return list.GetScroll() == -120; }));
}

TEST_F(SimpleListFixture, AClickSelectsAndPostsItsRow) {
  Fill(5);
  guitest::MouseClick(host, P(40, 2 * 16 + 5));
  uitest::Pump();
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.GetSelectedText(), "/in/file 2.png");
  ASSERT_NE(host.Last(), nullptr);
  EXPECT_EQ(host.Last()->kind, uitest::Note::HScroll);
  EXPECT_EQ(host.Last()->id_or_code, 8);
  EXPECT_EQ(host.Last()->code_or_pos, 2);
  EXPECT_EQ(host.Last()->sender, &list);
  host.Clear();
  guitest::MouseClick(host, P(40, 150));  // below the last item
  uitest::Pump();
  EXPECT_EQ(list.GetCurSel(), 9);
  EXPECT_EQ(list.GetSelectedText(), "");
  EXPECT_TRUE(host.notes.empty());
}

TEST_F(SimpleListFixture, StripPressJumpsAndTheThumbDrags) {
  Fill(20);
  guitest::MousePress(host, P(194, 190));  // below the thumb
  EXPECT_EQ(list.GetScroll(), -120);  // (190 - 40) / 120 x -120, held at the end
  guitest::MouseRelease(host, P(194, 190));
  list.RedrawWindow();
  EXPECT_EQ(list.GetThumbRect(), Rect(188, 120, 200, 200));
  guitest::MousePress(host, P(194, 160));  // on the thumb, centre 160: grab 0
  guitest::MouseMove(host, P(194, 100), MK_LBUTTON);
  EXPECT_EQ(list.GetScroll(), -60);  // (100 - 40) / 120 x -120
  guitest::MouseRelease(host, P(194, 100));
  uitest::Pump();
  EXPECT_TRUE(host.ScrollCodes().empty());
}

TEST_F(SimpleListFixture, WheelSelectMatchingAndEnsureVisible) {
  Fill(20);
  EXPECT_TRUE(list.RouteMouseWheel(0, 120, list.ClientToScreen(Point(50, 50))));
  EXPECT_EQ(list.GetScroll(), 0);  // already at the top
  EXPECT_TRUE(list.RouteMouseWheel(0, -120, list.ClientToScreen(Point(50, 50))));
  EXPECT_EQ(list.GetScroll(), -40);
  EXPECT_EQ(list.GetHot(), 5);
  EXPECT_FALSE(list.RouteMouseWheel(0, -120, list.ClientToScreen(Point(250, 50))));
  for (int i = 0; i < 4; ++i) list.RouteMouseWheel(0, -120, list.ClientToScreen(Point(50, 50)));
  EXPECT_EQ(list.GetScroll(), -120);

  EXPECT_TRUE(list.SelectMatching("FILE 3.PNG", "", 0));
  EXPECT_EQ(list.GetCurSel(), 3);
  EXPECT_EQ(list.GetScroll(), -48);  // it was above: now the top row
  EXPECT_TRUE(list.SelectMatching("", "/in/file 17.png", 0));
  EXPECT_EQ(list.GetCurSel(), 17);
  EXPECT_EQ(list.GetScroll(), 48 - 16 * 17);  // below: the fourth visible row
  EXPECT_TRUE(list.SelectMatching("nothing", "", 6));
  EXPECT_EQ(list.GetCurSel(), 6);
  EXPECT_FALSE(list.SelectMatching("nothing", "none", 0));
  EXPECT_EQ(list.GetCurSel(), 6);
  list.SetCurSel(40);
  EXPECT_EQ(list.GetCurSel(), 6);
}

TEST_F(SimpleListFixture, RecordRoundTrip) {
  list.AddItem("a.png", "/x/a.png", 7, 100);
  list.AddItem("b.png", "/x/b.png", -3, 103);
  list.AddItem("Überblick", "/x/ü.png", 0, 0);
  Archive out = Archive::ForStoring();
  list.Serialize(out);
  const std::vector<uint8_t> bytes = out.TakeBuffer();
  EXPECT_EQ(bytes.back(), 0);  // the end byte
  CBlackSimpleList other;
  other.AddItem("old", "old", 1, 1);
  Archive in = Archive::ForLoading(bytes);
  other.Serialize(in);
  EXPECT_EQ(in.GetRemaining(), 0u);
  EXPECT_EQ(other.m_arrKeys, list.m_arrKeys);
  EXPECT_EQ(other.m_arrTexts, list.m_arrTexts);
  EXPECT_EQ(other.m_arrValues, list.m_arrValues);
  EXPECT_EQ(other.m_arrMarks, list.m_arrMarks);
  EXPECT_EQ(other.GetCurSel(), -1);
  Archive bad = Archive::ForStoring();
  bad.WriteInt32(1000);
  Archive in2 = Archive::ForLoading(bad.TakeBuffer());
  EXPECT_THROW(other.Serialize(in2), ArchiveError);
}

TEST_F(SimpleListFixture, Looks) {
  const char* names[] = {"portrait_final.psd", "harbour at dusk.jpg", "sketch 03.png", "skipped.tif",
                         "failed.bmp", "texture-paper.png", "study.png", "outline.png",
                         "clouds.png", "reference.jpg", "ink.png", "last.png", "more.png", "extra.png"};
  const int marks[] = {100, 101, 102, 103, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 14; ++i) list.AddItem(names[i], names[i], i, marks[i]);
  list.SetCurSel(2);
  guitest::MouseMove(host, P(60, 5 * 16 + 4));
  uitest::Pump();
  list.RedrawWindow();
  EXPECT_EQ(list.GetHot(), 5);
  EXPECT_EQ(list.GetMinScroll(), -24);
  EXPECT_EQ(list.GetThumbRect(), Rect(188, 0, 200, 176));
  const Bitmap look = list.Render();
  EXPECT_EQ(look.GetColor(194, 50), RGB(90, 90, 90));
  EXPECT_EQ(look.GetPixel(194, 50) >> 24, 255u);
  EXPECT_EQ(look.GetPixel(100, 50) >> 24, 255u);
  EXPECT_EQ(look.GetColor(189, 50), RGB(45, 45, 48));
  EXPECT_TRUE(test::WindowMatchesGolden(list, "black_simple_list"));
}
