// Thumbnails of effect files for the effect lists: each effect run over a
// stock test picture, kept in the user's cache folder under a key made from
// the effect file's CRC-32 and size, so a changed file gets a new thumbnail
// and an unchanged one is never run again. A worker thread makes the missing
// ones while the list is shown; the list picks them up as they arrive.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "imaging/quick_bitmap.h"

namespace wyl {

class EffectThumbnailCache {
 public:
  static constexpr int kWidth = 80;
  static constexpr int kHeight = 50;

  explicit EffectThumbnailCache(std::filesystem::path folder = DefaultFolder());

  // ($XDG_CACHE_HOME, else ~/.cache)/wylvora/effect-thumbnails.
  static std::filesystem::path DefaultFolder();
  // "<CRC-32 in hex>-<size in bytes>" of the file's content; empty when the
  // file cannot be read whole.
  static std::string KeyOf(const std::filesystem::path& effectFile);
  // Where the thumbnail of a key is kept (a PNG file).
  std::filesystem::path CacheFileOf(const std::string& key) const;
  const std::filesystem::path& GetFolder() const { return m_Folder; }

  // The kept thumbnail of the file as it is now; false when there is none
  // (never made, or the file changed since).
  bool Find(const std::filesystem::path& effectFile, CQuickBitmap* out) const;
  // Runs the effect over `source` (covered into the thumbnail size) and keeps
  // the result. Waits for the engine while another user holds it, unless
  // `stop` says to give up. False when the effect cannot be loaded or gives
  // no picture (nothing is kept then).
  bool Make(const std::filesystem::path& effectFile, const CQuickBitmap& source, CQuickBitmap* out,
            const std::function<bool()>& stop = {}) const;

 private:
  std::filesystem::path m_Folder;
};

// Makes the thumbnails of a list of effect files on a thread of its own.
// `arrived(index)` is called on the worker after thumbnail `index` is ready
// (it should only post to a window); Take hands it over on any thread.
class EffectThumbnailWorker {
 public:
  EffectThumbnailWorker() = default;
  ~EffectThumbnailWorker() { Stop(); }
  EffectThumbnailWorker(const EffectThumbnailWorker&) = delete;
  EffectThumbnailWorker& operator=(const EffectThumbnailWorker&) = delete;

  // Stops an earlier run first. Files already in the cache are handed over
  // without a run.
  void Start(const EffectThumbnailCache& cache, std::vector<std::filesystem::path> files,
             const CQuickBitmap& source, std::function<void(size_t)> arrived);
  // Asks the worker to stop and waits for it.
  void Stop();
  bool IsRunning() const { return m_bRunning.load(); }
  bool Take(size_t index, CQuickBitmap* out);
  // How many thumbnails came from a run (not from the cache) since Start.
  int GetMadeCount() const { return m_nMade.load(); }

 private:
  struct Slot {
    bool ready = false;
    CQuickBitmap picture;
  };
  std::thread m_Thread;
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bRunning{false};
  std::atomic<int> m_nMade{0};
  std::mutex m_Mutex;
  std::vector<std::unique_ptr<Slot>> m_Slots;
};

}  // namespace wyl
