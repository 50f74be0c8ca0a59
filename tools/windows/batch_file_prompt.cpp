#include "tools/windows/batch_file_prompt.h"

#include <string>

#include "platform/gui/file_dialog.h"

namespace wyl {

std::optional<std::filesystem::path> AskBatchFile(Window* owner, Profile& profile, int type, bool open) {
  const std::string n = std::to_string(type);
  const std::string ext = ".bt" + n, key = "BatchIOp" + n;
  const std::string filter = open ? "Batch Type " + n + "|*" + ext + "||" : "Batch Type " + n + " (*" + ext + ")|*" + ext + "||";
  FileDialog fd(open, ext, {}, open ? FileDialog::kFileMustExist : FileDialog::kOverwritePrompt, filter, owner);
  fd.SetTitle(open ? "Load Batch File" : "Save Batch File");
  fd.SetInitialFolder(profile.GetProfileString("Settings", key, ""));
  if (fd.DoModal() != IDOK) return std::nullopt;
  profile.WriteProfileString("Settings", key, fd.GetPathName().parent_path().string());
  return fd.GetPathName();
}

}  // namespace wyl
