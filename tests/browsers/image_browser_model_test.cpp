// The image browser's windowless parts: which names are listed and how they
// sort, up-paths, labels, sepia toning, the thumbnail loader on a folder with
// damaged and hostile files (a broken tile each, nothing else), the thumbnail
// cache kept in the user's cache folder, and the favourite and collection
// files (layout, atomic store, damaged files).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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

TEST(ImageBrowserNames, VolumesAreTheMountsAUserPlugsInOrMounts) {
  const std::string table =
      "/dev/sda1 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sdb1 /media/anna/HOLIDAY vfat rw 0 0\n"
      "/dev/sdc1 /run/media/anna/Card\\040Reader exfat rw 0 0\n"
      "server:/photos /mnt/photos nfs rw 0 0\n"
      "tmpfs /mnt/deep/inside tmpfs rw 0 0\n"
      "/dev/sdb1 /media/anna/HOLIDAY vfat rw 0 0\n"
      "/dev/sdd1 /media/anna ext4 rw 0 0\n"
      "/dev/sde1 /mnt/.hidden ext4 rw 0 0\n"
      "broken-line-without-fields\n";
  EXPECT_EQ(browser::ParseVolumeMounts(table),
            (std::vector<std::string>{"/media/anna/HOLIDAY", "/run/media/anna/Card Reader", "/mnt/photos"}));
  EXPECT_TRUE(browser::ParseVolumeMounts("").empty());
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

TEST(ImageBrowserThumbs, PreviewBadgeIsLightOnDarkPicturesAndDarkOnLightOnes) {
  const browser::CoverageMask badge = browser::MakePreviewBadge();
  ASSERT_FALSE(badge.IsEmpty());
  struct Case {
    uint8_t grey;
    int expectBrighter;  // +1 lighter, -1 darker where the badge covers fully
  } cases[] = {{40, +1}, {150, +1}, {220, -1}};
  for (const Case& c : cases) {
    CISImageEx thumb;
    ASSERT_EQ(thumb.Create(120, 90, 24), kISOk);
    std::memset(thumb.GetPixels(), c.grey, size_t(thumb.GetRowBytes()) * 90);
    const Rect r = browser::StampPreviewBadge(thumb, badge);
    EXPECT_EQ(r, Rect(120 - badge.width - 4, 4, 116, badge.height + 4));
    int lighter = 0, darker = 0;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 120; ++x) {
        const uint8_t v = thumb.GetPixels()[size_t(y) * thumb.GetRowBytes() + size_t(x) * 3];
        const bool inside = r.PtInRect(Point(x, y));
        if (!inside) {
          ASSERT_EQ(v, c.grey) << x << "," << y;
        }
        lighter += v > c.grey, darker += v < c.grey;
      }
    EXPECT_GT(c.expectBrighter > 0 ? lighter : darker, 20) << int(c.grey);
    EXPECT_EQ(c.expectBrighter > 0 ? darker : lighter, 0) << int(c.grey);
  }
  // A thumbnail smaller than the badge is stamped only where they overlap.
  CISImageEx tiny;
  ASSERT_EQ(tiny.Create(6, 6, 24), kISOk);
  std::memset(tiny.GetPixels(), 30, size_t(tiny.GetRowBytes()) * 6);
  browser::StampPreviewBadge(tiny, badge);
  CISImageEx none;
  EXPECT_TRUE(browser::StampPreviewBadge(none, badge).IsRectEmpty());
  // The placeholder's tint.
  uint8_t r = 255, g = 255, b = 255;
  browser::TintPlaceholderPixel(r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{114, 150, 186}));
}

TEST(ImageBrowserTabs, FlightDropAndFlashRunTheirSteps) {
  BrowserTabAnimation a;
  EXPECT_EQ(a.Period(), 0);
  // A flash: 10 steps of 200 ms, the star dark on odd counts; a second add
  // while it runs only moves it to that tab.
  EXPECT_TRUE(a.StartFlash(2));
  EXPECT_FALSE(a.StartFlash(1));
  EXPECT_EQ(a.flashedTab, 1);
  EXPECT_EQ(a.Period(), 200);
  std::vector<int> stars;
  for (int i = 0; i < 10; ++i) {
    stars.push_back(a.StarIcon(1, false));
    EXPECT_EQ(a.Step(), -1);
  }
  EXPECT_EQ(stars, (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(a.flashedTab, -1);
  EXPECT_EQ(a.StarIcon(1, true), 2);
  EXPECT_EQ(a.Period(), 0);
  // A drop: the tab slides down one pixel a step and goes at the 16th.
  a.StartDrop(3);
  EXPECT_EQ(a.Period(), 35);
  int removedAt = -1;
  for (int i = 1; i <= 20 && removedAt < 0; ++i) {
    if (a.Step() == 3) removedAt = i;
    else EXPECT_EQ(a.DropShift(3), i);
  }
  EXPECT_EQ(removedAt, 16);
  EXPECT_EQ(a.removedTab, -1);
  EXPECT_EQ(a.DropShift(3), 0);
  // A flight from (500, 40) into the resting place at the bottom left: 200 px
  // wide at the start, the tab's own 78 px at the end.
  const Rect resting(81, 384, 159, 400);
  a.StartFly(Point(500, 40), 0, 400);
  EXPECT_EQ(a.FlyingTab(resting, 400), Rect(500, 24, 700, 40));
  int steps = 0;
  while (a.flyCount > 0 && steps < 100) a.Step(), ++steps;
  EXPECT_EQ(a.flyCount, 0);
  EXPECT_GT(steps, 10);
  EXPECT_EQ(a.FlyingTab(resting, 400), Rect(81, 384, 159, 400));
}

TEST(ImageBrowserCache, PruningKeepsTheCacheInBoundsAndTouchesNothingElse) {
  TempDir d;
  const fs::path cacheDir = d.path / "cache";
  fs::create_directories(cacheDir / "sub");
  const BrowserThumbnailCache cache(cacheDir);
  const auto now = fs::file_time_type::clock::now();
  auto make = [&](const std::string& name, size_t bytes, std::chrono::minutes age) {
    Touch(cacheDir / name, std::string(bytes, 'x'));
    fs::last_write_time(cacheDir / name, now - age);
  };
  // Eight thumbnails of 1,000 bytes, one an hour older than the next.
  for (int i = 0; i < 8; ++i) make("0123456789abcdef-" + std::to_string(i) + ".png", 1000, std::chrono::hours(10 - i));
  make("0123456789abcdef-99.png", 1000, std::chrono::hours(24 * 200));  // unused for 200 days
  make("0123456789abcdef-9.tmp3.png", 10, std::chrono::hours(5));       // left by an interrupted store
  make("0123456789abcdef-8.tmp4.png", 10, std::chrono::minutes(5));     // being stored right now
  // Not the cache's own: a photo, a file in a sub-folder and a link to a file outside.
  make("holiday.png", 5000, std::chrono::hours(24 * 400));
  make("sub/0123456789abcdef-1.png", 5000, std::chrono::hours(24 * 400));
  Touch(d.path / "outside.png", std::string(5000, 'y'));
  fs::create_symlink(d.path / "outside.png", cacheDir / "0123456789abcdef-aa.png");
  EXPECT_EQ(cache.Prune(5000, std::chrono::hours(24 * 90)), 1 + 1 + 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(fs::exists(cacheDir / ("0123456789abcdef-" + std::to_string(i) + ".png"))) << i;
  for (int i = 3; i < 8; ++i) EXPECT_TRUE(fs::exists(cacheDir / ("0123456789abcdef-" + std::to_string(i) + ".png"))) << i;
  EXPECT_FALSE(fs::exists(cacheDir / "0123456789abcdef-99.png"));
  EXPECT_FALSE(fs::exists(cacheDir / "0123456789abcdef-9.tmp3.png"));
  EXPECT_TRUE(fs::exists(cacheDir / "0123456789abcdef-8.tmp4.png"));
  EXPECT_TRUE(fs::exists(cacheDir / "holiday.png"));
  EXPECT_TRUE(fs::exists(cacheDir / "sub" / "0123456789abcdef-1.png"));
  EXPECT_TRUE(fs::exists(d.path / "outside.png"));
  EXPECT_TRUE(fs::is_symlink(cacheDir / "0123456789abcdef-aa.png"));
  // Within bounds nothing more goes; a folder that is a link is left alone.
  EXPECT_EQ(cache.Prune(5000, std::chrono::hours(24 * 90)), 0);
  fs::create_directory_symlink(cacheDir, d.path / "linked");
  EXPECT_EQ(BrowserThumbnailCache(d.path / "linked").Prune(0, std::chrono::hours(1)), 0);
  EXPECT_EQ(BrowserThumbnailCache(d.path / "missing").Prune(0, std::chrono::hours(1)), 0);
}

TEST(ImageBrowserCache, AThumbnailFoundIsMarkedAsUsed) {
  TempDir d;
  const BrowserThumbnailCache cache(d.path);
  CISImageEx im;
  ASSERT_EQ(im.Create(8, 6, 24), kISOk);
  std::memset(im.GetPixels(), 90, size_t(im.GetRowBytes()) * 6);
  const std::string key = "00112233445566ff-3a";
  ASSERT_TRUE(cache.Store(key, im));
  const fs::path file = d.path / (key + ".png");
  ASSERT_TRUE(BrowserThumbnailCache::IsCacheFileName(file.filename().string()));
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
  fs::last_write_time(file, old);
  CISImageEx back;
  ASSERT_TRUE(cache.Find(key, back));
  EXPECT_GT(fs::last_write_time(file), old + std::chrono::hours(24 * 29));
  // So pruning by age keeps it.
  EXPECT_EQ(cache.Prune(1 << 20, std::chrono::hours(24 * 7)), 0);
  EXPECT_TRUE(fs::exists(file));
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
