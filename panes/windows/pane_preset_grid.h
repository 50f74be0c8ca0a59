// The preset grid of the finishing panes that keep presets (material and
// lights, canvas): the thumbnail grid over the pane's placeholder 1195 and
// the save ("%+", 1265), delete ("%-", 1266) and load steps the panes share.
// The pane gives the record's read and write and its thumbnail renderer; the
// grid keeps the names in grid order and the current preset name.
#pragma once

#include <functional>
#include <string>

#include "browsers/windows/multiple_selector.h"
#include "panes/pane_preset_folder.h"

namespace wyl {

class CISImageEx;
namespace ui {
class CBlackDlg;
}

class PanePresetGrid {
 public:
  static constexpr int kPlaceholder = 1195, kSaveButton = 1265, kDeleteButton = 1266;
  static constexpr int kThumbWidth = 53, kThumbHeight = 34;

  explicit PanePresetGrid(const PanePresetKind& kind) : m_kind(kind) {}

  // Creates the grid over the pane's placeholder: `columns` columns, growing to `expandHeight`.
  bool Create(ui::CBlackDlg& pane, int columns, int expandHeight);
  bool IsCreated() const;
  // Fills the grid from both folders; selects `select` (clamped; -1 none).
  void Rebuild(int select = 0);
  int DefaultPosition() const { return static_cast<int>(m_listing.defaultPosition); }
  const PanePresetListing& Listing() const { return m_listing; }
  CMultipleSelector& Grid() { return m_grid; }
  bool IsGrid(const Window* w) const { return w == &m_grid; }

  // The data file at grid position `pos` (user copy first); "" when none
  // exists. On success the current name becomes its title.
  std::string TakePresetAt(int pos);
  const std::string& CurrentName() const { return m_sCurrent; }

  // What a save asks of the pane: its record written to a path (atomically),
  // and its effect laid on the sample picture with the mask beside it.
  using WriteRecord = std::function<bool(const std::string& path, std::string* error)>;
  using RenderThumbnail = std::function<void(CISImageEx& sample, const CISImageEx& mask)>;
  // "%+": asks for a name, asks before overwriting, writes the record and
  // the thumbnail into the user folder and rebuilds. False when nothing was
  // written (cancelled, refused name, or a failed write: *error says why).
  bool Save(const WriteRecord& write, const RenderThumbnail& render, std::string* error = nullptr);
  // "%-": deletes the user copies of the selected preset after the question
  // that fits where it lives. True when something was deleted.
  bool DeleteSelected();

  // Dialog hooks (tests replace them): the name asked for (false = cancel),
  // and a question or notice (MB_ flags; returns IDYES 6, IDNO 7, IDOK 1).
  std::function<bool(std::string& name)> m_fnAskName;
  std::function<int(const std::string& text, unsigned flags)> m_fnAsk;

  // A preset name that stays inside the preset folder: not empty, no path
  // separator, not "." or "..", no control character.
  static bool IsUsableName(const std::string& name);

 private:
  bool AskName(std::string& name);
  int Ask(const std::string& text, unsigned flags);

  PanePresetKind m_kind;
  CMultipleSelector m_grid;
  ui::CBlackDlg* m_pPane = nullptr;
  PanePresetListing m_listing;
  std::string m_sCurrent;
};

}  // namespace wyl
