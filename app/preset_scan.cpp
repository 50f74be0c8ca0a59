// The preset folder scan, the meta and variation readers, and the thumbnail loader.
#include "app/preset_scan.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "files/path_functions.h"
#include "files/preset_records.h"
#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"
#include "templates/template_files.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

struct Listed {
  std::string name;
  int64_t time = 0;
};

std::string Tail3(const std::string& s) { return ToLowerAscii(s.size() >= 3 ? s.substr(s.size() - 3) : s); }

// Reads one folder's entries into the three lists.
void Enumerate(const std::string& folder, bool in_sub_folder, bool take_folders, std::vector<Listed>& presets,
               std::vector<std::string>& variations, std::vector<std::string>& folders) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name == "." || name == "..") continue;
    std::error_code e2;
    const bool dir = it->is_directory(e2);
    if (!dir || in_sub_folder) {
      if (dir) continue;  // the sub folders of a sub folder are not listed
      const std::string tail = Tail3(name);
      if (tail == "zef") {
        const auto t = it->last_write_time(e2);
        presets.push_back({name, e2 ? 0 : int64_t(t.time_since_epoch().count())});
      } else if (!tail.empty() && ParseVariationNumber(tail) >= 1) {
        variations.push_back(name);
      }
    } else if (take_folders && name[0] != '.') {
      folders.push_back(name);
    }
  }
}

bool LessNoCase(const std::string& a, const std::string& b) { return ToLowerAscii(a) < ToLowerAscii(b); }

}  // namespace

std::string PresetTitle(const std::string& file_name) {
  const size_t dot = file_name.rfind('.');
  return files::CapitalizeFirstLetter(dot == std::string::npos ? file_name : file_name.substr(0, dot));
}

std::string NormalizePresetFileName(const std::string& name) {
  std::string n = name;
  if (n.empty() || n.find('.') == std::string::npos) n += ".zef";
  const size_t sep = n.find_last_of("/\\");
  if (sep != std::string::npos && sep >= 2) n = n.substr(sep + 1);
  return n;
}

std::string ReadPresetMetaFile(CUserDiffData& overlay, const std::string& preset_path, int* flags) {
  if (flags) *flags = 0;
  std::string name = files::GetFileNameFromPath(preset_path);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot != 0) name.resize(dot);
  const std::string meta = overlay.ResolvePath(name + ".meta");
  if (meta.empty()) return {};
  std::optional<Archive> ar = Archive::OpenForLoading(meta);
  if (!ar) return {};
  MetaFile m;
  try {
    m = LoadMetaFile(*ar);
  } catch (const ArchiveError&) {
    return {};
  }
  if (flags && m.hasFlags) *flags = m.flags;
  return m.description;
}

std::string ReadVariationName(const std::string& path) { return ReadVariationDescription(path); }

PresetScanResult ScanPresetFolder(CUserDiffData& overlay, int sort_order, const Profile& profile) {
  PresetScanResult out;
  const std::string stock_dir = overlay.GetStockDir();
  const std::string user_dir = overlay.GetUserDir();
  const std::string stock_root = overlay.GetStockRoot();
  const bool in_sub = overlay.HasRelativeFolder();
  out.scanned_folder = overlay.GetRelativeFolder();

  std::vector<Listed> presets;
  std::vector<std::string> variations, folders;
  Enumerate(user_dir, in_sub, true, presets, variations, folders);
  if (!in_sub) {
    std::vector<std::string> ignored;
    Enumerate(stock_dir, false, false, presets, variations, ignored);
  }
  // The user copy wins: later entries of the same name go.
  for (size_t i = 0; i < presets.size(); ++i)
    for (size_t j = presets.size(); j-- > i + 1;)
      if (presets[j].name == presets[i].name) presets.erase(presets.begin() + long(j));
  for (size_t i = 0; i < variations.size(); ++i)
    for (size_t j = variations.size(); j-- > i + 1;)
      if (variations[j] == variations[i]) variations.erase(variations.begin() + long(j));
  // Stable sorts keep the enumeration order of equal keys.
  if (sort_order == 1)
    std::stable_sort(presets.begin(), presets.end(), [](const Listed& a, const Listed& b) { return a.time > b.time; });
  else
    std::stable_sort(presets.begin(), presets.end(), [](const Listed& a, const Listed& b) { return LessNoCase(a.name, b.name); });
  out.variation_count = int(variations.size());
  out.preset_count = int(presets.size());
  std::stable_sort(variations.begin(), variations.end(), LessNoCase);
  std::stable_sort(folders.begin(), folders.end(), LessNoCase);

  if (in_sub) {
    PresetListEntry up;
    up.kind = PresetListEntry::kUp;
    up.name = "..";
    up.info = "[FOLDER]";
    up.path = "..";
    up.thumbnail = stock_root + "/FolderUp.jpg";
    out.entries.push_back(std::move(up));
  }
  for (const std::string& f : folders) {
    PresetListEntry e;
    e.kind = PresetListEntry::kFolder;
    e.name = f;
    e.info = "[FOLDER]";
    e.path = f;
    const std::string banner = user_dir + "/" + f + "/banner.jpg";
    std::error_code ec;
    e.thumbnail = fs::is_regular_file(banner, ec) ? banner : stock_root + "/Folder.jpg";
    out.entries.push_back(std::move(e));
  }
  for (const Listed& p : presets) {
    PresetListEntry e;
    e.kind = PresetListEntry::kPreset;
    e.name = PresetTitle(p.name);
    e.path = p.name;
    const std::string lower = ToLowerAscii(p.name);
    const bool hd = p.name.size() >= 6 && lower.substr(lower.size() - 5) == "hdzef";
    std::string thumb = overlay.ResolvePath(p.name.substr(0, p.name.size() - 3) + "jpg");
    if (thumb.empty() && hd) thumb = overlay.ResolvePath(p.name.substr(0, p.name.size() - 5) + "jpg");
    if (thumb.empty()) thumb = stock_root + "/default.jpg";
    e.thumbnail = thumb;
    int flags = 0;
    const std::string resolved = overlay.ResolvePath(p.name);
    e.info = ReadPresetMetaFile(overlay, resolved.empty() ? p.name : resolved, &flags);
    e.flags = (flags & 0x7F) | (IsPresetStarred(p.name, profile) ? 0x80 : 0);
    const int v = GetPresetIntroducedVersion(e.name);
    e.badge = v >= 6 ? v : 0;
    e.note = MakePresetVersionBadge(e.name);
    const size_t dot = p.name.rfind('.');
    if (dot != std::string::npos && dot != 0) {
      const std::string prefix = p.name.substr(0, dot + 1);
      for (const std::string& var : variations)
        if (var.rfind(prefix, 0) == 0) {
          const std::string vp = overlay.ResolvePath(var);
          e.variations.push_back({var, vp.empty() ? std::string() : ReadVariationName(vp)});
        }
    }
    out.entries.push_back(std::move(e));
  }
  return out;
}

// ---- Thumbnail loader ------------------------------------------------------------

bool PresetThumbnailLoader::LoadThumbnail(const std::string& file, bool shrink, CISImageEx& out) {
  if (file.empty()) return false;
  CISImageEx pic;
  if (pic.LoadFile(file, 0) != 0 || !pic.HasImage()) return false;
  if (!shrink) return out.TakeOver(pic) == 0;
  const int w = int(pic.m_nWidth);
  const int h = w < 1 ? 54 : std::clamp(int(int64_t(pic.m_nHeight) * 54 / w), 1, 54);
  return out.ResizeFrom(pic, 54, h, 20, false, false) == 0;
}

PresetThumbnailLoader::~PresetThumbnailLoader() { Stop(); }

void PresetThumbnailLoader::Stop() {
  m_stop.store(true);
  if (m_thread.joinable()) m_thread.join();
  m_busy.store(false);
}

int PresetThumbnailLoader::Start(std::vector<Job> jobs, std::function<void()> ready) {
  Stop();
  const int gen = m_generation.fetch_add(1) + 1;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_results.clear();
  }
  m_stop.store(false);
  m_busy.store(true);
  m_thread = std::thread([this, gen, jobs = std::move(jobs), ready = std::move(ready)] {
    for (const Job& job : jobs) {
      if (m_stop.load()) break;
      Result r;
      r.row = job.row;
      r.generation = gen;
      auto pic = std::make_unique<CISImageEx>();
      if (LoadThumbnail(job.file, job.shrink, *pic)) r.picture = std::move(pic);
      {
        std::lock_guard<std::mutex> lock(m_lock);
        m_results.push_back(std::move(r));
      }
      if (ready && !m_stop.load()) ready();
    }
    m_busy.store(false);
    if (ready && !m_stop.load()) ready();
  });
  return gen;
}

std::vector<PresetThumbnailLoader::Result> PresetThumbnailLoader::TakeResults() {
  std::lock_guard<std::mutex> lock(m_lock);
  std::vector<Result> out;
  const int gen = m_generation.load();
  for (auto& r : m_results)
    if (r.generation == gen) out.push_back(std::move(r));
  m_results.clear();
  return out;
}

}  // namespace wyl
