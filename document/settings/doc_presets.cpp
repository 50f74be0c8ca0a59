// Preset names for output files, preset feature flags, the rebuild of the
// presets' metadata files and the metadata record itself.
#include <set>

#include "document/settings/preset_meta.h"
#include "imaging/gaussian_rec_blur.h"
#include "document/wyl_doc.h"
#include "platform/core/archive.h"
#include "platform/core/text.h"

namespace wyl {

void StorePresetMeta(Archive& ar, const PresetMeta& meta) {
  ar << meta.description << meta.hd << uint8_t{0};
  ar.WriteBytes("WYLF", 4);
  ar << uint8_t{1} << meta.badges;
}

PresetMeta LoadPresetMeta(Archive& ar) {
  PresetMeta m;
  m.description = ar.ReadString();
  m.hd = ar.ReadInt32();
  if (ar.GetRemaining() >= 1 + 4 + 1 + 4) {
    ar.ReadByte();
    char magic[4];
    ar.ReadBytes(magic, 4);
    ar.ReadByte();
    int32_t badges = ar.ReadInt32();
    if (std::string(magic, 4) == "WYLF") m.badges = badges;
  }
  return m;
}

int WritePresetMetaFile(const std::filesystem::path& metaPath, const std::string& description,
                        int hd, int badges) {
  Archive ar = Archive::ForStoring();
  StorePresetMeta(ar, {description, hd, badges});
  return ar.SaveToFile(metaPath) ? 1 : 0;
}

std::string ReadPresetMetaDescription(const std::filesystem::path& metaPath) {
  std::optional<Archive> ar = Archive::OpenForLoading(metaPath);
  if (!ar) return std::string();
  try {
    return ar->ReadString();
  } catch (const ArchiveError&) {
    return std::string();
  }
}

std::filesystem::path PresetMetaPath(const std::filesystem::path& presetPath) {
  std::string s = presetPath.string();
  size_t dot = s.rfind('.');
  size_t sep = s.find_last_of("/\\");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return s + ".meta";
  return s.substr(0, dot) + ".meta";
}

std::string CWYLDoc::GetPresetNameForOutput() const {
  const PainterSettings& a = const_cast<CWYLDoc*>(this)->App();
  std::string name = a.m_sPresetFileName;
  size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  std::string part = dot == std::string::npos ? name : name.substr(0, dot);
  if (ext != "zef" && ext != "hdzef" && !a.m_sVariationName.empty())
    part += "(" + a.m_sVariationName + ")";
  for (char& c : part)
    if (c == ' ') c = '_';
  for (char& c : part)
    if (c == '/' || c == '\\' || c == ';' || c == ':') c = ' ';
  return part.empty() ? part : "_" + part;
}

int CWYLDoc::GetPresetFeatures(const std::filesystem::path& presetPath, int& follow, int& curved,
                               int& palette, int& flowInk) {
  follow = curved = palette = flowInk = 0;
  if (presetPath.string().size() < 4) return 0;
  std::filesystem::path ze3 = CompanionPath(presetPath, "ze3");
  ResetTemplateFields();
  m_sPellixRandomizer.clear();
  if (!FileExists(ze3)) return 1;
  if (!LoadTemplateSettings(ze3)) return 0;
  follow = m_brushEngine.m_bTensorUse;
  curved = m_brushEngine.m_bSweepEnable;
  palette = m_sPellixRandomizer.empty() ? 0 : 1;
  flowInk = (m_advSwitches.EdgesActive() || m_advSwitches.LinesActive() || m_advSwitches.SkyActive()) ? 1 : 0;
  return 1;
}

int CWYLDoc::RebuildPresetMetadata(const std::vector<std::filesystem::path>& presets, int* scanned) {
  int nScanned = 0, nWritten = 0;
  std::set<std::string> seen;
  for (const std::filesystem::path& p : presets) {
    std::string name = p.filename().string();
    if (!seen.insert(ToLowerAscii(name)).second) continue;
    std::filesystem::path full = Host().ResolveTemplatePath(name).value_or(p);
    if (full.empty()) continue;
    ++nScanned;
    int follow, curved, palette, flowInk;
    if (GetPresetFeatures(full, follow, curved, palette, flowInk) != 1) continue;
    int badges = (curved ? 3 : (follow ? 1 : 0)) + (palette ? 4 : 0) + (flowInk ? 8 : 0);
    std::string metaName = PresetMetaPath(name).string();
    std::filesystem::path meta = Host().UserTemplateFilePath(metaName).value_or(PresetMetaPath(full));
    std::string description = ReadPresetMetaDescription(meta);
    std::string lower = ToLowerAscii(name);
    int hd = lower.size() >= 5 && lower.compare(lower.size() - 5, 5, "hdzef") == 0 ? 1 : 0;
    if (WritePresetMetaFile(meta, description, hd, badges)) ++nWritten;
  }
  // Put back the template fields of the current painting.
  if (m_sPaintingTemplate.string().size() > 3) {
    std::filesystem::path ze3 = CompanionPath(m_sPaintingTemplate, "ze3");
    if (!FileExists(ze3)) ze3 = Host().ResolveTemplatePath(ze3).value_or(ze3);
    ResetTemplateFields();
    // A damaged record leaves the fields reset.
    if (FileExists(ze3)) LoadTemplateSettings(ze3).Ignore();
  }
  {
    Host().MessageBox("Preset metadata rebuilt.\n\nScanned: " + std::to_string(nScanned) +
                      "\nWritten: " + std::to_string(nWritten) +
                      "\n\nMetadata is stored with your own presets, not in the program folder.");
  }
  if (scanned) *scanned = nScanned;
  return nWritten;
}

bool CWYLDoc::UpdateQuickPreviewImage() {
  if (!m_output.HasImage()) return false;
  const PainterSettings& a = App();
  std::string prefix = a.m_sTemplateRelativeFolder;
  size_t lead = prefix.find_first_not_of("\\/");
  prefix = lead == std::string::npos ? std::string() : prefix.substr(lead);
  if (!prefix.empty()) prefix += "_";
  const std::filesystem::path& source =
      !a.m_sVariationPath.empty() ? a.m_sVariationPath : a.m_sTemplatePath;
  std::string s = source.string();
  size_t sep = s.find_last_of("\\/");
  std::string name = sep == std::string::npos ? s : s.substr(sep + 1);
  if (name.empty()) return false;

  CISImageEx fitted;
  if (fitted.CopyFitted(m_output, 512, 512) != 0 || !fitted.HasImage()) return false;
  CISImageEx sharp;
  if (sharp.Copy(fitted) != 0) return false;
  if (fitted.m_nBits == 24) {
    CGaussianRecBlur::UnsharpMaskDeriche(fitted.GetPixels(), sharp.GetPixels(),
                                         static_cast<int>(fitted.m_nWidth),
                                         static_cast<int>(fitted.m_nHeight), a.m_fResizeRadius,
                                         a.m_fResizeAmount, 0, 3);
  }
  const std::string file = prefix + name + ".jpg";
  std::filesystem::path out = Host().PreviewFilePath(file).value_or(std::filesystem::path());
  if (out.empty()) return false;
  // The writer replaces the old preview only when the new one is complete.
  std::filesystem::path tmp = out;
  tmp += ".part";
  if (sharp.SaveFile(tmp, 0) != 0) {
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, out, ec);
  return !ec;
}

}  // namespace wyl
