// The final output pane's values: the auto-incremented quick-save name, the
// DPI entry, the enable rule of its buttons and the hand-off to the external
// image enhancer (found through settings, started with an argument vector).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wyl {

class Profile;

namespace final_id {
constexpr int kFolder = 1001, kNextName = 1009, kDpi = 1011, kChooseFolder = 1044, kQuickSave = 1299,
              kSaveAs = 1300, kSaveHalf = 1301, kSaveDouble = 1302, kBake = 1303, kSaveVideo = 1304,
              kEnhance = 1305;
}  // namespace final_id

struct QuickSaveName {
  std::string folder;          // ends with '/' once set
  std::string nextName;        // name and extension
  std::string lastBase;
  std::filesystem::path nextPath;  // empty until a name was formed in a folder

  // A base name arrived (empty: the last one again): the next free
  // "<base>.jpg", else "<base>_00001.jpg", "<base>_00002.jpg" ...
  void SetBaseName(std::string base, const std::function<bool(const std::filesystem::path&)>& exists = {});
  // A folder was chosen: stored with its trailing separator; the name is formed again.
  void SetFolder(std::string folder, const std::function<bool(const std::filesystem::path&)>& exists = {});
};

// DPI text: a value of 61..1199 is accepted (leading digits; none counts as 0).
bool AcceptDpiText(std::string_view text, int* dpi);

// The save buttons: all of them while idle with an output; Quick Save and
// the name also while paused.
struct FinalButtonsState {
  bool enabled = false;   // save buttons, DPI, enhancer
  bool quickSave = false; // Quick Save and the name edit
};
FinalButtonsState FinalButtons(bool idle, bool hasDocument, bool hasOutput, bool paused);

// Where the external enhancer is and how it is reached; settings of the
// installation, kept in section "Enhancer" of the profile.
struct EnhancerSetup {
  std::filesystem::path installFolder;  // "Path"; empty: not installed
  std::string programName = "wylvora-enhance";  // "Program": the executable in that folder
  std::string exchangeFolderName = "Wylvora Enhance";  // "Exchange": its folder under the documents
  std::string webPage;                   // "Web": where to get it (may be empty)
  static EnhancerSetup Read(const Profile& profile);
  // The executable, when the folder holds it as a regular file; else empty.
  // A program name with a folder part in it is refused.
  std::filesystem::path FindProgram() const;
};

// The argument vector that starts the enhancer on the exchange file named
// `name`: the program, "-u" and the name as one argument of its own (a name
// that would read as an option gets a leading "_").
std::vector<std::string> EnhancerArguments(const std::filesystem::path& program, std::string name);

// The painting's hand-off name: spaces become "_".
std::string EnhancerName(std::string proposed);

}  // namespace wyl
