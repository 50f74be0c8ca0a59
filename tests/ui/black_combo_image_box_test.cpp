// The image combo box: folder listing and order, selection by name,
// thumbnails made once and then read from the cache, tones and looks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gui/dc.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_combo_image_box.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;
namespace fs = std::filesystem;

namespace {
// White paper with a black stroke band in the vertical middle and a red left part.
Bitmap Paper(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = 0xFFFFFFFFu;
      if (std::abs(y - h / 2) < 4 && x % 40 < 30) c = 0xFF000000u;
      else if (x < 20) c = 0xFFFF0000u;
      b.SetPixel(x, y, c);
    }
  return b;
}
struct ImageComboFixture : ::testing::Test {
  // One folder per test: ctest runs the tests of this fixture side by side.
  fs::path dir = fs::temp_directory_path() /
                 ("wyl_image_combo_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "brushes");
    CBlackComboImageBox::SetThumbnailFolder(dir / "thumbs");
  }
  void TearDown() override {
    CBlackComboImageBox::SetThumbnailFolder({});
    fs::remove_all(dir);
  }
  std::string Put(const std::string& name, const Bitmap& b) {
    const fs::path p = dir / "brushes" / name;
    EXPECT_TRUE(b.SavePng(p));
    return p.string();
  }
};
}  // namespace

TEST_F(ImageComboFixture, FolderListingKeepsImageKindsSorted) {
  Put("b.PNG", Paper(10, 10));
  Put("A.jpg", Paper(10, 10));
  Put("a.png", Paper(10, 10));
  Put("c.jpeg", Paper(10, 10));
  Put("a.tmb", Paper(10, 10));
  fs::create_directories(dir / "brushes" / "sub.png");
  Host host({200, 80});
  CBlackComboImageBox c;
  ASSERT_TRUE(c.Create(&host, Rect(10, 10, 190, 60), 1500, {}, ws::kChild | ws::kVisible));
  c.FillFromFolder((dir / "brushes" / "*.*").string());
  ASSERT_EQ(c.GetCount(), 3);
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) names.push_back(fs::path(c.GetLBText(i)).filename().string());
  EXPECT_EQ(names[2], "b.PNG");
  EXPECT_TRUE((names[0] == "A.jpg" && names[1] == "a.png") || (names[0] == "a.png" && names[1] == "A.jpg"));
  EXPECT_EQ(c.SelectByName("B.png"), c.GetLBText(2));
  EXPECT_EQ(c.GetCurSel(), 2);
  EXPECT_EQ(c.GetSelectedFileName(), "b.PNG");
  EXPECT_EQ(c.SelectByName("missing.png"), c.GetLBText(0));
  EXPECT_EQ(c.GetCurSel(), 0);
  CBlackComboImageBox empty;
  EXPECT_EQ(empty.SelectByName("x"), "");
}

TEST_F(ImageComboFixture, ThumbnailIsMadeOnceThenRead) {
  const std::string file = Put("paper.jpg", Paper(400, 300));
  CBlackComboImageBox c;
  c.AddFile(file);
  Bitmap out(140, 50);
  Dc dc(out);
  c.DrawThumbnail(dc, Rect(0, 0, 140, 50), file, true);
  EXPECT_EQ(c.m_nMadeThumbnails, 1);
  Bitmap thumb;
  ASSERT_TRUE(c.LoadItemThumbnail(0, thumb));
  EXPECT_EQ(thumb.Width(), 130);
  EXPECT_EQ(thumb.Height(), 22);
  // Cut from the vertical middle of the left part: the stroke band and the red edge.
  EXPECT_EQ(thumb.GetColor(25, 11), RGB(0, 0, 0));
  EXPECT_EQ(thumb.GetColor(5, 2), RGB(255, 0, 0));
  EXPECT_EQ(thumb.GetColor(35, 2), RGB(255, 255, 255));
  c.DrawThumbnail(dc, Rect(0, 0, 140, 50), file, true);
  EXPECT_EQ(c.m_nMadeThumbnails, 1);  // read from the cache
  EXPECT_FALSE(fs::exists(dir / "brushes" / "paper.tmb"));  // the image's folder stays untouched
  EXPECT_FALSE(c.LoadItemThumbnail(5, thumb));
  // A replaced image gets a new thumbnail.
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
  c.DrawThumbnail(dc, Rect(0, 0, 140, 50), file, true);
  EXPECT_EQ(c.m_nMadeThumbnails, 2);
}

TEST_F(ImageComboFixture, GreyBrushesInvertedTonesAndEmptyBoxes) {
  CBlackComboImageBox c;
  Bitmap colour(140, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 140; ++x) colour.SetPixel(x, y, 0xFF20A040u);
  const Bitmap grey = c.MakeThumbnail(colour, "x.pn0");
  const Colorref g = grey.GetColor(10, 10);
  EXPECT_EQ(GetRValue(g), GetGValue(g));
  EXPECT_EQ(GetRValue(g), int(0.8 * 0x20 + 0.1 * 0xA0 + 0.1 * 0x40));
  EXPECT_EQ(c.MakeThumbnail(colour, "x.pn1").GetColor(10, 10), RGB(0x20, 0xA0, 0x40));
  const Bitmap inv = CBlackComboImageBox::InvertTones(Paper(60, 30), true);
  EXPECT_EQ(inv.GetColor(25, 15), RGB(208, 208, 208));  // black stroke
  EXPECT_EQ(inv.GetColor(35, 2), RGB(10, 10, 10));      // white paper
  const Bitmap dim = CBlackComboImageBox::Greyed(Paper(60, 30));
  EXPECT_EQ(dim.GetColor(25, 15), RGB(21, 21, 21));
  EXPECT_EQ(GetBValue(dim.GetColor(35, 2)), (110 * 255 + 5548) >> 8);
  Bitmap out(140, 50);
  Dc dc(out);
  c.DrawThumbnail(dc, Rect(0, 0, 140, 50), "None", true);
  EXPECT_EQ(out.GetColor(70, 25), RGB(255, 255, 255));
  EXPECT_EQ(out.GetColor(70, 45), RGB(255, 255, 255));  // no label
  EXPECT_EQ(out.GetColor(1, 1), RGB(90, 90, 90));
}

TEST_F(ImageComboFixture, Looks) {
  const std::string a = Put("charcoal.png", Paper(300, 200));
  Bitmap dots(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      dots.SetPixel(x, y, ((x / 6 + y / 6) % 3 == 0) ? 0xFF303030u : 0xFFF4F0E8u);
  const std::string b = Put("hatching.png", dots);
  Host host({200, 100});
  CBlackComboImageBox normal, inverted;
  ASSERT_TRUE(normal.Create(&host, Rect(10, 10, 190, 40), 1501, {}, ws::kChild | ws::kVisible));
  ASSERT_TRUE(inverted.Create(&host, Rect(10, 50, 190, 80), 1502, {}, ws::kChild | ws::kVisible));
  inverted.m_bInverted = 1;
  for (auto* c : {&normal, &inverted}) {
    c->AddFile(a);
    c->AddFile(b);
    c->SetSelectionFieldHeight(44);
    c->SetCurSel(0);
  }
  ASSERT_TRUE(guitest::ShowAndWait(host));
  std::vector<Bitmap> looks{normal.Render(), inverted.Render()};
  normal.EnableWindow(false);
  looks.push_back(normal.Render());
  Bitmap rows(180, 100);
  Dc dc(rows);
  for (int i = 0; i < 2; ++i) {
    DrawItemInfo item;
    item.index = i;
    item.rect = Rect(0, 50 * i, 180, 50 * i + 50);
    item.selected = i == 1;
    item.text = inverted.GetLBText(i);
    inverted.DrawItem(dc, item);
  }
  looks.push_back(rows);
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(looks, true), "black_combo_image_box"));
}
