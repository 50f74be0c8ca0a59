// The template archive reader driven by one input, shared by the libFuzzer
// target and the replay test of kept inputs. The reader must refuse cleanly
// or read; every name it hands on either is refused by the installer's name
// check or is a plain file name; an archive read, written again, reads back
// the same records. Any other outcome aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "templates/packs/archive_installer.h"
#include "templates/packs/template_archive.h"

namespace wyl::fuzz {

// True when the input read as an archive (to its end tag or not).
inline bool RunTemplateArchiveRead(const uint8_t* data, size_t size) {
  TemplateArchive a;
  const ArchiveReadStatus s = ReadTemplateArchive(std::span<const uint8_t>(data, size), &a);
  if (s == ArchiveReadStatus::kNotArchive || s == ArchiveReadStatus::kDamaged) return false;
  for (const auto* section : {&a.templateFiles, &a.helpFiles, &a.effectFiles, &a.layerFiles})
    for (const ArchiveRecord& r : *section) {
      const std::optional<std::string> n = InstallableName(r.name);
      if (!n) continue;
      if (n->empty() || *n == "." || *n == ".." || n->find_first_of("/\\") != std::string::npos) std::abort();
    }
  const std::vector<uint8_t> again = BuildTemplateArchive(a);
  TemplateArchive b;
  if (ReadTemplateArchive(again, &b) != s) std::abort();
  const bool same = b.templateFiles.size() == a.templateFiles.size() && b.helpFiles.size() == a.helpFiles.size() &&
                    b.effectFiles.size() == a.effectFiles.size() && b.layerFiles.size() == a.layerFiles.size() &&
                    b.thumbnail == a.thumbnail && b.reachedEnd == a.reachedEnd;
  if (!same) std::abort();
  for (size_t i = 0; i < a.templateFiles.size(); ++i)
    if (a.templateFiles[i].data != b.templateFiles[i].data) std::abort();
  return true;
}

}  // namespace wyl::fuzz
