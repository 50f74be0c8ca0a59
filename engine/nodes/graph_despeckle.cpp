// Denoise and smoothing nodes: noise reduction (salt and pepper steps,
// despeckle, wavelet shrinkage), shock smoothing along structure tensors,
// the shock smudge detail reducer and the mean-shift filter in YIQ.
#include "engine/nodes/graph_despeckle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/algo/crc32_fast.h"
#include "engine/nodes/graph_captions.h"
#include "engine/nodes/node_types.h"
#include "imaging/float_img.h"
#include "imglib/ops_image.h"
#include "platform/core/parallel.h"

namespace wyl::engine {

namespace {

// Salt and pepper: every value steps one level towards each neighbour of
// the pairs around it (vertical, horizontal, both diagonals).
void SaltAndPepper(const CQuickBitmap& in, CQuickBitmap& out) {
  const int w = in.GetWidth(), h = in.GetHeight();
  auto step = [](int c, int a, int b) {
    if (c < a) ++c;
    if (c < b) ++c;
    if (c > a) --c;
    if (c > b) --c;
    return c;
  };
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int y = static_cast<int>(y0); y < y1; ++y) {
      const bool vert = y > 0 && y < h - 1;
      for (int x = 0; x < w; ++x) {
        const bool horz = x > 0 && x < w - 1;
        uint8_t* o = PixelAt(out, x, y);
        for (int ch = 0; ch < 3; ++ch) {
          auto at = [&](int xx, int yy) { return static_cast<int>(PixelAt(in, xx, yy)[ch]); };
          int c = at(x, y);
          if (vert) c = step(c, at(x, y - 1), at(x, y + 1));
          if (horz) c = step(c, at(x - 1, y), at(x + 1, y));
          if (vert && horz) {
            c = step(c, at(x - 1, y - 1), at(x + 1, y + 1));
            c = step(c, at(x - 1, y + 1), at(x + 1, y - 1));
          }
          o[ch] = static_cast<uint8_t>(c);
        }
      }
    }
  }, 32);
}

// One hat step of a line of n values `stride` apart, spacing s, into out
// (0.25 x the response); the line holds at least 2s values.
void HatLine(const float* b, float* out, int n, int s, ptrdiff_t stride, std::vector<float>& tmp) {
  tmp.resize(n);
  for (int i = 0; i < n; ++i) {
    const float c = b[i * stride];
    float v;
    if (i < s)
      v = 2 * c + b[(s - i) * stride] + b[(i + s) * stride];
    else if (i + s < n)
      v = 2 * c + b[(i - s) * stride] + b[(i + s) * stride];
    else
      v = 2 * c + b[(i - s) * stride] + b[(2 * n - 2 - (i + s)) * stride];
    tmp[i] = 0.25f * v;
  }
  for (int i = 0; i < n; ++i) out[i * stride] = tmp[i];
}

// Wavelet shrinkage of one channel: five levels of the a trous hat
// transform (fewer on small pictures), details shrunk by a threshold taken
// from their spread in five brightness bins.
void WaveletChannel(CQuickBitmap& img, int channel, float k, double q) {
  const int w = img.GetWidth(), h = img.GetHeight();
  const size_t n = static_cast<size_t>(w) * h;
  std::vector<float> planes[3] = {std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)};
  uint8_t* px = img.GetData();
  for (size_t i = 0; i < n; ++i) planes[0][i] = px[i * 4 + channel] * 0.00392156862745098f;
  int hp = 0, last_lp = 0;
  for (int level = 0; level < 5; ++level) {
    const int s = 1 << level;
    if (2 * s > w || 2 * s > h) break;
    const int lp = (level % 2 == 0) ? 1 : 2;
    float* src = planes[hp].data();
    float* dst = planes[lp].data();
    wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
      std::vector<float> tmp;
      for (int64_t y = y0; y < y1; ++y) HatLine(src + y * w, dst + y * w, w, s, 1, tmp);
    }, 16);
    wyl::parallel_for_chunks(0, w, [&](int64_t x0, int64_t x1) {
      std::vector<float> tmp;
      for (int64_t x = x0; x < x1; ++x) HatLine(dst + x, dst + x, h, s, w, tmp);
    }, 16);
    const float tau =
        static_cast<float>((5.0 / 64) * std::exp(-2.6 * std::sqrt(level + 1.0)) * 0.8002 / std::exp(-2.6));
    double sum[5] = {0, 0, 0, 0, 0};
    int64_t count[5] = {0, 0, 0, 0, 0};
    auto bin = [](float a) { return a > 0.8f ? 4 : a > 0.6f ? 3 : a > 0.4f ? 2 : a > 0.2f ? 1 : 0; };
    for (size_t i = 0; i < n; ++i) {
      const float d = src[i] - dst[i];
      src[i] = d;
      if (d > -tau && d < tau) {
        const int b = bin(dst[i]);
        sum[b] += static_cast<double>(d) * d;
        ++count[b];
      }
    }
    float t[5];
    for (int b = 0; b < 5; ++b) t[b] = static_cast<float>(k * std::sqrt(sum[b] / (count[b] + 1)));
    for (size_t i = 0; i < n; ++i) {
      const float T = t[bin(dst[i])];
      double d = src[i];
      if (d < -T)
        d = d + (T - T * q);
      else if (d > T)
        d = d - (T - T * q);
      else
        d = d * q;
      src[i] = static_cast<float>(d);
      if (hp != 0) planes[0][i] += static_cast<float>(d);
    }
    hp = lp;
    last_lp = lp;
  }
  if (last_lp == 0) return;
  for (size_t i = 0; i < n; ++i) {
    const float v = (planes[0][i] + planes[last_lp][i]) * 255;
    px[i * 4 + channel] = ClampByte(std::trunc(v));
  }
}

}  // namespace

int CGraphDespeckle::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  switch (static_cast<int>(GetParam(0))) {
    case 0: SaltAndPepper(in, m_Output); break;
    case 1: {
      // Despeckle: a sample that stands out from its 3 x 3 median by more
      // than a noise margin takes the median; texture below it stays.
      img::ConstView src{in.GetData(), w, h, 4, w * 4};
      img::ImageView dst{m_Output.GetData(), w, h, 4, w * 4};
      img::MedianFilterImage(src, dst, 3, 24, 7);
      break;
    }
    case 2:
    case 3: {
      const bool strong = GetParam(0) >= 3;
      for (int c = 0; c < 3; ++c) WaveletChannel(m_Output, c, strong ? 1.6f : 1.1f, strong ? 0.1 : 0.2);
      break;
    }
    default: break;
  }
  return 1;
}

void CGraphSmooth::ResetParams() {
  SetParam(0, 50);
  SetParam(1, 0.3);
  SetParam(2, 1);
  SetParam(3, 0);
  SetParam(4, 2.9);
  SetParam(5, 80);
}

int CGraphSmooth::OnParamChanged(int index, int) {
  if (index == 6) ResetParams();
  return 1;
}

int CGraphSmooth::Process(CQuickBitmap* in) {
  if (in && in->IsValid() && IsParamOn(7)) {
    const int64_t bytes = static_cast<int64_t>(in->GetWidth()) * in->GetHeight() * 4;
    const int32_t crc = bytes <= INT32_MAX ? CCRC32fast().Update(in->GetData(), static_cast<int>(bytes)) : 0;
    bool same = crc != 0 && crc == m_nCrc && m_fBypassedMark == 0 && m_Output.IsValid() &&
                m_Output.GetWidth() == in->GetWidth() && m_Output.GetHeight() == in->GetHeight() &&
                m_Checked.GetCount() == Params().GetCount();
    for (int i = 0; same && i < Params().GetCount(); ++i) same = m_Checked.GetValue(i) == Params().GetValue(i);
    m_Checked.CopyFrom(Params());
    m_nCrc = crc;
    if (same) {
      m_sStatus.clear();
      return 1;
    }
  }
  return CEffectNode::Process(in);
}

int CGraphSmooth::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  m_fBypassedMark = 0;
  double alpha = GetParam(3), sigma = GetParam(4);
  if (IsParamOn(8)) {
    const double z = m_dZoom;
    const double f = z == 1 ? 1 : (1 - z) * 0.4 + z;
    alpha = z * alpha * f;
    sigma = z * sigma * f;
  }
  if (sigma < 0.05) sigma = 0.05;
  CFloatImg img;
  img.AssignFromBGRA(in.GetData(), w, h);
  img.BlurAnisotropic(static_cast<float>(GetParam(0) * 10), static_cast<float>(GetParam(1)),
                      static_cast<float>(GetParam(2)), static_cast<float>(alpha), static_cast<float>(sigma), 0.8f,
                      static_cast<float>(GetParam(5) + 30), 1.45f, 0, true);
  img.Normalize(0, 255);
  img.CopyToBGRA(m_Output.GetData(), w, h);
  return 1;
}

namespace {

// The working planes of one smudge run; colours packed as
// blue x 65536 + green x 256 + red.
struct SmudgePlanes {
  int w = 0, h = 0;
  float lambda = 1;
  std::vector<int32_t> S, R, N, SB, SG, SR;

  size_t At(float x, float y) const {
    int ix = static_cast<int>(x) % w, iy = static_cast<int>(y) % h;
    if (ix < 0) ix += w;
    if (iy < 0) iy += h;
    return static_cast<size_t>(iy) * w + ix;
  }
  static int Intensity(int32_t c) { return (c & 255) + ((c >> 8) & 255) + ((c >> 16) & 255); }

  int BestSplit(float px, float py, float ux, float uy, float len) const {
    const int n = static_cast<int>(len);
    if (n < 2) return 1;
    // Running sums of the intensities and their squares (one buffer a thread).
    thread_local std::vector<float> s1, s2;
    s1.assign(n + 1, 0), s2.assign(n + 1, 0);
    for (int j = 0; j < n; ++j) {
      const float v = static_cast<float>(Intensity(S[At(px + j * ux, py + j * uy)]));
      s1[j + 1] = s1[j] + v;
      s2[j + 1] = s2[j] + v * v;
    }
    float best = 1000000000.0f;
    int answer = 1;
    for (int k = 1; k < n; ++k) {
      const float l1 = s1[k], l2 = s2[k], r1 = s1[n] - s1[k], r2 = s2[n] - s2[k];
      const float cost = l2 - l1 * l1 / k + r2 - r1 * r1 / (n - k);
      if (cost < best) {
        best = static_cast<float>(static_cast<int64_t>(cost));
        answer = k;
      }
    }
    return answer;
  }

  void Fill(float px, float py, float qx, float qy) {
    const float dx = qx - px, dy = qy - py;
    const float len = std::sqrt(dx * dx + dy * dy);
    const int n = static_cast<int>(len);
    if (n <= 0) return;
    const float ux = dx / len, uy = dy / len;
    int64_t sb = 0, sg = 0, sr = 0;
    for (int j = 0; j < n; ++j) {
      const int32_t c = S[At(px + j * ux, py + j * uy)];
      sb += (c >> 16) & 255, sg += (c >> 8) & 255, sr += c & 255;
    }
    const int32_t mb = static_cast<int32_t>(sb / n), mg = static_cast<int32_t>(sg / n),
                  mr = static_cast<int32_t>(sr / n);
    for (int j = 0; j < n; ++j) {
      const size_t i = At(px + j * ux, py + j * uy);
      ++N[i];
      SB[i] += mb, SG[i] += mg, SR[i] += mr;
      R[i] = (SB[i] / N[i]) * 65536 + (SG[i] / N[i]) * 256 + SR[i] / N[i];
    }
  }

  void Split(float px, float py, float qx, float qy, int depth) {
    for (;;) {
      const float dx = qx - px, dy = qy - py;
      const float len = std::sqrt(dx * dx + dy * dy);
      if (!(len > lambda) || depth == 0) break;
      const float ux = dx / len, uy = dy / len;
      const int k = BestSplit(px, py, ux, uy, len);
      const float mx = px + k * ux, my = py + k * uy;
      --depth;
      Split(px, py, mx, my, depth);
      px = mx, py = my;
    }
    Fill(px, py, qx, qy);
  }
};

}  // namespace

int CGraphSmudge::Apply(const CQuickBitmap& in) {
  const double d = GetParam(0);
  if (d == 0) return 1;
  const int w = in.GetWidth(), h = in.GetHeight();
  const size_t n = static_cast<size_t>(w) * h;
  SmudgePlanes p;
  p.w = w, p.h = h;
  p.lambda = static_cast<float>(std::max(d, 1.0));
  p.S.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* q = in.GetData() + i * 4;
    p.S[i] = q[0] * 65536 + q[1] * 256 + q[2];
  }
  p.R = p.S;
  const int mode = static_cast<int>(GetParam(2));
  auto clear = [&] {
    p.N.assign(n, 0), p.SB.assign(n, 0), p.SG.assign(n, 0), p.SR.assign(n, 0);
  };
  clear();
  // Every line touches only its own pixels: lines run in parallel.
  if (mode == 0 || mode == 1)
    wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
      for (int64_t y = y0; y < y1 && !StopRequested(); ++y)
        p.Split(0, static_cast<float>(y), static_cast<float>(w - 1), static_cast<float>(y), 30);
    }, 8);
  if (mode == 0 || mode == 2) {
    p.S = p.R;
    clear();
    wyl::parallel_for_chunks(0, w, [&](int64_t x0, int64_t x1) {
      for (int64_t x = x0; x < x1 && !StopRequested(); ++x)
        p.Split(static_cast<float>(x), 0, static_cast<float>(x), static_cast<float>(h - 1), 30);
    }, 8);
  }
  if (Stopped()) return 0;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* o = m_Output.GetData() + i * 4;
    const int32_t c = p.R[i];
    o[0] = static_cast<uint8_t>(c >> 16), o[1] = static_cast<uint8_t>(c >> 8), o[2] = static_cast<uint8_t>(c);
  }
  return 1;
}

int CGraphMeanShift::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const size_t n = static_cast<size_t>(w) * h;
  SetSlow();
  const float pd = static_cast<float>(GetParam(1) * 0.01);
  const float e = (1 + 40 * pd) * (1 + 40 * pd);
  const int r = ParamInt(GetParam(0) * 0.01 * 10 * m_dZoom, 0, 10);
  std::vector<float> yiq(n * 3);
  wyl::parallel_for_chunks(0, static_cast<int64_t>(n), [&](int64_t i0, int64_t i1) {
    for (size_t i = static_cast<size_t>(i0); i < static_cast<size_t>(i1); ++i) {
      const uint8_t* p = in.GetData() + i * 4;
      const float R = p[2], G = p[1], B = p[0];
      yiq[i * 3] = 0.299f * R + 0.587f * G + 0.114f * B;
      yiq[i * 3 + 1] = 0.5957f * R - 0.2744f * G - 0.3212f * B;
      yiq[i * 3 + 2] = 0.2114f * R - 0.5226f * G + 0.3111f * B;
    }
  }, 65536);
  const int r2 = r * r;
  // The disc's half-width on each row of the window.
  std::vector<int> half(static_cast<size_t>(2 * r + 1));
  for (int dy = -r; dy <= r; ++dy) {
    int hw = 0;
    while ((hw + 1) * (hw + 1) + dy * dy <= r2) ++hw;
    half[static_cast<size_t>(dy + r)] = hw;
  }
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int y = static_cast<int>(y0); y < y1 && !StopRequested(); ++y)
      for (int x = 0; x < w; ++x) {
        int mx = x, my = y;
        const float* c0 = &yiq[(static_cast<size_t>(y) * w + x) * 3];
        float cy = c0[0], ci = c0[1], cq = c0[2];
        for (int it = 0; it < 100; ++it) {
          int64_t count = 0, sx = 0, sy = 0;
          float sY = 0, sI = 0, sQ = 0;
          for (int dy = -r; dy <= r; ++dy) {
            const int yy = my + dy;
            if (yy < 0 || yy >= h) continue;
            // The samples of the disc on this row that lie in the picture,
            // left to right.
            const int hw = half[static_cast<size_t>(dy + r)];
            const int dx0 = std::max(-hw, -mx), dx1 = std::min(hw, w - 1 - mx);
            const float* row = &yiq[static_cast<size_t>(yy) * w * 3];
            for (int dx = dx0; dx <= dx1; ++dx) {
              const int xx = mx + dx;
              const float* c = row + static_cast<size_t>(xx) * 3;
              const float a = c[0] - cy, b = c[1] - ci, d = c[2] - cq;
              if (a * a + b * b + d * d > e) continue;
              ++count, sx += xx, sy += yy;
              sY += c[0], sI += c[1], sQ += c[2];
            }
          }
          if (count == 0) count = 1;
          const int nx = static_cast<int>(static_cast<double>(sx) / count + 0.5);
          const int ny = static_cast<int>(static_cast<double>(sy) / count + 0.5);
          const float nY = sY / count, nI = sI / count, nQ = sQ / count;
          const float shift = static_cast<float>((ny - my) * (ny - my) + (nx - mx) * (nx - mx)) +
                              (nY - cy) * (nY - cy) + (nI - ci) * (nI - ci) + (nQ - cq) * (nQ - cq);
          mx = nx, my = ny, cy = nY, ci = nI, cq = nQ;
          if (shift <= 3) break;
        }
        uint8_t* o = PixelAt(m_Output, x, y);
        const float R = cy + 0.9563f * ci + 0.621f * cq, G = cy - 0.2721f * ci - 0.6473f * cq,
                    B = cy - 1.107f * ci + 1.7046f * cq;
        o[2] = ClampByte(std::trunc(R)), o[1] = ClampByte(std::trunc(G)), o[0] = ClampByte(std::trunc(B));
      }
  }, 8);
  return Stopped() ? 0 : 1;
}

void CGraphDespeckle::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  m_bShowCaption = 1;
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "NR", "Noise Reduction");
}
void CGraphSmooth::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Shock Smooth", nullptr);
}
void CGraphSmudge::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Smudge", "Shock Smudge (Detail Reducer)");
}

static const NodeParamDecl kDespeckleParams[] = {
    {"Salt and Pepper|Despeckle|Wavelet Medium|Wavelet Strong", 1, 0, 3, kKindSelector, 0},
    {"Zoom In to see the exact NR effect", 0, 0, 0, kKindNote, 0},
};
const NodeTypeInfo kDespeckleType = {
    .type_id = 81,
    .class_name = "CGraphDespeckle",
    .display_name = "Noise Reduction",
    .keyword = "noisered",
    .search_words = "denoise",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 50,
    .height = 50,
    .body_color = 0x21110D,
    .caption_color = 0x828282,
    .params = kDespeckleParams,
    .create = &MakeNode<CGraphDespeckle>,
};

static const NodeParamDecl kSmoothParams[] = {
    {"Strength", 50, 0, 100, kKindSlider, 0},
    {"Sharpness", 0.3, 0.1, 2, kKindSlider, 0},
    {"Smoothing", 1, 0.5, 1, kKindSlider, 0},
    {"Tensor Scale", 0, 0, 10, kKindSlider, 0},
    {"Tensor Length", 3, 0.5, 10, kKindSlider, 0},
    {"Quality/Speed", 80, 0, 200, kKindSlider, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
    {"Recalc only when necessary", 1, 0, 1, kKindOnOff, 0},
    {"Scale with zoom", 1, 0, 1, kKindOnOff, 0},
    {"You need to zoom to 1:1 to see the exact effect on details", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kSmoothType = {
    .type_id = 42,
    .class_name = "CGraphSmooth",
    .display_name = "Shock Smoothing",
    .keyword = "shocksmooth",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeSlow,
    .width = 100,
    .height = 50,
    .body_color = 0x12A9C7,
    .caption_color = 0x202020,
    .params = kSmoothParams,
    .create = &MakeNode<CGraphSmooth>,
};

static const NodeParamDecl kSmudgeParams[] = {
    {"Details Reduction", 10, 0, 100, kKindSlider, 0},
    {"Zoom IN to see the correct level of detail reduction", 0, 0, 0, kKindNote, 0},
    {"Square|Horizontal Only|Vertical Only", 0, 0, 2, kKindSelector, 0},
};
const NodeTypeInfo kSmudgeType = {
    .type_id = 70,
    .class_name = "CGraphSmudge",
    .display_name = "Shock Smudge",
    .keyword = "smudge",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeMemoryHeavy,
    .width = 70,
    .height = 50,
    .body_color = 0x12A9C7,
    .caption_color = 0x202020,
    .params = kSmudgeParams,
    .create = &MakeNode<CGraphSmudge>,
};

static const NodeParamDecl kMeanShiftParams[] = {
    {"Radius", 50, 0, 100, kKindSlider, 0},
    {"Pixel Distance", 50, 0, 100, kKindSlider, 0},
    {"You need to Zoom to 1:1 to correctly see the effect of segmentation", 0, 0, 0, kKindNote, 0},
};
const NodeTypeInfo kMeanShiftType = {
    .type_id = 98,
    .class_name = "CGraphMeanShift",
    .display_name = "Mean Shift",
    .keyword = "meanshift",
    .search_words = "smoothing",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeSlow,
    .width = 80,
    .height = 50,
    .body_color = 0x26BDDB,
    .caption_color = 0x202020,
    .params = kMeanShiftParams,
    .create = &MakeNode<CGraphMeanShift>,
};

}  // namespace wyl::engine
