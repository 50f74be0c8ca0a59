// The segmentation-brush process: thousands of straight segments laid over a
// source at the canvas size, each taking the mean colour along its length,
// every pixel showing the mean of all segments that crossed it; the averaged
// image is faded into the canvas in reveal steps. Mode 0 is the dry reveal
// over the underpaint (with live tuning while paused), mode 1 the background
// segmentation pre-pass, mode 2 the segmentation-brush painting.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

#include "document/run/run_helpers.h"
#include "document/wyl_doc.h"
#include "imaging/gaussian_rec_blur.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

constexpr int kSource = 2201, kAveraged = 2202, kOld = 2203;
constexpr int kSumSlots[4] = {2210, 2211, 2212, 2213};

inline int32_t RandomBelow(SearchRandom& rng, int32_t n) {
  const int64_t r = static_cast<int64_t>(rng() >> 1) >> 15;
  return static_cast<int32_t>((r * n) >> 16);
}

// The reveal's mix of a towards b by k / 255. The weights 0 and 255 give their
// end values exactly, so that a pixel the reveal does not touch keeps its
// colour instead of losing a level.
inline int Mix(int a, int b, int k) {
  if (k <= 0) return a;
  if (k >= 255) return b;
  return (k * b + (255 - k) * a) >> 8;
}

inline int Channel(uint32_t p, int k) { return static_cast<int>((p >> (8 * k)) & 0xFF); }

// A byte mask of w x h: `inside` within `margin` of every edge, `outside`
// beyond, softened with a stack blur.
std::vector<uint8_t> FrameMask(int32_t w, int32_t h, int32_t margin, uint8_t inside, uint8_t outside, int32_t rx,
                               int32_t ry) {
  std::vector<uint8_t> m(static_cast<size_t>(w) * h, outside);
  if (margin < 0 || 2 * margin >= w || 2 * margin >= h) return m;  // no inside on a canvas that small
  for (int32_t y = margin; y < h - margin; ++y)
    std::fill(m.begin() + static_cast<size_t>(y) * w + margin, m.begin() + static_cast<size_t>(y) * w + (w - margin),
              inside);
  if (rx > 0 || ry > 0)
    CGaussianRecBlur().StackBlurGray8(m.data(), w, h, static_cast<uint32_t>(std::max(0, rx)),
                                      static_cast<uint32_t>(std::max(0, ry)));
  return m;
}

// Slot pixels (0x00RRGGBB) into a 24-bit image, red first, and back.
void SlotIntoImage(const CWYLDoc::ImageSlot& s, CISImageEx& out) {
  if (!SlotToImage(s, out)) throw std::bad_alloc();
}

void ImageIntoSlot(const CISImageEx& in, CWYLDoc::ImageSlot& s) {
  CISImageEx sized;
  const CISImageEx* src = &in;
  if (static_cast<int32_t>(in.m_nWidth) != s.width || static_cast<int32_t>(in.m_nHeight) != s.height) {
    if (sized.ScaleBilinearFrom(in, s.width, s.height) != 0) throw std::bad_alloc();
    src = &sized;
  }
  for (int32_t y = 0; y < s.height; ++y) {
    const uint8_t* i = src->GetPixels() + static_cast<size_t>(y) * src->GetRowBytes();
    uint32_t* p = s.pixels() + static_cast<size_t>(y) * s.width;
    for (int32_t x = 0; x < s.width; ++x)
      p[x] = (static_cast<uint32_t>(i[3 * x]) << 16) | (static_cast<uint32_t>(i[3 * x + 1]) << 8) | i[3 * x + 2];
  }
}

}  // namespace

void CPaintingRun::ProcessStatus(const std::string& line1, const std::string& line2) {
  SetStatusLine1(line1);
  SetStatusLine2(line2);
}

void CPaintingRun::ProcessOverlayText(const std::string& text) {
  m_sProcessOverlay = text;
  m_doc.Host().ShowOverlayText(text);
}

void CPaintingRun::RefreshProcessDisplay(const CISImageEx* canvasTexture, int32_t canvasLevel) {
  if (m_doc.Canvas().IsImageSlotEmpty(1000) || m_doc.Canvas().IsImageSlotEmpty(1110)) return;
  m_doc.Canvas().DownsampleImageSlot(1000, 1110);
  m_doc.Canvas().ApplyCanvasToImageSlot(1000, canvasTexture, canvasLevel, false, nullptr);
  ReportWorker(kWorkerRepaint);
}

void CPaintingRun::RunSegmentationBrushProcess(int32_t mode, int32_t steps, const std::string& finalStatus,
                                          int32_t detectBorder, int32_t resolution, SearchRandom& rng,
                                          const CISImageEx* canvasTexture, int32_t canvasLevel, int32_t opacityNormal,
                                          int32_t opacityPortrait, int32_t hardLightNormal, int32_t hardLightPortrait,
                                          int32_t usePortraitMask, int32_t splitCount, float minSegment,
                                          int32_t segmentMode, int32_t borderSoftness, int32_t vignetteMode,
                                          const CISImageEx* extraImage) {
  ImageSlot* canvas = m_doc.Canvas().GetImageSlot(1110);
  if (!canvas->pixels() || m_doc.Canvas().IsImageSlotEmpty(1100)) return;
  const int32_t W = canvas->width, H = canvas->height;
  const size_t N = static_cast<size_t>(W) * H;
  const bool extra = extraImage && extraImage->HasImage() && extraImage->m_nBits == 24;
  const bool revealMode = mode == 0 || mode == 2;
  // Preparation.
  m_nGuideStep = 14;
  if (mode == 0) {
    ReportWorker(kWorkerPanelOff);
    if (!m_doc.m_sVrelInsUnderpaintVEVEV.empty()) {
      if (m_doc.RunVortrelEffectStepColors(canvas->pixels(), W, H, m_doc.m_sVrelInsUnderpaintVEVEV, m_doc.m_nVrelInsUnderpaint / 255.0,
                                     &m_doc.m_slots[kSlotVrelInsUnderpaint]))
        RefreshProcessDisplay(canvasTexture, canvasLevel);
      if (m_bCaptureVideo) CaptureVideoFrame(1110, canvasTexture, canvasLevel, nullptr);
    }
    CISImageEx under;
    SlotIntoImage(*canvas, under);
    under.StoreTempImage("wyltemp_up.tmp");
    m_imgUnderpaintThumbnail.MakeThumbnail(under, 50, 30);
    m_bUnderpaintRevealReady = 1;
    m_bSimplifyRunning = 1;
    ProcessOverlayText("Preparing...");
  } else {
    m_bSimplifyRunning = 1;
    ProcessOverlayText(mode == 1 ? "Preparing Segmentation Brush..." : "Preparing...");
  }
  if (resolution > 1) ProcessStatus("Flushing", "Memory");
  ProcessStatus(mode == 1 ? "BG.Segment" : mode == 2 ? "Simplify" : "Dry Reveal", "Preparing");
  for (int s : {kSource, kAveraged, kOld})
    if (!m_doc.Canvas().AllocImageSlot(s, W, H)) throw std::bad_alloc();
  std::memcpy(m_doc.Canvas().GetImageSlot(kAveraged)->pixels(), canvas->pixels(), N * 4);
  std::memcpy(m_doc.Canvas().GetImageSlot(kOld)->pixels(), canvas->pixels(), N * 4);
  uint32_t* src = m_doc.Canvas().GetImageSlot(kSource)->pixels();
  uint32_t* avg = m_doc.Canvas().GetImageSlot(kAveraged)->pixels();
  const uint32_t* old = m_doc.Canvas().GetImageSlot(kOld)->pixels();

  // Border mask: 0 outside the painted area that the canvas alpha shows.
  std::vector<uint8_t> border(N, 255);
  m_bBorderFound = 0;
  if (detectBorder) {
    bool found[4] = {false, false, false, false};
    auto alpha = [&](int32_t x, int32_t y) { return (canvas->pixels()[static_cast<size_t>(y) * W + x] >> 24) != 0; };
    for (int32_t y = 0; y < H; ++y) {
      int32_t x = 0;
      for (; x < W && !alpha(x, y); ++x) border[static_cast<size_t>(y) * W + x] = 0;
      found[0] = found[0] || x < W;
      for (x = W - 1; x >= 0 && !alpha(x, y); --x) border[static_cast<size_t>(y) * W + x] = 0;
      found[1] = found[1] || x >= 0;
    }
    for (int32_t x = 0; x < W; ++x) {
      int32_t y = 0;
      for (; y < H && !alpha(x, y); ++y) border[static_cast<size_t>(y) * W + x] = 0;
      found[2] = found[2] || y < H;
      for (y = H - 1; y >= 0 && !alpha(x, y); --y) border[static_cast<size_t>(y) * W + x] = 0;
      found[3] = found[3] || y >= 0;
    }
    if (found[0] && found[1] && found[2] && found[3]) {
      m_bBorderFound = 1;
      // Magnified about the centre by the margin, then softened.
      const int32_t margin = std::max(4, std::max(W, H) / 100);
      std::vector<uint8_t> zoomed(N);
      const double sx = static_cast<double>(W) / (W + 2 * margin), sy = static_cast<double>(H) / (H + 2 * margin);
      for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
          const int32_t ox = std::clamp(static_cast<int32_t>(W / 2.0 + (x - W / 2.0) * sx), 0, W - 1);
          const int32_t oy = std::clamp(static_cast<int32_t>(H / 2.0 + (y - H / 2.0) * sy), 0, H - 1);
          zoomed[static_cast<size_t>(y) * W + x] = border[static_cast<size_t>(oy) * W + ox];
        }
      const uint32_t r = static_cast<uint32_t>(std::max(5, std::max(W, H) / 80));
      CGaussianRecBlur().StackBlurGray8(zoomed.data(), W, H, r, r);
      WarpMaskWithTurbulence(zoomed.data(), W, H, 150);
      border.swap(zoomed);
    } else {
      std::fill(border.begin(), border.end(), 255);
    }
  }

  // Source of the reveal.
  CISImageEx effectImage, valueImage;
  auto effectInput = [&](CISImageEx& img) {
    if (extra) {
      if (img.Copy(*extraImage) != 0) throw std::bad_alloc();
    } else {
      SlotIntoImage(*m_doc.Canvas().GetImageSlot(1100), img);
    }
  };
  const bool portrait = usePortraitMask && m_portraitMask.size() == static_cast<size_t>(m_doc.Canvas().WorkWidth()) * m_doc.Canvas().WorkHeight() &&
                        !m_portraitMask.empty();
  if (mode == 0 && !m_doc.m_sDryRevealMaskVEVEV.empty() && (portrait || m_doc.m_bMakeDryRevealMask)) {
    CISImageEx in;
    effectInput(in);
    if (m_doc.RunVortrelEffectStep(in.GetPixels(), static_cast<int32_t>(in.m_nWidth), static_cast<int32_t>(in.m_nHeight),
                             m_doc.m_sDryRevealMaskVEVEV, m_doc.m_nDryRevealMaskValue / 255.0, &m_doc.m_slots[kSlotDryRevealMask]) &&
        valueImage.ScaleBilinearFrom(in, W, H) != 0)
      valueImage.Free();
  }
  const bool effectMode = m_doc.m_nDryRevealVortrel == 3 || m_doc.m_nDryRevealVortrel == 4;
  if (m_doc.m_nDryRevealVortrel == 2 && !m_doc.m_sDryRevealVEVEV.empty()) {
    CISImageEx in;
    effectInput(in);
    if (m_doc.RunVortrelEffectStep(in.GetPixels(), static_cast<int32_t>(in.m_nWidth), static_cast<int32_t>(in.m_nHeight),
                             m_doc.m_sDryRevealVEVEV, m_doc.m_nDryRevealVortrelValue / 255.0, &m_doc.m_slots[kSlotDryReveal]) &&
        effectImage.ScaleBilinearFrom(in, W, H) != 0)
      effectImage.Free();
    ResampleImageSlot(kSource, 1100);
  } else if (effectMode && !m_doc.m_sDryRevealVEVEV.empty()) {
    if (extra) {
      ImageIntoSlot(*extraImage, *m_doc.Canvas().GetImageSlot(kSource));
      m_doc.RunVortrelEffectStepColors(src, W, H, m_doc.m_sDryRevealVEVEV, m_doc.m_nDryRevealVortrelValue / 255.0,
                                 &m_doc.m_slots[kSlotDryReveal]);
    } else {
      const ImageSlot* in = m_doc.Canvas().GetImageSlot(1100);
      std::vector<uint32_t> copy(in->pixels(), in->pixels() + static_cast<size_t>(in->width) * in->height);
      m_doc.RunVortrelEffectStepColors(copy.data(), in->width, in->height, m_doc.m_sDryRevealVEVEV,
                                 m_doc.m_nDryRevealVortrelValue / 255.0, &m_doc.m_slots[kSlotDryReveal]);
      std::swap_ranges(copy.begin(), copy.end(), m_doc.Canvas().GetImageSlot(1100)->pixels());
      ResampleImageSlot(kSource, 1100);
      std::swap_ranges(copy.begin(), copy.end(), m_doc.Canvas().GetImageSlot(1100)->pixels());
    }
  } else if (revealMode && extra) {
    ImageIntoSlot(*extraImage, *m_doc.Canvas().GetImageSlot(kSource));
  } else {
    ResampleImageSlot(kSource, 1100);
  }
  const bool hasEffect = effectImage.HasImage();
  const bool hasValue = valueImage.HasImage();

  // Portrait reveal mask at the canvas size: 255 normal values, 0 portrait.
  std::vector<uint8_t> pmask;
  const int top = m_doc.m_nDryRevealMaskStrength < 0 ? 0 : 255;
  if (portrait) {
    pmask.resize(N);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        pmask[static_cast<size_t>(y) * W + x] =
            m_portraitMask[static_cast<size_t>(y * m_doc.Canvas().WorkHeight() / H) * m_doc.Canvas().WorkWidth() + x * m_doc.Canvas().WorkWidth() / W];
  }
  if (m_doc.m_bMakeDryRevealMask && m_doc.m_bMakePortraitMask && hasValue) {
    if (pmask.empty()) pmask.assign(N, 255);
    for (int32_t y = 0; y < H; ++y) {
      const uint8_t* v = valueImage.GetPixels() + static_cast<size_t>(y) * valueImage.GetRowBytes();
      for (int32_t x = 0; x < W; ++x) {
        uint8_t& m = pmask[static_cast<size_t>(y) * W + x];
        const int k = std::clamp(255 - (top - v[3 * x]) * m_doc.m_nDryRevealMaskStrength / 255, 0, 255);
        m = static_cast<uint8_t>(k * m / 255);
      }
    }
  }
  const bool hasPortrait = !pmask.empty();

  // Vignette and soft border.
  if ((vignetteMode == 1 || vignetteMode == 2) && m_doc.App().m_bBorder) {
    std::vector<uint8_t> vig = FrameMask(W, H, std::min(W, H) / 15, 255, 52, 0, 0);
    WarpMaskWithTurbulence(vig.data(), W, H, 250);
    CGaussianRecBlur().StackBlurGray8(vig.data(), W, H, static_cast<uint32_t>(std::max(0, W / 10)),
                                      static_cast<uint32_t>(std::max(0, H / 10)));
    for (size_t i = 0; i < N; ++i) {
      const int m = hasPortrait ? std::max<int>(vig[i], 255 - pmask[i]) : vig[i];
      const int k = vignetteMode == 1 ? 65025 - 255 * m : 0;
      const uint32_t p = src[i];
      src[i] = (p & 0xFF000000u) | (static_cast<uint32_t>(std::min(255, (k + Channel(p, 2) * m) >> 8)) << 16) |
               (static_cast<uint32_t>(std::min(255, (k + Channel(p, 1) * m) >> 8)) << 8) |
               static_cast<uint32_t>(std::min(255, (k + Channel(p, 0) * m) >> 8));
    }
  }
  std::vector<uint8_t> soft;
  if (borderSoftness > 0) {
    soft = FrameMask(W, H, std::min(W / 8, H / 8), 255, static_cast<uint8_t>(std::clamp(255 - borderSoftness, 0, 255)),
                     W / 10, H / 10);
    WarpMaskWithTurbulence(soft.data(), W, H, 200);
  }

  ProcessStatus(mode == 1 ? "BG.Segment" : "Dry Reveal", "Starting");

  // Step plan.
  const int32_t linesPerStep = segmentMode == 1 ? 3000 : 1200;
  if (segmentMode == 1) std::memcpy(avg, src, N * 4);
  BindSimplifyBuffers(kSource, kAveraged);
  int32_t increment;
  if (effectMode) {
    steps = mode == 2 ? 50 : 20;
    increment = 255 / steps;
    if (m_doc.m_nVer6PaintSpeedOfLight == 2 || m_doc.App().m_nQuality == 1) {
      steps = 5;
      increment = 51;
      m_bPausePointFired = 0;
    }
  } else if (steps <= 0) {
    steps = 1;
    increment = 255;
  } else {
    increment = (revealMode ? 765 : 255) / steps;
  }
  const bool mouse = m_dMouseX != 0 && m_dMouseY != 0;
  const bool parallel = m_doc.App().m_bMultithreading != 0 && !mouse;
  std::vector<float> lines;
  lines.reserve(static_cast<size_t>(std::max(linesPerStep, H)) * 4);
  if (!effectMode && revealMode) {
    for (int32_t y = 0; y < H; ++y)
      lines.insert(lines.end(), {0.0f, static_cast<float>(y), static_cast<float>(W - 1), static_cast<float>(y)});
    WalkSegmentList(lines, 20, 50.0f, parallel);
  }
  if (m_bCaptureVideo) CaptureVideoFrame(1110, canvasTexture, canvasLevel, nullptr);

  // The reveal values: portrait darken, lighten, hard light, opacity, then
  // the normal four.
  int32_t values[8] = {m_prePass.smudgeDarkenMask, m_prePass.smudgeLightenMask, hardLightPortrait, opacityPortrait,
                       m_prePass.smudgeDarken,     m_prePass.smudgeLighten,     hardLightNormal,   opacityNormal};
  const int32_t savedCounter = m_nStrokeCounter;
  m_nStrokeCounter = 1;
  int32_t j = 0;
  bool stopped = false;
  for (;;) {
    const bool paused = m_doc.App().m_bPaused.load() != 0;
    if (!paused) {
      m_nGuideStep = 14;
      m_nSegmentProgress = static_cast<int32_t>(static_cast<int64_t>(j) * 1000 / steps);
      if (!effectMode) {
        lines.clear();
        for (int32_t i = 0; i < linesPerStep; ++i) {
          const float t = static_cast<float>(rng() >> 1);
          float x0, y0;
          if (mouse) {
            x0 = static_cast<float>(RandomBelow(rng, W / 10) - W / 20 + m_doc.Canvas().WorkWidth() * m_dMouseX);
            y0 = static_cast<float>(RandomBelow(rng, H / 10) - H / 20 + m_doc.Canvas().WorkHeight() * m_dMouseY);
          } else {
            x0 = static_cast<float>(RandomBelow(rng, W) + 100000);
            y0 = static_cast<float>(RandomBelow(rng, H) + 100000);
          }
          const float x1 = std::fabs(x0 + 300 * std::sin(t)), y1 = std::fabs(y0 + 300 * std::cos(t));
          x0 = std::fabs(x0);
          y0 = std::fabs(y0);
          if (x0 == x1 || y0 == y1) continue;
          lines.insert(lines.end(), {x0, y0, x1, y1});
        }
        WalkSegmentList(lines, splitCount, minSegment, parallel);
        if (segmentMode == 1 || (segmentMode == 2 && j == steps * 7 / 10)) {
          std::memcpy(src, avg, N * 4);
          for (auto* v : {&m_simplify.count, &m_simplify.red, &m_simplify.green, &m_simplify.blue})
            std::fill(v->begin(), v->end(), 0u);
        }
      }
      ++j;
      m_nStrokeCounter += 10;
    }
    stopped = IsStopRequestedByUser();
    const bool finish = m_bFinishRevealRequest.load() != 0 || (steps > 0 && j > steps) || stopped;
    if (m_doc.App().m_bPaused.load() && !finish) {
      m_nGuideStep = 15;
      ProcessStatus(m_bPausePointFired ? "Auto-Paused" : "Paused...", "(R-click)");
      m_bRevealTuningChanged = 0;
      OfferRevealEngine(m_doc.m_nDryRevealVortrel, m_doc.m_nDryRevealVortrelStrength, m_doc.m_nDryRevealMaskStrength);
      m_bRevealTuning = 1;
      ReportWorker(kWorkerRepaint);
      // The wait sleeps between polls; a tuning change ends it at once so
      // that the step is composed again with the new values.
      while (m_doc.App().m_bPaused.load() && !IsStopRequestedByUser()) {
        if (m_bSaveWhilePausedRequest.load()) {
          ReportWorker(kWorkerMessageText, 0,
                       "Dry Reveal is not finished\nThe Dry Reveal is a special surface process that needs to "
                       "finish first.\nYou cannot Save the image during this particular process, you can save "
                       "paused image only during normal painting.");
          m_bSaveWhilePausedRequest = 0;
        }
        if (m_bRevealTuningChanged.load() == 1) {
          const int32_t tuned[4] = {m_nRevealDarken.load(), m_nRevealLighten.load(), m_nRevealHardLight.load(),
                                    m_nRevealOpacity.load()};
          if (m_bRevealPortraitSet.load()) {
            std::copy(tuned, tuned + 4, values);
            if (!hasPortrait) std::copy(tuned, tuned + 4, values + 4);
          } else {
            std::copy(tuned, tuned + 4, values + 4);
          }
          // The engine strengths the strip tuned (its engine row shows in mode 2 only).
          m_doc.m_nDryRevealVortrelStrength = std::clamp(m_nRevealEngineStrength[0].load(), 0, 255);
          m_doc.m_nDryRevealMaskStrength = std::clamp(m_nRevealEngineStrength[1].load(), -255, 255);
          char text[32];
          std::snprintf(text, sizeof text, "Rev %d", values[7]);
          ProcessStatus(text, "(R-click)");
          m_bRevealTuningChanged = 0;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (!m_doc.App().m_bPaused.load()) ProcessStatus("Dry Reveal", "");
    }
    const int modifiers = m_nModifierKeys.load();
    const bool ctrl = modifiers & 2, shift = modifiers & 1, alt = modifiers & 4;
    int alpha = (finish || j >= steps || j * increment > 255) ? 255 : j * increment;
    if (effectMode && !finish) alpha = static_cast<int>(255 * (1 - std::pow(1 - alpha / 255.0, 2)));
    const int ramp = std::min(255, j * increment);
    const uint32_t* fresh = effectMode ? src : avg;
    const int dStr = m_doc.m_nDryRevealVortrelStrength, mStr = m_doc.m_nDryRevealMaskStrength;
    const bool valueMix = hasPortrait && hasValue && !m_doc.m_bMakeDryRevealMask;
    const bool valueOpacity = m_doc.m_bMakeDryRevealMask && !m_doc.m_bMakePortraitMask && hasValue;
    parallel_for(0, H, [&](int64_t row) {
      const int32_t y = static_cast<int32_t>(row);
      uint32_t* out = canvas->pixels() + static_cast<size_t>(y) * W;
      const uint8_t* eff = hasEffect ? effectImage.GetPixels() + static_cast<size_t>(y) * effectImage.GetRowBytes() : nullptr;
      const uint8_t* val = hasValue ? valueImage.GetPixels() + static_cast<size_t>(y) * valueImage.GetRowBytes() : nullptr;
      for (int32_t x = 0; x < W; ++x) {
        const size_t i = static_cast<size_t>(y) * W + x;
        const int m = hasPortrait ? pmask[i] : 255;
        int c[3];
        for (int k = 0; k < 3; ++k) c[k] = Mix(Channel(old[i], k), Channel(fresh[i], k), alpha);
        if (revealMode) {
          for (int k = 0; k < 3; ++k) {
            if (eff) c[k] = Mix(c[k], Mix(Channel(old[i], k), eff[3 * x + 2 - k], ramp), m * dStr / 255);
            if (valueMix)
              c[k] = Mix(c[k], Mix(Channel(old[i], k), val[3 * x + 2 - k], ramp),
                         std::clamp((top - m) * mStr / 255, 0, 255));
          }
        }
        if (mode == 0) {
          const int hl = hasPortrait ? Mix(values[2], values[6], m) : values[6];
          const int dk = hasPortrait ? Mix(values[0], values[4], m) : values[4];
          const int lt = hasPortrait ? Mix(values[1], values[5], m) : values[5];
          for (int k = 0; k < 3; ++k) {
            const int o = Channel(old[i], k);
            const int h = c[k] > 127 ? 255 - 2 * (255 - o) * (255 - c[k]) / 255 : 2 * o * c[k] / 255;
            c[k] = Mix(c[k], h, hl);
            c[k] = Mix(c[k], std::min(c[k], o), dk);
            c[k] = Mix(c[k], std::max(c[k], o), lt);
          }
        }
        int o = hasPortrait ? std::min(Mix(values[3], values[7], m), static_cast<int>(border[i]))
                            : std::min(values[7], static_cast<int>(border[i]));
        if (!soft.empty()) o = o * soft[i] / 256;
        if (mode == 1) o = 255 - o;
        if (valueOpacity) o = o * std::clamp((top - val[3 * x]) * mStr / 255, 0, 255) / 255;
        if (ctrl && alt && hasPortrait) {
          const uint32_t g = static_cast<uint32_t>(255 - m);
          out[x] = (out[x] & 0xFF000000u) | (g << 16) | (g << 8) | g;
        } else if (ctrl && shift) {
          const uint32_t g = static_cast<uint32_t>(std::clamp(o, 0, 255));
          out[x] = (out[x] & 0xFF000000u) | (g << 16) | (g << 8) | g;
        } else {
          uint32_t p = old[i] & 0xFF000000u;
          for (int k = 0; k < 3; ++k)
            p |= static_cast<uint32_t>(std::clamp(Mix(Channel(old[i], k), c[k], o), 0, 255)) << (8 * k);
          out[x] = p;
        }
      }
    });
    if (mode == 0) {
      m_nLastRevealValues[0] = values[6];
      m_nLastRevealValues[1] = values[4];
      m_nLastRevealValues[2] = values[5];
      m_nLastRevealValues[3] = values[7];
    }
    m_doc.Canvas().DownsampleImageSlot(1000, 1110);
    if (!(ctrl && shift)) m_doc.Canvas().ApplyCanvasToImageSlot(1000, canvasTexture, canvasLevel, false, nullptr);
    if (m_bCaptureVideo && (j == 1 || finish)) {
      (j == 1 && !finish ? m_nCaptureMarkA : m_nCaptureMarkB) = static_cast<int32_t>(m_CapturedFrames.size());
      CaptureVideoFrame(1110, canvasTexture, canvasLevel, nullptr);
    }
    if (finish) break;
    if (!m_doc.App().m_bPaused.load() && m_prePass.paintType != 7) {
      char label[48];
      std::snprintf(label, sizeof label, segmentMode == 1 ? "BG Segmentation %d/%d" : "Dry Reveal Brush %d/%d",
                    m_nStrokeCounter - 1, steps * 10);
      ProcessOverlayText(label);
    } else if (m_doc.App().m_bPaused.load()) {
      ProcessOverlayText("Paused...(R-click)");
    }
    ReportWorker(kWorkerRepaint);
  }
  m_bRevealTuning = 0;

  // After the loop.
  ProcessOverlayText(stopped ? "Stopping..." : m_prePass.paintType == 7 ? "Finishing..." : "Continue Painting Process...");
  m_nStrokeCounter = savedCounter;
  if (revealMode) {
    CISImageEx revealed;
    SlotIntoImage(*m_doc.Canvas().GetImageSlot(effectMode ? kSource : kAveraged), revealed);
    {
      const std::vector<uint8_t> rgb = PackRows(revealed);
      m_doc.m_knobPanel.SetMonitorImage("MONITORDRYREV", rgb.data(), W, H, 3, 1);
    }
    revealed.StoreTempImage("wyltemp_dr.tmp");
    m_imgDryRevealThumbnail.MakeThumbnail(revealed, 50, 30);
    m_bSoftRevealReady = 1;
    ReportWorker(kWorkerPanelOn);
    if (m_doc.m_nVrelInsDetailSource == 4 && !m_doc.m_sVrelInsDetailVEVEV.empty()) {
      ImageIntoSlot(revealed, *m_doc.Canvas().GetImageSlot(1100));
      const ImageSlot* in = m_doc.Canvas().GetImageSlot(1100);
      m_doc.RunVortrelEffectStepColors(in->pixels(), in->width, in->height, m_doc.m_sVrelInsDetailVEVEV, m_doc.m_nVrelInsDetail / 255.0,
                                 nullptr);
    }
  }
  m_nSegmentProgress = 0;
  m_doc.Canvas().FreeImageSlot(kSource);
  for (int s : kSumSlots) m_doc.Canvas().FreeImageSlot(s);
  m_bFinishRevealRequest = 0;
  // The direction field of the cycles to come: the Follow pane's detail
  // field when the user drew both of its fields, else the detail cycles'
  // own coherence threshold when the template overrides it.
  if (m_doc.Panes().CustomBrushFollow() && m_doc.Panes().FollowFlowUnderpaint().HasAngleMap() && m_doc.Panes().FollowFlowDetail().HasAngleMap())
    m_doc.Canvas().FeatureField().CopyFrom(&m_doc.Panes().FollowFlowDetail());
  else if (m_doc.m_brushEngine.m_bTensorUse && m_doc.m_brushEngine.m_bDetailCycleOverride) {
    m_doc.Canvas().FeatureField().m_nThreshold = m_doc.m_brushEngine.m_nDCThreshold;
    m_doc.Canvas().FeatureField().m_fDefaultAngle = static_cast<float>(m_doc.m_brushEngine.m_nDCThresholdAngle / 180.0 * 3.14159265358979323846);
  }
  if (!stopped) {
    if (revealMode && !m_doc.m_sVrelInsDryRevealVEVEV.empty() &&
        m_doc.RunVortrelEffectStepColors(canvas->pixels(), W, H, m_doc.m_sVrelInsDryRevealVEVEV, m_doc.m_nVrelInsDryReveal / 255.0,
                                   &m_doc.m_slots[kSlotVrelInsDryReveal]))
      RefreshProcessDisplay(canvasTexture, canvasLevel);
    if (!m_doc.m_sVrelInsChangeInputVEVEV.empty()) {
      const ImageSlot* in = m_doc.Canvas().GetImageSlot(1100);
      m_doc.RunVortrelEffectStepColors(in->pixels(), in->width, in->height, m_doc.m_sVrelInsChangeInputVEVEV,
                                 m_doc.m_nVrelInsChangeInput / 255.0, &m_doc.m_slots[kSlotVrelInsChangeInput]);
    }
    if (mode == 0 && !m_doc.m_sVrelInsDetailVEVEV.empty()) {
      const int source = m_doc.m_nVrelInsDetailSource;
      CISImageEx overlay;
      if (source == 1 && extra) overlay.Copy(*extraImage);
      else SlotIntoImage(*m_doc.Canvas().GetImageSlot(source == 2 ? 1110 : source == 3 ? kAveraged : 1100), overlay);
      if (m_doc.RunVortrelEffectStep(overlay.GetPixels(), static_cast<int32_t>(overlay.m_nWidth),
                               static_cast<int32_t>(overlay.m_nHeight), m_doc.m_sVrelInsDetailVEVEV,
                               m_doc.m_nVrelInsDetail / 255.0, &m_doc.m_slots[kSlotVrelInsDetail]) &&
          m_imgCanvasOverlay.ScaleBilinearFrom(overlay, W, H) == 0 && m_bBorderFound) {
        // Towards the saved canvas where the border mask is low.
        for (int32_t y = 0; y < H; ++y) {
          uint8_t* p = m_imgCanvasOverlay.GetPixels() + static_cast<size_t>(y) * m_imgCanvasOverlay.GetRowBytes();
          for (int32_t x = 0; x < W; ++x) {
            const size_t i = static_cast<size_t>(y) * W + x;
            const int k = soft.empty() ? border[i] : border[i] * soft[i] / 255;
            for (int c = 0; c < 3; ++c) p[3 * x + c] = static_cast<uint8_t>(Mix(Channel(old[i], 2 - c), p[3 * x + c], k));
          }
        }
      }
    }
  }
  if (m_imgCanvasOverlay.HasImage() && m_imgCanvasOverlay.m_nBits == 24) {
    const std::vector<uint8_t> rgb = PackRows(m_imgCanvasOverlay);
    m_doc.m_knobPanel.SetMonitorImage("MONITOROVERLAY", rgb.data(), static_cast<int>(m_imgCanvasOverlay.m_nWidth),
                                static_cast<int>(m_imgCanvasOverlay.m_nHeight), 3, 1);
  }
  m_simplify = SimplifyBuffers{};
  m_doc.Canvas().FreeImageSlot(kAveraged);
  m_doc.Canvas().FreeImageSlot(kOld);
  if (resolution > 1) ProcessStatus("Loading", "Data");
  ProcessStatus(finalStatus, m_sProcessStatus2);
  m_bSimplifyRunning = 0;
  m_bPausePointFired = 0;
  if (m_bCaptureVideo) CaptureVideoFrame(1110, canvasTexture, canvasLevel, nullptr);
}

}  // namespace wyl
