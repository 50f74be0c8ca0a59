// The finish's pictures and its post-processing: the full canvas split into
// its colour and paint thickness, the canvas texture pressed in, the output
// composed (thick paint hides the texture more than thin paint), and the
// template's post-processing through the panes (without them the document
// reads the outline and layer parts itself), ending in ComposeOutput.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "document/wyl_doc.h"

namespace wyl {

void CPaintingRun::ComposeRunOutput() {
  const auto* layer = m_doc.Canvas().GetImageSlot(1110);
  if (!layer || !layer->pixels()) return;
  const int32_t w = layer->width, h = layer->height;
  // Split: colour to the canvas-colour image, the top byte to the thickness.
  CISImageEx rgb, thick;
  if (rgb.Create(w, h, 24) != 0 || thick.Create(w, h, 8) != 0) throw std::bad_alloc();
  thick.SetGreyPalette();
  int lowest = 255, highest = 0;
  const uint32_t rs = rgb.GetRowBytes(), ts = thick.GetRowBytes();
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* src = layer->pixels() + static_cast<size_t>(y) * w;
    uint8_t* o = rgb.GetPixels() + static_cast<size_t>(y) * rs;
    uint8_t* t = thick.GetPixels() + static_cast<size_t>(y) * ts;
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t p = src[x];
      o[3 * x] = static_cast<uint8_t>(p >> 16);
      o[3 * x + 1] = static_cast<uint8_t>(p >> 8);
      o[3 * x + 2] = static_cast<uint8_t>(p);
      const int T = static_cast<int>(p >> 24);
      t[x] = static_cast<uint8_t>(T);
      lowest = std::min(lowest, T);
      highest = std::max(highest, T);
    }
  }
  // A canvas of one thickness everywhere uses the whole range.
  if (lowest == highest) {
    lowest = 0;
    highest = 255;
  }
  const double scale = 255.0 / (highest - lowest);
  m_imgFinalThumbnail.MakeThumbnail(rgb, 50, 30);
  // The run's canvas texture into the full canvas (its thickness bytes go).
  if (m_pCanvasTexture && m_pCanvasTexture->HasImage())
    m_doc.Canvas().ApplyCanvasToImageSlot(1110, m_pCanvasTexture, m_nCanvasLevel, false, &m_imgCanvasOverlay);
  CISImageEx out;
  if (out.Create(w, h, 24) != 0) throw std::bad_alloc();
  const uint32_t os = out.GetRowBytes();
  const bool cover = m_doc.App().m_bCoverPaint != 0;
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* src = layer->pixels() + static_cast<size_t>(y) * w;
    const uint8_t* plain = rgb.GetPixels() + static_cast<size_t>(y) * rs;
    uint8_t* t = thick.GetPixels() + static_cast<size_t>(y) * ts;
    uint8_t* o = out.GetPixels() + static_cast<size_t>(y) * os;
    for (int32_t x = 0; x < w; ++x) {
      const int tex[3] = {static_cast<int>((src[x] >> 16) & 0xFF), static_cast<int>((src[x] >> 8) & 0xFF),
                          static_cast<int>(src[x] & 0xFF)};
      if (!cover) {
        for (int c = 0; c < 3; ++c) o[3 * x + c] = static_cast<uint8_t>(tex[c]);
        continue;
      }
      const int tn = std::clamp(static_cast<int>((t[x] - lowest) * scale), 0, 255);
      t[x] = static_cast<uint8_t>(tn);
      const int wgt = std::min(255, (tn + 255) / 2);
      for (int c = 0; c < 3; ++c) o[3 * x + c] = static_cast<uint8_t>((tex[c] * (255 - wgt) + plain[3 * x + c] * wgt) >> 8);
    }
  }
  // Replaced whole, only by the worker, while the run is marked as painting:
  // the UI side does not read them before the run has ended.
  if (m_doc.m_output.TakeOver(out) != 0 || m_doc.Composer().FinalCanvasRGB().TakeOver(rgb) != 0 ||
      m_doc.Composer().FinalThickness().TakeOver(thick) != 0)
    throw std::bad_alloc();
  m_doc.Composer().ForgetMaxThickness();
  // The canvas colour may leave memory between compositions: a lossless copy
  // in the temporary folder brings it back.
  m_doc.Composer().FinalCanvasRGB().ForgetSwapFile();
  const std::string swapName = "wyl_finalcanvas.tmp";
  CISImageEx::SaveTempBMP(m_doc.Composer().FinalCanvasRGB(), swapName);
  std::error_code ec;
  if (std::filesystem::exists(CISImageEx::MakeTempFilePath(swapName), ec))
    m_doc.Composer().FinalCanvasRGB().m_strSwapFile = CISImageEx::MakeTempFilePath(swapName);
  m_doc.m_bHasOutput = true;
  m_doc.Canvas().DownsampleImageSlot(1000, 1110);
}

std::filesystem::path CPaintingRun::PanePresetFile(const std::string& folder, const std::string& name,
                                                   const std::string& extension) {
  // A bare preset name only: anything that leaves the folder is no preset.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) return {};
  const std::filesystem::path program = RunProgramFolder();
  for (const std::string& f : {folder, std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(folder[0])))) + folder.substr(1),
                               std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0])))) + folder.substr(1)}) {
    const std::filesystem::path p = program / f / (name + extension);
    if (CWYLDoc::FileExists(p)) return p;
  }
  return {};
}

void CPaintingRun::RunPostProcessing(bool due) {
  if (!m_doc.m_output.HasImage()) return;
  if (m_doc.Composer().UnprocessedOutput().Copy(m_doc.m_output) != 0) throw std::bad_alloc();
  const bool anyApplied = m_doc.m_bAppliedMaterial || m_doc.m_bAppliedCanvas || m_doc.m_bAppliedLayers || m_doc.m_bAppliedColor ||
                          m_doc.m_bOutlineApplied || m_doc.Composer().RetouchApplied() || m_doc.Composer().SignatureApplied();
  if (!due) {
    // Pane results already applied stay in the output of the new painting.
    if ((m_doc.m_bBatchMode && !m_doc.m_bBatchKeepAdjustments) || anyApplied) {
      m_bPostProcessing = 1;
      ReportWorker(kWorkerRepaint);
      m_doc.Composer().ComposeOutput();
    }
    return;
  }
  m_nPaintState = 10;
  m_nGuideStep = 17;
  m_bPostProcessing = 1;
  ReportWorker(kWorkerRepaint);
  if (m_doc.m_bApplyColor) {
    SetStatusLine1("PP Color");
    m_doc.m_bAppliedColor = 1;
    m_doc.BuildPostColorSteps();
    // The template's colour values: shadow, highlights (0 reads as 255), micro
    // hue shift, pigment brilliance, sharpen amount and radius.
    if (m_doc.m_nLevelsMax == 0) m_doc.m_nLevelsMax = 255;
    const double values[][2] = {{1, static_cast<double>(m_doc.m_nLevelsMin)}, {3, static_cast<double>(m_doc.m_nLevelsMax)},
                                {5, m_doc.m_dHueShift}, {6, static_cast<double>(m_doc.m_nBrilliance)},
                                {8, m_doc.m_dShAmount}, {9, m_doc.m_dShRadius}};
    for (const auto& v : values)
      if (CGraphParamEntry* e = m_doc.m_postColorSteps.GetEntry(static_cast<int>(v[0]))) e->value = v[1];
    m_doc.Composer().PostColorStepsApplied().CopyFrom(m_doc.m_postColorSteps);
  }
  if (m_doc.m_bApplyOutline) SetStatusLine1("PP Outline");
  if (m_doc.m_bApplyOutline) {
    const bool custom = m_doc.m_sOutlinePreset == "_CUSTOM_";
    bool ok = custom ? m_doc.Host().ApplyOutlineData() : m_doc.Host().ApplyOutlinePreset(m_doc.m_sOutlinePreset);
    // Without an outline pane the document reads the part itself: the
    // template's own, or the named preset of the stock outline folder.
    if (!ok) {
      const std::filesystem::path part =
          custom ? m_sRunOutlineCompanion : PanePresetFile("outline", m_doc.m_sOutlinePreset, ".prs");
      const DocStatus loaded = m_doc.LoadOutlinePart(part);
      ok = loaded.IsOk();
      if (!ok) ReportWorker(kWorkerMessageText, 0, loaded.Message());
    }
    if (ok) {
      if (m_doc.m_nOverideOutlineStrength > 0) m_doc.m_outline.strength = std::min(255, m_doc.m_nOverideOutlineStrength);
      m_doc.Panes().SetOutlineDirty(1);
      m_doc.Panes().ComputeOutlineMask();
      m_doc.m_bOutlineApplied = 1;
    }
  }
  if (m_doc.m_bApplyLayer) {
    SetStatusLine1("PP Layer");
    // The template's own layer stack is its layer companion, loaded here
    // into the run's stack (the Layers pane is then told to show it); a
    // named preset is the pane's.
    bool ok = false;
    if (m_doc.m_sLayerPreset == "_CUSTOM_") {
      ok = LoadLayerCompanion();
      if (ok) m_doc.Host().ApplyLayerData();
    } else {
      ok = m_doc.Host().ApplyLayerPreset(m_doc.m_sLayerPreset);
      if (!ok) {
        std::string error;
        const std::filesystem::path preset = PanePresetFile("Layers", m_doc.m_sLayerPreset, ".lyr");
        ok = !preset.empty() && m_doc.Composer().Layers().LoadPreset(preset, &error);
        if (!ok) ReportWorker(kWorkerMessageText, 0, error.empty() ? "Error\nThe layer preset " + m_doc.m_sLayerPreset + " was not found." : error);
      }
    }
    if (ok) {
      m_doc.Composer().Layers2().CopyFrom(m_doc.Composer().Layers());
      m_doc.m_bAppliedLayers = 1;
    }
  }
  m_doc.Composer().ComposeOutput();
}

}  // namespace wyl
