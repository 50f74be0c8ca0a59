// Simplify segments: the two-piece split, the leaf average, the recursive
// walk, the wrap at the picture edge, and the atomic form against the plain.
#include <gtest/gtest.h>

#include "document/wyl_doc.h"
#include "platform/core/parallel.h"

namespace wyl {
namespace {

struct Fixture {
  std::unique_ptr<CWYLDoc> doc = std::make_unique<CWYLDoc>();
  std::vector<uint32_t> src, out;
  Fixture(int w, int h) {
    src.assign(static_cast<size_t>(w) * h, 0);
    out.assign(static_cast<size_t>(w) * h, 0);
    auto& b = doc->PaintRun().Simplify();
    b.source = src.data();
    b.w = w;
    b.h = h;
    b.output = out.data();
    b.outStride = w;
    for (auto* v : {&b.count, &b.red, &b.green, &b.blue}) v->assign(static_cast<size_t>(w) * h, 0);
  }
};

TEST(DocSimplify, StepProfileSplitsAtTheStep) {
  Fixture f(40, 4);
  for (int x = 17; x < 40; ++x) f.src[x] = 0x00C0C0C0;
  EXPECT_EQ(f.doc->PaintRun().FindSegmentSplit(0.0f, 0.0f, 39.0f, 0.0f), 17);
  EXPECT_EQ(f.doc->PaintRun().FindSegmentSplit(0.0f, 0.0f, 1.0f, 0.0f), 1);
}

TEST(DocSimplify, LeavesAndWalks) {
  Fixture f(40, 4);
  for (int x = 20; x < 40; ++x) f.src[x] = 0x00FF0000;
  // Depth 0: one leaf whose mean mixes both halves.
  f.doc->PaintRun().WalkStrokeSegment(0.0f, 0.0f, 40.0f, 0.0f, 0, 1.0f);
  EXPECT_EQ(f.out[5], 0x007F0000u);
  EXPECT_EQ(f.doc->PaintRun().Simplify().count[39], 1u);
  // A short segment adds nothing below length 1 and returns its length.
  EXPECT_FLOAT_EQ(f.doc->PaintRun().AccumulateSegmentColour(0.0f, 1.0f, 0.5f, 1.0f), 0.5f);
  EXPECT_EQ(f.doc->PaintRun().Simplify().count[40], 0u);
  // With depth the walk splits at the colour edge.
  Fixture g(40, 4);
  for (int x = 20; x < 40; ++x) g.src[x] = 0x00FF0000;
  g.doc->PaintRun().WalkStrokeSegment(0.0f, 0.0f, 40.0f, 0.0f, 20, 4.0f);
  EXPECT_EQ(g.out[5], 0u);
  EXPECT_EQ(g.out[30], 0x00FF0000u);
  // Past the right edge the segment continues at the left of the same row.
  Fixture h(10, 2);
  h.doc->PaintRun().AccumulateSegmentColour(8.0f, 1.0f, 14.0f, 1.0f);
  EXPECT_EQ(h.doc->PaintRun().Simplify().count[1 * 10 + 2], 1u);
  // Negative coordinates wrap instead of indexing before the picture.
  h.doc->PaintRun().AccumulateSegmentColour(-3.0f, 0.0f, 2.0f, 0.0f);
  EXPECT_EQ(h.doc->PaintRun().Simplify().count[7], 1u);
}

TEST(DocSimplify, AtomicWalksMatchPlainSums) {
  Fixture a(64, 32), b(64, 32);
  for (size_t i = 0; i < a.src.size(); ++i) a.src[i] = b.src[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  for (int y = 0; y < 32; ++y) a.doc->PaintRun().WalkStrokeSegment(0.0f, static_cast<float>(y), 63.0f, static_cast<float>(y), 20, 5.0f);
  parallel_for(0, 32, [&](int64_t y) {
    b.doc->PaintRun().WalkStrokeSegmentAlt(0.0f, static_cast<float>(y), 63.0f, static_cast<float>(y), 20, 5.0f);
  });
  for (int y = 0; y < 32; ++y) b.doc->PaintRun().AverageSimplifyRow(y);
  EXPECT_EQ(a.doc->PaintRun().Simplify().count, b.doc->PaintRun().Simplify().count);
  EXPECT_EQ(a.doc->PaintRun().Simplify().red, b.doc->PaintRun().Simplify().red);
  // Each row is walked once, so the plain output equals the averaged one.
  EXPECT_EQ(a.out, b.out);
}

}  // namespace
}  // namespace wyl
