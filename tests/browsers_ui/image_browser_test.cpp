// The image browser offscreen on a folder of generated photos (a few of them
// damaged): the grid is there before any thumbnail, every thumbnail arrives
// from the loader, a double-click chooses a photo, the folder bar and the
// grid navigate each other, wheel, keys, type-to-search, the preview popup
// with the collection, favourite tabs, and renderings compared with golden
// images.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>

#include "browsers/windows/image_browser.h"
#include "platform/core/profile.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/message_box.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using uitest::Host;
using uitest::Pump;
using uitest::PumpUntil;

struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& tag, bool fixedName = false) {
    path = fs::temp_directory_path() / (fixedName ? "wylvora-" + tag
                                                  : "wyl-" + tag + "-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void WritePhoto(const fs::path& p, int w, int h, int hue) {
  static const uint8_t base[6][3] = {{200, 90, 60}, {80, 160, 90}, {70, 110, 200}, {200, 170, 70}, {150, 90, 180}, {60, 170, 180}};
  CISImageEx im;
  im.Create(uint32_t(w), uint32_t(h), 24);
  const uint8_t* b = base[hue % 6];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(x) * 3;
      const double f = 0.45 + 0.55 * double(x + (h - y)) / double(w + h);
      const bool sun = (x - w * 3 / 4) * (x - w * 3 / 4) + (y - h / 3) * (y - h / 3) < h * h / 36;
      px[0] = sun ? 250 : uint8_t(b[0] * f), px[1] = sun ? 230 : uint8_t(b[1] * f), px[2] = sun ? 150 : uint8_t(b[2] * f);
      if (y > h * 2 / 3) px[0] = uint8_t(px[0] / 2), px[1] = uint8_t(px[1] * 3 / 4), px[2] = uint8_t(px[2] / 2);
    }
  ASSERT_EQ(im.SaveFile(p, p.extension() == ".png" ? 6 : 0), kISOk);
}

// A folder of photos p000.jpg.. with some damaged files and two sub-folders.
struct PhotoFolder {
  TempDir dir;
  int photos = 0, damaged = 0;
  PhotoFolder(int count, int everyDamaged, const std::string& fixedName = {}, Size size = {160, 120})
      : dir(fixedName.empty() ? "photos" : fixedName, !fixedName.empty()) {
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "p%03d.%s", i, i % 5 == 4 ? "png" : "jpg");
      const fs::path p = dir.path / name;
      if (everyDamaged > 0 && i % everyDamaged == everyDamaged - 1) {
        std::ofstream(p, std::ios::binary) << "\xFF\xD8\xFF\xE0 cut short";
        ++damaged;
      } else {
        WritePhoto(p, size.cx, size.cy, i);
      }
      ++photos;
    }
    fs::create_directory(dir.path / "alpha");
    fs::create_directory(dir.path / "Beta");
    WritePhoto(dir.path / "alpha" / "inside.jpg", 120, 90, 3);
  }
  std::string Folder() const { return dir.path.string(); }
};

// Waits until every thumbnail the last paint asked for has arrived.
bool AllShownArrive(CMultipleSelectorBrowser& grid) {
  return PumpUntil([&] {
    (void)grid.Render();
    return grid.Thumbnails().CountWanted() > 0 &&
           grid.Thumbnails().CountWantedLoaded() == grid.Thumbnails().CountWanted();
  }, 60000);
}

TEST(ImageBrowser, GridIsThereBeforeTheThumbnailsAndEveryThumbnailArrives) {
  PhotoFolder folder(300, 60);
  TempDir lists("lists");
  Host host({820, 600});
  CMultipleSelectorBrowser grid(lists.path);
  ASSERT_TRUE(grid.CreateInRect(Rect(0, 0, 820, 600), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  grid.UpdateLayout();
  grid.SetFolder(folder.Folder(), false);
  // Listed at once: up-entry, two folders, the photos, the second up-entry.
  ASSERT_EQ(grid.Items().size(), size_t(1 + 2 + 300 + 1));
  EXPECT_EQ(grid.Items()[1].path, folder.Folder() + "/alpha");
  EXPECT_EQ(grid.Items()[2].path, folder.Folder() + "/Beta");
  EXPECT_EQ(grid.Items()[3].path, folder.Folder() + "/p000.jpg");
  EXPECT_TRUE(grid.Items().back().folder);
  // The loader has not started: the first paint asks for the thumbnails (black
  // cells), the next shows the placeholders.
  (void)grid.Render();
  EXPECT_TRUE(test::MatchesGolden(grid.Render(), "browsers_image_browser_loading"));
  EXPECT_GT(grid.Thumbnails().CountWanted(), 0);
  EXPECT_EQ(grid.Thumbnails().CountWantedLoaded(), 0);
  grid.Initialize(2);
  // Page by page to the end: every page's thumbnails arrive.
  std::set<std::string> seen;
  for (int page = 0; page < 100; ++page) {
    ASSERT_TRUE(AllShownArrive(grid)) << "page " << page;
    for (auto& it : grid.Items())
      if (!it.folder && grid.Thumbnails().IsLoaded(it.path)) seen.insert(it.path);
    if (grid.GetOffset() <= grid.MinOffset()) break;
    grid.SetOffset(std::max(grid.MinOffset(), grid.GetOffset() - 500));
  }
  EXPECT_EQ(seen.size(), 300u);
}

// Closing the browser while the loader is busy with large photos ends the
// loader within its grace period, and no thumbnail is filled in afterwards.
TEST(ImageBrowser, ClosingWhileThumbnailsLoadStopsTheLoader) {
  PhotoFolder folder(36, 0, {}, {2000, 1500});
  TempDir lists("lists");
  Host host({820, 600});
  CMultipleSelectorBrowser grid(lists.path);
  ASSERT_TRUE(grid.CreateInRect(Rect(0, 0, 820, 600), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  grid.UpdateLayout();
  grid.SetFolder(folder.Folder(), false);
  (void)grid.Render();
  const int wanted = grid.Thumbnails().CountWanted();
  ASSERT_GT(wanted, 10);
  grid.Initialize(1);
  ASSERT_TRUE(PumpUntil([&] { return grid.Thumbnails().CountWantedLoaded() > 0; }, 60000));
  grid.DestroyWindow();
  EXPECT_FALSE(grid.Thumbnails().IsRunning());
  const int loaded = grid.Thumbnails().CountWantedLoaded();
  EXPECT_LT(loaded, wanted);  // closed before the page was done
  Pump(300);
  EXPECT_EQ(grid.Thumbnails().CountWantedLoaded(), loaded);
}

TEST(ImageBrowser, TwoThousandPhotosListAtOnceAndOnlyTheShownOnesAreDecoded) {
  // Files that would take long to decode are never read for the listing:
  // 2,000 of them (empty, so each decode would fail) list and paint at once.
  TempDir dir("many");
  for (int i = 0; i < 2000; ++i) std::ofstream(dir.path / ("photo" + std::to_string(10000 + i) + ".jpg"));
  TempDir lists("lists");
  Host host({820, 600});
  CMultipleSelectorBrowser grid(lists.path);
  ASSERT_TRUE(grid.CreateInRect(Rect(0, 0, 820, 600), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  grid.UpdateLayout();
  grid.Initialize(1);
  grid.SetFolder(dir.path.string(), false);
  EXPECT_EQ(grid.Items().size(), size_t(1 + 2000 + 1));
  (void)grid.Render();
  const int shown = grid.Thumbnails().CountWanted();
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 60);  // only the cells in view ask for thumbnails
  ASSERT_TRUE(AllShownArrive(grid));  // broken tiles, each at once
  EXPECT_EQ(grid.Thumbnails().CountWantedLoaded(), shown);
}

TEST(ImageBrowser, ADoubleClickChoosesThePhotoAndTheStateIsKept) {
  PhotoFolder folder(40, 0);
  TempDir lists("lists");
  Host host({900, 500});
  CBrowserDlg dlg(lists.path);
  std::string opened;
  dlg.onOpen = [&](const std::string& p) { opened = p; };
  Profile::App().WriteProfileString("browser", "init", folder.Folder());
  Profile::App().WriteProfileInt("browser", "offset", 0);
  ASSERT_TRUE(dlg.CreateOver(&host, Rect(0, 0, 900, 500)));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  auto& grid = dlg.Grid();
  EXPECT_EQ(grid.CurrentFolder(), folder.Folder() + "/");
  // 720 / 150 + 0.5 -> 5 columns; item 3 (p000.jpg) is the first cell of... row 0, column 3.
  EXPECT_EQ(grid.GetColumns(), 5);
  const int cw = grid.CellWidth(), ch = grid.CellHeight();
  const Point cell(CBrowserDlg::kBarWidth + 3 * cw + cw / 2, 26 + ch / 2);
  guitest::MouseClick(host, cell);
  Pump();
  EXPECT_EQ(grid.GetCurrentIndex(), 3);
  guitest::MouseDoubleClick(host, cell);
  ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }));
  EXPECT_EQ(opened, folder.Folder() + "/p000.jpg");
  EXPECT_EQ(Profile::App().GetProfileString("browser", "init", ""), folder.Folder() + "/");
  // A double-click on a folder opens it, and the bar follows.
  guitest::MouseDoubleClick(host, Point(CBrowserDlg::kBarWidth + cw + cw / 2, 26 + ch / 2));
  ASSERT_TRUE(PumpUntil([&] { return grid.CurrentFolder() == folder.Folder() + "/alpha/"; }));
  ASSERT_GE(dlg.Bar().GetSelection(), 0);
  EXPECT_EQ(dlg.Bar().Entries()[size_t(dlg.Bar().GetSelection())], folder.Folder() + "/alpha/");
  // "Folder Up" goes back.
  guitest::MouseClick(host, Point(20, 12));
  ASSERT_TRUE(PumpUntil([&] { return grid.CurrentFolder() == folder.Folder() + "/"; }));
}

TEST(ImageBrowser, TheFolderBarNavigatesTheGrid) {
  PhotoFolder folder(8, 0);
  TempDir lists("lists");
  Host host({800, 400});
  CBrowserDlg dlg(lists.path);
  Profile::App().WriteProfileString("browser", "init", folder.Folder());
  ASSERT_TRUE(dlg.CreateOver(&host, Rect(0, 0, 800, 400)));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  auto& bar = dlg.Bar();
  const auto& rows = bar.Entries();
  auto rowOf = [&](const std::string& e) { return int(std::find(rows.begin(), rows.end(), e) - rows.begin()); };
  const int alpha = rowOf(folder.Folder() + "/alpha/");
  ASSERT_LT(alpha, int(rows.size()));
  EXPECT_EQ(rowOf(folder.Folder() + "/Beta/"), alpha + 1);  // sorted without case
  EXPECT_EQ(rows[size_t(bar.GetSelection())], folder.Folder() + "/");
  // Click the alpha row (bar rows are 16 pixels; the bar starts at y 26).
  bar.EnsureSelVisible();
  const auto rowPoint = [&](int row) {
    // The offset is what HitTest inverts: find a y that hits the row.
    for (int y = 0; y < 374; ++y)
      if (bar.HitTest(Point(40, y)) == row) return Point(40, 26 + y + 8);
    return Point(-1, -1);
  };
  Point p = rowPoint(alpha);
  ASSERT_GE(p.x, 0) << alpha << " sel " << bar.GetSelection() << " rows " << rows.size() << " hit0 " << bar.HitTest(Point(0, 0));
  guitest::MouseClick(host, p);
  ASSERT_TRUE(PumpUntil([&] { return dlg.Grid().CurrentFolder() == folder.Folder() + "/alpha/"; }));
  EXPECT_EQ(dlg.Grid().Items().size(), 2u);  // the up-entry and inside.jpg
  // The root row lists the top of the file system (the wheel brings it into view).
  // (Bounded by the row count: the folders of a crowded system folder fill the bar.)
  for (size_t i = 0; i < rows.size() && bar.HitTest(Point(0, 0)) != 0; ++i) guitest::Wheel(host, Point(40, 100), 120), Pump(1);
  const int root = rowOf("/");
  p = rowPoint(root);
  ASSERT_GE(p.x, 0);
  guitest::MouseClick(host, p);
  ASSERT_TRUE(PumpUntil([&] { return dlg.Grid().CurrentFolder() == "/"; }));
  // The right button on the selected row makes it a favourite tab of the grid.
  p = rowPoint(bar.GetSelection());
  guitest::MouseClick(host, p, MouseButton::Right);
  Pump();
  ASSERT_EQ(dlg.Grid().Lists().favorites.size(), 1u);
  EXPECT_EQ(dlg.Grid().Lists().favorites[0], "/");
  BrowserLists reread(lists.path);
  reread.Load();
  EXPECT_EQ(reread.favorites, dlg.Grid().Lists().favorites);
}

TEST(ImageBrowser, WheelKeysSearchPreviewAndCollection) {
  PhotoFolder folder(60, 0);
  TempDir lists("lists");
  Host host({640, 420});
  CMultipleSelectorBrowser grid(lists.path);
  ASSERT_TRUE(grid.CreateInRect(Rect(0, 0, 640, 420), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  grid.UpdateLayout();
  grid.Initialize();
  grid.SetFolder(folder.Folder(), false);
  (void)grid.Render();
  ASSERT_LT(grid.MinOffset(), 0);
  guitest::Wheel(host, Point(100, 100), -120);
  Pump();
  EXPECT_EQ(grid.GetOffset(), -40);
  guitest::Wheel(host, Point(100, 100), 120);
  guitest::Wheel(host, Point(100, 100), 120);
  Pump();
  EXPECT_EQ(grid.GetOffset(), 0);  // held at the top, no spring
  grid.ScrollToEnd();
  EXPECT_LT(grid.GetOffset(), grid.MinOffset());
  ASSERT_TRUE(PumpUntil([&] { return grid.GetOffset() == grid.MinOffset(); }));
  grid.SetOffset(0);
  // Typing 0, 5 lists only the names that contain "05".
  for (int vk : {'0', '5'}) grid.TypeKey(vk);
  EXPECT_EQ(grid.SearchText(), "05");
  std::vector<std::string> names;
  for (auto& it : grid.Items()) names.push_back(fs::path(it.path).filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"p005.jpg", "p050.jpg", "p051.jpg", "p052.jpg", "p053.jpg", "p054.png",
                                             "p055.jpg", "p056.jpg", "p057.jpg", "p058.jpg", "p059.png"}));
  for (int i = 0; i < 12; ++i) grid.TypeKey('X');
  EXPECT_EQ(grid.SearchText().size(), 11u);
  grid.TypeKey(vk::kEscape);
  EXPECT_EQ(grid.SearchText(), "");
  EXPECT_EQ(grid.Items().size(), size_t(1 + 2 + 60 + 1));
  // A right click on a photo opens its preview; the collection button adds it.
  const int cw = grid.CellWidth(), ch = grid.CellHeight();
  guitest::MouseClick(host, Point(3 * cw + cw / 2, ch / 2), MouseButton::Right);
  Pump();
  ASSERT_TRUE(grid.IsPreviewOpen());
  EXPECT_EQ(grid.PreviewPath(), folder.Folder() + "/p000.jpg");
  (void)grid.Render();
  const Bitmap withPopup = grid.Render();
  (void)withPopup;
  // The collection button sits at the popup frame's bottom right; find it by its colour.
  Point button(-1, -1);
  for (int y = 400; y > 200 && button.x < 0; --y)
    for (int x = 600; x > 300; --x)
      if (withPopup.GetColor(x, y) == RGB(14, 99, 156)) {
        button = Point(x - 5, y - 5);
        break;
      }
  ASSERT_GE(button.x, 0);
  guitest::MouseClick(host, button);
  Pump();
  EXPECT_FALSE(grid.IsPreviewOpen());
  ASSERT_EQ(grid.Lists().collection.size(), 1u);
  EXPECT_EQ(grid.Lists().collection[0], folder.Folder() + "/p000.jpg");
  // The collection tab shows the collection, and leaves it again.
  grid.ShowCollection();
  ASSERT_EQ(grid.Items().size(), 1u);
  grid.LeaveCollectionView();
  EXPECT_EQ(grid.Items().size(), size_t(1 + 2 + 60 + 1));
  // A preview of a damaged file opens nothing.
  std::ofstream(folder.dir.path / "zz.jpg") << "nothing";
  grid.Refresh();
  grid.OpenPreview(int(grid.Items().size()) - 2);
  EXPECT_FALSE(grid.IsPreviewOpen());
}

TEST(ImageBrowser, BottomBarTabsFlyInDropOutAndBlinkAndTheBadgeOpensThePreview) {
  PhotoFolder folder(6, 0);
  TempDir lists("lists");
  {
    BrowserLists l(lists.path);
    l.favorites = {folder.Folder() + "/alpha", folder.Folder() + "/Beta"};
    l.StoreFavorites();
  }
  Host host({640, 420});
  CMultipleSelectorBrowser grid(lists.path);
  ASSERT_TRUE(grid.CreateInRect(Rect(0, 0, 640, 420), &host));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  grid.UpdateLayout();
  grid.Initialize();
  grid.SetFolder(folder.Folder(), false);
  ASSERT_TRUE(AllShownArrive(grid));
  // Hovering the first tab shows its star box; a press there drops the tab out.
  guitest::MouseMove(host, Point(40, 412));
  Pump();
  (void)grid.Render();
  ASSERT_FALSE(grid.StarBox().IsRectEmpty());
  const Point star((grid.StarBox().left + grid.StarBox().right) / 2, 412);
  guitest::MouseMove(host, star);
  guitest::MouseClick(host, star);
  Pump();
  EXPECT_EQ(grid.TabAnimation().removedTab, 0);
  EXPECT_EQ(grid.Lists().favorites.size(), 2u);  // still there while it drops
  ASSERT_TRUE(PumpUntil([&] { return grid.Lists().favorites.size() == 1u; }));
  EXPECT_EQ(grid.Lists().favorites[0], folder.Folder() + "/Beta");
  BrowserLists reread(lists.path);
  reread.Load();
  EXPECT_EQ(reread.favorites, grid.Lists().favorites);
  // Adding it again makes the tab blink; adding a new one flies it in.
  grid.AddFavoriteFolder(folder.Folder() + "/Beta", host.ClientToScreen(Point(300, 100)));
  EXPECT_EQ(grid.TabAnimation().flashCount, 10);
  EXPECT_EQ(grid.Lists().favorites.size(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return grid.TabAnimation().flashCount == 0; }));
  grid.AddFavoriteFolder(folder.Folder() + "/alpha", host.ClientToScreen(Point(300, 100)));
  EXPECT_EQ(grid.TabAnimation().flyCount, 420);
  EXPECT_EQ(grid.TabAnimation().flyStart, Point(300, 100));
  ASSERT_EQ(grid.Lists().favorites.size(), 2u);
  ASSERT_TRUE(PumpUntil([&] { return grid.TabAnimation().flyCount == 0; }));
  // A right click on a tab removes it too.
  guitest::MouseClick(host, Point(120, 412), MouseButton::Right);
  ASSERT_TRUE(PumpUntil([&] { return grid.Lists().favorites.size() == 1u; }));
  EXPECT_EQ(grid.Lists().favorites[0], folder.Folder() + "/Beta");
  // The hovered photo carries the preview badge; a press on it opens the preview.
  const int cw = grid.CellWidth(), ch = grid.CellHeight();
  guitest::MouseMove(host, Point(3 * cw + cw / 2, ch / 2));
  Pump();
  (void)grid.Render();
  ASSERT_FALSE(grid.BadgeRect().IsRectEmpty());
  EXPECT_FALSE(grid.IsPreviewOpen());
  guitest::MouseClick(host, Point((grid.BadgeRect().left + grid.BadgeRect().right) / 2, (grid.BadgeRect().top + grid.BadgeRect().bottom) / 2));
  Pump();
  EXPECT_TRUE(grid.IsPreviewOpen());
  EXPECT_EQ(grid.PreviewPath(), folder.Folder() + "/p000.jpg");
}

TEST(ImageBrowser, ListsThatCannotBeSavedAreKeptAndTheUserIsTold) {
  TempDir dir("blocked");
  std::ofstream(dir.path / "lists") << "a file, not a folder";
  std::vector<std::string> told;
  const MessageBoxHook old = SetMessageBoxHook([&](Window*, const std::string& text, const std::string&, unsigned) {
    told.push_back(text);
    return IDOK;
  });
  Host host({500, 300});
  CMultipleSelectorBrowser grid(dir.path / "lists");
  ASSERT_TRUE(grid.CreateInRect(Rect(0, 0, 500, 300), &host));
  grid.AddFavoriteFolder(dir.path.string());
  SetMessageBoxHook(old);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("browseravg.fav"), std::string::npos) << told[0];
  EXPECT_EQ(grid.Lists().favorites, (std::vector<std::string>{dir.path.string()}));
}

TEST(ImageBrowser, AVolumeRowOfTheFolderBarOpensTheVolume) {
  PhotoFolder folder(4, 0);
  TempDir lists("lists");
  const fs::path volume = folder.dir.path / "alpha";
  Host host({800, 400});
  CBrowserDlg dlg(lists.path);
  dlg.Bar().SetTopFolder(folder.Folder());
  dlg.Bar().SetVolumes({volume.string()});
  Profile::App().WriteProfileString("browser", "init", folder.Folder());
  ASSERT_TRUE(dlg.CreateOver(&host, Rect(0, 0, 800, 400)));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  auto& bar = dlg.Bar();
  const auto& rows = bar.Entries();
  const auto at = std::find(rows.begin(), rows.end(), std::string(CMultipleSelBrowserPath::kVolumeMark) + volume.string() + "/");
  ASSERT_NE(at, rows.end());
  const int row = int(at - rows.begin());
  EXPECT_EQ(bar.PathOf(row), volume.string() + "/");
  bar.EnsureSelVisible();
  Point p(-1, -1);
  for (int y = 0; y < 374 && p.x < 0; ++y)
    if (bar.HitTest(Point(40, y)) == row) p = Point(40, 26 + y + 8);
  ASSERT_GE(p.x, 0);
  guitest::MouseClick(host, p);
  ASSERT_TRUE(PumpUntil([&] { return dlg.Grid().CurrentFolder() == volume.string() + "/"; }));
  // The selection then stands on the folder's row in the tree.
  EXPECT_EQ(bar.Entries()[size_t(bar.GetSelection())], volume.string() + "/");
}

TEST(ImageBrowserLook, BrowserWindowMatchesItsGoldenImage) {
  // Fixed names, so the rendering shows the same text on every run.
  TempDir root("browser-look", true);
  PhotoFolder folder(14, 7, "browser-look/Photos", {640, 480});
  TempDir lists("lists");
  {
    BrowserLists l(lists.path);
    l.favorites = {folder.Folder() + "/alpha", "/tmp"};
    l.collection = {folder.Folder() + "/p000.jpg"};
    l.StoreFavorites();
    l.StoreCollection();
  }
  Host host({760, 420});
  CBrowserDlg dlg(lists.path);
  dlg.Bar().SetPlaces("/home/user", "/home/user/Pictures");
  dlg.Bar().SetTopFolder(root.path.string());
  dlg.Bar().SetVolumes({"/media/user/HOLIDAY"});
  Profile::App().WriteProfileString("browser", "init", folder.Folder());
  Profile::App().WriteProfileInt("browser", "offset", 0);
  ASSERT_TRUE(dlg.CreateOver(&host, Rect(0, 0, 760, 420)));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  auto& grid = dlg.Grid();
  Pump(400);  // the resize settles (the cell size is fitted once more)
  ASSERT_TRUE(AllShownArrive(grid));
  const int cw = grid.CellWidth(), ch = grid.CellHeight();
  guitest::MouseMove(host, Point(CBrowserDlg::kBarWidth + 2 * cw + cw / 2, 26 + ch + ch / 2));
  Pump(50);
  const Bitmap normal = host.Render();
  // The preview popup of the first photo.
  grid.OpenPreview(3);
  Pump(30);
  const Bitmap popup = host.Render();
  // A new favourite folder's tab at the start of its flight, where the star was clicked.
  grid.OpenPreview(3);
  grid.AddFavoriteFolder(folder.Folder() + "/Beta", grid.ClientToScreen(Point(260, 120)));
  const Bitmap flying = host.Render();
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({normal, popup, flying}, true), "browsers_image_browser"));
}

}  // namespace
}  // namespace wyl
