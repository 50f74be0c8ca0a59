// Colour rules, value texts and element sizes of the knob panel.
#include "painting/knob_panel_look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wyl {

namespace {

int Mix(int a, int b, double t) {
  int v = static_cast<int>(b * (1.0 - t) + a * t);
  return std::clamp(v, 0, 255);
}

int Grey(Colorref c) { return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3; }

int MulDivRound(int a, int b, int c) { return (a * b + c / 2) / c; }

}  // namespace

Colorref BlendColors(Colorref a, Colorref b, double t) {
  return RGB(Mix(GetRValue(a), GetRValue(b), t), Mix(GetGValue(a), GetGValue(b), t),
             Mix(GetBValue(a), GetBValue(b), t));
}

Colorref DisabledColor(Colorref c) {
  const int g = Grey(c);
  const int rg = (80 * g + 6475) >> 8;
  return RGB(rg, rg, (80 * g + 6650) >> 8);
}

Colorref BypassTint(Colorref c) {
  const int g = Grey(c);
  return RGB((128 * g + 15494) >> 8, (128 * g + 19812) >> 8, (128 * g + 31877) >> 8);
}

Colorref LightenColor(Colorref c, int n) {
  auto up = [&](int x) { return std::clamp(x + MulDivRound(255 - x, n, 255), 0, 255); };
  return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

double LogPosition(double p) { return std::log10(p * 9.9 + 0.1) * 0.5 + 0.5; }

double LogValue(double f) {
  double power = std::floor(std::pow(10.0, (f - 0.5) * 2.0) * 100.0 + 0.5) / 100.0;
  return std::clamp((power - 0.1) / 9.9, 0.0, 1.0);
}

std::string KnobValueText(CKnobItem& item) {
  const double v = item.m_fMin + (static_cast<double>(item.m_fMax) - item.m_fMin) * item.GetPosition();
  char buf[64];
  if (item.m_nIntegral == 1 || item.m_fMax >= 100.0f)
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::trunc(v)));
  else
    std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string GlobModCaption(CKnobItem& item) {
  std::string caption = item.m_sShortLabel + " " + KnobValueText(item);
  if (item.m_sShortLabel.find('%') != std::string::npos) {
    caption.erase(std::remove(caption.begin(), caption.end(), '%'), caption.end());
    caption += " %";
  }
  return caption;
}

int LevelWidth(const CKnobItem& item, int unit) {
  const double span = static_cast<double>(item.m_fMax) - item.m_fMin + 1.0;
  const int n = std::max(1, std::isfinite(span) && span < 1e6 ? static_cast<int>(span) : 1);
  const int inner = 10 * unit - 12;
  return inner - (inner % n) + 12;
}

bool SetKnobSize(CKnobItem& item, int unit) {
  const int bar = static_cast<int>(2.2 * unit);
  switch (item.Type()) {
    case KnobType::Slider:
    case KnobType::SliderLog:
    case KnobType::Effect:
    case KnobType::Palette:
    case KnobType::GlobMod: item.m_nWidth = 10 * unit, item.m_nHeight = bar; return true;
    case KnobType::Knob: item.m_nWidth = 4 * unit, item.m_nHeight = 5 * unit; return true;
    case KnobType::Switch:
    case KnobType::Bypass:
    case KnobType::Color: item.m_nWidth = 4 * unit, item.m_nHeight = bar; return true;
    case KnobType::Level:
    case KnobType::Selector: item.m_nWidth = LevelWidth(item, unit), item.m_nHeight = bar; return true;
    case KnobType::Monitor: item.m_nWidth = unit / 2 + 200, item.m_nHeight = unit + unit / 2 + 200; return true;
    case KnobType::MainMonitor:
      item.m_nWidth = unit / 2 + 300, item.m_nHeight = unit + unit / 2 + 300;
      return true;
    case KnobType::Mod:
    case KnobType::Rnd: item.m_nWidth = 10 * unit, item.m_nHeight = static_cast<int>(3.4 * unit); return true;
    default: return false;
  }
}

KnobRangeProps ReadRangeProps(const CKnobItem& item) {
  KnobRangeProps p;
  p.label = item.m_sShortLabel;
  p.itemName = item.m_sLongLabel;
  p.minimum = item.m_fMin;
  p.maximum = item.m_fMax;
  p.back = item.m_crBack;
  p.fore = item.m_crFore;
  p.text = item.m_crText;
  return p;
}

bool ApplyRangeProps(CKnobItem& item, const KnobRangeProps& p) {
  if (!std::isfinite(p.minimum) || !std::isfinite(p.maximum) || p.minimum > p.maximum ||
      std::fabs(p.minimum) > 1e9 || std::fabs(p.maximum) > 1e9)
    return false;
  item.m_sShortLabel = p.label;
  item.m_crBack = p.back;
  item.m_crFore = p.fore;
  item.m_crText = p.text;
  item.m_fMax = static_cast<float>(p.maximum);
  item.m_fMin = static_cast<float>(p.minimum);
  return true;
}

KnobTextProps ReadTextProps(const CKnobItem& item) {
  KnobTextProps p;
  p.text = item.m_sShortLabel;
  p.multiplier = static_cast<float>(static_cast<int>(item.m_fValue * 100.0f) / 100.0);
  p.back = item.m_crBack;
  p.text_color = item.m_crText;
  return p;
}

void ApplyTextProps(CKnobItem& item, const KnobTextProps& p) {
  item.m_sShortLabel = p.text;
  item.m_crBack = p.back;
  item.m_crText = p.text_color;
  float m = std::isfinite(p.multiplier) ? p.multiplier : 1.0f;
  m = std::clamp(m, -1e6f, 1e6f);
  m = static_cast<float>(static_cast<int>(m * 100.0f) / 100.0);
  if (m < 1.0f) m = 1.0f;
  if (m > item.m_fMax) m = item.m_fMax;
  item.m_fValue = m;
}

}  // namespace wyl
