// Outlines: each method gives curves on a real photo, the mask is painted
// with a brush image and only repainted when the curves stay, the rendering
// follows its styles, blends, strength and gamma, and the mask brush erases
// and restores.
#include <gtest/gtest.h>

#include "platform/core/parallel.h"
#include "tests/document/run_fixture.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

// A document with an input, an output twice its size and a black strip brush.
struct OutlineDoc {
  OutlineDoc() {
    doc.SetPainterSettings(&settings);
    CISImageEx::DeleteTempImage("wyltempinp.tmp");
    CISImageEx::DeleteTempImage("wyltemp_dr.tmp");
    EXPECT_TRUE(doc.LoadInput(test::TestDataFile("photos/astronaut.png")));
    EXPECT_EQ(doc.Output().Copy(doc.InputImage2()), 0u);
    DocTestAccess::HasOutput(doc) = true;
    const auto dir = test::ScratchDir("doc_outline_brush");
    CISImageEx brush;
    // A dark line along a white strip, as brush images are.
    EXPECT_EQ(brush.Create(40, 8, 24), 0u);
    std::fill(brush.GetPixels(), brush.GetPixels() + brush.GetRowBytes() * 8, 255);
    std::fill(brush.GetPixels() + brush.GetRowBytes() * 3, brush.GetPixels() + brush.GetRowBytes() * 5, 0);
    brushPath = dir / "strip.png";
    EXPECT_EQ(brush.SaveFile(brushPath), 0u);
    doc.m_outline.brushPath = brushPath.string();
    doc.m_outline.brushSize = 1.0;
    doc.m_outline.source = 0;
    doc.m_outline.simplify = 5;
    doc.m_outline.density = 15;
  }
  int Inked() const {
    int n = 0;
    const auto& m = doc.Panes().OutlineMask();
    for (int i = 0; i < m.GetWidth() * m.GetHeight(); ++i) n += m.GetData()[i] > 64;
    return n;
  }
  PainterSettings settings;
  CWYLDoc doc;
  std::filesystem::path brushPath;
};

TEST(DocOutline, MethodsGiveAnOutlineOnARealPhoto) {
  for (int method : {1, 4}) {
    SCOPED_TRACE(method);
    OutlineDoc o;
    o.doc.m_outline.method = method;
    o.doc.Panes().SetOutlineDirty(1);
    o.doc.Panes().ComputeOutlineMask();
    ASSERT_TRUE(o.doc.Panes().OutlineMask().IsValid());
    EXPECT_EQ(o.doc.Panes().OutlineMask().GetWidth(), static_cast<int>(o.doc.Output().m_nWidth));
    EXPECT_TRUE(o.doc.Panes().Tracer().HasPoints());
    const int inked = o.Inked();
    EXPECT_GT(inked, 1000);
    EXPECT_LT(inked, o.doc.Panes().OutlineMask().GetWidth() * o.doc.Panes().OutlineMask().GetHeight() / 2);
    // Every flow-line curve has at least three points.
    if (method == 4) {
      int run = 0;
      for (const auto& p : o.doc.Panes().Tracer().GetPoints()) {
        if (p.code == 6) {
          if (run) {
            EXPECT_GE(run, 3);
          }
          run = 0;
        }
        ++run;
      }
      EXPECT_GE(run, 3);
    }
  }
}

TEST(DocOutline, MethodZeroGivesAnEmptyMaskAndLeavesTheImage) {
  OutlineDoc o;
  o.doc.m_outline.method = 0;
  o.doc.Panes().ComputeOutlineMask();
  ASSERT_TRUE(o.doc.Panes().OutlineMask().IsValid());
  EXPECT_EQ(o.Inked(), 0);
  CISImageEx image;
  ASSERT_EQ(image.Copy(o.doc.Output()), 0u);
  o.doc.RenderOutline(&image, &o.doc.Panes().OutlineMask());
  EXPECT_TRUE(test::SamePixels(image, o.doc.Output()));
}

TEST(DocOutline, OnlySimplifyOrDensityMakeTheCurvesAgain) {
  OutlineDoc o;
  o.doc.m_outline.method = 4;
  o.doc.Panes().SetOutlineDirty(1);
  o.doc.Panes().ComputeOutlineMask();
  const int runs = o.doc.Panes().OutlineCurveRuns(), before = o.Inked();
  // A clean mask is left as it is.
  o.doc.Panes().ComputeOutlineMask();
  EXPECT_EQ(o.doc.Panes().OutlineCurveRuns(), runs);
  // A larger brush repaints from the kept curves.
  o.doc.m_outline.brushSize = 2.5;
  o.doc.Panes().SetOutlineDirty(1);
  o.doc.Panes().ComputeOutlineMask();
  EXPECT_EQ(o.doc.Panes().OutlineCurveRuns(), runs);
  EXPECT_GT(o.Inked(), before);
  o.doc.m_outline.density = 25;
  o.doc.Panes().SetOutlineDirty(1);
  o.doc.Panes().ComputeOutlineMask();
  EXPECT_EQ(o.doc.Panes().OutlineCurveRuns(), runs + 1);
  // A missing brush leaves the mask empty.
  o.doc.m_outline.brushPath = (o.brushPath.parent_path() / "missing.png").string();
  o.doc.Panes().SetOutlineDirty(1);
  o.doc.Panes().ComputeOutlineMask();
  EXPECT_EQ(o.Inked(), 0);
}

TEST(DocOutline, PressureGamma) {
  EXPECT_EQ(CPanePreviews::OutlineGammaFromPressure(127), 1.0);
  EXPECT_EQ(CPanePreviews::OutlineGammaFromPressure(128), 1.0);
  EXPECT_DOUBLE_EQ(CPanePreviews::OutlineGammaFromPressure(255), 0.1);
  EXPECT_DOUBLE_EQ(CPanePreviews::OutlineGammaFromPressure(0), 10.0);
  EXPECT_DOUBLE_EQ(CPanePreviews::OutlineGammaFromPressure(51), 4.0);
}

TEST(DocOutline, RenderingBlendsStrengthAndErase) {
  // Base 100 everywhere, ink 200, a full mask.
  struct Case {
    int blend, strength;
    int expected;
  };
  const auto full = [](int v) { return v; };
  const Case cases[] = {
      {0, 255, full(200)}, {1, 255, full(78)},  {2, 255, full(156)}, {3, 255, full(222)},
      {4, 255, full(100)}, {5, 255, full(200)}, {6, 255, full(189)},
      {0, 0, 100},         {0, 51, static_cast<int>(100 * (1 - 0.2) + full(200) * 0.2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend * 1000 + c.strength);
    PainterSettings settings;
    CWYLDoc doc;
    doc.SetPainterSettings(&settings);
    ASSERT_EQ(doc.InputImage().Create(4, 4, 24), 0u);
    CISImageEx image;
    ASSERT_EQ(image.Create(8, 6, 24), 0u);
    std::fill(image.GetPixels(), image.GetPixels() + image.GetRowBytes() * 6, 100);
    CQuickBitmap8 mask;
    mask.Create(4, 3);  // another size: resized to the image
    mask.Fill(255);
    doc.m_outline.colour = RGB(200, 200, 200);
    doc.m_outline.mixMode = c.blend;
    doc.m_outline.strength = c.strength;
    doc.RenderOutline(&image, &mask);
    EXPECT_EQ(mask.GetWidth(), 8);
    EXPECT_EQ(image.GetPixels()[image.GetRowBytes() * 2 + 9], c.expected);
  }
  // An erase value above the mask value gives no ink; grey ink from the image.
  PainterSettings settings;
  CWYLDoc doc;
  doc.SetPainterSettings(&settings);
  ASSERT_EQ(doc.InputImage().Create(4, 4, 24), 0u);
  CISImageEx image;
  ASSERT_EQ(image.Create(8, 8, 24), 0u);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* p = image.GetPixels() + y * image.GetRowBytes() + 3 * x;
      p[0] = 200, p[1] = 40, p[2] = 90;
    }
  CISImageEx original;
  ASSERT_EQ(original.Copy(image), 0u);
  CQuickBitmap8 mask;
  mask.Create(8, 8);
  mask.Fill(120);
  doc.Panes().OutlineErase().Create(8, 8);
  doc.Panes().OutlineErase().Fill(200);
  doc.m_outline.mixMode = 0;
  doc.RenderOutline(&image, &mask);
  EXPECT_TRUE(test::SamePixels(image, original));
  doc.Panes().OutlineErase().Free();
  doc.m_outline.style = 3;
  mask.Fill(255);
  doc.RenderOutline(&image, &mask);
  const uint8_t* p = image.GetPixels() + 4 * image.GetRowBytes() + 12;
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[1], p[2]);
}

TEST(DocOutline, MaskBrushErasesASoftDiscAndRestores) {
  OutlineDoc o;
  // Without an outline mask nothing happens and no erase mask is made.
  o.doc.Panes().DisplayBitmap().Create(200, 100);
  o.doc.PaintSoftMaskDab(0.5, 0.5, false);
  o.doc.CommitOutlineMaskStroke(false);
  EXPECT_FALSE(o.doc.Panes().OutlineErase().IsValid());
  o.doc.m_outline.method = 4;
  o.doc.Panes().SetOutlineDirty(1);
  o.doc.UpdateOutlinePreview();
  ASSERT_TRUE(o.doc.Panes().OutlineMask().IsValid());
  ASSERT_TRUE(o.doc.Panes().DisplayBitmap().IsValid());
  EXPECT_EQ(o.doc.Panes().PaneMode(), 5);
  const int w = o.doc.Panes().DisplayBitmap().GetWidth(), h = o.doc.Panes().DisplayBitmap().GetHeight();
  o.doc.ClearOutlineMaskOverlay();
  o.doc.PaintSoftMaskDab(0.5, 0.5, false);
  const uint8_t* px = o.doc.Panes().DisplayBitmap().GetData();
  const int cx = w / 2, cy = static_cast<int>(h - h * 0.5 - 1);
  auto alpha = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
  EXPECT_EQ(alpha(cx, cy), 255);
  EXPECT_GT(alpha(cx + 20, cy), 0);
  EXPECT_EQ(alpha(cx + 41, cy), 0);
  const int runs = o.doc.Panes().OutlineCurveRuns();
  o.doc.CommitOutlineMaskStroke(false);
  ASSERT_TRUE(o.doc.Panes().OutlineErase().IsValid());
  const auto& e = o.doc.Panes().OutlineErase();
  const int ew = e.GetWidth(), eh = e.GetHeight();
  EXPECT_GT(e.GetData()[static_cast<size_t>(eh / 2) * ew + ew / 2], 200);
  EXPECT_EQ(e.GetData()[0], 0);
  EXPECT_EQ(o.doc.Panes().OutlineCurveRuns(), runs);
  // Restoring a place that was never erased keeps it at 0.
  o.doc.ClearOutlineMaskOverlay();
  o.doc.PaintSoftMaskDab(0.05, 0.1, true);
  o.doc.CommitOutlineMaskStroke(true);
  EXPECT_EQ(e.GetData()[static_cast<size_t>(eh - 1) * ew], 0);
  // Restoring over the erased disc brings the outline back.
  o.doc.ClearOutlineMaskOverlay();
  o.doc.PaintSoftMaskDab(0.5, 0.5, true);
  o.doc.CommitOutlineMaskStroke(true);
  EXPECT_EQ(e.GetData()[static_cast<size_t>(eh / 2) * ew + ew / 2], 0);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocOutline, AppliedOutlineIsComposedIntoTheOutputAndRemovedAgain) {
  OutlineDoc o;
  ASSERT_EQ(o.doc.Composer().UnprocessedOutput().Copy(o.doc.Output()), 0u);
  o.doc.m_outline.method = 4;
  o.doc.m_outline.colour = RGB(255, 0, 0);
  o.doc.m_outline.mixMode = 0;
  o.doc.Panes().SetOutlineDirty(1);
  o.doc.EnterOutlinePreview();
  o.doc.ApplyOutlineToPainting();
  EXPECT_EQ(o.doc.Panes().PaneMode(), 0);
  EXPECT_FALSE(test::SamePixels(o.doc.Output(), o.doc.Composer().UnprocessedOutput()));
  EXPECT_TRUE(o.doc.Panes().OutlineMask().IsValid());
  o.doc.RemoveOutlineFromPainting();
  EXPECT_TRUE(test::SamePixels(o.doc.Output(), o.doc.Composer().UnprocessedOutput()));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocOutline, FlowLinesOnOneThreadAreTheFlowLinesOnAll) {
  OutlineDoc o;
  const CISImageEx& in = o.doc.InputImage();
  std::vector<uint8_t> rgb(static_cast<size_t>(in.m_nWidth) * in.m_nHeight * 3);
  for (uint32_t y = 0; y < in.m_nHeight; ++y)
    std::memcpy(&rgb[static_cast<size_t>(y) * in.m_nWidth * 3], in.GetPixels() + y * in.GetRowBytes(), in.m_nWidth * 3);
  const int previous = GetParallelThreadLimit();
  std::vector<CTracePoint> points[2];
  for (int k = 0; k < 2; ++k) {
    SetParallelThreadLimit(k == 0 ? 1 : 0);
    o.doc.Panes().TraceFlowLines(rgb.data(), static_cast<int>(in.m_nWidth), static_cast<int>(in.m_nHeight));
    points[k] = o.doc.Panes().Tracer().GetPoints();
  }
  SetParallelThreadLimit(previous);
  ASSERT_FALSE(points[0].empty());
  ASSERT_EQ(points[0].size(), points[1].size());
  for (size_t i = 0; i < points[0].size(); ++i) {
    ASSERT_EQ(points[0][i].x, points[1][i].x);
    ASSERT_EQ(points[0][i].y, points[1][i].y);
    ASSERT_EQ(points[0][i].code, points[1][i].code);
  }
  // Too small a picture gives no curves.
  o.doc.Panes().TraceFlowLines(rgb.data(), 7, 7);
  EXPECT_FALSE(o.doc.Panes().Tracer().HasPoints());
}

}  // namespace
}  // namespace wyl
