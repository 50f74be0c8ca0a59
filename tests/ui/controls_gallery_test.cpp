// One picture of every control and small dialog of the panel set, side by
// side, kept as a test artefact (test-artefacts/golden/controls_gallery.png)
// for a person to look over.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/brush_size_wnd.h"
#include "ui/drawn_scroll_bar.h"
#include "ui/h_scroll_strip.h"
#include "ui/head_static.h"
#include "ui/histo_wnd.h"
#include "ui/hover_link.h"
#include "ui/image_preview.h"
#include "ui/image_wnd.h"
#include "ui/multi_control.h"
#include "ui/multi_roller.h"
#include "ui/multi_roller_inline.h"
#include "ui/preview_wnds.h"
#include "ui/progress_dlg.h"
#include "ui/slider_control.h"
#include "ui/tab_bar.h"
#include "ui/tab_wnd.h"
#include "ui/wait_process_dlg.h"

using namespace wyl;
using namespace wyl::ui;

namespace {

// A window that draws the two windowless scroll bars.
class ScrollHost : public Window {
 public:
  CInlineScrollBar v;
  CHScrollStrip h;

 protected:
  void OnPaint(Dc& dc) override {
    const Rect rc = GetClientRect();
    dc.FillSolidRect(rc, RGB(37, 37, 38));
    v.SetSizes(rc.Height() - 20, 3 * rc.Height());
    v.m_nOffset = -rc.Height() / 2;
    v.Draw(dc, 0, rc.right);
    h.SetExtent(rc.Width() - 20, 2 * rc.Width());
    h.m_nOffset = -rc.Width() / 3;
    h.Draw(dc, 0, rc.bottom);
  }
};

// A window that draws the windowless roller strip.
class StripHost : public Window {
 public:
  CMultiRollerInline strip;

 protected:
  void OnPaint(Dc& dc) override {
    const Rect rc = GetClientRect();
    dc.FillSolidRect(rc, RGB(20, 20, 20));
    strip.Draw(nullptr, dc, 1, 1, rc.Width() - 2, rc.Height() - 2);
  }
};

struct GalleryBrush : BrushPreviewTarget {
  void SetSize(int) override {}
  void SetSoftness(double) override {}
  void SetStrength(int) override {}
  void PrepareTip(int) override {}
  int GetTipCount() const override { return 4; }
  int GetSelectedTip() const override { return 1; }
  void SelectTip(int) override {}
  const CQuickBitmap* GetPreviewBitmap() const override { return &tip; }
  double GetPreviewScale() const override { return 0.5; }
  CQuickBitmap tip;
};

std::vector<uint8_t> GalleryPicture(int w, int h) {
  std::vector<uint8_t> v(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(x * 255 / std::max(1, w - 1));
      p[1] = uint8_t(y * 255 / std::max(1, h - 1));
      p[2] = 150;
    }
  return v;
}

}  // namespace

TEST(ControlsGallery, EveryControlInOnePicture) {
  uitest::Host host({900, 700});
  CMultiControl panel;
  ASSERT_TRUE(panel.Create(Rect(5, 5, 265, 695), &host));
  int i = 0;
  panel.ClearRows();
  panel.SetRow(i++, "Brush", 1, 0, 1, 2, 0);
  panel.SetRow(i++, "Strength", 35, 0, 100, 0, 0);
  panel.SetRow(i++, "Balance", 0.3, -1, 1, 0, 0);
  panel.SetRow(i++, "Hue shift", 60, -180, 180, 0, 40);
  panel.SetRow(i++, "Detail", 2.5, 0, 10, 13, 0);
  panel.SetRow(i++, "Use texture", 1, 0, 1, 1, 7);
  panel.SetRow(i++, "Soft|Hard|Dry", 0, 0, 2, 3, 10);
  panel.SetRow(i++, "Colour", double(RGB(60, 140, 220)), 0, 16777215, 4, 0);
  panel.SetRow(i++, "/brushes/round.png", 0, 0, 1, 5, 1);
  panel.SetRow(i++, "Label text", 0, 0, 0, 7, 0);
  panel.SetRow(i++, "1 x|2 x|4 x", 1, 0, 2, 8, 0);
  panel.SetRow(i++, "Arial", 0, 0, 100, 9, 0);
  panel.SetRow(i++, "Run|Stop*", 0, 0, 2, 12, 0);
  panel.SetRow(i++, "Seed", 42, 0, 255, 16, 0);
  panel.SetRow(i++, "Many words of a note|on two lines", 0, 0, 1, 17, 1);
  panel.SetRow(i++, "", 0, 0, 8, 19, 0);
  panel.SetRow(i++, "Direction", 0.2, 0, 1, 22, 0.8);
  panel.SetRow(i++, "Low|Mid|High", 1, 0, 2, 24, 0);
  panel.SetRow(i++, "Square", 40, 0, 100, 11, 0);
  panel.SetRowCount(i);
  panel.m_bFramed = 1;

  CTabBar bar;
  bar.m_bNotifyOwner = 1;
  ASSERT_TRUE(bar.Create(&host, 0x8208, 4004));
  bar.MoveWindow(Rect(275, 5, 895, 30));
  for (auto [c, s] : std::vector<std::pair<const char*, int>>{
           {"Presets", 2}, {"Painter", 100}, {"Advanced", 0}, {"Retouch", 101}, {"Canvas", 1}, {"Final Output", 104}})
    bar.AddTab(c, 1, -1, s);
  bar.SetCurSel(1);

  CTabWnd tabs;
  ASSERT_TRUE(tabs.CreateTabs(Rect(275, 40, 585, 200), &host, 0, 4009));
  tabs.m_bDark = 1;
  tabs.AddPage("Prep", nullptr, 0, 0);
  tabs.AddPage("Ink", nullptr, 0, 1);
  tabs.AddPage("Post", nullptr, 0, 0);
  tabs.SetActivePage(1);

  std::vector<uint32_t> r(256), g(256), b(256), l(256);
  for (int k = 0; k < 256; ++k) {
    r[size_t(k)] = uint32_t(k < 128 ? k * 3 : (255 - k) * 3);
    g[size_t(k)] = uint32_t(200 + 100 * ((k / 40) % 2));
    b[size_t(k)] = uint32_t(k * 2);
    l[size_t(k)] = (r[size_t(k)] + g[size_t(k)] + b[size_t(k)]) / 3;
  }
  std::vector<uint32_t> r2 = r, g2 = g, b2 = b, l2 = l;
  CHistoWnd levels;
  ASSERT_TRUE(levels.Create(Rect(595, 40, 745, 120), &host));
  levels.SetHistogram(r.data(), g.data(), b.data(), l.data(), 255);
  levels.SetLevels(30, 220);
  CHistoWnd2 colour;
  ASSERT_TRUE(colour.Create(Rect(750, 40, 895, 120), &host));
  colour.SetLevels(30, 220, 100);
  colour.SetHistogram(r2.data(), g2.data(), b2.data(), l2.data(), 255);

  CHeadStatic head1, head2;
  ASSERT_TRUE(head1.Create(&host, Rect(595, 130, 895, 146), 1, "Centred section", ws::kChild | ws::kVisible | ws::kCenter));
  ASSERT_TRUE(head2.Create(&host, Rect(595, 150, 895, 166), 2, "Plain section", ws::kChild | ws::kVisible));
  head2.SetEnabled(0);

  CHelpStatic help;
  help.m_strText =
      "The help box wraps its text over the lines of the box and scrolls with the wheel or its bar when "
      "the text is longer than the box, as this one is, so that the bar shows a thumb.";
  ASSERT_TRUE(help.Create(&host, Rect(275, 210, 445, 290), 3, {}, ws::kChild | ws::kVisible));

  ScrollHost scrolls;
  ASSERT_TRUE(scrolls.Create(&host, Rect(455, 210, 585, 290), 4, {}, ws::kChild | ws::kVisible));

  CHoverLink link;
  ASSERT_TRUE(link.CreateLink(&host, Rect(595, 175, 895, 200), 5, "Edit the parameters"));

  CMultiRoller roller;
  roller.SetRow(0, "Brush Size", 40, 1, 150);
  ASSERT_TRUE(roller.CreateRoller(Rect(595, 210, 895, 245), &host));

  Edit edit;
  ASSERT_TRUE(edit.Create(&host, Rect(595, 255, 655, 275), 6));
  edit.SetWindowText("525");
  CSliderControl sliderButton;
  ASSERT_TRUE(sliderButton.Create(&host, Rect(657, 255, 669, 275), 7));
  sliderButton.AttachToBuddy(&edit, 50, 1000, true);

  ASSERT_TRUE(guitest::ShowAndWait(host));
  for (Window* w : std::vector<Window*>{&panel, &bar, &tabs, &help, &scrolls, &roller}) w->RedrawWindow();
  // Twice: the first paint lays the rows out, the second draws the scroll bar of the help box.
  help.RedrawWindow();
  Bitmap main = host.Render();

  CProgressDlg progress("Working", nullptr);
  ASSERT_TRUE(progress.Create(nullptr));
  progress.SetStatus("Be patient, this will take some time");
  progress.SetRange(0, 255);
  progress.SetPos(170);
  Bitmap progressPic = progress.Render();
  progress.DestroyDialog();

  CWaitProcessDlg wait;
  uint32_t now = 0;
  wait.m_fnTicks = [&] { return now; };
  ASSERT_TRUE(wait.Create(nullptr));
  now = 22500;
  wait.Tick();
  Bitmap waitPic = wait.Render();
  wait.DestroyWindow();

  // The second sheet: picture windows, previews, the roller strip and the
  // brush controls.
  uitest::Host sheet({900, 250});
  StripHost strips;
  strips.strip.SetRow(0, "Overlay", 128, 0, 255, 0);
  strips.strip.SetRow(1, "Dark Strokes Strength", 200, 0, 255, 0);
  strips.strip.SetRow(2, "Light Strokes Strength", 60, 0, 255, 0);
  strips.strip.SetRow(3, "Vortrel Strength", 128, 0, 255, 0);
  strips.strip.SetRow(4, "Control Set|Normal|Portrait", 1, 0, 1, 1);
  strips.strip.SetRowCount(5);
  strips.strip.EnableRow(3, false);
  ASSERT_TRUE(strips.Create(&sheet, Rect(5, 5, 185, 155), 10, {}, ws::kChild | ws::kVisible));
  auto pic = GalleryPicture(160, 100);
  CImgWnd imgA, imgB;
  ASSERT_TRUE(imgA.Create(Rect(195, 5, 315, 95), &sheet));
  imgA.SetImageRGB24(pic.data(), 160, 100);
  imgA.m_bShowMarker = 1;
  imgA.m_fMarkerAngle = 0.6f;
  ASSERT_TRUE(imgB.Create(Rect(195, 100, 315, 155), &sheet));
  imgB.m_nMarkerStyle = 0;
  imgB.LoadImageFile("");
  Window ph;
  ASSERT_TRUE(ph.Create(&sheet, Rect(325, 5, 427, 107), 11));
  CImageStatic thumb;
  ASSERT_TRUE(thumb.CreateOver(&sheet, &ph));
  thumb.ShowFile("gallery.nothumb");
  CPreviewWndSimple simple;
  ASSERT_TRUE(simple.Create(Rect(437, 5, 617, 125), &sheet));
  std::vector<uint8_t> rgba(size_t(160) * 100 * 4);
  for (size_t k = 0; k < size_t(160) * 100; ++k) {
    rgba[k * 4] = pic[k * 3];
    rgba[k * 4 + 1] = pic[k * 3 + 1];
    rgba[k * 4 + 2] = pic[k * 3 + 2];
    rgba[k * 4 + 3] = 255;
  }
  simple.SetImageRGBA(rgba.data(), 160, 100, true);
  simple.m_strOverlay = "Preview";
  CPreviewWnd24 red;
  ASSERT_TRUE(red.Create(Rect(627, 5, 757, 125), &sheet));
  red.Clear();
  CBrushHWnd brushSize;
  brushSize.m_strProgramFolder = "/nonexistent-program-folder";
  ASSERT_TRUE(brushSize.CreateOver(&sheet, Rect(325, 130, 617, 170)));
  brushSize.SelectCell(1, "Round brush", true);
  brushSize.m_bAutoShown = 1;
  CBrushPreview brushPrev;
  GalleryBrush gb;
  gb.tip.Create(60, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      const int d2 = (x - 30) * (x - 30) + (y - 30) * (y - 30);
      const int v = d2 < 900 ? 255 - d2 * 255 / 900 : 0;
      uint8_t* q = gb.tip.GetData() + (size_t(y) * 60 + x) * 4;
      q[0] = q[1] = q[2] = uint8_t(37 + (v * 200) / 255);
      q[3] = 255;
    }
  brushPrev.m_pBrush = &gb;
  ASSERT_TRUE(brushPrev.CreateOver(Rect(767, 5, 895, 245), &sheet));
  ASSERT_TRUE(guitest::ShowAndWait(sheet));
  for (Window* w : std::vector<Window*>{&strips, &imgA, &imgB, &thumb, &simple, &red, &brushSize, &brushPrev})
    w->RedrawWindow();
  const Bitmap second = sheet.Render();

  const Bitmap all = uitest::Strip({main, second, uitest::Strip({progressPic, waitPic})}, true);
  EXPECT_TRUE(test::MatchesGolden(all, "controls_gallery", {40, 0.03}));
}
