// Modulators, randomizers and bypass switches of a knob panel, and the
// colour conversions used when a modulator turns the hue of a colour element.
#include <algorithm>
#include <cmath>

#include "imaging/hue_stretch.h"
#include "painting/knob_panel.h"

namespace wyl {

// The same conversions as the hue stretch's (one definition of the colour maths).
void RGBToHSV(int r, int g, int b, double& hue, double& sat, double& val) {
  CHueStretch::RGBToHSV(r, g, b, hue, sat, val);
}

void HSVToRGB(double hue, double sat, double val, int& r, int& g, int& b) {
  CHueStretch::HSVToRGB(hue, sat, val, r, g, b);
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
