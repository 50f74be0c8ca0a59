// The template editor's settings rules without the window: the painting
// type (modern templates use type 0; the others are legacy modes that must
// be confirmed), the cycle scheme with its object-count rules, and the
// checks before the large brush preview.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "templates/make_zef_model.h"

namespace wyl {

using TellFn = std::function<void(const std::string&)>;
using AskFn = std::function<bool(const std::string&)>;

// Sets the painting type. A change to a type other than 0 asks the legacy
// question; No keeps the old type (false). Types 0 to 3 clear both legacy
// "Detail" values.
bool ChooseTemplateType(CMakeZefModel& m, int type, const AskFn& ask);

// Sets the cycle scheme and the details it needs: schemes 1 and 2 need more
// than 50 and 60 objects (details 4; else the message and scheme 0), the
// others take details 2.
void ChooseCycles(CMakeZefModel& m, int cycles, const TellFn& tell);

// The object count the large preview needs (1..100); false after the message.
bool CheckPreviewObjectCount(int objectCount, const TellFn& tell);

// What the save checks before it asks for a name.
struct TemplateSaveCheck {
  bool editingVariation = false;    // a numbered variation is loaded
  std::string colourMap, alphaMap;  // as the editor shows them (may be "<INTERNAL>")
  std::filesystem::path internalColour, internalAlpha;  // the maps extracted by the import
  bool hdColour = false, hdAlpha = false;
  int objectCount = 0;
};
// The checks of "Save Main Template" before the file dialog: the question
// when a variation is loaded, both maps named, of the same HD mark and
// present, and 1 to 100 objects. "<INTERNAL>" map paths are replaced by the
// extracted files. False after the message (or a No).
bool CheckTemplateSave(TemplateSaveCheck& c, const AskFn& ask, const TellFn& tell);

// The brush angles a save copies beside the template: none for the angles
// file taken over from a brush-sheet tool ("_zerazizaduro.br7") unless the
// angles were taken over with the colour map since the import.
std::filesystem::path BrushAnglesToSave(const std::filesystem::path& resolvedAngles, bool takenOverWithMap);

}  // namespace wyl
