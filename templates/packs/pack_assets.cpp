#include "templates/packs/pack_assets.h"

#include <algorithm>
#include <cmath>

#include "imglib/io.h"
#include "imglib/settings.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/temp_folder.h"
#include "templates/packs/help_markup.h"

namespace wyl {

namespace fs = std::filesystem;

IconSquare IconCropSquare(int w, int h, int zoom, double panX, double panY) {
  IconSquare q;
  q.side = std::max(1, static_cast<int>(std::min(w, h) * (105 - zoom) / 100.0));
  q.left = static_cast<int>((w - q.side) * panX);
  q.top = static_cast<int>((h - q.side) * panY);
  return q;
}

void BlendIconPatch(CISImageEx& icon, const CISImageEx& patch) {
  if (!icon.HasImage() || !patch.HasImage() || patch.m_nBits != 32 || icon.m_nBits != 24) return;
  const uint32_t w = std::min(icon.m_nWidth, patch.m_nWidth), h = std::min(icon.m_nHeight, patch.m_nHeight);
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* d = icon.GetPixels() + static_cast<size_t>(y) * icon.GetRowBytes();
    const uint8_t* p = patch.GetPixels() + static_cast<size_t>(y) * patch.GetRowBytes();
    for (uint32_t x = 0; x < w; ++x) {
      const int a = p[x * 4 + 3];
      for (int c = 0; c < 3; ++c) d[x * 3 + c] = static_cast<uint8_t>((d[x * 3 + c] * (255 - a) + p[x * 4 + c] * a) >> 8);
    }
  }
}

bool MakePresetIcon(const CISImageEx& artwork, const IconSettings& s, bool quick, CISImageEx& icon) {
  if (!artwork.HasImage()) return false;
  CISImageEx square;
  if (square.Copy(artwork) != 0) return false;
  if (square.m_nBits != 24 && square.ConvertToRGB() != 0) return false;
  const IconSquare q = IconCropSquare(static_cast<int>(square.m_nWidth), static_cast<int>(square.m_nHeight), s.zoom,
                                      s.panX, s.panY);
  if (square.Crop(q.left, q.left + q.side, q.top, q.top + q.side) != 0) return false;
  CISImageEx scaled;
  const uint32_t r = quick ? scaled.CopyCovering(square, kPresetIconSide, kPresetIconSide)
                           : scaled.ScaleToFill(square, kPresetIconSide, kPresetIconSide);
  if (r != 0 || scaled.Crop(0, kPresetIconSide, 0, kPresetIconSide) != 0) return false;
  if (!quick) {
    if (s.sharpness > 0) scaled.Sharpen(static_cast<uint32_t>(s.sharpness));
    if (s.overlay > 0 && s.overlay < 7) {
      CISImageEx patch;
      patch.m_bWantRGBA = 1;
      if (patch.LoadFile(GetStockContentFolder() / "objectpacks" / kIconPatchFiles[s.overlay]) == 0)
        BlendIconPatch(scaled, patch);
    }
  }
  return icon.Copy(scaled) == 0;
}

void QuickHelpPictureSize(int w, int h, int* ow, int* oh) {
  const double r = static_cast<double>(h) / std::max(1, w);
  int width = kQuickHelpPictureSide, height = static_cast<int>(kQuickHelpPictureSide * r);
  if (height > kQuickHelpPictureSide) {
    height = kQuickHelpPictureSide;
    width = static_cast<int>(kQuickHelpPictureSide / r);
  }
  *ow = std::max(1, width);
  *oh = std::max(1, height);
}

std::string MakeQuickHelpPage(const std::string& title, const std::string& text, bool withPicture,
                              const std::string& pictureName, int width, int height) {
  std::string page, error;
  const fs::path templ = GetStockContentFolder() / "Help" / (withPicture ? "template.htm" : "templatenoimg.htm");
  if (!ReadTextFileAnsi(templ, &page, &error) || page.empty()) return {};
  ReplaceAll(page, "##TITLE##", title);
  ReplaceAll(page, "##TEXT##", text);
  if (withPicture) {
    ReplaceAll(page, "##IMAGE##", pictureName);
    ReplaceAll(page, "##WIDTH##", std::to_string(width));
    ReplaceAll(page, "##HEIGHT##", std::to_string(height));
  }
  return page;
}

bool SaveJpegFile(const CISImageEx& image, const fs::path& path, int quality, bool fullChroma) {
  if (!image.HasImage()) return false;
  CISImageEx copy;
  if (copy.Copy(image) != 0) return false;
  copy.m_nJPGQuality = quality;
  std::vector<uint8_t> bytes;
  auto dst = img::OpenVectorDest(bytes);
  if (!dst) return false;
  const int ones[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // the setting reads ten of each
  if (fullChroma) img::SetJPGDownsampleFactors(ones, ones);
  const uint32_t r = copy.WriteToDest(*dst, 0);
  if (fullChroma) img::SetJPGDownsampleFactors(nullptr, nullptr);
  dst.reset();
  return r == 0 && !bytes.empty() && AtomicSave(path, std::span<const uint8_t>(bytes));
}

bool WritePackIcon(const CISImageEx& icon, const std::string& templateFileName, std::vector<fs::path>& templateList) {
  if (!icon.HasImage()) return false;
  const fs::path path = GetTempFolder() / fs::path(templateFileName).filename().replace_extension(".jpg");
  if (!SaveJpegFile(icon, path, 98, true)) return false;
  templateList.push_back(path);
  return true;
}

bool WriteQuickHelp(const fs::path& templatePath, bool forPacking, const CISImageEx& artworkPreview,
                    const std::string& title, const std::string& text, std::vector<fs::path>* helpList) {
  fs::path base = templatePath;
  base.replace_extension();
  const fs::path picturePath = base.string() + "_art.jpg", pagePath = base.string() + ".htm";
  CISImageEx picture;
  if (artworkPreview.HasImage() && picture.Copy(artworkPreview) == 0) {
    int w = 0, h = 0;
    QuickHelpPictureSize(static_cast<int>(picture.m_nWidth), static_cast<int>(picture.m_nHeight), &w, &h);
    picture.ResizeBilinear(w, h);
    picture.Sharpen(5);
  }
  const bool withPicture = picture.HasImage();
  const std::string page = MakeQuickHelpPage(title, text, withPicture, picturePath.filename().string(),
                                             static_cast<int>(picture.m_nWidth), static_cast<int>(picture.m_nHeight));
  std::string error;
  if (forPacking) {
    if (page.empty()) return false;
    if (withPicture) {
      const fs::path p = GetTempFolder() / picturePath.filename();
      if (SaveJpegFile(picture, p, 92, false) && helpList) helpList->push_back(p);
    }
    const fs::path p = GetTempFolder() / pagePath.filename();
    if (!WriteTextFileAnsi(p, page, &error)) return false;
    if (helpList) helpList->push_back(p);
    return true;
  }
  if (withPicture) SaveJpegFile(picture, picturePath, 92, false);
  return WriteTextFileAnsi(pagePath, page, &error);
}

}  // namespace wyl
