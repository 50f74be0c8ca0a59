// Canvas finishing: the relief of the canvas texture, the detail-insert
// layer's blend modes and the oversketch tones.
#include <gtest/gtest.h>

#include "document/wyl_doc.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/stroke_fixture.h"

namespace wyl {
namespace {

struct Fixture {
  std::unique_ptr<CWYLDoc> doc = std::make_unique<CWYLDoc>();
  CISImageEx tex, layer, sketch;
  Fixture(uint8_t texel, uint32_t paint) {
    EXPECT_TRUE(doc->Canvas().AllocImageSlot(1000, 4, 4));
    test::FillSlot(*doc, 1000, paint);
    EXPECT_EQ(tex.Create(2, 2, 24), 0u);
    memset(tex.GetPixels(), texel, 12);
  }
  uint32_t At(int i) const { return doc->Canvas().GetImageSlot(1000)->pixels()[i]; }
};

TEST(DocCanvas, Relief) {
  {
    Fixture f(100, 0xFF808080u);
    f.doc->Canvas().ApplyCanvasToImageSlot(1000, &f.tex, 100, false, nullptr);  // texel = level
    EXPECT_EQ(f.At(0), 0x00808080u);                                  // alpha cleared
  }
  {
    Fixture f(90, 0x00808080u);
    f.doc->Canvas().ApplyCanvasToImageSlot(1000, &f.tex, 100, false, nullptr);  // darker texel
    EXPECT_EQ(f.At(5), 0x00767676u);
    DocTestAccess::CanvasStrength(f.doc->PaintRun()) = 0;
    f.doc->Canvas().ApplyCanvasToImageSlot(1000, &f.tex, 100, false, nullptr);
    EXPECT_EQ(f.At(5), 0x00767676u);
  }
  {
    Fixture f(90, 0x00008080u);  // red 0: no relief with the brightness switch
    DocTestAccess::CanvasBrightness(f.doc->PaintRun()) = 1;
    f.doc->Canvas().ApplyCanvasToImageSlot(1000, &f.tex, 100, false, nullptr);
    EXPECT_EQ(f.At(0), 0x00008080u);
  }
  Fixture f(90, 0x00808080u);
  f.doc->Canvas().ApplyCanvasToImageSlot(1000, nullptr, 100, false, nullptr);  // no texture: nothing
  EXPECT_EQ(f.At(0), 0x00808080u);
}

TEST(DocCanvas, LayerModes) {
  for (int mode : {1, 7}) {
    Fixture f(100, 0x00405060u);
    ASSERT_EQ(f.layer.Create(4, 4, 24), 0u);
    memset(f.layer.GetPixels(), 255, 48);
    f.doc->m_nVrelInsDetailMode = mode;
    f.doc->m_nVrelInsDetailStrength = 255;
    f.doc->Canvas().ApplyCanvasToImageSlot(1000, &f.tex, 100, false, &f.layer);
    EXPECT_EQ(f.At(3), mode == 7 ? 0x00FFFFFFu : 0x00405060u) << mode;
  }
}

TEST(DocCanvas, OversketchTones) {
  Fixture f(100, 0x00FFFFFFu);
  ASSERT_EQ(f.sketch.Create(2, 2, 24), 0u);
  memset(f.sketch.GetPixels(), 60, 12);
  f.doc->Canvas().SetOversketch(0, &f.sketch);
  f.doc->Canvas().SetOversketchStrength(255);
  f.doc->Canvas().ApplyCanvasToImageSlot(1000, &f.tex, 100, true, nullptr);
  EXPECT_EQ(f.At(0), 0x00FFFFFFu);  // brightness 255: tone 255, mode 0 keeps it
  test::FillSlot(*f.doc, 1000, 0);
  f.doc->Canvas().ApplyOversketchToImageSlot(1000);
  EXPECT_EQ(f.At(0), 0u);  // tone t1[2] times black
  test::FillSlot(*f.doc, 1000, 0x00303030u);
  f.doc->Canvas().SetOversketchMode(5);
  f.doc->Canvas().ApplyOversketchToImageSlot(1000);
  EXPECT_EQ(f.At(0), 0x00303030u);
}

}  // namespace
}  // namespace wyl
