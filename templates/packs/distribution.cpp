#include "templates/packs/distribution.h"

#include "platform/core/files_util.h"
#include "imglib/io.h"

namespace wyl {

namespace fs = std::filesystem;

std::vector<std::string> DistributionValues::Names(const std::vector<fs::path>& paths) {
  std::vector<std::string> out;
  for (const fs::path& p : paths) out.push_back(ArchiveFileNameOf(p.string()));
  return out;
}

std::vector<std::string> DistributionValues::TemplateRows() const {
  std::vector<std::string> rows = Names(templateFiles);
  for (const fs::path& p : previews) rows.push_back("P:" + ArchiveFileNameOf(p.string()));
  return rows;
}

void DistributionValues::TakePack(const TemplatePack& pack) {
  installSubFolder = pack.subFolder;
  subFolderPrefix = pack.subFolderPrefix;
  icon.overlay = pack.overlayIndex;
  createIcon = createHelp = false;
  templateFiles = pack.templateFiles;
  previews = pack.previews;
  helpFiles = pack.helpFiles;
  effectFiles = pack.effectFiles;
  layerFiles.clear();
  helpTitle = pack.helpTitle;
  helpText = pack.helpText;
}

void DistributionValues::AddLayerFile(const fs::path& file) {
  layerFiles.push_back(file);
  const std::string s = file.string();
  if (s.size() >= 4 && s.compare(s.size() - 4, 4, ".prf") == 0) {
    const fs::path thumb = s.substr(0, s.size() - 4) + ".ppg";
    if (FileExists(thumb)) layerFiles.push_back(thumb);
  }
}

void DistributionValues::RemoveAt(std::vector<fs::path>& list, int index) {
  if (index >= 0 && index < static_cast<int>(list.size())) list.erase(list.begin() + index);
}

bool MakeArtworkPreview(const CISImageEx& artwork, CISImageEx& preview) {
  if (!artwork.HasImage() || preview.Copy(artwork) != 0) return false;
  if (preview.m_nBits != 24) preview.ConvertToRGB();
  const double r = static_cast<double>(artwork.m_nHeight) / artwork.m_nWidth;
  int w = 250, h = static_cast<int>(r * 250);
  if (h > 210) {
    w = static_cast<int>(210 / r);
    h = 210;
  }
  if (preview.ResizeBilinear(std::max(1, w), std::max(1, h)) != 0) return false;
  preview.Sharpen(10);
  return true;
}

bool CreateDistributionArchive(const DistributionValues& v, const CISImageEx& artworkFull,
                               const CISImageEx& artworkPreview, const CISImageEx& icon, const fs::path& target,
                               std::string* error) {
  if (v.templateFiles.empty()) {
    if (error) *error = kNoTemplateMessage;
    return false;
  }
  TemplateArchiveSources src;
  src.installSubFolder = v.installSubFolder;
  src.info = v.info;
  src.copyright = v.copyright;
  src.legal = v.legal;
  src.templateFiles = v.templateFiles;
  src.previews = v.previews;
  src.subFolderPrefix = v.subFolderPrefix;
  src.helpFiles = v.helpFiles;
  src.effectFiles = v.effectFiles;
  src.layerFiles = v.layerFiles;
  const std::string first = ArchiveFileNameOf(v.templateFiles.front().string());
  if (v.createIcon) {
    // The icon shown (taken over from the template or built), else one built now.
    CISImageEx made;
    const CISImageEx* use = &icon;
    if (!icon.HasImage() && MakePresetIcon(artworkFull, v.icon, false, made)) use = &made;
    WritePackIcon(*use, first, src.templateFiles);
  }
  if (!v.helpText.empty() && v.createHelp)
    WriteQuickHelp(first, true, artworkPreview, v.helpTitle, v.helpText, &src.helpFiles);
  if (artworkPreview.HasImage()) {
    CISImageEx copy;
    copy.Copy(artworkPreview);
    copy.m_nJPGQuality = 92;
    auto dst = img::OpenVectorDest(src.thumbnail);
    if (!dst || copy.WriteToDest(*dst, 0) != 0) src.thumbnail.clear();
  }
  return WriteTemplateArchiveFile(target, src, error);
}

}  // namespace wyl
