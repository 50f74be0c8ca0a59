// The alpha helper's brush sheet: template sizes, cells, the composite, the
// commit and lock rule, a sheet prepared from a photo with a stock brush
// effect and exported (read back by the template's alpha-map check and the
// image reader), the effect names and the untouched-copy check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects_bridge/effect_chooser_model.h"
#include "effects_bridge/vf_box_process.h"
#include "templates/template_maps.h"
#include "tests/support/test_data.h"
#include "tools/alpha_helper_sheet.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

fs::path WriteMap(const fs::path& dir, const std::string& name, int w, int h) {
  std::vector<uint8_t> bgra(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bgra.data() + (size_t(y) * w + x) * 4;
      p[0] = uint8_t(x / 300 * 20), p[1] = uint8_t(y / 300 * 20), p[2] = 200, p[3] = 255;
    }
  const fs::path path = dir / name;
  EXPECT_TRUE(CISImageEx::SaveBGRAAsPNG(path, bgra.data(), w, h));
  return path;
}

TEST(AlphaHelperSheet, ColourMapsAreBroughtToATemplateSize) {
  const fs::path dir = test::ScratchDir("alpha_sizes");
  struct Case {
    int w, h;
    int size, cell;
    const char* label;
  } cases[] = {{3000, 3000, 3000, 300, "Standard template"},
               {4000, 2000, 3000, 300, "Standard template (resized)"},
               {2000, 7000, 6000, 600, "HD template (resized)"}};
  for (const Case& c : cases) {
    AlphaHelperSheet s;
    ASSERT_TRUE(s.LoadColourMap(WriteMap(dir, "map.png", c.w, c.h))) << c.label;
    EXPECT_EQ(int(s.m_ColorMap.m_nWidth), c.size) << c.label;
    EXPECT_EQ(int(s.m_ColorMap.m_nHeight), c.size) << c.label;
    EXPECT_EQ(s.m_nCellSize, c.cell) << c.label;
    EXPECT_EQ(s.m_strLabel, c.label);
    EXPECT_EQ(s.m_nAlphaW, c.size);
    EXPECT_EQ(s.m_Alpha.size(), size_t(c.size) * c.size);
  }
  AlphaHelperSheet bad;
  std::ofstream(dir / "junk.png") << "no picture";
  EXPECT_FALSE(bad.LoadColourMap(dir / "junk.png"));
  EXPECT_FALSE(bad.m_ColorMap.HasImage());
  EXPECT_TRUE(bad.m_Alpha.empty());
}

TEST(AlphaHelperSheet, CellsCompositeAndCommit) {
  AlphaHelperSheet s;
  ASSERT_EQ(s.m_ColorMap.Create(3000, 3000, 24), uint32_t(kISOk));
  uint8_t* px = s.m_ColorMap.GetPixels() + size_t(900) * s.m_ColorMap.GetRowBytes() + 2100 * 3;
  px[0] = 10, px[1] = 20, px[2] = 30;  // the top-left pixel of brush 37's cell
  s.FitMapsToColour();
  s.m_nBrushIndex = 37;
  s.ExtractColorCells();
  int column = 0, row = 0;
  AlphaHelperSheet::CellOf(37, column, row);
  EXPECT_EQ(column, 7);
  EXPECT_EQ(row, 3);
  const uint8_t* top = s.m_ColorCell.GetData() + size_t(299) * 300 * 4;  // bottom-up: the top row is last
  EXPECT_EQ(top[0], 30);
  EXPECT_EQ(top[1], 20);
  EXPECT_EQ(top[2], 10);

  // Coverage 0 shows the background, 255 the colour; squares of 8 pixels,
  // the first ones 7, starting with 155.
  CQuickBitmap colour, alpha, out;
  colour.Create(300, 300);
  alpha.Create(300, 300);
  for (int i = 0; i < 300 * 300; ++i) {
    uint8_t* c = colour.GetData() + i * 4;
    c[0] = 40, c[1] = 80, c[2] = 120;
    alpha.GetData()[i * 4] = (i % 300) >= 150 ? 255 : 0;
  }
  ASSERT_TRUE(s.ComposePreview(colour, alpha, out));
  const int light = (255 * 155) >> 8, dark = (255 * 104) >> 8;  // coverage 0: 255 x level >> 8
  EXPECT_EQ(out.GetData()[0], light);
  EXPECT_EQ(out.GetData()[6 * 4], light);
  EXPECT_EQ(out.GetData()[7 * 4], dark);
  EXPECT_EQ(out.GetData()[14 * 4], dark);
  EXPECT_EQ(out.GetData()[15 * 4], light);
  EXPECT_EQ(out.GetData()[7 * 300 * 4], dark);  // the next row of squares
  EXPECT_EQ(out.GetData()[200 * 4 + 2], (255 * 120) >> 8);
  s.m_nBackground = AlphaHelperSheet::kWhite;
  s.m_nFill = AlphaHelperSheet::kSolidColour;
  ASSERT_TRUE(s.ComposePreview(colour, alpha, out));
  EXPECT_EQ(out.GetData()[0], (255 * 255) >> 8);
  EXPECT_EQ(out.GetData()[200 * 4 + 0], 0);
  EXPECT_EQ(out.GetData()[200 * 4 + 2], (255 * 255) >> 8);

  // Commit copies the output's first byte into the cell, top row first, and locks.
  s.m_nCurrent = 37;
  EXPECT_FALSE(s.CommitBrush());  // no output yet
  s.m_Output.Create(300, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) s.m_Output.GetData()[(size_t(y) * 300 + x) * 4] = uint8_t(y == 299 ? 222 : 9);
  EXPECT_TRUE(s.CommitBrush());
  EXPECT_EQ(s.m_Alpha[size_t(900) * 3000 + 2100], 222);
  EXPECT_EQ(s.m_Alpha[size_t(901) * 3000 + 2100], 9);
  EXPECT_EQ(s.m_Locked[37], 1);
  EXPECT_FALSE(s.CommitBrush());  // locked now
  EXPECT_FALSE(s.AllLocked());

  std::vector<uint8_t> overview(100 * 100 * 3);
  s.m_nBrushIndex = 0;
  s.m_nCurrent = 0;
  s.DrawFillOverview(overview.data(), 100);
  auto at = [&](int x, int y) { return overview.data() + (size_t(y) * 100 + x) * 3; };
  EXPECT_EQ(at(75, 35)[0], 255);  // brush 37 locked
  EXPECT_EQ(at(5, 5)[0], 128);    // the brush index
  EXPECT_EQ(at(0, 0)[0], 0);      // the cell's first row and column stay black
  EXPECT_EQ(at(15, 55)[0], 32);   // brush 51, not locked: (32, 38, 32)
  EXPECT_EQ(at(15, 55)[1], 38);
}

TEST(AlphaHelperSheet, PreparedFromAPhotoWithAStockEffectAndExported) {
  if (!test::HasTestData("photos/coffee.png")) GTEST_SKIP() << "no test photos";
  const fs::path effect = test::BuildShareDir() / "Vortrel" / "brush_soft_edge.vevev";
  ASSERT_TRUE(fs::exists(effect)) << effect;
  const fs::path dir = test::ScratchDir("alpha_export");
  AlphaHelperSheet s;
  ASSERT_TRUE(s.LoadColourMap(test::TestDataFile("photos/coffee.png")));
  EXPECT_EQ(s.m_strLabel, "Standard template (resized)");
  CVFBoxProcess engine;
  ASSERT_EQ(engine.Load(effect.string()), 1);
  for (int brush : {0, 1, 12}) {
    s.m_nBrushIndex = brush;
    s.m_nCurrent = brush;
    s.ExtractColorCells();
    ASSERT_TRUE(s.RunBrushEffect(engine)) << brush;
    EXPECT_EQ(s.m_Output.Width(), 300);
    ASSERT_TRUE(s.CommitBrush());
  }
  // Brush 12's cell holds coverage: its centre above its corner.
  const uint8_t centre = s.m_Alpha[size_t(450) * 3000 + 750], corner = s.m_Alpha[size_t(301) * 3000 + 601];
  EXPECT_GT(centre, corner);
  EXPECT_GT(centre, 5);
  s.m_nBrushIndex = 12;
  EXPECT_FALSE(s.RunBrushEffect(engine));  // locked

  const fs::path jpg = dir / "Sheet_m.jpg";
  std::string error;
  ASSERT_TRUE(s.SaveAlphaJpg(jpg, &error)) << error;
  std::string alphaPath = jpg.string();
  int objects = 0;
  bool hd = true;
  std::vector<std::string> told;
  EXPECT_TRUE(CheckAlphaMap(alphaPath, objects, hd, [&](const std::string& t) { told.push_back(t); }));
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(objects, 13);  // brush 12 is the last occupied cell
  EXPECT_FALSE(hd);

  const fs::path psd = dir / "Sheet.psd";
  ASSERT_TRUE(s.SavePsd(psd, &error)) << error;
  CISImageEx back;
  ASSERT_EQ(back.LoadFile(psd), uint32_t(kISOk));
  EXPECT_EQ(back.m_nWidth, 3000u);
  EXPECT_EQ(back.m_nHeight, 3000u);
  // The merged picture is the colour map.
  back.ConvertToRGB();
  const uint8_t* a = back.GetPixels() + size_t(1500) * back.GetRowBytes() + 1500 * 3;
  const uint8_t* b = s.m_ColorMap.GetPixels() + size_t(1500) * s.m_ColorMap.GetRowBytes() + 1500 * 3;
  EXPECT_NEAR(a[0], b[0], 2);
  EXPECT_NEAR(a[1], b[1], 2);
  // A folder that does not exist: refused with a message, nothing left behind.
  EXPECT_FALSE(s.SaveAlphaJpg(dir / "missing" / "x.jpg", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(AlphaHelperSheet, GuideCheckerStartsGreyAtTheBottomLeft) {
  AlphaHelperSheet s;
  CISImageEx guide;
  ASSERT_TRUE(s.MakeGuide(guide));
  ASSERT_EQ(guide.m_nWidth, 3000u);
  auto px = [&](int x, int yFromBottom) {
    return guide.GetPixels()[size_t(2999 - yFromBottom) * guide.GetRowBytes() + size_t(x) * 3];
  };
  EXPECT_EQ(px(0, 0), 200);
  EXPECT_EQ(px(298, 0), 200);
  EXPECT_EQ(px(299, 0), 255);
  EXPECT_EQ(px(299, 299), 200);
}

TEST(AlphaHelperSheet, EffectNamesAndTheUntouchedCopy) {
  struct Case {
    const char* listed;
    const char* shown;
    bool brush;
  } cases[] = {{"Brush_soft_round.vevev", "Brush Soft Round", true},
               {"brushes_x.vevev", "Brushes X", true},
               {"Outline_1.vevev", "Outline 1", false},
               {".hidden", ".hidden", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(MakeEffectDisplayName(c.listed), c.shown);
    EXPECT_EQ(IsBrushEffectName(c.listed), c.brush) << c.listed;
  }
  const fs::path dir = test::ScratchDir("alpha_edit");
  const fs::path stock = dir / "stock.vevev", copy = dir / "copy.vevev";
  std::ofstream(stock) << "effect";
  // A copy made for the edit and left untouched goes again.
  std::ofstream(copy) << "effect";
  EffectEditCheck check;
  check.Begin(copy, 1);
  EXPECT_TRUE(check.RemoveIfUntouched(copy, stock));
  EXPECT_FALSE(fs::exists(copy));
  // An edited copy stays.
  std::ofstream(copy) << "effect";
  check.Begin(copy, 1);
  std::ofstream(copy, std::ios::app) << " edited";
  EXPECT_FALSE(check.RemoveIfUntouched(copy, stock));
  EXPECT_TRUE(fs::exists(copy));
  // A user copy that existed before is never removed.
  check.Begin(copy, 0);
  EXPECT_FALSE(check.RemoveIfUntouched(copy, stock));
  EXPECT_TRUE(fs::exists(copy));
}

}  // namespace
}  // namespace wyl
