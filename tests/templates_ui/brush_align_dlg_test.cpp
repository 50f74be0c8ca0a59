// The brush template preview dialog: tiles of a brush sheet, brush stepping
// by buttons and arrow keys, the angle by slider, wheel and Guess, Auto
// Align All with its counts, Reset, the chain gap written into the template
// block and restored by Cancel, Save into the user copy of the ".br7" file,
// the sheet that cannot be loaded; golden look; opened from the editor.
#include <gtest/gtest.h>

#include <cmath>

#include "files/user_diff_data.h"
#include "painting/brush_engine_params.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/windows/brush_align_dlg.h"
#include "templates/windows/make_zef_dlg.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "ui/black_message_box.h"
#include "ui/black_slider.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
constexpr float kPi = 3.14159265f;
constexpr int kTile = 32;

void Pump(int ms = 30) { Application::PumpFor(ms); }

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::vector<uint8_t> b;
  ReadWholeFile(p, &b);
  return b;
}

// Tiles 0, 1 and 4..9: lines at 30, 120, then 10 x k degrees; tile 2 blank,
// tile 3 a round dab; tiles 10..99 blank.
void MakeSheet(CISImageEx& img) {
  std::vector<uint8_t> rgb(size_t(kTile * 10) * size_t(kTile * 10) * 3, 0);
  auto line = [&](int k, float deg) {
    const float a = deg * kPi / 180, c = std::cos(a), s = std::sin(a);
    for (int y = 0; y < kTile; ++y)
      for (int x = 0; x < kTile; ++x) {
        const float dx = float(x) - kTile / 2, dy = float(y) - kTile / 2;
        const float along = dx * c - dy * s, across = -(dx * s + dy * c);
        if (std::fabs(along) > 13 || std::fabs(across) > 2.2f) continue;
        const size_t i = (size_t(k / 10 * kTile + y) * size_t(kTile * 10) + size_t(k % 10 * kTile + x)) * 3;
        rgb[i] = rgb[i + 1] = rgb[i + 2] = 240;
      }
  };
  line(0, 30);
  line(1, 120);
  for (int k = 4; k < 10; ++k) line(k, float(10 * k));
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x)
      if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 9) {
        const size_t i = (size_t(y) * size_t(kTile * 10) + size_t(3 * kTile + x)) * 3;
        rgb[i] = rgb[i + 1] = rgb[i + 2] = 220;
      }
  img.CreateFromRGB(rgb.data(), kTile * 10, kTile * 10);
}

fs::path SetRoots(const fs::path& root) {
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
  return root;
}

struct Folders {
  fs::path root;
  CUserDiffData overlay;
  explicit Folders(const char* name) : root(SetRoots(test::ScratchDir(name))), overlay("WYL", "objectpacks") {
    CreateFolders(overlay.GetUserDir());
    CreateFolders(overlay.GetStockDir());
  }
  ~Folders() {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
  }
};

Point Centre(Window& w) {
  const Rect r = w.GetClientRect();
  return {r.right / 2, r.bottom / 2};
}

TEST(BrushAlignDlg, StepsAnglesGuessesAndSaves) {
  Folders f("brush_align_save");
  // A stock angle file: brush 2 points at 300 degrees (the other way).
  CBrushAngles stock;
  stock.Allocate();
  stock.SetAngle(1, 300 * kPi / 180);
  ASSERT_TRUE(stock.SaveFile(fs::path(f.overlay.GetStockDir()) / "Oil.br7"));
  const auto stockBytes = Bytes(fs::path(f.overlay.GetStockDir()) / "Oil.br7");
  CBrushEngineParams block;
  block.m_bSweepEnable = 1;
  block.m_nSweepChainGap = 45;  // shown clamped to 30
  CBrushAlignDlg d(nullptr, &f.overlay, "Oil.zef", &block);
  CISImageEx sheet;
  MakeSheet(sheet);
  d.SetSheet(sheet);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  EXPECT_EQ(d.CurrentTile(), 0);
  EXPECT_EQ(d.ChainGap(), 30);
  EXPECT_EQ(d.GetControlText(CBrushAlignDlg::kGapEdit), "30");
  EXPECT_EQ(d.GetControlText(CBrushAlignDlg::kColumn), "C1");
  // "-" on brush 1 keeps it.
  guitest::ClickControl(d, CBrushAlignDlg::kPrev);
  EXPECT_EQ(d.BrushNumber(), 1);
  // Brush 1's line is stroke-like at 30 degrees once guessed (Space).
  guitest::KeyClick(d, vk::kSpace);
  Pump(5);
  EXPECT_EQ(d.AngleDegrees(), 30);
  EXPECT_EQ(d.GetSliderPos(CBrushAlignDlg::kAngleSlider), 30);
  EXPECT_EQ(d.LastPreviewResult(), 0);
  EXPECT_NE(d.GetControlText(CBrushAlignDlg::kDescription).find("Natural length"), std::string::npos);
  // Right arrow: brush 2, stored 300 degrees; Guess keeps that direction.
  guitest::KeyClick(d, vk::kRight);
  Pump(5);
  EXPECT_EQ(d.BrushNumber(), 2);
  EXPECT_EQ(d.AngleDegrees(), 300);
  EXPECT_EQ(d.GetControlText(CBrushAlignDlg::kColumn), "C2");
  guitest::ClickControl(d, CBrushAlignDlg::kGuess);
  Pump(5);
  EXPECT_NEAR(d.AngleDegrees(), 300, 1);  // 120 + 180
  // The wheel: down adds a degree, up takes one away.
  const int guessed = d.AngleDegrees();
  guitest::Wheel(d, Centre(d.TileWindow()), -120);
  Pump(5);
  EXPECT_EQ(d.AngleDegrees(), guessed + 1);
  guitest::Wheel(d, Centre(d.TileWindow()), 120);
  guitest::Wheel(d, Centre(d.TileWindow()), 120);
  Pump(5);
  EXPECT_EQ(d.AngleDegrees(), guessed - 1);
  EXPECT_NEAR(d.Angles().GetAngle(1), float(guessed - 1) * kPi / 180, 1e-4);
  // Brush 3 is blank: no ink; brush 4 a dab: stamped, not swept.
  guitest::ClickControl(d, CBrushAlignDlg::kNext);
  Pump(5);
  EXPECT_EQ(d.LastPreviewResult(), 1);
  EXPECT_EQ(d.GetControlText(CBrushAlignDlg::kDescription), "No ink in this tile.");
  guitest::KeyClick(d, vk::kRight);
  Pump(5);
  EXPECT_EQ(d.LastPreviewResult(), 2);
  EXPECT_EQ(d.GetControlText(CBrushAlignDlg::kDescription).substr(0, 24), "NOT stroke-like at this ");
  // The chain gap slider writes the block at once.
  auto* gap = dynamic_cast<ui::CBlackSlider*>(d.FindBlackControl(CBrushAlignDlg::kGapSlider));
  ASSERT_NE(gap, nullptr);
  guitest::MouseClick(*gap, {4, gap->GetClientRect().bottom / 2});
  Pump(5);
  EXPECT_EQ(block.m_nSweepChainGap, d.ChainGap());
  EXPECT_LT(d.ChainGap(), 30);
  // Back to brush 1 for the picture.
  guitest::ClickControl(d, CBrushAlignDlg::kPrev);
  guitest::ClickControl(d, CBrushAlignDlg::kPrev);
  guitest::ClickControl(d, CBrushAlignDlg::kPrev);
  Pump();
  EXPECT_EQ(d.BrushNumber(), 1);
  EXPECT_EQ(d.AngleDegrees(), 30);
  EXPECT_TRUE(test::WindowMatchesGolden(d, "brush_align_dlg"));
  // Save: the user copy receives the table; the stock file is untouched.
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetResult(), IDOK);
  CBrushAngles back;
  ASSERT_TRUE(back.LoadFile(fs::path(f.overlay.GetUserDir()) / "Oil.br7"));
  EXPECT_NEAR(back.GetAngle(0), 30 * kPi / 180, 0.01);
  EXPECT_NEAR(back.GetAngle(1), float(guessed - 1) * kPi / 180, 1e-4);
  EXPECT_EQ(Bytes(fs::path(f.overlay.GetStockDir()) / "Oil.br7"), stockBytes);
}

TEST(BrushAlignDlg, AutoAlignResetCancelAndNoSheet) {
  Folders f("brush_align_auto");
  CBrushEngineParams block;
  block.m_nSweepChainGap = 5;
  block.m_nSweepMaxChain = 0;
  {
    CBrushAlignDlg d(nullptr, &f.overlay, "Oil.zef", &block);
    CISImageEx sheet;
  MakeSheet(sheet);
  d.SetSheet(sheet);
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    Pump();
    auto* gap = dynamic_cast<ui::CBlackSlider*>(d.FindBlackControl(CBrushAlignDlg::kGapSlider));
    ASSERT_NE(gap, nullptr);
    EXPECT_FALSE(gap->IsEnabledLook());
    EXPECT_NE(d.GetControlText(CBrushAlignDlg::kDescription).find("Chain is 0, so nothing to space."),
              std::string::npos);
    EXPECT_NE(d.GetControlText(CBrushAlignDlg::kDescription).find("Sweep is OFF"), std::string::npos);
    std::string text;
    guitest::DriveNextModalDialog([&](Dialog& box) {
      if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box))
        text = b->GetControlText(ui::CBlackMessageBox::kHeadingId) + "|" +
               b->GetControlText(ui::CBlackMessageBox::kBodyId);
      box.EndDialog(IDOK);
    });
    guitest::ClickControl(d, CBrushAlignDlg::kAutoAlign);
    Pump();
    EXPECT_EQ(d.m_nAligned, 8);
    EXPECT_EQ(d.m_nEmptySlots, 91);
    EXPECT_EQ(d.m_nRound, 1);
    EXPECT_NE(text.find("Aligned 8 brushes."), std::string::npos) << text;
    EXPECT_NE(text.find("Skipped 91 empty slots and 1 round/dab brushes"), std::string::npos) << text;
    EXPECT_EQ(d.BrushNumber(), 10);
    EXPECT_NEAR(d.Angles().GetAngle(4), 40 * kPi / 180, 0.03);
    EXPECT_NEAR(d.Angles().GetAngle(9), 90 * kPi / 180, 0.03);
    EXPECT_EQ(d.Angles().GetAngle(2), 0);
    // Reset: all angles 0, brush 1.
    guitest::ClickControl(d, CBrushAlignDlg::kReset);
    Pump(5);
    EXPECT_EQ(d.BrushNumber(), 1);
    EXPECT_EQ(d.Angles().GetAngle(0), 0);
    EXPECT_EQ(d.GetControlText(CBrushAlignDlg::kRow), "R1");
    // Brush 100 and "+" keep it: column 10, row 10.
    auto* brush = dynamic_cast<ui::CBlackSlider*>(d.FindBlackControl(CBrushAlignDlg::kBrushSlider));
    ASSERT_NE(brush, nullptr);
    const Rect br = brush->GetClientRect();
    guitest::MouseClick(*brush, {br.right - 1, br.bottom / 2});
    Pump(5);
    guitest::ClickControl(d, CBrushAlignDlg::kNext);
    Pump(5);
    EXPECT_EQ(d.BrushNumber(), 100);
    EXPECT_EQ(d.GetControlText(CBrushAlignDlg::kColumn), "C10");
    EXPECT_EQ(d.GetControlText(CBrushAlignDlg::kRow), "R10");
    block.m_nSweepChainGap = 22;  // as if the slider had written it
    guitest::ClickControl(d, IDCANCEL);
    Pump();
    EXPECT_EQ(block.m_nSweepChainGap, 5);  // the opening value back
    EXPECT_FALSE(fs::exists(fs::path(f.overlay.GetUserDir()) / "Oil.br7"));
  }
  // A sheet that cannot be loaded: "Error 1", no tiles.
  CBrushAlignDlg d(nullptr, &f.overlay, "Oil.zef", nullptr);
  d.m_sSheetPath = f.root / "missing.png";
  std::string text;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box))
      text = b->GetControlText(ui::CBlackMessageBox::kHeadingId) + b->GetControlText(ui::CBlackMessageBox::kBodyId);
    box.EndDialog(IDOK);
  });
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  Pump();
  EXPECT_NE(text.find("Error 1"), std::string::npos) << text;
  EXPECT_EQ(d.CurrentTile(), -1);
  guitest::ClickControl(d, CBrushAlignDlg::kGuess);
  EXPECT_EQ(d.AngleDegrees(), 0);
  d.DestroyWindow();
}

TEST(BrushAlignDlg, TheFollowSheetOpensItOnTheTemplate) {
  Folders f("brush_align_editor");
  CMakeZefDlg e;
  e.m_pOverlay = &f.overlay;
  std::vector<uint8_t> jpg(400000);
  CISImageEx sheet;
  MakeSheet(sheet);
  jpg.resize(sheet.SaveJPGToMemory(jpg.data(), jpg.size()));
  ASSERT_FALSE(jpg.empty());
  e.m_template.m_alphaMap = jpg;
  ASSERT_TRUE(e.CreateModeless(nullptr, true));
  Pump();
  CMakeZefSheet* follow = nullptr;
  for (int i = 0; i < e.SheetCount(); ++i)
    if (e.Sheet(i)->Page().caption == "Follow") follow = e.Sheet(i);
  ASSERT_NE(follow, nullptr);
  for (int i = 0; i < e.SheetCount(); ++i)
    if (e.Sheet(i) == follow) e.Tabs().SetActivePage(i);
  Pump();
  int tile = -2;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    auto* b = dynamic_cast<CBrushAlignDlg*>(&box);
    ASSERT_NE(b, nullptr);
    tile = b->CurrentTile();
    guitest::KeyClick(box, vk::kSpace);
    guitest::ClickControl(box, IDOK);
  });
  guitest::ClickControl(*follow, 1016);
  Pump();
  EXPECT_EQ(tile, 0);
  ASSERT_TRUE(e.m_template.m_angles.HasTable());
  EXPECT_NEAR(e.m_template.m_angles.GetAngle(0), 30 * kPi / 180, 0.03);
  // A template not saved yet has no name: no angle file is written.
  EXPECT_TRUE(fs::is_empty(f.overlay.GetUserDir()));
  e.DestroyWindow();
}

}  // namespace
}  // namespace wyl
