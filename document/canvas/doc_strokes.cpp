// The stroke renderers: the working-canvas stamp with its error map and
// coverage, the paint-layer stamps (plain, cube-cross and row-parallel, with
// and without colour mixing), the image and colour brushes and footprint
// sampling. All share the stamp geometry of painting/stamp_params.h.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/canvas/paint_height.h"
#include "document/wyl_doc.h"
#include "painting/avx2_switch.h"
#include "painting/color_helpers.h"
#include "painting/cube_cross.h"
#include "painting/stamp_avx2.h"
#include "platform/core/parallel.h"
#include "platform/core/safe_assert.h"

namespace wyl {

namespace {

// A footprint box at least this large on both sides is split by rows over
// the pool; smaller stamps run their rows on the calling thread (same bytes).
constexpr int32_t kParallelSide = 64;
// A working-canvas stamp of at least this many pixels in its box lays its
// rows side by side (rows are independent: each writes only its own row of
// the canvas, the error map and the coverage).
constexpr int64_t kParallelStampArea = 128 * 128;
constexpr int64_t kStampRowsEach = 8;

template <class F>
void ForEachStampRow(const StampGeometry& geo, bool parallel, F&& row) {
  const int64_t rows = geo.row1 - geo.row0 + 1, cols = geo.col1 - geo.col0 + 1;
  if (parallel && rows >= 2 * kStampRowsEach && rows * cols >= kParallelStampArea) {
    parallel_for_chunks(
        geo.row0, geo.row1 + 1,
        [&](int64_t lo, int64_t hi) {
          for (int64_t y = lo; y < hi; ++y) row(static_cast<int32_t>(y));
        },
        kStampRowsEach);
    return;
  }
  for (int32_t y = geo.row0; y <= geo.row1; ++y) row(y);
}

// How near in colour a pixel is to a stroke's colour, by the squared
// distance of the two in RGB shifted down by kNearnessShift: 256 for the
// same colour, falling as a Gaussian whose width is kColourSetAside grey
// levels, so a pixel one width away counts a little over a third and one
// three widths away not at all.
constexpr double kColourSetAside = 60.0;
constexpr int kColourSetAsidePasses = 2;
constexpr int kNearnessShift = 4;
const std::vector<uint16_t>& ColourNearnessTable() {
  static const std::vector<uint16_t> table = [] {
    std::vector<uint16_t> t((3 * 255 * 255 >> kNearnessShift) + 1);
    for (size_t i = 0; i < t.size(); ++i) {
      const double d2 = static_cast<double>(i << kNearnessShift);
      t[i] = static_cast<uint16_t>(std::lround(256.0 * std::exp(-d2 / (kColourSetAside * kColourSetAside))));
    }
    return t;
  }();
  return table;
}

inline int Chan(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// Value masking: the alpha kept where the stroke's brightness is near the map.
[[gnu::always_inline]] inline int ValueMask(int a, int b, int g, int r, int mapByte, int kind, float tol) {
  int d = (r + g + b) / 3 - mapByte;
  if (kind == 0) d = std::abs(d);
  else if (kind == 1) d = std::max(d, 0);
  else if (kind == 2) d = std::max(-d, 0);
  float k = 0;
  if (d > 0) k = SmoothStep(0.0f, tol, d / 255.0f);
  return a * static_cast<int>(255.0f - std::clamp(k * 255.0f, 0.0f, 255.0f)) / 255;
}

inline float RowRatio(int64_t ty, int32_t pivotY) {
  const int32_t len = 2 * pivotY;
  if (len <= 0) return 1.0f;
  return std::min(1.0f, static_cast<float>(ty >> 16) / static_cast<float>(len));
}

[[gnu::always_inline]] inline int Fade(int a, int64_t ty, int32_t pivotY, int fade) {
  const double ratio = std::min(1.0, pivotY > 0 ? static_cast<double>(ty >> 16) / (2.0 * pivotY) : 1.0);
  return static_cast<int>((ratio * a * fade + (255 - fade) * static_cast<double>(a)) / 255.0);
}

// Colour jitter in place on blue, green, red.
[[gnu::always_inline]] inline void Jitter(int& b, int& g, int& r, const StampParams& p) {
  if (p.jitterBlue == 0 && p.jitterRed == 0 && p.jitterGreen == 0) return;
  if (p.jitterHsl) {
    int off = p.jitterBlue;
    if (std::abs(p.jitterRed) > std::abs(off)) off = p.jitterRed;
    if (std::abs(p.jitterGreen) > std::abs(off)) off = p.jitterGreen;
    int h = b, l = g, s = r;
    RgbToHslInPlace(h, l, s);
    h += off;
    if (h < 0) h += 255;
    else if (h > 255) h -= 255;
    HslToRgbInPlace(h, l, s);
    b = h;
    g = l;
    r = s;
  } else {
    b = std::clamp(b + p.jitterBlue, 0, 255);
    r = std::clamp(r + p.jitterRed, 0, 255);
    g = std::clamp(g + p.jitterGreen, 0, 255);
  }
}

// Colour mix toward the stroke colour with weight w (plain), or toward the
// colour recoloured to the tip's luma (colorize, chroma given).
[[gnu::always_inline]] inline void Mix(int& b, int& g, int& r, uint32_t colour, int w, bool plain, int cb, int cr) {
  int cbv = Chan(colour, 0), cgv = Chan(colour, 8), crv = Chan(colour, 16);
  if (!plain) {
    int y = b, t1 = g, t2 = r;
    RgbToLumaInPlace(y, t1, t2);
    int c0 = y, c1 = cb, c2 = cr;
    YCbCrToRgbInPlace(c0, c1, c2);
    cbv = c0;
    cgv = c1;
    crv = c2;
  }
  b = ((b * (255 - w) + cbv * w) >> 8) & 0xFF;
  g = ((g * (255 - w) + cgv * w) >> 8) & 0xFF;
  r = ((r * (255 - w) + crv * w) >> 8) & 0xFF;
}

inline void ColourChroma(uint32_t colour, int& cb, int& cr) {
  int c0 = Chan(colour, 0), c1 = Chan(colour, 8), c2 = Chan(colour, 16);
  RgbToYCbCrInPlace(c0, c1, c2);
  cb = c1;
  cr = c2;
}

[[gnu::always_inline]] inline int Gradient(int64_t ty, int32_t pivotY, int mixAmount) {
  return static_cast<int>(std::clamp(RowRatio(ty, pivotY) * 255.0f + mixAmount, 0.0f, 255.0f));
}

}  // namespace

void CStrokeCanvas::StampBrush(const StampPlacement& at, int32_t* errorMap, const StampParams& p) {
  const int tip = at.tip;
  if (IsImageSlotEmpty(tip) || IsImageSlotEmpty(0) || IsImageSlotEmpty(1100)) return;
  const ImageSlot& t = m_imageSlots[tip];
  const ImageSlot& canvas = m_imageSlots[0];
  const ImageSlot& ref = m_imageSlots[1100];
  // The run allocates the canvas and its reference at one size.
  WYL_SAFE_ASSERT_RECOVER(ref.width == canvas.width && ref.height == canvas.height) return;
  StampGeometry geo;
  if (!geo.Setup(t.pixels(), t.width, t.height, at, canvas.width, canvas.height)) return;
  uint32_t* cv = canvas.pixels();
  const uint32_t* rf = ref.pixels();
  uint8_t* cov = (m_bCoverageTracking && m_coverageMap.size() == static_cast<size_t>(canvas.width) * canvas.height)
                     ? m_coverageMap.data()
                     : nullptr;
  const float tol = p.valueTolerance == 0 ? 0.001f : static_cast<float>(p.valueTolerance);
  const bool type3 = p.strokeType == 3;
  const bool plain = type3 || p.mixMode != 0;
  int cb = 0, cr = 0;
  if (!plain) ColourChroma(p.colour, cb, cr);
  const bool jitter = p.jitterBlue || p.jitterRed || p.jitterGreen;
  if (StrokeAvx2Enabled() && !p.valueMap && p.fade <= 0 && !(jitter && p.jitterHsl) && !type3 && t.width < 32768 &&
      t.height < 32768) {
    CanvasStampRun run;
    run.geo = &geo;
    run.p = &p;
    run.canvas = cv;
    run.ref = rf;
    run.errorMap = errorMap;
    run.coverage = cov;
    run.plain = plain;
    run.cb = cb;
    run.cr = cr;
    ForEachStampRow(geo, m_bMultiThreading != 0, [&](int32_t y) {
      int32_t x0, count;
      int64_t tx, ty;
      if (geo.RowInterval(y, x0, count, tx, ty))
        StampCanvasRowAvx2(run, static_cast<size_t>(y) * canvas.width, x0, count, tx, ty);
    });
    return;
  }
  const int32_t pivot = at.pivotY;
  ForEachStampRow(geo, m_bMultiThreading != 0, [&](int32_t y) {
    const size_t rowBase = static_cast<size_t>(y) * canvas.width;
    geo.WalkRow(y, [&](int32_t x, int64_t tx, int64_t ty) {
      const size_t i = rowBase + x;
      const uint32_t s = geo.Sample(tx, ty);
      int a = s >> 24, b = Chan(s, 0), g = Chan(s, 8), r = Chan(s, 16);
      if (p.valueMap) a = ValueMask(a, b, g, r, p.valueMap[i], p.valueKind, tol);
      int w = p.mixAmount;
      if (p.strokeType == 2) a /= 2;
      else if (type3) w = Gradient(ty, pivot, p.mixAmount);
      if (p.fade > 0) a = Fade(a, ty, pivot, p.fade);
      if (p.opacity < 255) a = (p.opacity * a) >> 8;
      if (w > 0) Mix(b, g, r, p.colour, w, plain, cb, cr);
      if (jitter) Jitter(b, g, r, p);
      const uint32_t old = cv[i];
      const int nb = (a * b + (256 - a) * Chan(old, 0)) >> 8;
      const int ng = (a * g + (256 - a) * Chan(old, 8)) >> 8;
      const int nr = (a * r + (256 - a) * Chan(old, 16)) >> 8;
      cv[i] = static_cast<uint32_t>(nb | (ng << 8) | (nr << 16));
      if (errorMap) {
        const uint32_t q = rf[i];
        errorMap[i] = std::abs(nr - Chan(q, 16)) + std::abs(ng - Chan(q, 8)) + std::abs(nb - Chan(q, 0));
      }
      if (cov) cov[i] = static_cast<uint8_t>(std::min(255, cov[i] + std::min(a, 255)));
    });
  });
}

// One stamped paint-layer pixel; st.mix selects the tinted family. The index
// i addresses the layer and both byte maps (already wrapped in cube mode).
// kSimple: no value map, mask multiplier, fade, jitter or byte maps (the
// common stamp); those stages are then compiled out.
template <bool kMix, bool kSimple>
[[gnu::always_inline]] static inline void PaintLayerPixel(const CWYLDoc::PaintLayerStampState& st, size_t i,
                                                          int64_t tx, int64_t ty) {
  const StampParams& p = st.p;
  const uint32_t s = st.geo.Sample(tx, ty);
  int a1 = s >> 24, b = Chan(s, 0), g = Chan(s, 8), r = Chan(s, 16);
  if (!kSimple && p.valueMap) a1 = ValueMask(a1, b, g, r, p.valueMap[i], st.valueKind, st.tolerance);
  int a = p.strokeType == 2 ? a1 / 2 : a1;
  if (!kSimple && p.maskMultiplier) a = (a * p.maskMultiplier[i]) >> 8;
  int w = 0;
  bool plain = true;
  if constexpr (kMix) {
    w = p.mixAmount;
    plain = p.mixMode != 0;
    if (p.strokeType == 3) {
      w = Gradient(ty, st.geo.py, p.mixAmount);
      plain = true;
    }
  }
  if (!kSimple && p.fade > 0) a = Fade(a, ty, st.geo.py, p.fade);
  if (p.opacity < 255) a = (p.opacity * a) >> 8;
  if constexpr (kMix) {
    if (w > 0) {
      if (!kSimple) Jitter(b, g, r, p);
      Mix(b, g, r, p.colour, w, plain, st.colourCb, st.colourCr);
    }
  } else {
    if (!kSimple) Jitter(b, g, r, p);
  }
  const uint32_t old = st.layer[i];
  int thick = static_cast<int>(old >> 24);
  if (a1 > 20) thick = std::min(255, thick + st.thicknessIncrement);
  if (!kSimple && st.transparency) {
    const int v = st.transparency[i];
    st.transparency[i] = static_cast<uint8_t>(std::min(255, a + v - a * v / 256));
  }
  if (!kSimple && st.height) {
    st.height[i] = StampedHeight(st.heightLevelMode, st.height[i], a, st.heightCeiling, st.heightRate, st.heightGain);
  }
  const int nb = (a * b + (256 - a) * Chan(old, 0)) >> 8;
  const int ng = (a * g + (256 - a) * Chan(old, 8)) >> 8;
  const int nr = (a * r + (256 - a) * Chan(old, 16)) >> 8;
  st.layer[i] = static_cast<uint32_t>(nb | (ng << 8) | (nr << 16)) | (static_cast<uint32_t>(thick) << 24);
}

template <bool kMix, bool kSimple>
static void PaintLayerRowT(const CWYLDoc::PaintLayerStampState& st, int32_t y) {
  const int32_t W = st.geo.targetW, H = st.geo.targetH;
  if (!st.cube) {
    int32_t x0, count;
    int64_t tx, ty;
    if (!st.geo.RowInterval(y, x0, count, tx, ty)) return;
    const size_t rowBase = static_cast<size_t>(y) * W;
    // The paint layer is far larger than the caches and a stamp's rows start
    // cold: fetch the start of the row two below while this one is stamped.
    if (y + 2 <= st.geo.row1) {
      const uint32_t* ahead = st.layer + rowBase + 2 * static_cast<size_t>(W) + x0;
      for (int k = -16; k < 48; k += 16) __builtin_prefetch(ahead + k, 1);
    }
    int32_t done = 0;
    if (st.avx2) {
      done = CStrokeCanvas::StampLayerRunAvx2(st, y, x0, count, tx, ty);
      tx += done * st.geo.dxu;
      ty += done * st.geo.dyu;
    }
    for (int32_t k = done; k < count; ++k, tx += st.geo.dxu, ty += st.geo.dyu)
      PaintLayerPixel<kMix, kSimple>(st, rowBase + x0 + k, tx, ty);
  } else {
    st.geo.WalkRow(y, [&](int32_t x, int64_t tx, int64_t ty) {
      int32_t wx = x, wy = y;
      WrapCubeCrossPixel(wx, wy, W, H, st.geo.cx, st.geo.cy);
      PaintLayerPixel<kMix, kSimple>(st, static_cast<size_t>(wy) * W + wx, tx, ty);
    });
  }
}

template <bool kMix>
static void PaintLayerRow(const CWYLDoc::PaintLayerStampState& st, int32_t y) {
  const StampParams& p = st.p;
  const bool simple = !p.valueMap && !p.maskMultiplier && p.fade <= 0 && !p.jitterBlue && !p.jitterRed &&
                      !p.jitterGreen && !st.transparency && !st.height;
  if (simple) PaintLayerRowT<kMix, true>(st, y);
  else PaintLayerRowT<kMix, false>(st, y);
}

void CStrokeCanvas::StampPaintLayerRows(int32_t row, const PaintLayerStampState& st) const { PaintLayerRow<false>(st, row); }
void CStrokeCanvas::StampTintedRows(int32_t row, const PaintLayerStampState& st) const { PaintLayerRow<true>(st, row); }

// Fills the captured state of one paint-layer stamp; false when nothing can
// be stamped.
static bool SetupPaintLayerStampFrom(CWYLDoc& doc, CWYLDoc::PaintLayerStampState& st, const uint32_t* tipPixels,
                                     int32_t tipW, int32_t tipH, const StampPlacement& at, const StampParams& p,
                                     bool mix, bool cube) {
  if (!tipPixels || doc.Canvas().IsImageSlotEmpty(1110)) return false;
  const CWYLDoc::ImageSlot& layer = doc.Canvas().ImageSlots()[1110];
  if (!st.geo.Setup(tipPixels, tipW, tipH, at, layer.width, layer.height, !cube)) return false;
  const size_t n = static_cast<size_t>(layer.width) * layer.height;
  st.p = p;
  st.valueKind = p.valueKind;
  st.tolerance = p.valueTolerance == 0 ? 0.001f : static_cast<float>(p.valueTolerance);
  st.layer = layer.pixels();
  st.transparency = doc.Canvas().TransparencyMap().size() == n ? doc.Canvas().TransparencyMap().data() : nullptr;
  st.height = doc.Canvas().HeightMap().size() == n ? doc.Canvas().HeightMap().data() : nullptr;
  st.thicknessIncrement = doc.Canvas().ThicknessIncrement();
  st.heightLevelMode = doc.Canvas().HeightLevelMode();
  st.heightCeiling = doc.Canvas().HeightCeiling();
  st.heightRate = doc.Canvas().HeightRate();
  st.heightGain = doc.Canvas().HeightGain();
  st.mix = mix;
  st.cube = cube;
  st.avx2 = !cube && StrokeAvx2Enabled() && !p.valueMap && p.fade <= 0 && !p.jitterBlue && !p.jitterRed &&
            !p.jitterGreen && !(mix && p.strokeType == 3) && tipW < 32768 && tipH < 32768;
  if (mix && p.mixMode == 0 && p.strokeType != 3) ColourChroma(p.colour, st.colourCb, st.colourCr);
  return true;
}

static bool SetupPaintLayerStamp(CWYLDoc& doc, CWYLDoc::PaintLayerStampState& st, const StampPlacement& at,
                                 const StampParams& p, bool mix, bool cube) {
  if (doc.Canvas().IsImageSlotEmpty(at.tip)) return false;
  const CWYLDoc::ImageSlot& t = doc.Canvas().ImageSlots()[at.tip];
  return SetupPaintLayerStampFrom(doc, st, t.pixels(), t.width, t.height, at, p, mix, cube);
}

void CStrokeCanvas::StampLayerBehind(const StampPlacement& at, const StampParams& p, bool tinted) {
  if (!m_bMultiThreading) {
    if (tinted) StampBrushTinted(at, p);
    else StampBrushPaintLayer(at, p);
    return;
  }
  FinishLayerStamps();
  if (IsImageSlotEmpty(at.tip)) return;
  const ImageSlot& t = m_imageSlots[at.tip];
  PostLayerStamp(t.pixels(), t.width, t.height, at, p, tinted, nullptr);
}

void CStrokeCanvas::PostLayerStamp(const uint32_t* tipPixels, int32_t tipW, int32_t tipH, const StampPlacement& at,
                                   const StampParams& p, bool tinted, std::function<void()> first) {
  // The state is taken now: the stamp lays what the caller set up, whatever
  // the caller changes while it runs.
  PaintLayerStampState st;
  if (!SetupPaintLayerStampFrom(m_doc, st, tipPixels, tipW, tipH, at, p, tinted, false)) return;
  m_layerBehind.Post([this, st, tinted, first = std::move(first)] {
    if (first) first();
    const int32_t rows = st.geo.row1 - st.geo.row0 + 1, cols = st.geo.col1 - st.geo.col0 + 1;
    auto row = [&](int64_t y) {
      if (tinted) StampTintedRows(static_cast<int32_t>(y), st);
      else StampPaintLayerRows(static_cast<int32_t>(y), st);
    };
    if (rows >= kParallelSide && cols >= kParallelSide) parallel_for(st.geo.row0, st.geo.row1 + 1, row);
    else
      for (int32_t y = st.geo.row0; y <= st.geo.row1; ++y) row(y);
  });
}

void CStrokeCanvas::StampBrushPaintLayer(const StampPlacement& at, const StampParams& p) {
  FinishLayerStamps();
  if (m_bMultiThreading) {
    StampBrushPaintLayerParallel(at, p);
    return;
  }
  PaintLayerStampState st;
  if (!SetupPaintLayerStamp(m_doc, st, at, p, false, false)) return;
  for (int32_t y = st.geo.row0; y <= st.geo.row1; ++y) StampPaintLayerRows(y, st);
}

void CStrokeCanvas::StampBrushPaintLayerCube(const StampPlacement& at, const StampParams& p) {
  FinishLayerStamps();
  PaintLayerStampState st;
  if (!SetupPaintLayerStamp(m_doc, st, at, p, false, true)) return;
  for (int32_t y = st.geo.row0; y <= st.geo.row1; ++y) StampPaintLayerRows(y, st);
}

void CStrokeCanvas::StampBrushPaintLayerParallel(const StampPlacement& at, const StampParams& p) {
  PaintLayerStampState st;
  if (!SetupPaintLayerStamp(m_doc, st, at, p, false, false)) return;
  const int32_t rows = st.geo.row1 - st.geo.row0 + 1, cols = st.geo.col1 - st.geo.col0 + 1;
  if (rows >= kParallelSide && cols >= kParallelSide) {
    parallel_for(st.geo.row0, st.geo.row1 + 1, [&](int64_t y) { StampPaintLayerRows(static_cast<int32_t>(y), st); });
  } else {
    for (int32_t y = st.geo.row0; y <= st.geo.row1; ++y) StampPaintLayerRows(y, st);
  }
}

void CStrokeCanvas::StampBrushTinted(const StampPlacement& at, const StampParams& p) {
  FinishLayerStamps();
  if (m_bMultiThreading) {
    StampBrushTintedParallel(at, p);
    return;
  }
  PaintLayerStampState st;
  if (!SetupPaintLayerStamp(m_doc, st, at, p, true, false)) return;
  for (int32_t y = st.geo.row0; y <= st.geo.row1; ++y) StampTintedRows(y, st);
}

void CStrokeCanvas::StampBrushTintedCube(const StampPlacement& at, const StampParams& p) {
  FinishLayerStamps();
  PaintLayerStampState st;
  if (!SetupPaintLayerStamp(m_doc, st, at, p, true, true)) return;
  for (int32_t y = st.geo.row0; y <= st.geo.row1; ++y) StampTintedRows(y, st);
}

void CStrokeCanvas::StampBrushTintedParallel(const StampPlacement& at, const StampParams& p) {
  PaintLayerStampState st;
  if (!SetupPaintLayerStamp(m_doc, st, at, p, true, false)) return;
  const int32_t rows = st.geo.row1 - st.geo.row0 + 1, cols = st.geo.col1 - st.geo.col0 + 1;
  if (rows >= kParallelSide && cols >= kParallelSide) {
    parallel_for(st.geo.row0, st.geo.row1 + 1, [&](int64_t y) { StampTintedRows(static_cast<int32_t>(y), st); });
  } else {
    for (int32_t y = st.geo.row0; y <= st.geo.row1; ++y) StampTintedRows(y, st);
  }
}

// --- image and colour brushes --------------------------------------------------

namespace {
inline int BrightnessAlpha(uint32_t s, int t) {
  return (((Chan(s, 16) * t) >> 8) + ((Chan(s, 8) * t) >> 8) + ((Chan(s, 0) * t) >> 8)) / 3;
}
inline bool ImageFits(const CISImageEx& image, int32_t w, int32_t h) {
  return image.GetPixels() && image.m_nBits == 24 && static_cast<int32_t>(image.m_nWidth) == w &&
         static_cast<int32_t>(image.m_nHeight) == h;
}
}  // namespace

void CStrokeCanvas::StampImageThroughBrush(const StampPlacement& at, int32_t* errorMap, const CISImageEx& image, int32_t opacity) {
  const int tip = at.tip;
  if (IsImageSlotEmpty(tip) || IsImageSlotEmpty(0) || IsImageSlotEmpty(1100)) return;
  const ImageSlot& t = m_imageSlots[tip];
  const ImageSlot& canvas = m_imageSlots[0];
  const ImageSlot& ref = m_imageSlots[1100];
  if (!ImageFits(image, canvas.width, canvas.height) || ref.width != canvas.width || ref.height != canvas.height) return;
  StampGeometry geo;
  if (!geo.Setup(t.pixels(), t.width, t.height, at, canvas.width, canvas.height)) return;
  const uint8_t* img = image.GetPixels();
  for (int32_t y = geo.row0; y <= geo.row1; ++y)
    geo.WalkRow(y, [&](int32_t x, int64_t tx, int64_t ty) {
      const size_t i = static_cast<size_t>(y) * canvas.width + x;
      const uint32_t s = geo.Sample(tx, ty);
      int q = BrightnessAlpha(s, static_cast<int>(s >> 24) / 4);
      if (opacity < 255) q = q * opacity / 255;
      const uint8_t* ip = img + i * 3;
      const uint32_t old = canvas.pixels()[i];
      const int nr = (q * ip[0] + (256 - q) * Chan(old, 16)) >> 8;
      const int ng = (q * ip[1] + (256 - q) * Chan(old, 8)) >> 8;
      const int nb = (q * ip[2] + (256 - q) * Chan(old, 0)) >> 8;
      canvas.pixels()[i] = static_cast<uint32_t>(nb | (ng << 8) | (nr << 16));
      if (errorMap) {
        const uint32_t rr = ref.pixels()[i];
        errorMap[i] = std::abs(nr - Chan(rr, 16)) + std::abs(ng - Chan(rr, 8)) + std::abs(nb - Chan(rr, 0));
      }
    });
}

void CStrokeCanvas::StampImageThroughBrushPaintLayer(const StampPlacement& at, const CISImageEx& image, int32_t opacity) {
  const int tip = at.tip;
  if (IsImageSlotEmpty(tip) || IsImageSlotEmpty(1110)) return;
  const ImageSlot& t = m_imageSlots[tip];
  const ImageSlot& layer = m_imageSlots[1110];
  if (!ImageFits(image, layer.width, layer.height)) return;
  StampGeometry geo;
  if (!geo.Setup(t.pixels(), t.width, t.height, at, layer.width, layer.height)) return;
  const size_t n = static_cast<size_t>(layer.width) * layer.height;
  uint8_t* tr = m_transparencyMap.size() == n ? m_transparencyMap.data() : nullptr;
  const uint8_t* img = image.GetPixels();
  for (int32_t y = geo.row0; y <= geo.row1; ++y)
    geo.WalkRow(y, [&](int32_t x, int64_t tx, int64_t ty) {
      const size_t i = static_cast<size_t>(y) * layer.width + x;
      const uint32_t s = geo.Sample(tx, ty);
      int q = BrightnessAlpha(s, static_cast<int>(s >> 24) / 4);
      if (tr) tr[i] = static_cast<uint8_t>(std::max(0, tr[i] - q));
      if (opacity < 255) q = q * opacity / 255;
      const uint8_t* ip = img + i * 3;
      const uint32_t old = layer.pixels()[i];
      const int nr = (q * ip[0] + (256 - q) * Chan(old, 16)) >> 8;
      const int ng = (q * ip[1] + (256 - q) * Chan(old, 8)) >> 8;
      const int nb = (q * ip[2] + (256 - q) * Chan(old, 0)) >> 8;
      layer.pixels()[i] = static_cast<uint32_t>(nb | (ng << 8) | (nr << 16));
    });
}

void CStrokeCanvas::StampGreyThroughBrush(const StampPlacement& at, int32_t* errorMap, int32_t strokeType, uint8_t grey,
                                    int32_t opacity) {
  const int tip = at.tip;
  if (IsImageSlotEmpty(tip) || IsImageSlotEmpty(0) || IsImageSlotEmpty(1100)) return;
  const ImageSlot& t = m_imageSlots[tip];
  const ImageSlot& canvas = m_imageSlots[0];
  const ImageSlot& ref = m_imageSlots[1100];
  // The run allocates the canvas and its reference at one size.
  WYL_SAFE_ASSERT_RECOVER(ref.width == canvas.width && ref.height == canvas.height) return;
  StampGeometry geo;
  if (!geo.Setup(t.pixels(), t.width, t.height, at, canvas.width, canvas.height)) return;
  for (int32_t y = geo.row0; y <= geo.row1; ++y)
    geo.WalkRow(y, [&](int32_t x, int64_t tx, int64_t ty) {
      const size_t i = static_cast<size_t>(y) * canvas.width + x;
      const uint32_t s = geo.Sample(tx, ty);
      const int ta = static_cast<int>(s >> 24);
      int q = BrightnessAlpha(s, strokeType == 2 ? ta / 2 : ta);
      if (opacity < 255) q = q * opacity / 255;
      const uint32_t old = canvas.pixels()[i];
      const int nb = (q * grey + (256 - q) * Chan(old, 0)) >> 8;
      const int ng = (q * grey + (256 - q) * Chan(old, 8)) >> 8;
      const int nr = (q * grey + (256 - q) * Chan(old, 16)) >> 8;
      canvas.pixels()[i] = static_cast<uint32_t>(nb | (ng << 8) | (nr << 16));
      if (errorMap) {
        const uint32_t rr = ref.pixels()[i];
        errorMap[i] = std::abs(nr - Chan(rr, 16)) + std::abs(ng - Chan(rr, 8)) + std::abs(nb - Chan(rr, 0));
      }
    });
}

void CStrokeCanvas::StampColourThroughBrushPaintLayer(const StampPlacement& at, int32_t strokeType, uint32_t colour,
                                                int32_t opacity) {
  const int tip = at.tip;
  if (IsImageSlotEmpty(tip) || IsImageSlotEmpty(1110)) return;
  const ImageSlot& t = m_imageSlots[tip];
  const ImageSlot& layer = m_imageSlots[1110];
  StampGeometry geo;
  if (!geo.Setup(t.pixels(), t.width, t.height, at, layer.width, layer.height)) return;
  for (int32_t y = geo.row0; y <= geo.row1; ++y)
    geo.WalkRow(y, [&](int32_t x, int64_t tx, int64_t ty) {
      const size_t i = static_cast<size_t>(y) * layer.width + x;
      const uint32_t s = geo.Sample(tx, ty);
      const int ta = static_cast<int>(s >> 24);
      int q = BrightnessAlpha(s, strokeType == 2 ? ta / 2 : ta);
      if (opacity < 255) q = q * opacity / 255;
      const uint32_t old = layer.pixels()[i];
      const int nb = ((256 - q) * Chan(old, 0) + q * Chan(colour, 0)) >> 8;
      const int ng = ((256 - q) * Chan(old, 8) + q * Chan(colour, 8)) >> 8;
      const int nr = ((256 - q) * Chan(old, 16) + q * Chan(colour, 16)) >> 8;
      layer.pixels()[i] = static_cast<uint32_t>(nb | (ng << 8) | (nr << 16));
    });
}

void CStrokeCanvas::MarkBrushFootprint(const StampPlacement& at, uint8_t* map, int32_t mapW, int32_t mapH, uint8_t value) const {
  const int tip = at.tip;
  if (!map || IsImageSlotEmpty(tip) || mapW <= 0 || mapH <= 0) return;
  const ImageSlot& t = m_imageSlots[tip];
  StampGeometry geo;
  if (!geo.Setup(t.pixels(), t.width, t.height, at, mapW, mapH)) return;
  for (int32_t y = geo.row0; y <= geo.row1; ++y)
    geo.WalkRow(y, [&](int32_t x, int64_t tx, int64_t ty) {
      if ((geo.Sample(tx, ty) >> 24) >= 9) map[static_cast<size_t>(y) * mapW + x] = value;
    });
}

uint32_t CStrokeCanvas::SampleFootprintMeanColour(const StampPlacement& at, const uint32_t* source) const {
  const int tip = at.tip;
  const uint32_t white = 0x00FFFFFF;
  if (!source || IsImageSlotEmpty(tip) || IsImageSlotEmpty(0)) return white;
  const ImageSlot& t = m_imageSlots[tip];
  const ImageSlot& canvas = m_imageSlots[0];
  StampGeometry geo;
  if (!geo.Setup(t.pixels(), t.width, t.height, at, canvas.width, canvas.height)) return white;
  // The footprint's colour weighted by the tip and by `weigh(q, w)` of each
  // pixel q under tip weight w, as the blue, green and red sums and the weight.
  struct Sums {
    uint64_t b = 0, g = 0, r = 0, w = 0;
  };
  const auto footprintSums = [&](auto&& weigh) {
    Sums a;
    for (int32_t y = geo.row0; y <= geo.row1; ++y) {
      const uint32_t* row = source + static_cast<size_t>(y) * canvas.width;
      geo.WalkRow(y, [&](int32_t x, int64_t tx, int64_t ty) {
        const uint32_t w = geo.Sample(tx, ty) >> 24;
        if (w < 1) return;
        const uint32_t q = row[x];
        const uint64_t k = weigh(q, w);
        a.b += k * (q & 0xFF);
        a.g += k * ((q >> 8) & 0xFF);
        a.r += k * ((q >> 16) & 0xFF);
        a.w += k;
      });
    }
    return a;
  };
  Sums plain;
  if (StrokeAvx2Enabled() && t.width < 32768 && t.height < 32768) {
    uint64_t sums[4] = {0, 0, 0, 0};
    for (int32_t y = geo.row0; y <= geo.row1; ++y) {
      int32_t x0, count;
      int64_t tx, ty;
      if (geo.RowInterval(y, x0, count, tx, ty))
        FootprintSumRowAvx2(geo, source + static_cast<size_t>(y) * canvas.width, x0, count, tx, ty, sums);
    }
    plain = {sums[0], sums[1], sums[2], sums[3]};
  } else {
    plain = footprintSums([](uint32_t, uint32_t w) { return static_cast<uint64_t>(w); });
  }
  if (plain.w == 0) return white;
  const auto mean = [](const Sums& a) {
    return static_cast<uint32_t>((a.b + a.w / 2) / a.w) | (static_cast<uint32_t>((a.g + a.w / 2) / a.w) << 8) |
           (static_cast<uint32_t>((a.r + a.w / 2) / a.w) << 16);
  };
  uint32_t colour = mean(plain);
  // The colour of the stroke's own place: from the plain mean, the pixels
  // far from it in colour are set aside, twice over. A dark stroke beside a
  // white badge whose footprint reaches a few of the badge's pixels takes
  // the dark, not a grey that lays a pale ring round the badge; one that lies
  // mostly on the badge takes the badge; over a smooth ramp the mean stays.
  const std::vector<uint16_t>& near = ColourNearnessTable();
  for (int pass = 0; pass < kColourSetAsidePasses; ++pass) {
    const Sums kept = footprintSums([&](uint32_t q, uint32_t w) {
      const int db = Chan(q, 0) - Chan(colour, 0), dg = Chan(q, 8) - Chan(colour, 8), dr = Chan(q, 16) - Chan(colour, 16);
      return static_cast<uint64_t>(w) * near[static_cast<size_t>(db * db + dg * dg + dr * dr) >> kNearnessShift];
    });
    if (kept.w == 0) break;
    const uint32_t next = mean(kept);
    const bool settled = next == colour;
    colour = next;
    if (settled) break;
  }
  return colour;
}

}  // namespace wyl
