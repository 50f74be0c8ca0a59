// Run preparation: the template and its brush sheet cut into the first bank
// of image slots, the input prepared at the working size, the analysis maps
// (direction and sweep fields, the smart brush-size map) and the canvas.
#include <algorithm>
#include <cmath>

#include "document/wyl_doc.h"
#include "imaging/my_quantize.h"
#include "imaging/region_splitter.h"
#include "templates/style_template.h"

namespace wyl {

namespace {
constexpr int kSheetCells = 10;
constexpr int kMaxBrushes = 100;
constexpr int kFirstBrushSlot = 2;
}  // namespace

bool CWYLDoc::LoadRunTemplate(std::string& error) {
  const std::filesystem::path path = App().m_sTemplatePath;
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    error = "Error\nCan't load the Template File";
    return false;
  }
  CStyleTemplate t;
  std::string why;
  if (!t.Load(path, &why)) {
    error = "Error!\nWrong template file Format.";
    if (!why.empty()) error += "\n" + why;
    return false;
  }
  // The brush tables of a run hold 100 brushes: a larger count is refused.
  const int n = t.m_settings.m_nObjectCount;
  if (n < 1 || n > kMaxBrushes) {
    error = "Error!\nWrong template file Format.";
    return false;
  }
  CISImageEx colour, alpha;
  if (t.m_colourMap.empty() || colour.LoadFromMemory(t.m_colourMap.data(), t.m_colourMap.size()) != 0 ||
      (colour.m_nBits != 24 && colour.ConvertToRGB() != 0)) {
    error = "Error!\nWrong template file Format.\nThe brush sheet cannot be read.";
    return false;
  }
  const bool hasAlpha = !t.m_alphaMap.empty() && alpha.LoadFromMemory(t.m_alphaMap.data(), t.m_alphaMap.size()) == 0 &&
                        (alpha.m_nBits == 24 || alpha.ConvertToRGB() == 0) && alpha.m_nWidth == colour.m_nWidth &&
                        alpha.m_nHeight == colour.m_nHeight;
  const int32_t sw = static_cast<int32_t>(colour.m_nWidth), sh = static_cast<int32_t>(colour.m_nHeight);
  const int32_t cw = sw / kSheetCells, ch = sh / kSheetCells;
  if (cw < 2 || ch < 2) {
    error = "Error!\nWrong template file Format.\nThe brush sheet is too small.";
    return false;
  }
  const uint32_t rowBytes = colour.GetRowBytes();
  const uint32_t alphaRowBytes = hasAlpha ? alpha.GetRowBytes() : 0;
  for (int i = 0; i < n; ++i) {
    const int slot = kFirstBrushSlot + i;
    if (!AllocImageSlot(slot, cw, ch)) {
      error = "Error\nThe brushes do not fit in memory.";
      return false;
    }
    uint32_t* px = GetImageSlot(slot)->pixels();
    const int32_t x0 = (i % kSheetCells) * cw, y0 = (i / kSheetCells) * ch;
    for (int32_t y = 0; y < ch; ++y) {
      const uint8_t* c = colour.GetPixels() + static_cast<size_t>(y0 + y) * rowBytes + static_cast<size_t>(x0) * 3;
      const uint8_t* a = hasAlpha ? alpha.GetPixels() + static_cast<size_t>(y0 + y) * alphaRowBytes + static_cast<size_t>(x0) * 3 : nullptr;
      for (int32_t x = 0; x < cw; ++x) {
        const uint32_t av = a ? a[x * 3] : 255;
        px[y * cw + x] = static_cast<uint32_t>(c[x * 3 + 2]) | (static_cast<uint32_t>(c[x * 3 + 1]) << 8) |
                         (static_cast<uint32_t>(c[x * 3]) << 16) | (av << 24);
      }
    }
  }
  for (int i = n; i < kMaxBrushes; ++i) FreeImageSlot(kFirstBrushSlot + i);
  m_nRunBrushCount = n;
  m_nRunReduceColors = std::clamp(t.m_settings.nReduceColors, 0, 256);
  // Effect inserts run through the effect engine's stage; without it the
  // run says which effects it leaves out and paints on.
  const StyleSettingsFields& st = t.m_settings.m_style;
  const std::pair<const std::string*, int32_t> inserts[] = {
      {&st.m_sVrelInsUnderpaintVEVEV, st.m_nVrelInsUnderpaint},
      {&st.m_sVrelInsDryRevealVEVEV, st.m_nVrelInsDryReveal},
      {&st.m_sVrelInsDetailVEVEV, st.m_nVrelInsDetail}};
  std::string missing;
  for (const auto& [name, on] : inserts)
    if (on && !name->empty()) missing += (missing.empty() ? "" : ", ") + *name;
  if (!missing.empty())
    ReportWorker(kWorkerMessageText, 0,
                 "Effect missing\nThe effect engine is not available to this run; painting goes on without: " +
                     missing);
  m_brushTipAngles.assign(kMaxBrushes, 0.0f);
  ++m_nBrushGeneration;
  m_sPaintingTemplate = path;
  return true;
}

bool CWYLDoc::PrepareRunInput() {
  const int32_t res = std::clamp(App().m_nResolution, 0, 6);
  const int32_t W = WorkingSide(static_cast<int32_t>(m_imgInput.m_nWidth), res);
  const int32_t H = WorkingSide(static_cast<int32_t>(m_imgInput.m_nHeight), res);
  // The working input is taken from the file-size copy, not the 800 px fit.
  if (m_imgRunInput.ScaleBilinearFrom(m_imgInputFile, W, H) != 0) throw std::bad_alloc();
  if (!PrepareStrokeSlots(W, H)) throw std::bad_alloc();
  auto* ref = GetImageSlot(1100);
  const uint8_t* p = m_imgRunInput.GetPixels();
  const uint32_t rowBytes = m_imgRunInput.GetRowBytes();
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const uint8_t* q = p + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 3;
      ref->pixels()[static_cast<size_t>(y) * W + x] =
          static_cast<uint32_t>(q[2]) | (static_cast<uint32_t>(q[1]) << 8) | (static_cast<uint32_t>(q[0]) << 16);
    }
  m_pStrokeInput = &m_imgRunInput;
  if (m_nRunReduceColors > 0 && !IsStopRequestedByUser()) {
    // The prepared input reduced to the template's colour count; the
    // reference slot follows it.
    std::vector<uint8_t> packed(static_cast<size_t>(W) * H * 3);
    for (int32_t y = 0; y < H; ++y)
      std::copy(p + static_cast<size_t>(y) * rowBytes, p + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(W) * 3,
                packed.begin() + static_cast<size_t>(y) * W * 3);
    CMyQuantize q;
    if (q.Quantize(packed.data(), W, H, m_nRunReduceColors)) {
      for (int32_t y = 0; y < H; ++y) {
        uint8_t* row = m_imgRunInput.GetPixels() + static_cast<size_t>(y) * rowBytes;
        const uint8_t* src = packed.data() + static_cast<size_t>(y) * W * 3;
        std::copy(src, src + static_cast<size_t>(W) * 3, row);
        for (int32_t x = 0; x < W; ++x)
          ref->pixels()[static_cast<size_t>(y) * W + x] = static_cast<uint32_t>(src[x * 3 + 2]) |
                                                          (static_cast<uint32_t>(src[x * 3 + 1]) << 8) |
                                                          (static_cast<uint32_t>(src[x * 3]) << 16);
      }
    }
  }
  return true;
}

void CWYLDoc::BuildRunMaps() {
  const int32_t W = m_nWorkWidth, H = m_nWorkHeight;
  const uint32_t* ref = GetImageSlot(1100)->pixels();
  std::vector<uint8_t> grey(static_cast<size_t>(W) * H);
  for (size_t i = 0; i < grey.size(); ++i) {
    const uint32_t v = ref[i];
    grey[i] = static_cast<uint8_t>((((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255)) / 3);
  }
  if (IsStopRequestedByUser()) return;
  m_featureField.ComputeFromImage(grey.data(), W, H, 10, 256);
  if (IsStopRequestedByUser()) return;
  if (BuildSweepField()) m_sweepField.Smooth(20, 3);
  if (IsStopRequestedByUser()) return;
  // Smart brush-size map: the quadtree of local uniformity on a 256 x 256
  // copy of the grey map, scaled back to the working size.
  constexpr int kMap = 256;
  std::vector<uint8_t> small(kMap * kMap);
  for (int y = 0; y < kMap; ++y)
    for (int x = 0; x < kMap; ++x)
      small[y * kMap + x] = grey[static_cast<size_t>(y * H / kMap) * W + x * W / kMap];
  QuadTreeSizeMap(small.data(), kMap, kMap);
  m_smartSizeMap.resize(static_cast<size_t>(W) * H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      m_smartSizeMap[static_cast<size_t>(y) * W + x] = small[(y * kMap / H) * kMap + x * kMap / W];
  m_nSmartSizeW = W;
  m_nSmartSizeH = H;
}

void CWYLDoc::PrepareRunCanvas() {
  const uint32_t canvas = (static_cast<uint32_t>(GetRValue(m_crCanvas)) << 16) |
                          (static_cast<uint32_t>(GetGValue(m_crCanvas)) << 8) | GetBValue(m_crCanvas);
  for (int slot : {0, 1110}) {
    auto* s = GetImageSlot(slot);
    std::fill(s->pixels(), s->pixels() + static_cast<size_t>(s->width) * s->height, canvas);
  }
  m_bCoverageTracking = 1;
  ResetCoverageMap();
  m_runErrorMap.assign(static_cast<size_t>(m_nWorkWidth) * m_nWorkHeight, 0);
  ComputeDifferenceMap(m_runErrorMap.data());
}

}  // namespace wyl
