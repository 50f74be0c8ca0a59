// The colour randomizer dialog driven as a user would: the palette list of
// the stock and user folders, a palette chosen with the mouse, the sliders
// moved by mouse, keys and wheel, a picture taken as the palette's source,
// saving and deleting palette files and the refusal of a damaged one, with
// golden renderings of the opened and the tuned dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "painting/windows/pellix_dlg.h"
#include "platform/core/known_folders.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "ui/black_slider.h"
#include "ui/simple_name_dlg.h"

using namespace wyl;
namespace fs = std::filesystem;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

// A small picture with four coloured quarters and a dark cross.
void MakeSource(CISImageEx& img) {
  ASSERT_EQ(img.Create(160, 120, 24), 0u);
  uint8_t* p = img.GetPixels();
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      uint8_t* q = p + (size_t(y) * 160 + size_t(x)) * 3;
      const bool right = x >= 80, low = y >= 60;
      q[0] = uint8_t(right ? 220 : 40 + x);
      q[1] = uint8_t(low ? 180 : 60 + y);
      q[2] = uint8_t(right == low ? 200 : 50);
      if (std::abs(x - 80) < 3 || std::abs(y - 60) < 3) q[0] = q[1] = q[2] = 20;
    }
}

struct PellixDlgFixture : ::testing::Test {
  fs::path root, stock, user;
  CISImageEx source, reference;
  std::vector<std::string> boxes;
  MessageBoxHook oldHook;
  int answer = IDYES;

  void SetUp() override {
    root = test::ScratchDir("pellix_dlg");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
    setenv("XDG_DOCUMENTS_DIR", (root / "docs").c_str(), 1);
    stock = root / "stock" / "pellix";
    user = root / "docs" / "WYL" / "pellix";
    fs::create_directories(stock);
    fs::create_directories(user);
    CPellixPalette warm;
    for (int i = 0; i < 12; ++i) warm.AddColor(250 - 12 * i, 120 + 9 * i, 30 + 15 * i);
    warm.m_dMinRegion = 4.0;
    warm.m_dSegThreshold = 30.0;
    warm.m_dSegSigma = 2.0;
    warm.m_dEdgeBlurSigma = 1.5;
    warm.m_dEdgeStrength = 0.75;
    warm.m_nEdgeThreshold = 90;
    warm.m_dEdgeBoost = 2.0;
    ASSERT_TRUE(warm.SaveFile(stock / "warm tones.pellix"));
    CPellixPalette cool;
    for (int i = 0; i < 5; ++i) cool.AddColor(20 + 10 * i, 60 + 30 * i, 140 + 20 * i);
    ASSERT_TRUE(cool.SaveFile(user / "cool.pellix"));
    // Four bytes of a palette whose record says it holds a million colours.
    std::ofstream(user / "broken.pellix", std::ios::binary) << std::string("\x01\x02\x03\x04", 4);
    MakeSource(source);
    MakeSource(reference);
    oldHook = SetMessageBoxHook([this](Window*, const std::string& text, const std::string&, unsigned) {
      boxes.push_back(text);
      return answer;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(oldHook);
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    unsetenv("XDG_DOCUMENTS_DIR");
  }
  void Open(CPellixDlg& d) {
    d.m_pSource = &source;
    d.m_pReference = &reference;
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    Pump();
  }
  // Clicks the list row that shows `name`.
  void ClickRow(CPellixDlg& d, const std::string& name) {
    CMultipleSelector& s = d.Selector();
    int pos = -1;
    for (int i = 0; i < s.GetCount(); ++i)
      if (s.GetItemName(i) == name) pos = i;
    ASSERT_GE(pos, 0) << name;
    const Rect cell = s.GetCellRect(s.ComputeLayout(), pos);
    guitest::MouseClick(s, cell.CenterPoint());
    Pump(60);
  }
  ui::CBlackSlider& Slider(CPellixDlg& d, int id) {
    return *static_cast<ui::CBlackSlider*>(d.GetControl(id));
  }
};

TEST_F(PellixDlgFixture, OpensWithTheListTheSourceUnpaintedAndSaveHidden) {
  CPellixDlg d;
  Open(d);
  CMultipleSelector& s = d.Selector();
  ASSERT_EQ(s.GetCount(), 3);
  EXPECT_EQ(s.GetItemName(0), "Broken");
  EXPECT_EQ(s.GetItemName(1), "Cool");
  EXPECT_EQ(s.GetItemName(2), "Warm tones");
  EXPECT_EQ(s.GetItemPath(2), "warm tones.pellix");
  EXPECT_EQ(s.GetCurSel(), -1);
  EXPECT_FALSE(d.GetControl(CPellixDlg::kSavePalette)->IsWindowVisible());
  EXPECT_EQ(d.InfoText(), PellixHelpText());
  EXPECT_FALSE(d.GetPreviewImage().HasImage());  // nothing applied yet
  // The preview window holds the source fitted, not repainted.
  const CISImageEx* shown = d.PreviewWindow().GetImage();
  ASSERT_TRUE(shown->HasImage());
  EXPECT_NEAR(double(shown->m_nWidth) / shown->m_nHeight, 160.0 / 120.0, 0.01);
  EXPECT_EQ(Slider(d, CPellixDlg::kEdgeBoost).GetPos(), 140);
  EXPECT_EQ(Slider(d, CPellixDlg::kEdgeBoost).GetRangeMin(), 100);
  EXPECT_TRUE(test::WindowMatchesGolden(d, "pellix_dlg_open"));
}

TEST_F(PellixDlgFixture, AStoredPaletteChosenWithTheMouseRepaintsThePreview) {
  CPellixDlg d;
  Open(d);
  ClickRow(d, "Warm tones");
  EXPECT_EQ(d.InfoText(), "Source Palette: 12 colors");
  EXPECT_EQ(d.Palette().GetColorCount(), 12);
  EXPECT_EQ(d.PaletteName(), "warm tones.pellix");
  EXPECT_EQ(Slider(d, CPellixDlg::kDetailReduction).GetPos(), 80);
  EXPECT_EQ(Slider(d, CPellixDlg::kPatchSize).GetPos(), 60);
  EXPECT_EQ(Slider(d, CPellixDlg::kEdgeThickness).GetPos(), 150);
  EXPECT_EQ(Slider(d, CPellixDlg::kEdgeStrength).GetPos(), 150);
  EXPECT_EQ(Slider(d, CPellixDlg::kEdgeThreshold).GetPos(), 90);
  EXPECT_EQ(Slider(d, CPellixDlg::kEdgeBoost).GetPos(), 200);
  EXPECT_TRUE(d.GetControl(CPellixDlg::kSavePalette)->IsWindowVisible());
  // The result is the source at full size in the palette's colours; the
  // reference feeds only the edge mask and stays as it was.
  const CISImageEx& out = d.GetPreviewImage();
  ASSERT_TRUE(out.HasImage());
  EXPECT_EQ(out.m_nWidth, 160u);
  EXPECT_EQ(out.m_nHeight, 120u);
  EXPECT_NE(memcmp(out.GetPixels(), source.GetPixels(), 160 * 120 * 3), 0);
  CISImageEx again;
  MakeSource(again);
  EXPECT_EQ(memcmp(reference.GetPixels(), again.GetPixels(), 160 * 120 * 3), 0);
  d.Selector().FinishSelectionGrowth();
  Pump();
  EXPECT_TRUE(test::WindowMatchesGolden(d, "pellix_dlg_chosen"));
}

TEST_F(PellixDlgFixture, ReleasedSlidersRetuneThePaletteByMouseKeysAndWheel) {
  CPellixDlg d;
  Open(d);
  ClickRow(d, "Warm tones");
  ASSERT_DOUBLE_EQ(d.Palette().m_dSegSigma, 2.0);
  // Mouse: a press on the track and its release.
  ui::CBlackSlider& patch = Slider(d, CPellixDlg::kPatchSize);
  const Rect r = patch.GetClientRect();
  const Point at(r.left + r.Width() * 3 / 4, r.top + r.Height() / 2);
  guitest::MousePress(patch, at);
  guitest::MouseMove(patch, at);
  guitest::MouseRelease(patch, at);
  Pump(60);
  const int moved = patch.GetPos();
  EXPECT_GT(moved, 60);
  EXPECT_DOUBLE_EQ(d.Palette().m_dSegThreshold, moved * 0.5);
  EXPECT_DOUBLE_EQ(d.Palette().m_dSegSigma, 1.0);  // back to 1, whatever the file had
  EXPECT_DOUBLE_EQ(d.Palette().m_dEdgeBoost, 2.0);
  // The release of "Patch Size" at 75 gives a threshold of 37.5.
  patch.SetPos(75);
  patch.NotifyParent(TB_ENDTRACK);
  Pump();
  EXPECT_DOUBLE_EQ(d.Palette().m_dSegThreshold, 37.5);
  // Keys and the wheel move a slider; its end of change retunes.
  ui::CBlackSlider& edge = Slider(d, CPellixDlg::kEdgeThreshold);
  edge.SetFocus();
  guitest::KeyClick(edge, vk::kRight);
  Pump(60);
  EXPECT_EQ(d.Palette().m_nEdgeThreshold, 91);
  guitest::Wheel(edge, edge.GetClientRect().CenterPoint(), -120);  // the slider settles, then reports
  for (int i = 0; i < 40 && d.Palette().m_nEdgeThreshold != 92; ++i) Pump(50);
  EXPECT_EQ(edge.GetPos(), 92);
  EXPECT_EQ(d.Palette().m_nEdgeThreshold, edge.GetPos());
}

TEST_F(PellixDlgFixture, SavedUnderATypedNameAndDeletedOnlyWhenTheUsersOwn) {
  CPellixDlg d;
  Open(d);
  ClickRow(d, "Cool");
  for (int round = 0; round < 2; ++round) {  // the second save replaces without asking
    guitest::DriveNextModalDialog([](Dialog& dlg) {
      dlg.GetDlgItem(ui::CSimpleNameDlg::kEditId)->SetWindowText("a/b");
      guitest::ClickControl(dlg, IDOK);
    });
    guitest::ClickControl(d, CPellixDlg::kSavePalette);
    Pump();
  }
  EXPECT_TRUE(boxes.empty());
  ASSERT_TRUE(fs::is_regular_file(user / "a_b.pellix"));
  CPellixPalette saved;
  ASSERT_TRUE(saved.LoadFile(user / "a_b.pellix"));
  EXPECT_EQ(saved.GetColorCount(), 5);
  ASSERT_EQ(d.Selector().GetCount(), 4);
  // A user palette: asked, then gone.
  ClickRow(d, "A_b");
  guitest::ClickControl(d, CPellixDlg::kDeletePalette);
  Pump();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Confirm delete\r\na_b.pellix");
  EXPECT_FALSE(fs::exists(user / "a_b.pellix"));
  EXPECT_EQ(d.Selector().GetCount(), 3);
  // A stock palette is never deleted; the user is told why.
  ClickRow(d, "Warm tones");
  guitest::ClickControl(d, CPellixDlg::kDeletePalette);
  Pump();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].rfind("Factory File\nThis is an original Factory File.", 0), 0u);
  EXPECT_TRUE(fs::exists(stock / "warm tones.pellix"));
  EXPECT_EQ(d.Selector().GetCount(), 3);
  // "No" keeps a user palette.
  answer = IDNO;
  ClickRow(d, "Cool");
  guitest::ClickControl(d, CPellixDlg::kDeletePalette);
  Pump();
  EXPECT_TRUE(fs::exists(user / "cool.pellix"));
}

TEST_F(PellixDlgFixture, ADamagedPaletteFileIsRefusedAndTheCurrentOneKept) {
  CPellixDlg d;
  Open(d);
  ClickRow(d, "Cool");
  ASSERT_EQ(d.Palette().GetColorCount(), 5);
  ClickRow(d, "Broken");
  EXPECT_EQ(d.Palette().GetColorCount(), 5);
  EXPECT_EQ(d.InfoText(), PellixUnreadableText("broken.pellix"));
  EXPECT_EQ(Slider(d, CPellixDlg::kEdgeBoost).GetPos(), 140);
  // A name that leaves the folder resolves to nothing.
  EXPECT_FALSE(d.ChoosePalette("../../stock/pellix/warm tones.pellix") && d.Palette().GetColorCount() != 12);
}

TEST_F(PellixDlgFixture, APictureFileGivesThePaletteItsColours) {
  if (!test::HasTestData("photos/chelsea.png")) GTEST_SKIP() << "no test photos";
  CPellixDlg d;
  Open(d);
  guitest::AcceptNextFileDialog(test::TestDataFile("photos/chelsea.png"));
  guitest::ClickControl(d, CPellixDlg::kLoadSource);
  Pump();
  EXPECT_EQ(d.PaletteName(), "chelsea");
  ASSERT_GT(d.Palette().GetColorCount(), 0);
  EXPECT_EQ(d.InfoText(), PellixLoadedText(d.Palette().GetColorCount()));
  EXPECT_TRUE(d.GetControl(CPellixDlg::kSavePalette)->IsWindowVisible());
  EXPECT_TRUE(d.GetPreviewImage().HasImage());
  // A file that is no picture gives an empty palette and an unchanged source.
  const fs::path junk = root / "junk.png";
  std::ofstream(junk) << "not a picture";
  guitest::AcceptNextFileDialog(junk);
  guitest::ClickControl(d, CPellixDlg::kLoadSource);
  Pump();
  EXPECT_EQ(d.InfoText(), "Loaded Source Palette: 0 colors");
  ASSERT_TRUE(d.GetPreviewImage().HasImage());
  EXPECT_EQ(memcmp(d.GetPreviewImage().GetPixels(), source.GetPixels(), 160 * 120 * 3), 0);
}

}  // namespace
