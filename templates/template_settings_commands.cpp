// Painting type, cycle scheme, preview and save checks of the template editor.
#include "templates/template_settings_commands.h"

#include "platform/core/files_util.h"
#include "platform/core/text.h"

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

bool CheckTemplateSave(TemplateSaveCheck& c, const AskFn& ask, const TellFn& tell) {
  auto say = [&](const std::string& t) {
    if (tell) tell(t);
    return false;
  };
  if (c.editingVariation &&
      !(ask && ask("Hold on! This may not be what you want...\nYou are currently editing a VARIATION. To save a "
                   "variation, use Save Variation button.\nBy continuing you will overwrite or create new Main "
                   "(Parent) template from the currently loaded variation. Continue ?")))
    return false;
  if (c.colourMap.empty() || c.alphaMap.empty())
    return say("Load Images\nPlease specify both the Color and Alpha template images.\nThe Template images are "
               "3000x3000 or 6000x6000 pixels. Consult manual for the correct format.");
  if (c.hdColour != c.hdAlpha)
    return say("Mask/Color mismatch\nBoth Template images (color and mask) must be exactly the same size "
               "3000x3000 or 6000x6000 pixels. Consult manual for the correct format.");
  if (c.colourMap == "<INTERNAL>") c.colourMap = c.internalColour.string();
  if (c.alphaMap == "<INTERNAL>") c.alphaMap = c.internalAlpha.string();
  if (!FileExists(c.alphaMap)) return say("File Doesn't exist\n" + c.alphaMap);
  if (!FileExists(c.colourMap)) return say("File Doesn't exist\n" + c.colourMap);
  if (c.objectCount == 0) return say("Objects\nPlease specify number of objects in the file");
  if (c.objectCount > 100 || c.objectCount < 0)
    return say("Objects <=100\nPlease specify number of objects in the range of 1..100");
  return true;
}

std::filesystem::path BrushAnglesToSave(const std::filesystem::path& resolvedAngles, bool takenOverWithMap) {
  if (resolvedAngles.empty()) return {};
  if (!takenOverWithMap && EqualsNoCase(resolvedAngles.filename().string(), "_zerazizaduro.br7")) return {};
  return resolvedAngles;
}

}  // namespace wyl
