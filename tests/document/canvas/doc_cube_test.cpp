// Painting a 360-degree canvas (a 4 x 3 horizontal cube cross): strokes
// across a face edge continue on the neighbouring face, strokes over the
// side seam wrap around, and the empty corner cells of the cross stay bare.
#include <gtest/gtest.h>

#include <random>

#include "document/wyl_doc.h"
#include "painting/cube_cross.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/stroke_fixture.h"

namespace wyl {
namespace {

constexpr int kW = 200, kH = 150;  // paint layer 400 x 300, faces 100 x 100

std::unique_ptr<CWYLDoc> CubeDoc() {
  auto doc = std::make_unique<CWYLDoc>();
  EXPECT_TRUE(doc->Canvas().PrepareStrokeSlots(kW, kH));
  DocTestAccess::Mode360(*doc) = 1;
  test::MakeBrushSheet(*doc);
  // A long opaque white bar tip, 60 x 8.
  EXPECT_TRUE(doc->Canvas().AllocImageSlot(150, 60, 8));
  test::FillSlot(*doc, 150, 0xFFFFFFFFu);
  return doc;
}

uint32_t LayerAt(CWYLDoc& doc, int x, int y) { return doc.Canvas().GetImageSlot(1110)->pixels()[y * 2 * kW + x]; }

TEST(CubeCanvas, StrokeOverTheSideSeamWrapsAround) {
  auto cube = CubeDoc(), flat = CubeDoc();
  StampParams p;
  // Centred on the front of the left face at x = 4, the bar reaches 26 px
  // past the seam.
  cube->Canvas().StampBrushPaintLayerCube({150, 4, 150, 30, 4, 1.0f, 0.0f}, p);
  flat->Canvas().StampBrushPaintLayer({150, 4, 150, 30, 4, 1.0f, 0.0f}, p);
  EXPECT_NE(LayerAt(*cube, 2 * kW - 10, 150) & 0xFFFFFF, 0u);
  EXPECT_EQ(LayerAt(*flat, 2 * kW - 10, 150) & 0xFFFFFF, 0u);
  EXPECT_NE(LayerAt(*cube, 10, 150) & 0xFFFFFF, 0u);
}

TEST(CubeCanvas, StrokeOverAFaceEdgeContinuesOnTheNeighbouringFace) {
  auto cube = CubeDoc(), flat = CubeDoc();
  StampParams p;
  p.colour = 0x00FF0000;
  p.mixAmount = 255;
  // On the right face (column 2), near its top edge, a vertical bar that
  // reaches 24 px above it into the empty corner cell of the cross.
  const float up = 1.5707964f;
  cube->Canvas().StampBrushTintedCube({150, 250, 106, 30, 4, 1.0f, up}, p);
  flat->Canvas().StampBrushTinted({150, 250, 106, 30, 4, 1.0f, up}, p);
  int flatCorner = 0, cubeCorner = 0, cubeTop = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 200; x < 300; ++x) {
      flatCorner += (LayerAt(*flat, x, y) & 0xFFFFFF) != 0;
      cubeCorner += (LayerAt(*cube, x, y) & 0xFFFFFF) != 0;
    }
  for (int y = 0; y < 100; ++y)
    for (int x = 100; x < 200; ++x) cubeTop += (LayerAt(*cube, x, y) & 0xFFFFFF) != 0;
  EXPECT_GT(flatCorner, 0);
  EXPECT_EQ(cubeCorner, 0);
  EXPECT_GT(cubeTop, 0);  // carried onto the top face, next to its right edge
  for (int y = 0; y < 100; ++y) ASSERT_EQ(LayerAt(*cube, 120, y) & 0xFFFFFF, 0u) << y;
}

TEST(CubeCanvas, PaintingTheCrossLeavesTheCornerCellsBare) {
  auto doc = CubeDoc();
  std::mt19937 g(8);
  int laid = 0;
  while (laid < 1500) {
    const int x = static_cast<int>(g() % (2 * kW)), y = static_cast<int>(g() % (2 * kH));
    if (!IsInCubeCross(x, y, 2 * kW, 2 * kH)) continue;
    ++laid;
    const int slot = 2 + static_cast<int>(g() % 100);
    const auto* tip = doc->Canvas().GetImageSlot(slot);
    StampParams p;
    p.colour = 0x00FFFFFF & g();
    p.mixAmount = 1 + static_cast<int>(g() % 255);
    p.mixMode = laid % 2;
    const float scale = 0.5f + (g() % 300) / 100.0f, angle = (g() % 6283) / 1000.0f;
    if (laid % 2)
      doc->Canvas().StampBrushTintedCube({slot, x, y, tip->width / 2, tip->height / 2, scale, angle}, p);
    else
      doc->Canvas().StampBrushPaintLayerCube({slot, x, y, tip->width / 2, tip->height / 2, scale, angle}, p);
  }
  int inside = 0;
  for (int y = 0; y < 2 * kH; ++y)
    for (int x = 0; x < 2 * kW; ++x) {
      const bool painted = LayerAt(*doc, x, y) != 0;
      if (!IsInCubeCross(x, y, 2 * kW, 2 * kH)) {
        ASSERT_FALSE(painted) << x << "," << y;
      }
      inside += painted;
    }
  EXPECT_GT(inside, 6 * 100 * 100 * 9 / 10);  // most of the six faces is painted
}

}  // namespace
}  // namespace wyl
