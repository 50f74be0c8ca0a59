#include "templates/brush_align.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace wyl {

namespace {
constexpr double kPi = 3.14159265358979323846;

void Centroid(const std::vector<uint8_t>& tile, int size, int threshold, float& cx, float& cy) {
  double sum = 0, sx = 0, sy = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int v = tile[(size_t(y) * size_t(size) + size_t(x)) * 3];
      if (v <= threshold) continue;
      sum += v;
      sx += double(v) * x;
      sy += double(v) * y;
    }
  }
  if (sum > 0) {
    cx = float(sx / sum);
    cy = float(sy / sum);
  } else {
    cx = cy = float(size / 2);
  }
}
}  // namespace

std::vector<uint8_t> CopySheetTile(const uint8_t* rgb, int sheetW, int sheetH, int tileSize, int k) {
  std::vector<uint8_t> out;
  if (!rgb || sheetW <= 0 || sheetH <= 0 || tileSize <= 0 || k < 0 || k >= kSheetTiles * kSheetTiles) return out;
  out.resize(size_t(tileSize) * size_t(tileSize) * 3);
  const int col = k % kSheetTiles, row = k / kSheetTiles;
  for (int i = 0; i < tileSize; ++i) {
    const int sy = std::min(tileSize * row + i, sheetH - 1);
    for (int j = 0; j < tileSize; ++j) {
      const int sx = std::min(tileSize * col + j, sheetW - 1);
      const uint8_t* src = rgb + (size_t(sy) * size_t(sheetW) + size_t(sx)) * 3;
      uint8_t* dst = out.data() + (size_t(i) * size_t(tileSize) + size_t(j)) * 3;
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
  return out;
}

std::vector<uint8_t> TileChannel0(const std::vector<uint8_t>& tileRgb) {
  std::vector<uint8_t> out(tileRgb.size() / 3);
  for (size_t i = 0; i < out.size(); ++i) out[i] = tileRgb[i * 3];
  return out;
}

void TileInkCentroid(const std::vector<uint8_t>& tileRgb, int tileSize, float& cx, float& cy) {
  int lo = 255, hi = 0;
  for (size_t i = 0; i < tileRgb.size(); i += 3) {
    lo = std::min<int>(lo, tileRgb[i]);
    hi = std::max<int>(hi, tileRgb[i]);
  }
  if (tileRgb.empty()) lo = hi = 0;
  Centroid(tileRgb, tileSize, int(double(hi - lo) * 0.6 + lo), cx, cy);
}

BrushAngleGuess GuessTileAngle(const std::vector<uint8_t>& tileRgb, int tileSize, float storedAngle, bool check) {
  BrushAngleGuess g;
  const size_t count = size_t(tileSize) * size_t(tileSize);
  if (tileSize <= 0 || tileRgb.size() < count * 3) return g;
  std::array<int, 256> hist{};
  int vmin = 255, vmax = 0;
  for (size_t i = 0; i < count; ++i) {
    const int v = tileRgb[i * 3];
    ++hist[size_t(v)];
    vmin = std::min(vmin, v);
    vmax = std::max(vmax, v);
  }
  const double limit = double(count) / 200.0;
  int low = vmin, high = vmax;
  double run = 0;
  for (int b = 0; b < 256; ++b) {
    run += hist[size_t(b)];
    if (run > limit) {
      low = b;
      break;
    }
  }
  run = 0;
  for (int b = 255; b >= 0; --b) {
    run += hist[size_t(b)];
    if (run > limit) {
      high = b;
      break;
    }
  }
  const int threshold = high > low ? int(double(high - low) * 0.6 + low) : low;
  Centroid(tileRgb, tileSize, threshold, g.cx, g.cy);
  double m = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  int n = 0;
  for (int y = 0; y < tileSize; ++y) {
    for (int x = 0; x < tileSize; ++x) {
      const int v = tileRgb[(size_t(y) * size_t(tileSize) + size_t(x)) * 3];
      if (v <= threshold) continue;
      ++n;
      m += v;
      sx += double(v) * x;
      sy += double(v) * y;
      sxx += double(v) * x * x;
      syy += double(v) * y * y;
      sxy += double(v) * x * y;
    }
  }
  if (m <= 0) {
    if (check) g.empty = n < double(count) / 2000.0;
    return g;
  }
  const double mx = sx / m, my = sy / m;
  const double vx = sxx / m - mx * mx, vy = syy / m - my * my, cov = sxy / m - mx * my;
  const double coherence = vx + vy > 0 ? std::sqrt(4 * cov * cov + (vx - vy) * (vx - vy)) / (vx + vy) : 0.0;
  if (check) {
    if (double(n) < double(count) / 2000.0) {
      g.empty = true;
      return g;
    }
    if (coherence < 0.1) {
      g.empty = false;
      return g;
    }
  }
  double theta = -std::atan2(2 * cov, vx - vy) / 2;
  if (theta < 0) theta += 2 * kPi;
  if (std::cos(theta - double(storedAngle)) < 0) {
    theta += kPi;
    if (theta >= 2 * kPi) theta -= 2 * kPi;
  }
  g.found = true;
  g.angle = float(theta);
  return g;
}

std::string BrushAnglesFileName(const std::string& templateName) {
  if (templateName.size() < 3) return "br7";
  return templateName.substr(0, templateName.size() - 3) + "br7";
}

std::string SweepPreviewDescription(int result, const SweepPreviewStats& stats, const SweepPreviewSettings& settings,
                                    bool sweepEnabled) {
  char buf[512];
  std::string text;
  if (result == 2) {
    std::snprintf(buf, sizeof buf,
                  "NOT stroke-like at this angle - the engine will STAMP this brush, not sweep it.\r\n"
                  "Inked span along the axis %d px, needs %d (Min Sweep Span).",
                  stats.inkedSpan, settings.minSpan);
    text = buf;
  } else if (result == 1) {
    text = "No ink in this tile.";
  } else {
    const char* gap = settings.chainGap < 0 ? " (overlapping)" : settings.chainGap == 0 ? " (joined)" : "";
    std::snprintf(buf, sizeof buf,
                  "Natural length %d px, half width %d px. Drawn at Max Length %d%% - the most stretched stroke this "
                  "template makes.\r\n%d link%s, Chain Gap %d%%%s",
                  int(stats.naturalLength + 0.5f), int(stats.halfWidth + 0.5f), settings.maxLength, stats.linksDrawn,
                  stats.linksDrawn == 1 ? "" : "s", settings.chainGap, gap);
    text = buf;
    if (settings.chain <= 0)
      text += " - Chain is 0, so nothing to space.";
    else if (settings.chain > 2)
      text += " - first 3 of the chain shown.";
  }
  if (!sweepEnabled) text += "\r\nSweep is OFF for this template - shown for reference only.";
  return text;
}

}  // namespace wyl
