// The scan of the template overlay for the slots that use an effect file.
#include "effects_bridge/effect_uses.h"

#include <cctype>

#include "effects_bridge/vf_box_stage.h"
#include "files/user_diff_data.h"
#include "templates/make_zef_model.h"

namespace wyl {

namespace {

std::string Folded(const std::string& name) {
  std::string s = CVFBoxStage::EffectFileName(name);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::vector<std::string> CollectEffectUses(const std::string& effectName) {
  std::vector<std::string> uses;
  const std::string wanted = Folded(effectName);
  if (wanted.empty()) return uses;
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::string> entries;
    overlay.ListFiles(pass == 0 ? "ze3;hdze3" : "999", entries, true, "", true, true);
    for (const std::string& entry : entries) {
      const std::string path = overlay.ResolveRelativePath(entry);
      if (path.empty()) continue;
      CMakeZefModel model;
      const int read = pass == 0 ? model.LoadZE3File(path) : model.LoadVariationFile(path);
      if (read != 1) continue;
      std::vector<std::string> slots;
      model.CollectEffectPaths(slots);
      // The input-changing slot is kept in a section of its own, outside the
      // twelve, but it runs an effect file just the same.
      if (const std::string* changeInput = model.EffectName("m_sVrelInsChangeInputVEVEV")) slots.push_back(*changeInput);
      for (const std::string& s : slots) {
        if (!s.empty() && Folded(s) == wanted) uses.push_back(entry);
      }
    }
  }
  return uses;
}

}  // namespace wyl
