// CGraphFilm (Film Simulation, type 117): recolours its input through a Hald
// colour lookup table chosen from the PNG presets of the "film" folders (the
// one beside the engine and the user's own), 8 or 16 bits a sample, with
// trilinear look-up and a strength. The preset is stored by file name.
#pragma once

#include <filesystem>
#include <vector>

namespace wyl::engine {

// The folders whose *.png files are the presets, in order; empty restores the
// default pair (the engine's "film" folder, then <documents>/Vortrel/film).
void SetFilmFoldersForTests(const std::vector<std::filesystem::path>& folders);

}  // namespace wyl::engine
