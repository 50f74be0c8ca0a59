// The colour dialog (custom colours kept in the user's file), the folder
// picker (refusals reopen it, a missing folder only after a yes) and the
// palette combo box (name and colour picture per row).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gui/dc.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tests/ui/ui_test_host.h"
#include "ui/my_color_dlg.h"
#include "ui/palette_combo.h"
#include "ui/path_dialog.h"

namespace fs = std::filesystem;
using namespace wyl;
using namespace wyl::ui;

namespace {

// A file or folder `name` in the test's own scratch folder (below the build
// tree, cleared when a later run starts).
fs::path Scratch(const std::string& name) { return test::ScratchDir("pickers") / name; }

}  // namespace

TEST(MyColorDlg, ShortFileSetsTheSwatchesItHolds) {
  const fs::path f = Scratch("short.clr");
  {
    std::ofstream o(f, std::ios::binary);
    const uint8_t b[12] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    o.write(reinterpret_cast<const char*>(b), 12);
  }
  std::array<Colorref, 10> s;
  s.fill(RGB(9, 9, 9));
  EXPECT_EQ(ReadCustomColours(f, s), 3);
  EXPECT_EQ(s[0], RGB(1, 2, 3));
  EXPECT_EQ(s[2], RGB(7, 8, 9));
  EXPECT_EQ(s[3], RGB(9, 9, 9));
  s[5] = RGB(200, 100, 50);
  ASSERT_TRUE(WriteCustomColours(f, s));
  EXPECT_EQ(fs::file_size(f), 40u);
  std::array<Colorref, 10> back{};
  EXPECT_EQ(ReadCustomColours(f, back), 10);
  EXPECT_EQ(back, s);
  EXPECT_EQ(CustomColoursFile().filename(), "mycolors.clr");
}

TEST(MyColorDlg, OkKeepsTheColourAndSavesCancelSavesNothing) {
  const fs::path f = Scratch("dlg.clr");
  fs::remove(f);
  {
    CMyColorDlg d;
    d.m_strFile = f;
    d.SetColor(RGB(10, 120, 200));
    guitest::DriveNextModalDialog([](Dialog& dlg) {
      EXPECT_TRUE(test::WindowMatchesGolden(dlg, "my_color_dlg", {40, 0.03}));
      guitest::ClickControl(dlg, IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_FALSE(fs::exists(f));
  }
  {
    CMyColorDlg d;
    d.m_strFile = f;
    d.SetColor(RGB(10, 120, 200));
    guitest::DriveNextModalDialog([](Dialog& dlg) { guitest::ClickControl(dlg, IDOK); });
    ASSERT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.GetColor(), RGB(10, 120, 200));
    EXPECT_EQ(fs::file_size(f), 40u);
  }
}

TEST(PathDialog, RefusalsReopenAndAMissingFolderNeedsYes) {
  const fs::path root = Scratch("folders");
  fs::remove_all(root);
  fs::create_directories(root);
  std::vector<std::string> typed = {"relative/out", (root / "made" / "deep").string()};
  size_t next = 0;
  int asked = 0, warned = 0;
  CPathDialog d("Select Directory", "Select Directory", root.string(), nullptr);
  d.m_fnBrowse = [&](const std::string&, std::string* out) {
    if (next >= typed.size()) return false;
    *out = typed[next++];
    return true;
  };
  d.m_fnAsk = [&](const std::string&) { ++asked; return true; };
  d.m_fnWarn = [&](const std::string&) { ++warned; };
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(warned, 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(d.GetPathName(), typed[1]);
  EXPECT_TRUE(fs::is_directory(typed[1]));
  // A no to the question reopens the picker; cancelling there gives -1.
  CPathDialog d2("Select Directory", "Select Directory", "", nullptr);
  next = 0;
  typed = {(root / "never").string()};
  d2.m_fnBrowse = d.m_fnBrowse;
  d2.m_fnAsk = [&](const std::string&) { return false; };
  d2.m_fnWarn = d.m_fnWarn;
  EXPECT_EQ(d2.DoModal(), -1);
  EXPECT_FALSE(fs::exists(root / "never"));
}

TEST(PaletteCombo, RowsShowNameAndPicture) {
  CPaletteCombo combo;
  combo.AddString("Warm");
  combo.AddString("No picture");
  auto* pic = new CISImageEx;
  ASSERT_EQ(pic->CreateFromSize(200, 16, 24), kISOk);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 200; ++x) {
      uint8_t* p = pic->GetPixels() + y * pic->GetRowBytes() + x * 3;
      p[0] = uint8_t(x), p[1] = 80, p[2] = uint8_t(255 - x);
    }
  combo.AddImage(pic);
  EXPECT_EQ(combo.GetFirstImage(), pic);
  Bitmap rows(240, 44);
  {
    Dc dc(rows);
    DrawItemInfo a;
    a.index = 0;
    a.rect = Rect(0, 0, 240, 20);
    a.selected = true;
    combo.DrawItem(dc, a);
    DrawItemInfo b;
    b.index = 1;
    b.rect = Rect(0, 22, 240, 42);
    combo.DrawItem(dc, b);
  }
  // A picture wider than the room right of x = 90 starts at x = 90.
  EXPECT_EQ(rows.GetColor(90, 5), RGB(0, 80, 255));
  EXPECT_EQ(rows.GetColor(200, 30), RGB(60, 60, 60));
  EXPECT_TRUE(test::MatchesGolden(rows, "palette_combo_rows"));
  combo.RemoveAllImages();
  EXPECT_EQ(combo.GetFirstImage(), nullptr);
}
