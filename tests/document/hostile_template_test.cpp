// Hostile templates made from a stock style: numbers that are not numbers,
// far outside their knobs' ranges, ranges upside down, a settings area of
// nothing but 0xFF and object sizes of 65535. Each is refused with a message
// that says which file, or brought inside its range, and a short painting of
// a small photo with it ends with bounded working values (the sanitizer
// build checks that nothing undefined happens on the way).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "content/generators/styles.h"
#include "document/wyl_doc.h"
#include "painting/knob_panel.h"
#include "painting/param_catalogue.h"
#include "platform/core/archive.h"
#include "templates/style_settings_record.h"
#include "templates/zef_container.h"
#include "tests/document/run_fixture.h"
#include "tests/support/test_data.h"
#include "tests/document/doc_status_code.h"
#include "tests/support/doc_host.h"

namespace wyl::test {
namespace {

namespace fs = std::filesystem;

// A stock style written into a scratch folder of its own.
fs::path WriteStockStyle(const std::string& name, const fs::path& folder) {
  const fs::path source = FixtureDir().parent_path().parent_path() / "content" / "styles" / (name + ".style");
  std::ifstream in(source);
  std::stringstream text;
  text << in.rdbuf();
  const gen::StyleDef def = gen::ParseStyleDef(text.str(), source.filename().string());
  gen::WriteStyle(def, folder);
  return folder / (def.name + ".zef");
}

// The generator's changes to the written template. Each returns false when
// the file it changes could not be changed (a failure of the test itself).
bool EditPanel(const fs::path& zef, const std::function<void(CKnobPanel&)>& edit) {
  fs::path pnl = zef;
  pnl.replace_extension(".pnl");
  CKnobPanel panel;
  if (fs::exists(pnl) && !panel.LoadFile(pnl)) return false;
  edit(panel);
  return panel.SaveFile(pnl) != 0;
}

// Adds (or replaces) a panel element with the key, its range and value.
void PutKnob(CKnobPanel& p, const std::string& key, float min, float max, float value) {
  CKnobItem* it = p.FindByKey(key);
  if (!it) it = p.GetItem(p.AddParam(key, key, key, 0, 1, static_cast<int>(KnobType::Slider), 0, 0, 0));
  it->m_fMin = min;
  it->m_fMax = max;
  it->m_fValue = value;
}

bool EditContainer(const fs::path& zef, const std::function<void(ZefContainer&)>& edit) {
  ZefContainer c;
  if (!LoadZefContainer(zef, &c)) return false;
  edit(c);
  return SaveZefContainer(zef, c);
}

bool EditRecord(const fs::path& zef, const std::function<void(StyleSettingsFields&)>& edit) {
  const fs::path ze3 = CompanionPath(zef, "ze3");
  StyleSettingsFields f;
  {
    std::optional<Archive> ar = Archive::OpenForLoading(ze3);
    if (!ar) return false;
    LoadStyleSettings(*ar, f);
  }
  edit(f);
  Archive out = Archive::ForStoring();
  StoreStyleSettings(out, f);
  return out.SaveToFile(ze3);
}

// Every integer of the record named by a catalogue key set to v.
void SetEveryKeyedInt(StyleSettingsFields& f, int32_t v) {
  for (const ParamCatalogueEntry& e : ParamCatalogueTable())
    if (e.kind == ParamCatalogueEntry::kParam)
      if (int32_t* p = StyleIntField(f, e.key)) *p = v;
}

struct HostileCase {
  const char* name;
  std::function<bool(const fs::path&)> make;
  // A part of the message the refusal gives ("" when the case is clamped).
  const char* refusal;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

const HostileCase kCases[] = {
    {"panel value not a number",
     [](const fs::path& z) { return EditPanel(z, [](CKnobPanel& p) { PutKnob(p, "m_nTensorMapSize", 50, 1500, kNaN); }); },
     "knob panel file is damaged"},
    {"panel range not a number",
     [](const fs::path& z) { return EditPanel(z, [](CKnobPanel& p) { PutKnob(p, "m_nRegularization", kNaN, 40, 4); }); },
     "knob panel file is damaged"},
    {"panel values -1e9 and a tensor map of 1e8",
     [](const fs::path& z) {
       return EditPanel(z, [](CKnobPanel& p) {
         PutKnob(p, "m_nTensorMapSize", -1e9f, 1e9f, 1e8f);
         PutKnob(p, "m_bTensorUse", 0, 1, 1);
         PutKnob(p, "m_nRegularization", -1e9f, 1e9f, -1e9f);
         PutKnob(p, "m_nSweepFieldSmooth", -1e9f, 1e9f, 1e9f);
         PutKnob(p, "m_nNumStrokes", -1e9f, 1e9f, -1e9f);
         PutKnob(p, "m_nOpacityMin", -1e9f, 1e9f, 1e9f);
       });
     },
     ""},
    {"panel ranges upside down",
     [](const fs::path& z) {
       return EditPanel(z, [](CKnobPanel& p) {
         PutKnob(p, "m_nMinZoom", 1000, 50, 65535);
         PutKnob(p, "m_nMaxZoom", 1000, 50, -65535);
         PutKnob(p, "m_nDetails", 7, 1, 100);
       });
     },
     ""},
    {"settings area all 0xFF",
     [](const fs::path& z) {
       return EditContainer(z, [](ZefContainer& c) { std::fill(c.settings.begin(), c.settings.end(), 0xFF); });
     },
     ""},
    {"object sizes 65535/65535",
     [](const fs::path& z) { return EditContainer(z, [](ZefContainer& c) { c.minSize = c.maxSize = 65535; }); }, ""},
    {"object sizes minimum above maximum",
     [](const fs::path& z) {
       return EditContainer(z, [](ZefContainer& c) {
         c.minSize = 1000;
         c.maxSize = 50;
       });
     },
     ""},
    {"record integers at their largest",
     [](const fs::path& z) {
       return EditRecord(z, [](StyleSettingsFields& f) {
         SetEveryKeyedInt(f, std::numeric_limits<int32_t>::max());
         f.m_brushEngine.m_nTensorMapSize = 100000000;
       });
     },
     ""},
    {"record integers at their smallest",
     [](const fs::path& z) {
       return EditRecord(z, [](StyleSettingsFields& f) { SetEveryKeyedInt(f, std::numeric_limits<int32_t>::min()); });
     },
     ""},
    {"record number not a number",
     [](const fs::path& z) {
       return EditRecord(z, [](StyleSettingsFields& f) { f.m_dValueMaskingCutOff = std::nan(""); });
     },
     "is damaged and was not read"},
};

// The working values a run takes from a template, each inside what its knob allows.
void ExpectBoundedWorkingValues(const CWYLDoc& d, const PainterSettings& a) {
  auto inCatalogue = [](const char* key, int32_t v) {
    const ParamCatalogueEntry* e = FindCatalogueEntry(key);
    ASSERT_NE(e, nullptr) << key;
    EXPECT_GE(v, std::min(0.0, e->min)) << key;
    EXPECT_LE(v, e->max) << key;
  };
  inCatalogue("m_nTensorMapSize", d.m_brushEngine.m_nTensorMapSize);
  inCatalogue("m_nRegularization", d.m_brushEngine.m_nRegularization);
  inCatalogue("m_nSweepFieldSmooth", d.m_brushEngine.m_nSweepFieldSmooth);
  inCatalogue("m_nPauseDetailStrokes", d.m_nPauseDetailStrokes);
  inCatalogue("m_nOpacityMin", d.m_nOpacityMin);
  inCatalogue("m_nOpacityMax", d.m_nOpacityMax);
  inCatalogue("m_nNumStrokes", a.m_nNumStrokes);
  inCatalogue("m_nMinZoom", a.m_nMinZoom);
  inCatalogue("m_nMaxZoom", a.m_nMaxZoom);
  inCatalogue("m_nDetails", a.m_nDetails);
  EXPECT_LE(a.m_nMinZoom, a.m_nMaxZoom);
}

bool HasMessage(WorkerRecorder& r, const std::string& part) {
  for (const std::string& m : r.Messages())
    if (m.find(part) != std::string::npos) return true;
  return false;
}

class HostileTemplate : public ::testing::TestWithParam<int> {};

TEST_P(HostileTemplate, IsRefusedOrBoundedAndPaintsASmallPhoto) {
  const HostileCase& c = kCases[GetParam()];
  SCOPED_TRACE(c.name);
  const fs::path folder = ScratchDir("hostile-template-" + std::to_string(GetParam()));
  const fs::path zef = WriteStockStyle("ClassicOil", folder);
  ASSERT_TRUE(c.make(zef)) << "the generator could not change the template";

  PainterSettings settings;
  WorkerRecorder recorder;
  CWYLDoc doc;
  doc.SetPainterSettings(&settings);
  test::UseReporter(doc, recorder);
  std::string error;
  if (!StatusCode(doc.SelectTemplateForRun(zef, 0), &error)) {
    // Refused as a whole: the message names the damaged file.
    ASSERT_NE(*c.refusal, '\0') << error;
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_NE(error.find(CompanionPath(zef, "ze3").string()), std::string::npos) << error;
    return;
  }
  ExpectBoundedWorkingValues(doc, settings);

  // A short run on a small photo: the template's values as the run takes
  // them, with few strokes.
  ASSERT_TRUE(doc.LoadInput(TestDataFile("photos/coffee.png")));
  settings.m_nNumStrokes = 500;
  settings.m_nResolution = 0;
  settings.m_nPaletteIndex = 100;
  ASSERT_TRUE(StatusCode(doc.StartPainting(), &error)) << error;
  const bool ended = doc.PaintThread().WaitForEnd(300000 * kSlowFactor);
  if (!ended) doc.StopPainting(kStopGraceMs);
  ASSERT_TRUE(ended) << "the run did not end";
  ExpectBoundedWorkingValues(doc, settings);
  if (*c.refusal) {
    EXPECT_TRUE(HasMessage(recorder, c.refusal)) << "no message says the file was refused";
  }
  const CISImageEx& out = doc.PaintRun().RunInput();
  EXPECT_TRUE(out.HasImage());
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileTemplate, ::testing::Range(0, static_cast<int>(std::size(kCases))));

// The template's knob panel is looked up through the overlay, the user's
// copy first (the knob pane saves it there for a stock template), else the
// one beside the template.
TEST(TemplatePanel, TheUsersCopyWinsOverTheOneBesideTheTemplate) {
  const fs::path folder = ScratchDir("panel-overlay");
  const fs::path zef = WriteStockStyle("ClassicOil", folder / "stock");
  ASSERT_TRUE(EditPanel(zef, [](CKnobPanel& p) { PutKnob(p, "PanelProbeKey", 0, 100, 10); }));
  const fs::path userZef = folder / "user" / "Classic Oil.zef";
  fs::create_directories(userZef.parent_path());
  ASSERT_TRUE(EditPanel(userZef, [](CKnobPanel& p) { PutKnob(p, "PanelProbeKey", 0, 100, 70); }));
  for (const bool userCopy : {false, true}) {
    PainterSettings settings;
    CWYLDoc doc;
    doc.SetPainterSettings(&settings);
    if (userCopy)
      test::HostOf(doc).resolveTemplatePath = [&](const fs::path& p) {
        return p.filename() == "Classic Oil.pnl" ? userZef.parent_path() / p.filename() : fs::path();
      };
    std::string error;
    ASSERT_TRUE(StatusCode(doc.SelectTemplateForRun(zef, 0), &error)) << error;
    const CKnobItem* probe = doc.m_knobPanel.FindByKey("PanelProbeKey");
    ASSERT_NE(probe, nullptr) << userCopy;
    EXPECT_FLOAT_EQ(probe->m_fValue, userCopy ? 70.0f : 10.0f);
  }
}

// A painter value a style's panel sets is the style's while it is chosen:
// choosing another style gives it back the value it had before (Watercolour's
// real canvas must not stay on for Pencil Sketch, whose panel leaves it at
// the default), while a value the user changed in between is the user's.
TEST(TemplatePanel, AStylesPanelValuesLeaveWithItUnlessTheUserChangedThem) {
  const fs::path folder = ScratchDir("panel-leave");
  const fs::path watercolour = WriteStockStyle("Watercolour", folder);
  const fs::path pencil = WriteStockStyle("PencilSketch", folder);
  // Pencil Sketch without a quality of its own (the catalogue's default).
  ASSERT_TRUE(EditPanel(pencil, [](CKnobPanel& p) { PutKnob(p, "m_nQuality", 1, 7, 1); }));
  PainterSettings settings;
  settings.m_bRealCanvas = 0;
  settings.m_nQuality = 3;
  CWYLDoc doc;
  doc.SetPainterSettings(&settings);
  auto choose = [&](const fs::path& zef, int variation) {
    std::string error;
    return StatusCode(doc.SelectTemplateForRun(zef, variation), &error);
  };
  ASSERT_TRUE(choose(watercolour, 0));
  EXPECT_EQ(settings.m_bRealCanvas, 1);
  EXPECT_EQ(settings.m_nQuality, 4);
  // Again, and a variation: the values before the style are still known.
  ASSERT_TRUE(choose(watercolour, 0));
  ASSERT_TRUE(choose(watercolour, 1));
  EXPECT_EQ(settings.m_nQuality, 4);
  ASSERT_TRUE(choose(pencil, 0));
  EXPECT_EQ(settings.m_bRealCanvas, 0);
  EXPECT_EQ(settings.m_nQuality, 3);

  ASSERT_TRUE(choose(watercolour, 0));
  settings.m_nQuality = 6;  // the user's own
  ASSERT_TRUE(choose(pencil, 0));
  EXPECT_EQ(settings.m_nQuality, 6);
  EXPECT_EQ(settings.m_bRealCanvas, 0);

  // A template that cannot be chosen leaves the chosen style's values alone.
  ASSERT_TRUE(choose(watercolour, 0));
  EXPECT_FALSE(choose(folder / "missing.zef", 0));
  EXPECT_EQ(settings.m_bRealCanvas, 1);
  ASSERT_TRUE(choose(pencil, 0));
  EXPECT_EQ(settings.m_bRealCanvas, 0);
}

// The bounds change nothing of a sound template: every stock style reads
// back with the values its definition gave (the writer refuses values
// outside the catalogue), and a default record is already inside them.
TEST(TemplateBounds, StockStylesAndDefaultsAreInsideTheirRanges) {
  StyleSettingsFields defaults;
  EXPECT_EQ(BoundStyleSettings(defaults), 0);
  const fs::path styles = FixtureDir().parent_path().parent_path() / "content" / "styles";
  for (const auto& entry : fs::directory_iterator(styles)) {
    if (entry.path().extension() != ".style") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const fs::path zef = WriteStockStyle(name, ScratchDir("stock-bounds-" + name));
    StyleSettingsFields f;
    std::optional<Archive> ar = Archive::OpenForLoading(CompanionPath(zef, "ze3"));
    ASSERT_TRUE(ar.has_value());
    LoadStyleSettings(*ar, f);
    StyleSettingsFields again = f;
    EXPECT_EQ(BoundStyleSettings(again), 0);
    fs::path pnl = zef;
    pnl.replace_extension(".pnl");
    if (!fs::exists(pnl)) continue;
    // The panel reads back with every element as the writer stored it.
    std::optional<Archive> raw = Archive::OpenForLoading(pnl);
    ASSERT_TRUE(raw.has_value());
    CKnobPanel panel;
    ASSERT_EQ(panel.LoadFile(pnl), 1);
    Archive stored = Archive::ForStoring();
    panel.Store(stored);
    const auto a = stored.GetBytes();
    const auto b = raw->GetBytes();
    EXPECT_TRUE(a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()));
  }
}

}  // namespace
}  // namespace wyl::test
