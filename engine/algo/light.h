// One light source of the Light Studio node with its fixed 33-byte record,
// and the three-float vector that the light nodes shade with.
#pragma once

#include <cstdint>

#include "platform/core/colorref.h"

namespace wyl {
class Archive;
}

namespace wyl::engine {

class CVector3f {
 public:
  CVector3f() = default;
  CVector3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  virtual ~CVector3f() = default;
  CVector3f(const CVector3f&) = default;
  CVector3f& operator=(const CVector3f&) = default;

  // A component that is not at least lo (NaN included) becomes lo; one above
  // hi becomes hi.
  void Clamp(float lo, float hi);
  // this := a x b.
  void Cross(CVector3f a, CVector3f b);
  float Dot(const CVector3f& v) const { return x * v.x + y * v.y + z * v.z; }
  // Scales to unit length and returns the old length; the zero vector is left
  // with non-finite components and 0 is returned.
  float Normalize();

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Editable values of a point (type 2) or spot (type 3) light; type 1 is a
// light without placement. Prepare computes position, direction, colour
// vector and cone cosine for one image and render context.
class CLight {
 public:
  CLight() = default;
  virtual ~CLight() = default;
  CLight(const CLight&) = default;
  CLight& operator=(const CLight&) = default;

  // The record: type (int32), size, intensity (float32), colour (int32),
  // x, y, cone angle, focus (float32), one reserved zero byte. Angle, second
  // angle and the computed fields are not stored. A record cut short raises
  // ArchiveError and leaves the light as it was.
  void Serialize(Archive& ar);

  void Prepare(int tw, int th, double ox, double oy, double sx, double sy, int iw, int ih,
               double zm);

  int m_nType = 0;
  CVector3f m_vPosition;
  CVector3f m_vDirection;
  CVector3f m_vColor;
  Colorref m_crColor = 0xFFFFFF;
  float m_fIntensity = 1.0f;
  float m_fAngle = 1.5707964f;         // 90 degrees
  float m_fSecondAngle = 0.5235988f;   // 30 degrees
  float m_fFocus = 0.2f;
  float m_fX = 0.5f;
  float m_fY = 0.5f;
  float m_fConeAngle = 0.87266463f;    // 50 degrees
  float m_fConeCos = 0.0f;
  float m_fSize = 0.1f;

  static constexpr int kRecordBytes = 33;
};

}  // namespace wyl::engine
