// wylvora's entry point. It answers --help and --version at once; otherwise it
// makes its temporary folder (removed again at the end), routes the start-up
// messages and paints headless when asked to. A start without --paint is the
// start of the windowed program, once the effect engine is loaded and answers.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/desktop_app.h"
#include "app/headless_paint.h"
#include "app/program_services.h"
#include "app/program_start.h"
#include "document/settings/painter_profile.h"
#include "engine/api/vortrel.h"

namespace {

bool IsHelpRequest(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("wylvora 0.1.0 (effect engine %d)\n", vortrel_GetVersion());
    return 0;
  }
  if (IsHelpRequest(argc, argv)) {
    wyl::PrintUsage(stdout);
    return 0;
  }
  const wyl::ProgramTempFolder temp;
  wyl::InstallProgramHooks();
  wyl::InstallProgramServices();
  if (wyl::IsHeadlessPaintRequest(argc, argv)) return wyl::RunHeadlessPaint(argc, argv);
  // An option without --paint is a mistake of the command line: nothing starts.
  if (argc > 1 && argv[1][0] == '-' && std::strcmp(argv[1], "--quit-after") != 0) {
    const std::string a = argv[1];
    bool paintOption = false;
    for (const char* o : {"--template", "--out", "--size", "--variation", "--palette", "--strokes", "--seed",
                          "--threads", "--progress", "--no-progress"})
      paintOption = paintOption || a == o;
    std::fprintf(stderr, "wylvora: %s\n",
                 (paintOption ? a + " paints a photo: --paint INPUT is needed" : "unknown argument " + a).c_str());
    wyl::PrintUsage(stderr);
    return 2;
  }
  const int engine = vortrel_GetVersion();
  if (engine != 200) {
    std::fprintf(stderr, "wylvora: the effect engine library is not the expected version (%d)\n", engine);
    return 1;
  }
  return wyl::RunDesktop(argc, argv);
}
