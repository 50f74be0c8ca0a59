// The windowed program: one instance per user, its main frame with the
// photo named on the command line, and a clean end.
#pragma once

#include <filesystem>

namespace wyl {

class CMainFrame;
class CWYLDoc;

// Runs the desktop program; the process exit code.
int RunDesktop(int argc, char** argv);

// The template a first start paints with: the stored one when it exists,
// else "Quorrin.zef" or the first template of the stock template folder.
std::filesystem::path DefaultTemplatePath(const std::filesystem::path& stored);

}  // namespace wyl
