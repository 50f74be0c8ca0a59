// Relief lighting: the stored record and its refusal of damaged bytes, light
// preparation, and both lighting passes on small height maps whose normals
// are worked out by hand, the row-parallel pass against its serial run, and a
// real photograph lit by its own brightness.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/is_image_ex.h"
#include "painting/relief_light.h"
#include "platform/core/archive.h"
#include "platform/core/parallel.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

std::unique_ptr<CReliefLightSource> MakeLight(int type, double intensity = 1.0,
                                              uint32_t color = 0xFFFFFF) {
  auto l = std::make_unique<CReliefLightSource>();
  l->m_nType = type;
  l->m_dIntensity = intensity;
  l->m_color = color;
  return l;
}

// A height map given in buffer rows (row 0 first); the model's map runs the
// other way.
std::vector<uint16_t> MapFromBufferRows(const std::vector<uint16_t>& rows, int w, int h) {
  std::vector<uint16_t> m(rows.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m[(h - 1 - y) * w + x] = rows[y * w + x];
  return m;
}

std::vector<uint8_t> Grey(int w, int h, uint8_t v, uint8_t alpha = 255) {
  std::vector<uint8_t> p(size_t(w) * h * 4, v);
  for (size_t i = 3; i < p.size(); i += 4) p[i] = alpha;
  return p;
}

TEST(ReliefLight, RecordLayoutAndRoundTrip) {
  CReliefLight m;
  Archive a = Archive::ForStoring();
  m.Serialize(a);
  EXPECT_EQ(a.GetLength(), 80u);  // no lights

  m.m_dStrength = 2.5;
  m.m_nDepthPercent = -40;
  m.m_nSmoothing = 15;
  m.m_nColorSource = 2;
  m.m_materialColor = 0x123456;
  m.AddLight(MakeLight(CReliefLightSource::Spot, 0.7, 0x0000FF));
  m.AddLight(MakeLight(CReliefLightSource::Distant, 0.5));
  m.GetLight(0)->m_dConeCos = 0.25;
  Archive b = Archive::ForStoring();
  m.Serialize(b);
  std::vector<uint8_t> bytes = b.TakeBuffer();
  ASSERT_EQ(bytes.size(), 80u + 2 * 80);
  int32_t tail[4];
  std::memcpy(tail, bytes.data() + bytes.size() - 16, 16);
  EXPECT_EQ(tail[0], 0);
  EXPECT_EQ(tail[1], 15);
  EXPECT_EQ(tail[2], -40);
  EXPECT_EQ(tail[3], -1);
  int32_t count;
  std::memcpy(&count, bytes.data() + 60, 4);
  EXPECT_EQ(count, 2);

  CReliefLight back;
  back.AddLight(MakeLight(0));
  Archive in = Archive::ForLoading(bytes);
  back.Serialize(in);
  ASSERT_EQ(back.GetLightCount(), 2);
  EXPECT_EQ(back.GetLight(0)->m_nType, CReliefLightSource::Spot);
  EXPECT_EQ(back.GetLight(0)->m_color, 0x0000FFu);
  EXPECT_EQ(back.GetLight(0)->m_dConeCos, 0.25);
  EXPECT_EQ(back.m_materialColor, 0x123456u);
  EXPECT_EQ(back.m_nColorSource, 2);
  EXPECT_EQ(back.m_dStrength, 2.5);
  Archive again = Archive::ForStoring();
  back.Serialize(again);
  EXPECT_EQ(again.TakeBuffer(), bytes);
}

TEST(ReliefLight, LowStrengthInRecordIsRaised) {
  CReliefLight m;
  m.m_dStrength = 0.25;
  Archive a = Archive::ForStoring();
  m.Serialize(a);
  CReliefLight back;
  Archive in = Archive::ForLoading(a.TakeBuffer());
  back.Serialize(in);
  EXPECT_EQ(back.m_dStrength, 1.0);
  EXPECT_EQ(back.GetLightCount(), 0);
}

TEST(ReliefLight, DamagedRecordsAreRefusedAndChangeNothing) {
  CReliefLight src;
  src.AddLight(MakeLight(1));
  src.AddLight(MakeLight(2));
  Archive a = Archive::ForStoring();
  src.Serialize(a);
  const std::vector<uint8_t> good = a.TakeBuffer();

  std::vector<std::vector<uint8_t>> bad;
  bad.emplace_back(good.begin(), good.begin() + 100);  // ends inside a light
  bad.emplace_back(good.begin(), good.end() - 1);      // ends in the trailer
  for (int32_t n : {-1, 3, 0x7FFFFFFF}) {               // counts the bytes cannot hold
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + 60, &n, 4);
    bad.push_back(b);
  }
  for (const auto& b : bad) {
    CReliefLight m;
    m.m_dStrength = 3.0;
    m.AddLight(MakeLight(3));
    Archive in = Archive::ForLoading(b);
    EXPECT_THROW(m.Serialize(in), ArchiveError) << b.size();
    EXPECT_EQ(m.GetLightCount(), 1);
    EXPECT_EQ(m.GetLight(0)->m_nType, 3);
    EXPECT_EQ(m.m_dStrength, 3.0);
  }
}

TEST(ReliefLight, LightListAndCopy) {
  CReliefLight m;
  EXPECT_EQ(m.GetLight(-1), nullptr);
  EXPECT_EQ(m.GetLight(0), nullptr);
  for (int i = 0; i < 5; ++i) m.AddLight(MakeLight(i % 4));
  EXPECT_EQ(m.GetLight(5), nullptr);
  m.RemoveLight(m.GetLight(1));
  EXPECT_EQ(m.GetLightCount(), 4);
  EXPECT_EQ(m.GetLight(1)->m_nType, 2);
  CReliefLightSource stranger;
  m.RemoveLight(&stranger);
  EXPECT_EQ(m.GetLightCount(), 4);

  CReliefLight src;
  src.m_nEffectChainPos = 2;
  src.AddLight(MakeLight(CReliefLightSource::Point, 0.3, 0x404040));
  src.AddLight(MakeLight(CReliefLightSource::Spot));
  src.GetLight(1)->m_dConeAngle = 0.2;
  src.GetLight(1)->PrepareForImage(100, 50);
  m.CopyFrom(src);
  ASSERT_EQ(m.GetLightCount(), 2);
  EXPECT_EQ(m.m_nEffectChainPos, 2);
  EXPECT_EQ(m.GetLight(0)->m_color, 0x404040u);
  EXPECT_EQ(m.GetLight(1)->m_dConeAngle, 0.2);
  EXPECT_EQ(m.GetLight(1)->m_position.x, 0.0);  // derived fields stay 0
  EXPECT_EQ(m.GetLight(1)->m_lightColor.x, 0.0);
  EXPECT_NE(m.GetLight(1), src.GetLight(1));
}

TEST(ReliefLight, PrepareForImage) {
  CReliefLightSource l;
  l.m_nType = CReliefLightSource::Point;
  l.m_dElevation = 0.05;
  l.m_dAngle = 0.0;
  l.m_dX = 0.25;
  l.m_dY = 0.0;
  l.m_dDistance = 0.1;
  l.m_color = 0x0080FF;  // red 255, green 128, blue 0
  l.m_dIntensity = 2.0;
  l.PrepareForImage(200, 100);
  EXPECT_EQ(l.m_dElevation, 0.1);  // raised and kept
  // d = 20: x = 50 + 20, y = 100 (top edge), z = 20 * 10.
  EXPECT_DOUBLE_EQ(l.m_position.x, 70.0);
  EXPECT_DOUBLE_EQ(l.m_position.y, 100.0);
  EXPECT_NEAR(l.m_position.z, 200.0, 1e-9);
  EXPECT_NEAR(l.m_direction.z, 10.0 / std::sqrt(101.0), 1e-6);
  EXPECT_DOUBLE_EQ(l.m_lightColor.x, 2.0);
  EXPECT_DOUBLE_EQ(l.m_lightColor.y, 128.0 / 255.0 * 2.0);
  EXPECT_DOUBLE_EQ(l.m_lightColor.z, 0.0);
  EXPECT_DOUBLE_EQ(l.m_dConeCos, std::cos(0.5));
  l.m_nType = CReliefLightSource::Distant;
  l.PrepareForImage(200, 100);
  EXPECT_DOUBLE_EQ(l.m_position.z, 10.0);
}

TEST(ReliefLight, StrengthIsRaisedAndScalesTheRelief) {
  // A slope lit from the side: the brighter the relief, the more light turns
  // away. Strength 0.5 is raised to 1 and lights as 1 does.
  const int w = 8, h = 8;
  std::vector<uint16_t> rows(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[y * w + x] = uint16_t(x * 2000);
  const auto map = MapFromBufferRows(rows, w, h);
  auto lit = [&](double strength) {
    CReliefLight m;
    m.m_coef = {0.0, 1.0, 0.0, 3.0};
    m.m_nColorSource = 1;
    m.AddLight(MakeLight(CReliefLightSource::Distant));
    m.GetLight(0)->m_dAngle = 0.0;
    m.GetLight(0)->m_dElevation = 1.0;
    m.m_dStrength = strength;
    m.SetHeightMap(map.data(), w, h);
    auto p = Grey(w, h, 0);
    m.Apply(p.data(), w, h);
    EXPECT_GE(m.m_dStrength, 1.0);
    return int(p[(3 * w + 3) * 4]);
  };
  EXPECT_EQ(lit(0.5), lit(1.0));
  EXPECT_GT(lit(1.0), lit(2.5));
  // S = 15 at 2.5: slope a = 15 * 2000 / 65535; N = (-a, 0, 1); light (1,0,1).
  const double a = 15.0 * 2000.0 / 65535.0;
  const double d = (-a + 1.0) / (std::sqrt(a * a + 1.0) * std::sqrt(2.0));
  EXPECT_NEAR(lit(2.5), int(d * 255.0), 1);
}

// Diffuse only, white material and a white distant light of intensity 1: a
// pixel's red byte is trunc(255 * n . l).
struct DiffuseRig {
  CReliefLight m;
  double lx, ly, lz;
  DiffuseRig(double angle, double elevation) {
    m.m_coef = {0.0, 1.0, 0.0, 3.0};
    m.m_nColorSource = 1;
    m.AddLight(MakeLight(CReliefLightSource::Distant));
    m.GetLight(0)->m_dAngle = angle;
    m.GetLight(0)->m_dElevation = elevation;
    const double c = std::cos(angle), s = std::sin(angle), f = 1.0 / elevation;
    const double k = 1.0 / std::sqrt(c * c + s * s + f * f);
    lx = c * k; ly = s * k; lz = f * k;
  }
  int Expected(double nx, double ny, double nz) const {
    const double k = 1.0 / std::sqrt(nx * nx + ny * ny + nz * nz);
    const double d = (nx * lx + ny * ly + nz * lz) * k;
    return d < 0 ? 0 : int(std::min(1.0, d) * 255.0);
  }
};

TEST(ReliefLight, SerialNormalsFromTheFourTriangles) {
  const int w = 3, h = 3;
  // Heights in buffer rows.
  const std::vector<uint16_t> rows = {1000, 9000, 30000,  //
                                      20000, 5000, 12000,  //
                                      40000, 3000, 25000};
  const auto map = MapFromBufferRows(rows, w, h);
  DiffuseRig rig(0.7, 1.3);
  rig.m.SetHeightMap(map.data(), w, h);
  auto p = Grey(w, h, 0);
  rig.m.Apply(p.data(), w, h);
  const double S = 6.0;
  auto H = [&](int x, int y) { return S * rows[y * w + x] / 65535.0; };
  auto tri = [](double a, double b, double& sx, double& sy, double& sz) {
    const double k = 1.0 / double(float(std::sqrt(a * a + b * b + 1.0)));
    sx += a * k; sy += b * k; sz += k;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double h0 = H(x, y);
      const bool L = x > 0, U = y > 0, R = x < w - 1, D = y < h - 1;
      const double dl = L ? H(x - 1, y) - h0 : 0, du = U ? H(x, y - 1) - h0 : 0;
      const double dr = R ? H(x + 1, y) - h0 : 0, dd = D ? H(x, y + 1) - h0 : 0;
      double sx = 0, sy = 0, sz = 0;
      int n = 0;
      if (L && D) { tri(dl, -dd, sx, sy, sz); ++n; }
      if (L && U) { tri(dl, du, sx, sy, sz); ++n; }
      if (U && R) { tri(-dr, du, sx, sy, sz); ++n; }
      if (R && D) { tri(-dr, -dd, sx, sy, sz); ++n; }
      EXPECT_EQ(n, (x == 1 && y == 1) ? 4 : ((x == 1 || y == 1) ? 2 : 1));
      const int got = p[(y * w + x) * 4 + 2];
      EXPECT_NEAR(got, rig.Expected(sx / n, sy / n, sz / n), 1) << x << "," << y;
    }
  }
  // On the first row the normal is ((dl k1 - dr k4) / 2, (-dd k1 - dd k4) / 2,
  // (k1 + k4) / 2) before normalisation.
  const double dl = H(0, 0) - H(1, 0), dr = H(2, 0) - H(1, 0), dd = H(1, 1) - H(1, 0);
  const double k1 = 1 / std::sqrt(dl * dl + dd * dd + 1), k4 = 1 / std::sqrt(dr * dr + dd * dd + 1);
  EXPECT_NEAR(p[(0 * w + 1) * 4 + 2],
              rig.Expected((dl * k1 - dr * k4) / 2, (-dd * k1 - dd * k4) / 2, (k1 + k4) / 2), 1);
}

TEST(ReliefLight, DifferenceOfExactlyMinusTwoIsStillANeighbour) {
  // S = 6 and a step of a third: the difference to the right is -2 exactly.
  const int w = 3, h = 1;
  const std::vector<uint16_t> rows = {0, 21845, 0};
  DiffuseRig rig(0.0, 1.0);
  rig.m.SetHeightMap(rows.data(), w, h);
  auto p = Grey(w, h, 0);
  rig.m.Apply(p.data(), w, h);
  // One row: no triangle has both of its neighbours, so every pixel is lit
  // flat, as is a one-pixel-wide picture.
  for (int x = 0; x < w; ++x) EXPECT_EQ(p[x * 4 + 2], rig.Expected(0, 0, 1));

  const std::vector<uint16_t> rows2 = {0, 21845, 0, 0, 21845, 0};
  const auto map2 = MapFromBufferRows(rows2, 3, 2);
  rig.m.SetHeightMap(map2.data(), 3, 2);
  auto q = Grey(3, 2, 0);
  rig.m.Apply(q.data(), 3, 2);
  // Pixel (1, 0): triangles 1 (left, down) and 4 (right, down), dd = 0.
  const double d = -2.0, k = 1.0 / std::sqrt(5.0);
  EXPECT_NEAR(q[1 * 4 + 2], rig.Expected((d * k + 2.0 * k) / 2, 0, k), 1);
  EXPECT_EQ(q[1 * 4 + 2], rig.Expected(0, 0, 1));  // symmetric ridge: flat normal
  // Pixel (0, 0): only triangle 4, with dr = +2: tilted away from the light.
  EXPECT_NEAR(q[0 * 4 + 2], rig.Expected(-2, 0, 1), 1);
}

TEST(ReliefLight, ShadingRules) {
  const int w = 4, h = 4;
  auto input = Grey(w, h, 100, 77);
  input[2] = 200;  // one red pixel
  // Ambient lights only: ka * s plus the lights, limited to 1.
  {
    CReliefLight m;
    m.AddLight(MakeLight(CReliefLightSource::Ambient, 0.3, 0x404040));
    m.AddLight(MakeLight(CReliefLightSource::Ambient, 1.0, 0x0000FF));
    auto p = input;
    m.ApplyFloat(p.data(), w, h);
    auto q = input;
    m.Apply(q.data(), w, h);
    EXPECT_EQ(p, q);
    const double g = 64.0 / 255.0 * 0.3;
    EXPECT_EQ(p[2], 255);  // red: 0.5 * 200/255 + g + 1
    EXPECT_EQ(p[1], int((0.5 * 100.0 / 255.0 + g) * 255.0));
    EXPECT_EQ(p[0], int((0.5 * 100.0 / 255.0 + g) * 255.0));
    for (size_t i = 3; i < p.size(); i += 4) EXPECT_EQ(p[i], 77);
  }
  // A light behind the surface and a spot whose cone misses add nothing.
  {
    CReliefLight m;
    auto behind = MakeLight(CReliefLightSource::Point);
    behind->m_dDistance = -0.5;  // below the picture plane
    m.AddLight(std::move(behind));
    auto spot = MakeLight(CReliefLightSource::Spot);
    spot->m_dConeAngle = 0.01;
    spot->m_dX = 10.0;  // aimed far outside the picture
    m.AddLight(std::move(spot));
    for (int pass = 0; pass < 2; ++pass) {
      auto p = input;
      pass ? m.ApplyFloat(p.data(), w, h) : m.Apply(p.data(), w, h);
      EXPECT_EQ(p[1], int(0.5 * 100.0 / 255.0 * 255.0)) << pass;
    }
  }
  // Colour sources 1 and 2 both take the material colour.
  {
    std::vector<uint8_t> a, b;
    for (int src : {1, 2}) {
      CReliefLight m;
      m.m_nColorSource = src;
      m.m_materialColor = 0x00FF00;
      m.AddLight(MakeLight(CReliefLightSource::Distant, 0.5));
      auto p = input;
      m.ApplyFloat(p.data(), w, h);
      (src == 1 ? a : b) = p;
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[2], a[6]);  // the red pixel no longer shows
    EXPECT_GT(a[1], a[2]);
  }
}

TEST(ReliefLight, FloatPassNormalsAndFlatMaps) {
  const int w = 16, h = 12;
  DiffuseRig rig(2.0, 1.5);
  // Flat map and no map both give N = (0, 0, 1).
  std::vector<uint16_t> flat(w * h, 30000);
  for (int variant = 0; variant < 2; ++variant) {
    rig.m.SetHeightMap(variant ? flat.data() : nullptr, w, h);
    auto p = Grey(w, h, 0);
    rig.m.ApplyFloat(p.data(), w, h);
    for (int i = 0; i < w * h; ++i) ASSERT_NEAR(p[i * 4 + 2], rig.Expected(0, 0, 1), 1);
  }
  // A ramp rising to the right, read at the clamped edge: interior Gx = 16 * step
  // * 0.03125 * 2 ... the slope is step per pixel, N = (-0.5 S 2 step', 0, 1).
  std::vector<uint16_t> rows(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[y * w + x] = uint16_t(x * 3000);
  const auto map = MapFromBufferRows(rows, w, h);
  rig.m.SetHeightMap(map.data(), w, h);
  auto p = Grey(w, h, 0);
  rig.m.ApplyFloat(p.data(), w, h);
  const double step = 3000.0 / 65535.0, S = 6.0;
  const double gx = 16.0 * 2.0 * step * 0.03125;  // 10 + 3 + 3 rows of 2 steps
  EXPECT_NEAR(p[(5 * w + 7) * 4 + 2], rig.Expected(-0.5 * S * gx, 0, 1), 1);
  const double gx0 = 16.0 * step * 0.03125;       // left edge reads itself
  EXPECT_NEAR(p[(5 * w + 0) * 4 + 2], rig.Expected(-0.5 * S * gx0, 0, 1), 1);
  // The serial pass: on a ramp all four triangles agree on the full slope
  // (the float pass halves it), which the sign-consistent triangles ensure.
  auto q = Grey(w, h, 0);
  rig.m.Apply(q.data(), w, h);
  EXPECT_NEAR(q[(5 * w + 7) * 4 + 2], rig.Expected(-S * step, 0, 1), 1);
  EXPECT_NEAR(q[(0 * w + 7) * 4 + 2], rig.Expected(-S * step, 0, 1), 1);
}

// What the lights do to a flat place of the image's own colour, as the pass
// itself lights it: a warm distant light over an ambient share, two lights
// adding up, and a material colour that the image's colour no longer feeds.
TEST(ReliefLight, FlatGainIsWhatTheFloatPassDoesToAFlatPlace) {
  const int w = 8, h = 6;
  CReliefLight m;
  m.m_coef = {0.9, 0.85, 0.0, 3.0};
  m.AddLight(MakeLight(CReliefLightSource::Distant, 0.8, 0xB0DCFF));  // warm: red 255, green 220, blue 176
  m.GetLight(0)->m_dAngle = 2.1;
  m.GetLight(0)->m_dElevation = 2.0;
  for (int lights = 1; lights <= 2; ++lights) {
    SCOPED_TRACE(lights);
    if (lights == 2) {
      m.AddLight(MakeLight(CReliefLightSource::Distant, 0.3));
      m.GetLight(1)->m_dElevation = 0.7;
    }
    const ReliefVec3 g = m.FlatGain();
    EXPECT_GT(g.x, g.y);
    EXPECT_GT(g.y, g.z);
    auto p = Grey(w, h, 0);
    for (int i = 0; i < w * h; ++i) p[i * 4 + 0] = 60, p[i * 4 + 1] = 90, p[i * 4 + 2] = 120;
    m.ApplyFloat(p.data(), w, h);
    EXPECT_NEAR(p[(2 * w + 3) * 4 + 2], 120 * g.x, 1.0);
    EXPECT_NEAR(p[(2 * w + 3) * 4 + 1], 90 * g.y, 1.0);
    EXPECT_NEAR(p[(2 * w + 3) * 4 + 0], 60 * g.z, 1.0);
  }
  m.m_nColorSource = 1;
  const ReliefVec3 g = m.FlatGain();
  EXPECT_EQ(g.x, 1.0);
  EXPECT_EQ(g.y, 1.0);
  EXPECT_EQ(g.z, 1.0);
}

// A painting-like buffer and height map from a real photograph.
struct PhotoRig {
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint16_t> map;
  explicit PhotoRig(const char* name) {
    CISImageEx img;
    if (img.LoadFile(test::TestDataFile(name)) != 0 || img.m_nBits != 24) return;
    w = int(img.m_nWidth);
    h = int(img.m_nHeight);
    pixels.resize(size_t(w) * h * 4);
    map.resize(size_t(w) * h);
    const uint8_t* src = img.GetPixels();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* s = src + (size_t(y) * w + x) * 3;
        uint8_t* d = &pixels[(size_t(y) * w + x) * 4];
        d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; d[3] = uint8_t(x ^ y);
        map[size_t(y) * w + x] = uint16_t((s[0] * 77 + s[1] * 151 + s[2] * 28) & 0xFFFF);
      }
  }
};

void AddStockLights(CReliefLight& m) {
  m.AddLight(MakeLight(CReliefLightSource::Ambient, 0.3, 0x404040));
  m.AddLight(MakeLight(CReliefLightSource::Distant, 0.5));
  m.AddLight(MakeLight(CReliefLightSource::Point, 1.0, 0xC0E0FF));
  auto spot = MakeLight(CReliefLightSource::Spot, 1.5);
  spot->m_dConeAngle = 0.6;
  m.AddLight(std::move(spot));
}

TEST(ReliefLight, PhotoParallelMatchesSerialAndKeepsAlpha) {
  PhotoRig rig("photos/coffee.png");
  ASSERT_GT(rig.w, 64);
  CReliefLight m;
  AddStockLights(m);
  m.m_dStrength = 2.0;
  m.SetHeightMap(rig.map.data(), rig.w, rig.h);
  auto serial = rig.pixels;
  SetParallelThreadLimit(1);
  m.ApplyFloat(serial.data(), rig.w, rig.h);
  SetParallelThreadLimit(0);
  auto parallel = rig.pixels;
  m.ApplyFloat(parallel.data(), rig.w, rig.h);
  EXPECT_EQ(serial, parallel);
  auto dbl = rig.pixels;
  m.Apply(dbl.data(), rig.w, rig.h);
  size_t changed = 0;
  for (size_t i = 0; i < serial.size(); i += 4) {
    ASSERT_EQ(serial[i + 3], rig.pixels[i + 3]);
    ASSERT_EQ(dbl[i + 3], rig.pixels[i + 3]);
    changed += serial[i + 1] != rig.pixels[i + 1];
  }
  EXPECT_GT(changed, serial.size() / 8);
  m.SetHeightMap(nullptr, 0, 0);
}

}  // namespace
}  // namespace wyl
