#include "content/generators/program_files.h"

#include <memory>

#include "content/generators/canvases.h"
#include "platform/core/archive.h"

namespace wyl::gen {

namespace {

constexpr uint32_t Colorref(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

constexpr uint32_t kLight = Colorref(179, 202, 227), kSemiDark = Colorref(35, 89, 150),
                   kYellowDim = Colorref(200, 180, 90);

std::unique_ptr<FavoriteItem> Item(int32_t kind, int x, int y, int w, int h, uint32_t colour, const std::string& text) {
  auto i = std::make_unique<FavoriteItem>();
  i->m_nKind = kind;
  i->x = x;
  i->y = y;
  i->width = w;
  i->height = h;
  i->m_crColor = i->m_crOutline = colour;
  i->m_sTextOrPath = text;
  return i;
}

std::unique_ptr<FavoriteItem> Text(int32_t kind, int x, int y, const std::string& text, uint32_t colour) {
  return Item(kind, x, y, 10, 10, colour, text);
}

}  // namespace

FavoriteSheetFile StockFavoriteSheet() {
  FavoriteSheetFile s;
  // Favorites: a heading, a frame and six stock styles to start from. A
  // preset item keeps the preset's path; the sheet finds its thumbnail and
  // loads it by the file name alone.
  auto& fav = s.m_Pages[0];
  fav.push_back(Text(1, 40, 30, "Styles to start with", kLight));
  fav.push_back(Item(FavoriteItem::kOutlinedRect, 30, 80, 460, 110, kSemiDark, "Rect"));
  const char* styles[] = {"Quorrin", "Classic Oil", "Impressionist", "Watercolour", "Pencil Sketch", "Pen and Ink"};
  int x = 50;
  for (const char* st : styles) {
    fav.push_back(Item(FavoriteItem::kPreset, x, 100, 54, 50, kLight, std::string("objectpacks\\") + st + ".zef"));
    x += 72;
  }
  fav.push_back(Text(2, 40, 210, "Add your own favourites from a preset's menu: Star Preset.", kLight));
  // Notes: how the sheet works.
  auto& notes = s.m_Pages[4];
  notes.push_back(Text(1, 40, 30, "Notes", kLight));
  notes.push_back(Text(2, 40, 80,
                       "Draw texts and boxes with the tools on the left.\n"
                       "Drag an item to move it; right-click it to change its colour or size.\n"
                       "Double-click a preset to load it with the settings it was saved with.",
                       kYellowDim));
  return s;
}

const std::vector<std::string>& StockTextureNames() {
  static const std::vector<std::string> names = {"canvas.jpg", "paper.jpg", "linen.jpg", "burlap.jpg",
                                                 "watercolor.jpg", "board.jpg"};
  return names;
}

void WriteProgramFiles(const fs::path& share) {
  Archive ar = Archive::ForStoring();
  StockFavoriteSheet().Serialize(ar);
  SaveBytes(share / "WYLfavorites.fav", ar.TakeBuffer());
  // Seamless textures at half the canvas size: halving by a box filter keeps
  // each texture's period, so they still tile.
  const char* kinds[] = {"weave", "paper", "linen", "burlap", "coldpress", "board"};
  const auto& names = StockTextureNames();
  for (size_t i = 0; i < names.size(); ++i)
    SaveJpeg(Resize(MakeCanvas(kinds[i], 300 + uint32_t(i)), kCanvasSide / 2, kCanvasSide / 2),
             share / "textures" / names[i]);
}

}  // namespace wyl::gen
