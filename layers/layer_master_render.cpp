// Compositing of the layer stack: the bottom-up walk with pending masks and
// clipped layers, one layer's run and blend, and the per-row blend that runs
// as a parallel loop over rows (each task writes only its own row).
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "imaging/quick_bitmap8.h"
#include "layers/blend_channel.h"
#include "layers/layer_master.h"
#include "platform/core/parallel.h"

namespace wyl {

// dest := g x dest + (1 - g) x before, g = floor((b + g + r) / 3) / 255 of
// the mask's bytes.
void MixLayerByMask(CQuickBitmap& dest, const CQuickBitmap& before, const CQuickBitmap& mask) {
  const int W = dest.GetWidth(), H = dest.GetHeight();
  if (before.GetWidth() != W || before.GetHeight() != H || mask.GetWidth() != W || mask.GetHeight() != H) return;
  const uint8_t* m = mask.GetData();
  parallel_for(0, H, [&](int64_t yy) {
    const int y = static_cast<int>(yy);
    for (int x = 0; x < W; ++x) {
      const size_t i = static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W) + static_cast<size_t>(x);
      const int s = (m[i * 4] + m[i * 4 + 1] + m[i * 4 + 2]) / 3;
      const double g = s / 255.0;
      double ar = 0, ag = 0, ab = 0, br = 0, bg = 0, bb = 0;
      dest.GetPixelRGB(x, y, ar, ag, ab);
      before.GetPixelRGB(x, y, br, bg, bb);
      dest.SetPixelRGB(x, y, g * ar + (1 - g) * br, g * ag + (1 - g) * bg, g * ab + (1 - g) * bb);
    }
  });
}

namespace {
// The pixel accessors' arithmetic, inlined for the row blend: a channel
// reads as byte + hundredth / 100 and is written as the truncated value
// clamped to 0..255 with the truncated hundredths of the rest (NaN gives 0).
inline double TruncFast(double v) {
  return std::fabs(v) < 4.5e15 ? static_cast<double>(static_cast<int64_t>(v)) : std::trunc(v);
}
inline void SplitFast(double v, uint8_t& byte, uint8_t& hundredths) {
  if (std::isnan(v)) {
    byte = hundredths = 0;
    return;
  }
  const double i = TruncFast(v);
  byte = i > 255 ? 255 : (i < 0 ? 0 : static_cast<uint8_t>(i));
  const double f = TruncFast((v - i) * 100);
  hundredths = f > 255 ? 255 : (f < 0 ? 0 : static_cast<uint8_t>(f));
}
}  // namespace

namespace {

// The value of every hundredths byte, h / 100: the same doubles the division
// gives, looked up instead of divided for each channel.
struct HundredthsTable {
  double v[256];
  HundredthsTable() {
    for (int i = 0; i < 256; ++i) v[i] = i / 100.0;
  }
};
const HundredthsTable kHundredths;

// One row of the blend in mode M (M < 0: any mode, through BlendRGB).
template <int M>
void BlendRow(int mode, int psd, double K, int W, uint8_t* bp, uint8_t* bf, const uint8_t* lp, const uint8_t* lf) {
  const double* H = kHundredths.v;
  for (int x = 0; x < W; ++x) {
    double bb = bp[x * 4], bg = bp[x * 4 + 1], br = bp[x * 4 + 2];
    if (bf) {
      bb += H[bf[x * 3]];
      bg += H[bf[x * 3 + 1]];
      br += H[bf[x * 3 + 2]];
    }
    double lb = lp[x * 4], lg = lp[x * 4 + 1], lr = lp[x * 4 + 2];
    if (lf) {
      lb += H[lf[x * 3]];
      lg += H[lf[x * 3 + 1]];
      lr += H[lf[x * 3 + 2]];
    }
    double r, g, b;
    if constexpr (M < 0) {
      BlendRGB(mode, psd, br, bg, bb, lr, lg, lb, r, g, b);
    } else {
      r = blend::Channel(M, br, lr, psd);
      g = blend::Channel(M, bg, lg, psd);
      b = blend::Channel(M, bb, lb, psd);
    }
    if (K != 255) {
      r = (K * r + (255 - K) * br) / 255;
      g = (K * g + (255 - K) * bg) / 255;
      b = (K * b + (255 - K) * bb) / 255;
    }
    uint8_t fb, fg, fr;
    SplitFast(b, bp[x * 4], fb);
    SplitFast(g, bp[x * 4 + 1], fg);
    SplitFast(r, bp[x * 4 + 2], fr);
    if (bf) {
      bf[x * 3] = fb;
      bf[x * 3 + 1] = fg;
      bf[x * 3 + 2] = fr;
    }
  }
}

using BlendRowFn = void (*)(int, int, double, int, uint8_t*, uint8_t*, const uint8_t*, const uint8_t*);

template <int... Ms>
constexpr std::array<BlendRowFn, sizeof...(Ms)> MakeBlendRows(std::integer_sequence<int, Ms...>) {
  return {&BlendRow<Ms>...};
}

// The row blend of each per-channel mode, the formula compiled in; the HSL
// modes (18..21) and unknown modes take the general row.
BlendRowFn BlendRowFor(int mode) {
  static constexpr auto kRows = MakeBlendRows(std::make_integer_sequence<int, 27>{});
  if (mode < 0 || mode > 26 || (mode >= 18 && mode <= 21)) return &BlendRow<-1>;
  return kRows[static_cast<size_t>(mode)];
}

}  // namespace

void CLayerMaster::BlendLayerRow(int y, CQuickBitmap& base, const CQuickBitmap& blend, int mode, double opacity,
                                 int psd) {
  if (y < 0 || y >= base.GetHeight() || y > blend.GetHeight() - 1) return;
  const int W = std::min(base.GetWidth(), blend.GetWidth());
  const double K = opacity * 255;
  const size_t bo = static_cast<size_t>(base.GetHeight() - 1 - y) * static_cast<size_t>(base.GetWidth());
  const size_t lo = static_cast<size_t>(blend.GetHeight() - 1 - y) * static_cast<size_t>(blend.GetWidth());
  uint8_t* bp = base.GetData() + bo * 4;
  uint8_t* bf = base.GetFractionData() ? base.GetFractionData() + bo * 3 : nullptr;
  const uint8_t* lp = blend.GetData() + lo * 4;
  const uint8_t* lf = blend.GetFractionData() ? blend.GetFractionData() + lo * 3 : nullptr;
  BlendRowFor(mode)(mode, psd, K, W, bp, bf, lp, lf);
}

void CLayerMaster::BlendLayer(CQuickBitmap& base, const CQuickBitmap& blend, int mode, double opacity, int psd,
                              bool parallel) {
  if (!base.IsValid() || !blend.IsValid()) return;
  const int H = base.GetHeight();
  if (parallel) {
    parallel_for(0, H, [&](int64_t y) { BlendLayerRow(static_cast<int>(y), base, blend, mode, opacity, psd); });
  } else {
    for (int y = 0; y < H; ++y) BlendLayerRow(y, base, blend, mode, opacity, psd);
  }
}

void CLayerMaster::Render(const CISImageEx* painted, const CQuickBitmap8* outline, const CQuickBitmap8* subtraction,
                          CQuickBitmap& dest, double scale, int thumbnails) {
  const int W = dest.GetWidth(), H = dest.GetHeight();
  dest.Fill(0, 0);
  CQuickBitmap mask;
  CQuickBitmap work;
  for (int index = 0; index < GetLayerCount(); ++index) {
    CLayer* layer = m_Layers[static_cast<size_t>(index)].get();
    if (!layer || !layer->m_bVisible) continue;
    if (layer->m_nTypeId == 0) layer->BuildImageBuffer(painted, W, H);
    if (layer->m_nTypeId == 8) {
      if (outline && outline->IsValid())
        layer->BuildOutlineBuffer(outline, subtraction, W, H);
      else
        layer->SetWhiteBuffer(W, H);
    }
    CQuickBitmap* input = nullptr;
    if (!layer->m_bClip) {
      work.CopyFrom(dest);
      input = &work;
    }
    if (thumbnails) layer->StoreThumbnail(input ? *input : dest);
    if (layer->m_nBlendMode != 26) {
      if (mask.IsValid()) {
        CQuickBitmap before;
        before.CopyFrom(dest);
        ApplyLayer(index, layer, input, dest, scale, 0);
        MixLayerByMask(dest, before, mask);
        mask.Free();
      } else {
        ApplyLayer(index, layer, input, dest, scale, 0);
      }
    } else {
      if (mask.IsValid()) {
        if (input) {
          input->CopyFrom(mask);
          if (thumbnails) layer->StoreThumbnail(*input);
        }
      } else {
        mask.CopyFrom(dest);
        if (layer->m_bSource == 1) {
          if (input) input->Fill(0, 255);
          mask.Fill(0, 255);
        }
      }
      ApplyLayer(index, layer, input, mask, scale, 0);
    }
  }
}

void CLayerMaster::RunLayer(int index, CLayer* layer, CQuickBitmap& input, CQuickBitmap& dest, double s,
                            CQuickBitmap8& alpha) {
  layer->Process(input, s);
  const bool texture = layer->m_nTypeId == 22 && layer->m_nBufBpp == 4;
  if (texture && input.IsValid()) alpha.SetFromAlpha(input.GetData(), input.GetWidth(), input.GetHeight());
  input.SetAlpha(255);
  if (layer->m_bSource == 1) {
    const int ran = ApplyClippedLayers(index, input, s);
    if (ran && texture && alpha.IsValid()) {
      alpha.CopyToAlpha(input.GetData(), input.GetWidth(), input.GetHeight());
      layer->ProcessWithImage(input, dest, s);
    }
  }
}

void CLayerMaster::ApplyLayer(int index, CLayer* layer, CQuickBitmap* input, CQuickBitmap& dest, double scale,
                              int raw) {
  if (!input || !layer || !layer->m_bVisible) return;
  const double s = std::min(1.0, scale);
  CQuickBitmap8 alpha;
  RunLayer(index, layer, *input, dest, s, alpha);
  const int mode = raw ? 0 : layer->m_nBlendMode;
  const double opacity = raw ? 1.0 : layer->m_nOpacity / 100.0;
  BlendLayer(dest, *input, mode, opacity, m_bPSDCompatible);
  if (raw && alpha.IsValid() && dest.IsValid() && alpha.GetWidth() == dest.GetWidth() &&
      alpha.GetHeight() == dest.GetHeight())
    alpha.CopyToAlpha(dest.GetData(), dest.GetWidth(), dest.GetHeight());
}

int CLayerMaster::ApplyClippedLayers(int index, CQuickBitmap& source, double s) {
  if (index + 1 >= GetLayerCount()) return 0;
  CLayer* next = m_Layers[static_cast<size_t>(index) + 1].get();
  if (!next || !next->m_bClip) return 0;
  for (int i = index + 1; i < GetLayerCount(); ++i) {
    CLayer* l = m_Layers[static_cast<size_t>(i)].get();
    if (!l || !l->m_bVisible) continue;
    if (!l->m_bClip) break;
    CQuickBitmap copy;
    copy.CopyFrom(source);
    ApplyLayer(i, l, &copy, source, s, 0);
  }
  return 1;
}

void CLayerMaster::PreviewSelectedLayer(CQuickBitmap& bitmap, double scale, int flag) {
  if (m_nSelectedLayerId < 0) return;
  CLayer* l = FindLayerById(m_nSelectedLayerId);
  if (!l) return;
  l->SetPreview(flag != 0);
  l->Process(bitmap, std::min(1.0, scale));
}

}  // namespace wyl
