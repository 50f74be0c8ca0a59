// CHueStretch: stretches or compresses the hues of a picture around a centre
// hue, blending the last part of the hue circle toward the remapped colour of
// hue 0 so that no seam shows; its 28-byte record lives inside the template
// settings record. Also the flat-hue posterize effect.
#pragma once

#include <cstdint>

namespace wyl {

class Archive;

class CHueStretch {
 public:
  CHueStretch() = default;
  virtual ~CHueStretch() = default;

  void Reset();
  // Stores or loads the record: int32 enabled, int32 centre, double factor,
  // double width, int32 reserved. A record with a factor or width that is
  // not a finite number raises ArchiveError and leaves the settings as they
  // were.
  void Serialize(Archive& ar);
  void Apply(uint8_t* rgb, int width, int height) const;
  void DrawHueWheel(uint8_t* rgb, int width, int height) const;
  static void PosterizeByHue(uint8_t* rgb, int width, int height);

  static void RGBToHSV(int r, int g, int b, double& h, double& s, double& v);
  static void HSVToRGB(double h, double s, double v, int& r, int& g, int& b);
  // Brings a remapped hue back into the circle (not above 360 when
  // `limitTop` is set, as Apply does).
  static double Wrap(double x, bool limitTop);

  int m_bEnabled = 1;
  double m_dFactor = 1.0;
  int m_nCentre = 45;
  double m_dWidth = 0.15;
};

}  // namespace wyl
