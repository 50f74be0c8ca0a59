// The paint brush behind the brush preview control: the control's bars reach
// the brush's settings, the prepared preview is the brush's own, and the tip
// navigator steps through the brush's sampled tips.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tools/paint_brush_preview.h"
#include "ui/brush_size_wnd.h"

namespace wyl {
namespace {

bool SamePixels(const CQuickBitmap& a, const CDIBSection2& b) {
  return a.Width() == b.GetWidth() && a.Height() == b.GetHeight() &&
         std::memcmp(a.GetData(), b.GetBits(), size_t(a.Width()) * a.Height() * 4) == 0;
}

TEST(PaintBrushPreview, TheControlsBarsSetTheBrushAndItsPreviewIsShown) {
  CPaintBrush brush;
  CPaintBrushPreviewTarget target(brush);
  EXPECT_EQ(target.GetPreviewBitmap(), nullptr);  // nothing prepared yet
  ui::CBrushPreview control;
  control.m_pBrush = &target;
  control.m_bars[0].value = 60;   // size 30
  control.m_bars[1].value = 12;   // softness 4
  control.m_bars[2].value = 200;  // strength
  control.ApplyToBrush();
  EXPECT_EQ(brush.m_nSize, 30);
  EXPECT_DOUBLE_EQ(brush.m_dSoftness, 4.0);
  EXPECT_EQ(brush.m_nStrength, 200);
  const CQuickBitmap* shown = target.GetPreviewBitmap();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(SamePixels(*shown, brush.GetPreviewBitmap()));
  EXPECT_EQ(shown->Width(), brush.GetTipWidth());  // a small round tip is not shrunk
  EXPECT_DOUBLE_EQ(target.GetPreviewScale(), 1.0);
  const int firstWidth = shown->Width();
  // A larger size gives a larger preview, copied anew.
  control.m_bars[0].value = 120;
  control.ApplyToBrush();
  EXPECT_EQ(brush.m_nSize, 60);
  ASSERT_NE(target.GetPreviewBitmap(), nullptr);
  EXPECT_GT(target.GetPreviewBitmap()->Width(), firstWidth);
  EXPECT_TRUE(SamePixels(*target.GetPreviewBitmap(), brush.GetPreviewBitmap()));
}

TEST(PaintBrushPreview, SampledTipsAreCountedSelectedAndShrunkToTheBox) {
  CPaintBrush brush;
  CPaintBrushPreviewTarget target(brush);
  std::vector<uint8_t> big(300 * 200, 255), small(10 * 10, 128);
  brush.AddTip("big", 300, 200, big.data());
  brush.AddTip("small", 10, 10, small.data());
  EXPECT_EQ(target.GetTipCount(), 2);
  brush.m_nSize = 50;
  target.SelectTip(0);
  EXPECT_EQ(target.GetSelectedTip(), 0);
  target.PrepareTip(100);
  ASSERT_NE(target.GetPreviewBitmap(), nullptr);
  EXPECT_EQ(target.GetPreviewBitmap()->Width(), 100);
  EXPECT_DOUBLE_EQ(target.GetPreviewScale(), 3.0);
  EXPECT_TRUE(SamePixels(*target.GetPreviewBitmap(), brush.GetPreviewBitmap()));
  // Out of range changes nothing; -1 is the round tip.
  target.SelectTip(5);
  EXPECT_EQ(target.GetSelectedTip(), 0);
  target.SelectTip(-1);
  EXPECT_EQ(target.GetSelectedTip(), -1);
}

}  // namespace
}  // namespace wyl
