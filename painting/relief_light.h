// CReliefLight: lights a finished painting as a relief. The paint-thickness
// height map gives a surface normal per pixel, which a list of lights shades
// with ambient, diffuse and specular reflection. The model's settings and
// lights are stored in the material pane's preset record (Serialize).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "painting/stop_check.h"

namespace wyl {

class Archive;

struct ReliefCoefficients {
  double m_dAmbient = 0.5;
  double m_dDiffuse = 0.8;
  double m_dSpecular = 0.9;
  double m_dShininess = 3.0;
  void Serialize(Archive& ar);
};

struct ReliefVec3 {
  double x = 0, y = 0, z = 0;
};

// One light. The stored parameters come first; PrepareForImage derives the
// position, direction, light colour and cone cosine for one image size.
class CReliefLightSource {
 public:
  enum Type : int32_t { Ambient = 0, Distant = 1, Point = 2, Spot = 3 };

  void PrepareForImage(int width, int height);
  // The 80-byte light record.
  void Serialize(Archive& ar);

  int32_t m_nType = Ambient;
  ReliefVec3 m_position;    // derived
  ReliefVec3 m_direction;   // derived, unit
  ReliefVec3 m_lightColor;  // derived: red, green, blue / 255 * intensity
  uint32_t m_color = 0xFFFFFF;  // 0x00BBGGRR
  double m_dIntensity = 2.0;
  double m_dAngle = 3.0;      // radians, from +x towards +y
  double m_dElevation = 2.0;  // z of the direction is 1 / elevation; >= 0.1
  double m_dSpotExponent = 0.5;
  double m_dX = 0.5;          // fraction of the width
  double m_dY = 0.5;          // fraction of the height, 0 = last buffer row
  double m_dConeAngle = 0.5;
  double m_dConeCos = 0.0;    // derived, but stored in the record too
  double m_dDistance = 0.5;   // fraction of the width
};

class CReliefLight {
 public:
  CReliefLight() = default;
  CReliefLight(const CReliefLight&) = delete;
  CReliefLight& operator=(const CReliefLight&) = delete;

  // Settings, the coefficients and the stored parameters of every light; the
  // height map is not copied and the copies' derived fields are 0.
  void CopyFrom(const CReliefLight& other);
  // The model record, 80 + 80 * N bytes. A damaged record raises ArchiveError
  // and leaves the model as it was.
  void Serialize(Archive& ar);

  void AddLight(std::unique_ptr<CReliefLightSource> light);
  CReliefLightSource* GetLight(int index) const;
  int GetLightCount() const { return static_cast<int>(m_lights.size()); }
  void RemoveLight(const CReliefLightSource* light);
  void RemoveAllLights() { m_lights.clear(); }

  // Borrowed; the caller frees it and resets it with (nullptr, 0, 0).
  void SetHeightMap(const uint16_t* map, int width, int height) {
    m_pHeightMap = map;
    m_nMapWidth = width;
    m_nMapHeight = height;
  }

  // Light a buffer of 32-bit pixels (blue, green, red, alpha; row 0 first) in
  // place; alpha is kept. Apply is double precision on this thread,
  // ApplyFloat single precision with rows in parallel.
  // A stop leaves the pixels as they were.
  void Apply(uint8_t* pixels, int width, int height, const StopCheck& stop = {});
  void ApplyFloat(uint8_t* pixels, int width, int height, const StopCheck& stop = {});

  // What the lights do to the colour of a flat place that shows the image's
  // own colour: red, green and blue's factors from the ambient share and the
  // distant lights' diffuse light (their shine, which adds rather than
  // multiplies, and the lights that change over the picture are left out).
  ReliefVec3 FlatGain() const;
  // map[(h - 1 - y mod h) * w + x mod w] / 65535; 0 without a map.
  double HeightAt(int x, int y) const;
  // A number that is not one (a light record's NaN) gives `low`.
  static double ClampToRange(double v, double low, double high) {
    return v >= high ? high : (v > low ? v : low);
  }

  double m_dStrength = 1.0;
  double m_dViewDistance = 10000.0;
  ReliefCoefficients m_coef;
  uint32_t m_materialColor = 0xFFFFFF;
  uint32_t m_specularColor = 0xFFFFFF;
  int32_t m_nDepthPercent = 100;
  int32_t m_nSmoothing = 0;      // tenths of a pixel
  int32_t m_nColorSource = 0;    // 0 the image's colour, else the material colour
  int32_t m_nEffectChainPos = 1;

 private:
  struct PreparedLight;
  void PrepareLights(int width, int height);
  // Shades one pixel in double precision; colours are red, green, blue 0..1.
  ReliefVec3 ShadePixel(const ReliefVec3& p, const ReliefVec3& eye, ReliefVec3 normal,
                        const ReliefVec3& surface, const ReliefVec3& specular) const;
  void ApplyFloatRow(int y, const uint8_t* in, uint8_t* out, int width, int height, float s,
                     const PreparedLight* lights, int count, const float* material,
                     const float* specular) const;

  std::vector<std::unique_ptr<CReliefLightSource>> m_lights;
  const uint16_t* m_pHeightMap = nullptr;
  int m_nMapWidth = 0, m_nMapHeight = 0;
};

}  // namespace wyl
