// The JSON file written beside a saved preset, read back with a strict
// reader of our own (not the library that writes it): it is valid JSON
// whole, every object's keys are sorted, and it carries every section with
// the members and value kinds it is meant to, and the template's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/core/files_util.h"
#include "templates/preset_json.h"
#include "templates/style_template.h"
#include "tests/support/test_data.h"
#include "tests/templates/strict_json.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using test::JsonValue;
using test::StrictJson;

// Member names by kind: "i" integer, "b" boolean, "s" string, "d" real,
// "a" array of ten integers.
using Members = std::map<std::string, std::string>;

Members Kinds(std::initializer_list<std::pair<const char*, const char*>> groups) {
  Members m;
  for (const auto& [kind, names] : groups) {
    std::istringstream in(names);
    for (std::string n; in >> n;) m[n] = kind;
  }
  return m;
}

const std::map<std::string, Members>& Sections() {
  static const std::map<std::string, Members> sections = {
      {"preset", Kinds({{"s", "file name"}, {"b", "is_hirez is_variation"}})},
      {"engine", Kinds({{"b", "curved_sweep follow ink pellix"}, {"i", "flags"}})},
      {"brushes", Kinds({{"i", "canvas detail_smart details objects size_max size_min strokes"},
                         {"b", "natural_borders reflection"}})},
      {"dialog", Kinds({{"i", "m_nBrushLimitAngle m_nBrushLimitAngleOffset m_nEnableMosaic"}})},
      {"sheet1",
       Kinds({{"i",
               "m_nAdditionalAllCycles m_nAdditionalDetail m_nAdditionalUnderpaint m_nDetailFieldThresh m_nFaithfull "
               "m_nOpacityMax m_nOpacityMin m_nOulines m_nSureal"},
              {"b",
               "m_bApplyAddonFirst m_bDetailField m_bMakeDetailMask m_bMakeDetailMaskInvert m_bMakeUnderpaintMask "
               "m_bMakeUnderpaintMaskInvert m_bVer7AutogenDetailMask m_bVer7StructAmplDetailMask "
               "m_bVer7StructAmplDetailMaskX2"},
              {"s", "m_sAddonAll m_sAddonDetail m_sAddonUnderpaint m_sFaithfullVEVEV m_sOutlineVEVEV m_sRealVEVEV"},
              {"a",
               "m_nAdditionalAllCyclesData m_nAdditionalDetailData m_nAdditionalUnderpaintData m_nFaithfullData "
               "m_nOulinesData m_nSurealData"}})},
      {"sheet2", Kinds({{"i",
                         "m_nDryRevealMaskStrength m_nDryRevealMaskValue m_nDryRevealVortrel "
                         "m_nDryRevealVortrelStrength m_nDryRevealVortrelValue"},
                        {"b", "m_bMakeDryRevealMask m_bMakePortraitMask"},
                        {"s", "m_sDryRevealMaskVEVEV m_sDryRevealVEVEV"},
                        {"a", "m_nDryRevealMaskValueData m_nDryRevealVortrelValueData"}})},
      {"sheet3",
       Kinds({{"i",
               "m_nPaintSpeedOfLight m_nPauseDetailStrokes m_nPauseStop m_nVrelInsChangeInput m_nVrelInsDetail "
               "m_nVrelInsDetailMode m_nVrelInsDetailSource m_nVrelInsDetailStrength m_nVrelInsDryReveal "
               "m_nVrelInsUnderpaint"},
              {"b", "m_bLightSpeedDetails m_bPauseDryReveal m_bStartHighSpeed"},
              {"s",
               "m_sVrelInsChangeInputVEVEV m_sVrelInsDetailVEVEV m_sVrelInsDryRevealVEVEV m_sVrelInsUnderpaintVEVEV"},
              {"a", "m_nVrelInsChangeInputData m_nVrelInsDetailData m_nVrelInsDryRevealData m_nVrelInsUnderpaintData"}})},
      {"sheet4", Kinds({{"i", "m_nBrilliance m_nLevelsMax m_nLevelsMin m_nOverideOutlineStrength"},
                        {"b", "m_bApplyColor m_bApplyLayer m_bApplyOutline"},
                        {"s", "m_sLayerPreset m_sOutlinePreset"},
                        {"d", "m_dHueShift m_dShAmount m_dShRadius"}})},
      {"sheet6", Kinds({{"i", "m_nPellixStrength m_nPellixUnderpaintStrength m_nValueMaskingEffValue m_nValueMaskingType"},
                        {"b",
                         "m_bColorStretchAfterPellix m_bPellixKeepFine m_bUseInputPalette m_bValueMaskingEnable "
                         "m_bValueMaskingInDetails"},
                        {"s", "m_sDryRevealValueMask m_sPellixRandomizer"},
                        {"d", "m_dValueMaskingCutOff"},
                        {"a", "m_nValueMaskingEffValueData"}})},
      {"sheet7", Kinds({{"b", "m_bSREDetail m_bSREunderpaint"}})},
      {"tensor",
       Kinds({{"i",
               "m_nBlendCover m_nBlendEdgeProtect m_nBlendLength m_nBlendStrength m_nDCThreshold m_nDCThresholdAngle "
               "m_nInitialBrushOrientDegrees m_nPreBlendCover m_nPreBlendDetail m_nPreBlendDir m_nPreBlendEdge "
               "m_nPreBlendLength m_nPreBlendStrength m_nPreBlendStructure m_nRegularization m_nSweepAmpThresh "
               "m_nSweepCapFraction m_nSweepChainGap m_nSweepColorTol m_nSweepFieldSmooth m_nSweepMaxChain "
               "m_nSweepMinLen m_nSweepMinSpan m_nSweepPrecision m_nSweepPrecision2 m_nSweepStretchCeil "
               "m_nSweepTurnLimit m_nSwirlAnchor m_nSwirlAnchorN m_nSwirlBake m_nSwirlCore m_nSwirlCount "
               "m_nSwirlDrift m_nSwirlDriftW m_nSwirlFalloff m_nSwirlFlatBlur m_nSwirlFlatThresh m_nSwirlJitter "
               "m_nSwirlMapSize m_nSwirlRadius m_nSwirlResidual m_nSwirlSeed m_nSwirlSeedLive m_nSwirlSpin "
               "m_nSwirlSpiral m_nTensorMapSize m_nTensorThreshType m_nTensorThreshold m_nThreshAngleDegrees"},
              {"b",
               "m_bBlendFlatAreas m_bCoherentDabAngles m_bCoverageTopUp m_bDetailCycleOverride m_bLongDetailStrokes "
               "m_bLongUnderpaintStrokes m_bLowFreqUnderpaint m_bPreBlend m_bProtectBlended m_bResidualSeeding "
               "m_bSweepEnable m_bSweepFairScore m_bSweepFlowing m_bSweepPathColor m_bSweepScoring m_bSweepScoring2 "
               "m_bTensorUse"}})},
      {"ink",
       Kinds({{"i",
               "m_nBaseGamma m_nColorBoost m_nEdgeCutoff m_nEdgeInk m_nEdgeOvershoot m_nEdgeSoft m_nEdgeSolid "
               "m_nEdgeStrength m_nEdgeThick m_nEdgeThickScale m_nLineDensity m_nLineInk m_nLineRich m_nLineSmooth "
               "m_nLineSpread m_nLineStrength m_nLineTaper m_nLineThick m_nSketchDens m_nSkyBand m_nSkyCoverage "
               "m_nSkyFeather m_nSkyFill m_nSkyGate m_nSkyGold m_nSkyHalo m_nSkyLen m_nSkyLightBias m_nSkyPalHue "
               "m_nSkyPalMode m_nSkyPaleLift m_nSkyPaleShare m_nSkyPalette m_nSkySoften m_nSkyStrength m_nSkyTol "
               "m_nSkyWidth m_nTiming"},
              {"b", "m_bEdgeOn m_bEdgeSketch m_bEnable m_bLineOn m_bSky"}})},
  };
  return sections;
}

bool IsKind(const JsonValue& v, const std::string& kind) {
  if (kind == "i") return v.kind == JsonValue::kInteger;
  if (kind == "b") return v.kind == JsonValue::kBool;
  if (kind == "s") return v.kind == JsonValue::kString;
  if (kind == "d") return v.kind == JsonValue::kReal;
  if (v.kind != JsonValue::kArray || v.items.size() != 10) return false;
  return std::all_of(v.items.begin(), v.items.end(), [](const JsonValue& i) { return i.kind == JsonValue::kInteger; });
}

// Every object in the document, its keys in ascending byte order.
void ExpectSortedKeys(const JsonValue& v, const std::string& where) {
  for (size_t i = 1; i < v.members.size(); ++i)
    EXPECT_LT(v.members[i - 1].first, v.members[i].first) << where;
  for (const auto& [k, m] : v.members) ExpectSortedKeys(m, where + "." + k);
}

JsonValue ReadBack(const fs::path& file) {
  std::string bytes, error;
  EXPECT_TRUE(ReadWholeFile(file, &bytes, &error)) << error;
  JsonValue root;
  EXPECT_TRUE(StrictJson::Parse(bytes, &root, &error)) << file << ": " << error;
  return root;
}

int64_t Int(const JsonValue& root, const char* section, const char* key) {
  const JsonValue* s = root.Find(section);
  const JsonValue* v = s ? s->Find(key) : nullptr;
  EXPECT_TRUE(v && v->kind == JsonValue::kInteger) << section << "." << key;
  return v ? v->integer : -99999;
}

TEST(PresetJsonFile, ParsesStrictlyAndCarriesEverySectionWithItsMembers) {
  const fs::path dir = test::ScratchDir("preset_json_file");
  CStyleTemplate t;
  t.m_sDescription = "Harbour \xC3\xA0 l'aube";
  CMakeZefModel& m = t.m_settings;
  m.m_nObjectCount = 64, m.m_nMinZoom = 220, m.m_nMaxZoom = 840, m.m_nNumStrokes = 1900, m.m_nGround = 1;
  StyleSettingsFields& s = m.m_style;
  s.m_nFaithfull = 188;
  s.m_sPellixRandomizer = "warm.pellix";
  s.m_dHueShift = 0.5f;
  s.m_nPauseDetailStrokes = 3000;
  s.m_brushEngine.m_nSweepChainGap = 17;
  s.m_advSwitches.m_nSkyGold = 9;
  std::string error;
  for (const bool variation : {false, true}) {
    const fs::path saved = dir / (variation ? "Harbour.004" : "Harbour.zef");
    ASSERT_TRUE(WritePresetJson(t, saved, variation, "Quiet \"dawn\"\n", dir, &error)) << error;
    const JsonValue root = ReadBack(PresetJsonPath(saved, dir));
    ASSERT_EQ(root.kind, JsonValue::kObject);
    ExpectSortedKeys(root, "root");
    // The root: the header values, then one object per section.
    std::vector<std::string> keys;
    for (const auto& [k, v] : root.members) keys.push_back(k);
    std::vector<std::string> want = {"app_version", "format_version", "generator", "informational_only", "note",
                                     "pellix_randomizer"};
    for (const auto& [name, members] : Sections()) want.push_back(name);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(keys, want);
    EXPECT_EQ(root.Find("app_version")->text, "9.0.0");
    EXPECT_EQ(root.Find("generator")->text, "Wylvora");
    EXPECT_EQ(root.Find("format_version")->integer, 1);
    EXPECT_TRUE(root.Find("informational_only")->boolean);
    EXPECT_NE(root.Find("note")->text.find("Nothing reads it back"), std::string::npos);
    EXPECT_EQ(root.Find("pellix_randomizer")->text, "warm.pellix");
    for (const auto& [name, members] : Sections()) {
      const JsonValue* section = root.Find(name);
      ASSERT_TRUE(section && section->kind == JsonValue::kObject) << name;
      Members expected = members;
      if (name == "preset" && variation) expected["variation_description"] = "s";
      EXPECT_EQ(section->members.size(), expected.size()) << name;
      for (const auto& [key, kind] : expected) {
        const JsonValue* v = section->Find(key);
        EXPECT_TRUE(v && IsKind(*v, kind)) << name << "." << key << " should be of kind " << kind;
      }
    }
    const JsonValue& preset = *root.Find("preset");
    EXPECT_EQ(preset.Find("file")->text, saved.filename().string());
    EXPECT_EQ(preset.Find("name")->text, t.m_sDescription);
    EXPECT_EQ(preset.Find("is_variation")->boolean, variation);
    if (variation) {
      EXPECT_EQ(preset.Find("variation_description")->text, "Quiet \"dawn\"\n");
    }
    EXPECT_EQ(Int(root, "brushes", "objects"), 64);
    EXPECT_EQ(Int(root, "brushes", "size_min"), 220);
    EXPECT_EQ(Int(root, "brushes", "size_max"), 840);
    EXPECT_EQ(Int(root, "brushes", "strokes"), 1900);
    EXPECT_EQ(Int(root, "brushes", "canvas"), 1);
    EXPECT_EQ(Int(root, "sheet1", "m_nFaithfull"), 188);
    EXPECT_EQ(Int(root, "sheet3", "m_nPauseDetailStrokes"), 3000);
    EXPECT_EQ(Int(root, "tensor", "m_nSweepChainGap"), 17);
    EXPECT_EQ(Int(root, "ink", "m_nSkyGold"), 9);
    EXPECT_EQ(Int(root, "engine", "flags") & 4, 4);  // the colour randomizer palette
    EXPECT_DOUBLE_EQ(root.Find("sheet4")->Find("m_dHueShift")->real, 0.5);
    EXPECT_EQ(root.Find("sheet6")->Find("m_sPellixRandomizer")->text, "warm.pellix");
  }
}

// The reader is strict, so a pass above means valid JSON.
TEST(PresetJsonFile, TheStrictReaderRefusesWhatJsonDoesNotAllow) {
  const char* bad[] = {
      "{\"a\": 1,}",       "{\"a\": 1} x",  "{\"a\": 01}",   "{\"a\": 1.}",     "{'a': 1}",
      "{\"a\": \"\\q\"}",  "{\"a\": \"\\ud800\"}", "{\"a\": \"\xC3\"}", "{\"a\": \"\xC0\xAF\"}",
      "{\"a\": 1, \"a\": 2}", "// note\n{}", "{\"a\": \"tab\there\"}", "[1 2]", "{\"a\": tru}", "",
  };
  for (const char* text : bad) {
    JsonValue v;
    std::string error;
    EXPECT_FALSE(StrictJson::Parse(text, &v, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  JsonValue v;
  std::string error;
  ASSERT_TRUE(StrictJson::Parse("{\"a\": [-1, 2.5e1, true, null], \"b\": \"\\u00e9\\ud83d\\ude00\"}", &v, &error))
      << error;
  EXPECT_EQ(v.Find("a")->items[0].integer, -1);
  EXPECT_DOUBLE_EQ(v.Find("a")->items[1].real, 25.0);
  EXPECT_EQ(v.Find("b")->text, "\xC3\xA9\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace wyl
