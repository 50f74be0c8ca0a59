// The stroke direction field: lookups by mode and threshold, smoothing, the
// editing operations, the stored record (including refused records), and the
// builders' sizes and worked angles.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "painting/brush_flow_field.h"
#include "painting/swirl_field.h"
#include "platform/core/archive.h"

namespace wyl {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(BrushFlowField, InitAnswersItsAngleMinusOffset) {
  CBrushFlowField f;
  f.Init(10, 64);
  EXPECT_NEAR(f.GetAngleAt(3, 3, 10, 10, 100.0, 0.0), kPi / 2, 1e-6);
  // Byte 0 with offset pi/2 is raised once: 3pi/2.
  f.Init(10, 0);
  EXPECT_NEAR(f.GetAngleAt(3, 3, 10, 10, 100.0, kPi / 2), 3 * kPi / 2, 1e-6);
  EXPECT_NEAR(f.GetRawAngleAt(-1, 3, 10, 10, 0.25), 0.25, 1e-12);
}

TEST(BrushFlowField, ThresholdAndModes) {
  CBrushFlowField f;
  f.Init(8, 32);
  f.m_nThreshold = 0;  // every cell lacks a direction
  EXPECT_EQ(f.GetAngleAt(1, 1, 8, 8, 100.0, 0.0), 100.0);
  f.m_nMode = CBrushFlowField::kDefaultAngle;
  f.m_fDefaultAngle = 1.0f;
  EXPECT_NEAR(f.GetAngleAt(1, 1, 8, 8, 100.0, 0.25), 0.75, 1e-6);
  f.m_nThreshold = 256;
  EXPECT_NEAR(f.GetAngleAt(1, 1, 8, 8, 100.0, 0.0), kPi / 4, 1e-6);
  // Vortex mode answers the swirl angle where its mask admits the point.
  CSwirlField sw;
  SwirlParams p;
  p.vortexCount = 1;
  sw.Build(32, 32, p, nullptr, nullptr, nullptr);
  f.m_nMode = CBrushFlowField::kVortexEngine;
  f.m_pSwirl = &sw;
  float vx, vy;
  ASSERT_TRUE(sw.GetVectorAt(0.25f * 32, 0.25f * 32, vx, vy));
  double want = std::atan2(-vy, vx);
  if (want < 0) want += 2 * kPi;
  EXPECT_NEAR(f.GetAngleAt(2, 2, 8, 8, 100.0, 0.0), want, 1e-5);
}

TEST(BrushFlowField, SmoothAndSampleAt) {
  CBrushFlowField f;
  std::vector<uint8_t> grey(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) grey[y * 64 + x] = x < 32 ? 40 : 220;
  f.ComputeStructureTensor(grey.data(), 64, 64, 0, 64, 3);
  ASSERT_TRUE(f.HasAngleMap());
  f.Smooth(4, 2);
  ASSERT_TRUE(f.HasSmoothedMaps());
  // Along a vertical edge the orientation is vertical (pi/2 or 3pi/2).
  const double a = f.SampleAt(32, 32, 64, 64, 100.0, 0.0, 6, nullptr);
  ASSERT_LT(a, 100.0);
  EXPECT_NEAR(std::fabs(std::cos(a)), 0.0, 0.05);
  // A minimum weight above 255 falls to the smoothed angle.
  const double s = f.SampleAt(32, 32, 64, 64, 100.0, 0.0, 300, nullptr);
  EXPECT_LT(s, 100.0);
  // Flat area: coherence 0, nothing smoothed there either.
  EXPECT_EQ(f.SampleAt(4, 4, 64, 64, 100.0, 0.0, 6, nullptr), 100.0);
}

// The two-dimensional box pass is the one-line pass over every row and then
// every column, to the last bit, on sizes that are not whole blocks of
// columns and with radii from 0 to beyond the picture.
TEST(BrushFlowField, BoxPassIsTheLinePassOverRowsThenColumns) {
  for (const auto [w, h, r] : {std::array{1, 1, 0}, std::array{67, 5, 2}, std::array{130, 41, 9}, std::array{3, 200, 250}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " r" + std::to_string(r));
    std::vector<float> plane(static_cast<size_t>(w) * h);
    uint32_t seed = 99;
    for (float& v : plane) v = static_cast<float>((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0f;
    std::vector<float> want = plane, line(static_cast<size_t>(std::max(w, h)));
    for (int y = 0; y < h; ++y) BoxPassLine(want.data() + static_cast<size_t>(y) * w, w, 1, r, line.data());
    for (int x = 0; x < w; ++x) BoxPassLine(want.data() + x, h, w, r, line.data());
    BoxPass2D(plane.data(), w, h, r);
    EXPECT_EQ(plane, want);
  }
}

TEST(BrushFlowField, GradientBuilderWorkedAngleAndSizes) {
  std::vector<uint8_t> grey(100 * 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) grey[y * 100 + x] = x < 50 ? 0 : 255;
  CBrushFlowField f;
  f.AnalyzeGradients(grey.data(), 100, 60, 1);
  EXPECT_EQ(f.GetAngleMap()[30 * 100 + 50], 64);  // along the edge: 90 degrees
  EXPECT_EQ(f.GetStrengthMap()[30 * 100 + 50], 0);  // strongest edge
  EXPECT_EQ(f.GetStrengthMap()[30 * 100 + 10], 255);
  f.ComputeFromImage(grey.data(), 100, 60, 0, 20);
  EXPECT_EQ(f.GetWidth(), 50);
  f.ComputeFromImage(grey.data(), 100, 60, 0, 5000);
  EXPECT_EQ(f.GetWidth(), 2000);
  std::vector<uint8_t> wide(400 * 5, 7);
  f.ComputeStructureTensor(wide.data(), 400, 5, 0, 1500, 0);
  EXPECT_EQ(f.GetWidth(), 1500);
  EXPECT_EQ(f.GetHeight(), 50);
}

TEST(BrushFlowField, EllipseEdits) {
  CBrushFlowField f;
  f.Init(20, 0);
  f.SetAngleInEllipse(100, 100, 200, 200, -kPi / 2, 40);
  EXPECT_EQ(f.GetAngleMap()[10 * 20 + 10], 192);
  EXPECT_EQ(f.GetAngleMap()[0], 0);
  CBrushFlowField g;
  g.Init(20, 0);
  g.SetAngleAlongStroke(50, 50, 50, 50, 200, 200, 1.0, 40);  // no movement: nothing
  EXPECT_EQ(g.GetAngleMap()[5 * 20 + 5], 0);
  g.CopyAnglesAlongStroke(0, 100, 199, 100, 200, 200, &f, 40);
  EXPECT_EQ(g.GetAngleMap()[10 * 20 + 10], 192);
}

TEST(BrushFlowField, RecordRoundTrip) {
  CBrushFlowField f;
  f.Init(6, 77);
  f.m_nMode = 1;
  f.m_nThreshold = 200;
  f.m_nAngleOffset = 15;
  f.m_fDefaultAngle = 0.5f;
  Archive out = Archive::ForStoring();
  f.Serialize(out);
  std::vector<uint8_t> bytes = out.TakeBuffer();
  EXPECT_EQ(bytes.size(), 24u + 1 + 36 + 1 + 36);
  Archive in = Archive::ForLoading(bytes);
  CBrushFlowField g;
  ASSERT_TRUE(g.Serialize(in));
  EXPECT_TRUE(g.SameAngles(&f));
  EXPECT_EQ(g.m_nThreshold, 200);
  EXPECT_EQ(g.m_nAngleOffset, 15);
  CBrushFlowField empty, back;
  Archive e = Archive::ForStoring();
  empty.Serialize(e);
  Archive ein = Archive::ForLoading(e.TakeBuffer());
  ASSERT_TRUE(back.Serialize(ein));
  EXPECT_FALSE(back.HasAngleMap());
}

// Hostile records: each is refused and leaves the field empty.
TEST(BrushFlowField, RefusesBadRecords) {
  struct Case {
    int32_t w, h;
    uint8_t anglePresence;
    const char* why;
  };
  const Case cases[] = {{-4, 4, 255, "negative width"},
                        {3000, 2, 255, "wider than 2000 cells"},
                        {65536, 65536, 255, "size overflowing 32 bits"},
                        {4, 4, 0, "size without an angle map"},
                        {0, 5, 0, "one side zero"}};
  for (const Case& c : cases) {
    Archive a = Archive::ForStoring();
    a.WriteInt32(c.w);
    a.WriteInt32(c.h);
    a.WriteFloat(0);
    a.WriteInt32(0);
    a.WriteInt32(240);
    a.WriteInt32(0);
    a.WriteByte(c.anglePresence);
    if (c.anglePresence == 255 && c.w > 0 && c.h > 0 && c.w <= 2000 && c.h <= 2000)
      for (int i = 0; i < c.w * c.h; ++i) a.WriteByte(1);
    a.WriteByte(0);
    Archive in = Archive::ForLoading(a.TakeBuffer());
    CBrushFlowField f;
    f.Init(8, 3);
    bool ok = true;
    try {
      ok = f.Serialize(in);
    } catch (const ArchiveError&) {
      ok = false;
    }
    EXPECT_FALSE(ok) << c.why;
    EXPECT_FALSE(f.HasAngleMap()) << c.why;
    EXPECT_EQ(f.GetWidth(), 0) << c.why;
  }
  // A record that claims more cells than it holds throws and stays empty.
  Archive a = Archive::ForStoring();
  for (int32_t v : {10, 10, 0, 0, 240, 0}) a.WriteInt32(v);
  a.WriteByte(255);
  a.WriteByte(1);
  Archive in = Archive::ForLoading(a.TakeBuffer());
  CBrushFlowField f;
  EXPECT_THROW(f.Serialize(in), ArchiveError);
  EXPECT_FALSE(f.HasAngleMap());
}

TEST(BrushFlowField, GlyphsSkipFlatCells) {
  CBrushFlowField f;
  f.Init(50, 0);
  f.m_nThreshold = 0;
  std::vector<uint8_t> buf(400 * 400, 255);
  f.DrawGlyphs(buf.data(), 400, 400, 8);
  for (uint8_t b : buf) ASSERT_EQ(b, 255);
  f.m_nThreshold = 240;
  f.DrawGlyphs(buf.data(), 400, 400, 8);
  EXPECT_EQ(buf[8 * 400 + 12], 0);
}

}  // namespace
}  // namespace wyl
