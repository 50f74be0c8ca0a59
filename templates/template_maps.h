// The brush maps of a template: the size rule (square, 3000, 6000 or 9000
// pixels a side; 6000 and more is an HD map), the object count of an alpha
// map on its 10 x 10 grid, and the companions that a brush-sheet tool writes
// beside a colour map (Name_c.jpg beside Name_m.jpg and Name.br7).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wyl {

bool IsAcceptedMapSize(int width, int height);
bool IsHDMapSize(int width, int height);

// The number of the last occupied cell of the 10 x 10 grid (empty cells
// before it count too) on a decoded map of rows top to bottom, 3 bytes a
// pixel: a cell is occupied when a pixel inside its border has a first byte
// above 5.
int CountMapObjects(const uint8_t* rgb, int width, int height, int rowBytes);

// Reads a map reduced for counting (decoded near 100 x 100) and reports the
// file's own size. False when it cannot be read.
bool ReadMapForCheck(const std::filesystem::path& path, int* fileWidth, int* fileHeight,
                     std::vector<uint8_t>* rgb, int* width, int* height);

// The alpha map check: an empty path or a missing file gives no objects
// (a missing file's path is emptied); an unreadable one changes nothing; a
// map of the wrong size is refused ("Wrong Size\n..." through `tell`, the
// path emptied, the count kept). Otherwise the count and the HD flag are
// set. True when the map was read and accepted.
bool CheckAlphaMap(std::string& alphaPath, int& objectCount, bool& hdAlpha,
                   const std::function<void(const std::string&)>& tell);

// What a colour map Name_c.<ext> brings along: Name_m.jpg when it exists and
// is not the alpha map already (names compared without regard to case), and
// Name.br7 when it exists, with the question to ask. Nothing offered when the
// colour map is missing or its name does not end in "_c".
struct MapCompanionOffer {
  bool mask = false, angles = false;
  std::filesystem::path maskPath, anglesPath;
  std::string question;
  bool Any() const { return mask || angles; }
};
MapCompanionOffer FindMapCompanions(const std::string& colourMapPath, const std::string& alphaMapPath);

}  // namespace wyl
