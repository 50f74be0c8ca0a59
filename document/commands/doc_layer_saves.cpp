// The saves of the kept coverage layers (grey transparency pictures and
// 32-bit layers, also from a paused run), their resets while paused, the
// paint thickness map and the transparent PNG of the painting.
#include <algorithm>
#include <cstring>

#include "document/run/run_helpers.h"
#include "document/wyl_doc.h"
#include "platform/core/profile.h"

namespace wyl {

namespace {


std::string ReadOnlyProblem(const std::filesystem::path& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(st) &&
      (st.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
    return "Read-Only file!\nThe existing file is read only and it can't be overwritten.";
  return {};
}

DocStatus WritePng(const CISImageEx& image, const std::filesystem::path& path) {
  if (const std::string ro = ReadOnlyProblem(path); !ro.empty()) return DocStatus::Refused(ro);
  const uint32_t status = image.SaveFile(path, 6);
  if (status == 0) return DocStatus::Ok();
  return DocStatus::Refused("Error\nThe picture could not be written to " + path.string() + "\n" +
                           CISImageEx::GetErrorText(status));
}

// A proposed name with the title fallback's ".psd" of these saves.
std::string ProposedWithTitle(CWYLDoc& doc, const std::string& suffix) {
  if (!doc.OpenedPath().empty() || !doc.InputPath().empty()) return doc.MakeProposedName(suffix);
  std::string title = doc.DocTitle();
  const size_t cut = title.find_first_of(" #%;/\\");
  if (cut != std::string::npos) title.resize(cut);
  return title + suffix + doc.GetPresetNameForOutput();
}

}  // namespace

void CDocCommands::OnKeepTransparencyLayers() {
  CPaintingRun& run = m_doc.PaintRun();
  const int32_t keep = run.KeepTransparencyLayers() ? 0 : 1;
  run.SetKeepTransparencyLayers(keep);
  if (keep)
    m_doc.Host().MessageBox(
        "Layers\nDuring the painting the transparency layers for a significant steps will be preserved so they can "
        "be saved later.\nThis option creates couple of temporary files during painting which may make the painting "
        "bit slower.");
  m_doc.DocProfile().WriteProfileInt("Document", "keeptransp", keep);
}

namespace {
bool ResetLive(CWYLDoc& doc, int32_t keptWanted) {
  CPaintingRun& run = doc.PaintRun();
  std::vector<uint8_t>& live = doc.Canvas().TransparencyMap();
  if (doc.IsIdle() || !doc.App().m_bPaused.load() || live.empty() || run.TransparencyLayersKept() != keptWanted)
    return false;
  std::fill(live.begin(), live.end(), uint8_t{0});
  return true;
}
}  // namespace

bool CDocCommands::OnResetUnderpaintTransparency() { return ResetLive(m_doc, 0); }
bool CDocCommands::OnResetDetailTransparency() { return ResetLive(m_doc, 1); }

DocStatus CDocCommands::WriteTransparency(bool detail, const std::filesystem::path& path) {
  CPaintingRun& run = m_doc.PaintRun();
  const std::vector<uint8_t>& cover = detail ? m_doc.Canvas().TransparencyMap() : run.UnderpaintLayer32();
  const int32_t w = run.KeptLayerWidth(), h = run.KeptLayerHeight();
  if (cover.empty() || w <= 0 || h <= 0 || cover.size() != static_cast<size_t>(w) * h)
    return DocStatus::Refused("Oops\nThe transparency layer has not been kept.");
  CISImageEx grey;
  if (grey.CreateFromGray(cover.data(), w, h, false) != 0) return DocStatus::Refused("Error\nNot enough memory for the layer.");
  return WritePng(grey, path);
}

bool CDocCommands::SaveTransparency(bool detail) {
  const std::vector<uint8_t>& cover = detail ? m_doc.Canvas().TransparencyMap() : m_doc.PaintRun().UnderpaintLayer32();
  if (cover.empty()) return false;
  const std::filesystem::path target = AskPartialSavePath(detail ? "_DTR_" : "_UTR_", "png");
  if (target.empty()) return false;
  const DocStatus written = WriteTransparency(detail, target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

DocStatus CDocCommands::WriteLayer32(bool detail, const std::filesystem::path& path) {
  CPaintingRun& run = m_doc.PaintRun();
  std::vector<uint8_t>& live = m_doc.Canvas().TransparencyMap();
  const std::vector<uint8_t>& under = run.UnderpaintLayer32();
  if (live.empty() || (!detail && under.empty())) return DocStatus::Refused("Oops\nThe transparency layer has not been kept.");
  const bool liveMode = !m_doc.IsIdle() && m_doc.App().m_bPaused.load() && (detail || !run.TransparencyLayersKept());
  CISImageEx colour;
  if (liveMode) {
    if (const auto* slot = m_doc.Canvas().GetImageSlot(1110)) SlotToImage(*slot, colour);
  } else {
    colour.LoadTempImage(detail ? "wyltempdlr.tmp" : "wyltemp_up.tmp");
  }
  if (!colour.HasImage())
    return DocStatus::Refused(detail ? "Error\nCan't locate detail layer in temp files. It hasn't been created in this session."
                                : "Error\nCan't locate underpaint layer. It has not been created in this session.");
  if (colour.m_nBits != 24 && colour.ConvertToRGB() != 0) return DocStatus::Refused("Error\nThe layer could not be converted.");
  const std::vector<uint8_t>& alpha = detail || liveMode ? live : under;
  const int32_t w = run.KeptLayerWidth(), h = run.KeptLayerHeight();
  if (w <= 0 || h <= 0 || alpha.size() != static_cast<size_t>(w) * h)
    return DocStatus::Refused("Oops\nThe transparency layer has not been kept.");
  if ((static_cast<int32_t>(colour.m_nWidth) != w || static_cast<int32_t>(colour.m_nHeight) != h) &&
      colour.Resize(w, h, 1) != 0)
    return DocStatus::Refused("Error\nNot enough memory for the layer.");
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  const uint32_t stride = colour.GetRowBytes();
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* c = colour.GetPixels() + static_cast<size_t>(y) * stride;
    const uint8_t* a = alpha.data() + static_cast<size_t>(y) * w;
    uint8_t* d = rgba.data() + static_cast<size_t>(y) * w * 4;
    for (int32_t x = 0; x < w; ++x) {
      std::memcpy(d + 4 * x, c + 3 * x, 3);
      d[4 * x + 3] = a[x];
    }
  }
  if (const std::string ro = ReadOnlyProblem(path); !ro.empty()) return DocStatus::Refused(ro);
  if (DocStatus written = WritePNG32(path, rgba.data(), w, h); !written) return written;
  // Each save at a pause then holds the strokes laid since the last one.
  if (m_bAutoResetAfterSave32 && (detail || !run.TransparencyLayersKept()))
    std::fill(live.begin(), live.end(), uint8_t{0});
  return DocStatus::Ok();
}

bool CDocCommands::SaveLayer32(bool detail) {
  CPaintingRun& run = m_doc.PaintRun();
  if (m_doc.Canvas().TransparencyMap().empty() || (!detail && run.UnderpaintLayer32().empty())) return false;
  const bool liveMode = !m_doc.IsIdle() && m_doc.App().m_bPaused.load() && (detail || !run.TransparencyLayersKept());
  std::string suffix = detail ? "_D32_" : "_U32_";
  if (liveMode) suffix += "(" + std::to_string(run.TotalStrokes()) + ")_";
  const std::filesystem::path target = AskPartialSavePath(suffix, "png");
  if (target.empty()) return false;
  const DocStatus written = WriteLayer32(detail, target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

DocStatus CDocCommands::WriteThicknessMap(const std::filesystem::path& path) {
  const CISImageEx& t = m_doc.Composer().FinalThickness();
  if (!t.HasImage() || t.m_nBits != 8) return DocStatus::Refused("Oops\nThe painting has no paint thickness.");
  const int32_t w = static_cast<int32_t>(t.m_nWidth), h = static_cast<int32_t>(t.m_nHeight);
  const uint32_t stride = t.GetRowBytes();
  uint8_t lo = 255, hi = 0;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = t.GetPixels() + static_cast<size_t>(y) * stride;
    const auto [mn, mx] = std::minmax_element(row, row + w);
    lo = std::min(lo, *mn);
    hi = std::max(hi, *mx);
  }
  const int offset = hi == lo ? 0 : lo;
  const double scale = hi == lo ? 1.0 : 255.0 / (hi - lo);
  CISImageEx grey;
  if (grey.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 24) != 0)
    return DocStatus::Refused("Error\nNot enough memory for the thickness map.");
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = t.GetPixels() + static_cast<size_t>(y) * stride;
    uint8_t* o = grey.GetPixels() + static_cast<size_t>(y) * grey.GetRowBytes();
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t v = static_cast<uint8_t>(std::min(255.0, (row[x] - offset) * scale));
      o[3 * x] = o[3 * x + 1] = o[3 * x + 2] = v;
    }
  }
  return WritePng(grey, path);
}

bool CDocCommands::OnSaveThicknessMap() {
  if (!m_doc.Composer().FinalThickness().HasImage()) return false;
  SaveDialogRequest request;
  request.title = "Save Height mask";
  request.proposedName = ProposedWithTitle(m_doc, "_WYL_HM");
  request.defaultExtension = "*.png";
  request.filter = "Height mask PNG (*.png)|*.png||";
  std::filesystem::path target;
  if (!AskSavePath(request, FolderRule::kCommon, target)) return false;
  const DocStatus written = WriteThicknessMap(target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

bool CDocCommands::OnSaveTransparentPNG() {
  // The worker replaces the output and the thickness at its finish: not
  // during a run.
  if (!m_doc.IsIdle() || !m_doc.Composer().FinalThickness().HasImage()) return false;
  SaveDialogRequest request;
  request.title = "Save Transparent PNG";
  request.proposedName = ProposedWithTitle(m_doc, "_WYL_TR");
  request.defaultExtension = "*.png";
  request.filter = "Transparent PNG (*.png)|*.png||";
  std::filesystem::path target;
  if (!AskSavePath(request, FolderRule::kCommon, target)) return false;
  const DocStatus written = WriteTransparentPNG(target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

}  // namespace wyl
