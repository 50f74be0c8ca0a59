// CPrevFileDlg: the picture file-open dialog: the platform's file dialog with
// a panel beside its list showing a thumbnail of the file selected. The
// "Preview" switch is shared by every such dialog of the process (on at
// start, never saved). PrevFileThumbnail holds the panel's values and the
// rules of the selection, folder and switch changes.
#pragma once

#include <filesystem>

#include "imaging/is_image_ex.h"
#include "platform/gui/file_dialog.h"

namespace wyl::ui {

class PrevFileThumbnail {
 public:
  static int& PreviewSwitch();  // process-wide, 1 at start
  explicit PrevFileThumbnail(Size box) : m_szBox(box) {}
  // A new selection: with the switch off the thumbnail is freed; a path
  // naming no existing file keeps the last thumbnail; otherwise it loads.
  void OnSelectionChanged(const std::filesystem::path& file);
  void OnFolderChanged() { Clear(); }
  // The switch changed: on shows the file selected now, off frees.
  void OnSwitch(bool on);
  void Clear();
  void Draw(Dc& dc, const Rect& r) const;

  Size m_szBox;
  std::filesystem::path m_Current;
  CISImageEx m_Thumbnail;
  int m_bNoThumbnail = 0;
  Size m_szLoaded{0, 0};
};

class CPrevFileDlg : public FileDialog {
 public:
  static constexpr Size kPanel{143, 143};
  static constexpr const char* kPreviewCaption = "&Preview";
  CPrevFileDlg(bool open, std::string default_ext = {}, std::filesystem::path file_name = {},
               unsigned flags = 0, std::string filter = {}, Window* parent = nullptr);
  PrevFileThumbnail& Thumbnail() { return m_Thumb; }

 protected:
  void OnPreview(Dc& dc, const Rect& r, const std::filesystem::path& file) override;
  void OnCheckBoxChanged(bool checked) override;
  void OnFolderChanged(const std::filesystem::path& folder) override;

 private:
  PrevFileThumbnail m_Thumb{kPanel};
  bool m_bSeen = false;
};

}  // namespace wyl::ui
