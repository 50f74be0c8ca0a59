// The modulation batch dialog's values, rows and checks.
#include "tools/batch_modulation_values.h"

#include <algorithm>
#include <cstdio>

#include "document/batch/batch_output_names.h"
#include "platform/core/files_util.h"

namespace wyl {

void BatchModulationValues::ReadDefaults(const Profile& profile) {
  m_nFormat = profile.GetProfileInt(kBatchSection, "Format", 0);
  m_strOutputFolder = profile.GetProfileString(kBatchSection, "TempOut", "");
  m_strPrefix = profile.GetProfileString(kBatchSection, "Prefix", "");
  m_strSuffix = profile.GetProfileString(kBatchSection, "Suffix", "");
}

void BatchModulationValues::UpdateExample() {
  std::string error;
  // The example shows the name as it would be; a setting that cannot name
  // a painting shows why instead.
  m_strExample = MakeModulationOutputName(m_strInputPath, m_strTemplatePath, m_nFormat, m_strPrefix, m_strSuffix,
                                          m_strOutputFolder, 0, &error);
  if (m_strExample.empty()) m_strExample = error.substr(error.find('\n') + 1);
}

std::string BatchModulationValues::CheckStart() const {
  if (m_strOutputFolder.empty()) return "Error\nSet output path";
  if (m_strOutputFolder.front() != '/' || !CreateFolders(m_strOutputFolder))
    return "Error\nCan't create the path:\n" + m_strOutputFolder;
  return {};
}

void BatchModulationValues::StoreForStart(Profile& profile) const {
  profile.WriteProfileString(kBatchSection, "TempOut", m_strOutputFolder);
  profile.WriteProfileString(kBatchSection, "Prefix", m_strPrefix);
  profile.WriteProfileString(kBatchSection, "Suffix", m_strSuffix);
  profile.WriteProfileInt(kBatchSection, "Format", m_nFormat);
}

std::vector<std::string> ModulatedParameterRows(const CKnobPanel& panel) {
  std::vector<std::string> rows;
  for (int i = 0; i < panel.GetCount(); ++i) {
    const CKnobItem* mod = panel.GetItem(i);
    if (!mod || mod->Type() != KnobType::Mod) continue;
    const CKnobItem* param = panel.FindByKey(mod->m_sLink);
    if (!param) continue;
    const double pmin = param->m_fMin, pmax = param->m_fMax;
    const double from = pmin + mod->m_fMin / 100.0 * (pmax - pmin);
    const double to = pmin + mod->m_fMax / 100.0 * (pmax - pmin);
    char text[256];
    if (param->Type() == KnobType::Switch)
      std::snprintf(text, sizeof text, "%s (FALSE - TRUE)", param->m_sShortLabel.c_str());
    else if (pmax >= 100 || param->m_nIntegral == 1)
      std::snprintf(text, sizeof text, "%s (%d - %d)", param->m_sShortLabel.c_str(), static_cast<int>(from),
                    static_cast<int>(to));
    else
      std::snprintf(text, sizeof text, "%s (%.2f - %.2f)", param->m_sShortLabel.c_str(), from, to);
    if (std::find(rows.begin(), rows.end(), text) == rows.end()) rows.emplace_back(text);
  }
  return rows;
}

}  // namespace wyl
