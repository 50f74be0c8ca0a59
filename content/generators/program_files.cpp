#include "content/generators/program_files.h"

#include "content/generators/canvases.h"
#include "platform/core/archive.h"

namespace wyl::gen {

namespace {

constexpr uint32_t Colorref(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

constexpr uint32_t kLight = Colorref(179, 202, 227), kSemiDark = Colorref(35, 89, 150),
                   kYellowDim = Colorref(200, 180, 90);

FavoriteSheetItem Text(int kind, int x, int y, const std::string& text, uint32_t colour) {
  return {kind, x, y, 10, 10, colour, colour, text, 0, ""};
}

}  // namespace

void FavoriteSheet::Write(Archive& ar) const {
  ar << int32_t(pages.size());
  for (const auto& page : pages) {
    ar << int32_t(page.size());
    for (const FavoriteSheetItem& i : page)
      ar << i.kind << i.x << i.y << i.width << i.height << i.colour << i.outline << i.textOrPath << i.sizeStep
         << i.snapshotPath << int32_t{0};
  }
  ar << int32_t{0};
}

void FavoriteSheet::Read(Archive& ar) {
  FavoriteSheet s;
  s.pages.clear();
  const int32_t count = ar.ReadInt32();
  if (count < 0) throw ArchiveError("negative page count");
  ar.RequireRemaining(uint64_t(count), 4);
  for (int32_t p = 0; p < count; ++p) {
    const int32_t items = ar.ReadInt32();
    if (items < 0) throw ArchiveError("negative item count");
    // Every item takes at least 44 bytes.
    ar.RequireRemaining(uint64_t(items), 44);
    std::vector<FavoriteSheetItem> page;
    for (int32_t k = 0; k < items; ++k) {
      FavoriteSheetItem i;
      ar >> i.kind >> i.x >> i.y >> i.width >> i.height >> i.colour >> i.outline >> i.textOrPath >> i.sizeStep >>
          i.snapshotPath;
      ar.ReadInt32();
      page.push_back(std::move(i));
    }
    s.pages.push_back(std::move(page));
  }
  ar.ReadInt32();
  *this = std::move(s);
}

FavoriteSheet StockFavoriteSheet() {
  FavoriteSheet s;
  // Favorites: a heading, a frame and six stock styles to start from. A
  // preset item keeps the preset's path; the sheet finds its thumbnail and
  // loads it by the file name alone.
  auto& fav = s.pages[0];
  fav.push_back(Text(1, 40, 30, "Styles to start with", kLight));
  fav.push_back({5, 30, 80, 460, 110, kSemiDark, kSemiDark, "Rect", 0, ""});
  const char* styles[] = {"Quorrin", "ClassicOil", "Impressionist", "Watercolour", "PencilSketch", "PenAndInk"};
  int x = 50;
  for (const char* st : styles) {
    fav.push_back({4, x, 100, 54, 50, kLight, kLight, std::string("objectpacks\\") + st + ".zef", 0, ""});
    x += 72;
  }
  fav.push_back(Text(2, 40, 210, "Add your own favourites from a preset's menu: Star Preset.", kLight));
  // Notes: how the sheet works.
  auto& notes = s.pages[4];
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
  StockFavoriteSheet().Write(ar);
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
