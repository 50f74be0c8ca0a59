// Curved sweep strokes: the brush-tip profile along its axis, the tip warped
// along a traced path into the scratch slot and stamped like a straight
// stroke, path colours, the curved-stroke driver with its scoring and chains,
// and the small map tests the stroke search shares.
#include <algorithm>
#include <memory>
#include <mutex>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/wyl_doc.h"
#include "painting/avx2_switch.h"
#include "painting/path_triangle.h"
#include "painting/stroke_score.h"
#include "painting/color_helpers.h"
#include "platform/core/crt_rand.h"
#include "platform/core/parallel.h"
#include "platform/core/safe_assert.h"

namespace wyl {

namespace {
constexpr float kPiF = 3.14159265f;
constexpr int kScratchSlot = 2555;
}  // namespace

const BrushTipProfile* CStrokeCanvas::AnalyzeBrushTip(int slot, float axisAngle) {
  if (IsImageSlotEmpty(slot)) return nullptr;
  const ImageSlot& s = m_imageSlots[slot];
  if (s.width < 4 || s.height < 4) return nullptr;
  std::unique_ptr<BrushTipProfile>& ref = m_brushProfiles[slot];
  if (ref && ref->generation == m_nBrushGeneration && ref->axisAngle == axisAngle && ref->slotWidth == s.width &&
      ref->slotHeight == s.height)
    return ref->firstBin >= 0 ? ref.get() : nullptr;
  if (!ref) ref = std::make_unique<BrushTipProfile>();
  BrushTipProfile& p = *ref;
  p.generation = m_nBrushGeneration;
  p.axisAngle = axisAngle;
  p.slotWidth = s.width;
  p.slotHeight = s.height;
  p.firstBin = p.lastBin = -1;
  const float c = std::cos(axisAngle), sn = std::sin(axisAngle);
  const float cx = s.width * 0.5f, cy = s.height * 0.5f;
  const float d = std::sqrt(static_cast<float>(s.width) * s.width + static_cast<float>(s.height) * s.height);
  p.centreBin = 2 - static_cast<int32_t>(-0.5f * d);
  p.binCount = 2 * p.centreBin + 1;
  std::vector<float> mass(static_cast<size_t>(p.binCount), 0.0f), moment(static_cast<size_t>(p.binCount), 0.0f);
  float lo = 1e9f, hi = -1e9f;
  const uint32_t* px = s.pixels();
  for (int32_t y = 0; y < s.height; ++y)
    for (int32_t x = 0; x < s.width; ++x) {
      const uint32_t a = px[static_cast<size_t>(y) * s.width + x] >> 24;
      if (a <= 8) continue;
      const float dx = x - cx, dy = y - cy;
      const float along = dx * c - dy * sn;
      const float across = -dx * sn - dy * c;
      const int32_t bin = p.centreBin + static_cast<int32_t>(along + 0.5f);
      // The bins reach past half the tip's diagonal on both sides.
      WYL_SAFE_ASSERT_RECOVER(bin >= 0 && bin < p.binCount) continue;
      mass[bin] += static_cast<float>(a);
      moment[bin] += static_cast<float>(a) * across;
      lo = std::min(lo, across);
      hi = std::max(hi, across);
    }
  int32_t first = -1, last = -1;
  for (int32_t b = 0; b < p.binCount; ++b)
    if (mass[b] > 510.0f) {
      if (first < 0) first = b;
      last = b;
    }
  const int32_t minSpan = std::max(0, m_doc.m_brushEngine.m_nSweepMinSpan);
  if (first < 0 || last - first < minSpan) return nullptr;
  p.firstBin = first;
  p.lastBin = last;
  p.span = static_cast<float>(last - first + 1);
  p.startOffset = static_cast<float>(first - p.centreBin);
  std::vector<float> line(static_cast<size_t>(p.binCount));
  for (int32_t b = first; b <= last; ++b) line[b] = mass[b] > 0 ? moment[b] / mass[b] : 0.0f;
  for (int32_t b = 0; b < first; ++b) line[b] = line[first];
  for (int32_t b = last + 1; b < p.binCount; ++b) line[b] = line[last];
  p.centreLine = line;
  for (int32_t k = 2; k <= p.binCount - 3; ++k)
    p.centreLine[k] = (line[k - 2] + line[k - 1] + line[k] + line[k + 1] + line[k + 2]) / 5.0f;
  float sum = 0;
  for (int32_t b = first; b <= last; ++b) sum += p.centreLine[b];
  const float m = sum / p.span;
  p.halfWidth = std::max(m - lo, hi - m) + 2.0f;
  return &p;
}

// Bilinear sample weighted by alpha; centres at half pixels.
static uint32_t SampleBitmapBilinear(const uint32_t* px, int32_t w, int32_t h, float x, float y) {
  const float fx = x - 0.5f, fy = y - 0.5f;
  const float flx = std::floor(fx), fly = std::floor(fy);
  const int32_t ix = static_cast<int32_t>(flx), iy = static_cast<int32_t>(fly);
  const float ax = fx - flx, ay = fy - fly;
  const int32_t xs[2] = {std::clamp(ix, 0, w - 1), std::clamp(ix + 1, 0, w - 1)};
  const int32_t ys[2] = {std::clamp(iy, 0, h - 1), std::clamp(iy + 1, 0, h - 1)};
  const float wb[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
  float sum = 0, ch[3] = {0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    const uint32_t p = px[static_cast<size_t>(ys[k >> 1]) * w + xs[k & 1]];
    const float wt = wb[k] * static_cast<float>(p >> 24);
    sum += wt;
    ch[0] += (p & 0xFF) * wt;
    ch[1] += ((p >> 8) & 0xFF) * wt;
    ch[2] += ((p >> 16) & 0xFF) * wt;
  }
  if (!(sum > 0.001f)) return 0;
  uint32_t out = 0;
  for (int k = 0; k < 3; ++k)
    out |= static_cast<uint32_t>(std::clamp(static_cast<int>(ch[k] / sum + 0.5f), 0, 255)) << (8 * k);
  out |= static_cast<uint32_t>(std::clamp(static_cast<int>(sum + 0.5f), 0, 255)) << 24;
  return out;
}

namespace {

// The length map of a path: whole pixels of path length to positions along
// the tip, raised-cosine stretched between undistorted end caps.
std::vector<float> BuildLengthMap(float S, float ratio, float cap, float scale, int nPrime, float step) {
  const int count = static_cast<int>((nPrime - 1) * step) + 2;
  std::vector<float> L(static_cast<size_t>(std::max(count, 1)), -1.0f);
  const float capC = std::clamp(cap, 0.02f, 0.45f);
  const float mid = 1 - 2 * capC;
  const float peak = (std::max(0.4f, ratio) - 1) / std::max(0.5f * mid, 0.05f) + 1;
  float consumed = 0;
  int j = 0;
  const int full = static_cast<int>(L.size());
  for (float u = 0; u <= S && j < full; u += 0.5f) {
    const float v = u / S;
    const float bump = (v < capC || v > 1 - capC) ? 0.0f : (1 - std::cos((v - capC) * 2 * kPiF / mid)) / 2;
    consumed += ((peak - 1) * bump + 1) * scale * 0.5f;
    while (consumed >= j && j < full) L[j++] = u;
  }
  for (; j < full; ++j) L[j] = S;
  return L;
}

void Normals(const PathPoint* P, int n, std::vector<PathPoint>& N) {
  N.resize(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const PathPoint& a = P[std::min(k + 1, n - 1)];
    const PathPoint& b = P[std::max(k - 1, 0)];
    float tx = a.x - b.x, ty = a.y - b.y;
    float len = std::sqrt(tx * tx + ty * ty);
    if (len < 1e-5f) len = 1;
    N[k] = {-ty / len, tx / len};
  }
}

// The stretch cut of a path: the point count kept and the ratio.
int CutToCeiling(int n, float step, float S, float scale, float ceiling, float& ratio) {
  ratio = (n - 1) * step / (S * scale);
  if (ratio > ceiling) {
    ratio = ceiling;
    return std::min(n, static_cast<int>(S * scale * ceiling / step) + 1);
  }
  return n;
}

}  // namespace

void CStrokeCanvas::RenderPathStroke(int slot, const PathPoint* P, int n, float step, float scale, float cap,
                               float ceiling, float axisAngle, int target, int32_t* errorMap, const StampParams& sp,
                               const uint32_t* pathColours) {
  if (!P || n < 2 || !(scale > 0) || IsImageSlotEmpty(slot)) return;
  const ImageSlot& tip = m_imageSlots[slot];
  if (tip.width < 4 || tip.height < 4) return;
  const BrushTipProfile* prof = AnalyzeBrushTip(slot, axisAngle);
  if (!prof) return;
  const int targetSlot = target == 0 ? 1110 : 0;
  if (IsImageSlotEmpty(targetSlot)) return;
  const float S = prof->span;
  const float c = std::cos(axisAngle), s = std::sin(axisAngle);
  const float tcx = tip.width / 2.0f, tcy = tip.height / 2.0f;
  float ratio;
  const int np = CutToCeiling(n, step, S, scale, ceiling, ratio);
  if (np < 2) return;
  const std::vector<float> L = BuildLengthMap(S, ratio, cap, scale, np, step);
  std::vector<PathPoint> N;
  Normals(P, np, N);
  const float V = prof->halfWidth * scale;
  const int32_t W = m_imageSlots[targetSlot].width, H = m_imageSlots[targetSlot].height;
  float mnx = P[0].x, mxx = P[0].x, mny = P[0].y, mxy = P[0].y;
  for (int k = 1; k < np; ++k) {
    mnx = std::min(mnx, P[k].x);
    mxx = std::max(mxx, P[k].x);
    mny = std::min(mny, P[k].y);
    mxy = std::max(mxy, P[k].y);
  }
  const int32_t x0 = std::max(0, static_cast<int32_t>(mnx - V) - 1), y0 = std::max(0, static_cast<int32_t>(mny - V) - 1);
  // The box reaches one pixel past the target's right and lower edges: a
  // stamp leaves out its tip's last column and row, which must lie outside.
  const int32_t x1 = std::min(W, static_cast<int32_t>(mxx + V) + 1), y1 = std::min(H, static_cast<int32_t>(mxy + V) + 1);
  const int32_t bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  if (!(bw > 1 && bh > 1)) return;
  const int64_t need = static_cast<int64_t>(bw) * bh;
  // The triangles of the path, drawn into a cleared buffer of the box; the
  // buffer is then stamped like a tip. Everything it reads is its own copy,
  // so that a paint-layer path can be drawn and laid behind the caller.
  const uint32_t* tp = tip.pixels();
  const int32_t tipW = tip.width, tipH = tip.height;
  const std::vector<PathPoint> Pv(P, P + np);
  const std::vector<uint32_t> colours = pathColours ? std::vector<uint32_t>(pathColours, pathColours + n)
                                                    : std::vector<uint32_t>();
  // Rows b0 to b1 of the box only: every pixel still takes the triangles in
  // the path's order, so bands of rows can be drawn side by side.
  auto rasteriseRows = [=, prof = *prof, P = Pv](uint32_t* sc, int32_t b0, int32_t b1) {
    std::fill(sc + static_cast<size_t>(b0 - y0) * bw, sc + static_cast<size_t>(b1 - y0 + 1) * bw, 0u);
    const bool recolour = !colours.empty() && sp.strokeType != 3;
    const int amix = std::clamp(sp.mixAmount, 0, 255);
    const bool jitter = recolour && (sp.jitterBlue || sp.jitterRed || sp.jitterGreen);
    int hueOff = sp.jitterBlue;
    if (std::abs(sp.jitterRed) > std::abs(hueOff)) hueOff = sp.jitterRed;
    if (std::abs(sp.jitterGreen) > std::abs(hueOff)) hueOff = sp.jitterGreen;
    const int lastL = static_cast<int>(L.size()) - 1;

    auto drawTriangle = [&](const float (&qx)[3], const float (&qy)[3], const float (&al)[3], const float (&ac)[3]) {
      const float area = (qx[1] - qx[0]) * (qy[2] - qy[0]) - (qx[2] - qx[0]) * (qy[1] - qy[0]);
      if (std::fabs(area) < 1e-6f) return;
      const int32_t rx0 = std::max(x0, static_cast<int32_t>(std::min({qx[0], qx[1], qx[2]})));
      const int32_t rx1 = std::min(x1, static_cast<int32_t>(std::max({qx[0], qx[1], qx[2]})) + 1);
      const int32_t ry0 = std::max(b0, static_cast<int32_t>(std::min({qy[0], qy[1], qy[2]})));
      const int32_t ry1 = std::min(b1, static_cast<int32_t>(std::max({qy[0], qy[1], qy[2]})) + 1);
      if (ry0 > ry1 || rx0 > rx1) return;  // outside this band of rows
      // The strip's triangles are thin and slanted: most of a box row lies
      // outside, and only its span can hold pixels that pass.
      const PathTriangleSpans spans(qx, qy, area, rx0, rx1, ry0, ry1);
      for (int32_t py = ry0; py <= ry1; ++py) {
        int32_t sx0, sx1;
        spans.Row(py, sx0, sx1);
        for (int32_t px = sx0; px <= sx1; ++px) {
          const float fx = px + 0.5f, fy = py + 0.5f;
          float w0, w1, w2;
          if (!PathTriangleWeights(qx, qy, area, fx, fy, w0, w1, w2)) continue;
          const float l = w0 * al[0] + w1 * al[1] + w2 * al[2];
          const float e = w0 * ac[0] + w1 * ac[1] + w2 * ac[2];
          const float p = prof.startOffset + L[std::clamp(static_cast<int>(l), 0, lastL)];
          const int32_t bi = std::clamp(prof.centreBin + static_cast<int32_t>(p + 0.5f), 0, prof.binCount - 1);
          const float q = e / scale + prof.centreLine[bi];
          const float tx = tcx + p * c - q * s, ty = tcy - p * s - q * c;
          const int32_t rtx = static_cast<int32_t>(tx + 0.5f), rty = static_cast<int32_t>(ty + 0.5f);
          if (rtx < 0 || rty < 0 || rtx >= tipW || rty >= tipH) continue;
          const uint32_t smp = SampleBitmapBilinear(tp, tipW, tipH, tx, ty);
          uint32_t& dst = sc[static_cast<size_t>(py - y0) * bw + (px - x0)];
          if ((smp >> 24) <= (dst >> 24)) continue;
          if (!recolour) {
            dst = smp;
            continue;
          }
          int b = smp & 0xFF, g = (smp >> 8) & 0xFF, r = (smp >> 16) & 0xFF;
          if (jitter) {
            if (sp.jitterHsl) {
              int h = b, ll = g, ss = r;
              RgbToHslInPlace(h, ll, ss);
              h += hueOff;
              if (h < 0) h += 255;
              else if (h > 255) h -= 255;
              HslToRgbInPlace(h, ll, ss);
              b = h;
              g = ll;
              r = ss;
            } else {
              b = std::clamp(b + sp.jitterBlue, 0, 255);
              r = std::clamp(r + sp.jitterRed, 0, 255);
              g = std::clamp(g + sp.jitterGreen, 0, 255);
            }
          }
          const int m = std::clamp(static_cast<int>(l / step), 0, n - 2);
          const float f = std::clamp(l / step - m, 0.0f, 1.0f);
          const uint32_t ca = colours[m], cb = colours[m + 1];
          int t[3];
          for (int k = 0; k < 3; ++k) {
            const float va = static_cast<float>((ca >> (8 * k)) & 0xFF), vb = static_cast<float>((cb >> (8 * k)) & 0xFF);
            t[k] = static_cast<int>(va + (vb - va) * f);
          }
          if (sp.mixMode == 0) {
            int y = b, u1 = g, u2 = r;
            RgbToLumaInPlace(y, u1, u2);
            int c0 = t[0], c1 = t[1], c2 = t[2];
            RgbToYCbCrInPlace(c0, c1, c2);
            int o0 = y, o1 = c1, o2 = c2;
            YCbCrToRgbInPlace(o0, o1, o2);
            t[0] = o0;
            t[1] = o1;
            t[2] = o2;
          }
          const int nb = (t[0] * amix + b * (255 - amix)) >> 8;
          const int ng = (t[1] * amix + g * (255 - amix)) >> 8;
          const int nr = (t[2] * amix + r * (255 - amix)) >> 8;
          dst = static_cast<uint32_t>(nb | (ng << 8) | (nr << 16)) | (smp & 0xFF000000u);
        }
      }
    };

    for (int k = 1; k < np; ++k) {
      const PathPoint a = P[k - 1], b = P[k];
      const float q0x = a.x + V * N[k - 1].x, q0y = a.y + V * N[k - 1].y;
      const float q1x = b.x + V * N[k].x, q1y = b.y + V * N[k].y;
      const float q2x = b.x - V * N[k].x, q2y = b.y - V * N[k].y;
      const float q3x = a.x - V * N[k - 1].x, q3y = a.y - V * N[k - 1].y;
      const float la = (k - 1) * step, lb = k * step;
      drawTriangle({q0x, q1x, q2x}, {q0y, q1y, q2y}, {la, lb, lb}, {V, V, -V});
      drawTriangle({q0x, q2x, q3x}, {q0y, q2y, q3y}, {la, lb, la}, {V, -V, -V});
    }

  };
  const bool bands = m_bMultiThreading && bh >= 64 && bw >= 16;
  auto rasterise = [rasteriseRows, bands, y0, y1](uint32_t* sc) {
    constexpr int32_t kBand = 16;
    if (!bands) return rasteriseRows(sc, y0, y1);
    parallel_for(0, (y1 - y0) / kBand + 1, [&](int64_t b) {
      const int32_t b0 = y0 + static_cast<int32_t>(b) * kBand;
      rasteriseRows(sc, b0, std::min(y1, b0 + kBand - 1));
    });
  };
  StampParams p = sp;
  if (target == 0) {
    if (!colours.empty() && sp.strokeType != 3) {
      p.mixAmount = 0;
      p.jitterBlue = p.jitterRed = p.jitterGreen = 0;
      p.jitterHsl = 0;
    }
    if (m_bLayBehind && m_bMultiThreading) {
      // The path queues behind the ones before it (a chain of paths is not
      // held up by the previous path's stamp), in a buffer of its own.
      std::vector<uint32_t> held;
      {
        std::lock_guard<std::mutex> g(m_behindBuffersLock);
        if (!m_behindBuffers.empty()) {
          held.swap(m_behindBuffers.back());
          m_behindBuffers.pop_back();
        }
      }
      held.resize(static_cast<size_t>(need));
      std::shared_ptr<std::vector<uint32_t>> buffer(new std::vector<uint32_t>(std::move(held)),
                                                    [this](std::vector<uint32_t>* b) {
                                                      std::lock_guard<std::mutex> g(m_behindBuffersLock);
                                                      m_behindBuffers.push_back(std::move(*b));
                                                      delete b;
                                                    });
      PostLayerStamp(buffer->data(), bw, bh, {0, x0 + bw / 2, y0 + bh / 2, bw / 2, bh / 2, 1.0f, 0.0f}, p, true,
                     [rasterise, buffer] { rasterise(buffer->data()); });
      return;
    }
  }
  if (IsImageSlotEmpty(kScratchSlot) || m_nScratchCapacity < need) {
    const int32_t rows = 5 * bh / 4 + 1;
    if (!AllocImageSlot(kScratchSlot, bw, rows)) return;
    m_nScratchCapacity = static_cast<int64_t>(bw) * rows;
  }
  ImageSlot& scratch = m_imageSlots[kScratchSlot];
  scratch.width = bw;
  scratch.height = bh;
  rasterise(scratch.pixels());
  if (target == 0) {
    StampBrushTinted({kScratchSlot, x0 + bw / 2, y0 + bh / 2, bw / 2, bh / 2, 1.0f, 0.0f}, p);
  } else {
    p.maskMultiplier = nullptr;
    StampBrush({kScratchSlot, x0 + bw / 2, y0 + bh / 2, bw / 2, bh / 2, 1.0f, 0.0f}, errorMap, p);
  }
}

void CStrokeCanvas::SamplePathColors(const PathPoint* P, int n, float r, std::vector<uint32_t>& colours) const {
  colours.clear();
  if (!P || n <= 1 || IsImageSlotEmpty(1100)) return;
  const ImageSlot& ref = m_imageSlots[1100];
  if (ref.width <= 1 || ref.height <= 1) return;
  std::vector<PathPoint> N;
  Normals(P, n, N);
  std::vector<float> ch[3];
  for (auto& v : ch) v.resize(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    float sum[3] = {0, 0, 0};
    for (int j = -1; j <= 1; ++j) {
      const float x = P[k].x + j * r * N[k].x, y = P[k].y + j * r * N[k].y;
      const int32_t px = std::clamp(static_cast<int32_t>(x + 0.5f), 0, ref.width - 1);
      const int32_t py = std::clamp(static_cast<int32_t>(y + 0.5f), 0, ref.height - 1);
      const uint32_t q = ref.pixels()[static_cast<size_t>(py) * ref.width + px];
      for (int c = 0; c < 3; ++c) sum[c] += static_cast<float>((q >> (8 * c)) & 0xFF);
    }
    for (int c = 0; c < 3; ++c) ch[c][k] = sum[c] / 3.0f;
  }
  std::vector<float> tmp(static_cast<size_t>(n));
  for (int pass = 0; pass < 2; ++pass)
    for (auto& v : ch) {
      for (int k = 0; k < n; ++k) {
        float s = 0;
        for (int d = -4; d <= 4; ++d) s += v[std::clamp(k + d, 0, n - 1)];
        tmp[k] = s / 9.0f;
      }
      v = tmp;
    }
  colours.resize(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    colours[k] = static_cast<uint32_t>(static_cast<int>(ch[0][k] + 0.5f)) |
                 (static_cast<uint32_t>(static_cast<int>(ch[1][k] + 0.5f)) << 8) |
                 (static_cast<uint32_t>(static_cast<int>(ch[2][k] + 0.5f)) << 16);
}

void CStrokeCanvas::PaintSweepPath(const std::vector<PathPoint>& path, const SweepContext& ctx) {
  const int n = static_cast<int>(path.size());
  if (n < 2) return;
  std::vector<uint32_t> colours;
  const BrushTipProfile* prof = AnalyzeBrushTip(ctx.slot, ctx.axisAngle);
  if (!prof) return;
  if (m_doc.m_brushEngine.m_bSweepPathColor)
    SamplePathColors(path.data(), n, std::max(1.0f, prof->halfWidth * ctx.scale * 0.5f), colours);
  std::vector<PathPoint> pts(path.size());
  for (int k = 0; k < n; ++k) pts[k] = {path[k].x * 2, path[k].y * 2};
  RenderPathStroke(ctx.slot, pts.data(), n, ctx.step * 2, ctx.scale * 2, ctx.cap, ctx.stretch, ctx.axisAngle, 0,
                   ctx.errorMap, ctx.full, colours.empty() ? nullptr : colours.data());
  if (IsImageSlotEmpty(0) || IsImageSlotEmpty(1100)) return;
  const float r = static_cast<float>(m_imageSlots[0].width) / m_imageSlots[1100].width;
  for (int k = 0; k < n; ++k) pts[k] = {path[k].x * r, path[k].y * r};
  StampParams p1 = ctx.p;
  p1.maskMultiplier = nullptr;
  p1.valueMap = nullptr;
  RenderPathStroke(ctx.slot, pts.data(), n, ctx.step * r, ctx.scale * r, ctx.cap, ctx.stretch, ctx.axisAngle, 1,
                   ctx.errorMap, p1, nullptr);
}

int64_t CStrokeCanvas::ScoreSweepPath(int slot, const PathPoint* P, int n, float step, float scale, float cap,
                                float ceiling, float axisAngle, const int32_t* M) {
  if (n < 2 || !(scale > 0) || !M || !P || IsImageSlotEmpty(slot) || IsImageSlotEmpty(1100)) return 0;
  const ImageSlot& tip = m_imageSlots[slot];
  if (tip.width < 4 || tip.height < 4) return 0;
  const BrushTipProfile* prof = AnalyzeBrushTip(slot, axisAngle);
  if (!prof) return 0;
  const ImageSlot& ref = m_imageSlots[1100];
  float ratio;
  const int np = CutToCeiling(n, step, prof->span, scale, ceiling, ratio);
  if (np < 2) return 0;
  const std::vector<float> L = BuildLengthMap(prof->span, ratio, cap, scale, np, step);
  std::vector<PathPoint> N;
  Normals(P, np, N);
  const bool fair = m_doc.m_brushEngine.m_bSweepFairScore != 0;
  const int kStep = fair ? 1 : 2;
  const float delta = fair ? 2.0f : 4.0f;
  const int64_t weight = fair ? static_cast<int64_t>(2 * step + 0.5f) : 1;
  const float V = prof->halfWidth * scale;
  const float c = std::cos(axisAngle), s = std::sin(axisAngle);
  const float tcx = tip.width / 2.0f, tcy = tip.height / 2.0f;
  const int lastL = static_cast<int>(L.size()) - 1;
  // The offsets across the path, accumulated as a running float sum.
  std::vector<float> offsets;
  for (float u = -V; u <= V; u += delta) offsets.push_back(u);
  SweepPointSample smp;
  smp.offsets = offsets.data();
  smp.count = static_cast<int32_t>(offsets.size());
  smp.scale = scale;
  smp.sinA = s;
  smp.cosA = c;
  smp.tip = tip.pixels();
  smp.tw = tip.width;
  smp.th = tip.height;
  smp.ref = ref.pixels();
  smp.W = ref.width;
  smp.H = ref.height;
  smp.M = M;
  const bool avx2 = StrokeAvx2Enabled();
  int64_t score = 0;
  for (int k = 0; k < np; k += kStep) {
    const float p = prof->startOffset + L[std::clamp(static_cast<int>(k * step), 0, lastL)];
    const int32_t bi = std::clamp(prof->centreBin + static_cast<int32_t>(p + 0.5f), 0, prof->binCount - 1);
    smp.px = P[k].x;
    smp.py = P[k].y;
    smp.nx = N[k].x;
    smp.ny = N[k].y;
    smp.centre = prof->centreLine[bi];
    smp.tipX0 = tcx + p * c;
    smp.tipY0 = tcy - p * s;
    score += avx2 ? SumSweepPointAvx2(smp) : SumSweepPoint(smp);
  }
  score *= weight;
  if (fair && score > 0) {
    const float rr = std::max(0.4f, ratio);
    if (rr > 1) score = static_cast<int64_t>(score / (1 + 0.35 * (rr - 1)));
  }
  return score;
}

bool CStrokeCanvas::IsProtectedAt(int32_t x, int32_t y, int32_t threshold) const {
  if (!m_doc.m_brushEngine.m_bProtectBlended || !m_doc.PaintRun().DetailCycle() || m_flatBlendMap.empty()) return false;
  if (x < 0 || y < 0 || x >= m_nFlatBlendW || y >= m_nFlatBlendH) return false;
  return m_flatBlendMap[static_cast<size_t>(y) * m_nFlatBlendW + x] >= threshold;
}

int32_t CStrokeCanvas::GetDetailFieldAt(int32_t x, int32_t y) const {
  if (m_doc.StrokeFx().DetailFieldMap().empty() || x < 0 || y < 0 || x >= m_doc.StrokeFx().DetailFieldW() || y >= m_doc.StrokeFx().DetailFieldH()) return 255;
  int32_t v = m_doc.StrokeFx().DetailFieldMap()[static_cast<size_t>(y) * m_doc.StrokeFx().DetailFieldW() + x];
  if (!m_flatBlendMap.empty() && x < m_nFlatBlendW && y < m_nFlatBlendH)
    v = v * (255 - m_flatBlendMap[static_cast<size_t>(y) * m_nFlatBlendW + x]) / 255;
  return v;
}

bool CStrokeCanvas::IsDetailFieldLow(int32_t x, int32_t y) const {
  if (!m_doc.PaintRun().DetailCycle() || m_doc.StrokeFx().DetailFieldMap().empty()) return false;
  return GetDetailFieldAt(x, y) < m_doc.m_nDetailFieldThresh - 31;
}

int32_t CStrokeCanvas::GetSweepAmpThreshold() const {
  return m_bCustomSweep ? m_nCustomSweepThresh : m_doc.m_brushEngine.m_nSweepAmpThresh;
}

CStrokeCanvas::SweepValues CStrokeCanvas::CustomSweep() const {
  return {m_nCustomSweepSmooth, m_nCustomSweepThresh, m_nCustomSweepMinLen, m_nCustomSweepTurn, m_bCustomSweepFlowing};
}

void CStrokeCanvas::SetCustomSweepValues(const SweepValues& v) {
  m_nCustomSweepSmooth = v.smooth;
  m_nCustomSweepThresh = v.sensitivity;
  m_nCustomSweepMinLen = v.minLength;
  m_nCustomSweepTurn = v.curvature;
  m_bCustomSweepFlowing = v.flowing;
}

namespace {
CStrokeCanvas::SweepValues SweepOf(const CBrushEngineParams& be) {
  return {be.m_nSweepFieldSmooth, be.m_nSweepAmpThresh, be.m_nSweepMinLen, be.m_nSweepTurnLimit, be.m_bSweepFlowing};
}
}  // namespace

CStrokeCanvas::SweepValues CStrokeCanvas::PaintingSweep() const { return SweepOf(m_doc.m_brushEngine); }
CStrokeCanvas::SweepValues CStrokeCanvas::TemplateSweep() const { return SweepOf(m_doc.m_brushEngineTemplate); }

int32_t CStrokeCanvas::GetSweepFieldSmooth() const {
  return m_bCustomSweep ? m_nCustomSweepSmooth : m_doc.m_brushEngine.m_nSweepFieldSmooth;
}

namespace {

// Whether one colour laid along a traced path brings the canvas nearer the
// picture there: the path can run far from the footprint its colour was
// taken from (and a chain farther still), out of a dark edge's shade into a
// clear sky. Compared point by point with the error the canvas has now.
bool ColourFitsPath(const std::vector<PathPoint>& path, uint32_t colour, const uint32_t* ref, int32_t W, int32_t H,
                    const int32_t* errorMap) {
  if (!errorMap || !ref || path.empty()) return true;
  int64_t laid = 0, now = 0;
  for (const PathPoint& pt : path) {
    const int32_t x = std::clamp(static_cast<int32_t>(pt.x + 0.5f), 0, W - 1);
    const int32_t y = std::clamp(static_cast<int32_t>(pt.y + 0.5f), 0, H - 1);
    const size_t i = static_cast<size_t>(y) * W + x;
    laid += PackedColourDistance(ref[i], colour);
    now += std::max(0, errorMap[i]);
  }
  return laid <= now;
}

}  // namespace

int CStrokeCanvas::PaintCurvedStrokes(int slot, float axisAngle, int64_t G, int32_t x, int32_t y, float scale,
                                float rotation, int32_t* errorMap, const StampParams& p, const StampParams* full) {
  if (!m_sweepField.HasAngleMap() || IsImageSlotEmpty(1100)) return 0;
  const CBrushEngineParams& be = m_doc.m_brushEngine;
  const bool detail = m_doc.PaintRun().DetailCycle() != 0;
  const bool scoring = detail ? be.m_bSweepScoring2 : be.m_bSweepScoring;
  const int precision = detail ? be.m_nSweepPrecision2 : be.m_nSweepPrecision;
  const bool force = detail ? be.m_bLongDetailStrokes : be.m_bLongUnderpaintStrokes;
  const bool lowFreq = !detail && m_doc.PaintRun().LowFreqActive();
  const bool mouse = m_dMousePaintX != 0 || m_dMousePaintY != 0;
  if (mouse && (m_nMouseBrushMode == 2 || m_nMouseBrushMode == 4 || m_nMouseBrushMode == 5)) return 0;
  if (IsImageSlotEmpty(slot)) return 0;
  const BrushTipProfile* prof = AnalyzeBrushTip(slot, axisAngle);
  if (!prof) return 0;
  const float L = scale * prof->span;
  float prefX = 0, prefY = 0;
  if (mouse) {
    if (m_fLastSweepStart[0] >= 0) {
      const float dx = x - m_fLastSweepStart[0], dy = y - m_fLastSweepStart[1];
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < 0.4f * L) return 1;
      prefX = dx / d;
      prefY = dy / d;
    }
    m_fLastSweepStart[0] = static_cast<float>(x);
    m_fLastSweepStart[1] = static_cast<float>(y);
  }
  float stretch = be.m_nSweepStretchCeil / 100.0f;
  if (stretch < 1) stretch = 1.8f;
  if (!m_sweepField.HasSmoothedMaps()) m_sweepField.Smooth(20, 3);
  const ImageSlot& ref = m_imageSlots[1100];
  const int32_t W = ref.width, H = ref.height;
  CStrokePathTracer tr;
  tr.m_pField = &m_sweepField;
  tr.m_nWidth = W;
  tr.m_nHeight = H;
  tr.m_bIgnoreStrength = 0;  // strength weighting on
  tr.m_pImage = reinterpret_cast<const uint8_t*>(ref.pixels());
  tr.m_nImageWidth = W;
  tr.m_nImageHeight = H;
  tr.m_nBytesPerPixel = 4;
  tr.m_fTurnLimit = (m_bCustomSweep ? m_nCustomSweepTurn : be.m_nSweepTurnLimit) / 10.0f * kPiF / 180.0f;
  tr.m_fColorLimit = static_cast<float>(be.m_nSweepColorTol);
  tr.m_nStrengthThreshold = std::clamp(m_bCustomSweep ? m_nCustomSweepThresh : be.m_nSweepAmpThresh, 1, 60);
  tr.m_bSmooth = m_bCustomSweep ? m_bCustomSweepFlowing : be.m_bSweepFlowing;
  const float minLen =
      std::max(0.4f, (m_bCustomSweep ? m_nCustomSweepMinLen : be.m_nSweepMinLen) / 100.0f) * L;
  const bool cut = be.m_bProtectBlended && detail && !m_flatBlendMap.empty();
  auto protect = [&](std::vector<PathPoint>& path) {
    if (!cut) return;
    for (size_t k = 0; k < path.size(); ++k)
      if (IsProtectedAt(static_cast<int32_t>(path[k].x + 0.5f), static_cast<int32_t>(path[k].y + 0.5f), 40)) {
        path.resize(k);
        return;
      }
  };
  auto longEnough = [&](const std::vector<PathPoint>& path) {
    return path.size() >= 2 && (static_cast<float>(path.size()) - 1) * 2 >= minLen;
  };
  std::vector<PathPoint> path;
  int fail = 0;
  int cnt = tr.Trace(static_cast<float>(x), static_cast<float>(y), stretch * L, path, prefX, prefY, &fail);
  bool straight = false;
  if (cnt < 4) {
    if (!(scoring && !mouse && fail == 1)) return 0;
    cnt = tr.TraceStraight(static_cast<float>(x), static_cast<float>(y), std::cos(axisAngle + rotation),
                           -std::sin(axisAngle + rotation), stretch * L, path);
    if (cnt < 4) return 0;
    straight = true;
  }
  protect(path);
  if (!longEnough(path)) return 0;
  const float cap = be.m_nSweepCapFraction / 100.0f;
  auto score = [&](const std::vector<PathPoint>& pp) {
    return ScoreSweepPath(slot, pp.data(), static_cast<int>(pp.size()), 2.0f, scale, cap, stretch, axisAngle,
                          errorMap);
  };
  bool haveP = false;
  int64_t P = 0;
  if (scoring && be.m_bSweepFairScore && !mouse && !straight && !lowFreq) {
    P = score(path);
    haveP = true;
    std::vector<PathPoint> alt;
    for (int t = 0; t < 3; ++t) {
      const float u1 = crt_rand() / 32767.0f;
      const float u2 = crt_rand() / 32767.0f;
      const float sx = x + (2 * u1 - 1) * 0.18f * L, sy = y + (2 * u2 - 1) * 0.18f * L;
      if (tr.Trace(sx, sy, stretch * L, alt, 0, 0, nullptr) < 4) continue;
      protect(alt);
      if (!longEnough(alt)) continue;
      const int64_t q = score(alt);
      if (q > P) {
        path.swap(alt);
        P = q;
      }
    }
  }
  if (scoring && G > 0 && !lowFreq) {
    if (!haveP) P = score(path);
    // 64-bit products: G x precision overflows 32 bits for large footprints.
    if (straight ? P < 0 : P * 100 <= G * static_cast<int64_t>(precision)) return 0;
  }
  if (!ColourFitsPath(path, p.colour, ref.pixels(), W, H, errorMap)) return 0;
  SweepContext ctx;
  ctx.slot = slot;
  ctx.scale = scale;
  ctx.step = 2.0f;
  ctx.cap = cap;
  ctx.stretch = stretch;
  ctx.axisAngle = axisAngle;
  ctx.errorMap = errorMap;
  ctx.p = p;
  ctx.full = full ? *full : p;
  PaintSweepPath(path, ctx);
  const int maxChain = std::min(6, be.m_nSweepMaxChain);
  if (maxChain <= 0) return 1;
  const float gap = be.m_nSweepChainGap / 100.0f;
  for (int chained = 0; chained < maxChain;) {
    if (path.size() < 2) break;
    const PathPoint last = path.back(), prev = path[path.size() - 2];
    float ex = last.x - prev.x, ey = last.y - prev.y;
    const float el = std::sqrt(ex * ex + ey * ey);
    if (el < 1e-4f) break;
    ex /= el;
    ey /= el;
    const float sx = last.x + ex * L * gap, sy = last.y + ey * L * gap;
    if (sx < 2 || sy < 2 || sx > W - 3 || sy > H - 3) break;
    if (errorMap && !force) {
      const float g2 = std::max(gap, 0.12f);
      const int32_t qx = static_cast<int32_t>(last.x + ex * L * g2), qy = static_cast<int32_t>(last.y + ey * L * g2);
      int64_t sum = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int32_t px = std::clamp(qx + dx, 0, W - 1), py = std::clamp(qy + dy, 0, H - 1);
          const int32_t v = errorMap[static_cast<size_t>(py) * W + px];
          if (v > 0) sum += v;
        }
      if (sum < 162) break;
    }
    std::vector<PathPoint> next;
    if (tr.Trace(sx, sy, stretch * L, next, ex, ey, nullptr) < 4) break;
    protect(next);
    if (!longEnough(next)) break;
    if (scoring && !lowFreq && !force && score(next) < 1) break;
    if (!ColourFitsPath(next, p.colour, ref.pixels(), W, H, errorMap)) break;
    PaintSweepPath(next, ctx);
    path.swap(next);
    ++chained;
  }
  return 1;
}

}  // namespace wyl
