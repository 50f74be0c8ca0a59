// The dark button: its looks at every state and kind, radio groups, check
// state and the click notification, blinking.
#include <gtest/gtest.h>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_button.h"
#include "ui/black_palette.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {

struct Look {
  const char* caption;
  BlackButtonKind kind;
  uint32_t style;
  int scheme;
  const char* state;  // normal, hot, pressed, disabled, focused, checked, highlighted
  int raised = 0;
  int step = 0;
  int band = 0;
};

Bitmap RenderLook(const Look& l, Size size) {
  Host host({size.cx + 8, size.cy + 8});
  CBlackButton b(l.kind);
  b.Create(&host, Rect(4, 4, 4 + size.cx, 4 + size.cy), 1000, l.caption, ws::kChild | ws::kVisible | l.style);
  b.SetFont(Font{"Tahoma", -11});
  b.SetScheme(l.scheme);
  b.SetRaised(l.raised);
  b.SetStepNumber(l.step);
  b.SetBottomBand(l.band);
  EXPECT_TRUE(guitest::ShowAndWait(host));
  const std::string s = l.state;
  const Point mid(4 + size.cx / 2, 4 + size.cy / 2);
  // The first button would take the focus; losing it clears the hover look.
  if (s != "focused") host.SetFocus();
  if (s == "hot") {
    guitest::MouseMove(host, {1, 1});  // a move to the same place is no move
    guitest::MouseMove(host, mid);
  }
  if (s == "pressed") guitest::MousePress(host, mid);
  if (s == "disabled") b.EnableWindow(false);
  if (s == "focused") b.SetFocus();
  if (s == "checked") b.SetChecked(1);
  if (s == "highlighted") b.SetHighlighted(true);
  uitest::Pump(20);
  Bitmap out = b.Render();
  if (s == "pressed") guitest::MouseRelease(host, mid);
  return out;
}

}  // namespace

TEST(BlackButton, PushButtonLooksMatchGolden) {
  const Look looks[] = {
      {"Apply", BlackButtonKind::Push, 0, 0, "normal"},
      {"Apply", BlackButtonKind::Push, 0, 0, "hot"},
      {"Apply", BlackButtonKind::Push, 0, 0, "pressed"},
      {"Apply", BlackButtonKind::Push, 0, 0, "disabled"},
      {"Apply", BlackButtonKind::Push, 0, 0, "focused"},
      {"Cancel", BlackButtonKind::Push, 0, 1, "normal"},
      {"Cancel", BlackButtonKind::Push, 0, 1, "hot"},
      {"Start", BlackButtonKind::Push, 0, 2, "normal"},
      {"Raised", BlackButtonKind::Push, 0, 0, "normal", 1},
      {"Raised", BlackButtonKind::Push, 0, 0, "hot", 1},
      {"Load", BlackButtonKind::Push, 0, 0, "normal", 0, 3},
      {"%+", BlackButtonKind::Push, 0, 0, "normal"},
      {"%-", BlackButtonKind::Push, 0, 0, "normal"},
      {">", BlackButtonKind::Push, 0, 0, "normal"},
      {"http://More help", BlackButtonKind::Push, 0, 0, "normal"},
      {"http://More help", BlackButtonKind::Push, 0, 0, "hot"},
  };
  std::vector<Bitmap> parts;
  for (const Look& l : looks) parts.push_back(RenderLook(l, {96, 24}));
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(parts, true), "black_button_push"));
}

TEST(BlackButton, CheckAndRadioLooksMatchGolden) {
  const Look looks[] = {
      {"Keep colours", BlackButtonKind::CheckBox, 0, 0, "normal"},
      {"Keep colours", BlackButtonKind::CheckBox, 0, 0, "hot"},
      {"Keep colours", BlackButtonKind::CheckBox, 0, 0, "checked"},
      {"Keep colours", BlackButtonKind::CheckBox, 0, 0, "disabled"},
      {"Keep colours", BlackButtonKind::CheckBox, 0, 0, "focused"},
      {"In the band", BlackButtonKind::CheckBox, 0, 0, "disabled", 0, 0, 1},
      {"Tag", BlackButtonKind::CheckBox, ws::kPushLike, 0, "checked"},
      {"Tag", BlackButtonKind::CheckBox, ws::kPushLike, 0, "normal"},
      {"Round", BlackButtonKind::RadioButton, 0, 0, "normal"},
      {"Round", BlackButtonKind::RadioButton, 0, 0, "hot"},
      {"Round", BlackButtonKind::RadioButton, 0, 0, "checked"},
      {"Round", BlackButtonKind::RadioButton, 0, 0, "disabled"},
  };
  std::vector<Bitmap> parts;
  for (const Look& l : looks) parts.push_back(RenderLook(l, {110, 18}));
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(parts, true), "black_button_check"));
}

TEST(BlackButton, PushButtonFacesFollowTheSchemeTable) {
  struct Case {
    int scheme;
    const char* state;
    Colorref fill, border;
  } cases[] = {
      {0, "normal", RGB(14, 99, 156), RGB(17, 119, 187)},
      {0, "hot", RGB(17, 119, 187), RGB(17, 119, 187)},
      {1, "normal", RGB(154, 59, 51), RGB(181, 69, 59)},
      {2, "focused", RGB(55, 147, 82), RGB(55, 147, 82)},
      {0, "disabled", kBack, kLine},
  };
  for (const Case& c : cases) {
    Bitmap b = RenderLook({"", BlackButtonKind::Push, 0, c.scheme, c.state}, {60, 20});
    EXPECT_EQ(b.GetColor(5, 10), c.fill) << c.scheme << " " << c.state;
    EXPECT_EQ(b.GetColor(0, 10), c.border) << c.scheme << " " << c.state;
  }
  // The step badge takes the left 22 pixels; the face starts at 25.
  Bitmap s = RenderLook({"", BlackButtonKind::Push, 0, 0, "normal", 0, 3}, {80, 20});
  EXPECT_EQ(s.GetColor(1, 10), kActive);
  EXPECT_EQ(s.GetColor(23, 10), kBack);
  EXPECT_EQ(s.GetColor(25, 10), RGB(17, 119, 187));
}

TEST(BlackButton, RadioGroupIsExclusiveAndParentHearsTheNewState) {
  Host host;
  CBlackButton r[4] = {CBlackButton(BlackButtonKind::RadioButton), CBlackButton(BlackButtonKind::RadioButton),
                       CBlackButton(BlackButtonKind::RadioButton), CBlackButton(BlackButtonKind::RadioButton)};
  CBlackButton other(BlackButtonKind::RadioButton);
  for (int i = 0; i < 4; ++i)
    r[i].Create(&host, Rect(10, 10 + 20 * i, 110, 26 + 20 * i), 1100 + i, "r",
                ws::kChild | ws::kVisible | (i == 0 ? ws::kGroup : 0u));
  other.Create(&host, Rect(150, 10, 250, 26), 1200, "o", ws::kChild | ws::kVisible | ws::kGroup);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  for (auto& b : r) b.SetChecked(1);
  other.SetChecked(1);
  int seen_state = -1;
  guitest::MouseClick(host, {40, 10 + 20 * 2 + 8});
  for (auto& n : host.notes)
    if (n.id_or_code == 1102 && n.code_or_pos == BN_CLICKED) seen_state = r[2].IsChecked();
  EXPECT_EQ(seen_state, 1);
  EXPECT_EQ(r[0].IsChecked(), 0);
  EXPECT_EQ(r[1].IsChecked(), 0);
  EXPECT_EQ(r[2].IsChecked(), 1);
  EXPECT_EQ(r[3].IsChecked(), 0);
  EXPECT_EQ(other.IsChecked(), 1);  // another group
}

TEST(BlackButton, CheckBoxTogglesAndPushButtonsKeepNoCheck) {
  Host host;
  CBlackButton check(BlackButtonKind::CheckBox), push;
  check.Create(&host, Rect(10, 10, 110, 26), 1001, "c");
  push.Create(&host, Rect(10, 40, 110, 64), 1002, "p");
  ASSERT_TRUE(guitest::ShowAndWait(host));
  guitest::MouseClick(host, {20, 18});
  EXPECT_EQ(check.IsChecked(), 1);
  ASSERT_NE(host.Last(), nullptr);
  EXPECT_EQ(host.Last()->id_or_code, 1001);
  EXPECT_EQ(host.Last()->code_or_pos, BN_CLICKED);
  guitest::MouseClick(host, {20, 18});
  EXPECT_EQ(check.IsChecked(), 0);
  check.SetCheck(2);  // indeterminate counts as checked
  EXPECT_EQ(check.IsChecked(), 1);
  push.SetCheck(1);
  EXPECT_EQ(push.IsChecked(), 0);
  guitest::MouseClick(host, {50, 50});
  EXPECT_EQ(host.Last()->id_or_code, 1002);
}

TEST(BlackButton, BlinkingAlternatesTheActiveFace) {
  Host host;
  CBlackButton b;
  b.Create(&host, Rect(10, 10, 90, 34), 1003, "");
  ASSERT_TRUE(guitest::ShowAndWait(host));
  b.SetBlinking(true);
  const int start = b.m_bHighlighted;
  EXPECT_TRUE(uitest::PumpUntil([&] { return b.m_bHighlighted != start; }));
  EXPECT_TRUE(uitest::PumpUntil([&] { return b.m_bHighlighted == start; }));
  b.SetBlinking(false);
  EXPECT_FALSE(b.HasTimer(0));
}
