// The main toolbar's icons: "<key>.png" from the "resources" folder of the
// stock content when it is there, else the program's own drawing of the
// key; a key it does not know gets a grey frame.
#pragma once

#include <string>

#include "platform/gui/bitmap.h"

namespace wyl {

Bitmap ToolbarIcon(const std::string& key, int size);
// The drawing alone (no file is read); empty for a key it does not know.
Bitmap DrawnToolbarIcon(const std::string& key, int size);

}  // namespace wyl
