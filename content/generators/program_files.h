// Files at the program folder's root and beside it that no pane owns: the
// favourite sheet the program ships ("WYLfavorites.fav", read when the user
// has none of their own) and the lower-case "textures" folder where effect
// files look for the pictures their image nodes name without a folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl {
class Archive;
}

namespace wyl::gen {

// One item of the favourite sheet: 1 large text, 2 small text, 3 filled
// rectangle, 4 preset, 5 outlined rectangle.
struct FavoriteSheetItem {
  int32_t kind = 1, x = 0, y = 0, width = 0, height = 0;
  uint32_t colour = 0, outline = 0;  // COLORREF
  std::string textOrPath;
  int32_t sizeStep = 0;
  std::string snapshotPath;
};

// The sheet's five pages: "Favorites", "Sheet 1", "Sheet 2", "Sheet 3", "Notes".
struct FavoriteSheet {
  std::vector<std::vector<FavoriteSheetItem>> pages = std::vector<std::vector<FavoriteSheetItem>>(5);
  void Write(Archive& ar) const;
  // A damaged file raises ArchiveError.
  void Read(Archive& ar);
};

FavoriteSheet StockFavoriteSheet();
// The texture names of the "textures" folder.
const std::vector<std::string>& StockTextureNames();

void WriteProgramFiles(const fs::path& share);

}  // namespace wyl::gen
