// The template editor's settings rules without the window: the painting
// type (modern templates use type 0; the others are legacy modes that must
// be confirmed), the cycle scheme with its object-count rules, and the
// checks before the large brush preview.
#pragma once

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

}  // namespace wyl
