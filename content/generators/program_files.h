// Files at the program folder's root and beside it that no pane owns: the
// favourite sheet the program ships ("WYLfavorites.fav", read when the user
// has none of their own) and the lower-case "textures" folder where effect
// files look for the pictures their image nodes name without a folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browsers/favorite_sheet_file.h"
#include "content/generators/gen_common.h"


namespace wyl::gen {

// The favourite sheet the program ships.
FavoriteSheetFile StockFavoriteSheet();
// The texture names of the "textures" folder.
const std::vector<std::string>& StockTextureNames();

void WriteProgramFiles(const fs::path& share);

}  // namespace wyl::gen
