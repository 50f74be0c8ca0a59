// The step tool's files: the step pictures a preset graph saves into the
// documents folder (step0001.png, step0002.png, ...), their collection into
// the tool's step images, and the numbered PNG files of an export.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {

class CZOzodiSteps {
 public:
  static constexpr int kMaxSteps = 20;
  static constexpr int kMaxStepFiles = 98;
  static constexpr int kMinExportWidth = 400;
  static constexpr int kMaxExportWidth = 3600;

  // The documents folder the effect engine saves into.
  static std::filesystem::path StepFolder();
  // StepFolder()/step%04d.png
  static std::filesystem::path StepFilePath(int n);
  // Removes step0001.png to step0098.png where they exist.
  static void DeleteStepFiles();
  // Loads step0001.png, step0002.png, ... as 32-bit RGBA images until the
  // first missing number, at most 20; pictures of another size than the
  // first are left out (the tool dresses steps of one size). The count held.
  int CollectSteps();
  void Clear();
  int GetCount() const { return m_nCount; }
  CISImageEx& Step(int i) { return m_Steps[size_t(i)]; }
  // Pointers to the steps held, for the compositing.
  std::vector<CISImageEx*> Held();

  static int ClampExportWidth(int w);
  // "<folder>/<base>0001.png" ... for the chosen file "<folder>/<base>.<ext>".
  static std::vector<std::filesystem::path> ExportNames(const std::filesystem::path& chosen, int count);
  // Writes the steps held: RGBA PNG in the transparent style, 24-bit PNG
  // otherwise, each through a file beside it renamed into place; `saving`
  // hears "Saving <base>0001.png" before each. The number of files written.
  int ExportSteps(const std::filesystem::path& chosen, bool transparent,
                  const std::function<void(const std::string&)>& saving = {}) const;

 private:
  std::array<CISImageEx, kMaxSteps> m_Steps;
  int m_nCount = 0;
};

}  // namespace wyl
