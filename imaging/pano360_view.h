// CPano360View: the windowless core of the 360 panorama window. It projects
// an equirectangular panorama (360 degrees wide) into a perspective view in
// fixed-point arithmetic with lookup tables, so that a whole view can be
// recomputed for every mouse move: nearest sampling while dragging (mode 6),
// bilinear at rest (mode 5). Angles in the fixed-point code are radians
// x 2^19; the longitude and latitude products are taken in 64 bits, so
// panoramas of 8192 pixels and wider project correctly.
//
// Both pictures are 32-bit (4 bytes a pixel) buffers of bytes-per-line
// width x 4 that the caller owns, walked in memory order.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

class CPano360View {
 public:
  static constexpr int kModeBilinear = 5;
  static constexpr int kModeNearest = 6;

  CPano360View();

  // The panorama and the view buffers (not owned); resets hfov 110, yaw and
  // pitch 0.
  void SetPanorama(const uint8_t* pixels, int width, int height);
  void SetView(uint8_t* pixels, int width, int height);

  // Projects the panorama into the view with the current yaw, pitch and hfov.
  void ExtractView(int mode);

  // Mouse: a drag offset from the press point (press minus current, screen
  // pixels) turns the view by offset / 20 degrees; the wheel zooms.
  void TurnBy(int dx_from_press, int dy_from_press);
  void Wheel(int delta);

  double m_dHfov = 110.0, m_dYaw = 0.0, m_dPitch = 0.0, m_dRoll = 0.0;

  // The fixed-point helpers, exposed for their tables' edge values.
  int32_t FixedAtan2(int64_t a, int64_t b) const;
  int64_t FixedHypot(int64_t a, int64_t b) const;
  const std::vector<int32_t>& AtanTable() const { return m_Atan; }
  const std::vector<int32_t>& SqrtTable() const { return m_Sqrt; }
  // Rz(roll) x Rx(pitch) x Ry(yaw), row-major.
  static void RotationMatrix(double yaw_deg, double pitch_deg, double roll_deg, double m[9]);

 private:
  void ExtractViewPixels(int mode, const int32_t M[9], int64_t d, int64_t s);

  std::vector<int32_t> m_Atan, m_Sqrt, m_Weight;
  const uint8_t* m_pPano = nullptr;
  int m_nPanoW = 0, m_nPanoH = 0;
  uint8_t* m_pView = nullptr;
  int m_nViewW = 0, m_nViewH = 0;
};

}  // namespace wyl
