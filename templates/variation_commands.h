// The template editor's variation commands without the window: switching
// between the main template and its numbered variations, adding, saving,
// overwriting and deleting a variation. Every write goes to the user folder
// of the template overlay; a stock (factory) variation is never changed:
// deleting one is refused, deleting a user copy of one resets it.
//
// The editor's window supplies the questions and the save-variation dialog
// through VariationPrompts; tests answer them from a script.
#pragma once

#include <filesystem>
#include <string>

#include "templates/make_zef_model.h"
#include "templates/template_list.h"

namespace wyl {

class CUserDiffData;

// What the editor edits: the main template path (empty for a new template)
// and the variation path (empty for the main variation "000").
struct TemplateEditorSession {
  CMakeZefModel settings;
  std::filesystem::path mainTemplatePath;
  std::filesystem::path variationPath;
  std::string variationNumberText;            // "" for the main variation
  std::string currentVariationNumber = "000";
  std::string lastSavedVariation;
  bool templatesChanged = false;
  // Layer and outline parts: base + "." + current number + ".lyr" / ".oln".
  std::filesystem::path layerPartBase, outlinePartBase;
  std::filesystem::path layerPartPath, outlinePartPath;
  TemplateList list;

  void BuildVariationPartPaths();
  bool CanAddVariation() const { return !mainTemplatePath.empty(); }
  bool CanSaveVariation() const { return !mainTemplatePath.empty() && !variationPath.empty(); }
};

class VariationPrompts {
 public:
  virtual ~VariationPrompts() = default;
  // A "title\nbody" message.
  virtual void Tell(const std::string& text) = 0;
  // A "title\nbody" question with Yes and No; true for Yes.
  virtual bool Ask(const std::string& text) = 0;
  // The save-variation dialog: the template's path and title and, for Save
  // Variation, the variation's file name. False for Cancel; else the chosen
  // variation file name (three-digit extension, no folder) and the composed
  // description (name, a line feed, text).
  virtual bool ChooseVariation(const std::filesystem::path& templatePath, const std::string& title,
                               const std::string& variationFileName, std::string& chosenFileName,
                               std::string& description) = 0;
};

// The stock and user folders of an overlay as the template list takes them.
TemplateFolders FoldersOf(CUserDiffData& overlay);

// The template list's item of that file name was chosen: the main template
// ("zef"/"hdzef") loads its ".000" variation, a numbered one itself. False
// (nothing changed) for another name or a file that does not load.
bool ChooseListedVariation(TemplateEditorSession& s, CUserDiffData& overlay, const std::string& fileName);

// "Add Variation", "Save Variation", "Update Variation" and "Delete
// Variation". Each returns true when it changed files; messages and
// questions go through the prompts. `preview` is the overlay of the
// variations' preview pictures ("WYL", "Preview").
bool AddVariation(TemplateEditorSession& s, CUserDiffData& overlay, VariationPrompts& prompts);
bool SaveVariation(TemplateEditorSession& s, CUserDiffData& overlay, VariationPrompts& prompts);
bool OverwriteVariation(TemplateEditorSession& s, CUserDiffData& overlay, VariationPrompts& prompts,
                        const TemplateListItem& item);
bool DeleteVariation(TemplateEditorSession& s, CUserDiffData& overlay, CUserDiffData& preview,
                     VariationPrompts& prompts, const TemplateListItem& item);

// "Reset Data": after the question, a new template from the defaults; the
// object header's count, the maps, the keywords, the cross-hatch values, the
// ground colour and its switches stay. The main page's values and those of
// the "Prep" and "Reveal" tabs that the settings block carries take their
// reset values; the session becomes a new, unsaved template. `description`
// receives the new description text. False when the question was declined.
bool ResetTemplateData(TemplateEditorSession& s, VariationPrompts& prompts, std::string& description);

}  // namespace wyl
