// FFT nodes: tiled frequency-domain convolution with a kernel picture, and
// the ellipse and polygon kernels drawn for it.
#include "engine/nodes/graph_fft.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/algo/crc32_fast.h"
#include "engine/algo/simple_fft.h"
#include "engine/nodes/graph_bodies.h"
#include "engine/nodes/node_types.h"
#include "platform/core/parallel.h"

namespace wyl::engine {

namespace {

int32_t PixelCrc(const CQuickBitmap& b) {
  const int64_t bytes = static_cast<int64_t>(b.GetWidth()) * b.GetHeight() * 4;
  return bytes <= INT32_MAX ? CCRC32fast().Update(b.GetData(), static_cast<int>(bytes)) : 0;
}

// In-place transpose of an n x n plane, in blocks that stay in cache.
void Transpose(float* a, int n) {
  constexpr int kBlock = 32;
  for (int ib = 0; ib < n; ib += kBlock)
    for (int jb = ib; jb < n; jb += kBlock)
      for (int i = ib; i < std::min(ib + kBlock, n); ++i)
        for (int j = (ib == jb ? i + 1 : jb); j < std::min(jb + kBlock, n); ++j) std::swap(a[i * n + j], a[j * n + i]);
}

// The pairs (i, j), i < j, that the bit-reversal order of n elements swaps.
std::vector<std::pair<int, int>> BitReversePairs(int n) {
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  std::vector<float> probe(order.begin(), order.end());
  CSimpleFFT::BitReverse(probe.data(), n);
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < n; ++i) {
    const int j = static_cast<int>(probe[i]);
    if (i < j) pairs.emplace_back(i, j);
  }
  return pairs;
}

// The 2-D transform of an n x n complex plane as rows, a transpose and rows
// again: the result is the transform transposed. Applied to a transposed
// spectrum, the inverse gives the plane back in its own orientation.
// `last_rows`, when given, limits the second pass to the rows that are read
// afterwards: (first .. end - 1) ^ flip.
struct RowSpan {
  int first = 0, end = 0, flip = 0;
};
void Transform2DTransposed(const CSimpleFFT& fft, int stages, const std::vector<std::pair<int, int>>& swaps,
                           float* re, float* im, int n, int direction, const RowSpan* last_rows = nullptr) {
  for (int pass = 0; pass < 2; ++pass) {
    const bool some = pass == 1 && last_rows;
    const int count = some ? last_rows->end - last_rows->first : n;
    for (int k = 0; k < count; ++k) {
      const int y = some ? (last_rows->first + k) ^ last_rows->flip : k;
      float* r = re + static_cast<size_t>(y) * n;
      float* i = im + static_cast<size_t>(y) * n;
      for (const auto& [a, b] : swaps) std::swap(r[a], r[b]), std::swap(i[a], i[b]);
      fft.FFT(n, stages, direction, r, i);
    }
    if (pass == 0) {
      Transpose(re, n);
      Transpose(im, n);
    }
  }
}

// The same for the kernel's real transform (only real parts kept after each pass).
void RealTransform2DTransposed(const CSimpleFFT& fft, int stages, float* plane, int n) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < n; ++y) fft.RealFFT(plane + static_cast<size_t>(y) * n, stages, n, 1);
    if (pass == 0) Transpose(plane, n);
  }
}

}  // namespace

Point CGraphFFT::GetInputPinPoint(int pin) const {
  if (m_bCollapsed && !m_bBridgePin) return CEffectNode::GetInputPinPoint(pin);
  if (m_nInputs != 2) return {m_nX, m_nY + m_nHeight / 2};
  if (pin == 2) return {m_nX + m_nWidth / 2, m_nY + m_nHeight};
  return {m_nX, m_nY + m_nHeight / 3 + 2};
}

Point CGraphFFT::GetOutputPinPoint() const {
  if (m_bCollapsed && !m_bBridgePin) return CEffectNode::GetOutputPinPoint();
  return {m_nX + m_nWidth, m_nY + m_nHeight / 3 + 2};
}

int CGraphFFT::OnParamChanged(int, int) {
  SetParam(1, 255);
  return 1;
}

int CGraphFFT::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  return CatchMemory([&] {
    if (!CheckTwoInputs(in1, in2, m_sStatus)) return 0;
    const int W = in1->GetWidth(), H = in1->GetHeight();
    const double radius = GetParam(0) * 0.01;
    const int threshold = static_cast<int>(GetParam(1));
    const double intensity = GetParam(2);
    if (IsParamOn(3)) {
      const int32_t c1 = PixelCrc(*in1), c2 = PixelCrc(*in2);
      // A CRC of 0 (also what pictures beyond 2 GiB give) always counts as a change.
      const bool same = c1 != 0 && c2 != 0 && c1 == m_nCrc1 && c2 == m_nCrc2 && radius == m_dRadius &&
                        threshold == m_nThreshold && intensity == m_dIntensity && m_fBypassedMark == 0 &&
                        m_Output.IsValid() && m_Output.GetWidth() == W && m_Output.GetHeight() == H;
      m_nCrc1 = c1, m_nCrc2 = c2, m_dRadius = radius, m_nThreshold = threshold, m_dIntensity = intensity;
      if (same) {
        m_sStatus.clear();
        return 1;
      }
    }
    m_fBypassedMark = 0;
    if (!StartFrom(in1)) return 0;
    if (m_nTargetW == 0) m_nTargetW = W;
    if (m_nTargetH == 0) m_nTargetH = H;
    // The kernel at most a tenth of the picture width (Radius 100).
  const int G = ParamInt(m_nTargetW * m_dZoom * GetParam(0) * 0.01 * 0.1, 0, std::max(1, m_nTargetW / 10));
    int E = 1, stages = 0;
    while (E < 4 * G) E <<= 1, ++stages;
    // The kernel plane: the kernel picture at G x G, centred on black, summing to 1.
    std::vector<float> kernel(static_cast<size_t>(E) * E, 0.0f);
    double sum = 0;
    if (G > 0) {
      CQuickBitmap small;
      small.ResizeFrom(*in2, G, G);
      const int off = (E - G) / 2;
      for (int y = 0; y < G && small.IsValid(); ++y)
        for (int x = 0; x < G; ++x) {
          const float v = PixelAt(small, x, y)[0] * 0.003921568859368563f;
          kernel[static_cast<size_t>(y + off) * E + x + off] = v;
          sum += v;
        }
    }
    if (!(sum > 0)) {
      // No defined normalisation: black colours under the picture's alpha.
      uint8_t* p = m_Output.GetData();
      for (size_t i = 0; i < static_cast<size_t>(W) * H; ++i, p += 4) p[0] = p[1] = p[2] = 0;
      return 1;
    }
    const float inv = static_cast<float>(1 / sum);
    for (float& v : kernel) v *= inv;
    const CSimpleFFT fft(stages);
    // Spectra stay transposed between the forward and the inverse transform;
    // the kernel's spectrum is made transposed the same way.
    RealTransform2DTransposed(fft, stages, kernel.data(), E);
    const std::vector<std::pair<int, int>> swaps = BitReversePairs(E);
    const bool single = IsParamOn(5);
    const float bloom_t = static_cast<float>(GetParam(1)), bloom_k = static_cast<float>(intensity);
    const int step = E - 2 * G;
    const int tiles_x = (W + G + step - 1) / step, tiles_y = (H + G + step - 1) / step;
    const CQuickBitmap& src = *in1;
    wyl::parallel_for_chunks(0, static_cast<int64_t>(tiles_x) * tiles_y, [&](int64_t t0, int64_t t1) {
      const size_t cells = static_cast<size_t>(E) * E;
      std::vector<float> re1(cells), im1(cells), re2(single ? 0 : cells), im2(single ? 0 : cells);
      for (int64_t t = t0; t < t1 && !StopRequested(); ++t) {
        const int ox = -G + static_cast<int>(t % tiles_x) * step, oy = -G + static_cast<int>(t / tiles_x) * step;
        // The picture under the tile, edges replicated, blooming applied.
        for (int ty = 0; ty < E; ++ty) {
          const int y = std::clamp(oy + ty, 0, H - 1);
          for (int tx = 0; tx < E; ++tx) {
            const int x = std::clamp(ox + tx, 0, W - 1);
            const uint8_t* p = PixelAt(src, x, y);
            float b = p[0], g = p[1], r = p[2];
            if (b > bloom_t) b *= bloom_k;
            if (g > bloom_t) g *= bloom_k;
            if (r > bloom_t) r *= bloom_k;
            const size_t i = static_cast<size_t>(ty) * E + tx;
            re1[i] = 0;
            if (single) {
              im1[i] = (b + g + r) * 0.3333333432674408f;
            } else {
              im1[i] = b;
              re2[i] = g, im2[i] = r;
            }
          }
        }
        // Only the tile rows copied back are transformed in the last pass.
        const RowSpan wanted{G, G + std::min(step, H - (oy + G)), E / 2};
        auto convolve = [&](std::vector<float>& re, std::vector<float>& im) {
          Transform2DTransposed(fft, stages, swaps, re.data(), im.data(), E, 1);
          for (size_t i = 0; i < cells; ++i) re[i] *= kernel[i], im[i] *= kernel[i];
          Transform2DTransposed(fft, stages, swaps, re.data(), im.data(), E, -1, &wanted);
        };
        convolve(re1, im1);
        if (!single) convolve(re2, im2);
        const int half = E / 2;
        const int cw = std::min(step, W - (ox + G)), ch = std::min(step, H - (oy + G));
        for (int ky = 0; ky < ch; ++ky) {
          const int k = ky + G;
          uint8_t* o = PixelAt(m_Output, ox + G, oy + G + ky);
          for (int kx = 0; kx < cw; ++kx, o += 4) {
            const size_t i = static_cast<size_t>(k ^ half) * E + ((kx + G) ^ half);
            auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255)); };
            o[0] = byte(im1[i]);
            o[1] = byte(single ? im1[i] : re2[i]);
            o[2] = byte(single ? im1[i] : im2[i]);
          }
        }
      }
    }, 1);
    return Stopped() ? 0 : 1;
  });
}

int CGraphEllipse::Process(CQuickBitmap* in) {
  return CatchMemory([&] {
    if (!in) {
      m_sStatus = "Serious Error";
      return 0;
    }
    if (!in->IsValid()) {
      m_sStatus = "No Valid Input";
      return 0;
    }
    m_sStatus.clear();
    const int W = in->GetWidth(), H = in->GetHeight();
    const double a = GetParam(0), l = GetParam(1) * 0.01, wd = GetParam(2) * 0.01, o = GetParam(4) * 0.01;
    const int e = static_cast<int>(GetParam(3) + 0.5);
    if (m_Output.IsValid() && m_Output.GetWidth() == W && m_Output.GetHeight() == H && a == m_dAngle &&
        l == m_dLength && wd == m_dWidth && o == m_dOpacity && e == m_nExponential)
      return 1;
    m_dAngle = a, m_dLength = l, m_dWidth = wd, m_dOpacity = o, m_nExponential = e;
    const int S = std::max(W, H);
    m_Output.Create(S, S);
    m_Output.CopyTags(*in);
    const double c = std::cos(a * 3.141592653589793 * 0.005555555555555556),
                 s = std::sin(a * 3.141592653589793 * 0.005555555555555556);
    const double sx = std::max(S * l * 0.3183098861837907, 1.0 / 3), sy = std::max(S * wd * 0.3183098861837907, 1.0 / 3);
    const double J = 1 / (2 * sx * sx), K = 1 / (2 * sy * sy);
    const double A = K * s * s + J * c * c, B = (J - K) * c * s, C = J * s * s + K * c * c;
    wyl::parallel_for_chunks(0, S, [&](int64_t r0, int64_t r1) {
      for (int r = static_cast<int>(r0); r < r1; ++r)
        for (int col = 0; col < S; ++col) {
          const double x = col - S / 2, y = r - static_cast<int>(S * 0.5);
          const double v = -(A * x * x + 2 * B * x * y + C * y * y);
          double f;
          if (e == 0)
            f = (((v + 3) * v + 6) * v + 6) * 0.1666666567325592;
          else
            f = (((((((((v + 9) * v + 72) * v + 504) * v + 3024) * v + 15120) * v + 60480) * v + 181440) * v + 362880) *
                     v +
                 362880) *
                2.75573192e-06;
          uint8_t* p = PixelAt(m_Output, col, r);
          p[0] = p[1] = p[2] = static_cast<uint8_t>(std::min(std::max(f * o, 0.0), 1.0) * 255);
          p[3] = 255;
        }
    }, 16);
    // The node picture: a box-filtered copy at most about 200 pixels wide
    // first, so that the thumbnail costs little at any picture size.
    const int f = S / 200;
    if (f >= 2) {
      const int s = S / f;
      CQuickBitmap small;
      small.Create(s, s);
      for (int r = 0; r < s; ++r)
        for (int col = 0; col < s; ++col) {
          int sum = 0;
          for (int dy = 0; dy < f; ++dy)
            for (int dx = 0; dx < f; ++dx) sum += PixelAt(m_Output, col * f + dx, r * f + dy)[0];
          uint8_t* p = PixelAt(small, col, r);
          p[0] = p[1] = p[2] = static_cast<uint8_t>(sum / (f * f));
          p[3] = 255;
        }
      ResizeInto(m_Icon, small, 100, 100);
    } else {
      ResizeInto(m_Icon, m_Output, 100, 100);
    }
    ResizeBitmap(m_Output, W, H);
    return 1;
  });
}

int CGraphHexagon::Apply(const CQuickBitmap& in) {
  const int W = in.GetWidth(), H = in.GetHeight();
  const int n = static_cast<int>(GetParam(0));
  const double R = GetParam(1) * 0.01 * 0.5 * std::min(W, H);
  const double g = 3.141592653589793 / std::max(n, 1), m = 1 / std::cos(g);
  wyl::parallel_for_chunks(0, H, [&](int64_t r0, int64_t r1) {
    for (int r = static_cast<int>(r0); r < r1; ++r)
      for (int c = 0; c < W; ++c) {
        const double dx = c - W * 0.5, dy = r - H * 0.5;
        uint8_t value = 0;
        if (R * R > dx * dx + dy * dy) {
          const double rr = std::sqrt(dx * dx + dy * dy);
          double t = std::atan2(dy, dx);
          t -= std::trunc(t / (2 * g)) * 2 * g;
          if (t < 0) t += 2 * g;
          value = R > std::cos(t - g) * m * rr ? 255 : 0;
        }
        uint8_t* p = PixelAt(m_Output, c, r);
        p[0] = p[1] = p[2] = value;
        p[3] = 255;
      }
  }, 16);
  ResizeInto(m_Icon, m_Output, std::max(1, static_cast<int>(static_cast<double>(W) / H * 100)), 100);
  m_Icon.ExpandToAspect(1.0);
  return 1;
}

namespace {

// The kernel nodes: no caption, the alternative body and the kernel picture.
void DrawKernelNode(CGraphNode& node, GraphPainter& dc, int ox, int oy, int selected, float zoom,
                    const CQuickBitmap& picture) {
  node.m_bShowCaption = 0;
  const bool sel = selected == node.GetId();
  node.DrawBodyAlt(dc, ox, oy, sel ? CGraphNode::LightenColor(node.m_crBody) : node.m_crBody,
                   sel ? CGraphNode::LightenColor(node.m_crCaption) : node.m_crCaption, zoom);
  if (sel) node.DrawSelectionFrame(dc, ox, oy, 0xFFFFFF, zoom);
  DrawPictureInBox(node, dc, ox, oy, zoom, picture, 2);
  node.DrawPins(dc, ox, oy, zoom);
  node.DrawStatusBadge(dc, ox, oy, zoom);
}

}  // namespace

void CGraphEllipse::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawKernelNode(*this, dc, ox, oy, selected, zoom, m_Icon);
}

void CGraphHexagon::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawKernelNode(*this, dc, ox, oy, selected, zoom, m_Icon);
}

static const NodeParamDecl kFFTParams[] = {
    {"Radius", 50, 0, 100, kKindSlider, 0},
    {"Blooming Threshold", 255, 0, 255, kKindSlider, 0},
    {"Blooming Intensity", 2, 1, 3, kKindSlider, 0},
    {"Recalc only when necessary", 1, 0, 1, kKindOnOff, 0},
    {"Set No Blooming", 0, 0, 0, kKindButton, 0},
    {"Single Channel (2x Faster)", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kFFTType = {
    .type_id = 47,
    .class_name = "CGraphFFT",
    .display_name = "FFT Convolution",
    .keyword = "fft",
    .search_words = "",
    .category = 1,
    .inputs = 2,
    .outputs = 1,
    .flags = kNodeSlow | kNodeAnyInputSize,
    .width = 100,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kFFTParams,
    .create = &MakeNode<CGraphFFT>,
};

static const NodeParamDecl kEllipseParams[] = {
    {"Angle", 45, 0, 180, kKindSlider, 0},
    {"Length", 70, 0, 100, kKindSlider, 0},
    {"Width", 2, 0, 100, kKindSlider, 0},
    {"Exponential", 1, 0, 1, kKindOnOff, 0},
    {"Opacity", 100, 0, 100, kKindSlider, 0},
};
const NodeTypeInfo kEllipseType = {
    .type_id = 46,
    .class_name = "CGraphEllipse",
    .display_name = "FFT Kernel (Ellipse)",
    .keyword = "impulse",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = kNodeStoredMark | kNodeKeepOutput,
    .width = 50,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kEllipseParams,
    .create = &MakeNode<CGraphEllipse>,
};

static const NodeParamDecl kHexagonParams[] = {
    {"Sides", 6, 3, 20, kKindSlider, 1},
    {"Radius", 50, 0, 100, kKindSlider, 0},
};
const NodeTypeInfo kHexagonType = {
    .type_id = 73,
    .class_name = "CGraphHexagon",
    .display_name = "FFT Kernel (Hexagon)",
    .keyword = "hexagon",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = 0,
    .width = 50,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kHexagonParams,
    .create = &MakeNode<CGraphHexagon>,
};

}  // namespace wyl::engine
