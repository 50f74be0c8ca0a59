// The brush template preview's maps and cells.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/is_image_ex.h"
#include "tools/template_preview.h"

using namespace wyl;

namespace {

// A W x H colour map whose cell (10 x 10 grid of W/10 squares) number n has
// red n, green 100, blue 200; an alpha map of `alpha` with a faint cell 2.
void Maps(CISImageEx& colour, CISImageEx& alpha, int W, int H, uint8_t a = 255) {
  ASSERT_EQ(colour.Create(uint32_t(W), uint32_t(H), 24), uint32_t(kISOk));
  ASSERT_EQ(alpha.Create(uint32_t(W), uint32_t(H), 24), uint32_t(kISOk));
  const int s = W / 10;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int n = std::min(y / s, 9) * 10 + x / s + 1;
      uint8_t* c = colour.GetPixels() + (size_t(y) * W + x) * 3;
      uint8_t* al = alpha.GetPixels() + (size_t(y) * W + x) * 3;
      c[0] = uint8_t(n), c[1] = 100, c[2] = 200;
      al[0] = n == 2 ? 15 : a, al[1] = 0, al[2] = 0;  // only the first byte counts
    }
}

TEST(TemplatePreview, BackgroundsCombinedMapsAndErrors) {
  const Colorref expected[] = {0, RGB(16, 16, 16), RGB(240, 240, 240), RGB(128, 128, 128), RGB(240, 0, 0),
                               RGB(0, 240, 0), RGB(0, 0, 240), RGB(240, 240, 128)};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(TemplatePreviewBackground(i), expected[i]) << i;
  CISImageEx colour, alpha;
  Maps(colour, alpha, 100, 100);
  TemplatePreviewMaps maps;
  std::string error;
  ASSERT_TRUE(CombineTemplateMaps(colour, alpha, maps, error));
  EXPECT_EQ(maps.combined[0], 255u << 24 | 1u << 16 | 100u << 8 | 200u);
  CISImageEx small;
  ASSERT_EQ(small.Create(50, 100, 24), uint32_t(kISOk));
  EXPECT_FALSE(CombineTemplateMaps(colour, small, maps, error));
  EXPECT_EQ(error, "Error\nColor and Alpha maps are not the same size!");
  CISImageEx none;
  EXPECT_FALSE(CombineTemplateMaps(none, alpha, maps, error));
  EXPECT_EQ(error, "Error 1");
  EXPECT_EQ(TemplateCellColumnText(11), "C1");
  EXPECT_EQ(TemplateCellRowText(11), "R2");
  EXPECT_EQ(TemplateCellColumnText(10), "C10");
  EXPECT_EQ(TemplateCellRowText(100), "R10");
}

struct CellCase {
  int number;
  Colorref background;
  Colorref centre;  // the preview's centre pixel
};

TEST(TemplatePreview, CellsComposeOverTheirBackground) {
  CISImageEx colour, alpha;
  Maps(colour, alpha, 100, 100);
  TemplatePreviewMaps maps;
  std::string error;
  ASSERT_TRUE(CombineTemplateMaps(colour, alpha, maps, error));
  // Opaque cells: (v x 255 + 0) div 256.
  const CellCase cases[] = {
      {1, RGB(240, 0, 0), RGB(0, 99, 199)},       // the top-left cell
      {10, RGB(240, 0, 0), RGB(9, 99, 199)},      // the top-right one
      {11, RGB(240, 0, 0), RGB(10, 99, 199)},     // the first of the second row
      {2, RGB(240, 0, 0), RGB(239, 0, 0)},        // alpha 15 is at or below the floor (20): gone
      {2, RGB(16, 16, 16), RGB(15, 15, 15)},
  };
  std::vector<uint8_t> rgb(40 * 40 * 3);
  for (const CellCase& c : cases) {
    RenderTemplateCell(maps, c.number, c.background, rgb.data(), 40, 40);
    const uint8_t* p = &rgb[(size_t(20) * 40 + 20) * 3];
    EXPECT_EQ(RGB(p[0], p[1], p[2]), c.centre) << "cell " << c.number;
  }
  // The checkerboard under the vanished cell: greys 92 and 140 in squares of 2 pixels.
  RenderTemplateCell(maps, 2, 0, rgb.data(), 40, 40);
  EXPECT_EQ(rgb[0], (92 * 255) / 256);
  EXPECT_EQ(rgb[2 * 3], (140 * 255) / 256);
  EXPECT_EQ(rgb[(size_t(2) * 40) * 3], (140 * 255) / 256);  // the next band of rows starts with the other grey
  // Non-square maps: cells W/10 high, the last rows clamped to the bottom row.
  CISImageEx wide, wideAlpha;
  Maps(wide, wideAlpha, 100, 50);
  ASSERT_TRUE(CombineTemplateMaps(wide, wideAlpha, maps, error));
  RenderTemplateCell(maps, 91, RGB(240, 0, 0), rgb.data(), 40, 40);
  EXPECT_EQ(rgb[(size_t(20) * 40 + 20) * 3], (41 * 255) / 256);  // row 9 reads the bottom row: cell 41
  // Maps narrower than ten pixels have no cells: nothing is drawn.
  CISImageEx tiny, tinyAlpha;
  Maps(tiny, tinyAlpha, 10, 10);
  ASSERT_EQ(tiny.Create(5, 5, 24), uint32_t(kISOk));
  ASSERT_EQ(tinyAlpha.Create(5, 5, 24), uint32_t(kISOk));
  ASSERT_TRUE(CombineTemplateMaps(tiny, tinyAlpha, maps, error));
  std::vector<uint8_t> keep(rgb.size(), 7);
  rgb = keep;
  RenderTemplateCell(maps, 1, RGB(240, 0, 0), rgb.data(), 40, 40);
  EXPECT_EQ(rgb, keep);
}

}  // namespace
