// The template editor's palette list: shown texts, the selection's view,
// and the add, delete and update rules.
#include <gtest/gtest.h>

#include "templates/template_palette_list.h"

namespace wyl {
namespace {

PalettePicture Pic(uint8_t v) { return {2, 1, {v, v, v, v, v, v}}; }

TEST(PaletteList, TextsForEachKindOfFile) {
  EXPECT_EQ(PaletteListText({"Warm", "/maps/warm_colours.jpg", {}}), "Warm (warm_colours.jpg)");
  EXPECT_EQ(PaletteListText({"Cool", "/tmp/WYL_1234/zeftmpp2.tmp", {}}), "Cool <internal>");
  EXPECT_EQ(PaletteListText({"Ochre", "Ochre.hdzek", {}}), "Ochre (Ochre.hdzek)");
  EXPECT_EQ(PaletteListText({"Default", "<default>", {}}), "Default");
  EXPECT_EQ(PaletteListText({"Plain", "", {}}), "Plain");
  EXPECT_EQ(InternalPaletteText("/tmp/WYL_1234/zeftmpp3.tmp"), "<INTERNAL> Palette 3");
  EXPECT_TRUE(IsAcceptedAltColourSize(6000, 6000));
  EXPECT_FALSE(IsAcceptedAltColourSize(9000, 9000));  // accepted for the template's own map only
  EXPECT_FALSE(IsAcceptedAltColourSize(3000, 2999));
}

TEST(PaletteList, SelectionAddDeleteAndUpdate) {
  EditorPaletteList l;
  PaletteSelectionView v = l.Select(0);
  EXPECT_FALSE(v.deleteEnabled);
  EXPECT_EQ(v.altColour, "<default>");
  EXPECT_FALSE(l.Delete());  // entry 0 stays
  std::string told;
  auto tell = [&](const std::string& t) { told = t; };
  EXPECT_FALSE(l.Add("Default", "/maps/a.jpg", "/maps/alpha.jpg", Pic(1), tell));
  EXPECT_EQ(told, "Palette Name\nName your new Palette differently than 'Default'.");
  EXPECT_FALSE(l.Add("Warm", "<default>", "/maps/alpha.jpg", Pic(1), tell));
  EXPECT_EQ(told, "Palette File\nThe new Palette needs a color file (Alt. Color Jpg)");
  told.clear();
  EXPECT_FALSE(l.Add("Warm", "/maps/a.jpg", "", Pic(1), tell));  // no alpha map: silently
  EXPECT_TRUE(told.empty());
  ASSERT_TRUE(l.Add("Warm", "/maps/warm.jpg", "/maps/alpha.jpg", Pic(1), tell));
  ASSERT_TRUE(l.Add("Cool", "/tmp/w/zeftmpp2.tmp", "/maps/alpha.jpg", Pic(2), tell));
  EXPECT_EQ(l.Selected(), 2);
  EXPECT_EQ(l.ListTexts(), (std::vector<std::string>{"Default", "Warm (warm.jpg)", "Cool <internal>"}));
  v = l.Select(2);
  EXPECT_TRUE(v.deleteEnabled);
  EXPECT_TRUE(v.internal);
  EXPECT_EQ(v.internalText, "<INTERNAL> Palette 2");
  // Deleting the last entry selects the new last one.
  ASSERT_TRUE(l.Delete());
  EXPECT_EQ(l.Selected(), 1);
  // Update renames and repoints the selected entry, its picture replaced.
  ASSERT_TRUE(l.Update("Hot", "/maps/hot.jpg", Pic(9)));
  EXPECT_EQ(l.Entries()[1].name, "Hot");
  EXPECT_EQ(l.Entries()[1].picture.rgb[0], 9);
  l.Select(0);
  ASSERT_TRUE(l.Update("Default", "<default>", Pic(5)));  // entry 0 may be updated; it has no picture to replace
  EXPECT_FALSE(l.Entries()[0].picture.HasPixels());
  EXPECT_FALSE(l.Select(7).deleteEnabled);
  EXPECT_FALSE(l.Update("x", "y", Pic(1)));  // no selection
}

}  // namespace
}  // namespace wyl
