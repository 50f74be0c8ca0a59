// The card selectors (presets with version and style badges and variation
// chips, knobs, templates) and the brush selector, rendered offscreen and
// compared with golden images; their frames keep the grid's input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "browsers/windows/brush_selector.h"
#include "browsers/windows/preset_selector.h"
#include "platform/gui/bitmap.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"

namespace wyl {
namespace {

using uitest::Host;
using uitest::Pump;

void Picture(CISImageEx& im, int w, int h, int seed) {
  im.Create(uint32_t(w), uint32_t(h), 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + y * im.GetRowBytes() + x * 3;
      p[0] = uint8_t(60 + (x * 3 + seed * 40) % 160);
      p[1] = uint8_t(50 + (y * 2 + seed * 70) % 150);
      p[2] = uint8_t(70 + ((x + y) + seed * 30) % 140);
    }
}

void FillPresets(CMultipleSelector& s) {
  const char* names[] = {"Quorrin", "Pointillist", "Gouache", "Mine"};
  const char* infos[] = {"Thick oil with a palette knife", "Dots of pure colour", "Opaque water colour & white",
                         "My own style"};
  for (int i = 0; i < 4; ++i) {
    CISImageEx pic;
    Picture(pic, 54, 54, i);
    const std::string file = std::string(names[i]) + ".zef";
    s.AddItem(&pic, names[i], infos[i], file, i);
  }
  s.SetItemFlags(0, 2);  // curved
  s.SetItemFlags(1, 3);  // curved wins over follow
  s.SetItemFlags(2, 1);  // follow
  for (int v = 0; v < 3; ++v) s.AddSubItem(0, "Quorrin.00" + std::to_string(v + 1), "Variation " + std::to_string(v + 1));
}

TEST(CardSelectors, PresetCardsShowBadgesTagsAndChips) {
  Host host({560, 330});
  CPresetSelector presets;
  presets.m_bListMode = true;
  presets.m_nRowHeight = 62;
  presets.m_dCellRatio = 1.19;
  presets.m_nPopSize = 0;
  presets.m_bBorder = true;
  presets.m_bShowSearchLine = true;
  presets.m_bTwoLine = true;
  presets.m_bGroups = true;
  FillPresets(presets);
  ASSERT_TRUE(presets.CreateInRect(Rect(4, 4, 274, 326), &host));
  presets.ToggleSubItems(0);
  presets.SelectByPath("Quorrin.002");
  CTemplateSelector templates;
  templates.m_bListMode = true;
  templates.m_nRowHeight = 62;
  templates.m_bTwoLine = true;
  templates.m_bGroups = true;
  templates.m_strCaption = "Current Preset and Variations";
  CISImageEx pic;
  Picture(pic, 120, 90, 5);
  templates.AddItem(&pic, "Quorrin", "Thick oil", "/t/Quorrin.zef", 1);
  for (int v = 0; v < 4; ++v) templates.AddSubItem(0, "/t/Quorrin.00" + std::to_string(v), "Var " + std::to_string(v));
  ASSERT_TRUE(templates.CreateInRect(Rect(280, 4, 556, 200), &host));
  templates.ToggleSubItems(0);
  templates.SetCurSel(0);
  CKnobSelector knobs;
  knobs.m_bListMode = true;
  knobs.m_nRowHeight = 25;
  knobs.m_nIndent = 12;
  knobs.m_nHeaderState = 0;
  knobs.m_bDragOut = true;
  knobs.AddItem(nullptr, "Brush", "", "", 0);
  for (int i = 0; i < 3; ++i) {
    CISImageEx icon;
    Picture(icon, 64, i == 1 ? 32 : 64, i);
    knobs.AddItem(&icon, "Knob " + std::to_string(i + 1), "", "", 1 + i);
    knobs.SetSubItemState(1 + i, 1);
  }
  ASSERT_TRUE(knobs.CreateInRect(Rect(280, 206, 556, 326), &host));
  knobs.SetCurSel(2);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::PumpUntil([&] { return !templates.IsSelectionGrowing() && !knobs.IsSelectionGrowing() && !presets.IsSelectionGrowing(); }, 3000);
  Pump(20);
  // The chips of four variations go round the hue circle from red.
  EXPECT_EQ(templates.ChipColour(1), RGB(158, 71, 71));
  EXPECT_EQ(templates.ChipColour(4), RGB(114, 71, 158));
  const Bitmap shot = host.Render();
  EXPECT_TRUE(test::MatchesGolden(shot, "browsers_card_selectors"));
}

TEST(CardSelectors, BrushTilesSinkWhenSwitchedOff) {
  Host host({300, 180});
  CBrushSelector brushes;
  brushes.SetColumnCount(5);
  brushes.m_dCellRatio = 1.0;
  ASSERT_TRUE(brushes.CreateInRect(Rect(4, 4, 296, 176), &host));
  // A sheet of 5 x 2 round tips with a soft edge.
  const int tw = 48, th = 48, cols = 5, rows = 2;
  std::vector<uint8_t> sheet(size_t(tw * cols) * th * rows * 4);
  for (int y = 0; y < th * rows; ++y)
    for (int x = 0; x < tw * cols; ++x) {
      const int dx = x % tw - tw / 2, dy = y % th - th / 2;
      const double d = std::sqrt(double(dx * dx + dy * dy)) / (tw / 2.0 - 2);
      uint8_t* p = &sheet[(size_t(y) * tw * cols + x) * 4];
      p[0] = 230, p[1] = 230, p[2] = 230;
      p[3] = uint8_t(d >= 1 ? 0 : 255 * (1 - d * d));
    }
  brushes.SetTileSheet(sheet.data(), tw * cols, th * rows, cols, rows, 10);
  ASSERT_EQ(brushes.GetCount(), 10);
  brushes.SetItemEnabled(3, false);
  brushes.SetItemEnabled(7, false);
  brushes.SetCurSel(1);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  uitest::PumpUntil([&] { return !brushes.IsSelectionGrowing(); }, 3000);
  Pump(20);
  const Bitmap shot = host.Render();
  EXPECT_TRUE(test::MatchesGolden(shot, "browsers_brush_selector"));
}

}  // namespace
}  // namespace wyl
