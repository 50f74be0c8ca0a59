#include "tools/levels_values.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wyl {

void LevelsValues::SetChannel(int c, const LevelsChannel& v) {
  inBlack[c] = v.inBlack;
  inWhite[c] = v.inWhite;
  outBlack[c] = v.outBlack;
  outWhite[c] = v.outWhite;
  gamma[c] = v.gamma;
}

int LevelsChannelShownOnTab(int tab) {
  switch (tab) {
    case 0:
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    default: return -1;
  }
}

bool LevelsTabWritesChannel(int tab, int c) {
  if (tab == 0 || tab == 4) return true;
  return tab == c + 1;
}

void StoreLevelsFromTab(LevelsValues& v, int tab, const LevelsChannel& ch) {
  for (int c = 0; c < 3; ++c)
    if (LevelsTabWritesChannel(tab, c)) v.SetChannel(c, ch);
}

double LevelsGammaFromRatio(double ratio) { return ratio <= 0 ? 10.0 : 1.0 / ratio; }

double LevelsRatioFromGamma(double gamma) { return gamma <= 0 ? 10.0 : 1.0 / gamma; }

LevelsChannel ParseLevelsEdits(const std::string& inBlack, const std::string& gamma, const std::string& inWhite,
                               const std::string& outBlack, const std::string& outWhite) {
  LevelsChannel c;
  c.inBlack = std::atoi(inBlack.c_str());
  if (c.inBlack < 0) c.inBlack = 0;
  c.gamma = std::atof(gamma.c_str());
  c.inWhite = std::atoi(inWhite.c_str());
  if (c.inWhite > 255) c.inWhite = 255;
  c.outBlack = std::atoi(outBlack.c_str());
  if (c.outBlack < 0) c.outBlack = 0;
  c.outWhite = std::atoi(outWhite.c_str());
  if (c.outWhite > 255) c.outWhite = 255;
  return c;
}

std::string FormatLevelsGamma(double gamma) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2G", gamma);
  return buf;
}

void BuildLevelsTables(const LevelsValues& v, CLUTfunc& lut) {
  lut.ResetIdentity();
  for (int c = 0; c < 3; ++c) {
    const LevelsChannel ch = v.Channel(c);
    if (ch.IsNeutral()) continue;
    if (c == 0) lut.SetLevelsRed(ch.inBlack, ch.inWhite, ch.outBlack, ch.outWhite, ch.gamma);
    if (c == 1) lut.SetLevelsGreen(ch.inBlack, ch.inWhite, ch.outBlack, ch.outWhite, ch.gamma);
    if (c == 2) lut.SetLevelsBlue(ch.inBlack, ch.inWhite, ch.outBlack, ch.outWhite, ch.gamma);
  }
}

void ApplyLevelsPreview(const CLUTfunc& lut, const uint8_t* source, uint8_t* preview, int width, int height) {
  if (!source || !preview || width <= 0 || height <= 0) return;
  std::memcpy(preview, source, size_t(width) * size_t(height) * 4);
  lut.ApplyBGRA(preview, width, height);
}

void ApplyLevelsPick(LevelsValues& v, int mode, Colorref sample) {
  const int rgb[3] = {GetRValue(sample), GetGValue(sample), GetBValue(sample)};
  for (int c = 0; c < 3; ++c) {
    if (mode == 1) v.inBlack[c] = rgb[c];
    if (mode == 2) v.inWhite[c] = rgb[c];
  }
  for (int c = 0; c < 3; ++c)
    if (v.inWhite[c] < v.inBlack[c]) v.inBlack[c] = v.inWhite[c] - 1;
}

Colorref AverageLevelsPatch(const uint8_t* patch) {
  if (!patch) return 0;
  int sum[3] = {0, 0, 0};
  for (int y = 4; y <= 6; ++y)
    for (int x = 4; x <= 6; ++x) {
      const uint8_t* p = patch + (size_t(y) * 10 + size_t(x)) * 4;
      sum[0] += p[2];
      sum[1] += p[1];
      sum[2] += p[0];
    }
  return RGB(sum[0] / 9, sum[1] / 9, sum[2] / 9);
}

}  // namespace wyl
