// Run commands outside the worker: the choice of a template as the Painter
// pane makes it (its own painter values, then its panel file), and the
// update rules of the run-control commands.
#include <cstdio>

#include "document/settings_keys.h"
#include "document/wyl_doc.h"
#include "painting/param_catalogue.h"

namespace wyl {

bool CWYLDoc::SelectTemplateForRun(const std::filesystem::path& templatePath, int variation, std::string* error) {
  PainterSettings& a = App();
  std::filesystem::path V;
  if (variation > 0) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", variation % 1000);
    V = CompanionPath(templatePath, number);
    if (!FileExists(V)) {
      if (error) *error = "Error\nThe template has no variation " + std::string(number) + ".";
      return false;
    }
  }
  CMakeZefModel model;
  std::string why;
  if (!FileExists(templatePath) || !model.LoadTemplateSettings(templatePath, V, &why)) {
    if (error) *error = why.empty() ? "Error\nCan't load the Template File" : why;
    return false;
  }
  {
    std::lock_guard<SettingsLock> lock(a.m_changeLock);
    a.m_sTemplatePath = templatePath;
    a.m_sVariationPath = V;
  }
  a.m_sPresetFileName = templatePath.filename().string();
  a.m_sVariationName = variation > 0 ? std::to_string(variation) : std::string();
  // The template's own painter values.
  for (const TemplateSettingKey& k : VariationApplicationKeys())
    if (const int32_t* v = model.IntField(k.key))
      for (const AppSettingKey& app : ApplicationSettingKeys())
        if (std::string(app.key) == k.key) a.*app.field = *v;
  // The style's panel: the items whose value differs from the catalogue's
  // default are the style's own. Painter values among them go to the
  // settings, the rest become the active knob panel of the run.
  m_knobPanel.RemoveAll();
  std::filesystem::path panelPath = templatePath;
  panelPath.replace_extension(".pnl");
  CKnobPanel panel;
  if (FileExists(panelPath) && panel.LoadFile(panelPath)) {
    CKnobPanel defaults;
    wyl::BuildParamCatalogue(defaults);
    int kept = 0;
    for (int i = 0; i < panel.GetCount(); ++i) {
      const CKnobItem* item = panel.GetItem(i);
      if (!item || item->m_sKey.empty()) continue;
      const CKnobItem* d = defaults.FindByKey(item->m_sKey);
      if (d && d->m_fValue == item->m_fValue && d->m_sChoice == item->m_sChoice) continue;
      bool painter = false;
      for (const AppSettingKey& app : ApplicationSettingKeys())
        if (item->m_sKey == app.key) {
          a.*app.field = static_cast<int32_t>(item->m_fValue);
          painter = true;
        }
      if (!painter) {
        m_knobPanel.AddItemCopy(item, 0, 0);
        ++kept;
      }
    }
    if (kept > 0) {
      CKnobPanel none;
      m_knobPanel.CopyValuesFrom(none);  // marks the panel active
    }
  }
  return true;
}

}  // namespace wyl
