// Output composition: the side panes never edit the painting in place. Each
// Apply or Remove marks its pane's result and the output is rebuilt from the
// unprocessed painting in one fixed order (ComposeOutput), with the passes
// only the composition uses: relief light from the paint thickness, the
// canvas texture with its tenuity rules, the default canvas and the signature.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/wyl_doc.h"
#include "imaging/gaussian_rec_blur.h"
#include "platform/core/files_util.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

inline int32_t Width(const CISImageEx& im) { return static_cast<int32_t>(im.m_nWidth); }
inline int32_t Height(const CISImageEx& im) { return static_cast<int32_t>(im.m_nHeight); }

bool IsRGB(const CISImageEx* im) { return im && im->HasImage() && im->m_nBits == 24; }

// The map's nearest sample for pixel (x, y) of a width x height picture.
inline uint8_t NearestSample(const uint8_t* map, int32_t mw, int32_t mh, int32_t x, int32_t y, int32_t width,
                             int32_t height) {
  const int32_t mx = std::clamp(static_cast<int32_t>(int64_t{x} * mw / width), 0, mw - 1);
  const int32_t my = std::clamp(static_cast<int32_t>(int64_t{y} * mh / height), 0, mh - 1);
  return map[static_cast<size_t>(my) * mw + mx];
}

}  // namespace

void COutputComposer::GetDisplayFitSize(int32_t w, int32_t h, int32_t cw, int32_t ch, int32_t& fw, int32_t& fh) {
  const int32_t W = static_cast<int32_t>(0.9 * cw), H = static_cast<int32_t>(0.9 * ch);
  const double r = static_cast<double>(h) / std::max(w, 1);
  if (H >= static_cast<int32_t>(W * r)) {
    fw = W;
    fh = static_cast<int32_t>(W * r);
  } else {
    fw = static_cast<int32_t>(H / r);
    fh = H;
  }
}

void COutputComposer::ComposeOutput() {
  if (!m_doc.m_output.HasImage()) return;
  if (m_imgUnprocessedOutput.HasImage() && m_doc.m_output.Copy(m_imgUnprocessedOutput) != 0) throw std::bad_alloc();
  const int L = m_reliefLight.m_nEffectChainPos;
  auto light = [&](int order) {
    if (m_doc.m_bAppliedMaterial && L == order) ApplyReliefLight(&m_doc.m_output, &m_reliefLight);
  };
  auto commonPasses = [&] {
    light(0);
    if (m_doc.m_bOutlineApplied && m_doc.Panes().OutlineMask().IsValid()) m_doc.Panes().RenderOutline(&m_doc.m_output, &m_doc.Panes().OutlineMask());
    if (m_doc.m_bAppliedColor && m_composeColour) m_composeColour(m_doc.m_output);
  };
  const bool retouched = m_bRetouchApplied && m_doc.Panes().RetouchImage().HasImage();
  if (m_doc.m_bAppliedCanvas) {
    // The pane's canvas replaces the run's: start from the colour before it.
    if (!m_imgFinalCanvasRGB.HasImage()) m_imgFinalCanvasRGB.ReloadSwappedPixels();
    if (m_imgFinalCanvasRGB.HasImage()) m_doc.m_output.Copy(m_imgFinalCanvasRGB);
    if (retouched) m_doc.m_output.Copy(m_doc.Panes().RetouchImage());
    commonPasses();
    ApplyCanvasTexture(&m_doc.m_output, &m_doc.m_output, m_sCanvasTexture, m_nCanvasPaneStrength, m_nCanvasMode,
                       m_CanvasCurve.data());
  } else {
    if (retouched) {
      // The retouched base has no canvas yet.
      m_doc.m_output.Copy(m_doc.Panes().RetouchImage());
      ApplyDefaultCanvas(&m_doc.m_output);
    }
    commonPasses();
  }
  if (m_imgPreLayers.Copy(m_doc.m_output) != 0) throw std::bad_alloc();
  light(1);
  if (m_doc.m_bAppliedLayers) {
    const int32_t w = Width(m_doc.m_output), h = Height(m_doc.m_output);
    CQuickBitmap bmp;
    bmp.Create(w, h);
    m_Layers2.ReleaseLayerCaches();
    m_Layers2.Render(&m_doc.m_output, &m_doc.Panes().OutlineMask(), &m_doc.Panes().OutlineErase(), bmp, 1.0, 0);
    bmp.CopyToRGB(m_doc.m_output.GetPixels(), w, h);
    bmp.Free();
    m_Layers2.ReleaseLayerCaches();
  }
  if (m_bSignatureApplied) RenderSignature(&m_doc.m_output);
  light(2);
}

void COutputComposer::FinishPaneCommit() {
  m_doc.Panes().SetPaneMode(0);
  m_doc.Host().PaneCommitted();
  m_imgFinalCanvasRGB.ReleaseSwappedPixels();
  m_doc.Host().RedrawViews(true);
}

void COutputComposer::UpdateOutputDisplayBitmap() {
  if (!IsRGB(&m_doc.m_output)) return;
  m_doc.Host().WaitCursor();
  int cw = 800, ch = 600;
  m_doc.Host().ViewClientSize(cw, ch);
  int32_t fw = 0, fh = 0;
  GetDisplayFitSize(Width(m_doc.m_output), Height(m_doc.m_output), cw, ch, fw, fh);
  CISImageEx fitted;
  if (fitted.ScaleBilinearFrom(m_doc.m_output, std::max(1, fw), std::max(1, fh)) != 0 || !IsRGB(&fitted)) return;
  fitted.Sharpen(5);
  m_doc.Panes().DisplayBitmap().SetFromRGB(fitted.GetPixels(), Width(fitted), Height(fitted));
  m_doc.Panes().SetDisplayMode(1);
}

void COutputComposer::RefreshOutputView() {
  UpdateOutputDisplayBitmap();
  m_doc.Host().RedrawViews(true);
}

// --- Apply and Remove ---------------------------------------------------------

#define WYL_COMMIT_PANE() \
  do {                    \
    ComposeOutput();      \
    FinishPaneCommit();   \
  } while (0)

void COutputComposer::ApplyLightToPainting() {
  if (!m_doc.m_output.HasImage() || !m_pPaneReliefLight) return;
  m_reliefLight.CopyFrom(*m_pPaneReliefLight);
  m_doc.m_bAppliedMaterial = 1;
  WYL_COMMIT_PANE();
}

void COutputComposer::RemoveLightFromPainting() {
  if (!m_doc.m_output.HasImage() || !m_pPaneReliefLight) return;
  m_doc.m_bAppliedMaterial = 0;
  WYL_COMMIT_PANE();
}

void COutputComposer::ApplyCanvasToPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_nCanvasMode = m_nCanvasModeLive;
  m_nCanvasPaneStrength = m_nCanvasStrengthLive;
  m_CanvasCurve = m_CanvasCurveLive;
  m_sCanvasTexture = m_sCanvasTextureLive;
  m_doc.m_bAppliedCanvas = 1;
  WYL_COMMIT_PANE();
}

void COutputComposer::RemoveCanvasFromPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_doc.m_bAppliedCanvas = 0;
  WYL_COMMIT_PANE();
}

void COutputComposer::ApplyOutlineToPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_Layers.ReleaseCachesOfType(8);  // outline-source layers follow the new outline
  m_doc.m_bOutlineApplied = 1;
  WYL_COMMIT_PANE();
}

void COutputComposer::RemoveOutlineFromPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_doc.Panes().OutlineMask().Free();
  m_doc.m_bOutlineApplied = 0;
  WYL_COMMIT_PANE();
}

void COutputComposer::ApplyColorToPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_postColorStepsApplied.CopyFrom(m_doc.m_postColorSteps);
  m_doc.m_bAppliedColor = 1;
  WYL_COMMIT_PANE();
}

void COutputComposer::RemoveColorFromPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_doc.m_bAppliedColor = 0;
  m_postColorStepsApplied.RemoveAll();
  m_doc.BuildPostColorSteps();
  WYL_COMMIT_PANE();
}

void COutputComposer::ApplyLayersToPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_Layers2.CopyFrom(m_Layers);
  m_doc.m_bAppliedLayers = 1;
  WYL_COMMIT_PANE();
}

void COutputComposer::RemoveLayersFromPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_Layers.ReleaseLayerCaches();
  m_doc.m_bAppliedLayers = 0;
  WYL_COMMIT_PANE();
}

void COutputComposer::ApplyRetouchToPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_bRetouchApplied = 1;
  m_doc.Panes().RetouchStrokeStart().Free();
  m_doc.Panes().RetouchSource().Free();
  WYL_COMMIT_PANE();
}

void COutputComposer::RemoveRetouchFromPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_bRetouchApplied = 0;
  m_doc.Panes().RetouchStrokeStart().Free();
  m_doc.Panes().RetouchSource().Free();
  m_doc.Panes().RetouchImage().Free();
  WYL_COMMIT_PANE();
}

void COutputComposer::ApplySignatureToPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_bSignatureApplied = 1;
  WYL_COMMIT_PANE();
}

void COutputComposer::RemoveSignatureFromPainting() {
  if (!m_doc.m_output.HasImage()) return;
  m_bSignatureApplied = 0;
  WYL_COMMIT_PANE();
}

#undef WYL_COMMIT_PANE

// --- relief light ---------------------------------------------------------------

void COutputComposer::ApplyReliefLight(CISImageEx* image, CReliefLight* model) {
  if (!m_imgFinalCanvasRGB.HasImage()) m_imgFinalCanvasRGB.ReloadSwappedPixels();
  if (!IsRGB(image) || !model) return;
  const int32_t w = Width(*image), h = Height(*image);
  const size_t n = static_cast<size_t>(w) * h;
  const double d = model->m_nDepthPercent / 100.0, ad = std::fabs(d);
  // The paint's height kept by the run beside the full canvas is the
  // thickness map when there is one; else the thickness bytes of the split.
  const bool kept = !m_doc.Canvas().HeightMap().empty() && m_imgFinalThickness.HasImage() &&
                    m_doc.Canvas().HeightMap().size() == static_cast<size_t>(m_imgFinalThickness.m_nWidth) * m_imgFinalThickness.m_nHeight;
  const bool thickness = m_bUseHeightMap && m_imgFinalThickness.HasImage() && m_imgFinalThickness.m_nBits == 8 &&
                         m_imgFinalThickness.m_nWidth > 0 && m_imgFinalThickness.m_nHeight > 0;
  // The height map is stored last row first, as the lighting model reads it:
  // row h - 1 - y holds the heights of picture row y.
  std::vector<uint16_t> height(n);
  if (thickness) {
    const int32_t mw = Width(m_imgFinalThickness), mh = Height(m_imgFinalThickness);
    const uint32_t mstride = kept ? static_cast<uint32_t>(mw) : m_imgFinalThickness.GetRowBytes();
    const uint8_t* mpix = kept ? m_doc.Canvas().HeightMap().data() : m_imgFinalThickness.GetPixels();
    const double soft = m_nThicknessSoftness;
    parallel_for(0, h, [&](int64_t yy) {
      const int32_t y = static_cast<int32_t>(yy);
      const int32_t my = std::clamp(static_cast<int32_t>(int64_t{y} * mh / h), 0, mh - 1);
      const uint8_t* mrow = mpix + static_cast<size_t>(my) * mstride;
      uint16_t* hrow = height.data() + static_cast<size_t>(h - 1 - y) * w;
      for (int32_t x = 0; x < w; ++x) {
        const int32_t mx = std::clamp(static_cast<int32_t>(int64_t{x} * mw / w), 0, mw - 1);
        const double t = mrow[mx];
        const int hv = t + soft > 0 ? static_cast<int>(t * 65535.0 / (t + soft)) : 0;
        hrow[x] = static_cast<uint16_t>(std::clamp(static_cast<int>(hv * ad), 0, 65535));
      }
    });
  } else {
    // From the brightness of the canvas colour (else of the picture itself).
    const CISImageEx& src = IsRGB(&m_imgFinalCanvasRGB) && Width(m_imgFinalCanvasRGB) == w &&
                                    Height(m_imgFinalCanvasRGB) == h
                                ? m_imgFinalCanvasRGB
                                : *image;
    const uint32_t sstride = src.GetRowBytes();
    parallel_for(0, h, [&](int64_t yy) {
      const int32_t y = static_cast<int32_t>(yy);
      const uint8_t* p = src.GetPixels() + static_cast<size_t>(y) * sstride;
      uint16_t* hrow = height.data() + static_cast<size_t>(h - 1 - y) * w;
      for (int32_t x = 0; x < w; ++x) {
        const int G = p[3 * x + 1], B = p[3 * x + 2];
        int v = m_HeightCurve[static_cast<size_t>((106 * B + 150 * G + 2) >> 8)];
        if (d < 0) v = 255 - v;
        hrow[x] = static_cast<uint16_t>(std::clamp(255 - static_cast<int>(v * ad), 0, 255) * 257);
      }
    });
  }
  if (model->m_nSmoothing > 0) {
    CGaussianRecBlur blur;
    blur.BlurGray16(height.data(), w, h, model->m_nSmoothing / 10.0);
  }
  model->m_dStrength = thickness ? ad * m_nHeightDepth / 100.0 + 1.0 : 1.0;
  // The picture as blue, green, red, alpha, row 0 first.
  std::vector<uint8_t> bgra(n * 4);
  const uint32_t stride = image->GetRowBytes();
  parallel_for(0, h, [&](int64_t y) {
    const uint8_t* p = image->GetPixels() + static_cast<size_t>(y) * stride;
    uint8_t* q = bgra.data() + static_cast<size_t>(y) * w * 4;
    for (int32_t x = 0; x < w; ++x) {
      q[4 * x] = p[3 * x + 2];
      q[4 * x + 1] = p[3 * x + 1];
      q[4 * x + 2] = p[3 * x];
      q[4 * x + 3] = 255;
    }
  });
  model->SetHeightMap(height.data(), w, h);
  if (model->GetLightCount() > 0) {
    if (m_bParallelRelief)
      model->ApplyFloat(bgra.data(), w, h);
    else
      model->Apply(bgra.data(), w, h);
  }
  model->SetHeightMap(nullptr, 0, 0);
  parallel_for(0, h, [&](int64_t y) {
    uint8_t* p = image->GetPixels() + static_cast<size_t>(y) * stride;
    const uint8_t* q = bgra.data() + static_cast<size_t>(y) * w * 4;
    for (int32_t x = 0; x < w; ++x) {
      p[3 * x] = q[4 * x + 2];
      p[3 * x + 1] = q[4 * x + 1];
      p[3 * x + 2] = q[4 * x];
    }
  });
}

// --- canvas texture ---------------------------------------------------------------

void COutputComposer::BuildFlatAreaMap() {
  if (!m_bCanvasInFlatAreas || !m_bFlatAreasFromInput || !IsRGB(&m_doc.m_imgInput)) return;
  const int32_t w = Width(m_doc.m_imgInput), h = Height(m_doc.m_imgInput);
  if (w < 3 || h < 3) return;
  if (w == m_nFlatAreaW && h == m_nFlatAreaH && m_FlatAreaMap.size() == static_cast<size_t>(w) * h) return;
  std::vector<uint8_t> luma(static_cast<size_t>(w) * h), map(static_cast<size_t>(w) * h);
  const uint32_t stride = m_doc.m_imgInput.GetRowBytes();
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* p = m_doc.m_imgInput.GetPixels() + static_cast<size_t>(y) * stride;
    for (int32_t x = 0; x < w; ++x)
      luma[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((77 * p[3 * x] + 150 * p[3 * x + 1] + 29 * p[3 * x + 2]) >> 8);
  }
  auto Y = [&](int32_t x, int32_t y) {
    return static_cast<int>(luma[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]);
  };
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      map[static_cast<size_t>(y) * w + x] =
          static_cast<uint8_t>(std::min(255, std::abs(Y(x + 1, y) - Y(x - 1, y)) + std::abs(Y(x, y + 1) - Y(x, y - 1))));
  CGaussianRecBlur blur;
  blur.BlurGray8(map.data(), w, h, std::max(2.0, std::max(w, h) / 120.0));
  // Stretch so that 95 % of the edge values reach full scale.
  uint64_t hist[256] = {};
  uint64_t nonZero = 0;
  for (uint8_t v : map)
    if (v) {
      ++hist[v];
      ++nonZero;
    }
  int j = 0;
  uint64_t cum = 0;
  for (int level = 1; level < 256; ++level) {
    cum += hist[level];
    if (cum >= nonZero - nonZero / 20 && nonZero > 0) {
      j = level;
      break;
    }
  }
  if (j < 8) j = 8;
  for (uint8_t& v : map) v = static_cast<uint8_t>(std::min(255, v * 255 / j));
  m_FlatAreaMap = std::move(map);
  m_nFlatAreaW = w;
  m_nFlatAreaH = h;
}

int32_t COutputComposer::GetMaxThickness() {
  if (m_nMaxThickness >= 0) return m_nMaxThickness;
  if (!m_imgFinalThickness.HasImage() || m_imgFinalThickness.m_nBits != 8) return 1;
  const int32_t w = Width(m_imgFinalThickness), h = Height(m_imgFinalThickness);
  const uint32_t stride = m_imgFinalThickness.GetRowBytes();
  int32_t m = 0;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* p = m_imgFinalThickness.GetPixels() + static_cast<size_t>(y) * stride;
    m = std::max<int32_t>(m, *std::max_element(p, p + w));
  }
  m_nMaxThickness = m;
  return m;
}

int COutputComposer::WeighByTenuity(int32_t mode, int F, int R, int G, int B, const uint8_t* curve) {
  switch (mode) {
    case 0: return static_cast<int>(F * std::min({R, G, B}) / 255.0);
    case 1: return static_cast<int>(F * (255 - std::max({R, G, B})) / 255.0);
    case 3: return static_cast<int>(F * curve[(R + G + B) / 3] / 255.0);
    default: return F;
  }
}

double COutputComposer::GetTenuityFactor(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* curve) {
  if (width <= 0 || height <= 0) return 1.0;
  double e;
  if (m_bFlatAreasFromInput) {
    if (m_FlatAreaMap.empty() || m_nFlatAreaW <= 0 || m_nFlatAreaH <= 0) return 1.0;
    const int s = NearestSample(m_FlatAreaMap.data(), m_nFlatAreaW, m_nFlatAreaH, x, y, width, height);
    e = (255 - s) / 255.0;
  } else {
    if (!m_imgFinalThickness.HasImage() || m_imgFinalThickness.m_nBits != 8) return 1.0;
    const int32_t mw = Width(m_imgFinalThickness), mh = Height(m_imgFinalThickness);
    if (mw <= 0 || mh <= 0) return 1.0;
    const int32_t mx = std::clamp(static_cast<int32_t>(int64_t{x} * mw / width), 0, mw - 1);
    const int32_t my = std::clamp(static_cast<int32_t>(int64_t{y} * mh / height), 0, mh - 1);
    const double t = m_imgFinalThickness.GetPixels()[static_cast<size_t>(my) * m_imgFinalThickness.GetRowBytes() + mx];
    const double hmax = m_bThicknessMax ? m_nThicknessMaxValue / 2.0 : GetMaxThickness();
    e = 1.0 - std::min(1.0, hmax > 0 ? t / hmax : 1.0);
  }
  const int g = std::clamp(static_cast<int>(std::pow(e, m_nCanvasGamma / 100.0) * 255 + 0.5), 0, 255);
  return curve[g] / 255.0;
}

void COutputComposer::ApplyCanvasTexture(CISImageEx* dst, const CISImageEx* src, const std::filesystem::path& path,
                                 int32_t strength, int32_t mode, const uint8_t* curve) {
  if (!dst || !dst->HasImage()) return;
  BuildFlatAreaMap();
  // Not while strokes are laid; the finish of a run composes on the worker.
  if ((m_doc.IsPainting() && m_doc.PaintRun().RunStage() != kStageFinish) || !IsRGB(src) || !IsRGB(dst)) return;
  const int32_t w = Width(*dst), h = Height(*dst);
  if (Width(*src) != w || Height(*src) != h) return;
  m_nCanvasTextureLevel = 0;
  CISImageEx texture;
  std::error_code ec;
  bool loaded = false;
  if (!path.empty() && std::filesystem::exists(path, ec)) {
    if (texture.LoadFile(path) == 0 && IsRGB(&texture)) {
      loaded = true;
      uint64_t hist[256] = {};
      const uint32_t ts = texture.GetRowBytes();
      for (uint32_t y = 0; y < texture.m_nHeight; ++y) {
        const uint8_t* p = texture.GetPixels() + static_cast<size_t>(y) * ts;
        for (uint32_t x = 0; x < texture.m_nWidth; ++x) ++hist[p[3 * x]];
      }
      int best = 0;
      for (int v = 1; v < 256; ++v)
        if (hist[v] > hist[best]) best = v;
      m_nCanvasTextureLevel = best;
    }
  }
  // No texture (or one that cannot be read) is flat: the painting stays as it is.
  if (!loaded) return;
  const int32_t tw = Width(texture), th = Height(texture);
  const uint32_t ts = texture.GetRowBytes(), ds = dst->GetRowBytes(), ss = src->GetRowBytes();
  const int level = m_nCanvasTextureLevel;
  if (m_bCanvasInFlatAreas && !m_bFlatAreasFromInput && !m_bThicknessMax) GetMaxThickness();  // cached before the rows
  parallel_for(0, h, [&](int64_t yy) {
    const int32_t y = static_cast<int32_t>(yy);
    uint8_t* d = dst->GetPixels() + static_cast<size_t>(y) * ds;
    const uint8_t* s = src->GetPixels() + static_cast<size_t>(y) * ss;
    const uint8_t* t = texture.GetPixels() + static_cast<size_t>(y % th) * ts;
    for (int32_t x = 0; x < w; ++x) {
      const int R = s[3 * x], G = s[3 * x + 1], B = s[3 * x + 2];
      int F = static_cast<int>((level - t[3 * (x % tw) + 2]) * strength / 100.0);
      if (m_bCanvasInFlatAreas) {
        F = static_cast<int>(F * GetTenuityFactor(x, y, w, h, curve));
      } else {
        F = WeighByTenuity(mode, F, R, G, B, curve);
      }
      d[3 * x] = static_cast<uint8_t>(std::clamp(d[3 * x] - F, 0, 255));
      d[3 * x + 1] = static_cast<uint8_t>(std::clamp(d[3 * x + 1] - F, 0, 255));
      d[3 * x + 2] = static_cast<uint8_t>(std::clamp(d[3 * x + 2] - F, 0, 255));
    }
  });
}

void COutputComposer::ApplyDefaultCanvas(CISImageEx* image) {
  if (!m_doc.App().m_bRealCanvas || !IsRGB(image)) return;
  const std::filesystem::path packs = m_doc.App().m_sProgramFolder / "objectpacks";
  std::filesystem::path file;
  if (m_doc.App().m_nCanvasTexture == 0) file = FindFileNoCase(packs, "canvas1.bgp");
  else if (m_doc.App().m_nCanvasTexture == 1) file = FindFileNoCase(packs, "canvas2.bgp");
  // Further canvases come from the canvas list of the run; without one there is none.
  if (file.empty()) return;
  CISImageEx texture;
  if (texture.LoadFile(file) == 0 && IsRGB(&texture)) ApplyCanvasPack(image, &texture, m_doc.PaintRun().CanvasLevel());
}

void COutputComposer::ApplyCanvasPack(CISImageEx* image, const CISImageEx* texture, int32_t level) {
  if (!IsRGB(image) || !IsRGB(texture)) return;
  const double a = m_doc.PaintRun().CanvasStrength() / 100.0;
  const bool cover = m_doc.App().m_bCoverPaint != 0;
  const int32_t w = Width(*image), h = Height(*image), tw = Width(*texture), th = Height(*texture);
  const uint32_t is = image->GetRowBytes(), ts = texture->GetRowBytes();
  parallel_for(0, h, [&](int64_t yy) {
    const int32_t y = static_cast<int32_t>(yy);
    uint8_t* p = image->GetPixels() + static_cast<size_t>(y) * is;
    const uint8_t* t = texture->GetPixels() + static_cast<size_t>(y % th) * ts;
    for (int32_t x = 0; x < w; ++x) {
      const double xv = a * (level - t[3 * (x % tw)]);
      const int g = cover ? static_cast<int>(std::min(p[3 * x], p[3 * x + 2]) / 255.0 * static_cast<int>(xv))
                          : static_cast<int>(xv);
      for (int c = 0; c < 3; ++c) p[3 * x + c] = static_cast<uint8_t>(std::clamp(p[3 * x + c] - g, 0, 255));
    }
  });
}

// --- signature ----------------------------------------------------------------------

void COutputComposer::RenderSignature(CISImageEx* target) {
  if (!m_bmpSignature.IsValid() || !m_doc.m_output.HasImage() || !IsRGB(target)) return;
  const int32_t W = Width(*target), H = Height(*target);
  const int32_t mw = m_bmpSignature.GetWidth(), mh = m_bmpSignature.GetHeight();
  const int32_t u = Width(m_doc.m_output) / 6;
  const int32_t x0 = m_nSignatureCorner == 1 ? static_cast<int32_t>(u * m_dSignatureMarginX)
                                             : W - static_cast<int32_t>(u * m_dSignatureMarginX) - mw;
  const int32_t y0 = H - static_cast<int32_t>(u * m_dSignatureMarginY) - mh;
  const uint32_t stride = target->GetRowBytes();
  const double cr = m_bySignatureColor[0], cg = m_bySignatureColor[1], cb = m_bySignatureColor[2];
  for (int32_t my = 0; my < mh; ++my) {
    const int32_t y = y0 + my;
    if (y <= 0 || y >= H) continue;
    const uint8_t* m = m_bmpSignature.GetData() + static_cast<size_t>(my) * mw;
    uint8_t* row = target->GetPixels() + static_cast<size_t>(y) * stride;
    for (int32_t mx = 0; mx < mw; ++mx) {
      const int A = m[mx];
      const int32_t x = x0 + mx;
      if (A <= 0 || x <= 0 || x >= W) continue;
      uint8_t* p = row + 3 * static_cast<size_t>(x);
      double r, g, b;
      BlendPixel(m_nSignatureBlend, p[0], p[1], p[2], cr, cg, cb, r, g, b);
      const double G = m_nSignatureOpacity / 100.0 * A;
      const double blended[3] = {r, g, b};
      for (int c = 0; c < 3; ++c) {
        const double v = (G * blended[c] + (255 - G) * p[c]) / 255.0;
        p[c] = v < 0 ? 0 : v > 255 ? 255 : static_cast<uint8_t>(v + 0.5);
      }
    }
  }
}

void COutputComposer::DragSignature(int32_t dx, int32_t dy) {
  const int32_t f = Width(m_doc.m_output) / 8;
  if (f <= 0) return;
  const double fx = static_cast<int32_t>(f * m_dSignatureMarginX), fy = static_cast<int32_t>(f * m_dSignatureMarginY);
  m_dSignatureMarginX = m_nSignatureCorner == 1 ? (fx + dx) / f : (fx - dx) / f;
  m_dSignatureMarginY = (fy - dy) / f;
  m_dSignatureMarginX = std::clamp(m_dSignatureMarginX, 0.0, 1.0);
  m_dSignatureMarginY = std::clamp(m_dSignatureMarginY, 0.0, 1.0);
  m_doc.Host().BroadcastToPanes(8, 0, 0);
  m_doc.Panes().UpdateSignaturePreview();
}

}  // namespace wyl
