// The command-line painting entry: paints one photo with one template without
// any window and saves the result.
//   wylvora --paint INPUT --template TEMPLATE.zef [--variation N] --out OUT
//           [--size smallest|largest|0..6|PIXELS] [--seed S] [--threads N]
#pragma once

namespace wyl {

// True when the arguments ask for a headless painting.
bool IsHeadlessPaintRequest(int argc, char** argv);
// Runs it; the process exit code (0 painted and saved, 1 failed, 2 bad usage).
int RunHeadlessPaint(int argc, char** argv);

}  // namespace wyl
