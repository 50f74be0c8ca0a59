// The picture window (fitting, empty looks, marker drawing and clicks), the
// thumbnail box (shrinking, the no-thumbnail pattern, names without a dot,
// failed loads) and the preview window (bars, direction overlay).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "imaging/picture_fit.h"
#include "painting/brush_flow_field.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/image_preview.h"
#include "ui/image_wnd.h"
#include "ui/prev_file_dlg.h"
#include "ui/preview_wnds.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {

std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> v(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(x * 255 / std::max(1, w - 1));
      p[1] = uint8_t(y * 255 / std::max(1, h - 1));
      p[2] = 140;
    }
  return v;
}

std::filesystem::path Scratch(const char* name) {
  auto d = std::filesystem::temp_directory_path() / "wyl_image_windows_test";
  std::filesystem::create_directories(d);
  return d / name;
}

// A bitmap pixel (0xRRGGBB) as a colour reference.
uint32_t Px(const Bitmap& b, int x, int y) {
  const uint32_t v = b.GetPixel(x, y);
  return RGB((v >> 16) & 255, (v >> 8) & 255, v & 255);
}

}  // namespace

TEST(PictureFit, Rules) {
  EXPECT_EQ(FitIntoBox(160, 60, 80, 60), (FitSize{80, 30}));
  EXPECT_EQ(FitIntoBox(60, 160, 80, 60), (FitSize{22, 60}));
  EXPECT_EQ(FitIntoBox(20, 10, 80, 60), (FitSize{20, 10}));  // never enlarged
  EXPECT_EQ(ShrinkToBox(300, 200, 100, 80), (FitSize{100, 66}));
  EXPECT_EQ(ShrinkToBox(50, 40, 100, 80), (FitSize{50, 40}));
  const FitPlace tall = PlaceStretched(200, 100, 100, 100);  // bars left and right
  EXPECT_EQ(tall.left, 50);
  EXPECT_EQ(tall.w, 100);
  const FitPlace wide = PlaceStretched(100, 200, 100, 50);  // bars above and below
  EXPECT_EQ(wide.top, 75);
  EXPECT_EQ(wide.h, 50);
}

TEST(ImgWnd, FittingEmptyLooksAndMarker) {
  Host host({280, 80});
  CImgWnd a, b, c;
  ASSERT_TRUE(a.Create(Rect(5, 5, 85, 65), &host));
  ASSERT_TRUE(b.Create(Rect(95, 5, 175, 65), &host));
  ASSERT_TRUE(c.Create(Rect(185, 5, 265, 65), &host));
  EXPECT_EQ(a.GetImageWidth(), 80);  // black picture of the creation size
  auto big = Gradient(160, 60);
  a.SetImageRGB24(big.data(), 160, 60);
  EXPECT_EQ(a.GetImageWidth(), 80);
  EXPECT_EQ(a.GetImageHeight(), 30);
  b.LoadImageFile(Scratch("missing.png"));  // failure: empty
  EXPECT_FALSE(b.GetImage()->HasImage());
  c.m_nMarkerStyle = 0;
  c.LoadImageFile(Scratch("missing.png"));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  const Bitmap eb = b.Render(), ec = c.Render();
  EXPECT_EQ(Px(eb, 10, 10), RGB(0, 0, 0));
  EXPECT_EQ(Px(ec, 10, 10), RGB(16, 16, 16));
  EXPECT_EQ(Px(eb, 0, 0), RGB(28, 25, 25));
  EXPECT_EQ(Px(ec, 79, 59), RGB(28, 25, 25));
  // Marker: a small centred picture; the click is measured from the corner.
  auto small = Gradient(20, 10);
  b.SetImageRGB24(small.data(), 20, 10);
  EXPECT_EQ(b.GetImageWidth(), 20);
  b.m_bShowMarker = 1;
  guitest::MouseClick(host, {95 + 30, 5 + 20});
  uitest::Pump();
  EXPECT_EQ(b.m_ptMarker.x, 20);
  EXPECT_EQ(b.m_ptMarker.y, 15);
  EXPECT_TRUE(host.notes.empty());  // never notifies
  b.m_ptMarker = Point(0, 0);
  b.m_fMarkerAngle = 1.5707963f;  // solid line upward
  const Bitmap marked = b.Render();
  EXPECT_EQ(Px(marked, 38, 28), RGB(255, 0, 0));  // the dot
  EXPECT_EQ(Px(marked, 40, 26), RGB(255, 0, 0));
  // Without the marker a click changes nothing.
  c.m_bShowMarker = 0;
  auto img = Gradient(30, 30);
  c.SetImageRGB24(img.data(), 30, 30);
  guitest::MouseClick(host, {185 + 5, 5 + 5});
  EXPECT_EQ(c.m_ptMarker.x, 0);
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({a.Render(), eb, ec, marked, c.Render()}), "image_wnd"));
}

TEST(ImageStatic, ThumbnailsPatternAndNothing) {
  Host host({360, 100});
  Window ph1, ph2, ph3, ph4;
  ASSERT_TRUE(ph1.Create(&host, Rect(5, 5, 87, 87), 1001));
  ASSERT_TRUE(ph2.Create(&host, Rect(92, 5, 174, 87), 1002));
  ASSERT_TRUE(ph3.Create(&host, Rect(179, 5, 261, 87), 1003));
  ASSERT_TRUE(ph4.Create(&host, Rect(266, 5, 348, 87), 1004));
  CImageStatic s1, s2, s3, s4;
  ASSERT_TRUE(s1.CreateOver(&host, &ph1));
  ASSERT_TRUE(s2.CreateOver(&host, &ph2));
  ASSERT_TRUE(s3.CreateOver(&host, &ph3));
  ASSERT_TRUE(s4.CreateOver(&host, &ph4));
  CISImageEx pic;
  auto g = Gradient(300, 200);
  pic.CreateFromRGB(g.data(), 300, 200);
  const auto png = Scratch("big.png");
  ASSERT_EQ(pic.SaveFile(png), kISOk);
  s1.ShowFile(png);
  EXPECT_EQ(s1.m_szLoaded.cx, 300);
  EXPECT_EQ(int(s1.m_Thumbnail.m_nWidth), 80);  // shrunk to the box less 1 each side
  EXPECT_EQ(int(s1.m_Thumbnail.m_nHeight), 53);
  EXPECT_EQ(s1.m_bNoThumbnail, 0);
  s2.ShowFile(Scratch("notes.xyz"));  // no image type, not raw: the pattern
  EXPECT_EQ(s2.m_bNoThumbnail, 1);
  EXPECT_EQ(int(s2.m_Thumbnail.m_nWidth), 80);
  EXPECT_EQ(s2.m_szLoaded.cx, 100);
  s3.ShowFile(Scratch("a.b") / "noext");  // a dot only in a folder name: nothing
  EXPECT_FALSE(s3.m_Thumbnail.HasImage());
  EXPECT_EQ(s3.m_bNoThumbnail, 0);
  s4.ShowFile(Scratch("absent.png"));  // a failed load: empty, no text
  EXPECT_FALSE(s4.m_Thumbnail.HasImage());
  EXPECT_EQ(s4.m_bNoThumbnail, 0);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  const Bitmap r4 = s4.Render();
  EXPECT_EQ(Px(r4, 40, 40), RGB(37, 37, 38));
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({s1.Render(), s2.Render(), s3.Render(), r4}), "image_static"));
  s1.Clear();
  EXPECT_EQ(s1.m_szLoaded.cx, 0);
  EXPECT_FALSE(s1.m_Thumbnail.HasImage());
}

TEST(ImagePreview, BarsAndDirectionOverlay) {
  Host host({100, 60});
  CImagePreview prev;
  ASSERT_TRUE(prev.Create(&host));
  prev.SetSize(300, 150);
  uitest::Pump();
  auto g = Gradient(100, 100);
  prev.m_Image.CreateFromRGB(g.data(), 100, 100);
  const Bitmap plain = prev.Render();
  const Rect c = prev.GetClientRect();
  EXPECT_EQ(Px(plain, 2, c.Height() / 2), RGB(32, 32, 32));  // bars left and right
  CBrushFlowField field;
  field.Init(8, 32);  // 45 degrees everywhere
  prev.m_pFlow = &field;
  prev.Refresh();
  const Bitmap lines = prev.Render();
  const FitPlace p = PlaceStretched(c.Width(), c.Height(), 100, 100);
  EXPECT_EQ(Px(lines, p.left + 6 + 3, p.top + 6 - 3), RGB(0, 0, 0));
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({plain, lines}, true), "image_preview"));
  prev.DestroyWindow();
}

TEST(PrevFileDlg, SwitchSelectionAndFolderRules) {
  CISImageEx pic;
  auto g = Gradient(300, 200);
  pic.CreateFromRGB(g.data(), 300, 200);
  const auto png = Scratch("sel.png");
  ASSERT_EQ(pic.SaveFile(png), kISOk);
  ASSERT_EQ(PrevFileThumbnail::PreviewSwitch(), 1);  // on at start
  PrevFileThumbnail t(CPrevFileDlg::kPanel);
  t.OnSelectionChanged(png);
  ASSERT_TRUE(t.m_Thumbnail.HasImage());
  EXPECT_EQ(int(t.m_Thumbnail.m_nWidth), 141);
  t.OnSelectionChanged(Scratch("nothing_here.png"));  // no such file: kept
  EXPECT_TRUE(t.m_Thumbnail.HasImage());
  t.OnSwitch(false);  // frees, and the next dialog starts off
  EXPECT_FALSE(t.m_Thumbnail.HasImage());
  EXPECT_EQ(PrevFileThumbnail::PreviewSwitch(), 0);
  PrevFileThumbnail next(CPrevFileDlg::kPanel);
  next.OnSelectionChanged(png);
  EXPECT_FALSE(next.m_Thumbnail.HasImage());
  next.OnSwitch(true);  // the file selected now is shown
  EXPECT_TRUE(next.m_Thumbnail.HasImage());
  next.OnFolderChanged();  // frees even with the switch on
  EXPECT_FALSE(next.m_Thumbnail.HasImage());
  EXPECT_EQ(PrevFileThumbnail::PreviewSwitch(), 1);
  // The panel's look for the dialog.
  next.OnSelectionChanged(png);
  Bitmap panel(CPrevFileDlg::kPanel.cx, CPrevFileDlg::kPanel.cy);
  {
    Dc dc(panel);
    dc.FillSolidRect(Rect(0, 0, panel.Width(), panel.Height()), RGB(37, 37, 38));
    next.Draw(dc, Rect(0, 0, panel.Width(), panel.Height()));
  }
  EXPECT_TRUE(test::MatchesGolden(panel, "prev_file_panel"));
}

TEST(PrevFileDlg, PreviewBoxDrivesTheSwitchAndFolderMovesFree) {
  CISImageEx pic;
  auto g = Gradient(120, 80);
  pic.CreateFromRGB(g.data(), 120, 80);
  const auto png = Scratch("dlg_pick.png");
  ASSERT_EQ(pic.SaveFile(png), kISOk);
  const auto elsewhere = png.parent_path() / "dlg_elsewhere";
  std::filesystem::create_directories(elsewhere);
  PrevFileThumbnail::PreviewSwitch() = 1;

  CPrevFileDlg d(true, "*.png", {}, 0, "PNG Files (*.PNG)|*.png||");
  d.SetInitialFolder(png.parent_path());
  struct Step {
    bool checked, image;
    int sw;
  };
  std::vector<Step> steps;
  std::string caption;
  auto note = [&](guitest::FileDialogDriver& drive) {
    steps.push_back({drive.IsCheckBoxChecked(), d.Thumbnail().m_Thumbnail.HasImage(), PrevFileThumbnail::PreviewSwitch()});
  };
  guitest::DriveNextFileDialog([&](guitest::FileDialogDriver& drive) {
    caption = drive.CheckBoxCaption();
    drive.Select(png);
    note(drive);  // checked, the selection shown
    drive.ClickCheckBox();
    note(drive);  // off: freed
    drive.ClickCheckBox();
    note(drive);  // on again: the file selected now
    drive.GoToFolder(elsewhere);
    note(drive);  // another folder: freed, the switch stays on
    drive.ClickCheckBox();
    drive.Cancel();
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_EQ(caption, "&Preview");
  const std::vector<Step> want = {{true, true, 1}, {false, false, 0}, {true, true, 1}, {true, false, 1}};
  ASSERT_EQ(steps.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(steps[i].checked, want[i].checked) << i;
    EXPECT_EQ(steps[i].image, want[i].image) << i;
    EXPECT_EQ(steps[i].sw, want[i].sw) << i;
  }
  EXPECT_EQ(PrevFileThumbnail::PreviewSwitch(), 0);  // left off on the way out

  // The next dialog of the run starts as the last one left the box.
  CPrevFileDlg next(true, "*.png", {}, 0, "PNG Files (*.PNG)|*.png||");
  bool next_checked = true;
  guitest::DriveNextFileDialog([&](guitest::FileDialogDriver& drive) {
    next_checked = drive.IsCheckBoxChecked();
    drive.Cancel();
  });
  EXPECT_EQ(next.DoModal(), IDCANCEL);
  EXPECT_FALSE(next_checked);
  PrevFileThumbnail::PreviewSwitch() = 1;
}

TEST(PreviewWnds, FittingTextsAndRedSquare) {
  EXPECT_EQ(PreviewFitSize(400, 200, 199, 199).cx, 199);
  EXPECT_EQ(PreviewFitSize(400, 200, 199, 199).cy, 99);
  EXPECT_EQ(PreviewFitSize(200, 400, 199, 199).cx, 99);
  EXPECT_EQ(PreviewFitSize(200, 400, 199, 199).cy, 199);
  Host host({440, 220});
  Window ph;
  ASSERT_TRUE(ph.Create(&host, Rect(5, 5, 205, 205), 1500));
  CPreviewWndSimple s;
  ASSERT_TRUE(s.CreateOver(&host, &ph));
  EXPECT_EQ(s.GetDisplaySize().cx, 199);
  std::vector<uint8_t> rgba(size_t(400) * 200 * 4);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x) {
      uint8_t* p = &rgba[(size_t(y) * 400 + x) * 4];
      p[0] = uint8_t(x * 255 / 399);
      p[1] = uint8_t(y * 255 / 199);
      p[2] = 90;
      p[3] = 255;
    }
  s.SetImageRGBA(rgba.data(), 400, 200, true);
  EXPECT_EQ(s.GetImage().Width(), 199);
  EXPECT_EQ(s.GetImage().Height(), 99);
  EXPECT_DOUBLE_EQ(s.GetScale(), 199.0 / 400.0);
  Window ph2;
  ASSERT_TRUE(ph2.Create(&host, Rect(215, 5, 415, 205), 1501));
  CPreviewWnd24 p24;
  ASSERT_TRUE(p24.CreateOver(&host, &ph2));
  EXPECT_FALSE(p24.LoadFile({}));
  p24.Clear();
  ASSERT_TRUE(guitest::ShowAndWait(host));
  EXPECT_TRUE(ph.IsWindowVisible());    // the placeholder stays
  EXPECT_FALSE(ph2.IsWindowVisible());  // hidden under the preview
  s.m_strCaption = "Result";
  s.m_strOverlay = "DEMO";
  const Bitmap withCaption = s.Render();
  EXPECT_EQ(Px(withCaption, 100, 5), RGB(79, 132, 240));
  const Bitmap after = s.Render();  // the caption lasts one paint
  EXPECT_NE(Px(after, 100, 5), RGB(79, 132, 240));
  s.m_strMessage = "Working...";
  const Bitmap message = s.Render();  // hides the picture, not the overlay
  EXPECT_EQ(Px(message, 100, 150), RGB(16, 16, 16));
  EXPECT_EQ(Px(message, 5, 100), RGB(119, 49, 65));
  const Bitmap red = p24.Render();
  EXPECT_EQ(Px(red, 100, 100), RGB(255, 0, 0));
  EXPECT_EQ(Px(red, 10, 10), RGB(16, 16, 16));
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({withCaption, after, message, red}), "preview_wnds"));
  // A null picture clears; a small file is shown at its own size, centred.
  s.m_strMessage.clear();
  s.SetImage(nullptr, true);
  EXPECT_FALSE(s.GetImage().IsValid());
  CISImageEx pic;
  auto g = Gradient(40, 30);
  pic.CreateFromRGB(g.data(), 40, 30);
  const auto png = Scratch("small24.png");
  ASSERT_EQ(pic.SaveFile(png), kISOk);
  EXPECT_TRUE(p24.LoadFile(png));
  EXPECT_EQ(int(p24.GetImage().m_nWidth), 40);
  EXPECT_FALSE(p24.LoadFile(Scratch("gone.png")));  // a failed load empties
  EXPECT_FALSE(p24.GetImage().HasImage());
}
