// wylvora's entry point. It makes its temporary folder (removed again at the
// end), routes the start-up messages, paints headless when asked to, and
// otherwise reads its settings, makes itself the opener of template archives
// and checks that the effect engine is loaded and answers; the application
// shell takes over from here later.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/headless_paint.h"
#include "app/program_services.h"
#include "app/program_start.h"
#include "document/painter_profile.h"
#include "engine/api/vortrel.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("wylvora 0.1.0 (effect engine %d)\n", vortrel_GetVersion());
    return 0;
  }
  const wyl::ProgramTempFolder temp;
  wyl::InstallProgramHooks();
  wyl::InstallProgramServices();
  if (wyl::IsHeadlessPaintRequest(argc, argv)) return wyl::RunHeadlessPaint(argc, argv);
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
  if (wyl::RegisterProgramFileTypes(&error) != 0)
    std::fprintf(stderr, "wylvora: the template file type is not registered: %s\n", error.c_str());
  wyl::SavePainterSettings(wyl::Profile::App(), settings, wyl::PainterSettingsWriter::kExit);
  return 0;
}
