#include "painting/thin_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "painting/color_helpers.h"
#include "painting/flow_ink_filters.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

// How clearly a place stands out as a line, in levels of the channel in
// which it stands out most: from kLineFrom it starts to take the picture's
// colour, from kLineTo it takes it in full. A sky's grain of a few levels
// stays below it; a tower's struts reach 10 to 40.
constexpr float kLineFrom = 8.0f, kLineTo = 24.0f;
// A place lies on a line where the line is at least this clear. A line runs
// on as far as more of the places within its reach along it lie on a line
// than of those beside it, across it: from kRunFrom more it starts to take
// the picture's colour, from kRunTo it takes it in full. In fur or grass
// the strands lie as thick across a strand as along it.
constexpr float kRunsOn = 0.3f, kRunFrom = 0.3f, kRunTo = 0.6f;

// A map's value at (x, y), the nearest place inside it for one outside.
float At(const std::vector<float>& map, int w, int h, int x, int y) {
  return map[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
}

// One of the picture's channels softened by a 1-2-1 kernel, `passes` times each way.
std::vector<float> Softened(std::vector<float> channel, int w, int h, int passes) {
  std::vector<float> across(channel.size());
  for (int t = 0; t < passes; ++t) {
    for (int y = 0; y < h; ++y) {
      const float* row = channel.data() + static_cast<size_t>(y) * w;
      float* out = across.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) out[x] = (row[std::max(0, x - 1)] + 2 * row[x] + row[std::min(w - 1, x + 1)]) / 4;
    }
    for (int y = 0; y < h; ++y) {
      const float* up = across.data() + static_cast<size_t>(std::max(0, y - 1)) * w;
      const float* mid = across.data() + static_cast<size_t>(y) * w;
      const float* down = across.data() + static_cast<size_t>(std::min(h - 1, y + 1)) * w;
      float* out = channel.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) out[x] = (up[x] + 2 * mid[x] + down[x]) / 4;
    }
  }
  return channel;
}

// Keeps of each line only as much as it runs on straight and alone: the
// share of the places up to `reach` pixels each way along it that lie on a
// line too, less the share of those beside it (beyond its own width, as far
// each way across it). The way a line runs comes from the lines' map itself
// (its gradients' structure, softened over a few line widths), so a
// slanting strut is followed at its own slant.
void KeepTheLinesThatRunOn(std::vector<float>& take, int w, int h, int r, int reach) {
  const size_t n = take.size();
  std::vector<float> xx(n), xy(n), yy(n);
  const auto at = [&](int x, int y) { return At(take, w, h, x, y); };
  parallel_for(0, h, [&](int64_t line) {
    const int y = static_cast<int>(line);
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const float gx = (at(x + 1, y) - at(x - 1, y)) / 2, gy = (at(x, y + 1) - at(x, y - 1)) / 2;
      xx[i] = gx * gx;
      xy[i] = gx * gy;
      yy[i] = gy * gy;
    }
  });
  xx = Softened(std::move(xx), w, h, 3 * r);
  xy = Softened(std::move(xy), w, h, 3 * r);
  yy = Softened(std::move(yy), w, h, 3 * r);
  // The gradients cross the line: it runs at right angles to them.
  std::vector<float> across(n);
  for (size_t i = 0; i < n; ++i) across[i] = 0.5f * std::atan2(2 * xy[i], xx[i] - yy[i]);
  std::vector<float> runs(n, 0.0f);
  parallel_for(0, h, [&](int64_t line) {
    const int y = static_cast<int>(line);
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      if (take[i] <= 0.0f) continue;
      const float ux = -std::sin(across[i]), uy = std::cos(across[i]);
      const auto onLine = [&](float u, float v) { return Bilinear(take, w, h, u, v) > kRunsOn; };
      int along = 0, beside = 0;
      for (int s = 1; s <= reach; ++s)
        for (const int sign : {-1, 1}) {
          along += onLine(x + sign * s * ux, y + sign * s * uy);
          if (s > 2 * r) beside += onLine(x - sign * s * uy, y + sign * s * ux);
        }
      const int besides = 2 * std::max(0, reach - 2 * r);
      runs[i] = SmoothStep(kRunFrom, kRunTo,
                           along / (2.0f * reach) - (besides > 0 ? beside / static_cast<float>(besides) : 0.0f));
    }
  });
  for (size_t i = 0; i < n; ++i) take[i] *= runs[i];
}

}  // namespace

void DrawThinLines(const ThinLines& p) {
  if (!p.paint || p.width <= 0 || p.height <= 0 || !p.picture || p.pictureWidth < 3 || p.pictureHeight < 3 ||
      p.amount <= 0)
    return;
  const int pw = p.pictureWidth, ph = p.pictureHeight;
  const size_t n = static_cast<size_t>(pw) * ph;
  // A line's width grows with the picture: one pixel of the working size.
  const int r = std::max(1, static_cast<int>(std::lround(std::max(pw, ph) / 800.0)));
  // Each of the picture's channels on its own: a tower's brown struts can be
  // as light as the dusk sky behind them and stand out only in their colour.
  std::vector<float> soft[3];
  for (int ch = 0; ch < 3; ++ch) {
    std::vector<float> channel(n);
    for (size_t i = 0; i < n; ++i) channel[i] = static_cast<float>((p.picture[i] >> (8 * ch)) & 0xFF);
    soft[ch] = Softened(std::move(channel), pw, ph, r);
  }
  // A line is lighter (or darker) than the picture on both of its sides, and
  // about as light as the picture along it: the place against its two
  // neighbours a line's width away in each of four directions, less the
  // same across that direction. The two sides of an edge between a light and
  // a dark place, and a small round light, do not count. The channel in
  // which the line stands out most decides.
  const float most = std::min(100, p.amount) / 100.0f;
  const int d = 2 * r;
  const int dx[4] = {d, 0, r + 1, r + 1}, dy[4] = {0, d, r + 1, -r - 1};
  std::vector<float> take(n, 0.0f);
  const auto at = [&](const std::vector<float>& s, int x, int y) { return At(s, pw, ph, x, y); };
  parallel_for(0, ph, [&](int64_t line) {
    const int y = static_cast<int>(line);
    for (int x = 0; x < pw; ++x) {
      const size_t i = static_cast<size_t>(y) * pw + x;
      float clear = 0;
      for (const std::vector<float>& s : soft) {
        const float c = s[i];
        float against[4];
        for (int k = 0; k < 4; ++k) {
          const float a = at(s, x - dx[k], y - dy[k]), b = at(s, x + dx[k], y + dy[k]);
          against[k] = std::max(std::min(c - a, c - b), std::min(a - c, b - c));
        }
        // Directions 0 and 1 cross each other, and so do 2 and 3.
        for (int k = 0; k < 4; ++k) clear = std::max(clear, against[k] - std::max(0.0f, against[k ^ 1]));
      }
      float w = SmoothStep(kLineFrom, kLineTo, clear);
      if (p.faces) w *= 1.0f - std::clamp(p.faces[i], 0.0f, 1.0f);
      take[i] = w;
    }
  });
  // The reach grows with the picture, as a line's width does.
  if (p.reach > 0)
    KeepTheLinesThatRunOn(take, pw, ph, r,
                          std::max(1, static_cast<int>(std::lround(std::min(100, p.reach) * std::max(pw, ph) / 800.0))));
  for (float& w : take) w *= most;
  const float sx = static_cast<float>(pw) / p.width, sy = static_cast<float>(ph) / p.height;
  parallel_for(0, p.height, [&](int64_t line) {
    const int32_t y = static_cast<int32_t>(line);
    const float v = (y + 0.5f) * sy - 0.5f;
    const int py = std::clamp(static_cast<int>(v + 0.5f), 0, ph - 1);
    uint32_t* row = p.paint + static_cast<size_t>(y) * p.width;
    for (int32_t x = 0; x < p.width; ++x) {
      const float u = (x + 0.5f) * sx - 0.5f;
      const float w = Bilinear(take, pw, ph, u, v);
      if (w <= 0.002f) continue;
      // The line's colour: the picture's nearest place, or (smooth) the four
      // places around, each by how much of it is line, a little softer, in
      // its channels red, green, blue.
      float c[3];
      if (p.smooth) {
        const float cu = std::clamp(u, 0.0f, pw - 1.0f), cv = std::clamp(v, 0.0f, ph - 1.0f);
        const int x0 = std::min(static_cast<int>(cu), pw - 1), x1 = std::min(x0 + 1, pw - 1);
        const int y0 = std::min(static_cast<int>(cv), ph - 1), y1 = std::min(y0 + 1, ph - 1);
        const float fx = cu - x0, fy = cv - y0;
        const size_t at[4] = {static_cast<size_t>(y0) * pw + x0, static_cast<size_t>(y0) * pw + x1,
                              static_cast<size_t>(y1) * pw + x0, static_cast<size_t>(y1) * pw + x1};
        const float near[4] = {(1 - fx) * (1 - fy) * take[at[0]], fx * (1 - fy) * take[at[1]],
                               (1 - fx) * fy * take[at[2]], fx * fy * take[at[3]]};
        const float sum = near[0] + near[1] + near[2] + near[3];
        if (sum <= 0.0f) continue;
        for (int ch = 0; ch < 3; ++ch) {
          c[ch] = 0.0f;
          for (int k = 0; k < 4; ++k) c[ch] += near[k] * static_cast<float>((p.picture[at[k]] >> (8 * ch)) & 0xFF);
          c[ch] /= sum;
        }
      } else {
        const int px = std::clamp(static_cast<int>(u + 0.5f), 0, pw - 1);
        const uint32_t nearest = p.picture[static_cast<size_t>(py) * pw + px];
        for (int ch = 0; ch < 3; ++ch) c[ch] = static_cast<float>((nearest >> (8 * ch)) & 0xFF);
      }
      const uint32_t q = row[x];
      const auto mix = [w](uint32_t paint, float to) {
        const float from = static_cast<float>(paint & 0xFF);
        return static_cast<uint32_t>(std::clamp(static_cast<int>(from + (to - from) * w + 0.5f), 0, 255));
      };
      // The paint holds red in its third byte.
      row[x] = (q & 0xFF000000u) | mix(q >> 16, c[0]) << 16 | mix(q >> 8, c[1]) << 8 | mix(q, c[2]);
    }
  });
}

}  // namespace wyl
