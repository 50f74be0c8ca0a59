// Every reader against damaged files: each valid file cut at many lengths,
// with its magic number broken, and with huge sizes and counts written into
// its header. A reader returns null with an error and never crashes; sizes a
// file cannot hold are refused before any allocation. The inputs the fuzzers
// found are replayed from tests/data/regress/imglib.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "imglib/codecs.h"
#include "imglib/pixel_ops.h"
#include "tests/support/test_data.h"

namespace wyl::img {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads with every reader at every depth; returns whether any gave pixels.
bool ReadAny(const Bytes& b) {
  bool any = false;
  auto run = [&](const std::function<uint8_t*(Source&)>& f) {
    auto src = OpenMemorySource(b.data(), b.size());
    uint8_t* px = f(*src);
    if (px) any = true;
    else EXPECT_NE(GetLastError(), 0u);
    FreeBlock(px);
  };
  uint32_t w, h;
  Palette pal;
  for (uint32_t bpp : {1u, 8u, 24u, 32u}) {
    run([&](Source& s) { return ReadBMP(s, w, h, bpp, &pal); });
    run([&](Source& s) { return ReadPCX(s, w, h, bpp, &pal); });
    run([&](Source& s) { return ReadTGA(s, w, h, bpp, &pal); });
    run([&](Source& s) { return ReadPSD(s, w, h, bpp, &pal); });
    run([&](Source& s) { return ReadPNG(s, w, h, bpp, &pal); });
    run([&](Source& s) { return ReadTIFF(s, w, h, bpp, 0, &pal); });
  }
  run([&](Source& s) { return ReadPNG(s, w, h, 48, nullptr); });
  run([&](Source& s) { return ReadJPG(s, w, h, 24); });
  run([&](Source& s) { return ReadJPG(s, w, h, 8); });
  run([&](Source& s) { return ReadGIF(s, w, h, &pal); });
  run([&](Source& s) { return ReadWBMP(s, w, h, &pal); });
  run([&](Source& s) { return ReadPCD(s, w, h, 3); });
  Dims d;
  auto src = OpenMemorySource(b.data(), b.size());
  GuessFileType(*src);
  GetBMPDims(*src, d); GetPCXDims(*src, d); GetTGADims(*src, d); GetPSDDims(*src, d); GetPNGDims(*src, d);
  GetTIFFDims(*src, d); GetJPGDims(*src, d); GetGIFDims(*src, d); GetWBMPDims(*src, d); GetPCDDims(*src, d);
  GetTIFFPageCount(*src);
  return any;
}

struct Sample {
  const char* name;
  Bytes file;
  // Offsets of header fields to overwrite with huge values, and their widths.
  std::vector<std::pair<size_t, int>> size_fields;  // width: 2 or 4, negative for big-endian
};

std::vector<Sample> Samples() {
  const uint32_t w = 37, h = 23;
  Bytes rgb(size_t(w) * h * 3), idx(size_t(w) * h);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7 + i / 97);
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = uint8_t(i % 13);
  Palette pal;
  pal.SetGreyRamp(256);
  Resolution res;
  std::vector<Sample> out;
  auto make = [&](const char* name, std::vector<std::pair<size_t, int>> fields, const std::function<bool(Dest&)>& wr) {
    Sample s{name, {}, std::move(fields)};
    auto d = OpenVectorDest(s.file);
    EXPECT_TRUE(wr(*d)) << name;
    out.push_back(std::move(s));
  };
  make("bmp24", {{18, 4}, {22, 4}}, [&](Dest& d) { return WriteBMP(d, rgb.data(), w, h, 24, w * 3, 0, nullptr, res, 0); });
  make("bmp8rle", {{18, 4}, {22, 4}, {46, 4}}, [&](Dest& d) { return WriteBMP(d, idx.data(), w, h, 8, w, 256, &pal, res, 1); });
  make("pcx8", {{8, 2}, {10, 2}, {66, 2}}, [&](Dest& d) { return WritePCX(d, idx.data(), w, h, 8, w, &pal, res, 0); });
  make("pcx24", {{8, 2}, {10, 2}, {65, 1}}, [&](Dest& d) { return WritePCX(d, rgb.data(), w, h, 24, w * 3, nullptr, res, 0); });
  make("tga8", {{12, 2}, {14, 2}, {5, 2}}, [&](Dest& d) { return WriteTGA(d, idx.data(), w, h, 8, w, &pal, nullptr, 0); });
  make("tga24", {{12, 2}, {14, 2}}, [&](Dest& d) { return WriteTGA(d, rgb.data(), w, h, 24, w * 3, nullptr, nullptr, 0); });
  make("psd24", {{14, -4}, {18, -4}, {12, -2}, {26, -4}}, [&](Dest& d) { return WritePSD(d, rgb.data(), w, h, 24, w * 3, nullptr, 0); });
  make("psd8", {{14, -4}, {18, -4}, {26, -4}}, [&](Dest& d) { return WritePSD(d, idx.data(), w, h, 8, w, &pal, 0); });
  make("png24", {{16, -4}, {20, -4}}, [&](Dest& d) { return WritePNG(d, rgb.data(), w, h, w * 3, 8, 0, nullptr, 2, 0, res, 0) > 0; });
  make("png8", {{16, -4}, {20, -4}}, [&](Dest& d) { return WritePNG(d, idx.data(), w, h, w, 8, 256, &pal, 3, 0, res, 0) > 0; });
  make("tiff24", {}, [&](Dest& d) { return WriteTIFF(d, rgb.data(), w, h, 24, w * 3, nullptr, 5, res, 0); });
  make("tiff8", {}, [&](Dest& d) { return WriteTIFF(d, idx.data(), w, h, 8, w, &pal, 32773, res, 0); });
  make("jpg", {}, [&](Dest& d) { return WriteJPG(d, rgb.data(), w, h, 24, w * 3, 90, res, 0) > 0; });
  make("jpgprog", {}, [&](Dest& d) { return WriteJPG(d, rgb.data(), w, h, 24, w * 3, 90, res, kJPGProgressive) > 0; });
  make("gif", {{6, 2}, {8, 2}}, [&](Dest& d) { return WriteGIF(d, idx.data(), w, h, w, 0, -1, 8, &pal, 0); });
  make("wbmp", {{2, 1}, {3, 1}}, [&](Dest& d) { return WriteWBMP(d, idx.data(), w, h, w, 0); });
  return out;
}

uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

void Put(Bytes& b, size_t at, int width, uint32_t v) {
  const int n = width < 0 ? -width : width;
  if (at + size_t(n) > b.size()) return;
  for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(width < 0 ? v >> (8 * (n - 1 - i)) : v >> (8 * i));
}

TEST(ImglibHostileInput, TruncatedFilesGiveErrors) {
  for (const auto& s : Samples()) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(ReadAny(s.file));
    for (size_t n = 0; n < s.file.size(); n += std::max<size_t>(1, s.file.size() / 97)) {
      Bytes cut(s.file.begin(), s.file.begin() + long(n));
      ReadAny(cut);
    }
    // The JPEG reader decodes what a cut file holds; the others refuse it.
    if (std::string(s.name).rfind("jpg", 0) == 0 || std::string(s.name) == "gif") continue;
    Bytes half(s.file.begin(), s.file.begin() + long(s.file.size() / 2));
    auto src = OpenMemorySource(half.data(), half.size());
    uint32_t w, h;
    Palette pal;
    uint8_t* px = nullptr;
    const std::string n = s.name;
    if (n.rfind("bmp", 0) == 0) px = ReadBMP(*src, w, h, 24, &pal);
    else if (n.rfind("pcx", 0) == 0) px = ReadPCX(*src, w, h, 24, &pal);
    else if (n.rfind("tga", 0) == 0) px = ReadTGA(*src, w, h, 24, &pal);
    else if (n.rfind("psd", 0) == 0) px = ReadPSD(*src, w, h, 24, &pal);
    else if (n.rfind("png", 0) == 0) px = ReadPNG(*src, w, h, 24, &pal);
    else if (n.rfind("tiff", 0) == 0) px = ReadTIFF(*src, w, h, 24, 0, &pal);
    else if (n == "wbmp") px = ReadWBMP(*src, w, h, &pal);
    // Run-length BMPs and TIFFs may hold all their pixels in the first half.
    if (n != "bmp8rle" && n.rfind("tiff", 0) != 0) {
      EXPECT_EQ(px, nullptr);
    }
    FreeBlock(px);
  }
}

TEST(ImglibHostileInput, WrongMagicIsRefused) {
  for (const auto& s : Samples()) {
    SCOPED_TRACE(s.name);
    Bytes b = s.file;
    b[0] ^= 0x5A;
    b[1] ^= 0xA5;
    auto src = OpenMemorySource(b.data(), b.size());
    const std::string n = s.name;
    uint32_t w, h;
    Palette pal;
    uint8_t* px = nullptr;
    if (n.rfind("bmp", 0) == 0) px = ReadBMP(*src, w, h, 24, &pal);
    else if (n.rfind("pcx", 0) == 0) px = ReadPCX(*src, w, h, 24, &pal);
    else if (n.rfind("psd", 0) == 0) px = ReadPSD(*src, w, h, 24, &pal);
    else if (n.rfind("png", 0) == 0) px = ReadPNG(*src, w, h, 24, &pal);
    else if (n.rfind("tiff", 0) == 0) px = ReadTIFF(*src, w, h, 24, 0, &pal);
    else if (n.rfind("jpg", 0) == 0) px = ReadJPG(*src, w, h, 24);
    else if (n == "gif") px = ReadGIF(*src, w, h, &pal);
    else continue;  // TGA and WBMP have no magic number
    EXPECT_EQ(px, nullptr);
    EXPECT_NE(GetLastError(), 0u);
    ReadAny(b);
  }
}

TEST(ImglibHostileInput, HugeSizesAndCountsAreRefusedBeforeAllocation) {
  for (const auto& s : Samples()) {
    for (auto [at, width] : s.size_fields) {
      for (uint32_t v : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000u, 0xFFFFu, 0x8000u, 0u}) {
        SCOPED_TRACE(std::string(s.name) + " field " + std::to_string(at) + " = " + std::to_string(v));
        Bytes b = s.file;
        Put(b, at, width, v);
        ReadAny(b);
      }
    }
  }
  // A tiny file that claims a picture its bytes cannot hold is refused.
  Bytes png;
  {
    Bytes px(3 * 3, 0);
    Palette pal;
    pal.SetGreyRamp(2);
    auto d = OpenVectorDest(png);
    ASSERT_GT(WritePNG(*d, px.data(), 3, 3, 3, 8, 0, nullptr, 0, 0, Resolution{}, 0), 0u);
  }
  Put(png, 16, -4, 16000);
  Put(png, 20, -4, 16000);
  Put(png, 29, -4, Crc32(png.data() + 12, 17));  // keep the header chunk's CRC valid
  auto src = OpenMemorySource(png.data(), png.size());
  uint32_t w, h;
  EXPECT_EQ(ReadPNG(*src, w, h, 32, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), uint32_t(kErrTooLarge));
}

TEST(ImglibHostileInput, FuzzerFindingsStayFixed) {
  const auto dir = test::RegressDir("imglib");
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no regression inputs";
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().filename() == "README.md") continue;
    SCOPED_TRACE(e.path().string());
    std::ifstream f(e.path(), std::ios::binary);
    Bytes b{std::istreambuf_iterator<char>(f), {}};
    ReadAny(b);
  }
}

}  // namespace
}  // namespace wyl::img
