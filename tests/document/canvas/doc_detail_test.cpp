// The detail strokes' places and scores: the draw of their sites by the
// error map, the places near a site, and the scores that let a small stroke
// that fits a small form beat a large one while broad even forms keep the
// large strokes.
#include <gtest/gtest.h>

#include <vector>

#include "document/wyl_doc.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/stroke_fixture.h"

namespace wyl {
namespace {

using test::MakeDoc;

// The sites fall only where the error is above the paint's own texture, and
// more often where it is larger; the same generator draws the same sites.
TEST(DocDetail, SitesFollowTheErrorMap) {
  auto doc = MakeDoc(64, 48);
  CStrokeCanvas& c = doc->Canvas();
  SearchRandom rng(5);
  int32_t x = -1, y = -1;
  EXPECT_FALSE(c.HasDetailNeed());
  EXPECT_FALSE(c.DrawDetailPosition(rng, x, y));
  // Texture-level error everywhere: no need at all.
  std::vector<int32_t> D(64 * 48, 12);
  c.BuildDetailNeed(D.data());
  EXPECT_FALSE(c.HasDetailNeed());
  EXPECT_FALSE(c.DrawDetailPosition(rng, x, y));
  EXPECT_EQ(x, -1);
  // Two patches: error 212 in columns 8..11 of rows 4..7, 37 in columns
  // 40..47 of rows 32..39.
  for (int yy = 4; yy < 8; ++yy)
    for (int xx = 8; xx < 12; ++xx) D[yy * 64 + xx] = 212;
  for (int yy = 32; yy < 40; ++yy)
    for (int xx = 40; xx < 48; ++xx) D[yy * 64 + xx] = 37;
  c.BuildDetailNeed(D.data());
  ASSERT_TRUE(c.HasDetailNeed());
  SearchRandom a(9), b(9);
  int first = 0, second = 0;
  for (int i = 0; i < 2000; ++i) {
    int32_t ax, ay, bx, by;
    ASSERT_TRUE(c.DrawDetailPosition(a, ax, ay));
    ASSERT_TRUE(c.DrawDetailPosition(b, bx, by));
    ASSERT_EQ(ax, bx);
    ASSERT_EQ(ay, by);
    const bool inFirst = ax >= 8 && ax < 12 && ay >= 4 && ay < 8;
    const bool inSecond = ax >= 40 && ax < 48 && ay >= 32 && ay < 40;
    ASSERT_TRUE(inFirst || inSecond) << ax << "," << ay;
    (inFirst ? first : second)++;
  }
  // 16 pixels x 200 against 64 x 25: the small patch of large error draws
  // two thirds of the sites.
  EXPECT_GT(first, 1200);
  EXPECT_GT(second, 500);
  c.ClearDetailNeed();
  EXPECT_FALSE(c.HasDetailNeed());
  EXPECT_FALSE(c.DrawDetailPosition(rng, x, y));
}

// A face draws most of the sites where the error inside and outside it is the
// same; faces of another size than the canvas count for nothing.
TEST(DocDetail, AFaceDrawsMoreOfTheSites) {
  auto doc = MakeDoc(64, 48);
  CStrokeCanvas& c = doc->Canvas();
  std::vector<int32_t> D(64 * 48, 0);
  for (int yy = 8; yy < 16; ++yy)
    for (int xx = 0; xx < 64; ++xx) D[yy * 64 + xx] = 100;
  std::vector<float> face(64 * 48, 0.0f);
  for (int yy = 0; yy < 48; ++yy)
    for (int xx = 0; xx < 32; ++xx) face[yy * 64 + xx] = 1.0f;
  auto share = [&]() {
    c.BuildDetailNeed(D.data());
    SearchRandom rng(11);
    int inside = 0;
    for (int i = 0; i < 2000; ++i) {
      int32_t x, y;
      EXPECT_TRUE(c.DrawDetailPosition(rng, x, y));
      if (x < 32) ++inside;
    }
    return inside / 2000.0;
  };
  EXPECT_NEAR(share(), 0.5, 0.05);
  c.SetDetailFaces(face);
  EXPECT_GT(share(), 0.8);
  c.SetDetailFaces(std::vector<float>(32 * 24, 1.0f));
  EXPECT_NEAR(share(), 0.5, 0.05);
  c.SetDetailFaces({});
  EXPECT_NEAR(share(), 0.5, 0.05);
}

// The places near a site stay within six pixels of it and on the canvas.
TEST(DocDetail, PlacesNearASiteStayOnTheCanvas) {
  auto doc = MakeDoc(30, 20);
  CStrokeCanvas& c = doc->Canvas();
  SearchRandom rng(3);
  int32_t x, y;
  EXPECT_FALSE(c.DrawNearDetailSite(rng, 5, 5, x, y));  // no need map yet
  std::vector<int32_t> D(30 * 20, 100);
  c.BuildDetailNeed(D.data());
  const int32_t sites[][2] = {{0, 0}, {29, 19}, {15, 10}};
  for (const auto& s : sites)
    for (int i = 0; i < 500; ++i) {
      ASSERT_TRUE(c.DrawNearDetailSite(rng, s[0], s[1], x, y));
      ASSERT_GE(x, std::max(0, s[0] - 6));
      ASSERT_LE(x, std::min(29, s[0] + 6));
      ASSERT_GE(y, std::max(0, s[1] - 6));
      ASSERT_LE(y, std::min(19, s[1] + 6));
    }
}

void FillTip(CWYLDoc& doc, int slot, int n) {
  ASSERT_TRUE(doc.Canvas().AllocImageSlot(slot, n, n));
  test::FillSlot(doc, slot, 0xFF000000u);
}

// A dark 4 x 4 mark on a grey field that the painting has a little too
// light: the plain sums prefer a large stroke over the mark (it earns a
// little on every grey pixel it covers), the detail scores the small stroke
// that paints the mark. On the even field alone the large stroke wins both.
TEST(DocDetail, SmallStrokesWinOnSmallFormsOnly) {
  auto doc = MakeDoc(60, 60);
  CStrokeCanvas& c = doc->Canvas();
  test::FillSlot(*doc, 1100, 0x00646464u);
  test::FillSlot(*doc, 0, 0x006E6E6Eu);
  FillTip(*doc, 2, 5);   // 4 x 4 pixels scored (the last row and column are not)
  FillTip(*doc, 3, 21);  // 20 x 20
  DocTestAccess::ScoreMix(c) = 255;
  std::vector<int32_t> D(3600);
  auto scores = [&](int64_t& small, int64_t& large) {
    c.ComputeDifferenceMap(D.data());
    small = c.ScoreStrokeRefine(2, 30, 30, 2, 2, 1, 0, 0, D.data(), 1100);
    large = c.ScoreStrokeRefine(3, 30, 30, 10, 10, 1, 0, 0, D.data(), 1100);
  };
  int64_t small, large;
  scores(small, large);
  EXPECT_GT(large, 10 * small);  // the even field
  uint32_t* ref = c.GetImageSlot(1100)->pixels();
  for (int y = 28; y < 32; ++y)
    for (int x = 28; x < 32; ++x) ref[y * 60 + x] = 0;
  scores(small, large);
  EXPECT_GT(large, small);
  const int64_t plainSmall = small, plainLarge = large;
  c.PrepareDetailScores();
  scores(small, large);
  EXPECT_GT(small, large);
  // Back to the plain sums, within rounding.
  EXPECT_NEAR(static_cast<double>(c.RawDetailScore(2, 1, small)), static_cast<double>(plainSmall), 2.0);
  EXPECT_NEAR(static_cast<double>(c.RawDetailScore(3, 1, large)), static_cast<double>(plainLarge), 2.0);
  // The even field again: the large stroke still wins.
  test::FillSlot(*doc, 1100, 0x00646464u);
  scores(small, large);
  EXPECT_GT(large, small);
  c.ClearDetailScores();
  scores(small, large);
  EXPECT_EQ(c.RawDetailScore(3, 1, large), large);
  DocTestAccess::ScoreMix(c) = 0;
}

}  // namespace
}  // namespace wyl
