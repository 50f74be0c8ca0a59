// The square-crop navigator: thumbnail size, frame and crop sides, dragging
// the image under the frame and the notifications sent.
#include <gtest/gtest.h>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/icon_pan_wnd.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {
Bitmap Picture(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int r = x * 255 / std::max(1, w - 1), g = y * 255 / std::max(1, h - 1);
      const bool dot = ((x / 20) + (y / 20)) % 2 == 0;
      b.SetPixel(x, y, 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | (dot ? 200u : 60u));
    }
  return b;
}
struct PanFixture : ::testing::Test {
  Host host{{220, 140}};
  Window placeholder;
  CIconPanWnd pan;
  void SetUp() override {
    placeholder.Create(&host, Rect(10, 10, 210, 110), 1300);  // 200 x 100
    ASSERT_TRUE(pan.CreateOverControl(&host, &placeholder));
    EXPECT_EQ(pan.GetDlgCtrlID(), CIconPanWnd::kId);
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  void Drag(Point from, Point to) {
    guitest::MousePress(host, {10 + from.x, 10 + from.y});
    guitest::MouseMove(host, {10 + to.x, 10 + to.y}, MK_LBUTTON);
    guitest::MouseRelease(host, {10 + to.x, 10 + to.y});
    uitest::Pump();
  }
};
}  // namespace

TEST_F(PanFixture, ThumbnailFrameAndZoomLimits) {
  const Bitmap big = Picture(4000, 2000);
  pan.SetImage(&big);
  EXPECT_EQ(pan.GetImageWidth(), 4000);
  EXPECT_EQ(pan.GetImageHeight(), 2000);
  EXPECT_EQ(pan.GetThumbnail().Width(), 800);
  EXPECT_EQ(pan.GetThumbnail().Height(), 400);
  EXPECT_EQ(pan.FrameSide(), 62);
  EXPECT_EQ(pan.CropSide(), 1100);
  pan.SetZoom(5.0);
  EXPECT_DOUBLE_EQ(pan.m_dZoom, 1.0);
  pan.SetZoom(0);
  EXPECT_DOUBLE_EQ(pan.m_dZoom, 0.01);
  pan.SetPanPosition(-1, 3);
  EXPECT_DOUBLE_EQ(pan.m_dPanX, 0.0);
  EXPECT_DOUBLE_EQ(pan.m_dPanY, 1.0);
  pan.SetImage(nullptr);
  EXPECT_EQ(pan.GetImageWidth(), 0);
  Window tiny;
  tiny.Create(&host, Rect(0, 0, 40, 10), 1301);
  CIconPanWnd small;
  ASSERT_TRUE(small.CreateOverControl(&host, &tiny));
  EXPECT_EQ(small.FrameSide(), 8);
}

TEST_F(PanFixture, DraggingMovesThePanAndSendsFiveThenEight) {
  const Bitmap wide = Picture(400, 200);
  pan.SetImage(&wide);
  pan.SetZoom(1.0);  // m = 200: only x can move
  Drag({100, 50}, {90, 30});
  // s = 62 / 200; pan x grows by 10 / (200 x 0.31).
  EXPECT_NEAR(pan.m_dPanX, 0.5 + 10 / (200 * 0.31), 1e-9);
  EXPECT_DOUBLE_EQ(pan.m_dPanY, 0.5);
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{SB_THUMBTRACK, SB_ENDSCROLL}));
  const Bitmap square = Picture(300, 300);
  pan.SetImage(&square);
  pan.SetPanPosition(0.5, 0.5);
  Drag({100, 50}, {60, 20});
  EXPECT_DOUBLE_EQ(pan.m_dPanX, 0.5);  // the crop covers the whole image
  EXPECT_DOUBLE_EQ(pan.m_dPanY, 0.5);
}

TEST_F(PanFixture, InactiveIgnoresClicksAndLooks) {
  const Bitmap pic = Picture(600, 400);
  pan.SetImage(&pic);
  pan.SetZoom(0.55);
  pan.SetPanPosition(0.3, 0.6);
  std::vector<Bitmap> looks{pan.Render()};
  pan.SetDisplayMode(false);
  Drag({100, 50}, {40, 40});
  EXPECT_FALSE(pan.IsDragging());
  EXPECT_DOUBLE_EQ(pan.m_dPanX, 0.3);
  EXPECT_TRUE(host.ScrollCodes().empty());
  looks.push_back(pan.Render());
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(looks, true), "icon_pan_wnd"));
}
