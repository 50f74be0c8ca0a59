// The relative brush size window (dragging the level, the caption while
// dragging, Auto) and the brush preview (bars written into the brush, the
// tip navigator).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/brush_size_wnd.h"

using namespace wyl;
using namespace wyl::ui;

TEST(BrushHWnd, CaptionsAndDrag) {
  EXPECT_EQ(RelativeSizeCaption(0), "Relative Brush Size 100%");
  EXPECT_EQ(RelativeSizeCaption(128), "Relative Brush Size 49%");
  EXPECT_EQ(RelativeSizeCaption(255), "Relative Brush Size 0%");

  uitest::Host host({260, 80});
  CBrushHWnd w;
  w.m_strProgramFolder = std::filesystem::temp_directory_path() / "wyl_no_program_folder";
  ASSERT_TRUE(w.CreateOver(&host, Rect(10, 10, 250, 70)));
  EXPECT_FALSE(w.HasStrip());
  w.SelectCell(2, "Round", true);
  w.m_bAutoShown = 1;
  ASSERT_TRUE(guitest::ShowAndWait(host));
  w.RedrawWindow();
  const Rect bar = w.BarRect();
  ASSERT_FALSE(bar.IsRectEmpty());
  const Point a(10 + bar.left + 100, 10 + bar.top + 3);
  guitest::MousePress(host, a);
  guitest::MouseMove(host, {a.x + 30, a.y}, MK_LBUTTON);
  const int expect = 128 + int(256.0 / (240 + 1) * 30);
  EXPECT_EQ(w.GetSizeLevel(), expect);
  EXPECT_EQ(w.GetCaption(), RelativeSizeCaption(expect));
  guitest::MouseMove(host, {a.x + 1000, a.y}, MK_LBUTTON);
  EXPECT_EQ(w.GetSizeLevel(), 255);
  Bitmap dragging = w.Render();
  guitest::MouseRelease(host, {a.x + 1000, a.y});
  uitest::Pump();
  EXPECT_EQ(w.GetCaption(), "Round");
  auto codes = host.ScrollCodes();
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes.back(), 8);
  EXPECT_EQ(host.Last()->code_or_pos, 255);
  host.Clear();
  const Rect ar = w.AutoRect();
  guitest::MouseClick(host, {10 + ar.left + 3, 10 + ar.top + 3});
  uitest::Pump();
  EXPECT_EQ(w.m_bAutoPressed, 1);
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{5}));
  w.SetGraphActive(1);
  w.m_bAutoShown = 0;
  w.RedrawWindow();
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({dragging, w.Render()}, true), "brush_size_wnd"));
}

namespace {

struct FakeBrush : BrushPreviewTarget {
  int size = 0, strength = 0, tips = 3, tip = -1, prepared = 0;
  double softness = 0;
  void SetSize(int s) override { size = s; }
  void SetSoftness(double s) override { softness = s; }
  void SetStrength(int s) override { strength = s; }
  void PrepareTip(int) override { ++prepared; }
  int GetTipCount() const override { return tips; }
  int GetSelectedTip() const override { return tip; }
  void SelectTip(int t) override { tip = t; }
};

}  // namespace

TEST(BrushPreview, BarsWriteTheBrushAndTheNavigatorSteps) {
  uitest::Host host({200, 260});
  CBrushPreview p;
  FakeBrush brush;
  p.m_pBrush = &brush;
  p.m_bars[0].value = 120;
  p.m_bars[1].value = 90;
  ASSERT_TRUE(p.CreateOver(Rect(10, 10, 190, 250), &host));
  p.ApplyToBrush();
  EXPECT_EQ(brush.size, 60);
  EXPECT_DOUBLE_EQ(brush.softness, 30.0);
  EXPECT_EQ(brush.strength, 255);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  p.RedrawWindow();
  // Drag the size bar past its end: held at 255.
  const Rect b0 = p.m_bars[0].rect;
  guitest::MousePress(host, {10 + b0.left + 20, 10 + b0.top + 5});
  guitest::MouseMove(host, {10 + b0.left + 900, 10 + b0.top + 5}, MK_LBUTTON);
  guitest::MouseRelease(host, {10 + b0.left + 900, 10 + b0.top + 5});
  EXPECT_EQ(p.m_bars[0].value, 255);
  EXPECT_EQ(brush.size, 127);
  auto click = [&](int k) {
    const Rect r = p.m_rcNav[k];
    guitest::MouseClick(host, {10 + r.left + 3, 10 + r.top + 3});
  };
  click(0);  // "<<" on the round tip: the last tip
  EXPECT_EQ(brush.tip, 2);
  click(1);  // ">>" on the last tip: the round tip
  EXPECT_EQ(brush.tip, -1);
  click(2);  // the middle: from the round tip to the remembered one (0 at first)
  EXPECT_EQ(brush.tip, 0);
  click(1);
  click(2);  // remembers tip 1 and goes round
  EXPECT_EQ(brush.tip, -1);
  click(2);
  EXPECT_EQ(brush.tip, 1);
  EXPECT_TRUE(test::WindowMatchesGolden(p, "brush_preview"));
  brush.tips = 0;
  p.RedrawWindow();
  EXPECT_TRUE(p.m_rcNav[0].IsRectEmpty());
}

TEST(BrushPreview, DrawsThePreparedTipCentredWithItsScale) {
  struct TipBrush : FakeBrush {
    CQuickBitmap tip;
    double scale = 0.5;
    const CQuickBitmap* GetPreviewBitmap() const override { return &tip; }
    double GetPreviewScale() const override { return scale; }
  } brush;
  brush.tips = 0;
  brush.tip.Create(20, 20);
  for (int k = 0; k < 400; ++k) {
    uint8_t* q = brush.tip.GetData() + k * 4;
    q[0] = 10, q[1] = 200, q[2] = 30, q[3] = 255;  // blue, green, red
  }
  uitest::Host host({140, 240});
  CBrushPreview p;
  p.m_pBrush = &brush;
  ASSERT_TRUE(p.CreateOver(Rect(0, 0, 140, 240), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  p.RedrawWindow();
  const Bitmap shot = p.Render();
  const Rect box = p.m_rcPrev;
  const uint32_t c = shot.GetPixel((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  EXPECT_EQ(c & 0xFFFFFF, 0x1EC80Au);  // 0xRRGGBB
  EXPECT_TRUE(test::MatchesGolden(shot, "brush_preview_tip"));
}
