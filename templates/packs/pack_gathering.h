// Gathers everything that belongs to one style template for its archive:
// the template file and its companions, the palettes it names, its
// variations with their layer and outline files, the previews of the
// template and its variations, its quick-help page and picture, and the
// effect files of the user's own that its settings use. Every look-up goes
// through the stock-versus-user overlay (the user copy wins), so stock and
// user templates are gathered alike.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "templates/packs/help_markup.h"

namespace wyl {

// The companions looked up as the template's name without its last three
// characters + one of these (A.zef: A.ze2; A.hdzef: A.hdze2).
inline constexpr const char* kPackCompanionEndings[] = {"ze2", "grf", "pal", "jpg", "ze3",
                                                        "preview", "meta", "apb", "br7", "pnl"};

struct TemplatePack {
  std::filesystem::path templatePath;  // the chosen template, resolved
  std::string subFolder;               // its folder below the template root, "" at the root
  std::string subFolderPrefix;         // subFolder + "_", or ""
  int overlayIndex = 0;                // 1 ("HD Patch") for an HD template
  std::vector<std::filesystem::path> templateFiles;  // template, companions, palettes, variations
  std::vector<std::filesystem::path> previews;
  std::vector<std::filesystem::path> helpFiles;
  std::vector<std::filesystem::path> variations;      // the variations found (full paths)
  std::vector<std::filesystem::path> effectFiles;     // the user's own effect files, resolved
  std::vector<std::string> effectNames;               // their names, as the list box shows them
  std::filesystem::path iconPath;       // the template's own icon ("jpg" companion), or empty
  std::string helpTitle, helpText;      // from the help page, when it parses
  std::filesystem::path picturePath;    // the artwork found for the help page, or empty
};

// Gathers the template `name` (a file name with extension) of the template
// folder's relative folder `relativeFolder` ("" or "/Oils"). False when the
// template is found in neither tree.
bool GatherTemplatePack(const std::string& name, const std::string& relativeFolder, TemplatePack* out);

// The palette list of a template: each named palette found through the
// template overlay (of `relativeFolder`), followed by its "grf" and "jpg"
// companions when they exist. A list that cannot be read adds nothing.
void AddPaletteFiles(const std::filesystem::path& paletteList, const std::string& relativeFolder,
                     std::vector<std::filesystem::path>& out);

// A text file's bytes, from Windows-1252 to UTF-8; "" when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);
// Writes the text (UTF-8, stored as Windows-1252) as the whole file, atomically.
bool WriteTextFile(const std::string& text, const std::filesystem::path& path);

}  // namespace wyl
