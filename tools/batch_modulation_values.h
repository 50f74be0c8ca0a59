// The values of the modulation batch dialog without its window: the "Batch"
// settings it starts from and stores, the rows of the modulated parameters,
// the example name and the checks of Start.
#pragma once

#include <string>
#include <vector>

#include "painting/knob_panel.h"
#include "platform/core/profile.h"

namespace wyl {

struct BatchModulationValues {
  std::string m_strInputPath;
  std::string m_strTemplatePath;
  std::string m_strExample;
  std::string m_strOutputFolder;
  std::string m_strPrefix;
  std::string m_strSuffix;
  int m_nStopAfter = 0;
  int m_nSteps = 0;
  int m_bResize = 0;
  int m_nResizeTo = 0;
  int m_nFormat = 0;

  void ReadDefaults(const Profile& profile);
  // The example: the name of the first painting (value 0).
  void UpdateExample();
  // Start's checks (an output folder, made when missing); empty when the
  // batch may start, else the "title\nbody" message.
  std::string CheckStart() const;
  void StoreForStart(Profile& profile) const;
};

// "label (from - to)" of every modulator of the panel whose parameter is
// there, in panel order, each text once.
std::vector<std::string> ModulatedParameterRows(const CKnobPanel& panel);

}  // namespace wyl
