// The image browser's windowless parts: which names are listed and how they
// sort, up-paths, labels, sepia toning, the thumbnail loader on a folder with
// damaged and hostile files (a broken tile each, nothing else), the thumbnail
// cache kept in the user's cache folder, and the favourite and collection
// files (layout, atomic store, damaged files).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "browsers/image_browser_model.h"
#include "platform/core/files_util.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("wyl-imgbrowse-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void Touch(const fs::path& p, const std::string& bytes = "x") {
  std::ofstream(p, std::ios::binary) << bytes;
}

void WritePhoto(const fs::path& p, int w, int h, int hue, int type) {
  CISImageEx im;
  im.Create(uint32_t(w), uint32_t(h), 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(x) * 3;
      px[0] = uint8_t((x * 255 / w + hue * 40) & 255), px[1] = uint8_t(y * 255 / h), px[2] = uint8_t(hue * 30);
    }
  ASSERT_EQ(im.SaveFile(p, type), kISOk) << p;
}

TEST(ImageBrowserNames, OnlyBrowsableImagesAreListed) {
  struct Case { const char* name; bool listed; } cases[] = {
      {"IMG_1.JPG", true}, {"a.jpeg", true}, {"b.Tif", true}, {"c.NEF", true}, {"x.png", true}, {"y.bmp", true},
      {"z.psd", true},     {"d.tiff", false}, {"e.gif", false}, {"nodot", false}, {"f.txt", false}, {"g.rw2", true}};
  for (auto& c : cases) EXPECT_EQ(browser::IsBrowsableImage(c.name), c.listed) << c.name;
  EXPECT_TRUE(browser::IsCameraRawName("shot.ARW"));
  EXPECT_FALSE(browser::IsCameraRawName("shot.jpg"));
  EXPECT_FALSE(browser::IsCameraRawName("raw"));
}

TEST(ImageBrowserNames, UpPathsAndLabels) {
  EXPECT_EQ(browser::ReduceUpPath("/photos/2019/.."), "/photos");
  EXPECT_EQ(browser::ReduceUpPath("/photos/.."), "/");
  EXPECT_EQ(browser::ReduceUpPath("/photos"), "/photos");
  EXPECT_EQ(browser::WithSlash("/a"), "/a/");
  EXPECT_EQ(browser::WithSlash("/a//"), "/a/");
  EXPECT_EQ(browser::ItemLabel({"/a/b/..", true}), "..");
  EXPECT_EQ(browser::ItemLabel({"/a/Trips", true}), "Trips");
  EXPECT_EQ(browser::ItemLabel({"/", true}), "/");
  EXPECT_EQ(browser::ItemLabel({"/a/c.jpg", false}), "c.jpg");
}

TEST(ImageBrowserListing, SortsWithoutCaseFoldersFirstAndSkipsHiddenFolders) {
  TempDir d;
  for (const char* f : {"c.jpg", "B.jpg", "a.jpg", "skip.gif", "abc_cat.png"}) Touch(d.path / f);
  for (const char* f : {".git", "my.folder", "Zeta", "alpha"}) fs::create_directory(d.path / f);
  const auto all = browser::ListFolder(d.path.string(), "");
  const std::string b = d.path.string() + "/";
  EXPECT_EQ(all.folders, (std::vector<std::string>{b + "alpha", b + "my.folder", b + "Zeta"}));
  EXPECT_EQ(all.files, (std::vector<std::string>{b + "a.jpg", b + "abc_cat.png", b + "B.jpg", b + "c.jpg"}));
  const auto cat = browser::ListFolder(d.path.string(), "CAT");
  EXPECT_EQ(cat.files, (std::vector<std::string>{b + "abc_cat.png"}));
  EXPECT_TRUE(cat.folders.empty());
  const auto none = browser::ListFolder((d.path / "missing").string(), "");
  EXPECT_TRUE(none.files.empty() && none.folders.empty());
}

TEST(ImageBrowserThumbs, SepiaTonesAsTheFormulaSays) {
  CISImageEx im;
  im.Create(2, 1, 24);
  uint8_t* p = im.GetPixels();
  p[0] = p[1] = p[2] = 255;
  p[3] = 255, p[4] = 0, p[5] = 0;
  browser::ApplySepia(im);
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{255, 255, 238}));
  EXPECT_EQ((std::vector<int>{p[3], p[4], p[5]}), (std::vector<int>{100, 88, 69}));
}

TEST(ImageBrowserThumbs, DamagedAndHostileFilesGiveTheBrokenTile) {
  TempDir d;
  WritePhoto(d.path / "good.jpg", 400, 300, 1, 0);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(d.path / "good.jpg", &bytes));
  Touch(d.path / "cut.jpg", bytes.substr(0, bytes.size() / 3));
  Touch(d.path / "noise.png", std::string(5000, '\x5a'));
  // A PNG header that claims an enormous picture.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff\x08\x02\0\0\0\0\0\0\0", 33);
  Touch(d.path / "huge.png", png);
  Touch(d.path / "empty.bmp", "");
  for (const char* name : {"cut.jpg", "noise.png", "huge.png", "empty.bmp"}) {
    CISImageEx t;
    BrowserThumbnails::MakeThumbnail((d.path / name).string(), 120, 90, false, t);
    ASSERT_TRUE(t.HasImage()) << name;
    // The tile's grey corner shows it is the failure tile at the thumbnail size
    // (a truncated JPEG may decode its first rows; then it is a thumbnail).
    if (std::string(name) != "cut.jpg") {
      EXPECT_EQ(int(t.m_nWidth), 120) << name;
      EXPECT_EQ(int(t.m_nHeight), 90) << name;
      EXPECT_EQ(t.GetPixels()[size_t(89) * t.GetRowBytes() + 60 * 3], 128) << name;
    }
  }
  CISImageEx ok;
  BrowserThumbnails::MakeThumbnail((d.path / "good.jpg").string(), 120, 90, false, ok);
  EXPECT_EQ(int(ok.m_nWidth), 120);
  EXPECT_EQ(int(ok.m_nHeight), 90);
  // Small pictures are never enlarged.
  WritePhoto(d.path / "small.png", 40, 20, 2, 6);
  CISImageEx small;
  BrowserThumbnails::MakeThumbnail((d.path / "small.png").string(), 120, 90, false, small);
  EXPECT_EQ(int(small.m_nWidth), 40);
  EXPECT_EQ(int(small.m_nHeight), 20);
}

TEST(ImageBrowserThumbs, LoaderFillsTheWantedSlotsAndCachesOutsideThePhotoFolder) {
  TempDir photos, cacheDir;
  std::vector<std::string> paths;
  for (int i = 0; i < 30; ++i) {
    const fs::path p = photos.path / ("p" + std::to_string(i) + (i % 2 ? ".jpg" : ".png"));
    if (i % 10 == 7) Touch(p, "not a picture at all");
    else WritePhoto(p, 320, 240, i, i % 2 ? 0 : 6);
    paths.push_back(p.string());
  }
  auto cache = std::make_shared<BrowserThumbnailCache>(cacheDir.path);
  BrowserThumbnails slots;
  slots.SetThumbnailSize(100, 70);
  slots.SetCache(cache);
  for (auto& p : paths) EXPECT_EQ(slots.Use(p, {}), BrowserThumbnails::State::kNone);
  std::atomic<int> arrivals{0};
  slots.Start(2, [&] { arrivals.fetch_add(1); });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (slots.CountWantedLoaded() < 30 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  slots.Stop();
  EXPECT_EQ(slots.CountWantedLoaded(), 30);
  EXPECT_EQ(arrivals.load(), 30);
  int drawn = 0;
  for (auto& p : paths)
    EXPECT_EQ(slots.Use(p, [&](const CISImageEx& im) { drawn += im.HasImage() ? 1 : 0; }), BrowserThumbnails::State::kLoaded);
  EXPECT_EQ(drawn, 30);
  // Nothing was written beside the photos; the cache holds one file per photo.
  int beside = 0, cached = 0;
  for (auto& e : fs::directory_iterator(photos.path)) beside += 1, (void)e;
  for (auto& e : fs::directory_iterator(cacheDir.path)) cached += e.path().extension() == ".png" ? 1 : 0;
  EXPECT_EQ(beside, 30);
  EXPECT_EQ(cached, 30);
  // A second table finds them in the cache.
  CISImageEx again;
  EXPECT_TRUE(cache->Find(cache->KeyOf(paths[0], 100, 70, false), again));
  EXPECT_FALSE(cache->Find(cache->KeyOf(paths[0], 100, 70, true), again));
}

TEST(ImageBrowserThumbs, SlotsAreReusedCyclicallyAndClearedTogether) {
  BrowserThumbnails slots;
  for (int i = 0; i < BrowserThumbnails::kSlotCount + 5; ++i) slots.Use("/p/" + std::to_string(i), {});
  // The first five were replaced by the last five.
  EXPECT_EQ(slots.Use("/p/" + std::to_string(BrowserThumbnails::kSlotCount + 2), {}), BrowserThumbnails::State::kPending);
  EXPECT_EQ(slots.Use("/p/0", {}), BrowserThumbnails::State::kNone);
  slots.Clear();
  EXPECT_EQ(slots.Use("/p/10", {}), BrowserThumbnails::State::kNone);
}

TEST(ImageBrowserThumbs, DefaultCacheFolderIsTheUsersCacheFolder) {
  const char* x = std::getenv("XDG_CACHE_HOME");
  if (x && *x == '/') EXPECT_EQ(browser::DefaultThumbnailCacheFolder(), fs::path(x) / "wylvora" / "browser-thumbnails");
  else EXPECT_NE(browser::DefaultThumbnailCacheFolder().string().find(".cache"), std::string::npos);
}

TEST(ImageBrowserLists, FileLayoutStoreAndReload) {
  const auto bytes = BrowserLists::Encode({"D:\\A", "E:\\B"});
  const std::vector<uint8_t> expected = {2, 0, 0, 0, 0xFF, 0xFE, 0xFF, 4, 'D', 0, ':', 0, '\\', 0, 'A', 0,
                                         0xFF, 0xFE, 0xFF, 4, 'E', 0, ':', 0, '\\', 0, 'B', 0};
  EXPECT_EQ(bytes, expected);
  TempDir d;
  BrowserLists lists(d.path);
  lists.favorites = {"/photos/trips", "/photos/ünïcode"};
  lists.collection = {"/p/a.jpg", "", "/p/b.jpg"};
  ASSERT_TRUE(lists.StoreFavorites());
  ASSERT_TRUE(lists.StoreCollection());
  EXPECT_EQ(lists.collection.size(), 2u);
  BrowserLists back(d.path);
  back.Load();
  EXPECT_EQ(back.favorites, lists.favorites);
  EXPECT_EQ(back.collection, (std::vector<std::string>{"/p/a.jpg", "/p/b.jpg"}));
  EXPECT_TRUE(back.RemoveFromCollection("/p/a.jpg"));
  EXPECT_FALSE(back.RemoveFromCollection("/p/a.jpg"));
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : fs::directory_iterator(d.path)) files += 1, (void)e;
  EXPECT_EQ(files, 2);
}

TEST(ImageBrowserLists, DamagedFilesKeepWhatCameBeforeTheDamage) {
  auto bytes = BrowserLists::Encode({"/a", "/bb", "/ccc"});
  bytes.resize(bytes.size() - 3);
  EXPECT_EQ(BrowserLists::Decode(bytes), (std::vector<std::string>{"/a", "/bb"}));
  std::vector<uint8_t> lying = {0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_TRUE(BrowserLists::Decode(lying).empty());
  EXPECT_TRUE(BrowserLists::Decode({}).empty());
}

}  // namespace
}  // namespace wyl
