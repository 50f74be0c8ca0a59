// CMakeZefModel: the in-memory image of one template's settings, without a
// window: the container header, the settings block, the style settings record
// and the current variation. Callers construct one, run the headless load
// (LoadTemplateSettings), read or change its values by catalogue key, and may
// write a variation with SaveVariationFile. The template editor's dialog
// builds on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/colorref.h"
#include "templates/style_settings_record.h"
#include "templates/template_files.h"

namespace wyl {

class Archive;

class CMakeZefModel {
 public:
  CMakeZefModel();

  // Headless load: the container's header and settings block, the ".ze3"
  // companion beside it, then the variation when the path names an existing
  // file (its last three characters become the variation number, else
  // "000"). A missing container is passed over silently. A damaged companion
  // or variation is refused: the values it would have set stay as they were,
  // false is returned and *error says which file and why.
  bool LoadTemplateSettings(const std::filesystem::path& templatePath,
                            const std::filesystem::path& variationPath,
                            std::string* error = nullptr);
  // 0 when the file is missing or cannot be opened; 1 when read; -1 when it
  // is damaged (values unchanged, *error set).
  int LoadZE3File(const std::filesystem::path& path, std::string* error = nullptr);
  // Merge: takes over another template's effects, advanced settings and
  // style record, keeping this one's type, strokes, details, cycles, fill
  // object, rotation and size switches, grid, cross-hatch, ground colour,
  // object header and descriptions. A numbered variation (.001 to .999) is
  // taken whole instead. A missing file merges nothing and is no error; a
  // damaged style record or variation is refused (false, *error set) and
  // nothing changes.
  bool MergeFrom(const std::filesystem::path& path, std::string* error = nullptr);
  // The merge of a settings block: bytes 4 to 37 and 75 to 80, with the
  // container readers' zero replacements.
  void MergeSettingsBlock(const uint8_t* src);
  // Reads a variation and then its own brush graph (the variation's path +
  // ".grf", through m_resolveOverlay; never for the main variation "000").
  // A damaged variation or graph is refused whole: -1, nothing changed.
  int LoadVariationFile(const std::filesystem::path& path, std::string* error = nullptr);
  // The template's brush graph ("grf" companion): 1 read, 0 missing (the
  // graph is then off), -1 damaged (unchanged, *error set).
  int LoadGraphFile(const std::filesystem::path& path, std::string* error = nullptr);
  // Writes the variation record (atomically). On failure nothing is written
  // and *error holds the message to show.
  bool SaveVariationFile(const std::filesystem::path& path, std::string* error = nullptr) const;
  void SerializeVariation(Archive& ar);
  void StoreVariation(Archive& ar) const;

  // The settings block (bytes 0 to 85 of the container's or a variation's
  // block). Pack fills a zeroed buffer; unpack reads nothing beyond byte 85.
  void PackSettingsBlock(uint8_t* dst) const;
  void UnpackSettingsBlock(const uint8_t* src);
  // The container readers' replacement of zero values by defaults.
  void ApplyBlockZeroDefaults();

  // Access by catalogue key to the integer settings (nullptr when the key
  // names no integer setting of a template).
  int32_t* IntField(const std::string& key);
  const int32_t* IntField(const std::string& key) const;
  // Effect slot and file name of an effect key (nullptr for other keys).
  VEVevEffectSlot* EffectSlot(const std::string& key);
  std::string* EffectName(const std::string& key);
  // Appends the effect-file names of the twelve effect slots in record order
  // (the effect details dialog lists the templates that use an effect).
  void CollectEffectPaths(std::vector<std::string>& out) const;

  // Container header.
  int32_t m_nObjectCount = 0;
  int32_t m_nMinZoom = 0;       // minimum object size
  int32_t m_nMaxZoom = 0;       // maximum object size
  int32_t m_nMirrored = 0;      // "opack.reflection"

  // Settings block values (named by catalogue keys where one exists).
  int32_t m_nTemplateType = 0;
  int32_t m_nNumStrokes = 0;    // relative strokes
  int32_t m_nDetails = 0;
  int32_t m_nCycles = 1;
  int32_t m_bBorder = 0;        // natural borders
  int32_t m_nGround = 0;
  int32_t m_nWetDry = 0;
  int32_t m_bCoverPaint = 0;    // thick paint
  int32_t nUseSmudge = 0, nSmudgeTransp = 0, nSmudgeOverlay = 0;
  int32_t m_bProtectPortrait = 0;  // combine portrait mask with detail mask
  int32_t nArtsyType = 0, nArtsyOffset = 0, nSmudgeTranspMask = 0, nSmudgeOverlayMask = 0;
  int32_t bSmudgeOutside = 0;
  int32_t m_nLegacyDetail[2] = {0, 0}, m_nLegacyTime[2] = {0, 0}, m_nLegacySmooth[2] = {0, 0},
          m_nLegacyBlur[2] = {0, 0};
  int32_t nMinDetail = 0, nMaxDetail = 0;
  int32_t nSmudgeFidelity = 0, nSmudgeSmooth = 0, nSmudgeTime = 0, nFocusRing = 0;
  int32_t nSmudgeBorderType = 0, nLevelsMin = 0, nLevelsMax = 0, nSaturation = 0;
  int32_t nFillCanvas = 0, bDisableRotate = 0, bDisableSize = 0;
  int32_t m_nGridX = 0, m_nGridY = 0;
  std::string m_sHatchStyle;
  int32_t m_nHatchMethod = 0, m_nHatchStrength = 0, m_nHatchShift = 0;
  int32_t m_nArtsy = 0;         // exp-real
  int32_t m_nSmudgeDarken = 0, m_nSmudgeDarkenMask = 0, m_nSmudgeLighten = 0,
          m_nSmudgeLightenMask = 0;
  int32_t nReduceColors = 0;
  int32_t bBGColor = 0, bBGColorAsWhite = 0;
  Colorref cBGColor = 0;

  // Editor switches kept in no file: whether the legacy segmentation and
  // simplify passes are edited ("Reveal" sheet), and the dry-reveal darken,
  // lighten, overlay and strength of the last painting behind "Last Used".
  int32_t m_bSegmentation = 0, m_bSimplify = 0;
  int32_t m_nRevealLastUsed[4] = {0, 0, 0, 0};
  // The brush maps the editor shows: the file each was loaded from, or
  // "<INTERNAL>" for the maps a template file carried.
  std::string m_sColourMapPath, m_sAlphaMapPath;
  // The "Art Tone" sheet's colour stretch sliders: the factor's position
  // (-300..300) and the transition width times 1000, with the positions
  // last shown (a value is taken back only when its slider moved, so an
  // exchange never rounds the stored factor).
  int32_t m_nHueFactorPos = 0, m_nHueWidthPos = 0, m_nHueFactorShown = 0, m_nHueWidthShown = 0;

  // The style settings record.
  StyleSettingsFields m_style;

  // The brush size-over-time graph of the template or of its variation, and
  // where a companion is looked up (the user copy over the stock copy);
  // without a resolver a companion is used where it is.
  BrushGraph m_graph;
  bool m_bHasGraph = false;
  std::function<std::filesystem::path(const std::filesystem::path&)> m_resolveOverlay;

  // The current variation.
  std::string m_sVariationNumber = "000";
  std::string m_sVariationDescription;
  std::string m_sVariationFileName;
};


// Companion path: the template path with its last three characters replaced.
std::filesystem::path CompanionPath(const std::filesystem::path& templatePath,
                                    const std::string& tag);

inline constexpr int32_t kVariationMagic = 898989;

}  // namespace wyl
