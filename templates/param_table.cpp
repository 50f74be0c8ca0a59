#include "templates/param_table.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "painting/advanced_switches.h"
#include "painting/brush_engine_params.h"

namespace wyl {

void ParamTable::AddEdit(const std::string& label, int* value, int min, int max, const std::string& hint, int def) {
  if (!value || max < min) return;
  m_rows.push_back({label, hint, value, min, max, def, 0});
}

void ParamTable::AddCheck(const std::string& label, int* value, const std::string& hint, int def) {
  if (!value) return;
  if (def != ParamEditRow::kNoDefault) def = def != 0 ? 1 : 0;
  m_rows.push_back({label, hint, value, 0, 1, def, 1});
}

bool ParamTable::HasDefaults() const {
  return std::any_of(m_rows.begin(), m_rows.end(), [](const ParamEditRow& r) { return r.m_nDefault != ParamEditRow::kNoDefault; });
}

std::string ParamHintText(const ParamEditRow& row) {
  if (row.m_bCheck) return row.m_sHint;
  std::string s = "(" + std::to_string(row.m_nMin) + "-" + std::to_string(row.m_nMax) + ")";
  if (!row.m_sHint.empty()) s += "  " + row.m_sHint;
  return s;
}

namespace {
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}
// Leading digits with an optional sign; no digits read as 0; far too long
// numbers stop at the int range.
long long LeadingNumber(const std::string& t) {
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  long long v = 0;
  for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
    v = v * 10 + (t[i] - '0');
    if (v > INT_MAX) v = INT_MAX + 1LL;
  }
  return neg ? -v : v;
}
}  // namespace

int ParamValueFromText(const ParamEditRow& row, const std::string& text, int current) {
  const std::string t = Trim(text);
  if (t.empty()) return current;
  return int(std::clamp<long long>(LeadingNumber(t), row.m_nMin, row.m_nMax));
}

bool ParamTextIsDefault(const ParamEditRow& row, const std::string& text) {
  if (row.m_bCheck || row.m_nDefault == ParamEditRow::kNoDefault) return false;
  const std::string t = Trim(text);
  const long long v = t.empty() ? (row.m_pValue ? *row.m_pValue : 0) : LeadingNumber(t);
  return v == row.m_nDefault;
}

ParamTable FlatBlendTable(CBrushEngineParams& p) {
  const CBrushEngineParams d;
  ParamTable t;
  t.m_sTitle = "Flat Area Blending";
  t.m_sHelpKey = "flat_blend";
  t.AddEdit("Strength", &p.m_nBlendStrength, 0, 100, "how hard the smear pulls", d.m_nBlendStrength);
  t.AddEdit("Smear Length", &p.m_nBlendLength, 10, 120, "px; short = dabbing, long = knife", d.m_nBlendLength);
  t.AddEdit("Edge Protect", &p.m_nBlendEdgeProtect, 0, 100, "higher = only the flattest areas", d.m_nBlendEdgeProtect);
  t.AddEdit("Coverage", &p.m_nBlendCover, 100, 500, "x100; low = distinct knife marks", d.m_nBlendCover);
  return t;
}

ParamTable PreBlendTable(CBrushEngineParams& p) {
  const CBrushEngineParams d;
  ParamTable t;
  t.m_sTitle = "Pre-Blend";
  t.m_sHelpKey = "pre_blend";
  t.AddEdit("Structure", &p.m_nPreBlendStructure, 1, 24, "how much texture to erase before asking", d.m_nPreBlendStructure);
  t.AddEdit("Strength", &p.m_nPreBlendStrength, 0, 100, "how hard the scrape pulls", d.m_nPreBlendStrength);
  t.AddEdit("Scrape Length", &p.m_nPreBlendLength, 4, 200, "x1000 of the long side", d.m_nPreBlendLength);
  t.AddEdit("Edge Protect", &p.m_nPreBlendEdge, 1, 255, "gradient counting as a real edge", d.m_nPreBlendEdge);
  t.AddEdit("Coverage", &p.m_nPreBlendCover, 10, 2000, "x100; low = distinct knife marks", d.m_nPreBlendCover);
  t.AddEdit("Busy Areas Only", &p.m_nPreBlendDetail, 0, 255, "0 = everywhere; >0 leaves smooth areas alone", d.m_nPreBlendDetail);
  t.AddCheck("Free Angles", &p.m_nPreBlendDir, "off = scrape along the image's own flow", d.m_nPreBlendDir);
  return t;
}

ParamTable VortexTable(CBrushEngineParams& p) {
  const CBrushEngineParams d;
  ParamTable t;
  t.m_sTitle = "Vortex Engine";
  t.m_sHelpKey = "vortex_engine";
  t.AddEdit("Vortex Size", &p.m_nSwirlRadius, 5, 80, "x100 of the long side; the vortex SIZE dial", d.m_nSwirlRadius);
  t.AddEdit("Spiral", &p.m_nSwirlSpiral, 5, 100, "hundredths; low = closed rings, 30 = open arms", d.m_nSwirlSpiral);
  t.AddEdit("Scatter", &p.m_nSwirlJitter, 10, 100, "x100; low reads as a repeating pattern", d.m_nSwirlJitter);
  t.AddEdit("Calm Centre", &p.m_nSwirlCore, 2, 60, "x100 of the size; raise if strokes fragment", d.m_nSwirlCore);
  t.AddEdit("Drift Strength", &p.m_nSwirlDriftW, 0, 200, "x100; the overall current through the swirls", d.m_nSwirlDriftW);
  t.AddEdit("Residual Outside Sky", &p.m_nSwirlResidual, 0, 100, "x100; 0 = spirals in the sky only, flow elsewhere",
            d.m_nSwirlResidual);
  t.AddCheck("Bake to Sweep: Whole Image", &p.m_nSwirlBake, "off = curved strokes swirl in the sky only", d.m_nSwirlBake);
  t.AddEdit("Drift Angle", &p.m_nSwirlDrift, -1, 360, "degrees; -1 = use the Feature Follow Angle", d.m_nSwirlDrift);
  t.AddEdit("Spin", &p.m_nSwirlSpin, 0, 2, "0 alternating (makes the bands), 1 CW, 2 CCW", d.m_nSwirlSpin);
  t.AddCheck("Compact Falloff", &p.m_nSwirlFalloff, "off = soft, long reach (gives the open bands)", d.m_nSwirlFalloff);
  t.AddEdit("Vortex Count", &p.m_nSwirlCount, 0, 200, "0 = derive from Vortex Size", d.m_nSwirlCount);
  t.AddEdit("Seed", &p.m_nSwirlSeed, 0, 999999, "0 (default) = new random sky each paint; a fixed seed repeats the same sky",
            d.m_nSwirlSeed);
  t.AddEdit("Field Map Size", &p.m_nSwirlMapSize, 128, 2048, "px long side of the field", d.m_nSwirlMapSize);
  t.AddCheck("Anchor to Lights", &p.m_nSwirlAnchor, "seat vortices on bright spots (night skies)", d.m_nSwirlAnchor);
  t.AddEdit("Anchored Count", &p.m_nSwirlAnchorN, 1, 20, "how many to place that way", d.m_nSwirlAnchorN);
  t.AddEdit("Flat Threshold", &p.m_nSwirlFlatThresh, 2, 80, "gradient below this counts as featureless", d.m_nSwirlFlatThresh);
  t.AddEdit("Flat Blur", &p.m_nSwirlFlatBlur, 0, 8, "so one edge pixel can't hole the sky", d.m_nSwirlFlatBlur);
  return t;
}

ParamTable SkyTable(CAdvancedSwitches& s) {
  const CAdvancedSwitches d;
  ParamTable t;
  t.m_sTitle = "Sky Vortex";
  t.m_sHelpKey = "sky_vortex";
  t.AddEdit("Sky Fill", &s.m_nSkyFill, 0, 100, "flood the sky with the palette's deep shade first", d.m_nSkyFill);
  t.AddEdit("Light Strokes %", &s.m_nSkyLightBias, 0, 100, "share of strokes that lighten; typically well above 50",
            d.m_nSkyLightBias);
  t.AddEdit("Pale Bands %", &s.m_nSkyPaleShare, 0, 90, "share of strokes in the palest shade; about 45 is typical",
            d.m_nSkyPaleShare);
  t.AddEdit("Pale Whiteness", &s.m_nSkyPaleLift, 0, 100, "0 = off; lifts a dark palette's pale shade toward white (~80)",
            d.m_nSkyPaleLift);
  t.AddEdit("Light Halos", &s.m_nSkyHalo, 0, 100, "x100; rings around anchored lights", d.m_nSkyHalo);
  t.AddCheck("Use Fixed Palette Hue", &s.m_nSkyPalMode, "off = derive the palette from this sky's own hue", d.m_nSkyPalMode);
  t.AddEdit("Palette Hue", &s.m_nSkyPalHue, 0, 360, "degrees; 220 deep blue, 45 gold, 280 violet", d.m_nSkyPalHue);
  t.AddEdit("Sky Detection", &s.m_nSkyGate, 0, 2, "0 grow from top, 1 all flat areas, 2 whole frame", d.m_nSkyGate);
  t.AddEdit("Sky Tolerance", &s.m_nSkyTol, 10, 255, "colour spread accepted while growing", d.m_nSkyTol);
  t.AddEdit("Horizon Feather", &s.m_nSkyFeather, 0, 10, "softness of the sky edge", d.m_nSkyFeather);
  return t;
}

}  // namespace wyl
