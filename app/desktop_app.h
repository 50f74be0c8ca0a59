// The windowed program: one instance per user, its main frame with the
// photo named on the command line, and a clean end.
#pragma once

#include <filesystem>
#include <string>

namespace wyl {

class CMainFrame;
class CWYLDoc;

// The windowed program's command line: [--quit-after MS] [FILE]. With
// --quit-after the program ends MS milliseconds after its first paint (the
// start-up benchmark and the start-up tests).
struct DesktopArguments {
  std::filesystem::path open;
  int quitAfterMs = -1;
};
bool ParseDesktopArguments(int argc, char** argv, DesktopArguments& out, std::string* error);

// Runs the desktop program; the process exit code.
int RunDesktop(int argc, char** argv);

// The template a first start paints with: the stored one when it exists,
// else "Quorrin.zef" or the first template of the stock template folder.
std::filesystem::path DefaultTemplatePath(const std::filesystem::path& stored);

}  // namespace wyl
