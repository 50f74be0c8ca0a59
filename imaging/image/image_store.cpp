// The named temporary-image store: one process-wide table from a name to an
// image the table owns, under one lock, with files in the per-process
// temporary folder as the fallback, plus the temporary BMP files and the
// swap-file slot of every image.
//
// Images go in as copies made outside the lock and come out as copies made
// under it. When an image cannot be copied into memory it is written as a
// lossless, depth-keeping PNG file (through a temporary file and a rename, so
// two threads storing one name never mix their bytes), and any older entry of
// the name is removed from the table so that nobody reads a stale picture.
#include <map>
#include <memory>
#include <mutex>

#include "imaging/is_image_ex.h"
#include "platform/core/temp_folder.h"

namespace wyl {

namespace {

struct Store {
  std::mutex lock;
  std::map<std::string, std::unique_ptr<CISImageEx>> table;
};

// Constructed before first use and kept for the life of the process; the
// images are deleted by ClearTempImageStore at exit (and by the destructor).
Store& TheStore() {
  static Store s;
  return s;
}

// The type of the fallback file: PNG keeps every depth losslessly.
constexpr int32_t kFallbackType = 6;

int32_t FallbackTypeFor(const CISImageEx& im) { return im.m_nBits == 32 ? 7 : kFallbackType; }

}  // namespace

std::filesystem::path CISImageEx::GetTempFolder() { return wyl::GetTempFolder(); }

std::filesystem::path CISImageEx::MakeTempFilePath(const std::string& name) { return GetTempFolder() / name; }

std::string CISImageEx::StoreTempImage(const std::string& name) {
  if (!HasImage() || name.empty()) return {};
  auto copy = std::make_unique<CISImageEx>();
  if (copy->Copy(*this) == kISOk && copy->HasImage()) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> g(s.lock);
    s.table[name] = std::move(copy);
    return name;
  }
  copy.reset();
  {
    Store& s = TheStore();
    std::lock_guard<std::mutex> g(s.lock);
    s.table.erase(name);
  }
  m_bFullChroma = 1;
  m_nJPGQuality = 98;
  const std::filesystem::path path = MakeTempFilePath(name);
  if (SaveFile(path, FallbackTypeFor(*this)) != kISOk) return {};
  return path.string();
}

uint32_t CISImageEx::LoadTempImage(const std::string& name) {
  if (name.empty()) return 0;
  {
    Store& s = TheStore();
    std::lock_guard<std::mutex> g(s.lock);
    auto it = s.table.find(name);
    if (it != s.table.end()) {
      Copy(*it->second);
      return HasImage() ? 1 : 0;
    }
  }
  const std::filesystem::path path = MakeTempFilePath(name);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return 0;
  // The fallback file is found by its content, whatever type wrote it.
  return LoadFile(path, 27, 0) == kISOk ? 1 : 0;
}

uint32_t CISImageEx::TempImageExists(const std::string& name) {
  if (name.empty()) return 0;
  {
    Store& s = TheStore();
    std::lock_guard<std::mutex> g(s.lock);
    if (s.table.count(name)) return 1;
  }
  std::error_code ec;
  return std::filesystem::exists(MakeTempFilePath(name), ec) ? 1 : 0;
}

void CISImageEx::DeleteTempImage(const std::string& name) {
  if (name.empty()) return;
  std::unique_ptr<CISImageEx> old;
  {
    Store& s = TheStore();
    std::lock_guard<std::mutex> g(s.lock);
    auto it = s.table.find(name);
    if (it != s.table.end()) {
      old = std::move(it->second);
      s.table.erase(it);
    }
  }
  std::error_code ec;
  const std::filesystem::path path = MakeTempFilePath(name);
  if (std::filesystem::exists(path, ec) && !std::filesystem::remove(path, ec))
    throw std::filesystem::filesystem_error("Can't delete temporary file", path, ec);
}

void CISImageEx::ClearTempImageStore() {
  std::map<std::string, std::unique_ptr<CISImageEx>> old;
  Store& s = TheStore();
  std::lock_guard<std::mutex> g(s.lock);
  old.swap(s.table);
}

void CISImageEx::SaveTempBMP(CISImageEx& image, const std::string& name) {
  image.m_bFullChroma = 1;
  image.m_nJPGQuality = 98;
  image.SaveFile(MakeTempFilePath(name), 2);
}

uint32_t CISImageEx::LoadTempBMP(const std::string& name) {
  if (name.empty()) return 0;
  const std::filesystem::path path = MakeTempFilePath(name);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return 0;
  CISImageEx tmp;
  if (tmp.LoadFile(path, 2, 0) != kISOk) return 0;
  Copy(tmp);
  return 1;
}

void CISImageEx::ReleaseSwappedPixels() {
  if (!m_strSwapFile.empty() && HasImage()) Free();
}

void CISImageEx::ReloadSwappedPixels() {
  if (m_strSwapFile.empty() || HasImage()) return;
  std::error_code ec;
  if (std::filesystem::exists(m_strSwapFile, ec) && LoadFile(m_strSwapFile, 2, 0) == kISOk) return;
  m_strSwapFile.clear();
}

}  // namespace wyl
