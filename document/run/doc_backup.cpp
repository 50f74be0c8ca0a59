// The auto-backup at the end of a run: a state file and a JPEG of the
// painting, numbered through the "Backup" section of the settings store. The
// newest "Maxnum" backups are kept; older ones are deleted as new ones come.
#include <algorithm>
#include <system_error>

#include "document/state_fields.h"
#include "document/wyl_doc.h"
#include "platform/core/profile.h"

namespace wyl {

namespace {
constexpr const char* kSection = "Backup";
// Deletions of one backup are bounded, so a damaged counter cannot keep the
// worker deleting for long.
constexpr int kMaxDeletionsAtOnce = 1000;
}  // namespace

bool CWYLDoc::MakeAutoBackup() {
  Profile& p = DocProfile();
  const std::string folder = p.GetProfileString(kSection, "Folder", "");
  if (folder.empty()) return true;
  // The stored path's last four characters (its extension) are dropped.
  const std::string base = folder.size() > 4 ? folder.substr(0, folder.size() - 4) : std::string();
  if (base.empty()) return true;
  const int n = std::max(1, p.GetProfileInt(kSection, "CurNum", 1));
  const int maxNum = std::max(1, p.GetProfileInt(kSection, "Maxnum", 100));
  const std::string stem = base + std::to_string(n);
  std::string error;
  // The settings as the run used them; the panes are not asked from here.
  if (!WriteStateRecord(App(), stem + ".wyl", &error)) {
    ReportWorker(kWorkerMessageText, 0,
                 "Backup Error\nThe backup could not be written to " + stem + ".wyl" +
                     (error.empty() ? std::string() : "\n" + error));
    return false;
  }
  bool ok = true;
  if (m_output.HasImage()) {
    CISImageEx picture;
    if (picture.Copy(m_output) != 0) throw std::bad_alloc();
    picture.m_nJPGQuality = 95;
    if (!SaveImageFileAtomically(picture, stem + ".jpg", &error)) {
      ReportWorker(kWorkerMessageText, 0, "Backup Error\nThe backup picture could not be written to " + stem + ".jpg");
      ok = false;
    }
  }
  const int next = n + 1;
  if (!p.WriteProfileInt(kSection, "CurNum", next)) ok = false;
  // Keep the newest maxNum: numbers first .. next - 1 are on disc.
  int first = std::clamp(p.GetProfileInt(kSection, "FirstNum", 1), 1, next - 1);
  if (next - first > maxNum) {
    const int newFirst = next - maxNum;
    std::error_code ec;
    for (int f = std::max(first, newFirst - kMaxDeletionsAtOnce); f < newFirst; ++f) {
      std::filesystem::remove(base + std::to_string(f) + ".wyl", ec);
      std::filesystem::remove(base + std::to_string(f) + ".jpg", ec);
    }
    first = newFirst;
    p.WriteProfileInt(kSection, "FirstNum", first);
  }
  return ok;
}

}  // namespace wyl
