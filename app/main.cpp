// wylvora's entry point. It answers --help and --version at once; otherwise it
// makes its temporary folder (removed again at the end), routes the start-up
// messages and paints headless when asked to. A start without --paint is the
// start of the windowed program: it reads its settings, makes itself the
// opener of template archives (once) and checks that the effect engine is
// loaded and answers; the application shell takes over from here later.
#include <cstdio>
#include <cstring>
#include <string>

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
  if (argc > 1 && argv[1][0] == '-') {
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
  wyl::PainterSettings settings;
  wyl::ReadStartupSettings(wyl::Profile::App(), settings);
  // A failed registration leaves the desktop's associations as they were;
  // the program works on without it.
  std::string error;
  if (wyl::RegisterProgramFileTypesOnce(wyl::Profile::App(), &error) != 0)
    std::fprintf(stderr, "wylvora: the template file type is not registered: %s\n", error.c_str());
  wyl::SavePainterSettings(wyl::Profile::App(), settings, wyl::PainterSettingsWriter::kExit);
  // The main window would open here, with the file named on the command line
  // if there is one; until it exists the user is told how to paint instead.
  if (argc > 1) {
    std::fprintf(stderr,
                 "wylvora: %s: the main window, which opens a file named on the command line, is not available "
                 "yet.\nTo paint it without a window: wylvora --paint %s --template TEMPLATE.zef --out OUT\n",
                 argv[1], argv[1]);
  } else {
    std::fprintf(stderr, "wylvora: the main window is not available yet; paint a photo without it:\n");
  }
  wyl::PrintUsage(stderr);
  return 2;
}
