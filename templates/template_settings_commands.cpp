// Painting type, cycle scheme and preview checks of the template editor.
#include "templates/template_settings_commands.h"

namespace wyl {

bool ChooseTemplateType(CMakeZefModel& m, int type, const AskFn& ask) {
  if (type != m.m_nTemplateType && type != 0 &&
      !(ask && ask("The painting Type is a LEGACY setting.\n\nModern templates use 'Normal Color Painting'. The "
                   "other types are old modes that predate most of the current engine and will disable or mess up "
                   "many newer features.\nChange the Type anyway?")))
    return false;
  m.m_nTemplateType = type;
  if (type >= 0 && type <= 3) m.m_nLegacyDetail[0] = m.m_nLegacyDetail[1] = 0;
  return true;
}

void ChooseCycles(CMakeZefModel& m, int cycles, const TellFn& tell) {
  m.m_nCycles = cycles;
  if (cycles == 1 || cycles == 2) {
    const int need = cycles == 1 ? 50 : 60;
    if (m.m_nObjectCount > need) {
      m.m_nDetails = 4;
    } else {
      if (tell) tell("Invalide setting\nNumber of objects must be > " + std::to_string(need + 1));
      m.m_nCycles = 0;
    }
  } else {
    m.m_nDetails = 2;
  }
}

bool CheckPreviewObjectCount(int objectCount, const TellFn& tell) {
  if (objectCount <= 0) {
    if (tell) tell("Objects\nPlease specify number of objects in the file");
    return false;
  }
  if (objectCount > 100) {
    if (tell) tell("Objects <=100\nPlease specify number of objects in the range of 1..100");
    return false;
  }
  return true;
}

}  // namespace wyl
