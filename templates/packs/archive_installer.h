// Installs a template archive (".wpk") into the user's data folders: the
// template files (optionally into a sub-folder of the template folder),
// previews, help pages, effect files and layer presets. Stock files are
// never touched; an installed file overrides a stock file of its name.
//
// An archive is outside input. The installer reads and checks all of it
// (every count, size and name) before anything is written, asks every
// question before anything is written, writes the files into a staging
// folder beside the user's folders and only then moves them into place, so
// a refused, cancelled or failed install leaves the user's folders exactly
// as they were. Stored names lose their folder parts (old archives used "\"
// as separator); a name that is absolute or climbs out with ".." refuses the
// archive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wyl {

// What the install dialog shows before anything is written.
struct InstallOffer {
  std::string templateName;  // the archive's file name without ".wpk", first letter upper case
  std::string info, copyright, legal;
  std::vector<uint8_t> thumbnail;  // JPEG bytes, or empty
  std::string proposedSubFolder;
};

// The installer's questions and messages, answered by the windows (or a test).
struct InstallPrompts {
  // An empty archive path: the file-open dialog ("Open WPK file"); nullopt is Cancel.
  std::function<std::optional<std::filesystem::path>()> chooseArchive;
  // The install dialog: false is Cancel. On true *subFolder holds the
  // confirmed sub-folder (as typed; the installer makes it safe).
  std::function<bool(const InstallOffer& offer, std::string* subFolder)> confirm;
  // A Yes/No question: true for Yes. Without one every question is No.
  std::function<bool(const std::string& question)> askYesNo;
  // A message with an OK button ("Title\ntext").
  std::function<void(const std::string& message)> tell;
};

struct InstallOutcome {
  int result = 0;        // 1 installed (also with skipped files), else 0
  int skipped = 0;       // files the user chose not to overwrite
  std::string message;   // the last message shown (empty after a cancel)
  std::vector<std::filesystem::path> written;  // final paths, in install order
  std::string subFolder; // the confirmed, cleaned sub-folder
  // The archive's texts and thumbnail (the dialog's buffers afterwards).
  InstallOffer offer;
};

// The user folders an install writes to (created when missing).
struct InstallFolders {
  std::filesystem::path templates;  // <docs>/WYL/objectpacks (+ sub-folder)
  std::filesystem::path previews;   // <docs>/WYL/Preview
  std::filesystem::path layers;     // <docs>/WYL/Layers
  std::filesystem::path effects;    // <docs>/WYL/Vortrel
};

// The name a stored record is installed under: backslashes count as
// separators and the last component is kept. nullopt (with *why) for an
// empty name, one with control characters, an absolute one, one with a
// ".." component, or one whose last component is empty or ".".
std::optional<std::string> InstallableName(const std::string& stored, std::string* why = nullptr);
// The confirmed sub-folder made safe: < > : " / \ | ? * and control
// characters become "_", spaces at either end go, and a name of dots only
// becomes underscores.
std::string CleanInstallSubFolder(const std::string& typed);
// The install dialog's check of a typed sub-folder: the nine characters
// < > : " / \ | ? * become "_" in `subFolder`, and the folder is made below
// the user's template folder. False when it cannot be made (the name then
// holds the cleaned text for the user to change). An empty name is the
// template folder itself and makes nothing.
bool PrepareInstallSubFolder(std::string& subFolder);
inline constexpr const char* kSubFolderError = "Error\r\nThe Subfolder cannot be created - check the name";

// The dialog's name of an archive: its file name without the last four
// characters, first character upper case.
std::string ArchiveDisplayName(const std::filesystem::path& archive);

// The whole installation. `path` empty asks for the file first.
InstallOutcome InstallTemplateArchive(const std::filesystem::path& path, const InstallPrompts& prompts);

}  // namespace wyl
