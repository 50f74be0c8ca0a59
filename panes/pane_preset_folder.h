// The preset library that the finishing panes share: each pane keeps named
// presets as a data file and a thumbnail side by side in its folder of the
// stock-versus-user overlay. This is the windowless part of the scheme: the
// listing in grid order with the displayed names and the default position,
// where a preset's files and thumbnail are found, the overwrite test and the
// deletion of user copies. The panes' grids and dialogs build on it.
#pragma once

#include <cstddef>
#include <functional>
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
  // The name proposed for a first save, and the overwrite question's words
  // (the name and "' ?" follow).
  const char* firstName = "new preset";
  const char* overwriteQuestion = "Style already Exist\nDo you want to overwrite the existing style: '";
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

// What deleting a preset asks first, by where its files live: a question
// (Yes deletes), a notice that nothing can be deleted, or nothing at all.
struct PanePresetDeleteQuestion {
  std::string text;
  bool yesNo = false;  // false with a text: a notice only
};

class CISImageEx;

// A pane's preset folders. Like the panes, build one whenever the files are
// needed; it keeps nothing between operations.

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
  // The question asked before saving over `name`.
  std::string OverwriteQuestion(const std::string& name) const;
  // The question (or notice) before deleting the preset file `fileName`.
  PanePresetDeleteQuestion DeleteQuestion(const std::string& fileName);
  // Deletes the user copies of the thumbnail and the data file; stock files
  // are never touched and no marker is written.
  void DeleteUserCopies(const std::string& fileName);

  // The stock sample picture as 24-bit RGB and its mask at the sample's size
  // (black where the pane has no mask or it does not read). False when the
  // sample does not read.
  bool LoadSampleAndMask(CISImageEx& sample, CISImageEx& mask) const;
  // Writes `picture` as JPEG (whatever the extension says) to the user
  // thumbnail of `name`, through a temporary file beside it.
  bool WriteThumbnail(const std::string& name, const CISImageEx& picture);

  // The file title: the name after its last separator, without extension.
  static std::string PresetTitle(const std::string& path);
  // A preset name that stays inside the preset folder: not empty, no path
  // separator or drive colon, not hidden (leading dot), no control character.
  static bool IsUsableName(const std::string& name);
  // The position of the file whose name equals the file name part of
  // `selectName`, ignoring case; 0 when none does.
  static size_t PositionOf(const std::vector<std::string>& fileNames, const std::string& selectName);

  CUserDiffData& Overlay() { return m_overlay; }

 private:
  std::string ThumbnailName(const std::string& fileName) const;

  PanePresetKind m_kind;
  CUserDiffData m_overlay;
};

// The painting run's loads of a pane's settings: a preset by name, or a file
// of the template's own. They come on the worker while the pane's controls
// are disabled, read the settings at once and leave the paths that the
// pane's next activation (and its window's next creation) shows.
struct PanePresetRunLoad {
  using Read = std::function<bool(const std::string& path)>;
  std::string loadedPreset, loadedFile;      // waiting for the next activation
  std::string selectedPreset, selectedFile;  // to select when the window is made again

  // The preset `name` resolved in `kind`'s folders and read; an empty or
  // missing name, or one that does not read, gives 0. `forgetSelection`
  // clears the selected paths first.
  int ByName(const PanePresetKind& kind, const std::string& name, bool forgetSelection, const Read& read);
  // The file at `path`, read; a missing one gives 0.
  int File(const std::string& path, const Read& read);
  bool Waiting() const { return !loadedPreset.empty() || !loadedFile.empty(); }
};

}  // namespace wyl
