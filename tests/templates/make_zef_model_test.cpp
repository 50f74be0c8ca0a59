// The headless template model: container header and settings block, the
// ".ze3" companion and variation records, read from files the test writes.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/archive.h"
#include "templates/make_zef_model.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A version-21 container with the given block, sizes and a description.
std::vector<uint8_t> Container(const uint8_t* block, int n, int minSize, int maxSize, int mirrored,
                               const char* version = "21") {
  std::vector<uint8_t> b = {'Z', 'E', 'F', static_cast<uint8_t>(version[0]),
                            static_cast<uint8_t>(version[1]), 0, 0, 0, 0};
  b.push_back(static_cast<uint8_t>(n));
  b.push_back(static_cast<uint8_t>(minSize & 0xFF));
  b.push_back(static_cast<uint8_t>(minSize >> 8));
  b.push_back(static_cast<uint8_t>(maxSize & 0xFF));
  b.push_back(static_cast<uint8_t>(maxSize >> 8));
  b.push_back(static_cast<uint8_t>(mirrored));
  int area = std::atoi(version) > 20 ? 1600 : 16 * n;
  b.insert(b.end(), block, block + area);
  const char desc[] = "A test template";
  uint32_t off1 = static_cast<uint32_t>(b.size() + 8 + sizeof desc);
  uint32_t off2 = off1 + 3;
  for (uint32_t v : {off1, off2})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  b.insert(b.end(), desc, desc + sizeof desc);
  for (int i = 0; i < 6; ++i) b.push_back(0xAB);  // two tiny "maps"
  uint32_t total = static_cast<uint32_t>(b.size());
  for (int i = 0; i < 4; ++i) b[5 + i] = static_cast<uint8_t>(total >> (8 * i));
  return b;
}

std::vector<uint8_t> Ze3(const StyleSettingsFields& f) {
  Archive a = Archive::ForStoring();
  StoreStyleSettings(a, f);
  return a.TakeBuffer();
}

TEST(SettingsBlock, PackAndUnpackRules) {
  CMakeZefModel m;
  m.m_nNumStrokes = 1550;
  m.nSmudgeTransp = 300;
  m.nSmudgeOverlay = -5;
  m.nSmudgeBorderType = -5;
  m.nFillCanvas = 150;
  m.m_nHatchShift = -100;
  m.m_nArtsy = 0;
  m.m_sHatchStyle = std::string(35, 'x');
  m.cBGColor = RGB(10, 20, 30);
  uint8_t b[100] = {};
  m.PackSettingsBlock(b);
  EXPECT_EQ(b[1], 15);
  EXPECT_EQ(b[11], 255);
  EXPECT_EQ(b[12], 255);
  EXPECT_EQ(b[32], 0);
  EXPECT_EQ(b[38], 100);
  EXPECT_EQ(b[74], 28);
  EXPECT_EQ(b[75], 1);
  EXPECT_EQ(b[71], 'x');
  EXPECT_EQ(b[72], 0);
  EXPECT_EQ(b[83], 10);
  EXPECT_EQ(b[84], 20);
  EXPECT_EQ(b[85], 30);
  for (int i = 86; i < 100; ++i) EXPECT_EQ(b[i], 0);
  CMakeZefModel u;
  u.UnpackSettingsBlock(b);
  EXPECT_EQ(u.m_nNumStrokes, 1500);
  EXPECT_EQ(u.m_nHatchShift, -100);
  EXPECT_EQ(u.m_nArtsy, 0);
  EXPECT_EQ(u.m_sHatchStyle.size(), 29u);
  EXPECT_EQ(u.cBGColor, RGB(10, 20, 30));
  b[75] = 0;
  b[74] = 255;
  u.UnpackSettingsBlock(b);
  EXPECT_EQ(u.m_nArtsy, 4);
  EXPECT_EQ(u.m_nHatchShift, 127);
}

TEST(SettingsBlock, RelativeStrokesAreLimitedNotWrapped) {
  struct Case {
    int32_t strokes;
    uint8_t stored;
  } cases[] = {{1550, 15}, {25500, 255}, {25600, 255}, {100000, 255}, {-300, 0}};
  for (const Case& k : cases) {
    CMakeZefModel m;
    m.m_nNumStrokes = k.strokes;
    uint8_t b[100] = {};
    m.PackSettingsBlock(b);
    EXPECT_EQ(b[1], k.stored) << k.strokes;
  }
}

TEST(SettingsBlock, ZeroDefaultsOfTheContainerReaders) {
  uint8_t b[100] = {};
  b[12] = 7;
  b[17] = 9;
  CMakeZefModel m;
  m.UnpackSettingsBlock(b);
  m.ApplyBlockZeroDefaults();
  EXPECT_EQ(m.nSmudgeTransp, 128);
  EXPECT_EQ(m.nSmudgeOverlay, 10);
  EXPECT_EQ(m.nSmudgeOverlayMask, 20);
  EXPECT_EQ(m.nLevelsMax, 255);
  EXPECT_EQ(m.nSaturation, 100);
  EXPECT_EQ(m.nSmudgeFidelity, 6);
  EXPECT_EQ(m.nSmudgeTranspMask, 220);
  EXPECT_EQ(m.nMaxDetail, 255);
  EXPECT_EQ(m.nSmudgeTime, 100);
}

class TemplateFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::ScratchDir("make_zef_model");
    tpl = dir / "Oil.zef";
    uint8_t block[1600] = {};
    block[11] = 140;  // nSmudgeTransp
    block[15] = 33;   // nArtsyOffset
    block[81] = 1;
    block[83] = 200;
    WriteFile(tpl, Container(block, 12, 120, 800, 1));
    style.m_nOpacityMin = 17;
    style.m_sFaithfullVEVEV = "fi.vfx";
    style.m_slots[kSlotFaithfull].words[0] = 90;
    style.m_brushEngine.m_bTensorUse = 1;
    style.m_hueStretch.m_dFactor = 2.0;
    WriteFile(dir / "Oil.ze3", Ze3(style));
  }
  fs::path dir, tpl;
  StyleSettingsFields style;
};

TEST_F(TemplateFiles, HeadlessLoadReadsContainerBlockAndCompanion) {
  CMakeZefModel m;
  std::string err;
  ASSERT_TRUE(m.LoadTemplateSettings(tpl, fs::path(), &err)) << err;
  EXPECT_EQ(m.m_nObjectCount, 12);
  EXPECT_EQ(m.m_nMinZoom, 120);
  EXPECT_EQ(m.m_nMaxZoom, 800);
  EXPECT_EQ(*m.IntField("opack.reflection"), 1);
  EXPECT_EQ(*m.IntField("nSmudgeTransp"), 140);
  EXPECT_EQ(*m.IntField("nArtsyOffset"), 33);
  EXPECT_EQ(m.cBGColor, RGB(200, 0, 0));
  EXPECT_EQ(*m.IntField("nLevelsMax"), 255);  // zero default
  EXPECT_EQ(*m.IntField("m_nOpacityMin"), 17);
  EXPECT_EQ(*m.IntField("m_bTensorUse"), 1);
  EXPECT_EQ(*m.EffectName("m_sFaithfullVEVEV"), "fi.vfx");
  EXPECT_EQ(m.EffectSlot("m_sFaithfullVEVEV")->words[0], 90);
  EXPECT_EQ(m.m_sVariationNumber, "000");
  EXPECT_EQ(m.IntField("no such key"), nullptr);
}

TEST_F(TemplateFiles, VariationOverridesAndGivesItsNumber) {
  CMakeZefModel v;
  ASSERT_TRUE(v.LoadTemplateSettings(tpl, fs::path()));
  *v.IntField("m_nOpacityMin") = 99;
  *v.IntField("nArtsyOffset") = 5;
  // The brush engine's blend and underpaint switches are settings a style sets.
  ASSERT_NE(v.IntField("m_nBlendStrength"), nullptr);
  ASSERT_NE(v.IntField("m_bLowFreqUnderpaint"), nullptr);
  *v.IntField("m_nBlendStrength") = 30;
  *v.IntField("m_bLowFreqUnderpaint") = 1;
  v.m_sVariationDescription = "Warm\nsecond line";
  ASSERT_TRUE(v.SaveVariationFile(dir / "Oil.012"));
  CMakeZefModel m;
  ASSERT_TRUE(m.LoadTemplateSettings(tpl, dir / "Oil.012"));
  EXPECT_EQ(m.m_sVariationNumber, "012");
  EXPECT_EQ(*m.IntField("m_nOpacityMin"), 99);
  EXPECT_EQ(*m.IntField("nArtsyOffset"), 5);
  EXPECT_EQ(*m.IntField("m_nBlendStrength"), 30);
  EXPECT_EQ(*m.IntField("m_bLowFreqUnderpaint"), 1);
  EXPECT_EQ(m.m_sVariationDescription, "Warm\nsecond line");
  // The variation record: magic, description, sizes, 100-byte block, record.
  auto a = Archive::OpenForLoading(dir / "Oil.012");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ReadInt32(), 898989);
  a->ReadString();
  EXPECT_EQ(a->ReadInt32(), 120);
  EXPECT_EQ(a->ReadInt32(), 800);
  EXPECT_EQ(a->ReadInt32(), 1);
  a->Skip(100);
  EXPECT_EQ(a->ReadString(), "Wylvora ZE3V7");
}

TEST_F(TemplateFiles, MissingContainerStillLoadsTheVariation) {
  CMakeZefModel v;
  v.LoadTemplateSettings(tpl, fs::path());
  *v.IntField("m_nPauseStop") = 2;
  ASSERT_TRUE(v.SaveVariationFile(dir / "Gone.003"));
  CMakeZefModel m;
  EXPECT_TRUE(m.LoadTemplateSettings(dir / "Gone.zef", dir / "Gone.003"));
  EXPECT_EQ(*m.IntField("m_nPauseStop"), 2);
  EXPECT_EQ(m.m_sVariationNumber, "003");
}

TEST_F(TemplateFiles, DamagedCompanionAndVariationAreRefused) {
  auto full = Ze3(style);
  WriteFile(dir / "Oil.ze3", std::vector<uint8_t>(full.begin(), full.begin() + 300));
  CMakeZefModel m;
  *m.IntField("m_nOpacityMin") = 42;
  std::string err;
  EXPECT_FALSE(m.LoadTemplateSettings(tpl, fs::path(), &err));
  EXPECT_NE(err.find("Oil.ze3"), std::string::npos) << err;
  EXPECT_EQ(*m.IntField("m_nOpacityMin"), 42);
  EXPECT_EQ(*m.IntField("nSmudgeTransp"), 140);  // the container itself was fine

  WriteFile(dir / "Oil.004", {0xAD, 0xB7, 0x0D, 0x00, 3});  // magic 898989, then cut
  CMakeZefModel v;
  EXPECT_FALSE(v.LoadTemplateSettings(fs::path(), dir / "Oil.004", &err));
  EXPECT_EQ(v.m_sVariationNumber, "000");
}

TEST_F(TemplateFiles, BrushGraphsOfTheTemplateAndOfANumberedVariation) {
  auto writeGraph = [](const fs::path& p, int32_t enabled, uint8_t first) {
    BrushGraph g;
    g.enabled = enabled;
    g.points = {{0, 40}, {10000, 90}};
    g.curve.fill(first);
    g.smartSize = 1;
    Archive ar = Archive::ForStoring();
    StoreBrushGraph(ar, g);
    ASSERT_TRUE(ar.SaveToFile(p));
  };
  CMakeZefModel base;
  ASSERT_TRUE(base.LoadTemplateSettings(tpl, fs::path()));
  EXPECT_FALSE(base.m_bHasGraph);  // no "grf" companion: the graph is off
  ASSERT_TRUE(base.SaveVariationFile(dir / "Oil.012"));
  ASSERT_TRUE(base.SaveVariationFile(dir / "Oil.000"));
  writeGraph(dir / "Oil.grf", 1, 70);
  writeGraph(dir / "Oil.012.grf", 0, 150);
  writeGraph(dir / "Oil.000.grf", 1, 5);
  struct Case {
    const char* variation;
    int32_t enabled;
    uint8_t first;
  } cases[] = {{"", 1, 70}, {"Oil.012", 0, 150}, {"Oil.000", 1, 70}};  // the main variation keeps the template's
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variation);
    CMakeZefModel m;
    ASSERT_TRUE(m.LoadTemplateSettings(tpl, *c.variation ? dir / c.variation : fs::path()));
    EXPECT_TRUE(m.m_bHasGraph);
    EXPECT_EQ(m.m_graph.enabled, c.enabled);
    EXPECT_EQ(m.m_graph.curve[0], c.first);
    EXPECT_EQ(m.m_graph.points.size(), 2u);
  }
  // The overlay decides which copy is read.
  CMakeZefModel viaOverlay;
  viaOverlay.m_resolveOverlay = [&](const fs::path& p) { return p.filename() == "Oil.012.grf" ? dir / "Oil.000.grf" : p; };
  ASSERT_EQ(viaOverlay.LoadVariationFile(dir / "Oil.012"), 1);
  EXPECT_EQ(viaOverlay.m_graph.curve[0], 5);
  // A damaged graph refuses the variation whole.
  WriteFile(dir / "Oil.012.grf", {1, 2, 3});
  CMakeZefModel m;
  *m.IntField("m_nOpacityMin") = 42;
  std::string err;
  EXPECT_EQ(m.LoadVariationFile(dir / "Oil.012", &err), -1);
  EXPECT_NE(err.find("Oil.012.grf"), std::string::npos) << err;
  EXPECT_EQ(*m.IntField("m_nOpacityMin"), 42);
  EXPECT_FALSE(m.m_bHasGraph);
}

TEST_F(TemplateFiles, NonContainerAndShortContainerAreSkipped) {
  WriteFile(dir / "Bad.zef", {'N', 'O', 'P', 'E', '!', 1, 2, 3});
  CMakeZefModel m;
  EXPECT_TRUE(m.LoadTemplateSettings(dir / "Bad.zef", fs::path()));
  EXPECT_EQ(m.m_nObjectCount, 0);
  auto c = Container(std::vector<uint8_t>(1600, 0).data(), 5, 1, 2, 0);
  c.resize(100);
  WriteFile(dir / "Short.zef", c);
  CMakeZefModel s;
  s.nSaturation = 7;
  EXPECT_TRUE(s.LoadTemplateSettings(dir / "Short.zef", fs::path()));
  EXPECT_EQ(s.nSaturation, 7);
}

// The editor's own values before a merge: every byte of the block set.
CMakeZefModel Edited() {
  CMakeZefModel m;
  m.m_nTemplateType = 3;
  m.m_nNumStrokes = 1200;
  m.m_nDetails = 5;
  m.m_nCycles = 2;
  m.m_nGround = 2;
  m.nSmudgeTransp = 77;
  m.nLevelsMax = 200;
  m.m_nArtsy = 6;
  m.nFillCanvas = 9;
  m.m_nGridX = 4;
  m.m_sHatchStyle = "pencil";
  m.m_nHatchShift = -20;
  m.bBGColor = 1;
  m.cBGColor = RGB(1, 2, 3);
  m.m_nObjectCount = 30;
  m.m_nMinZoom = 300;
  m.m_nMirrored = 0;
  m.m_style.m_nOpacityMin = 5;
  m.m_sVariationDescription = "Mine";
  return m;
}

TEST_F(TemplateFiles, MergeTakesEffectsAndAdvancedValuesAndKeepsTheBasics) {
  uint8_t block[1600] = {};
  block[0] = 7;     // type: kept
  block[3] = 9;     // cycles: kept
  block[6] = 1;     // ground: taken
  block[11] = 0;    // transparency 0: the readers' 128, overlay 10, overlay mask 20
  block[12] = 99;
  block[33] = 12;   // levels min: taken
  block[35] = 140;  // saturation: taken
  block[38] = 50;   // fill object: kept
  block[43] = 'x';  // cross-hatch style: kept
  block[75] = 3;    // exp-real 2: taken
  block[80] = 7;    // reduce colours: taken
  block[83] = 90;   // ground colour: kept
  WriteFile(dir / "Other.zef", Container(block, 44, 500, 600, 1));
  WriteFile(dir / "Other.ze3", Ze3(style));
  CMakeZefModel m = Edited();
  std::string err;
  ASSERT_TRUE(m.MergeFrom(dir / "Other.zef", &err)) << err;
  EXPECT_EQ(m.m_nGround, 1);
  EXPECT_EQ(m.nSmudgeTransp, 128);
  EXPECT_EQ(m.nSmudgeOverlay, 10);
  EXPECT_EQ(m.nSmudgeOverlayMask, 20);
  EXPECT_EQ(m.nLevelsMin, 12);
  EXPECT_EQ(m.nLevelsMax, 255);  // a zero byte: the readers' default
  EXPECT_EQ(m.nSaturation, 140);
  EXPECT_EQ(m.m_nArtsy, 2);
  EXPECT_EQ(m.nReduceColors, 7);
  EXPECT_EQ(m.m_style.m_nOpacityMin, 17);  // the style record is taken
  EXPECT_EQ(m.m_style.m_sFaithfullVEVEV, "fi.vfx");
  const CMakeZefModel e = Edited();
  EXPECT_EQ(m.m_nTemplateType, e.m_nTemplateType);
  EXPECT_EQ(m.m_nNumStrokes, 1200);  // never through a pack and unpack
  EXPECT_EQ(m.m_nDetails, 5);
  EXPECT_EQ(m.m_nCycles, 2);
  EXPECT_EQ(m.nFillCanvas, 9);
  EXPECT_EQ(m.m_nGridX, 4);
  EXPECT_EQ(m.m_sHatchStyle, "pencil");
  EXPECT_EQ(m.m_nHatchShift, -20);
  EXPECT_EQ(m.bBGColor, 1);
  EXPECT_EQ(m.cBGColor, RGB(1, 2, 3));
  EXPECT_EQ(m.m_nObjectCount, 30);
  EXPECT_EQ(m.m_nMinZoom, 300);
  EXPECT_EQ(m.m_nMirrored, 0);
  EXPECT_EQ(m.m_sVariationDescription, "Mine");
}

TEST_F(TemplateFiles, MergeFromOldAndForeignContainers) {
  // Version 15 with 10 objects: a 160-byte area carries the whole block.
  uint8_t block[1600] = {};
  block[35] = 61;
  block[78] = 44;
  WriteFile(dir / "Old.zef", Container(block, 10, 1, 2, 0, "15"));
  CMakeZefModel m = Edited();
  ASSERT_TRUE(m.MergeFrom(dir / "Old.zef"));
  EXPECT_EQ(m.nSaturation, 61);
  EXPECT_EQ(m.m_nSmudgeLighten, 44);
  // Version 10: nothing from the area; another magic likewise, but a style
  // record beside it is still read.
  CMakeZefModel v10 = Edited();
  WriteFile(dir / "Ten.zef", Container(block, 10, 1, 2, 0, "10"));
  ASSERT_TRUE(v10.MergeFrom(dir / "Ten.zef"));
  EXPECT_EQ(v10.nSaturation, Edited().nSaturation);
  CMakeZefModel foreign = Edited();
  WriteFile(dir / "Foreign.zef", {'N', 'O', 'P', 'E'});
  WriteFile(dir / "Foreign.ze3", Ze3(style));
  ASSERT_TRUE(foreign.MergeFrom(dir / "Foreign.zef"));
  EXPECT_EQ(foreign.nLevelsMax, 200);
  EXPECT_EQ(foreign.m_style.m_nOpacityMin, 17);
  // A missing file merges nothing.
  CMakeZefModel none = Edited();
  ASSERT_TRUE(none.MergeFrom(dir / "Nowhere.zef"));
  EXPECT_EQ(none.nSmudgeTransp, 77);
}

TEST_F(TemplateFiles, MergeOfAVariationTakesItWholeAndDamageChangesNothing) {
  CMakeZefModel src;
  src.m_nMinZoom = 410;
  src.m_nMaxZoom = 420;
  src.m_nMirrored = 1;
  src.m_nCycles = 6;
  src.m_sVariationDescription = "Theirs\ninfo";
  src.m_style.m_nOpacityMin = 33;
  ASSERT_TRUE(src.SaveVariationFile(dir / "Other.003"));
  CMakeZefModel m = Edited();
  ASSERT_TRUE(m.MergeFrom(dir / "Other.003"));
  EXPECT_EQ(m.m_nMinZoom, 410);
  EXPECT_EQ(m.m_nMaxZoom, 420);
  EXPECT_EQ(m.m_nMirrored, 1);
  EXPECT_EQ(m.m_nCycles, 6);
  EXPECT_EQ(m.m_style.m_nOpacityMin, 33);
  EXPECT_EQ(m.m_sVariationDescription, "Theirs\ninfo");
  EXPECT_EQ(m.m_sVariationNumber, Edited().m_sVariationNumber);  // still editing its own
  // A damaged style record beside a container, or a damaged variation: refused.
  uint8_t block[1600] = {};
  block[35] = 61;
  WriteFile(dir / "Broken.zef", Container(block, 10, 1, 2, 0));
  const std::vector<uint8_t> full = Ze3(style);
  WriteFile(dir / "Broken.ze3", std::vector<uint8_t>(full.begin(), full.begin() + 300));
  WriteFile(dir / "Broken.002", {0xAD, 0xB7, 0x0D, 0x00, 3});
  for (const char* name : {"Broken.zef", "Broken.002"}) {
    CMakeZefModel k = Edited();
    std::string err;
    EXPECT_FALSE(k.MergeFrom(dir / name, &err)) << name;
    EXPECT_FALSE(err.empty()) << name;
    EXPECT_EQ(k.nSaturation, Edited().nSaturation) << name;
    EXPECT_EQ(k.m_style.m_nOpacityMin, 5) << name;
  }
}

TEST(CompanionPath, ReplacesTheLastThreeCharacters) {
  EXPECT_EQ(CompanionPath("/t/x.zef", "ze3"), fs::path("/t/x.ze3"));
  EXPECT_EQ(CompanionPath("/t/x.hdzef", "ze3"), fs::path("/t/x.hdze3"));
  EXPECT_EQ(CompanionPath("/t/x.zef", "preview"), fs::path("/t/x.preview"));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(CollectEffectPaths, TwelveSlotsInRecordOrder) {
  CMakeZefModel m;
  m.m_style.m_sFaithfullVEVEV = "first.vevev";
  m.m_style.m_sDryRevealValueMask = "twelfth.vevev";
  m.m_style.m_sVrelInsChangeInputVEVEV = "not listed.vevev";
  std::vector<std::string> out = {"kept"};
  m.CollectEffectPaths(out);
  ASSERT_EQ(out.size(), 13u);
  EXPECT_EQ(out[0], "kept");
  EXPECT_EQ(out[1], "first.vevev");
  EXPECT_EQ(out[12], "twelfth.vevev");
}

}  // namespace
}  // namespace wyl
