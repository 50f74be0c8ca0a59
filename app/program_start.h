// What the program sets up once at start, before any document exists: its
// temporary folder, where the settings-key wrapper's and the effect engine's
// messages go, the settings it reads and writes at start, and the
// registration of its template archives (".wpk") with
// the desktop.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "document/settings/painter_settings.h"
#include "effects_bridge/engine_host.h"
#include "platform/core/profile.h"

namespace wyl {

// Receives a "title\nbody" text meant for a message box.
using ProgramMessageSink = std::function<void(const std::string& text)>;

// What the user is told when the program's content folder `folder` lacks
// what every start needs: the stock styles (objectpacks/*.zef), the effects
// (Vortrel/*.vevev) and the icons (resources/). A copy of the program moved
// out of its install tree finds none of them: its Presets list is empty and
// its paintings would be made without their effects. Empty when all three
// are there; else a "title\nbody" text, short enough for the message box,
// that names the folder and what it lacks.
std::string MissingStockContent(const std::filesystem::path& folder);

// The engine's host services of a program without windows: message texts go
// to `sink`, an OK box answers OK (1), a Yes/No question No (7), a node's
// request 0, a save dialog is cancelled and a beep is silent.
EngineHostServices MakeConsoleHostServices(ProgramMessageSink sink);

// Routes the settings-key wrapper's failures and the engine's host services
// to `sink` (standard error as "wylvora: title: body" when empty).
void InstallProgramHooks(ProgramMessageSink sink = {});
// Takes them back (the engine then answers as if every box were dismissed).
void RemoveProgramHooks();

// The process's temporary folder for the life of the program: made at start
// after the folders of ended processes are removed, and removed with all it
// holds when the program ends (the document is gone by then).
class ProgramTempFolder {
 public:
  ProgramTempFolder();
  ~ProgramTempFolder();
  ProgramTempFolder(const ProgramTempFolder&) = delete;
  ProgramTempFolder& operator=(const ProgramTempFolder&) = delete;
};

// The settings a start reads and writes: the painting settings from the
// store (document/settings/painter_profile.h), "browser"/"offset" = 0 so that the
// image browser opens at its first row, and "Settings"/"path" = the
// program's folder, where other programs look for it. The end of the
// program writes back its save type and folder
// (SavePainterSettings with PainterSettingsWriter::kExit).
void ReadStartupSettings(Profile& profile, PainterSettings& settings);

// Makes this program the opener of template archives for the user: ".wpk",
// "WYL.Document", "WYL Template". Files already holding the same text are
// not written again. 0 registered, 1 failed (*error says why).
int RegisterProgramFileTypes(std::string* error = nullptr);
// The registration above, made once per program location: the profile keeps
// the program's path under "Settings"/"RegisteredProgram" after a successful
// registration, and a start of the same program writes nothing again (a
// user who removed the desktop files keeps them removed). A program that
// was moved, or whose registration failed, registers at its next start.
// 0 registered or already registered, 1 failed (*error says why).
int RegisterProgramFileTypesOnce(Profile& profile, std::string* error = nullptr);

}  // namespace wyl
