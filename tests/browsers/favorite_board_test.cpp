// The favourite sheet's board without its window: arranging items by press,
// drag and release with each tool, hit testing of outlined and filled
// rectangles under texts, text entry and its cancel, the delete prompt, the
// item menu's colours and sizes, and saving and reloading every page.
#include <gtest/gtest.h>

#include <filesystem>

#include "browsers/favorite_board.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

class BoardTest : public ::testing::Test {
 protected:
  fs::path dir = test::ScratchDir("board");
  std::string file = (dir / "WYLfavorites.fav").string();
  FavoriteBoard board{file};
  std::vector<std::string> answers;  // what the text dialog answers, in order ("" cancels)
  void SetUp() override {
    fs::create_directories(dir);
    board.editText = [this](std::string& text) {
      if (answers.empty() || answers.front().empty()) {
        if (!answers.empty()) answers.erase(answers.begin());
        return false;
      }
      text = answers.front();
      answers.erase(answers.begin());
      return true;
    };
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Stroke(Point a, Point b) {
    board.Press(a, false);
    board.Drag(b);
    board.Release(b);
  }
};

TEST_F(BoardTest, RectanglesAreDrawnNormalisedAndTinyOnesDropped) {
  board.SetTool(FavoriteBoard::kFilledRect);
  Stroke(Point(300, 300), Point(250, 260));  // towards the upper left
  ASSERT_EQ(board.Page().size(), 1u);
  const FavoriteItem& r = *board.Page()[0];
  EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}), (std::vector<int>{250, 260, 50, 40}));
  EXPECT_EQ(r.m_crColor, FavoriteBoard::kSemiDark);
  EXPECT_EQ(board.GetTool(), FavoriteBoard::kArrow);  // one drawing per tool choice
  board.SetTool(FavoriteBoard::kOutlinedRect);
  Stroke(Point(500, 500), Point(502, 503));
  EXPECT_EQ(board.Page().size(), 1u);
}

TEST_F(BoardTest, HitTestingPrefersTextsAndOutlinesOnlyTheirBorder) {
  board.SetTool(FavoriteBoard::kOutlinedRect);
  Stroke(Point(100, 100), Point(200, 200));
  board.SetTool(FavoriteBoard::kFilledRect);
  Stroke(Point(400, 100), Point(500, 200));
  answers = {"Over"};
  board.SetTool(FavoriteBoard::kSmallText);
  board.Press(Point(420, 125), false);
  board.Release(Point(420, 125));
  ASSERT_EQ(board.Page().size(), 3u);
  FavoriteItem* text = board.Page()[2].get();
  text->width = 40, text->height = 14;  // as painting measures it
  EXPECT_EQ(board.HitTest(Point(150, 150)), nullptr);  // inside the outline, away from its border
  EXPECT_EQ(board.HitTest(Point(102, 150)), board.Page()[0].get());
  EXPECT_EQ(board.HitTest(Point(425, 125)), text);
  EXPECT_EQ(board.HitTest(Point(480, 180)), board.Page()[1].get());
  EXPECT_EQ(board.HitTest(Point(500, 200)), nullptr);  // right and bottom edges are outside
}

TEST_F(BoardTest, TextsAreTypedEditedAndACancelRemovesANewOne) {
  answers = {"Hello"};
  board.SetTool(FavoriteBoard::kLargeText);
  board.Press(Point(60, 80), false);
  board.Release(Point(60, 80));
  ASSERT_EQ(board.Page().size(), 1u);
  EXPECT_EQ(board.Page()[0]->m_sTextOrPath, "Hello");
  EXPECT_EQ(board.Page()[0]->y, 70);
  EXPECT_EQ(board.m_pFocused, board.Page()[0].get());
  answers = {""};
  board.SetTool(FavoriteBoard::kSmallText);
  board.Press(Point(600, 600), false);
  board.Release(Point(600, 600));
  EXPECT_EQ(board.Page().size(), 1u);
  // A double-click with the arrow edits; a cancel leaves the text.
  answers = {"Changed"};
  board.DoubleClick(Point(62, 75));
  EXPECT_EQ(board.Page()[0]->m_sTextOrPath, "Changed");
  answers = {""};
  board.DoubleClick(Point(62, 75));
  EXPECT_EQ(board.Page()[0]->m_sTextOrPath, "Changed");
}

TEST_F(BoardTest, ArrangingSavingAndReloadingEveryPage) {
  FavoriteItem* p = board.AddPreset("/presets/Blue_sky_night.003", "", Point(700, 700));
  EXPECT_EQ(board.m_nArrowCountdown, 100);
  EXPECT_EQ((std::vector<int>{p->width, p->height}), (std::vector<int>{54, 50}));
  // Dragged by its middle with the arrow.
  board.Press(Point(720, 720), false);
  board.Drag(Point(820, 760));
  board.Release(Point(820, 760));
  EXPECT_EQ((std::vector<int>{p->x, p->y}), (std::vector<int>{800, 740}));
  std::string chosen;
  board.choosePreset = [&](const std::string& name, const std::string&) { chosen = name; };
  board.DoubleClick(Point(810, 750));
  EXPECT_EQ(chosen, "Blue_sky_night.003");
  board.SelectPage(3);
  board.SetTool(FavoriteBoard::kOutlinedRect);
  Stroke(Point(20, 20), Point(90, 60));
  board.RightPress(Point(21, 21));
  ASSERT_TRUE(board.m_bMenuHighlight);
  board.SetColor(RGB(179, 37, 62));
  board.StepSize(2);
  ASSERT_TRUE(board.Save());
  FavoriteBoard again(file);
  ASSERT_TRUE(again.Load());
  ASSERT_EQ(again.File().m_Pages[0].size(), 1u);
  EXPECT_EQ(again.File().m_Pages[0][0]->x, 800);
  EXPECT_EQ(again.File().m_Pages[0][0]->m_sTextOrPath, "/presets/Blue_sky_night.003");
  ASSERT_EQ(again.File().m_Pages[3].size(), 1u);
  EXPECT_EQ(again.File().m_Pages[3][0]->m_crColor, RGB(179, 37, 62));
  EXPECT_EQ(again.File().m_Pages[3][0]->m_nSizeStep, 2);
}

TEST_F(BoardTest, TheDeletePromptNeedsAFocusedItemOnThePage) {
  EXPECT_FALSE(board.DeleteKey());
  board.SetTool(FavoriteBoard::kFilledRect);
  Stroke(Point(100, 100), Point(150, 150));
  board.Press(Point(120, 120), false);
  board.Release(Point(120, 120));
  ASSERT_TRUE(board.DeleteKey());
  board.EscapeKey();
  EXPECT_FALSE(board.m_bDeletePrompt);
  EXPECT_EQ(board.Page().size(), 1u);
  board.Press(Point(120, 120), false);
  board.Release(Point(120, 120));
  ASSERT_TRUE(board.DeleteKey());
  board.SelectPage(1);
  board.EnterKey();  // not on this page: nothing is deleted
  board.SelectPage(0);
  EXPECT_EQ(board.Page().size(), 1u);
  board.Press(Point(120, 120), false);
  board.Release(Point(120, 120));
  ASSERT_TRUE(board.DeleteKey());
  board.EnterKey();
  EXPECT_TRUE(board.Page().empty());
}

}  // namespace
}  // namespace wyl
