#include "app/overlay_confirm.h"

#include <filesystem>
#include <system_error>

#include "files/path_functions.h"
#include "files/user_diff_data.h"

namespace wyl {

namespace {
constexpr unsigned kYesNo = 0x4, kOk = 0x0;
constexpr int kNo = 7;
}  // namespace

int ConfirmDeleteOrReset(CUserDiffData& data, const std::string& nameOrPath, bool skipOrigin, const ConfirmBox& box) {
  const std::string shown =
      files::CapitalizeFirstLetter(files::RemoveFileExtension(files::GetFileNameFromPath(nameOrPath)));
  if (skipOrigin) return box("Confirm Delete\nDo you want to delete '" + shown + "' ?", kYesNo);
  switch (data.GetFileOrigin(nameOrPath)) {
    case CUserDiffData::kUserOnly:
      return box("Confirm Delete\nDo you want to delete the User file: '" + shown + "' ?", kYesNo);
    case CUserDiffData::kUserOverridesStock:
      return box("Confirm Revert to Factory\nDo you want to revert the file: '" + shown +
                     "' to original factory settings?",
                 kYesNo);
    case CUserDiffData::kStockOnly:
      box("Factory File\n'" + shown +
              "' is a Factory installed file.\nFactory files cannot be removed but they can be changed "
              "(overwritten) with user modified data.",
          kOk);
      return kNo;
    default:
      return kNo;
  }
}

bool RemoveUserOverrides(CUserDiffData& data, std::vector<std::string>* failed) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(fs::path(data.GetStockDir()), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (!it->is_directory(e2)) names.push_back(it->path().filename().string());
  }
  bool ok = true;
  for (const std::string& name : names) {
    const fs::path user = data.GetUserFilePath(name);
    std::error_code e3;
    // A user folder of the same name is not a copy of the file: left alone.
    if (!fs::is_regular_file(fs::symlink_status(user, e3)) && !fs::is_symlink(fs::symlink_status(user, e3))) continue;
    if (!fs::remove(user, e3)) {
      ok = false;
      if (failed) failed->push_back(user.string() + ": " + e3.message());
    }
  }
  return ok;
}

}  // namespace wyl
