// The stock tree of the build: every file the program looks for is there,
// each is read back by the program's own readers, the overlay finds the
// content, and a second run of the generator gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "content/generators/brush_sheets.h"
#include "content/generators/canvases.h"
#include "content/generators/pictures.h"
#include "content/generators/styles.h"
#include "painting/style_material.h"
#include "files/user_diff_data.h"
#include "imaging/color_match.h"
#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "platform/core/text.h"
#include "painting/param_catalogue.h"
#include "templates/style_template.h"
#include "tools/graphic_layout.h"
#include "tests/content/stock_fixture.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

using test::Share;

// The stock styles' template names, as their files are named.
std::vector<std::string> StockStyles() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(WYL_CONTENT_SOURCE) / "styles"))
    if (e.path().extension() == ".style") {
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      names.push_back(gen::ParseStyleDef(text.str(), e.path().filename().string()).name);
    }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(StockTree, HoldsTheFilesTheProgramNames) {
  const char* required[] = {
      "objectpacks/Quorrin.zef", "objectpacks/Quorrin.jpg", "objectpacks/Quorrin.meta",
      "objectpacks/Quorrin.001", "objectpacks/Quorrin.htm", "objectpacks/canvas_zero.bgp",
      "objectpacks/canvas1.bgp", "objectpacks/canvas2.bgp", "objectpacks/default.jpg",
      "objectpacks/default.hdjpg", "objectpacks/defaultx.jpg", "objectpacks/defaultx.hdjpg",
      "objectpacks/Folder.jpg", "objectpacks/FolderUp.jpg", "objectpacks/new_badge.png",
      "objectpacks/v8_badge.png", "objectpacks/v7_badge.png", "objectpacks/v6_badge.png",
      "objectpacks/vortrel.jpal", "wide.cme", "wide2.cme", "star1.cme", "star2.cme",
      "folder_b.cme", "folder_c.cme", "pellix/arttone.jpg", "pellix/pellix.jpg",
      "pellix/flowink.jpg", "lights/_default_.ppg", "lights/_defaultmask_.ppg",
      "canvas/_default_.ppg", "canvas/_defaultmask_.ppg", "Layers/_default_.ppg",
      "outline/_default_.png", "Help/start.htm", "Help/stop.htm", "Help/paint.htm",
      "Help/index.htm", "Help/guide_error.htm", "Help/guide_portrait.htm",
      "Canvas/Linen.jpg", "Canvas/Burlap.jpg", "Canvas/ColdPressed.jpg", "Canvas/SmoothBoard.jpg",
      "Brushes/pencil.png", "samples/coffee.png", "Help/preparation.jpg", "Help/underpaint.jpg",
      "Help/dryreveal.jpg", "Help/detail.jpg", "Help/detailns.jpg", "Help/vortrel.jpg",
      "Help/postprocess.jpg", "Help/paintfinished.jpg", "Help/paintstopped.jpg", "Help/stop.jpg",
      "Help/atopausedr.jpg", "Help/pausedrclick.jpg", "Help/image1.jpg", "Help/image9.jpg",
      "ColorMatch/Sunset.jpg", "Textures/Paper.jpg", "objectpacks/brushes_show.png",
      "objectpacks/Profiles/all.jpg", "wyl4.dat", "WYLfavorites.fav", "Help/onscreen0.png",
      "lights/default.mat", "lights/default.jpg", "canvas/default.prs", "canvas/default.ppg",
      "outline/default.prs", "outline/default.ppg", "Signature/_default_.ppg", "BrushesSig/Bristle.png",
      "zozodi/registration.png", "objectpacks/default_overlay.png", "textures/paper.jpg"};
  for (const char* rel : required) EXPECT_TRUE(fs::is_regular_file(Share() / rel)) << rel;
  // The toolbar's and the painting panel's icons.
  const char* icons[] = {"open", "browser", "save", "favorites", "view_input", "view_output_fit",
                         "view_output_full", "view_output_1to1", "calc100", "rotate_cw", "rotate_ccw",
                         "crop", "stop", "start", "pause", "help_manual", "update", "rp_auto",
                         "rp_area_auto", "rp_repaint", "rp_selected_only", "rp_soft_reveal",
                         "rp_underpaint", "rp_fine_auto", "rt_underpaint", "rt_soft_reveal", "rt_revert",
                         "rt_input_photo", "rt_canvas_reveal", "rt_clone", "brush_dir", "brush_auto", "brush_rnd"};
  for (const char* icon : icons) {
    CISImageEx img;
    EXPECT_EQ(img.LoadFile(Share() / "resources" / (std::string(icon) + ".png")), kISOk) << icon;
    // Icons carry their own transparency: a PNG of colour type 6 (RGBA).
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(Share() / "resources" / (std::string(icon) + ".png"), &bytes));
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[25], 6) << icon;
  }
  const std::vector<std::string> styles = StockStyles();
  EXPECT_GE(styles.size(), 9u);
  for (const std::string& s : styles) {
    EXPECT_TRUE(fs::is_regular_file(Share() / "objectpacks" / (s + ".zef"))) << s;
    EXPECT_TRUE(fs::is_regular_file(Share() / "objectpacks" / (s + ".htm"))) << s;
    // The help page's picture, by its link (a space written %20), lies beside it.
    std::vector<uint8_t> page;
    ASSERT_TRUE(ReadWholeFile(Share() / "objectpacks" / (s + ".htm"), &page)) << s;
    const std::string html(page.begin(), page.end());
    const size_t at = html.find("<img src=\"");
    ASSERT_NE(at, std::string::npos) << s;
    std::string link = html.substr(at + 10, html.find('"', at + 10) - at - 10);
    EXPECT_EQ(link.find(' '), std::string::npos) << s << ": " << link;
    for (size_t p; (p = link.find("%20")) != std::string::npos;) link.replace(p, 3, " ");
    EXPECT_TRUE(fs::is_regular_file(Share() / "objectpacks" / link)) << s << ": " << link;
  }
}

TEST(StockTree, EveryTemplateReadsBackWithItsVariationsAndPictures) {
  for (const std::string& s : StockStyles()) {
    SCOPED_TRACE(s);
    CStyleTemplate t;
    std::string error;
    ASSERT_TRUE(t.Load(Share() / "objectpacks" / (s + ".zef"), &error)) << error;
    EXPECT_EQ(t.m_settings.m_nObjectCount, 100);
    EXPECT_GE(t.m_variations.size(), 2u);
    EXPECT_LE(t.m_variations.size(), 3u);
    EXPECT_FALSE(t.m_sDescription.empty());
    CISImageEx colour, alpha, thumb;
    ASSERT_EQ(colour.LoadFromMemory(t.m_colourMap.data(), t.m_colourMap.size()), kISOk);
    ASSERT_EQ(alpha.LoadFromMemory(t.m_alphaMap.data(), t.m_alphaMap.size()), kISOk);
    EXPECT_EQ(colour.m_nWidth, 1000u);
    EXPECT_EQ(colour.m_nHeight, 1000u);
    EXPECT_EQ(alpha.m_nWidth, 1000u);
    ASSERT_FALSE(t.m_thumbnail.empty());
    EXPECT_EQ(thumb.LoadFromMemory(t.m_thumbnail.data(), t.m_thumbnail.size()), kISOk);
    // The painting panel's values of the style read back through the panel.
    CKnobPanel panel;
    BuildParamCatalogue(panel);
    ASSERT_EQ(panel.LoadFile(Share() / "objectpacks" / (s + ".pnl")), 1);
    EXPECT_GE(panel.GetIntValueOr("m_nQuality", 0), 1);
    for (const TemplateVariation& v : t.m_variations)
      EXPECT_FALSE(ReadVariationDescription(VariationPath(Share() / "objectpacks" / (s + ".zef"), v.number)).empty());
  }
}

TEST(StockTree, EveryPictureDecodes) {
  const std::vector<std::string> exts = {".jpg", ".hdjpg", ".bgp", ".cme", ".png", ".ppg", ".jpal"};
  int count = 0;
  for (const auto& e : fs::recursive_directory_iterator(Share())) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    if (std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
    CISImageEx img;
    EXPECT_EQ(img.LoadFile(e.path()), kISOk) << e.path();
    EXPECT_GT(img.m_nWidth, 0u) << e.path();
    ++count;
  }
  EXPECT_GT(count, 40);
}

TEST(StockTree, ImpressionsReadBackAndPullAPictureTowardTheirColours) {
  // A neutral grey ramp, matched to each impression: warm impressions make
  // it warm, the cool one cool.
  struct Case {
    const char* title;
    bool warm;
  } cases[] = {{"Sunset", true}, {"Coast", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    CColorMatch match;
    ASSERT_EQ(match.Load(Share() / "objectpacks" / "Profiles" / (std::string(c.title) + ".all")), 1);
    ASSERT_TRUE(match.m_Reference.HasImage());
    EXPECT_LE(match.m_Reference.m_nWidth, uint32_t(CColorMatch::kThumbWidth));
    std::vector<uint8_t> ramp(64 * 8 * 3);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(((i / 3) % 64) * 4);
    ASSERT_EQ(match.MatchImage(ramp.data(), 64, 8, 1.0f, 0), 1);
    double red = 0, blue = 0;
    for (size_t i = 0; i < ramp.size(); i += 3) red += ramp[i], blue += ramp[i + 2];
    if (c.warm) EXPECT_GT(red, blue * 1.1);
    else EXPECT_GT(blue, red * 1.1);
  }
  CColorMatch lavender;
  EXPECT_EQ(lavender.Load(Share() / "objectpacks" / "Profiles" / "Lavender.all"), 1);
  CISImageEx all;
  EXPECT_EQ(all.LoadFile(Share() / "objectpacks" / "Profiles" / "all.jpg"), kISOk);
}

TEST(StockTree, BrushSizeStripShowsSixCellsFromTheLargestBrushDown) {
  CISImageEx strip;
  ASSERT_EQ(strip.LoadFile(Share() / "objectpacks" / "brushes_show.png"), kISOk);
  const int w = int(strip.m_nWidth), h = int(strip.m_nHeight), bpp = int(strip.m_nBits) / 8;
  ASSERT_EQ(w % 6, 0);
  ASSERT_GE(bpp, 3);
  // Painted pixels per cell: the stroke differs from the window's ground.
  std::vector<int> painted(6, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = strip.GetPixels() + (size_t(y) * w + x) * bpp;
      if (std::abs(int(p[0]) - 37) + std::abs(int(p[1]) - 37) + std::abs(int(p[2]) - 38) > 30) ++painted[x / (w / 6)];
    }
  for (int k = 1; k < 6; ++k) EXPECT_LT(painted[k], painted[k - 1]) << k;
  EXPECT_GT(painted[5], 0);
}

TEST(StockTree, FullScreenLayoutHoldsEveryObjectTheEditModeUses) {
  CGraphicLayout layout;
  ASSERT_TRUE(layout.Load(Share() / "wyl4.dat"));
  // The pages the window switches between, by layer id.
  for (int id = 0; id <= 3; ++id) EXPECT_NE(layout.FindLayer(id), nullptr) << id;
  struct Expect {
    int id, kind, layer;
  } objects[] = {{5, CGraphicObject::kButton, 0},     {6, CGraphicObject::kButton, 0},
                 {7, CGraphicObject::kWindow, 0},     {11, CGraphicObject::kWindow, 0},
                 {12, CGraphicObject::kButton, 0},    {13, CGraphicObject::kButton, 0},
                 {14, CGraphicObject::kButton, 0},    {15, CGraphicObject::kButton, 0},
                 {16, CGraphicObject::kButton, 0},    {17, CGraphicObject::kButton, 0},
                 {18, CGraphicObject::kButton, 0},    {19, CGraphicObject::kButton, 0},
                 {21, CGraphicObject::kText, 0},      {1003, CGraphicObject::kSlider, 1},
                 {1006, CGraphicObject::kSlider, 1},  {1008, CGraphicObject::kSlider, 1},
                 {1010, CGraphicObject::kSlider, 1},  {1014, CGraphicObject::kText, 1}  ,
                 {2004, CGraphicObject::kButton, 2},  {2005, CGraphicObject::kButton, 2},
                 {2006, CGraphicObject::kButton, 2},  {2007, CGraphicObject::kButton, 2},
                 {2008, CGraphicObject::kButton, 2},  {2010, CGraphicObject::kButton, 2},
                 {2011, CGraphicObject::kButton, 2},  {3002, CGraphicObject::kButton, 3},
                 {3003, CGraphicObject::kButton, 3},  {3004, CGraphicObject::kButton, 3}};
  for (const Expect& e : objects) {
    SCOPED_TRACE(e.id);
    const CGraphicLayer* layer = layout.FindLayer(e.layer);
    ASSERT_NE(layer, nullptr);
    const CGraphicObject* o = layer->FindObject(e.id);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_nKind, e.kind);
    EXPECT_GT(o->m_dWidth, 0);
    EXPECT_LE(o->m_dX + o->m_dWidth, 1.0);
    EXPECT_LE(o->m_dY + o->m_dHeight, 1.0);
  }
  // The retouch tools are toggles; the run's buttons show their icon and
  // stay on every page; "paused" shows only while paused.
  EXPECT_TRUE(layout.FindObject(2005)->m_bToggle);
  EXPECT_GT(layout.FindObject(12)->m_Source.Width(), 0);
  EXPECT_TRUE(layout.FindObject(12)->m_bShared);
  EXPECT_TRUE(layout.FindObject(21)->m_bHidden);
  // "Automatic"/"Manual" is a text (buttons draw none) that takes clicks.
  EXPECT_FALSE(layout.FindObject(1014)->m_bPassive);
  EXPECT_EQ(layout.FindObject(1014)->m_sText, "Automatic");
  // The busy bars' corner (x 25 to 59, y 25 to 85 pixels) is left free by
  // every object of every page, from full HD down to 800 x 800.
  for (const auto& [cw, ch] : {std::pair{1920, 1080}, {1280, 720}, {800, 800}}) {
    const Rect bars(20, 20, 64, 90);
    for (const auto& layer : layout.m_Layers)
      for (const auto& o : layer->m_Objects) {
        if (o->m_bHidden) continue;
        Rect common;
        EXPECT_FALSE(common.IntersectRect(o->GetRect(cw, ch), bars)) << o->m_nId << " at " << cw << "x" << ch;
      }
  }
}

// Mean absolute difference between two columns (or rows) of a grey picture.
double LineDiff(CISImageEx& img, bool columns, int a, int b) {
  const int w = int(img.m_nWidth), h = int(img.m_nHeight), bpp = int(img.m_nBits) / 8;
  const uint8_t* px = img.GetPixels();
  const int n = columns ? h : w;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    int ia = columns ? (i * w + a) : (a * w + i), ib = columns ? (i * w + b) : (b * w + i);
    sum += std::abs(int(px[size_t(ia) * bpp]) - int(px[size_t(ib) * bpp]));
  }
  return sum / n;
}

TEST(StockTree, CanvasesTileWithoutASeam) {
  const char* canvases[] = {"objectpacks/canvas1.bgp", "objectpacks/canvas2.bgp", "Canvas/Linen.jpg",
                            "Canvas/Burlap.jpg", "Canvas/ColdPressed.jpg", "Canvas/SmoothBoard.jpg"};
  for (const char* rel : canvases) {
    SCOPED_TRACE(rel);
    CISImageEx img;
    ASSERT_EQ(img.LoadFile(Share() / rel), kISOk);
    const int w = int(img.m_nWidth), h = int(img.m_nHeight);
    for (bool columns : {true, false}) {
      const int last = columns ? w - 1 : h - 1;
      double seam = LineDiff(img, columns, last, 0);
      double inside = (LineDiff(img, columns, 0, 1) + LineDiff(img, columns, last - 1, last)) / 2;
      // Across the seam the texture changes no more than between neighbours inside.
      EXPECT_LE(seam, inside * 1.6 + 1.0);
    }
  }
}

TEST(StockTree, CanvasesKeepALightGroundAndAShallowRelief) {
  // The run paints on the texture's most frequent grey and presses the
  // difference from it into the paint: the ground stays light and the
  // relief shallow, so that the canvas never draws over the picture.
  const char* canvases[] = {"objectpacks/canvas1.bgp", "objectpacks/canvas2.bgp", "Canvas/Linen.jpg",
                            "Canvas/ColdPressed.jpg", "Canvas/SmoothBoard.jpg"};
  for (const char* rel : canvases) {
    SCOPED_TRACE(rel);
    CISImageEx img;
    ASSERT_EQ(img.LoadFile(Share() / rel), kISOk);
    const size_t n = size_t(img.m_nWidth) * img.m_nHeight;
    std::vector<size_t> hist(256, 0);
    double sum = 0, sum2 = 0;
    for (size_t i = 0; i < n; ++i) {
      const int v = img.GetPixels()[i * 3];
      ++hist[size_t(v)];
      sum += v;
      sum2 += double(v) * v;
    }
    const int ground = int(std::max_element(hist.begin(), hist.end()) - hist.begin());
    const double mean = sum / n, spread = std::sqrt(sum2 / n - mean * mean);
    EXPECT_GE(ground, 220);
    EXPECT_LE(spread, 8.0);
    EXPECT_GT(spread, 1.0);  // still a texture
  }
}

// The linen's threads are spun unevenly, with slubs, and are of uneven
// widths: at no shift of one to three threads' pitch (3 to 12 pixels) does the
// cloth repeat itself, it differs from itself there by at least two thirds of
// its spread. Threads of one pitch repeat every four pixels within about half
// of it, and read at 1:1 as a window screen under thin paint.
TEST(StockTree, LinenThreadsAreSpunUnevenly) {
  CISImageEx img;
  ASSERT_EQ(img.LoadFile(Share() / "Canvas/Linen.jpg"), kISOk);
  const int w = int(img.m_nWidth), h = int(img.m_nHeight);
  const uint8_t* px = img.GetPixels();
  const uint32_t stride = img.GetRowBytes();
  const auto at = [&](int x, int y) { return double(px[size_t(y) * stride + 3 * size_t(x)]); };
  double sum = 0, sum2 = 0;
  size_t n = 0;
  for (int y = 0; y < h; y += 3)
    for (int x = 0; x < w; x += 3) {
      sum += at(x, y);
      sum2 += at(x, y) * at(x, y);
      ++n;
    }
  const double mean = sum / n, spread = std::sqrt(sum2 / n - mean * mean);
  for (int shift = 3; shift <= 12; ++shift) {
    SCOPED_TRACE(shift);
    double diff = 0;
    size_t m = 0;
    for (int y = 0; y + shift < h; y += 3)
      for (int x = 0; x + shift < w; x += 3) {
        diff += (std::abs(at(x, y) - at(x + shift, y)) + std::abs(at(x, y) - at(x, y + shift))) / 2;
        ++m;
      }
    EXPECT_GT(diff / m, 0.66 * spread);
  }
}

TEST(StockTree, PalettesHoldSortedColoursWithTheirLuma) {
  int files = 0;
  for (const auto& e : fs::directory_iterator(Share() / "pellix")) {
    if (e.path().extension() != ".pellix") continue;
    ++files;
    std::vector<uint8_t> b;
    ASSERT_TRUE(ReadWholeFile(e.path(), &b));
    ASSERT_GE(b.size(), 64u);
    int32_t n;
    std::memcpy(&n, &b[4], 4);
    ASSERT_EQ(b.size(), 64u + 4u * uint32_t(n)) << e.path();
    for (int i = 0; i < n; ++i) {
      const uint8_t* c = &b[8 + 4 * i];
      EXPECT_EQ(c[3], gen::PellixLuma(c[0], c[1], c[2]));
      if (i > 0) {
        EXPECT_LE(c[-1], c[3]);
      }
    }
    double edgeBoost;
    std::memcpy(&edgeBoost, &b[8 + 4 * n + 44], 8);
    EXPECT_EQ(edgeBoost, 1.4);
  }
  EXPECT_GE(files, 4);
}

class StockOverlay : public test::StockFoldersTest {};

TEST_F(StockOverlay, FindsTheStockTemplatesAndTheirVariations) {
  CUserDiffData packs(kUserDiffProduct, "objectpacks");
  EXPECT_EQ(packs.GetFileOrigin("Quorrin.zef"), CUserDiffData::kStockOnly);
  EXPECT_EQ(fs::path(packs.ResolvePath("Quorrin.zef")), Share() / "objectpacks" / "Quorrin.zef");
  EXPECT_FALSE(packs.ResolvePath("canvas_zero.bgp").empty());
  std::vector<std::string> zefs;
  packs.ListFiles("zef;hdzef", zefs);
  std::vector<std::string> expected;
  for (const std::string& s : StockStyles()) expected.push_back(s + ".zef");
  std::sort(expected.begin(), expected.end(), [](std::string a, std::string b) {
    for (auto* s : {&a, &b}) for (char& c : *s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return a < b;
  });
  EXPECT_EQ(zefs, expected);
  std::vector<std::string> vars;
  packs.ListFiles("999", vars, true, "Quorrin");
  EXPECT_EQ(vars, (std::vector<std::string>{"Quorrin.001", "Quorrin.002", "Quorrin.003"}));
  CUserDiffData pellix(kUserDiffProduct, "pellix");
  EXPECT_FALSE(pellix.ResolvePath("flowink.jpg").empty());
  CUserDiffData help(kUserDiffProduct, "Help");
  EXPECT_FALSE(help.ResolvePath("start.htm").empty());
}

TEST(StockTree, GeneratorGivesTheSameBytesAgain) {
  const fs::path out = test::ScratchDir("stock_regenerated");
  std::string error;
  std::optional<int> rc = RunProcess({WYL_STOCK_GEN, WYL_CONTENT_SOURCE, out.string()}, {}, &error);
  ASSERT_TRUE(rc.has_value()) << error;
  ASSERT_EQ(*rc, 0);
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), out);
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(ReadWholeFile(e.path(), &a));
    ASSERT_TRUE(ReadWholeFile(Share() / rel, &b)) << rel;
    EXPECT_TRUE(a == b) << rel << " differs";
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

TEST(StockTree, StylesAloneAreWrittenAsTheWholeTreeWritesThem) {
  // The quick path for trying out a style writes the same template files.
  const fs::path out = test::ScratchDir("stock_styles_only");
  std::string error;
  std::optional<int> rc = RunProcess({WYL_STOCK_GEN, "--styles", WYL_CONTENT_SOURCE, out.string()}, {}, &error);
  ASSERT_TRUE(rc.has_value()) << error;
  ASSERT_EQ(*rc, 0);
  int compared = 0;
  for (const auto& e : fs::directory_iterator(out)) {
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(ReadWholeFile(e.path(), &a));
    ASSERT_TRUE(ReadWholeFile(Share() / "objectpacks" / e.path().filename(), &b)) << e.path().filename();
    EXPECT_TRUE(a == b) << e.path().filename() << " differs";
    ++compared;
  }
  EXPECT_GE(compared, int(StockStyles().size()) * 10);
}

TEST(StyleDefinitions, RefuseWhatTheWriterCannotKeep) {
  const std::string base = "name: X\nbrush: round\npalette: #000000 #111111 #222222 #333333 #444444\n";
  EXPECT_NO_THROW(gen::ParseStyleDef(base, "ok.style"));
  const char* bad[] = {
      "colour: red\n",                        // unknown key
      "brush: feather\n",                     // unknown brush kind
      "objects: 101\n",                       // more tips than a sheet holds
      "panel m_nNumStrokes = 20000\n",        // outside the catalogue's range
      "panel m_nNoSuchThing = 1\n",           // not a painting parameter
      "variation: 1 A | b\npanel m_nQuality = 3\n",  // panel values are the style's own
      "set m_nNumStrokes = many\n",           // not a number
      "palette: #12345\n",                    // not a colour
      "effect m_sAddonAll = ../x.vevev\n",    // an effect is a bare file name
      "effect m_sAddonAll = soften.png\n",    // of an effect file
      "variation: 1 A | b\neffect m_sAddonAll = a.vevev\n",  // effects are the style's own
      "hatch: Pencil 7 90 0\n",               // no such oversketch method
      "relief: 3\n",                          // the tips' shading is 0..2
      "relief: strong\n",                     // not a number
      "hatch: Pencil 0 300 0\n",              // strength beyond a byte
      "tips: neon\n",                         // no such tip colour set
      "type: 12\n",                           // no such painting type
      "cycles: 5\n",                          // no such cycle type
      "topup: 2\n",                           // the top-up is on or off
      "shrink: 900 800 50\n",                 // the fall ends before it starts
      "shrink: 0 5000 5\n",                   // below the graph's smallest size
      "shrink: 0 20000 50\n",                 // beyond the graph's time
      "fine: 120 30\n",                        // a detail stroke rises at most to the top
      "fine: 20 -5\n",                         // the features keep 0..100 % of the relief
      "fine: 20\n",                            // both values
      "fine: 20 35 101\n",                     // a face keeps 0..100 % of the relief
      "ground: Canvas/Linen.jpg 100 50 101\n", // the ground shows 0..100 %
      "ground: Canvas/Linen.jpg 100 50 6x\n",  // nor anything but a number
      "pressure: 200 110 75\n",               // the easing runs from a darker to a lighter tone
      "pressure: 110 200 101\n",              // the lines lift 0..100 % of the way
      "pressure: 110 300 75\n",               // a tone is a byte
      "features: 300 101\n",                  // a pixel darkens 0..100 %
      "features: 1200 70\n",                  // the amount is at most 1000 %
      "features: 300\n",                      // both values
      "features: 300 70 1001\n",              // the lights are lifted at most 1000 %
      "features: 300 70 lots\n",              // by a number
      "features: 300 70 closed\n",            // the last word is "enclosed"
      "features: enclosed\n",                 // after the values
      "toned: 0 20 65\n",                     // a toned ground is blurred
      "toned: 30 120 65\n",                   // with 0..100 % of the flat ground
      "toned: 30 20\n",                       // and its light given
      "toned: 30 20 65 deeper\n",             // the last word is "deep"
      "toned: 30 20 65 deep 1\n",             // and nothing more
      "skin: 101\n",                          // a face's skin is smoothed 0..100 %
      "skin: soft\n",                         // by a number
      "skin: 50 256\n",                       // its colour held at a byte's richness at most
      "skin: 50 90 7\n",                      // and nothing more
      "margin: 260 30 60\n",                  // the washes end at most a quarter of the way in
      "margin: 30 101 60\n",                  // wander 0..100 % of that
      "margin: 30 30\n",                      // with a rim given
      "margin: 30 30 60 1\n",                 // and nothing more
      "divide: 101\n",                        // the dots turn 0..100 levels
      "divide: 30 101\n",                     // the top-up's dots too
      "divide: 30 12 5\n",                    // by one amount of their own at most
      "lines: 101\n",                         // the lines take 0..100 % of the colour
      "lines: 80 101\n",                      // a line reaches 0..100 pixels each way
      "lines: 80 8 2\n",                      // with one reach alone
      "lines: 80 8 smoothly\n",               // the last word is "smooth"
      "lines: smooth\n",                      // after the amount
      "spare: 101\n",                         // a face is spared 0..100 % of the add-on
      "spare: 100 1\n",                       // by one amount alone
      "set m_nWetDry = 3\nvariation: 1 A | b\nset m_nWetDry = 3\n",  // a variation that changes nothing
      "variation: 1 A | b\n",                                         // nor one without values
  };
  for (const char* line : bad) EXPECT_ANY_THROW(gen::ParseStyleDef(base + line, "bad.style")) << line;
  EXPECT_ANY_THROW(gen::ParseStyleDef("brush: round\n", "noname.style"));
  // A setting the template cannot hold, or one out of range, fails the write.
  gen::StyleDef d = gen::ParseStyleDef(base + "set m_nNoSuchField = 1\n", "x.style");
  EXPECT_ANY_THROW(gen::WriteStyle(d, test::ScratchDir("style_refused")));
  d = gen::ParseStyleDef(base + "effect m_sNoSuchSlot = a.vevev\n", "x.style");
  EXPECT_ANY_THROW(gen::WriteStyle(d, test::ScratchDir("style_refused")));
  EXPECT_TRUE(fs::is_empty(test::ScratchDir("style_refused")));
}

// The colour mix offset is a whole byte of the template (its knob stops at
// 64), the canvas colour a colour (its knob is an on/off value) and the post
// colour's levels two bytes that no knob holds.
TEST(StyleDefinitions, TemplateSettingsKeepTheirOwnRanges) {
  const std::string base = "name: Rg\nbrush: round\npalette: #000000 #111111 #222222 #333333 #444444\n";
  const fs::path out = test::ScratchDir("style_ranges");
  gen::WriteStyle(gen::ParseStyleDef(base + "set nArtsyOffset = 191\nset cBGColor = #8a7e6e\nset m_bApplyColor = 1\n"
                                            "set m_nLevelsMin = 60\nset m_nLevelsMax = 240\n", "rg.style"), out);
  CStyleTemplate t;
  std::string error;
  ASSERT_TRUE(t.Load(out / "Rg.zef", &error)) << error;
  EXPECT_EQ(t.m_settings.nArtsyOffset, 191);
  EXPECT_EQ(t.m_settings.bBGColor, 1);
  EXPECT_EQ(t.m_settings.cBGColor, RGB(0x8a, 0x7e, 0x6e));
  EXPECT_EQ(t.m_settings.m_style.m_bApplyColor, 1);
  EXPECT_EQ(t.m_settings.m_style.m_nLevelsMin, 60);
  EXPECT_EQ(t.m_settings.m_style.m_nLevelsMax, 240);
  for (const char* line : {"set nArtsyOffset = 256\n", "set nArtsyOffset = -1\n", "set m_nOpacityMin = 300\n",
                           "set m_nLevelsMin = 255\n", "set m_nLevelsMax = 0\n"}) {
    const fs::path refused = test::ScratchDir("style_ranges_refused");
    EXPECT_ANY_THROW(gen::WriteStyle(gen::ParseStyleDef(base + line, "rg.style"), refused)) << line;
    EXPECT_TRUE(fs::is_empty(refused)) << line;
  }
  EXPECT_ANY_THROW(gen::ParseStyleDef(base + "set cBGColor = #8a7e\n", "rg.style"));
}

// The cycle type and the coverage top-up switch reach the template and its
// variations.
TEST(StyleDefinitions, CycleTypeAndTopUpReachTheTemplate) {
  const std::string base = "name: Cy\nbrush: wash\npalette: #000000 #111111 #222222 #333333 #444444\n"
                           "variation: 1 A | b\nset m_nWetDry = 3\n";
  struct Case {
    std::string lines;
    int cycles, topUp;
  };
  for (const Case& k : {Case{"", 1, 1}, Case{"cycles: 0\n", 0, 1}, Case{"cycles: 2\ntopup: 0\n", 2, 0},
                        Case{"topup: 1\n", 1, 1}}) {
    SCOPED_TRACE(k.lines);
    const fs::path out = test::ScratchDir("style_cycles");
    gen::WriteStyle(gen::ParseStyleDef(k.lines + base, "cy.style"), out);
    CStyleTemplate t;
    std::string error;
    ASSERT_TRUE(t.Load(out / "Cy.zef", &error)) << error;
    EXPECT_EQ(t.m_settings.m_nCycles, k.cycles);
    EXPECT_EQ(t.m_settings.m_style.m_brushEngine.m_bCoverageTopUp, k.topUp);
    ASSERT_EQ(t.m_variations.size(), 1u);
    EXPECT_EQ(t.m_variations[0].settings.m_nCycles, k.cycles);
    EXPECT_EQ(t.m_variations[0].settings.m_style.m_brushEngine.m_bCoverageTopUp, k.topUp);
  }
}

// The material line, the small brushes' thin paint, the ground through thin
// paint, a drawing's pencil pressure and its darks at the small features
// reach the style's material companion; a style without them keeps the
// strokes' own levels, all the relief, covering paint and lines of one
// darkness.
TEST(StyleDefinitions, ThinPaintReachesTheMaterial) {
  const std::string base = "name: Fn\nbrush: round\npalette: #000000 #111111 #222222 #333333 #444444\n"
                           "material: 0.6 0.9 0.4 8 100 6 1 50\nlight: 2.1 2.0 0.8\n";
  struct Case {
    std::string line;
    int rise, keep, face = 100;
  };
  for (const Case& k : {Case{"", 0, 100}, Case{"fine: 20 35\n", 20, 35}, Case{"fine: 0 100\n", 0, 100},
                        Case{"fine: 20 35 40\n", 20, 35, 40}}) {
    SCOPED_TRACE(k.line);
    const fs::path out = test::ScratchDir("style_fine");
    gen::WriteStyle(gen::ParseStyleDef(base + k.line, "fn.style"), out);
    StyleMaterial m;
    ASSERT_TRUE(LoadStyleMaterial(out / "Fn.zef", m));
    EXPECT_EQ(m.strokeHeight, 50);
    EXPECT_EQ(m.detailRise, k.rise);
    EXPECT_EQ(m.featureRelief, k.keep);
    EXPECT_EQ(m.faceRelief, k.face);
    EXPECT_EQ(m.pressureLift, 0);
    EXPECT_EQ(m.featureDarks, 0);
  }
  // A drawing's pencil pressure and its darks and lights at the small
  // features reach the material, and each alone writes one: a style without
  // lights or ground still draws with them.
  struct Drawing {
    std::string line;
    int lift, darks, most, lights, enclosed = 0;
  };
  for (const Drawing& k : {Drawing{"pressure: 110 200 75\n", 75, 0, 100, 0},
                           Drawing{"features: 300 70\n", 0, 300, 70, 0},
                           Drawing{"features: 0 70 400\n", 0, 0, 70, 400},
                           Drawing{"features: 250 50 enclosed\n", 0, 250, 50, 0, 1},
                           Drawing{"features: 250 50 400 enclosed\n", 0, 250, 50, 400, 1}}) {
    SCOPED_TRACE(k.line);
    const fs::path out = test::ScratchDir("style_fine");
    gen::WriteStyle(gen::ParseStyleDef("name: Fn\nbrush: graphite\npalette: #000000 #111111 #222222 #333333 "
                                       "#444444\n" + k.line,
                                       "fn.style"),
                    out);
    StyleMaterial m;
    ASSERT_TRUE(LoadStyleMaterial(out / "Fn.zef", m));
    EXPECT_EQ(m.light.GetLightCount(), 0);
    EXPECT_EQ(m.pressureFrom, k.lift ? 110 : 0);
    EXPECT_EQ(m.pressureTo, k.lift ? 200 : 255);
    EXPECT_EQ(m.pressureLift, k.lift);
    EXPECT_EQ(m.featureDarks, k.darks);
    EXPECT_EQ(m.featureDarksMost, k.most);
    EXPECT_EQ(m.featureLights, k.lights);
    EXPECT_EQ(m.featureEnclosed, k.enclosed);
  }
  // The ground line's optional last value: how much of it shows through
  // thin paint.
  for (const auto& [line, show] : {std::pair<std::string, int>{"ground: Canvas/Linen.jpg 120 40\n", 0},
                                   std::pair<std::string, int>{"ground: Canvas/Linen.jpg 120 40 60\n", 60}}) {
    SCOPED_TRACE(line);
    const fs::path out = test::ScratchDir("style_fine");
    gen::WriteStyle(gen::ParseStyleDef(base + line, "fn.style"), out);
    StyleMaterial m;
    ASSERT_TRUE(LoadStyleMaterial(out / "Fn.zef", m));
    EXPECT_EQ(m.ground, "Canvas/Linen.jpg");
    EXPECT_EQ(m.groundRelief, 40);
    EXPECT_EQ(m.groundShow, show);
  }
  // A ground toned from the picture reaches the material, alone too; a
  // style without it keeps its flat ground.
  for (const auto& [line, blur, deep] : {std::tuple<std::string, int, int>{"ground: Canvas/Linen.jpg 120 40\n", 0, 0},
                                         {"toned: 30 20 65\n", 30, 0},
                                         {"toned: 30 20 65 deep\n", 30, 1}}) {
    SCOPED_TRACE(line);
    const fs::path out = test::ScratchDir("style_fine");
    gen::WriteStyle(gen::ParseStyleDef("name: Fn\nbrush: dry\npalette: #000000 #111111 #222222 #333333 #444444\n" + line,
                                       "fn.style"),
                    out);
    StyleMaterial m;
    ASSERT_TRUE(LoadStyleMaterial(out / "Fn.zef", m));
    EXPECT_EQ(m.tone.blur, blur);
    EXPECT_EQ(m.tone.deep, deep);
    if (blur) {
      EXPECT_EQ(m.tone.mix, 20);
      EXPECT_EQ(m.tone.light, 65);
    }
  }
  // So do the smoothed skin of faces, the washes' margin, the dots' divided
  // colour, the liner's thin lines and the faces spared the add-on, alone
  // too.
  auto alone = [](const std::string& line, StyleMaterial& m) {
    const fs::path out = test::ScratchDir("style_fine");
    gen::WriteStyle(gen::ParseStyleDef("name: Fn\nbrush: wash\npalette: #000000 #111111 #222222 #333333 #444444\n" + line,
                                       "fn.style"),
                    out);
    EXPECT_TRUE(LoadStyleMaterial(out / "Fn.zef", m)) << line;
  };
  StyleMaterial skin, margin, divided, toppedUp, lined, spared;
  alone("skin: 70 90\n", skin);
  alone("margin: 22 30 60\n", margin);
  alone("divide: 35\n", divided);
  alone("divide: 60 30\n", toppedUp);
  alone("lines: 80\n", lined);
  alone("spare: 100\n", spared);
  EXPECT_EQ(spared.addonFaceKeep, 100);
  EXPECT_EQ(lined.addonFaceKeep, 0);
  // The liner's amount, its reach (every line unless told) and its smooth laying.
  const struct {
    const char* line;
    int amount, reach, smooth;
  } liners[] = {{"lines: 80\n", 80, 0, 0}, {"lines: 60 12\n", 60, 12, 0}, {"lines: 70 smooth\n", 70, 0, 1}};
  for (const auto& c : liners) {
    StyleMaterial m;
    alone(c.line, m);
    EXPECT_EQ(m.thinLines, c.amount) << c.line;
    EXPECT_EQ(m.thinLinesReach, c.reach) << c.line;
    EXPECT_EQ(m.thinLinesSmooth, c.smooth) << c.line;
  }
  EXPECT_EQ(divided.thinLines, 0);
  EXPECT_EQ(divided.divideAmount, 35);
  EXPECT_EQ(divided.divideTopUp, 35) << "the top-up's dots divided as the strokes' unless told";
  EXPECT_EQ(toppedUp.divideAmount, 60);
  EXPECT_EQ(toppedUp.divideTopUp, 30);
  EXPECT_EQ(divided.marginBand, 0);
  EXPECT_EQ(margin.divideAmount, 0);
  EXPECT_EQ(skin.faceSkin, 70);
  EXPECT_EQ(skin.faceSkinCeiling, 90);
  EXPECT_EQ(skin.marginBand, 0);
  EXPECT_EQ(margin.marginBand, 22);
  EXPECT_EQ(margin.marginRagged, 30);
  EXPECT_EQ(margin.marginRim, 60);
  EXPECT_EQ(margin.faceSkin, 0);
  // The style's preview shows its washes ending short of the sheet's edges:
  // its corner is the paper, and the same style without a margin paints it.
  const std::string wash =
      "name: Fn\nbrush: wash\nlook: wash 900 1.3 0.55\npalette: #336699 #f3ead8 #a9c28c #6f9a6a #3e4b5c\n";
  const gen::Picture sheet = gen::MakeBrushSheet("wash", 53);
  auto preview = [&](const std::string& extra) {
    return gen::PaintStyleThumbnail(gen::ParseStyleDef(wash + extra, "fn.style"), sheet, 240, 180);
  };
  const gen::Picture framed = preview("margin: 22 30 60\n"), open = preview("");
  EXPECT_EQ(framed.At(0, 0).r, 0xFA);
  EXPECT_EQ(framed.At(0, 0).b, 0xEC);
  EXPECT_NE(open.At(0, 0).b, 0xEC);
  EXPECT_NEAR(framed.At(120, 90).r, open.At(120, 90).r, 0.5) << "the middle as painted";
  // A divisionist's preview lays its dots warmer and cooler than their
  // places: its red and blue part further, its green stays near.
  const std::string dots = "name: Fn\nbrush: dots\nlook: paint 3000 0.7 1.0\npalette: #7eb0e0 #f8e7a6 #9cc46a #4f8a4a #3b3f78\n";
  const gen::Picture dotSheet = gen::MakeBrushSheet("dots", 53);
  auto dotted = [&](const std::string& extra) {
    return gen::PaintStyleThumbnail(gen::ParseStyleDef(dots + extra, "fn.style"), dotSheet, 240, 180);
  };
  const gen::Picture turned = dotted("divide: 35\n"), whole = dotted("");
  double spreadDivided = 0, spreadWhole = 0, greenDivided = 0, greenWhole = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 240; ++x) {
      spreadDivided += std::abs(turned.At(x, y).r - turned.At(x, y).b);
      spreadWhole += std::abs(whole.At(x, y).r - whole.At(x, y).b);
      greenDivided += turned.At(x, y).g;
      greenWhole += whole.At(x, y).g;
    }
  EXPECT_GT(spreadDivided, 1.05 * spreadWhole);
  EXPECT_NEAR(greenDivided / (240 * 180), greenWhole / (240 * 180), 4.0);
}

// A shrinking style keeps its largest brush whole through the underpaint
// and takes it down to the given share by the end of the detail strokes,
// with the panel's smart size; a style without it has no size graph.
TEST(StyleDefinitions, ShrinkBecomesTheBrushSizeGraph) {
  const std::string base = "name: Sh\nbrush: round\npalette: #000000 #111111 #222222 #333333 #444444\n"
                           "panel m_bBrushSmartSize = 1\n";
  auto percent = [](uint8_t v) { return v * 0.50279329 + 10.1; };
  for (const std::string& line : {std::string("shrink: 1000 5000 45\n"), std::string()}) {
    SCOPED_TRACE(line);
    const fs::path out = test::ScratchDir("style_shrink");
    gen::WriteStyle(gen::ParseStyleDef(base + line, "sh.style"), out);
    CStyleTemplate t;
    std::string error;
    ASSERT_TRUE(t.Load(out / "Sh.zef", &error)) << error;
    if (line.empty()) {
      EXPECT_EQ(t.m_graph.enabled, 0);
      continue;
    }
    EXPECT_EQ(t.m_graph.enabled, 1);
    EXPECT_EQ(t.m_graph.smartSize, 1);
    // Entry i is read at stroke i / 255 x 10000.
    EXPECT_NEAR(percent(t.m_graph.curve[0]), 100, 0.6);
    EXPECT_NEAR(percent(t.m_graph.curve[25]), 100, 0.6);
    EXPECT_NEAR(percent(t.m_graph.curve[76]), 72.5, 1.5);
    EXPECT_NEAR(percent(t.m_graph.curve[128]), 45, 0.6);
    EXPECT_NEAR(percent(t.m_graph.curve[255]), 45, 0.6);
    for (int i = 1; i < 256; ++i) EXPECT_LE(t.m_graph.curve[i], t.m_graph.curve[i - 1]) << i;
  }
}

// The stroke search weighs only tip pixels of coverage 201 and more, and the
// underpaint-then-detail plan paints its detail with cells 50..99.
TEST(BrushSheets, WashTipsAreWeighedByTheirPoolAndTheDetailHalfIsSmaller) {
  const gen::Picture s = gen::MakeBrushSheet("wash", 53);
  double area[2] = {0, 0};
  for (int cell = 0; cell < 100; ++cell) {
    const int ox = (cell % 10) * 100, oy = (cell / 10) * 100;
    int covered = 0, weighed = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const float a = s.alpha[size_t(oy + y) * s.w + ox + x];
        covered += a > 20;
        weighed += a >= 201;
      }
    EXPECT_GT(weighed, covered / 2) << "cell " << cell;
    area[cell / 50] += covered;
  }
  EXPECT_LT(area[1], 0.8 * area[0]);
}

TEST(BrushSheets, EveryKindFillsEveryCellAndLeavesTheBordersEmpty) {
  for (const std::string& kind : gen::BrushKinds()) {
    SCOPED_TRACE(kind);
    gen::Picture s = gen::MakeBrushSheet(kind, 3);
    ASSERT_EQ(s.w, 1000);
    std::vector<double> cover(100, 0);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        float a = s.alpha[size_t(y) * s.w + x];
        int cx = x % 100, cy = y % 100;
        if (cx < 2 || cy < 2 || cx >= 98 || cy >= 98) {
          ASSERT_EQ(a, 0.f);
        }
        cover[(y / 100) * 10 + x / 100] += a / 255.0;
      }
    for (int i = 0; i < 100; ++i) EXPECT_GT(cover[i], 30.0) << "cell " << i;
    // Tips differ from one another within the sheet.
    EXPECT_NE(cover[0], cover[57]);
  }
}

// The run paints its detail with the second half of a sheet at the same size
// range as the underpaint, so the painting brushes must be smaller there, or
// the detail is laid with brushes as broad as the underpaint's.
TEST(BrushSheets, PaintingBrushesAreSmallerInTheDetailHalf) {
  for (const char* kind : {"round", "filbert", "dry", "flat", "fan", "knife", "charcoal", "dots"}) {
    SCOPED_TRACE(kind);
    const gen::Picture s = gen::MakeBrushSheet(kind, 3);
    double under = 0, detail = 0;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) (y < s.h / 2 ? under : detail) += s.alpha[size_t(y) * s.w + x];
    EXPECT_LT(detail, 0.5 * under);
  }
}

// A dry brush's paint breaks in streaks along the drag, in its small detail
// brushes as in its large ones: inside a tip's outline a good share is left
// nearly bare, and a bare pixel's neighbour three pixels along the stroke is
// bare far more often than its neighbour three pixels across it. Round holes,
// or a fuller load in the detail half, give the soft surface of an oil.
TEST(BrushSheets, DryBrushBreaksInStreaksAlongTheStroke) {
  const gen::Picture s = gen::MakeBrushSheet("dry", 103);
  for (int half = 0; half < 2; ++half) {
    SCOPED_TRACE(half ? "detail half" : "underpaint half");
    int inside = 0, broken = 0, along = 0, across = 0;
    for (int cell = 50 * half; cell < 50 * half + 50; ++cell) {
      const int ox = (cell % 10) * 100, oy = (cell / 10) * 100;
      auto a = [&](int x, int y) { return s.alpha[size_t(oy + y) * s.w + ox + x]; };
      // Inside the outline: the tip paints at this pixel or on both sides of it.
      auto within = [&](int x, int y) {
        return a(x, y) > 60 || (a(x - 1, y) > 60 && a(x + 1, y) > 60) || (a(x, y - 1) > 60 && a(x, y + 1) > 60);
      };
      auto bare = [&](int x, int y) { return within(x, y) && a(x, y) < 90; };
      for (int y = 4; y < 96; ++y)
        for (int x = 4; x < 96; ++x) {
          if (!within(x, y)) continue;
          ++inside;
          if (!bare(x, y)) continue;
          ++broken;
          along += bare(x + 3, y);
          across += bare(x, y + 3);
        }
    }
    ASSERT_GT(broken, 0);
    EXPECT_GT(double(broken) / inside, 0.12) << "the dry brush is broken";
    EXPECT_GT(along, 1.5 * across) << "breaks along the stroke: " << along << ", across: " << across;
  }
}

// A fan's leaves fade out over a good part of their width, so neighbouring
// leaves of one tuft melt at their borders instead of lying as hard-edged
// chips: in the broad tufts, a good share of the painted pixels is only
// partly covered.
TEST(BrushSheets, FanLeavesFadeAtTheirEdges) {
  const gen::Picture s = gen::MakeBrushSheet("fan", 113);
  long painted = 0, partial = 0;
  for (int y = 0; y < s.h / 2; ++y)
    for (int x = 0; x < s.w; ++x) {
      const float a = s.alpha[size_t(y) * s.w + x];
      if (a <= 8) continue;
      ++painted;
      if (a < 200) ++partial;
    }
  ASSERT_GT(painted, 0);
  EXPECT_GT(double(partial) / painted, 0.25);
}

// A dot tip of the detail half is one round dot: its painted box is about as
// high as it is wide and about as full as a disc.
TEST(BrushSheets, DetailDotsAreSingleRoundDots) {
  const gen::Picture s = gen::MakeBrushSheet("dots", 3);
  for (int cell = 50; cell < 100; ++cell) {
    const int ox = (cell % 10) * 100, oy = (cell / 10) * 100;
    int left = 100, right = -1, top = 100, bottom = -1, n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (s.alpha[size_t(oy + y) * s.w + ox + x] > 128) {
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
          ++n;
        }
    ASSERT_GT(n, 0) << "cell " << cell;
    const double w = right - left + 1, h = bottom - top + 1;
    EXPECT_GT(w / h, 0.7) << "cell " << cell;
    EXPECT_LT(w / h, 1.45) << "cell " << cell;
    EXPECT_GT(n / (w * h), 0.65) << "cell " << cell;  // a disc fills 0.785 of its box
  }
}

// A dot is a touch of a brush, its paint lying nearly flat: the middle of a
// detail dot stands no higher than its shoulders by more than a few levels,
// where a dome of paint lit on every dot read as a field of bubbles.
TEST(BrushSheets, DotsLieFlatInsteadOfDomed) {
  const gen::Picture s = gen::MakeBrushSheet("dots", 3);
  double rise = 0;
  for (int cell = 50; cell < 100; ++cell) {
    const int ox = (cell % 10) * 100, oy = (cell / 10) * 100;
    double cx = 0, cy = 0, n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (s.alpha[size_t(oy + y) * s.w + ox + x] > 128) cx += x, cy += y, ++n;
    ASSERT_GT(n, 0) << "cell " << cell;
    cx /= n, cy /= n;
    const double r = std::sqrt(n / 3.14159265);
    double middle = 0, shoulder = 0, nm = 0, ns = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        if (s.alpha[size_t(oy + y) * s.w + ox + x] < 230) continue;
        const double d = std::hypot(x - cx, y - cy) / r;
        const double v = s.At(ox + x, oy + y).r;
        if (d < 0.3) middle += v, ++nm;
        else if (d > 0.6 && d < 0.8) shoulder += v, ++ns;
      }
    if (nm > 0 && ns > 0) rise += middle / nm - shoulder / ns;
  }
  EXPECT_LT(rise / 50, 12) << "levels of 255 the middle stands above the shoulders";
}

// A hatching-stroke tip is its lines: it covers them firmly and dark, and
// leaves the gaps between them uncovered, so that the paper and the lines
// laid before stay there and crossing strokes build the darks. A tip that
// covered its whole band would lay a grey patch over what lies beneath.
TEST(BrushSheets, HatchingStrokesCoverTheirLinesAndLeaveTheGapsOpen) {
  for (const std::string kind : {"graphite", "pen"}) {
    SCOPED_TRACE(kind);
    const gen::Picture s = gen::MakeBrushSheet(kind, 3);
    for (int cell : {0, 37, 99}) {
      const int ox = (cell % 10) * 100, oy = (cell / 10) * 100;
      int covered = 0, dark = 0, gaps = 0;
      int top = 100, bottom = -1;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
          if (s.alpha[size_t(oy + y) * s.w + ox + x] >= 200) {
            ++covered;
            dark += s.At(ox + x, oy + y).r < 180;
            top = std::min(top, y), bottom = std::max(bottom, y);
          }
      ASSERT_GT(covered, 300) << "cell " << cell;
      EXPECT_GT(dark, covered * 8 / 10) << "cell " << cell;
      // Between the first and the last line, along the middle of the stroke.
      for (int y = top; y <= bottom; ++y)
        for (int x = 35; x < 65; ++x) gaps += s.alpha[size_t(oy + y) * s.w + ox + x] < 40;
      EXPECT_GT(gaps, (bottom - top + 1) * 30 / 8) << "cell " << cell;
    }
  }
}

TEST(StockTree, DefaultScriptIsShippedAsUtf16WithoutAByteOrderMark) {
  std::vector<uint8_t> shipped;
  ASSERT_TRUE(ReadWholeFile(Share() / "Modules" / "default.vtscript", &shipped));
  std::string source;
  ASSERT_TRUE(ReadWholeFile(fs::path(WYL_CONTENT_SOURCE) / "modules" / "default.vtscript", &source));
  ASSERT_EQ(shipped.size() % 2, 0u);
  ASSERT_GE(shipped.size(), 2u);
  EXPECT_FALSE(shipped[0] == 0xFF && shipped[1] == 0xFE);
  std::u16string wide(shipped.size() / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i) wide[i] = char16_t(shipped[2 * i] | (shipped[2 * i + 1] << 8));
  EXPECT_EQ(Utf16ToUtf8(wide), source);
}

}  // namespace
}  // namespace wyl
