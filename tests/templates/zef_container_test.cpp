// The template container: layout of what the writer writes, the readers'
// version rules, description handling, and refusal of damaged containers.
#include <gtest/gtest.h>

#include <cstring>

#include "templates/zef_container.h"

namespace wyl {
namespace {

uint32_t At32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

ZefContainer Sample() {
  ZefContainer c;
  c.objectCount = 37;
  c.minSize = 300;
  c.maxSize = 1200;
  c.mirrored = 1;
  for (size_t i = 0; i < 86; ++i) c.settings[i] = static_cast<uint8_t>(i + 1);
  c.description = "Oil study \xC3\xA9t\xC3\xA9|portrait,warm";  // "été" is in the code page
  c.colourMap = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
  c.alphaMap = {0xFF, 0xD8, 9, 0xFF, 0xD9};
  return c;
}

TEST(ZefContainer, WriterLayoutMatchesTheFormat) {
  const ZefContainer c = Sample();
  const std::vector<uint8_t> b = BuildZefContainer(c);
  ASSERT_EQ(std::memcmp(b.data(), "ZEF21", 5), 0);
  EXPECT_EQ(At32(b, 5), b.size());  // total length is the file size
  EXPECT_EQ(b[9], 37);
  EXPECT_EQ(b[10] | b[11] << 8, 300);
  EXPECT_EQ(b[12] | b[13] << 8, 1200);
  EXPECT_EQ(b[14], 1);
  EXPECT_EQ(b[15], 1);
  EXPECT_EQ(b[15 + 85], 86);
  const uint32_t d = 27;  // bytes of the description in Windows-1252 (é is one byte)
  EXPECT_EQ(At32(b, 1615), 1624 + d);  // offset1 right after the text and its zero
  EXPECT_EQ(b[1623], 'O');
  EXPECT_EQ(b[1623 + 10], 0xE9);       // é as one byte
  EXPECT_EQ(b[1624 + d - 1], 0);
  EXPECT_EQ(At32(b, 1619), At32(b, 1615) + 7);
  EXPECT_EQ(b.size(), At32(b, 1619) + 5);  // both maps end exactly at the total
}

TEST(ZefContainer, RoundTripIsByteExact) {
  const ZefContainer c = Sample();
  const std::vector<uint8_t> b = BuildZefContainer(c);
  ZefContainer r;
  std::string error;
  ASSERT_TRUE(ParseZefContainer(b, &r, &error)) << error;
  EXPECT_EQ(r.version, 21);
  EXPECT_EQ(r.objectCount, 37);
  EXPECT_EQ(r.minSize, 300);
  EXPECT_EQ(r.maxSize, 1200);
  EXPECT_EQ(r.mirrored, 1);
  EXPECT_EQ(r.settings, c.settings);
  EXPECT_EQ(r.description, c.description);
  EXPECT_EQ(r.colourMap, c.colourMap);
  EXPECT_EQ(r.alphaMap, c.alphaMap);
  EXPECT_EQ(BuildZefContainer(r), b);
}

TEST(ZefContainer, LongDescriptionSurvivesWhole) {
  // The stored text is read whole (bounded by the colour map), so an import
  // followed by a save never cuts a description or its keywords.
  ZefContainer c = Sample();
  c.description = std::string(120, 'x') + "|keyword";
  ZefContainer r;
  ASSERT_TRUE(ParseZefContainer(BuildZefContainer(c), &r));
  EXPECT_EQ(r.description, c.description);
}

TEST(ZefContainer, OlderVersionsCarrySixteenBytesPerObject) {
  for (const char* v : {"15", "09"}) {
    SCOPED_TRACE(v);
    ZefContainer c = Sample();
    c.version = std::atoi(v);
    c.objectCount = 3;
    const std::vector<uint8_t> b = BuildZefContainer(c);
    EXPECT_EQ(b[3], v[0]);
    EXPECT_EQ(At32(b, 15 + 48), 15u + 48 + 8 + 27 + 1);
    ZefContainer r;
    ASSERT_TRUE(ParseZefContainer(b, &r));
    EXPECT_EQ(r.settings.size(), 48u);
    const std::vector<uint8_t> block = r.SettingsBlock();
    EXPECT_EQ(block[47], 48);
    EXPECT_EQ(block[48], 0);  // bytes past the area read as zero
    EXPECT_EQ(r.SettingsInterpreted(), r.version > 10);
    EXPECT_EQ(r.colourMap, c.colourMap);
  }
}

TEST(ZefContainer, DescriptionSplitsAtTheLastBar) {
  struct Case {
    const char* stored;
    const char* description;
    const char* keywords;
  } cases[] = {
      {"Oil study|portrait,warm", "Oil study", "portrait,warm"},
      {"a|b|c", "a|b", "c"},
      {"|starts with a bar", "|starts with a bar", ""},
      {"no keywords", "no keywords", ""},
  };
  for (const Case& k : cases) {
    std::string d = k.stored, kw;
    SplitDescription(d, kw);
    EXPECT_EQ(d, k.description);
    EXPECT_EQ(kw, k.keywords);
  }
  EXPECT_EQ(JoinDescription("D", "K"), "D|K");
  EXPECT_EQ(JoinDescription("D", ""), "D");
}

TEST(ZefContainer, DamagedContainersAreRefusedAndChangeNothing) {
  const std::vector<uint8_t> good = BuildZefContainer(Sample());
  auto put32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  std::vector<std::pair<std::string, std::vector<uint8_t>>> bad = {
      {"no magic", {'Z', 'E', 'G', '2', '1'}},
      {"version not digits", {'Z', 'E', 'F', '2', 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"offset1 beyond offset2", put32(good, 1615, At32(good, 1619) + 1)},
      {"offset2 beyond total", put32(good, 1619, uint32_t(good.size()) + 1)},
      {"offset1 inside the fixed part", put32(good, 1615, 1622)},
      {"total beyond the file", put32(good, 5, uint32_t(good.size()) + 1)},
      {"huge total", put32(good, 5, 0xFFFFFFFFu)},
  };
  // Every cut inside the fixed part or the maps.
  for (size_t cut : {size_t(0), size_t(4), size_t(14), size_t(100), size_t(1622), good.size() - 1})
    bad.emplace_back("cut at " + std::to_string(cut), std::vector<uint8_t>(good.begin(), good.begin() + cut));
  for (const auto& [name, bytes] : bad) {
    SCOPED_TRACE(name);
    ZefContainer keep = Sample();
    keep.description = "unchanged";
    std::string error;
    EXPECT_FALSE(ParseZefContainer(bytes, &keep, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(keep.description, "unchanged");
  }
  std::string error;
  ZefContainer c;
  ParseZefContainer(std::vector<uint8_t>{'N', 'O', 'P', 'E', '!'}, &c, &error);
  EXPECT_EQ(error, "Error..\nWrong file format");
}

}  // namespace
}  // namespace wyl

#include "platform/core/files_util.h"
#include "templates/make_zef_model.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

TEST(ZefContainer, SaveExtractAndTheHeadlessLoadAgree) {
  const auto dir = test::ScratchDir("zef_container_files");
  ZefContainer c = Sample();
  CMakeZefModel m;
  m.m_nNumStrokes = 1500;
  m.m_nCycles = 4;
  m.nSmudgeTransp = 77;
  std::vector<uint8_t> block(2000, 0);
  m.PackSettingsBlock(block.data());
  c.settings.assign(block.begin(), block.begin() + 1600);
  std::string error;
  ASSERT_TRUE(SaveZefContainer(dir / "t.zef", c, &error)) << error;
  ZefContainer r;
  ASSERT_TRUE(LoadZefContainer(dir / "t.zef", &r, &error)) << error;
  ASSERT_TRUE(ExtractZefMaps(r, dir, "zeftmp1.tmp", "zeftmp2.tmp", &error)) << error;
  std::vector<uint8_t> colour, alpha;
  ASSERT_TRUE(ReadWholeFile(dir / "zeftmp1.tmp", &colour));
  ASSERT_TRUE(ReadWholeFile(dir / "zeftmp2.tmp", &alpha));
  EXPECT_EQ(colour, c.colourMap);
  EXPECT_EQ(alpha, c.alphaMap);
  // The headless load reads the same header and block.
  CMakeZefModel h;
  ASSERT_TRUE(h.LoadTemplateSettings(dir / "t.zef", {}));
  EXPECT_EQ(h.m_nObjectCount, 37);
  EXPECT_EQ(h.m_nMinZoom, 300);
  EXPECT_EQ(h.m_nMaxZoom, 1200);
  EXPECT_EQ(h.m_nNumStrokes, 1500);
  EXPECT_EQ(h.m_nCycles, 4);
  EXPECT_EQ(h.nSmudgeTransp, 77);
  // A container that is not one is refused by path too, with the file named.
  ASSERT_TRUE(AtomicSave(dir / "bad.zef", std::string("ZEF21 too short")));
  EXPECT_FALSE(LoadZefContainer(dir / "bad.zef", &r, &error));
  EXPECT_NE(error.find("bad.zef"), std::string::npos);
}

}  // namespace
}  // namespace wyl
