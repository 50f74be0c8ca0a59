// The choice the "Save Variation" dialog makes: the file name and the
// two-line description under which a variation of a template is saved,
// either a new number after the highest in use or an existing variation to
// overwrite (after a question). Nothing is written here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "templates/template_list.h"

namespace wyl {

struct SaveVariationChoice {
  static constexpr const char* kNewPrefix = "*NEW: ";

  // Lists the template's variations and proposes the next number. `seed` is
  // the description seed (the template's title); `current` the file name of
  // the variation being edited (empty for none): when listed it is chosen.
  void Open(const TemplateFolders& folders, const std::filesystem::path& templatePath, const std::string& seed,
            const std::string& current);
  // A list row chosen: an existing variation (its description read, the
  // overwrite flag set) or the "*NEW: " row (the proposal again).
  void ChooseRow(int row);
  // "No" to the replace question: back to the proposal.
  void RefuseOverwrite();
  // Line 1 + "\n" + line 2 (the break always put in), and back.
  std::string ComposeDescription() const { return line1 + "\n" + line2; }
  void SplitDescription(const std::string& description);
  // The OK button's caption for the current choice.
  const std::string& OkCaption() const { return okCaption; }
  // The question OK asks before overwriting ("" when none is asked).
  std::string ReplaceQuestion() const;
  // Whether a typed file name may be written: a bare name (no folder, no
  // "..") with a variation number .001 to .999.
  static bool IsAcceptableName(const std::string& name);
  // Whether a new number is free (999 is the last one).
  bool HasFreeNumber() const { return !proposedName.empty(); }

  TemplateFolders folders;
  std::string mainName;                // the template's title
  std::string fileName;                // the chosen variation file name (no folder)
  std::string proposedName;            // title + ".%03d" of the next number; empty when none is free
  std::string defaultDescription;      // seed + "\n(Variation %d)"
  std::string line1, line2;
  std::vector<std::string> rows;       // existing variations, then "*NEW: " + proposal
  int selected = -1;
  bool overwrite = false;
  std::string okCaption = "Add Variation";  // "Overwrite" while an existing row is chosen
  bool importRequested = false;
};

}  // namespace wyl
