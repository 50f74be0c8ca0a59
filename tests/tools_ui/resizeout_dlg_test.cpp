// The bake/resize output dialog: the ratio lock on its timer, the size
// buttons, the example pictures of each choice, and the three ways it ends.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tools/windows/resizeout_dlg.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

// A 24-bit example picture of one colour with a darker frame.
void Example(CISImageEx& image, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  ASSERT_EQ(image.Create(uint32_t(w), uint32_t(h), 24), uint32_t(kISOk));
  uint8_t* p = image.GetPixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, p += 3) {
      const bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
      p[0] = uint8_t(edge ? r / 2 : r), p[1] = uint8_t(edge ? g / 2 : g), p[2] = uint8_t(edge ? b / 2 : b);
    }
}

struct ResizeoutFixture : ::testing::Test {
  CResizeoutDlg d{nullptr};
  void SetUp() override {
    d.m_Values.width = 1001;
    d.m_Values.height = 500;
    Example(d.m_ExampleA, 160, 100, 200, 60, 60);
    Example(d.m_ExampleB, 160, 100, 60, 160, 60);
    Example(d.m_ExampleC, 120, 120, 60, 60, 200);
    Example(d.m_ExampleD, 120, 120, 220, 200, 60);
  }
  // The colour at the centre of the preview's picture.
  static Colorref PreviewCentre(CResizeoutDlg& r) {
    const CQuickBitmap& b = r.m_Preview.GetImage();
    if (!b.IsValid()) return 0xFFFFFFFF;
    const uint8_t* p = b.GetData() + (size_t(b.Height() / 2) * b.Width() + b.Width() / 2) * 4;
    return RGB(p[2], p[1], p[0]);
  }
};

TEST_F(ResizeoutFixture, RatioLockButtonsExamplesAndOk) {
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& r = static_cast<CResizeoutDlg&>(dlg);
    Pump();
    EXPECT_EQ(r.GetControlText(CResizeoutDlg::kWidthEdit), "1001");
    EXPECT_EQ(r.GetControlText(CResizeoutDlg::kHeightEdit), "500");
    EXPECT_EQ(PreviewCentre(r), RGB(60, 160, 60));  // bake: the current output
    EXPECT_TRUE(test::WindowMatchesGolden(r, "resizeout_dlg"));
    guitest::ClickControl(r, CResizeoutDlg::kRemove);
    Pump();
    EXPECT_EQ(r.m_Values.type, 1);
    EXPECT_EQ(PreviewCentre(r), RGB(200, 60, 60));  // remove: the output without post-processing
    guitest::ClickControl(r, CResizeoutDlg::kArt);
    Pump();
    EXPECT_EQ(r.m_Values.method, 1);
    EXPECT_EQ(PreviewCentre(r), RGB(220, 200, 60));
    guitest::ClickControl(r, CResizeoutDlg::kFast);
    Pump();
    EXPECT_EQ(PreviewCentre(r), RGB(60, 60, 200));
    // A typed width above the limit: 25000 within a tick, the height follows.
    r.SetControlText(CResizeoutDlg::kWidthEdit, "30000");
    Pump(150);
    EXPECT_EQ(r.GetControlText(CResizeoutDlg::kWidthEdit), "25000");
    EXPECT_EQ(r.GetControlText(CResizeoutDlg::kHeightEdit), "12487");
    r.SetControlText(CResizeoutDlg::kHeightEdit, "250");
    Pump(150);
    EXPECT_EQ(r.GetControlText(CResizeoutDlg::kWidthEdit), "500");
    guitest::ClickControl(r, CResizeoutDlg::k150);
    Pump();
    EXPECT_EQ(r.GetControlText(CResizeoutDlg::kWidthEdit), "1501");
    EXPECT_EQ(r.GetControlText(CResizeoutDlg::kHeightEdit), "750");
    guitest::ClickControl(r, CResizeoutDlg::kReset);
    Pump();
    EXPECT_EQ(r.GetControlText(CResizeoutDlg::kWidthEdit), "1001");
    // OK right after typing takes the numbers as they stand.
    r.SetControlText(CResizeoutDlg::kWidthEdit, "40000");
    guitest::ClickControl(r, IDOK);
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_Values.result, ResizeOutValues::kResize);
  EXPECT_EQ(d.m_Values.width, 40000);
  EXPECT_EQ(d.m_Values.height, 500);
  EXPECT_EQ(d.m_Values.type, 1);
  EXPECT_EQ(d.m_Values.method, 0);
}

TEST_F(ResizeoutFixture, BackupButtonsEndWithOkAndCancelReturnsNothing) {
  struct Case {
    int button, code, result;
  };
  for (const Case c : {Case{CResizeoutDlg::kCreateBackup, IDOK, ResizeOutValues::kCreateBackup},
                       Case{CResizeoutDlg::kRestoreBackup, IDOK, ResizeOutValues::kRestoreBackup},
                       Case{IDCANCEL, IDCANCEL, ResizeOutValues::kNone}}) {
    CResizeoutDlg r(nullptr);
    r.m_Values.width = 800;
    r.m_Values.height = 600;
    guitest::DriveNextModalDialog([&](Dialog& dlg) {
      Pump();
      guitest::ClickControl(dlg, c.button);
    });
    EXPECT_EQ(r.DoModal(), c.code);
    EXPECT_EQ(r.m_Values.result, c.result);
    EXPECT_EQ(r.m_Values.width, 800);
  }
}

}  // namespace
