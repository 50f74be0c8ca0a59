// The template editor's page tables: every control edits a value, the
// enabling rules of the sheets, the slot captions and Reset Data.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "templates/style_template.h"
#include "templates/template_editor_fields.h"

namespace wyl {
namespace {

const EditorPage& PageOf(int templateId) {
  for (const EditorPage& p : TemplateEditorSheets())
    if (p.templateId == templateId) return p;
  ADD_FAILURE() << templateId;
  return TemplateEditorSheets().front();
}

TEST(TemplateEditorFields, EveryValueControlReachesItsOwnValueAndIdsAreUnique) {
  CStyleTemplate t;
  for (const EditorPage& page : TemplateEditorSheets()) {
    std::set<int> ids;
    for (const auto& s : page.sections)
      for (const auto& f : s.fields) {
        if (f.id > 0) {
          EXPECT_TRUE(ids.insert(f.id).second) << page.caption << " " << f.id;
        }
        const EditorValueRef v = f.ref(t);
        const bool holds = v.i || v.f || v.d || v.s;
        const bool command = f.kind == EditorFieldKind::kButton || f.kind == EditorFieldKind::kLabel ||
                             f.kind == EditorFieldKind::kStatus || f.kind == EditorFieldKind::kGrid;
        EXPECT_EQ(holds, !command) << page.caption << " " << f.id;
        if (f.kind == EditorFieldKind::kEffectSlot) {
          EXPECT_NE(FindEditorField(page, f.mainId), nullptr) << page.caption << " " << f.id;
          EXPECT_GE(f.slotIndex, 0);
        }
      }
  }
}

TEST(TemplateEditorFields, EnablingRulesOfTheSheets) {
  using Setup = std::function<void(CStyleTemplate&)>;
  struct Case {
    const char* what;
    int page, id;
    Setup setup;
    bool enabled;
  } cases[] = {
      {"segmentation column closed", 269, 1226, [](CStyleTemplate&) {}, false},
      {"segmentation column open", 269, 1226, [](CStyleTemplate& t) { t.m_settings.m_bSegmentation = 1; }, true},
      {"simplify column", 269, 1227, [](CStyleTemplate& t) { t.m_settings.m_bSegmentation = 1; }, false},
      {"DR/Vortrel only for method 2", 269, 1004, [](CStyleTemplate& t) { t.m_settings.m_style.m_nDryRevealVortrel = 3; }, false},
      {"plain dry reveal values below method 3", 269, 1228,
       [](CStyleTemplate& t) { t.m_settings.m_style.m_nDryRevealVortrel = 3; }, false},
      {"portrait column closed by the exclusion mask", 269, 1218,
       [](CStyleTemplate& t) { t.m_settings.m_style.m_bMakeDryRevealMask = 1; }, false},
      {"portrait column opened by P.Mask", 269, 1218,
       [](CStyleTemplate& t) { t.m_settings.m_style.m_bMakeDryRevealMask = t.m_settings.m_style.m_bMakePortraitMask = 1; }, true},
      {"dry reveal only: border", 269, 1232, [](CStyleTemplate& t) { t.m_settings.m_nTemplateType = 7; }, false},
      {"dry reveal only: opacity stays", 269, 1223, [](CStyleTemplate& t) { t.m_settings.m_nTemplateType = 7; }, true},
      {"source 4 closes the mode", 281, 1012, [](CStyleTemplate& t) { t.m_settings.m_style.m_nVrelInsDetailSource = 4; }, false},
      {"after dry reveal never closes", 281, 1281, [](CStyleTemplate& t) { t.m_settings.m_nTemplateType = 7; }, true},
      {"colour values follow their switch", 294, 1003, [](CStyleTemplate&) {}, false},
      {"equalize with keep intensity", 306, 1021, [](CStyleTemplate&) {}, false},
      {"art tone modes need an artwork", 306, 1042, [](CStyleTemplate&) {}, false},
      {"follow off closes the setup", 332, 1009, [](CStyleTemplate&) {}, false},
      {"detail angle needs Angle and Detail Threshold", 332, 1400,
       [](CStyleTemplate& t) {
         auto& b = t.m_settings.m_style.m_brushEngine;
         b.m_bTensorUse = 1, b.m_bDetailCycleOverride = 1, b.m_nTensorThreshType = 1;
       }, true},
      {"detail angle with Vortex Engine", 332, 1400,
       [](CStyleTemplate& t) {
         auto& b = t.m_settings.m_style.m_brushEngine;
         b.m_bTensorUse = 1, b.m_bDetailCycleOverride = 1, b.m_nTensorThreshType = 2;
       }, false},
      {"sweep precision needs its scoring", 332, 1436,
       [](CStyleTemplate& t) {
         auto& b = t.m_settings.m_style.m_brushEngine;
         b.m_bTensorUse = 1, b.m_bSweepEnable = 1;
       }, false},
      {"boost colour with colour ink", 354, 1504,
       [](CStyleTemplate& t) { auto& a = t.m_settings.m_style.m_advSwitches; a.m_bLineOn = 1, a.m_nLineInk = 2; }, true},
      {"boost colour with both layers off", 354, 1504,
       [](CStyleTemplate& t) { auto& a = t.m_settings.m_style.m_advSwitches; a.m_bLineOn = 0, a.m_nLineInk = 2, a.m_nEdgeInk = 2; }, false},
      {"sketch values need the edge layer too", 354, 1511,
       [](CStyleTemplate& t) { t.m_settings.m_style.m_advSwitches.m_bEdgeSketch = 1; }, false},
      {"timing with the sky alone", 354, 1491, [](CStyleTemplate& t) { t.m_settings.m_style.m_advSwitches.m_bSky = 1; }, true},
  };
  for (const Case& c : cases) {
    CStyleTemplate t;
    c.setup(t);
    EXPECT_EQ(IsEditorControlEnabled(t, c.page, c.id), c.enabled) << c.what;
  }
}

TEST(TemplateEditorFields, SlotCaptionsAndSearchWordsFollowTheMethod) {
  CStyleTemplate t;
  const EditorField* main = FindEditorField(PageOf(269), 1280);
  ASSERT_NE(main, nullptr);
  t.m_settings.m_style.m_sDryRevealVEVEV = "C:\\fx\\soft_glow.vevev";
  t.m_settings.m_style.m_nDryRevealVortrel = 1;
  EXPECT_EQ(EditorSlotLook(t, 269, *main).caption, "No Effect");
  EXPECT_EQ(EditorSlotSearchWord(t, 269, *main), "dryreveal");
  t.m_settings.m_style.m_nDryRevealVortrel = 3;
  EXPECT_EQ(EditorSlotLook(t, 269, *main).caption, "Vortrel: Soft Glow");
  EXPECT_EQ(EditorSlotSearchWord(t, 269, *main), "hq");
  const EditorField* mask = FindEditorField(PageOf(269), 1281);
  t.m_settings.m_style.m_sDryRevealMaskVEVEV = "p.vevev";
  t.m_settings.m_style.m_bMakeDryRevealMask = 1;
  EXPECT_EQ(EditorSlotLook(t, 269, *mask).scheme, 2);  // green: it makes the exclusion mask
  EXPECT_EQ(GetEffectDisplayName(".hidden"), "Vortrel: .hidden");
}

TEST(TemplateEditorFields, ResetDataKeepsWhatTheUserLoaded) {
  CStyleTemplate t;
  t.m_settings.m_nObjectCount = 44;
  t.m_sKeywords = "kw";
  t.m_colourMap = {1, 2, 3};
  t.m_settings.m_nHatchStrength = 99;
  t.m_settings.bBGColor = 1;
  t.m_settings.m_nCycles = 4;
  t.m_settings.m_style.m_brushEngine.m_nSwirlRadius = 61;   // a V9 knob: kept
  t.m_settings.m_style.m_brushEngine.m_nRegularization = 3;  // a Follow value: reset
  t.m_settings.m_style.m_slots[kSlotDryReveal].words[0] = 40;  // the Reveal records keep theirs
  t.m_settings.m_style.m_slots[kSlotAddonAll].words[0] = 40;
  t.m_settings.m_sVariationNumber = "004";
  ResetEditorToVanilla(t);
  EXPECT_EQ(t.m_settings.m_nObjectCount, 44);
  EXPECT_EQ(t.m_sKeywords, "kw");
  EXPECT_EQ(t.m_colourMap.size(), 3u);
  EXPECT_EQ(t.m_settings.m_nHatchStrength, 99);
  EXPECT_EQ(t.m_settings.bBGColor, 1);
  EXPECT_EQ(t.m_settings.m_nCycles, 1);
  EXPECT_EQ(t.m_settings.m_nArtsy, 4);
  EXPECT_EQ(t.m_settings.m_style.m_brushEngine.m_nSwirlRadius, 61);
  EXPECT_EQ(t.m_settings.m_style.m_brushEngine.m_nRegularization, CBrushEngineParams().m_nRegularization);
  EXPECT_EQ(t.m_settings.m_style.m_slots[kSlotDryReveal].words[0], 40);
  EXPECT_EQ(t.m_settings.m_style.m_slots[kSlotAddonAll].words[0], -1);
  EXPECT_EQ(t.m_settings.m_style.m_dShRadius, 1.5f);
  EXPECT_EQ(t.m_sDescription, "A clever description");
  EXPECT_EQ(t.m_settings.m_sVariationNumber, "000");
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(TemplateEditorFields, HueStretchSliderAndFactorConvertBothWays) {
  struct {
    int position;
    double factor;
  } cases[] = {{-50, 2.0 / 3.0}, {-100, 0.5}, {-300, 0.25}, {300, 4.0}, {0, 1.0}, {25, 1.25}};
  for (const auto& c : cases) {
    EXPECT_NEAR(HueFactorFromSlider(c.position), c.factor, 1e-12) << c.position;
    EXPECT_EQ(HueSliderFromFactor(HueFactorFromSlider(c.position)), c.position) << c.position;
  }
  EXPECT_EQ(HueSliderFromFactor(0.0), -99900);  // raised to 0.001 first
  // A factor the slider cannot show exactly is kept while the slider stays.
  CStyleTemplate t;
  t.m_settings.m_style.m_hueStretch.m_dFactor = 1.234;
  PrepareEditorMirrors(t);
  TakeEditorMirrors(t);
  EXPECT_DOUBLE_EQ(t.m_settings.m_style.m_hueStretch.m_dFactor, 1.234);
  t.m_settings.m_nHueFactorPos = -50;
  TakeEditorMirrors(t);
  EXPECT_NEAR(t.m_settings.m_style.m_hueStretch.m_dFactor, 2.0 / 3.0, 1e-12);
}

}  // namespace
}  // namespace wyl
