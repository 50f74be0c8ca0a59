// The preset grid that the finishing panes with presets share (material and
// lights, canvas, layers, outline, and the signature pane's library): the
// thumbnail grid over the pane's placeholder 1195 and the save ("%+", 1265),
// delete ("%-", 1266) and load steps. The pane gives the record's write and
// its thumbnail; the grid keeps the names in grid order and the current
// preset name, asks the questions and shows the error guide when a preset
// file cannot be written.
#pragma once

#include <functional>
#include <string>

#include "browsers/windows/multiple_selector.h"
#include "panes/pane_preset_folder.h"

namespace wyl {

class CISImageEx;
class CWYLDoc;
namespace ui {
class CBlackDlg;
}

// What a save did.
struct PresetSaveResult {
  std::string name;      // the name saved under ("" when none was accepted)
  std::string dataPath;  // the data file written, or tried
  std::string error;     // why the write failed
  bool tried = false;    // the data file's write was attempted
  bool written = false;  // the data file was written
};

class PanePresetGrid {
 public:
  static constexpr int kPlaceholder = 1195, kSaveButton = 1265, kDeleteButton = 1266;
  static constexpr int kThumbWidth = 53, kThumbHeight = 34;

  explicit PanePresetGrid(const PanePresetKind& kind) : m_kind(kind) {}

  // Questions and the error guide go to the document's host (null: to a
  // message box over the pane).
  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  // Creates the grid over the pane's placeholder: `columns` columns, growing to `expandHeight`.
  bool Create(ui::CBlackDlg& pane, int columns, int expandHeight);
  bool IsCreated() const;
  // Fills the grid from both folders; selects `select` (clamped; -1 none).
  void Rebuild(int select = 0);
  // Fills the grid and selects the file named like `selectName`'s file name
  // part, ignoring case (else the first).
  void RebuildSelecting(const std::string& selectName);
  int DefaultPosition() const { return static_cast<int>(m_listing.defaultPosition); }
  const PanePresetListing& Listing() const { return m_listing; }
  CMultipleSelector& Grid() { return m_grid; }
  bool IsGrid(const Window* w) const { return w == &m_grid; }

  // The data file at grid position `pos` (user copy first); "" when none exists.
  std::string PathAt(int pos);
  // PathAt, and on success the current name becomes its title.
  std::string TakePresetAt(int pos);
  const std::string& CurrentName() const { return m_sCurrent; }

  // What a save asks of the pane: its record written to a path (atomically),
  // and the thumbnail picture (false: none).
  using WriteRecord = std::function<bool(const std::string& path, std::string* error)>;
  using MakeThumbnail = std::function<bool(CISImageEx& picture)>;
  using RenderThumbnail = std::function<void(CISImageEx& sample, const CISImageEx& mask)>;
  // A thumbnail made by laying the pane's effect on the stock sample picture
  // with its mask.
  MakeThumbnail OnSample(RenderThumbnail render) const;

  // Saves under `name` without the name dialog: refuses a name that leaves
  // the folder, asks before overwriting when `ask` is set, writes the record
  // (the error guide when that fails) and then the thumbnail. The grid is
  // not rebuilt.
  PresetSaveResult SaveAs(const std::string& name, bool ask, const WriteRecord& write, const MakeThumbnail& thumb);
  // "%+": asks for a name (proposing `current`, or the pane's first name
  // when that is empty), then SaveAs. Once the write was tried the grid is
  // rebuilt, selecting the saved preset when SelectSavedPreset is on, else
  // the first.
  PresetSaveResult Save(const std::string& current, const WriteRecord& write, const MakeThumbnail& thumb);
  // "%-": deletes the user copies of the selected preset after the question
  // that fits where it lives, then rebuilds. True when something was deleted.
  bool DeleteSelected();

  // Whether a save selects the saved preset (else the first position).
  void SelectSavedPreset(bool on) { m_bSelectSaved = on; }
  // The label shown for a file (the pane's own names; default: the displayed name).
  std::function<std::string(const std::string& fileName, const std::string& shown)> m_fnLabel;

  // Dialog hooks (tests replace them): the name asked for (false = cancel),
  // and a question or notice (MB_ flags; returns IDYES 6, IDNO 7, IDOK 1).
  std::function<bool(const std::string& proposal, std::string* name)> m_fnAskName;
  std::function<int(const std::string& text, unsigned flags)> m_fnAsk;

  static bool IsUsableName(const std::string& name) { return PanePresetFolder::IsUsableName(name); }

 private:
  bool AskName(const std::string& proposal, std::string& name);
  int Ask(const std::string& text, unsigned flags);
  void ShowErrorGuide();

  PanePresetKind m_kind;
  CMultipleSelector m_grid;
  ui::CBlackDlg* m_pPane = nullptr;
  CWYLDoc* m_pDoc = nullptr;
  PanePresetListing m_listing;
  std::string m_sCurrent;
  bool m_bSelectSaved = false;
};

}  // namespace wyl
