// Start-up services of the program: message routes, the settings read and
// written at start, and file-type registration.
#include "app/program_start.h"

#include <cstdio>
#include <mutex>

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
