// The auto-backup at the end of a run: a state file and a JPEG of the
// painting, numbered through the "Backup" section of the settings store.
// Once the next number passes "Maxnum" every backup deletes the oldest, so the
// newest "Maxnum" - 1 are kept (at least the one just made).
#include <algorithm>
#include <system_error>

#include "document/settings/state_fields.h"
#include "document/wyl_doc.h"
#include "platform/core/profile.h"

namespace wyl {

namespace {
constexpr const char* kSection = "Backup";
// Deletions of one backup are bounded, so a damaged counter cannot keep the
// worker deleting for long.
constexpr int kMaxDeletionsAtOnce = 1000;
}  // namespace

bool CPaintingRun::MakeAutoBackup() {
  Profile& p = m_doc.DocProfile();
  const std::string folder = p.GetProfileString(kSection, "Folder", "");
  if (folder.empty()) return true;
  // The stored path's last four characters (its extension) are dropped.
  const std::string base = folder.size() > 4 ? folder.substr(0, folder.size() - 4) : std::string();
  if (base.empty()) return true;
  // The status lines say what the worker does meanwhile and come back after.
  struct StatusWhileBackingUp {
    explicit StatusWhileBackingUp(CWYLDoc& d) : doc(d), line1(d.GetStatusLine1()), line2(d.GetStatusLine2()) {
      doc.PaintRun().ProcessStatus("Making", "Backup");
    }
    ~StatusWhileBackingUp() { doc.PaintRun().ProcessStatus(line1, line2); }
    CWYLDoc& doc;
    const std::string line1, line2;
  } status(m_doc);
  const int n = std::max(1, p.GetProfileInt(kSection, "CurNum", 1));
  const int maxNum = std::max(1, p.GetProfileInt(kSection, "Maxnum", 100));
  const std::string stem = base + std::to_string(n);
  std::string error;
  // The settings as the run used them; the panes are not asked from here.
  if (!WriteStateRecord(m_doc.App(), stem + ".wyl", &error)) {
    ReportWorker(kWorkerMessageText, 0,
                 "Backup Error\nThe backup could not be written to " + stem + ".wyl" +
                     (error.empty() ? std::string() : "\n" + error));
    return false;
  }
  bool ok = true;
  if (m_doc.m_output.HasImage()) {
    CISImageEx picture;
    if (picture.Copy(m_doc.m_output) != 0) throw std::bad_alloc();
    picture.m_nJPGQuality = 95;
    if (!CWYLDoc::SaveImageFileAtomically(picture, stem + ".jpg")) {
      ReportWorker(kWorkerMessageText, 0, "Backup Error\nThe backup picture could not be written to " + stem + ".jpg");
      ok = false;
    }
  }
  const int next = n + 1;
  if (!p.WriteProfileInt(kSection, "CurNum", next)) ok = false;
  // Numbers first .. next - 1 are on disc; keep the newest maxNum - 1 of them.
  const int keep = std::max(1, maxNum - 1);
  int first = std::clamp(p.GetProfileInt(kSection, "FirstNum", 1), 1, next - 1);
  if (next - first > keep) {
    const int newFirst = next - keep;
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
