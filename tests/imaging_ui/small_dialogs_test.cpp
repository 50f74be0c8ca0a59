// The imaging folder's small windows: the curve window over its
// checkerboard, the PSD export dialog and the brightness/contrast dialog with
// its live preview; each driven, checked and compared with its golden image.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/lut_func.h"
#include "imaging/windows/bright_cont_dlg.h"
#include "imaging/windows/lut_graph_wnd.h"
#include "imaging/windows/psd_export_dlg.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "ui/head_static.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

class Host : public Window {
 public:
  explicit Host(Size s) {
    Create(nullptr, Rect(40, 40, 40 + s.cx, 40 + s.cy), 0, "host", ws::kPopup);
    SetBackgroundColor(RGB(37, 37, 38));
  }
};

class Preview : public Window {
 public:
  int paints = 0;

 protected:
  void OnPaint(Dc&) override { ++paints; }
};

TEST(CLUTGraphWnd, CheckerboardBandsCurvesAndFrame) {
  Host host({200, 120});
  CLUTGraphWnd g;
  ASSERT_TRUE(g.Create(Rect(10, 10, 170, 110), &host));
  EXPECT_EQ(g.GetDlgCtrlID(), 123456);
  // Cell 160 / 8 = 20: the first band is 20 pixels, the next ones 21.
  const CQuickBitmap& back = g.GetBackBitmap();
  ASSERT_EQ(back.Width(), 160);
  auto grey = [&](int x, int row) { return back.GetData()[(size_t(row) * 160 + size_t(x)) * 4]; };
  EXPECT_EQ(grey(0, 0), 48);
  EXPECT_EQ(grey(19, 0), 48);
  EXPECT_EQ(grey(20, 0), 42);
  EXPECT_EQ(grey(40, 0), 42);
  EXPECT_EQ(grey(41, 0), 48);
  EXPECT_EQ(grey(0, 20), 42);  // the next band of rows starts with the other phase
  ASSERT_TRUE(guitest::ShowAndWait(host));
  // No curve: checkerboard and a black frame only.
  Bitmap plain = g.Render();
  EXPECT_EQ(plain.GetColor(0, 50), RGB(0, 0, 0));
  EXPECT_EQ(plain.GetColor(5, 5), RGB(48, 48, 48));  // bottom-up: window row 5 is buffer row 94

  CLUTfunc lut;  // identity tables: a diagonal in each colour, blue on top
  g.m_pRed = lut.Red();
  g.m_pGreen = lut.Green();
  g.m_pBlue = lut.Blue();
  g.Invalidate();
  Bitmap b = g.Render();
  // x = 80: index trunc(80 * 255 / 160) = 127, y = trunc(100 - 127 * 100 / 255) = 50.
  EXPECT_EQ(b.GetColor(80, 50), RGB(100, 150, 255));
  lut.Red()[127] = 400;  // above the top edge: clipped, the index stays within the table
  g.m_bMonochrome = 1;
  g.m_pBlue = nullptr;
  g.m_pGreen = nullptr;
  g.Invalidate();
  Bitmap m = g.Render();
  EXPECT_EQ(m.GetColor(40, 75), RGB(212, 212, 212));
  g.m_pRed = nullptr;
  g.m_pGreen = lut.Green();
  g.m_pBlue = lut.Blue();
  g.m_bMonochrome = 0;
  g.Invalidate();
  EXPECT_TRUE(test::MatchesGolden(g.Render(), "lut_graph_wnd"));
  g.UseBlackBackground();
  g.m_bMonochrome = 1;
  g.Invalidate();
  EXPECT_EQ(g.Render().GetColor(80, 50), RGB(255, 255, 255));
}

struct PsdFixture : ::testing::Test {
  void SetUp() override { Profile::SetProfileRootForTests(test::ScratchDir("psd_export_profile")); }
  void TearDown() override { Profile::SetProfileRootForTests({}); }
};

TEST_F(PsdFixture, ChoiceIsReadOpenedAdjustedAndWrittenOnOkOnly) {
  Profile profile("psd-export-test");
  {
    CPSDExportDlg d(nullptr, profile);
    EXPECT_EQ(d.m_nPSDType, 2);  // the default
    d.m_nDisableOption = 2;      // HDR data is not available: the input image takes its place
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    Pump();
    EXPECT_EQ(d.m_nPSDType, 1);
    EXPECT_FALSE(d.GetControl(CPSDExportDlg::kHdr)->IsWindowEnabled());
    EXPECT_TRUE(d.GetControl(CPSDExportDlg::kOriginal)->IsWindowEnabled());
    // Both headings are bars across their section, the text on them.
    for (int id : {int(CPSDExportDlg::kSingleHeading), int(CPSDExportDlg::kMultiHeading)}) {
      auto* head = dynamic_cast<ui::CHeadStatic*>(d.GetControl(id));
      ASSERT_NE(head, nullptr) << id;
      EXPECT_EQ(head->Render().GetColor(1, 1), head->BarColor()) << id;
    }
    EXPECT_TRUE(test::WindowMatchesGolden(d, "psd_export_dlg"));
    guitest::ClickControl(d, CPSDExportDlg::kSimple);
    Pump();
    guitest::ClickControl(d, IDCANCEL);
    Pump();
    EXPECT_EQ(profile.GetProfileInt("Settings", "PSDType", -1), -1);  // Cancel writes nothing
  }
  {
    CPSDExportDlg d(nullptr, profile);
    d.m_nDisableOption = 1;
    d.m_nPSDType = 1;
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    EXPECT_EQ(d.m_nPSDType, 2);
    EXPECT_FALSE(d.GetControl(CPSDExportDlg::kOriginal)->IsWindowEnabled());
    guitest::ClickControl(d, CPSDExportDlg::kSimple);
    Pump();
    guitest::ClickControl(d, IDOK);
    Pump();
    EXPECT_EQ(d.m_nPSDType, 0);
    EXPECT_EQ(profile.GetProfileInt("Settings", "PSDType", -1), 0);
  }
  CPSDExportDlg again(nullptr, profile);
  EXPECT_EQ(again.m_nPSDType, 0);
}

struct BrightFixture : ::testing::Test {
  Host host{{80, 60}};
  Preview preview;
  std::vector<uint8_t> source, working;
  void SetUp() override {
    ASSERT_TRUE(preview.Create(&host, Rect(0, 0, 80, 60), 5));
    ASSERT_TRUE(guitest::ShowAndWait(host));
    source.resize(8 * 8 * 4);
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i % 4 == 3 ? 255 : 100 + (i % 64));
    working = source;
  }
  void Wire(CBrightContDlg& d, bool with_source = true) {
    d.m_pPreview = &preview;
    d.m_pWorking = working.data();
    d.m_pSource = with_source ? source.data() : nullptr;
    d.m_nWidth = 8;
    d.m_nHeight = 8;
  }
};

TEST_F(BrightFixture, OpensAtTheValuesPreviewsAndResets) {
  CBrightContDlg d(nullptr);
  Wire(d);
  d.m_nBrightness = 20;
  d.m_nContrast = -5;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  EXPECT_EQ(d.GetSliderPos(CBrightContDlg::kBrightSlider), 147);
  EXPECT_EQ(d.GetSliderPos(CBrightContDlg::kContSlider), 122);
  EXPECT_EQ(d.GetControlText(CBrightContDlg::kBrightEdit), "20");
  EXPECT_EQ(d.GetControlText(CBrightContDlg::kContEdit), "-5");
  EXPECT_NE(working, source);  // the preview shows the setting at once
  EXPECT_TRUE(test::WindowMatchesGolden(d, "bright_cont_dlg"));
  // A click near the right end of the brightness slider brightens further.
  Window* s = d.GetControl(CBrightContDlg::kBrightSlider);
  ASSERT_NE(s, nullptr);
  const Rect rc = s->GetClientRect();
  guitest::MouseClick(*s, Point(rc.right - 4, rc.Height() / 2));
  Pump(60);
  EXPECT_GT(d.m_nBrightness, 20);
  EXPECT_EQ(d.GetControlText(CBrightContDlg::kBrightEdit), std::to_string(d.m_nBrightness));
  const std::vector<uint8_t> brighter = working;
  EXPECT_GT(brighter[0], source[0]);
  guitest::ClickControl(d, CBrightContDlg::kReset);
  Pump();
  EXPECT_EQ(d.m_nBrightness, 0);
  EXPECT_EQ(d.m_nContrast, 0);
  EXPECT_EQ(d.GetSliderPos(CBrightContDlg::kBrightSlider), 127);
  EXPECT_EQ(working, source);  // brightness and contrast 0: the source unchanged
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.m_nBrightness, 0);
}

TEST_F(BrightFixture, WithoutASourceNothingIsRenderedAndANonNumberRefusesOk) {
  CBrightContDlg d(nullptr);
  Wire(d, false);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  Pump();
  const int before = preview.paints;
  d.SetSliderPos(CBrightContDlg::kContSlider, 200);
  Window* s = d.GetControl(CBrightContDlg::kContSlider);
  guitest::MouseClick(*s, Point(s->GetClientRect().right - 4, s->GetClientRect().Height() / 2));
  Pump(60);
  EXPECT_GT(d.m_nContrast, 0);  // the value follows the slider
  EXPECT_EQ(working, source);   // no pixel changes
  EXPECT_EQ(preview.paints, before);
  // Text that is not an integer keeps the dialog open, with a message.
  std::string told;
  MessageBoxHook old = SetMessageBoxHook([&](Window*, const std::string& text, const std::string&, unsigned) {
    told = text;
    return IDOK;
  });
  d.SetControlText(CBrightContDlg::kBrightEdit, "abc");
  guitest::ClickControl(d, IDOK);
  Pump();
  SetMessageBoxHook(old);
  EXPECT_FALSE(told.empty());
  EXPECT_TRUE(d.IsWindowVisible());
  d.DestroyWindow();
}

}  // namespace
