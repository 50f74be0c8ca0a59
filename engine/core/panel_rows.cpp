// The image-file list of the parameter panel's rows.
#include "engine/core/panel_rows.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/text.h"

namespace wyl::engine {

namespace fs = std::filesystem;

namespace {

bool IsListedImage(const std::string& name) {
  static const char* const kExtensions[] = {".jpg", ".bmp", ".png", ".gif", ".tga",
                                            ".tif", ".pcx", ".pn1", ".pt1", ".pn0"};
  if (name.size() < 4) return false;
  const std::string ext = ToLowerAscii(name.substr(name.size() - 4));
  return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; });
}

// The part after the last separator (either kind), unless that separator
// is the first character.
std::string FileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos || cut == 0) return {};
  return path.substr(cut + 1);
}

bool Exists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::exists(fs::path(path), ec);
}

}  // namespace

std::string CPanelRows::ListImageFiles(const std::string& stored) {
  const std::string name = ToLowerAscii(FileNameOf(stored));
  std::string result = Exists(stored) ? stored : std::string();
  m_ImageFiles.clear();
  std::string found;
  std::error_code ec;
  if (!m_sTexturesFolder.empty()) {
    for (fs::directory_iterator it(fs::path(m_sTexturesFolder), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fe;
      if (it->is_directory(fe)) continue;
      const std::string file = it->path().filename().string();
      if (!IsListedImage(file)) continue;
      m_ImageFiles.push_back(it->path().string());
      if (found.empty() && ToLowerAscii(file) == name) found = it->path().string();
    }
  }
  // Stable: of two equal keys the one found first stays first.
  auto key = [](const std::string& p) { return ToLowerAscii(p.substr(0, p.size() - 4)); };
  std::stable_sort(m_ImageFiles.begin(), m_ImageFiles.end(),
                   [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
  if (result.empty() && !found.empty()) result = found;
  if (result.empty() && !name.empty()) result = "Missing: " + name;
  return result;
}

void CPanelRows::SelectFileByLabel(int i) {
  if (i < 0 || i >= kMaxRows) return;
  Row& r = m_rows[i];
  const std::string label = ToLowerAscii(r.label);
  const int n = static_cast<int>(m_ImageFiles.size());
  const int v = static_cast<int>(r.aux);
  for (int k = 0; k < n; ++k) {
    if (ToLowerAscii(m_ImageFiles[static_cast<size_t>(k)]) != label) continue;
    r.value = k;
    if (k < m_nImageScroll || k >= m_nImageScroll + v) m_nImageScroll = k - v / 2;
    m_nImageScroll = std::min(m_nImageScroll, n - v);
    m_nImageScroll = std::max(m_nImageScroll, 0);
    return;
  }
}

}  // namespace wyl::engine
