// Impression files: a colour-match file made from a picture the user likes,
// named after the picture and the style it belongs to.
#include <cmath>

#include "imaging/color_match.h"

namespace wyl {

const char* CColorMatch::PickerFilter() {
  return "All Supported Image Files|"
         "*.bmp;*.jpg;*.pcd;*.pcx;*.png;*.psd;*.tga;*.tif;*.wmf;*.emf;"
         "|"
         "Windows Bitmap (*.BMP)|*.bmp|"
         "JPEG Files (*.JPG)|*.jpg|"
         "Kodak PhotoCD (*.PCD)|*.pcd|"
         "ZSoft (*.PCX)|*.pcx|"
         "Portable Graphics (*.PNG)|*.png|"
         "Adobe Photoshop (*.PSD)|*.psd|"
         "Targa (*.TGA)|*.tga|"
         "TIFF Files (*.TIF)|*.tif|"
         "Windows Metafile (*.WMF)|*.wmf|"
         "Enhanced Metafile (*.EMF)|*.emf|"
         "All files (*.*)|*.*||";
}

namespace {
ImpressionPicker Picker(const char* title) {
  return {title, CColorMatch::PickerFilter(),
          "*.bmp;*.jpg;*.pcd;*.pcx;*.png;*.psd;*.tga;*.tif;*.wmf;*.emf;"};
}
}  // namespace

void CColorMatch::FitThumbnail(int width, int height, int& tw, int& th) {
  tw = th = 0;
  if (width <= 0 || height <= 0) return;
  const double ratio = static_cast<double>(height) / width;
  const int h = static_cast<int>(ratio * kThumbWidth);
  if (h <= kThumbHeight) {
    tw = kThumbWidth;
    th = h;
  } else {
    tw = static_cast<int>(kThumbHeight / ratio);
    th = kThumbHeight;
  }
  // A very wide or tall picture still gets a thumbnail of at least a pixel.
  if (tw < 1) tw = 1;
  if (th < 1) th = 1;
}

std::string CColorMatch::SafeImpressionName(const std::string& name) {
  std::string s = name;
  for (char& ch : s)
    if (std::string_view("<>:\"/\\|?*").find(ch) != std::string_view::npos || ch == ' ') ch = '_';
  return s;
}

std::string CColorMatch::PictureBaseName(const std::string& path) {
  // Paths from Windows may use backslashes.
  const size_t sep = path.find_last_of("/\\");
  std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool CColorMatch::MakeImpression(const std::filesystem::path& folder,
                                 const std::string& safeName,
                                 const std::filesystem::path& picture) {
  CISImageEx pic;
  pic.LoadFile(picture, 27);
  if (!pic.HasImage()) return false;
  if (pic.m_nBits != 24 && (pic.ConvertToRGB() != 0 || !pic.HasImage())) return false;
  int tw, th;
  FitThumbnail(static_cast<int>(pic.m_nWidth), static_cast<int>(pic.m_nHeight), tw, th);
  if (m_Reference.ResizeFrom(pic, tw, th, 2, false, false) != 0 || !m_Reference.HasImage())
    return false;
  m_strSource.clear();
  const std::filesystem::path file =
      folder / (PictureBaseName(picture.string()) + "." + safeName);
  ComputeImageCumulative(pic, m_dTables[0], m_dTables[1], m_dTables[2]);
  return Save(file, &m_Reference);
}

bool CColorMatch::LoadDroppedReference(const std::filesystem::path& folder,
                                       const std::string& name,
                                       const std::filesystem::path& picture) {
  if (!FileExists(picture)) return false;
  return MakeImpression(folder, SafeImpressionName(name), picture);
}

bool CColorMatch::BrowseSourceImpression(const std::filesystem::path& folder,
                                         const std::string& name, const PickPictureFn& pick) {
  if (!pick) return false;
  auto chosen = pick(Picker("Load Source Impression"));
  if (!chosen) return false;
  // The name becomes part of a file name on this path too: made safe the
  // same way, so it can never point outside the folder.
  return MakeImpression(folder, SafeImpressionName(name), *chosen);
}

bool CColorMatch::BrowseThumbnail(const std::filesystem::path& impression,
                                  const PickPictureFn& pick) {
  if (!pick) return false;
  auto chosen = pick(Picker("Load New Thumbnail"));
  if (!chosen) return false;
  CISImageEx pic;
  pic.LoadFile(*chosen, 27);
  if (!Load(impression) || !pic.HasImage()) return false;
  if (pic.m_nBits != 24 && (pic.ConvertToRGB() != 0 || !pic.HasImage())) return false;
  // Small pictures are kept as they are; any side over the thumbnail size
  // is fitted.
  if (pic.m_nWidth <= static_cast<uint32_t>(kThumbWidth) &&
      pic.m_nHeight <= static_cast<uint32_t>(kThumbHeight)) {
    if (m_Reference.Copy(pic) != 0) return false;
  } else {
    int tw, th;
    FitThumbnail(static_cast<int>(pic.m_nWidth), static_cast<int>(pic.m_nHeight), tw, th);
    if (m_Reference.ResizeFrom(pic, tw, th, 2, false, false) != 0) return false;
  }
  m_strSource.clear();
  return Save(impression, &m_Reference);
}

}  // namespace wyl
