// Colour matching: the tables, the lookup rule, strength and brightness, the
// colour-match file and tables record, refused files, impression files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "imaging/color_match.h"
#include "platform/core/archive.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Picture(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(y * w + x) * 3];
      p[0] = static_cast<uint8_t>((x * 7 + rng() % 9) & 255);
      p[1] = static_cast<uint8_t>((y * 5 + rng() % 13) & 255);
      p[2] = static_cast<uint8_t>((x * y + rng() % 5) & 255);
    }
  return v;
}

void MakeImage(CISImageEx& img, int w, int h, unsigned seed) {
  ASSERT_EQ(img.Create(w, h, 24), 0u);
  auto px = Picture(w, h, seed);
  std::memcpy(img.GetPixels(), px.data(), px.size());
}

fs::path WritePicture(const fs::path& dir, const std::string& name, int w, int h, unsigned seed) {
  CISImageEx img;
  MakeImage(img, w, h, seed);
  const fs::path p = dir / name;
  EXPECT_EQ(img.SaveFile(p, 27), 0u) << p;
  return p;
}

TEST(ColorMatch, MatchingAgainstItsOwnTablesChangesNothing) {
  auto pic = Picture(40, 30, 1);
  CColorMatch m;
  CColorMatch::ComputeCumulative(pic.data(), 40, 30, m.m_dTables[0], m.m_dTables[1],
                                 m.m_dTables[2]);
  EXPECT_NEAR(m.m_dTables[0][255], 1.0, 1e-12);
  auto a = pic;
  EXPECT_EQ(m.MatchImage(a.data(), 40, 30, 1.0f, 0), 1);
  EXPECT_EQ(a, pic);
  for (int keep : {0, 1}) {
    auto b = pic;
    CColorMatch other;
    other.MatchImage(b.data(), 40, 30, 0.0f, keep);
    EXPECT_EQ(b, pic) << "strength 0, keep " << keep;
  }
}

TEST(ColorMatch, LookupRuleTiesGoToTheLowerLevel) {
  // A reference whose channel 0 is 100 everywhere: a level maps to 0 while
  // its cumulative share is at most 0.5 and to 100 above it.
  std::vector<uint8_t> ref(10 * 3, 50);
  for (size_t i = 0; i < ref.size(); i += 3) ref[i] = 100;
  CColorMatch m;
  CColorMatch::ComputeCumulative(ref.data(), 10, 1, m.m_dTables[0], m.m_dTables[1],
                                 m.m_dTables[2]);
  // Source channel 0: four pixels at 10, one at 20, five at 30 -> shares
  // 0.4, 0.5, 1.0.
  std::vector<uint8_t> src(10 * 3, 50);
  const uint8_t c0[10] = {10, 10, 10, 10, 20, 30, 30, 30, 30, 30};
  for (int i = 0; i < 10; ++i) src[i * 3] = c0[i];
  m.MatchImage(src.data(), 10, 1, 1.0f, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(src[i * 3], 0) << i;
  for (int i = 5; i < 10; ++i) EXPECT_EQ(src[i * 3], 100) << i;
  // Right after Reset (tables 0..255): shares up to 0.5 map to 0, the rest to 1.
  CColorMatch reset;
  std::vector<uint8_t> s2(10 * 3, 0);
  for (int i = 0; i < 10; ++i) s2[i * 3] = c0[i];
  reset.MatchImage(s2.data(), 10, 1, 1.0f, 0);
  EXPECT_EQ(s2[4 * 3], 0);
  EXPECT_EQ(s2[5 * 3], 1);
  // No pixels: nothing touched, and a null buffer is refused.
  EXPECT_EQ(reset.MatchImage(nullptr, 4, 4, 1.0f, 0), 0);
  uint8_t none[3] = {9, 9, 9};
  reset.MatchImage(none, 0, 1, 1.0f, 1);
  EXPECT_EQ(none[0], 9);
}

TEST(ColorMatch, KeepBrightnessUsesTheIntegerLuma) {
  EXPECT_EQ(CColorMatch::LumaFromRGB(255, 255, 255), 255);
  EXPECT_EQ(CColorMatch::LumaFromRGB(100, 0, 0), (77 * 100) >> 8);
  int a = 200, b = 30, c = 90;
  CColorMatch::RGBToYCbCr(a, b, c);
  CColorMatch::YCbCrToRGB(a, b, c);
  // Each step truncates: a level or three may be lost on the way.
  EXPECT_NEAR(a, 200, 3);
  EXPECT_NEAR(b, 30, 3);
  EXPECT_NEAR(c, 90, 3);
  a = 200, b = 30, c = 90;
  CColorMatch::RGBToYUV(a, b, c);
  CColorMatch::YUVToRGB(a, b, c);
  EXPECT_NEAR(a, 200, 3);
  // A grey picture matched with brightness kept stays grey.
  std::vector<uint8_t> grey(16 * 3);
  for (int i = 0; i < 16; ++i) grey[i * 3] = grey[i * 3 + 1] = grey[i * 3 + 2] = i * 16;
  CColorMatch m;
  auto g = grey;
  CColorMatch::ComputeCumulative(grey.data(), 16, 1, m.m_dTables[0], m.m_dTables[1],
                                 m.m_dTables[2]);
  m.MatchImage(g.data(), 16, 1, 1.0f, 1);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(g[i * 3], grey[i * 3], 2);
}

TEST(ColorMatchFile, SizesAndRoundTrip) {
  const fs::path dir = test::ScratchDir("color_match_file");
  CISImageEx thumb;
  MakeImage(thumb, 176, 118, 2);
  CColorMatch m;
  auto pic = Picture(50, 40, 3);
  CColorMatch::ComputeCumulative(pic.data(), 50, 40, m.m_dTables[0], m.m_dTables[1],
                                 m.m_dTables[2]);
  const fs::path file = dir / "sunset.Quick_Oil";
  ASSERT_TRUE(m.Save(file, &thumb));
  EXPECT_EQ(fs::file_size(file), 68468u);
  std::vector<uint8_t> head(12);
  std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(head.data()), 12);
  EXPECT_EQ(head, (std::vector<uint8_t>{0x21, 0x30, 0, 0, 0xFF, 0xFE, 0xFF, 0x00, 176, 0, 0, 0}));

  CColorMatch back;
  ASSERT_EQ(back.Load(file), 1);
  EXPECT_EQ(std::memcmp(back.m_dTables, m.m_dTables, sizeof m.m_dTables), 0);
  EXPECT_EQ(back.m_Reference.m_nWidth, 176u);
  EXPECT_EQ(std::memcmp(back.m_Reference.GetPixels(), thumb.GetPixels(), 176 * 118 * 3), 0);
  EXPECT_EQ(back.m_strSource, file);

  CColorMatch only;
  ASSERT_EQ(only.LoadImageOnly(file), 1);
  EXPECT_EQ(only.m_dTables[0][7], 7.0) << "tables not read";
  EXPECT_TRUE(only.m_strSource.empty());

  Archive s = Archive::ForStoring();
  m.SerializeTables(s);
  EXPECT_EQ(s.GetLength(), 6148u);
  Archive l = Archive::ForLoading(s.TakeBuffer());
  CColorMatch t;
  t.SerializeTables(l);
  EXPECT_EQ(std::memcmp(t.m_dTables, m.m_dTables, sizeof m.m_dTables), 0);
  EXPECT_EQ(l.GetRemaining(), 0u);
  Archive w = Archive::ForStoring();
  m.WriteTables(w);
  Archive r = Archive::ForLoading(w.TakeBuffer());
  EXPECT_EQ(r.GetLength(), 6148u);
  t.ReadTables(r);
  EXPECT_EQ(r.GetRemaining(), 0u);
  EXPECT_FALSE(m.Save(dir / "none", nullptr));
  EXPECT_FALSE(m.Save(dir / "missing_folder" / "x", &thumb)) << "a failed write is reported";
}

TEST(ColorMatchFile, RefusedFilesChangeNothing) {
  const fs::path dir = test::ScratchDir("color_match_refused");
  auto write = [&](const std::string& name, int32_t magic, int32_t w, int32_t h, int64_t pixels,
                   bool tables) {
    Archive a = Archive::ForStoring();
    a << magic;
    a.WriteString("");
    a << w << h;
    std::vector<uint8_t> px(static_cast<size_t>(pixels), 7);
    a.WriteBytes(px.data(), px.size());
    if (tables)
      for (int i = 0; i < 768; ++i) a << 0.5;
    a << int32_t(-1);
    EXPECT_TRUE(a.SaveToFile(dir / name));
    return dir / name;
  };
  const fs::path cases[] = {
      write("magic", 12320, 2, 2, 12, true),
      write("negative", 12321, -4, 2, 0, true),
      write("zero", 12321, 0, 5, 0, true),
      write("huge", 12321, 0x7FFFFFFF, 0x7FFFFFFF, 12, true),
      write("overflow", 12321, 0x40000000, 3, 12, true),
      write("short_pixels", 12321, 10, 10, 100, false),
      write("short_tables", 12321, 2, 2, 12, false),
      dir / "does_not_exist",
  };
  for (const fs::path& p : cases) {
    SCOPED_TRACE(p.filename().string());
    CColorMatch m;
    MakeImage(m.m_Reference, 3, 2, 4);
    m.m_dTables[1][5] = 0.25;
    EXPECT_EQ(m.Load(p), 0);
    EXPECT_EQ(m.m_dTables[1][5], 0.25);
    EXPECT_EQ(m.m_Reference.m_nWidth, 3u);
    if (p.filename() != "short_tables") {
      EXPECT_EQ(m.LoadImageOnly(p), 0);
    }
    EXPECT_EQ(m.m_Reference.m_nWidth, 3u);
  }
  // A short tables record raises the archive error and keeps the tables.
  Archive s = Archive::ForStoring();
  s << 1.0 << 2.0;
  Archive l = Archive::ForLoading(s.TakeBuffer());
  CColorMatch m;
  m.m_dTables[0][0] = 9;
  EXPECT_THROW(m.SerializeTables(l), ArchiveError);
  EXPECT_EQ(m.m_dTables[0][0], 9);
}

TEST(Impressions, NamesAndThumbnailSizes) {
  EXPECT_EQ(CColorMatch::PictureBaseName("C:\\a\\Sea Side.old.png"), "Sea Side.old");
  EXPECT_EQ(CColorMatch::PictureBaseName("/pics/noext"), "noext");
  EXPECT_EQ(CColorMatch::PictureBaseName("plain.jpg"), "plain");
  EXPECT_EQ(CColorMatch::SafeImpressionName("Oil: Blue"), "Oil__Blue");
  EXPECT_EQ(CColorMatch::SafeImpressionName("../x/y"), ".._x_y");
  struct Case {
    int w, h, tw, th;
  } cases[] = {{2000, 1000, 176, 88}, {1000, 2000, 59, 118}, {176, 118, 176, 118},
               {100, 50, 176, 88},    {400, 300, 157, 118},  {150, 300, 59, 118},
               {1000, 100, 176, 17}};
  for (const Case& c : cases) {
    int tw, th;
    CColorMatch::FitThumbnail(c.w, c.h, tw, th);
    EXPECT_EQ(tw, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(th, c.th) << c.w << "x" << c.h;
  }
}

TEST(Impressions, DroppedPictureMakesAFileWithFullPictureTables) {
  const fs::path dir = test::ScratchDir("impressions_drop");
  const fs::path pic = WritePicture(dir, "Sea Side.old.png", 300, 200, 5);
  CColorMatch m;
  ASSERT_TRUE(m.LoadDroppedReference(dir, "Oil: Blue", pic));
  const fs::path made = dir / "Sea Side.old.Oil__Blue";
  ASSERT_TRUE(fs::exists(made));
  CColorMatch back;
  ASSERT_EQ(back.Load(made), 1);
  EXPECT_EQ(back.m_Reference.m_nWidth, 176u);
  EXPECT_EQ(back.m_Reference.m_nHeight, 117u);
  // The tables are those of the whole picture, not of the thumbnail.
  CISImageEx full;
  full.LoadFile(pic, 27);
  double t[3][256];
  CColorMatch::ComputeImageCumulative(full, t[0], t[1], t[2]);
  EXPECT_EQ(std::memcmp(t, back.m_dTables, sizeof t), 0);
  EXPECT_FALSE(m.LoadDroppedReference(dir, "x", dir / "missing.png"));

  // The browse path makes the name safe too.
  std::string title;
  PickPictureFn pick = [&](const ImpressionPicker& p) -> std::optional<fs::path> {
    title = p.title;
    EXPECT_EQ(p.filter.substr(0, 25), "All Supported Image Files");
    return pic;
  };
  ASSERT_TRUE(m.BrowseSourceImpression(dir, "../Quick Oil", pick));
  EXPECT_EQ(title, "Load Source Impression");
  EXPECT_TRUE(fs::exists(dir / "Sea Side.old..._Quick_Oil"));
  PickPictureFn cancel = [](const ImpressionPicker&) { return std::optional<fs::path>(); };
  EXPECT_FALSE(m.BrowseSourceImpression(dir, "y", cancel));
}

TEST(Impressions, NewThumbnailKeepsTheTables) {
  const fs::path dir = test::ScratchDir("impressions_thumb");
  const fs::path base = WritePicture(dir, "base.png", 120, 90, 6);
  CColorMatch m;
  ASSERT_TRUE(m.LoadDroppedReference(dir, "Oil", base));
  const fs::path imp = dir / "base.Oil";
  CColorMatch orig;
  ASSERT_EQ(orig.Load(imp), 1);
  struct Case {
    int w, h, tw, th;
  } cases[] = {{150, 100, 150, 100}, {150, 300, 59, 118}, {1000, 100, 176, 17},
               {400, 300, 157, 118}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const fs::path pic = WritePicture(dir, "new.png", c.w, c.h, 7);
    std::string title;
    PickPictureFn pick = [&](const ImpressionPicker& p) -> std::optional<fs::path> {
      title = p.title;
      return pic;
    };
    CColorMatch x;
    ASSERT_TRUE(x.BrowseThumbnail(imp, pick));
    EXPECT_EQ(title, "Load New Thumbnail");
    CColorMatch back;
    ASSERT_EQ(back.Load(imp), 1);
    EXPECT_EQ(back.m_Reference.m_nWidth, static_cast<uint32_t>(c.tw));
    EXPECT_EQ(back.m_Reference.m_nHeight, static_cast<uint32_t>(c.th));
    EXPECT_EQ(std::memcmp(back.m_dTables, orig.m_dTables, sizeof orig.m_dTables), 0);
  }
  // A path that holds no colour-match file: nothing is written.
  const fs::path pic = WritePicture(dir, "other.png", 50, 50, 8);
  PickPictureFn pick = [&](const ImpressionPicker&) -> std::optional<fs::path> { return pic; };
  CColorMatch y;
  EXPECT_FALSE(y.BrowseThumbnail(pic, pick));
  EXPECT_FALSE(fs::exists(dir / "other.png.tmp"));
}

}  // namespace
}  // namespace wyl
