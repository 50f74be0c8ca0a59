// The Presets pane without its window: the scan of the preset folders of
// the stock-versus-user overlay into list entries (folders, presets with
// their variations, badges and stars), the meta and variation readers it
// uses, the naming rules of choosing a preset, and a background loader that
// reads the list's thumbnails off the UI thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {

class CUserDiffData;
class Profile;

// One row of the preset list.
struct PresetListEntry {
  enum Kind { kUp, kFolder, kPreset };
  Kind kind = kPreset;
  std::string name;   // ".." , the folder name, or the preset's title
  std::string info;   // "[FOLDER]" or the description of the meta file
  std::string path;   // "..", the folder name, or the preset's file name
  std::string thumbnail;  // the picture file to show (may be empty)
  int flags = 0;      // the meta file's feature flags, bit 7 when starred
  std::string note;   // the version badge text
  int badge = 0;      // the version whose badge picture the row carries (6..9), 0 none
  std::vector<std::pair<std::string, std::string>> variations;  // file name, stored name
};

struct PresetScanResult {
  std::vector<PresetListEntry> entries;
  int preset_count = 0;
  int variation_count = 0;
  std::string scanned_folder;  // the overlay's relative folder at the scan
};

// Builds the list of the overlay's current folder (user entries first, the
// user copy winning), sorted by name (0) or newest first (1).
PresetScanResult ScanPresetFolder(CUserDiffData& overlay, int sort_order, const Profile& profile);

// The description of a preset's meta file (user copy first) and its
// feature flags (0 when there are none or the file is unreadable).
std::string ReadPresetMetaFile(CUserDiffData& overlay, const std::string& preset_path, int* flags = nullptr);
// The stored name of a variation file; empty when it is none or unreadable.
std::string ReadVariationName(const std::string& path);

// The file name a selection asks for: ".zef" added when there is no dot, a
// folder part (a separator at index 2 or later) dropped.
std::string NormalizePresetFileName(const std::string& name);
// The preset's title: its file name up to the last dot, first letter in upper case.
std::string PresetTitle(const std::string& file_name);

// Reads thumbnails on a thread of its own. Jobs are (row, file, shrink to
// 54 wide); each finished picture is queued and `ready` is called on the
// loader's thread (the window posts itself a message there and takes the
// results on its own thread). A new Start drops the old jobs and results.
class PresetThumbnailLoader {
 public:
  struct Job {
    int row = 0;
    std::string file;
    bool shrink = true;
  };
  struct Result {
    int row = 0;
    int generation = 0;
    std::unique_ptr<CISImageEx> picture;  // null when the file did not load
  };
  PresetThumbnailLoader() = default;
  ~PresetThumbnailLoader();
  PresetThumbnailLoader(const PresetThumbnailLoader&) = delete;
  PresetThumbnailLoader& operator=(const PresetThumbnailLoader&) = delete;

  // Returns the generation the results of these jobs carry.
  int Start(std::vector<Job> jobs, std::function<void()> ready);
  void Stop();
  // The results of the current generation finished so far.
  std::vector<Result> TakeResults();
  int Generation() const { return m_generation.load(); }
  bool IsBusy() const { return m_busy.load(); }

  // One picture as the list shows it (also used headless).
  static bool LoadThumbnail(const std::string& file, bool shrink, CISImageEx& out);

 private:
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_busy{false};
  std::atomic<int> m_generation{0};
  std::mutex m_lock;
  std::vector<Result> m_results;
};

}  // namespace wyl
