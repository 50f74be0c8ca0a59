// wyl_outline_gen <share folder>: writes the stock outline effects into
// <share folder>/Outline.
#include <cstdio>
#include <string>

#include "content/generators/outline/outline_effects.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wyl_outline_gen <share folder>\n");
    return 2;
  }
  std::string error;
  if (!wyl::content::WriteOutlineEffects(std::filesystem::path(argv[1]) / "Outline", &error)) {
    std::fprintf(stderr, "wyl_outline_gen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
