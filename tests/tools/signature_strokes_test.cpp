// The signature drawing's editing operations: undo of the last stroke,
// cropping to the bounding box, the box mapping and the removal of short
// strokes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/signature_strokes.h"

namespace wyl {
namespace {

struct P {
  double x, y;
  uint8_t type;
};

CSignatureStrokes Make(const std::vector<P>& pts, double aspect = 1.0) {
  CSignatureStrokes s;
  s.SetAspect(aspect);
  for (const P& p : pts) s.AddPoint(p.x, p.y, p.type);
  return s;
}

std::vector<uint8_t> Types(const CSignatureStrokes& s) {
  std::vector<uint8_t> out;
  for (const SignaturePoint& p : s.Points()) out.push_back(p.type);
  return out;
}

TEST(SignatureStrokes, UndoRemovesTheLastStrokeWithItsMovePoint) {
  CSignatureStrokes s = Make({{0, 0, 6}, {0.1, 0.1, 2}, {0.5, 0.5, 6}, {0.6, 0.5, 2}, {0.7, 0.6, 2}});
  s.UndoLastStroke();
  EXPECT_EQ(Types(s), (std::vector<uint8_t>{6, 2}));
  s.UndoLastStroke();
  EXPECT_FALSE(s.HasPoints());
  s.UndoLastStroke();  // empty: nothing happens
  EXPECT_FALSE(s.HasPoints());
  // Points before any move all go.
  CSignatureStrokes noMove = Make({{0, 0, 2}, {0.1, 0.1, 2}});
  noMove.UndoLastStroke();
  EXPECT_FALSE(noMove.HasPoints());
}

TEST(SignatureStrokes, CropToBoundsRescalesToTheBoxAndAdjustsTheAspect) {
  CSignatureStrokes s = Make({{0.2, 0.4, 6}, {0.6, 0.6, 2}}, 0.5);
  s.CropToBounds();
  EXPECT_DOUBLE_EQ(s.GetAspect(), 0.5 * 0.2 / 0.4);
  EXPECT_DOUBLE_EQ(s.GetPoint(0)->x, 0.0);
  EXPECT_DOUBLE_EQ(s.GetPoint(1)->x, 1.0);
  EXPECT_DOUBLE_EQ(s.GetPoint(1)->y, 1.0);
  // A horizontal line has no height: unchanged.
  CSignatureStrokes line = Make({{0.2, 0.5, 6}, {0.8, 0.5, 2}});
  line.CropToBounds();
  EXPECT_DOUBLE_EQ(line.GetPoint(0)->x, 0.2);
  EXPECT_DOUBLE_EQ(line.GetAspect(), 1.0);
  // Right of x = 1 the box still starts at 1.0.
  CSignatureStrokes right = Make({{1.2, 0.0, 6}, {1.4, 1.0, 2}});
  right.CropToBounds();
  EXPECT_DOUBLE_EQ(right.GetPoint(0)->x, 0.5);
  EXPECT_DOUBLE_EQ(right.GetPoint(1)->x, 1.0);
}

TEST(SignatureStrokes, BoxPointsAreTruncatedAndClamped) {
  CSignatureStrokes s = Make({{0.5555, 0.5, 2}, {-0.2, 3.0, 2}, {1e300, -1e300, 2}}, 0.333);
  EXPECT_EQ(s.ToBoxPoint(0), std::make_pair(555, 166));  // height trunc(333.5) = 333
  EXPECT_EQ(s.ToBoxPoint(1), std::make_pair(0, 999));
  EXPECT_EQ(s.ToBoxPoint(2), std::make_pair(1000, 0));
  EXPECT_EQ(s.ToBoxPoint(3), std::make_pair(0, 0));
  // A tall box clamps y as well.
  CSignatureStrokes tall = Make({{0, 1.0, 2}}, 3.0);
  EXPECT_EQ(tall.ToBoxPoint(0).second, 1000);
}

TEST(SignatureStrokes, RemoveOrphansDropsShortStrokesWithTheirMovePoints) {
  const struct {
    const char* what;
    std::vector<P> pts;
    std::vector<uint8_t> types;  // after RemoveOrphans(10)
  } cases[] = {
      {"a first short flick goes with its move point",
       {{0, 0, 6}, {0.003, 0, 2}, {0.5, 0.5, 6}, {0.6, 0.5, 2}}, {6, 2}},
      {"one step of 10 units survives", {{0.5, 0.5, 6}, {0.51, 0.5, 2}}, {6, 2}},
      {"ten steps of 3 units do not",
       {{0.5, 0.5, 6}, {0.503, 0.5, 2}, {0.506, 0.5, 2}, {0.509, 0.5, 2}, {0.512, 0.5, 2}, {0.515, 0.5, 2},
        {0.518, 0.5, 2}, {0.521, 0.5, 2}, {0.524, 0.5, 2}, {0.527, 0.5, 2}, {0.530, 0.5, 2}},
       {}},
      {"a short last stroke goes too",
       {{0.1, 0.1, 6}, {0.5, 0.1, 2}, {0.8, 0.8, 6}, {0.801, 0.8, 2}}, {6, 2}},
      {"codes 3 and 5 become 2 and 4; curve points become 0",
       {{0.1, 0.1, 6}, {0.5, 0.1, 3}, {0.6, 0.3, 5}, {0.7, 0.4, 6}, {0.9, 0.9, 2}}, {6, 2, 4, 0, 0}},
      {"a curve cut short at the end is dropped", {{0.1, 0.1, 6}, {0.5, 0.1, 2}, {0.6, 0.3, 4}, {0.7, 0.4, 0}},
       {6, 2}},
      {"a lone move stays", {{0.1, 0.1, 6}}, {6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSignatureStrokes s = Make(c.pts, 0.5);
    s.RemoveOrphans(10);
    EXPECT_EQ(Types(s), c.types);
    EXPECT_EQ(s.GetAspect(), 0.5);
  }
  // The kept points keep their places.
  CSignatureStrokes s = Make({{0, 0, 6}, {0.003, 0, 2}, {0.5, 0.5, 6}, {0.6, 0.5, 2}});
  s.RemoveOrphans(10);
  EXPECT_DOUBLE_EQ(s.GetPoint(0)->x, 0.5);
  EXPECT_DOUBLE_EQ(s.GetPoint(1)->x, 0.6);
}

}  // namespace
}  // namespace wyl
