// The small custom windows of the kit: blinking text, busy animation, the
// dot-matrix renderer and the LCD display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <vector>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/animated_timer_wnd.h"
#include "ui/black_blink_text.h"
#include "ui/black_palette.h"
#include "ui/black_scroll_bar.h"
#include "ui/c1602lcd_disp.h"
#include "ui/dot_matrix_text.h"
#include "ui/kit_window.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

TEST(BlackBlinkText, LitAtOnceThenAlternatesAndReturnsToStatic) {
  Host host({200, 40});
  Window placeholder;
  placeholder.Create(&host, Rect(10, 10, 190, 30), 1060);
  CBlackBlinkText t;
  t.SetBlinking(true);  // no window yet: nothing
  EXPECT_FALSE(t.IsBlinking());
  ASSERT_TRUE(t.CreateOverControl(&host, &placeholder));
  EXPECT_EQ(t.GetDlgCtrlID(), kKitWindowId);
  EXPECT_FALSE(placeholder.IsWindowVisible());
  ASSERT_TRUE(guitest::ShowAndWait(host));
  t.SetStaticText("Auto Blending Settings");
  t.SetBlinkText("Adjust Settings");
  EXPECT_EQ(t.Render().GetColor(2, 2), RGB(45, 45, 48));
  std::vector<Bitmap> looks{t.Render()};
  t.SetBlinking(true);
  EXPECT_TRUE(t.IsLitPhase());
  EXPECT_EQ(t.Render().GetColor(2, 2), kActive);
  looks.push_back(t.Render());
  ASSERT_TRUE(uitest::PumpUntil([&] { return !t.IsLitPhase(); }));
  EXPECT_EQ(t.Render().GetColor(2, 2), kBack);
  t.SetBlinking(false);
  EXPECT_FALSE(t.HasTimer(0));
  EXPECT_EQ(t.Render().GetColor(2, 2), RGB(45, 45, 48));
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(looks, true), "black_blink_text"));
}

TEST(AnimatedTimerWnd, StartsFullAndSettlesPulsesOnlyWhileRunning) {
  Host host({80, 40});
  CAnimatedTimerWnd a;
  ASSERT_TRUE(a.Create(&host, Rect(10, 10, 70, 26), 1));
  a.m_crBackground = kBack;
  a.Pulse();  // stopped: nothing
  EXPECT_DOUBLE_EQ(a.GetAmplitude(), 0.5);
  a.Start();
  EXPECT_TRUE(a.HasTimer(1));
  EXPECT_DOUBLE_EQ(a.GetAmplitude(), 1.0);
  for (int i = 0; i < 8; ++i) a.Render();
  EXPECT_NEAR(a.GetAmplitude(), 0.4, 1e-9);
  EXPECT_DOUBLE_EQ(a.GetPhase(), 8 * 0.25);
  a.Pulse();
  EXPECT_DOUBLE_EQ(a.GetAmplitude(), 1.0);
  Bitmap b = a.Render();  // the pulsed frame is in the highlight colour
  bool highlight = false;
  for (int x = 0; x < b.Width(); ++x) highlight |= b.GetColor(x, 8) == kActiveHot;
  EXPECT_TRUE(highlight);
  // In a 16-pixel window the half heights stay within 2..8 pixels: rows 0 and 15 stay clear.
  for (int i = 0; i < 20; ++i) {
    Bitmap f = a.Render();
    for (int x = 0; x < f.Width(); ++x) EXPECT_EQ(f.GetColor(x, 15), kBack);
  }
  a.Stop();
  EXPECT_FALSE(a.HasTimer(1));
}

TEST(DotMatrixText, MeasuresAndDrawsGlyphDots) {
  CDotMatrixText d;
  int w = 0, h = 0;
  d.MeasureText(16, 1, &w, &h);
  EXPECT_EQ(w, 352);
  EXPECT_EQ(h, 34);
  d.MeasureText(1, 1, &w, &h);
  std::vector<uint8_t> px(size_t(w) * h * 4, 7);
  d.DrawText(px.data(), w, h, 0, 0, "|");
  // '|' is the middle column of rows 0..6; the bottom row of cells is unlit.
  auto at = [&](int x, int y) { return RGB(px[(y * w + x) * 4 + 2], px[(y * w + x) * 4 + 1], px[(y * w + x) * 4]); };
  const int pitch = 4;
  EXPECT_EQ(at(2 * pitch, 7 * pitch), d.m_crLit);   // row 0, column 2
  EXPECT_EQ(at(0, 7 * pitch), d.m_crUnlit);         // row 0, column 0
  EXPECT_EQ(at(2 * pitch, 0), d.m_crUnlit);         // row 7
  EXPECT_EQ(at(3, 3), d.m_crBack);                  // the gap between dots
  EXPECT_EQ(px[3], 7);                              // the fourth byte is never touched
  // Control characters and high bytes leave the cell as background and unlit dots.
  std::vector<uint8_t> q(size_t(w) * h * 4, 0);
  d.DrawText(q.data(), w, h, 0, 0, "\x81");
  EXPECT_EQ(RGB(q[2], q[1], q[0]), d.m_crBack);
  EXPECT_EQ(CDotMatrixText::Glyph(0x5C)[0], 0x11);  // the yen sign
  EXPECT_EQ(CDotMatrixText::Glyph(0x1F), nullptr);
}

TEST(C1602lcdDisp, PadsThrottlesAndRendersTheLastOfABurst) {
  Host host({380, 60});
  C1602lcdDisp lcd;
  lcd.SetText("early");  // no window: only stored
  EXPECT_EQ(lcd.GetDisplayedText(), "early");
  ASSERT_TRUE(lcd.Create(Rect(5, 5, 375, 45), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::Pump(50);
  lcd.SetText("OK");
  EXPECT_EQ(lcd.GetDisplayedText(), "OK" + std::string(14, ' '));
  const int renders = lcd.GetRenderCount();
  lcd.SetText("second");
  lcd.SetText("third");  // replaces the pending text, one timer
  EXPECT_EQ(lcd.GetRenderCount(), renders);
  EXPECT_TRUE(lcd.HasTimer(C1602lcdDisp::kRenderTimer));
  ASSERT_TRUE(uitest::PumpUntil([&] { return !lcd.HasTimer(C1602lcdDisp::kRenderTimer); }));
  EXPECT_EQ(lcd.GetRenderCount(), renders + 1);
  EXPECT_EQ(lcd.GetDisplayedText(), "third" + std::string(11, ' '));
  uitest::Pump(50);
  lcd.SetText("A text of twenty chr");
  EXPECT_EQ(lcd.GetDisplayedText(), "A text of twenty");
  // The image keeps the text's aspect and fits the window less 5 pixels.
  EXPECT_EQ(lcd.GetDisplayImage().Width(), 365);
  EXPECT_EQ(lcd.GetDisplayImage().Height(), int(365 * (34.0 / 352.0)));
  C1602lcdDisp green;
  green.UseGreenPalette();
  green.SetColumns(20);
  ASSERT_TRUE(green.Create(Rect(5, 5, 375, 45), &host));
  uitest::Pump(40);
  green.SetText("Oil Paint Filter");
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({lcd.Render(), green.Render()}, true), "lcd_display"));
}

TEST(C1602lcdDisp, ScaledTextIsSharpenedUnlessSwitchedOff) {
  Host host({380, 60});
  C1602lcdDisp sharp, soft;
  soft.m_nSharpen = 0;
  EXPECT_EQ(sharp.m_nSharpen, 10);
  ASSERT_TRUE(sharp.Create(Rect(5, 5, 205, 45), &host));
  ASSERT_TRUE(soft.Create(Rect(5, 5, 205, 45), &host));
  sharp.SetText("Wylvora 88");
  soft.SetText("Wylvora 88");
  const Bitmap& a = sharp.GetDisplayImage();
  const Bitmap& b = soft.GetDisplayImage();
  ASSERT_EQ(a.GetSize(), b.GetSize());
  ASSERT_FALSE(a.IsEmpty());
  // Sharpening widens the contrast between neighbouring pixels.
  auto contrast = [](const Bitmap& m) {
    long sum = 0;
    for (int y = 0; y < m.Height(); ++y)
      for (int x = 1; x < m.Width(); ++x) sum += std::abs(int(GetGValue(m.GetColor(x, y))) - GetGValue(m.GetColor(x - 1, y)));
    return sum;
  };
  EXPECT_GT(contrast(a), contrast(b));
  // Every pixel stays opaque (the display has no alpha).
  EXPECT_EQ(a.GetPixel(a.Width() / 2, a.Height() / 2) >> 24, 255u);
}

TEST(BlackScrollBar, ScrollReportsMoveByLinesPagesOrToTheThumbWithinTheRange) {
  CBlackScrollBar bar;
  bar.SetScrollRange(0, 100, false);
  struct Case {
    int code, current, pos;
    std::optional<int> to;
  };
  for (const Case c : {Case{SB_LINEDOWN, 10, 0, 15}, Case{SB_LINEUP, 10, 0, 5}, Case{SB_PAGEDOWN, 10, 0, 30},
                       Case{SB_PAGEUP, 10, 0, 0}, Case{SB_PAGEDOWN, 95, 0, 100}, Case{SB_THUMBTRACK, 0, 42, 42},
                       Case{SB_THUMBPOSITION, 0, 400, 100}, Case{SB_ENDSCROLL, 10, 0, std::nullopt}})
    EXPECT_EQ(bar.ScrolledTo(c.code, c.current, c.pos), c.to) << c.code << " from " << c.current;
}
