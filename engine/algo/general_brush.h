// The brush of the Mask node: its settings and the square 8-bit brush mask it
// builds, a round dab with a soft rim or, when a brush image is set, that
// image resampled to the brush size (bilinear, the engine's own arithmetic)
// and softened.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/quick_bitmap8.h"

namespace wyl::engine {

class CGeneralBrush {
 public:
  CGeneralBrush() = default;
  virtual ~CGeneralBrush() = default;
  CGeneralBrush(const CGeneralBrush&) = delete;
  CGeneralBrush& operator=(const CGeneralBrush&) = delete;

  void SetOpacity(int percent) { m_nOpacity = percent; }
  void SetDiameter(int diameter) { m_nDiameter = diameter; }
  void SetSoftness(double softness) { m_dSoftness = softness; }
  // A host that offers image brushes fills the image and sets the flag; the
  // engine itself never does, so the Mask node builds round dabs.
  void SetImageFlag(int on) { m_bImage = on; }
  CQuickBitmap8& GetBrushImage() { return m_image; }

  // BuildFromImage when the image flag is set, else BuildRound.
  void Build();
  // BuildRound, whatever the flag.
  void Reset() { BuildRound(); }
  // A (2r + 1)-pixel square dab, r = the diameter value: opaque within
  // diameter - softness% of it, a smoothstep fall-off to 0 at the diameter,
  // scaled by the opacity.
  void BuildRound();
  // The brush image resampled to diameter x diameter, blurred with
  // softness / 4 and stretched to 0..255; no opacity on this path.
  void BuildFromImage();

  const uint8_t* GetMask() const { return m_mask.empty() ? nullptr : m_mask.data(); }
  int GetSize() const { return m_nSize; }
  int GetDiameter() const { return m_nDiameter; }
  double GetSoftness() const { return m_dSoftness; }
  int GetOpacity() const { return m_nOpacity; }

 private:
  std::vector<uint8_t> m_mask;
  int m_nSize = 80;
  int m_nDiameter = 80;
  double m_dSoftness = 0.0;
  int m_nOpacity = 100;
  int m_bImage = 0;
  CQuickBitmap8 m_image;
};

// One-byte resampling with the engine's bilinear two-pass resampler.
// Returns dst, or null when the resampler stopped.
uint8_t* ScaleBytesBilinear(const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst, int dstWidth,
                            int dstHeight);

}  // namespace wyl::engine
