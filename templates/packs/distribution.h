// The values of the distribution window: the file lists that make one
// template's archive, the texts shown before installing, the icon and
// quick-help choices; and the archive's creation from them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "templates/packs/pack_assets.h"
#include "templates/packs/pack_gathering.h"
#include "templates/packs/template_archive.h"

namespace wyl {

struct DistributionValues {
  std::string info = kArchiveDefaultInfo;
  std::string copyright = kArchiveDefaultCopyright;
  std::string legal = kArchiveDefaultLegal;
  std::string installSubFolder;
  bool createIcon = false;
  bool createHelp = false;
  IconSettings icon;
  std::string helpTitle = "Title";
  std::string helpText = "<b>Inspired by:</b> Type here</p>\r\n<p>Type more info here";

  std::vector<std::filesystem::path> templateFiles, helpFiles, effectFiles, layerFiles, previews;
  std::string subFolderPrefix;

  // The list boxes' rows: file names, the template list followed by "P:" + each preview.
  std::vector<std::string> TemplateRows() const;
  static std::vector<std::string> Names(const std::vector<std::filesystem::path>& paths);

  // "Load Preset": the gathered files replace the lists (the layer list is
  // emptied), the sub-folder and overlay follow the template, the icon and
  // help flags are cleared and the help title and text are taken over.
  void TakePack(const TemplatePack& pack);
  // "+" of the layer list: the file, and beside a ".prf" its ".ppg" when it exists.
  void AddLayerFile(const std::filesystem::path& file);
  // "-": the entry at `index` (nothing when out of range).
  static void RemoveAt(std::vector<std::filesystem::path>& list, int index);
};

// The artwork as the archive thumbnail shows it: 250 wide or 210 high,
// bilinear, sharpened by 10.
bool MakeArtworkPreview(const CISImageEx& artwork, CISImageEx& preview);

// "Create Distribution Archive" from the values: the icon and the quick
// help made for packing when asked for (appended to copies of the lists),
// then the archive written to `target`. The messages are the window's.
// False with *error when the lists are empty or a file cannot be read or
// written; nothing is left at `target` then.
bool CreateDistributionArchive(const DistributionValues& v, const CISImageEx& artworkFull,
                               const CISImageEx& artworkPreview, const CISImageEx& icon,
                               const std::filesystem::path& target, std::string* error);
inline constexpr const char* kNoTemplateMessage = "Error\nYou need to load the ZEF first, then you can archive it.";

}  // namespace wyl
