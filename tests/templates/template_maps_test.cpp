// Brush maps of a template: the size rule, the alpha map's object count on
// its grid, the check of a real JPEG map, and the companions of a colour map.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"
#include "templates/template_maps.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(TemplateMaps, SizeRule) {
  struct Case {
    int w, h;
    bool accepted, hd;
  } cases[] = {{3000, 3000, true, false}, {6000, 6000, true, true},  {9000, 9000, true, true},
               {7000, 7000, false, true}, {3000, 6000, false, false}, {2999, 2999, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsAcceptedMapSize(c.w, c.h), c.accepted) << c.w << "x" << c.h;
    EXPECT_EQ(IsHDMapSize(c.w, c.h), c.hd) << c.w << "x" << c.h;
  }
}

// A black map of w x h with a white square in the middle of each listed cell.
std::vector<uint8_t> Map(int w, int h, std::initializer_list<int> cells) {
  std::vector<uint8_t> px(size_t(w) * h * 3, 0);
  for (int i : cells) {
    const int cx = (i % 10) * w / 10 + w / 20, cy = (i / 10) * h / 10 + h / 20;
    for (int y = cy - h / 60; y <= cy + h / 60; ++y)
      for (int x = cx - w / 60; x <= cx + w / 60; ++x) std::fill_n(&px[(size_t(y) * w + x) * 3], 3, uint8_t(255));
  }
  return px;
}

TEST(TemplateMaps, ObjectCountIsTheLastOccupiedCell) {
  const std::vector<uint8_t> m = Map(300, 300, {0, 1, 2, 3, 4, 57});
  EXPECT_EQ(CountMapObjects(m.data(), 300, 300, 900), 58);
  EXPECT_EQ(CountMapObjects(Map(300, 300, {}).data(), 300, 300, 900), 0);
  EXPECT_EQ(CountMapObjects(Map(300, 300, {99}).data(), 300, 300, 900), 100);
  // Only the first byte counts, and it must be above 5.
  std::vector<uint8_t> dim(300 * 300 * 3, 5);
  EXPECT_EQ(CountMapObjects(dim.data(), 300, 300, 900), 0);
  for (size_t i = 1; i < dim.size(); i += 3) dim[i] = 255;
  EXPECT_EQ(CountMapObjects(dim.data(), 300, 300, 900), 0);
}

TEST(TemplateMaps, CheckReadsTheMapReducedAndRefusesWrongSizes) {
  const fs::path dir = test::ScratchDir("template_maps_check");
  CISImageEx im;
  const std::vector<uint8_t> px = Map(3000, 3000, {0, 1, 2, 3, 4, 57});
  ASSERT_EQ(im.CreateFromRGB(px.data(), 3000, 3000), kISOk);
  ASSERT_EQ(im.SaveFile(dir / "alpha.jpg", 0), kISOk);
  std::string path = (dir / "alpha.jpg").string();
  int count = -1;
  bool hd = true;
  std::vector<std::string> told;
  auto tell = [&](const std::string& t) { told.push_back(t); };
  ASSERT_TRUE(CheckAlphaMap(path, count, hd, tell));
  EXPECT_EQ(count, 58);
  EXPECT_FALSE(hd);
  EXPECT_TRUE(told.empty());
  // 2000 a side: refused, the path emptied, the count kept.
  const std::vector<uint8_t> small = Map(2000, 2000, {3});
  ASSERT_EQ(im.CreateFromRGB(small.data(), 2000, 2000), kISOk);
  ASSERT_EQ(im.SaveFile(dir / "small.jpg", 0), kISOk);
  path = (dir / "small.jpg").string();
  EXPECT_FALSE(CheckAlphaMap(path, count, hd, tell));
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(count, 58);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Wrong Size\nThe ZEF must be 3000x3000 or 6000x6000 pixels");
  // A missing file: no objects, no path; an unreadable one changes nothing.
  path = (dir / "gone.jpg").string();
  EXPECT_FALSE(CheckAlphaMap(path, count, hd, tell));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(path.empty());
  ASSERT_TRUE(AtomicSave(dir / "junk.jpg", std::string("not a picture")));
  path = (dir / "junk.jpg").string();
  count = 12;
  EXPECT_FALSE(CheckAlphaMap(path, count, hd, tell));
  EXPECT_EQ(count, 12);
  EXPECT_EQ(path, (dir / "junk.jpg").string());
}

TEST(TemplateMaps, ColourMapCompanions) {
  const fs::path dir = test::ScratchDir("template_maps_companions");
  for (const char* f : {"Portrait_c.jpg", "Portrait_m.jpg", "Portrait.br7", "Lone_c.jpg", "Plain.jpg"})
    ASSERT_TRUE(AtomicSave(dir / f, std::string("x")));
  const std::string colour = (dir / "Portrait_c.jpg").string();
  MapCompanionOffer o = FindMapCompanions(colour, "");
  EXPECT_TRUE(o.mask);
  EXPECT_TRUE(o.angles);
  EXPECT_EQ(o.maskPath, dir / "Portrait_m.jpg");
  EXPECT_EQ(o.question, "Deduv Avuderivu template\n\nAlso load the mask map and the brush angles?");
  // The mask already is the alpha map (in another case): only the angles.
  o = FindMapCompanions(colour, (dir / "Portrait_M.JPG").string());
  EXPECT_FALSE(o.mask);
  EXPECT_EQ(o.question, "Deduv Avuderivu template\n\nAlso load the brush angles?");
  EXPECT_FALSE(FindMapCompanions((dir / "Lone_c.jpg").string(), "").Any());
  EXPECT_FALSE(FindMapCompanions((dir / "Plain.jpg").string(), "").Any());
  EXPECT_FALSE(FindMapCompanions((dir / "Missing_c.jpg").string(), "").Any());
}

}  // namespace
}  // namespace wyl
