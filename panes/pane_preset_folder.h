// The preset library that the finishing panes share: each pane keeps named
// presets as a data file and a thumbnail side by side in its folder of the
// stock-versus-user overlay. This is the windowless part of the scheme: the
// listing in grid order with the displayed names and the default position,
// where a preset's files and thumbnail are found, the overwrite test and the
// deletion of user copies. The panes' grids and dialogs build on it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "files/user_diff_data.h"

namespace wyl {

// One pane's row of the scheme.
struct PanePresetKind {
  const char* subFolder;
  const char* dataExtension;       // without dot
  const char* thumbnailExtension;  // with dot
  const char* sampleImage;         // in the stock folder
  const char* maskImage;           // in the stock folder; "" when the pane has none
  // The overwrite question comes when any copy exists (else only a user file).
  bool askWhenStockExists;
};

inline constexpr PanePresetKind kLightsPresets{"lights", "mat", ".jpg", "_default_.ppg", "_defaultmask_.ppg", false};
inline constexpr PanePresetKind kCanvasPresets{"canvas", "prs", ".ppg", "_default_.ppg", "_defaultmask_.ppg", true};
inline constexpr PanePresetKind kLayersPresets{"Layers", "lyr", ".ppg", "_default_.ppg", "", true};
inline constexpr PanePresetKind kOutlinePresets{"outline", "prs", ".ppg", "_default_.png", "", true};

struct PanePresetListing {
  std::vector<std::string> fileNames;     // grid position i is file i
  std::vector<std::string> displayNames;  // file title, first letter upper case
  size_t defaultPosition = 0;             // the preset shown as "Default", else 0
};

// A pane's preset folders. Like the panes, build one whenever the files are
// needed; it keeps nothing between operations.
class DocumentHost;

class PanePresetFolder {
 public:
  explicit PanePresetFolder(const PanePresetKind& kind);

  // Data files of both folders, each once, hidden stock presets left out, sorted.
  PanePresetListing List();
  // The data file (user copy first), "" when neither exists.
  std::string ResolvePreset(const std::string& fileName);
  // The preset's thumbnail (user copy first), else the stock sample picture.
  std::string ThumbnailPath(const std::string& fileName);
  std::string SamplePath() const;
  std::string MaskPath() const;  // "" when the pane has no mask
  std::string UserDataPath(const std::string& name);       // name + "." + data extension
  std::string UserThumbnailPath(const std::string& name);  // name + thumbnail extension
  // Whether saving under `name` asks before overwriting.
  bool SaveNeedsQuestion(const std::string& name);
  // Deletes the user copies of the thumbnail and the data file; stock files
  // are never touched and no marker is written.
  void DeleteUserCopies(const std::string& fileName);
  // Deletes the user copies after the host's Yes to `question`; a preset of
  // which the user has no copy is refused with `notOwnText`. True when deleted.
  bool AskAndDeleteUserCopies(DocumentHost& host, const std::string& fileName, const std::string& notOwnText,
                              const std::string& question);

  // The file title: the name after its last separator, without extension.
  static std::string PresetTitle(const std::string& path);

  CUserDiffData& Overlay() { return m_overlay; }

 private:
  std::string ThumbnailName(const std::string& fileName) const;

  PanePresetKind m_kind;
  CUserDiffData m_overlay;
};

}  // namespace wyl
