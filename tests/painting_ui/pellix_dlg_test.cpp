// The colour randomizer dialog driven offscreen: the stored palettes are
// listed, a palette taken from a picture repaints the preview, a released
// slider tunes it, "Save Palette" writes a user file under a cleaned name,
// a chosen palette is loaded, a user palette is deleted, a stock one kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "painting/windows/pellix_dlg.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_folders.h"
#include "ui/simple_name_dlg.h"

using namespace wyl;

namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

std::vector<uint8_t> Pixels(const CISImageEx& im) {
  std::vector<uint8_t> out;
  for (uint32_t y = 0; y < im.m_nHeight; ++y) {
    const uint8_t* row = im.GetPixels() + size_t(y) * im.GetRowBytes();
    out.insert(out.end(), row, row + size_t(im.m_nWidth) * 3);
  }
  return out;
}

struct PellixFixture : test::ScratchContentFolders {
  CISImageEx source;
  void SetUp() override {
    test::ScratchContentFolders::SetUp();
    fs::remove_all(stock / "pellix");
    fs::remove_all(User("pellix"));
    fs::create_directories(stock / "pellix");
    photo = test::TestDataFile("photos/coffee.png");
    CISImageEx full;
    ASSERT_EQ(full.LoadFile(photo), kISOk);
    ASSERT_EQ(source.Create(160, 120, 24), kISOk);
    source.ResampleFrom(160, 120, full);
    if (source.m_nBits != 24) source.ConvertToRGB();
    // A stock palette of a few strong colours.
    CISImageEx swatches;
    ASSERT_EQ(swatches.Create(60, 20, 24), kISOk);
    for (uint32_t y = 0; y < 20; ++y)
      for (uint32_t x = 0; x < 60; ++x) {
        uint8_t* p = swatches.GetPixels() + size_t(y) * swatches.GetRowBytes() + x * 3;
        p[0] = x < 20 ? 30 : 200;
        p[1] = x < 40 ? 60 : 220;
        p[2] = x < 20 ? 220 : 40;
      }
    CPellixPalette warm;
    warm.ExtractFromImage(swatches, 20);
    ASSERT_TRUE(warm.HasColors());
    ASSERT_TRUE(warm.SaveFile(stock / "pellix" / "warm.pellix"));
  }
  fs::path photo;
};

TEST_F(PellixFixture, APictureGivesThePaletteSlidersTuneItAndSaveWritesAUserFile) {
  CPellixDlg d(nullptr);
  d.m_pSource = &source;
  d.m_pReference = &source;
  const std::vector<uint8_t> original = Pixels(source);
  std::vector<std::string> asked;
  d.m_fnAsk = [&](const std::string& text, unsigned) {
    asked.push_back(text);
    return IDYES;
  };
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CPellixDlg&>(dlg);
    Pump();
    CMultipleSelector& list = h.Selector();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItemName(0), "Warm");
    EXPECT_FALSE(h.GetControl(CPellixDlg::kSavePalette)->IsWindowVisible());
    EXPECT_FALSE(h.m_Preview.HasImage());  // nothing computed at start
    EXPECT_GT(h.PreviewWindow().GetImageWidth(), 0);
    EXPECT_NE(h.GetControlText(CPellixDlg::kInfo).find("Select Palette"), std::string::npos);

    // "Load Source Palette Image".
    guitest::AcceptNextFileDialog(photo);
    guitest::ClickControl(h, CPellixDlg::kLoadSource);
    Pump();
    const int colours = h.m_Palette.GetColorCount();
    EXPECT_GT(colours, 0);
    EXPECT_EQ(h.GetControlText(CPellixDlg::kInfo), "Loaded Source Palette: " + std::to_string(colours) + " colors");
    EXPECT_TRUE(h.GetControl(CPellixDlg::kSavePalette)->IsWindowVisible());
    EXPECT_EQ(h.m_strPaletteName, "coffee");
    ASSERT_TRUE(h.m_Preview.HasImage());
    EXPECT_NE(Pixels(h.m_Preview), original);
    EXPECT_EQ(Pixels(source), original);  // the source is only read

    // A released slider tunes the palette and repaints.
    const std::vector<uint8_t> before = Pixels(h.m_Preview);
    Window* boost = h.GetControl(CPellixDlg::kBoostSlider);
    h.SetSliderPos(CPellixDlg::kBoostSlider, 600);
    h.SetSliderPos(CPellixDlg::kStrengthSlider, 200);
    h.SendScroll(Orientation::Horizontal, 8, 600, boost);
    EXPECT_DOUBLE_EQ(h.m_Palette.m_dEdgeBoost, 6.0);
    EXPECT_DOUBLE_EQ(h.m_Palette.m_dEdgeStrength, 1.0);
    EXPECT_NE(Pixels(h.m_Preview), before);

    // "Save Palette" under a name with characters a file name cannot hold.
    guitest::DriveNextModalDialog([&](Dialog& name) {
      Pump();
      auto& n = static_cast<ui::CSimpleNameDlg&>(name);
      EXPECT_EQ(n.GetControlText(ui::CSimpleNameDlg::kEditId), "coffee");
      n.SetControlText(ui::CSimpleNameDlg::kEditId, "my:pal*");
      guitest::ClickControl(n, IDOK);
    });
    guitest::ClickControl(h, CPellixDlg::kSavePalette);
    Pump();
    EXPECT_TRUE(fs::exists(User("pellix") / "my_pal_.pellix"));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetItemName(0), "My_pal_");
    EXPECT_TRUE(test::WindowMatchesGolden(h, "pellix_dlg"));

    // Choosing the stock palette with a click loads it and its settings.
    // Under the search line the rows are 30 pixels high.
    guitest::MouseClick(list, Point(60, 20 + 30 + 15));
    Pump();
    ASSERT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(h.m_strPaletteName, "warm.pellix");
    EXPECT_LT(h.m_Palette.GetColorCount(), colours);
    EXPECT_EQ(h.GetSliderPos(CPellixDlg::kBoostSlider), 140);
    EXPECT_EQ(h.GetControlText(CPellixDlg::kInfo),
              "Source Palette: " + std::to_string(h.m_Palette.GetColorCount()) + " colors");
    // A stock palette is never deleted.
    guitest::ClickControl(h, CPellixDlg::kDeletePalette);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("Factory File\n", 0), 0u);
    EXPECT_TRUE(fs::exists(stock / "pellix" / "warm.pellix"));
    // The user's palette is, after Yes.
    guitest::MouseClick(list, Point(60, 20 + 15));
    Pump();
    ASSERT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(h.m_strPaletteName, "my_pal_.pellix");
    guitest::ClickControl(h, CPellixDlg::kDeletePalette);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "Confirm delete\r\nmy_pal_.pellix");
    EXPECT_FALSE(fs::exists(User("pellix") / "my_pal_.pellix"));
    EXPECT_EQ(list.GetCount(), 1);
    boost->SetFocus();
    guitest::KeyClick(h, vk::kReturn);  // Enter closes with OK
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(d.m_Preview.HasImage());
  EXPECT_EQ(d.m_Preview.m_nWidth, 160u);
}

TEST_F(PellixFixture, AnUnreadablePictureGivesAnEmptyPaletteAndEscapeCancels) {
  const fs::path bad = test::ScratchDir("pellix_bad") / "broken.png";
  { std::FILE* f = std::fopen(bad.c_str(), "wb"); std::fputs("not a picture", f); std::fclose(f); }
  CPellixDlg d(nullptr);
  d.m_pSource = &source;
  const std::vector<uint8_t> original = Pixels(source);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CPellixDlg&>(dlg);
    Pump();
    h.LoadSourceImage(bad.string());
    EXPECT_EQ(h.GetControlText(CPellixDlg::kInfo), "Loaded Source Palette: 0 colors");
    EXPECT_TRUE(h.GetControl(CPellixDlg::kSavePalette)->IsWindowVisible());
    ASSERT_TRUE(h.m_Preview.HasImage());
    EXPECT_EQ(Pixels(h.m_Preview), original);
    // A palette file that cannot be opened leaves the palette as it is.
    { std::FILE* f = std::fopen((stock / "pellix" / "warm.pellix").c_str(), "wb"); std::fputs("x", f); std::fclose(f); }
    h.Selector().SetCurSel(0);
    h.SendScroll(Orientation::Horizontal, 8, 0, &h.Selector());
    EXPECT_EQ(h.m_Palette.GetColorCount(), 0);
    EXPECT_EQ(h.GetControlText(CPellixDlg::kInfo), "Loaded Source Palette: 0 colors");
    guitest::KeyClick(h, vk::kEscape);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_EQ(CPellixDlg::PaletteFileName("a<b>c:d\"e/f\\g|h?i*j"), "a_b_c_d_e_f_g_h_i_j.pellix");
}

}  // namespace
