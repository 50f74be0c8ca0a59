// Writer against reader for every codec of the imaging layer: lossless
// formats give back the exact pixels at each depth they write, JPEG stays
// close, and resolution records, palettes, text and scales survive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "imglib/codecs.h"
#include "imglib/pixel_ops.h"
#include "imglib/settings.h"
#include "platform/core/parallel.h"

namespace wyl::img {
namespace {

struct Pic {
  uint32_t w, h, bpp;
  std::vector<uint8_t> px;
  Palette pal;
  uint32_t row() const { return bpp == 1 ? (w + 7) / 8 : w * bpp / 8; }
};

// A deterministic picture: gradients and a diagonal, every sample used.
Pic MakePic(uint32_t w, uint32_t h, uint32_t bpp) {
  Pic p{w, h, bpp, {}, {}};
  p.px.assign(size_t(p.row()) * h, 0);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* r = p.px.data() + size_t(y) * p.row();
      if (bpp == 1) {
        if ((x + y) % 3 == 0) r[x >> 3] |= uint8_t(0x80 >> (x & 7));
      } else if (bpp == 8) {
        r[x] = uint8_t((x * 7 + y * 13) & 255);
      } else {
        const uint32_t c = bpp / 8;
        r[x * c] = uint8_t(x * 255 / std::max(1u, w - 1));
        r[x * c + 1] = uint8_t(y * 255 / std::max(1u, h - 1));
        r[x * c + 2] = uint8_t((x + y) * 5);
        if (c == 4) r[x * 4 + 3] = uint8_t(255 - x * 3);
      }
    }
  if (bpp == 1) {
    p.pal.count = 2;
    p.pal.Set(1, 255, 255, 255);
  } else if (bpp == 8) {
    p.pal.count = 256;
    for (uint32_t i = 0; i < 256; ++i) p.pal.Set(i, uint8_t(i), uint8_t(255 - i), uint8_t(i * 3));
  }
  return p;
}

using Writer = std::function<bool(Dest&, const Pic&)>;
using Reader = std::function<uint8_t*(Source&, uint32_t&, uint32_t&, uint32_t, Palette*)>;

struct Case {
  const char* name;
  uint32_t bpp;
  int32_t guess;
  Writer write;
  Reader read;
};

std::vector<Case> LosslessCases() {
  Resolution none;
  return {
      {"BMP 1", 1, kGuessBMP, [=](Dest& d, const Pic& p) { return WriteBMP(d, p.px.data(), p.w, p.h, 1, p.row(), 2, &p.pal, none, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadBMP(s, w, h, b, pl); }},
      {"BMP 8", 8, kGuessBMP, [=](Dest& d, const Pic& p) { return WriteBMP(d, p.px.data(), p.w, p.h, 8, p.row(), 256, &p.pal, none, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadBMP(s, w, h, b, pl); }},
      {"BMP 8 RLE", 8, kGuessBMP, [=](Dest& d, const Pic& p) { return WriteBMP(d, p.px.data(), p.w, p.h, 8, p.row(), 256, &p.pal, none, 1); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadBMP(s, w, h, b, pl); }},
      {"BMP 24", 24, kGuessBMP, [=](Dest& d, const Pic& p) { return WriteBMP(d, p.px.data(), p.w, p.h, 24, p.row(), 0, nullptr, none, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadBMP(s, w, h, b, pl); }},
      {"PCX 8", 8, kGuessPCX, [=](Dest& d, const Pic& p) { return WritePCX(d, p.px.data(), p.w, p.h, 8, p.row(), &p.pal, none, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadPCX(s, w, h, b, pl); }},
      {"PCX 24", 24, kGuessPCX, [=](Dest& d, const Pic& p) { return WritePCX(d, p.px.data(), p.w, p.h, 24, p.row(), nullptr, none, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadPCX(s, w, h, b, pl); }},
      {"TGA 8", 8, kGuessTGA, [=](Dest& d, const Pic& p) { return WriteTGA(d, p.px.data(), p.w, p.h, 8, p.row(), &p.pal, nullptr, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadTGA(s, w, h, b, pl); }},
      {"TGA 24", 24, kGuessTGA, [=](Dest& d, const Pic& p) { return WriteTGA(d, p.px.data(), p.w, p.h, 24, p.row(), nullptr, nullptr, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadTGA(s, w, h, b, pl); }},
      {"TGA 32", 32, kGuessTGA, [=](Dest& d, const Pic& p) { return WriteTGA(d, p.px.data(), p.w, p.h, 32, p.row(), nullptr, nullptr, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadTGA(s, w, h, b, pl); }},
      {"PNG 1", 1, kGuessPNG, [=](Dest& d, const Pic& p) { return WritePNG(d, p.px.data(), p.w, p.h, p.row(), 1, 2, &p.pal, 3, 0, none, 0) > 0; },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadPNG(s, w, h, b, pl); }},
      {"PNG 8", 8, kGuessPNG, [=](Dest& d, const Pic& p) { return WritePNG(d, p.px.data(), p.w, p.h, p.row(), 8, 256, &p.pal, 3, 0.345, none, 0) > 0; },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadPNG(s, w, h, b, pl); }},
      {"PNG 24", 24, kGuessPNG, [=](Dest& d, const Pic& p) { return WritePNG(d, p.px.data(), p.w, p.h, p.row(), 8, 0, nullptr, 2, 0.345, none, 0) > 0; },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadPNG(s, w, h, b, pl); }},
      {"PNG 32", 32, kGuessPNG, [=](Dest& d, const Pic& p) { return WritePNG(d, p.px.data(), p.w, p.h, p.row(), 8, 0, nullptr, 6, 0, none, 0) > 0; },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadPNG(s, w, h, b, pl); }},
      {"TIFF 8", 8, kGuessTIFF, [=](Dest& d, const Pic& p) { return WriteTIFF(d, p.px.data(), p.w, p.h, 8, p.row(), &p.pal, 5, none, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadTIFF(s, w, h, b, 0, pl); }},
      {"TIFF 24", 24, kGuessTIFF, [=](Dest& d, const Pic& p) { return WriteTIFF(d, p.px.data(), p.w, p.h, 24, p.row(), nullptr, 1, none, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadTIFF(s, w, h, b, 0, pl); }},
      {"TIFF 24 deflate", 24, kGuessTIFF, [=](Dest& d, const Pic& p) { return WriteTIFF(d, p.px.data(), p.w, p.h, 24, p.row(), nullptr, 8, none, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadTIFF(s, w, h, b, 0, pl); }},
      {"TIFF 32 PackBits", 32, kGuessTIFF, [=](Dest& d, const Pic& p) { return WriteTIFF(d, p.px.data(), p.w, p.h, 32, p.row(), nullptr, 32773, none, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadTIFF(s, w, h, b, 0, pl); }},
      {"GIF 8", 8, kGuessGIF, [=](Dest& d, const Pic& p) { return WriteGIF(d, p.px.data(), p.w, p.h, p.row(), 0, -1, 8, &p.pal, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t, Palette* pl) { return ReadGIF(s, w, h, pl); }},
      {"GIF 8 interlaced", 8, kGuessGIF, [=](Dest& d, const Pic& p) { return WriteGIF(d, p.px.data(), p.w, p.h, p.row(), 1, 3, 8, &p.pal, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t, Palette* pl) { return ReadGIF(s, w, h, pl); }},
      {"PSD 8", 8, kGuessPSD, [=](Dest& d, const Pic& p) { return WritePSD(d, p.px.data(), p.w, p.h, 8, p.row(), &p.pal, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadPSD(s, w, h, b, pl); }},
      {"PSD 24", 24, kGuessPSD, [=](Dest& d, const Pic& p) { return WritePSD(d, p.px.data(), p.w, p.h, 24, p.row(), nullptr, 0); },
       [](Source& s, uint32_t& w, uint32_t& h, uint32_t b, Palette* pl) { return ReadPSD(s, w, h, b, pl); }},
  };
}

TEST(ImglibCodecs, LosslessFormatsRoundTripPixelsExactly) {
  for (const auto& c : LosslessCases()) {
    for (auto [w, h] : {std::pair{1u, 1u}, std::pair{13u, 7u}, std::pair{64u, 33u}}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(w) + "x" + std::to_string(h));
      Pic p = MakePic(w, h, c.bpp);
      std::vector<uint8_t> file;
      auto dst = OpenVectorDest(file);
      ASSERT_TRUE(c.write(*dst, p)) << GetLastError();
      auto src = OpenMemorySource(file.data(), file.size());
      EXPECT_EQ(GuessFileType(*src), c.guess);
      uint32_t rw = 0, rh = 0;
      Palette pal;
      uint8_t* px = c.read(*src, rw, rh, c.bpp, &pal);
      ASSERT_NE(px, nullptr) << GetLastError();
      EXPECT_EQ(rw, w);
      EXPECT_EQ(rh, h);
      EXPECT_EQ(std::memcmp(px, p.px.data(), p.px.size()), 0);
      if (c.bpp == 8) {
        for (int i = 0; i < 256; i += 17) EXPECT_EQ(std::memcmp(pal.entry[i], p.pal.entry[i], 3), 0) << i;
      }
      FreeBlock(px);
    }
  }
}

TEST(ImglibCodecs, WbmpKeepsBlackAndWhite) {
  Pic p = MakePic(19, 5, 8);
  for (auto& v : p.px) v = v & 1;
  std::vector<uint8_t> file;
  auto dst = OpenVectorDest(file);
  ASSERT_TRUE(WriteWBMP(*dst, p.px.data(), p.w, p.h, p.row(), 0));
  auto src = OpenMemorySource(file.data(), file.size());
  EXPECT_EQ(GuessFileType(*src), kGuessWBMP);
  uint32_t w, h;
  Palette pal;
  uint8_t* px = ReadWBMP(*src, w, h, &pal);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(std::memcmp(px, p.px.data(), p.px.size()), 0);
  EXPECT_EQ(pal.count, 2u);
  EXPECT_EQ(pal.entry[1][0], 255);
  FreeBlock(px);
}

TEST(ImglibCodecs, ColourFilesDeliverEveryDepth) {
  Pic p = MakePic(16, 9, 24);
  std::vector<uint8_t> file;
  auto dst = OpenVectorDest(file);
  ASSERT_TRUE(WriteBMP(*dst, p.px.data(), p.w, p.h, 24, p.row(), 0, nullptr, Resolution{}, 0));
  for (uint32_t bpp : {1u, 8u, 24u, 32u}) {
    auto src = OpenMemorySource(file.data(), file.size());
    uint32_t w, h;
    Palette pal;
    uint8_t* px = ReadBMP(*src, w, h, bpp, &pal);
    ASSERT_NE(px, nullptr) << bpp;
    if (bpp == 32) {
      for (uint32_t i = 0; i < w * h; ++i) ASSERT_EQ(std::memcmp(px + i * 4, p.px.data() + i * 3, 3), 0);
    }
    if (bpp == 8) {
      EXPECT_GT(pal.count, 1u);
    }
    FreeBlock(px);
  }
}

TEST(ImglibCodecs, JpegQualityProgressionAndScale) {
  Pic p = MakePic(200, 120, 24);
  for (uint32_t flags : {0u, kJPGProgressive}) {
    std::vector<uint8_t> file;
    auto dst = OpenVectorDest(file);
    const uint64_t n = WriteJPG(*dst, p.px.data(), p.w, p.h, 24, p.row(), 95, Resolution{72, 72, 1}, flags);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(n, file.size());
    auto src = OpenMemorySource(file.data(), file.size());
    Dims d;
    ASSERT_TRUE(GetJPGDims(*src, d));
    EXPECT_EQ(d.width, 200u);
    EXPECT_EQ(d.bits, 24u);
    EXPECT_EQ(d.res.unit, 1);
    EXPECT_EQ(d.res.x, 72);
    uint32_t w, h;
    uint8_t* px = ReadJPG(*src, w, h, 24);
    ASSERT_NE(px, nullptr);
    double err = 0;
    for (size_t i = 0; i < p.px.size(); ++i) err += std::abs(int(px[i]) - int(p.px[i]));
    EXPECT_LT(err / p.px.size(), 4.0);
    FreeBlock(px);
    for (int denom : {2, 4, 8}) {
      auto lock = LockSettings();
      SetJPGDCTScaleFactors(1, denom);
      uint8_t* small = ReadJPG(*src, w, h, 24);
      SetJPGDCTScaleFactors(1, 1);
      ASSERT_NE(small, nullptr);
      EXPECT_EQ(w, (200u + denom - 1) / denom);
      EXPECT_EQ(h, (120u + denom - 1) / denom);
      FreeBlock(small);
    }
  }
}

TEST(ImglibCodecs, JpegMarkersTextAndSamplingAreUsedByTheNextWrite) {
  Pic p = MakePic(32, 32, 24);
  std::vector<uint8_t> file;
  {
    auto lock = LockSettings();
    ClearJPGOutputMarkers();
    ClearJPGOutputText();
    AddJPGOutputText("a comment");
    AddJPGOutputMarker(0xE5, {'h', 'i'});
    const int ones[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    SetJPGDownsampleFactors(ones, ones);
    auto dst = OpenVectorDest(file);
    ASSERT_GT(WriteJPG(*dst, p.px.data(), 32, 32, 24, p.row(), 90, Resolution{}, 0), 0u);
    ClearJPGOutputMarkers();
    ClearJPGOutputText();
    SetJPGDownsampleFactors(nullptr, nullptr);
  }
  auto src = OpenMemorySource(file.data(), file.size());
  auto lock = LockSettings();
  ASSERT_TRUE(ReadJPGMarkers(*src));
  ASSERT_EQ(GetJPGInputTextCount(), 1u);
  EXPECT_EQ(GetJPGInputText(0), "a comment");
  // Full-resolution chroma: the SOF0 frame gives sampling 0x11 for every component.
  const std::string bytes(file.begin(), file.end());
  const size_t sof = bytes.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  EXPECT_EQ(uint8_t(bytes[sof + 11]), 0x11);
  EXPECT_NE(bytes.find("\xFF\xE5"), std::string::npos);
}

TEST(ImglibCodecs, PngTextResolutionSixteenBitsAndGrey) {
  // 16-bit RGB: written, then delivered at 48 bits and at 24 bits.
  const uint32_t w = 5, h = 3;
  std::vector<uint16_t> px16(w * h * 3);
  for (size_t i = 0; i < px16.size(); ++i) px16[i] = uint16_t(i * 4000 + 17);
  std::vector<uint8_t> file;
  {
    auto lock = LockSettings();
    ClearPNGOutputText();
    AddPNGOutputText("Title", "sixteen");
    auto dst = OpenVectorDest(file);
    ASSERT_GT(WritePNG(*dst, reinterpret_cast<const uint8_t*>(px16.data()), w, h, w * 6, 16, 0, nullptr, 2, 0,
                       Resolution{11811, 11811, 1}, 0), 0u);
    ClearPNGOutputText();
  }
  auto src = OpenMemorySource(file.data(), file.size());
  Dims d;
  ASSERT_TRUE(GetPNGDims(*src, d));
  EXPECT_EQ(d.bits, 16u);
  EXPECT_EQ(d.color_type, 2);
  EXPECT_EQ(d.res.unit, 1);
  EXPECT_EQ(d.res.x, 11811);
  uint32_t rw, rh;
  uint8_t* p48 = ReadPNG(*src, rw, rh, 48, nullptr);
  ASSERT_NE(p48, nullptr);
  EXPECT_EQ(std::memcmp(p48, px16.data(), px16.size() * 2), 0);
  FreeBlock(p48);
  auto text = GetPNGInputText();
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].second, "sixteen");
  uint8_t* p24 = ReadPNG(*src, rw, rh, 24, nullptr);
  ASSERT_NE(p24, nullptr);
  EXPECT_EQ(p24[3], uint8_t(px16[3] >> 8));
  FreeBlock(p24);
}

// A large picture is deflated in strips on every core: it reads back to its
// pixels whichever colour type it has, its text chunk survives, and the file
// is the same byte for byte whether one thread or all wrote it. The picture
// has smooth and noisy parts, so that rows take every filter.
TEST(ImglibCodecs, LargePngIsTheSameFileOnOneThreadOrAll) {
  const uint32_t w = 1200, h = 900;
  struct Kind {
    uint32_t channels, colourType, readBits;
  };
  for (const Kind k : {Kind{3, 2, 24}, Kind{4, 6, 32}, Kind{1, 0, 24}}) {
    SCOPED_TRACE("colour type " + std::to_string(k.colourType));
    std::vector<uint8_t> px(size_t(w) * h * k.channels);
    uint32_t noise = 12345;
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x)
        for (uint32_t c = 0; c < k.channels; ++c) {
          noise = noise * 1664525u + 1013904223u;
          const bool rough = (x / 100 + y / 100) % 3 == 0;
          px[(size_t(y) * w + x) * k.channels + c] =
              uint8_t(rough ? noise >> 24 : (x * (c + 1) + y * 2) / 5 + ((y / 37) & 1) * 60);
        }
    auto write = [&](int threads) {
      const int before = GetParallelThreadLimit();
      SetParallelThreadLimit(threads);
      std::vector<uint8_t> file;
      {
        auto lock = LockSettings();
        ClearPNGOutputText();
        AddPNGOutputText("Software", "strips");
        auto dst = OpenVectorDest(file);
        EXPECT_GT(WritePNG(*dst, px.data(), w, h, w * k.channels, 8, 0, nullptr, k.colourType, 0, Resolution{}, 0),
                  0u);
        ClearPNGOutputText();
      }
      SetParallelThreadLimit(before);
      return file;
    };
    const std::vector<uint8_t> one = write(1), all = write(0);
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, all);
    // Smaller than the pixels: the strips compress.
    EXPECT_LT(one.size(), px.size() * 3 / 4);
    auto src = OpenMemorySource(all.data(), all.size());
    uint32_t rw = 0, rh = 0;
    uint8_t* back = ReadPNG(*src, rw, rh, k.readBits, nullptr);
    ASSERT_NE(back, nullptr) << GetLastError();
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    const uint32_t out = k.readBits / 8;
    size_t wrong = 0;
    for (size_t i = 0; i < size_t(w) * h; ++i)
      for (uint32_t c = 0; c < out; ++c)
        wrong += back[i * out + c] != px[i * k.channels + (k.channels == 1 ? 0 : c)];
    EXPECT_EQ(wrong, 0u);
    FreeBlock(back);
    auto text = GetPNGInputText();
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].second, "strips");
  }
}

TEST(ImglibCodecs, TiffPagesResolutionAndOneBit) {
  Pic a = MakePic(8, 4, 32), b = MakePic(5, 6, 24), c = MakePic(9, 3, 1);
  std::vector<uint8_t> file;
  auto dst = OpenVectorDest(file);
  ASSERT_TRUE(WriteTIFFPages(*dst, {{a.px.data(), a.w, a.h, 32, a.row(), nullptr},
                                    {b.px.data(), b.w, b.h, 24, b.row(), nullptr},
                                    {c.px.data(), c.w, c.h, 1, c.row(), nullptr}},
                             1, Resolution{200, 100, 2}));
  auto src = OpenMemorySource(file.data(), file.size());
  EXPECT_EQ(GetTIFFPageCount(*src), 3u);
  Dims d;
  ASSERT_TRUE(GetTIFFDims(*src, d, 1));
  EXPECT_EQ(d.width, 5u);
  EXPECT_EQ(d.bits, 24u);
  EXPECT_EQ(d.res.x, 200);
  EXPECT_EQ(d.res.y, 100);
  EXPECT_EQ(d.res.unit, 2);
  uint32_t w, h;
  uint8_t* px = ReadTIFF(*src, w, h, 24, 1, nullptr);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(std::memcmp(px, b.px.data(), b.px.size()), 0);
  FreeBlock(px);
  // The 1-bit page was written MinIsWhite: its 1 bits come back as 1 (black).
  Palette pal;
  px = ReadTIFF(*src, w, h, 1, 2, &pal);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(std::memcmp(px, c.px.data(), c.px.size()), 0);
  EXPECT_EQ(pal.entry[0][0], 255);
  FreeBlock(px);
  EXPECT_EQ(ReadTIFF(*src, w, h, 24, 3, nullptr), nullptr);
}

}  // namespace
}  // namespace wyl::img
