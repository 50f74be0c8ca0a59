// The preview selector as the save-variation dialog shows it: the template as
// an unfolded group row with its version badge, and the variation being
// saved as a lower variation row with a hue marker; no stars or tag bar; the
// variations button stays under a search text but no longer folds.
#include <gtest/gtest.h>

#include "browsers/windows/preview_selector.h"
#include "platform/gui/bitmap.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"

namespace wyl {
namespace {

using uitest::Host;
using uitest::Pump;

void Picture(CISImageEx& im) {
  im.Create(54, 36, 24);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 54; ++x) {
      uint8_t* p = im.GetPixels() + y * im.GetRowBytes() + x * 3;
      p[0] = uint8_t(120 + x * 2), p[1] = uint8_t(90 + y * 3), p[2] = uint8_t(70 + x + y);
    }
}

TEST(PreviewSelector, TemplateAndVariationPreviews) {
  Host host({300, 150});
  CPreviewSelector tmpl, variation;
  for (CPreviewSelector* s : {&tmpl, &variation}) s->SetUpAsPreview();
  CISImageEx pic;
  Picture(pic);
  tmpl.AddItem(&pic, "Quorrin", "Thick oil with a knife", "/t/Quorrin.zef", 0);
  tmpl.SetItemNote(0, "V8");
  tmpl.Item(0)->group_state = 20;
  tmpl.Item(0)->tag_flags = 2;  // a style the preview does not badge
  tmpl.AddSubItem(0, "/t/Quorrin.001", "Soft");
  variation.AddItem(&pic, "Quorrin (Var 2)", "Thick oil with a knife", "/t/Quorrin.002", 1);
  variation.Item(0)->group_state = 100;
  ASSERT_TRUE(tmpl.CreateInRect(Rect(4, 4, 296, 84), &host));
  ASSERT_TRUE(variation.CreateInRect(Rect(4, 90, 296, 146), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  Pump();
  EXPECT_TRUE(tmpl.TagRects().empty());
  EXPECT_FALSE(tmpl.HasStar(*tmpl.Item(0)));
  EXPECT_TRUE(tmpl.HasVariationsButton(*tmpl.Item(0)));
  int a = 0;
  ASSERT_TRUE(variation.GetRowTop(0, a));
  // The lone variation row's hue marker is HsvToColour(0, 0.55, 0.62).
  const Bitmap shot = host.Render();
  bool marker = false;
  for (int y = 90; y < 146 && !marker; ++y)
    for (int x = 4; x < 120 && !marker; ++x) marker = shot.GetColor(x, y) == RGB(158, 71, 71);
  EXPECT_TRUE(marker);
  EXPECT_TRUE(test::MatchesGolden(shot, "browsers_preview_selector"));
  // Under a search text the button still shows but a press on it is no fold.
  tmpl.m_strSearch = "q";
  EXPECT_TRUE(tmpl.HasVariationsButton(*tmpl.Item(0)));
  EXPECT_EQ(tmpl.HitTestVariationsButton(Point(250, 50)), -1);
}

}  // namespace
}  // namespace wyl
