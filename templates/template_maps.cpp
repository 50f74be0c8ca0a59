// Map size rules, the alpha map's object count and the colour map's
// companions.
#include "templates/template_maps.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imglib/codecs.h"
#include "imglib/io.h"
#include "platform/core/files_util.h"
#include "platform/core/text.h"

namespace wyl {

namespace fs = std::filesystem;

bool IsAcceptedMapSize(int w, int h) { return w == h && (w == 3000 || w == 6000 || w == 9000); }

bool IsHDMapSize(int w, int h) { return w >= 6000 && h >= 6000; }

int CountMapObjects(const uint8_t* rgb, int W, int H, int rowBytes) {
  if (!rgb || W < 1 || H < 1 || rowBytes < W * 3) return 0;
  const double cw = W / 10.0, ch = H / 10.0;
  const int kEnd = static_cast<int>(ch - 1) - 1, jEnd = static_cast<int>(cw - 1) - 1;
  int count = 0;
  for (int i = 0; i < 100; ++i) {
    const int col = i % 10, row = i / 10;
    bool occupied = false;
    for (int k = 1; k <= kEnd && !occupied; ++k)
      for (int j = 1; j <= jEnd; ++j) {
        const int x = static_cast<int>(col * cw + k), y = static_cast<int>(row * ch + j);
        if (x < 0 || y < 0 || x >= W || y >= H) continue;
        if (rgb[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 3] > 5) {
          occupied = true;
          break;
        }
      }
    if (occupied) count = i + 1;
  }
  return count;
}

bool ReadMapForCheck(const fs::path& path, int* fileWidth, int* fileHeight, std::vector<uint8_t>* rgb, int* width,
                     int* height) {
  CISImageEx im;
  im.SetLoadSizeHint(100, 100);
  if (im.LoadFile(path) != kISOk || !im.HasImage()) return false;
  if (im.m_nBits != 24 && im.ConvertToRGB() != kISOk) return false;
  int fw = static_cast<int>(im.m_nWidth), fh = static_cast<int>(im.m_nHeight);
  // A JPEG decodes reduced: its own size comes from its header.
  if (auto src = img::OpenFileSource(path)) {
    img::Dims d;
    if (img::GuessFileType(*src) == img::kGuessJPG && img::GetJPGDims(*src, d)) {
      fw = static_cast<int>(d.width);
      fh = static_cast<int>(d.height);
    }
  }
  *fileWidth = fw;
  *fileHeight = fh;
  *width = static_cast<int>(im.m_nWidth);
  *height = static_cast<int>(im.m_nHeight);
  const size_t bytes = static_cast<size_t>(*width) * static_cast<size_t>(*height) * 3;
  rgb->assign(im.GetPixels(), im.GetPixels() + bytes);
  return true;
}

bool CheckAlphaMap(std::string& alphaPath, int& objectCount, bool& hdAlpha,
                   const std::function<void(const std::string&)>& tell) {
  if (alphaPath.empty()) {
    objectCount = 0;
    hdAlpha = false;
    return false;
  }
  if (!FileExists(alphaPath)) {
    objectCount = 0;
    alphaPath.clear();
    hdAlpha = false;
    return false;
  }
  hdAlpha = false;
  int fw = 0, fh = 0, w = 0, h = 0;
  std::vector<uint8_t> rgb;
  if (!ReadMapForCheck(alphaPath, &fw, &fh, &rgb, &w, &h)) return false;
  if (!IsAcceptedMapSize(fw, fh)) {
    alphaPath.clear();
    if (tell) tell("Wrong Size\nThe ZEF must be 3000x3000 or 6000x6000 pixels");
    return false;
  }
  hdAlpha = IsHDMapSize(fw, fh);
  objectCount = CountMapObjects(rgb.data(), w, h, w * 3);
  return true;
}

MapCompanionOffer FindMapCompanions(const std::string& colourMapPath, const std::string& alphaMapPath) {
  MapCompanionOffer o;
  if (colourMapPath.empty() || !FileExists(colourMapPath)) return o;
  const size_t dot = colourMapPath.rfind('.');
  std::string base = dot == std::string::npos ? colourMapPath : colourMapPath.substr(0, dot);
  if (base.size() < 3 || !EqualsNoCase(std::string_view(base).substr(base.size() - 2), "_c")) return o;
  base.erase(base.size() - 2);
  o.maskPath = base + "_m.jpg";
  o.anglesPath = base + ".br7";
  o.mask = FileExists(o.maskPath) && !EqualsNoCase(o.maskPath.string(), alphaMapPath);
  o.angles = FileExists(o.anglesPath);
  if (!o.Any()) return o;
  o.question = "Deduv Avuderivu template\n\nAlso load ";
  if (o.mask) o.question += "the mask map";
  if (o.mask && o.angles) o.question += " and ";
  if (o.angles) o.question += "the brush angles";
  o.question += "?";
  return o;
}

}  // namespace wyl
