// Start-up services of the program: message routes, the settings read and
// written at start, and file-type registration.
#include "app/program_start.h"

#include <cstdio>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

#include "document/settings/painter_profile.h"
#include "effects_bridge/sa_reg_key.h"
#include "effects_bridge/shell_reg.h"
#include "platform/core/known_folders.h"
#include "platform/core/temp_folder.h"

namespace wyl {

namespace {

std::mutex g_sinkMutex;
ProgramMessageSink& Sink() {
  static ProgramMessageSink sink;
  return sink;
}

void PrintToStandardError(const std::string& text) {
  std::string line;
  for (char c : text) line += c == '\n' ? std::string(": ") : std::string(1, c);
  std::fprintf(stderr, "wylvora: %s\n", line.c_str());
}

// The settings-key wrapper takes a plain function; the sink is read under
// its lock so that a message from another thread meets a whole sink.
void Deliver(const std::string& text) {
  ProgramMessageSink sink;
  {
    std::lock_guard lock(g_sinkMutex);
    sink = Sink();
  }
  if (sink) sink(text);
}

constexpr unsigned kMessageBoxKindMask = 0xF;
constexpr unsigned kMessageBoxYesNo = 4;
constexpr int kAnswerOk = 1;
constexpr int kAnswerNo = 7;

}  // namespace

EngineHostServices MakeConsoleHostServices(ProgramMessageSink sink) {
  EngineHostServices s;
  s.request = [](int, int) { return 0; };
  s.messageBox = [sink = std::move(sink)](const std::string& text, unsigned type) {
    if (sink) sink(text);
    return (type & kMessageBoxKindMask) == kMessageBoxYesNo ? kAnswerNo : kAnswerOk;
  };
  s.saveFile = [](const std::string&, const std::string&, const std::string&, std::string*) { return false; };
  s.beep = [](unsigned) {};
  return s;
}

void InstallProgramHooks(ProgramMessageSink sink) {
  if (!sink) sink = &PrintToStandardError;
  {
    std::lock_guard lock(g_sinkMutex);
    Sink() = sink;
  }
  CSARegKey::SetMessageHook(&Deliver);
  InstallEngineHostServices(MakeConsoleHostServices(&Deliver));
}

void RemoveProgramHooks() {
  RemoveEngineHostServices();
  CSARegKey::SetMessageHook(nullptr);
  std::lock_guard lock(g_sinkMutex);
  Sink() = nullptr;
}

ProgramTempFolder::ProgramTempFolder() {
  PurgeStaleTempFolders();
  GetTempFolder();
}

ProgramTempFolder::~ProgramTempFolder() { RemoveTempFolder(); }

std::string MissingStockContent(const std::filesystem::path& folder) {
  // Whether `sub` holds a regular file ending in `ext` (any, when empty).
  const auto holds = [&](const char* sub, std::string_view ext) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder / sub, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && (ext.empty() || it->path().extension() == ext)) return true;
    return false;
  };
  std::vector<std::string> lacks;
  if (!holds("objectpacks", ".zef")) lacks.push_back("the stock styles");
  if (!holds("Vortrel", ".vevev")) lacks.push_back("the effects");
  if (!holds("resources", "")) lacks.push_back("the icons");
  if (lacks.empty()) return {};
  std::string what = lacks[0];
  for (size_t i = 1; i < lacks.size(); ++i) what += (i + 1 == lacks.size() ? " and " : ", ") + lacks[i];
  return "The program's content is missing\nThe folder " + folder.string() + " does not hold " + what +
         ". Start the program from the folder it was installed in, or install it again.";
}

void ReadStartupSettings(Profile& profile, PainterSettings& settings) {
  LoadPainterSettings(profile, settings);
  const ProfileBatch batch(profile);
  profile.WriteProfileInt("browser", "offset", 0);
  profile.WriteProfileString("Settings", "path", GetProgramFolder().string());
}

int RegisterProgramFileTypes(std::string* error) {
  return CShellReg::RegisterFileTypes(".wpk", "WYL.Document", "WYL Template", error);
}

int RegisterProgramFileTypesOnce(Profile& profile, std::string* error) {
  const std::string program = GetProgramPath().string();
  if (profile.GetProfileString("Settings", "RegisteredProgram") == program) return 0;
  if (RegisterProgramFileTypes(error) != 0) return 1;
  profile.WriteProfileString("Settings", "RegisteredProgram", program);
  return 0;
}

}  // namespace wyl
