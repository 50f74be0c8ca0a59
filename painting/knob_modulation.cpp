// Modulators, randomizers and bypass switches of a knob panel, and the
// colour conversions used when a modulator turns the hue of a colour element.
#include <algorithm>
#include <cmath>

#include "painting/knob_panel.h"

namespace wyl {

void RGBToHSV(int r, int g, int b, double& hue, double& sat, double& val) {
  double R = r / 255.0, G = g / 255.0, B = b / 255.0;
  double mx = std::max({R, G, B});
  double mn = std::min({R, G, B});
  double delta = mx - mn;
  val = mx;
  sat = mx != 0.0 ? delta / mx : 0.0;
  if (sat == 0.0) {
    hue = -1.0;
    return;
  }
  double cr = (mx - R) / delta, cg = (mx - G) / delta, cb = (mx - B) / delta;
  if (R == mx)
    hue = cb - cg;
  else if (G == mx)
    hue = 2.0 + cr - cb;
  else
    hue = 4.0 + cg - cr;
  hue *= 60.0;
  if (hue < 0.0) hue += 360.0;
}

void HSVToRGB(double hue, double sat, double val, int& r, int& g, int& b) {
  double R, G, B;
  if (hue == -1.0 || sat == 0.0) {
    R = G = B = val;
  } else {
    if (hue == 360.0) hue = 0.0;
    double h = hue / 60.0;
    int i = std::max(0, static_cast<int>(std::floor(h)));
    double f = h - i;
    double p = val * (1.0 - sat);
    double q = val * (1.0 - sat * f);
    double t = val * (1.0 - sat * (1.0 - f));
    switch (i) {
      case 1: R = q; G = val; B = p; break;
      case 2: R = p; G = val; B = t; break;
      case 3: R = p; G = q; B = val; break;
      case 4: R = t; G = p; B = val; break;
      case 5: R = val; G = p; B = q; break;
      default: R = val; G = t; B = p; break;
    }
  }
  r = static_cast<int>(std::floor(R * 255.0 + 0.5));
  g = static_cast<int>(std::floor(G * 255.0 + 0.5));
  b = static_cast<int>(std::floor(B * 255.0 + 0.5));
}

void CKnobPanel::ApplyModulation(double fraction, const std::string& key) {
  CKnobItem* it = FindByKey(key);
  if (!it) return;
  if (it->Type() == KnobType::Color) {
    double h, s, v;
    RGBToHSV(GetRValue(it->m_crFore), GetGValue(it->m_crFore), GetBValue(it->m_crFore), h, s, v);
    h = fraction * 360.0;  // a grey keeps its colour: its saturation is 0
    if (h > 360.0) h -= 360.0;
    int r, g, b;
    HSVToRGB(h, s, v, r, g, b);
    it->m_crFore = RGB(r, g, b);
    return;
  }
  it->SetPosition(fraction);
  if (it->Type() == KnobType::Bypass) SetBypass(it->m_fValue > 0.5f ? 1 : 0, it->m_sLink);
}

void CKnobPanel::SetBypass(int on, const std::string& key) {
  if (CKnobItem* it = FindByKey(key)) it->m_bBypassed = on;
}

void CKnobPanel::ModulateAll(double phase) {
  for (int i = 0; i < GetCount(); ++i) {
    CKnobItem* it = GetItem(i);
    if (it->Type() != KnobType::Mod || it->m_bBypassed) continue;
    double from = it->m_fMin, to = it->m_fMax;
    ApplyModulation((from + (to - from) * phase) / 100.0, it->m_sLink);
  }
}

void CKnobPanel::Randomize() {
  for (int i = 0; i < GetCount(); ++i) {
    CKnobItem* it = GetItem(i);
    if (it->Type() != KnobType::Rnd) continue;
    uint32_t r = NextRandom();  // drawn also when bypassed
    double u = std::clamp(r / 4294967295.0, 0.0, 1.0);
    if (it->m_bBypassed) continue;
    double from = it->m_fMin, to = it->m_fMax;
    ApplyModulation((from + (to - from) * u) / 100.0, it->m_sLink);
  }
}

}  // namespace wyl
