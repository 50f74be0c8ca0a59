// The dry reveal adjustment: the blend of the last run's two layers with the
// edited values, the strength bar, the two value sets, Apply and Close, the
// message when nothing was painted, and its golden image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imaging/windows/dry_reveal_tune_dlg.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

// A 24-bit picture of w x h in the temporary-image store.
void StoreLayer(const char* name, int w, int h, uint8_t (*f)(int x, int y, int c)) {
  CISImageEx img;
  ASSERT_EQ(img.Create(uint32_t(w), uint32_t(h), 24), 0u);
  uint8_t* p = img.GetPixels();
  const uint32_t row = img.GetRowBytes();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) p[y * row + x * 3 + c] = f(x, y, c);
  img.StoreTempImage(name);
}

struct DryRevealFixture : ::testing::Test {
  std::string told;
  MessageBoxHook old;
  void SetUp() override {
    old = SetMessageBoxHook([this](Window*, const std::string& text, const std::string&, unsigned) {
      told = text;
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(old);
    CISImageEx::DeleteTempImage("wyltemp_up.tmp");
    CISImageEx::DeleteTempImage("wyltemp_dr.tmp");
  }
};

TEST_F(DryRevealFixture, BlendFollowsTheValuesOfTheShownSet) {
  CDryRevealWnd w;
  w.m_Underpaint.Create(2, 1);
  w.m_DryReveal.Create(2, 1);
  uint8_t* u = w.m_Underpaint.GetData();
  uint8_t* d = w.m_DryReveal.GetData();
  for (int c = 0; c < 3; ++c) u[c] = 200, d[c] = 100, u[4 + c] = 30, d[4 + c] = 255;
  // All four values 0: the underpaint shows (within the one step that the
  // division by 256 of the blend takes off).
  w.Compose();
  EXPECT_EQ(w.m_Result.GetData()[0], 199);
  EXPECT_EQ(w.m_Result.GetData()[4], 29);
  // Strength 255 alone: floor(255 d / 256); a byte 255 shows as 254.
  w.m_nValues[CDryRevealWnd::kNormalStrength] = 255;
  w.Compose();
  EXPECT_EQ(w.m_Result.GetData()[0], 99);
  EXPECT_EQ(w.m_Result.GetData()[4], 254);
  // Overlay 255 with d = 100, u = 200: ov = 156, m = 155, result 154.
  w.m_nValues[CDryRevealWnd::kNormalOverlay] = 255;
  w.Compose();
  EXPECT_EQ(w.m_Result.GetData()[0], 154);
  // The Portrait set is shown: its own (zero) values blend.
  w.m_nControlSet = 1;
  w.Compose();
  EXPECT_EQ(w.m_Result.GetData()[0], 199);
  // Darken 255 with d = 100 below u = 200: m = (100 * 0 + 255 * 100) >> 8 = 99,
  // then strength 255: (255 * 99) >> 8 = 98.
  w.m_nValues[CDryRevealWnd::kPortraitStrength] = 255;
  w.m_nValues[CDryRevealWnd::kPortraitDarken] = 255;
  w.Compose();
  EXPECT_EQ(w.m_Result.GetData()[0], 98);
  // Layers of different sizes are not blended (nothing is read past the smaller one).
  w.m_DryReveal.Create(1, 1);
  w.m_Result.GetData()[0] = 7;
  w.Compose();
  EXPECT_EQ(w.m_Result.GetData()[0], 7);
}

TEST_F(DryRevealFixture, OpensFittedAppliesTheEditedValuesAndCloseReturnsNone) {
  StoreLayer("wyltemp_up.tmp", 160, 100, [](int x, int y, int c) { return uint8_t(c == 2 ? 60 + x : 40 + y); });
  StoreLayer("wyltemp_dr.tmp", 160, 100, [](int x, int y, int c) { return uint8_t((x / 10 + y / 10) % 2 ? 220 : 70); });
  const int values[8] = {10, 20, 30, 40, 50, 60, 70, 128};
  {
    CDryRevealTuneDlg d(nullptr);
    std::memcpy(d.m_nValues, values, sizeof values);
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    Pump();
    EXPECT_TRUE(told.empty());
    CDryRevealWnd& w = d.Preview();
    // The preview lies under the caption and above the button band.
    EXPECT_EQ(w.GetRectInParent().top, d.MapDialogRect(Rect(9, 4, 596, 369)).top + 30);
    EXPECT_LT(w.GetRectInParent().bottom, d.GetControl(IDOK)->GetRectInParent().top);
    EXPECT_EQ(w.GetDlgCtrlID(), 123456);
    EXPECT_EQ(w.m_nNormalMarker, 128);
    EXPECT_EQ(w.m_nPortraitMarker, 40);
    // Fitted: the picture's aspect 1.6 within the window.
    const Rect rc = w.GetClientRect();
    EXPECT_TRUE(w.m_Result.Width() == rc.Width() || w.m_Result.Height() == rc.Height());
    EXPECT_NEAR(double(w.m_Result.Width()) / w.m_Result.Height(), 1.6, 0.02);
    EXPECT_TRUE(test::WindowMatchesGolden(d, "dry_reveal_dlg"));
    // A click on the bar's first pixel sets the shown strength to 0.
    guitest::MouseClick(w, Point(w.m_rcBar.left, w.m_rcBar.top + 5));
    Pump();
    EXPECT_EQ(w.m_nValues[CDryRevealWnd::kNormalStrength], 0);
    EXPECT_EQ(w.m_nValues[CDryRevealWnd::kPortraitStrength], 40);
    guitest::ClickControl(d, IDCANCEL);
    Pump();
    EXPECT_EQ(d.m_nValues[7], 128);  // Close: the caller's values stay
  }
  CDryRevealTuneDlg d(nullptr);
  std::memcpy(d.m_nValues, values, sizeof values);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  CDryRevealWnd& w = d.Preview();
  // Near the bar's right end the strength is close to 255.
  guitest::MouseClick(w, Point(w.m_rcBar.right - 1, w.m_rcBar.top + 5));
  Pump();
  EXPECT_GE(w.m_nValues[CDryRevealWnd::kNormalStrength], 250);
  // Zoom crops the stored layers around their centres to the window.
  guitest::ClickControl(d, CDryRevealTuneDlg::kZoom);
  Pump();
  EXPECT_EQ(d.m_bZoom, 1);
  EXPECT_EQ(w.m_Underpaint.Width(), w.GetClientRect().Width());
  guitest::ClickControl(d, CDryRevealTuneDlg::kZoom);
  Pump();
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_GE(d.m_nValues[7], 250);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d.m_nValues[i], values[i]) << i;
}

TEST_F(DryRevealFixture, TheRollerStripEditsTheShownSetAndRecomposes) {
  StoreLayer("wyltemp_up.tmp", 160, 100, [](int x, int, int) { return uint8_t(200 - x / 2); });
  StoreLayer("wyltemp_dr.tmp", 160, 100, [](int, int y, int) { return uint8_t(40 + y); });
  const int values[8] = {10, 20, 30, 200, 50, 60, 70, 200};
  CDryRevealTuneDlg d(nullptr);
  std::memcpy(d.m_nValues, values, sizeof values);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  CDryRevealWnd& w = d.Preview();
  (void)w.Window::Render();  // a paint lays out the strip
  ui::CMultiRollerInline& s = w.m_Rollers;
  // The strip shows the Normal set: overlay, darken, lighten; the strength
  // roller is hidden (the bar edits the strength).
  EXPECT_EQ(s.GetValue(CDryRevealWnd::kRowOverlay), 70);
  EXPECT_EQ(s.GetValue(CDryRevealWnd::kRowDarken), 50);
  EXPECT_EQ(s.GetValue(CDryRevealWnd::kRowLighten), 60);
  EXPECT_TRUE(s.GetHitRect(CDryRevealWnd::kRowStrength).IsRectEmpty());
  EXPECT_TRUE(w.m_rcRollers.PtInRect(s.GetHitRect(CDryRevealWnd::kRowControlSet).CenterPoint()));
  EXPECT_LT(w.m_rcRollers.bottom, w.m_rcBar.top);

  const std::vector<uint8_t> before(w.m_Result.GetData(), w.m_Result.GetData() + w.m_Result.Width() * 4 * 4);
  // Dragging the overlay roller 30 pixels right on its 150-pixel track: +50.
  const Rect ov = s.GetHitRect(CDryRevealWnd::kRowOverlay);
  const Point p0 = ov.CenterPoint();
  guitest::MousePress(w, p0);
  guitest::MouseMove(w, Point(p0.x + 15, p0.y), MK_LBUTTON);
  guitest::MouseMove(w, Point(p0.x + 30, p0.y), MK_LBUTTON);
  EXPECT_EQ(w.m_nValues[CDryRevealWnd::kNormalOverlay], 120);
  EXPECT_TRUE(s.IsDragging());
  guitest::MouseRelease(w, Point(p0.x + 30, p0.y));
  Pump(120);
  EXPECT_FALSE(s.IsDragging());
  EXPECT_EQ(w.m_nValues[CDryRevealWnd::kNormalOverlay], 120);
  const std::vector<uint8_t> after(w.m_Result.GetData(), w.m_Result.GetData() + w.m_Result.Width() * 4 * 4);
  EXPECT_NE(before, after);  // the preview was composed with the new overlay
  // Darken dragged left, beyond its range: clamped at 0.
  const Point p1 = s.GetHitRect(CDryRevealWnd::kRowDarken).CenterPoint();
  guitest::MousePress(w, p1);
  guitest::MouseMove(w, Point(p1.x - 70, p1.y), MK_LBUTTON);
  guitest::MouseRelease(w, Point(p1.x - 70, p1.y));
  Pump();
  EXPECT_EQ(w.m_nValues[CDryRevealWnd::kNormalDarken], 0);

  // The switch shows the Portrait set at once; its rollers edit that set only.
  guitest::MouseClick(w, s.GetHitRect(CDryRevealWnd::kRowControlSet).CenterPoint());
  Pump();
  EXPECT_EQ(w.m_nControlSet, 1);
  EXPECT_EQ(s.GetValue(CDryRevealWnd::kRowOverlay), 30);
  EXPECT_EQ(s.GetValue(CDryRevealWnd::kRowLighten), 20);
  (void)w.Window::Render();
  const Point p2 = s.GetHitRect(CDryRevealWnd::kRowLighten).CenterPoint();
  guitest::MousePress(w, p2);
  guitest::MouseMove(w, Point(p2.x + 6, p2.y), MK_LBUTTON);
  guitest::MouseRelease(w, Point(p2.x + 6, p2.y));
  Pump();
  EXPECT_EQ(w.m_nValues[CDryRevealWnd::kPortraitLighten], 30);
  // A click on the bar keeps the strip's values where they were.
  guitest::MouseClick(w, Point(w.m_rcBar.left + 1, w.m_rcBar.top + 5));
  Pump();
  // Back to Normal, then Apply: both sets as edited.
  (void)w.Window::Render();
  guitest::MouseClick(w, s.GetHitRect(CDryRevealWnd::kRowControlSet).CenterPoint());
  Pump();
  EXPECT_EQ(w.m_nControlSet, 0);
  EXPECT_EQ(s.GetValue(CDryRevealWnd::kRowOverlay), 120);
  guitest::ClickControl(d, IDOK);
  Pump();
  const int want[8] = {10, 30, 30, 0, 0, 60, 120, 200};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.m_nValues[i], want[i]) << i;
}

TEST_F(DryRevealFixture, WithoutPaintedLayersTheUserIsToldAndTheDialogStaysUsable) {
  CDryRevealTuneDlg d(nullptr);
  d.m_nValues[7] = 90;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  EXPECT_EQ(told, "Not enough steps were painted\nTo display the correct dry reveal image, you need to run the painting first");
  CDryRevealWnd& w = d.Preview();
  const Colorref dark = w.Window::Render().GetColor(w.GetClientRect().Width() / 2, 10);
  EXPECT_LE(GetRValue(dark) + GetGValue(dark) + GetBValue(dark), 48);  // the preview stays dark
  guitest::MouseClick(w, Point(w.m_rcBar.left + w.m_rcBar.Width() / 2, w.m_rcBar.top + 5));
  Pump();
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_NEAR(d.m_nValues[7], 127, 2);
}

}  // namespace
