// The input editing tools the document serves itself: the colour randomizer
// (its dialog belongs to the host) and the external simplification program,
// and the common end of an accepted edit.
#include <filesystem>
#include <system_error>

#include "document/wyl_doc.h"
#include "files/user_diff_data.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {
constexpr const char* kSimplifySection = "SuperSimplify";
constexpr const char* kSimplifyTitle = "Super Simplify (Ext)";

// A program is there when its path names an executable regular file.
bool IsExecutableFile(const fs::path& p) {
  std::error_code ec;
  if (p.empty() || !p.is_absolute() || !fs::is_regular_file(p, ec)) return false;
  const fs::perms perms = fs::status(p, ec).permissions();
  return !ec && (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) != fs::perms::none;
}
}  // namespace

bool CDocCommands::AcceptEditedInput(const CISImageEx& edited, bool writeFile) {
  CWYLDoc& d = m_doc;
  if (!edited.HasImage()) return false;
  const std::string title = d.m_sDocTitle;
  if (!d.SetInputFromImage(edited, title, true)) return false;
  d.m_sInputPath = writeFile ? d.SaveNewInputFile(d.m_imgInputFile) : std::filesystem::path();
  d.UpdateDisplayBitmap();
  d.Host().RedrawViews(true);
  return true;
}

bool CDocCommands::OnColorRandomizer() {
  CWYLDoc& d = m_doc;
  if (!d.IsIdle() || !d.m_imgInput.HasImage()) return false;
  CISImageEx result;
  ColorRandomizerRequest r;
  r.source = &d.m_imgInput;
  r.reference = &d.m_imgInput2;
  r.result = &result;
  bool changed = false;
  if (d.Host().ColorRandomizerDialog(r) && result.HasImage()) {
    d.Host().WaitCursor();
    changed = AcceptEditedInput(result);
  }
  d.Host().RedrawViews(true);
  return changed;
}

fs::path CDocCommands::ExternalSimplifyProgram() const {
  const fs::path p = m_doc.DocProfile().GetProfileString(kSimplifySection, "Program", "");
  return IsExecutableFile(p) ? p : fs::path();
}

fs::path CDocCommands::ExternalSimplifyFolder() const {
  const fs::path set = m_doc.DocProfile().GetProfileString(kSimplifySection, "ExchangeFolder", "");
  if (!set.empty() && set.is_absolute()) return set;
  CUserDiffData exchange(kSimplifySection, "input");
  return exchange.GetUserDir();
}

DocStatus CDocCommands::OnExternalSimplify() {
  CWYLDoc& d = m_doc;
  if (!d.IsIdle() || !d.m_imgInput.HasImage() || !d.m_imgInput2.HasImage()) return DocStatus::Refused();
  const fs::path program = ExternalSimplifyProgram();
  if (program.empty()) {
    d.Host().MessageBox(std::string(kSimplifyTitle) +
                        "\nThe external simplification program is not installed.\nInstall it, then give its full "
                        "path as \"Program\" in the section [" + kSimplifySection + "] of the settings file:\n" +
                        d.DocProfile().GetFilePath().string());
    return DocStatus::Refused("the external simplification program is not installed");
  }
  const fs::path folder = ExternalSimplifyFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path input = folder / "input.png", output = folder / "output.png";
  // An answer left from an earlier hand-over must never pass for this one.
  fs::remove(output, ec);
  if (ec || fs::exists(fs::symlink_status(output, ec))) {
    return DocStatus::Refused("The old answer " + output.string() + " could not be removed.");
  }
  if (const DocStatus handed = CWYLDoc::SaveImageFileAtomically(d.m_imgInput2, input); !handed)
    return DocStatus::Refused("The picture could not be handed over (" + input.string() + "): " + handed.Message());
  std::string why;
  ProcessOptions options;
  options.working_folder = folder;
  if (!StartDetachedProcess({program.string(), "-s"}, options, &why)) {
    return DocStatus::Refused("The external simplification program could not be started: " + why);
  }
  d.Host().MessageBox(std::string(kSimplifyTitle) + "\nWaiting...\r\nClick OK to Reload the processed image.");
  if (!fs::is_regular_file(output, ec)) return DocStatus::Refused();  // no answer: the input stays
  const DocStatus loaded = d.LoadInput(output);
  if (!loaded) return loaded;
  if (loaded.HasMessage()) d.Host().MessageBox(loaded.Message());
  d.UpdateDisplayBitmap();
  d.Host().RedrawViews(true);
  return DocStatus::Ok();
}

}  // namespace wyl
