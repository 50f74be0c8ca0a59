#include "browsers/image_browser_model.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/archive.h"
#include "platform/core/colorref.h"
#include "platform/core/archive_file.h"
#include "platform/core/crc32_hash.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/text.h"
#include "painting/thread.h"

namespace wyl {

namespace fs = std::filesystem;

namespace browser {

bool IsCameraRawName(std::string_view name) {
  static constexpr std::array<const char*, 18> kRaw = {"bay", "cr2", "crw", "dcr", "dcs", "dng", "kdc", "mrw", "nef",
                                                       "orf", "pef", "raf", "raw", "sr2", "srf", "x3f", "arw", "rw2"};
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string ext = ToLowerAscii(name.substr(dot + 1));
  return std::any_of(kRaw.begin(), kRaw.end(), [&](const char* r) { return ext == r; });
}

bool IsBrowsableImage(std::string_view name) {
  const std::string lower = ToLowerAscii(name);
  if (lower.size() >= 4) {
    const std::string tail = lower.substr(lower.size() - 4);
    for (const char* t : {".jpg", "jpeg", ".png", ".bmp", ".psd", ".tif"})
      if (tail == t) return true;
  }
  return IsCameraRawName(lower);
}

std::string WithSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/' && folder[folder.size() - 2] == '/') folder.pop_back();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string ReduceUpPath(std::string path) {
  if (path.size() > 2 && path.ends_with("/..")) {
    path.resize(path.size() - 3);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    path.resize(slash == 0 ? 1 : slash);
  }
  return path;
}

std::string ItemLabel(const CBrowserItem& item) {
  std::string p = item.path;
  if (item.folder) {
    if (p.ends_with("/..")) return "..";
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p == "/") return "/";
  }
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

FolderListing ListFolder(const std::string& folder, const std::string& filter) {
  FolderListing out;
  const std::string base = WithSlash(folder);
  const std::string lowFilter = ToLowerAscii(filter);
  std::error_code ec;
  fs::directory_iterator it(base, fs::directory_options::skip_permission_denied, ec);
  if (ec) return out;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (name.empty() || name == "." || name == "..") continue;
    const bool passes = lowFilter.empty() || ToLowerAscii(name).find(lowFilter) != std::string::npos;
    std::error_code ec2;
    if (it->is_directory(ec2)) {
      if (name[0] == '.') continue;
      if (passes) out.folders.push_back(base + name);
    } else if (IsBrowsableImage(name) && passes) {
      out.files.push_back(base + name);
    }
  }
  auto byLower = [](std::vector<std::string>& v) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(v.size());
    for (auto& s : v) keyed.emplace_back(ToLowerAscii(s), std::move(s));
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < v.size(); ++i) v[i] = std::move(keyed[i].second);
  };
  byLower(out.folders);
  byLower(out.files);
  return out;
}

std::vector<std::string> ParseVolumeMounts(std::string_view text) {
  std::vector<std::string> out;
  // Fields are blank separated; blanks and the like inside a path are octal escapes.
  auto unescape = [](std::string_view f) {
    std::string r;
    for (size_t i = 0; i < f.size(); ++i) {
      const auto oct = [&](size_t k) { return f[k] >= '0' && f[k] <= '7'; };
      if (f[i] == '\\' && i + 3 < f.size() && oct(i + 1) && oct(i + 2) && oct(i + 3)) {
        r += char((f[i + 1] - '0') * 64 + (f[i + 2] - '0') * 8 + (f[i + 3] - '0'));
        i += 3;
      } else {
        r += f[i];
      }
    }
    return r;
  };
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const size_t a = line.find(' ');
    if (a == std::string_view::npos) continue;
    const size_t b = line.find(' ', a + 1);
    const std::string point = unescape(line.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1));
    const int slashes = int(std::count(point.begin(), point.end(), '/'));
    const bool wanted = (point.starts_with("/media/") && slashes == 3) || (point.starts_with("/run/media/") && slashes == 4) ||
                        (point.starts_with("/mnt/") && slashes == 2);
    if (!wanted || point.back() == '/' || point.find("/.") != std::string::npos) continue;
    if (std::find(out.begin(), out.end(), point) == out.end()) out.push_back(point);
  }
  return out;
}

std::vector<std::string> ListVolumes() {
  std::vector<std::string> out;
  // The table's size shows as 0, so it is read as a stream.
  std::ifstream in("/proc/self/mounts");
  if (!in) return out;
  std::ostringstream text;
  text << in.rdbuf();
  for (auto& v : ParseVolumeMounts(text.str())) {
    std::error_code ec;
    if (fs::is_directory(v, ec)) out.push_back(v);
  }
  return out;
}

namespace {
void Line(CISImageEx& im, int x0, int y0, int x1, int y1, uint8_t v) {
  const int w = int(im.m_nWidth), h = int(im.m_nHeight);
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    const int x = x0 + (steps ? (x1 - x0) * i / steps : 0);
    const int y = y0 + (steps ? (y1 - y0) * i / steps : 0);
    if (x < 0 || y < 0 || x >= w || y >= h) continue;
    uint8_t* row = im.GetPixels() + size_t(y) * im.GetRowBytes();
    row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = v;
  }
}
}  // namespace

void MakeFailureTile(CISImageEx& out, int width, int height) {
  width = std::max(1, width), height = std::max(1, height);
  out.Create(uint32_t(width), uint32_t(height), 24);
  if (!out.HasImage()) return;
  std::memset(out.GetPixels(), 128, size_t(out.GetRowBytes()) * size_t(height));
  Line(out, 0, 0, width - 1, height - 1, 90);
  Line(out, width - 1, 0, 0, height - 1, 90);
  out.DrawText("File Corrupted", "Arial", 12, 10, std::max(0, height / 2 - 8), RGB(255, 255, 255));
}

void ApplySepia(CISImageEx& im) {
  if (!im.HasImage()) return;
  if (im.m_nBits != 24) return;
  const int w = int(im.m_nWidth), h = int(im.m_nHeight);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = im.GetPixels() + size_t(y) * im.GetRowBytes();
    for (int x = 0; x < w; ++x, p += 3) {
      const double r = p[0], g = p[1], b = p[2];
      p[0] = uint8_t(std::min(255, int(0.393 * r + 0.769 * g + 0.189 * b)));
      p[1] = uint8_t(std::min(255, int(0.349 * r + 0.686 * g + 0.168 * b)));
      p[2] = uint8_t(std::min(255, int(0.272 * r + 0.534 * g + 0.131 * b)));
    }
  }
}

fs::path DefaultThumbnailCacheFolder() {
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/') return fs::path(x) / "wylvora" / "browser-thumbnails";
  return GetHomeFolder() / ".cache" / "wylvora" / "browser-thumbnails";
}

CoverageMask MakePreviewBadge() {
  // A magnifying glass: a ring and a handle towards the lower right, soft edged.
  CoverageMask b;
  b.width = b.height = 20;
  b.m.assign(size_t(b.width) * size_t(b.height), 0);
  auto segment = [](double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
  };
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double ring = std::abs(std::hypot(px - 8.0, py - 8.0) - 5.5) - 1.2;
      const double handle = segment(px, py, 12.2, 12.2, 17.5, 17.5) - 1.8;
      const double d = std::min(ring, handle);
      const double glass = std::hypot(px - 8.0, py - 8.0) < 4.6 ? 0.25 : 0.0;
      const double a = std::max(std::clamp(0.5 - d, 0.0, 1.0), glass);
      b.m[size_t(y) * size_t(b.width) + size_t(x)] = uint8_t(std::lround(a * 255));
    }
  return b;
}

Rect StampPreviewBadge(CISImageEx& thumb, const CoverageMask& badge) {
  if (!thumb.HasImage() || badge.IsEmpty() || (thumb.m_nBits != 24 && thumb.m_nBits != 32)) return {};
  const int w = int(thumb.m_nWidth), h = int(thumb.m_nHeight), bpp = int(thumb.m_nBits / 8);
  const int left = w - badge.width - 4, top = 4;
  auto each = [&](auto&& f) {
    for (int by = 0; by < badge.height; ++by) {
      const int y = top + by;
      if (y < 0 || y >= h) continue;
      uint8_t* row = thumb.GetPixels() + size_t(y) * thumb.GetRowBytes();
      for (int bx = 0; bx < badge.width; ++bx) {
        const int x = left + bx;
        const int m = badge.m[size_t(by) * size_t(badge.width) + size_t(bx)];
        if (x < 0 || x >= w || m <= 1) continue;
        f(row + size_t(x) * size_t(bpp), m);
      }
    }
  };
  int64_t sum = 0, count = 0;
  each([&](uint8_t* p, int) { sum += (p[0] + p[1] + p[2]) / 3, ++count; });
  const int mean = int(sum / std::max<int64_t>(1, count));
  const int v = mean <= 160 ? 255 : 64;
  each([&](uint8_t* p, int m) {
    for (int c = 0; c < 3; ++c) p[c] = uint8_t((v * m + p[c] * (255 - m)) >> 8);
  });
  return Rect(w - badge.width - 4, 4, w - 4, badge.height + 4);
}

void TintPlaceholderPixel(uint8_t& r, uint8_t& g, uint8_t& b) {
  r = uint8_t(std::min(255, int(r / 2.6 + 16)));
  g = uint8_t(std::min(255, int(g / 1.9 + 16)));
  b = uint8_t(std::min(255, int(b / 1.5 + 16)));
}

}  // namespace browser

// ---- bottom-bar animations ----------------------------------------------------------------------

bool BrowserTabAnimation::StartFlash(int tab) {
  flashedTab = tab;
  if (flashCount > 0) return false;
  flashCount = 10;
  return true;
}

int BrowserTabAnimation::Step() {
  flyCount = int(flyCount / 1.15);
  int removeNow = -1;
  if (removedTab >= 0) {
    if (dropCount > 0) --dropCount;
    if (dropCount == 0) {
      removeNow = removedTab;
      removedTab = -1;
    }
  }
  if (flashCount > 0) --flashCount;
  if (flashCount == 0) flashedTab = -1;
  return removeNow;
}

int BrowserTabAnimation::Period() const {
  if (flashCount > 0) return 200;
  if (flyCount > 0 || (removedTab >= 0 && dropCount >= 0)) return 35;
  return 0;
}

Rect BrowserTabAnimation::FlyingTab(const Rect& resting, int clientHeight) const {
  const double x = clientHeight > 0 ? std::min(1.0, double(flyCount) / clientHeight) : 0.0;
  const int left = int(flyStart.x * x * x + (1 - x * x) * resting.left);
  const int bottom = int(flyStart.y * x + (1 - x) * resting.bottom);
  return Rect(left, bottom - 16, left + int((1 - x) * 78 + x * 200), bottom);
}

int BrowserTabAnimation::StarIcon(int tab, bool hoveredOnStarBox) const {
  if (hoveredOnStarBox) return 2;
  if (tab == flashedTab && flashCount > 0) return flashCount % 2 == 1 ? 2 : 1;
  return 1;
}

// ---- disk cache -------------------------------------------------------------------------------

BrowserThumbnailCache::BrowserThumbnailCache(fs::path folder) : m_folder(std::move(folder)) {}

std::string BrowserThumbnailCache::KeyOf(const std::string& path, int width, int height, bool sepia) const {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) return {};
  const auto when = fs::last_write_time(path, ec);
  if (ec) return {};
  const std::string text = path + '\n' + std::to_string(size) + '\n' +
                           std::to_string(when.time_since_epoch().count()) + '\n' + std::to_string(width) + 'x' +
                           std::to_string(height) + (sepia ? "s" : "");
  Crc32Hash a, b;
  a.Update(text.data(), text.size());
  const std::string rev(text.rbegin(), text.rend());
  b.Update(rev.data(), rev.size());
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x%08x-%zx", a.GetValue(), b.GetValue(), text.size());
  return buf;
}

bool BrowserThumbnailCache::Find(const std::string& key, CISImageEx& out) const {
  if (key.empty() || m_folder.empty()) return false;
  const fs::path file = m_folder / (key + ".png");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  if (out.LoadFile(file, 6) != kISOk || !out.HasImage()) return false;
  // The change time tells the pruning when a thumbnail was last used; it is
  // brought forward at most once a day.
  const auto now = fs::file_time_type::clock::now();
  const auto when = fs::last_write_time(file, ec);
  if (!ec && now - when > std::chrono::hours(24)) fs::last_write_time(file, now, ec);
  return true;
}

bool BrowserThumbnailCache::IsCacheFileName(const std::string& name, bool* temporary) {
  // "<16 hex>-<hex>.png", or "<16 hex>-<hex>.tmp<digits>.png" while being stored.
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  if (temporary) *temporary = false;
  if (name.size() < 16 + 2 + 4 || !name.ends_with(".png")) return false;
  for (int i = 0; i < 16; ++i)
    if (!hex(name[size_t(i)])) return false;
  if (name[16] != '-') return false;
  size_t i = 17;
  while (i < name.size() && hex(name[i])) ++i;
  if (i == 17) return false;
  const std::string rest = name.substr(i);
  if (rest == ".png") return true;
  if (!rest.starts_with(".tmp") || rest.size() <= 4 + 4) return false;
  for (size_t k = 4; k < rest.size() - 4; ++k)
    if (rest[k] < '0' || rest[k] > '9') return false;
  if (temporary) *temporary = true;
  return true;
}

int BrowserThumbnailCache::Prune(uint64_t maxBytes, std::chrono::seconds maxAge) const {
  if (m_folder.empty()) return 0;
  std::error_code ec;
  // A folder that is a link, or no folder, is left alone.
  if (!fs::is_directory(fs::symlink_status(m_folder, ec))) return 0;
  struct Entry {
    fs::path path;
    fs::file_time_type when;
    uint64_t size;
  };
  std::vector<Entry> entries;
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  auto remove = [&](const fs::path& p) {
    std::error_code e2;
    if (fs::remove(p, e2)) ++removed;
  };
  fs::directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) return 0;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code e2;
    const fs::file_status st = it->symlink_status(e2);
    if (e2 || !fs::is_regular_file(st)) continue;
    bool temporary = false;
    if (!IsCacheFileName(it->path().filename().string(), &temporary)) continue;
    const auto when = fs::last_write_time(it->path(), e2);
    if (e2) continue;
    if (temporary) {
      if (now - when > std::chrono::hours(1)) remove(it->path());
      continue;
    }
    const auto size = fs::file_size(it->path(), e2);
    if (e2) continue;
    if (now - when > maxAge) {
      remove(it->path());
      continue;
    }
    entries.push_back({it->path(), when, size});
  }
  uint64_t total = 0;
  for (auto& e : entries) total += e.size;
  if (total <= maxBytes) return removed;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.when < b.when; });
  for (auto& e : entries) {
    if (total <= maxBytes) break;
    std::error_code e2;
    if (fs::remove(e.path, e2)) {
      ++removed;
      total -= e.size;
    }
  }
  return removed;
}

bool BrowserThumbnailCache::Store(const std::string& key, const CISImageEx& image) const {
  if (key.empty() || m_folder.empty() || !image.HasImage()) return false;
  std::error_code ec;
  fs::create_directories(m_folder, ec);
  const fs::path file = m_folder / (key + ".png");
  static std::atomic<unsigned> counter{0};
  const fs::path temp = m_folder / (key + ".tmp" + std::to_string(counter.fetch_add(1)) + ".png");
  if (image.SaveFile(temp, 6) != kISOk) {
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

// ---- slots and loader -------------------------------------------------------------------------

BrowserThumbnails::BrowserThumbnails() : m_slots(kSlotCount), m_busy(kSlotCount, false) {}

BrowserThumbnails::~BrowserThumbnails() { Stop(); }

void BrowserThumbnails::SetThumbnailSize(int width, int height) {
  m_w.store(std::max(1, width));
  m_h.store(std::max(1, height));
}

void BrowserThumbnails::SetCache(std::shared_ptr<BrowserThumbnailCache> cache) {
  std::lock_guard g(m_lock);
  m_cache = std::move(cache);
}

void BrowserThumbnails::ClearWanted() {
  std::lock_guard g(m_lock);
  for (auto& s : m_slots) s.wanted = false;
}

BrowserThumbnails::State BrowserThumbnails::Use(const std::string& path,
                                                const std::function<void(const CISImageEx&)>& draw) {
  std::lock_guard g(m_lock);
  for (auto& s : m_slots) {
    if (s.path != path) continue;
    if (!s.loaded) {
      if (!s.wanted) m_wake.notify_all();
      s.wanted = true;
      return State::kPending;
    }
    s.wanted = true;
    if (draw) draw(s.thumb);
    return State::kLoaded;
  }
  if (m_next >= kSlotCount || m_next < 0) m_next = 0;
  auto& s = m_slots[size_t(m_next)];
  s.path = path;
  s.loaded = false;
  s.wanted = true;
  m_next = (m_next + 1) % kSlotCount;
  m_wake.notify_all();
  return State::kNone;
}

void BrowserThumbnails::Clear() {
  std::lock_guard g(m_lock);
  for (auto& s : m_slots) {
    s.loaded = false;
    s.path.clear();
    s.thumb.Free();
  }
}

bool BrowserThumbnails::IsLoaded(const std::string& path) const {
  std::lock_guard g(m_lock);
  return std::any_of(m_slots.begin(), m_slots.end(), [&](auto& s) { return s.loaded && s.path == path; });
}

int BrowserThumbnails::CountWantedLoaded() const {
  std::lock_guard g(m_lock);
  return int(std::count_if(m_slots.begin(), m_slots.end(), [](auto& s) { return s.wanted && s.loaded; }));
}

int BrowserThumbnails::CountWanted() const {
  std::lock_guard g(m_lock);
  return int(std::count_if(m_slots.begin(), m_slots.end(), [](auto& s) { return s.wanted && !s.path.empty(); }));
}

int BrowserThumbnails::Take(std::string* path) {
  std::lock_guard g(m_lock);
  for (int i = kSlotCount - 1; i >= 0; --i) {
    auto& s = m_slots[size_t(i)];
    if (s.path.empty() || s.loaded || !s.wanted || m_busy[size_t(i)]) continue;
    m_busy[size_t(i)] = true;
    *path = s.path;
    return i;
  }
  return -1;
}

void BrowserThumbnails::MakeThumbnail(const std::string& path, int tw, int th, bool sepia, CISImageEx& out) {
  CISImageEx scratch;
  scratch.SetLoadSizeHint(tw, th);
  const int32_t type = CISImageEx::GetFileTypeFromExtension(path);
  uint32_t rc = 0;
  try {
    rc = type == 27 ? scratch.LoadCameraRawThumbnail(path) : scratch.LoadFile(path, type);
  } catch (...) {
    rc = 1;
  }
  const int w = scratch.HasImage() ? int(scratch.m_nWidth) : 0, h = scratch.HasImage() ? int(scratch.m_nHeight) : 0;
  if (rc != kISOk || w <= 0 || h <= 0) {
    browser::MakeFailureTile(out, tw, th);
    return;
  }
  if (scratch.ConvertToRGB() != kISOk) {
    browser::MakeFailureTile(out, tw, th);
    return;
  }
  if (sepia) browser::ApplySepia(scratch);
  if (w > tw || h > th) {
    const double scale = std::max(double(h) / th, double(w) / tw);
    const int nw = std::max(1, int(w / scale + 0.5)), nh = std::max(1, int(h / scale + 0.5));
    if (out.ResampleFromWithFilter(nw, nh, scratch, 18) != kISOk || !out.HasImage()) browser::MakeFailureTile(out, tw, th);
  } else {
    out.TakeOver(scratch);
  }
}

void BrowserThumbnails::Body(CThread* self) {
  while (!self->IsStopRequested()) {
    std::string path;
    const int slot = Take(&path);
    if (slot < 0) {
      // Nothing wanted: pause until a paint asks for a slot (at most 100 ms, so
      // slots that become wanted again are picked up too).
      std::unique_lock g(m_lock);
      m_wake.wait_for(g, std::chrono::milliseconds(100));
      continue;
    }
    const int tw = m_w.load(), th = m_h.load();
    const bool sepia = m_sepia.load();
    std::shared_ptr<BrowserThumbnailCache> cache;
    {
      std::lock_guard g(m_lock);
      cache = m_cache;
    }
    CISImageEx thumb;
    const std::string key = cache ? cache->KeyOf(path, tw, th, sepia) : std::string();
    // A photo that cannot be decoded (out of memory on a huge one, too)
    // becomes a broken tile; the loader goes on with the next.
    try {
      if (!cache || !cache->Find(key, thumb)) {
        MakeThumbnail(path, tw, th, sepia, thumb);
        if (cache && !key.empty()) cache->Store(key, thumb);
      }
    } catch (const std::exception&) {
      browser::MakeFailureTile(thumb, tw, th);
    }
    bool kept = false;
    {
      std::lock_guard g(m_lock);
      m_busy[size_t(slot)] = false;
      auto& s = m_slots[size_t(slot)];
      if (s.path == path && !s.loaded) {
        s.thumb.TakeOver(thumb);
        s.loaded = true;
        kept = true;
      }
    }
    if (kept && m_arrived && !self->IsStopRequested()) m_arrived();
  }
}

void BrowserThumbnails::Start(int threads, std::function<void()> arrived) {
  if (!m_threads.empty()) return;
  m_arrived = std::move(arrived);
  threads = std::max(1, threads);
  for (int i = 0; i < threads; ++i) {
    auto t = std::make_unique<CThread>();
    CThread* raw = t.get();
    t->Start([this, raw, i] {
      // The first decoder keeps the disk cache in its bounds before it starts.
      if (i == 0) {
        std::shared_ptr<BrowserThumbnailCache> cache;
        {
          std::lock_guard g(m_lock);
          cache = m_cache;
        }
        if (cache) cache->Prune();
      }
      Body(raw);
    });
    m_threads.push_back(std::move(t));
  }
}

bool BrowserThumbnails::Stop() {
  for (auto& t : m_threads) t->RequestStop();
  {
    std::lock_guard g(m_lock);
    m_wake.notify_all();
  }
  bool ended = true;
  for (auto& t : m_threads) ended = t->Stop() && ended;
  // A decoder still inside a decode is waited for here: none outlives the
  // slots it fills.
  m_threads.clear();
  std::lock_guard g(m_lock);
  std::fill(m_busy.begin(), m_busy.end(), false);
  return ended;
}

bool BrowserThumbnails::IsRunning() const { return !m_threads.empty(); }

// ---- the user's lists -------------------------------------------------------------------------

BrowserLists::BrowserLists(fs::path folder) : m_folder(folder.empty() ? GetUserDataFolder() : std::move(folder)) {}

std::vector<uint8_t> BrowserLists::Encode(const std::vector<std::string>& paths) {
  Archive ar = Archive::ForStoring();
  ar << int32_t(paths.size());
  for (auto& p : paths) ar.WriteString(p);
  auto b = ar.GetBytes();
  return {b.begin(), b.end()};
}

std::vector<std::string> BrowserLists::Decode(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> out;
  Archive ar = Archive::ForLoading(bytes);
  try {
    int32_t count = 0;
    ar >> count;
    for (int32_t i = 0; i < count; ++i) out.push_back(ar.ReadString());
  } catch (const ArchiveError&) {
    // Damaged: the strings read before the damage stand.
  }
  return out;
}

void BrowserLists::Load() {
  std::vector<uint8_t> bytes;
  favorites.clear();
  collection.clear();
  if (ReadWholeFile(FavoritesFile(), &bytes)) favorites = Decode(bytes);
  if (ReadWholeFile(CollectionFile(), &bytes)) collection = Decode(bytes);
}

bool BrowserLists::StoreFavorites() const {
  return WriteArchiveFile(FavoritesFile(), [&](Archive& ar) {
    ar << int32_t(favorites.size());
    for (auto& p : favorites) ar.WriteString(p);
  });
}

bool BrowserLists::StoreCollection() {
  std::erase_if(collection, [](const std::string& s) { return s.empty(); });
  return WriteArchiveFile(CollectionFile(), [&](Archive& ar) {
    ar << int32_t(collection.size());
    for (auto& p : collection) ar.WriteString(p);
  });
}

bool BrowserLists::IsFavorite(const std::string& path) const {
  return std::find(favorites.begin(), favorites.end(), path) != favorites.end();
}

bool BrowserLists::IsInCollection(const std::string& path) const {
  return !path.empty() && std::find(collection.begin(), collection.end(), path) != collection.end();
}

bool BrowserLists::RemoveFromCollection(const std::string& path) {
  auto it = std::find(collection.begin(), collection.end(), path);
  if (it == collection.end()) return false;
  collection.erase(it);
  return true;
}

}  // namespace wyl
