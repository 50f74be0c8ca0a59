// The impressions browser over a folder of impression files made for two
// templates: the listing for one template key and for all, display names,
// the selection of the current impression, choosing (the browser closes
// unless Ctrl is held), "All Impressions", deleting after the question,
// dropped pictures, and the rendering compared with its golden image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "browsers/windows/impressions_browser.h"
#include "imaging/color_match.h"
#include "platform/gui/bitmap.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using uitest::Host;
using uitest::Pump;
using uitest::PumpUntil;

void Picture(CISImageEx& im, int hue, int w = 176, int h = 118) {
  static const uint8_t base[4][3] = {{200, 90, 60}, {80, 160, 90}, {70, 110, 200}, {200, 170, 70}};
  im.Create(uint32_t(w), uint32_t(h), 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(x) * 3;
      const double f = 0.4 + 0.6 * double(x + y) / double(w + h);
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(base[hue % 4][c] * f);
    }
}

struct Folder {
  fs::path dir = test::ScratchDir("impressions");
  Folder() {
    fs::create_directories(dir);
    const struct { const char* name; int hue; } files[] = {
        {"sunset.oil_knife", 0}, {"forest.oil_knife", 1}, {"harbour.watercolour", 2}};
    for (auto& f : files) {
      CColorMatch cm;
      CISImageEx pic;
      Picture(pic, f.hue);
      EXPECT_TRUE(cm.Save(dir / f.name, &pic));
    }
    CISImageEx all;
    Picture(all, 3, 80, 54);
    all.SaveFile(dir / "all.jpg", 0);
    std::ofstream(dir / "broken.oil_knife") << "not an impression";
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

TEST(ImpressionsCatalog, ListsOneTemplateOrAllWithTheirNames) {
  Folder f;
  ImpressionsCatalog cat(f.dir);
  cat.Fill("OIL_KNIFE", nullptr, "sunset.oil_knife");
  std::vector<std::string> names;
  for (auto& e : cat.items) names.push_back(e->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Original", "Forest", "Sunset", "All Impressions"}));
  EXPECT_EQ(cat.Table(), (std::vector<std::string>{"_original_", "forest.oil_knife", "sunset.oil_knife"}));
  EXPECT_EQ(cat.selection, 2);
  EXPECT_TRUE(cat.items.back()->thumbnail.HasImage());  // all.jpg
  std::string chosen;
  EXPECT_EQ(cat.Choose(0, &chosen), ImpressionsCatalog::Choice::kImpression);
  EXPECT_EQ(chosen, "_original_");
  EXPECT_EQ(cat.Choose(3, &chosen), ImpressionsCatalog::Choice::kAllImpressions);
  EXPECT_EQ(cat.Choose(7, &chosen), ImpressionsCatalog::Choice::kNone);
  cat.Fill("*", nullptr, "");
  EXPECT_EQ(cat.items.size(), 4u);  // Original and three impressions, no "All Impressions"
  EXPECT_FALSE(cat.hasAllItem);
  EXPECT_EQ(cat.selection, 0);
  EXPECT_EQ(ImpressionsCatalog::TemplateKey("/t/Oil_Knife.zef"), "oil_knife");
  EXPECT_EQ(ImpressionsCatalog::DisplayName("/p/blue_sky.ab12"), "Blue_sky");
}

TEST(ImpressionsBrowser, ChoosingDeletingAndDropping) {
  Folder f;
  Host host({700, 420});
  CProfileDlg dlg(f.dir);
  std::string current = "forest.oil_knife";
  dlg.current = &current;
  dlg.templateKey = "oil_knife";
  bool closed = false;
  dlg.onClose = [&] { closed = true; };
  const CISImageEx* shown = nullptr;
  dlg.onImpressionPicture = [&](const CISImageEx* p) { shown = p; };
  ASSERT_TRUE(dlg.CreateOverView(&host));
  CISImageEx input;
  Picture(input, 3);
  dlg.FillList("oil_knife", &input);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  EXPECT_EQ(dlg.List().GetCurSel(), 1);
  EXPECT_EQ(dlg.List().Cols(), 3);  // 680 / 200 rounded
  EXPECT_TRUE(test::MatchesGolden(host.Render(), "browsers_impressions"));
  // Choosing "Sunset" makes it current and closes 300 ms later.
  dlg.SendScroll(Orientation::Horizontal, 8, 2, &dlg.List());
  EXPECT_EQ(current, "sunset.oil_knife");
  EXPECT_NE(shown, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return closed; }, 3000));
  // "All Impressions" lists every impression.
  dlg.SendScroll(Orientation::Horizontal, 8, 3, &dlg.List());
  EXPECT_EQ(dlg.Catalog().items.size(), 4u);
  // Deleting asks first; No keeps the file.
  dlg.List().SetCurSel(3);  // "Sunset" in the full list: Original, Forest, Harbour, Sunset
  dlg.ask = [](const std::string&) { return false; };
  dlg.DeleteImpression();
  EXPECT_TRUE(fs::exists(f.dir / "sunset.oil_knife"));
  dlg.ask = [](const std::string& q) { return q.find("'sunset.oil_knife'") != std::string::npos; };
  dlg.DeleteImpression();
  EXPECT_FALSE(fs::exists(f.dir / "sunset.oil_knife"));
  EXPECT_EQ(current, "");
  EXPECT_EQ(dlg.List().GetCurSel(), 0);
  // Dropped pictures: only the first counts, a .gif adds nothing, a cancelled key keeps the template's.
  CISImageEx pic;
  Picture(pic, 2, 300, 200);
  const fs::path png = f.dir.parent_path() / (f.dir.filename().string() + "-lake.png");
  ASSERT_EQ(pic.SaveFile(png, 6), kISOk);
  dlg.askKey = [](std::string&) { return false; };
  EXPECT_FALSE(dlg.AddDropped({f.dir / "x.gif"}));
  EXPECT_TRUE(dlg.AddDropped({png, f.dir / "x.gif"}));
  EXPECT_TRUE(fs::exists(f.dir / (png.stem().string() + ".oil_knife")));
  std::error_code ec;
  fs::remove(png, ec);
}

}  // namespace
}  // namespace wyl
