// The whole-template writer and reader: a template built in memory is saved
// with every companion and reads back equal, field by field and byte by
// byte; a save that fails leaves the previous template whole.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "templates/style_template.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

// A 200 x 200 sheet of a 10 x 10 grid: a coloured disc on each cell.
void Sheet(CQuickBitmap& b, int hue) {
  b.Create(200, 200);
  uint8_t* p = b.GetData();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      uint8_t* q = p + (size_t(y) * 200 + x) * 4;
      const int cx = x % 20 - 10, cy = y % 20 - 10;
      q[0] = static_cast<uint8_t>((x + hue) & 0xFF);
      q[1] = static_cast<uint8_t>(y);
      q[2] = static_cast<uint8_t>(hue);
      q[3] = cx * cx + cy * cy < 64 ? 255 : 0;
    }
}

CStyleTemplate Build() {
  CStyleTemplate t;
  t.m_settings.m_nObjectCount = 37;
  t.m_settings.m_nMinZoom = 300;
  t.m_settings.m_nMaxZoom = 950;
  t.m_settings.m_nMirrored = 1;
  t.m_settings.m_nNumStrokes = 1500;
  t.m_settings.m_nCycles = 3;
  t.m_settings.m_sHatchStyle = "crosshatch";
  t.m_settings.cBGColor = RGB(10, 20, 30);
  *t.m_settings.IntField("m_nOpacityMin") = 200;
  t.m_settings.m_style.m_sFaithfullVEVEV = "faithful.vevev";
  t.m_settings.m_style.m_dHueShift = 0.5f;
  t.m_settings.m_style.m_brushEngine.m_bSweepEnable = 1;
  t.m_settings.m_style.m_nColorJitter = 25;
  t.m_settings.m_style.m_bColorJitterHUE = 1;
  t.m_settings.m_style.m_slots[kSlotReal].words[0] = 77;
  t.m_sDescription = "Oil study";
  t.m_sKeywords = "oil,portrait";
  CQuickBitmap sheet, warm;
  Sheet(sheet, 40);
  Sheet(warm, 200);
  EXPECT_TRUE(t.SetBrushSheet(sheet));
  PaletteSwatch sw{true, 4, 1, std::vector<uint8_t>(12, 99)};
  EXPECT_TRUE(t.AddEmbeddedPalette("Warm", warm, &sw));
  t.AddPaletteReference("Cool", "oilstudy000.zek");
  t.m_graph.enabled = 1;
  t.m_graph.points = {{0, 40}, {10000, 10}};
  t.m_graph.smartSize = 1;
  t.m_angles.Allocate();
  for (int i = 0; i < 100; ++i) t.m_angles.SetAngle(i, 0.03f * float(i));
  t.m_thumbnail = {0xFF, 0xD8, 0xFF, 0xD9};
  TemplateVariation& v = t.AddVariation(1, "Loose", "Fewer, larger strokes");
  v.settings.m_nNumStrokes = 800;
  TemplateVariation& w = t.AddVariation(12, "Tight", "");
  w.hasGraph = true;
  w.graph.enabled = 1;
  w.graph.points = {{5000, 90}};
  return t;
}

using FileList = std::vector<std::pair<fs::path, std::vector<uint8_t>>>;

FileList Files(const CStyleTemplate& t, const fs::path& target) {
  FileList f;
  std::string error;
  EXPECT_TRUE(t.BuildFiles(target, &f, &error)) << error;
  return f;
}

TEST(StyleTemplate, SavedTemplateReadsBackEqualByteForByte) {
  const fs::path dir = test::ScratchDir("style_template_roundtrip");
  const CStyleTemplate t = Build();
  std::string error;
  ASSERT_TRUE(t.Save(dir, "oilstudy", &error)) << error;
  for (const char* name : {"oilstudy.zef", "oilstudy.pal", "oilstudy.meta", "oilstudy.ze2", "oilstudy.ze3",
                           "oilstudy.grf", "oilstudy.000", "oilstudy.preview", "oilstudy.br7", "oilstudy.jpg",
                           "oilstudy.001", "oilstudy.012", "oilstudy.012.grf"})
    EXPECT_TRUE(FileExists(dir / name)) << name;
  EXPECT_FALSE(FileExists(dir / "oilstudy.001.grf"));
  EXPECT_TRUE(ListFolder(dir, "*.wylnew").empty());

  CStyleTemplate r;
  ASSERT_TRUE(r.Load(dir / "oilstudy.zef", &error)) << error;
  // Field by field, for the values of each file.
  EXPECT_EQ(r.m_settings.m_nObjectCount, 37);
  EXPECT_EQ(r.m_settings.m_nMinZoom, 300);
  EXPECT_EQ(r.m_settings.m_nMaxZoom, 950);
  EXPECT_EQ(r.m_settings.m_nMirrored, 1);
  EXPECT_EQ(r.m_settings.m_nNumStrokes, 1500);
  EXPECT_EQ(r.m_settings.m_nCycles, 3);
  EXPECT_EQ(r.m_settings.m_sHatchStyle, "crosshatch");
  EXPECT_EQ(r.m_settings.cBGColor, RGB(10, 20, 30));
  EXPECT_EQ(*r.m_settings.IntField("m_nOpacityMin"), 200);
  EXPECT_EQ(r.m_settings.m_style.m_sFaithfullVEVEV, "faithful.vevev");
  EXPECT_EQ(r.m_settings.m_style.m_dHueShift, 0.5f);
  EXPECT_EQ(r.m_settings.m_style.m_nColorJitter, 25);
  EXPECT_EQ(r.m_settings.m_style.m_bColorJitterHUE, 1);
  EXPECT_EQ(r.m_settings.m_style.m_slots[kSlotReal].words[0], 77);
  EXPECT_EQ(r.m_sDescription, "Oil study");
  EXPECT_EQ(r.m_sKeywords, "oil,portrait");
  EXPECT_EQ(r.m_colourMap, t.m_colourMap);
  EXPECT_EQ(r.m_alphaMap, t.m_alphaMap);
  EXPECT_EQ(r.m_palettes, t.m_palettes);
  EXPECT_EQ(r.m_graph, t.m_graph);
  EXPECT_EQ(r.m_angles, t.m_angles);
  EXPECT_EQ(r.m_thumbnail, t.m_thumbnail);
  ASSERT_EQ(r.m_variations.size(), 2u);
  EXPECT_EQ(r.m_variations[0].number, 1);
  EXPECT_EQ(r.m_variations[0].settings.m_sVariationDescription, "Loose\nFewer, larger strokes");
  EXPECT_EQ(r.m_variations[0].settings.m_nNumStrokes, 800);
  EXPECT_EQ(r.m_variations[1].number, 12);
  EXPECT_TRUE(r.m_variations[1].hasGraph);
  EXPECT_EQ(r.m_variations[1].graph, t.m_variations[1].graph);

  // Byte by byte: what the read template would write is what is on disk.
  for (const auto& [path, bytes] : Files(r, dir / "oilstudy.zef")) {
    std::vector<uint8_t> disk;
    ASSERT_TRUE(ReadWholeFile(path, &disk));
    EXPECT_EQ(bytes, disk) << path;
  }
}

TEST(StyleTemplate, SheetBecomesColourAndAlphaJpegs) {
  CStyleTemplate t = Build();
  CISImageEx colour, alpha;
  ASSERT_EQ(colour.LoadFromMemory(t.m_colourMap.data(), t.m_colourMap.size()), kISOk);
  ASSERT_EQ(alpha.LoadFromMemory(t.m_alphaMap.data(), t.m_alphaMap.size()), kISOk);
  EXPECT_EQ(colour.m_nWidth, 200u);
  EXPECT_EQ(alpha.m_nHeight, 200u);
  // Cell centre (10, 10) is inside a disc, a corner (0, 0) outside; the
  // sheet's bottom-up rows come out top-down.
  const uint8_t* a = alpha.GetPixels();
  EXPECT_GT(a[(10 * 200 + 10) * alpha.GetRowBytes() / 200], 200);
  EXPECT_LT(a[0], 50);
  const uint8_t* c = colour.GetPixels() + size_t(199 - 150) * colour.GetRowBytes() + 100 * 3;
  EXPECT_NEAR(c[1], 150, 8);  // green held the sheet's row number
  // The objects preview holds both maps at 500 x 500 and the object count.
  const fs::path dir = test::ScratchDir("style_template_preview");
  ASSERT_TRUE(t.Save(dir, "p"));
  std::vector<uint8_t> px(size_t(50) * 50 * 4);
  int32_t count = 0;
  ASSERT_TRUE(ReadObjectsPreview(px.data(), 50, 50, &count, dir / "p.preview"));
  EXPECT_EQ(count, 37);
}

TEST(StyleTemplate, FailedSaveLeavesThePreviousTemplateWhole) {
  const fs::path dir = test::ScratchDir("style_template_failed_save");
  CStyleTemplate old = Build();
  ASSERT_TRUE(old.Save(dir, "oilstudy"));
  std::vector<std::pair<fs::path, std::vector<uint8_t>>> before;
  for (const fs::path& p : ListFolder(dir)) {
    std::vector<uint8_t> b;
    ReadWholeFile(p, &b);
    before.emplace_back(p, b);
  }
  // A folder where the style record's staged file would go makes one file
  // of the set unwritable.
  fs::create_directory(dir / "oilstudy.ze3.wylnew");
  CStyleTemplate changed = Build();
  changed.m_settings.m_nNumStrokes = 4200;
  changed.m_sDescription = "Changed";
  std::string error;
  EXPECT_FALSE(changed.Save(dir, "oilstudy", &error));
  EXPECT_NE(error.find("oilstudy.ze3"), std::string::npos) << error;
  fs::remove(dir / "oilstudy.ze3.wylnew");
  for (const auto& [p, b] : before) {
    std::vector<uint8_t> now;
    ASSERT_TRUE(ReadWholeFile(p, &now));
    EXPECT_EQ(now, b) << p;
  }
  EXPECT_TRUE(ListFolder(dir, "*.wylnew").empty());
}

// A folder where a file of the set belongs: the save names that file and
// writes nothing, the files before it in the set included.
TEST(StyleTemplate, AFolderInAFilesPlaceIsNamedAndNothingIsWritten) {
  for (const char* blocked : {"oilstudy.pal", "oilstudy.ze3", "oilstudy.preview"}) {
    SCOPED_TRACE(blocked);
    const fs::path dir = test::ScratchDir(std::string("style_template_blocked_") + blocked);
    const CStyleTemplate t = Build();
    fs::create_directory(dir / blocked);
    std::string error;
    fs::path failed;
    EXPECT_FALSE(t.SaveAs(dir / "oilstudy.zef", &error, &failed));
    EXPECT_EQ(failed, dir / blocked);
    EXPECT_NE(error.find(blocked), std::string::npos) << error;
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename() != blocked;
    EXPECT_EQ(entries, 0u);  // not even the container
  }
}

TEST(StyleTemplate, RefusedTemplatesWriteNothing) {
  const fs::path dir = test::ScratchDir("style_template_refused");
  struct Case {
    const char* what;
    std::function<void(CStyleTemplate&)> spoil;
    const char* name;
    const char* message;
  } cases[] = {
      {"no maps", [](CStyleTemplate& t) { t.m_colourMap.clear(); }, "a", "Load Images"},
      {"no objects", [](CStyleTemplate& t) { t.m_settings.m_nObjectCount = 0; }, "a", "Objects\n"},
      {"too many objects", [](CStyleTemplate& t) { t.m_settings.m_nObjectCount = 101; }, "a", "Objects <=100"},
      {"variation 0", [](CStyleTemplate& t) { t.m_variations[0].number = 0; }, "a", "Variation numbers"},
      {"variation twice", [](CStyleTemplate& t) { t.m_variations[1].number = 1; }, "a", "Variation numbers"},
      {"name leaves the folder", [](CStyleTemplate&) {}, "../escape", "cannot be used"},
      {"name with a separator", [](CStyleTemplate&) {}, "sub/x", "cannot be used"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CStyleTemplate t = Build();
    k.spoil(t);
    std::string error;
    EXPECT_FALSE(t.Save(dir, k.name, &error));
    EXPECT_NE(error.find(k.message), std::string::npos) << error;
  }
  EXPECT_TRUE(ListFolder(dir).empty());
  EXPECT_FALSE(FileExists(dir.parent_path() / "escape.zef"));
}

TEST(StyleTemplate, HdTemplateNamesItsCompanions) {
  const fs::path dir = test::ScratchDir("style_template_hd");
  CStyleTemplate t = Build();
  t.m_bHD = true;
  ASSERT_TRUE(t.Save(dir, "Portrait"));
  for (const char* name : {"Portrait.hdzef", "Portrait.hdze3", "Portrait.hdze2", "Portrait.hdpal",
                           "Portrait.hdgrf", "Portrait.hdbr7", "Portrait.hdjpg", "Portrait.meta",
                           "Portrait.000", "Portrait.001"})
    EXPECT_TRUE(FileExists(dir / name)) << name;
  std::vector<uint8_t> meta;
  ASSERT_TRUE(ReadWholeFile(dir / "Portrait.meta", &meta));
  MetaFile m;
  ASSERT_TRUE(ParseMetaFile(meta, &m));
  EXPECT_EQ(m.hd, 1);
  EXPECT_EQ(m.description, "Oil study|oil,portrait");
  EXPECT_EQ(m.flags, 3);  // the sweep engine
  CStyleTemplate r;
  ASSERT_TRUE(r.Load(dir / "Portrait.hdzef"));
  EXPECT_TRUE(r.m_bHD);
}

TEST(StyleTemplate, DamagedCompanionRefusesTheLoad) {
  const fs::path dir = test::ScratchDir("style_template_damaged");
  ASSERT_TRUE(Build().Save(dir, "t"));
  for (const char* name : {"t.ze3", "t.ze2", "t.grf", "t.br7", "t.001", "t.zef"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> good;
    ASSERT_TRUE(ReadWholeFile(dir / name, &good));
    ASSERT_TRUE(AtomicSave(dir / name, std::span<const uint8_t>(good.data(), good.size() / 2)));
    CStyleTemplate keep;
    keep.m_sDescription = "kept";
    std::string error;
    EXPECT_FALSE(keep.Load(dir / "t.zef", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(keep.m_sDescription, "kept");
    ASSERT_TRUE(AtomicSave(dir / name, good));
  }
  CStyleTemplate ok;
  EXPECT_TRUE(ok.Load(dir / "t.zef"));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(StyleTemplate, PaletteContainersAndProbesGetTheirOwnSets) {
  const fs::path dir = test::ScratchDir("style_template_kinds");
  CStyleTemplate t = Build();
  t.m_palettes[0].swatch = PaletteSwatch{true, 8, 2, std::vector<uint8_t>(48, 120)};
  t.m_mainLayerPart = {1, 2, 3};
  t.m_mainOutlinePart = {4, 5};
  ASSERT_TRUE(t.SaveAs(dir / "Warm.zek"));
  std::vector<std::string> names;
  for (const fs::path& p : ListFolder(dir)) names.push_back(p.filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"Warm000.000.lyr", "Warm000.000.oln", "Warm000.br7", "Warm000.grf",
                                             "Warm000.jpg", "Warm000.meta", "Warm000.zek"}));
  ASSERT_TRUE(t.SaveAs(dir / "Cold0.hdzek"));  // already ends in 0: kept
  EXPECT_TRUE(FileExists(dir / "Cold0.hdzek"));
  const fs::path probe = test::ScratchDir("style_template_probe");
  t.m_angles.Release();
  t.m_mainLayerPart.clear();
  t.m_mainOutlinePart.clear();
  ASSERT_TRUE(t.SaveAs(probe / "Portrait.apb"));
  EXPECT_EQ(ListFolder(probe).size(), 1u);
  ZefContainer c;
  ASSERT_TRUE(LoadZefContainer(probe / "Portrait.apb", &c));
  EXPECT_EQ(c.objectCount, 37);
  // The layer and outline parts of a template read back with it.
  const fs::path tdir = test::ScratchDir("style_template_parts");
  CStyleTemplate u = Build();
  u.m_mainLayerPart = {9, 9};
  ASSERT_TRUE(u.Save(tdir, "p"));
  CStyleTemplate r;
  ASSERT_TRUE(r.Load(tdir / "p.zef"));
  EXPECT_EQ(r.m_mainLayerPart, u.m_mainLayerPart);
  EXPECT_TRUE(r.m_mainOutlinePart.empty());
}

}  // namespace
}  // namespace wyl
