// The flow-ink engine: analysis at working size, base gamma and the edge
// layer. All maps live for one call.
#include "painting/flow_ink_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "painting/flow_ink_filters.h"
#include "painting/flow_ink_sketch.h"

namespace wyl {

namespace {

constexpr float kPi = 3.14159265358979f;

inline float Channel(uint32_t px, int c) { return static_cast<float>((px >> (8 * c)) & 0xFF); }

// Turns smoothed doubled-angle vectors into unit tangents with valid flags.
void FinishField(const std::vector<float>& vx, const std::vector<float>& vy, FlowInkField& f) {
  const size_t n = vx.size();
  f.tx.resize(n);
  f.ty.resize(n);
  f.valid.resize(n);
  for (size_t i = 0; i < n; ++i) {
    if (std::sqrt(vx[i] * vx[i] + vy[i] * vy[i]) < 0.02f) {
      f.tx[i] = 1.0f;
      f.ty[i] = 0.0f;
      f.valid[i] = 0;
    } else {
      const float psi = std::atan2(vy[i], vx[i]);
      f.tx[i] = std::cos(psi / 2.0f);
      f.ty[i] = -std::sin(psi / 2.0f);
      f.valid[i] = 1;
    }
  }
}

}  // namespace

void FlowInkWorkingSize(int width, int height, int workSize, int& ws, int& hs) {
  const int M = std::max(width, height);
  const double s = M > workSize ? static_cast<double>(workSize) / M : 1.0;
  ws = ClampInt(static_cast<int>(width * s + 0.5), 8, width);
  hs = ClampInt(static_cast<int>(height * s + 0.5), 8, height);
}

bool AnalyzeFlowInk(const uint32_t* px, int width, int height, const FlowInkParams& p,
                    FlowInkAnalysis& a, const StopCheck& stop) {
  if (!px || width < 8 || height < 8 || p.inkLevel <= 0) return false;
  a = FlowInkAnalysis{};
  a.stop = stop;
  a.width = width;
  a.height = height;
  FlowInkWorkingSize(width, height, p.workSize, a.ws, a.hs);
  {
    const int M = std::max(width, height);
    a.scale = M > p.workSize ? static_cast<float>(p.workSize) / M : 1.0f;
  }
  const int ws = a.ws, hs = a.hs;
  const size_t n = static_cast<size_t>(ws) * hs;
  const float rx = static_cast<float>(width) / ws, ry = static_cast<float>(height) / hs;
  std::vector<float> scratch;

  // Luminance, bilinear from the mean of the three channels.
  a.L.resize(n);
  if (a.Stopped()) return false;
  for (int y = 0; y < hs; ++y) {
    const float v = (y + 0.5f) * ry - 0.5f;
    const int r = ClampInt(static_cast<int>(v), 0, height - 2);
    const float fy = ClampFloat(v - r, 0.0f, 1.0f);
    const uint32_t* row0 = px + static_cast<size_t>(r) * width;
    const uint32_t* row1 = row0 + width;
    for (int x = 0; x < ws; ++x) {
      const float u = (x + 0.5f) * rx - 0.5f;
      const int c = ClampInt(static_cast<int>(u), 0, width - 2);
      const float fx = ClampFloat(u - c, 0.0f, 1.0f);
      auto lum = [](uint32_t q) { return (Channel(q, 0) + Channel(q, 1) + Channel(q, 2)) / 3.0f; };
      const float top = lum(row0[c]) * (1 - fx) + lum(row0[c + 1]) * fx;
      const float bot = lum(row1[c]) * (1 - fx) + lum(row1[c + 1]) * fx;
      a.L[static_cast<size_t>(y) * ws + x] = top * (1 - fy) + bot * fy;
    }
  }

  // Colour planes for colour ink.
  if (p.edgeInk == 2 || p.lineInk == 2) {
    for (auto& plane : a.C) plane.resize(n);
    for (int y = 0; y < hs; ++y) {
      const int r = ClampInt(static_cast<int>((y + 0.5f) * ry), 0, height - 1);
      for (int x = 0; x < ws; ++x) {
        const int c = ClampInt(static_cast<int>((x + 0.5f) * rx), 0, width - 1);
        const uint32_t q = px[static_cast<size_t>(r) * width + c];
        for (int k = 0; k < 3; ++k) a.C[k][static_cast<size_t>(y) * ws + x] = Channel(q, k);
      }
    }
    const int radius = ws < 216 ? 8 : ws / 24;
    for (int pass = 0; pass < 2; ++pass)
      for (auto& plane : a.C) BoxBlurFloat(plane.data(), ws, hs, radius, scratch);
  }

  BoxBlurFloat(a.L.data(), ws, hs, 1, scratch);
  BoxBlurFloat(a.L.data(), ws, hs, 1, scratch);

  // Structure tensor (unsmoothed) to a doubled-angle orientation vector.
  std::vector<float> ox(n), oy(n);
  const float* L = a.L.data();
  if (a.Stopped()) return false;
  for (int y = 0; y < hs; ++y) {
    const int ym = std::max(0, y - 1), yp = std::min(hs - 1, y + 1);
    for (int x = 0; x < ws; ++x) {
      const int xm = std::max(0, x - 1), xp = std::min(ws - 1, x + 1);
      auto at = [&](int yy, int xx) { return L[static_cast<size_t>(yy) * ws + xx]; };
      const float gx = (at(ym, xp) - at(ym, xm)) + 2 * (at(y, xp) - at(y, xm)) + (at(yp, xp) - at(yp, xm));
      const float gy = (at(yp, xm) + 2 * at(yp, x) + at(yp, xp)) - (at(ym, xm) + 2 * at(ym, x) + at(ym, xp));
      const float jxx = gx * gx, jxy = gx * gy, jyy = gy * gy;
      const float phi = std::atan2(2 * jxy, jxx - jyy);
      const float tr = jxx + jyy;
      const float k = tr > 25.0f
                          ? std::sqrt((jxx - jyy) * (jxx - jyy) + 4 * jxy * jxy) / (tr + 1e-9f)
                          : 0.0f;
      const size_t i = static_cast<size_t>(y) * ws + x;
      ox[i] = k * std::cos(kPi - phi);
      oy[i] = k * std::sin(kPi - phi);
    }
  }
  {
    std::vector<float> vx = ox, vy = oy;
    for (int pass = 0; pass < 2; ++pass) {
      BoxBlurFloat(vx.data(), ws, hs, 4, scratch);
      BoxBlurFloat(vy.data(), ws, hs, 4, scratch);
    }
    FinishField(vx, vy, a.edge);
  }
  {
    std::vector<float> vx = std::move(ox), vy = std::move(oy);
    const int r = 6 + static_cast<int>(24.0f * p.lineSmoothness);
    for (int pass = 0; pass < p.lineFieldPasses; ++pass) {
      BoxBlurFloat(vx.data(), ws, hs, r, scratch);
      BoxBlurFloat(vy.data(), ws, hs, r, scratch);
    }
    FinishField(vx, vy, a.flow);
  }

  // Difference of Gaussians across the edge.
  const int K = static_cast<int>(2.0f * p.dogSigmaSurround + 0.5f);
  std::vector<float> gc(K + 1), gs(K + 1);
  for (int k = 0; k <= K; ++k) {
    gc[k] = std::exp(-float(k * k) / (2 * p.dogSigmaCentre * p.dogSigmaCentre));
    gs[k] = std::exp(-float(k * k) / (2 * p.dogSigmaSurround * p.dogSigmaSurround));
  }
  std::vector<float> D(n);
  if (a.Stopped()) return false;
  for (int y = 0; y < hs; ++y)
    for (int x = 0; x < ws; ++x) {
      const size_t i = static_cast<size_t>(y) * ws + x;
      const float tx = a.edge.tx[i], ty = a.edge.ty[i];
      float sc = 0, wc = 0, ss = 0, wsum = 0;
      for (int k = -K; k <= K; ++k) {
        const int c = ClampInt(RoundInk(x - ty * k), 0, ws - 1);
        const int r = ClampInt(RoundInk(y + tx * k), 0, hs - 1);
        const float l = L[static_cast<size_t>(r) * ws + c];
        const int ak = std::abs(k);
        sc += gc[ak] * l;
        wc += gc[ak];
        ss += gs[ak] * l;
        wsum += gs[ak];
      }
      D[i] = sc / wc - p.surroundWeight * ss / wsum;
    }

  // Smoothing along the edge flow; the dark side of an edge gives E.
  const int Mf = static_cast<int>(2.0f * p.flowSigma + 0.5f);
  std::vector<float> gm(Mf + 1);
  for (int m = 0; m <= Mf; ++m) gm[m] = std::exp(-float(m * m) / (2 * p.flowSigma * p.flowSigma));
  a.E.assign(n, 0.0f);
  float maxE = 0.000001f;
  if (a.Stopped()) return false;
  for (int y = 0; y < hs; ++y)
    for (int x = 0; x < ws; ++x) {
      const size_t i = static_cast<size_t>(y) * ws + x;
      if (!a.edge.valid[i]) continue;
      float sum = gm[0] * D[i], weight = gm[0];
      for (int sgn = -1; sgn <= 1; sgn += 2) {
        float qx = static_cast<float>(x), qy = static_cast<float>(y);
        float dx = sgn * a.edge.tx[i], dy = sgn * a.edge.ty[i];
        for (int m = 1; m <= Mf; ++m) {
          qx += dx;
          qy += dy;
          const int c = RoundInk(qx), r = RoundInk(qy);
          if (c < 0 || c >= ws || r < 0 || r >= hs) break;
          const size_t j = static_cast<size_t>(r) * ws + c;
          sum += gm[m] * D[j];
          weight += gm[m];
          float tx = a.edge.tx[j], ty = a.edge.ty[j];
          if (tx * dx + ty * dy < 0) {
            tx = -tx;
            ty = -ty;
          }
          dx = tx;
          dy = ty;
        }
      }
      const float H = sum / weight;
      const float e = H < 0 ? -H : 0.0f;
      a.E[i] = e;
      maxE = std::max(maxE, e);
    }

  // Normalisation at the 99.5 % point of the positive responses.
  std::vector<uint32_t> bins(1024, 0);
  size_t positive = 0;
  if (a.Stopped()) return false;
  for (float e : a.E)
    if (e > 0) {
      ++positive;
      ++bins[ClampInt(static_cast<int>(e / maxE * 1023.0f), 0, 1023)];
    }
  float norm = maxE;
  if (positive > 100) {
    const size_t target = static_cast<size_t>(positive * 0.995);
    size_t acc = 0;
    int b = 0;
    for (; b < 1023; ++b) {
      acc += bins[b];
      if (acc >= target) break;
    }
    const float pct = (b + 1) * maxE / 1024.0f;
    norm = std::max(maxE * 0.05f, pct);
  }
  for (float& e : a.E) e = ClampFloat(e / norm, 0.0f, 1.0f);

  if (p.mode >= 1) {
    const float ex = std::max(0.05f, p.edgeExponent);
    a.S.resize(n);
    for (size_t i = 0; i < n; ++i) a.S[i] = std::pow(a.E[i], ex);
  }
  for (float& e : a.E) e = std::pow(e, p.lineExponent);
  return true;
}

void ApplyFlowInkBaseGamma(uint32_t* px, int width, int height, float gamma) {
  if (!px || !(gamma > 0.0f) || std::fabs(gamma - 1.0f) <= 0.001f) return;
  uint32_t table[256];
  const float inv = 1.0f / std::max(0.2f, gamma);
  for (int v = 0; v < 256; ++v)
    table[v] = static_cast<uint32_t>(std::pow(v / 255.0f, inv) * 255.0f + 0.5f);
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t q = px[i];
    px[i] = (q & 0xFF000000u) | (table[(q >> 16) & 0xFF] << 16) | (table[(q >> 8) & 0xFF] << 8) |
            table[q & 0xFF];
  }
}

void BuildFlowInkEdgeMask(const FlowInkAnalysis& a, const FlowInkParams& p,
                          std::vector<float>& me) {
  const int ws = a.ws, hs = a.hs;
  const size_t n = static_cast<size_t>(ws) * hs;
  const float cut = p.edgeCutoff, solid = std::max(cut + 0.01f, p.edgeSolid);
  me.resize(n);
  for (size_t i = 0; i < n; ++i) me[i] = ClampFloat((a.S[i] - cut) / (solid - cut), 0.0f, 1.0f);
  std::vector<float> scratch;

  if (p.sketchOvershoot > 0.001f) {
    // Sketch strokes drawn into a cleared mask; no thinning or widening.
    DrawFlowInkSketch(a, p, me);
  } else if (p.edgeThickness < 0.99f) {
    const std::vector<float> mc = me;
    for (int y = 0; y < hs; ++y)
      for (int x = 0; x < ws; ++x) {
        const size_t i = static_cast<size_t>(y) * ws + x;
        if (mc[i] <= 0.001f) continue;
        float nx = 1.0f, ny = 0.0f;
        if (a.flow.valid[i]) {
          nx = -a.flow.ty[i];
          ny = a.flow.tx[i];
        }
        const float s1 = Bilinear(mc, ws, hs, x + nx, y + ny);
        const float s2 = Bilinear(mc, ws, hs, x - nx, y - ny);
        if (mc[i] < s1 || mc[i] < s2) me[i] = 0.0f;
      }
    const float w = ClampFloat(p.edgeThickness, 0.0f, 1.0f);
    if (w > 0.01f)
      for (size_t i = 0; i < n; ++i) me[i] = me[i] + (mc[i] - me[i]) * w;
  } else if (p.edgeThickness > 1.01f) {
    const float r = ClampFloat(p.edgeThickness - 1.0f, 0.0f, 5.0f);
    const int ri = static_cast<int>(r);
    const float f = r - ri;
    std::vector<float> d1 = me;
    MaxFilterFloat(d1.data(), ws, hs, ri, scratch);
    if (f <= 0.01f) {
      me = std::move(d1);
    } else {
      std::vector<float> d2 = me;
      MaxFilterFloat(d2.data(), ws, hs, ri + 1, scratch);
      for (size_t i = 0; i < n; ++i) me[i] = d1[i] + (d2[i] - d1[i]) * f;
    }
  }
  if (p.edgeSoftness > 0.01f) {
    const int radius = ClampInt(static_cast<int>(std::min(1.0f, p.edgeSoftness) * 5.0f + 0.5f), 1, 5);
    BoxBlurFloat(me.data(), ws, hs, radius, scratch);
    BoxBlurFloat(me.data(), ws, hs, radius, scratch);
  }
}

void ComposeFlowInkEdges(uint32_t* px, const FlowInkAnalysis& a, const FlowInkParams& p,
                         const std::vector<float>& me) {
  const int W = a.width, H = a.height, ws = a.ws, hs = a.hs;
  const float strength = ClampFloat(p.edgeStrength, 0.0f, 1.0f);
  const bool colour = p.edgeInk == 2 && !a.C[0].empty();
  for (int y = 0; y < H; ++y) {
    if (a.Stopped()) return;
    const float v = (y + 0.5f) * hs / H - 0.5f;
    const int r = ClampInt(static_cast<int>(v), 0, hs - 2);
    const float fy = ClampFloat(v - r, 0.0f, 1.0f);
    for (int x = 0; x < W; ++x) {
      const float u = (x + 0.5f) * ws / W - 0.5f;
      const int c = ClampInt(static_cast<int>(u), 0, ws - 2);
      const float fx = ClampFloat(u - c, 0.0f, 1.0f);
      const size_t i0 = static_cast<size_t>(r) * ws + c, i1 = i0 + ws;
      const float m = (me[i0] * (1 - fx) + me[i0 + 1] * fx) * (1 - fy) +
                      (me[i1] * (1 - fx) + me[i1 + 1] * fx) * fy;
      float amt = m * strength;
      if (p.skyMask) amt *= 1.0f - SkyMaskAt(p, static_cast<float>(x) / W, static_cast<float>(y) / H);
      if (amt <= 0.004f) continue;
      uint32_t& q = px[static_cast<size_t>(y) * W + x];
      int ch[3] = {int(q & 0xFF), int((q >> 8) & 0xFF), int((q >> 16) & 0xFF)};
      if (colour) {
        const size_t j = static_cast<size_t>(ClampInt(RoundInk(v), 0, hs - 1)) * ws +
                         ClampInt(RoundInk(u), 0, ws - 1);
        const float col[3] = {a.C[0][j], a.C[1][j], a.C[2][j]};
        ApplyColorInk(ch, col, amt, p.colorBoost);
      } else if (p.edgeInk == 1) {
        for (int& k : ch) k = static_cast<int>(k + (255 - k) * amt + 0.5f);
      } else {
        for (int& k : ch) k = static_cast<int>(k * (1.0f - amt) + 0.5f);
      }
      for (int& k : ch) k = ClampInt(k, 0, 255);
      q = (q & 0xFF000000u) | (uint32_t(ch[2]) << 16) | (uint32_t(ch[1]) << 8) | uint32_t(ch[0]);
    }
  }
}

namespace {
struct LinePoint {
  float x, y, w;
};
}  // namespace

void ComposeFlowInkLines(uint32_t* px, const FlowInkAnalysis& a, const FlowInkParams& p) {
  const int ws = a.ws, hs = a.hs, W = a.width, H = a.height;
  const float dl = ClampFloat(p.lineDensity, 0.0f, 1.5f);
  const float ct = std::max(8.0f, std::min(95.0f, 76.0f - 60.0f * dl)) / 255.0f;
  const float leastLen = std::max(10.0f, std::min(1e9f, 38.0f - 24.0f * dl));
  int g = static_cast<int>(5.0f - 3.5f * dl);
  g = g < 2 ? 2 : std::min(g, 6);
  int kr = static_cast<int>(3.0f - 2.5f * dl);
  kr = kr < 1 ? 1 : std::min(kr, 3);
  const float maxTurn = std::cos(p.maxTurnDegrees * kPi / 180.0f);
  const float sp = ClampFloat(p.lineSpread, 0.0f, 1.0f);
  const bool spreading = sp > 0.001f;
  const int wideKr = static_cast<int>((1.0f - sp) * 12.0f + 0.5f) + kr + 6;
  const float leastSpreadWeight = 0.25f * sp + 0.2f;
  const float weakLevel = ct * 0.5f * (1.0f - sp);
  const float leastMean = 0.2f * (1.0f - sp);
  auto E = [&](int x, int y) { return a.E[static_cast<size_t>(y) * ws + x]; };
  auto idx = [ws](int x, int y) { return static_cast<size_t>(y) * ws + x; };

  // Seeds on the grid, strongest first.
  std::vector<std::pair<float, int>> seeds;
  for (int y = 1; y < hs - 1; y += g)
    for (int x = 1; x < ws - 1; x += g) {
      if (p.skyMask && SkyMaskAt(p, static_cast<float>(x) / ws, static_cast<float>(y) / hs) > 0.5f) continue;
      const bool valid = a.flow.valid[idx(x, y)] != 0;
      const float e = E(x, y);
      if (spreading ? (e < ct || valid) : (e >= ct && valid)) seeds.push_back({-e, static_cast<int>(idx(x, y))});
    }
  std::sort(seeds.begin(), seeds.end());

  std::vector<uint8_t> occupied(static_cast<size_t>(ws) * hs, 0);
  std::vector<std::vector<LinePoint>> lines;
  std::vector<LinePoint> fwd, bwd;
  auto trace = [&](float sx, float sy, float dx, float dy, bool weakSeed, std::vector<LinePoint>& out) {
    out.clear();
    float x = sx, y = sy;
    int weakRun = 0;
    for (int k = 0; k < p.maxLinePoints; ++k) {
      const int qx = RoundInk(x), qy = RoundInk(y);
      if (qx < 1 || qx > ws - 2 || qy < 1 || qy > hs - 2) break;
      const float e = E(qx, qy);
      if (!weakSeed) {
        if (e < weakLevel) {
          if (++weakRun == 7) {
            out.resize(out.size() >= 6 ? out.size() - 6 : 0);
            break;
          }
        } else {
          weakRun = 0;
        }
      }
      const size_t i = idx(qx, qy);
      if (!a.flow.valid[i] && !weakSeed) break;
      float tx = a.flow.tx[i], ty = a.flow.ty[i];
      float d = tx * dx + ty * dy;
      if (d < 0) {
        tx = -tx;
        ty = -ty;
        d = -d;
      }
      if (d < maxTurn) break;
      out.push_back({x, y, e});
      dx = tx;
      dy = ty;
      x += p.lineStep * tx;
      y += p.lineStep * ty;
    }
  };
  for (const auto& seed : seeds) {
    if (a.Stopped()) return;
    const int si = seed.second;
    if (occupied[static_cast<size_t>(si)]) continue;
    const int sx = si % ws, sy = si / ws;
    const float se = E(sx, sy);
    const bool weakSeed = spreading && se < ct;
    const float tx = a.flow.tx[static_cast<size_t>(si)], ty = a.flow.ty[static_cast<size_t>(si)];
    trace(float(sx), float(sy), tx, ty, weakSeed, fwd);
    trace(float(sx), float(sy), -tx, -ty, weakSeed, bwd);
    std::vector<LinePoint> line(bwd.rbegin(), bwd.rend());
    line.push_back({float(sx), float(sy), se});
    line.insert(line.end(), fwd.begin(), fwd.end());
    const int n = static_cast<int>(line.size());
    if (n <= 2 || (n - 1) * p.lineStep < leastLen) continue;
    float mean = 0;
    for (const LinePoint& q : line) mean += q.w;
    mean /= n;
    if (!weakSeed && mean < leastMean) continue;
    const int half = weakSeed ? wideKr : kr;
    for (LinePoint& q : line) {
      q.w = 0.5f * q.w + 0.5f * mean;
      if (weakSeed) q.w = std::max(q.w, leastSpreadWeight);
      const int cx = RoundInk(q.x), cy = RoundInk(q.y);
      for (int yy = std::max(0, cy - half); yy <= std::min(hs - 1, cy + half); ++yy)
        for (int xx = std::max(0, cx - half); xx <= std::min(ws - 1, cx + half); ++xx) occupied[idx(xx, yy)] = 1;
    }
    lines.push_back(std::move(line));
  }
  if (lines.empty()) return;

  // Half-width in the doubled grid.
  const int M = std::max(W, H);
  int t;
  if (p.scaleLineWidth && p.lineThickness >= 0.0f) {
    t = ClampInt(static_cast<int>(M / 1600.0f * p.lineThickness * 2.0f + 0.5f), 0, 16);
  } else {
    t = static_cast<int>(p.lineThickness);
    if (p.lineThickness < 0.0f) t = std::min(M / 1600, 4);
    t *= 2;
  }
  const int R = t + 1;

  const bool colour = p.lineInk == 2 && !a.C[0].empty();
  std::vector<std::array<float, 3>> factors;
  if (colour)
    for (const auto& line : lines) {
      float m[3] = {0, 0, 0};
      for (const LinePoint& q : line) {
        const size_t j = idx(ClampInt(RoundInk(q.x), 0, ws - 1), ClampInt(RoundInk(q.y), 0, hs - 1));
        for (int k = 0; k < 3; ++k) m[k] += a.C[k][j];
      }
      std::array<float, 3> f;
      const float n = static_cast<float>(line.size());
      ColorInkFactors(m[0] / n, m[1] / n, m[2] / n, p.colorBoost, f.data());
      factors.push_back(f);
    }

  const int GW = 2 * W, GH = 2 * H;
  std::vector<float> grid(static_cast<size_t>(GW) * GH, 0.0f);
  std::vector<int32_t> owner;
  if (colour) owner.assign(grid.size(), -1);
  const float toGrid = 2.0f / a.scale;
  auto Lat = [&](float x, float y) {
    return a.L[idx(ClampInt(RoundInk(x), 0, ws - 1), ClampInt(RoundInk(y), 0, hs - 1))];
  };
  for (size_t j = 0; j < lines.size(); ++j) {
    const auto& line = lines[j];
    const int n = static_cast<int>(line.size());
    auto normal = [&](int i, float& ux, float& uy) {
      const LinePoint& a1 = line[std::min(i + 1, n - 1)];
      const LinePoint& a0 = line[std::max(i - 1, 0)];
      float dx = a1.x - a0.x, dy = a1.y - a0.y;
      float len = std::sqrt(dx * dx + dy * dy);
      if (len < 0.00001f) len = 1.0f;
      ux = -dy / len;
      uy = dx / len;
    };
    float side = 0;
    for (int i = 0; i < n; ++i) {
      float ux, uy;
      normal(i, ux, uy);
      side += Lat(line[i].x + 2.5f * ux, line[i].y + 2.5f * uy) - Lat(line[i].x - 2.5f * ux, line[i].y - 2.5f * uy);
    }
    const float sigma = side >= 0 ? 1.0f : -1.0f;
    const float T = std::min(std::max(n * p.lineTaper, 1.0f), n / 2.0f);
    for (int i = 0; i + 1 < n; ++i) {
      const float ends = static_cast<float>(std::min(i, n - 1 - i));
      float b = std::pow(ClampFloat(line[i].w, 0.0f, 1.0f), p.lineGamma) * (ends < T ? ends / T : 1.0f);
      if (b <= 0.01f) continue;
      float ux, uy;
      normal(i, ux, uy);
      const float x0 = (line[i].x + 1.5f * sigma * ux) * toGrid, y0 = (line[i].y + 1.5f * sigma * uy) * toGrid;
      const float x1 = (line[i + 1].x + 1.5f * sigma * ux) * toGrid, y1 = (line[i + 1].y + 1.5f * sigma * uy) * toGrid;
      const int D = static_cast<int>(std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)));
      for (int q = 0; q <= D + 1; ++q) {
        const float f = static_cast<float>(q) / (D + 1);
        const int cx = RoundInk(x0 + f * (x1 - x0)), cy = RoundInk(y0 + f * (y1 - y0));
        for (int oy = -R; oy <= R; ++oy) {
          const int yy = cy + oy;
          if (yy < 0 || yy >= GH) continue;
          for (int ox = -R; ox <= R; ++ox) {
            const int xx = cx + ox;
            if (xx < 0 || xx >= GW || ox * ox + oy * oy > R * R) continue;
            const size_t c = static_cast<size_t>(yy) * GW + xx;
            if (grid[c] < b) {
              grid[c] = b;
              if (colour) owner[c] = static_cast<int32_t>(j);
            }
          }
        }
      }
    }
  }

  const float opacity = p.lineStrength >= 0.0f ? std::min(1.0f, p.lineStrength)
                                               : std::min(1.0f, 0.25f * p.inkLevel + 0.15f);
  if (a.Stopped()) return;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const size_t c0 = static_cast<size_t>(2 * y) * GW + 2 * x, c2 = c0 + GW;
      const size_t cells[4] = {c0, c0 + 1, c2, c2 + 1};
      float v = 0;
      for (size_t c : cells) v += grid[c];
      v = ClampFloat(v * 0.25f * 1.25f, 0.0f, 1.0f);
      float amt = v;
      if (p.skyMask) amt *= 1.0f - SkyMaskAt(p, static_cast<float>(x) / W, static_cast<float>(y) / H);
      if (amt <= 0.003f) continue;
      amt *= opacity;
      uint32_t& q = px[static_cast<size_t>(y) * W + x];
      int ch[3] = {int(q & 0xFF), int((q >> 8) & 0xFF), int((q >> 16) & 0xFF)};
      if (colour) {
        int line = -1;
        float best = 0.0f;
        for (size_t c : cells)
          if (grid[c] > best) {
            best = grid[c];
            line = owner[c];
          }
        if (line < 0) continue;
        ApplyColorInkFactors(ch, factors[static_cast<size_t>(line)].data(), amt);
      } else if (p.lineInk == 1) {
        for (int& k : ch) k = static_cast<int>(k + (255 - k) * amt + 0.5f);
      } else {
        for (int& k : ch) k = static_cast<int>(k * (1.0f - amt) + 0.5f);
      }
      for (int& k : ch) k = ClampInt(k, 0, 255);
      q = (q & 0xFF000000u) | (uint32_t(ch[2]) << 16) | (uint32_t(ch[1]) << 8) | uint32_t(ch[0]);
    }
}

namespace {

// The engine's stages in place; false when a stop ended them (the buffer is
// then partly drawn unless a backup was given to put it back).
bool RunFlowInkStages(uint32_t* pixels, int width, int height, const FlowInkParams& p, const StopCheck& stop,
                      bool keepBackup) {
  FlowInkAnalysis a;
  if (!AnalyzeFlowInk(pixels, width, height, p, a, stop)) return !a.stopped;
  std::vector<uint32_t> backup;
  if (stop && keepBackup) backup.assign(pixels, pixels + static_cast<size_t>(width) * height);
  const auto stopped = [&] {
    if (!a.Stopped()) return false;
    std::copy(backup.begin(), backup.end(), pixels);
    return true;
  };
  if (p.baseGamma > 0.0f) ApplyFlowInkBaseGamma(pixels, width, height, p.baseGamma);
  if (stopped()) return false;
  if (p.mode >= 1) {
    std::vector<float> mask;
    BuildFlowInkEdgeMask(a, p, mask);
    if (stopped()) return false;
    ComposeFlowInkEdges(pixels, a, p, mask);
    if (stopped()) return false;
  }
  if (p.mode != 1) ComposeFlowInkLines(pixels, a, p);
  return !stopped();
}

}  // namespace

void FlowInkEngine(uint32_t* pixels, int width, int height, const FlowInkParams& p, const StopCheck& stop) {
  RunFlowInkStages(pixels, width, height, p, stop, true);
}

void ApplyFlowInkRGB(uint8_t* rgb, int width, int height, const FlowInkParams& p, const StopCheck& stop) {
  if (!rgb || width < 8 || height < 8) return;
  const size_t n = static_cast<size_t>(width) * height;
  std::vector<uint32_t> words(n);
  for (size_t i = 0; i < n; ++i)
    words[i] = 0xFF000000u | uint32_t(rgb[i * 3 + 2]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 |
               rgb[i * 3];
  // The stages work on the copy: a stop leaves the picture as it was.
  if (!RunFlowInkStages(words.data(), width, height, p, stop, false)) return;
  for (size_t i = 0; i < n; ++i) {
    rgb[i * 3] = static_cast<uint8_t>(words[i]);
    rgb[i * 3 + 1] = static_cast<uint8_t>(words[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(words[i] >> 16);
  }
}

}  // namespace wyl
