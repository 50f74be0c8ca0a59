// The effect chooser with its details, the effect-editor hand-over, the step
// tool and the waits for a sibling program, driven offscreen with the stock
// effects and presets of the build tree and a painting made from a real
// photo; each dialog is compared with its golden image.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects_bridge/effect_chooser_model.h"
#include "effects_bridge/effect_thumbnails.h"
#include "effects_bridge/shell_reg.h"
#include "effects_bridge/sibling_exchange.h"
#include "effects_bridge/windows/edit_vortrel_dlg.h"
#include "effects_bridge/windows/vf_box_detail_dlg.h"
#include "effects_bridge/windows/vf_box_select_dlg.h"
#include "effects_bridge/windows/wait_timer_dlg.h"
#include "effects_bridge/windows/zozodi_dlg.h"
#include "effects_bridge/zozodi_compose.h"
#include "files/user_diff_data.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/core/temp_folder.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/effects_bridge/bridge_effects.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 40) { Application::PumpFor(ms); }

// Mean difference of horizontally neighbouring green values: lower is smoother.
double Roughness(const CQuickBitmap& b) {
  if (!b.IsValid() || b.Width() < 2) return 0;
  double sum = 0;
  for (int y = 0; y < b.Height(); ++y) {
    const uint8_t* row = b.GetData() + size_t(y) * b.Width() * 4;
    for (int x = 1; x < b.Width(); ++x) sum += std::abs(int(row[x * 4 + 1]) - int(row[(x - 1) * 4 + 1]));
  }
  return sum / (double(b.Height()) * (b.Width() - 1));
}

double Roughness(const CISImageEx& im) {
  CQuickBitmap b;
  b.SetFromRGB(im.GetPixels(), int(im.m_nWidth), int(im.m_nHeight));
  return Roughness(b);
}

std::vector<uint8_t> Bytes(const CISImageEx& im) {
  return std::vector<uint8_t>(im.GetPixels(), im.GetPixels() + size_t(im.GetRowBytes()) * im.m_nHeight);
}

// A finished painting of the photo: short, broad strokes in the photo's
// colour at each stroke's start, laid on white in a fixed order.
void PaintWithStrokes(const CISImageEx& photo, CISImageEx& out) {
  const int w = int(photo.m_nWidth), h = int(photo.m_nHeight);
  out.Create(uint32_t(w), uint32_t(h), 24);
  std::memset(out.GetPixels(), 255, size_t(out.GetRowBytes()) * out.m_nHeight);
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % uint32_t(n));
  };
  for (int i = 0; i < 6000; ++i) {
    const int x0 = next(w), y0 = next(h);
    const uint8_t* c = photo.GetPixels() + (size_t(y0) * w + x0) * 3;
    const double a = next(628) / 100.0;
    const int len = 6 + next(10);
    for (int t = 0; t < len; ++t) {
      const int cx = x0 + int(std::cos(a) * t), cy = y0 + int(std::sin(a) * t);
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const int x = cx + dx, y = cy + dy;
          if (x < 0 || y < 0 || x >= w || y >= h || dx * dx + dy * dy > 5) continue;
          std::memcpy(out.GetPixels() + (size_t(y) * w + x) * 3, c, 3);
        }
    }
  }
}

int RowOf(const CEffectListWnd& list, const std::string& file) {
  const int item = list.FindPath(file);
  for (int r = 0; r < list.GetShownCount(); ++r)
    if (list.GetShownItem(r) == item) return r;
  return -1;
}

class EffectWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("effect_windows");
    share = test::BuildShareDir();
    if (!FileExists(share / "Vortrel" / "insert_soften.vevev")) GTEST_SKIP() << "stock content not built";
    SetKnownFolderForTests(KnownFolder::kStockContent, share);
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    setenv("XDG_DOCUMENTS_DIR", (root / "docs").c_str(), 1);
    ASSERT_TRUE(CreateFolders(root / "docs"));
    Profile::SetProfileRootForTests(root / "profile");
    profile = std::make_unique<Profile>("effect-windows-test");
    SetMessageBoxHook([this](Window*, const std::string& text, const std::string&, unsigned) {
      messages.push_back(text);
      return IDOK;
    });
    // The finished painting: the photo, small, painted in strokes.
    CISImageEx photo;
    ASSERT_EQ(photo.LoadFile(test::TestDataFile("photos/coffee.png")), kISOk);
    if (photo.m_nBits != 24) {
      ASSERT_EQ(photo.ConvertToRGB(), kISOk);
    }
    ASSERT_EQ(photo.Resize(240, 160, 0), kISOk);
    PaintWithStrokes(photo, painting);
  }
  void TearDown() override {
    SetMessageBoxHook({});
    SetShellOpenCommandForTests({});
    profile.reset();
    Profile::SetProfileRootForTests({});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    unsetenv("XDG_DOCUMENTS_DIR");
  }

  fs::path root, share;
  std::unique_ptr<Profile> profile;
  std::vector<std::string> messages;
  CISImageEx painting;
};

// The chooser opened over a finished painting: a stock effect is picked in
// the list, its published parameter dragged in the panel, the preview shows
// the change, and on OK the caller applies the choice to the painting;
// Undo restores it, and a chooser left with Cancel changes nothing.
TEST_F(EffectWindowsTest, ChooserTunesAStockEffectThatTheCallerAppliesAndUndoes) {
  const std::vector<uint8_t> original = Bytes(painting);
  EffectSlotRecord record;
  std::string chosen;
  double main = 0;
  {
    CVFBoxSelectDlg d(nullptr, profile.get());
    d.SetThumbnailCache(EffectThumbnailCache(root / "cache"));
    d.m_Choice.searchWord = "insert";
    d.inputImage = &painting;
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    EXPECT_EQ(d.GetControlText(CVFBoxSelectDlg::kCountLabel), "Count: 23");
    CEffectListWnd& list = d.GetList();
    EXPECT_EQ(list.GetShownCount(), 4);  // the search word of the slot narrows the list
    EXPECT_EQ(d.GetStatusCaption(), "Internal Effect");
    EXPECT_FALSE(list.IsWindowEnabled());
    guitest::ClickControl(d, CVFBoxSelectDlg::kRadioVortrel);
    Pump();
    EXPECT_TRUE(list.IsWindowEnabled());

    // Thumbnails arrive from the worker.
    ASSERT_TRUE(Application::PumpingWait([&] { return !d.GetThumbnailWorker().IsRunning(); }, 60000));
    Pump(100);
    EXPECT_GE(d.GetThumbnailWorker().GetMadeCount(), 1);
    {  // each row shows the cached run of its effect
      const int i = list.FindPath("insert_vivid.vevev");
      CQuickBitmap cached;
      ASSERT_TRUE(EffectThumbnailCache(root / "cache").Find(share / "Vortrel" / "insert_vivid.vevev", &cached));
      const auto& shown = list.GetItem(i).thumbnail;
      ASSERT_TRUE(shown && shown->Width() == cached.Width() && shown->Height() == cached.Height());
      EXPECT_EQ(std::memcmp(shown->GetData(), cached.GetData(), size_t(cached.Width()) * cached.Height() * 4), 0);
    }

    const int row = RowOf(list, "insert_soften.vevev");
    ASSERT_GE(row, 0);
    guitest::MouseClick(list, list.GetRowRect(row).CenterPoint());
    Pump();
    EXPECT_EQ(d.m_Choice.effectName, "insert_soften.vevev");
    EXPECT_EQ(d.GetControlText(CVFBoxSelectDlg::kMainLabel), "Softness");
    ui::CMultiControl& panel = d.GetPanel();
    ASSERT_EQ(panel.GetRowCount(), 1);
    EXPECT_DOUBLE_EQ(panel.GetValue(0), 2.0);
    EXPECT_GT(d.GetPreviewRuns(), 0);

    guitest::ClickControl(d, CVFBoxSelectDlg::kRadioInputImage);
    Pump();
    EXPECT_EQ(d.m_Choice.sourceMode, 1);
    EXPECT_EQ(profile->GetProfileInt("Settings", "testimage2", -1), 1);
    const double softened = Roughness(d.GetPreview().GetImage());

    // Drag the parameter's slider to its right end.
    panel.Render();
    const Rect r = panel.GetRowRect(0);
    ASSERT_FALSE(r.IsRectEmpty());
    const Point start(r.left + r.Width() / 2, r.top + r.Height() / 2);
    const int end = panel.GetClientRect().right - 2;
    guitest::MousePress(panel, start);
    for (int x = start.x; x <= end; x += 4) guitest::MouseMove(panel, Point(x, start.y), MK_LBUTTON);
    guitest::MouseRelease(panel, Point(end, start.y));
    Pump(100);
    EXPECT_GT(panel.GetValue(0), 4.0);
    EXPECT_GT(d.GetMainValue(), 0.6);
    EXPECT_LT(Roughness(d.GetPreview().GetImage()), softened * 0.9) << "a softer blur gives a smoother preview";
    EXPECT_TRUE(test::WindowMatchesGolden(d, "vf_box_select_dlg"));
    // The next test picture is remembered when its slider is let go.
    guitest::KeyClick(*d.GetControl(CVFBoxSelectDlg::kTestSlider), vk::kRight);
    ASSERT_TRUE(Application::PumpingWait(
        [&] { return profile->GetProfileInt("Settings", "testimage", -1) == 1; }, 3000));
    EXPECT_EQ(d.m_Choice.testImageIndex, 1);

    // The details of the chosen effect: its graph and the templates using it.
    bool shown = false;
    guitest::DriveNextModalDialog([&](Dialog& dd) {
      auto* details = dynamic_cast<CVFBoxDetailDlg*>(&dd);
      ASSERT_NE(details, nullptr);
      shown = true;
      EXPECT_EQ(details->effectName, "insert_soften.vevev");
      ASSERT_NE(details->graphImage, nullptr);
      EXPECT_TRUE(details->GetPicture().GetImage().IsValid());
      Pump();
      EXPECT_TRUE(test::WindowMatchesGolden(*details, "vf_box_detail_dlg"));
      guitest::ClickControl(dd, IDOK);
    });
    guitest::ClickControl(d, CVFBoxSelectDlg::kDetails);
    Pump();
    EXPECT_TRUE(shown);

    guitest::ClickControl(d, IDOK);
    Pump();
    ASSERT_EQ(d.GetResult(), IDOK);
    chosen = d.m_Choice.effectName;
    main = d.GetMainValue();
    d.GetEffectParams(record);
  }
  EXPECT_EQ(record.words[0], int(main * 255 + 0.5));

  const double before = Roughness(painting);
  CEffectOnPainting apply;
  std::string error;
  ASSERT_TRUE(apply.Apply(painting, chosen, main, record, &error)) << error;
  EXPECT_LT(Roughness(painting), before * 0.8) << "the painting is softened";
  ASSERT_TRUE(apply.Undo(painting));
  EXPECT_EQ(Bytes(painting), original);

  // Opened on the choice with the slot's record, changed and cancelled: the
  // caller keeps its values and applies nothing.
  {
    CVFBoxSelectDlg d(nullptr, profile.get());
    d.SetThumbnailCache(EffectThumbnailCache(root / "cache"));
    d.m_Choice.effectName = chosen;
    d.SetMainValue(0.2);
    d.SetEffectParams(record);
    d.inputImage = &painting;
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    EXPECT_EQ(d.m_Choice.effectRadio, 1);
    EXPECT_EQ(d.GetStatusCaption(), "Calculating");
    ASSERT_TRUE(Application::PumpingWait([&] { return d.GetPreviewRuns() > 0; }, 5000));
    EXPECT_NEAR(d.GetPanel().GetValue(0), 0.5 + 0.2 * 5.5, 1e-9);  // the caller's main value wins
    guitest::ClickControl(d, CVFBoxSelectDlg::kRadioInternal);
    Pump();
    EXPECT_TRUE(d.m_Choice.effectName.empty());
    guitest::ClickControl(d, IDCANCEL);
    Pump();
    EXPECT_EQ(d.GetResult(), IDCANCEL);
  }
  EXPECT_EQ(Bytes(painting), original);
}

// A slot record given to the chooser: its values win over the file's, but a
// word of -1 keeps the file's value, and the main value is the caller's. All
// fourteen parameters are shown; ten travel in the record.
TEST_F(EffectWindowsTest, ASlotRecordSetsTheEffectsValuesButWhereItSaysKeep) {
  ASSERT_TRUE(test::bridge::WriteDesaturate(root / "docs" / "WYL" / "Vortrel" / "many.vevev", 13));
  CVFBoxSelectDlg d(nullptr, profile.get());
  d.SetThumbnailCache(EffectThumbnailCache(root / "cache"));
  d.m_Choice.effectName = "many.vevev";
  d.SetMainValue(0.4);
  EffectSlotRecord given;
  given.words[0] = 10;
  for (int i = 1; i < 10; ++i) given.words[i] = 200;
  given.words[4] = -1;
  d.SetEffectParams(given);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  ui::CMultiControl& panel = d.GetPanel();
  ASSERT_EQ(panel.GetRowCount(), 14);
  EXPECT_NEAR(panel.GetValue(0), 40.0, 1e-9);   // "Amount" 0..100 at the caller's 0.4
  EXPECT_NEAR(panel.GetValue(3), 200.0, 1e-9);  // from the record
  EXPECT_NEAR(panel.GetValue(4), 40.0, 1e-9);   // kept: the file's own value
  EXPECT_NEAR(panel.GetValue(13), 130.0, 1e-9);
  EXPECT_NEAR(d.m_Choice.paramValues[4], 40.0, 1e-9);
  EXPECT_EQ(d.GetList().GetItem(d.GetList().GetCurSel()).name, "Many (User)");
  EXPECT_EQ(d.GetSliderPos(CVFBoxSelectDlg::kMainSlider), 80);
  ASSERT_TRUE(Application::PumpingWait([&] { return d.GetPreviewRuns() > 0; }, 5000));
  EXPECT_NEAR(d.GetMainValue(), 0.4, 1e-9);
  guitest::ClickControl(d, IDOK);
  Pump();
  EffectSlotRecord back;
  d.GetEffectParams(back);
  EXPECT_EQ(back.words[0], 102);
  EXPECT_EQ(back.words[3], 200);
  EXPECT_EQ(back.words[4], 40);
  EXPECT_EQ(back.words[9], 200);
}

// Editing an effect in the effect editor: the stock file gets a user copy,
// the desktop opens it, and the hand-over note waits for "Finish / Reload
// Effects". A copy the editor did not change is removed again; a changed one
// stays and the list marks the effect as modified.
TEST_F(EffectWindowsTest, EditingInTheEffectEditorKeepsOnlyAChangedCopy) {
  const fs::path log = root / "opened.log";
  const fs::path editor = root / "editor";
  // The stand-in editor: records its argument, and saves a change when told.
  ASSERT_TRUE(AtomicSave(editor, "#!/bin/sh\nif [ -f \"" + (root / "save").string() + "\" ]; then cp \"" +
                                     (share / "Vortrel" / "insert_vivid.vevev").string() +
                                     "\" \"$1\"; fi\nprintf '%s' \"$1\" > \"" + log.string() + ".part\"\nmv \"" +
                                     log.string() + ".part\" \"" + log.string() + "\"\n"));
  ::chmod(editor.c_str(), 0755);
  SetShellOpenCommandForTests({editor.string()});
  const fs::path userCopy = root / "docs" / "WYL" / "Vortrel" / "insert_soften.vevev";

  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved" : "not saved");
    fs::remove(log);
    if (save) {
      ASSERT_TRUE(AtomicSave(root / "save", "1"));
    }
    CVFBoxSelectDlg d(nullptr, profile.get());
    d.SetThumbnailCache(EffectThumbnailCache(root / "cache"));
    d.m_Choice.searchWord = "soften";
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    guitest::ClickControl(d, CVFBoxSelectDlg::kRadioVortrel);
    Pump();
    CEffectListWnd& list = d.GetList();
    guitest::MouseClick(list, list.GetRowRect(RowOf(list, "insert_soften.vevev")).CenterPoint());
    Pump();
    bool noted = false;
    guitest::DriveNextModalDialog([&](Dialog& dd) {
      auto* note = dynamic_cast<CEditVortrelDlg*>(&dd);
      ASSERT_NE(note, nullptr);
      noted = true;
      EXPECT_EQ(note->m_strLine1, "\"" + userCopy.string() + "\"");
      EXPECT_EQ(note->m_strLine2, "Current Search-Word: soften");
      ASSERT_TRUE(Application::PumpingWait([&] { return FileExists(log); }, 20000));
      guitest::ClickControl(dd, IDOK);
    });
    guitest::ClickControl(d, CVFBoxSelectDlg::kEditInVortrel);
    Pump();
    ASSERT_TRUE(noted);
    std::string opened;
    ASSERT_TRUE(ReadWholeFile(log, &opened));
    EXPECT_EQ(opened, userCopy.string());  // one argument, the plain path
    EXPECT_EQ(FileExists(userCopy), save);
    const int item = list.FindPath("insert_soften.vevev");
    ASSERT_GE(item, 0);
    EXPECT_EQ(list.GetItem(item).name, save ? "Insert Soften (Modified)" : "Insert Soften");
    EXPECT_EQ(list.GetSearchText(), "soften");
    guitest::ClickControl(d, IDCANCEL);
    Pump();
  }
  // Nothing chosen: the editor is not started.
  fs::remove(log);
  CVFBoxSelectDlg d(nullptr, profile.get());
  d.SetThumbnailCache(EffectThumbnailCache(root / "cache"));
  d.m_Choice.effectRadio = 1;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  guitest::ClickControl(d, CVFBoxSelectDlg::kEditInVortrel);
  Pump();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().rfind("Select Effect\nNo effect was currently selected.", 0), 0u);
  Pump(200);
  EXPECT_FALSE(FileExists(log));
}

// Import copies an effect file into the user's folder; a name the user
// folder holds already and a file that is no effect are refused.
TEST_F(EffectWindowsTest, ImportTakesNewEffectsOnlyAndDetailsListTheirUsers) {
  ASSERT_TRUE(CreateFolders(root / "pick"));
  ASSERT_TRUE(CopyFileTo(share / "Vortrel" / "insert_vivid.vevev", root / "pick" / "my_vivid.vevev"));
  ASSERT_TRUE(AtomicSave(root / "pick" / "fake.vevev", "not an effect"));
  CVFBoxSelectDlg d(nullptr, profile.get());
  d.SetThumbnailCache(EffectThumbnailCache(root / "cache"));
  d.m_Choice.effectName = "gone_since.vevev";  // no longer in either folder
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  EXPECT_EQ(d.m_Choice.effectRadio, 1);
  EXPECT_EQ(d.GetList().GetCurSel(), -1);
  Pump(150);
  EXPECT_EQ(d.GetPreviewRuns(), 0);  // nothing loaded, nothing previewed

  guitest::AcceptNextFileDialog(root / "pick" / "my_vivid.vevev");
  guitest::ClickControl(d, CVFBoxSelectDlg::kImport);
  Pump();
  EXPECT_TRUE(FileExists(root / "docs" / "WYL" / "Vortrel" / "my_vivid.vevev"));
  EXPECT_EQ(d.GetControlText(CVFBoxSelectDlg::kCountLabel), "Count: 24");
  const int item = d.GetList().FindPath("my_vivid.vevev");
  ASSERT_GE(item, 0);
  EXPECT_EQ(d.GetList().GetItem(item).name, "My Vivid (User)");
  EXPECT_EQ(d.GetList().GetCurSel(), item);
  EXPECT_EQ(d.m_Choice.effectName, "gone_since.vevev");  // only picking it makes it the choice
  EXPECT_TRUE(messages.empty());

  guitest::AcceptNextFileDialog(root / "pick" / "my_vivid.vevev");
  guitest::ClickControl(d, CVFBoxSelectDlg::kImport);
  Pump();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "File already exist.\nThe vevev file already exist in the user data folder. Aborting");
  guitest::AcceptNextFileDialog(root / "pick" / "fake.vevev");
  guitest::ClickControl(d, CVFBoxSelectDlg::kImport);
  Pump();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].rfind("Import VEVEV files\nThe file is not a Vortrel effect file", 0), 0u);
  EXPECT_FALSE(FileExists(root / "docs" / "WYL" / "Vortrel" / "fake.vevev"));
  EXPECT_EQ(d.GetControlText(CVFBoxSelectDlg::kCountLabel), "Count: 24");
  guitest::ClickControl(d, IDCANCEL);
  Pump();

  // The details name the stock style whose slot uses an effect, whatever
  // the case of the name.
  CVFBoxDetailDlg details;
  details.effectName = "Insert_Simplify.VEVEV";
  ASSERT_TRUE(details.CreateModeless(nullptr, true));
  EXPECT_NE(details.usedInText.find("Watercolour.ze3\r\n"), std::string::npos) << details.usedInText;
  EXPECT_EQ(details.usedInText.find("Watercolour.ze3"), 0u);  // settings files come before variations
  EXPECT_NE(details.GetControlText(CVFBoxDetailDlg::kUsedEdit).find("Watercolour.001"), std::string::npos);
  CVFBoxDetailDlg unused;
  unused.effectName = "insert_vivid.vevev";
  ASSERT_TRUE(unused.CreateModeless(nullptr, true));
  EXPECT_TRUE(unused.usedInText.empty());
  EXPECT_FALSE(unused.GetPicture().GetImage().IsValid());  // no graph picture given
}

// The step tool: a stock preset run on the painting gives its steps, which
// play once and are dressed as the chosen style says, and are exported at
// the clamped width.
TEST_F(EffectWindowsTest, StepToolComposesAndExportsThePresetsSteps) {
  CZOzodiDlg d(nullptr);
  d.inputImage = &painting;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  EXPECT_EQ(d.GetControlText(CZOzodiDlg::kCounter), "0/0");
  EXPECT_FALSE(d.GetControl(CZOzodiDlg::kNext)->IsWindowEnabled());
  CEffectListWnd& sel = d.GetSelector();
  ASSERT_EQ(sel.GetCount(), 3);
  const int row = RowOf(sel, "three_values_dark_to_light.vevev");
  ASSERT_GE(row, 0);
  EXPECT_EQ(sel.GetItem(sel.GetShownItem(row)).name, "Three Values Dark To Light");
  guitest::MouseClick(sel, sel.GetRowRect(row).CenterPoint());
  Pump();
  ASSERT_EQ(d.GetSteps().GetCount(), 3);
  EXPECT_EQ(d.GetControlText(CZOzodiDlg::kCounter), "1/3");
  EXPECT_NE(d.GetControlText(CZOzodiDlg::kDescription), "Select preset...");
  EXPECT_GE(d.GetPanel().GetRowCount(), 2);
  // Autoplay: one step every 400 ms until the last.
  ASSERT_TRUE(d.HasTimer(CZOzodiDlg::kPlayTimer));
  d.FireTimer(CZOzodiDlg::kPlayTimer);
  EXPECT_EQ(d.GetCurrentStep(), 1);
  // "Next >" stops the play. The click reaches the dialog as a posted
  // command; on a busy machine the play's own timer may come first, and
  // both end on the last step with the timer stopped.
  guitest::ClickControl(d, CZOzodiDlg::kNext);
  EXPECT_TRUE(Application::PumpingWait(
      [&] { return d.GetCurrentStep() == 2 && !d.HasTimer(CZOzodiDlg::kPlayTimer); }, 5000));
  Pump(450);
  EXPECT_EQ(d.GetCurrentStep(), 2);
  EXPECT_FALSE(d.HasTimer(CZOzodiDlg::kPlayTimer));
  EXPECT_FALSE(d.GetControl(CZOzodiDlg::kNext)->IsWindowEnabled());
  // Swatches are on: each step carries the band of its colours.
  const int w = int(d.GetWorkImage().Width()), h = int(d.GetWorkImage().Height());
  EXPECT_EQ(int(d.GetSteps().Step(0).m_nWidth), w + 2 * (h / 20));

  // The dialog's dressing equals the compositing of the collected files.
  auto expectDressedAs = [&](int style, bool swatches, int mask = 0) {
    CZOzodiSteps files;
    ASSERT_EQ(files.CollectSteps(), 3);
    CZOzodiCompose compose;
    compose.m_nMaskColor = mask;
    compose.m_nStyle = style;
    compose.m_bSwatches = swatches;
    compose.ComposeSteps(files.Held());
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(files.Step(i).m_nWidth, d.GetSteps().Step(i).m_nWidth) << i;
      EXPECT_EQ(Bytes(files.Step(i)), Bytes(d.GetSteps().Step(i))) << i;
    }
  };
  guitest::ClickControl(d, CZOzodiDlg::kSwatches);  // off: re-dressed after 100 ms, no run
  const int runs = d.GetRunCount();
  ASSERT_TRUE(Application::PumpingWait([&] { return !d.HasTimer(CZOzodiDlg::kRedressTimer); }, 3000));
  EXPECT_EQ(d.GetRunCount(), runs);
  EXPECT_EQ(int(d.GetSteps().Step(0).m_nWidth), w);
  expectDressedAs(CZOzodiCompose::kStepLayers, false);
  EXPECT_EQ(d.GetSteps().Step(0).GetPixels()[3], 255);  // flattened: opaque
  guitest::ClickControl(d, CZOzodiDlg::kStyleMask);
  ASSERT_TRUE(Application::PumpingWait([&] { return !d.HasTimer(CZOzodiDlg::kRedressTimer); }, 3000));
  EXPECT_EQ(d.m_nStyle, 1);
  expectDressedAs(CZOzodiCompose::kMaskPrevious, false);
  EXPECT_TRUE(test::WindowMatchesGolden(d, "zozodi_dlg"));
  Window* mask = d.GetControl(CZOzodiDlg::kMaskColour);
  ASSERT_TRUE(mask->IsWindowEnabled());
  guitest::KeyClick(*mask, vk::kRight);  // "White"
  ASSERT_TRUE(Application::PumpingWait([&] { return d.m_nMaskColour == 1; }, 3000));
  Pump();
  expectDressedAs(CZOzodiCompose::kMaskPrevious, false, CZOzodiCompose::kMaskWhite);

  // Export at a width below the least: 400 pixels wide, then the preview
  // size is computed again.
  d.m_nFinalWidth = 100;
  ASSERT_TRUE(CreateFolders(root / "out"));
  d.ExportTo(root / "out" / "precious.png");
  EXPECT_EQ(d.m_nFinalWidth, 400);
  for (int i = 1; i <= 3; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "precious%04d.png", i);
    CISImageEx out;
    ASSERT_EQ(out.LoadFile(root / "out" / name), kISOk) << name;
    EXPECT_EQ(out.m_nWidth, 400u);
    EXPECT_EQ(out.m_nBits, 24u);
  }
  ASSERT_TRUE(d.HasTimer(CZOzodiDlg::kRunTimer));
  d.FireTimer(CZOzodiDlg::kRunTimer);
  EXPECT_EQ(int(d.GetSteps().Step(0).m_nWidth), w);
  guitest::ClickControl(d, IDOK);
  Pump();
}

class SiblingWaitTest : public EffectWindowsTest {
 protected:
  void SetUp() override {
    EffectWindowsTest::SetUp();
    if (IsSkipped()) return;
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root / "etc").c_str(), 1);
    RemoveTempFolder();
    SetTempBaseForTests(root / "tmp");
    ASSERT_TRUE(CreateFolders(root / "tmp"));
    std::string error;
    ASSERT_EQ(CShellReg::RegisterFileTypes(".wpk", "WYL.Document", "WYL Template", &error), 0) << error;
  }
  void TearDown() override {
    RemoveTempFolder();
    SetTempBaseForTests({});
    EffectWindowsTest::TearDown();
  }
  // A stand-in for the sibling, registered for its exchange type and opened
  // by the desktop's open verb: it reads INPUT and OUTPUT from the exchange
  // file and answers with the input turned upside down (or never answers).
  void InstallSibling(bool answers) {
    const fs::path script = root / "vortrel-standin";
    std::string text = "#!/bin/sh\nprintf '%s' \"$1\" > \"" + (root / "sibling.log").string() + "\"\n";
    if (answers) {
      text +=
          "out=$(strings -el \"$1\" | sed -n '/^OUTPUT$/{n;p;}')\n"
          "inp=$(strings -el \"$1\" | sed -n '/^INPUT$/{n;p;}')\n"
          "cp \"$inp\" \"$out.part\" && mv \"$out.part\" \"$out\"\n";
    }
    ASSERT_TRUE(AtomicSave(script, text));
    ::chmod(script.c_str(), 0755);
    ASSERT_TRUE(CreateFolders(root / "data" / "applications"));
    ASSERT_TRUE(AtomicSave(root / "data" / "applications" / "vortrel-standin.desktop",
                           "[Desktop Entry]\nType=Application\nName=Vortrel stand-in\nExec=\"" + script.string() +
                               "\" %f\nMimeType=application/x-vortrel-exchange;\nNoDisplay=true\n"));
    const fs::path gio = FindProgramInPath("gio");
    ASSERT_FALSE(gio.empty());
    SetShellOpenCommandForTests({gio.string(), "open"});
    ASSERT_EQ(RunProcess({gio.string(), "mime", kMimeExchangeVortrel, "vortrel-standin.desktop"}), 0);
  }
};

TEST_F(SiblingWaitTest, TheSiblingsAnswerEndsTheWaitAndIsLoaded) {
  if (FindProgramInPath("gio").empty() || FindProgramInPath("strings").empty())
    GTEST_SKIP() << "gio or strings is not installed";
  InstallSibling(true);
  HandOverResult r = StartSiblingHandOver(kCmdEditInVortrel, painting);
  ASSERT_TRUE(r.ok) << r.message;
  CWaitTimerDlg2 wait;
  wait.m_strPath = r.output;
  wait.m_FirstState = r.outputBefore;
  wait.m_bHasFirstState = true;
  ASSERT_TRUE(wait.CreateModeless(nullptr, true));
  ASSERT_TRUE(Application::PumpingWait([&] { return wait.GetResult() == IDOK; }, 30000))
      << "the stand-in sibling never answered";
  CISImageEx answer;
  std::string message;
  ASSERT_TRUE(LoadSiblingAnswer(r.output, answer, &message)) << message;
  EXPECT_EQ(Bytes(answer), Bytes(painting));
  std::string opened;
  ASSERT_TRUE(ReadWholeFile(root / "sibling.log", &opened));
  EXPECT_EQ(opened, r.exchangeFile.string());
}

TEST_F(SiblingWaitTest, ASiblingThatNeverAnswersLeavesTheWaitCancellable) {
  if (FindProgramInPath("gio").empty()) GTEST_SKIP() << "gio is not installed";
  InstallSibling(false);
  const std::vector<uint8_t> original = Bytes(painting);
  HandOverResult r = StartSiblingHandOver(kCmdEditInVortrel, painting);
  ASSERT_TRUE(r.ok) << r.message;
  bool waited = false;
  guitest::DriveNextModalDialog([&](Dialog& dd) {
    auto* wait = dynamic_cast<CWaitTimerDlg2*>(&dd);
    ASSERT_NE(wait, nullptr);
    ASSERT_TRUE(Application::PumpingWait([&] { return FileExists(root / "sibling.log"); }, 20000));
    Application::PumpFor(1600);  // three polls and more: still waiting
    waited = dd.GetResult() == -1 && dd.IsWindowVisible();
    EXPECT_TRUE(test::WindowMatchesGolden(dd, "wait_timer_dlg2"));
    guitest::ClickControl(dd, IDCANCEL);
  });
  std::string message;
  EXPECT_EQ(WaitForSiblingAnswer(nullptr, r, painting, &message), IDCANCEL);
  EXPECT_TRUE(waited);
  EXPECT_TRUE(message.empty());
  EXPECT_EQ(Bytes(painting), original);
}

TEST_F(EffectWindowsTest, TheEditorNoteShowsTheCallersLinesAndEndsWithFinish) {
  {
    CEditVortrelDlg note;
    note.m_strLine1 = "\"/home/painter/Documents/WYL/Vortrel/insert_soften.vevev\"";
    note.m_strLine2 = "Current Search-Word: insert";
    ASSERT_TRUE(note.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(note));
    Pump();
    EXPECT_EQ(note.GetControlText(CEditVortrelDlg::kLine2), "Current Search-Word: insert");
    EXPECT_TRUE(test::WindowMatchesGolden(note, "edit_vortrel_dlg"));
    guitest::ClickControl(note, IDOK);
    Pump();
    EXPECT_EQ(note.GetResult(), IDOK);
  }
  CEditVortrelDlg closed;
  ASSERT_TRUE(closed.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(closed));
  guitest::KeyClick(closed, vk::kEscape);
  Pump();
  EXPECT_EQ(closed.GetResult(), IDCANCEL);  // closing is no request to reload
}

TEST_F(EffectWindowsTest, TheTamsorWaitLooksFinishedAndAnEmptyPathNeverEndsIt) {
  CWaitTimerDlg wait;
  ASSERT_TRUE(wait.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(wait));
  for (int i = 0; i < 3; ++i) wait.PollNow();
  guitest::KeyClick(wait, vk::kReturn);  // Enter is no answer
  Pump();
  EXPECT_NE(wait.GetResult(), IDOK);
  EXPECT_TRUE(test::WindowMatchesGolden(wait, "wait_timer_dlg"));
  // A file that appears and keeps still ends the wait.
  const fs::path out = root / "answer.bmp";
  CWaitTimerDlg2 second;
  second.m_strPath = out;
  ASSERT_TRUE(second.CreateModeless(nullptr, true));
  second.PollNow();
  ASSERT_EQ(painting.SaveFile(out, 2), kISOk);
  second.PollNow();
  EXPECT_NE(second.GetResult(), IDOK);  // changed, not yet seen to settle
  second.PollNow();
  EXPECT_EQ(second.GetResult(), IDOK);
  guitest::ClickControl(wait, IDCANCEL);
  Pump();
  EXPECT_EQ(wait.GetResult(), IDCANCEL);
}

}  // namespace
}  // namespace wyl
