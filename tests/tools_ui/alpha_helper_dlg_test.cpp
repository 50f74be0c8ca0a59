// The alpha helper dialog on the stock brush effects: a photo loaded as the
// colour map, brushes run, stepped through and locked, the background and
// fill buttons, and the alpha map exported after the completeness question
// and read back by the template's alpha-map check; an effect handed to the
// sibling editor and its copy removed again when it came back untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects_bridge/windows/edit_vortrel_dlg.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/template_maps.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tools/windows/alpha_helper_dlg.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

struct AlphaHelperFixture : ::testing::Test {
  std::filesystem::path docs;
  void SetUp() override {
    docs = test::ScratchDir("alpha_helper_docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, test::BuildShareDir());
    SetKnownFolderForTests(KnownFolder::kDocuments, docs);
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
  }
};

TEST_F(AlphaHelperFixture, BrushesFromAPhotoSteppedLockedAndExported) {
  if (!test::HasTestData("photos/coffee.png")) GTEST_SKIP() << "no test photos";
  std::vector<std::string> asked;
  MessageBoxHook old = SetMessageBoxHook([&](Window*, const std::string& text, const std::string&, unsigned) {
    asked.push_back(text);
    return IDYES;
  });
  const std::filesystem::path jpg = docs / "Sheet_m.jpg";
  CAlphaHelperDlg d;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& a = static_cast<CAlphaHelperDlg&>(dlg);
    Pump();
    ASSERT_GE(a.m_EffectList.GetCount(), 2);
    EXPECT_EQ(a.m_EffectList.GetItemName(0), "Brush Hard Edge");
    EXPECT_FALSE(a.m_strLoadedEffect.empty());  // the first effect is loaded
    EXPECT_GT(a.m_Panel.GetRowCount(), 0);
    ASSERT_TRUE(a.LoadColourMapFile(test::TestDataFile("photos/coffee.png").string()));
    EXPECT_EQ(a.GetControlText(CAlphaHelperDlg::kTemplateLabel), "Standard template (resized)");
    Pump(250);  // the deferred run
    ASSERT_TRUE(a.m_Sheet.m_Output.IsValid());
    EXPECT_EQ(a.m_Sheet.m_Output.Width(), 300);
    // To the cup in the middle of the photo; brush 1 is locked on the way.
    a.GoToBrush(44);
    Pump(250);
    EXPECT_EQ(a.m_Sheet.m_Locked[0], 1);
    int covered = 0;
    for (int i = 0; i < 300 * 300; ++i) covered += a.m_Sheet.m_Output.GetData()[i * 4] > 128;
    EXPECT_GT(covered, 1000);
    EXPECT_TRUE(test::WindowMatchesGolden(a, "alpha_helper_dlg"));

    guitest::ClickControl(a, CAlphaHelperDlg::kNext);
    Pump(250);
    EXPECT_EQ(a.m_Sheet.m_Locked[44], 1);
    EXPECT_EQ(a.m_Sheet.m_nBrushIndex, 45);
    EXPECT_EQ(a.GetSliderPos(CAlphaHelperDlg::kSlider), 46);
    guitest::ClickControl(a, CAlphaHelperDlg::kPrev);
    Pump(250);
    EXPECT_EQ(a.m_Sheet.m_Locked[45], 1);
    EXPECT_TRUE(a.GetControl(CAlphaHelperDlg::kUnlock)->IsWindowEnabled());  // brush 44 is locked
    guitest::ClickControl(a, CAlphaHelperDlg::kBackWhite);
    guitest::ClickControl(a, CAlphaHelperDlg::kFillSolid);
    Pump();
    EXPECT_EQ(a.m_Sheet.m_nBackground, AlphaHelperSheet::kWhite);
    EXPECT_EQ(a.m_Sheet.m_nFill, AlphaHelperSheet::kSolidColour);
    EXPECT_TRUE(test::WindowMatchesGolden(a, "alpha_helper_dlg_locked"));

    guitest::AcceptNextFileDialog(jpg);
    guitest::ClickControl(a, CAlphaHelperDlg::kSaveJpg);
    Pump();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("The Alpha map is not finished!", 0), 0u);
    guitest::ClickControl(a, CAlphaHelperDlg::kClose);
  });
  d.DoModal();
  SetMessageBoxHook(old);
  ASSERT_TRUE(std::filesystem::exists(jpg));
  std::string alphaPath = jpg.string();
  int objects = 0;
  bool hd = true;
  EXPECT_TRUE(CheckAlphaMap(alphaPath, objects, hd, [](const std::string&) {}));
  EXPECT_GE(objects, 45);  // brush 44 at least holds coverage
  EXPECT_LE(objects, 46);
}

}  // namespace

namespace {

TEST_F(AlphaHelperFixture, AnEffectCopyLeftUntouchedInTheEditorIsRemovedAgain) {
  SetShellOpenProgramForTests("/bin/true");
  const std::filesystem::path copy = docs / "WYL" / "Vortrel" / "brush_soft_edge.vevev";
  CAlphaHelperDlg d;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& a = static_cast<CAlphaHelperDlg&>(dlg);
    Pump();
    ASSERT_EQ(a.m_EffectList.GetItemPath(1), "brush_soft_edge.vevev");
    auto editOnce = [&](bool change) {
      a.m_EffectList.SetCurSel(1);
      bool sawCopy = false;
      std::string hint;
      guitest::DriveNextModalDialog([&](Dialog& edit) {
        Pump();
        sawCopy = std::filesystem::exists(copy);
        hint = static_cast<CEditVortrelDlg&>(edit).GetControlText(CEditVortrelDlg::kLine2);
        if (change) std::ofstream(copy, std::ios::app) << "edited";
        guitest::ClickControl(edit, IDOK);
      });
      guitest::ClickControl(a, CAlphaHelperDlg::kEditEffect);
      Pump();
      EXPECT_TRUE(sawCopy);
      EXPECT_EQ(hint, "Save the new effect as: Brush_(whatever)");
    };
    editOnce(false);
    EXPECT_FALSE(std::filesystem::exists(copy));  // untouched: gone again
    EXPECT_EQ(a.m_EffectList.GetItemName(1), "Brush Soft Edge");
    editOnce(true);
    EXPECT_TRUE(std::filesystem::exists(copy));  // edited: kept
    EXPECT_EQ(a.m_EffectList.GetItemName(1), "Brush Soft Edge (Modified)");
    guitest::ClickControl(a, CAlphaHelperDlg::kClose);
  });
  d.DoModal();
  SetShellOpenProgramForTests({});
}

}  // namespace

namespace {

TEST_F(AlphaHelperFixture, SliderEndsOptionalMapAndUnlock) {
  // A small colour map and an optional one, stretched to the standard size.
  const std::filesystem::path colour = docs / "colour.png", optional = docs / "optional.png";
  std::vector<uint8_t> bgra(size_t(200) * 200 * 4, 255);
  ASSERT_TRUE(CISImageEx::SaveBGRAAsPNG(colour, bgra.data(), 200, 200));
  for (size_t i = 0; i < bgra.size(); i += 4) bgra[i] = 0;
  ASSERT_TRUE(CISImageEx::SaveBGRAAsPNG(optional, bgra.data(), 200, 200));
  CAlphaHelperDlg d;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& a = static_cast<CAlphaHelperDlg&>(dlg);
    Pump();
    guitest::AcceptNextFileDialog(colour);
    guitest::ClickControl(a, CAlphaHelperDlg::kLoadColour);
    Pump(250);
    EXPECT_EQ(a.GetControlText(CAlphaHelperDlg::kTemplateLabel), "Standard template (resized)");
    EXPECT_EQ(a.m_Sheet.m_nAlphaW, 3000);
    // "Optional Color Map" without one loaded asks for it first.
    guitest::AcceptNextFileDialog(optional);
    guitest::ClickControl(a, CAlphaHelperDlg::kFillOptional);
    Pump(250);
    EXPECT_TRUE(a.m_Sheet.m_OptionalMap.HasImage());
    EXPECT_EQ(a.m_Sheet.m_nFill, AlphaHelperSheet::kOptionalMap);
    EXPECT_TRUE(a.m_Sheet.m_OptionalCell.IsValid());
    // The slider dragged: the brush left is locked when it is released.
    Window* slider = a.GetControl(CAlphaHelperDlg::kSlider);
    ASSERT_NE(slider, nullptr);
    const Rect r = slider->GetClientRect();
    guitest::MousePress(*slider, {r.Width() / 2, r.Height() / 2});
    guitest::MouseMove(*slider, {r.Width() + 50, r.Height() / 2}, MK_LBUTTON);
    Pump();
    EXPECT_EQ(a.m_Sheet.m_Locked[0], 0);  // not before the release
    guitest::MouseRelease(*slider, {r.Width() + 50, r.Height() / 2});
    Pump(250);
    EXPECT_EQ(a.m_Sheet.m_Locked[0], 1);
    EXPECT_GT(a.m_Sheet.m_nBrushIndex, 0);
    EXPECT_EQ(a.m_Sheet.m_nBrushIndex, a.GetSliderPos(CAlphaHelperDlg::kSlider) - 1);
    // Next on the last brush commits it and stays there.
    a.GoToBrush(99);
    Pump(250);
    guitest::ClickControl(a, CAlphaHelperDlg::kNext);
    Pump();
    EXPECT_EQ(a.m_Sheet.m_nBrushIndex, 99);
    EXPECT_EQ(a.m_Sheet.m_Locked[99], 1);
    EXPECT_TRUE(a.GetControl(CAlphaHelperDlg::kUnlock)->IsWindowEnabled());
    guitest::ClickControl(a, CAlphaHelperDlg::kUnlock);
    Pump();
    EXPECT_EQ(a.m_Sheet.m_Locked[99], 0);
    EXPECT_FALSE(a.GetControl(CAlphaHelperDlg::kUnlock)->IsWindowEnabled());
    guitest::ClickControl(a, CAlphaHelperDlg::kClose);
  });
  d.DoModal();
}

}  // namespace
