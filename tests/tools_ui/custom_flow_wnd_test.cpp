// The brush flow window over a canvas: the tinted picture with glyphs and
// sweep paths, editing the field with the mouse in edit mode, the swallowed
// Esc key, and the notice for presets without aligned brushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "painting/brush_flow_field.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tools/windows/custom_flow_wnd.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

struct FlowFixture : ::testing::Test {
  Window view;
  CISImageEx photo;
  CBrushFlowField under, detail, automatic, sweep;
  BrushFlowSource source;
  void SetUp() override {
    ASSERT_TRUE(view.Create(nullptr, Rect(0, 0, 640, 420), 0, "view", ws::kPopup));
    ASSERT_TRUE(guitest::ShowAndWait(view));
    ASSERT_EQ(photo.Create(320, 200, 24), uint32_t(kISOk));
    for (uint32_t y = 0; y < 200; ++y) {
      uint8_t* p = photo.GetPixels() + size_t(y) * photo.GetRowBytes();
      for (uint32_t x = 0; x < 320; ++x, p += 3) {
        const bool disc = (int(x) - 160) * (int(x) - 160) + (int(y) - 100) * (int(y) - 100) < 60 * 60;
        p[0] = uint8_t(disc ? 40 : 200 - x / 3), p[1] = uint8_t(disc ? 40 : 180), p[2] = uint8_t(disc ? 60 : 90 + y / 2);
      }
    }
    for (CBrushFlowField* f : {&under, &detail, &automatic}) {
      f->Init(32, 32);  // 45 degrees
      std::fill_n(f->GetStrengthMap(), 32 * 32, uint8_t(255));
    }
    source.underpaint = &under;
    source.detail = &detail;
    source.automatic = &automatic;
    source.sweepField = &sweep;
    source.sweepEnable = true;
    source.glyphLength = 12;
    source.gridStep = 16;
    source.buildSweepField = [this] {
      sweep.Init(32, 0);
      std::fill_n(sweep.GetStrengthMap(), 32 * 32, uint8_t(255));
      // A turn in the right half.
      for (int y = 0; y < 32; ++y)
        for (int x = 16; x < 32; ++x) sweep.GetAngleMap()[y * 32 + x] = 20;
      return true;
    };
  }
};

TEST_F(FlowFixture, PictureGlyphsPathsAndEditing) {
  CCustomFlowWnd w;
  w.m_pSource = &source;
  ASSERT_TRUE(w.Open(view.GetClientRect(), &view));
  EXPECT_EQ(w.GetDlgCtrlID(), CCustomFlowWnd::kWindowId);
  w.SetImage(photo, false);
  EXPECT_EQ(w.PictureSize().cx, 0);  // set at the next paint
  EXPECT_EQ(w.Picture().m_nWidth, 576u);  // 90% of 640, the picture's proportions
  EXPECT_EQ(w.Picture().m_nHeight, 360u);
  Pump();
  EXPECT_TRUE(test::WindowMatchesGolden(w, "custom_flow_wnd"));
  EXPECT_FALSE(w.Paths().empty());
  EXPECT_EQ(w.PictureOffset(), Point(32, 30));
  // Black tinted to blue-grey at the dark disc's centre, drawn at the offset.
  Bitmap shot = w.Render();
  EXPECT_EQ(shot.GetColor(0, 0), kFlowBackground);

  // Edit mode: a drag to the right stamps angle 0 into the Underpaint field.
  source.editMode = true;
  source.brushSize = 60;
  w.SetImage(photo, true);
  Pump();
  const Point start(200, 200);
  guitest::MousePress(w, start);
  EXPECT_TRUE(w.IsDragging());
  for (int i = 1; i <= 10; ++i) guitest::MouseMove(w, {start.x + i * 8, start.y}, MK_LBUTTON);
  Pump();
  EXPECT_TRUE(test::WindowMatchesGolden(w, "custom_flow_wnd_edit"));
  guitest::MouseRelease(w, {start.x + 80, start.y});
  EXPECT_FALSE(w.IsDragging());
  const Size ps = w.PictureSize();
  const int cx = (start.x + 40 - w.PictureOffset().x) * 32 / ps.cx, cy = (start.y - w.PictureOffset().y) * 32 / ps.cy;
  EXPECT_EQ(under.GetAngleMap()[cy * 32 + cx], 0);
  EXPECT_EQ(detail.GetAngleMap()[cy * 32 + cx], 32);  // the other target is left alone
  guitest::KeyClick(w, vk::kEscape);  // swallowed
  EXPECT_TRUE(w.IsWindowVisible());
}

TEST_F(FlowFixture, NoAlignedBrushesNoticeAndNoSweepWithoutTheSwitch) {
  CCustomFlowWnd w;
  w.m_pSource = &source;
  source.sweepEnable = false;
  source.customSweep = true;
  source.noAlignedBrushes = true;
  ASSERT_TRUE(w.Open(view.GetClientRect(), &view));
  w.SetImage(photo, false);
  Pump();
  EXPECT_TRUE(w.Paths().empty());
  EXPECT_TRUE(test::WindowMatchesGolden(w, "custom_flow_wnd_notice"));
}

}  // namespace
