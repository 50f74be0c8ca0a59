// The "Check for Update" command's logic: fetch the short version text of the
// maker's site, compare it with the program's own version and say what to
// show. The fetch blocks its thread (up to its time limits), so the command
// runs it on a worker thread while the window stays alive.
#pragma once

#include <string>
#include <string_view>

namespace wyl::help {

inline constexpr const char* kProgramVersion = "9.0.0";

// Negative, 0 or positive as version a is lower than, equal to or higher than b.
int CompareVersions(std::string_view a, std::string_view b);

struct LatestVersion {
  std::string version;
  std::string page;  // the download page
};

// Reads a version text (line 1 the version, line 2 an optional download
// page). False when line 1 is not a version: it must start with a digit and
// hold only letters, digits, '.', '+' and '-', at most 32 of them.
bool ParseVersionText(std::string_view body, const std::string& default_page, LatestVersion* out);

struct UpdateCheckSettings {
  std::string version_text_url;
  std::string default_download_page;
  int timeout_ms = 6000;  // connect, and no progress for this long
};

// Fetches and parses the version text; false on every network failure, a
// status that is not 2xx, an empty body or a malformed version line.
bool FetchLatestVersion(const UpdateCheckSettings& s, LatestVersion* out);

enum class UpdateStatus { kNewer, kUpToDate, kCouldNotCheck };
// "newer", "up to date", "could not check".
const char* UpdateStatusName(UpdateStatus s);

struct UpdateCheckResult {
  UpdateStatus status = UpdateStatus::kCouldNotCheck;
  std::string message;   // the message box text
  std::string open_url;  // the download page to open (newer only)
};

UpdateCheckResult CheckForUpdate(const UpdateCheckSettings& s, std::string_view own_version = kProgramVersion);

}  // namespace wyl::help
