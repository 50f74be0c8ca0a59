#include "engine/algo/light.h"

#include <algorithm>
#include <cmath>

#include "platform/core/archive.h"

namespace wyl::engine {

void CVector3f::Clamp(float lo, float hi) {
  for (float* c : {&x, &y, &z}) {
    if (!(*c >= lo))
      *c = lo;
    else if (*c > hi)
      *c = hi;
  }
}

void CVector3f::Cross(CVector3f a, CVector3f b) {
  x = a.y * b.z - a.z * b.y;
  y = a.z * b.x - a.x * b.z;
  z = a.x * b.y - a.y * b.x;
}

float CVector3f::Normalize() {
  const float len = std::sqrt(x * x + y * y + z * z);
  const float inv = 1.0f / len;
  x *= inv;
  y *= inv;
  z *= inv;
  return len;
}

void CLight::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(m_nType);
    ar.WriteFloat(m_fSize);
    ar.WriteFloat(m_fIntensity);
    ar.WriteInt32(static_cast<int32_t>(m_crColor));
    ar.WriteFloat(m_fX);
    ar.WriteFloat(m_fY);
    ar.WriteFloat(m_fConeAngle);
    ar.WriteFloat(m_fFocus);
    ar.WriteByte(0);
    return;
  }
  ar.RequireRemaining(kRecordBytes);
  const int32_t type = ar.ReadInt32();
  const float size = ar.ReadFloat();
  const float intensity = ar.ReadFloat();
  const uint32_t colour = ar.ReadUInt32();
  const float x = ar.ReadFloat();
  const float y = ar.ReadFloat();
  const float cone = ar.ReadFloat();
  const float focus = ar.ReadFloat();
  ar.ReadByte();  // reserved
  m_nType = type;
  m_fSize = size;
  m_fIntensity = intensity;
  m_crColor = colour;
  m_fX = x;
  m_fY = y;
  m_fConeAngle = cone;
  m_fFocus = focus;
}

void CLight::Prepare(int tw, int th, double ox, double oy, double sx, double sy, int iw, int ih,
                     double zm) {
  if (m_nType == 3)
    m_vDirection = CVector3f(std::cos(m_fAngle), std::sin(m_fAngle), 1.0f);
  else
    m_vDirection = CVector3f(0.0f, 0.0f, 1.0f);
  m_vDirection.Normalize();

  double r = 1.0;
  const bool identity = ox == 0.0 && oy == 0.0 && sx == 1.0 && sy == 1.0;
  if (!identity && sx > ox) r = 1.0 / (sx - ox);

  if (m_nType == 1) {
    m_vPosition = CVector3f(0.0f, 0.0f, 1.0f);
  } else {
    const float z = static_cast<float>(static_cast<double>(m_fSize) * std::max(iw, ih) * r);
    const double px = std::trunc(std::trunc(static_cast<float>(tw) * m_fX) * zm -
                                 std::trunc(tw * ox) * zm);
    const double py = std::trunc(std::trunc(static_cast<float>(th) * m_fY) * zm -
                                 std::trunc(th * (1.0 - sy)) * zm);
    m_vPosition = CVector3f(static_cast<float>(px) + m_vDirection.x * z,
                            static_cast<float>(py) + m_vDirection.y * z, z);
  }
  m_vColor = CVector3f(GetRValue(m_crColor) / 255.0f * m_fIntensity,
                       GetGValue(m_crColor) / 255.0f * m_fIntensity,
                       GetBValue(m_crColor) / 255.0f * m_fIntensity);
  m_fConeCos = std::cos(m_fConeAngle);
}

}  // namespace wyl::engine
