// The image object's device-independent forms (packed DIB, palettes) and text
// drawn into its pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {
namespace {

void Pattern(CISImageEx& im, uint32_t w, uint32_t h, uint32_t bits) {
  ASSERT_EQ(im.Create(w, h, bits), 0u);
  for (size_t i = 0; i < size_t(im.GetRowBytes()) * h; ++i) im.GetPixels()[i] = uint8_t(i * 29 + 3);
  if (bits <= 8) {
    im.m_nColors = bits == 1 ? 2 : 256;
    for (uint32_t i = 0; i < im.m_nColors; ++i) im.SetPaletteColor(i, i * 0x010203u);
  }
  if (bits == 1)  // keep the padding bits of each row clear: they are not pixels
    for (uint32_t y = 0; y < h; ++y) im.GetPixels()[size_t(y) * im.GetRowBytes() + im.GetRowBytes() - 1] &= 0xF0;
}

TEST(ISImageExDevice, PackedDIBReadsBackTheSamePicture) {
  for (uint32_t bits : {1u, 8u, 24u, 32u}) {
    SCOPED_TRACE(bits);
    CISImageEx im, back;
    Pattern(im, 5 + (bits == 1 ? 7 : 0), 3, bits);  // odd widths: the rows are padded
    size_t n = 0;
    auto dib = im.CreatePackedDIB(&n);
    ASSERT_TRUE(dib);
    ASSERT_EQ(back.CreateFromDIB(dib.get(), n, 1), 0u);  // 1: the fourth byte is alpha
    ASSERT_EQ(back.m_nBits, bits);
    ASSERT_EQ(back.m_nWidth, im.m_nWidth);
    EXPECT_EQ(0, std::memcmp(back.GetPixels(), im.GetPixels(), size_t(im.GetRowBytes()) * 3));
    if (bits <= 8) {
      EXPECT_EQ(0, std::memcmp(back.m_Palette, im.m_Palette, 4 * im.m_nColors));
    }
  }
  // Without the flag a 32-bit DIB is opaque, as the clipboard's usually are.
  CISImageEx im, back;
  Pattern(im, 3, 2, 32);
  size_t n = 0;
  auto dib = im.CreatePackedDIB(&n);
  ASSERT_EQ(back.CreateFromDIB(dib.get(), n, 0), 0u);
  EXPECT_EQ(back.GetPixels()[3], 255);
  EXPECT_EQ(back.GetPixels()[0], im.GetPixels()[0]);
  CISImageEx empty;
  EXPECT_FALSE(empty.CreatePackedDIB());
}

// A packed DIB header (40 bytes) followed by `extra` zero bytes.
std::vector<uint8_t> Dib(int32_t w, int32_t h, uint16_t bits, uint32_t compression, uint32_t colours, size_t extra) {
  std::vector<uint8_t> d(40 + extra, 0);
  auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) d[at + size_t(i)] = uint8_t(v >> (8 * i)); };
  put32(0, 40);
  put32(4, uint32_t(w));
  put32(8, uint32_t(h));
  d[12] = 1;
  d[14] = uint8_t(bits);
  put32(16, compression);
  put32(32, colours);
  return d;
}

TEST(ISImageExDevice, HostileDIBsAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> dib;
  };
  std::vector<uint8_t> short_header(20, 0);
  std::vector<uint8_t> big_header = Dib(2, 2, 24, 0, 0, 16);
  big_header[0] = 200;  // a header longer than the block
  const Case cases[] = {
      {"shorter than a header", short_header},
      {"header longer than the block", big_header},
      {"rows cut short", Dib(100, 100, 24, 0, 0, 100)},
      {"huge width", Dib(0x7FFFFFFF, 1, 24, 0, 0, 64)},
      {"huge top-down height", Dib(4, -0x7FFFFFFF, 32, 0, 0, 64)},
      {"too many colours", Dib(2, 2, 8, 0, 100000, 64)},
      {"32 bits with alpha, rows cut short", Dib(64, 64, 32, 0, 0, 64 * 4)},
      {"unknown compression", Dib(4, 4, 24, 9, 0, 64)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CISImageEx im;
    EXPECT_NE(im.CreateFromDIB(c.dib.data(), c.dib.size(), 1), 0u);
    EXPECT_FALSE(im.HasImage());
  }
  CISImageEx im;
  EXPECT_NE(im.CreateFromDIB(nullptr, 0, 0), 0u);
}

TEST(ISImageExDevice, PalettesByDepth) {
  uint8_t table[256][4] = {};
  CISImageEx im;
  EXPECT_EQ(im.GetPalette256(table), kISEmpty);
  Pattern(im, 4, 4, 8);
  ASSERT_EQ(im.GetPalette256(table), 0u);
  EXPECT_EQ(0, std::memcmp(table, im.m_Palette, sizeof table));
  CISImageEx::LogicalPalette lp;
  ASSERT_EQ(im.CreateGDIPalette(lp), 0u);
  EXPECT_EQ(lp.version, 0x300);
  EXPECT_EQ(lp.entry[10][0], im.m_Palette[10][2]);  // red first
  // Two colours of a 24-bit picture are both in its optimal palette.
  CISImageEx rgb;
  ASSERT_EQ(rgb.Create(8, 8, 24), 0u);
  for (int i = 0; i < 64; ++i) std::memcpy(rgb.GetPixels() + i * 3, i < 32 ? "\xFF\x00\x00" : "\x00\x00\xFF", 3);
  ASSERT_EQ(rgb.GetPalette256(table), 0u);
  bool red = false, blue = false;
  for (auto& e : table) {
    red |= e[2] == 255 && e[1] == 0 && e[0] == 0;
    blue |= e[0] == 255 && e[1] == 0 && e[2] == 0;
  }
  EXPECT_TRUE(red && blue);
  CISImageEx rgba;
  ASSERT_EQ(rgba.Create(2, 2, 32), 0u);
  EXPECT_EQ(rgba.GetPalette256(table), kISBadDepth);
  lp.entry[0][0] = 77;
  EXPECT_EQ(rgba.CreateGDIPalette(lp), kISBadDepth);
  EXPECT_EQ(lp.entry[0][0], 77);  // left as it was
}

TEST(ISImageExDevice, DrawTextMarksPixelsInTheColour) {
  CISImageEx im;
  ASSERT_EQ(im.Create(120, 24, 24), 0u);
  std::memset(im.GetPixels(), 0, 120 * 24 * 3);
  EXPECT_EQ(im.DrawText("File Corrupted", "Arial", 0, 10, 0, 0xFFFFFF), 0u);  // size 0: nothing
  std::vector<uint8_t> blank(im.GetPixels(), im.GetPixels() + 120 * 24 * 3);
  EXPECT_EQ(0, std::memcmp(im.GetPixels(), blank.data(), blank.size()));
  ASSERT_EQ(im.DrawText("File Corrupted", "Arial", 12, 10, 0, 0xFFFFFF), 0u);
  int lit = 0, left = 0;
  for (uint32_t y = 0; y < 24; ++y)
    for (uint32_t x = 0; x < 120; ++x) {
      const uint8_t* p = im.GetPixels() + (y * 120 + x) * 3;
      EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);  // white blended over black: greys only
      lit += p[0] > 128;
      if (x < 10) left += p[0];
    }
  EXPECT_GT(lit, 40);
  EXPECT_EQ(left, 0);  // nothing left of x = 10
  // 8 bits: only the palette entry nearest the colour is written.
  CISImageEx idx;
  ASSERT_EQ(idx.Create(60, 20, 8), 0u);
  std::memset(idx.GetPixels(), 0, 60 * 20);
  idx.m_nColors = 8;
  for (uint32_t i = 0; i < 8; ++i) idx.SetPaletteColor(i, 0);
  idx.SetPaletteColor(7, 0x0000FF);
  ASSERT_EQ(idx.DrawText("Hi", "Arial", 14, 2, 2, 0x0000F0), 0u);
  int sevens = 0;
  for (int i = 0; i < 60 * 20; ++i) {
    EXPECT_TRUE(idx.GetPixels()[i] == 0 || idx.GetPixels()[i] == 7);
    sevens += idx.GetPixels()[i] == 7;
  }
  EXPECT_GT(sevens, 5);
}

}  // namespace
}  // namespace wyl
