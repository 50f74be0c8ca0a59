// CLayer: the base of every adjustment, effect and source layer of the layer
// stack: identity, blend settings, placement rectangle, knob list, optional
// lookup table with curve points, and the caches a source layer keeps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "painting/graph_parameter.h"
#include "platform/core/parallel.h"

namespace wyl {

class Archive;
class CQuickBitmap8;
struct LayerTypeDesc;

// Colour functions shared by the layer types (in place on three doubles).
// The constants are the system's own (0.2989, 1.4022, offset 127.5).
void RGBToYCbCr(double& r, double& g, double& b);
void YCbCrToRGB(double& y, double& cb, double& cr);

// Stock-versus-user lookup of a data file ("WYL", sub folder); it returns an
// empty path when the file is not found. The default asks the content
// overlay (files/user_diff_data.h); an empty resolver restores it.
using LayerDataResolver = std::function<std::filesystem::path(const std::string& product, const std::string& sub,
                                                              const std::string& name)>;
void SetLayerDataResolver(LayerDataResolver resolver);

// The folder whose "Modules" folder holds the layer icons: the stock content
// folder unless the program sets another; empty means no icons are found.
void SetLayerProgramFolder(const std::filesystem::path& folder);
const std::filesystem::path& GetLayerProgramFolder();

// The layer owns every member. A layer lives in one stack, which creates it
// through its factory and deletes it. Nothing is locked: the stack is used by
// one thread at a time.
class CLayer {
 public:
  CLayer();
  virtual ~CLayer();
  CLayer(const CLayer&) = delete;
  CLayer& operator=(const CLayer&) = delete;

  void InitDefaults();
  // Identity and knobs from the type table (display name, key, description,
  // source image name and every knob in index order).
  void InitFromType(int typeId);

  // --- virtual slots ---------------------------------------------------------
  virtual void SerializeExtra(Archive& ar) {}
  virtual int Process(CQuickBitmap& image, double scale) { return 0; }
  virtual int ProcessWithImage(CQuickBitmap& source, CQuickBitmap& dest, double scale) { return 0; }
  virtual int Reset(int row, int button) { return 0; }
  virtual int PrepareData() { return 0; }
  virtual void SetString(const std::string& s) {}

  // --- knobs -----------------------------------------------------------------
  void AddParam(int index, const std::string& label, double value, double minimum, double maximum, int kind,
                double aux = 0);
  double GetParamValue(int i) const { return m_Params.GetValue(i); }
  double GetParamAux(int i) const { return m_Params.GetAux(i); }
  bool IsParamAtMax(int i) const { return m_Params.IsAtMax(i) != 0; }
  std::string GetParamLabel(int i) const { return m_Params.GetLabel(i); }
  void SetParamValue(int i, double v) { m_Params.SetValue(i, v); }
  void SetParamAux(int i, double v) { m_Params.SetAux(i, v); }
  void SetParamLabel(int i, const std::string& s) { m_Params.SetLabel(i, s); }
  CGraphParameter& GetParams() { return m_Params; }
  const CGraphParameter& GetParams() const { return m_Params; }

  // --- curve points and lookup table ----------------------------------------
  void AddCurvePoint(double x, double y) { m_CurvePoints.emplace_back(x, y); }
  void ClearCurvePoints() { m_CurvePoints.clear(); }
  int GetCurvePointCount() const { return static_cast<int>(m_CurvePoints.size()); }
  void GetCurvePoint(int i, double& x, double& y) const;
  bool HasLUT() const { return !m_LUT.empty(); }
  uint8_t* GetLUT() { return m_LUT.empty() ? nullptr : m_LUT.data(); }
  const uint8_t* GetLUT() const { return m_LUT.empty() ? nullptr : m_LUT.data(); }
  void AllocLUT() { if (m_LUT.empty()) m_LUT.assign(256, 0); }
  void FreeLUT() { m_LUT.clear(); }

  // --- working buffer and source images -------------------------------------
  void AllocBuffer(int width, int height, int bpp);
  void FreeBuffer();
  bool HasBuffer() const { return !m_Buffer.empty(); }
  uint8_t* GetBuffer() { return m_Buffer.empty() ? nullptr : m_Buffer.data(); }
  const uint8_t* GetBuffer() const { return m_Buffer.empty() ? nullptr : m_Buffer.data(); }
  int GetBufferWidth() const { return m_nBufWidth; }
  int GetBufferHeight() const { return m_nBufHeight; }
  int GetBufferBpp() const { return m_nBufBpp; }
  void BuildImageBuffer(const CISImageEx* painted, int W, int H);
  void BuildOutlineBuffer(const CQuickBitmap8* outline, const CQuickBitmap8* subtraction, int W, int H);
  void SetBufferFromGray(int W, int H, const uint8_t* data, int dw, int dh);
  void SetWhiteBuffer(int W, int H);
  void StoreThumbnail(const CQuickBitmap& image);
  CQuickBitmap& GetThumbnail() { return m_Thumbnail; }
  // The region size of the placement rectangle on a W x H target, at least 1 x 1.
  void GetRegionSize(int W, int H, int& w, int& h) const;

  // --- other operations ------------------------------------------------------
  void CopyFrom(const CLayer& other);
  void Serialize(Archive& ar);
  void CopyImageTo(uint8_t* buffer, int width, int height);
  std::filesystem::path GetIconPath() const;
  const std::string& GetDataFolder() const { return m_strDataFolder; }
  // Full path of a data file of the layer's sub folder; empty when the name
  // is not a bare file name or is not found (names from files never reach
  // outside the data folders).
  static std::filesystem::path ResolveDataPath(const std::string& name, const std::string& product,
                                               const std::string& sub);
  bool IsMaskLayer() const { return m_nBlendMode == 26; }
  bool IsPreview() const { return m_bPreview != 0; }
  void SetPreview(bool on) { m_bPreview = on ? 1 : 0; }
  CISImageEx& GetListImage() { return m_ListImage; }

  // --- members, in the declared order of the system's layer ------------------
  std::vector<std::pair<double, double>> m_CurvePoints;
  std::string m_strKey;
  std::string m_strName = "uninitialized";
  std::string m_strDescription;
  std::string m_strSpareName;
  int32_t m_nTypeId = -1;
  CGraphParameter m_Params;
  CISImageEx m_ListImage;
  int32_t m_bSource = 0;
  double m_x0 = 0, m_y0 = 0, m_x1 = 1, m_y1 = 1;
  int32_t m_bWholeFrame = 1;
  int32_t m_nOpacity = 100;
  int32_t m_nBlendMode = 0;
  int32_t m_bVisible = 1;
  int32_t m_bClip = 0;
  int32_t m_nPreviewMode = 1;
  int32_t m_nPreviewShape = 0;
  int32_t m_bLocked = 0;
  uint8_t m_bPreview = 0;
  int32_t m_nUniqueId = -1;
  std::string m_strDataFolder;
  int32_t m_crSwatch = 0;
  std::vector<uint8_t> m_LUT;  // empty, or 256 entries
  int32_t m_bLiveThumbnail = 0;
  int32_t m_bWhiteFill = 0;
  std::vector<uint8_t> m_Buffer;
  int32_t m_nBufWidth = 0, m_nBufHeight = 0, m_nBufBpp = 0;
  std::string m_strSourceName;
  int32_t m_bRefillPanel = 0;
  CQuickBitmap m_Thumbnail;
};

// Shared by the table-lookup layers: entry k of a 256 table read at t in
// 0..1 with linear interpolation (single precision position, as the curve
// layers compute it).
double LookupTable256(const uint8_t* table, double v255);

// Calls f(r, g, b) for every pixel, reading and writing through the pixel
// accessors; rows run in parallel (each writes only its own row, so the
// result is the serial one).
template <class F>
void ForEachPixelParallel(CQuickBitmap& image, F f) {
  if (!image.IsValid()) return;
  const int W = image.GetWidth();
  parallel_for(0, image.GetHeight(), [&](int64_t yy) {
    const int y = static_cast<int>(yy);
    for (int x = 0; x < W; ++x) {
      double r = 0, g = 0, b = 0;
      image.GetPixelRGB(x, y, r, g, b);
      f(r, g, b);
      image.SetPixelRGB(x, y, r, g, b);
    }
  });
}

}  // namespace wyl
