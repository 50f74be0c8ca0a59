// The template editor as the program opens it on its document: the reveal
// sheet's "Last Used" and "Visual Adjust", the post sheet's "Grab Current"
// and "Use Current", and the document's image handed to the sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/panel_template_editor.h"
#include "document/wyl_doc.h"
#include "imaging/quick_bitmap.h"
#include "imaging/windows/dry_reveal_tune_dlg.h"
#include "layers/layer_master.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/windows/make_zef_dlg.h"
#include "tests/support/scratch_folders.h"
#include "ui/black_dlg.h"
#include "tests/document/doc_status_code.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

// A brush sheet of round objects: a template is saved with one.
void BrushSheet(CQuickBitmap& b) {
  b.Create(100, 100);
  uint8_t* p = b.GetData();
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      uint8_t* q = p + (size_t(y) * 100 + x) * 4;
      const int cx = x % 20 - 10, cy = y % 20 - 10;
      q[0] = uint8_t(x), q[1] = uint8_t(y), q[2] = 90;
      q[3] = cx * cx + cy * cy < 64 ? 255 : 0;
    }
}

struct EditorOnDocument : ::testing::Test {
  fs::path root;
  CWYLDoc doc;
  CMakeZefDlg dlg;
  std::string told;
  MessageBoxHook oldHook;
  void SetUp() override {
    oldHook = SetMessageBoxHook([this](Window*, const std::string& text, const std::string&, unsigned) {
      told = text;
      return IDOK;
    });
    root = test::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    dlg.m_userFolder = root / "user";
    dlg.m_stockFolder = root / "stock";
    fs::create_directories(dlg.m_userFolder);
    fs::create_directories(dlg.m_stockFolder);
  }
  void TearDown() override {
    if (dlg.IsCreated()) dlg.DestroyWindow();
    SetMessageBoxHook(oldHook);
  }
  void Open() {
    ASSERT_TRUE(dlg.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(dlg));
    Pump();
  }
  // Clicks a sheet's button (the sheet shown first by its tab).
  void ClickOnSheet(int sheet, int id) {
    ui::CTabWnd& tabs = dlg.Tabs();
    const Rect strip = tabs.StripRect();
    for (int x = strip.left; x < strip.right; ++x)
      if (tabs.HitTest(x) == sheet) {
        guitest::MouseClick(tabs, Point(x + 6, (strip.top + strip.bottom) / 2));
        break;
      }
    Pump();
    ASSERT_EQ(tabs.GetSelected(), sheet);
    CMakeZefSheet* s = dlg.Sheet(sheet);
    ASSERT_NE(s, nullptr);
    Window* w = s->GetControl(id);
    if (Window* k = s->FindBlackControl(id)) w = k;
    ASSERT_NE(w, nullptr) << id;
    ASSERT_TRUE(w->IsWindowEnabled()) << id;
    const Rect r = w->GetClientRect();
    guitest::MouseClick(*w, Point((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    Pump();
  }
  int SheetOf(int templateId) const {
    for (int i = 0; i < dlg.SheetCount(); ++i)
      if (dlg.Sheet(i)->Page().templateId == templateId) return i;
    return -1;
  }
};

TEST_F(EditorOnDocument, LastUsedRevealValuesAndTheImageComeFromTheDocument) {
  // The run keeps overlay, darken, lighten, strength.
  int32_t* last = DocTestAccess::LastRevealValues(doc.PaintRun());
  last[0] = 40, last[1] = 10, last[2] = 20, last[3] = 200;
  ConnectTemplateEditor(dlg, doc);
  EXPECT_EQ(dlg.SourceImage(), &doc.InputImage());
  for (int i = 0; i < dlg.SheetCount(); ++i) EXPECT_EQ(dlg.Sheet(i)->m_pSourceImage, &doc.InputImage());
  // A template loaded later does not bring other "last used" values along.
  CStyleTemplate t;
  t.m_settings.m_nObjectCount = 20;
  CQuickBitmap sheet;
  BrushSheet(sheet);
  ASSERT_TRUE(t.SetBrushSheet(sheet));
  std::string error;
  ASSERT_TRUE(t.Save(dlg.m_stockFolder, "plain", &error)) << error;
  Open();
  ASSERT_TRUE(dlg.LoadTemplate(dlg.m_stockFolder / "plain.zef"));
  ClickOnSheet(SheetOf(269), 1321);  // "Last Used"
  const CMakeZefModel& m = dlg.m_template.m_settings;
  EXPECT_EQ(m.m_nSmudgeDarken, 10);
  EXPECT_EQ(m.m_nSmudgeLighten, 20);
  EXPECT_EQ(m.nSmudgeOverlay, 40);
  EXPECT_EQ(m.nSmudgeTransp, 200);
}

TEST_F(EditorOnDocument, VisualAdjustHandsTheEightValuesByMeaningAndTakesThemOnApplyOnly) {
  ConnectTemplateEditor(dlg, doc);
  Open();
  CMakeZefModel& m = dlg.m_template.m_settings;
  m.nSmudgeOverlay = 1, m.m_nSmudgeDarken = 2, m.m_nSmudgeLighten = 3, m.nSmudgeTransp = 4;
  m.nSmudgeOverlayMask = 5, m.m_nSmudgeDarkenMask = 6, m.m_nSmudgeLightenMask = 7, m.nSmudgeTranspMask = 8;
  dlg.WriteAll();
  const int sheet = SheetOf(269);
  struct Case {
    int endWith;
    int32_t normalDarkenAfter;
  };
  for (const Case c : {Case{IDCANCEL, 2}, Case{IDOK, 99}}) {
    bool seen = false;
    guitest::DriveNextModalDialog([&](Dialog& d) {
      auto* tune = dynamic_cast<CDryRevealTuneDlg*>(&d);
      ASSERT_NE(tune, nullptr);
      seen = true;
      const int* v = tune->Preview().m_nValues;
      EXPECT_EQ(v[CDryRevealWnd::kPortraitDarken], 6);
      EXPECT_EQ(v[CDryRevealWnd::kPortraitLighten], 7);
      EXPECT_EQ(v[CDryRevealWnd::kPortraitOverlay], 5);
      EXPECT_EQ(v[CDryRevealWnd::kPortraitStrength], 8);
      EXPECT_EQ(v[CDryRevealWnd::kNormalDarken], 2);
      EXPECT_EQ(v[CDryRevealWnd::kNormalLighten], 3);
      EXPECT_EQ(v[CDryRevealWnd::kNormalOverlay], 1);
      EXPECT_EQ(v[CDryRevealWnd::kNormalStrength], 4);
      tune->Preview().m_nValues[CDryRevealWnd::kNormalDarken] = 99;
      if (c.endWith == IDOK) guitest::ClickControl(d, IDOK);  // "Apply"
      else d.EndDialog(IDCANCEL);                             // "Close"
    });
    ClickOnSheet(sheet, 1015);  // "Visual Adjust"
    EXPECT_TRUE(seen);
    EXPECT_EQ(m.m_nSmudgeDarken, c.normalDarkenAfter);
    EXPECT_EQ(m.m_nSmudgeDarkenMask, 6);
    EXPECT_EQ(m.nSmudgeOverlay, 1);
  }
}

TEST_F(EditorOnDocument, GrabWritesTheDocumentsLayersAndOutlineOnlyWhenThereIsSomething) {
  ConnectTemplateEditor(dlg, doc);
  ASSERT_TRUE(dlg.m_fnGrab);
  const fs::path layers = root / "user" / "mine.000.lyr", outline = root / "user" / "mine.000.oln";
  // Nothing painted yet: nothing to grab, nothing written.
  EXPECT_EQ(dlg.m_fnGrab(true, layers), 0);
  doc.Composer().Layers().ResetToDefault();
  ASSERT_TRUE(doc.Composer().Layers().IsBaseOnly());
  EXPECT_EQ(dlg.m_fnGrab(true, layers), 0);
  EXPECT_EQ(dlg.m_fnGrab(false, outline), 0);
  EXPECT_FALSE(fs::exists(layers));
  EXPECT_FALSE(fs::exists(outline));

  ASSERT_NE(doc.Composer().Layers().AddLayer(10), nullptr);
  EXPECT_EQ(dlg.m_fnGrab(true, layers), 1);
  CLayerMaster back;
  std::string error;
  ASSERT_TRUE(back.LoadPreset(layers, &error)) << error;
  EXPECT_EQ(back.GetLayerCount(), doc.Composer().Layers().GetLayerCount());

  doc.m_bOutlineApplied = 1;
  doc.m_outline.strength = 77;
  doc.m_outline.method = 2;
  EXPECT_EQ(dlg.m_fnGrab(false, outline), 1);
  CWYLDoc other;
  ASSERT_TRUE(StatusCode(other.LoadOutlinePart(outline), &error)) << error;
  EXPECT_EQ(other.m_outline.strength, 77);
  EXPECT_EQ(other.m_outline.method, 2);

  // A place that cannot be written is refused; the old file stays whole.
  std::ofstream(root / "blocker") << "x";
  EXPECT_EQ(dlg.m_fnGrab(true, root / "blocker" / "mine.000.lyr"), -1);
  ASSERT_TRUE(back.LoadPreset(layers, &error)) << error;
}

TEST_F(EditorOnDocument, UseCurrentTakesTheDocumentsPostColourSteps) {
  doc.BuildPostColorSteps();
  const struct {
    int entry;
    double value;
  } set[] = {{1, 12.7}, {3, 240.9}, {5, 1.239}, {6, 33.8}, {8, -0.567}, {9, 2.5}};
  for (const auto& s : set) doc.m_postColorSteps.GetEntry(s.entry)->value = s.value;
  ConnectTemplateEditor(dlg, doc);
  dlg.m_template.m_settings.m_style.m_bApplyColor = 1;  // "Use Current" is enabled with it
  Open();
  dlg.WriteAll();
  ClickOnSheet(SheetOf(294), 1321);  // "Use Current"
  const StyleSettingsFields& st = dlg.m_template.m_settings.m_style;
  EXPECT_EQ(st.m_nLevelsMin, 12);
  EXPECT_EQ(st.m_nLevelsMax, 240);
  EXPECT_FLOAT_EQ(st.m_dHueShift, 1.23f);
  EXPECT_EQ(st.m_nBrilliance, 33);
  EXPECT_FLOAT_EQ(st.m_dShAmount, -0.56f);
  EXPECT_FLOAT_EQ(st.m_dShRadius, 2.5f);
}

}  // namespace
}  // namespace wyl
