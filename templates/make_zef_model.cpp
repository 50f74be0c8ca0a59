// The headless template model: container header and settings block, the
// ".ze3" companion, variation records, and access to the settings by key.
#include "templates/make_zef_model.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <unordered_map>

#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "templates/template_files.h"

namespace wyl {

namespace {

constexpr size_t kBlockBytes = 1600;       // settings area of a version 21 container
constexpr size_t kVariationBlockBytes = 100;

uint8_t Low(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }
uint8_t Clamp255(int32_t v) { return (v >= 0 && v <= 255) ? static_cast<uint8_t>(v) : 255; }
uint8_t Limit255(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
uint8_t Limit100(int32_t v) { return (v >= 0 && v <= 100) ? static_cast<uint8_t>(v) : 100; }

using IntRef = std::function<int32_t&(CMakeZefModel&)>;

// Every integer setting of a template by its catalogue key.
const std::unordered_map<std::string, IntRef>& IntFields() {
  static const std::unordered_map<std::string, IntRef> table = [] {
    std::unordered_map<std::string, IntRef> t;
#define M(key, expr) t[key] = [](CMakeZefModel& m) -> int32_t& { return expr; }
    // Container header and settings block.
    M("opack.reflection", m.m_nMirrored);
    M("m_nMinZoom", m.m_nMinZoom);
    M("m_nMaxZoom", m.m_nMaxZoom);
    M("m_nNumStrokes", m.m_nNumStrokes);
    M("m_nDetails", m.m_nDetails);
    M("m_bBorder", m.m_bBorder);
    M("m_nWetDry", m.m_nWetDry);
    M("m_bCoverPaint", m.m_bCoverPaint);
    M("m_bProtectPortrait", m.m_bProtectPortrait);
    M("m_nArtsy", m.m_nArtsy);
    M("nUseSmudge", m.nUseSmudge);
    M("nSmudgeTransp", m.nSmudgeTransp);
    M("nSmudgeOverlay", m.nSmudgeOverlay);
    M("nArtsyType", m.nArtsyType);
    M("nArtsyOffset", m.nArtsyOffset);
    M("nSmudgeTranspMask", m.nSmudgeTranspMask);
    M("nSmudgeOverlayMask", m.nSmudgeOverlayMask);
    M("bSmudgeOutside", m.bSmudgeOutside);
    M("nMinDetail", m.nMinDetail);
    M("nMaxDetail", m.nMaxDetail);
    M("nSmudgeFidelity", m.nSmudgeFidelity);
    M("nSmudgeSmooth", m.nSmudgeSmooth);
    M("nSmudgeTime", m.nSmudgeTime);
    M("nFocusRing", m.nFocusRing);
    M("nSmudgeBorderType", m.nSmudgeBorderType);
    M("nLevelsMin", m.nLevelsMin);
    M("nLevelsMax", m.nLevelsMax);
    M("nSaturation", m.nSaturation);
    M("nFillCanvas", m.nFillCanvas);
    M("bDisableRotate", m.bDisableRotate);
    M("bDisableSize", m.bDisableSize);
    M("m_nSmudgeDarken", m.m_nSmudgeDarken);
    M("m_nSmudgeDarkenMask", m.m_nSmudgeDarkenMask);
    M("m_nSmudgeLighten", m.m_nSmudgeLighten);
    M("m_nSmudgeLightenMask", m.m_nSmudgeLightenMask);
    M("nReduceColors", m.nReduceColors);
    M("bBGColor", m.bBGColor);
    M("bBGColorAsWhite", m.bBGColorAsWhite);
#undef M
    return t;
  }();
  return table;
}

struct EffectKey {
  const char* key;
  EffectSlotIndex slot;
  std::string StyleSettingsFields::*name;
};
const EffectKey kEffectKeys[] = {
    {"m_sFaithfullVEVEV", kSlotFaithfull, &StyleSettingsFields::m_sFaithfullVEVEV},
    {"m_sRealVEVEV", kSlotReal, &StyleSettingsFields::m_sRealVEVEV},
    {"m_sOutlineVEVEV", kSlotOutline, &StyleSettingsFields::m_sOutlineVEVEV},
    {"m_sAddonDetail", kSlotAddonDetail, &StyleSettingsFields::m_sAddonDetail},
    {"m_sAddonAll", kSlotAddonAll, &StyleSettingsFields::m_sAddonAll},
    {"m_sAddonUnderpaint", kSlotAddonUnderpaint, &StyleSettingsFields::m_sAddonUnderpaint},
    {"m_sDryRevealVEVEV", kSlotDryReveal, &StyleSettingsFields::m_sDryRevealVEVEV},
    {"m_sDryRevealMaskVEVEV", kSlotDryRevealMask, &StyleSettingsFields::m_sDryRevealMaskVEVEV},
    {"m_sVrelInsUnderpaintVEVEV", kSlotVrelInsUnderpaint,
     &StyleSettingsFields::m_sVrelInsUnderpaintVEVEV},
    {"m_sVrelInsDryRevealVEVEV", kSlotVrelInsDryReveal,
     &StyleSettingsFields::m_sVrelInsDryRevealVEVEV},
    {"m_sVrelInsDetailVEVEV", kSlotVrelInsDetail, &StyleSettingsFields::m_sVrelInsDetailVEVEV},
    {"m_sDryRevealValueMask", kSlotValueMask, &StyleSettingsFields::m_sDryRevealValueMask},
    {"m_sVrelInsChangeInputVEVEV", kSlotVrelInsChangeInput,
     &StyleSettingsFields::m_sVrelInsChangeInputVEVEV},
};

const EffectKey* FindEffectKey(const std::string& key) {
  for (const EffectKey& e : kEffectKeys)
    if (key == e.key) return &e;
  return nullptr;
}

}  // namespace

std::filesystem::path CompanionPath(const std::filesystem::path& templatePath,
                                    const std::string& tag) {
  std::string s = templatePath.string();
  if (s.size() < 3) return std::filesystem::path();
  return std::filesystem::path(s.substr(0, s.size() - 3) + tag);
}

CMakeZefModel::CMakeZefModel() = default;

int32_t* CMakeZefModel::IntField(const std::string& key) {
  const auto& t = IntFields();
  auto it = t.find(key);
  return it == t.end() ? StyleIntField(m_style, key) : &it->second(*this);
}

const int32_t* CMakeZefModel::IntField(const std::string& key) const {
  return const_cast<CMakeZefModel*>(this)->IntField(key);
}

VEVevEffectSlot* CMakeZefModel::EffectSlot(const std::string& key) {
  const EffectKey* e = FindEffectKey(key);
  return e ? &m_style.m_slots[e->slot] : nullptr;
}

std::string* CMakeZefModel::EffectName(const std::string& key) {
  const EffectKey* e = FindEffectKey(key);
  return e ? &(m_style.*(e->name)) : nullptr;
}

void CMakeZefModel::CollectEffectPaths(std::vector<std::string>& out) const {
  for (size_t i = 0; i < 12; ++i) out.push_back(m_style.*(kEffectKeys[i].name));
}

// --- settings block ----------------------------------------------------------

void CMakeZefModel::PackSettingsBlock(uint8_t* b) const {
  b[0] = Low(m_nTemplateType);
  // Limited rather than wrapped: 25600 strokes and more keep the largest
  // storable count instead of coming back as a handful.
  b[1] = Limit255(m_nNumStrokes / 100);
  b[2] = Low(m_nDetails);
  b[3] = Low(m_nCycles);
  b[4] = Low(m_style.m_nOulines);
  b[5] = Low(m_bBorder);
  b[6] = Low(m_nGround);
  b[7] = Low(m_nWetDry);
  b[8] = Low(m_bCoverPaint);
  b[9] = Clamp255(m_style.m_nSureal);
  b[10] = Low(nUseSmudge);
  b[11] = Clamp255(nSmudgeTransp);
  b[12] = Clamp255(nSmudgeOverlay);
  b[13] = Low(m_bProtectPortrait);
  b[14] = Low(nArtsyType);
  b[15] = Low(nArtsyOffset);
  b[16] = Clamp255(nSmudgeTranspMask);
  b[17] = Clamp255(nSmudgeOverlayMask);
  b[18] = Low(bSmudgeOutside);
  b[19] = Clamp255(m_nLegacyDetail[0]);
  b[20] = Clamp255(m_nLegacyDetail[1]);
  b[21] = Clamp255(nMinDetail);
  b[22] = Clamp255(nMaxDetail);
  b[23] = Clamp255(m_style.m_nFaithfull);
  b[24] = Clamp255(m_nLegacyTime[0]);
  b[25] = Clamp255(m_nLegacyTime[1]);
  b[26] = Clamp255(m_nLegacySmooth[0]);
  b[27] = Clamp255(m_nLegacySmooth[1]);
  b[28] = Clamp255(nSmudgeFidelity);
  b[29] = Clamp255(nSmudgeSmooth);
  b[30] = Clamp255(nSmudgeTime);
  b[31] = Clamp255(nFocusRing);
  b[32] = Limit255(nSmudgeBorderType);
  b[33] = Clamp255(nLevelsMin);
  b[34] = Clamp255(nLevelsMax);
  b[35] = Clamp255(nSaturation);
  b[36] = Clamp255(m_nLegacyBlur[1]);
  b[37] = Clamp255(m_nLegacyBlur[0]);
  b[38] = Limit100(nFillCanvas);
  b[39] = Low(bDisableRotate);
  b[40] = Low(bDisableSize);
  b[41] = Low(m_nGridX);
  b[42] = Low(m_nGridY);
  for (size_t i = 0; i < 29 && i < m_sHatchStyle.size(); ++i)
    b[43 + i] = static_cast<uint8_t>(m_sHatchStyle[i]);
  b[72] = Low(m_nHatchMethod);
  b[73] = Low(m_nHatchStrength);
  b[74] = Limit255(m_nHatchShift + 128);
  b[75] = Low(m_nArtsy + 1);
  b[76] = Clamp255(m_nSmudgeDarken);
  b[77] = Clamp255(m_nSmudgeDarkenMask);
  b[78] = Clamp255(m_nSmudgeLighten);
  b[79] = Clamp255(m_nSmudgeLightenMask);
  b[80] = Clamp255(nReduceColors);
  b[81] = Low(bBGColor);
  b[82] = Low(bBGColorAsWhite);
  b[83] = GetRValue(cBGColor);
  b[84] = GetGValue(cBGColor);
  b[85] = GetBValue(cBGColor);
}

void CMakeZefModel::UnpackSettingsBlock(const uint8_t* b) {
  m_nTemplateType = b[0];
  m_nNumStrokes = b[1] * 100;
  m_nDetails = b[2];
  m_nCycles = b[3];
  m_style.m_nOulines = b[4];
  m_bBorder = b[5];
  m_nGround = b[6];
  m_nWetDry = b[7];
  m_bCoverPaint = b[8];
  m_style.m_nSureal = b[9];
  nUseSmudge = b[10];
  nSmudgeTransp = b[11];
  nSmudgeOverlay = b[12];
  m_bProtectPortrait = b[13];
  nArtsyType = b[14];
  nArtsyOffset = b[15];
  nSmudgeTranspMask = b[16];
  nSmudgeOverlayMask = b[17];
  bSmudgeOutside = b[18];
  m_nLegacyDetail[0] = b[19];
  m_nLegacyDetail[1] = b[20];
  nMinDetail = b[21];
  nMaxDetail = b[22];
  m_style.m_nFaithfull = b[23];
  m_nLegacyTime[0] = b[24];
  m_nLegacyTime[1] = b[25];
  m_nLegacySmooth[0] = b[26];
  m_nLegacySmooth[1] = b[27];
  nSmudgeFidelity = b[28];
  nSmudgeSmooth = b[29];
  nSmudgeTime = b[30];
  nFocusRing = b[31];
  nSmudgeBorderType = b[32];
  nLevelsMin = b[33];
  nLevelsMax = b[34];
  nSaturation = b[35];
  m_nLegacyBlur[1] = b[36];
  m_nLegacyBlur[0] = b[37];
  nFillCanvas = b[38];
  bDisableRotate = b[39];
  bDisableSize = b[40];
  m_nGridX = b[41];
  m_nGridY = b[42];
  m_sHatchStyle.clear();
  for (int i = 43; i <= 71; ++i)
    if (b[i] != 0) m_sHatchStyle += static_cast<char>(b[i]);
  m_nHatchMethod = b[72];
  m_nHatchStrength = b[73];
  m_nHatchShift = b[74] - 128;
  m_nArtsy = b[75] == 0 ? 4 : b[75] - 1;
  m_nSmudgeDarken = b[76];
  m_nSmudgeDarkenMask = b[77];
  m_nSmudgeLighten = b[78];
  m_nSmudgeLightenMask = b[79];
  nReduceColors = b[80];
  bBGColor = b[81];
  bBGColorAsWhite = b[82];
  cBGColor = RGB(b[83], b[84], b[85]);
}

void CMakeZefModel::ApplyBlockZeroDefaults() {
  if (nLevelsMax == 0) nLevelsMax = 255;
  if (nSaturation == 0) nSaturation = 100;
  for (int32_t& v : m_nLegacySmooth)
    if (v == 0) v = 100;
  if (nSmudgeSmooth == 0) nSmudgeSmooth = 100;
  if (nSmudgeFidelity == 0) nSmudgeFidelity = 6;
  if (nSmudgeTransp == 0) {
    nSmudgeTransp = 128;
    nSmudgeOverlay = 10;
    nSmudgeOverlayMask = 20;
  }
  if (nSmudgeTranspMask == 0) nSmudgeTranspMask = 220;
  if (nMaxDetail == 0) nMaxDetail = 255;
  for (int32_t& v : m_nLegacyTime)
    if (v == 0) v = 100;
  if (nSmudgeTime == 0) nSmudgeTime = 100;
}

// --- files -------------------------------------------------------------------

namespace {

// The editor's resets before it reads a style settings record.
void ResetBeforeStyleRecord(StyleSettingsFields& f) {
  f.m_nEnableMosaic = 0;
  f.m_nBrushLimitAngle = 360;
  f.m_nBrushLimitAngleOffset = 0;
  f.m_bMakeUnderpaintMask = f.m_bMakeDetailMask = f.m_bMakeDryRevealMask = 0;
  f.m_bMakePortraitMask = 0;
  f.m_bMakeUnderpaintMaskInvert = f.m_bMakeDetailMaskInvert = 0;
  f.m_bVer6ApplyAddonFirst = 0;
}

void AfterStyleRecord(StyleSettingsFields& f) {
  if (f.m_nEnableMosaic >= 1) f.m_brushEngine.ResetMissingSections(f.m_nEnableMosaic);
}

std::string Damaged(const std::filesystem::path& p, const std::string& why) {
  return "Error\nThe file is damaged and was not read:\n" + p.string() + "\n" + why;
}

}  // namespace

int CMakeZefModel::LoadZE3File(const std::filesystem::path& path, std::string* error) {
  if (!FileExists(path)) return 0;
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return 0;
  StyleSettingsFields f = m_style;
  ResetBeforeStyleRecord(f);
  try {
    LoadStyleSettings(*ar, f);
  } catch (const ArchiveError& e) {
    if (error) *error = Damaged(path, e.what());
    return -1;
  }
  AfterStyleRecord(f);
  m_style = std::move(f);
  return 1;
}

void CMakeZefModel::StoreVariation(Archive& ar) const {
  ar << kVariationMagic << m_sVariationDescription << m_nMinZoom << m_nMaxZoom << m_nMirrored;
  uint8_t block[kVariationBlockBytes] = {};
  PackSettingsBlock(block);
  ar.WriteBytes(block, sizeof block);
  StoreStyleSettings(ar, m_style);
}

void CMakeZefModel::SerializeVariation(Archive& ar) {
  if (ar.IsStoring()) {
    StoreVariation(ar);
    return;
  }
  if (ar.ReadInt32() != kVariationMagic) return;  // not a variation: nothing changes
  m_sVariationDescription = ar.ReadString();
  m_nMinZoom = ar.ReadInt32();
  m_nMaxZoom = ar.ReadInt32();
  m_nMirrored = ar.ReadInt32();
  uint8_t block[kVariationBlockBytes];
  ar.ReadBytes(block, sizeof block);
  UnpackSettingsBlock(block);
  ResetBeforeStyleRecord(m_style);
  LoadStyleSettings(ar, m_style);
  AfterStyleRecord(m_style);
}

int CMakeZefModel::LoadGraphFile(const std::filesystem::path& path, std::string* error) {
  if (path.empty() || !FileExists(path)) {
    m_graph.enabled = 0;
    m_graph.mode = 0;
    m_graph.smartSize = 0;
    m_bHasGraph = false;
    return 0;
  }
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return 0;
  BrushGraph g = m_graph;
  try {
    LoadBrushGraph(*ar, g);
  } catch (const ArchiveError& e) {
    if (error) *error = Damaged(path, e.what());
    return -1;
  }
  m_graph = std::move(g);
  m_bHasGraph = true;
  return 1;
}

int CMakeZefModel::LoadVariationFile(const std::filesystem::path& path, std::string* error) {
  if (!FileExists(path)) return 0;
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return 0;
  CMakeZefModel copy = *this;
  try {
    copy.SerializeVariation(*ar);
  } catch (const ArchiveError& e) {
    if (error) *error = Damaged(path, e.what());
    return -1;
  }
  // The variation's own brush graph; the main variation uses the template's.
  const std::string p = path.string();
  if (p.size() < 3 || p.substr(p.size() - 3) != "000") {
    const std::filesystem::path name = p + ".grf";
    const std::filesystem::path graph = m_resolveOverlay ? m_resolveOverlay(name) : name;
    if (!graph.empty() && FileExists(graph) && copy.LoadGraphFile(graph, error) < 0) return -1;
  }
  *this = std::move(copy);
  return 1;
}

bool CMakeZefModel::SaveVariationFile(const std::filesystem::path& path, std::string* error) const {
  Archive ar = Archive::ForStoring();
  StoreVariation(ar);
  if (!ar.SaveToFile(path)) {
    if (error) *error = "Error\nCannot create file (Permissions?):\n" + path.string();
    return false;
  }
  return true;
}

bool CMakeZefModel::LoadTemplateSettings(const std::filesystem::path& templatePath,
                                         const std::filesystem::path& variationPath,
                                         std::string* error) {
  bool ok = true;
  auto note = [&](const std::string& e) {
    ok = false;
    if (error) *error = error->empty() ? e : *error + "\n\n" + e;
  };
  if (error) error->clear();
  m_nCycles = 1;
  m_bBorder = 0;
  m_nGround = 0;

  bool opened = false;
  if (!templatePath.empty()) {
    std::ifstream in(templatePath, std::ios::binary);
    if (in) {
      opened = true;
      uint8_t head[15];
      in.read(reinterpret_cast<char*>(head), sizeof head);
      m_nObjectCount = m_nTemplateType = m_nNumStrokes = m_nDetails = 0;
      if (in.gcount() == static_cast<std::streamsize>(sizeof head) && std::memcmp(head, "ZEF", 3) == 0 &&
          head[3] >= '0' && head[3] <= '9' && head[4] >= '0' && head[4] <= '9') {
        int version = (head[3] - '0') * 10 + (head[4] - '0');
        int n = head[9];
        size_t area = version > 20 ? kBlockBytes : static_cast<size_t>(16) * n;
        uint8_t block[kBlockBytes] = {};
        in.read(reinterpret_cast<char*>(block), static_cast<std::streamsize>(area));
        if (in.gcount() == static_cast<std::streamsize>(area)) {
          if (version > 10) {
            UnpackSettingsBlock(block);
            ApplyBlockZeroDefaults();
          }
          m_nMinZoom = head[10] | (head[11] << 8);
          m_nMaxZoom = head[12] | (head[13] << 8);
          m_nMirrored = head[14];
          m_nObjectCount = n;
        }
        // A container cut inside its settings area counts as having none.
      }
    }
  }
  if (opened) {
    std::string e;
    if (LoadZE3File(CompanionPath(templatePath, "ze3"), &e) < 0) note(e);
    e.clear();
    std::filesystem::path graph = CompanionPath(templatePath, "grf");
    if (m_resolveOverlay) graph = m_resolveOverlay(graph);
    if (LoadGraphFile(graph, &e) < 0) note(e);
  }
  m_sVariationNumber = "000";
  if (!variationPath.empty() && FileExists(variationPath)) {
    std::string e;
    int r = LoadVariationFile(variationPath, &e);
    if (r < 0) note(e);
    std::string v = variationPath.string();
    if (r > 0 && v.size() >= 3) m_sVariationNumber = v.substr(v.size() - 3);
  }
  return ok;
}

void CMakeZefModel::MergeSettingsBlock(const uint8_t* b) {
  CMakeZefModel t = *this;
  t.UnpackSettingsBlock(b);
  t.ApplyBlockZeroDefaults();
  // Bytes 4 to 37.
  m_style.m_nOulines = t.m_style.m_nOulines;
  m_bBorder = t.m_bBorder;
  m_nGround = t.m_nGround;
  m_nWetDry = t.m_nWetDry;
  m_bCoverPaint = t.m_bCoverPaint;
  m_style.m_nSureal = t.m_style.m_nSureal;
  nUseSmudge = t.nUseSmudge;
  nSmudgeTransp = t.nSmudgeTransp;
  nSmudgeOverlay = t.nSmudgeOverlay;
  m_bProtectPortrait = t.m_bProtectPortrait;
  nArtsyType = t.nArtsyType;
  nArtsyOffset = t.nArtsyOffset;
  nSmudgeTranspMask = t.nSmudgeTranspMask;
  nSmudgeOverlayMask = t.nSmudgeOverlayMask;
  bSmudgeOutside = t.bSmudgeOutside;
  for (int g = 0; g < 2; ++g) {
    m_nLegacyDetail[g] = t.m_nLegacyDetail[g];
    m_nLegacyTime[g] = t.m_nLegacyTime[g];
    m_nLegacySmooth[g] = t.m_nLegacySmooth[g];
    m_nLegacyBlur[g] = t.m_nLegacyBlur[g];
  }
  nMinDetail = t.nMinDetail;
  nMaxDetail = t.nMaxDetail;
  m_style.m_nFaithfull = t.m_style.m_nFaithfull;
  nSmudgeFidelity = t.nSmudgeFidelity;
  nSmudgeSmooth = t.nSmudgeSmooth;
  nSmudgeTime = t.nSmudgeTime;
  nFocusRing = t.nFocusRing;
  nSmudgeBorderType = t.nSmudgeBorderType;
  nLevelsMin = t.nLevelsMin;
  nLevelsMax = t.nLevelsMax;
  nSaturation = t.nSaturation;
  // Bytes 75 to 80.
  m_nArtsy = t.m_nArtsy;
  m_nSmudgeDarken = t.m_nSmudgeDarken;
  m_nSmudgeDarkenMask = t.m_nSmudgeDarkenMask;
  m_nSmudgeLighten = t.m_nSmudgeLighten;
  m_nSmudgeLightenMask = t.m_nSmudgeLightenMask;
  nReduceColors = t.nReduceColors;
}

bool CMakeZefModel::MergeFrom(const std::filesystem::path& path, std::string* error) {
  if (error) error->clear();
  // Worked on a copy: a refused file leaves every value as it was.
  CMakeZefModel t = *this;
  std::string e;
  if (GetVariationNumber(path.filename().string()) >= 1) {
    if (!FileExists(path)) return true;
    if (t.LoadVariationFile(path, &e) < 0) {
      if (error) *error = e;
      return false;
    }
    *this = std::move(t);
    return true;
  }
  // A main template: the settings area of its container, when it opens and
  // carries the block's meaning (version 11 and later), then its style record.
  std::ifstream in(path, std::ios::binary);
  if (in) {
    uint8_t head[15];
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() == static_cast<std::streamsize>(sizeof head) && std::memcmp(head, "ZEF", 3) == 0 &&
        head[3] >= '0' && head[3] <= '9' && head[4] >= '0' && head[4] <= '9') {
      const int version = (head[3] - '0') * 10 + (head[4] - '0');
      const size_t area = version > 20 ? kBlockBytes : static_cast<size_t>(16) * head[9];
      // An older area of fewer than 86 bytes leaves the rest of the block zero.
      uint8_t block[kBlockBytes] = {};
      in.read(reinterpret_cast<char*>(block), static_cast<std::streamsize>(area));
      if (in.gcount() == static_cast<std::streamsize>(area) && version > 10) t.MergeSettingsBlock(block);
    }
  }
  if (t.LoadZE3File(CompanionPath(path, "ze3"), &e) < 0) {
    if (error) *error = e;
    return false;
  }
  *this = std::move(t);
  return true;
}

}  // namespace wyl
