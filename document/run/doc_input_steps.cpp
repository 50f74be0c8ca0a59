// The run's input at the working size W x H and at the output size 2W x 2H,
// and the template's colour and effect steps on them in their fixed order:
// grade with the template's levels, add-on, art tone, colour stretch, the
// Pellix randomizer, colour reduction, monotone, Wobbly and Faithful, an
// impression or the template's profile, the defocus mask, natural borders,
// the add-on after the art steps, pre-blend, swirl and sky, flow ink, and the
// detail input with the outline and the detail and underpaint add-ons.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "document/run/run_helpers.h"
#include "document/wyl_doc.h"
#include "files/user_diff_data.h"
#include "imaging/color_match.h"
#include "imaging/gaussian_rec_blur.h"
#include "imaging/my_quantize.h"
#include "painting/pellix_palette.h"

namespace wyl {

bool CPaintingRun::NeedsOutputSizeInput() const {
  return (m_doc.m_nDryRevealVortrel == 3 && !m_doc.m_sDryRevealVEVEV.empty()) || !m_doc.m_sDryRevealMaskVEVEV.empty() ||
         (m_doc.m_nVrelInsDetailSource == 1 && !m_doc.m_sVrelInsDetailVEVEV.empty()) || m_doc.m_nDryRevealVortrel == 1 ||
         m_doc.m_nDryRevealVortrel == 2 || m_doc.m_nDryRevealVortrel == 4;
}

bool CPaintingRun::PrepareRunInput() {
  PainterSettings& a = m_doc.App();
  const int32_t res = std::clamp(a.m_nResolution, 0, 6);
  int32_t w, h;
  GetRunInputSize(w, h);
  const int32_t W = CWYLDoc::WorkingSide(w, res);
  const int32_t H = CWYLDoc::WorkingSide(h, res);
  // The working input is taken from the picture at its file's size (cut to
  // the crop), not from the 800 px fit.
  MakeRunSourceImage();
  const CISImageEx& source = RunSourceImage();
  if (m_imgRunInput.ScaleBilinearFrom(source, W, H) != 0) throw std::bad_alloc();
  ProcessStatus("Loading", "Data");
  m_imgInputThumb.MakeThumbnail(m_imgRunInput, 50, 30);
  if (!m_doc.Canvas().PrepareStrokeSlots(W, H)) throw std::bad_alloc();
  m_doc.m_nOutputWidth = 2 * W;
  m_doc.m_nOutputHeight = 2 * H;
  ReportWorker(kWorkerSizeText, 0, " " + std::to_string(2 * W) + " x " + std::to_string(2 * H));
  // The input at the output size: stored for the panes and the retouch
  // brushes, kept through the colour steps only when a later effect of the
  // run needs it.
  m_imgRunInputFull.Free();
  if (!IsStopRequestedByUser()) {
    if (m_imgRunInputFull.ScaleBilinearFrom(source, 2 * W, 2 * H) != 0) throw std::bad_alloc();
    m_imgRunInputFull.StoreTempImage("wyltemp_cropinp.tmp");
    if (!NeedsOutputSizeInput()) m_imgRunInputFull.Free();
  }
  m_doc.Canvas().SetStrokeInput(&m_imgRunInput);
  m_bRunFullPending = 1;
  BuildRunInputColours();
  m_bRunFullPending = 0;
  // A batch over photographs loads the template again for every picture.
  if (m_doc.m_bBatchMode && !m_doc.m_bBatchKeepAdjustments) AddLogLine("ZEF Re-Loaded", true, 0);
  RefillWorkingInput(m_imgRunInput);
  return true;
}

void CPaintingRun::ApplyDefocusMask(CISImageEx& image) {
  const int32_t mw = m_nDefocusMaskW, mh = m_nDefocusMaskH;
  if (m_defocusMask.empty() || mw <= 0 || mh <= 0 || m_defocusMask.size() < static_cast<size_t>(mw) * mh ||
      !(m_dDefocusAmount > 0.5) || !image.HasImage() || image.m_nBits != 24)
    return;
  const int32_t w = static_cast<int32_t>(image.m_nWidth), h = static_cast<int32_t>(image.m_nHeight);
  const std::vector<uint8_t> m = CopyCropRegion(m_defocusMask.data(), mw, mh, w, h);
  std::vector<uint8_t> blurred = PackRows(image);
  const double radius = std::max(1, w / mw) * m_dDefocusAmount;
  CGaussianRecBlur::BlurDeriche(blurred.data(), w, h, radius, radius, 3);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = image.GetPixels() + static_cast<size_t>(y) * image.GetRowBytes();
    for (int32_t x = 0; x < w; ++x) {
      const int mv = m[static_cast<size_t>(y) * w + x];
      for (int c = 0; c < 3; ++c) {
        const int v = (blurred[(static_cast<size_t>(y) * w + x) * 3 + c] * mv + row[3 * x + c] * (255 - mv)) >> 8;
        row[3 * x + c] = static_cast<uint8_t>(v > 254 ? 255 : v + 1);
      }
    }
  }
}

void CPaintingRun::RunPellixRandomizer() {
  if (m_doc.m_sPellixRandomizer.empty() && !m_doc.m_bUseInputPalette) return;
  m_doc.Host().ShowStepBanner("Pellix Randomizer", "pellix", "pellix.jpg");
  CPellixPalette palette;
  if (IsPlainName(m_doc.m_sPellixRandomizer)) {
    CUserDiffData overlay(kUserDiffProduct, "pellix");
    const std::string path = overlay.ResolvePath(m_doc.m_sPellixRandomizer);
    if (!path.empty()) palette.LoadFile(path);
  }
  if (m_doc.m_bUseInputPalette) palette.ExtractFromImage(m_imgRunInput, 20);
  const int32_t W = static_cast<int32_t>(m_imgRunInput.m_nWidth), H = static_cast<int32_t>(m_imgRunInput.m_nHeight);
  const int32_t w = std::max<int32_t>(1, static_cast<int32_t>(m_doc.m_imgInput.m_nWidth));
  const int32_t h = std::max<int32_t>(1, static_cast<int32_t>(m_doc.m_imgInput.m_nHeight));
  if (palette.HasColors()) {
    auto resize = [](CISImageEx& im, int32_t x, int32_t y, uint32_t filter) {
      if ((static_cast<int32_t>(im.m_nWidth) != x || static_cast<int32_t>(im.m_nHeight) != y) &&
          im.Resize(x, y, filter) != 0)
        throw std::bad_alloc();
    };
    if (m_imgRunInputFull.HasImage()) {
      if (!m_doc.m_bPellixKeepFine) resize(m_imgRunInputFull, 2 * w, 2 * h, 17);
      resize(m_imgRunInput, w, h, 1);
      palette.Recolor(m_imgRunInput, &m_imgRunInputFull, m_doc.m_nPellixUnderpaintStrength, m_doc.m_nPellixStrength);
      resize(m_imgRunInput, W, H, 1);
      // The output-size input keeps its size for the steps after this one.
      resize(m_imgRunInputFull, 2 * W, 2 * H, 1);
    } else {
      CISImageEx copy;
      if (copy.Copy(m_imgRunInput) != 0) throw std::bad_alloc();
      resize(copy, w, h, 1);
      resize(m_imgRunInput, 2 * w, 2 * h, 1);
      palette.Recolor(copy, &m_imgRunInput, 255, m_doc.m_nPellixUnderpaintStrength);
      resize(m_imgRunInput, W, H, 1);
    }
  }
  m_doc.Host().HideStepBanner();
}

void CPaintingRun::BuildRunInputColours() {
  PainterSettings& a = m_doc.App();
  CISImageEx& in = m_imgRunInput;
  const int32_t W = static_cast<int32_t>(in.m_nWidth), H = static_cast<int32_t>(in.m_nHeight);
  const RunWorkingValues& v = m_run;
  auto stop = [this] { return IsStopRequestedByUser(); };
  // The output-size input goes through the "both" steps once, while the run
  // prepares it (not again when a template change rebuilds the working input).
  CISImageEx* full = m_bRunFullPending && m_imgRunInputFull.HasImage() ? &m_imgRunInputFull : nullptr;
  // 24-bit rows of these images have no padding: the filters work in place.
  auto both = [&](auto&& step) {
    step(in.GetPixels(), W, H);
    if (full) step(full->GetPixels(), static_cast<int32_t>(full->m_nWidth), static_cast<int32_t>(full->m_nHeight));
  };

  // Levels and saturation of the template tighten the user's grade for the
  // run; the grade itself is always applied.
  {
    int32_t* p = m_doc.m_nLevelPoints;
    int32_t saved[7] = {p[0], p[1], p[2], p[3], p[4], p[5], m_doc.m_nSaturation};
    if (v.nLevelsMin != 0 || v.nLevelsMax != 255 || v.nSaturation != 100) {
      for (int c = 0; c < 3; ++c) {
        p[c] = std::max(p[c], v.nLevelsMin);
        p[3 + c] = std::min(p[3 + c], v.nLevelsMax);
      }
      m_doc.m_nSaturation = std::clamp(m_doc.m_nSaturation + v.nSaturation - 100, -100, 100);
    }
    if (!stop()) {
      m_doc.Composer().ApplyColorAdjustments(&in, nullptr);
      if (full) m_doc.Composer().ApplyColorAdjustments(full, nullptr);
    }
    for (int k = 0; k < 6; ++k) p[k] = saved[k];
    m_doc.m_nSaturation = saved[6];
  }
  auto addonAll = [&] {
    if (!stop())
      both([&](uint8_t* px, int32_t w, int32_t h) {
        RunAddonAll(px, w, h);
      });
  };
  if (m_doc.m_bVer6ApplyAddonFirst) addonAll();
  // Art tone: the template's colour match, unless an impression is chosen.
  const std::string& imp = a.m_sImpression;
  const bool noImpression = imp.empty() || imp == "_original_";
  if (noImpression && m_doc.m_colorMatch.m_nForceColor > 0 && !stop()) {
    m_doc.Host().ShowStepBanner("Art Tone", "pellix", "arttone.jpg");
    both([&](uint8_t* px, int32_t w, int32_t h) { m_doc.m_colorMatch.Apply(px, w, h); });
    m_doc.Host().HideStepBanner();
  }
  auto stretch = [&] { both([&](uint8_t* px, int32_t w, int32_t h) { m_doc.m_hueStretch.Apply(px, w, h); }); };
  if (!m_doc.m_bColorStretchAfterPellix) stretch();
  if (!stop()) RunPellixRandomizer();
  if (m_doc.m_bColorStretchAfterPellix) stretch();
  // Colour reduction (the working input only) and monotone.
  if (v.nReduceColors > 0 && !stop()) {
    CMyQuantize q;
    q.Quantize(in.GetPixels(), W, H, v.nReduceColors);
  }
  if (v.monochrome)
    both([](uint8_t* px, int32_t w, int32_t h) {
      for (size_t i = 0, n = static_cast<size_t>(w) * h * 3; i < n; i += 3)
        px[i] = px[i + 1] = px[i + 2] = static_cast<uint8_t>((px[i] + px[i + 1] + px[i + 2]) / 3);
    });
  // Wobbly edges and Faithful, built in or through the template's effects.
  if (a.m_nSureal > 0 && !stop())
    both([&](uint8_t* px, int32_t w, int32_t h) {
      if (m_doc.m_sRealVEVEV.empty()) m_doc.StrokeFx().ApplyWobblyEdge(px, w, h, a.m_nSureal);
      else RunRunInsert(px, w, h, m_doc.m_sRealVEVEV, m_doc.m_nSureal / 255.0, kSlotReal);
    });
  if (a.m_nDynamic >= 2 && !stop())
    both([&](uint8_t* px, int32_t w, int32_t h) {
      if (m_doc.m_sFaithfullVEVEV.empty()) m_doc.Canvas().ApplyImpressTone(px, w, h, 0.166, 1.0, 0.3, 6.0, a.m_nDynamic / 255.0, 0.3, 1.0);
      else RunRunInsert(px, w, h, m_doc.m_sFaithfullVEVEV, a.m_nDynamic / 255.0, kSlotFaithfull);
    });
  // An impression, else the template's own colour profile.
  if (!noImpression) {
    CColorMatch match;
    if (IsPlainName(imp) && match.Load(RunProgramFolder() / "objectpacks" / "Profiles" / imp) == 1) {
      both([&](uint8_t* px, int32_t w, int32_t h) { match.MatchImage(px, w, h, 1.0f, 0); });
      m_run.mixOffset = std::max(m_run.mixOffset, 64);
    }
  } else if (imp.empty() && m_nRunPaletteChoice == 0 && m_doc.m_colorMatch.m_nForceColor == 0) {
    const std::filesystem::path profile = CompanionPath(m_doc.m_sPaintingTemplate, "imp");
    CColorMatch match;
    if (CWYLDoc::FileExists(profile) && match.Load(profile) == 1) match.MatchImage(in.GetPixels(), W, H, 1.0f, 0);
  }
  ApplyDefocusMask(in);
  // Natural borders: a white frame in the working input.
  int32_t border = 0;
  if (a.m_bBorder == 1 && !a.m_bThickBorder) {
    border = a.m_nBorderSize / 6;
    PaintWhiteFrame(in.GetPixels(), W, H, border);
  }
  m_doc.Canvas().SetBorderMargin(0);
  if (!m_doc.m_bVer6ApplyAddonFirst) addonAll();
  m_doc.StrokeFx().SetAdvancedSwitches(m_doc.m_advSwitches);
  if (!stop()) m_doc.StrokeFx().RunPreBlend(&in);
  if (!stop()) m_doc.StrokeFx().BuildSwirlAndSkyMaps(&in, border);
  if (m_doc.StrokeFx().AdvancedSwitches().IsActive() && m_doc.StrokeFx().AdvancedSwitches().m_nTiming == 0 && !stop()) m_doc.StrokeFx().RunFlowInk(in);
  in.StoreTempImage("wyltempinp.tmp");

  // The detail phase's input: the outline, flow ink at the detail start and
  // the detail add-on go into it; the underpaint add-on into the working input.
  m_imgDetailInput.Free();
  auto detailInput = [&]() -> CISImageEx& {
    if (!m_imgDetailInput.HasImage() && m_imgDetailInput.Copy(in) != 0) throw std::bad_alloc();
    return m_imgDetailInput;
  };
  const int32_t O = a.m_nOutline;
  if (O >= 1 && !stop()) {
    CISImageEx& target = m_run.cycleType != 0 ? detailInput() : in;
    if (m_doc.m_sOutlineVEVEV.empty()) m_doc.Canvas().ApplyBuiltinOutline(target, O);
    else RunRunInsert(target.GetPixels(), W, H, m_doc.m_sOutlineVEVEV, O / 5.0, kSlotOutline);
  }
  if (m_doc.StrokeFx().AdvancedSwitches().IsActive() && m_doc.StrokeFx().AdvancedSwitches().m_nTiming == 1 && !stop()) m_doc.StrokeFx().RunFlowInk(detailInput());
  if (!m_doc.m_sAddonDetail.empty() && !m_doc.m_bMakeDetailMask && !stop())
    RunRunInsert(detailInput().GetPixels(), W, H, m_doc.m_sAddonDetail, m_doc.m_nAdditionalDetail / 255.0, kSlotAddonDetail);
  if (!m_doc.m_sAddonUnderpaint.empty() && !m_doc.m_bMakeUnderpaintMask && !stop()) {
    detailInput();
    RunRunInsert(in.GetPixels(), W, H, m_doc.m_sAddonUnderpaint, m_doc.m_nAdditionalUnderpaint / 255.0, kSlotAddonUnderpaint);
  }
}

}  // namespace wyl
