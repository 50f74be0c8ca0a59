// The template editor's variation commands over the template overlay: list
// choice, add, save, overwrite (update) and delete with factory protection.
#include "templates/variation_commands.h"

#include "files/user_diff_data.h"
#include "platform/core/files_util.h"
#include "platform/core/text.h"
#include "templates/template_editor_fields.h"
#include "templates/template_files.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

bool IsMainTemplateName(const fs::path& p) {
  const std::string ext = ToLowerAscii(p.extension().string());
  return ext == ".zef" || ext == ".hdzef";
}

std::string LastThree(const std::string& s) { return s.size() >= 3 ? s.substr(s.size() - 3) : s; }

std::string FileNameOf(const fs::path& p) { return p.filename().string(); }

void RefillList(TemplateEditorSession& s, CUserDiffData& overlay, const std::string& variationFileName) {
  s.list = FillTemplateList(FoldersOf(overlay), FileNameOf(s.mainTemplatePath), variationFileName);
}

// The list selects the item of the variation being edited (the main item
// when there is none).
void SelectCurrentVariation(TemplateEditorSession& s) {
  s.list.selectedValue = 0;
  if (s.variationPath.empty()) return;
  const std::string current = FileNameOf(s.variationPath);
  for (const TemplateListItem& it : s.list.items)
    if (it.isVariation && EqualsNoCase(it.path, current)) s.list.selectedValue = it.value;
}

// Loads the main variation ("000") of the main template named `fileName`.
bool LoadMainVariation(TemplateEditorSession& s, CUserDiffData& overlay, const std::string& fileName) {
  const std::string r = overlay.ResolvePath(fs::path(fileName).stem().string() + ".000");
  if (r.empty() || s.settings.LoadVariationFile(r) <= 0) return false;
  s.variationPath.clear();
  s.variationNumberText.clear();
  s.currentVariationNumber = "000";
  return true;
}

bool LoadNumberedVariation(TemplateEditorSession& s, const std::string& resolved) {
  if (resolved.empty() || s.settings.LoadVariationFile(resolved) <= 0) return false;
  s.variationPath = resolved;
  s.variationNumberText = s.currentVariationNumber = LastThree(resolved);
  return true;
}

constexpr const char* kNotCreated =
    "Template not yet Created\nThe New template has to be first saved, in order to create variations";
constexpr const char* kNotAVariation = "Not a variation\nThe selected item is not a variation.\n\nNothing was done....";

std::string TitleOf(const fs::path& templatePath) { return templatePath.stem().string(); }

// Writes the editor's settings as the variation `fileName` in the user
// folder; the list is refilled. Empty on failure (the message was shown).
fs::path WriteUserVariation(TemplateEditorSession& s, CUserDiffData& overlay, VariationPrompts& prompts,
                            const std::string& fileName) {
  CreateFolders(overlay.GetUserDir());
  const fs::path target = overlay.GetUserFilePath(fileName);
  std::string error;
  if (!s.settings.SaveVariationFile(target, &error)) {
    prompts.Tell(error);
    return {};
  }
  RefillList(s, overlay, FileNameOf(target));
  s.templatesChanged = true;
  return target;
}

}  // namespace

void TemplateEditorSession::BuildVariationPartPaths() {
  layerPartPath = VariationLayerPart(layerPartBase, currentVariationNumber);
  outlinePartPath = VariationOutlinePart(outlinePartBase, currentVariationNumber);
}

TemplateFolders FoldersOf(CUserDiffData& overlay) {
  TemplateFolders f;
  f.user = overlay.GetUserDir();
  f.stock = overlay.GetStockDir();
  f.stockRoot = overlay.GetStockRoot();
  return f;
}

bool ChooseListedVariation(TemplateEditorSession& s, CUserDiffData& overlay, const std::string& fileName) {
  bool loaded = false;
  if (IsMainTemplateName(fileName)) {
    loaded = LoadMainVariation(s, overlay, fileName);
  } else {
    const int n = GetVariationNumber(fileName);
    if (n >= 1 && n <= 999) loaded = LoadNumberedVariation(s, overlay.ResolvePath(fileName));
  }
  if (loaded) s.BuildVariationPartPaths();
  return loaded;
}

bool AddVariation(TemplateEditorSession& s, CUserDiffData& overlay, VariationPrompts& prompts) {
  if (s.mainTemplatePath.empty()) {
    prompts.Tell(kNotCreated);
    return false;
  }
  if (!IsMainTemplateName(s.mainTemplatePath)) {
    prompts.Tell(
        "Not exactly correct file...\nYou are editing a supporting file (not Main Template file) and this type of "
        "file has no use for variations\n\nSupporting files need to be Saved normal way");
    return false;
  }
  const std::string currentLayer =
      overlay.ResolvePath(FileNameOf(VariationLayerPart(s.layerPartBase, s.currentVariationNumber)));
  const std::string currentOutline =
      overlay.ResolvePath(FileNameOf(VariationOutlinePart(s.outlinePartBase, s.currentVariationNumber)));
  std::string chosen, description;
  if (!prompts.ChooseVariation(s.mainTemplatePath, TitleOf(s.mainTemplatePath), "", chosen, description)) return false;
  s.settings.m_sVariationDescription = description;
  const fs::path target = WriteUserVariation(s, overlay, prompts, chosen);
  if (target.empty()) return false;
  s.lastSavedVariation = chosen;
  if (s.settings.LoadVariationFile(target) > 0) {
    s.variationPath = target;
    s.variationNumberText = s.currentVariationNumber = LastThree(target.string());
    // The parts of the variation it was made from go with it, into the
    // user folder (the template itself may be a stock one).
    for (const auto& [from, part] :
         {std::pair{currentLayer, VariationLayerPart(s.layerPartBase, s.currentVariationNumber)},
          std::pair{currentOutline, VariationOutlinePart(s.outlinePartBase, s.currentVariationNumber)}}) {
      const fs::path to = overlay.GetUserFilePath(FileNameOf(part));
      if (!from.empty() && FileExists(from) && fs::path(from) != to) CopyFileTo(from, to, true);
    }
    s.BuildVariationPartPaths();
    SelectCurrentVariation(s);
  }
  return true;
}

bool SaveVariation(TemplateEditorSession& s, CUserDiffData& overlay, VariationPrompts& prompts) {
  if (s.mainTemplatePath.empty()) {
    prompts.Tell(kNotCreated);
    return false;
  }
  if (s.variationPath.empty()) {
    prompts.Tell("You are not editing Variation\nSave Main Template with Save Main button or Add variation");
    return false;
  }
  std::string chosen, description;
  if (!prompts.ChooseVariation(s.mainTemplatePath, TitleOf(s.mainTemplatePath), FileNameOf(s.variationPath), chosen,
                               description))
    return false;
  s.settings.m_sVariationDescription = description;
  if (WriteUserVariation(s, overlay, prompts, chosen).empty()) return false;
  s.lastSavedVariation = chosen;
  return true;
}

bool OverwriteVariation(TemplateEditorSession& s, CUserDiffData& overlay, VariationPrompts& prompts,
                        const TemplateListItem& item) {
  if (GetVariationNumber(item.path) < 1) {
    prompts.Tell(kNotAVariation);
    SelectCurrentVariation(s);
    return false;
  }
  const std::string resolved = overlay.ResolvePath(item.path);
  if (resolved.empty()) return false;
  if (!prompts.Ask("Overwrite variation " + item.name +
                   "?\nThe selected variation will be overwritten with the current data.\n\nContinue ? ")) {
    SelectCurrentVariation(s);
    return false;
  }
  // The overwritten variation keeps its own name and text.
  const std::string description = ReadVariationDescription(resolved);
  const std::string saved = s.settings.m_sVariationDescription;
  s.settings.m_sVariationDescription = description;
  const fs::path target = WriteUserVariation(s, overlay, prompts, item.path);
  if (target.empty()) {
    s.settings.m_sVariationDescription = saved;
    return false;
  }
  // The user copy is the one edited from now on.
  s.variationPath = target;
  s.variationNumberText = s.currentVariationNumber = LastThree(target.string());
  s.lastSavedVariation = item.path;
  s.BuildVariationPartPaths();
  SelectCurrentVariation(s);
  return true;
}

bool DeleteVariation(TemplateEditorSession& s, CUserDiffData& overlay, CUserDiffData& preview,
                     VariationPrompts& prompts, const TemplateListItem& item) {
  if (GetVariationNumber(item.path) < 1) {
    prompts.Tell(kNotAVariation);
    SelectCurrentVariation(s);
    return false;
  }
  if (overlay.ResolvePath(item.path).empty()) return false;
  switch (overlay.GetFileOrigin(item.path)) {
    case CUserDiffData::kUserOnly:
      if (!prompts.Ask("Delete User Variation " + item.name +
                       "? \nThe selected variation will be deleted and there will be gap in numbering(which you can "
                       "manually fill in 'Add/Save variation').\n\nContinue ? ")) {
        SelectCurrentVariation(s);
        return false;
      }
      s.variationPath.clear();
      s.templatesChanged = true;
      break;
    case CUserDiffData::kStockOnly:
      prompts.Tell(
          "Original Factory Variation!\nThe original (supplied) Factory Variations cannot be deleted.\nHowever you "
          "can modify it with Add/Save Variation");
      SelectCurrentVariation(s);
      return false;
    case CUserDiffData::kUserOverridesStock:
      if (!prompts.Ask("Reset to Factory Settings?\nFactory Variation cannot be deleted only reset to its original "
                       "settings.\n\nContinue?")) {
        SelectCurrentVariation(s);
        return false;
      }
      s.templatesChanged = true;
      break;
    default:
      break;
  }
  // Only user files go; a failed deletion is passed over.
  const std::string user = overlay.GetUserFilePath(item.path);
  for (const std::string& p : {user, user + ".lyr", user + ".oln"})
    if (FileExists(p)) DeleteFile(p);
  const std::string picture = preview.GetUserFilePath(FileNameOf(item.path) + ".jpg");
  if (FileExists(picture)) DeleteFile(picture);
  RefillList(s, overlay, "");
  s.lastSavedVariation.clear();
  // The stock copy after a reset, else the main variation.
  if (!LoadNumberedVariation(s, overlay.ResolvePath(item.path)) && !s.list.items.empty() &&
      IsMainTemplateName(s.list.items[0].path))
    LoadMainVariation(s, overlay, s.list.items[0].path);
  s.BuildVariationPartPaths();
  SelectCurrentVariation(s);
  return true;
}

bool ResetTemplateData(TemplateEditorSession& s, VariationPrompts& prompts, std::string& description) {
  if (!prompts.Ask("Seriously?\nYou are about to reset all data to their vanilla settings.\nYou will start creating a "
                   "brand new template (however the brush object maps will remain loaded)"))
    return false;
  ResetModelToVanilla(s.settings);
  // A new, unsaved template.
  description = "A clever description";
  s.mainTemplatePath.clear();
  s.variationPath.clear();
  s.variationNumberText.clear();
  s.currentVariationNumber = "000";
  s.BuildVariationPartPaths();
  s.list = FillTemplateList(TemplateFolders{}, "", "");
  return true;
}

}  // namespace wyl
