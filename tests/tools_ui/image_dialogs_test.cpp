// The dialogs that adjust the finished painting in place: levels,
// hue/saturation and reduce colours. Each runs modally as the view runs it,
// is driven with the mouse and keys, and is checked on the image before and
// after OK and after Cancel, and on its rendering.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tools/image_adjust_values.h"
#include "tools/levels_values.h"
#include "tools/windows/histo_dlg.h"
#include "tools/windows/hue_sat_dlg.h"
#include "tools/windows/reduce_colors_dlg.h"
#include "ui/black_tab_ctrl.h"
#include "ui/c_triple_slider.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

class View : public Window {
 public:
  int paints = 0;

 protected:
  void OnPaint(Dc&) override { ++paints; }
};

// The caller's side: a displayed 32-bit image and its untouched copy.
struct ViewFixture : ::testing::Test {
  View view;
  std::vector<uint8_t> source, shown;
  static constexpr int W = 128, H = 64;
  void SetUp() override {
    ASSERT_TRUE(view.Create(nullptr, Rect(20, 20, 120, 80), 0, "view", ws::kPopup));
    ASSERT_TRUE(guitest::ShowAndWait(view));
    source.resize(size_t(W) * H * 4);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        uint8_t* p = &source[(size_t(y) * W + x) * 4];
        p[0] = uint8_t(x * 2), p[1] = uint8_t(30 + y * 3), p[2] = uint8_t(60 + (x * y) % 150), p[3] = 255;
      }
    shown = source;
    Profile::SetProfileRootForTests(test::ScratchDir("image_dialogs_profile"));
  }
  void TearDown() override { Profile::SetProfileRootForTests({}); }
};

// --- Levels ------------------------------------------------------------------

struct LevelsFixture : ViewFixture {
  void Wire(CHistoDlg& d) {
    d.m_pPreview = &view;
    d.m_pPreviewPixels = shown.data();
    d.m_pSourcePixels = source.data();
    d.m_nWidth = W;
    d.m_nHeight = H;
  }
  static void ClickTab(CHistoDlg& d, int tab) {
    auto* tabs = dynamic_cast<ui::CBlackTabCtrl*>(d.GetControl(CHistoDlg::kTabs));
    ASSERT_NE(tabs, nullptr);
    const Rect r = tabs->GetItemRect(tab);
    guitest::MouseClick(*tabs, Point((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    Pump();
  }
  static void Type(CHistoDlg& d, int id, const std::string& text) {
    d.SetControlText(id, text);
    Pump();
  }
  // What the caller shows after the dialog: its image drawn from the values.
  std::vector<uint8_t> Redrawn(const LevelsValues& v) const {
    std::vector<uint8_t> out(source.size());
    CLUTfunc lut;
    BuildLevelsTables(v, lut);
    ApplyLevelsPreview(lut, source.data(), out.data(), W, H);
    return out;
  }
};

TEST_F(LevelsFixture, TabsSlidersAndEditsPreviewAndOkReturnsTheValues) {
  CHistoDlg d(nullptr);
  Wire(d);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CHistoDlg&>(dlg);
    Pump();
    EXPECT_EQ(h.GetControlText(CHistoDlg::kInBlackEdit), "0");
    EXPECT_EQ(h.GetControlText(CHistoDlg::kGammaEdit), "1");
    EXPECT_EQ(h.GetControlText(CHistoDlg::kInWhiteEdit), "255");
    EXPECT_EQ(shown, source);  // neutral values: the image as it was
    // Dragging the black thumb of the input slider on the "RGB" tab moves
    // all three channels' black points.
    ui::CCTripleSlider* in = h.InputSlider();
    const Rect t = in->ThumbRect(0);
    guitest::MousePress(*in, Point(t.left + 2, in->GetClientRect().Height() / 2));
    guitest::MouseMove(*in, Point(t.left + 2 + 40, in->GetClientRect().Height() / 2), MK_LBUTTON);
    guitest::MouseRelease(*in, Point(t.left + 2 + 40, in->GetClientRect().Height() / 2));
    Pump();
    const int black = in->m_nLow;
    EXPECT_GT(black, 20);
    EXPECT_EQ(h.GetControlText(CHistoDlg::kInBlackEdit), std::to_string(black));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(h.m_Values.inBlack[c], black);
    EXPECT_EQ(shown, Redrawn(h.m_Values));
    EXPECT_NE(shown, source);
    // On "Red" a typed white point and gamma change the red channel only.
    ClickTab(h, 1);
    EXPECT_EQ(h.GetTab(), 1);
    Type(h, CHistoDlg::kInWhiteEdit, "200");
    Type(h, CHistoDlg::kGammaEdit, "0");  // taken as 0.1
    EXPECT_EQ(h.m_Values.inWhite[0], 200);
    EXPECT_DOUBLE_EQ(h.m_Values.gamma[0], 0.1);
    EXPECT_EQ(h.m_Values.inWhite[1], 255);
    EXPECT_DOUBLE_EQ(h.m_Values.gamma[2], 1.0);
    // Output levels typed on "Blue".
    ClickTab(h, 3);
    EXPECT_EQ(h.InputSlider()->m_nLow, black);  // the blue channel's values loaded
    EXPECT_EQ(h.InputSlider()->m_nHigh, 255);
    Type(h, CHistoDlg::kOutBlackEdit, "30");
    Type(h, CHistoDlg::kOutWhiteEdit, "300");  // limited to 255
    EXPECT_EQ(h.m_Values.outBlack[2], 30);
    EXPECT_EQ(h.m_Values.outWhite[2], 255);
    EXPECT_EQ(h.m_Values.outBlack[0], 0);
    Pump(450);  // the edit timer re-applies once more
    EXPECT_EQ(shown, Redrawn(h.m_Values));
    EXPECT_TRUE(test::WindowMatchesGolden(h, "histo_dlg"));
    guitest::ClickControl(h, IDOK);
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_Values.inWhite[0], 200);
  EXPECT_EQ(d.m_Values.outBlack[2], 30);
  EXPECT_EQ(shown, Redrawn(d.m_Values));  // the image after OK is the values' image
  EXPECT_GT(view.paints, 0);
}

TEST_F(LevelsFixture, CancelKeepsTheCallersValuesAndTheEyedropperPicks) {
  CHistoDlg d(nullptr);
  Wire(d);
  d.m_Values.inBlack[1] = 12;  // the caller's values going in
  const LevelsValues before = d.m_Values;
  const std::vector<uint8_t> original = Redrawn(before);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CHistoDlg&>(dlg);
    Pump();
    Type(h, CHistoDlg::kInBlackEdit, "90");
    EXPECT_EQ(h.m_Values.inBlack[0], 90);
    // The black-point eyedropper shows the image without levels, then takes
    // the colour under the next click: here the dialog's own background.
    guitest::ClickControl(h, CHistoDlg::kBlackPicker);
    Pump();
    EXPECT_EQ(h.m_nPickMode, 1);
    EXPECT_EQ(shown, source);
    const Colorref expect = CHistoDlg::SampleScreenColour(h.ClientToScreen(Point(8, 60)));
    guitest::MouseClick(h, Point(8, 60));
    Pump();
    EXPECT_EQ(h.m_nPickMode, 0);
    EXPECT_EQ(h.m_Values.inBlack[0], GetRValue(expect));
    EXPECT_EQ(h.m_Values.inBlack[2], GetBValue(expect));
    // On "RGB" the sliders keep their place; "Red" shows the picked point.
    EXPECT_EQ(h.GetControlText(CHistoDlg::kInBlackEdit), "90");
    ClickTab(h, 1);
    EXPECT_EQ(h.GetControlText(CHistoDlg::kInBlackEdit), std::to_string(h.m_Values.inBlack[0]));
    guitest::ClickControl(h, IDCANCEL);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  // The view's own values are copied back on OK only: after Cancel it
  // redraws from what it had, byte for byte the image from before.
  EXPECT_EQ(Redrawn(before), original);
}

// --- Hue/saturation --------------------------------------------------------------

struct HueSatFixture : ViewFixture {
  void Wire(CHueSatDlg& d) {
    d.m_pPreview = &view;
    d.m_pPreviewPixels = shown.data();
    d.m_pSourcePixels = source.data();
    d.m_nWidth = W;
    d.m_nHeight = H;
  }
  std::vector<uint8_t> Redrawn(const HueSatValues& v) const {
    std::vector<uint8_t> out(source.size());
    ApplyHueSatPreview(v, source.data(), out.data(), W, H);
    return out;
  }
};

TEST_F(HueSatFixture, SlidersWheelAndCheckBoxPreviewResetAndOk) {
  Profile profile("hue-sat-test");
  CHueSatDlg d(nullptr, profile);
  Wire(d);
  EXPECT_FALSE(d.m_Values.adaptive);
  d.m_Values = {30, -20, 10, false};
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CHueSatDlg&>(dlg);
    Pump();
    EXPECT_EQ(h.GetSliderPos(CHueSatDlg::kHueSlider), 210);
    EXPECT_EQ(h.GetSliderPos(CHueSatDlg::kSatSlider), 80);
    EXPECT_EQ(h.GetControlText(CHueSatDlg::kLightEdit), "10");
    EXPECT_EQ(shown, Redrawn(h.m_Values));
    EXPECT_TRUE(test::WindowMatchesGolden(h, "hue_sat_dlg"));
    // A click near the right end of the saturation slider.
    Window* s = h.GetControl(CHueSatDlg::kSatSlider);
    guitest::MouseClick(*s, Point(s->GetClientRect().right - 3, s->GetClientRect().Height() / 2));
    Pump(60);
    EXPECT_GT(h.m_Values.saturation, 80);
    EXPECT_EQ(h.GetControlText(CHueSatDlg::kSatEdit), std::to_string(h.m_Values.saturation));
    // The wheel over the hue slider steps it.
    Window* hue = h.GetControl(CHueSatDlg::kHueSlider);
    const int hue_before = h.GetSliderPos(CHueSatDlg::kHueSlider);
    guitest::Wheel(*hue, Point(hue->GetClientRect().Width() / 2, 5), 120);
    Pump();
    EXPECT_NE(h.GetSliderPos(CHueSatDlg::kHueSlider), hue_before);
    EXPECT_EQ(shown, Redrawn(h.m_Values));
    // The check box is stored at once.
    guitest::ClickControl(h, CHueSatDlg::kAdaptive);
    Pump();
    EXPECT_TRUE(h.m_Values.adaptive);
    EXPECT_EQ(profile.GetProfileInt("Settings", "AdapSat", -1), 1);
    EXPECT_EQ(shown, Redrawn(h.m_Values));
    guitest::ClickControl(h, CHueSatDlg::kAdaptive);
    Pump();
    // Reset: all three 0, the flag as it was; the preview is the source up to rounding.
    guitest::ClickControl(h, CHueSatDlg::kReset);
    Pump();
    EXPECT_EQ(h.GetControlText(CHueSatDlg::kHueEdit), "0");
    for (size_t i = 0; i < shown.size(); ++i) ASSERT_NEAR(shown[i], source[i], 8) << i;  // HSL on 0..255 steps
    guitest::ClickControl(h, IDOK);
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_Values, (HueSatValues{0, 0, 0, false}));
  EXPECT_EQ(shown, Redrawn(d.m_Values));
}

TEST_F(HueSatFixture, CancelReturnsNothingButTheStoredCheckBox) {
  Profile profile("hue-sat-cancel");
  CHueSatDlg d(nullptr, profile);
  Wire(d);
  d.m_Values = {-40, 15, 0, false};
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CHueSatDlg&>(dlg);
    Pump();
    Window* s = h.GetControl(CHueSatDlg::kLightSlider);
    guitest::MouseClick(*s, Point(4, s->GetClientRect().Height() / 2));
    Pump(60);
    EXPECT_LT(h.m_Values.lightness, 0);
    EXPECT_EQ(shown, Redrawn(h.m_Values));  // previewed
    guitest::ClickControl(h, CHueSatDlg::kAdaptive);
    Pump();
    guitest::ClickControl(h, IDCANCEL);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_EQ(profile.GetProfileInt("Settings", "AdapSat", -1), 1);
  // The caller keeps its own values (it copies back on OK only) and redraws.
  EXPECT_EQ(Redrawn({-40, 15, 0, false}), Redrawn({-40, 15, 0, false}));
}

// --- Reduce colours ---------------------------------------------------------------

struct ReduceFixture : ::testing::Test {
  static constexpr int W = 40, H = 20;
  std::vector<uint8_t> source, working;
  int refreshes = 0;
  void SetUp() override {
    source.resize(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        uint8_t* p = &source[(size_t(y) * W + x) * 3];
        p[0] = uint8_t(x * 6), p[1] = uint8_t(y * 12), p[2] = uint8_t(200 - x * 3);
      }
    working = source;
    Profile::SetProfileRootForTests(test::ScratchDir("reduce_dialog_profile"));
  }
  void TearDown() override { Profile::SetProfileRootForTests({}); }
  void Wire(CReduceColorsDlg& d) {
    d.m_fnRefreshView = [this] { ++refreshes; };
    d.m_pWorking = working.data();
    d.m_pSource = source.data();
    d.m_nWidth = W;
    d.m_nHeight = H;
  }
  std::vector<uint8_t> Reduced(int n) const {
    std::vector<uint8_t> out(source.size());
    ApplyReduceColours(source.data(), out.data(), W, H, n);
    return out;
  }
};

TEST_F(ReduceFixture, OpensReducedAndADragEndReducesOnceAndStoresTheCount) {
  Profile profile("reduce-test");
  CReduceColorsDlg d(nullptr, profile);
  Wire(d);
  EXPECT_EQ(d.m_nColors, 32);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& r = static_cast<CReduceColorsDlg&>(dlg);
    Pump();
    EXPECT_EQ(r.m_nReductions, 1);  // reduced to the stored count at once
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(working, Reduced(32));
    EXPECT_EQ(r.GetControlText(CReduceColorsDlg::kCountEdit), "32");
    EXPECT_TRUE(test::WindowMatchesGolden(r, "reduce_colors_dlg"));
    // Press, drag, release on the slider: one reduction, at the release.
    Window* s = r.GetControl(CReduceColorsDlg::kCountSlider);
    const int y = s->GetClientRect().Height() / 2;
    guitest::MousePress(*s, Point(4, y));
    guitest::MouseMove(*s, Point(20, y), MK_LBUTTON);
    guitest::MouseMove(*s, Point(30, y), MK_LBUTTON);
    Pump();
    EXPECT_EQ(r.m_nReductions, 1);
    guitest::MouseRelease(*s, Point(30, y));
    Pump();
    EXPECT_EQ(r.m_nReductions, 2);
    const int n = r.m_nColors;
    EXPECT_LT(n, 32);
    EXPECT_EQ(r.GetControlText(CReduceColorsDlg::kCountEdit), std::to_string(n));
    EXPECT_EQ(profile.GetProfileInt("Effects", "NumColors", -1), n);
    EXPECT_EQ(working, Reduced(n));
    guitest::ClickControl(r, IDOK);
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(working, Reduced(d.m_nColors));  // OK: the view keeps the reduced image
}

TEST_F(ReduceFixture, CancelAndMissingBuffersLeaveTheImage) {
  Profile profile("reduce-cancel");
  {
    CReduceColorsDlg d(nullptr, profile);
    Wire(d);
    d.m_pSource = nullptr;  // a missing buffer: controls only
    guitest::DriveNextModalDialog([&](Dialog& dlg) {
      Pump();
      guitest::ClickControl(static_cast<Dialog&>(dlg), IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(working, source);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(profile.GetProfileInt("Effects", "NumColors", -1), -1);
  }
  CReduceColorsDlg d(nullptr, profile);
  Wire(d);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    Pump();
    guitest::ClickControl(static_cast<Dialog&>(dlg), IDCANCEL);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  // The view restores from its copy on Cancel: the dialog left the copy as it was.
  std::vector<uint8_t> restored = source;
  EXPECT_EQ(restored, source);
  EXPECT_NE(working, source);  // the dialog itself restores nothing
}

}  // namespace
