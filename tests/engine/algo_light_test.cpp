// The light record: its 33 bytes, reading back, a record cut short, and the
// prepared position, direction and colour; the vector helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/algo/light.h"
#include "platform/core/archive.h"

using wyl::Archive;
using wyl::engine::CLight;
using wyl::engine::CVector3f;

TEST(Light, NewLightRecordIsByteExact) {
  CLight light;
  Archive ar = Archive::ForStoring();
  light.Serialize(ar);
  const std::vector<uint8_t> want = {
      0x00, 0x00, 0x00, 0x00,  // type 0
      0xCD, 0xCC, 0xCC, 0x3D,  // size 0.1
      0x00, 0x00, 0x80, 0x3F,  // intensity 1.0
      0xFF, 0xFF, 0xFF, 0x00,  // colour white
      0x00, 0x00, 0x00, 0x3F,  // x 0.5
      0x00, 0x00, 0x00, 0x3F,  // y 0.5
      0xF3, 0x66, 0x5F, 0x3F,  // cone angle 0.87266463
      0xCD, 0xCC, 0x4C, 0x3E,  // focus 0.2
      0x00};                   // reserved
  const auto bytes = ar.GetBytes();
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), want);
  EXPECT_EQ(want.size(), size_t(CLight::kRecordBytes));
}

TEST(Light, RecordReadsBackButNotTheAngle) {
  CLight a;
  a.m_nType = 3;
  a.m_fSize = 0.25f;
  a.m_fIntensity = 1.5f;
  a.m_crColor = wyl::RGB(10, 20, 30);
  a.m_fX = 0.125f;
  a.m_fY = 0.75f;
  a.m_fConeAngle = 0.3f;
  a.m_fFocus = 0.9f;
  a.m_fAngle = 0.0f;  // not stored
  Archive out = Archive::ForStoring();
  a.Serialize(out);
  a.Serialize(out);
  Archive in = Archive::ForLoading(out.TakeBuffer());
  CLight b, c;
  b.Serialize(in);
  c.Serialize(in);
  EXPECT_EQ(in.GetRemaining(), 0u);
  for (const CLight* l : {&b, &c}) {
    EXPECT_EQ(l->m_nType, 3);
    EXPECT_EQ(l->m_fSize, 0.25f);
    EXPECT_EQ(l->m_fIntensity, 1.5f);
    EXPECT_EQ(l->m_crColor, wyl::RGB(10, 20, 30));
    EXPECT_EQ(l->m_fX, 0.125f);
    EXPECT_EQ(l->m_fY, 0.75f);
    EXPECT_EQ(l->m_fConeAngle, 0.3f);
    EXPECT_EQ(l->m_fFocus, 0.9f);
    EXPECT_FLOAT_EQ(l->m_fAngle, 1.5707964f);
  }
}

TEST(Light, TruncatedRecordIsRefusedAndChangesNothing) {
  CLight a;
  a.m_nType = 2;
  a.m_fIntensity = 3.0f;
  Archive out = Archive::ForStoring();
  a.Serialize(out);
  std::vector<uint8_t> bytes = out.TakeBuffer();
  bytes.resize(32);  // the reserved byte is missing
  Archive in = Archive::ForLoading(bytes);
  CLight b;
  b.m_fIntensity = 7.0f;
  EXPECT_THROW(b.Serialize(in), wyl::ArchiveError);
  EXPECT_EQ(b.m_nType, 0);
  EXPECT_EQ(b.m_fIntensity, 7.0f);
}

TEST(Light, PrepareWorkedExamples) {
  CLight l;
  l.Prepare(1000, 500, 0, 0, 1, 1, 1000, 500, 1.0);
  EXPECT_FLOAT_EQ(l.m_vPosition.x, 500);
  EXPECT_FLOAT_EQ(l.m_vPosition.y, 250);
  EXPECT_FLOAT_EQ(l.m_vPosition.z, 100);
  EXPECT_FLOAT_EQ(l.m_vDirection.x, 0);
  EXPECT_FLOAT_EQ(l.m_vDirection.y, 0);
  EXPECT_FLOAT_EQ(l.m_vDirection.z, 1);
  EXPECT_FLOAT_EQ(l.m_vColor.x, 1);
  EXPECT_FLOAT_EQ(l.m_vColor.y, 1);
  EXPECT_FLOAT_EQ(l.m_vColor.z, 1);
  EXPECT_NEAR(l.m_fConeCos, 0.6428, 1e-4);

  CLight spot;
  spot.m_nType = 3;
  spot.m_fAngle = 0.0f;
  spot.Prepare(1000, 500, 0, 0, 1, 1, 1000, 500, 1.0);
  EXPECT_NEAR(spot.m_vDirection.x, 0.7071, 1e-4);
  EXPECT_NEAR(spot.m_vDirection.y, 0.0, 1e-6);
  EXPECT_NEAR(spot.m_vDirection.z, 0.7071, 1e-4);
  EXPECT_NEAR(spot.m_vPosition.x, 500 + 0.70710678 * 100, 1e-3);
  EXPECT_NEAR(spot.m_vPosition.y, 250, 1e-4);

  CLight fixed;
  fixed.m_nType = 1;
  fixed.Prepare(1000, 500, 0.2, 0.1, 0.7, 0.9, 400, 300, 2.0);
  EXPECT_EQ(fixed.m_vPosition.x, 0);
  EXPECT_EQ(fixed.m_vPosition.y, 0);
  EXPECT_EQ(fixed.m_vPosition.z, 1);

  // A preview of the region x 0.25..0.75, y from 0.5: magnification 2, the
  // height follows the input size, the position the zoomed region.
  CLight p;
  p.m_crColor = wyl::RGB(255, 0, 51);
  p.m_fIntensity = 0.5f;
  p.Prepare(800, 600, 0.25, 0.0, 0.75, 0.5, 2000, 1000, 2.0);
  EXPECT_FLOAT_EQ(p.m_vPosition.z, 0.1f * 2000 * 2);
  EXPECT_FLOAT_EQ(p.m_vPosition.x, (400 - 200) * 2);
  EXPECT_FLOAT_EQ(p.m_vPosition.y, (300 - 300) * 2);
  EXPECT_FLOAT_EQ(p.m_vColor.x, 0.5f);
  EXPECT_FLOAT_EQ(p.m_vColor.y, 0.0f);
  EXPECT_FLOAT_EQ(p.m_vColor.z, 0.1f);
}

TEST(Vector3f, NormalizeClampCrossDot) {
  CVector3f v(3, 4, 0);
  EXPECT_FLOAT_EQ(v.Normalize(), 5);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
  EXPECT_FLOAT_EQ(v.z, 0.0f);
  CVector3f zero;
  EXPECT_EQ(zero.Normalize(), 0.0f);
  EXPECT_FALSE(std::isfinite(zero.x));
  CVector3f c(-0.5f, 0.5f, 2.0f);
  c.Clamp(0, 1);
  EXPECT_EQ(c.x, 0.0f);
  EXPECT_EQ(c.y, 0.5f);
  EXPECT_EQ(c.z, 1.0f);
  CVector3f n(NAN, 0.0f, 0.0f);
  n.Clamp(0.25f, 1);
  EXPECT_EQ(n.x, 0.25f);
  EXPECT_EQ(n.y, 0.25f);
  CVector3f x;
  x.Cross(CVector3f(1, 0, 0), CVector3f(0, 1, 0));
  EXPECT_EQ(x.z, 1.0f);
  EXPECT_EQ(x.x, 0.0f);
  EXPECT_FLOAT_EQ(CVector3f(1, 2, 3).Dot(CVector3f(4, -5, 6)), 12.0f);
}
