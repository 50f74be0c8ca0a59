// The layered PSD writer: the byte layout of records and channels, PackBits,
// blend keys, names, the resources block, and the faults it mends (empty
// layers get a writer-owned blank, opacities beyond the table stay 255,
// failed writes leave no file). The merged picture reads back through the
// PSD reader.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "imaging/is_image_ex.h"
#include "imaging/psd_write4.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

uint32_t BE32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}
uint16_t BE16(const std::vector<uint8_t>& b, size_t at) { return uint16_t((b[at] << 8) | b[at + 1]); }

// Offset of the first layer record: header 26, colour mode 4, resources 4 + 14,
// section length 4, layer info length 4, layer count 2.
constexpr size_t kFirstRecord = 26 + 4 + 18 + 4 + 4 + 2;

TEST(PSDWrite4, PackBitsCases) {
  const uint8_t row[] = {'A', 'B', 'C', 'C', 'D'};
  EXPECT_EQ(CPSDWrite4::PackRow(row, row + 5), (std::vector<uint8_t>{1, 'A', 'B', 0xFF, 'C', 0, 'D'}));
  std::vector<uint8_t> same(300, 7);
  EXPECT_EQ(CPSDWrite4::PackRow(same.data(), same.data() + 300),
            (std::vector<uint8_t>{uint8_t(-127), 7, uint8_t(-127), 7, uint8_t(-43), 7}));
  EXPECT_STREQ(CPSDWrite4::BlendKeyFor(16), "lLit");
  EXPECT_STREQ(CPSDWrite4::BlendKeyFor(13), "lLit");
  EXPECT_STREQ(CPSDWrite4::BlendKeyFor(-1), "norm");
  EXPECT_STREQ(CPSDWrite4::BlendKeyFor(31), "norm");
  EXPECT_STREQ(CPSDWrite4::BlendKeyFor(19), "sat ");
}

// Names take whole groups of four bytes with their length byte; longer names
// are cut to 255 bytes; the wide form counts the terminating zero.
TEST(PSDWrite4, CountedAndWideStrings) {
  struct Case { size_t length, multiple, written; } cases[] = {{0, 4, 4}, {3, 4, 4}, {4, 4, 8}, {300, 4, 256}, {5, 1, 6}};
  for (const auto& c : cases) {
    CPSDWrite4::Stream s;
    CPSDWrite4::WriteCountedStringPadded(s, std::string(c.length, 'n'), c.multiple);
    ASSERT_EQ(s.size(), c.written) << c.length;
    EXPECT_EQ(s[0], std::min<size_t>(c.length, 255));
  }
  CPSDWrite4::Stream s;
  CPSDWrite4::WriteCountedString(s, "abc");
  EXPECT_EQ(s, (CPSDWrite4::Stream{3, 'a', 'b', 'c'}));
  s.clear();
  CPSDWrite4::WriteUnicodeString(s, "Hi");
  EXPECT_EQ(s, (CPSDWrite4::Stream{0, 0, 0, 3, 0, 'H', 0, 'i', 0, 0}));
}

TEST(PSDWrite4, SplitAndPackPlanes) {
  const uint8_t rgba[] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<uint8_t> four[4];
  CPSDWrite4::SplitRGBA(rgba, 8, four);
  EXPECT_EQ(four[0], (std::vector<uint8_t>{1, 5}));
  EXPECT_EQ(four[3], (std::vector<uint8_t>{4, 8}));
  std::vector<uint8_t> three[3];
  CPSDWrite4::SplitRGB(nullptr, 6, three);
  EXPECT_TRUE(three[0].empty() && three[2].empty());
  // A 100 x 100 plane of one value packs each row to the two bytes -99, v.
  const std::vector<uint8_t> flat(100 * 100, 9);
  const auto p = CPSDWrite4::PackRows(flat.data(), 100, 100);
  EXPECT_EQ(p.packed, 200u);
  EXPECT_TRUE(p.countsFit);
  EXPECT_EQ(p.rows[99], (std::vector<uint8_t>{uint8_t(-99), 9}));
}

TEST(PSDWrite4, OneSmallLayerIsWrittenRaw) {
  const auto dir = test::ScratchDir("psd_small");
  CISImageEx layer;
  ASSERT_EQ(layer.Create(2, 2, 24), 0u);
  for (int i = 0; i < 12; ++i) layer.GetPixels()[i] = uint8_t(i * 20);
  PSDLayerRecord rec{&layer, 0, 0, "abc", 0, 0};
  CPSDWrite4 w;
  w.m_Layers.push_back(&rec);
  ASSERT_EQ(w.WriteFile(dir / "a.psd", layer.GetPixels(), 2, 2, 3), 1);
  const auto b = ReadAll(dir / "a.psd");
  EXPECT_EQ(std::memcmp(b.data(), "8BPS", 4), 0);
  const uint8_t resources[18] = {0, 0, 0, 14, '8', 'B', 'I', 'M', 4, 0, 0, 0, 0, 0, 0, 2, 0, 0};
  EXPECT_EQ(std::memcmp(b.data() + 30, resources, 18), 0);
  size_t r = kFirstRecord;
  EXPECT_EQ(BE32(b, r + 8), 2u);  // bottom
  EXPECT_EQ(BE16(b, r + 16), 4u);
  const int16_t ids[4] = {-1, 0, 1, 2};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(int16_t(BE16(b, r + 18 + 6 * size_t(c))), ids[c]);
    EXPECT_EQ(BE32(b, r + 20 + 6 * size_t(c)), 6u);  // raw: w * h + 2
  }
  EXPECT_EQ(std::memcmp(b.data() + r + 42, "8BIMnorm", 8), 0);
  EXPECT_EQ(b[r + 50], 255);  // opacity
  // Extra data: mask length 0, ranges length 0, the name "abc" in 4 bytes.
  EXPECT_EQ(BE32(b, r + 54), 12u);
  EXPECT_EQ(b[r + 66], 3);
  const size_t channels = r + 70;
  EXPECT_EQ(BE16(b, channels), 0u);  // raw alpha
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b[channels + 2 + size_t(i)], 255);
  EXPECT_EQ(BE16(b, channels + 6), 0u);
  EXPECT_EQ(b[channels + 8 + 1], 60);  // red of pixel 1
  // The merged picture reads back.
  CISImageEx back;
  ASSERT_EQ(back.LoadFile(dir / "a.psd"), 0u);
  EXPECT_EQ(std::memcmp(back.GetPixels(), layer.GetPixels(), 12), 0);
}

TEST(PSDWrite4, PackedChannelsMaskNamesAndOpacity) {
  const auto dir = test::ScratchDir("psd_packed");
  CISImageEx flat, rgba, empty;
  ASSERT_EQ(flat.Create(100, 100, 24), 0u);
  std::memset(flat.GetPixels(), 9, 100 * 100 * 3);
  ASSERT_EQ(rgba.Create(100, 100, 32), 0u);
  std::memset(rgba.GetPixels(), 200, 100 * 100 * 4);
  PSDLayerRecord a{&flat, 0, 0, "", 13, 0}, m{&rgba, 0, 0, "four", 3, 1}, e{&empty, 0, 0, "x", 0, 0};
  CPSDWrite4 w;
  w.m_Layers = {&a, &m, &e};
  w.m_bUseOpacity = 1;
  w.SetOpacity(1, 128);
  w.SetOpacity(150, 7);  // no such layer: nothing is written for it
  w.m_bUseVisibility = 1;
  w.m_Visibility = {1, 0};
  ASSERT_EQ(w.WriteFile(dir / "p.psd", flat.GetPixels(), 100, 100, 3), 1);
  EXPECT_FALSE(empty.HasImage());  // the caller's empty image stays empty
  const auto b = ReadAll(dir / "p.psd");
  size_t r = kFirstRecord;
  // Layer 0: packed channels, 100 rows of (-99, v): 2 * 100 + 2 * 100 + 2 = 402.
  EXPECT_EQ(BE32(b, r + 20), 402u);
  EXPECT_EQ(std::memcmp(b.data() + r + 46, "lLit", 4), 0);
  EXPECT_EQ(b[r + 52], 0);  // visible
  EXPECT_EQ(BE32(b, r + 54), 12u);  // empty name: 4 zero bytes
  r += 58 + 12;
  // Layer 1: mask flag, ids 0, 1, 2, -2, 24 bytes of mask data, name of 4 bytes in 8.
  EXPECT_EQ(int16_t(BE16(b, r + 18 + 18)), -2);
  EXPECT_EQ(b[r + 50], 128);
  EXPECT_EQ(b[r + 52], 2);  // hidden
  EXPECT_EQ(BE32(b, r + 54), 24u + 4 + 8);
  EXPECT_EQ(BE32(b, r + 58), 20u);
  r += 58 + 36;
  // Layer 2: the empty image became a blank 100 x 100 layer of opacity 0.
  EXPECT_EQ(BE32(b, r + 8), 100u);
  EXPECT_EQ(b[r + 50], 0);
  CISImageEx back;
  ASSERT_EQ(back.LoadFile(dir / "p.psd"), 0u);
  EXPECT_EQ(back.GetPixels()[0], 9);
}

TEST(PSDWrite4, OpacityTableGrowsWithTheLayerList) {
  const auto dir = test::ScratchDir("psd_many");
  constexpr int kLayers = 130;
  std::vector<CISImageEx> images(kLayers);
  std::vector<PSDLayerRecord> records(kLayers);
  CPSDWrite4 w;
  w.m_bUseOpacity = 1;
  for (int i = 0; i < kLayers; ++i) {
    ASSERT_EQ(images[size_t(i)].Create(1, 1, 24), 0u);
    std::memset(images[size_t(i)].GetPixels(), 255, 3);  // opaque
    records[size_t(i)] = PSDLayerRecord{&images[size_t(i)], 0, 0, "", 0, 0};
    w.m_Layers.push_back(&records[size_t(i)]);
    w.SetOpacity(i, uint8_t(i + 1));
  }
  w.SetOpacity(-1, 3);      // refused
  w.SetOpacity(40000, 3);   // more layers than a PSD holds: refused
  EXPECT_EQ(w.GetOpacity(40000), 255);
  ASSERT_EQ(w.WriteFile(dir / "many.psd", images[0].GetPixels(), 1, 1, 3), 1);
  const auto b = ReadAll(dir / "many.psd");
  // Each record of a 1 x 1 layer without a name is 70 bytes.
  for (int i : {0, 99, 100, 129}) EXPECT_EQ(b[kFirstRecord + 70 * size_t(i) + 50], i + 1) << i;
}

TEST(PSDWrite4, MissingFolderGivesMinusOneAndNoFile) {
  const auto dir = test::ScratchDir("psd_missing");
  CISImageEx im;
  ASSERT_EQ(im.Create(2, 2, 24), 0u);
  CPSDWrite4 w;
  EXPECT_EQ(w.WriteFile(dir / "nope" / "a.psd", im.GetPixels(), 2, 2, 3), -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "nope"));
}

}  // namespace
}  // namespace wyl
