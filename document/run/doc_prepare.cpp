// Run preparation: the template with its companions, variation, knob-panel
// values and brushes; the input at the working size with the template's
// colour and effect steps; the analysis maps; and the canvas the strokes are
// laid on.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "document/canvas/paint_height.h"
#include "document/run/run_helpers.h"
#include "document/wyl_doc.h"
#include "painting/face_finder.h"
#include "painting/style_material.h"
#include "painting/toned_ground.h"
#include "imaging/color_match.h"
#include "imaging/gaussian_rec_blur.h"
#include "imaging/my_quantize.h"
#include "imaging/region_splitter.h"
#include "platform/core/archive.h"
#include "platform/core/known_folders.h"
#include "platform/core/parallel.h"
#include "templates/zef_container.h"

namespace wyl {

namespace {
constexpr int kMaxBrushes = 100;
constexpr int kFirstBrushSlot = 2;
constexpr int kSecondSetSlot = 302;
constexpr uint64_t kMaxTemplateBytes = uint64_t{512} << 20;

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > kMaxTemplateBytes) return false;
  in.seekg(0, std::ios::beg);
  bytes.resize(static_cast<size_t>(size));
  return size == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

void FillSlotFromImage(CWYLDoc::ImageSlot& slot, const CISImageEx& im) {
  const int32_t W = slot.width, H = slot.height;
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* q = im.GetPixels() + static_cast<size_t>(y) * im.GetRowBytes();
    uint32_t* d = slot.pixels() + static_cast<size_t>(y) * W;
    for (int32_t x = 0; x < W; ++x)
      d[x] = (static_cast<uint32_t>(q[x * 3]) << 16) | (static_cast<uint32_t>(q[x * 3 + 1]) << 8) | q[x * 3 + 2];
  }
}

}  // namespace

std::filesystem::path CPaintingRun::RunProgramFolder() {
  const std::filesystem::path& f = m_doc.App().m_sProgramFolder;
  return f.empty() ? GetStockContentFolder() : f;
}

bool CPaintingRun::LoadRunTemplate(std::string& error) {
  PainterSettings& a = m_doc.App();
  std::filesystem::path T = a.m_sTemplatePath;
  int32_t P = a.m_nPaletteIndex;
  m_nRunPaletteIndex = P;
  // The values the pause watches for changes.
  m_sRunTemplatePath = T;
  m_nRunPaletteChoice = P;
  m_nRunDynamic = a.m_nDynamic;
  m_nRunSureal = a.m_nSureal;
  m_nRunColorShift = a.m_nColorShift;
  m_sRunImpression = a.m_sImpression;
  // A palette of the list that names a template of its own paints with it.
  if (P >= 1 && P <= 99 && !T.empty()) {
    const std::string name = m_doc.ReadPaletteFile(CompanionPath(T, "pal"), P);
    if (!name.empty()) {
      const std::filesystem::path other = T.parent_path() / name;
      if (CWYLDoc::FileExists(other)) T = other;
      P = 0;
    }
  }
  m_nRunPaletteChoice = P;
  std::vector<uint8_t> packColour, packAlpha;
  const int packCount = T.empty() ? 0 : m_doc.LoadBrushPack(CompanionPath(T, "apb"), packColour, packAlpha);

  std::vector<uint8_t> bytes;
  std::error_code ec;
  if (T.empty() || !std::filesystem::is_regular_file(T, ec) || !ReadWholeFile(T, bytes)) {
    error = "Error\nCan't load the Template File";
    return false;
  }
  m_run = RunWorkingValues{};
  m_sOversketchName.clear();
  m_doc.Canvas().SetOversketchMode(0);
  m_doc.Canvas().SetOversketchStrength(0);
  m_doc.Canvas().SetOversketchOffset(0);
  m_nSmudgeDarken = m_nSmudgeDarkenMask = m_nSmudgeLighten = m_nSmudgeLightenMask = 0;
  ZefContainer c;
  std::string why;
  if (bytes.size() < 3 || std::memcmp(bytes.data(), "ZEF", 3) != 0 || !ParseZefContainer(bytes, &c, &why)) {
    error = "Error!\nWrong template file Format.";
    return false;
  }
  // The brush tables of a run hold 100 brushes: a larger count is refused.
  int n = c.objectCount;
  if (n < 1 || n > kMaxBrushes) {
    error = "Error!\nWrong template file Format.";
    return false;
  }
  m_run.reflection = c.mirrored;
  if (c.SettingsInterpreted()) ReadSettingsArea(c.settings.data(), c.settings.size());

  m_doc.ResetTemplateFields();
  const std::filesystem::path ze3 = CompanionPath(T, "ze3");
  if (const DocStatus read = m_doc.LoadTemplateSettings(ze3); read.IsDamaged())
    ReportWorker(kWorkerMessageText, 0, read.Message());
  m_doc.Canvas().BrushTipAngles().assign(kMaxBrushes, 0.0f);
  const std::filesystem::path br7 = CompanionPath(T, "br7");
  if (CWYLDoc::FileExists(br7) && m_doc.m_brushAngles.LoadFile(br7))
    for (int i = 0; i < kMaxBrushes; ++i) m_doc.Canvas().BrushTipAngles()[i] = m_doc.m_brushAngles.GetAngle(i);

  // A batch painting stops by itself after the batch's stroke budget.
  if (m_doc.m_bBatchMode && m_doc.m_nPauseStop != 2) {
    m_doc.m_nPauseStop = 2;
    m_doc.m_nPauseDetailStrokes = m_doc.Batch().BatchStopStrokes();
  }

  // The variation: its settings area and record replace the template's.
  m_sRunVariationNumber = "000";
  const std::filesystem::path V = a.m_sVariationPath;
  if (!V.empty() && CWYLDoc::FileExists(V)) {
    if (std::optional<Archive> ar = Archive::OpenForLoading(V)) {
      const RunWorkingValues keepRun = m_run;
      const StyleSettingsFields keepFields = m_doc;
      try {
        if (ar->ReadInt32() == kVariationMagic) {
          ar->ReadString();
          ar->ReadInt32();
          ar->ReadInt32();
          ar->ReadInt32();
          uint8_t area[100];
          ar->ReadBytes(area, sizeof area);
          ReadSettingsArea(area, 86);
          m_doc.ReadTemplateSettings(*ar);
          const std::string v = V.string();
          m_sRunVariationNumber = v.size() >= 3 ? v.substr(v.size() - 3) : "000";
        }
      } catch (const ArchiveError& e) {
        // A damaged variation changes nothing.
        m_run = keepRun;
        static_cast<StyleSettingsFields&>(m_doc) = keepFields;
        ReportWorker(kWorkerMessageText, 0,
                     "Error\nThe variation file is damaged and was not used:\n" + V.string() + "\n" + e.what());
      }
    }
  }
  if (m_doc.m_nEnableMosaic >= 1) m_doc.m_brushEngine.ResetMissingSections(m_doc.m_nEnableMosaic);
  TakeKnobPanelValues();
  {
    std::filesystem::path base = T;
    base.replace_extension();
    // Through the template overlay: the user's copy wins.
    auto resolve = [this](const std::string& p) {
      return m_doc.Host().ResolveTemplatePath(p).value_or(CWYLDoc::FileExists(p) ? std::filesystem::path(p) : std::filesystem::path());
    };
    m_sRunLayerCompanion = resolve(base.string() + "." + m_sRunVariationNumber + ".lyr");
    m_sRunOutlineCompanion = resolve(base.string() + "." + m_sRunVariationNumber + ".oln");
  }
  CompleteWorkingValues();

  // A palette entry of the template's own alternative colours.
  std::vector<uint8_t> colourSheet = std::move(c.colourMap);
  if (P >= 1 && P <= 99) {
    const std::filesystem::path ze2 = CompanionPath(T, "ze2");
    if (CWYLDoc::FileExists(ze2)) {
      const std::filesystem::path f = m_doc.ExtractTemplateData(ze2, P);
      std::vector<uint8_t> alt;
      if (!f.empty() && ReadWholeFile(f, alt) && !alt.empty()) colourSheet = std::move(alt);
      if (!f.empty()) std::filesystem::remove(f, ec);
    }
  }
  const bool mono = m_run.monochrome != 0;
  bool cut;
  if (packCount > 0 && !packColour.empty() && !packAlpha.empty()) {
    n = std::min(packCount, n);
    cut = m_doc.CutBrushSheet(packColour, packAlpha, n, mono) && m_doc.CutBrushSheet(colourSheet, c.alphaMap, n, mono, true);
    m_nRunPackCount = n;
  } else {
    cut = m_doc.CutBrushSheet(colourSheet, c.alphaMap, n, mono);
    m_nRunPackCount = 0;
  }
  if (!cut) {
    error = "Error 1";
    return false;
  }
  for (int i = n; i < 2 * kMaxBrushes; ++i) m_doc.Canvas().FreeImageSlot(kFirstBrushSlot + i);
  for (int i = m_nRunPackCount; i < 2 * kMaxBrushes; ++i) m_doc.Canvas().FreeImageSlot(kSecondSetSlot + i);
  m_nRunBrushCount = n;
  m_nRunReduceColors = m_run.nReduceColors;
  // Without the effect engine the run says which effects it leaves out.
  if (!m_doc.Host().HasEffectEngine()) {
    const std::pair<const std::string*, int32_t> inserts[] = {
        {&m_doc.m_sVrelInsUnderpaintVEVEV, m_doc.m_nVrelInsUnderpaint}, {&m_doc.m_sVrelInsDryRevealVEVEV, m_doc.m_nVrelInsDryReveal},
        {&m_doc.m_sVrelInsDetailVEVEV, m_doc.m_nVrelInsDetail}, {&m_doc.m_sAddonAll, 1}, {&m_doc.m_sAddonDetail, 1},
        {&m_doc.m_sAddonUnderpaint, 1}};
    std::string missing;
    for (const auto& [name, on] : inserts)
      if (on && !name->empty()) missing += (missing.empty() ? "" : ", ") + *name;
    if (!missing.empty())
      ReportWorker(kWorkerMessageText, 0,
                   "Effect missing\nThe effect engine is not available to this run; painting goes on without: " +
                       missing);
  }
  m_doc.m_sPaintingTemplate = T;
  ReportWorker(kWorkerStopPoints);
  return true;
}

bool CPaintingRun::RunRunInsert(uint8_t* rgb, int32_t w, int32_t h, const std::string& effect, double value, int slot) {
  if (effect.empty() || !m_doc.Host().HasEffectEngine()) return false;
  if (m_doc.RunVortrelEffectStep(rgb, w, h, effect, value, &m_doc.m_slots[slot])) return true;
  ReportWorker(kWorkerMessageText, 0,
               "Vortrel\nThe effect \"" + effect + "\" could not be run; the painting goes on without it.");
  return false;
}

bool CPaintingRun::RunAddonAll(uint8_t* rgb, int32_t w, int32_t h) {
  if (m_doc.m_sAddonAll.empty()) return false;
  StyleMaterial material;
  const int32_t keep = LoadStyleMaterial(m_sRunTemplatePath, material) ? material.addonFaceKeep : 0;
  const size_t rowBytes = 3 * static_cast<size_t>(w);
  std::vector<uint8_t> before;
  if (keep > 0) before.assign(rgb, rgb + rowBytes * h);
  if (!RunRunInsert(rgb, w, h, m_doc.m_sAddonAll, m_doc.m_nAdditionalAllCycles / 255.0, kSlotAddonAll)) return false;
  if (keep > 0) {
    // The faces are found in the picture before the add-on changed it.
    const std::vector<float> faces = FacesIn(before.data(), w, h, 3, rowBytes);
    if (!faces.empty()) SpareFaces(before.data(), rgb, faces.data(), w, h, 3, rowBytes, keep);
  }
  return true;
}

bool CPaintingRun::RunRunInsertColors(uint32_t* colors, int32_t w, int32_t h, const std::string& effect, double value,
                                 int slot) {
  if (effect.empty() || !m_doc.Host().HasEffectEngine()) return false;
  if (m_doc.RunVortrelEffectStepColors(colors, w, h, effect, value, &m_doc.m_slots[slot])) return true;
  ReportWorker(kWorkerMessageText, 0,
               "Vortrel\nThe effect \"" + effect + "\" could not be run; the painting goes on without it.");
  return false;
}

void CPaintingRun::RefillWorkingInput(const CISImageEx& image) {
  ImageSlot* s = m_doc.Canvas().GetImageSlot(1100);
  if (!s || !s->pixels() || !image.HasImage() || static_cast<int32_t>(image.m_nWidth) != s->width ||
      static_cast<int32_t>(image.m_nHeight) != s->height)
    return;
  FillSlotFromImage(*s, image);
  if (!m_runErrorMap.empty()) m_doc.Canvas().ComputeDifferenceMap(m_runErrorMap.data());
}

void CPaintingRun::BuildRunMaps() {
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  const uint32_t* ref = m_doc.Canvas().GetImageSlot(1100)->pixels();
  std::vector<uint8_t> grey(static_cast<size_t>(W) * H);
  for (size_t i = 0; i < grey.size(); ++i) {
    const uint32_t q = ref[i];
    grey[i] = static_cast<uint8_t>((((q >> 16) & 255) + ((q >> 8) & 255) + (q & 255)) / 3);
  }
  if (IsStopRequestedByUser()) return;
  // The direction field and the sweep field of the strokes.
  BuildRunDirectionFields(grey.data(), W, H);
  if (IsStopRequestedByUser()) return;
  // Smart brush-size map: the quadtree of local uniformity on a 256 x 256
  // copy of the grey map, scaled back to the working size.
  constexpr int kMap = 256;
  std::vector<uint8_t> small(kMap * kMap);
  for (int y = 0; y < kMap; ++y)
    for (int x = 0; x < kMap; ++x) small[y * kMap + x] = grey[static_cast<size_t>(y * H / kMap) * W + x * W / kMap];
  QuadTreeSizeMap(small.data(), kMap, kMap);
  {
    // Eased out, softened and stretched to the full range.
    CQuickBitmap8 map;
    map.Create(kMap, kMap);
    std::memcpy(map.GetData(), small.data(), small.size());
    map.EaseOut3();
    CGaussianRecBlur().StackBlurGray8(map.GetData(), kMap, kMap, 20, 20);
    map.Normalize();
    std::memcpy(small.data(), map.GetData(), small.size());
    m_doc.m_knobPanel.SetMonitorImage("MONITORPORSMARTBR", small.data(), kMap, kMap, 1, 0);
  }
  m_doc.Canvas().SmartSizeMap().resize(static_cast<size_t>(W) * H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      m_doc.Canvas().SmartSizeMap()[static_cast<size_t>(y) * W + x] = small[(y * kMap / H) * kMap + x * kMap / W];
  m_doc.Canvas().SetSmartSizeW(W);
  m_doc.Canvas().SetSmartSizeH(H);
  m_doc.Canvas().BuildStructureMap();
  if (m_doc.m_bDetailField) m_doc.StrokeFx().BuildDetailField();
  m_doc.m_knobPanel.SetMonitorImage("MONITORPREP", m_imgRunInput.GetPixels(), W, H, 3, 0);
  if (m_doc.m_knobPanel.HasKey("MONITORTENSANG")) {
    constexpr int32_t kGlyphSide = 400;
    std::vector<uint8_t> glyphs(static_cast<size_t>(kGlyphSide) * kGlyphSide, 255);
    m_doc.Canvas().FeatureField().DrawGlyphs(glyphs.data(), kGlyphSide, kGlyphSide, 8);
    m_doc.m_knobPanel.SetMonitorImage("MONITORTENSANG", glyphs.data(), kGlyphSide, kGlyphSide, 1, 0);
  }
  if (m_doc.Canvas().FeatureField().HasStrengthMap())
    m_doc.m_knobPanel.SetMonitorImage("MONITORTENSAMPL", m_doc.Canvas().FeatureField().GetStrengthMap(), m_doc.Canvas().FeatureField().GetWidth(),
                                m_doc.Canvas().FeatureField().GetHeight(), 1, 0);
  BuildRunValueMap();
  if (IsStopRequestedByUser()) return;
  BuildBrushMatchMaps();
}

void CPaintingRun::BuildBrushMatchMaps() {
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  const uint32_t* ref = m_doc.Canvas().GetImageSlot(1100)->pixels();
  // Colour-match maps: how well each brush's own colours fit the input
  // around every point, from each brush's colour table (upper nibbles, with
  // the 26 neighbouring cells) summed over a 13 x 13 window. Kept at half
  // the working size and scaled to 0..255 per brush, so that the search's
  // need adds it to the coverage term on one scale.
  const int32_t mw = std::max(1, W / 2), mh = std::max(1, H / 2);
  m_nMatchW = mw;
  m_nMatchH = mh;
  m_runMatchMaps.assign(static_cast<size_t>(m_nRunBrushCount) * mw * mh, 0);
  std::vector<uint16_t> nib(static_cast<size_t>(mw) * mh);
  for (int32_t y = 0; y < mh; ++y)
    for (int32_t x = 0; x < mw; ++x) {
      const uint32_t q = ref[static_cast<size_t>(std::min(H - 1, 2 * y)) * W + std::min(W - 1, 2 * x)];
      nib[static_cast<size_t>(y) * mw + x] =
          static_cast<uint16_t>(((q >> 20) & 15) * 256 + ((q >> 12) & 15) * 16 + ((q >> 4) & 15));
    }
  constexpr int R = 6;
  // Each brush's map is its own: the brushes are taken on every core.
  parallel_for(0, m_nRunBrushCount, [&](int64_t brush) {
    if (IsStopRequestedByUser()) return;
    const int i = static_cast<int>(brush);
    std::vector<uint32_t> table(4096, 0u), cell(static_cast<size_t>(mw) * mh), rows(static_cast<size_t>(mw) * mh, 0u);
    const ImageSlot* tip = m_doc.Canvas().GetImageSlot(kFirstBrushSlot + i);
    const size_t tn = static_cast<size_t>(tip->width) * tip->height;
    for (size_t k = 0; k < tn; ++k) {
      const uint32_t t = tip->pixels()[k];
      if ((t >> 24) < 101) continue;
      const int r4 = (t >> 20) & 15, g4 = (t >> 12) & 15, b4 = (t >> 4) & 15;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dg = -1; dg <= 1; ++dg)
          for (int db = -1; db <= 1; ++db) {
            const int r = r4 + dr, g = g4 + dg, b = b4 + db;
            if (r >= 0 && r < 16 && g >= 0 && g < 16 && b >= 0 && b < 16) ++table[r * 256 + g * 16 + b];
          }
    }
    for (size_t k = 0; k < cell.size(); ++k) cell[k] = table[nib[k]];
    for (int32_t y = 0; y < mh; ++y) {
      const uint32_t* c = cell.data() + static_cast<size_t>(y) * mw;
      uint32_t* o = rows.data() + static_cast<size_t>(y) * mw;
      uint64_t s = 0;
      for (int32_t x = 0; x < std::min(mw, 2 * R + 1); ++x) s += c[x];
      for (int32_t x = R; x + R < mw; ++x) {
        o[x] = static_cast<uint32_t>(std::min<uint64_t>(s, UINT32_MAX));
        if (x + R + 1 < mw) s += c[x + R + 1];
        s -= c[x - R];
      }
    }
    uint8_t* out = m_runMatchMaps.data() + static_cast<size_t>(i) * mw * mh;
    std::vector<uint64_t> col(static_cast<size_t>(mw), 0);
    for (int32_t y = 0; y < std::min(mh, 2 * R + 1); ++y)
      for (int32_t x = 0; x < mw; ++x) col[x] += rows[static_cast<size_t>(y) * mw + x];
    uint64_t peak = 1;
    std::vector<uint64_t> sums(static_cast<size_t>(mw) * mh, 0);
    for (int32_t y = R; y + R < mh; ++y) {
      for (int32_t x = 0; x < mw; ++x) {
        sums[static_cast<size_t>(y) * mw + x] = col[x];
        peak = std::max(peak, col[x]);
        if (y + R + 1 < mh) col[x] += rows[static_cast<size_t>(y + R + 1) * mw + x];
        col[x] -= rows[static_cast<size_t>(y - R) * mw + x];
      }
    }
    for (size_t k = 0; k < sums.size(); ++k) out[k] = static_cast<uint8_t>(sums[k] * 255 / peak);
  });
}

void CPaintingRun::MirrorRunBrushes() {
  // Mirrored brushes (rows reversed) after the brushes of each set.
  if (!m_run.reflection) return;
  const int c = m_nRunBrushCount;
  {
    auto mirror = [this](int from, int to) {
      const ImageSlot* s = m_doc.Canvas().GetImageSlot(from);
      if (!s || !s->pixels() || !m_doc.Canvas().AllocImageSlot(to, s->width, s->height)) return;
      const ImageSlot* src = m_doc.Canvas().GetImageSlot(from);
      uint32_t* d = m_doc.Canvas().GetImageSlot(to)->pixels();
      for (int32_t y = 0; y < src->height; ++y)
        std::memcpy(d + static_cast<size_t>(y) * src->width,
                    src->pixels() + static_cast<size_t>(src->height - 1 - y) * src->width,
                    static_cast<size_t>(src->width) * 4);
    };
    for (int i = 0; i < c; ++i) mirror(kFirstBrushSlot + i, c + i + kFirstBrushSlot);
    for (int i = 0; i < m_nRunPackCount; ++i) mirror(kSecondSetSlot + i, kSecondSetSlot + m_nRunPackCount + i);
  }
}

int32_t CPaintingRun::LoadRunCanvasTexture() {
  PainterSettings& a = m_doc.App();
  m_imgCanvasTexture.Free();
  std::filesystem::path texture = RunProgramFolder() / "objectpacks" / "canvas_zero.bgp";
  if (a.m_bRealCanvas) texture = RunProgramFolder() / "objectpacks" / (a.m_nCanvasTexture == 1 ? "canvas2.bgp" : "canvas1.bgp");
  // The style's own ground takes the place of the default canvas choice; a
  // canvas the user picked stays. Its strength scales the user's.
  StyleMaterial material;
  const bool styled = LoadStyleMaterial(m_sRunTemplatePath, material);
  int32_t strength = a.m_nCanvasStrength;
  if (styled && a.m_bRealCanvas && a.m_nCanvasTexture == 0 && !material.ground.empty() &&
      CWYLDoc::FileExists(RunProgramFolder() / material.ground)) {
    texture = RunProgramFolder() / material.ground;
    strength = static_cast<int32_t>(int64_t{strength} * material.groundStrength / 100);
  }
  int32_t level = 255;
  if (!CWYLDoc::FileExists(texture) || m_imgCanvasTexture.LoadFile(texture) != 0 ||
      (m_imgCanvasTexture.m_nBits != 24 && m_imgCanvasTexture.ConvertToRGB() != 0)) {
    // A texture that cannot be read: plain white, level 255.
    m_imgCanvasTexture.Free();
    if (m_imgCanvasTexture.Create(1000, 1000, 24) == 0)
      std::memset(m_imgCanvasTexture.GetPixels(), 255,
                  static_cast<size_t>(m_imgCanvasTexture.GetRowBytes()) * m_imgCanvasTexture.m_nHeight);
  } else if (a.m_bRealCanvas) {
    uint32_t hist[256] = {};
    for (uint32_t y = 0; y < m_imgCanvasTexture.m_nHeight; ++y) {
      const uint8_t* p = m_imgCanvasTexture.GetPixels() + static_cast<size_t>(y) * m_imgCanvasTexture.GetRowBytes();
      for (uint32_t x = 0; x < m_imgCanvasTexture.m_nWidth; ++x) ++hist[p[x * 3]];
    }
    level = static_cast<int32_t>(std::max_element(hist, hist + 256) - hist);
  }
  m_nCanvasLevel = level;
  m_nCanvasStrength = strength;
  m_pCanvasTexture = m_imgCanvasTexture.HasImage() ? &m_imgCanvasTexture : nullptr;
  m_imgCanvasTextureHalf.Free();
  if (m_imgCanvasTexture.HasImage())
    m_imgCanvasTextureHalf.ResampleFrom(std::max<int32_t>(1, m_imgCanvasTexture.m_nWidth / 2),
                                        std::max<int32_t>(1, m_imgCanvasTexture.m_nHeight / 2), m_imgCanvasTexture);
  return level;
}

void CPaintingRun::PrepareRunCanvas() {
  PainterSettings& a = m_doc.App();
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  if (!IsStopRequestedByUser()) MirrorRunBrushes();
  // Oversketch pictures named by the template.
  for (int k = 0; k < 3; ++k) m_doc.Canvas().SetOversketch(k, nullptr);
  if (IsPlainName(m_sOversketchName) && !IsStopRequestedByUser()) {
    for (int k = 0; k < 3; ++k) {
      m_imgOversketch[k].Free();
      const std::filesystem::path f =
          RunProgramFolder() / "oversketch" / (m_sOversketchName + ".pn" + std::to_string(k + 1));
      if (CWYLDoc::FileExists(f) && m_imgOversketch[k].LoadFile(f) == 0 &&
          (m_imgOversketch[k].m_nBits == 24 || m_imgOversketch[k].ConvertToRGB() == 0))
        m_doc.Canvas().SetOversketch(k, &m_imgOversketch[k]);
    }
  }
  AllocateTransparencyLayers();
  StyleMaterial material;
  const bool styled = LoadStyleMaterial(m_sRunTemplatePath, material);
  // The previous painting's height, for a run that goes on over it; the
  // canvas is left without one until the style lays its own below.
  std::vector<uint8_t> previousHeights;
  previousHeights.swap(m_doc.Canvas().HeightMap());
  m_continuedCanvas.clear();
  m_continuedHeights.clear();
  // A style whose paint has a material keeps the paint's height beside the
  // full canvas: every stroke lays its own surface, lower where its tip's
  // cover is thin (the grooves between the bristles, a knife's drag lines),
  // and the finished painting is lit from it.
  {
    m_nRunDetailRise = 0;
    m_doc.Canvas().SetDivideAmount(styled ? material.divideAmount : 0, styled ? material.divideTopUp : 0);
    if (styled && material.strokeHeight > 0) {
      m_nRunDetailRise = material.detailRise;
      // The ground lies at the middle level; each stroke sets its own
      // level around it (the stroke loop), the gain holds the spread and,
      // at one and a half times it, the depth of the grooves.
      m_doc.Canvas().HeightMap().assign(static_cast<size_t>(2 * W) * (2 * H), 128);
      m_doc.Canvas().SetHeightLevelMode(kHeightLay);
      m_doc.Canvas().SetHeightRate(kLayGrooveRate);
      m_doc.Canvas().SetHeightCeiling(128);
      m_doc.Canvas().SetHeightGain(material.strokeHeight);
    }
  }
  if (m_doc.m_nEnableMosaic > 0) m_runMosaicMask.assign(static_cast<size_t>(W) * H, 0);
  else m_runMosaicMask.clear();
  // Canvas texture and its level.
  int32_t level = 255;
  if (!IsStopRequestedByUser()) {
    ProcessOverlayText("Preparing Canvas...");
    ProcessStatus("Preparing", "Canvas...");
    level = LoadRunCanvasTexture();
  }
  if (m_doc.m_bBatchMode) AddLogLine("Painting...", true, 0);
  // Canvas base colour and the fill colour of the working canvas.
  uint32_t K = m_imgCanvasTexture.HasImage() ? static_cast<uint32_t>(level) * 0x010101u : 0xFFFFFFu;
  m_nRunFillColour = 0xFFFFFF;
  // The colour chosen in the Canvas Color dialog, when its base colour is
  // on, replaces the template's; white there means no canvas colour at all.
  if (m_doc.m_bCanvasChanged && m_doc.m_bCanvasBaseColor) {
    const Colorref c = m_doc.m_crCanvas;
    m_run.cBGColor = (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
                     static_cast<uint32_t>(GetBValue(c));
    m_run.bBGColor = m_run.cBGColor == 0xFFFFFFu ? 0 : 1;
  }
  if (m_run.bBGColor) {
    K = m_run.cBGColor;
    if (!m_run.bBGColorAsWhite) m_nRunFillColour = m_run.cBGColor;
  }
  m_nCanvasLevel = level;
  // The finish presses the run's texture into the painting.
  m_pCanvasTexture = m_imgCanvasTexture.HasImage() ? &m_imgCanvasTexture : nullptr;
  {
    ImageSlot* w = m_doc.Canvas().GetImageSlot(0);
    ImageSlot* full = m_doc.Canvas().GetImageSlot(1110);
    // Going on over the previous painting ("Clear Canvas" off): its colours
    // at both sizes, its paint thickness when it has this run's size.
    bool continued = false;
    if (!a.m_bClearCanvas) {
      if (!m_doc.Composer().FinalCanvasRGB().HasImage()) m_doc.Composer().FinalCanvasRGB().ReloadSwappedPixels();
      if (m_doc.Composer().FinalCanvasRGB().HasImage() && m_doc.Composer().FinalCanvasRGB().m_nBits == 24) {
        const bool sameSize = static_cast<int32_t>(m_doc.Composer().FinalCanvasRGB().m_nWidth) == 2 * W &&
                              static_cast<int32_t>(m_doc.Composer().FinalCanvasRGB().m_nHeight) == 2 * H;
        CISImageEx prev, small;
        if ((sameSize ? prev.Copy(m_doc.Composer().FinalCanvasRGB()) : prev.ScaleBilinearFrom(m_doc.Composer().FinalCanvasRGB(), 2 * W, 2 * H)) != 0 ||
            small.ScaleBilinearFrom(prev, W, H) != 0)
          throw std::bad_alloc();
        FillSlotFromImage(*w, small);
        FillSlotFromImage(*full, prev);
        const CISImageEx& t = m_doc.Composer().FinalThickness();
        if (sameSize && t.HasImage() && t.m_nBits == 8 && static_cast<int32_t>(t.m_nWidth) == 2 * W &&
            static_cast<int32_t>(t.m_nHeight) == 2 * H)
          for (int32_t y = 0; y < 2 * H; ++y) {
            const uint8_t* tr = t.GetPixels() + static_cast<size_t>(y) * t.GetRowBytes();
            uint32_t* d = full->pixels() + static_cast<size_t>(y) * full->width;
            for (int32_t x = 0; x < 2 * W; ++x) d[x] |= static_cast<uint32_t>(tr[x]) << 24;
          }
        // Its paint keeps its relief where the new strokes leave it.
        if (sameSize && !m_doc.Canvas().HeightMap().empty() &&
            previousHeights.size() == m_doc.Canvas().HeightMap().size()) {
          m_doc.Canvas().HeightMap() = previousHeights;
          m_continuedHeights = std::move(previousHeights);
        }
        m_continuedCanvas.assign(full->pixels(), full->pixels() + static_cast<size_t>(full->width) * full->height);
        continued = true;
      }
      m_doc.Composer().FinalCanvasRGB().ReleaseSwappedPixels();
    }
    m_bRunContinued = continued ? 1 : 0;
    if (!continued) {
      std::fill(w->pixels(), w->pixels() + static_cast<size_t>(W) * H, m_nRunFillColour);
      std::fill(full->pixels(), full->pixels() + static_cast<size_t>(full->width) * full->height, K);
      // A style that tones its ground from the picture lays the picture's
      // masses under the strokes at both sizes, the full canvas's scaled up
      // from the working canvas's.
      const ImageSlot* ref = m_doc.Canvas().GetImageSlot(1100);
      if (styled && material.tone.On() && ref && ref->pixels() && ref->width == W && ref->height == H) {
        ToneGroundFromPicture(ref->pixels(), W, H, K, material.tone, w->pixels());
        ResampleImageSlot(1110, 0);
      }
    }
  }
  m_runErrorMap.assign(static_cast<size_t>(W) * H, 0);
  m_doc.Canvas().ComputeDifferenceMap(m_runErrorMap.data());
  m_doc.Canvas().SetCoverageTracking(1);
  m_doc.Canvas().ResetCoverageMap();
  // A continued painting is covered already.
  if (m_bRunContinued) std::fill(m_doc.Canvas().CoverageMap().begin(), m_doc.Canvas().CoverageMap().end(), uint8_t{255});
  m_doc.Canvas().DownsampleImageSlot(1000, 1110);
  // The detail mask with the portrait limits and its border fade.
  BuildRunDetailMask();
}

}  // namespace wyl

namespace wyl {

bool CPaintingRun::ChangeTemplateWhilePainting() {
  PainterSettings& a = m_doc.App();
  std::filesystem::path T;
  int32_t P, dynamic, sureal, hue;
  std::string impression;
  {
    std::lock_guard<SettingsLock> lock(a.m_changeLock);
    T = a.m_sTemplatePath;
    P = a.m_nPaletteIndex;
    impression = a.m_sImpression;
    dynamic = a.m_nDynamic;
    sureal = a.m_nSureal;
    hue = a.m_nBrushHue;
  }
  const bool templateSide = T != m_sRunTemplatePath || P != m_nRunPaletteIndex || hue != m_nBrushHue;
  bool parameters = (P != m_nRunPaletteIndex && ((P == 102) != (m_nRunPaletteIndex == 102))) ||
                    impression != m_sRunImpression || dynamic != m_nRunDynamic || sureal != m_nRunSureal;
  m_nRunColorShift = a.m_nColorShift;
  m_sTemplateChangeLabel.clear();
  if (templateSide) {
    if (T.empty() || !m_doc.m_imgInput.HasImage()) return false;
    m_sRunTemplatePath = T;
    m_nRunPaletteIndex = P;
    int32_t palette = P;
    if (P >= 1 && P <= 99 && !m_doc.ReadPaletteFile(CompanionPath(T, "pal"), P).empty()) palette = 0;
    std::vector<uint8_t> bytes;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(T, ec) || !ReadWholeFile(T, bytes)) {
      ReportWorker(kWorkerMessageText, 0, "Error\nCan't load the Template File");
      return false;
    }
    ZefContainer c;
    if (bytes.size() < 3 || std::memcmp(bytes.data(), "ZEF", 3) != 0 || !ParseZefContainer(bytes, &c) ||
        c.objectCount < 1 || c.objectCount > kMaxBrushes) {
      ReportWorker(kWorkerMessageText, 0, "Error!\nWrong template file Format.");
      return false;
    }
    if (c.SettingsInterpreted() && !c.settings.empty()) {
      m_run.paintingType = c.settings[0];
      m_nPaintType = c.settings[0];
    }
    m_doc.ResetTemplateFields();
    if (const DocStatus read = m_doc.LoadTemplateSettings(CompanionPath(T, "ze3")); read.IsDamaged())
      ReportWorker(kWorkerMessageText, 0, read.Message());
    m_doc.Canvas().BrushTipAngles().assign(kMaxBrushes, 0.0f);
    const std::filesystem::path br7 = CompanionPath(T, "br7");
    if (CWYLDoc::FileExists(br7) && m_doc.m_brushAngles.LoadFile(br7))
      for (int i = 0; i < kMaxBrushes; ++i) m_doc.Canvas().BrushTipAngles()[i] = m_doc.m_brushAngles.GetAngle(i);
    const bool mono = m_nPaintType == 1 || P == 102;
    if (m_nPaintType == 1) parameters = true;
    m_run.monochrome = mono ? 1 : 0;
    std::vector<uint8_t> colourSheet = std::move(c.colourMap);
    if (palette >= 1 && palette <= 99 && CWYLDoc::FileExists(CompanionPath(T, "ze2"))) {
      const std::filesystem::path f = m_doc.ExtractTemplateData(CompanionPath(T, "ze2"), palette);
      std::vector<uint8_t> alt;
      if (!f.empty() && ReadWholeFile(f, alt) && !alt.empty()) colourSheet = std::move(alt);
      if (!f.empty()) std::filesystem::remove(f, ec);
    }
    if (!m_doc.CutBrushSheet(colourSheet, c.alphaMap, c.objectCount, mono)) {
      ReportWorker(kWorkerMessageText, 0, "Error 1");
      return false;
    }
    for (int i = c.objectCount; i < 2 * kMaxBrushes; ++i) m_doc.Canvas().FreeImageSlot(kFirstBrushSlot + i);
    m_nRunBrushCount = c.objectCount;
    m_nRunPackCount = 0;
    m_run.reflection = c.mirrored;
    BuildBrushMatchMaps();
    MirrorRunBrushes();
    m_doc.m_sPaintingTemplate = T;
  }
  if (parameters) {
    m_run.monochrome = (m_nPaintType == 1 || P == 102) ? 1 : 0;
    RebuildInputForTemplateChange(m_imgDetailInput);
    // The detail strokes measure against the detail input the change made.
    if (m_bWorkingInputReplaced && m_imgDetailInput.HasImage()) RefillWorkingInput(m_imgDetailInput);
  }
  m_sTemplateChangeLabel = "+" + m_sRunTemplatePath.stem().string();
  return true;
}

}  // namespace wyl
