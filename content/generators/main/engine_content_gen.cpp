// wyl_engine_content_gen <share folder>: writes the stock content made with
// the effect engine's own classes: the outline effects and the art upscale
// (<share>/Outline), the stock effects (<share>/Vortrel), the step tool's
// presets (<share>/zozodi) and the node icons (<share>/Modules).
// The same build always gives the same bytes.
#include <cstdio>
#include <exception>
#include <string>

#include "content/generators/vortrel/node_icons.h"
#include "content/generators/vortrel/outline_effects.h"
#include "content/generators/vortrel/step_presets.h"
#include "content/generators/vortrel/stock_effects.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wyl_engine_content_gen <share folder>\n");
    return 2;
  }
  const std::filesystem::path share = argv[1];
  std::string error;
  try {
    if (!wyl::content::WriteOutlineEffects(share / "Outline", &error) ||
        !wyl::content::WriteStockEffects(share / "Vortrel", &error) ||
        !wyl::content::WriteArtUpscale(share / "Outline" / "upscale.vevev", &error) ||
        !wyl::content::WriteStepPresets(share / "zozodi", &error)) {
      std::fprintf(stderr, "wyl_engine_content_gen: %s\n", error.c_str());
      return 1;
    }
    wyl::content::WriteNodeIcons(share / "Modules");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wyl_engine_content_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
