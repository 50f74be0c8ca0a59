// Output sizes, the proposed save name and the output file writer. Every
// write goes to a temporary file beside the target (same extension, so the
// image class picks the same writer) and is renamed into place; a failed
// write is reported, never counted as a save.
#include <cstdio>
#include <system_error>

#include "document/wyl_doc.h"
#include "imaging/gaussian_rec_blur.h"
#include "platform/core/profile.h"

namespace wyl {

int32_t CWYLDoc::WorkingSide(int32_t side, int32_t resolution) {
  const int32_t c = std::clamp(resolution, 0, 6) + 2;
  const int64_t t = (static_cast<int64_t>(c) * side) / 2;
  return std::max<int32_t>(static_cast<int32_t>(t - t % c), c);
}

void CWYLDoc::UpdateOutputSizeText() {
  if (!m_imgInput.HasImage()) return;
  int32_t w, h;
  PaintRun().GetRunInputSize(w, h);
  m_nOutputWidth = 2 * WorkingSide(w, App().m_nResolution);
  m_nOutputHeight = 2 * WorkingSide(h, App().m_nResolution);
  Host().SetOutputSizeText("(" + std::to_string(m_nOutputWidth) + "x" + std::to_string(m_nOutputHeight) + ")");
}

std::string CWYLDoc::MakeProposedName(const std::string& suffix, bool withPreset, bool replace) const {
  // The document's name is the path the user opened, else the input file's.
  const std::filesystem::path& pathName = m_sOpenedPath.empty() ? m_sInputPath : m_sOpenedPath;
  std::string name = pathName.empty() ? std::string() : pathName.string();
  auto cutTitle = [](std::string t) {
    const size_t cut = t.find_first_of(" #%;/\\");
    if (cut != std::string::npos) t.resize(cut);
    return t + ".jpg";
  };
  if (name.empty() && replace) name = cutTitle(m_sDocTitle);
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  name.resize(dot);
  name += suffix;
  if (withPreset) name += GetPresetNameForOutput();
  return name;
}

std::string CWYLDoc::ProposedSaveName(SaveVariant variant, int64_t strokes, bool replace) const {
  switch (variant) {
    case kSaveDouble: return MakeProposedName("_WYL_2X", true, replace);
    case kSaveHalf: return MakeProposedName("_WYL_HALF", true, replace);
    case kSaveWithAlpha: return MakeProposedName("_WYL_ALPHA", true, replace);
    case kSaveNoCanvas: return MakeProposedName("_WYL_NOCANVAS", true, replace);
    case kSave360: {
      std::string name = MakeProposedName("_WYL_360", true, replace);
      const size_t cut = name.find_first_of(" #%;/\\");
      if (cut != std::string::npos) name.resize(cut);
      return name + ".jpg";
    }
    case kSaveInput: return MakeProposedName("_Input", false, replace);
    case kSavePaused: return MakeProposedName("_Stroke" + std::to_string(strokes) + "_", true, replace);
    case kSaveOutput:
    default: return MakeProposedName("_WYL", true, replace);
  }
}

DocStatus CWYLDoc::SaveImageFileAtomically(const CISImageEx& image, const std::filesystem::path& path) {
  const std::filesystem::path tmp =
      path.parent_path() / ("." + path.stem().string() + ".part" + std::to_string(::getpid()) + path.extension().string());
  const uint32_t status = image.SaveFile(tmp);
  std::error_code ec;
  if (status != 0 || !std::filesystem::exists(tmp, ec)) {
    std::filesystem::remove(tmp, ec);
    return DocStatus::Refused("Error\nThe painting could not be written to " + path.string() + "\n" +
                              CISImageEx::GetErrorText(status));
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return DocStatus::Refused("Error\nThe painting could not be written to " + path.string());
  }
  return DocStatus::Ok();
}

DocStatus CWYLDoc::CheckSaveTarget(const std::filesystem::path& path, int* dpi) {
  std::error_code ec;
  // The file's own write permission is its read-only attribute (whoever runs).
  const auto st = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(st) &&
      (st.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none) {
    return DocStatus::Refused("Read-Only file!\nThe existing file is read only and it can't be overwritten.");
  }
  if (CISImageEx::GetFileTypeFromExtension(path) == 27) {
    return DocStatus::Refused("Error\nUnknown picture type: " + path.extension().string());
  }
  // The resolution is read afresh on each save (the final pane edits it).
  *dpi = DocProfile().GetProfileInt("Settings", "CustomDPI", App().m_nCustomDPI > 0 ? App().m_nCustomDPI : 92);
  if (*dpi <= 0 || *dpi > 100000) *dpi = 92;
  return DocStatus::Ok();
}

DocStatus CWYLDoc::WriteDoubleSizeOutput(const std::filesystem::path& path) {
  int dpi = 92;
  if (!m_output.HasImage()) return DocStatus::Refused();
  if (DocStatus target = CheckSaveTarget(path, &dpi); !target) return target;
  CISImageEx out;
  if (out.Copy(m_output) != 0 ||
      out.Resize(2 * static_cast<int32_t>(m_output.m_nWidth), 2 * static_cast<int32_t>(m_output.m_nHeight), 0) != 0) {
    return DocStatus::Refused("Error\nNot enough memory to enlarge the painting.");
  }
  // Enlarging softens the strokes; the boost brings their edges back.
  Canvas().BoostHighFrequencies(App().m_nCrispLevelResize, out.GetPixels(), static_cast<int32_t>(out.m_nWidth),
                       static_cast<int32_t>(out.m_nHeight));
  out.m_nJPGQuality = 92;
  out.SetResolution(dpi);
  return SaveImageFileAtomically(out, path);
}

DocStatus CWYLDoc::WriteOutputFile(const std::filesystem::path& path, int32_t maxSide) {
  int dpi = 92;
  if (DocStatus target = CheckSaveTarget(path, &dpi); !target) return target;
  Host().RedrawViews(true);
  if (m_output.HasImage()) {
    CISImageEx out;
    if (out.Copy(m_output) != 0) return DocStatus::Refused();
    const int32_t W = static_cast<int32_t>(out.m_nWidth), H = static_cast<int32_t>(out.m_nHeight);
    if (maxSide > 0) {
      const double r = static_cast<double>(H) / W;
      int32_t cw = maxSide, ch = static_cast<int32_t>(r * maxSide);
      if (ch > H) {
        cw = static_cast<int32_t>(maxSide / r);
        ch = maxSide;
      }
      if (cw < W) out.ResizeBilinear(cw, ch);
      CISImageEx sharp;
      if (sharp.Copy(out) != 0) return DocStatus::Refused();
      CGaussianRecBlur::UnsharpMaskDeriche(out.GetPixels(), sharp.GetPixels(), static_cast<int>(out.m_nWidth),
                                           static_cast<int>(out.m_nHeight), App().m_fResizeRadius,
                                           App().m_fResizeAmount, 0, 3);
      if (out.Copy(sharp) != 0) return DocStatus::Refused();
    }
    out.m_nJPGQuality = 92;
    out.SetResolution(dpi);
    return SaveImageFileAtomically(out, path);
  }
  if (m_imgInput2.HasImage()) {
    CISImageEx out;
    if (out.Copy(m_imgInput2) != 0) return DocStatus::Refused();
    out.m_nJPGQuality = 92;
    return SaveImageFileAtomically(out, path);
  }
  return DocStatus::Refused("Oops\nNothing to really save yet...");
}

DocStatus CWYLDoc::OnSaveDocument(const std::filesystem::path& path) {
  return WriteOutputFile(path, 0);
}

bool CWYLDoc::DoSave(const std::filesystem::path& path, bool replace) {
  if (IsPainting() || !App().m_bIdle.load() || !m_output.HasImage()) return false;
  // The input's alpha can go with the painting; the answer is that save's own.
  if (m_bmpInputAlpha.IsValid() &&
      Host().AskYesNo("Alpha Channel exist\r\nThe input image had Alpha channel.\r\nDo you want to copy the input "
                      "alpha channel to the output image?"))
    return Commands().OnSaveWithInputAlpha();
  std::filesystem::path target = path;
  if (target.empty()) {
    SaveDialogRequest request;
    request.proposedName = MakeProposedName("_WYL", true, replace);
    if (!PaintRun().AskSavePath(request, target)) return false;
  }
  const DocStatus saved = OnSaveDocument(target);
  if (!saved && saved.HasMessage()) Host().MessageBox(saved.Message());
  return saved.IsOk();
}

}  // namespace wyl
