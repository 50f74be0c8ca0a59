// The image browser's windowless parts: which files it lists and in what
// order, its items (folders, up-entries, image files), the 200 thumbnail
// slots shared between the UI thread and the loader, the loader itself (one
// or more decode threads of the program's thread class, CThread), the thumbnail cache
// on disk in the user's cache folder, and the two lists of the user's own
// that outlive the program: the favourite folders and the collection.
//
// Paths are the system's: '/' separates components and a folder path ends
// with '/'. An up-entry is a folder item whose path is the current folder
// followed by "..".
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/core/geometry.h"

namespace wyl {

class CThread;

struct CBrowserItem {
  std::string path;
  bool folder = false;
};

namespace browser {

// ".jpg", "jpeg", ".png", ".bmp", ".psd", ".tif" (any case) or a camera raw name.
bool IsBrowsableImage(std::string_view name);
// The text after the last '.' is one of the 18 camera raw extensions.
bool IsCameraRawName(std::string_view name);

struct FolderListing {
  std::vector<std::string> folders;  // full paths, no trailing '/'
  std::vector<std::string> files;
};
// The sub-folders (not those whose name begins with '.') and browsable
// images of a folder whose lower-cased names contain `filter` (empty: all),
// each sorted by lower-cased path (stable). A folder that cannot be listed
// gives empty lists.
FolderListing ListFolder(const std::string& folder, const std::string& filter);
// The folder with exactly one trailing '/'.
std::string WithSlash(std::string folder);
// "/a/b/.." -> "/a"; "/a/.." -> "/"; anything else unchanged.
std::string ReduceUpPath(std::string path);
// The label of an item: a folder's last component ("/" for the root, ".." for
// an up-entry), a file's name with its extension.
std::string ItemLabel(const CBrowserItem& item);

// The mounted volumes a user plugs in or mounts by hand, from the text of a
// mounts table (/proc/self/mounts): mount points /media/<user>/<name>,
// /run/media/<user>/<name> and /mnt/<name>, in table order, without repeats.
// The system's own mounts are not listed.
std::vector<std::string> ParseVolumeMounts(std::string_view mountsText);
// The volumes of this system that exist as folders.
std::vector<std::string> ListVolumes();

// The failure tile: grey, both diagonals, "File Corrupted".
void MakeFailureTile(CISImageEx& out, int width, int height);
// Tones a 24-bit image sepia in place.
void ApplySepia(CISImageEx& im);

// (XDG_CACHE_HOME, else ~/.cache)/wylvora/browser-thumbnails.
std::filesystem::path DefaultThumbnailCacheFolder();

// A picture given as coverage only (one byte a pixel, 0..255, rows top down).
struct CoverageMask {
  int width = 0, height = 0;
  std::vector<uint8_t> m;
  bool IsEmpty() const { return width <= 0 || height <= 0 || m.size() < size_t(width) * size_t(height); }
};
// The preview badge of a hovered thumbnail: a small magnifying glass.
CoverageMask MakePreviewBadge();
// Stamps the badge into a 24-bit thumbnail, its top-right corner 4 pixels
// inside the thumbnail's: light on dark pictures, dark on light ones. Returns
// the badge rectangle in thumbnail coordinates (empty when nothing is stamped).
Rect StampPreviewBadge(CISImageEx& thumb, const CoverageMask& badge);
// The placeholder's tint of one pixel (red, green, blue, in place).
void TintPlaceholderPixel(uint8_t& r, uint8_t& g, uint8_t& b);

}  // namespace browser

// The animations of the bottom bar of favourite folders and the collection:
// a new tab flies in from where it was added, a removed tab drops out in 16
// steps before it goes, and adding a folder that is already a favourite
// makes its tab's star blink. All run on the grid's timer 1.
struct BrowserTabAnimation {
  int flyCount = 0;  // remaining height of the flight, from the client height down to 0
  Point flyStart;
  int flyKind = 0;  // 0 the last favourite tab, 1 the "Collection" tab
  int removedTab = -1, dropCount = 0;
  int flashCount = 0, flashedTab = -1;

  void StartFly(Point start, int kind, int clientHeight) { flyStart = start, flyKind = kind, flyCount = std::max(0, clientHeight); }
  // True when a new flash began (the caller arms the timer at 100 ms).
  bool StartFlash(int tab);
  // The caller arms the timer at 200 ms.
  void StartDrop(int tab) { removedTab = tab, dropCount = 16; }
  // One timer step; the index of the favourite tab to remove now, else -1.
  int Step();
  // The period the paint arms the timer with: 200 while a flash runs, else 35
  // while a tab flies or drops, else 0.
  int Period() const;
  bool IsRunning() const { return Period() > 0; }
  // Where the flying tab is drawn, for its resting rectangle.
  Rect FlyingTab(const Rect& resting, int clientHeight) const;
  // How far the removed tab has slid down.
  int DropShift(int tab) const { return tab == removedTab ? 16 - dropCount : 0; }
  // Which star a favourite tab shows: 2 when hovered with the pointer on its
  // star box or on the dark beat of its flash, else 1.
  int StarIcon(int tab, bool hoveredOnStarBox) const;
};

// Thumbnails already made, kept as PNG files in a cache folder under a key
// made from the photo's path, size and change time and the thumbnail's
// settings, so a changed photo gets a new thumbnail. Never writes beside the
// photos. Safe from any thread.
class BrowserThumbnailCache {
 public:
  explicit BrowserThumbnailCache(std::filesystem::path folder = browser::DefaultThumbnailCacheFolder());
  // Empty when the photo cannot be looked at.
  std::string KeyOf(const std::string& path, int width, int height, bool sepia) const;
  bool Find(const std::string& key, CISImageEx& out) const;
  // Written to a temporary name and renamed into place.
  bool Store(const std::string& key, const CISImageEx& image) const;
  const std::filesystem::path& Folder() const { return m_folder; }

  // Keeps the cache within `maxBytes` and `maxAge`: thumbnails not used for
  // longer go first, then the least recently used ones until the rest fits;
  // temporary files left by an interrupted store are removed after an hour.
  // Only this cache's own files directly in its folder are touched (no links,
  // no sub-folders). Returns how many files were removed.
  static constexpr uint64_t kDefaultMaxBytes = 256ull << 20;
  static constexpr int kDefaultMaxAgeDays = 90;
  int Prune(uint64_t maxBytes = kDefaultMaxBytes, std::chrono::seconds maxAge = std::chrono::hours(24 * kDefaultMaxAgeDays)) const;
  // Whether a file name is one the cache writes (a thumbnail or a temporary).
  static bool IsCacheFileName(const std::string& name, bool* temporary = nullptr);

 private:
  std::filesystem::path m_folder;
};

struct CBrowserThumbSlot {
  std::string path;
  CISImageEx thumb;
  bool loaded = false;
  bool wanted = false;
};

// The slot table and its loader. The UI thread requests and clears slots and
// reads loaded thumbnails; the decode threads fill them. One lock guards
// every slot; decoding runs outside it and a result is kept only when the
// slot still holds the path it was taken for.
class BrowserThumbnails {
 public:
  static constexpr int kSlotCount = 200;

  BrowserThumbnails();
  ~BrowserThumbnails();
  BrowserThumbnails(const BrowserThumbnails&) = delete;
  BrowserThumbnails& operator=(const BrowserThumbnails&) = delete;

  // Settings the decoders read (set from the UI thread).
  void SetThumbnailSize(int width, int height);
  int ThumbWidth() const { return m_w.load(); }
  int ThumbHeight() const { return m_h.load(); }
  void SetSepia(bool on) { m_sepia.store(on); }
  bool Sepia() const { return m_sepia.load(); }
  // Null: no disk cache.
  void SetCache(std::shared_ptr<BrowserThumbnailCache> cache);

  // Painting side.
  void ClearWanted();
  enum class State { kNone, kPending, kLoaded };
  // Marks the path wanted; kNone when no slot holds it (a slot is assigned
  // then, cyclically). With kLoaded, `draw` runs on the thumbnail under the lock.
  State Use(const std::string& path, const std::function<void(const CISImageEx&)>& draw);
  void Clear();
  // Whether a slot holds the path's finished thumbnail (assigns nothing).
  bool IsLoaded(const std::string& path) const;
  // Loaded and wanted slots / wanted slots (for tests and the benchmark).
  int CountWantedLoaded() const;
  int CountWanted() const;

  // The loader: `threads` decode threads (at least 1). `arrived` runs on a
  // decode thread after each thumbnail (it should only post to a window).
  void Start(int threads, std::function<void()> arrived);
  // Asks every decoder to stop and waits the thread class's grace period;
  // true when all ended by then (a decoder inside one decode ends after it).
  bool Stop();
  bool IsRunning() const;

  // One decode of a photo into a thumbnail as the loader makes it (tests).
  static void MakeThumbnail(const std::string& path, int width, int height, bool sepia, CISImageEx& out);

 private:
  void Body(CThread* self);
  // Takes a slot to decode (marks it busy); -1 when there is none.
  int Take(std::string* path);

  mutable std::mutex m_lock;
  std::condition_variable m_wake;  // a slot was asked for, or the loader is to stop
  std::vector<CBrowserThumbSlot> m_slots;
  std::vector<bool> m_busy;
  int m_next = 0;
  std::atomic<int> m_w{100}, m_h{100};
  std::atomic<bool> m_sepia{false};
  std::shared_ptr<BrowserThumbnailCache> m_cache;
  std::function<void()> m_arrived;
  std::vector<std::unique_ptr<CThread>> m_threads;
};

// The favourite folders ("browseravg.fav") and the collection ("browser.col")
// in the user data folder: a count, then one string per path; saved
// atomically at each change.
class BrowserLists {
 public:
  explicit BrowserLists(std::filesystem::path folder = {});  // empty: the user data folder
  void Load();
  bool StoreFavorites() const;
  bool StoreCollection();  // drops empty entries first

  std::vector<std::string> favorites;
  std::vector<std::string> collection;

  bool IsFavorite(const std::string& path) const;
  bool IsInCollection(const std::string& path) const;
  bool RemoveFromCollection(const std::string& path);
  std::filesystem::path FavoritesFile() const { return m_folder / "browseravg.fav"; }
  std::filesystem::path CollectionFile() const { return m_folder / "browser.col"; }

  // The file layout (for tests): reading stops at damage and keeps the
  // strings read before it.
  static std::vector<uint8_t> Encode(const std::vector<std::string>& paths);
  static std::vector<std::string> Decode(const std::vector<uint8_t>& bytes);

 private:
  std::filesystem::path m_folder;
};

}  // namespace wyl
