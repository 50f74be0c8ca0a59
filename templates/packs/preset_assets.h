// The values and work of the preset asset window: a main preset's icon (a
// 54 x 54 JPEG) and help page (title, markdown text, an optional artwork
// picture of at most 175 x 175) made from an artwork picture and written
// into the user's copy of the preset's folder, never over the stock files.
#pragma once

#include <filesystem>
#include <string>

#include "imaging/is_image_ex.h"
#include "platform/core/geometry.h"
#include "templates/packs/help_crop.h"

namespace wyl {

class PresetAssets {
 public:
  // The preset's path as the template overlay resolves it, the list item's
  // name and info, the overlay's relative folder ("" or "/Oils").
  PresetAssets(std::filesystem::path presetPath, std::string displayName, std::string info,
               std::string relativeFolder);

  // T: the preset's file name without folder and without its last extension.
  std::string Title() const;
  // U(T + suffix): the user folder of the template overlay with the relative folder.
  std::filesystem::path UserAssetPath(const std::string& suffix) const;
  std::filesystem::path FindAssetFile(const std::string& suffix) const;
  std::filesystem::path FindHelpPage() const;
  std::filesystem::path FindQuickPreview() const;

  // Fills the values from the preset's icon, help page and artwork.
  void LoadPresetAssets();
  // Makes the image the artwork; `change` counts a change (a new image
  // is written on the next Create).
  void SetArtwork(const CISImageEx& image, bool change);
  bool LoadArtworkFile(const std::filesystem::path& path);
  void UpdateIconPreview(bool fast);
  void UpdateHelpPreview();
  // The part of the artwork the help image shows (empty without an artwork).
  Rect GetHelpCropRect() const;
  bool HelpArtworkChanged() const;
  int HelpSharpenAmount() const { return sharpen ? helpSharpen : 0; }

  bool CreateHelpFile(std::filesystem::path* page, std::filesystem::path* image, bool* imageWritten,
                      std::string* error);
  bool CreateIcon(std::filesystem::path* icon, std::string* error);
  // "Create": the message to show, and whether anything was written.
  bool Create(std::string* message);

  // The window's values.
  std::filesystem::path presetPath;
  std::string displayName, info, relativeFolder;
  std::filesystem::path quickPreviewPath, artworkSourcePath;
  int version = 0, savedVersion = 0;
  Rect savedCrop;
  int savedWidth = 0, savedHeight = 0, savedSharpen = 0;
  bool createIcon = true, createHelp = true, cropHelp = false, sharpen = false;
  std::string helpTitle, helpText;
  int zoom = 50, iconSharpness = 10, helpSharpen = 5;
  double panX = 0.5, panY = 0.5;
  HelpCrop crop;  // the crop window's values
  CISImageEx existingIcon, newIcon, artwork, helpPreview;
};

}  // namespace wyl
