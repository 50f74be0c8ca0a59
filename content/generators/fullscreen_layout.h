// The layout of the full-screen edit mode ("wyl4.dat" in the program
// folder): the base layer with the picture, the run's buttons and the page
// tabs, and one layer per page (presets, brush settings, retouch, save), made
// with the program's own layout model.
#pragma once

#include "content/generators/gen_common.h"
#include "tools/graphic_layout.h"

namespace wyl::gen {

void MakeFullScreenLayout(CGraphicLayout& layout);
void WriteFullScreenLayout(const fs::path& share);

}  // namespace wyl::gen
