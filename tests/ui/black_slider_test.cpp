// The dark slider: geometry of clicks, posted notifications with positions,
// wheel and settle timer, keys that wrap, ticks, value names, bar mode, and
// the looks of every style and state.
#include <gtest/gtest.h>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_edit.h"
#include "ui/black_palette.h"
#include "ui/black_slider.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {

struct SliderFixture : ::testing::Test {
  Host host{{260, 80}};
  CBlackSlider s;
  void Make(int w, int h, int min, int max, int pos, int style = 0) {
    s.Create(&host, Rect(10, 10, 10 + w, 10 + h), 1020);
    s.SetRange(min, max, style);
    s.SetPos(pos);
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  void Click(int x, int y = 12) {
    guitest::MouseClick(host, {10 + x, 10 + y});
    uitest::Pump();
  }
};

}  // namespace

TEST_F(SliderFixture, ClicksMapToPositionsAndPostChangeAndEnd) {
  Make(200, 22, 0, 100, 50);
  struct {
    int x, want;
  } cases[] = {{100, 51}, {10, 1}, {8, 0}, {199, 100}};
  for (auto c : cases) {
    host.Clear();
    Click(c.x);
    EXPECT_EQ(s.GetPos(), c.want) << "x " << c.x;
    ASSERT_GE(host.notes.size(), 2u) << "x " << c.x;
    EXPECT_EQ(host.notes[0].id_or_code, TB_THUMBTRACK);
    EXPECT_EQ(host.notes[0].code_or_pos, c.want);
    EXPECT_EQ(host.notes.back().id_or_code, TB_ENDTRACK);
    EXPECT_EQ(host.notes.back().sender, &s);
  }
  // A click at the far end when already at max still counts as a change
  // (the mapping gives max + 1 at the press and again at the release).
  host.Clear();
  Click(199);
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{TB_THUMBTRACK, TB_THUMBTRACK, TB_ENDTRACK}));
  EXPECT_EQ(s.GetPos(), 100);
}

TEST_F(SliderFixture, PlainThumbAtTheFormulaPlace) {
  Make(200, 22, 0, 100, 50);
  Bitmap b = s.Render();
  // Thumb from x = 90 to 110, rows 7..17; its corner pixels stay background.
  EXPECT_EQ(b.GetColor(95, 8), RGB(200, 205, 210));
  EXPECT_EQ(b.GetColor(90, 12), RGB(28, 25, 25));
  EXPECT_EQ(b.GetColor(90, 7), kBack);
  EXPECT_EQ(b.GetColor(50, 12), kActive);      // fill left of the thumb
  EXPECT_EQ(b.GetColor(150, 12), kLine);       // track right of it
}

TEST_F(SliderFixture, DragPostsChangesThenEnd) {
  Make(200, 22, 0, 100, 0);
  guitest::MousePress(host, {10 + 15, 22});
  guitest::MouseMove(host, {10 + 60, 22}, MK_LBUTTON);
  guitest::MouseMove(host, {10 + 120, 22}, MK_LBUTTON);
  guitest::MouseRelease(host, {10 + 120, 22});
  uitest::Pump();
  const auto codes = host.ScrollCodes();
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.back(), TB_ENDTRACK);
  EXPECT_EQ(host.notes[host.notes.size() - 2].code_or_pos, s.GetPos());
  EXPECT_EQ(s.GetPos(), int(float(120 - 10) / (181.0f / 101.0f)) + 1);
}

TEST_F(SliderFixture, WheelStepsAndSettlesWithOneEnd) {
  Make(200, 22, 0, 100, 0);
  const Point over = host.ClientToScreen(Point(60, 20));
  guitest::Wheel(host, {60, 20}, 120);  // away from the user: down, clamped at 0
  uitest::Pump();
  EXPECT_EQ(s.GetPos(), 0);
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{TB_THUMBTRACK}));
  guitest::Wheel(host, {60, 20}, -120);
  guitest::Wheel(host, {60, 20}, -120);
  uitest::Pump();
  EXPECT_EQ(s.GetPos(), 2);
  EXPECT_GT(s.GetSettleCount() + (s.HasTimer(0) ? 1 : 0), 0);
  ASSERT_TRUE(uitest::PumpUntil([&] { return host.ScrollCodes().back() == TB_ENDTRACK; }));
  int ends = 0;
  for (int c : host.ScrollCodes()) ends += c == TB_ENDTRACK;
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(s.HasTimer(0));
  // Routed turns: a point outside the slider is not taken.
  EXPECT_FALSE(s.StepByWheel(0, 120, Point(over.x + 500, over.y)));
  EXPECT_TRUE(s.StepByWheel(0, 0, over));
}

TEST_F(SliderFixture, KeysStepWrapAndEnd) {
  Make(200, 22, 0, 10, 0);
  s.SetFocus();
  guitest::KeyClick(s, vk::kLeft);
  uitest::Pump();
  EXPECT_EQ(s.GetPos(), 10);  // wrapped to the maximum
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{TB_LINEUP, TB_ENDTRACK}));
  host.Clear();
  s.SetPageSize(4);
  guitest::KeyClick(s, vk::kNext);
  uitest::Pump();
  EXPECT_EQ(s.GetPos(), 3);  // 14 wraps past the minimum
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{TB_PAGEDOWN, TB_ENDTRACK}));
  host.Clear();
  guitest::KeyClick(s, vk::kHome);
  uitest::Pump();
  EXPECT_EQ(s.GetPos(), 3);
  EXPECT_TRUE(host.ScrollCodes().empty());
  // The disabled look ignores every input.
  s.SetEnabled(false);
  guitest::KeyClick(s, vk::kRight);
  Click(150);
  uitest::Pump();
  EXPECT_EQ(s.GetPos(), 3);
  EXPECT_TRUE(host.ScrollCodes().empty());
}

TEST(BlackSliderTicks, StoredFormDecodes) {
  CBlackSlider s;
  s.AddTick(-5, true);
  s.AddTick(0, true);
  s.AddTick(7, false);
  EXPECT_EQ(s.GetStoredTick(0), -10005);
  EXPECT_EQ(s.GetStoredTick(1), 10000);
  bool marked;
  EXPECT_EQ(CBlackSlider::DecodeTick(-10005, &marked), -5);
  EXPECT_TRUE(marked);
  EXPECT_EQ(CBlackSlider::DecodeTick(10000, &marked), 0);
  EXPECT_TRUE(marked);
  EXPECT_EQ(CBlackSlider::DecodeTick(7, &marked), 7);
  EXPECT_FALSE(marked);
  s.ClearTicks();
  EXPECT_EQ(s.GetTickCount(), 0);
}

TEST_F(SliderFixture, ClickOnATickSnapsToIt) {
  Make(200, 22, 0, 100, 0);
  s.AddTick(40, false);
  const int x = int(181.0f / 100.0f * 40.0f);
  Click(x + 9, 2);
  EXPECT_EQ(s.GetPos(), 40);
  EXPECT_EQ(host.ScrollCodes().front(), TB_THUMBTRACK);
  // In the tick row away from ticks nothing moves, but the release ends.
  host.Clear();
  Click(150, 2);
  EXPECT_EQ(s.GetPos(), 40);
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{TB_ENDTRACK}));
}

TEST_F(SliderFixture, ValueNamesStepOnTheBoxesAndSettle) {
  Make(120, 18, 0, 0, 0, CBlackSlider::kValueName);
  s.AddValueName("Non Stop");
  s.AddValueName("Pause");
  s.AddValueName("Stop");
  EXPECT_EQ(s.GetRangeMax(), 2);
  s.SetPos(2);
  Click(115, 9);  // right box: wraps to the first name
  EXPECT_EQ(s.GetPos(), 0);
  EXPECT_TRUE(host.ScrollCodes().empty());  // the end follows once settled
  Click(115, 9);
  Click(115, 9);
  EXPECT_EQ(s.GetPos(), 2);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !host.ScrollCodes().empty(); }));
  uitest::Pump(100);
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{TB_ENDTRACK}));
  host.Clear();
  Click(2, 9);  // left box
  EXPECT_EQ(s.GetPos(), 1);
}

TEST_F(SliderFixture, BarModeDragsRelatively) {
  Make(99, 26, 0, 255, 100);
  s.SetBarMode(true, false, 1.0f);
  guitest::MousePress(host, {10 + 40, 20});
  uitest::Pump();
  EXPECT_EQ(s.GetPos(), 100);  // the press alone does not move
  guitest::MouseMove(host, {10 + 50, 20}, MK_LBUTTON);
  EXPECT_EQ(s.GetPos(), 125);
  guitest::MouseRelease(host, {10 + 50, 20});
  uitest::Pump();
  EXPECT_EQ(host.ScrollCodes().back(), TB_ENDTRACK);
}

TEST_F(SliderFixture, LinkedEditFollowsAndSetsThePosition) {
  Make(200, 22, 0, 255, 0);
  CBlackEdit e;
  e.Create(&host, Rect(10, 40, 80, 60), 1021);
  s.LinkEdit(&e, 1.0, 127);
  e.LinkToSlider(&s, 1.0, 127);
  s.SetPos(200);
  EXPECT_EQ(e.GetWindowText(), "73");
  host.Clear();
  e.GetTextField()->SetFocus();
  e.GetTextField()->SetWindowText("");
  guitest::TypeText(*e.GetTextField(), "-27");
  uitest::Pump();
  EXPECT_EQ(s.GetPos(), 100);
  EXPECT_EQ(host.ScrollCodes().back(), TB_ENDTRACK);
}

TEST(BlackSliderLooks, StylesAndStatesMatchGolden) {
  std::vector<Bitmap> parts;
  auto render = [&](auto setup, Size size) {
    Host host({size.cx + 8, size.cy + 8});
    CBlackSlider s;
    s.Create(&host, Rect(4, 4, 4 + size.cx, 4 + size.cy), 1030);
    setup(s, host);
    EXPECT_TRUE(guitest::ShowAndWait(host));
    uitest::Pump(10);
    parts.push_back(s.Render());
  };
  render([](CBlackSlider& s, Host&) { s.SetRange(0, 100, 0); s.SetPos(30); }, {200, 22});
  render([](CBlackSlider& s, Host&) { s.SetRange(0, 100, 0); s.SetPos(30); s.SetEnabled(false); }, {200, 22});
  render([](CBlackSlider& s, Host&) {
    s.SetRange(0, 100, 0); s.SetPos(70);
    s.AddTick(25, false); s.AddTick(50, true); s.AddTick(75, false);
  }, {200, 22});
  render([](CBlackSlider& s, Host&) { s.SetRange(-100, 100, 0); s.SetPos(-40); }, {200, 22});
  render([](CBlackSlider& s, Host&) { s.SetRange(-100, 100, 0); s.SetPos(60); }, {200, 22});
  render([](CBlackSlider& s, Host&) { s.SetRange(0, 10, 2); s.SetPos(6); s.AddTick(0, false); s.AddTick(10, true); }, {200, 24});
  render([](CBlackSlider& s, Host&) { s.SetRange(0, 10, 2); s.SetPos(4); s.m_bCurrentStepOnly = 1; }, {200, 24});
  render([](CBlackSlider& s, Host&) { s.SetRange(0, 10, 2); s.SetPos(6); s.SetEnabled(false); }, {200, 24});
  render([](CBlackSlider& s, Host&) {
    s.SetRange(0, 0, 3); s.AddValueName("Non Stop"); s.AddValueName("Pause"); s.AddValueName("Stop"); s.SetPos(1);
  }, {120, 18});
  render([](CBlackSlider& s, Host&) {
    s.SetRange(0, 0, 3); s.AddValueName("Non Stop"); s.AddValueName("Pause"); s.SetPos(0); s.SetEnabled(false);
  }, {120, 18});
  render([](CBlackSlider& s, Host&) { s.SetRange(0, 255, 0); s.SetPos(128); s.SetBarMode(true, false, 1.0f); }, {200, 26});
  render([](CBlackSlider& s, Host&) {
    s.SetRange(0, 255, 0); s.SetPos(64); s.SetBarMode(true, false, 1.0f); s.m_strLabel = "Frame";
  }, {200, 32});
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(parts, true), "black_slider_styles"));
}
