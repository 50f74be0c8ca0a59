// The template editor window: a stock template opened in the editor, one
// value changed on the main page and on every sheet through its controls
// (mouse, keys and wheel), saved as a user copy and found again on
// reopening; the stock file is untouched, a failed save keeps the old copy
// whole and says so; a golden rendering of every page.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <functional>
#include <tuple>

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "files/user_diff_data.h"
#include "platform/core/files_util.h"
#include "platform/core/profile.h"
#include "platform/core/known_folders.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/brush_angles.h"
#include "templates/preset_json.h"
#include "browsers/windows/multiple_selector.h"
#include "effects_bridge/windows/vf_box_select_dlg.h"
#include "templates/windows/make_zef_dlg.h"
#include "templates/windows/zef_dialog.h"
#include "help/windows/help_window.h"
#include "tests/support/doc_host.h"
#include "templates/windows/brush_time_dlg.h"
#include "templates/windows/ink_preview_wnd.h"
#include "templates/windows/save_variation_dlg.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tests/templates/strict_json.h"
#include "ui/black_button.h"
#include "ui/black_edit.h"
#include "ui/color_controls.h"
#include "ui/black_message_box.h"
#include "ui/image_preview.h"
#include "ui/image_wnd.h"
#include "painting/brush_flow_field.h"
#include "painting/swirl_field.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

void Sheet(CQuickBitmap& b) {
  b.Create(200, 200);
  uint8_t* p = b.GetData();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      uint8_t* q = p + (size_t(y) * 200 + x) * 4;
      const int cx = x % 20 - 10, cy = y % 20 - 10;
      q[0] = uint8_t(x), q[1] = uint8_t(y), q[2] = 90;
      q[3] = cx * cx + cy * cy < 64 ? 255 : 0;
    }
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::vector<uint8_t> b;
  ReadWholeFile(p, &b);
  return b;
}

struct EditorFixture : ::testing::Test {
  fs::path root, stock, user;
  void SetUp() override {
    ui::InstallDarkMessageBox("Wylvora");
    root = test::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The overlays (presets, palettes) read these folders only.
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "content");
    stock = root / "stock";
    user = root / "user";
    fs::create_directories(stock);
    fs::create_directories(user);
    CStyleTemplate t;
    t.m_settings.m_nObjectCount = 36;
    t.m_settings.m_nMinZoom = 300;
    t.m_settings.m_nMaxZoom = 900;
    t.m_settings.m_nNumStrokes = 1500;
    t.m_sDescription = "Oil study";
    t.m_sKeywords = "oil";
    t.m_settings.m_style.m_sAddonDetail = "C:\\fx\\soft_glow.vevev";
    CQuickBitmap sheet;
    Sheet(sheet);
    ASSERT_TRUE(t.SetBrushSheet(sheet));
    std::string error;
    ASSERT_TRUE(t.Save(stock, "oilstudy", &error)) << error;
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
  }
  void Open(CMakeZefDlg& d) {
    d.m_userFolder = user;
    d.m_stockFolder = stock;
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    Pump();
  }
  // Opens the stock oil study in `d` and saves it as the user's "mine.zef".
  void SaveStockCopy(CMakeZefDlg& d) {
    Open(d);
    ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
    d.m_fnAskSaveName = [](const std::string&) { return std::string("mine.zef"); };
    guitest::ClickControl(d, IDOK);
    Pump();
    ASSERT_EQ(d.GetResult(), IDOK);
  }
};

Window* ControlOf(Dialog& d, int id) {
  Window* w = d.GetControl(id);
  if (auto* b = dynamic_cast<ui::CBlackDlg*>(&d))
    if (Window* k = b->FindBlackControl(id)) w = k;
  return w;
}

Point Middle(Window& w) {
  const Rect r = w.GetClientRect();
  return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Clicks into an edit, clears it with End and Backspace, types the text.
void TypeInto(Dialog& d, int id, const std::string& text) {
  Window* w = ControlOf(d, id);
  ASSERT_NE(w, nullptr) << id;
  if (auto* e = dynamic_cast<ui::CBlackEdit*>(w)) w = e->GetTextField();
  guitest::MouseClick(*w, Middle(*w));
  guitest::KeyClick(*w, vk::kEnd);
  for (int i = 0; i < 24; ++i) guitest::KeyClick(*w, vk::kBack);
  guitest::TypeText(*w, text);
  Pump(5);
}

void ClickOn(Dialog& d, int id) {
  Window* w = ControlOf(d, id);
  ASSERT_NE(w, nullptr) << id;
  guitest::MouseClick(*w, Middle(*w));
  Pump(5);
}

void ClickTab(CMakeZefDlg& d, int index) {
  ui::CTabWnd& tabs = d.Tabs();
  const Rect strip = tabs.StripRect();
  for (int x = strip.left; x < strip.right; ++x)
    if (tabs.HitTest(x) == index) {
      guitest::MouseClick(tabs, Point(x + 6, (strip.top + strip.bottom) / 2));
      Pump();
      return;
    }
  ADD_FAILURE() << "no tab " << index;
}

// Moves a combo of the main page one row down by the arrow key.
void NextComboRow(CMakeZefDlg& d, int id) {
  Window* w = ControlOf(d, id);
  ASSERT_NE(w, nullptr) << id;
  guitest::KeyClick(*w, vk::kDown);
  Pump();
}

TEST_F(EditorFixture, LegacyTypeQuestionAndCyclesNeedEnoughObjects) {
  CMakeZefDlg d;
  Open(d);
  CMakeZefModel& m = d.m_template.m_settings;
  m.m_nTemplateType = 0;
  m.m_nCycles = 0;
  m.m_nObjectCount = 36;
  m.m_nLegacyDetail[0] = m.m_nLegacyDetail[1] = 3;
  d.WriteAll();
  Pump();
  // A legacy type asks first; No keeps the type.
  std::vector<std::string> shown;
  auto answer = [&](int button) {
    guitest::DriveNextModalDialog([&shown, button](Dialog& box) {
      if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box))
        shown.push_back(b->GetControlText(ui::CBlackMessageBox::kHeadingId) + "|" +
                        b->GetControlText(ui::CBlackMessageBox::kBodyId));
      box.EndDialog(button);
    });
  };
  answer(IDNO);
  NextComboRow(d, 1039);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("The painting Type is a LEGACY setting."), std::string::npos) << shown[0];
  EXPECT_EQ(m.m_nTemplateType, 0);
  EXPECT_EQ(m.m_nLegacyDetail[0], 3);
  answer(IDYES);
  NextComboRow(d, 1039);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(m.m_nTemplateType, 1);
  EXPECT_EQ(m.m_nLegacyDetail[0], 0);  // the Reveal sheet's legacy details are cleared
  EXPECT_EQ(m.m_nLegacyDetail[1], 0);
  EXPECT_EQ(d.Sheet(1)->GetControlText(1219), "0");
  // Cycles 1 needs more than 50 objects: refused back to 0.
  answer(IDOK);
  NextComboRow(d, 1196);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[2].find("Number of objects must be > 51"), std::string::npos) << shown[2];
  EXPECT_EQ(m.m_nCycles, 0);
  m.m_nObjectCount = 80;
  d.WriteAll();
  NextComboRow(d, 1196);
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(m.m_nCycles, 1);
  EXPECT_EQ(m.m_nDetails, 4);
  EXPECT_EQ(d.GetControlText(1195), "4");
  d.DestroyWindow();
}

TEST_F(EditorFixture, EveryPageEditsItsValueSavesAsUserCopyAndReopens) {
  const fs::path stockFile = stock / "oilstudy.zef";
  const auto stockBytes = Bytes(stockFile), stockRecord = Bytes(stock / "oilstudy.ze3");
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stockFile));
  Pump();
  EXPECT_EQ(d.GetControlText(1194), "1500");
  EXPECT_EQ(d.GetControlText(1005), "Oil study");
  // The main page: the cycles list turned by the wheel, an edit typed, a check clicked.
  const int cyclesBefore = d.m_template.m_settings.m_nCycles;
  if (Window* cycles = ControlOf(d, 1196)) {
    cycles->SetFocus();  // as a Tab into it would
    Pump(5);
    guitest::Wheel(*cycles, Middle(*cycles), 120);  // up to the one simple cycle: no question
  }
  Pump();
  TypeInto(d, 1194, "2400");  // the settings block keeps strokes in hundreds
  TypeInto(d, 1005, "Edited study");
  ClickOn(d, 1007);  // "Natural Borders"
  // Changes on every sheet, each reached by a click on its tab; a master
  // switch first where the control depends on one.
  struct Change {
    int tab;
    int id;
    const char* text;  // typed; nullptr: clicked
  } changes[] = {
      {0, 1213, "201"},   // Prep: "Faithful/Impress"
      {0, 1296, "12"},    // Prep: "Color Jitter"
      {1, 1228, "7"},     // Reveal: dry reveal "Detail"
      {1, 1007, nullptr}, // Reveal: "Segmentation" opens its column
      {1, 1226, "90"},    // Reveal: segmentation "Smooth"
      {2, 1531, nullptr}, // Ink: "Edge Layer"
      {2, 1509, "40"},    // Ink: "Softness"
      {2, 1540, nullptr}, // Ink: "Sketch Lines"
      {2, 1511, "300"},   // Ink: "Overshoot", taken at its upper end 150
      {2, 1519, nullptr}, // Ink: "Sky Vortex"
      {2, 1524, "11"},    // Ink: "Accents"
      {3, 1107, nullptr}, // Insert FX.: "Stop after"
      {3, 1009, "3000"},  // Insert FX.: relative strokes
      {4, 1008, nullptr}, // Post: "Apply Color Correction" opens the colour values
      {4, 1001, "0.25"},  // Post: "Micro Hue Shift"
      {5, 1006, nullptr}, // Art Tone: "Enable Value Masking"
      {5, 1340, "0.5"},   // Art Tone: "Mask Cut-off"
      {5, 1363, nullptr}, // Art Tone: "Apply After Pellix Randomizer"
      {6, 1006, nullptr}, // Follow: "Follow Image Features" opens the rest
      {6, 1427, nullptr}, // Follow: "Sweep (Curved Strokes)"
      {6, 1511, "20"},    // Follow: "Chain Gap"
      {6, 1435, nullptr}, // Follow: "Underpaint Scoring"
      {6, 1436, "90"},    // Follow: its precision
      {6, 1008, nullptr}, // Follow: "Use URB in Detail Cycle"
      {7, 1461, nullptr}, // V9: "Low-frequency underpaint"
      {7, 1534, nullptr}, // V9: "Pre-Blend"
  };
  for (const Change& c : changes) {
    ClickTab(d, c.tab);
    ASSERT_EQ(d.Tabs().GetShown(), c.tab);
    CMakeZefSheet* s = d.Sheet(c.tab);
    ASSERT_TRUE(s && s->IsWindowVisible()) << c.tab;
    ASSERT_TRUE(ControlOf(*s, c.id)->IsWindowEnabled()) << c.tab << " " << c.id;
    if (c.text) TypeInto(*s, c.id, c.text);
    else ClickOn(*s, c.id);
    // Escape and Enter typed in a sheet neither close nor confirm the editor.
    guitest::KeyClick(*s, vk::kEscape);
    guitest::KeyClick(*s, vk::kReturn);
    Pump(5);
    EXPECT_TRUE(d.IsWindowVisible());
  }
  EXPECT_EQ(d.m_template.m_settings.m_bSegmentation, 1);
  ClickTab(d, 1);
  EXPECT_TRUE(ControlOf(*d.Sheet(1), 1226)->IsWindowEnabled());
  EXPECT_FALSE(ControlOf(*d.Sheet(1), 1227)->IsWindowEnabled());  // simplify stays closed
  std::string asked;
  d.m_fnAskSaveName = [&](const std::string& proposed) {
    asked = proposed;
    return std::string("mine.zef");
  };
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(asked, "oilstudy.zef");
  EXPECT_EQ(d.GetResult(), IDOK);
  ASSERT_TRUE(fs::exists(user / "mine.zef"));
  EXPECT_EQ(Bytes(stockFile), stockBytes);  // the stock copy is untouched
  EXPECT_EQ(Bytes(stock / "oilstudy.ze3"), stockRecord);
  EXPECT_FALSE(fs::exists(stock / "mine.zef"));

  CMakeZefDlg e;
  Open(e);
  ASSERT_TRUE(e.LoadTemplate(user / "mine.zef"));
  Pump();
  const CMakeZefModel& m = e.m_template.m_settings;
  EXPECT_EQ(m.m_nNumStrokes, 2400);
  EXPECT_EQ(e.m_template.m_sDescription, "Edited study");
  EXPECT_EQ(m.m_bBorder, 1);
  EXPECT_NE(m.m_nCycles, cyclesBefore);
  EXPECT_EQ(m.m_style.m_nFaithfull, 201);
  EXPECT_EQ(m.nSmudgeFidelity, 7);
  EXPECT_EQ(m.m_style.m_advSwitches.m_bEdgeOn, 1);
  EXPECT_EQ(m.m_style.m_nPauseStop, 2);
  EXPECT_FLOAT_EQ(m.m_style.m_dHueShift, 0.25f);
  EXPECT_EQ(m.m_style.m_bApplyColor, 1);
  EXPECT_EQ(m.m_style.m_nColorJitter, 12);
  EXPECT_EQ(m.m_nLegacySmooth[0], 90);
  const CAdvancedSwitches& ink = m.m_style.m_advSwitches;
  EXPECT_EQ(ink.m_nEdgeSoft, 40);
  EXPECT_EQ(ink.m_bEdgeSketch, 1);
  EXPECT_EQ(ink.m_nEdgeOvershoot, 150);
  EXPECT_EQ(ink.m_bSky, 1);
  EXPECT_EQ(ink.m_nSkyGold, 11);
  EXPECT_EQ(m.m_style.m_nPauseDetailStrokes, 3000);
  EXPECT_EQ(m.m_style.m_bValueMaskingEnable, 1);
  EXPECT_DOUBLE_EQ(m.m_style.m_dValueMaskingCutOff, 0.5);
  EXPECT_EQ(m.m_style.m_bColorStretchAfterPellix, 1);
  const CBrushEngineParams& b = m.m_style.m_brushEngine;
  EXPECT_EQ(b.m_bTensorUse, 1);
  EXPECT_EQ(b.m_bSweepEnable, 1);
  EXPECT_EQ(b.m_nSweepChainGap, 20);
  EXPECT_EQ(b.m_bSweepScoring, 1);
  EXPECT_EQ(b.m_nSweepPrecision, 90);
  EXPECT_EQ(m.m_style.m_bSREDetail, 1);
  EXPECT_EQ(b.m_bPreBlend, 1);
  EXPECT_EQ(m.m_style.m_brushEngine.m_bLowFreqUnderpaint, 1);
  // The reopened editor shows them in its controls.
  EXPECT_EQ(e.GetControlText(1194), "2400");
  EXPECT_EQ(e.Sheet(0)->GetControlText(1213), "201");
  EXPECT_EQ(e.Sheet(4)->GetControlText(1001), "0.25");
  // The sidecar beside the user copy carries the same values.
  nlohmann::json j;
  std::string error;
  ASSERT_TRUE(ReadPresetJson(user / "mine.zef.json", &j, &error)) << error;
  EXPECT_EQ(j["preset"]["file"], "mine.zef");
  EXPECT_EQ(j["preset"]["name"], "Edited study");
  EXPECT_EQ(j["sheet1"]["m_nFaithfull"], 201);
  EXPECT_EQ(j["brushes"]["strokes"], 2400);
  EXPECT_EQ(j["engine"]["flags"], 3 | 8);  // sweep, and the edge layer at its default strength
  EXPECT_EQ(j["ink"]["m_nSkyGold"], 11);
  EXPECT_EQ(j["tensor"]["m_nSweepChainGap"], 20);
  // The same file read by a strict reader of the tests' own.
  std::string text;
  ASSERT_TRUE(ReadWholeFile(user / "mine.zef.json", &text, &error)) << error;
  test::JsonValue strict;
  ASSERT_TRUE(test::StrictJson::Parse(text, &strict, &error)) << error;
  ASSERT_NE(strict.Find("sheet3"), nullptr);
  EXPECT_EQ(strict.Find("sheet3")->Find("m_nPauseDetailStrokes")->integer, 3000);
  EXPECT_EQ(strict.Find("sheet6")->Find("m_bValueMaskingEnable")->boolean, true);
  EXPECT_EQ(strict.Find("preset")->Find("name")->text, "Edited study");
  e.DestroyWindow();
}

// Two ways a save fails: a folder where a file is staged (the set cannot be
// written), and a disk that fills up in the middle of the writing (the
// process's file size limit stands in for it). Both times the old copy stays
// whole, no staged file is left, the editor says so and stays open.
TEST_F(EditorFixture, FailedSaveKeepsTheOldCopyWholeAndSaysSo) {
  CMakeZefDlg first;
  SaveStockCopy(first);
  if (HasFatalFailure()) return;
  std::vector<std::pair<fs::path, std::vector<uint8_t>>> before;
  for (const auto& e : fs::directory_iterator(user)) before.emplace_back(e.path(), Bytes(e.path()));

  struct Case {
    const char* what;
    std::function<void()> spoil, mend;
  } cases[] = {
      {"a folder where the settings record is staged",
       [&] { fs::create_directory(user / "mine.ze3.wylnew"); }, [&] { fs::remove(user / "mine.ze3.wylnew"); }},
      {"the disk fills up",
       [] {
         std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
         rlimit small{};
         getrlimit(RLIMIT_FSIZE, &small);
         small.rlim_cur = 2048;
         setrlimit(RLIMIT_FSIZE, &small);
       },
       [] {
         rlimit back{};
         getrlimit(RLIMIT_FSIZE, &back);
         back.rlim_cur = back.rlim_max;
         setrlimit(RLIMIT_FSIZE, &back);
         std::signal(SIGXFSZ, SIG_DFL);
       }},
  };
  for (const Case& c : cases) {
    CMakeZefDlg d;
    Open(d);
    ASSERT_TRUE(d.LoadTemplate(user / "mine.zef"));
    Pump();
    TypeInto(d, 1194, "4200");
    d.m_fnAskSaveName = [](const std::string&) { return std::string("mine.zef"); };
    std::string heading;
    guitest::DriveNextModalDialog([&](Dialog& box) {
      if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box))
        heading = b->GetControlText(ui::CBlackMessageBox::kHeadingId) + "|" +
                  b->GetControlText(ui::CBlackMessageBox::kBodyId);
      box.EndDialog(IDOK);
    });
    c.spoil();
    guitest::ClickControl(d, IDOK);
    c.mend();
    Pump();
    EXPECT_NE(heading.find("Error"), std::string::npos) << c.what << ": " << heading;
    EXPECT_NE(heading.find("mine."), std::string::npos) << c.what << ": " << heading;
    EXPECT_NE(heading.find("unchanged"), std::string::npos) << c.what << ": " << heading;
    EXPECT_TRUE(d.IsWindowVisible()) << c.what;  // the editor stays open
    EXPECT_NE(d.GetResult(), IDOK) << c.what;
    for (const auto& [p, b] : before) EXPECT_EQ(Bytes(p), b) << c.what << ": " << p;
    for (const auto& e : fs::directory_iterator(user))
      EXPECT_TRUE(std::any_of(before.begin(), before.end(), [&](const auto& f) { return f.first == e.path(); }))
          << c.what << ": left behind " << e.path();
    // The old copy still opens with its old value.
    CStyleTemplate back;
    std::string error;
    ASSERT_TRUE(back.Load(user / "mine.zef", &error)) << c.what << ": " << error;
    EXPECT_EQ(back.m_settings.m_nNumStrokes, 1500) << c.what;
    d.DestroyWindow();
  }
}

// A palette list that cannot be written (a folder in its place) ends the save
// before anything else is written: its message names it and the document
// shows the on-screen error guide.
TEST_F(EditorFixture, UnwritablePaletteListShowsTheErrorGuideAndWritesNothing) {
  CMakeZefDlg first;
  SaveStockCopy(first);
  if (HasFatalFailure()) return;
  // The old palette list gives way to a folder; every other file is kept.
  fs::remove(user / "mine.pal");
  fs::create_directory(user / "mine.pal");
  std::vector<std::pair<fs::path, std::vector<uint8_t>>> before;
  for (const auto& e : fs::directory_iterator(user))
    if (e.is_regular_file()) before.emplace_back(e.path(), Bytes(e.path()));

  CWYLDoc doc;
  RecordingHost& host = test::HostOf(doc);
  CMakeZefDlg d;
  d.m_pDoc = &doc;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(user / "mine.zef"));
  Pump();
  TypeInto(d, 1194, "4200");
  d.m_fnAskSaveName = [](const std::string&) { return std::string("mine.zef"); };
  std::string told;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box))
      told = b->GetControlText(ui::CBlackMessageBox::kHeadingId) + "|" +
             b->GetControlText(ui::CBlackMessageBox::kBodyId);
    box.EndDialog(IDOK);
  });
  host.ClearCalls();
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_NE(told.find("Cannot create file"), std::string::npos) << told;
  EXPECT_NE(told.find("mine.pal"), std::string::npos) << told;
  EXPECT_EQ(host.CallsOf("GuideDialog"), std::vector<std::string>{"GuideDialog guide_error.htm"});
  EXPECT_TRUE(d.IsWindowVisible());  // the editor stays open
  EXPECT_NE(d.GetResult(), IDOK);
  for (const auto& [p, b] : before) EXPECT_EQ(Bytes(p), b) << p;
  for (const auto& e : fs::directory_iterator(user))
    EXPECT_NE(e.path().extension(), ".wylnew") << e.path();
  EXPECT_TRUE(fs::is_directory(user / "mine.pal"));

  // Any other companion that cannot be written is the template's failure: no guide.
  fs::remove(user / "mine.pal");
  fs::remove(user / "mine.ze3");
  fs::create_directory(user / "mine.ze3");
  host.ClearCalls();
  told.clear();
  guitest::DriveNextModalDialog([&](Dialog& box) {
    if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box)) told = b->GetControlText(ui::CBlackMessageBox::kBodyId);
    box.EndDialog(IDOK);
  });
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_NE(told.find("mine.ze3"), std::string::npos) << told;
  EXPECT_TRUE(host.CallsOf("GuideDialog").empty());
  EXPECT_FALSE(fs::exists(user / "mine.pal"));  // nothing was written
  EXPECT_NE(d.GetResult(), IDOK);
  d.DestroyWindow();
}

TEST_F(EditorFixture, RefusedValuesAndNamesSaveNothing) {
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  std::vector<std::string> shown;
  auto answer = [&] {
    guitest::DriveNextModalDialog([&](Dialog& box) {
      if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box))
        shown.push_back(b->GetControlText(ui::CBlackMessageBox::kHeadingId));
      box.EndDialog(IDOK);
    });
  };
  struct Case {
    int id;
    const char* text;
    const char* name;
    const char* heading;
  } cases[] = {
      {1009, "0", "a.zef", "Objects"},
      {1009, "101", "a.zef", "Objects <=100"},
      {1009, "36", "../escape.zef", "Error"},
      {1009, "36", "sub/b.zef", "Error"},
  };
  for (const Case& c : cases) {
    TypeInto(d, c.id, c.text);
    d.m_fnAskSaveName = [&](const std::string&) { return std::string(c.name); };
    shown.clear();
    answer();
    guitest::ClickControl(d, IDOK);
    Pump();
    ASSERT_EQ(shown.size(), 1u) << c.text << " " << c.name;
    EXPECT_EQ(shown[0], c.heading);
    EXPECT_TRUE(d.IsWindowVisible());
  }
  // An unsigned edit refuses a negative number and names the field.
  TypeInto(d, 1009, "-3");
  shown.clear();
  answer();
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetDataErrorControl(), 1009);
  EXPECT_TRUE(fs::is_empty(user));
  EXPECT_FALSE(fs::exists(root / "escape.zef"));
  d.DestroyWindow();
}

TEST_F(EditorFixture, SlotButtonsShowTheirEffectAndDependentControlsFollow) {
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  CMakeZefSheet* prep = d.Sheet(0);
  EXPECT_EQ(prep->GetControlText(1283), "Vortrel: Soft Glow");
  EXPECT_EQ(prep->GetControlText(1284), "No Effect");
  EXPECT_EQ(prep->GetControlText(1280), "Internal Effect");
  EXPECT_FALSE(ControlOf(*prep, 1537)->IsWindowEnabled());
  ClickOn(*prep, 1536);  // "Detail Field (V9)" enables its threshold, disables the auto masks
  EXPECT_TRUE(ControlOf(*prep, 1537)->IsWindowEnabled());
  EXPECT_FALSE(ControlOf(*prep, 1022)->IsWindowEnabled());
  // A threshold outside 0..255 is refused and the field named.
  TypeInto(*prep, 1537, "256");
  std::string refusal;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box))
      refusal = b->GetControlText(ui::CBlackMessageBox::kBodyId) + b->GetControlText(ui::CBlackMessageBox::kHeadingId);
    box.EndDialog(IDOK);
  });
  EXPECT_FALSE(d.ReadAll());
  EXPECT_NE(refusal.find("255"), std::string::npos) << refusal;
  EXPECT_EQ(prep->GetDataErrorControl(), 1537);
  // The chooser's answer lands in the slot's path, main value and record.
  d.m_fnChooseEffect = [](const EditorField& f, EffectSlotRequest& r) {
    EXPECT_EQ(f.id, 1284);
    EXPECT_EQ(r.searchWord, "addon");
    EXPECT_TRUE(r.noEffectLabels);
    EXPECT_LT(r.data.words[0], 0);  // a fresh record: the effect keeps its own values
    r.path = "/fx/deep_dark__night.vevev";
    r.mainValue = 99.0 / 255;
    r.data.words[0] = 99;
    r.data.words[1] = 7;
    return true;
  };
  TypeInto(*prep, 1537, "77");
  ClickOn(*prep, 1284);
  EXPECT_EQ(prep->GetControlText(1284), "Vortrel: Deep Dark  Night");
  EXPECT_EQ(d.m_template.m_settings.m_style.m_nAdditionalAllCycles, 99);
  EXPECT_EQ(d.m_template.m_settings.m_style.m_slots[kSlotAddonAll].words[1], 7);
  EXPECT_EQ(prep->GetControlText(1215), "99");
  EXPECT_TRUE(ControlOf(*prep, 1008)->IsWindowEnabled());
  d.DestroyWindow();
}

// Drives the next message box: remembers its heading and body, answers.
void AnswerNextBox(std::vector<std::string>& shown, int button) {
  guitest::DriveNextModalDialog([&shown, button](Dialog& box) {
    if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box))
      shown.push_back(b->GetControlText(ui::CBlackMessageBox::kHeadingId) + "|" +
                      b->GetControlText(ui::CBlackMessageBox::kBodyId));
    box.EndDialog(button);
  });
}

TEST_F(EditorFixture, ResetDataAsksFirstAndKeepsMapsCountKeywordsAndV9) {
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  CMakeZefModel& m = d.m_template.m_settings;
  m.m_style.m_brushEngine.m_bLowFreqUnderpaint = 1;   // shown on "V9": kept
  m.m_style.m_brushEngine.m_bSweepEnable = 1;         // "Follow": reset
  m.m_style.m_advSwitches.m_bSky = 1;                 // "Ink": reset
  m.m_nArtsy = 0;
  d.WriteAll();
  const auto maps = d.m_template.m_colourMap;
  std::vector<std::string> shown;
  AnswerNextBox(shown, IDNO);
  guitest::ClickControl(d, CMakeZefDlg::kResetData);
  Pump();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Seriously?|You are about to reset all data"), std::string::npos) << shown[0];
  EXPECT_EQ(d.m_template.m_sDescription, "Oil study");
  EXPECT_FALSE(d.m_sMainTemplatePath.empty());
  AnswerNextBox(shown, IDYES);
  guitest::ClickControl(d, CMakeZefDlg::kResetData);
  Pump();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(d.GetControlText(1005), "A clever description");
  EXPECT_EQ(d.Sheet(0)->GetControlText(1205), "4");  // "Exp-Real" after the reset, 0 in a fresh editor
  EXPECT_EQ(d.Sheet(0)->GetControlText(1283), "No Effect");
  EXPECT_EQ(d.GetControlText(1194), "0");
  EXPECT_EQ(d.GetControlText(1009), "36");           // the object count stays
  EXPECT_EQ(d.m_template.m_sKeywords, "oil");
  EXPECT_EQ(d.m_template.m_colourMap, maps);
  EXPECT_EQ(m.m_nMaxZoom, 800);
  EXPECT_EQ(m.m_style.m_brushEngine.m_bLowFreqUnderpaint, 1);
  EXPECT_EQ(m.m_style.m_brushEngine.m_bSweepEnable, 0);
  EXPECT_EQ(m.m_style.m_advSwitches.m_bSky, 0);
  EXPECT_EQ(m.nUseSmudge, 2);
  EXPECT_TRUE(d.m_sMainTemplatePath.empty());
  d.DestroyWindow();
}

TEST_F(EditorFixture, SheetCommandsFollowTheirRules) {
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  CMakeZefModel& m = d.m_template.m_settings;
  // "Insert FX.": the chooser's 0.5 is stored rounded (128), "Prep" truncates (127).
  struct Slot {
    int tab, id;
    const char* search;
    int32_t* value;
    int expected;
  } slots[] = {
      {3, 1280, "insert", &m.m_style.m_nVrelInsUnderpaint, 128},
      {3, 1282, "overlay", &m.m_style.m_nVrelInsDetail, 128},
      {0, 1281, "surreal", &m.m_style.m_nSureal, 127},
      {0, 1282, "outline", &m.m_style.m_nOulines, 2},  // the outline slot counts in fifths: 0.5 x 5
      {1, 1281, "portrait", &m.m_style.m_nDryRevealMaskValue, 127},
  };
  for (const Slot& c : slots) {
    std::string asked;
    d.m_fnChooseEffect = [&](const EditorField&, EffectSlotRequest& r) {
      asked = r.searchWord;
      r.path = "fx_one.vevev";
      r.mainValue = 0.5;
      return true;
    };
    ClickTab(d, c.tab);
    ClickOn(*d.Sheet(c.tab), c.id);
    EXPECT_EQ(asked, c.search) << c.id;
    EXPECT_EQ(*c.value, c.expected) << c.id;
    EXPECT_EQ(d.Sheet(c.tab)->GetControlText(c.id), "Vortrel: Fx One") << c.id;
  }
  // A cancelled chooser changes nothing.
  d.m_fnChooseEffect = [](const EditorField&, EffectSlotRequest& r) {
    r.path = "other.vevev";
    return false;
  };
  ClickTab(d, 3);
  ClickOn(*d.Sheet(3), 1280);
  EXPECT_EQ(m.m_style.m_sVrelInsUnderpaintVEVEV, "fx_one.vevev");
  // "Dry Reveal -> Input" closes the overlay mode and strength at once.
  CMakeZefSheet* fx = d.Sheet(3);
  EXPECT_TRUE(ControlOf(*fx, 1002)->IsWindowEnabled());
  for (int i = 0; i < 4; ++i) guitest::KeyClick(*ControlOf(*fx, 1013), vk::kDown);
  Pump();
  EXPECT_EQ(m.m_style.m_nVrelInsDetailSource, 4);
  EXPECT_FALSE(ControlOf(*fx, 1002)->IsWindowEnabled());
  EXPECT_FALSE(ControlOf(*fx, 1012)->IsWindowEnabled());
  // "Reveal": the main method's effect shows only for the methods that run it.
  ClickTab(d, 1);
  CMakeZefSheet* reveal = d.Sheet(1);
  m.m_style.m_sDryRevealVEVEV = "hq_pass.vevev";
  d.WriteAll();
  EXPECT_EQ(reveal->GetControlText(1280), "No Effect");
  ClickOn(*reveal, 1044);  // "Vortrel of PREP"
  EXPECT_EQ(reveal->GetControlText(1280), "Vortrel: Hq Pass");
  EXPECT_FALSE(ControlOf(*reveal, 1228)->IsWindowEnabled());
  // "Last Used" takes the last painting's darken, lighten, overlay and strength.
  m.m_nRevealLastUsed[0] = 5, m.m_nRevealLastUsed[1] = 6, m.m_nRevealLastUsed[2] = 7, m.m_nRevealLastUsed[3] = 8;
  ClickOn(*reveal, 1321);
  EXPECT_EQ(reveal->GetControlText(1239), "5");
  EXPECT_EQ(reveal->GetControlText(1215), "8");
  // "Post": a grab needs a saved template and something to grab.
  ClickTab(d, 4);
  CMakeZefSheet* post = d.Sheet(4);
  EXPECT_EQ(post->GetControlText(1402), "No Custom Layer defined");
  std::vector<std::string> shown;
  int grabs = 0;
  post->m_fnGrab = [&](bool layers, const fs::path& target) {
    ++grabs;
    EXPECT_TRUE(layers);
    EXPECT_EQ(target, user / "oilstudy.000.lyr");  // into the user folder
    return grabs == 1 ? 0 : 1;
  };
  AnswerNextBox(shown, IDOK);
  ClickOn(*post, 1015);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("The Layers are not yet defined."), std::string::npos) << shown[0];
  EXPECT_EQ(shown[0].find('\r'), std::string::npos) << shown[0];
  ClickOn(*post, 1015);
  EXPECT_EQ(post->GetControlText(1402), "Layer Grabbed: .000.lyr");
  EXPECT_EQ(m.m_style.m_sLayerPreset, "_CUSTOM_");
  EXPECT_EQ(m.m_style.m_bApplyLayer, 1);
  d.m_sMainTemplatePath.clear();
  d.BuildVariationPartPaths();
  AnswerNextBox(shown, IDOK);
  ClickOn(*post, 1409);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[1].find("You need to save the template first."), std::string::npos) << shown[1];
  EXPECT_EQ(grabs, 2);
  d.DestroyWindow();
}

TEST_F(EditorFixture, LargePreviewShowsTheMapsInMemoryAndChecksTheCount) {
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  int runs = 0;
  fs::path seen;
  d.m_fnLargePreview = [&](const fs::path& colour, const fs::path& alpha) {
    ++runs;
    seen = colour;
    EXPECT_EQ(Bytes(colour), d.m_template.m_colourMap);
    EXPECT_EQ(Bytes(alpha), d.m_template.m_alphaMap);
  };
  guitest::ClickControl(d, CMakeZefDlg::kLargePreview);
  Pump();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(fs::exists(seen));  // the copies go with the preview
  TypeInto(d, 1009, "120");
  std::vector<std::string> shown;
  AnswerNextBox(shown, IDOK);
  guitest::ClickControl(d, CMakeZefDlg::kLargePreview);
  Pump();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].substr(0, 14), "Objects <=100|");
  EXPECT_EQ(runs, 1);
  d.DestroyWindow();
}

TEST_F(EditorFixture, SlotButtonOpensTheEffectChooserWithTheSlotsChoice) {
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  CMakeZefModel& m = d.m_template.m_settings;
  m.m_style.m_nAdditionalDetail = 51;
  d.WriteAll();
  std::string word, name;
  int noEffect = -1;
  double main = -1;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    if (auto* c = dynamic_cast<CVFBoxSelectDlg*>(&box)) {
      word = c->m_Choice.searchWord;
      name = c->m_Choice.effectName;
      noEffect = c->m_Choice.noEffectMode;
      main = c->GetMainValue();
    }
    box.EndDialog(IDCANCEL);
  });
  ClickOn(*d.Sheet(0), 1283);
  Pump();
  EXPECT_EQ(word, "addon");
  EXPECT_EQ(name, "soft_glow.vevev");  // the chooser lists effects by file name
  EXPECT_EQ(noEffect, 1);
  EXPECT_NEAR(main, 51.0 / 255, 1e-9);
  // Cancelled: the slot keeps its effect and value.
  EXPECT_EQ(m.m_style.m_sAddonDetail, "C:\\fx\\soft_glow.vevev");
  EXPECT_EQ(m.m_style.m_nAdditionalDetail, 51);
  d.DestroyWindow();
}

TEST_F(EditorFixture, AddVariationWritesAUserVariationAndOpensSaveVariation) {
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "content");
  CUserDiffData overlay;
  overlay.SetFolders("WYL", "objectpacks");
  const fs::path stockDir = overlay.GetStockDir(), userDir = overlay.GetUserDir();
  fs::create_directories(stockDir);
  fs::create_directories(userDir);
  for (const char* ext : {".zef", ".000", ".ze3", ".pal", ".meta"})
    if (fs::exists(stock / (std::string("oilstudy") + ext)))
      fs::copy_file(stock / (std::string("oilstudy") + ext), stockDir / (std::string("oilstudy") + ext));
  {
    CMakeZefDlg d;
    d.m_pOverlay = &overlay;
    Open(d);
    EXPECT_FALSE(ControlOf(d, CMakeZefDlg::kAddVariation)->IsWindowEnabled());  // a new template has none
    ASSERT_TRUE(d.LoadTemplate(stockDir / "oilstudy.zef"));
    Pump();
    EXPECT_TRUE(ControlOf(d, CMakeZefDlg::kAddVariation)->IsWindowEnabled());
    EXPECT_FALSE(ControlOf(d, CMakeZefDlg::kSaveVariation)->IsWindowEnabled());
    TypeInto(d, 1194, "3300");
    std::string proposed;
    guitest::DriveNextModalDialog([&](Dialog& box) {
      if (auto* v = dynamic_cast<CSaveVariationDlg*>(&box)) proposed = v->Choice().proposedName;
      guitest::ClickControl(box, IDOK);
    });
    guitest::ClickControl(d, CMakeZefDlg::kAddVariation);
    Pump();
    EXPECT_EQ(proposed, "oilstudy.001");
    EXPECT_EQ(d.m_sVariationPath, userDir / "oilstudy.001");  // written into the user folder
    EXPECT_EQ(d.m_sLastSavedVariation, "oilstudy.001");
    EXPECT_EQ(d.m_bTemplatesChanged, 1);
    EXPECT_FALSE(fs::exists(stockDir / "oilstudy.001"));
    EXPECT_TRUE(ControlOf(d, CMakeZefDlg::kSaveVariation)->IsWindowEnabled());
    CMakeZefModel v;
    ASSERT_EQ(v.LoadVariationFile(userDir / "oilstudy.001"), 1);
    EXPECT_EQ(v.m_nNumStrokes, 3300);
    nlohmann::json j;
    std::string error;
    ASSERT_TRUE(ReadPresetJson(userDir / "oilstudy.001.json", &j, &error)) << error;
    EXPECT_EQ(j["preset"]["is_variation"], true);
    EXPECT_EQ(j["brushes"]["strokes"], 3300);
    d.DestroyWindow();
  }
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
}

// A square map of `side` pixels; the cells listed hold a bright disc.
fs::path WriteMap(const fs::path& file, int side, std::initializer_list<int> cells) {
  std::vector<uint8_t> rgb(size_t(side) * side * 3, 0);
  const int cell = side / 10;
  for (int c : cells)
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        const int dx = x - cell / 2, dy = y - cell / 2;
        if (dx * dx + dy * dy > cell * cell / 9) continue;
        uint8_t* p = &rgb[(size_t(c / 10 * cell + y) * side + c % 10 * cell + x) * 3];
        p[0] = p[1] = p[2] = 250;
      }
  CISImageEx im;
  EXPECT_EQ(im.CreateFromRGB(rgb.data(), side, side), kISOk);
  EXPECT_EQ(im.SaveFile(file, 0), kISOk);
  return file;
}

TEST_F(EditorFixture, MapLoadsCheckTheSizeAndCountTheObjects) {
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  EXPECT_EQ(d.GetControlText(1001), "<INTERNAL>");
  const fs::path alpha = WriteMap(root / "sheet_m.jpg", 3000, {0, 1, 2, 3, 4, 57});
  const fs::path colour = WriteMap(root / "sheet_c.jpg", 3000, {0});
  const fs::path small = WriteMap(root / "small.jpg", 2000, {0});
  fs::path next;
  std::string asked;
  d.m_fnAskMapFile = [&](const std::string& title, const fs::path&, const fs::path&) {
    asked = title;
    return next;
  };
  std::vector<std::string> shown;
  // Cancel changes nothing.
  ClickOn(d, CMakeZefDlg::kLoadAlphaMap);
  EXPECT_EQ(asked, "Load Alpha file");
  EXPECT_FALSE(d.m_sMainTemplatePath.empty());
  next = alpha;
  ClickOn(d, CMakeZefDlg::kLoadAlphaMap);
  EXPECT_EQ(d.GetControlText(1002), alpha.string());
  EXPECT_EQ(d.GetControlText(1009), "58");  // the last occupied cell, the empty ones before it too
  EXPECT_EQ(d.m_template.m_alphaMap, Bytes(alpha));
  EXPECT_TRUE(d.m_sMainTemplatePath.empty());  // a new map: the template counts as not saved
  EXPECT_FALSE(ControlOf(d, CMakeZefDlg::kAddVariation)->IsWindowEnabled());
  // A map of another size is refused, its path emptied.
  next = small;
  AnswerNextBox(shown, IDOK);
  ClickOn(d, CMakeZefDlg::kLoadColourMap);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Wrong Size|The File must be 3000x3000 or 6000x6000 pixels");
  EXPECT_EQ(d.GetControlText(1001), "");
  EXPECT_TRUE(d.m_template.m_colourMap.empty());
  next = colour;
  ClickOn(d, CMakeZefDlg::kLoadColourMap);
  EXPECT_EQ(asked, "Load Color file");
  EXPECT_EQ(d.m_template.m_colourMap, Bytes(colour));
  EXPECT_FALSE(d.m_template.m_bHD);
  // A file that is no picture changes nothing and says so.
  ASSERT_TRUE(AtomicSave(root / "junk.jpg", std::string("not a picture")));
  next = root / "junk.jpg";
  AnswerNextBox(shown, IDOK);
  ClickOn(d, CMakeZefDlg::kLoadColourMap);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].substr(0, 6), "Error|");
  EXPECT_EQ(d.m_template.m_colourMap, Bytes(colour));
  // The new maps are saved with the template.
  d.m_fnAskSaveName = [](const std::string&) { return std::string("maps.zef"); };
  guitest::ClickControl(d, IDOK);
  Pump();
  ASSERT_EQ(d.GetResult(), IDOK);
  CStyleTemplate back;
  ASSERT_TRUE(back.Load(user / "maps.zef"));
  EXPECT_EQ(back.m_alphaMap, Bytes(alpha));
  EXPECT_EQ(back.m_settings.m_nObjectCount, 58);
  d.DestroyWindow();
}

// The map and palette colour loads open where a map was last chosen
// ("Inpath"/"load3"), the export where it last went ("Load"/"exportplist");
// each choice is kept, a cancel keeps the old folder, and a remembered folder
// that is gone gives way to its nearest parent still there.
TEST_F(EditorFixture, FileQuestionsOpenInTheFolderLastChosen) {
  Profile& profile = Profile::App();
  const fs::path first = root / "maps_a", second = root / "maps_b", third = root / "maps_c";
  for (const fs::path& f : {first, second, third}) fs::create_directories(f);
  const fs::path alpha = WriteMap(second / "sheet_m.jpg", 3000, {0, 1, 2});
  const fs::path colour = WriteMap(third / "sheet_c.jpg", 3000, {0});
  profile.WriteProfileString("Inpath", "load3", first.string());
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  fs::path offered, next;
  d.m_fnAskMapFile = [&](const std::string&, const fs::path&, const fs::path& folder) {
    offered = folder;
    return next;
  };
  ClickOn(d, CMakeZefDlg::kLoadAlphaMap);  // cancelled
  EXPECT_EQ(offered, first);
  EXPECT_EQ(profile.GetProfileString("Inpath", "load3"), first.string());
  next = alpha;
  ClickOn(d, CMakeZefDlg::kLoadAlphaMap);
  EXPECT_EQ(offered, first);
  EXPECT_EQ(profile.GetProfileString("Inpath", "load3"), second.string());
  ClickOn(d, CMakeZefDlg::kLoadAltColour);  // the palette colour shares the folder
  EXPECT_EQ(offered, second);
  // Gone: the nearest parent still there.
  profile.WriteProfileString("Inpath", "load3", (root / "gone" / "deeper").string());
  next.clear();
  ClickOn(d, CMakeZefDlg::kLoadColourMap);
  EXPECT_EQ(offered, root);
  // The real dialog opens there: a bare name is taken from that folder.
  d.m_fnAskMapFile = nullptr;
  profile.WriteProfileString("Inpath", "load3", third.string());
  guitest::AcceptNextFileDialog("sheet_c.jpg");
  ClickOn(d, CMakeZefDlg::kLoadColourMap);
  Pump();
  EXPECT_EQ(d.m_template.m_colourMap, Bytes(colour));
  EXPECT_EQ(d.GetControlText(1001), colour.string());
  EXPECT_EQ(profile.GetProfileString("Inpath", "load3"), third.string());
  d.DestroyWindow();

  // The export (offered while Shift and Control are held at opening).
  CMakeZefDlg e;
  e.m_fnIsKeyDown = [](int key) { return key == vk::kShift || key == vk::kControl; };
  Open(e);
  ASSERT_TRUE(e.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  fs::create_directories(root / "out");
  profile.WriteProfileString("Load", "exportplist", "");
  fs::path exportOffered = "unset";
  e.m_fnAskExportPath = [&](const fs::path& folder) {
    exportOffered = folder;
    return root / "out" / "Rose.jpg";
  };
  ClickOn(e, CMakeZefDlg::kExport);
  EXPECT_TRUE(exportOffered.empty());  // nothing kept yet: the dialog's own start
  EXPECT_TRUE(fs::exists(root / "out" / "Rose.plist"));
  EXPECT_EQ(profile.GetProfileString("Load", "exportplist"), (root / "out").string());
  e.m_fnAskExportPath = nullptr;
  fs::create_directories(root / "out2");
  profile.WriteProfileString("Load", "exportplist", (root / "out2").string());
  guitest::AcceptNextFileDialog("Tulip.jpg");
  ClickOn(e, CMakeZefDlg::kExport);
  Pump();
  EXPECT_TRUE(fs::exists(root / "out2" / "Tulip_c.jpg"));
  EXPECT_TRUE(fs::exists(root / "out2" / "Tulip.plist"));
  EXPECT_EQ(profile.GetProfileString("Load", "exportplist"), (root / "out2").string());
  e.DestroyWindow();
}

// A plain picture file of the given size and colour.
fs::path WritePicture(const fs::path& file, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = r, rgb[i + 1] = g, rgb[i + 2] = b;
  CISImageEx im;
  EXPECT_EQ(im.CreateFromRGB(rgb.data(), w, h), kISOk);
  EXPECT_EQ(im.SaveFile(file), kISOk);
  return file;
}

// "Load Original Artwork": the artwork's statistics and thumbnail (shown
// fitted into 150 x 120, a checkerboard without one); Shift with Control
// replaces only the thumbnail and says so; Alt asks before resetting, No
// keeps it. Without a hook the open-file dialog asks.
TEST_F(EditorFixture, ArtToneArtworkLoadsReplacesItsThumbnailAndResets) {
  bool shift = false, control = false, alt = false;
  CMakeZefDlg d;
  d.m_fnIsKeyDown = [&](int key) {
    return key == vk::kShift ? shift : key == vk::kControl ? control : key == vk::kMenu ? alt : false;
  };
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  ClickTab(d, 5);
  CMakeZefSheet* art = d.Sheet(5);
  ASSERT_NE(art, nullptr);
  ui::CImgWnd* thumb = art->ArtworkThumbnail();
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->GetImageWidth(), 150);  // the checkerboard
  EXPECT_EQ(thumb->GetImageHeight(), 120);
  CColorMatchRef& ref = d.m_template.m_settings.m_style.m_colorMatch;
  ASSERT_FALSE(ref.HasReference());
  const fs::path wide = WritePicture(root / "wide.png", 300, 200, 200, 40, 40);
  const fs::path tall = WritePicture(root / "tall.png", 100, 200, 30, 30, 220);
  fs::path next = wide;
  art->m_fnAskArtwork = [&] { return next; };
  ClickOn(*art, 1044);
  EXPECT_TRUE(ref.HasReference());
  EXPECT_EQ(thumb->GetImageWidth(), 150);
  EXPECT_EQ(thumb->GetImageHeight(), 100);
  EXPECT_TRUE(ControlOf(*art, 1041)->IsWindowEnabled());  // the match methods open with an artwork
  const double redMean = ref.m_statsTransfer.m_dMean[0];
  // Shift and Control: the thumbnail alone, announced and confirmed.
  std::vector<std::string> shown;
  shift = control = true;
  AnswerNextBox(shown, IDOK);
  next = tall;
  art->m_fnAskArtwork = [&] {
    AnswerNextBox(shown, IDOK);  // the confirmation after the load
    return next;
  };
  ClickOn(*art, 1044);
  shift = control = false;
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].substr(0, 23), "Thumbnail Replace mode.");
  EXPECT_EQ(shown[1].substr(0, 18), "Thumbnail changed|");
  EXPECT_EQ(thumb->GetImageWidth(), 60);
  EXPECT_EQ(thumb->GetImageHeight(), 120);
  EXPECT_DOUBLE_EQ(ref.m_statsTransfer.m_dMean[0], redMean);  // the colour data stay
  // Alt: No keeps the artwork, Yes resets it.
  alt = true;
  AnswerNextBox(shown, IDNO);
  ClickOn(*art, 1044);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].substr(0, 7), "Reset?|");
  EXPECT_TRUE(ref.HasReference());
  AnswerNextBox(shown, IDYES);
  ClickOn(*art, 1044);
  alt = false;
  EXPECT_FALSE(ref.HasReference());
  EXPECT_EQ(thumb->GetImageHeight(), 120);  // the checkerboard again
  EXPECT_EQ(thumb->GetImageWidth(), 150);
  // The open-file dialog.
  art->m_fnAskArtwork = nullptr;
  guitest::AcceptNextFileDialog(wide);
  ClickOn(*art, 1044);
  Pump();
  EXPECT_TRUE(ref.HasReference());
  EXPECT_EQ(thumb->GetImageHeight(), 100);
  d.DestroyWindow();
}

TEST_F(EditorFixture, ArtToneSlidersAndPaletteChoice) {
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  CHueStretch& h = d.m_template.m_settings.m_style.m_hueStretch;
  h.m_bEnabled = 1;
  h.m_dFactor = 1.5;
  d.WriteAll();
  ClickTab(d, 5);
  CMakeZefSheet* art = d.Sheet(5);
  Window* factor = ControlOf(*art, 1360);
  ASSERT_NE(factor, nullptr);
  ASSERT_TRUE(factor->IsWindowEnabled());
  // The hue band: the input hues on top, the stretched ones below.
  ASSERT_NE(art->HueBand(), nullptr);
  auto band = [&] {
    CISImageEx& b = *art->HueBand()->GetImage();
    const uint8_t* p = b.GetPixels();
    const size_t rowBytes = b.GetRowBytes();
    return std::vector<uint8_t>(p, p + rowBytes * b.m_nHeight);
  };
  auto rowsDiffer = [&](const std::vector<uint8_t>& px) {
    const CISImageEx& b = *art->HueBand()->GetImage();
    const size_t rowBytes = b.GetRowBytes(), w = b.m_nWidth * 3;
    return !std::equal(px.begin(), px.begin() + long(w), px.begin() + long(rowBytes * (b.m_nHeight - 1)));
  };
  const std::vector<uint8_t> before = band();
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(rowsDiffer(before));
  guitest::MouseClick(*factor, Point(2, Middle(*factor).y));  // to the left end
  Pump();
  EXPECT_NE(band(), before);  // redrawn with the slider, before anything is read
  ASSERT_TRUE(d.ReadAll());
  EXPECT_LT(h.m_dFactor, 1.0);  // the slider moved below the middle
  ClickOn(*art, 1361);          // "Color Stretch" off closes the sliders
  EXPECT_FALSE(ControlOf(*art, 1360)->IsWindowEnabled());
  // The palette chooser: "Assign" takes the name and keeps DR at full size, "Remove" empties it.
  StyleSettingsFields& s = d.m_template.m_settings.m_style;
  art->m_fnChoosePellix = [](std::string& name) {
    name = "autumn.pellix";
    return true;
  };
  ClickOn(*art, 1375);
  EXPECT_EQ(s.m_sPellixRandomizer, "autumn.pellix");
  EXPECT_EQ(s.m_bPellixKeepFine, 1);
  EXPECT_EQ(art->GetControlText(1009), "autumn.pellix");
  s.m_bPellixKeepFine = 0;
  d.WriteAll();
  art->m_fnChoosePellix = [](std::string&) { return false; };
  ClickOn(*art, 1375);
  EXPECT_EQ(s.m_sPellixRandomizer, "");
  EXPECT_EQ(s.m_bPellixKeepFine, 0);
  d.DestroyWindow();
}

TEST_F(EditorFixture, PostSheetGridsListThePresetsAndChooseOne) {
  CUserDiffData layers, outlines;
  layers.SetFolders("WYL", "Layers");
  outlines.SetFolders("WYL", "outline");
  const fs::path layerDir = layers.GetStockDir(), outlineDir = outlines.GetStockDir();
  fs::create_directories(layerDir);
  fs::create_directories(outlineDir);
  ASSERT_TRUE(AtomicSave(layerDir / "warm glow.lyr", std::string("x")));
  ASSERT_TRUE(AtomicSave(layerDir / "Cool.lyr", std::string("x")));
  ASSERT_TRUE(AtomicSave(outlineDir / "ink.prs", std::string("x")));
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  ClickTab(d, 4);
  CMakeZefSheet* post = d.Sheet(4);
  CMakeZefSheet::PresetGrid& grid = post->LayerGrid();
  ASSERT_TRUE(grid.wnd);
  EXPECT_EQ(grid.files, (std::vector<std::string>{"_CUSTOM_", "Cool.lyr", "warm glow.lyr"}));
  EXPECT_EQ(post->OutlineGrid().files, (std::vector<std::string>{"_CUSTOM_", "ink.prs"}));
  EXPECT_EQ(grid.wnd->GetCurSel(), -1);
  EXPECT_FALSE(grid.wnd->IsWindowEnabled());  // "Apply Layer Preset" is off
  ClickOn(*post, 1007);
  EXPECT_TRUE(grid.wnd->IsWindowEnabled());
  // The grid reports a chosen item as its parent's horizontal scroll.
  post->SendScroll(Orientation::Horizontal, 0, 2, grid.wnd.get());
  Pump();
  EXPECT_EQ(d.m_template.m_settings.m_style.m_sLayerPreset, "warm glow.lyr");
  EXPECT_EQ(post->GetControlText(1320), "warm glow.lyr");
  d.DestroyWindow();
}

TEST_F(EditorFixture, PalettesAreAddedRenamedDeletedAndSavedWithTheTemplate) {
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  ui::CBlackListBox& list = d.PaletteList();
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(d.GetControlText(CMakeZefDlg::kAltColour), "<default>");
  EXPECT_FALSE(ControlOf(d, CMakeZefDlg::kDeletePalette)->IsWindowEnabled());
  std::vector<std::string> shown;
  // "Default" is the template's own name; a new palette needs a colour file.
  AnswerNextBox(shown, IDOK);
  ClickOn(d, CMakeZefDlg::kAddPalette);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].substr(0, 13), "Palette Name|");
  TypeInto(d, CMakeZefDlg::kPaletteName, "Warm");
  AnswerNextBox(shown, IDOK);
  ClickOn(d, CMakeZefDlg::kAddPalette);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].substr(0, 13), "Palette File|");
  // A colour map of another size is refused; a 3000 one is taken.
  const fs::path small = WriteMap(root / "small.jpg", 2000, {0});
  const fs::path warm = WriteMap(root / "warm_c.jpg", 3000, {0, 1});
  fs::path next = small;
  d.m_fnAskMapFile = [&](const std::string&, const fs::path&, const fs::path&) { return next; };
  AnswerNextBox(shown, IDOK);
  ClickOn(d, CMakeZefDlg::kLoadAltColour);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].substr(0, 11), "Wrong Size|");
  next = warm;
  ClickOn(d, CMakeZefDlg::kLoadAltColour);
  EXPECT_EQ(d.GetControlText(CMakeZefDlg::kAltColour), warm.string());
  ClickOn(d, CMakeZefDlg::kAddPalette);
  ASSERT_EQ(d.m_template.m_palettes.size(), 2u);
  EXPECT_EQ(d.m_template.m_palettes[1].name, "Warm");
  EXPECT_EQ(d.m_template.m_palettes[1].colourMap, Bytes(warm));
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(list.GetText(1), "Warm <internal>");
  EXPECT_TRUE(ControlOf(d, CMakeZefDlg::kDeletePalette)->IsWindowEnabled());
  // A second one, renamed by "Update", the first deleted.
  TypeInto(d, CMakeZefDlg::kPaletteName, "Cold");
  next = warm;
  ClickOn(d, CMakeZefDlg::kLoadAltColour);
  ClickOn(d, CMakeZefDlg::kAddPalette);
  ASSERT_EQ(d.m_template.m_palettes.size(), 3u);
  TypeInto(d, CMakeZefDlg::kPaletteName, "Icy");
  ClickOn(d, CMakeZefDlg::kUpdatePalette);
  EXPECT_EQ(d.m_template.m_palettes[2].name, "Icy");
  list.SetCurSel(1);
  d.SendCommand(CMakeZefDlg::kPaletteList, LBN_SELCHANGE, &list);
  Pump();
  EXPECT_EQ(d.GetControlText(CMakeZefDlg::kPaletteName), "Warm");
  ClickOn(d, CMakeZefDlg::kDeletePalette);
  ASSERT_EQ(d.m_template.m_palettes.size(), 2u);
  EXPECT_EQ(d.m_template.m_palettes[1].name, "Icy");
  list.SetCurSel(0);
  d.SendCommand(CMakeZefDlg::kPaletteList, LBN_SELCHANGE, &list);
  ClickOn(d, CMakeZefDlg::kDeletePalette);  // the template's own palette stays
  EXPECT_EQ(d.m_template.m_palettes.size(), 2u);
  d.m_fnAskSaveName = [](const std::string&) { return std::string("pal.zef"); };
  guitest::ClickControl(d, IDOK);
  Pump();
  ASSERT_EQ(d.GetResult(), IDOK);
  CStyleTemplate back;
  ASSERT_TRUE(back.Load(user / "pal.zef"));
  ASSERT_EQ(back.m_palettes.size(), 2u);
  EXPECT_EQ(back.m_palettes[1].name, "Icy");
  d.DestroyWindow();
}

TEST_F(EditorFixture, GoldenRenderingOfEveryPage) {
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  static const char* names[] = {"prep", "reveal", "ink", "insert_fx", "post", "art_tone", "follow", "v9"};
  for (int i = 0; i < d.SheetCount(); ++i) {
    ClickTab(d, i);
    Pump(20);
    EXPECT_TRUE(test::WindowMatchesGolden(d, std::string("template_editor_") + names[i])) << names[i];
  }
  d.DestroyWindow();
}

// The follow sheet's previews: "Preview" opens the direction field over the
// lightened image (a rose one for the detail cycle with its own threshold)
// and closes them again; "Update Prev." recomputes and closes the detail
// preview once its threshold is off.
TEST_F(EditorFixture, FollowSheetPreviewsTheDirectionField) {
  CISImageEx image;
  ASSERT_EQ(image.Create(160, 120, 24), 0u);
  for (uint32_t y = 0; y < 120; ++y)
    for (uint32_t x = 0; x < 160; ++x)
      for (int c = 0; c < 3; ++c)
        image.GetPixels()[y * image.GetRowBytes() + x * 3 + c] = ((x + y) / 12) % 2 ? 230 : 0;
  CMakeZefDlg d;
  d.SetSourceImage(&image);
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  CBrushEngineParams& p = d.m_template.m_settings.m_style.m_brushEngine;
  p.m_bTensorUse = 1;
  p.m_bDetailCycleOverride = 0;
  d.WriteAll();
  const int follow = 6;
  ClickTab(d, follow);
  CMakeZefSheet* sheet = d.Sheet(follow);
  ASSERT_EQ(sheet->Page().templateId, 332);
  ClickOn(*sheet, 1398);  // "Preview"
  Pump(50);
  ui::CImagePreview* main = sheet->FollowPreview();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsWindowVisible());
  EXPECT_EQ(sheet->DetailFollowPreview(), nullptr);
  EXPECT_NE(main->m_pFlow, nullptr);
  // Black lightened halfway toward white.
  EXPECT_EQ(main->m_Image.GetPixels()[0], (0 * 128 + 255 * 127) / 256);
  EXPECT_NEAR(main->GetWindowRect().right, sheet->GetWindowRect().left, 4);  // beside the sheet, left
  EXPECT_TRUE(test::WindowMatchesGolden(*main, "template_editor_follow_preview"));

  ClickOn(*sheet, 1398);  // closes it
  EXPECT_EQ(sheet->FollowPreview(), nullptr);
  // With the detail threshold both open; the detail one is rose.
  ClickOn(*sheet, 1021);  // "Detail Threshold"
  ASSERT_EQ(p.m_bDetailCycleOverride, 1);
  ClickOn(*sheet, 1398);
  Pump(50);
  ASSERT_NE(sheet->FollowPreview(), nullptr);
  ui::CImagePreview* detail = sheet->DetailFollowPreview();
  ASSERT_NE(detail, nullptr);
  const uint8_t* px = detail->m_Image.GetPixels();
  EXPECT_EQ(px[0], (255 * 127) / 256);
  EXPECT_EQ(px[1], (200 * 127) / 256);
  EXPECT_EQ(px[2], (200 * 127) / 256);
  EXPECT_GT(detail->GetWindowRect().top, sheet->FollowPreview()->GetWindowRect().top);
  // The threshold off: "Update Prev." closes only the detail preview.
  ClickOn(*sheet, 1021);
  ClickOn(*sheet, 1020);
  EXPECT_NE(sheet->FollowPreview(), nullptr);
  EXPECT_EQ(sheet->DetailFollowPreview(), nullptr);
  d.DestroyWindow();
}

// The art tone sheet's "Preview": the document's image with the colour
// stretch applied, following the sheet's checks, and closed by a second click.
TEST_F(EditorFixture, ArtTonePreviewShowsTheStretchedImage) {
  CISImageEx image;
  ASSERT_EQ(image.Create(180, 120, 24), 0u);
  for (uint32_t y = 0; y < 120; ++y)
    for (uint32_t x = 0; x < 180; ++x) {
      uint8_t* q = image.GetPixels() + y * image.GetRowBytes() + x * 3;
      q[0] = uint8_t(x * 255 / 179), q[1] = uint8_t(255 - y * 2), q[2] = 60;
    }
  CMakeZefDlg d;
  d.SetSourceImage(&image);
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  CHueStretch& h = d.m_template.m_settings.m_style.m_hueStretch;
  h.m_bEnabled = 1;
  h.m_dFactor = 2.5;
  h.m_nCentre = 60;
  d.WriteAll();
  ClickTab(d, 5);
  CMakeZefSheet* art = d.Sheet(5);
  ASSERT_EQ(art->Page().templateId, 306);
  ClickOn(*art, 1015);  // "Preview"
  Pump(50);
  ui::CImagePreview* preview = art->ArtTonePreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->IsWindowVisible());
  auto differs = [&] {
    const CISImageEx& m = preview->m_Image;
    size_t n = 0;
    for (uint32_t y = 0; y < 120; ++y)
      for (uint32_t x = 0; x < 180 * 3; ++x)
        n += m.GetPixels()[y * m.GetRowBytes() + x] != image.GetPixels()[y * image.GetRowBytes() + x];
    return n;
  };
  EXPECT_GT(differs(), 1000u);  // the hues are stretched
  EXPECT_TRUE(test::WindowMatchesGolden(*preview, "template_editor_art_tone_preview"));
  ClickOn(*art, 1361);  // "Color Stretch" off: the image as it is
  EXPECT_EQ(differs(), 0u);
  ClickOn(*art, 1015);
  EXPECT_EQ(art->ArtTonePreview(), nullptr);
  d.DestroyWindow();
}

// Without pixels in the document's image both sheets' previews say so and
// open nothing.
TEST_F(EditorFixture, PreviewsWithoutAnInputImageSaySoAndOpenNothing) {
  CISImageEx empty;
  CMakeZefDlg d;
  d.SetSourceImage(&empty);
  Open(d);
  for (const auto& [sheetIndex, button] : {std::pair{6, 1398}, std::pair{5, 1015}}) {
    ClickTab(d, sheetIndex);
    CMakeZefSheet* sheet = d.Sheet(sheetIndex);
    std::string heading;
    guitest::DriveNextModalDialog([&](Dialog& box) {
      if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box))
        heading = b->GetControlText(ui::CBlackMessageBox::kHeadingId);
      box.EndDialog(IDOK);
    });
    ClickOn(*sheet, button);
    EXPECT_EQ(heading, "Nothing to do yet") << button;
    EXPECT_EQ(sheet->FollowPreview(), nullptr);
    EXPECT_EQ(sheet->ArtTonePreview(), nullptr);
  }
  d.DestroyWindow();
}


// Pumps until `done` holds or about `ms` milliseconds passed.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
  for (int t = 0; t < ms; t += 20) {
    if (done()) return true;
    Pump(20);
  }
  return done();
}

void StripedImage(CISImageEx& image, int w, int h) {
  EXPECT_EQ(image.Create(uint32_t(w), uint32_t(h), 24), 0u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        image.GetPixels()[size_t(y) * image.GetRowBytes() + size_t(x) * 3 + c] =
            // a striped left half, a flat sky at the right
            x < w / 2 ? (((x + y) / 12) % 2 ? 230 : 0) : uint8_t(120 + c * 30);
}

// "Vortex Engine" for flat areas: the previews follow a vortex field built
// from the document's image; an image too small for one gets none; "Angle"
// answers the flat-area angle (degrees turned to radians).
TEST_F(EditorFixture, FollowPreviewDrawsTheVortexFieldInFlatAreas) {
  struct Case {
    int w, h, type, angle;
    bool swirl;
  };
  for (const Case& c : {Case{200, 140, 2, 0, true}, Case{200, 31, 2, 0, false}, Case{200, 140, 1, 90, false}}) {
    CISImageEx image;
    StripedImage(image, c.w, c.h);
    CMakeZefDlg d;
    d.SetSourceImage(&image);
    Open(d);
    ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
    CBrushEngineParams& p = d.m_template.m_settings.m_style.m_brushEngine;
    p.m_bTensorUse = 1;
    p.m_nThreshAngleDegrees = c.angle;
    d.WriteAll();
    ClickTab(d, 6);
    CMakeZefSheet* sheet = d.Sheet(6);
    ClickOn(*sheet, c.type == 2 ? 1107 : 1041);  // the flat-area direction radio
    ASSERT_EQ(p.m_nTensorThreshType, c.type);
    ClickOn(*sheet, 1398);
    Pump(50);
    ui::CImagePreview* main = sheet->FollowPreview();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->m_pFlow, nullptr);
    EXPECT_EQ(main->m_pFlow->m_pSwirl != nullptr, c.swirl) << c.h;
    EXPECT_NEAR(main->m_pFlow->m_fDefaultAngle, c.angle * 3.14159265 / 180, 1e-5);
    EXPECT_EQ(main->m_pFlow->m_nAngleOffset, 0);  // the features keep their own angles
    if (c.swirl) {
      EXPECT_GT(main->m_pFlow->m_pSwirl->GetWidth(), 0);
      EXPECT_TRUE(test::WindowMatchesGolden(*main, "template_editor_follow_vortex_preview"));
      // Back to random angles: "Update Prev." drops the vortex field.
      ClickOn(*sheet, 1040);
      ClickOn(*sheet, 1020);
      EXPECT_EQ(sheet->FollowPreview()->m_pFlow->m_pSwirl, nullptr);
    }
    d.DestroyWindow();
  }
}

// With the art tone preview open, a typed palette strength is taken at once
// (the underpaint one clamped to 255 while the edit keeps its text) and the
// preview is computed again a second later (here it then shows the
// document's image as it has become meanwhile).
TEST_F(EditorFixture, ArtTonePreviewFollowsTypedStrengthsAfterASecond) {
  CISImageEx image;
  ASSERT_EQ(image.Create(120, 90, 24), 0u);
  for (uint32_t y = 0; y < 90; ++y)
    for (uint32_t x = 0; x < 120; ++x) {
      uint8_t* q = image.GetPixels() + y * image.GetRowBytes() + x * 3;
      q[0] = uint8_t(x * 2), q[1] = uint8_t(y * 2), q[2] = uint8_t((x * y) % 256);
    }
  CMakeZefDlg d;
  d.SetSourceImage(&image);
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  StyleSettingsFields& s = d.m_template.m_settings.m_style;
  s.m_bUseInputPalette = 1;
  s.m_nPellixUnderpaintStrength = 40;
  d.WriteAll();
  ClickTab(d, 5);
  CMakeZefSheet* art = d.Sheet(5);
  // Typed while closed: nothing to catch up.
  TypeInto(*art, 1011, "60");
  EXPECT_EQ(s.m_nPellixUnderpaintStrength, 40);
  TypeInto(*art, 1011, "40");
  ClickOn(*art, 1015);
  Pump(50);
  ui::CImagePreview* preview = art->ArtTonePreview();
  ASSERT_NE(preview, nullptr);
  CISImageEx before;
  ASSERT_EQ(before.Copy(preview->m_Image), 0u);
  auto changed = [&] {
    const CISImageEx& m = preview->m_Image;
    for (uint32_t y = 0; y < 90; ++y)
      for (uint32_t x = 0; x < 360; ++x)
        if (m.GetPixels()[y * m.GetRowBytes() + x] != before.GetPixels()[y * before.GetRowBytes() + x]) return true;
    return false;
  };
  for (uint32_t y = 0; y < 90; ++y)
    for (uint32_t x = 0; x < 360; ++x) image.GetPixels()[y * image.GetRowBytes() + x] ^= 0xFF;
  TypeInto(*art, 1011, "300");
  EXPECT_EQ(s.m_nPellixUnderpaintStrength, 255);
  EXPECT_EQ(art->GetControlText(1011), "300");
  EXPECT_TRUE(PumpUntil(changed));
  d.DestroyWindow();
}


// The overlay of the program's templates with "oilstudy" in its stock folder
// and the variations given ("oilstudy.001" ... with their strokes), each in
// the stock or the user folder.
struct VariationFiles {
  CUserDiffData overlay;
  fs::path stockDir, userDir;
  void Make(const fs::path& from, std::initializer_list<std::tuple<const char*, bool, int>> variations) {
    overlay.SetFolders("WYL", "objectpacks");
    stockDir = overlay.GetStockDir();
    userDir = overlay.GetUserDir();
    fs::create_directories(stockDir);
    fs::create_directories(userDir);
    for (const char* ext : {".zef", ".000", ".ze3", ".pal", ".meta", ".jpg"})
      if (fs::exists(from / (std::string("oilstudy") + ext)))
        fs::copy_file(from / (std::string("oilstudy") + ext), stockDir / (std::string("oilstudy") + ext));
    for (const auto& [name, inUser, strokes] : variations) {
      CMakeZefModel v;
      v.m_nNumStrokes = strokes;
      v.m_sVariationDescription = std::string("Take ") + std::to_string(strokes) + "\nstrokes " + std::to_string(strokes);
      ASSERT_TRUE(v.SaveVariationFile((inUser ? userDir : stockDir) / name));
    }
  }
};

// A click on a row of the template list at `pos` (right: its menu).
void ClickListRow(CMakeZefDlg& d, int pos, MouseButton b = MouseButton::Left) {
  CTemplateSelector& list = d.TemplateListWnd();
  const SelectorLayout L = list.ComputeLayout();
  const Rect cell = list.GetCellRect(L, pos);
  guitest::MouseClick(list, Point((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2), b);
  Pump(60);
}

// Answers the next message box and keeps its heading.
void AnswerNextBox(std::string& heading, int answer) {
  guitest::DriveNextModalDialog([&heading, answer](Dialog& box) {
    if (auto* m = dynamic_cast<ui::CBlackMessageBox*>(&box)) heading = m->GetControlText(ui::CBlackMessageBox::kHeadingId);
    box.EndDialog(answer);
  });
}

// The palette picture beside the palette list: the strip of a new
// alternative colour, a palette container's own picture ("ZEK", the
// overlay's folder kept) or any picture ("..." under it); a palette added or
// updated takes it as its thumbnail and the save keeps it.
TEST_F(EditorFixture, PalettePictureFollowsTheColourTheContainerOrAnyPicture) {
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "content");
  VariationFiles f;
  f.Make(stock, {});
  CMakeZefDlg d;
  d.m_pOverlay = &f.overlay;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(f.stockDir / "oilstudy.zef"));
  Pump();
  // Maps of the working size, so that a colour map of that size fits them.
  fs::path next = WriteMap(root / "amap.jpg", 3000, {0, 1, 2, 3, 4, 5});
  d.m_fnAskMapFile = [&](const std::string&, const fs::path&, const fs::path&) { return next; };
  ClickOn(d, CMakeZefDlg::kLoadAlphaMap);
  next = WriteMap(root / "cmap.jpg", 3000, {0, 1, 2, 3, 4, 5});
  ClickOn(d, CMakeZefDlg::kLoadColourMap);
  const PaletteSwatch own = d.PalettePicture();
  ASSERT_TRUE(own.present);
  auto centre = [&] {
    const PaletteSwatch& p = d.PalettePicture();
    const size_t i = (size_t(p.height / 2) * size_t(p.width) + size_t(p.width / 2)) * 3;
    return std::array<int, 3>{p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]};
  };
  // A new colour map: its strip over the template's objects.
  next = WriteMap(root / "warm.jpg", 3000, {0, 2});
  ClickOn(d, CMakeZefDlg::kLoadAltColour);
  ASSERT_TRUE(d.PalettePicture().present);
  EXPECT_NE(d.PalettePicture(), own);
  TypeInto(d, CMakeZefDlg::kPaletteName, "Warm");
  ClickOn(d, CMakeZefDlg::kAddPalette);
  ASSERT_EQ(d.m_template.m_palettes.size(), 2u);
  EXPECT_EQ(d.m_template.m_palettes[1].swatch, d.PalettePicture());
  // Any picture: shown, and taken by "Update".
  const fs::path red = WritePicture(root / "red.png", 80, 40, 230, 20, 20);
  d.m_fnAskPaletteImage = [&] { return red; };
  ClickOn(d, CMakeZefDlg::kLoadPaletteImage);
  EXPECT_EQ(centre(), (std::array<int, 3>{230, 20, 20}));
  EXPECT_NE(d.m_template.m_palettes[1].swatch, d.PalettePicture());  // not yet
  ClickOn(d, CMakeZefDlg::kUpdatePalette);
  EXPECT_EQ(d.m_template.m_palettes[1].swatch, d.PalettePicture());
  // A picture that does not load changes nothing.
  ASSERT_TRUE(AtomicSave(root / "junk.png", std::string("no picture")));
  d.m_fnAskPaletteImage = [&] { return root / "junk.png"; };
  ClickOn(d, CMakeZefDlg::kLoadPaletteImage);
  EXPECT_EQ(centre(), (std::array<int, 3>{230, 20, 20}));
  // A container: its name as the colour, its picture shown.
  WritePicture(f.userDir / "Ochre.jpg", 60, 60, 20, 40, 220);
  ASSERT_TRUE(AtomicSave(f.userDir / "Ochre.zek", std::string("ZEF")));
  const std::string relative = f.overlay.GetRelativeFolder();
  guitest::DriveNextModalDialog([&](Dialog& box) {
    auto* z = dynamic_cast<CZEFDialog*>(&box);
    if (!z) return box.EndDialog(IDCANCEL);
    const auto& rows = z->Chooser().Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].pathText == "Ochre") {
        const Rect r = z->List().RowRect(int(i));
        guitest::MouseClick(z->List(), Point(r.left + 80, (r.top + r.bottom) / 2));
      }
    Application::PumpFor(5);
    guitest::ClickControl(*z, IDOK);
  });
  ClickOn(d, CMakeZefDlg::kImportZek);
  Pump();
  EXPECT_EQ(d.GetControlText(CMakeZefDlg::kAltColour), "Ochre.zek");
  const auto ochre = centre();
  EXPECT_NEAR(ochre[0], 20, 12);
  EXPECT_NEAR(ochre[2], 220, 12);
  EXPECT_EQ(f.overlay.GetRelativeFolder(), relative);
  // The thumbnails are saved with the template.
  d.m_fnAskSaveName = [](const std::string&) { return std::string("palettes.zef"); };
  const PaletteSwatch updated = d.m_template.m_palettes[1].swatch;
  d.m_userFolder = f.userDir;
  guitest::ClickControl(d, IDOK);
  Pump();
  ASSERT_EQ(d.GetResult(), IDOK);
  CStyleTemplate back;
  ASSERT_TRUE(back.Load(f.userDir / "palettes.zef"));
  ASSERT_EQ(back.m_palettes.size(), 2u);
  EXPECT_EQ(back.m_palettes[1].swatch, updated);
  d.DestroyWindow();
}

// A numbered variation handed to the editor (as "Edit in Template Editor"
// does with a variation preset) opens its template on that variation; a
// variation without its template is refused; a palette container is edited
// but takes no variations.
TEST_F(EditorFixture, AVariationOpensItsTemplateOnItAndAContainerTakesNoVariations) {
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "content");
  VariationFiles f;
  f.Make(stock, {{"oilstudy.001", false, 2100}, {"oilstudy.002", true, 2200}});
  {
    CMakeZefDlg d;
    d.m_pOverlay = &f.overlay;
    d.m_sStartTemplatePath = f.userDir / "oilstudy.002";
    Open(d);
    Pump(300);  // loaded once the window shows
    EXPECT_EQ(d.m_sMainTemplatePath, f.stockDir / "oilstudy.zef");
    EXPECT_EQ(d.m_sVariationPath.filename(), "oilstudy.002");
    EXPECT_EQ(d.m_template.m_settings.m_nNumStrokes, 2200);
    EXPECT_EQ(d.GetControlText(1005), "Oil study");
    CTemplateSelector& list = d.TemplateListWnd();
    ASSERT_GE(list.GetCurSel(), 0);
    EXPECT_EQ(list.GetItemFileName(list.GetCurSel()), "oilstudy.002");
    EXPECT_TRUE(ControlOf(d, CMakeZefDlg::kSaveVariation)->IsWindowEnabled());
    std::vector<std::string> shown;
    AnswerNextBox(shown, IDOK);
    EXPECT_FALSE(d.LoadTemplate(f.userDir / "nothing.003"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Error..|Wrong file format");
    EXPECT_EQ(d.m_template.m_settings.m_nNumStrokes, 2200);  // kept
    d.DestroyWindow();
  }
  // Without the overlay: the editor's own folders.
  CMakeZefDlg e;
  Open(e);
  CMakeZefModel v;
  v.m_nNumStrokes = 2600;
  ASSERT_TRUE(v.SaveVariationFile(user / "oilstudy.004"));
  ASSERT_TRUE(e.LoadTemplate(user / "oilstudy.004"));
  EXPECT_EQ(e.m_sMainTemplatePath, stock / "oilstudy.zef");
  EXPECT_EQ(e.m_template.m_settings.m_nNumStrokes, 2600);
  EXPECT_EQ(e.m_sVariationPath, user / "oilstudy.004");
  // A palette container.
  fs::copy_file(stock / "oilstudy.zef", stock / "warm.zek");
  ASSERT_TRUE(e.LoadTemplate(stock / "warm.zek"));
  EXPECT_TRUE(e.m_sMainTemplatePath.empty());
  EXPECT_FALSE(ControlOf(e, CMakeZefDlg::kAddVariation)->IsWindowEnabled());
  e.DestroyWindow();
}

// "Import" asks with the template file dialog over the program's overlay,
// every kind of template file offered; the row chosen is loaded, a cancel
// changes nothing. The "?" buttons open the program's help window.
TEST_F(EditorFixture, ImportAsksWithTheTemplateFileDialogAndHelpOpensTheHelpWindow) {
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "content");
  VariationFiles f;
  f.Make(stock, {});
  CMakeZefDlg d;
  d.m_pOverlay = &f.overlay;
  Open(d);
  ASSERT_TRUE(d.m_sMainTemplatePath.empty());
  std::string title;
  std::vector<std::string> types;
  auto drive = [&](bool accept) {
    guitest::DriveNextModalDialog([&, accept](Dialog& box) {
      auto* z = dynamic_cast<CZEFDialog*>(&box);
      if (!z) return box.EndDialog(IDCANCEL);
      title = z->GetWindowText();
      types = z->Chooser().TypeDescriptions();
      if (!accept) return box.EndDialog(IDCANCEL);
      const auto& rows = z->Chooser().Rows();
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].pathText == "Oilstudy" || rows[i].pathText == "oilstudy") {
          const Rect r = z->List().RowRect(int(i));
          guitest::MouseClick(z->List(), Point(r.left + 80, (r.top + r.bottom) / 2));
        }
      Application::PumpFor(5);
      guitest::ClickControl(*z, IDOK);
    });
  };
  drive(false);
  ClickOn(d, CMakeZefDlg::kImport);
  Pump();
  EXPECT_EQ(title, "Import Templates and Presets");
  EXPECT_EQ(types, (std::vector<std::string>{"Standard Template (*.zef)", "HD Template (*.hdzef)",
                                              "Embedded Standard Palette (*.zek)", "Embedded HD Palette (*.hdzek)",
                                              "Substitute Standard Probe (*.apb)", "Substitute HD Probe (*.hdapb)"}));
  EXPECT_TRUE(d.m_sMainTemplatePath.empty());  // cancelled
  drive(true);
  ClickOn(d, CMakeZefDlg::kImport);
  Pump();
  EXPECT_EQ(d.m_sMainTemplatePath, f.stockDir / "oilstudy.zef");
  EXPECT_EQ(d.GetControlText(1005), "Oil study");

  // The program's help window, on the section's topic.
  ClickOn(d, 1458);
  Pump();
  help::CHelpWindow* shown = help::GetHelpWindow();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetTopic(), "template_main");
  help::DestroyHelpWindow();
  d.DestroyWindow();
}

// The list shows the template and its variations (user and stock merged);
// choosing a row loads that variation, the main row the main one.
TEST_F(EditorFixture, TemplateListShowsTheVariationsAndChoosingOneLoadsIt) {
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "content");
  VariationFiles f;
  f.Make(stock, {{"oilstudy.001", false, 2100}, {"oilstudy.002", true, 2200}});
  CMakeZefDlg d;
  d.m_pOverlay = &f.overlay;
  Open(d);
  ASSERT_EQ(d.TemplateListModel().items.size(), 1u);
  EXPECT_EQ(d.TemplateListModel().items[0].name, "New Template");
  ASSERT_TRUE(d.LoadTemplate(f.stockDir / "oilstudy.zef"));
  Pump();
  CTemplateSelector& list = d.TemplateListWnd();
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetItemName(0), "Oilstudy");
  EXPECT_EQ(list.GetItemName(1), "Take 2100");
  EXPECT_EQ(list.GetItemInfo(2), "strokes 2200");
  EXPECT_EQ(list.GetSubItemState(1), 100);
  EXPECT_EQ(list.GetItemValue(list.GetCurSel()), 0);
  // The main item shows the description as it is typed.
  TypeInto(d, 1005, "Thick oil");
  EXPECT_EQ(list.GetItemInfo(0), "Thick oil");
  EXPECT_TRUE(test::WindowMatchesGolden(d, "template_editor_template_list"));

  ClickListRow(d, 2);
  EXPECT_EQ(d.m_sVariationPath, f.userDir / "oilstudy.002");
  EXPECT_EQ(d.m_template.m_settings.m_nNumStrokes, 2200);
  EXPECT_TRUE(ControlOf(d, CMakeZefDlg::kSaveVariation)->IsWindowEnabled());
  EXPECT_EQ(d.GetControlText(1194), "2200");  // the main page shows it
  ClickListRow(d, 0);
  EXPECT_TRUE(d.m_sVariationPath.empty());
  EXPECT_EQ(d.m_template.m_settings.m_nNumStrokes, 1500);
  EXPECT_FALSE(ControlOf(d, CMakeZefDlg::kSaveVariation)->IsWindowEnabled());
  d.DestroyWindow();
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
}

// The list's menu: "Update Variation" writes the current values into the
// row's variation (a user copy, its name kept); "Delete Variation" deletes a
// user one after the question, refuses a factory one, and both refuse the
// main row.
TEST_F(EditorFixture, TemplateListMenuUpdatesAndDeletesVariations) {
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "content");
  VariationFiles f;
  f.Make(stock, {{"oilstudy.001", false, 2100}, {"oilstudy.002", true, 2200}, {"oilstudy.003", true, 2300}});
  CMakeZefDlg d;
  d.m_pOverlay = &f.overlay;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(f.stockDir / "oilstudy.zef"));
  Pump();
  std::string heading;
  // The main row is no variation.
  AnswerNextBox(heading, IDOK);
  guitest::ChooseFromNextPopup(CMakeZefDlg::kUpdateVariation);
  ClickListRow(d, 0, MouseButton::Right);
  EXPECT_EQ(heading, "Not a variation");

  // Update the factory variation 001 with the values typed now.
  TypeInto(d, 1194, "4300");
  heading.clear();
  AnswerNextBox(heading, IDYES);
  guitest::ChooseFromNextPopup(CMakeZefDlg::kUpdateVariation);
  ClickListRow(d, 1, MouseButton::Right);
  EXPECT_EQ(heading, "Overwrite variation Take 2100?");
  CMakeZefModel v;
  ASSERT_EQ(v.LoadVariationFile(f.userDir / "oilstudy.001"), 1);
  EXPECT_EQ(v.m_nNumStrokes, 4300);
  EXPECT_EQ(v.m_sVariationDescription, "Take 2100\nstrokes 2100");  // keeps its name
  ASSERT_EQ(v.LoadVariationFile(f.stockDir / "oilstudy.001"), 1);
  EXPECT_EQ(v.m_nNumStrokes, 2100);  // the factory file is untouched
  EXPECT_EQ(d.m_sVariationPath, f.userDir / "oilstudy.001");
  EXPECT_EQ(d.m_bTemplatesChanged, 1);

  // A factory variation without a user copy cannot be deleted.
  ASSERT_TRUE(fs::remove(f.userDir / "oilstudy.001"));
  heading.clear();
  AnswerNextBox(heading, IDOK);
  guitest::ChooseFromNextPopup(CMakeZefDlg::kDeleteVariation);
  ClickListRow(d, 1, MouseButton::Right);
  EXPECT_EQ(heading, "Original Factory Variation!");
  EXPECT_TRUE(fs::exists(f.stockDir / "oilstudy.001"));

  // "No" keeps a user variation; "Yes" deletes it and leaves a gap.
  heading.clear();
  AnswerNextBox(heading, IDNO);
  guitest::ChooseFromNextPopup(CMakeZefDlg::kDeleteVariation);
  ClickListRow(d, 2, MouseButton::Right);
  EXPECT_EQ(heading, "Delete User Variation Take 2200? ");
  EXPECT_TRUE(fs::exists(f.userDir / "oilstudy.002"));
  AnswerNextBox(heading, IDYES);
  guitest::ChooseFromNextPopup(CMakeZefDlg::kDeleteVariation);
  ClickListRow(d, 2, MouseButton::Right);
  EXPECT_FALSE(fs::exists(f.userDir / "oilstudy.002"));
  EXPECT_TRUE(fs::exists(f.userDir / "oilstudy.003"));
  ASSERT_EQ(d.TemplateListWnd().GetCount(), 3);
  EXPECT_EQ(d.TemplateListWnd().GetItemName(2), "Take 2300");
  EXPECT_TRUE(d.m_sVariationPath.empty());  // the main variation is loaded again
  EXPECT_EQ(d.TemplateListWnd().GetItemValue(d.TemplateListWnd().GetCurSel()), 0);
  d.DestroyWindow();
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
}


// A colour map Name_c.jpg from a brush-sheet tool brings its mask
// Name_m.jpg and its angles Name.br7: both are offered after the map is
// loaded; "Yes" takes them over (the angles as a copy in the user folder, and
// the strokes then follow the image's features), "No" leaves the editor as
// it was; a mask already loaded (named in another case) is not offered again;
// an unreadable angles file is refused and said so.
TEST_F(EditorFixture, ColourMapFromTheBrushSheetToolOffersItsMaskAndAngles) {
  const fs::path colour = WriteMap(root / "Portrait_c.jpg", 3000, {0});
  const fs::path mask = WriteMap(root / "Portrait_m.jpg", 3000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  CBrushAngles angles;
  angles.Allocate();
  angles.SetAngle(3, 1.25f);
  ASSERT_TRUE(angles.SaveFile(root / "Portrait.br7"));
  const std::vector<uint8_t> goodAngles = Bytes(root / "Portrait.br7");
  struct Case {
    const char* alphaBefore;  // the alpha map named when the colour map comes
    bool junkAngles;
    int answer;
    const char* question;     // "" when nothing is asked
  };
  const std::string both = "Deduv Avuderivu template|\nAlso load the mask map and the brush angles?";
  for (const Case& c : {Case{"", false, IDYES, "both"}, Case{"", false, IDNO, "both"},
                        Case{"Portrait_M.JPG", false, IDYES, "Deduv Avuderivu template|\nAlso load the brush angles?"},
                        Case{"Portrait_M.JPG", true, IDYES, "Deduv Avuderivu template|\nAlso load the brush angles?"}}) {
    const std::string question = std::string(c.question) == "both" ? both : c.question;
    ASSERT_TRUE(AtomicSave(root / "Portrait.br7", c.junkAngles ? std::vector<uint8_t>{1, 2, 3} : goodAngles));
    std::error_code ec;
    fs::remove(user / "_zerazizaduro.br7", ec);
    CMakeZefDlg d;
    Open(d);
    ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
    CMakeZefModel& m = d.m_template.m_settings;
    m.m_sAlphaMapPath = *c.alphaBefore ? (root / c.alphaBefore).string() : std::string("<INTERNAL>");
    m.m_style.m_brushEngine.m_bTensorUse = 0;
    d.WriteAll();
    const std::vector<uint8_t> alphaBefore = d.m_template.m_alphaMap;
    d.m_fnAskMapFile = [&](const std::string&, const fs::path&, const fs::path&) { return colour; };
    std::vector<std::string> shown;
    // The question, then the refusal of a damaged angles file.
    guitest::DriveNextModalDialog([&](Dialog& box) {
      if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box))
        shown.push_back(b->GetControlText(ui::CBlackMessageBox::kHeadingId) + "|" +
                        b->GetControlText(ui::CBlackMessageBox::kBodyId));
      if (c.junkAngles) AnswerNextBox(shown, IDOK);
      box.EndDialog(c.answer);
    });
    ClickOn(d, CMakeZefDlg::kLoadColourMap);
    Pump();
    ASSERT_GE(shown.size(), 1u);
    EXPECT_EQ(shown[0], question);
    const bool yes = c.answer == IDYES;
    const bool maskTaken = yes && !*c.alphaBefore;
    EXPECT_EQ(d.m_template.m_alphaMap, maskTaken ? Bytes(mask) : alphaBefore);
    if (maskTaken) {
      EXPECT_EQ(d.GetControlText(1002), mask.string());
      EXPECT_EQ(d.GetControlText(1009), "10");
    }
    const bool anglesTaken = yes && !c.junkAngles;
    EXPECT_EQ(fs::exists(user / "_zerazizaduro.br7"), anglesTaken);
    EXPECT_EQ(d.m_bBrushAnglesLoaded, anglesTaken ? 1 : 0);
    EXPECT_EQ(m.m_style.m_brushEngine.m_bTensorUse, anglesTaken ? 1 : 0);
    if (anglesTaken) {
      EXPECT_EQ(d.m_sBrushAnglesPath, user / "_zerazizaduro.br7");
      auto* anglesButton = dynamic_cast<ui::CBlackButton*>(ControlOf(*d.Sheet(6), 1016));
      ASSERT_NE(anglesButton, nullptr);
      EXPECT_EQ(anglesButton->m_nScheme, 1);  // "Brush Angles" stands out
      EXPECT_FLOAT_EQ(d.m_template.m_angles.GetAngle(3), 1.25f);
    }
    if (c.junkAngles) {
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[1], "Brush Angles|The .br7 could not be copied - the angles were not loaded.");
    }
    d.DestroyWindow();
  }
}


// The ink sheet's preview: a message without an image; the document's image
// at the painting's scale with the flow ink drawn once a layer is switched
// on; typing refreshes once after the last key; "1:1" shows the pixels as
// they are and a drag pans along the axis that does not fit; a double click
// goes back to the fitted view.
TEST_F(EditorFixture, InkSheetPreviewsTheFlowInkOnTheImage) {
  CMakeZefDlg d;
  Open(d);
  ClickTab(d, 2);
  CMakeZefSheet* ink = d.Sheet(2);
  ASSERT_EQ(ink->Page().templateId, 354);
  CInkPreviewWnd* preview = ink->InkPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Message(), "load an image in the main window for a preview");
  EXPECT_FALSE(preview->Image().HasImage());
  d.DestroyWindow();

  CISImageEx image;
  StripedImage(image, 101, 75);
  CMakeZefDlg e;
  e.SetSourceImage(&image);
  e.SetPaintingResolution(2);
  Open(e);
  ASSERT_TRUE(e.LoadTemplate(stock / "oilstudy.zef"));
  ClickTab(e, 2);
  ink = e.Sheet(2);
  preview = ink->InkPreview();
  ASSERT_TRUE(PumpUntil([&] { return preview->Image().HasImage(); }));
  // (2 + 2) x 101 / 2 = 202, down to a multiple of 4.
  EXPECT_EQ(preview->Image().m_nWidth, 200u);
  EXPECT_EQ(preview->Image().m_nHeight, 148u);
  CISImageEx plain;
  ASSERT_EQ(plain.Copy(preview->Image()), 0u);
  auto differs = [&] {
    const CISImageEx& m = preview->Image();
    size_t n = 0;
    for (uint32_t y = 0; y < m.m_nHeight; ++y)
      for (uint32_t x = 0; x < m.m_nWidth * 3; ++x)
        n += m.GetPixels()[y * m.GetRowBytes() + x] != plain.GetPixels()[y * plain.GetRowBytes() + x];
    return n;
  };
  int count = ink->InkRefreshCount();
  ClickOn(*ink, 1531);  // "Edge Layer"
  ASSERT_TRUE(PumpUntil([&] { return ink->InkRefreshCount() > count; }));
  EXPECT_GT(differs(), 100u);  // the edges are inked
  EXPECT_EQ(e.m_template.m_settings.m_style.m_advSwitches.m_bEdgeOn, 1);
  EXPECT_TRUE(test::WindowMatchesGolden(*ink, "template_editor_ink_preview"));

  // Three keys, one refresh.
  count = ink->InkRefreshCount();
  TypeInto(*ink, 1493, "40");
  ASSERT_TRUE(PumpUntil([&] { return ink->InkRefreshCount() > count; }));
  Pump(600);
  EXPECT_EQ(ink->InkRefreshCount(), count + 1);

  // 1:1 on a picture wider than the window: only a horizontal pan.
  ASSERT_EQ(image.Create(600, 100, 24), 0u);
  e.SetPaintingResolution(-1);
  count = ink->InkRefreshCount();
  ClickOn(*ink, 1532);  // "Flow Lines" (a switch: refreshed soon)
  ASSERT_TRUE(PumpUntil([&] { return ink->InkRefreshCount() > count; }));
  EXPECT_EQ(preview->Image().m_nWidth, 600u);  // the image as it is
  ClickOn(*ink, 1507);
  EXPECT_TRUE(preview->IsOneToOne());
  const Point mid = Middle(*preview);
  guitest::MousePress(*preview, mid);
  guitest::MouseMove(*preview, Point(mid.x - 50, mid.y - 30), MK_LBUTTON);
  guitest::MouseRelease(*preview, Point(mid.x - 50, mid.y - 30));
  EXPECT_EQ(preview->Pan().x, 50);
  EXPECT_EQ(preview->Pan().y, 0);
  guitest::MouseDoubleClick(*preview, mid);
  Pump();
  EXPECT_FALSE(preview->IsOneToOne());
  EXPECT_EQ(preview->Pan().x, 0);
  EXPECT_EQ(dynamic_cast<Button*>(ink->GetControl(1507))->GetCheck(), 0);
  e.DestroyWindow();
}


// Shift and Control held at opening show "Export" and enable "Mirrored";
// export writes the maps, the angles and the property list beside the chosen
// name, asks before replacing, and exports nothing for maps loaded from
// image files. The "MOSAIC Engine" header shows while a mosaic mode is set.
TEST_F(EditorFixture, ShiftAndControlAtOpeningOfferExportAndMirrored) {
  struct Keys {
    bool shift, control;
  };
  for (const Keys k : {Keys{false, false}, Keys{true, false}, Keys{true, true}}) {
    CMakeZefDlg d;
    d.m_fnIsKeyDown = [k](int key) { return key == vk::kShift ? k.shift : key == vk::kControl ? k.control : false; };
    Open(d);
    const bool expert = k.shift && k.control;
    EXPECT_EQ(ControlOf(d, CMakeZefDlg::kExport)->IsWindowVisible(), expert);
    EXPECT_EQ(ControlOf(d, CMakeZefDlg::kMirrored)->IsWindowEnabled(), expert);
    if (!expert) {
      d.DestroyWindow();
      continue;
    }
    ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
    EXPECT_FALSE(ControlOf(d, CMakeZefDlg::kMosaicHeader)->IsWindowVisible());
    d.m_template.m_settings.m_style.m_nEnableMosaic = 2;
    d.m_template.m_angles.Allocate();
    d.WriteAll();
    EXPECT_TRUE(ControlOf(d, CMakeZefDlg::kMosaicHeader)->IsWindowVisible());
    EXPECT_TRUE(test::WindowMatchesGolden(d, "template_editor_expert"));
    fs::create_directories(root / "out");
    const fs::path chosen = root / "out" / "Rose.jpg";
    d.m_fnAskExportPath = [&](const fs::path&) { return chosen; };
    ClickOn(d, CMakeZefDlg::kExport);
    EXPECT_EQ(Bytes(root / "out" / "Rose_c.jpg"), d.m_template.m_colourMap);
    EXPECT_EQ(Bytes(root / "out" / "Rose_m.jpg"), d.m_template.m_alphaMap);
    EXPECT_TRUE(fs::exists(root / "out" / "Rose.br7"));
    std::string plist;
    ASSERT_TRUE(ReadWholeFile(root / "out" / "Rose.plist", &plist));
    EXPECT_NE(plist.find("\t<key>FileColor</key>\n\t<string>Rose_c</string>\n"), std::string::npos);
    EXPECT_NE(plist.find("\t<key>NumObjects</key>\n\t<integer>36</integer>\n"), std::string::npos);
    EXPECT_EQ(plist.substr(plist.size() - 9), "</plist>\n");
    // Again: asked first; "No" writes nothing.
    ASSERT_TRUE(fs::remove(root / "out" / "Rose.plist"));
    std::vector<std::string> shown;
    AnswerNextBox(shown, IDNO);
    ClickOn(d, CMakeZefDlg::kExport);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "File Exist|The files exist, replace?");
    EXPECT_FALSE(fs::exists(root / "out" / "Rose.plist"));
    // Maps from image files: nothing is exported.
    d.m_template.m_settings.m_sColourMapPath = (root / "some_c.jpg").string();
    d.WriteAll();
    bool asked = false;
    d.m_fnAskExportPath = [&](const fs::path&) {
      asked = true;
      return chosen;
    };
    ClickOn(d, CMakeZefDlg::kExport);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(fs::exists(root / "out" / "Rose.plist"));
    d.DestroyWindow();
  }
}

// "Merge" takes another template's effects and advanced settings after the
// question and keeps the editor's own name, maps and basic settings; "No"
// changes nothing. "Import Last" loads the template saved last.
TEST_F(EditorFixture, MergeAndImportLast) {
  {
    CStyleTemplate other;
    ASSERT_TRUE(other.Load(stock / "oilstudy.zef"));
    other.m_settings.m_style.m_sAddonDetail = "C:\\fx\\hard_edge.vevev";
    other.m_settings.m_nNumStrokes = 2500;
    other.m_sDescription = "Other";
    ASSERT_TRUE(other.Save(stock, "other"));
  }
  CMakeZefDlg d;
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  d.m_fnAskMergeName = [] { return std::string("other.zef"); };
  std::vector<std::string> shown;
  AnswerNextBox(shown, IDNO);
  ClickOn(d, 1202);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].substr(0, 11), "Merge Data?");
  EXPECT_EQ(d.m_template.m_settings.m_style.m_sAddonDetail, "C:\\fx\\soft_glow.vevev");
  AnswerNextBox(shown, IDYES);
  ClickOn(d, 1202);
  EXPECT_EQ(d.m_template.m_settings.m_style.m_sAddonDetail, "C:\\fx\\hard_edge.vevev");
  EXPECT_EQ(d.m_template.m_settings.m_nNumStrokes, 1500);  // the editor's own
  EXPECT_EQ(d.GetControlText(1005), "Oil study");
  EXPECT_EQ(d.m_sMainTemplatePath, stock / "oilstudy.zef");  // still editing its own template
  EXPECT_EQ(d.m_bTemplatesChanged, 1);
  // Saved: the next editor's "Import Last" brings it back.
  d.m_fnAskSaveName = [](const std::string&) { return std::string("merged.zef"); };
  guitest::ClickControl(d, IDOK);
  Pump();
  ASSERT_EQ(d.GetResult(), IDOK);
  d.DestroyWindow();
  CMakeZefDlg e;
  Open(e);
  ClickOn(e, 1200);
  EXPECT_EQ(e.m_sMainTemplatePath, user / "merged.zef");
  EXPECT_EQ(e.m_template.m_settings.m_style.m_sAddonDetail, "C:\\fx\\hard_edge.vevev");
  e.DestroyWindow();
}


// The main page's "?" buttons open their topics; the brush objects of the
// template are shown and scroll with the wheel; "Color" makes the ground
// colour swatch active and a colour chosen there becomes the template's
// ground colour (and the next template's first one); the palette list shows
// the selected palette's strip, the template's own measured from its maps.
TEST_F(EditorFixture, MainPageHelpGroundColourAndPaletteStrip) {
  CMakeZefDlg d;
  std::vector<std::string> topics;
  d.m_fnShowHelp = [&](const std::string& key) { topics.push_back(key); };
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(stock / "oilstudy.zef"));
  Pump();
  for (int id : {1458, 1451, 1448, 1447, 1449}) ClickOn(d, id);
  EXPECT_EQ(topics, (std::vector<std::string>{"template_main", "template_stroke", "template_canvas",
                                               "template_palettes", "template_import"}));
  // The brush objects saved with the template, scrolled by the wheel.
  CBrushSelector& objects = d.BrushPreview();
  EXPECT_EQ(objects.GetCount(), 36);
  EXPECT_TRUE(objects.HasTileSheet());
  guitest::Wheel(objects, Middle(objects), -120);
  Pump();
  EXPECT_LT(objects.m_nOffset, 0);
  // The strip of the template's own palette.
  EXPECT_GT(d.PaletteThumbnail().GetImageWidth(), 0);
  EXPECT_TRUE(d.m_template.m_palettes[0].swatch.present);

  ui::CColorSelect& swatch = d.GroundColourSwatch();
  ASSERT_TRUE(swatch.IsCreated());
  EXPECT_FALSE(ControlOf(d, 1266)->IsWindowEnabled());
  ClickOn(d, 1147);  // "Color"
  EXPECT_EQ(d.m_template.m_settings.bBGColor, 1);
  EXPECT_TRUE(ControlOf(d, 1266)->IsWindowEnabled());
  ui::CColorSelect::SetColorDialog([](Window*, Colorref* c) {
    *c = RGB(30, 60, 90);
    return true;
  });
  const Rect sw = swatch.GetSwatchRect();
  guitest::MouseClick(swatch, Point((sw.left + sw.right) / 2, (sw.top + sw.bottom) / 2));
  Pump();
  ui::CColorSelect::SetColorDialog({});
  EXPECT_EQ(d.m_template.m_settings.cBGColor, RGB(30, 60, 90));
  EXPECT_EQ(Profile::App().GetProfileInt("Zef", "color", 0), int(RGB(30, 60, 90)));
  EXPECT_TRUE(test::WindowMatchesGolden(d, "template_editor_ground_colour"));
  d.DestroyWindow();
}


// "Save Main Template" while a variation is loaded asks first; maps of
// different sizes (one HD, one not) are refused before a name is asked.
TEST_F(EditorFixture, SaveMainTemplateAsksOverAVariationAndRefusesMixedMaps) {
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "content");
  VariationFiles f;
  f.Make(stock, {{"oilstudy.001", false, 2100}});
  CMakeZefDlg d;
  d.m_pOverlay = &f.overlay;
  int asked = 0;
  d.m_fnAskSaveName = [&](const std::string&) {
    ++asked;
    return std::string();  // cancelled
  };
  Open(d);
  ASSERT_TRUE(d.LoadTemplate(f.stockDir / "oilstudy.zef"));
  Pump();
  ClickListRow(d, 1);
  ASSERT_FALSE(d.m_sVariationPath.empty());
  std::vector<std::string> shown;
  AnswerNextBox(shown, IDNO);
  guitest::ClickControl(d, IDOK);
  Pump();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].substr(0, 38), "Hold on! This may not be what you want");
  EXPECT_EQ(asked, 0);
  AnswerNextBox(shown, IDYES);
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(asked, 1);  // on to the name
  // A colour map marked HD with an alpha map that is not.
  ClickListRow(d, 0);
  d.m_template.m_bHD = true;
  AnswerNextBox(shown, IDOK);
  guitest::ClickControl(d, IDOK);
  Pump();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].substr(0, 19), "Mask/Color mismatch");
  EXPECT_EQ(asked, 1);
  d.DestroyWindow();
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
}


// The label under the objects names the version a stock preset came with;
// "SMART" goes with the template's brush graph into the graph dialog.
TEST_F(EditorFixture, VersionLabelAndSmartSwitch) {
  {
    CStyleTemplate t;
    ASSERT_TRUE(t.Load(stock / "oilstudy.zef"));
    ASSERT_TRUE(t.Save(stock, "Impasto"));
  }
  CMakeZefDlg d;
  Open(d);
  EXPECT_EQ(d.GetControlText(CMakeZefDlg::kVersionLabel), "Untracked or custom preset");
  ASSERT_TRUE(d.LoadTemplate(stock / "Impasto.zef"));
  EXPECT_EQ(d.GetControlText(CMakeZefDlg::kVersionLabel), "Introduced in version 6");
  ClickOn(d, 1021);  // "SMART"
  int smart = -1;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    if (auto* g = dynamic_cast<CBrushTimeDlg*>(&box)) smart = g->m_nSmart;
    box.EndDialog(IDCANCEL);
  });
  ClickOn(d, CMakeZefDlg::kGraph);
  EXPECT_EQ(smart, 1);
  EXPECT_EQ(d.m_template.m_graph.smartSize, 1);
  d.DestroyWindow();
}

}  // namespace
}  // namespace wyl
