// The two small companions the distribution window makes of a template from
// an artwork picture: the preset icon (54 x 54, cropped, sharpened, with an
// optional overlay patch) and the quick-help page with its "_art.jpg"
// picture. Made into the temporary folder for packing, or beside a template
// of the user's when exported.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {

inline constexpr int kPresetIconSide = 54;
inline constexpr int kQuickHelpPictureSide = 175;

// The overlay patches by index (0 none), in the stock "objectpacks" folder.
inline constexpr const char* kIconPatchFiles[] = {"",
                                                  "default_overlay.png",
                                                  "defaultR_overlay.png",
                                                  "defaultP_overlay.png",
                                                  "defaultHD2_overlay.png",
                                                  "defaultN_overlay.png",
                                                  "defaultN2_overlay.png"};
inline constexpr const char* kIconPatchNames[] = {"No Patch",     "HD Patch",  "Vortrel Patch", "Star Patch",
                                                  "HD New Patch", "New Patch", "New H Patch"};

struct IconSettings {
  int zoom = 50;       // slider 5..100: the square is (105 - zoom) % of the shorter side
  double panX = 0.5;   // 0..1
  double panY = 0.5;
  int sharpness = 10;  // 0..50
  int overlay = 0;     // 0..6
};

struct IconSquare {
  int left = 0, top = 0, side = 0;
};
// The square of a w x h artwork the icon shows.
IconSquare IconCropSquare(int width, int height, int zoom, double panX, double panY);
// Builds the icon from the artwork: crop, covering scale to 54 x 54 (the fast
// copy when `quick`), and unless quick the sharpening and the patch. False
// when the artwork has no pixels.
bool MakePresetIcon(const CISImageEx& artwork, const IconSettings& s, bool quick, CISImageEx& icon);
// Blends a 32-bit patch over the icon: icon = (icon x (255 - a) + patch x a) >> 8.
void BlendIconPatch(CISImageEx& icon, const CISImageEx& patch);

// The quick-help picture's size for a w x h preview: 175 wide, or 175 high
// when that would be taller.
void QuickHelpPictureSize(int width, int height, int* outWidth, int* outHeight);
// The page from the program's help template with the title, text and
// picture placeholders filled (the texts are HTML as typed). "" when the
// template is missing.
std::string MakeQuickHelpPage(const std::string& title, const std::string& text, bool withPicture,
                              const std::string& pictureName, int width, int height);

// Writes the image as JPEG (full chroma resolution), atomically.
bool SaveJpegFile(const CISImageEx& image, const std::filesystem::path& path, int quality, bool fullChroma);

// The icon for packing: written to the temporary folder under the template
// name with ".jpg" and appended to `templateList`. False when nothing was written.
bool WritePackIcon(const CISImageEx& icon, const std::string& templateFileName,
                   std::vector<std::filesystem::path>& templateList);
// The quick help for a template path: base + ".htm" and base + "_art.jpg".
// Packing writes both into the temporary folder and appends them to
// `helpList` (nothing when the page is empty); otherwise they are written
// beside the template path (the page even when empty).
bool WriteQuickHelp(const std::filesystem::path& templatePath, bool forPacking, const CISImageEx& artworkPreview,
                    const std::string& title, const std::string& text, std::vector<std::filesystem::path>* helpList);

}  // namespace wyl
