#include "templates/packs/archive_installer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <system_error>

#include "files/user_diff_data.h"
#include "platform/core/files_util.h"
#include "platform/core/text.h"
#include "templates/packs/template_archive.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemplateWriteError =
    "Error\nCannot install template.\nDo you have permission to write to the Files Directory?\n(For Vista/W7 you "
    "need to set the WYL to 'Run as Administrator')";
constexpr const char* kHelpWriteError =
    "Error\nCannot install template.\nDo you have permission to write to the Program Files Directory?\n(For "
    "Vista/W7 you need to set the WYL to 'Run as Administrator')";

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && ToLowerAscii(s.substr(0, prefix.size())) == ToLowerAscii(prefix);
}

// One file to install.
struct Item {
  fs::path target;
  const std::vector<uint8_t>* data = nullptr;
  bool helpSection = false;
};

// A present entry, whatever it is (a dangling link counts).
bool Present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The target in `folder` for `name`: an existing entry whose name differs
// only in case is the one replaced (the overlay finds names in any case).
fs::path TargetIn(const fs::path& folder, const std::string& name) {
  const fs::path exact = folder / name;
  if (Present(exact)) return exact;
  const fs::path other = FindFileNoCase(folder, name);
  return other.empty() ? exact : other;
}

// A folder of the install below the user's WYL folder, for the staged files.
fs::path MakeStagingFolder(const fs::path& wylRoot) {
  static std::atomic<int> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path p = wylRoot / (".wpk-install-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    if (fs::create_directories(wylRoot, ec), fs::create_directory(p, ec)) return p;
    if (ec) return {};
  }
  return {};
}

// Creates `folder` and the folders above it up to `root`, recording the ones made.
bool CreateTracked(const fs::path& folder, std::vector<fs::path>& made) {
  std::vector<fs::path> missing;
  for (fs::path p = folder; !p.empty() && !Present(p); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    std::error_code ec;
    if (!fs::create_directory(*it, ec) || ec) return false;
    made.push_back(*it);
  }
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

}  // namespace

std::optional<std::string> InstallableName(const std::string& stored, std::string* why) {
  auto refuse = [&](const char* reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (stored.empty()) return refuse("an empty name");
  if (stored.size() > 1024) return refuse("a name too long");
  for (unsigned char c : stored)
    if (c < 0x20 || c == 0x7F) return refuse("a control character in the name");
  std::string name = stored;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name[0] == '/') return refuse("an absolute path");
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    return refuse("an absolute path");
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return refuse("a \"..\" in the name");
    start = end + 1;
  }
  const std::string last = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
  if (last.empty() || last == ".") return refuse("no file name");
  if (last.size() > 255) return refuse("a name too long");
  return last;
}

std::string CleanInstallSubFolder(const std::string& typed) {
  std::string s = typed;
  for (char& c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) c = '_';
  }
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  s = s.substr(b, s.find_last_not_of(' ') - b + 1);
  if (s.find_first_not_of('.') == std::string::npos) std::replace(s.begin(), s.end(), '.', '_');
  if (s.size() > 255) s.resize(255);
  return s;
}

bool PrepareInstallSubFolder(std::string& subFolder) {
  if (subFolder.empty()) return true;
  for (char& c : subFolder)
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) c = '_';
  // Names the folder cannot take here: only dots (the folder itself or the
  // one above), control characters, a name too long.
  const bool dots = subFolder.find_first_not_of('.') == std::string::npos;
  const bool control = std::any_of(subFolder.begin(), subFolder.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  // Names other systems refuse are refused here too, so a pack's folder
  // travels: a trailing dot or space, a reserved device name.
  std::string stem = ToLowerAscii(subFolder.substr(0, subFolder.find('.')));
  const bool device = stem == "con" || stem == "prn" || stem == "aux" || stem == "nul" ||
                      (stem.size() == 4 && (stem.rfind("com", 0) == 0 || stem.rfind("lpt", 0) == 0) &&
                       stem[3] >= '1' && stem[3] <= '9');
  if (dots || control || device || subFolder.back() == '.' || subFolder.size() > 255 ||
      subFolder != CleanInstallSubFolder(subFolder))
    return false;
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  const fs::path root = overlay.GetUserDir();
  const fs::path folder = root / subFolder;
  std::error_code ec;
  if (fs::is_symlink(folder, ec)) return false;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec) && !fs::is_symlink(folder, ec);
}

std::string ArchiveDisplayName(const fs::path& archive) {
  std::string n = ArchiveFileNameOf(archive.string());
  n = n.size() > 4 ? n.substr(0, n.size() - 4) : std::string();
  if (!n.empty()) n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
  return n;
}

InstallOutcome InstallTemplateArchive(const fs::path& path, const InstallPrompts& prompts) {
  InstallOutcome o;
  auto tell = [&](const std::string& m) {
    o.message = m;
    if (prompts.tell) prompts.tell(m);
  };
  auto ask = [&](const std::string& q) { return prompts.askYesNo && prompts.askYesNo(q); };

  // 1-2. The file.
  fs::path file = path;
  if (file.empty()) {
    if (!prompts.chooseArchive) return o;
    const std::optional<fs::path> chosen = prompts.chooseArchive();
    if (!chosen || chosen->empty()) return o;
    file = *chosen;
  }
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  if (!ec && size > kMaxTemplateArchiveBytes) {
    tell("Error\nThe template archive is too large to be installed:\n" + file.string());
    return o;
  }
  std::vector<uint8_t> bytes;
  if (ec || !ReadWholeFile(file, &bytes)) {
    tell("Error\nCannot open file (Permissions?):\n" + file.string());
    return o;
  }

  // 3. The whole archive, read and checked before anything is shown or written.
  TemplateArchive a;
  std::string error;
  const ArchiveReadStatus status = ReadTemplateArchive(bytes, &a, &error);
  if (status == ArchiveReadStatus::kNotArchive || status == ArchiveReadStatus::kDamaged) {
    tell(error);
    return o;
  }
  struct Named {
    std::string name;
    bool preview = false;
  };
  std::vector<std::vector<Named>> names(4);
  const std::vector<ArchiveRecord>* sections[4] = {&a.templateFiles, &a.helpFiles, &a.effectFiles, &a.layerFiles};
  for (int s = 0; s < 4; ++s) {
    for (const ArchiveRecord& r : *sections[s]) {
      std::string why;
      // A preview's name is checked without its "PREV+" (which names no folder).
      const bool preview = s == 0 && r.name.rfind(kArchivePreviewPrefix, 0) == 0;
      std::optional<std::string> n = InstallableName(preview ? r.name.substr(5) : r.name, &why);
      Named named;
      if (n) {
        named.name = *n;
        named.preview = preview;
      }
      if (!n) {
        tell("Error\nThe template archive holds a file that cannot be installed:\n'" + r.name + "' (" + why +
             ").\nNothing was installed.");
        return o;
      }
      names[s].push_back(std::move(named));
    }
  }

  // 4-6. The install dialog.
  InstallOffer& offer = o.offer;
  offer.templateName = ArchiveDisplayName(file);
  offer.info = a.info;
  offer.copyright = a.copyright;
  offer.legal = a.legal;
  offer.thumbnail = a.thumbnail;
  offer.proposedSubFolder = ProposedSubFolderOf(a.header);
  std::string typed = offer.proposedSubFolder;
  if (!prompts.confirm || !prompts.confirm(offer, &typed)) return o;

  // 7. The folders (made only when the files move into place).
  const std::string sub = CleanInstallSubFolder(typed);
  o.subFolder = sub;
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  const fs::path wylRoot = fs::path(overlay.GetMyDocumentsFolder()) / kUserDiffProduct;
  InstallFolders folders;
  folders.templates = wylRoot / "objectpacks";
  if (!sub.empty()) {
    folders.templates /= sub;
    if (fs::is_symlink(folders.templates, ec)) {
      tell("Error\nCannot install template.\nThe template sub-folder '" + sub +
           "' is a link; nothing was installed.");
      return o;
    }
  }
  folders.previews = wylRoot / "Preview";
  folders.layers = wylRoot / "Layers";
  folders.effects = wylRoot / "Vortrel";
  const std::string previewPrefix = sub.empty() ? std::string() : sub + "_";

  // 8-11. The plan: targets, and every question asked before anything is written.
  std::vector<Item> plan;
  std::map<std::string, size_t> byTarget;  // lower-case target -> plan index
  auto add = [&](const fs::path& target, const std::vector<uint8_t>& data, bool help) {
    const std::string key = ToLowerAscii(target.string());
    auto it = byTarget.find(key);
    if (it != byTarget.end()) {
      plan[it->second].data = &data;  // a later record of the same name wins
      return;
    }
    byTarget[key] = plan.size();
    plan.push_back({target, &data, help});
  };
  const std::string family =
      a.templateFiles.empty() ? std::string() : fs::path(names[0].front().name).stem().string();
  auto ownCompanion = [&](const std::string& name) {
    return !family.empty() && (StartsWithNoCase(name, family + ".") || StartsWithNoCase(name, family + "_"));
  };
  for (size_t i = 0; i < a.templateFiles.size(); ++i) {
    const Named& n = names[0][i];
    const fs::path target = n.preview ? TargetIn(folders.previews, previewPrefix + n.name) : TargetIn(folders.templates, n.name);
    if (i == 0 && Present(target)) {
      if (!ask("File Exist\nThe file '" + n.name + "' already exist.\nContinue Overwriting the template?")) return o;
    } else if (!n.preview && !ownCompanion(n.name) && Present(target) && !byTarget.count(ToLowerAscii(target.string()))) {
      // Another template's file of the user's: never replaced without asking.
      if (!ask("File Exist\nThe file '" + n.name + "' already exist.\nOverwrite?")) {
        ++o.skipped;
        continue;
      }
    }
    add(target, a.templateFiles[i].data, false);
  }
  for (size_t i = 0; i < a.helpFiles.size(); ++i) {
    const std::string& name = names[1][i].name;
    const fs::path target = TargetIn(folders.templates, name);
    if (!ownCompanion(name) && Present(target) && !byTarget.count(ToLowerAscii(target.string()))) {
      if (!ask("File Exist\nThe file '" + name + "' already exist.\nOverwrite?")) {
        ++o.skipped;
        continue;
      }
    }
    add(target, a.helpFiles[i].data, true);
  }
  for (size_t i = 0; i < a.effectFiles.size(); ++i) {
    const std::string& name = names[2][i].name;
    const fs::path target = TargetIn(folders.effects, name);
    if (Present(target) && !byTarget.count(ToLowerAscii(target.string())) &&
        !ask("VEVEV exist\nYou already have VEVEV with the same name: " + name + "\n\nOverwrite?")) {
      ++o.skipped;
      continue;
    }
    add(target, a.effectFiles[i].data, true);
  }
  for (size_t i = 0; i < a.layerFiles.size(); ++i) {
    const std::string& name = names[3][i].name;
    const fs::path target = TargetIn(folders.layers, name);
    if (Present(target) && !byTarget.count(ToLowerAscii(target.string())) &&
        !ask("Layers File exist\nYou already have Layers file with the same name: " + name + "\n\nOverwrite?")) {
      ++o.skipped;
      continue;
    }
    add(target, a.layerFiles[i].data, true);
  }

  // Staging: every file written beside the user's folders first.
  const fs::path staging = MakeStagingFolder(wylRoot);
  if (staging.empty()) {
    tell(kTemplateWriteError);
    return o;
  }
  std::vector<fs::path> staged;
  for (size_t k = 0; k < plan.size(); ++k) {
    const fs::path s = staging / std::to_string(k);
    if (!WriteWholeFile(s, std::span<const uint8_t>(*plan[k].data))) {
      DeleteFolderRecursive(staging);
      tell(plan[k].helpSection ? kHelpWriteError : kTemplateWriteError);
      return o;
    }
    staged.push_back(s);
  }

  // Into place: a replaced file is kept in the staging folder until every
  // file has moved, so that a failure part-way puts everything back.
  std::vector<fs::path> made;
  struct Done {
    size_t index;
    fs::path backup;  // empty: the target was new
  };
  std::vector<Done> done;
  auto rollBack = [&] {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      std::error_code e;
      fs::remove(plan[it->index].target, e);
      if (!it->backup.empty()) fs::rename(it->backup, plan[it->index].target, e);
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      std::error_code e;
      fs::remove(*it, e);  // only when empty
    }
    DeleteFolderRecursive(staging);
  };
  bool ok = true;
  for (size_t k = 0; k < plan.size() && ok; ++k) {
    const fs::path folder = plan[k].target.parent_path();
    if (!CreateTracked(folder, made) || fs::is_symlink(folder, ec)) {
      ok = false;
      break;
    }
    Done d{k, {}};
    if (Present(plan[k].target)) {
      d.backup = staging / ("old-" + std::to_string(k));
      fs::rename(plan[k].target, d.backup, ec);
      if (ec) {
        ok = false;
        break;
      }
    }
    fs::rename(staged[k], plan[k].target, ec);
    if (ec) {
      if (!d.backup.empty()) fs::rename(d.backup, plan[k].target, ec);
      ok = false;
      break;
    }
    done.push_back(d);
  }
  if (!ok) {
    rollBack();
    tell(kTemplateWriteError);
    return o;
  }
  for (const Item& item : plan) o.written.push_back(item.target);
  DeleteFolderRecursive(staging);

  // 12-13. The report.
  if (!a.reachedEnd) {
    tell(kNoEndTagMessage);
    return o;
  }
  const std::string skipped = o.skipped > 0 ? "\nSkipped: " + std::to_string(o.skipped) + " files" : std::string();
  const std::string n = ArchiveFileNameOf(file.string());
  if (sub.empty())
    tell("Archive installed\nThe template '" + n + "' was installed OK." + skipped);
  else
    tell("Archive installed\n'" + n + "' was installed. (Folders will be grouped on the top of Presets)" + skipped);
  o.result = 1;
  return o;
}

}  // namespace wyl
