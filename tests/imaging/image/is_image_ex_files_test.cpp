// Reading and writing files through the image object: every type code by
// extension and by content, the depths each arrives at, resolution records,
// reduced JPEG decodes, Exif orientation, the TIFF aspect fix, saving without
// harming existing files, archive records and the real files of the shared
// test data.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imaging/jpeg_orientation.h"
#include "imglib/codecs.h"
#include "platform/core/archive.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Fill(CISImageEx& im, uint32_t w, uint32_t h, uint32_t bits = 24) {
  ASSERT_EQ(im.Create(w, h, bits), 0u);
  const uint32_t b = bits / 8;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + (size_t(y) * w + x) * b;
      p[0] = uint8_t(x * 9);
      p[1] = uint8_t(y * 7);
      p[2] = uint8_t(128 + x - y);
      if (b == 4) p[3] = uint8_t(x * 20);
    }
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void WriteAll(const fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

TEST(ISImageExFiles, TypeFromExtensionAndRawNames) {
  struct { const char* name; int32_t type; } cases[] = {
      {"photo.JPG", 0}, {"photo.Jpeg", 0}, {"archive.tar.gz", 27}, {"noext", 27}, {"scan.tiff", 10},
      {"image.wbm", 21}, {"a.wbmp", 21}, {"a.bmp", 2}, {"a.tga", 14}, {"a.pcx", 4}, {"a.gif", 26},
      {"a.png", 6}, {"a.wmf", 17}, {"a.emf", 18}, {"a.psd", 19}, {"a.tif", 10}};
  for (auto c : cases) EXPECT_EQ(CISImageEx::GetFileTypeFromExtension(c.name), c.type) << c.name;
  EXPECT_TRUE(CISImageEx::IsCameraRawFile("IMG_0001.CR2"));
  EXPECT_TRUE(CISImageEx::IsCameraRawFile("x.Dng"));
  EXPECT_FALSE(CISImageEx::IsCameraRawFile("raw"));
}

// Every written type code is saved, detected from its content (type 27) as
// the same code, and read back at 24 bits by default.
TEST(ISImageExFiles, EveryTypeWritesAndIsDetected) {
  const fs::path dir = test::ScratchDir("isimage_types");
  struct Case { int32_t type; uint32_t bits; int32_t detected; bool exact; };
  const Case cases[] = {
      {0, 24, 0, false}, {1, 24, 1, false}, {2, 24, 2, true}, {3, 8, 3, true}, {24, 1, 24, true},
      {4, 24, 4, true}, {5, 8, 5, true}, {6, 24, 6, true}, {7, 32, 7, true}, {9, 8, 9, true},
      {23, 1, 23, true}, {10, 24, 10, true}, {11, 8, 11, true}, {13, 32, 13, true}, {22, 1, 22, true},
      {14, 24, 14, true}, {15, 8, 15, true}, {16, 32, 16, true}, {19, 24, 19, true}, {20, 8, 19, true},
      {21, 8, 21, false}, {26, 8, 26, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    CISImageEx src;
    Fill(src, 21, 13, c.bits == 32 ? 32 : 24);
    CISImageEx conv;
    ASSERT_EQ(src.ConvertToDepthInto(conv, c.bits), 0u);
    const fs::path path = dir / ("t" + std::to_string(c.type) + ".img");
    ASSERT_EQ(conv.SaveFile(path, c.type), 0u);
    CISImageEx back;
    back.m_bForceRGB = 0;
    EXPECT_EQ(back.DetectFileType(path), c.detected);
    CISImageEx rgb;
    ASSERT_EQ(rgb.LoadFile(path, 27, 0), 0u);
    EXPECT_EQ(rgb.m_nBits, 24u);
    EXPECT_EQ(rgb.m_nWidth, 21u);
    EXPECT_EQ(rgb.m_nHeight, 13u);
    if (c.exact && c.bits != 32) {
      CISImageEx want;
      ASSERT_EQ(conv.ConvertToRGBInto(want), 0u);
      EXPECT_EQ(std::memcmp(rgb.GetPixels(), want.GetPixels(), 21 * 13 * 3), 0);
    }
    if (c.bits == 32 && c.type != 7) {
      CISImageEx rgba;
      rgba.m_bWantRGBA = 1;
      ASSERT_EQ(rgba.LoadFile(path, 27, 0), 0u);
      ASSERT_EQ(rgba.m_nBits, 32u);
      EXPECT_EQ(std::memcmp(rgba.GetPixels(), conv.GetPixels(), 21 * 13 * 4), 0);
    }
  }
}

TEST(ISImageExFiles, MetafilesAreWrittenAndDrawnBack) {
  const fs::path dir = test::ScratchDir("isimage_meta");
  CISImageEx im;
  Fill(im, 30, 20);
  for (int32_t type : {17, 18}) {
    const fs::path p = dir / (type == 17 ? "a.wmf" : "a.emf");
    ASSERT_EQ(im.SaveFile(p, 27), 0u);
    CISImageEx r;
    EXPECT_EQ(r.DetectFileType(p), type);
    ASSERT_EQ(r.LoadFile(p), 0u);
    EXPECT_EQ(r.m_nType, type);
    EXPECT_EQ(r.m_nBits, 24u);
    EXPECT_NEAR(double(r.m_nWidth), 30, 1);
    EXPECT_NEAR(double(r.m_nHeight), 20, 1);
  }
}

TEST(ISImageExFiles, RgbaPngDetectionFollowsTheRgbFlag) {
  const fs::path p = test::ScratchDir("isimage_rgba") / "a.png";
  CISImageEx im;
  Fill(im, 4, 4, 32);
  ASSERT_EQ(im.SaveFile(p, 7), 0u);
  CISImageEx r;
  EXPECT_EQ(r.DetectFileType(p), 6);
  r.m_bForceRGB = 0;
  EXPECT_EQ(r.DetectFileType(p), 7);
  r.m_bWantRGBA = 1;
  ASSERT_EQ(r.LoadFile(p), 0u);
  EXPECT_EQ(r.m_nBits, 32u);
  EXPECT_EQ(std::memcmp(r.GetPixels(), im.GetPixels(), 64), 0);
}

TEST(ISImageExFiles, ResolutionRecords) {
  const fs::path dir = test::ScratchDir("isimage_res");
  CISImageEx im;
  Fill(im, 3, 3);
  im.SetResolution(300);
  ISResolution r;
  im.GetOutputResolution(2, r);
  EXPECT_EQ(uint32_t(r.x), 11811u);
  im.GetOutputResolution(6, r);
  EXPECT_EQ(uint32_t(r.x), 11811u);
  EXPECT_EQ(r.unit, 1);
  ASSERT_EQ(im.SaveFile(dir / "a.bmp", 2), 0u);
  auto bmp = ReadAll(dir / "a.bmp");
  EXPECT_EQ(bmp[38] | (bmp[39] << 8), 11811);
  im.m_dOutResX = im.m_dOutResY = 118;
  im.m_nOutResUnit = 3;
  im.GetOutputResolution(6, r);
  EXPECT_EQ(r.x, 11800);
  im.SetResolution(72);
  ASSERT_EQ(im.SaveFile(dir / "a.tif", 10), 0u);
  CISImageEx t;
  ASSERT_EQ(t.LoadFile(dir / "a.tif"), 0u);
  EXPECT_EQ(t.m_dFileResX, 72);
  EXPECT_EQ(t.m_nFileResUnit, 2);
  EXPECT_EQ(t.m_dOutResX, 72);
  CISImageEx none;
  Fill(none, 3, 3);
  ASSERT_EQ(none.SaveFile(dir / "n.png", 6), 0u);
  CISImageEx n;
  ASSERT_EQ(n.LoadFile(dir / "n.png"), 0u);
  EXPECT_EQ(n.m_nFileResUnit, 1);
}

TEST(ISImageExFiles, JpegScaleFromHint) {
  EXPECT_EQ(CISImageEx::JPGScaleDenominatorForHint(400, 300, 4000, 3000), 8);
  EXPECT_EQ(CISImageEx::JPGScaleDenominatorForHint(600, 400, 4000, 3000), 4);
  EXPECT_EQ(CISImageEx::JPGScaleDenominatorForHint(0, 0, 4000, 3000), 1);
  const fs::path p = test::ScratchDir("isimage_hint") / "big.jpg";
  CISImageEx big;
  Fill(big, 800, 600);
  ASSERT_EQ(big.SaveFile(p, 0), 0u);
  CISImageEx th;
  th.SetLoadSizeHint(80, 60);
  ASSERT_EQ(th.LoadFile(p, 0, 0), 0u);
  EXPECT_EQ(th.m_nWidth, 100u);
  EXPECT_EQ(th.m_nHeight, 75u);
  EXPECT_EQ(th.m_nSrcW, 800);
  EXPECT_EQ(th.m_nSrcH, 600);
  // Thumbnail and full-size decodes on several threads at once each keep
  // their own scale and give the same pixels as one after another.
  CISImageEx full_alone, small_alone;
  ASSERT_EQ(full_alone.LoadFile(p, 0, 0), 0u);
  small_alone.SetLoadSizeHint(80, 60);
  ASSERT_EQ(small_alone.LoadFile(p, 0, 0), 0u);
  std::vector<std::unique_ptr<CISImageEx>> loaded(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < loaded.size(); ++i)
    threads.emplace_back([&, i] {
      for (int round = 0; round < 5; ++round) {
        loaded[i] = std::make_unique<CISImageEx>();
        if (i % 2) loaded[i]->SetLoadSizeHint(80, 60);
        loaded[i]->LoadFile(p, 0, 0);
      }
    });
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < loaded.size(); ++i) {
    const CISImageEx& want = i % 2 ? small_alone : full_alone;
    ASSERT_EQ(loaded[i]->m_nWidth, want.m_nWidth) << i;
    ASSERT_EQ(loaded[i]->m_nHeight, want.m_nHeight) << i;
    EXPECT_EQ(std::memcmp(loaded[i]->GetPixels(), want.GetPixels(), size_t(want.GetRowBytes()) * want.m_nHeight), 0) << i;
  }
}

// A JPEG whose first segment is an APP1 Exif block with the given order and
// orientation, made from a plain JPEG by replacing its JFIF segment.
std::vector<uint8_t> JpegWithOrientation(const std::vector<uint8_t>& jpeg, bool little, uint16_t value) {
  std::vector<uint8_t> tiff = little ? std::vector<uint8_t>{'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 3, 0, 1, 0, 0, 0}
                                     : std::vector<uint8_t>{'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 1, 0x12, 0, 3, 0, 0, 0, 1};
  if (little) tiff.insert(tiff.end(), {uint8_t(value), uint8_t(value >> 8), 0, 0});
  else tiff.insert(tiff.end(), {uint8_t(value >> 8), uint8_t(value), 0, 0});
  tiff.insert(tiff.end(), {0, 0, 0, 0});
  tiff.resize(tiff.size() + 16, 0);
  std::vector<uint8_t> app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  const size_t len = app1.size() - 2;
  app1[2] = uint8_t(len >> 8);
  app1[3] = uint8_t(len);
  const size_t app0 = 2 + ((jpeg[4] << 8) | jpeg[5]) + 2;  // SOI, APP0 marker and its segment
  std::vector<uint8_t> out = {0xFF, 0xD8};
  out.insert(out.end(), app1.begin(), app1.end());
  out.insert(out.end(), jpeg.begin() + long(app0), jpeg.end());
  return out;
}

TEST(ISImageExFiles, ExifOrientationTurnsColourJpegsUpright) {
  const fs::path dir = test::ScratchDir("isimage_orient");
  CISImageEx im;
  ASSERT_EQ(im.Create(32, 16, 24), 0u);
  std::memset(im.GetPixels(), 0, 32 * 16 * 3);
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x) im.GetPixels()[(y * 32 + x) * 3] = 255;  // red top-left block
  ASSERT_EQ(im.SaveFile(dir / "plain.jpg", 0), 0u);
  const auto plain = ReadAll(dir / "plain.jpg");
  struct { bool little; uint16_t value; int expect; } cases[] = {{false, 6, 6}, {true, 6, 6}, {true, 9, 0}, {true, 0x0106, 0}, {true, 3, 3}, {false, 8, 8}};
  for (auto c : cases) {
    WriteAll(dir / "o.jpg", JpegWithOrientation(plain, c.little, c.value));
    CJpegOrientation o;
    EXPECT_EQ(o.ReadOrientation(dir / "o.jpg"), c.expect) << c.value;
  }
  CJpegOrientation o;
  EXPECT_EQ(o.ReadOrientation(dir / "plain.jpg"), 0);  // JFIF first: not looked for
  WriteAll(dir / "o6.jpg", JpegWithOrientation(plain, false, 6));
  CISImageEx r;
  r.m_bAutoOrient = 1;
  ASSERT_EQ(r.LoadFile(dir / "o6.jpg"), 0u);
  EXPECT_EQ(r.m_nWidth, 16u);
  EXPECT_EQ(r.m_nHeight, 32u);
  // The red block of the top-left corner is now at the top-right.
  EXPECT_GT(r.GetPixels()[(2 * 16 + 13) * 3], 200);
  EXPECT_LT(r.GetPixels()[(2 * 16 + 2) * 3], 60);
  WriteAll(dir / "o8.jpg", JpegWithOrientation(plain, true, 8));
  ASSERT_EQ(r.LoadFile(dir / "o8.jpg"), 0u);
  EXPECT_GT(r.GetPixels()[(29 * 16 + 2) * 3], 200);  // bottom-left
  // The orientation tag is rewritten losslessly.
  ASSERT_EQ(CISImageEx::SetJPGOrientationTag(dir / "plain.jpg", dir / "tagged.jpg", 3), 0u);
  CISImageEx t;
  t.m_bAutoOrient = 1;
  ASSERT_EQ(t.LoadFile(dir / "tagged.jpg"), 0u);
  std::vector<std::string> lists;
  EXPECT_TRUE(CISImageEx::GetExifTagList(dir / "tagged.jpg", lists));
  ASSERT_FALSE(lists.empty());
  EXPECT_NE(lists[0].find("Orientation"), std::string::npos);
}

TEST(ISImageExFiles, TiffPixelAspectIsStretched) {
  const fs::path dir = test::ScratchDir("isimage_aspect");
  CISImageEx im;
  Fill(im, 100, 50);
  im.m_dOutResX = 200;
  im.m_dOutResY = 100;
  im.m_nOutResUnit = 2;
  ASSERT_EQ(im.SaveFile(dir / "a.tif", 10), 0u);
  CISImageEx r;
  ASSERT_EQ(r.LoadFile(dir / "a.tif"), 0u);
  EXPECT_EQ(r.m_nWidth, 100u);
  EXPECT_EQ(r.m_nHeight, 100u);
  im.m_dOutResY = 180;
  ASSERT_EQ(im.SaveFile(dir / "b.tif", 10), 0u);
  ASSERT_EQ(r.LoadFile(dir / "b.tif"), 0u);
  EXPECT_EQ(r.m_nHeight, 50u);
  CISImageEx rgba;
  Fill(rgba, 10, 5, 32);
  rgba.m_dOutResX = 200;
  rgba.m_dOutResY = 100;
  rgba.m_nOutResUnit = 2;
  ASSERT_EQ(rgba.SaveFile(dir / "c.tif", 13), 0u);
  ASSERT_EQ(r.LoadFile(dir / "c.tif"), 0u);
  EXPECT_EQ(r.m_nHeight, 5u);
}

TEST(ISImageExFiles, SavingNeverHarmsAnExistingFile) {
  const fs::path dir = test::ScratchDir("isimage_save");
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  CISImageEx im;
  Fill(im, 4, 4);
  for (const char* name : {"keep.xyz", "keep.pcd"}) {
    WriteAll(dir / name, old);
    EXPECT_EQ(im.SaveFile(dir / name, 27), kISEmpty);
    EXPECT_EQ(im.SaveFile(dir / name, 25), kISEmpty);
    EXPECT_EQ(ReadAll(dir / name), old);
  }
  // A writer that fails (a 1 x 70000 picture is too wide for PCX) leaves the file.
  WriteAll(dir / "keep.pcx", old);
  CISImageEx wide;
  ASSERT_EQ(wide.Create(70000, 1, 24), 0u);
  std::memset(wide.GetPixels(), 0, 70000 * 3);
  EXPECT_NE(wide.SaveFile(dir / "keep.pcx", 4), 0u);
  EXPECT_EQ(ReadAll(dir / "keep.pcx"), old);
  size_t files = 0;
  for (auto& e : fs::directory_iterator(dir)) (void)e, ++files;
  EXPECT_EQ(files, 3u);  // no temporary file is left behind
  ASSERT_EQ(im.SaveFile(dir / "new.jpeg", 27), 0u);
  EXPECT_EQ(CISImageEx().DetectFileType(dir / "new.jpeg"), 0);
}

TEST(ISImageExFiles, JpegToMemoryAndArchiveRecords) {
  CISImageEx im;
  Fill(im, 40, 30);
  std::vector<uint8_t> block(100000);
  const uint32_t n = im.SaveJPGToMemory(block.data(), uint32_t(block.size()));
  ASSERT_GT(n, 100u);
  EXPECT_EQ(im.SaveJPGToMemory(block.data(), 50), 0u);
  // The memory JPEG's full chroma stays its own: a JPEG file written after
  // it keeps the library's 2 x 2 subsampling of the luma plane.
  {
    const fs::path path = test::ScratchDir("jpeg_memory_then_file") / "after.jpg";
    ASSERT_EQ(im.SaveFile(path, 0), 0u);
    const std::vector<uint8_t> file = ReadAll(path);
    size_t sof = 0;
    while (sof + 11 < file.size() && !(file[sof] == 0xFF && file[sof + 1] == 0xC0)) ++sof;
    ASSERT_LT(sof + 11, file.size()) << "no baseline frame header";
    EXPECT_EQ(file[sof + 11], 0x22);  // component 1: horizontal 2, vertical 2
  }
  CISImageEx back;
  ASSERT_EQ(back.LoadJPGFromMemory(block.data(), n), 0u);
  EXPECT_EQ(back.m_nWidth, 40u);
  EXPECT_EQ(back.LoadFromMemory(block.data(), n, 27, 0), 0u);
  EXPECT_EQ(back.m_strFileName, "memory");

  for (bool png : {false, true}) {
    Archive st = Archive::ForStoring();
    if (png) im.SerializeAsPNG(st); else im.SerializeAsJPG(st);
    CISImageEx empty;
    if (png) empty.SerializeAsPNG(st); else empty.SerializeAsJPG(st);
    auto bytes = st.TakeBuffer();
    Archive ld = Archive::ForLoading(bytes);
    CISImageEx a, b;
    if (png) a.SerializeAsPNG(ld); else a.SerializeAsJPG(ld);
    ASSERT_TRUE(a.HasImage());
    EXPECT_EQ(a.m_nWidth, 40u);
    if (png) {
      EXPECT_EQ(std::memcmp(a.GetPixels(), im.GetPixels(), 40 * 30 * 3), 0);
    }
    if (png) b.SerializeAsPNG(ld); else b.SerializeAsJPG(ld);
    EXPECT_FALSE(b.HasImage());
    EXPECT_EQ(ld.GetRemaining(), 0u);
  }
  // The empty record is the 8 bytes 0 and -1.
  Archive st = Archive::ForStoring();
  CISImageEx().SerializeAsJPG(st);
  EXPECT_EQ(st.TakeBuffer(), (std::vector<uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(ISImageExFiles, HostileArchiveRecordsAreRefused) {
  struct { uint32_t w, h, b; int32_t n; } cases[] = {{1u << 20, 1u << 20, 3, 0}, {4, 4, 5, 0}, {4, 4, 3, 1000}, {0, 4, 3, 0}, {4, 4, 3, -5}};
  for (auto c : cases) {
    Archive st = Archive::ForStoring();
    st.WriteInt32(1);
    st.WriteUInt32(c.w);
    st.WriteUInt32(c.h);
    st.WriteUInt32(c.b);
    st.WriteInt32(c.n);
    st.WriteInt32(-1);
    auto bytes = st.TakeBuffer();
    Archive ld = Archive::ForLoading(bytes);
    CISImageEx im;
    EXPECT_THROW(im.SerializeAsJPG(ld), ArchiveError) << c.w << " " << c.b << " " << c.n;
  }
  // A size within the pixel limit that a stream of a few bytes cannot code is
  // refused before the picture is allocated, for both record kinds.
  for (bool png : {false, true}) {
    Archive st = Archive::ForStoring();
    st.WriteInt32(1);
    st.WriteUInt32(16000);
    st.WriteUInt32(16000);
    st.WriteUInt32(3);
    st.WriteInt32(8);
    for (int i = 0; i < 8; ++i) st.WriteInt32(0);
    st.WriteInt32(-1);
    auto bytes = st.TakeBuffer();
    Archive ld = Archive::ForLoading(bytes);
    CISImageEx im;
    if (png) EXPECT_THROW(im.SerializeAsPNG(ld), ArchiveError);
    else EXPECT_THROW(im.SerializeAsJPG(ld), ArchiveError);
    EXPECT_FALSE(im.HasImage());
  }
}

// A JPEG cut short reads as far as it goes (the rest padded) and is marked
// damaged; the whole file, and the next good read, are not.
TEST(ISImageExFiles, AJpegCutShortReadsAsDamaged) {
  const fs::path dir = test::ScratchDir("isimage_cut");
  CISImageEx im;
  Fill(im, 64, 48);
  ASSERT_EQ(im.SaveFile(dir / "whole.jpg", 0), 0u);
  const std::vector<uint8_t> whole = ReadAll(dir / "whole.jpg");
  ASSERT_GT(whole.size(), 400u);
  WriteAll(dir / "cut.jpg", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() * 6 / 10));
  CISImageEx back;
  ASSERT_EQ(back.LoadFile(dir / "cut.jpg"), 0u);
  ASSERT_TRUE(back.HasImage());
  EXPECT_EQ(back.m_nWidth, 64u);
  EXPECT_EQ(back.m_nHeight, 48u);
  EXPECT_EQ(back.m_bDamaged, 1);
  ASSERT_EQ(back.LoadFile(dir / "whole.jpg"), 0u);
  EXPECT_EQ(back.m_bDamaged, 0);
  // From memory the same.
  const std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
  ASSERT_EQ(back.LoadFromMemory(cut.data(), cut.size(), 27, 0), 0u);
  EXPECT_EQ(back.m_bDamaged, 1);
}

TEST(ISImageExFiles, RealPhotosAndOddFiles) {
  CISImageEx im;
  ASSERT_EQ(im.LoadFile(test::TestDataFile("photos/coffee.png")), 0u);
  EXPECT_EQ(im.m_nWidth, 600u);
  EXPECT_EQ(im.m_nHeight, 400u);
  EXPECT_EQ(im.m_nBits, 24u);
  ASSERT_EQ(im.LoadFile(test::TestDataFile("photos/rocket.jpg")), 0u);
  EXPECT_EQ(im.m_nWidth, 640u);
  EXPECT_EQ(im.m_nType, 0);
  int32_t dx, dy;
  im.GetFileDPI(dx, dy);
  EXPECT_EQ(dx, 72);
  for (const char* f : {"photos/astronaut.png", "photos/chelsea.png"}) EXPECT_EQ(im.LoadFile(test::TestDataFile(f)), 0u) << f;

  EXPECT_EQ(im.m_bDamaged, 0);

  // The truncated JPEG decodes as far as it goes and says it is damaged, or
  // reports the library's error.
  const uint32_t s = im.LoadFile(test::TestDataFile("odd/truncated.jpg"));
  EXPECT_TRUE(s == 0 ? im.HasImage() && im.m_bDamaged : !im.HasImage());

  for (const char* f : {"odd/multipage.tif", "odd/multipage_rgb.tif"}) {
    const uint32_t pages = CISImageEx::GetTIFFPageCount(test::TestDataFile(f));
    EXPECT_GT(pages, 1u) << f;
    for (uint32_t p = 0; p < pages; ++p) {
      CISImageEx pg;
      EXPECT_EQ(pg.LoadFile(test::TestDataFile(f), 27, int32_t(p)), 0u) << f << " page " << p;
      EXPECT_EQ(pg.m_nPage, int32_t(p));
    }
  }
  // The 16-bit grey TIFF counts as colour TIFF and arrives as equal channels.
  CISImageEx g;
  EXPECT_EQ(g.DetectFileType(test::TestDataFile("odd/chessboard_GRAY_U16.tif")), 10);
  ASSERT_EQ(g.LoadFile(test::TestDataFile("odd/chessboard_GRAY_U16.tif")), 0u);
  ASSERT_EQ(g.m_nBits, 24u);
  EXPECT_EQ(g.GetPixels()[0], g.GetPixels()[1]);
  // Palette PNGs are type 9 and keep their palette when RGB is not forced.
  for (const char* f : {"odd/palette_color.png", "odd/palette_gray.png", "odd/foo3x5x4indexed.png"}) {
    CISImageEx p;
    p.m_bForceRGB = 0;
    const int32_t t = p.DetectFileType(test::TestDataFile(f));
    EXPECT_TRUE(t == 9 || t == 23) << f << " " << t;
    ASSERT_EQ(p.LoadFile(test::TestDataFile(f)), 0u) << f;
    EXPECT_EQ(p.m_nBits, t == 9 ? 8u : 1u);
    EXPECT_GT(p.m_nColors, 1u);
    CISImageEx rgb;
    ASSERT_EQ(rgb.LoadFile(test::TestDataFile(f)), 0u);
    EXPECT_EQ(rgb.m_nBits, 24u);
  }
  // The animated GIF gives its first picture, 8 bits with 2^b colours.
  CISImageEx gif;
  gif.m_bForceRGB = 0;
  ASSERT_EQ(gif.LoadFile(test::TestDataFile("odd/no_time_for_that_tiny.gif")), 0u);
  EXPECT_EQ(gif.m_nType, 26);
  EXPECT_EQ(gif.m_nBits, 8u);
  EXPECT_EQ(gif.m_nWidth, 14u);
  EXPECT_EQ(gif.m_nHeight, 25u);
  EXPECT_EQ(gif.m_nColors & (gif.m_nColors - 1), 0u);
}

TEST(ISImageExFiles, LoadErrors) {
  CISImageEx im;
  EXPECT_EQ(im.LoadFile(""), kISBadSize);
  const fs::path dir = test::ScratchDir("isimage_err");
  WriteAll(dir / "junk.dat", {1, 2, 3, 4, 5});
  EXPECT_EQ(im.LoadFile(dir / "junk.dat"), kISEmpty);
  const std::vector<uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(im.LoadFromMemory(junk.data(), junk.size(), 27, 0), kISEmpty);
  // Unrecognised content named .jpg goes to the JPEG reader and fails there.
  WriteAll(dir / "junk.jpg", junk);
  EXPECT_EQ(im.LoadFile(dir / "junk.jpg"), uint32_t(img::kErrBadJPG));
  CISImageEx bmp;
  Fill(bmp, 4, 4);
  ASSERT_EQ(bmp.SaveFile(dir / "a.bmp", 2), 0u);
  EXPECT_EQ(im.LoadFile(dir / "a.bmp", 17, 0), uint32_t(img::kErrBadMetafile));
  EXPECT_EQ(CISImageEx::GetTIFFPageCount(dir / "a.bmp"), 0u);
  EXPECT_EQ(CISImageEx::GetErrorText(8), "Error #8!");
  EXPECT_EQ(CISImageEx::GetErrorText(32), "bad TGA File");
  CISImageEx d;
  Fill(d, 4, 4);
  EXPECT_EQ(d.DimOutsideRect(1, 1, 0, 3), kISEmpty);
  EXPECT_EQ(d.DimOutsideRect(0, 4, 0, 4), 0u);
  EXPECT_EQ(d.GetPixels()[3 * 3], 27);
}

}  // namespace
}  // namespace wyl
