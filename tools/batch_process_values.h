// The values of the multi-file batch dialog and what it does with them
// without a window: the "Batch" settings it starts from and stores, the
// multi-file batch file (".bt2": the naming choices, the stop point and the
// batch list), the checks of Start, the list's rows and the preview tint.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "document/batch/batch_list.h"
#include "platform/core/archive.h"
#include "platform/core/profile.h"

namespace wyl {

struct BatchProcessValues {
  int m_nOutputType = 0;  // 0 the input's folder, 1 one output folder, 2 a sub-folder
  int m_nFormat = 0;      // 0 JPEG, 1 PNG, 2 TIFF
  int m_bKeepFiles = 0;
  std::string m_strPrefix;
  std::string m_strSuffix = "_wyl";
  std::string m_strPath;
  int m_nStopAfter = 2000;

  static constexpr const char* kSameAsOriginal = "<same as original>";

  // The construction defaults from "Batch".
  void ReadDefaults(const Profile& profile);
  // What Start stores before it checks anything (mode 2 also "SubFolder").
  void StoreForStart(Profile& profile) const;
  // The path field of a mode: the stored sub-folder ("Processed\" when none),
  // the stored output folder, or the read-only text of mode 0.
  static std::string PathForMode(int mode, const Profile& profile);
  // Start's checks in order; empty when the batch may start, else the
  // "title\nbody" message. Mode 1 makes the output folder.
  std::string CheckStart(const CBatchList& list) const;

  // The ".bt2" record: the values and then the list's record. Reading checks
  // the whole record before it changes anything.
  void Serialize(Archive& ar, CBatchList& list);
  // False with *error ("title\nbody") when the file cannot be read or is
  // damaged; the values and the list are then unchanged.
  bool LoadBatchFile(const std::filesystem::path& file, CBatchList& list, std::string* error);
  bool SaveBatchFile(const std::filesystem::path& file, CBatchList& list, std::string* error);
};

// One row of the batch list as the dialog shows it.
struct BatchListRow {
  std::string text;  // the file name ("name" for a path without a folder)
  std::string key;   // the full path
  int index = 0;
  int mark = 100;    // 100 + the entry's status
};
std::vector<BatchListRow> BatchListRows(const CBatchList& list);
// "%d files in Batch".
std::string BatchCountText(const CBatchList& list);
// A click in the check column: queued becomes done, anything else queued.
int ToggledBatchStatus(int status);
// The greyed-blue look of an unchecked entry's preview (24-bit RGB, packed rows).
void TintBatchPreview(uint8_t* rgb, int32_t width, int32_t height);
// The image files of a folder in name order (full paths).
std::vector<std::string> ListBatchFolderImages(const std::filesystem::path& folder);

}  // namespace wyl
