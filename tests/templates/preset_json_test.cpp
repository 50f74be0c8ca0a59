// The JSON file written beside saved presets: what it carries, how it is
// formatted, and the clear refusal of a damaged or hostile one. Also the
// float matrix of the tone step.
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include <nlohmann/json.hpp>

#include "platform/core/files_util.h"
#include "templates/float_matrix.h"
#include "templates/preset_json.h"
#include "templates/style_template.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

CStyleTemplate Sample() {
  CStyleTemplate t;
  t.m_sDescription = "Portrait \xC3\xA9t\xC3\xA9";  // "Portrait été"
  t.m_bHD = true;
  CMakeZefModel& m = t.m_settings;
  m.m_nObjectCount = 42, m.m_nMinZoom = 250, m.m_nMaxZoom = 880, m.m_nNumStrokes = 1700;
  m.m_nDetails = 5, m.m_nCycles = 3, m.m_bBorder = 1, m.m_nGround = 2, m.m_nMirrored = 0;
  StyleSettingsFields& s = m.m_style;
  s.m_nFaithfull = 201;
  s.m_sAddonDetail = "C:\\fx\\glow.vevev";
  s.m_slots[kSlotAddonDetail].words[0] = 255;
  s.m_slots[kSlotAddonDetail].words[9] = -7;
  s.m_bVer6ApplyAddonFirst = 1;
  s.m_nVer6PaintSpeedOfLight = 3;
  s.m_nDryRevealVortrel = 4;
  s.m_dHueShift = 0.123456f;
  s.m_dShRadius = 1.25f;
  s.m_dValueMaskingCutOff = 2;
  s.m_nEnableMosaic = 2;
  s.m_nBrushLimitAngle = 90;
  s.m_bSREDetail = 5;  // any non-zero value is true
  s.m_brushEngine.m_nSwirlRadius = 31;
  s.m_advSwitches.m_nSkyPalHue = 45;
  return t;
}

TEST(PresetJson, CarriesTheSectionsAndValuesOfTheSavedPreset) {
  const CStyleTemplate t = Sample();
  json j;
  std::string error;
  ASSERT_TRUE(ParsePresetJson(PresetJsonText(BuildPresetJson(t, "C:\\presets\\Portrait.zef", false, "x")), &j, &error))
      << error;
  EXPECT_EQ(j["format_version"], 1);
  EXPECT_EQ(j["generator"], "Wylvora");
  EXPECT_EQ(j["app_version"], "9.0.0");
  EXPECT_EQ(j["informational_only"], true);
  EXPECT_EQ(j["preset"]["file"], "Portrait.zef");
  EXPECT_EQ(j["preset"]["name"], "Portrait \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(j["preset"]["is_hirez"], true);
  EXPECT_EQ(j["preset"]["is_variation"], false);
  EXPECT_FALSE(j["preset"].contains("variation_description"));
  EXPECT_EQ(j["brushes"], json({{"canvas", 2}, {"detail_smart", 3}, {"details", 5}, {"natural_borders", true},
                                {"objects", 42}, {"reflection", false}, {"size_max", 880}, {"size_min", 250},
                                {"strokes", 1700}}));
  EXPECT_EQ(j["dialog"], json({{"m_nBrushLimitAngle", 90}, {"m_nBrushLimitAngleOffset", 0}, {"m_nEnableMosaic", 2}}));
  EXPECT_EQ(j["sheet1"]["m_nFaithfull"], 201);
  EXPECT_EQ(j["sheet1"]["m_sAddonDetail"], "C:\\fx\\glow.vevev");
  EXPECT_EQ(j["sheet1"]["m_bApplyAddonFirst"], true);
  EXPECT_EQ(j["sheet1"]["m_nAdditionalDetailData"], json({255, -1, -1, -1, -1, -1, -1, -1, -1, -7}));
  EXPECT_EQ(j["sheet1"].size(), 30u);
  EXPECT_EQ(j["sheet2"]["m_nDryRevealVortrel"], 4);
  EXPECT_EQ(j["sheet2"].size(), 11u);
  EXPECT_EQ(j["sheet3"]["m_nPaintSpeedOfLight"], 3);
  EXPECT_EQ(j["sheet3"].size(), 21u);
  EXPECT_EQ(j["sheet4"]["m_dHueShift"], 0.1235);
  EXPECT_EQ(j["sheet4"]["m_dShRadius"], 1.25);
  EXPECT_EQ(j["sheet4"].size(), 12u);
  EXPECT_EQ(j["sheet6"]["m_dValueMaskingCutOff"], 2.0);
  EXPECT_EQ(j["sheet6"]["m_sPellixRandomizer"], "");
  EXPECT_EQ(j["sheet6"].size(), 13u);
  EXPECT_EQ(j["sheet7"], json({{"m_bSREDetail", true}, {"m_bSREunderpaint", false}}));
  EXPECT_EQ(j["tensor"].size(), 66u);
  EXPECT_EQ(j["tensor"]["m_nSwirlRadius"], 31);
  EXPECT_EQ(j["ink"].size(), 43u);
  EXPECT_EQ(j["ink"]["m_nSkyPalHue"], 45);
  EXPECT_FALSE(j.contains("pellix_randomizer"));
}

TEST(PresetJson, EngineFlagsAndOptionalMembers) {
  struct Case {
    const char* what;
    std::function<void(StyleSettingsFields&)> set;
    int flags;
  } cases[] = {
      {"nothing", [](StyleSettingsFields&) {}, 0},
      {"sweep wins over follow", [](StyleSettingsFields& s) { s.m_brushEngine.m_bSweepEnable = 1; }, 3},
      {"follow alone", [](StyleSettingsFields& s) { s.m_brushEngine.m_bTensorUse = 1; }, 1},
      {"pellix palette", [](StyleSettingsFields& s) { s.m_sPellixRandomizer = "warm.pellix"; }, 4},
      {"sky at strength 0", [](StyleSettingsFields& s) { s.m_advSwitches.m_bSky = 1, s.m_advSwitches.m_nSkyStrength = 0; }, 0},
      {"edge off at 50", [](StyleSettingsFields& s) { s.m_advSwitches.m_bEdgeOn = 0, s.m_advSwitches.m_nEdgeStrength = 50; }, 0},
      {"lines on", [](StyleSettingsFields& s) { s.m_advSwitches.m_bLineOn = 1, s.m_advSwitches.m_nLineStrength = 20; }, 8},
  };
  for (const Case& c : cases) {
    CStyleTemplate t;
    t.m_settings.m_style.m_advSwitches.m_bEdgeOn = 0;
    t.m_settings.m_style.m_advSwitches.m_bLineOn = 0;
    t.m_settings.m_style.m_advSwitches.m_bSky = 0;
    c.set(t.m_settings.m_style);
    const json j = BuildPresetJson(t, "v.003", true, "");
    EXPECT_EQ(j["engine"]["flags"], c.flags) << c.what;
    EXPECT_EQ(j["engine"]["follow"], (c.flags & 1) != 0) << c.what;
    EXPECT_EQ(j["engine"]["curved_sweep"], (c.flags & 2) != 0) << c.what;
    EXPECT_EQ(j["engine"]["pellix"], (c.flags & 4) != 0) << c.what;
    EXPECT_EQ(j["engine"]["ink"], (c.flags & 8) != 0) << c.what;
    EXPECT_EQ(j.contains("pellix_randomizer"), (c.flags & 4) != 0) << c.what;
    // A variation save names itself so, the description possibly empty.
    EXPECT_EQ(j["preset"]["is_variation"], true);
    EXPECT_EQ(j["preset"]["variation_description"], "");
  }
}

TEST(PresetJson, TextIsSortedIndentedUtf8WithoutFinalBreak) {
  CStyleTemplate t = Sample();
  t.m_settings.m_style.m_sLayerPreset = std::string("bad\xFF") + "name";  // not UTF-8
  const std::string text = PresetJsonText(BuildPresetJson(t, "Portrait.zef", false, ""));
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.rfind("{\n  \"app_version\": \"9.0.0\",", 0), 0u) << text.substr(0, 40);
  EXPECT_NE(text.back(), '\n');
  EXPECT_EQ(text.substr(text.size() - 2), "\n}");
  // "tensor" is the root's last member.
  EXPECT_GT(text.rfind("\n  \"tensor\": {"), text.rfind("\n  \"sheet7\": {"));
  EXPECT_NE(text.find("\"name\": \"Portrait \xC3\xA9t\xC3\xA9\""), std::string::npos);  // no \u escapes
  EXPECT_NE(text.find("bad\xEF\xBF\xBDname"), std::string::npos);  // the broken byte is U+FFFD
  EXPECT_NE(text.find("\"m_dShRadius\": 1.25,"), std::string::npos);
  EXPECT_NE(text.find("\"m_dValueMaskingCutOff\": 2.0,"), std::string::npos);
}

TEST(PresetJson, WrittenBesideTheSavedFileAndOverwritten) {
  const fs::path dir = test::ScratchDir("preset_json_write");
  CStyleTemplate t = Sample();
  std::string error;
  ASSERT_TRUE(WritePresetJson(t, dir / "Portrait.003", true, "Loose\nfewer strokes", dir, &error)) << error;
  json j;
  ASSERT_TRUE(ReadPresetJson(dir / "Portrait.003.json", &j, &error)) << error;
  EXPECT_EQ(j["preset"]["variation_description"], "Loose\nfewer strokes");
  // Every line ends in carriage return and line feed; no mark before the
  // first brace and no line break after the last.
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(dir / "Portrait.003.json", &bytes, &error));
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(bytes.front(), '{');
  EXPECT_EQ(bytes.back(), '}');
  size_t lf = 0, crlf = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      ++lf;
      crlf += i > 0 && bytes[i - 1] == '\r';
    }
  EXPECT_GT(lf, 100u);
  EXPECT_EQ(crlf, lf);
  EXPECT_NE(bytes.find("\"Loose\\nfewer strokes\""), std::string::npos);  // kept escaped inside the string
  t.m_settings.m_nObjectCount = 7;
  ASSERT_TRUE(WritePresetJson(t, dir / "Portrait.003", true, "", dir, &error));
  ASSERT_TRUE(ReadPresetJson(dir / "Portrait.003.json", &j, &error)) << error;
  EXPECT_EQ(j["brushes"]["objects"], 7);
  // An empty saved path writes nothing; a folder that is not there fails and says so.
  EXPECT_TRUE(WritePresetJson(t, "", true, "", dir, &error));
  EXPECT_FALSE(WritePresetJson(t, dir / "P.zef", false, "", dir / "missing" / "deeper", &error));
  EXPECT_FALSE(error.empty());
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST(PresetJson, DamagedOrHostileFilesAreRefusedWithAClearMessage) {
  const std::string good = PresetJsonText(BuildPresetJson(Sample(), "Portrait.zef", false, ""));
  auto edited = [&](const std::function<void(json&)>& f) {
    json j = json::parse(good);
    f(j);
    return j.dump();
  };
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"cut short", good.substr(0, good.size() / 2), "not complete JSON"},
      {"empty", "", "not complete JSON"},
      {"not JSON", "ZE3V7 \x01\x02", "not complete JSON"},
      {"an array", "[1, 2, 3]", "one JSON object"},
      {"no format", edited([](json& j) { j.erase("format_version"); }), "format_version"},
      {"format as text", edited([](json& j) { j["format_version"] = "1"; }), "format_version"},
      {"later format", edited([](json& j) { j["format_version"] = 2; }), "is not 1"},
      {"no sheet", edited([](json& j) { j.erase("sheet3"); }), "\"sheet3\" is missing"},
      {"sheet as array", edited([](json& j) { j["ink"] = json::array(); }), "\"ink\" is missing"},
      {"nine values", edited([](json& j) { j["sheet1"]["m_nFaithfullData"].erase(0); }), "ten values"},
      {"text in a record", edited([](json& j) { j["sheet2"]["m_nDryRevealVortrelValueData"][3] = "x"; }), "not an integer"},
      {"nested object", edited([](json& j) { j["tensor"]["m_nSwirlSeed"] = json::object({{"a", 1}}); }), "wrong kind"},
      {"no file name", edited([](json& j) { j["preset"].erase("file"); }), "preset.file"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "one JSON object"},
      {"oversized", std::string(2 << 20, ' ') + good, "larger"},
  };
  for (const Case& c : cases) {
    json out = json::object({{"untouched", true}});
    std::string error;
    EXPECT_FALSE(ParsePresetJson(c.text, &out, &error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(out, json::object({{"untouched", true}})) << c.what;  // nothing changed
  }
  // Through a file, the message names the file.
  const fs::path dir = test::ScratchDir("preset_json_hostile");
  ASSERT_TRUE(AtomicSave(dir / "cut.zef.json", std::string_view(good).substr(0, 100)));
  std::string error;
  EXPECT_FALSE(ReadPresetJson(dir / "cut.zef.json", nullptr, &error));
  EXPECT_NE(error.find("cut.zef.json"), std::string::npos) << error;
  EXPECT_FALSE(ReadPresetJson(dir / "absent.json", nullptr, &error));
  EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
}

TEST(FloatMatrix, ElementsLieRowByRowAndReleaseIsSafeTwice) {
  CFloatMatrix m(3, 2);
  EXPECT_EQ(m.GetWidth(), 3);
  EXPECT_EQ(m.GetHeight(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) m.At(x, y) = float(10 * y + x);
  EXPECT_EQ(m.GetData()[1 + 1 * 3], 11.0f);  // (x, y) at x + y * width
  EXPECT_EQ(m.GetData()[5], 12.0f);
  m.Release();
  EXPECT_EQ(m.GetData(), nullptr);
  m.Release();
  CFloatMatrix empty(0, 5);
  empty.Release();
  // A negative count is an impossible allocation.
  EXPECT_THROW(CFloatMatrix(-1, 4), std::bad_alloc);
  EXPECT_THROW(CFloatMatrix(4, -1), std::bad_alloc);
}

}  // namespace
}  // namespace wyl
