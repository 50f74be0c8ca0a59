// The settings flow of the document: application and template values into
// the catalogue and the knob panel, the load cache, variations written from
// the knob panel, and knob values back into the application settings.
#include <gtest/gtest.h>

#include <fstream>

#include "document/settings/settings_keys.h"
#include "document/wyl_doc.h"
#include "platform/core/archive.h"
#include "tests/support/test_data.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes a template "<dir>/Oil.zef" with a version-21 container and its
// ".ze3" companion made from `style`.
fs::path MakeTemplate(const fs::path& dir, const StyleSettingsFields& style, uint8_t bgFlag = 1) {
  std::vector<uint8_t> c = {'Z', 'E', 'F', '2', '1', 0, 0, 0, 0, 4, 100, 0, 200, 0, 0};
  std::vector<uint8_t> block(1600, 0);
  block[15] = 21;  // nArtsyOffset
  block[81] = bgFlag;
  block[83] = 1;
  block[84] = 2;
  block[85] = 3;
  c.insert(c.end(), block.begin(), block.end());
  for (int i = 0; i < 8; ++i) c.push_back(0);
  c.push_back(0);
  WriteBytes(dir / "Oil.zef", c);
  Archive a = Archive::ForStoring();
  StoreStyleSettings(a, style);
  WriteBytes(dir / "Oil.ze3", a.TakeBuffer());
  return dir / "Oil.zef";
}

TEST(SettingsKeys, EveryKeyResolvesInTheCatalogueAndTheTemplateModel) {
  CWYLDoc doc;
  CMakeZefModel m;
  EXPECT_EQ(ApplicationSettingKeys().size(), 17u);
  EXPECT_EQ(TemplateSettingKeys().size(), 139u);
  EXPECT_EQ(VariationApplicationKeys().size(), 12u);
  for (const auto& k : TemplateSettingKeys()) {
    EXPECT_TRUE(doc.m_paramCatalogue.HasKey(k.key)) << k.key;
    bool resolves = m.IntField(k.key) || m.EffectSlot(k.key) || k.form == SettingForm::Double ||
                    k.form == SettingForm::Stretch || k.form == SettingForm::Colour ||
                    k.form == SettingForm::Palette;
    EXPECT_TRUE(resolves) << k.key;
  }
  for (const auto& k : VariationApplicationKeys()) EXPECT_NE(m.IntField(k.key), nullptr) << k.key;
  for (const auto& k : ApplicationSettingKeys()) EXPECT_TRUE(doc.m_paramCatalogue.HasKey(k.key)) << k.key;
}

TEST(LoadKnobValues, StretchPercentFromTheTemplateMultiplier) {
  auto dir = test::ScratchDir("doc_stretch");
  struct Case { double factor; float percent; } cases[] = {
      {2.0, 100}, {1.0, 0}, {0.5, -100}, {4.0, 300}, {0.25, -300},
      // -99900 by the conversion, held at the knob's end.
      {0.0005, -300}, {8.0, 300}};
  for (const auto& c : cases) {
    StyleSettingsFields s;
    s.m_hueStretch.m_dFactor = c.factor;
    CWYLDoc doc;
    doc.App().m_sTemplatePath = MakeTemplate(dir, s);
    ASSERT_TRUE(doc.LoadKnobValues());
    EXPECT_EQ(doc.m_paramCatalogue.GetValueOr("m_dStretchHue", 1e9), c.percent) << c.factor;
  }
}

TEST(LoadKnobValues, TemplateAndApplicationValuesReachBothLists) {
  auto dir = test::ScratchDir("doc_load");
  StyleSettingsFields s;
  s.m_nOpacityMin = 33;
  s.m_dValueMaskingCutOff = 1.75;
  s.m_sAddonDetail = "detail.vfx";
  s.m_nAdditionalDetail = 150;
  s.m_slots[kSlotAddonDetail].words[0] = 7;
  s.m_slots[kSlotAddonDetail].words[5] = 55;
  s.m_sPellixRandomizer = "warm.pellix";
  CWYLDoc doc;
  doc.App().m_sTemplatePath = MakeTemplate(dir, s, 0);
  doc.App().m_nQuality = 6;
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_nOpacityMin"), 0, 0);
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_nQuality"), 0, 0);
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_sAddonDetail"), 0, 0);
  ASSERT_TRUE(doc.LoadKnobValues());
  const CKnobPanel& cat = doc.m_paramCatalogue;
  EXPECT_EQ(cat.GetValueOr("m_nOpacityMin", 0), 33);
  EXPECT_FLOAT_EQ(static_cast<float>(cat.GetValueOr("m_dValueMaskingCutOff", 0)), 1.75f);
  EXPECT_EQ(cat.GetValueOr("nArtsyOffset", 0), 21);
  EXPECT_EQ(cat.FindByKey("cBGColor")->m_crFore, RGB(1, 2, 3));
  EXPECT_EQ(cat.FindByKey("cBGColor")->m_fValue, 0.0f);  // bBGColor is 0
  const CKnobItem* fx = cat.FindByKey("m_sAddonDetail");
  EXPECT_EQ(fx->m_sChoice, "detail.vfx");
  EXPECT_EQ(fx->m_slot.words[0], 150);  // the main value of the linked key
  EXPECT_EQ(fx->m_slot.words[5], 55);
  EXPECT_EQ(cat.FindByKey("m_sPellixRandomizer")->m_sChoice, "warm.pellix");
  EXPECT_EQ(doc.m_knobPanel.IsActive(), 1);
  EXPECT_EQ(doc.m_knobPanel.GetValueOr("m_nOpacityMin", 0), 33);
  EXPECT_EQ(doc.m_knobPanel.GetValueOr("m_nQuality", 0), 6);
  EXPECT_EQ(doc.m_knobPanel.FindByKey("m_sAddonDetail")->m_sChoice, "detail.vfx");
}

TEST(LoadKnobValues, SecondLoadOfTheSamePresetRefreshesOnlyTheApplicationKeys) {
  auto dir = test::ScratchDir("doc_cache");
  CWYLDoc doc;
  doc.App().m_sTemplatePath = MakeTemplate(dir, StyleSettingsFields());
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_nOpacityMin"), 0, 0);
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_nNumStrokes"), 0, 0);
  ASSERT_TRUE(doc.LoadKnobValues());
  doc.m_knobPanel.SetValue("m_nOpacityMin", 12);  // the user's drag
  doc.App().m_nNumStrokes = 7777;
  ASSERT_TRUE(doc.LoadKnobValues());
  EXPECT_EQ(doc.m_knobPanel.GetValueOr("m_nOpacityMin", 0), 12);
  EXPECT_EQ(doc.m_knobPanel.GetValueOr("m_nNumStrokes", 0), 7777);
  doc.m_sKnobCacheTemplate.clear();  // what the template editor commands do
  ASSERT_TRUE(doc.LoadKnobValues());
  EXPECT_EQ(doc.m_knobPanel.GetValueOr("m_nOpacityMin", 0), 255);
}

TEST(LoadKnobValues, DamagedTemplateIsRefusedAndNotCached) {
  auto dir = test::ScratchDir("doc_damaged");
  StyleSettingsFields s;
  s.m_nOpacityMin = 40;
  CWYLDoc doc;
  doc.App().m_sTemplatePath = MakeTemplate(dir, s);
  ASSERT_TRUE(doc.LoadKnobValues());
  std::ifstream in(dir / "Oil.ze3", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  StyleSettingsFields other;
  other.m_nOpacityMin = 90;
  MakeTemplate(dir, other);
  // Cut the companion in the middle of its record.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 200);
  WriteBytes(dir / "Oil.ze3", cut);
  doc.m_sKnobCacheTemplate.clear();
  std::string err;
  EXPECT_FALSE(StatusCode(doc.LoadKnobValues(), &err));
  EXPECT_NE(err.find("damaged"), std::string::npos) << err;
  EXPECT_EQ(doc.m_paramCatalogue.GetValueOr("m_nOpacityMin", 0), 40);
  EXPECT_TRUE(doc.m_sKnobCacheTemplate.empty());
}

TEST(CreateVariationFromKnobs, WritesTheTemplateWithTheKnobbedKeysReplaced) {
  auto dir = test::ScratchDir("doc_variation");
  StyleSettingsFields s;
  s.m_nOpacityMin = 40;
  s.m_nOpacityMax = 200;
  s.m_hueStretch.m_dFactor = 1.0;
  s.m_sFaithfullVEVEV = "fi.vfx";
  s.m_slots[kSlotFaithfull].words[0] = 10;
  CWYLDoc doc;
  doc.App().m_sTemplatePath = MakeTemplate(dir, s);
  std::vector<std::string> messages;
  test::HostOf(doc).messageBox = [&](const std::string& t) { messages.push_back(t); };
  test::HostOf(doc).saveVariationDialog = [&](const fs::path&, const std::string& help, std::string& name,
                                       std::string& desc) {
    EXPECT_EQ(help, "variations2.htm");
    EXPECT_EQ(desc, "Oil");
    name = "Oil.007";
    desc = "Line 1\nLine 2";
    return true;
  };
  test::HostOf(doc).userTemplateFilePath = [&](const std::string& n) { return dir / "user" / n; };
  fs::create_directories(dir / "user");
  std::vector<std::string> opened;
  test::HostOf(doc).openPresetInPainter = [&](const std::string& f) { opened.push_back(f); };

  // No items, then only a label: nothing is written.
  doc.CreateVariationFromKnobs();
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("LABEL"), 0, 0);
  doc.CreateVariationFromKnobs();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("No parameters to save", 0), 0u);

  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_nOpacityMin"), 0, 0);
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_nOpacityMax"), 0, 0);
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_dStretchHue"), 0, 0);
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_sFaithfullVEVEV"), 0, 0);
  doc.m_knobPanel.SetValue("m_nOpacityMin", 77.9);
  doc.m_knobPanel.SetValue("m_nOpacityMax", 5);
  doc.m_knobPanel.FindByKey("m_nOpacityMax")->m_bBypassed = 1;  // keeps the template's value
  doc.m_knobPanel.SetValue("m_dStretchHue", 50.7);
  VEVevEffectSlot slot;
  slot.words[0] = 123;
  doc.m_knobPanel.SetValueVEVEV("m_sFaithfullVEVEV", "other.vfx", &slot, 123);
  doc.CreateVariationFromKnobs();
  ASSERT_TRUE(fs::exists(dir / "user" / "Oil.007"));
  EXPECT_EQ(opened, std::vector<std::string>{"Oil.007"});

  CMakeZefModel back;
  ASSERT_TRUE(back.LoadTemplateSettings(doc.App().m_sTemplatePath, dir / "user" / "Oil.007"));
  EXPECT_EQ(back.m_style.m_nOpacityMin, 77);
  EXPECT_EQ(back.m_style.m_nOpacityMax, 200);
  EXPECT_DOUBLE_EQ(back.m_style.m_hueStretch.m_dFactor, 1.5);
  EXPECT_EQ(back.m_style.m_sFaithfullVEVEV, "other.vfx");
  // No m_nDynamic knob: the main value comes from the effect item's slot.
  EXPECT_EQ(back.m_style.m_nFaithfull, 123);
  EXPECT_EQ(back.m_sVariationDescription, "Line 1\nLine 2");
  EXPECT_EQ(back.m_sVariationNumber, "007");
}

TEST(CreateVariationFromKnobs, CopiesTheCurrentLayerAndOutlinePartsBesideTheNewVariation) {
  auto dir = test::ScratchDir("doc_variation_parts");
  CWYLDoc doc;
  doc.App().m_sTemplatePath = MakeTemplate(dir, StyleSettingsFields());
  WriteBytes(dir / "Oil.000.lyr", {1, 2, 3});  // no current variation: number 000
  WriteBytes(dir / "Oil.000.oln", {4, 5});
  fs::create_directories(dir / "user");
  test::HostOf(doc).saveVariationDialog = [](const fs::path&, const std::string&, std::string& name,
                                      std::string&) {
    name = "Oil.021";
    return true;
  };
  test::HostOf(doc).userTemplateFilePath = [&](const std::string& n) { return dir / "user" / n; };
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_nOpacityMin"), 0, 0);
  doc.CreateVariationFromKnobs();
  EXPECT_TRUE(fs::exists(dir / "user" / "Oil.021"));
  EXPECT_EQ(fs::file_size(dir / "user" / "Oil.021.lyr"), 3u);
  EXPECT_EQ(fs::file_size(dir / "user" / "Oil.021.oln"), 2u);
  EXPECT_FALSE(fs::exists(dir / "Oil.021.lyr"));  // the template's folder is left alone
}

TEST(CreateVariationFromKnobs, FailedSaveStopsBeforeCopiesAndOpening) {
  auto dir = test::ScratchDir("doc_variation_fail");
  CWYLDoc doc;
  doc.App().m_sTemplatePath = MakeTemplate(dir, StyleSettingsFields());
  std::vector<std::string> messages, opened;
  test::HostOf(doc).messageBox = [&](const std::string& t) { messages.push_back(t); };
  test::HostOf(doc).saveVariationDialog = [](const fs::path&, const std::string&, std::string& name,
                                      std::string&) {
    name = "Oil.008";
    return true;
  };
  test::HostOf(doc).userTemplateFilePath = [&](const std::string& n) { return dir / "missing" / "folder" / n; };
  test::HostOf(doc).openPresetInPainter = [&](const std::string& f) { opened.push_back(f); };
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_nOpacityMin"), 0, 0);
  doc.CreateVariationFromKnobs();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Error\nCannot create file (Permissions?):\n", 0), 0u);
  EXPECT_TRUE(opened.empty());
}

TEST(ApplyKnobPanelToSettings, CopiesOnlyTheKeysThePanelHolds) {
  CWYLDoc doc;
  doc.App().m_nOutline = 3;
  doc.App().m_nNumStrokes = 1;
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_nNumStrokes"), 0, 0);
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("m_bBorder"), 0, 0);
  doc.m_knobPanel.AddItemCopy(doc.m_paramCatalogue.FindByKey("cBGColor"), 0, 0);
  doc.m_knobPanel.SetValue("m_nNumStrokes", 4321.7);
  doc.m_knobPanel.SetValue("m_bBorder", 1);
  doc.m_paramCatalogue.RemoveAll();  // neither list holds bBGColor now
  doc.ApplyKnobPanelToSettings(-1);
  EXPECT_EQ(doc.App().m_nNumStrokes, 4321);
  EXPECT_EQ(doc.App().m_bBorder, 1);
  EXPECT_EQ(doc.App().m_nOutline, 3);
  EXPECT_EQ(doc.m_knobPanel.FindByKey("cBGColor")->m_fValue, 1.0f);
}

}  // namespace
}  // namespace wyl
