// The help image crop's arithmetic: where the picture and the crop are
// drawn, the handle under a point, dragging edges and the whole rectangle,
// and the crop in picture pixels.
#include <gtest/gtest.h>

#include "templates/packs/help_crop.h"

namespace wyl {
namespace {

HelpCrop Crop(int w, int h) {
  HelpCrop c;
  c.imageWidth = w;
  c.imageHeight = h;
  c.enabled = true;
  return c;
}

TEST(HelpCrop, ImageAndCropRectangles) {
  HelpCrop c = Crop(300, 150);
  // 316 x 216 client: margin 10, scale min(296 / 300, 196 / 150); centred.
  EXPECT_EQ(c.ImageRect({316, 216}, 96), Rect(10, 34, 306, 182));
  EXPECT_EQ(c.ImageRect({316, 216}, 192), Rect(20, 39, 296, 177));  // margin 20 at twice the density
  EXPECT_EQ(HelpCrop().ImageRect({316, 216}, 96), Rect());
  c.x0 = 0.25, c.y0 = 0.5, c.x1 = 0.75, c.y1 = 1;
  EXPECT_EQ(c.CropClientRect(Rect(8, 33, 308, 183)), Rect(83, 108, 233, 183));
  EXPECT_EQ(c.CropClientRect(Rect()), Rect());
  Rect px;
  ASSERT_TRUE(c.CropRectPixels(&px));
  EXPECT_EQ(px, Rect(75, 75, 225, 150));
  // The whole-picture crop gives the whole picture, in the picture's own pixels.
  HelpCrop big = Crop(3000, 1500);
  ASSERT_TRUE(big.CropRectPixels(&px));
  EXPECT_EQ(px, Rect(0, 0, 3000, 1500));
  // A crop of nothing still gives one pixel.
  big.x0 = big.x1 = 1;
  ASSERT_TRUE(big.CropRectPixels(&px));
  EXPECT_EQ(px, Rect(2999, 0, 3000, 1500));
  EXPECT_FALSE(HelpCrop().CropRectPixels(&px));
}

TEST(HelpCrop, HitTest) {
  HelpCrop c = Crop(300, 150);
  const Rect image(0, 0, 300, 150);
  struct Case {
    Point p;
    int handle;
  } cases[] = {
      {{0, 0}, HelpCrop::kTopLeft},    {{-7, -7}, HelpCrop::kTopLeft},     {{-8, 0}, HelpCrop::kNone},
      {{150, 2}, HelpCrop::kTop},      {{300, 0}, HelpCrop::kTopRight},    {{307, 75}, HelpCrop::kRight},
      {{300, 150}, HelpCrop::kBottomRight}, {{150, 150}, HelpCrop::kBottom}, {{0, 150}, HelpCrop::kBottomLeft},
      {{0, 75}, HelpCrop::kLeft},      {{100, 100}, HelpCrop::kMove},      {{400, 100}, HelpCrop::kNone},
  };
  for (const Case& k : cases) EXPECT_EQ(c.HitTest(image, k.p), k.handle) << k.p.x << "," << k.p.y;
  c.enabled = false;
  EXPECT_EQ(c.HitTest(image, {100, 100}), HelpCrop::kNone);
  // A tiny crop: the corner tested first wins over the edge middles.
  HelpCrop tiny = Crop(300, 150);
  tiny.x0 = 0.5, tiny.x1 = 0.51, tiny.y0 = 0.5, tiny.y1 = 0.51;
  const Rect r = tiny.CropClientRect(image);
  EXPECT_EQ(tiny.HitTest(image, {r.left + 1, r.top + 1}), HelpCrop::kTopLeft);
}

TEST(HelpCrop, Dragging) {
  const Rect image(0, 0, 300, 150);
  // Moving the whole rectangle past the edges keeps its size.
  HelpCrop c = Crop(300, 150);
  c.x0 = 0.2, c.x1 = 0.6, c.y0 = 0.2, c.y1 = 0.4;
  c.BeginDrag(HelpCrop::kMove, {100, 50});
  c.DragTo(image, {1000, -500});
  EXPECT_DOUBLE_EQ(c.x1, 1.0);
  EXPECT_NEAR(c.x0, 0.6, 1e-12);
  EXPECT_DOUBLE_EQ(c.y0, 0.0);
  EXPECT_NEAR(c.y1, 0.2, 1e-12);
  // Each move starts again from the saved fractions.
  c.DragTo(image, {100, 50});
  EXPECT_DOUBLE_EQ(c.x0, 0.2);
  c.EndDrag();
  // The left edge past the right one stops mw short: 12 / 300 = 0.04.
  HelpCrop e = Crop(300, 150);
  e.BeginDrag(HelpCrop::kLeft, {0, 75});
  e.DragTo(image, {600, 75});
  EXPECT_DOUBLE_EQ(e.x0, 1 - 0.04);
  // With a 100 pixel wide picture rectangle it is 0.12; the top never rises above 0.
  HelpCrop f = Crop(300, 150);
  f.BeginDrag(HelpCrop::kTopLeft, {0, 0});
  f.DragTo(Rect(0, 0, 100, 1000), {500, -50});
  EXPECT_DOUBLE_EQ(f.x0, 1 - 0.12);
  EXPECT_DOUBLE_EQ(f.y0, 0.0);
  // The bottom-right corner moves right and bottom only; 0.03 is the floor of the smallest size.
  HelpCrop g = Crop(300, 150);
  g.BeginDrag(HelpCrop::kBottomRight, {1000, 1000});
  g.DragTo(Rect(0, 0, 1000, 1000), {0, 0});
  EXPECT_DOUBLE_EQ(g.x1, 0.03);
  EXPECT_DOUBLE_EQ(g.y1, 0.03);
  EXPECT_DOUBLE_EQ(g.x0, 0.0);
}

}  // namespace
}  // namespace wyl
