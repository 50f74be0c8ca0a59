// The command-line painting entry: paints one photo with one template without
// any window and saves the result.
//   wylvora --paint INPUT --template TEMPLATE.zef --out OUT [--variation N]
//           [--size smallest|largest|0..6|PIXELS] [--palette ...] [--strokes N]
//           [--seed S] [--threads N] [--progress|--no-progress]
#pragma once

#include <cstdio>

namespace wyl {

// The command line's usage text, with the folder of the stock styles.
void PrintUsage(std::FILE* to);

// True when the arguments ask for a headless painting.
bool IsHeadlessPaintRequest(int argc, char** argv);
// Runs it; the process exit code (0 painted and saved, 1 failed, 2 bad usage).
int RunHeadlessPaint(int argc, char** argv);

}  // namespace wyl
