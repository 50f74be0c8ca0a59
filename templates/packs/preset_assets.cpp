#include "templates/packs/preset_assets.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "files/user_diff_data.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/text.h"
#include "templates/packs/help_markup.h"
#include "templates/packs/pack_assets.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& p) { return !p.empty() && p.native().size() < 260 && FileExists(p); }

std::string UpperFirst(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// Shrinks (never enlarges) to fit 175 x 175.
void FitHelpImage(CISImageEx& im) {
  const int w = std::max(1, static_cast<int>(im.m_nWidth)), h = std::max(1, static_cast<int>(im.m_nHeight));
  const double k = std::min(175.0 / w, 175.0 / h);
  if (k < 1) im.ResizeBilinear(std::max(1, static_cast<int>(w * k)), std::max(1, static_cast<int>(h * k)));
}

}  // namespace

PresetAssets::PresetAssets(fs::path preset, std::string name, std::string text, std::string relative)
    : presetPath(std::move(preset)), displayName(std::move(name)), info(std::move(text)),
      relativeFolder(std::move(relative)) {}

std::string PresetAssets::Title() const {
  std::string n = presetPath.filename().string();
  if (const size_t dot = n.rfind('.'); dot != std::string::npos) n.resize(dot);
  return n;
}

fs::path PresetAssets::UserAssetPath(const std::string& suffix) const {
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  if (!relativeFolder.empty()) overlay.SetRelativeFolder(relativeFolder, true);
  return fs::path(overlay.CreateUserFolders()) / (Title() + suffix);
}

fs::path PresetAssets::FindAssetFile(const std::string& suffix) const {
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  if (!relativeFolder.empty()) overlay.SetRelativeFolder(relativeFolder, false);
  if (const fs::path p = overlay.ResolvePath(Title() + suffix); Exists(p)) return p;
  if (const fs::path p = presetPath.parent_path() / (Title() + suffix); Exists(p)) return p;
  return {};
}

fs::path PresetAssets::FindHelpPage() const {
  if (fs::path p = FindAssetFile(".htm"); !p.empty()) return p;
  if (fs::path p = GetStockContentFolder() / "Help" / (Title() + ".htm"); Exists(p)) return p;
  return {};
}

fs::path PresetAssets::FindQuickPreview() const {
  CUserDiffData overlay(kUserDiffProduct, "Preview");
  std::string folder = relativeFolder;
  folder.erase(0, folder.find_first_not_of("/\\"));
  const std::string file = presetPath.filename().string() + ".jpg";
  if (fs::path p = overlay.ResolvePath((folder.empty() ? "" : folder + "_") + file); Exists(p)) return p;
  if (!folder.empty())
    if (fs::path p = overlay.ResolvePath(file); Exists(p)) return p;
  return {};
}

void PresetAssets::LoadPresetAssets() {
  existingIcon.Free();
  newIcon.Free();
  artwork.Free();
  helpPreview.Free();
  crop.imageWidth = crop.imageHeight = 0;
  crop.Reset();
  artworkSourcePath.clear();
  version = savedVersion = 0;
  savedCrop = {};
  savedWidth = savedHeight = savedSharpen = 0;
  const fs::path icon = FindAssetFile(".jpg");
  createIcon = icon.empty();
  if (!icon.empty()) existingIcon.LoadFile(icon);
  helpTitle = UpperFirst(Title());
  helpText = "**Inspired by:** Type here\r\nType more info here";
  fs::path art;
  if (const fs::path page = FindHelpPage(); !page.empty()) {
    std::string text, error, title, body, source;
    if (ReadTextFileAnsi(page, &text, &error) && ParseHelpPage(text, &title, &body, &source)) {
      helpTitle = HtmlToMarkdown(title);
      helpText = HtmlToMarkdown(body);
      if (const fs::path p = ResolveHelpImagePath(page, source); Exists(p)) art = p;
    }
  }
  if (art.empty()) art = FindAssetFile("_art.jpg");
  if (Exists(art)) {
    CISImageEx image;
    if (image.LoadFile(art) == 0 && image.HasImage()) {
      SetArtwork(image, false);
      artworkSourcePath = art;
      version = savedVersion = 1;
      savedCrop = {0, 0, static_cast<int>(artwork.m_nWidth), static_cast<int>(artwork.m_nHeight)};
      savedWidth = static_cast<int>(artwork.m_nWidth);
      savedHeight = static_cast<int>(artwork.m_nHeight);
    }
  }
}

void PresetAssets::SetArtwork(const CISImageEx& image, bool change) {
  if (!image.HasImage()) return;
  artwork.Copy(image);
  if (artwork.m_nBits != 24) artwork.ConvertToRGB();
  helpPreview.Copy(artwork);
  if (change) {
    ++version;
    artworkSourcePath.clear();
  }
  crop.imageWidth = static_cast<int>(artwork.m_nWidth);
  crop.imageHeight = static_cast<int>(artwork.m_nHeight);
  crop.Reset();
  UpdateIconPreview(false);
  UpdateHelpPreview();
}

bool PresetAssets::LoadArtworkFile(const fs::path& path) {
  if (!Exists(path)) return false;
  CISImageEx image;
  if (image.LoadFile(path) != 0 || !image.HasImage()) return false;
  SetArtwork(image, true);
  return true;
}

void PresetAssets::UpdateIconPreview(bool fast) {
  if (!artwork.HasImage()) {
    newIcon.Free();
    return;
  }
  IconSettings s;
  s.zoom = zoom;
  s.panX = panX;
  s.panY = panY;
  s.sharpness = iconSharpness;
  s.overlay = 0;
  MakePresetIcon(artwork, s, fast, newIcon);
}

Rect PresetAssets::GetHelpCropRect() const {
  if (!artwork.HasImage()) return {};
  Rect r(0, 0, static_cast<int>(artwork.m_nWidth), static_cast<int>(artwork.m_nHeight));
  if (cropHelp) {
    Rect c;
    if (crop.CropRectPixels(&c)) r = c;
  }
  return r;
}

void PresetAssets::UpdateHelpPreview() {
  if (!artwork.HasImage()) {
    helpPreview.Free();
    return;
  }
  CISImageEx copy;
  copy.Copy(artwork);
  const Rect r = GetHelpCropRect();
  if (cropHelp) copy.Crop(r.left, r.right, r.top, r.bottom);
  FitHelpImage(copy);
  if (HelpSharpenAmount() > 0) copy.Sharpen(static_cast<uint32_t>(HelpSharpenAmount()));
  helpPreview.Copy(copy);
}

bool PresetAssets::HelpArtworkChanged() const {
  if (!artwork.HasImage()) return false;
  return !(savedVersion == version && GetHelpCropRect() == savedCrop && HelpSharpenAmount() == savedSharpen);
}

bool PresetAssets::CreateHelpFile(fs::path* pagePath, fs::path* imagePath, bool* imageWritten, std::string* error) {
  *imageWritten = false;
  imagePath->clear();
  const bool withArt = artwork.HasImage();
  *pagePath = UserAssetPath(".htm");
  const fs::path templ = GetStockContentFolder() / "Help" / (withArt ? "template.htm" : "templatenoimg.htm");
  std::string page, readError;
  if (!ReadTextFileAnsi(templ, &page, &readError)) {
    *error = "Cannot load the help template:\r\n" + templ.string() + "\r\n" + readError;
    return false;
  }
  int width = 0, height = 0;
  if (withArt) {
    const Rect r = GetHelpCropRect();
    std::error_code ec;
    if (!HelpArtworkChanged() && Exists(artworkSourcePath)) {
      const bool samePlace = ToLowerAscii(artworkSourcePath.parent_path().string()) == ToLowerAscii(pagePath->parent_path().string());
      if (samePlace && ToLowerAscii(artworkSourcePath.filename().string()) != ToLowerAscii(Title() + ".jpg")) {
        *imagePath = artworkSourcePath;
      } else {
        const std::string name = artworkSourcePath.filename().string();
        const size_t dot = name.rfind('.');
        *imagePath = UserAssetPath("_art" + (dot == std::string::npos ? std::string(".jpg") : name.substr(dot)));
        if (ToLowerAscii(imagePath->string()) != ToLowerAscii(artworkSourcePath.string()) &&
            !CopyFileTo(artworkSourcePath, *imagePath, true)) {
          *error = "Cannot preserve the existing help artwork (Windows error 0):\r\n" + imagePath->string();
          return false;
        }
      }
      width = savedWidth >= 1 ? savedWidth : static_cast<int>(artwork.m_nWidth);
      height = savedHeight >= 1 ? savedHeight : static_cast<int>(artwork.m_nHeight);
    } else {
      CISImageEx image;
      image.Copy(artwork);
      if (r != Rect(0, 0, static_cast<int>(artwork.m_nWidth), static_cast<int>(artwork.m_nHeight)))
        image.Crop(r.left, r.right, r.top, r.bottom);
      FitHelpImage(image);
      if (HelpSharpenAmount() > 0) image.Sharpen(static_cast<uint32_t>(HelpSharpenAmount()));
      *imagePath = UserAssetPath("_art.jpg");
      if (!SaveJpegFile(image, *imagePath, 95, true)) {
        *error = "Cannot save the help artwork (error 1):\r\n" + imagePath->string();
        return false;
      }
      *imageWritten = true;
      width = static_cast<int>(image.m_nWidth);
      height = static_cast<int>(image.m_nHeight);
    }
    artworkSourcePath = *imagePath;
    savedVersion = version;
    savedCrop = r;
    savedWidth = width;
    savedHeight = height;
    savedSharpen = HelpSharpenAmount();
  }
  page = FillHelpTemplate(page, helpTitle, helpText, withArt ? imagePath->filename().string() : std::string(), width,
                          height);
  std::string writeError;
  if (!WriteTextFileAnsi(*pagePath, page, &writeError)) {
    *error = "Cannot save the preset help file:\r\n" + pagePath->string() + "\r\n" + writeError;
    return false;
  }
  return true;
}

bool PresetAssets::CreateIcon(fs::path* iconPath, std::string* error) {
  UpdateIconPreview(false);
  if (!newIcon.HasImage()) {
    *error = "Load artwork before creating an icon.";
    return false;
  }
  *iconPath = UserAssetPath(".jpg");
  if (!SaveJpegFile(newIcon, *iconPath, 98, true)) {
    *error = "Cannot save the preset icon (error 1):\r\n" + iconPath->string();
    return false;
  }
  existingIcon.Copy(newIcon);
  return true;
}

bool PresetAssets::Create(std::string* message) {
  if (!createIcon && !createHelp) {
    *message = "Select Create Icon, Create Help File, or both.";
    return false;
  }
  fs::path page, image, icon;
  bool imageWritten = false;
  std::string error;
  if (createHelp && !CreateHelpFile(&page, &image, &imageWritten, &error)) {
    *message = "Help files were not created.\r\n" + error;
    return false;
  }
  if (createIcon && !CreateIcon(&icon, &error)) {
    *message = "Icon was not created.\r\n" + error;
    return false;
  }
  *message = "Assets created";
  if (!icon.empty()) *message += "\r\nIcon: " + icon.filename().string();
  if (!page.empty()) *message += "\r\nHelp: " + page.filename().string();
  if (imageWritten) *message += "\r\nImage: " + image.filename().string();
  return true;
}

}  // namespace wyl
