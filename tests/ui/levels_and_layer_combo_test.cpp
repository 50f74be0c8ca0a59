// The triple levels slider and the colour-coded blend-mode combo box.
#include <gtest/gtest.h>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_combo_layer_box.h"
#include "ui/black_palette.h"
#include "ui/c_triple_slider.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {
struct TripleFixture : ::testing::Test {
  Host host{{300, 40}};
  CCTripleSlider s;
  void SetUp() override {
    ASSERT_TRUE(s.Create(&host, Rect(10, 10, 274, 30), 1070));  // 264 wide: o = 1
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  void Drag(int from_value, int to_x) {
    const Rect t = s.ThumbRect(from_value);
    guitest::MousePress(host, {10 + t.left + 2, 20});
    guitest::MouseMove(host, {10 + to_x, 20}, MK_LBUTTON);
    guitest::MouseRelease(host, {10 + to_x, 20});
    uitest::Pump();
  }
};
}  // namespace

TEST_F(TripleFixture, LowStopsBelowHighAndTheMiddleFollows) {
  s.m_nLow = 0, s.m_nHigh = 200, s.m_dRatio = 1.0;
  s.UpdateMiddleValue();
  EXPECT_EQ(s.m_nMiddle, 100);
  Drag(0, 100);  // v = 100 * 255 / 264 = 96
  EXPECT_EQ(s.m_nLow, 96);
  EXPECT_EQ(s.m_nMiddle, (200 + 96) / 2);
  Drag(96, 260);
  EXPECT_EQ(s.m_nLow, 199);
  EXPECT_EQ(s.m_nMiddle, int((200 * 1.0 + 199) / 2.0));
  EXPECT_EQ(host.ScrollCodes().back(), TB_ENDTRACK);
  EXPECT_EQ(host.ScrollCodes().front(), TB_THUMBTRACK);
}

TEST_F(TripleFixture, MiddleSetsTheRatioWithinItsLimits) {
  s.m_nLow = 0, s.m_nHigh = 255, s.m_nMiddle = 128;
  Drag(128, 263);
  EXPECT_EQ(s.m_nMiddle, 254);  // 263 * 255 / 264
  EXPECT_DOUBLE_EQ(s.m_dRatio, 254.0);  // high - middle = 1: not yet the end
  s.m_nMiddle = 128;
  Drag(128, 300);  // onto the white point
  EXPECT_EQ(s.m_nMiddle, 255);
  EXPECT_DOUBLE_EQ(s.m_dRatio, 10.0);
  s.m_nMiddle = 128;
  Drag(128, 0);
  EXPECT_EQ(s.m_nMiddle, 0);
  EXPECT_DOUBLE_EQ(s.m_dRatio, 0.1);
}

TEST_F(TripleFixture, OutputModeHasTwoThumbsAndLooks) {
  std::vector<Bitmap> looks{s.Render()};
  s.m_nLow = 40, s.m_nHigh = 220, s.m_dRatio = 0.5;
  s.UpdateMiddleValue();
  looks.push_back(s.Render());
  s.m_bOutputMode = 1;
  s.m_nLow = 30, s.m_nHigh = 200;
  Bitmap out = s.Render();
  looks.push_back(out);
  // The gradient runs from the output black to the output white.
  EXPECT_EQ(GetRValue(out.GetColor(0, 10)), 30);
  EXPECT_NEAR(GetRValue(out.GetColor(263, 10)), 199, 1);
  const int mid = s.ThumbRect(128).left + 2;
  Drag(128, mid + 40);  // no middle thumb: nothing moves
  EXPECT_EQ(s.m_nLow, 30);
  EXPECT_EQ(s.m_nHigh, 200);
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(looks, true), "triple_slider"));
}

TEST(BlackComboLayerBox, ItemColoursMixTheTableWithTheBase) {
  EXPECT_EQ(CBlackComboLayerBox::GetItemColor(1, RGB(144, 151, 161)), RGB(199, 185, 139));
  EXPECT_EQ(CBlackComboLayerBox::GetItemColor(15, RGB(144, 151, 161)), RGB(199, 185, 139));
  EXPECT_EQ(CBlackComboLayerBox::GetItemColor(-3, RGB(0, 0, 0)), RGB(69, 84, 114));
}

TEST(BlackComboLayerBox, BlendModeListLooks) {
  Host host({200, 40});
  CBlackComboLayerBox c;
  ASSERT_TRUE(c.Create(&host, Rect(10, 10, 160, 30), 1071));
  for (const char* n : CBlackComboLayerBox::kBlendModeNames) c.AddString(n);
  c.AddString("");
  c.SetCurSel(6);
  c.m_nVisibleRows = 28;
  ASSERT_TRUE(guitest::ShowAndWait(host));
  Bitmap closed = c.Render();
  EXPECT_EQ(closed.GetColor(20, 10), kLine);  // the closed face: white on grey, whatever the index
  c.ShowDropDown(true);
  ASSERT_NE(c.GetPopup(), nullptr);
  uitest::Pump(20);
  Bitmap list = c.GetPopup()->Render();
  EXPECT_EQ(list.GetColor(20, 1 + 2), RGB(209, 208, 210));       // item 0: neutral
  EXPECT_EQ(list.GetColor(20, 1 + 15 + 2), RGB(199, 185, 139));  // item 1
  EXPECT_EQ(list.GetColor(20, 1 + 6 * 15 + 2), kActive);         // the selection
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({closed, list}, false), "black_combo_layer_box"));
  c.ShowDropDown(false);
}
