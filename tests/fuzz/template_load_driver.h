// A whole template read from one input, shared by the libFuzzer target and
// the replay test of kept inputs. The input is a set of files: after one
// byte of options (bit 0: an HD template) come records of one byte naming
// the file, two bytes of length (little-endian) and the bytes. The files are
// written into a folder of their own as one template with its companions
// and variations, and read with CStyleTemplate::Load. A load must refuse
// cleanly or succeed; a loaded template, saved, must load again and save to
// the same files. Any other outcome aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/core/files_util.h"
#include "templates/style_template.h"
#include "templates/template_files.h"

namespace wyl::fuzz {

// The files a record may name, by its first byte (modulo the count).
inline std::vector<std::filesystem::path> TemplateLoadSlots(const std::filesystem::path& container) {
  const TemplateFileSet f = TemplateFilesFor(container);
  const std::filesystem::path stem = container.parent_path() / container.stem();
  return {f.container,        f.paletteList,     f.meta,           f.paletteRecord,
          f.styleRecord,      f.graph,           f.angles,         f.thumbnail,
          f.preview,          VariationLayerPart(stem, "000"), VariationOutlinePart(stem, "000"),
          VariationPath(container, 1), std::filesystem::path(VariationPath(container, 1).string() + ".grf"),
          VariationPath(container, 2)};
}

// Frames files for the driver (the replay test builds its well-formed
// inputs with it): each file's slot is looked up by its path.
inline std::vector<uint8_t> FrameTemplateFiles(bool hd, const std::filesystem::path& container,
                                               const std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>>& files) {
  std::vector<uint8_t> out{uint8_t(hd ? 1 : 0)};
  const auto slots = TemplateLoadSlots(container);
  for (const auto& [path, bytes] : files) {
    for (size_t k = 0; k < slots.size(); ++k) {
      if (slots[k] != path || bytes.size() > 0xFFFF) continue;
      out.push_back(uint8_t(k));
      out.push_back(uint8_t(bytes.size() & 0xFF));
      out.push_back(uint8_t(bytes.size() >> 8));
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
  }
  return out;
}

inline void CheckLoad(bool ok) {
  if (!ok) std::abort();
}

// A folder of this process's own below the system's temporary folder.
inline std::filesystem::path FreshFolder(const char* name) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("wyl-fuzz-" + std::to_string(::getpid()) + "-" + name);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir;
}

// Returns whether the template loaded (for the replay test).
inline bool RunWholeTemplateLoad(const uint8_t* data, size_t size) {
  if (size == 0) return false;
  const bool hd = (data[0] & 1) != 0;
  const std::string name = hd ? "t.hdzef" : "t.zef";
  const std::filesystem::path first = FreshFolder("a") / name;
  const auto slots = TemplateLoadSlots(first);
  for (size_t at = 1; at + 3 <= size;) {
    const size_t slot = data[at] % slots.size();
    const size_t len = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
    at += 3;
    const size_t take = std::min(len, size - at);
    CheckLoad(AtomicSave(slots[slot], std::string(reinterpret_cast<const char*>(data + at), take)));
    at += take;
  }
  CStyleTemplate t;
  std::string error;
  if (!t.Load(first, &error)) {
    CheckLoad(!error.empty());  // a refusal says why
    return false;
  }
  // Saved and loaded again, it saves to the same files. The objects preview
  // is drawn from the maps, never read back: leaving it out keeps runs fast.
  t.m_bWritePreview = false;
  const std::filesystem::path second = FreshFolder("b") / name;
  std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>> once, twice;
  if (!t.BuildFiles(second, &once, &error)) return true;  // a template the writer refuses (no maps)
  for (const auto& [path, bytes] : once)
    CheckLoad(AtomicSave(path, std::string(bytes.begin(), bytes.end())));
  CStyleTemplate u;
  CheckLoad(u.Load(second, &error));
  CheckLoad(u.BuildFiles(second, &twice, &error));
  CheckLoad(once == twice);
  return true;
}

}  // namespace wyl::fuzz
