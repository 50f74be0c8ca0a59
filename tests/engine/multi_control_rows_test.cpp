// The engine's parameter panel: row definition and enabling rules without a
// window, the image-file list, and the panel window edited offscreen by
// mouse and keys (keyboard entry, the two-value button, check boxes that
// enable rows, image rows with cached thumbnails), with a golden rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/graph_parameter.h"
#include "engine/core/panel_rows.h"
#include "engine/windows/multi_control.h"
#include "engine/windows/black_xy_slider_inline.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

namespace fs = std::filesystem;

TEST(PanelRows, DefiningARowKeepsItsRules) {
  CPanelRows rows;
  rows.SetRowCount(5);
  rows.SetRow(0, "Flat", 5, 5, 5, kKindSlider, 0);
  EXPECT_DOUBLE_EQ(rows.GetRow(0)->min, 4.9);
  EXPECT_DOUBLE_EQ(rows.GetRow(0)->max, 5);
  rows.SetRow(1, "Gamma", 0, 2, 7, kKindGamma, 0);
  EXPECT_DOUBLE_EQ(rows.GetRow(1)->min, 0);
  EXPECT_DOUBLE_EQ(rows.GetRow(1)->max, 10);
  rows.SetRow(2, "A|B|C", 3, 0, 3, kKindButton, 0);
  EXPECT_EQ(rows.GetValue(2), 0);
  rows.SetRow(3, "Greyed", 1, 0, 2, kKindDropDown + kKindDisabledOffset, 0);
  EXPECT_EQ(rows.GetRowType(3), 158);
  rows.SetRow(4, "/x/y.png", 1, 0, 0, kKindFile, 0);
  EXPECT_EQ(rows.GetValue(4), 0);
  EXPECT_DOUBLE_EQ(rows.GetRow(4)->max, 1);
  rows.SetRowCount(30);
  EXPECT_EQ(rows.GetRowCount(), 5);
}

TEST(PanelRows, CheckBoxesEnableOtherRows) {
  struct Case {
    int type;
    double value, aux;
    std::vector<int> expected;  // enabled state of rows 0..5
  };
  const Case cases[] = {
      {kKindOnOff2, 1, 0, {1, 1, 1, 1, 1, 1}},   // on: everything below on
      {kKindOnOff2, 0, 0, {1, 0, 0, 0, 0, 0}},   // off: everything below off
      {kKindOnOff2, 1, -1, {1, 0, 0, 0, 0, 0}},  // inverted
      {kKindOnOff2, 0, -1, {1, 1, 1, 1, 1, 1}},
      {kKindOnOff, 0, 3, {1, 1, 0, 1, 1, 1}},    // row 3 (1-based) = index 2
      {kKindOnOff, 0, 1, {1, 1, 1, 1, 1, 1}},    // pointing at itself: nothing
      {kKindOnOff, 0, 0, {1, 1, 1, 1, 1, 1}},    // aux 0: nothing
      {kKindOnOff3, 0, 4, {1, 0, 0, 0, 1, 1}},   // a run up to row 4
      {kKindOnOff3, 1, -4, {1, 0, 0, 0, 1, 1}},  // inverted run
  };
  for (const Case& c : cases) {
    CPanelRows rows;
    rows.SetRowCount(0);
    rows.SetRow(0, "check", c.value, 0, 1, c.type, c.aux);
    for (int i = 1; i < 6; ++i) rows.SetRow(i, "row", 1, 0, 10, kKindSlider, 0);
    rows.SetRowCount(6);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(rows.IsRowEnabled(i), c.expected[size_t(i)]) << "type " << c.type << " aux " << c.aux << " row " << i;
  }
  // Later rules win, and a row shown disabled still governs others.
  CPanelRows rows;
  rows.SetRowCount(0);
  rows.SetRow(0, "all", 0, 0, 1, kKindOnOff2, 0);
  rows.SetRow(1, "one", 1, 0, 1, kKindOnOff + kKindDisabledOffset, 3);
  rows.SetRow(2, "x", 0, 0, 1, kKindSlider, 0);
  rows.SetRowCount(3);
  EXPECT_EQ(rows.IsRowEnabled(1), 0);
  EXPECT_EQ(rows.IsRowEnabled(2), 1);
}

void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

TEST(PanelRows, ImageRowsListTheFolderAndResolveStoredPaths) {
  const fs::path dir = wyl::test::ScratchDir("panel_images");
  fs::remove_all(dir);
  fs::create_directories(dir / "sub.png");
  for (const char* n : {"B.png", "a.jpg", "c.tif", "x.jpeg", "notes.txt"}) Touch(dir / n);
  CPanelRows rows;
  rows.m_sTexturesFolder = dir.string();
  rows.SetRowCount(1);
  // A stored path whose file moved resolves to the file of the same name here.
  rows.SetRow(0, "/elsewhere/B.PNG", 0, 0, 0, kKindImageFile, 2);
  const auto& files = rows.GetImageFiles();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(fs::path(files[0]).filename(), "a.jpg");
  EXPECT_EQ(fs::path(files[1]).filename(), "B.png");
  EXPECT_EQ(fs::path(files[2]).filename(), "c.tif");
  EXPECT_EQ(rows.GetRowText(0), (dir / "B.png").string());
  EXPECT_EQ(rows.GetValue(0), 1);
  EXPECT_DOUBLE_EQ(rows.GetRow(0)->max, 3);
  // Selecting the file below the visible lines scrolls to it.
  rows.SetRow(0, (dir / "c.tif").string(), 0, 0, 0, kKindImageFile, 1);
  EXPECT_EQ(rows.GetValue(0), 2);
  EXPECT_EQ(rows.GetImageScroll(), 2);
  // A file that exists nowhere.
  rows.SetRow(0, "/gone/Lost.JPG", 0, 0, 0, kKindImageFile, 2);
  EXPECT_EQ(rows.GetRowText(0), "Missing: lost.jpg");
  EXPECT_EQ(rows.GetValue(0), -1);
}

// --- the window ------------------------------------------------------------------------------

class Host : public Window {
 public:
  std::vector<int> codes;

 protected:
  void OnScroll(Orientation o, int code, int, Window*) override {
    if (o == Orientation::Horizontal) codes.push_back(code);
  }
};

struct PanelFixture {
  Host host;
  CMultiControl panel;
  bool Open(int w = 260, int h = 420) {
    if (!host.Create(nullptr, Rect(0, 0, w, h), 0, "host", ws::kOverlapped)) return false;
    if (!guitest::ShowAndWait(host)) return false;
    return panel.CreatePanel(host.GetHandle(), Rect(0, 0, w - 45, h));
  }
  // Panel points are host points: the panel sits at the host's origin.
  bool WaitCode(size_t n) {
    return Application::PumpingWait([&] { return host.codes.size() >= n; }, 2000);
  }
  bool WaitFinished() {
    return Application::PumpingWait(
        [&] { return std::find(host.codes.begin(), host.codes.end(), CMultiControl::kCodeFinished) != host.codes.end(); },
        2000);
  }
};

TEST(PanelWindow, SliderValuesCanBeTyped) {
  PanelFixture f;
  ASSERT_TRUE(f.Open());
  f.panel.SetRowCount(0);
  f.panel.SetRow(0, "Radius", 12.5, 0, 50, kKindSlider, 0);
  f.panel.SetRowCount(1);
  f.panel.Layout();
  const Rect r = f.panel.GetRowRect(0);
  guitest::MouseClick(f.host, Point(r.right - 20, r.top - 10));
  Application::PumpFor(10);
  ASSERT_EQ(f.panel.GetEntryRow(), 0);
  EXPECT_EQ(f.panel.GetTypedText(), "12.50");
  guitest::KeyClick(f.panel, '5');  // replaces the highlighted text
  EXPECT_EQ(f.panel.GetTypedText(), "5");
  EXPECT_DOUBLE_EQ(f.panel.GetValue(0), 5);
  for (int k : {'1', '2', '3', '4', '5', '6'}) guitest::KeyClick(f.panel, k);
  EXPECT_EQ(f.panel.GetTypedText(), "512345");  // six characters at most
  EXPECT_DOUBLE_EQ(f.panel.GetValue(0), 50);     // held to the range
  guitest::KeyClick(f.panel, vk::kBack);
  EXPECT_EQ(f.panel.GetTypedText(), "51234");
  f.host.codes.clear();
  guitest::KeyClick(f.panel, vk::kEscape);
  EXPECT_EQ(f.panel.GetEntryRow(), -1);
  EXPECT_DOUBLE_EQ(f.panel.GetValue(0), 12.5);
  ASSERT_TRUE(f.WaitCode(1));
  EXPECT_EQ(f.host.codes.back(), CMultiControl::kCodeFinished);
  // A digit on the changed row starts entry too; Enter keeps the value.
  guitest::KeyClick(f.panel, '7');
  EXPECT_EQ(f.panel.GetEntryRow(), 0);
  guitest::KeyClick(f.panel, vk::kReturn);
  EXPECT_DOUBLE_EQ(f.panel.GetValue(0), 7);
  EXPECT_EQ(f.panel.GetEntryRow(), -1);
}

TEST(PanelWindow, SliderDragsStepByTheirRange) {
  struct Case {
    double max;
    double after_one_pixel;
  };
  const Case cases[] = {{200, 0.9}, {1000, 4}, {1, 1.0 / 201}};
  for (const Case& c : cases) {
    PanelFixture f;
    ASSERT_TRUE(f.Open());
    f.panel.SetRowCount(0);
    f.panel.SetRow(0, "Drag", 0, 0, c.max, kKindSlider, 0);
    f.panel.SetRowCount(1);
    f.panel.Layout();
    const Rect r = f.panel.GetRowRect(0);
    ASSERT_EQ(r.Width(), 200);
    const Point at(r.left + 50, (r.top + r.bottom) / 2);
    guitest::MousePress(f.host, at);
    EXPECT_DOUBLE_EQ(f.panel.GetValue(0), 0);  // a press alone does not move the value
    guitest::MouseMove(f.host, Point(at.x + 1, at.y), MK_LBUTTON);
    EXPECT_NEAR(f.panel.GetValue(0), c.after_one_pixel, 1e-9) << c.max;
    guitest::MouseMove(f.host, at, MK_LBUTTON);  // back to the press point
    EXPECT_DOUBLE_EQ(f.panel.GetValue(0), 0) << c.max;
    guitest::MouseRelease(f.host, at);
    ASSERT_TRUE(f.WaitFinished());
    EXPECT_EQ(f.host.codes.front(), CMultiControl::kCodeChanging);
  }
}

TEST(PanelWindow, TheTwoValueButtonIsAPadUntilTheNextRelease) {
  PanelFixture f;
  ASSERT_TRUE(f.Open());
  f.panel.SetRowCount(0);
  f.panel.SetRow(0, "Centre", 0.25, 0, 1, 22, 0.75);
  f.panel.SetRowCount(1);
  f.panel.Layout();
  const Rect b = f.panel.GetRowRect(0);
  guitest::MouseClick(f.host, Point(b.left + 30, (b.top + b.bottom) / 2));
  Application::PumpFor(20);
  EXPECT_EQ(f.panel.GetExpandedPadRow(), 0);
  EXPECT_EQ(f.panel.GetRowType(0), 15);
  EXPECT_TRUE(f.host.codes.empty());
  f.panel.Layout();
  const Rect pad = f.panel.GetRowRect(0);
  EXPECT_EQ(pad.Height(), pad.Width());
  // Drag inside the pad: the middle gives the middle of the range.
  const Point mid((pad.left + pad.right) / 2, (pad.top + pad.bottom) / 2);
  guitest::MousePress(f.host, mid);
  guitest::MouseRelease(f.host, mid);
  ASSERT_TRUE(f.WaitFinished());
  EXPECT_EQ(f.host.codes.front(), CMultiControl::kCodeChanging);
  EXPECT_EQ(f.panel.GetRowType(0), 22);
  EXPECT_NEAR(f.panel.GetValue(0), 0.5, 0.02);
  EXPECT_NEAR(f.panel.GetSecondValue(0), 0.5, 0.02);
}

TEST(PanelWindow, NotesOpenAMultiLineEditorAndListsStep) {
  PanelFixture f;
  ASSERT_TRUE(f.Open());
  f.panel.SetRowCount(0);
  f.panel.SetRow(0, "first line", 0, 0, 1, kKindMultiLine, 0);
  f.panel.SetRow(1, "one line", 0, 0, 0, kKindEditBox, 0);
  f.panel.SetRow(2, "a|b|c", 0, -3, 2, kKindDropDown, 1);
  f.panel.SetRowCount(3);
  f.panel.Layout();
  const Rect note = f.panel.GetRowRect(0);
  guitest::MouseClick(f.host, Point(note.left + 30, note.top + 10));
  ASSERT_NE(f.panel.GetEditor(), nullptr);
  EXPECT_NE(f.panel.GetEditor()->GetStyle() & ws::kMultiLine, 0u);
  f.panel.GetEditor()->SetWindowText("first line\nsecond line");
  const Rect text = f.panel.GetRowRect(1);
  guitest::MouseClick(f.host, Point(text.left + 30, (text.top + text.bottom) / 2));  // commits the note
  ASSERT_TRUE(f.WaitFinished());
  EXPECT_EQ(f.panel.GetRowText(0), "first line\nsecond line");
  ASSERT_NE(f.panel.GetEditor(), nullptr);
  EXPECT_EQ(f.panel.GetEditor()->GetStyle() & ws::kMultiLine, 0u);
  // The stepper lowers, but never below 0 even where the range goes lower.
  f.host.codes.clear();
  const Rect list = f.panel.GetRowRect(2);
  const Point lower(list.right - 40, (list.top + list.bottom) / 2);
  guitest::MousePress(f.host, lower);
  EXPECT_EQ(f.panel.GetStepperHalf(), 1);
  guitest::MouseRelease(f.host, lower);
  ASSERT_TRUE(f.WaitFinished());
  EXPECT_EQ(f.panel.GetValue(2), 0);
  EXPECT_NE(std::find(f.host.codes.begin(), f.host.codes.end(), CMultiControl::kCodeChanging), f.host.codes.end());
  EXPECT_EQ(f.host.codes.back(), CMultiControl::kCodeFinished);
  guitest::MouseClick(f.host, Point(list.right - 22, lower.y));
  EXPECT_EQ(f.panel.GetValue(2), 1);
}

TEST(PanelWindow, EditorsAndPopUpsReportThroughTheirMessages) {
  PanelFixture f;
  ASSERT_TRUE(f.Open());
  f.panel.SetRowCount(0);
  f.panel.SetRow(0, "Count", 5, 2, 9, kKindInteger, 0);
  f.panel.SetRow(1, "a|b|c", 1, 0, 2, kKindDropDown, 0);
  f.panel.SetRow(2, "Tint", 0, 0, 0, kKindColor, 0);
  f.panel.SetRow(3, "Name", 0, 0, 0, kKindEditBox, 0);
  f.panel.SetRowCount(4);
  f.panel.Layout();
  // A committed integer is limited to trunc(maximum), and below the minimum
  // set to trunc(minimum); each commit posts code 8.
  f.panel.Send(CMultiControl::kMessageEditCommitted, 0, reinterpret_cast<intptr_t>("12"));
  EXPECT_EQ(f.panel.GetValue(0), 9);
  ASSERT_TRUE(f.WaitFinished());
  f.host.codes.clear();
  f.panel.Send(CMultiControl::kMessageEditCommitted, 0, reinterpret_cast<intptr_t>("1"));
  EXPECT_EQ(f.panel.GetValue(0), 2);
  ASSERT_TRUE(f.WaitFinished());
  // A change while editing takes the text but posts nothing.
  f.host.codes.clear();
  f.panel.Send(CMultiControl::kMessageEditChanged, 3, reinterpret_cast<intptr_t>("typed"));
  EXPECT_EQ(f.panel.GetRowText(3), "typed");
  Application::PumpingWait([] { return false; }, 60);
  EXPECT_TRUE(f.host.codes.empty());
  // A row beyond the count changes nothing, yet code 8 is still posted.
  f.panel.Send(CMultiControl::kMessageEditCommitted, 20, reinterpret_cast<intptr_t>("x"));
  ASSERT_TRUE(f.WaitFinished());
  // The list's index is kept within trunc(minimum)..trunc(maximum).
  f.panel.SetPopupRow(1);
  f.panel.Send(CMultiControl::kMessageListClosed, 0, 7);
  EXPECT_EQ(f.panel.GetValue(1), 2);
  f.panel.Send(CMultiControl::kMessageListClosed, 0, -1);
  EXPECT_EQ(f.panel.GetValue(1), 0);
  f.panel.SetPopupRow(2);
  f.panel.Send(CMultiControl::kMessageColourAccepted, intptr_t(RGB(10, 20, 30)), 0);
  EXPECT_EQ(f.panel.GetValue(2), double(RGB(10, 20, 30)));
  // A press on the colour row beside its swatch opens nothing; the release
  // of a press that selected a row posts code 8.
  f.panel.SetPopupRow(-1);
  f.host.codes.clear();
  Application::PumpFor(30);
  f.host.codes.clear();
  const Rect tint = f.panel.GetRowRect(2);
  guitest::MouseClick(f.host, Point(tint.left + 10, (tint.top + tint.bottom) / 2));
  Application::PumpFor(30);
  EXPECT_EQ(f.panel.GetPopupRow(), -1);
  EXPECT_EQ(f.panel.GetValue(2), double(RGB(10, 20, 30)));
  EXPECT_EQ(f.host.codes, std::vector<int>{CMultiControl::kCodeFinished});
  // Invalid numeric text is corrected in place (the editor's lower bound is
  // 0, with no upper bound), and the row follows at once within its range.
  const Rect count = f.panel.GetRowRect(0);
  guitest::MouseClick(f.host, Point(count.left + 20, (count.top + count.bottom) / 2));
  ASSERT_NE(f.panel.GetEditor(), nullptr);
  f.panel.GetEditor()->SetWindowText("abc");
  EXPECT_EQ(f.panel.GetEditor()->GetWindowText(), "0");
  EXPECT_EQ(f.panel.GetValue(0), 2);
  f.panel.GetEditor()->SetWindowText("-4");
  EXPECT_EQ(f.panel.GetEditor()->GetWindowText(), "0");
  f.panel.GetEditor()->SetWindowText("50");
  EXPECT_EQ(f.panel.GetEditor()->GetWindowText(), "50");
  EXPECT_EQ(f.panel.GetValue(0), 9);
  f.panel.GetEditor()->SetWindowText("7");
  EXPECT_EQ(f.panel.GetValue(0), 7);
  // Escape closes the editor without a commit: no code 8.
  f.host.codes.clear();
  guitest::KeyClick(*f.panel.GetEditor(), vk::kEscape);
  EXPECT_TRUE(Application::PumpingWait([&] { return f.panel.GetEditor() == nullptr; }, 2000));
  Application::PumpingWait([] { return false; }, 60);
  EXPECT_TRUE(f.host.codes.empty());
}

TEST(PanelRows, TheFontListDropsAtSignsAndRepeatsAndStartsWithDefault) {
  const std::vector<std::string> list =
      CMultiControl::BuildFontList({"Verdana", "@Gothic", "arial", "Arial", "Courier", "Gothic", "Zed", "Bold"});
  const std::vector<std::string> expected = {"Default", "Bold", "Courier", "Gothic", "Verdana", "Zed", "arial"};
  EXPECT_EQ(list, expected);
}

TEST(PanelWindow, ACheckBoxEnablesTheRowsBelowAtOnce) {
  PanelFixture f;
  ASSERT_TRUE(f.Open());
  f.panel.SetRowCount(0);
  f.panel.SetRow(0, "Use", 0, 0, 1, kKindOnOff2, 0);
  f.panel.SetRow(1, "Amount", 3, 0, 10, kKindSlider, 0);
  f.panel.SetRowCount(2);
  EXPECT_EQ(f.panel.IsRowEnabled(1), 0);
  f.panel.Layout();
  const Rect c = f.panel.GetRowRect(0);
  guitest::MouseClick(f.host, Point(c.left + 6, (c.top + c.bottom) / 2));
  ASSERT_TRUE(f.WaitCode(1));
  EXPECT_EQ(f.panel.GetValue(0), 1);
  EXPECT_EQ(f.panel.IsRowEnabled(1), 1);
  // The press changed it; its release alone posts code 8, once.
  Application::PumpFor(30);
  EXPECT_EQ(f.host.codes, std::vector<int>{CMultiControl::kCodeFinished});
}

TEST(PanelWindow, ImageRowsChooseFilesAndCacheThumbnailsAwayFromThem) {
  const fs::path dir = wyl::test::ScratchDir("panel_image_window");
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (int k = 0; k < 3; ++k) {
    Bitmap b(100, 100);
    b.Fill(0xFF000000u | (uint32_t(60 + 60 * k) << 16) | 0x4080);
    ASSERT_TRUE(b.SavePng(dir / ("tex" + std::to_string(k) + ".png")));
  }
  PanelFixture f;
  ASSERT_TRUE(f.Open());
  f.panel.m_sTexturesFolder = dir.string();
  f.panel.SetRowCount(0);
  f.panel.SetRow(0, (dir / "tex0.png").string(), 0, 0, 0, kKindImageFile, 2);
  f.panel.SetRowCount(1);
  f.panel.Invalidate();
  Application::PumpFor(30);
  f.panel.Render();  // paints the visible cells
  // Thumbnails: 52 x 35 in the cache, nothing written beside the images.
  Bitmap thumb;
  ASSERT_TRUE(CMultiControl::LoadThumbnail((dir / "tex0.png").string(), thumb));
  EXPECT_EQ(thumb.Width(), 52);
  EXPECT_EQ(thumb.Height(), 35);
  EXPECT_TRUE(fs::exists(CMultiControl::ThumbnailPath((dir / "tex0.png").string())));
  EXPECT_NE(CMultiControl::ThumbnailPath((dir / "tex0.png").string()).parent_path(), dir);
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 3);
  // A click on the second cell chooses that file.
  f.panel.Layout();
  const Rect r = f.panel.GetRowRect(0);
  guitest::MouseClick(f.host, Point(r.left + 80, r.top + 40 + 20));
  ASSERT_TRUE(f.WaitCode(1));
  EXPECT_EQ(f.panel.GetValue(0), 1);
  EXPECT_EQ(f.panel.GetRowText(0), (dir / "tex1.png").string());
}

TEST(PanelWindow, PathRowsBrowseImagesOrPrograms) {
  const fs::path dir = wyl::test::ScratchDir("panel_path_rows");
  fs::remove_all(dir);
  fs::create_directories(dir / "images");
  fs::create_directories(dir / "programs");
  Bitmap b(10, 10);
  b.Fill(0xFF336699u);
  ASSERT_TRUE(b.SavePng(dir / "images" / "pick.png"));
  { std::ofstream(dir / "programs" / "tool.exe") << "x"; }
  PanelFixture f;
  ASSERT_TRUE(f.Open());
  f.panel.m_sTexturesFolder = (dir / "textures").string();
  f.panel.SetRowCount(0);
  f.panel.SetRow(0, "none", 0, 0, 1, kKindFile, 10);
  f.panel.SetRow(1, "none", 0, 0, 1, kKindFile, 0);
  f.panel.SetRowCount(2);
  f.panel.Layout();
  // A press beside the "..." button opens nothing; as for any row it
  // selected, its release posts code 8.
  const Rect program = f.panel.GetRowRect(0);
  guitest::MouseClick(f.host, Point(program.left + 20, (program.top + program.bottom) / 2));
  Application::PumpFor(30);
  EXPECT_EQ(f.host.codes, std::vector<int>{CMultiControl::kCodeFinished});
  EXPECT_EQ(f.panel.GetRowText(0), "none");
  EXPECT_EQ(f.panel.GetValue(0), 0);
  f.host.codes.clear();
  // A program leaves the image folder alone; the value becomes 1.
  guitest::AcceptNextFileDialog(dir / "programs" / "tool.exe");
  guitest::MouseClick(f.host, Point(program.right - 8, (program.top + program.bottom) / 2));
  ASSERT_TRUE(f.WaitFinished());
  EXPECT_EQ(f.panel.GetRowText(0), (dir / "programs" / "tool.exe").string());
  EXPECT_EQ(f.panel.GetValue(0), 1);
  EXPECT_EQ(f.panel.m_sTexturesFolder, (dir / "textures").string());
  // An image makes its folder the image folder.
  f.host.codes.clear();
  const Rect image = f.panel.GetRowRect(1);
  guitest::AcceptNextFileDialog(dir / "images" / "pick.png");
  guitest::MouseClick(f.host, Point(image.right - 8, (image.top + image.bottom) / 2));
  ASSERT_TRUE(f.WaitFinished());
  EXPECT_EQ(f.panel.GetRowText(1), (dir / "images" / "pick.png").string());
  EXPECT_EQ(f.panel.GetValue(1), 1);
  EXPECT_EQ(f.panel.m_sTexturesFolder, (dir / "images").string());
}

TEST(PanelWindow, TheScrollThumbJumpsAndDrags) {
  PanelFixture f;
  ASSERT_TRUE(f.Open(260, 300));
  f.panel.SetRowCount(0);
  for (int k = 0; k < 10; ++k) f.panel.SetRow(k, "Amount " + std::to_string(k), k, 0, 10, kKindSlider, 0);
  f.panel.SetRowCount(10);
  f.panel.Render();
  const int client = f.panel.GetClientRect().Height();
  const int minScroll = client - f.panel.ContentHeight();
  ASSERT_LT(minScroll, 0);
  // The thumb is as long as the client area less what lies outside it.
  const Rect thumb = f.panel.GetThumbRect();
  EXPECT_EQ(thumb.Height(), std::max(16, client + minScroll));
  EXPECT_EQ(thumb.top, 0);
  // A press low in the track jumps to the end; nothing is posted.
  const int x = f.panel.GetClientRect().right - 6;
  guitest::MouseClick(f.host, Point(x, client - 2));
  EXPECT_EQ(f.panel.GetScrollOffset(), minScroll);
  // Dragging the thumb by its middle back to the top scrolls back to 0.
  f.panel.Render();
  const Rect low = f.panel.GetThumbRect();
  EXPECT_EQ(low.bottom, client);
  const int mid = (low.top + low.bottom) / 2;
  guitest::MousePress(f.host, Point(x, mid));
  guitest::MouseMove(f.host, Point(x, mid - client));
  guitest::MouseRelease(f.host, Point(x, mid - client));
  EXPECT_EQ(f.panel.GetScrollOffset(), 0);
  Application::PumpFor(30);
  EXPECT_TRUE(f.host.codes.empty());
}

TEST(PanelWindow, EveryRowTypeRendersAsItsGolden) {
  PanelFixture f;
  ASSERT_TRUE(f.Open(300, 1260));
  CMultiControl& p = f.panel;
  p.SetRowCount(0);
  int i = 0;
  p.SetRow(i++, "Settings", 0, 0, 1, kKindSection, 0);
  p.SetRow(i++, "Opacity", 42.7, 0, 100, kKindSlider, 0);
  p.SetRow(i++, "Centre", -2, -5, 5, kKindSlider, 0);
  p.SetRow(i++, "Enable", 1, 0, 1, kKindOnOff2, 0);
  p.SetRow(i++, "Mode A|Mode B|Mode C", 1, 0, 2, kKindSelector, 0);
  p.SetRow(i++, "Tint", RGB(200, 80, 40), 0, 16777215, kKindColor, 0);
  p.SetRow(i++, "/textures/wood.jpg", 0, 0, 1, kKindFile, 0);
  p.SetRow(i++, "Hello", 0, 0, 0, kKindEditBox, 0);
  p.SetRow(i++, "Small|Medium|Large", 1, 0, 2, kKindDropDown, 1);
  p.SetRow(i++, "A paragraph|of two lines", 0, 0, 0, kKindNote, 0);
  p.SetRow(i++, "Reset|Apply*", 0, 0, 2, kKindButton, 0);
  p.SetRow(i++, "Radius", 2, 0, 100, kKindLog, 0);
  p.SetRow(i++, "Count", 7, 0, 20, kKindInteger, 0);
  p.SetRow(i++, "A note that wraps over more than one line of the box", 0, 0, 1, kKindMultiLine, 0);
  p.SetRow(i++, "Offset", 0.3, 0, 1, 22, 0.6);
  p.SetRow(i++, "Left|Right", 0, 0, 1, 24, 0);
  p.SetRow(i++, "Greyed", 3, 0, 10, kKindSlider + kKindDisabledOffset, 0);
  p.SetRow(i++, "", 0.2, 0, 1, kKindPair20, 0.3);
  p.SetRow(i++, "", 0.7, 0, 1, kKindPair21, 0.4);
  p.SetRowChanged(1, 1);
  p.SetRowCount(i);
  Application::PumpFor(30);
  EXPECT_TRUE(wyl::test::WindowMatchesGolden(p, "engine_panel_row_types"));
}

}  // namespace
}  // namespace wyl::engine

namespace wyl::engine {
namespace {

TEST(XYPad, LightFollowsThePositionAndStopsAreLimited) {
  CBlackXYSliderInline pad;
  for (int k = 0; k < 11; ++k) pad.AddStop(unsigned(k), 0, RGB(1, 2, 3));
  EXPECT_EQ(pad.GetStopCount(), 10);
  pad.m_bAutoLight = 1;
  pad.SetSize(60, 50);
  pad.SetPosition(-20, 400);  // pulled back into 0..255
  EXPECT_EQ(pad.GetX(), 0);
  EXPECT_EQ(pad.GetY(), 255);
  EXPECT_EQ(pad.GetLightColor(), RGB(255, 0, 0));  // at the red corner
  EXPECT_EQ(pad.GetPicture().Width(), 48);
  EXPECT_EQ(pad.GetPicture().Height(), 38);
  // Lit from the left, the sphere's left side is brighter than its right.
  CBlackXYSliderInline left;
  left.SetSize(112, 112);
  left.SetPosition(0, 128);
  const Bitmap& pic = left.GetPicture();
  auto lum = [&](int x, int y) {
    const Colorref c = pic.GetColor(x, y);
    return GetRValue(c) + GetGValue(c) + GetBValue(c);
  };
  EXPECT_GT(lum(30, 50), lum(70, 50));
}

}  // namespace
}  // namespace wyl::engine

#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {
namespace {

// Reads a finished edit back into the published table and applies it, as
// the library's update export does.
class ApplyingHost : public Window {
 public:
  CMultiControl* panel = nullptr;
  CGraphMaster* graph = nullptr;
  CGraphParameter* table = nullptr;
  std::vector<int> codes;

 protected:
  void OnScroll(Orientation o, int code, int, Window*) override {
    if (o != Orientation::Horizontal) return;
    codes.push_back(code);
    if (code != CMultiControl::kCodeFinished) return;
    table->ReadFromMultiControl(*panel);
    graph->ApplyPublishedParam(*table, panel->GetCurrentRow());
  }
};

// A published value typed into the panel steers a slider node, and the
// slider its target: the graph runs with the typed value.
TEST(PanelWindow, ATypedPublishedValueSteersASliderNodeAndItsTarget) {
  RegisterNodeTypes();
  CGraphMaster g;
  const int bw = g.AddNode(2, 150, 60, nullptr);  // Desaturate
  g.FindNode(bw)->SetParam(0, 0);
  g.Connect(1, bw, 1);
  g.Connect(bw, 2, 1);
  const int slider = g.AddNode(24, 150, 200, nullptr);
  g.Connect(bw, slider, 1);
  ASSERT_EQ(g.FindNode(slider)->GetParamEntry(2)->max, 100);
  CGraphParameter table;
  table.Add("Amount", 0, 0, 100, kKindSlider, 0, slider, 2);
  ApplyingHost host;
  ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 300, 300), 0, "Effect", ws::kOverlapped));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  CMultiControl panel;
  ASSERT_TRUE(panel.CreatePanel(host.GetHandle(), Rect(0, 0, 255, 300)));
  host.panel = &panel;
  host.graph = &g;
  host.table = &table;
  table.FillMultiControl(panel);
  panel.Layout();
  const Rect r = panel.GetRowRect(0);
  // The value text of the slider row, then "100" and Enter.
  guitest::MouseClick(host, Point(r.right - 20, r.top - 10));
  for (int k : {'1', '0', '0'}) guitest::KeyClick(panel, k);
  guitest::KeyClick(panel, vk::kReturn);
  ASSERT_TRUE(Application::PumpingWait(
      [&] { return std::find(host.codes.begin(), host.codes.end(), 8) != host.codes.end(); }, 2000));
  EXPECT_DOUBLE_EQ(table.GetValue(0), 100);
  EXPECT_DOUBLE_EQ(g.FindNode(slider)->GetControlPos(), 1.0);
  EXPECT_DOUBLE_EQ(g.FindNode(bw)->GetParam(0), 100);
  std::vector<uint8_t> img(8 * 4 * 4);
  for (size_t i = 0; i < img.size(); i += 4) {
    img[i] = 30;
    img[i + 1] = 90;
    img[i + 2] = 220;
    img[i + 3] = 255;
  }
  g.SetInputImage(img.data(), 8, 4);
  g.RunFullNoMT(nullptr);
  int w = 0, h = 0;
  const uint8_t* out = g.GetOutputImage(w, h);
  ASSERT_NE(out, nullptr);
  EXPECT_LE(std::abs(int(out[0]) - int(out[2])), 2);  // fully desaturated
}

}  // namespace
}  // namespace wyl::engine

namespace wyl::engine {
namespace {

Colorref PixelAt(const Bitmap& b, int x, int y) {
  const uint32_t argb = b.GetPixel(x, y);
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

TEST(PanelLook, ColourFunctionsGiveTheirWorkedValues) {
  EXPECT_EQ(CMultiControl::HlsToRgb(0, 180, 360), RGB(255, 0, 0));
  EXPECT_EQ(CMultiControl::HlsToRgb(120, 180, 360), RGB(0, 255, 0));
  EXPECT_EQ(CMultiControl::HlsToRgb(33, 90, 0), RGB(63, 63, 63));
  EXPECT_EQ(CMultiControl::BlendColors(RGB(200, 100, 0), RGB(0, 100, 200), 0.25), RGB(50, 100, 150));
  EXPECT_EQ(CMultiControl::BlendColors(RGB(255, 255, 255), RGB(255, 255, 255), 1.5), RGB(255, 255, 255));
}

// One row at a time in a fresh panel; the row's rectangle and the rendering.
struct OneRow {
  PanelFixture f;
  Bitmap shot;
  Rect rc;
  bool Show(const std::string& label, double v, double a, double b, int type, double aux) {
    if (!f.Open(260, 200)) return false;
    f.panel.SetRowCount(0);
    f.panel.SetRow(0, label, v, a, b, type, aux);
    f.panel.SetRowCount(1);
    shot = f.panel.Render();
    rc = f.panel.GetRowRect(0);
    return true;
  }
};

TEST(PanelLook, SliderBarsShowTheirSideOfZeroAndSnapNearZero) {
  struct Case {
    double value;
    Colorref strip;
  } cases[] = {{-2, RGB(116, 97, 97)}, {2, RGB(100, 116, 82)}};
  for (const Case& c : cases) {
    OneRow row;
    ASSERT_TRUE(row.Show("Centre", c.value, -5, 5, kKindSlider, 0));
    const int centre = row.rc.left + row.rc.Width() / 2;
    const int x = c.value < 0 ? centre - 3 : centre + 3;
    EXPECT_EQ(PixelAt(row.shot, x, row.rc.top - 3), c.strip) << c.value;
    EXPECT_EQ(PixelAt(row.shot, centre, row.rc.top - 5), RGB(62, 69, 85));  // the zero tick
  }
  OneRow snap;
  ASSERT_TRUE(snap.Show("Tiny", 0.004, -1, 1, kKindSlider, 0));
  EXPECT_EQ(snap.f.panel.GetRow(0)->value, 0.0);
  // The handle is a red column inside the bar.
  const int hx = snap.rc.left + 1 + int((snap.rc.Width() - 2) / 2.0 * 1.0);
  EXPECT_EQ(PixelAt(snap.shot, hx, snap.rc.top + 5), RGB(255, 0, 0));
}

TEST(PanelLook, NarrowHueBarsStayPlainGrey) {
  PanelFixture f;
  ASSERT_TRUE(f.Open(69, 120));  // a panel of 24 px: the bar is 9 px wide
  f.panel.SetRowCount(0);
  f.panel.SetRow(0, "", 10, 0, 100, kKindSlider, 20);
  f.panel.SetRowCount(1);
  const Bitmap shot = f.panel.Render();
  const Rect rc = f.panel.GetRowRect(0);
  ASSERT_LT(rc.Width(), 10);
  EXPECT_EQ(PixelAt(shot, rc.right - 3, rc.top + 5), RGB(132, 137, 150));
}

TEST(PanelLook, ButtonMarksPickTheirColourSetAndTallBars) {
  struct Case {
    const char* label;
    Colorref inner;  // the frame one pixel inside
    int height;
  } cases[] = {{"Apply*", RGB(231, 143, 140), 20}, {"~", RGB(140, 188, 230), 20}, {"Plain", RGB(159, 163, 176), 20},
               {"One|Two&", RGB(140, 188, 230), 40}};
  for (const Case& c : cases) {
    OneRow row;
    const int n = std::string(c.label).find('|') != std::string::npos ? 2 : 1;
    ASSERT_TRUE(row.Show(c.label, 0, 0, n, kKindButton, 0));
    EXPECT_EQ(row.rc.Height(), c.height) << c.label;
    const int x = row.rc.right - 6;  // inside the last button
    EXPECT_EQ(PixelAt(row.shot, x, row.rc.top + 1), c.inner) << c.label;
  }
}

TEST(PanelLook, AGreyedTickedCheckBoxHasNoGradient) {
  OneRow row;
  ASSERT_TRUE(row.Show("Enable", 1, 0, 1, kKindOnOff + kKindDisabledOffset, 0));
  const Colorref greyed = RGB(162, 167, 180);
  EXPECT_EQ(PixelAt(row.shot, row.rc.left + 1 + 5, row.rc.top + 3 + 5), greyed);  // a tick pixel
  EXPECT_EQ(PixelAt(row.shot, row.rc.left + 1, row.rc.top + 2), greyed);          // the frame
  EXPECT_EQ(PixelAt(row.shot, row.rc.left + 9, row.rc.top + 12), PixelAt(row.shot, 200, row.rc.top + 12));  // background inside
}

TEST(PanelLook, APressedLinkedOptionRowPointsAtItsTarget) {
  PanelFixture f;
  ASSERT_TRUE(f.Open(260, 300));
  CMultiControl& p = f.panel;
  p.SetRowCount(0);
  p.SetRow(0, "A|B", 0, 0, 1, 24, 52);
  p.SetRow(1, "Middle", 1, 0, 1, kKindOnOff, 0);
  p.SetRow(2, "Target", 5, 0, 10, kKindSlider, 0);
  p.SetRowCount(3);
  p.Render();
  const Rect src = p.GetRowRect(0);
  const Rect dst = p.GetRowRect(2);
  const Bitmap before = p.Render();
  guitest::MousePress(f.host, Point(src.left + 60, (src.top + src.bottom) / 2));
  const Bitmap pressed = p.Render();
  const int right = p.GetClientRect().right;
  EXPECT_EQ(PixelAt(pressed, right - 6, (src.bottom + dst.top) / 2), RGB(31, 34, 200));  // the vertical run
  // The target row takes a blue tint: its blue channel is lowered.
  const Colorref b0 = PixelAt(before, 150, dst.top + 3), b1 = PixelAt(pressed, 150, dst.top + 3);
  EXPECT_EQ(b1, RGB(b0 & 0xFF, (b0 >> 8) & 0xFF, (((b0 >> 16) & 0xFF) * 180 + 19125) / 256));
  guitest::MouseRelease(f.host, Point(src.left + 60, (src.top + src.bottom) / 2));
}

}  // namespace
}  // namespace wyl::engine
