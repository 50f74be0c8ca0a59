// CLayer: knob forwarding, curve points, the working-buffer builders of the
// source layers, copying, the list picture and data-file lookup.
#include "layers/layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "files/user_diff_data.h"
#include "imaging/quick_bitmap8.h"
#include "layers/layer_types.h"
#include "platform/core/known_folders.h"

namespace wyl {

namespace {
// The stock-versus-user overlay of the data folder: the user copy first.
std::filesystem::path ResolveThroughOverlay(const std::string& product, const std::string& sub,
                                            const std::string& name) {
  CUserDiffData overlay(product, sub);
  return overlay.ResolvePath(name);
}
LayerDataResolver& Resolver() {
  static LayerDataResolver r = ResolveThroughOverlay;
  return r;
}
// The icons ("Modules/<key>.png") ship with the stock content.
std::filesystem::path& ProgramFolder() {
  static std::filesystem::path p = GetStockContentFolder();
  return p;
}
}  // namespace

void SetLayerDataResolver(LayerDataResolver resolver) {
  Resolver() = resolver ? std::move(resolver) : LayerDataResolver(ResolveThroughOverlay);
}
void SetLayerProgramFolder(const std::filesystem::path& folder) { ProgramFolder() = folder; }
const std::filesystem::path& GetLayerProgramFolder() { return ProgramFolder(); }

void RGBToYCbCr(double& r, double& g, double& b) {
  const double R = r, G = g, B = b;
  r = 0.2989 * R + 0.5866 * G + 0.1145 * B;
  g = -0.16874 * R - 0.33126 * G + 0.5 * B + 127.5;
  b = 0.5 * R - 0.41869 * G - 0.08131 * B + 127.5;
}

void YCbCrToRGB(double& y, double& cb, double& cr) {
  const double Y = y, Cb = cb, Cr = cr;
  y = std::clamp(Y + 1.4022 * (Cr - 127.5), 0.0, 255.0);
  cb = std::clamp(Y - 0.34414 * (Cb - 127.5) - 0.71414 * (Cr - 127.5), 0.0, 255.0);
  cr = std::clamp(Y + 1.772 * (Cb - 127.5), 0.0, 255.0);
}

double LookupTable256(const uint8_t* table, double v255) {
  float t = static_cast<float>(v255 / 255.0);
  t = std::clamp(t, 0.0f, 1.0f);
  if (t == 1.0f) return table[255];
  const float p = t * 255.0f;
  int k = static_cast<int>(p);
  k = std::clamp(k, 0, 254);
  return table[k] + (table[k + 1] - table[k]) * static_cast<double>(p - static_cast<float>(k));
}

CLayer::CLayer() { InitDefaults(); }
CLayer::~CLayer() = default;

void CLayer::InitDefaults() {
  m_CurvePoints.clear();
  m_strKey.clear();
  m_strName = "uninitialized";
  m_strDescription.clear();
  m_strSpareName.clear();
  m_nTypeId = -1;
  m_Params.RemoveAll();
  m_ListImage.Free();
  m_bSource = 0;
  m_x0 = m_y0 = 0;
  m_x1 = m_y1 = 1;
  m_bWholeFrame = 1;
  m_nOpacity = 100;
  m_nBlendMode = 0;
  m_bVisible = 1;
  m_bClip = 0;
  m_nPreviewMode = 1;
  m_nPreviewShape = 0;
  m_bLocked = 0;
  m_bPreview = 0;
  m_nUniqueId = -1;
  m_strDataFolder.clear();
  m_crSwatch = 0;
  m_LUT.clear();
  m_bLiveThumbnail = 0;
  m_bWhiteFill = 0;
  FreeBuffer();
  m_strSourceName.clear();
  m_bRefillPanel = 0;
  m_Thumbnail.Free();
}

void CLayer::InitFromType(int typeId) {
  const LayerTypeDesc* d = FindLayerType(typeId);
  if (!d) return;
  m_strName = d->name;
  m_strKey = d->key;
  m_strDescription = d->description;
  m_strSourceName = d->sourceName;
  m_Params.RemoveAll();
  for (size_t i = 0; i < d->knobs.size(); ++i) {
    const LayerKnobDesc& k = d->knobs[i];
    AddParam(static_cast<int>(i), k.label, k.value, k.minimum, k.maximum, k.kind, k.aux);
  }
}

void CLayer::AddParam(int index, const std::string& label, double value, double minimum, double maximum, int kind,
                      double aux) {
  m_Params.Add(index, label, value, minimum, maximum, kind, aux, 0, 0);
}

void CLayer::GetCurvePoint(int i, double& x, double& y) const {
  if (i < 0 || i >= GetCurvePointCount()) return;
  x = m_CurvePoints[static_cast<size_t>(i)].first;
  y = m_CurvePoints[static_cast<size_t>(i)].second;
}

void CLayer::AllocBuffer(int width, int height, int bpp) {
  m_Buffer.clear();
  m_Buffer.shrink_to_fit();
  m_nBufWidth = m_nBufHeight = m_nBufBpp = 0;
  const size_t bytes = CheckedImageBytes(width, height, bpp);
  m_Buffer.resize(std::max<size_t>(bytes, 1));
  m_nBufWidth = width;
  m_nBufHeight = height;
  m_nBufBpp = bpp;
}

void CLayer::FreeBuffer() {
  m_Buffer.clear();
  m_Buffer.shrink_to_fit();
  m_bWhiteFill = 0;
  m_nBufWidth = m_nBufHeight = m_nBufBpp = 0;
}

void CLayer::GetRegionSize(int W, int H, int& w, int& h) const {
  const double fw = std::trunc(W * m_x1 - W * m_x0);
  const double fh = std::trunc(H * m_y1 - H * m_y0);
  // A rectangle from a record is finite; anything past the int range is
  // capped so that the buffer size check refuses it instead of overflowing.
  w = fw < 1 ? 1 : (fw > 1e6 ? 1000000 : static_cast<int>(fw));
  h = fh < 1 ? 1 : (fh > 1e6 ? 1000000 : static_cast<int>(fh));
}

void CLayer::BuildImageBuffer(const CISImageEx* painted, int W, int H) {
  if (!painted || !painted->HasImage()) return;
  int w, h;
  GetRegionSize(W, H, w, h);
  if (!m_bWhiteFill && HasBuffer() && m_nBufWidth == w && m_nBufHeight == h) return;
  m_bWhiteFill = 0;
  CISImageEx rgb;
  const CISImageEx* src = painted;
  if (painted->m_nBits != 24) {
    if (painted->ConvertToRGBInto(rgb) != kISOk) return;
    src = &rgb;
  }
  CISImageEx sized;
  if (sized.ResampleFromWithFilter(w, h, *src, 17) != kISOk) return;
  AllocBuffer(w, h, 4);
  sized.CopyToBGRA(m_Buffer.data(), w, h);
}

void CLayer::BuildOutlineBuffer(const CQuickBitmap8* outline, const CQuickBitmap8* subtraction, int W, int H) {
  if (!outline) return;
  if (!outline->IsValid()) {
    FreeBuffer();
    return;
  }
  int w, h;
  GetRegionSize(W, H, w, h);
  if (!m_bWhiteFill && HasBuffer() && m_nBufWidth == w && m_nBufHeight == h) return;
  m_bWhiteFill = 0;
  const int ow = outline->GetWidth(), oh = outline->GetHeight();
  if (subtraction && subtraction->IsValid() && subtraction->GetWidth() > 1) {
    CQuickBitmap8 s;
    s.CopyFrom(subtraction);
    s.Resize(ow, oh);
    uint8_t* sd = s.GetData();
    const uint8_t* od = outline->GetData();
    const size_t n = static_cast<size_t>(ow) * static_cast<size_t>(oh);
    for (size_t i = 0; i < n; ++i) sd[i] = static_cast<uint8_t>(std::max(0, od[i] - sd[i]));
    SetBufferFromGray(W, H, sd, ow, oh);
  } else {
    SetBufferFromGray(W, H, outline->GetData(), ow, oh);
  }
}

void CLayer::SetBufferFromGray(int W, int H, const uint8_t* data, int dw, int dh) {
  int w, h;
  GetRegionSize(W, H, w, h);
  if (!data || dw < 1 || dh < 1) return;
  CISImageEx img;
  if (img.CreateFromGray(data, dw, dh, false) != kISOk) return;
  if (img.ResizeBilinear(w, h) != kISOk) return;
  img.InvertRGB();
  AllocBuffer(w, h, 4);
  img.CopyToBGRA(m_Buffer.data(), w, h);
}

void CLayer::SetWhiteBuffer(int W, int H) {
  int w, h;
  GetRegionSize(W, H, w, h);
  if (m_bWhiteFill && HasBuffer() && m_nBufWidth == w && m_nBufHeight == h) return;
  AllocBuffer(w, h, 4);
  m_bWhiteFill = 1;
  std::memset(m_Buffer.data(), 255, m_Buffer.size());
}

void CLayer::StoreThumbnail(const CQuickBitmap& image) {
  if (!image.IsValid()) return;
  m_Thumbnail.ResizeFromBGRA(image.GetData(), image.GetWidth(), image.GetHeight(), 500, 500);
}

void CLayer::CopyFrom(const CLayer& o) {
  if (&o == this) return;
  m_nUniqueId = o.m_nUniqueId;
  m_nTypeId = o.m_nTypeId;
  m_x0 = o.m_x0;
  m_y0 = o.m_y0;
  m_x1 = o.m_x1;
  m_y1 = o.m_y1;
  m_bWholeFrame = o.m_bWholeFrame;
  m_nOpacity = o.m_nOpacity;
  m_nBlendMode = o.m_nBlendMode;
  m_bVisible = o.m_bVisible;
  m_bClip = o.m_bClip;
  m_crSwatch = o.m_crSwatch;
  m_bLocked = o.m_bLocked;
  m_strSourceName = o.m_strSourceName;
  m_Params.CopyFrom(o.m_Params);
  m_CurvePoints.clear();
  if (o.HasLUT()) {
    AllocLUT();
    std::memcpy(m_LUT.data(), o.m_LUT.data(), 256);
    m_CurvePoints = o.m_CurvePoints;
  }
  m_strSpareName = o.m_strSpareName;
}

void CLayer::CopyImageTo(uint8_t* buffer, int width, int height) {
  if (!buffer || width < 1 || height < 1) return;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
  if (!m_ListImage.HasImage()) {
    const auto path = GetIconPath();
    if (!path.empty()) m_ListImage.LoadFile(path, 27);
    if (m_ListImage.HasImage() && m_ListImage.m_nBits != 24) m_ListImage.ConvertToRGB();
  }
  if (!m_ListImage.HasImage() || m_ListImage.m_nBits != 24) {
    std::memset(buffer, 64, bytes);
    return;
  }
  // Sized copies are made from the cached picture, which stays at its own
  // size, so alternating list sizes never resample a resample.
  if (static_cast<int>(m_ListImage.m_nWidth) == width && static_cast<int>(m_ListImage.m_nHeight) == height) {
    std::memcpy(buffer, m_ListImage.GetPixels(), bytes);
    return;
  }
  // Reduced icons are sharpened again (by 15) so their outlines stay crisp.
  CISImageEx sized;
  if (sized.ResizeFrom(m_ListImage, width, height, 20, false, false) != kISOk || sized.m_nBits != 24) {
    std::memset(buffer, 64, bytes);
    return;
  }
  sized.Sharpen(15);  // a picture too small to sharpen is shown as it is
  std::memcpy(buffer, sized.GetPixels(), bytes);
}

std::filesystem::path CLayer::GetIconPath() const {
  if (GetLayerProgramFolder().empty() || m_strKey.empty()) return {};
  return GetLayerProgramFolder() / "Modules" / (m_strKey + ".png");
}

std::filesystem::path CLayer::ResolveDataPath(const std::string& name, const std::string& product,
                                              const std::string& sub) {
  // Names come from preset files and template packs: only a bare file name
  // inside the data folder is looked up, never a path.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
      name.find('\0') != std::string::npos)
    return {};
  if (!Resolver()) return {};
  return Resolver()(product, sub, name);
}

}  // namespace wyl
