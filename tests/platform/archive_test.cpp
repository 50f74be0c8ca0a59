// The archive's byte format: primitives, both string forms with every length
// prefix, and refusal of truncated or hostile data.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/archive.h"
#include "platform/core/text.h"
#include "tests/support/test_data.h"

using namespace wyl;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes Stored(Archive& ar) {
  auto b = ar.GetBytes();
  return Bytes(b.begin(), b.end());
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(Archive, PrimitivesAreLittleEndianAndRoundTrip) {
  Archive ar = Archive::ForStoring();
  EXPECT_TRUE(ar.IsStoring());
  ar << int32_t(-2) << uint32_t(0x12345678u) << uint16_t(0xABCD) << int16_t(-3) << uint8_t(0x7F)
     << 1.5f << -0.1 << true << false;
  ar.WriteInt64(-5);
  ar.WriteUInt64(0x0102030405060708ull);
  const uint8_t raw[3] = {9, 8, 7};
  ar.WriteBytes(raw, 3);

  const Bytes expected = {
      0xFE, 0xFF, 0xFF, 0xFF,                          // -2
      0x78, 0x56, 0x34, 0x12,                          // 0x12345678
      0xCD, 0xAB,                                      // word
      0xFD, 0xFF,                                      // -3
      0x7F,                                            // byte
      0x00, 0x00, 0xC0, 0x3F,                          // 1.5f
      0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0xBF,  // -0.1
      0x01, 0x00,                                      // bools
      0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // -5
      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // 64-bit
      9, 8, 7};
  EXPECT_EQ(Stored(ar), expected);
  EXPECT_EQ(ar.GetPosition(), expected.size());

  Archive in = Archive::ForLoading(expected);
  EXPECT_TRUE(in.IsLoading());
  int32_t i;
  uint32_t u;
  uint16_t w;
  int16_t s;
  uint8_t b;
  float f;
  double d;
  bool t, fl;
  in >> i >> u >> w >> s >> b >> f >> d >> t >> fl;
  EXPECT_EQ(i, -2);
  EXPECT_EQ(u, 0x12345678u);
  EXPECT_EQ(w, 0xABCD);
  EXPECT_EQ(s, -3);
  EXPECT_EQ(b, 0x7F);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -0.1);
  EXPECT_TRUE(t);
  EXPECT_FALSE(fl);
  EXPECT_EQ(in.ReadInt64(), -5);
  EXPECT_EQ(in.ReadUInt64(), 0x0102030405060708ull);
  EXPECT_EQ(in.ReadBytes(3), Bytes({9, 8, 7}));
  EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(Archive, SpecialFloatingValuesKeepTheirBits) {
  const double doubles[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::denorm_min(), 1e308};
  Archive ar = Archive::ForStoring();
  for (double v : doubles) ar << v;
  ar << std::numeric_limits<float>::quiet_NaN();
  Archive in = Archive::ForLoading(ar.GetBytes());
  for (double v : doubles) {
    double r = in.ReadDouble();
    EXPECT_EQ(std::memcmp(&r, &v, 8), 0) << v;
  }
  EXPECT_TRUE(std::isnan(in.ReadFloat()));
}

TEST(Archive, AnyNonZeroByteReadsAsTrue) {
  Archive in = Archive::ForLoading(Bytes{0, 1, 2, 0xFF});
  EXPECT_FALSE(in.ReadBool());
  EXPECT_TRUE(in.ReadBool());
  EXPECT_TRUE(in.ReadBool());
  EXPECT_TRUE(in.ReadBool());
}

// The wide form: FF FFFE, then the length prefix, then UTF-16LE units.
TEST(Archive, WideStringLengthPrefixes) {
  struct Case {
    size_t length;
    Bytes prefix;
  };
  const Case cases[] = {
      {0, {0xFF, 0xFE, 0xFF, 0x00}},
      {1, {0xFF, 0xFE, 0xFF, 0x01}},
      {254, {0xFF, 0xFE, 0xFF, 0xFE}},
      {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
      {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
      // 0xFFFE as a 16-bit length would read as the marker: the 32-bit form.
      {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text;
    for (size_t i = 0; i < c.length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    Archive ar = Archive::ForStoring();
    ar << text;
    Bytes units;
    for (char ch : text) {
      units.push_back(static_cast<uint8_t>(ch));
      units.push_back(0);
    }
    EXPECT_EQ(Stored(ar), Concat(c.prefix, units));

    Archive in = Archive::ForLoading(ar.GetBytes());
    EXPECT_EQ(in.ReadString(), text);
    EXPECT_EQ(in.GetRemaining(), 0u);
    Archive in16 = Archive::ForLoading(ar.GetBytes());
    EXPECT_EQ(in16.ReadString16(), Utf8ToUtf16(text));
  }
}

TEST(Archive, NonAsciiTextIsStoredAsUtf16) {
  // é, the oil-painting ideograms and a character outside the BMP.
  const std::string text = "caf\xC3\xA9 \xE6\xB2\xB9\xE7\x94\xBB \xF0\x9F\x8E\xA8";
  Archive ar = Archive::ForStoring();
  ar << text;
  const Bytes expected = {0xFF, 0xFE, 0xFF, 10,   'c',  0,    'a',  0,    'f',  0,   0xE9,
                          0x00, ' ',  0,    0xB9, 0x6C, 0x3B, 0x75, ' ',  0,    0x3C, 0xD8,
                          0xA8, 0xDF};
  EXPECT_EQ(Stored(ar), expected);
  Archive in = Archive::ForLoading(expected);
  EXPECT_EQ(in.ReadString(), text);

  // The char16_t form writes the same bytes.
  Archive ar16 = Archive::ForStoring();
  ar16 << Utf8ToUtf16(text);
  EXPECT_EQ(Stored(ar16), expected);
}

// The 8-bit form: a length prefix without the marker, then Windows-1252 bytes.
TEST(Archive, NarrowStringsAreReadAsCp1252) {
  struct Case {
    Bytes bytes;
    std::string utf8;
  };
  std::string long300(300, 'x');
  Bytes narrow300 = {0xFF, 0x2C, 0x01};
  narrow300.insert(narrow300.end(), 300, 'x');
  Bytes narrow32 = {0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'};
  const Case cases[] = {
      {{0x00}, ""},
      {{0x05, 'c', 'a', 'f', 0xE9, 0x80}, "caf\xC3\xA9\xE2\x82\xAC"},
      {narrow300, long300},
      {narrow32, "abc"},
  };
  for (const Case& c : cases) {
    Archive in = Archive::ForLoading(c.bytes);
    EXPECT_EQ(in.ReadString(), c.utf8);
    EXPECT_EQ(in.GetRemaining(), 0u);
    Archive in16 = Archive::ForLoading(c.bytes);
    EXPECT_EQ(in16.ReadString16(), Utf8ToUtf16(c.utf8));
  }
}

TEST(Archive, NamedAndOperatorFormsWriteTheSameBytes) {
  Archive a = Archive::ForStoring();
  Archive b = Archive::ForStoring();
  a << 7 << 2.5 << "name" << u"wide" << true << u'\x20AC' << 'c';
  b.WriteInt32(7);
  b.WriteDouble(2.5);
  b.WriteString("name");
  b.WriteString16(u"wide");
  b.WriteBool(true);
  b.WriteUInt16(0x20AC);  // a UTF-16 unit is a word, not an int
  b.WriteByte('c');
  EXPECT_EQ(Stored(a), Stored(b));
}

TEST(Archive, TruncatedDataRaisesArchiveErrorAtEveryCut) {
  Archive ar = Archive::ForStoring();
  ar << 564329 << std::string(300, 'q') << 1.25 << uint16_t(4) << "tail";
  const Bytes full = Stored(ar);
  for (size_t cut = 0; cut < full.size(); ++cut) {
    Archive in = Archive::ForLoading(Bytes(full.begin(), full.begin() + cut));
    EXPECT_THROW(
        {
          (void)in.ReadInt32();
          (void)in.ReadString();
          (void)in.ReadDouble();
          (void)in.ReadUInt16();
          (void)in.ReadString();
        },
        ArchiveError)
        << "cut at " << cut;
  }
}

TEST(Archive, HostileLengthsAreRefusedBeforeAllocating) {
  const Bytes cases[] = {
      // wide, 64-bit length of 2^62 units
      {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0x40},
      // wide, 32-bit length larger than the data
      {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 'a', 0},
      // narrow, 64-bit length of all ones
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      // wide, an odd byte count for the units
      {0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b'},
  };
  for (const Bytes& c : cases) {
    Archive in = Archive::ForLoading(c);
    EXPECT_THROW((void)in.ReadString(), ArchiveError);
  }
  Archive in = Archive::ForLoading(Bytes(16, 0));
  EXPECT_THROW(in.RequireRemaining(uint64_t(1) << 62, 8), ArchiveError);  // no overflow
  EXPECT_NO_THROW(in.RequireRemaining(4, 4));
  EXPECT_THROW(in.RequireRemaining(5, 4), ArchiveError);
  EXPECT_THROW((void)in.ReadBytes(17), ArchiveError);
  EXPECT_EQ(in.GetPosition(), 0u);  // a refused read consumes nothing
}

TEST(Archive, WrongDirectionRaisesArchiveError) {
  Archive st = Archive::ForStoring();
  st << 1;
  EXPECT_THROW((void)st.ReadInt32(), ArchiveError);
  EXPECT_THROW((void)st.ReadString(), ArchiveError);
  Archive ld = Archive::ForLoading(Bytes{1, 0, 0, 0});
  EXPECT_THROW(ld.WriteInt32(1), ArchiveError);
  EXPECT_THROW(ld << "text", ArchiveError);
}

TEST(Archive, ErrorMessageNamesTheFileAndOffset) {
  Archive in = Archive::ForLoading(Bytes{1, 2});
  in.SetName("/some/file.lyr");
  try {
    (void)in.ReadInt32();
    FAIL();
  } catch (const ArchiveError& e) {
    EXPECT_NE(std::string(e.what()).find("/some/file.lyr"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("byte 0"), std::string::npos);
  }
}

TEST(Archive, FileRoundTripAndMissingFile) {
  const auto dir = test::ScratchDir("archive_file");
  Archive ar = Archive::ForStoring();
  ar << 333888 << "effect" << 0.5;
  ASSERT_TRUE(ar.SaveToFile(dir / "a.vevev"));
  auto in = Archive::OpenForLoading(dir / "a.vevev");
  ASSERT_TRUE(in.has_value());
  EXPECT_EQ(in->ReadInt32(), 333888);
  EXPECT_EQ(in->ReadString(), "effect");
  EXPECT_EQ(in->ReadDouble(), 0.5);
  EXPECT_THROW((void)in->ReadByte(), ArchiveError);

  std::string error;
  EXPECT_FALSE(Archive::OpenForLoading(dir / "missing.vevev", &error).has_value());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Archive::OpenForLoading(dir, &error).has_value());  // a folder
}

TEST(Archive, BorrowedBlockAndTakeBuffer) {
  const uint8_t block[] = {5, 0, 0, 0};
  Archive in = Archive::BorrowForLoading(block, sizeof block);
  EXPECT_EQ(in.ReadInt32(), 5);
  Archive moved = std::move(in);
  EXPECT_EQ(moved.GetRemaining(), 0u);
  EXPECT_EQ(moved.GetPosition(), 4u);
  EXPECT_THROW((void)in.ReadByte(), ArchiveError);  // the moved-from one is empty

  Archive owned = Archive::ForLoading(Bytes{1, 0, 0, 0, 2, 0, 0, 0});
  EXPECT_EQ(owned.ReadInt32(), 1);
  Archive owner2 = std::move(owned);
  EXPECT_EQ(owner2.ReadInt32(), 2);

  Archive ar = Archive::ForStoring();
  ar << 9;
  Archive keep = std::move(ar);
  EXPECT_EQ(keep.TakeBuffer(), Bytes({9, 0, 0, 0}));
}
