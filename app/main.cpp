// wylvora's entry point. For now it checks that the effect engine is loaded
// and answers, then exits; the application shell takes over from here later.
#include <cstdio>
#include <cstring>

#include "app/headless_paint.h"
#include "app/program_services.h"
#include "engine/api/vortrel.h"

int main(int argc, char** argv) {
  wyl::InstallProgramServices();
  if (wyl::IsHeadlessPaintRequest(argc, argv)) return wyl::RunHeadlessPaint(argc, argv);
  int engine = vortrel_GetVersion();
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("wylvora 0.1.0 (effect engine %d)\n", engine);
    return 0;
  }
  if (engine != 200) {
    std::fprintf(stderr, "wylvora: the effect engine library is not the expected version (%d)\n", engine);
    return 1;
  }
  return 0;
}
