// The image browser's windowless parts: which files it lists and in what
// order, its items (folders, up-entries, image files), the 200 thumbnail
// slots shared between the UI thread and the loader, the loader itself (one
// or more decode threads of the program's WorkerThread), the thumbnail cache
// on disk in the user's cache folder, and the two lists of the user's own
// that outlive the program: the favourite folders and the collection.
//
// Paths are the system's: '/' separates components and a folder path ends
// with '/'. An up-entry is a folder item whose path is the current folder
// followed by "..".
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {

class WorkerThread;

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

// The failure tile: grey, both diagonals, "File Corrupted".
void MakeFailureTile(CISImageEx& out, int width, int height);
// Tones a 24-bit image sepia in place.
void ApplySepia(CISImageEx& im);

// (XDG_CACHE_HOME, else ~/.cache)/wylvora/browser-thumbnails.
std::filesystem::path DefaultThumbnailCacheFolder();

}  // namespace browser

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
  void Stop();
  bool IsRunning() const;

  // One decode of a photo into a thumbnail as the loader makes it (tests).
  static void MakeThumbnail(const std::string& path, int width, int height, bool sepia, CISImageEx& out);

 private:
  void Body(WorkerThread* self);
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
  std::vector<std::unique_ptr<WorkerThread>> m_threads;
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
