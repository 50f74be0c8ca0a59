// Common dialogs: open and save file dialogs (filters in the classic
// "Name|*.a;*.b|Name|*.c||" form, a default extension, multiple selection, an
// optional preview panel painted by OnPreview, an optional check box above it
// and a folder-changed notification), a folder picker and a colour picker.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

class Dc;
class Window;

class FileDialog {
 public:
  enum Flags : unsigned {
    kMultiSelect = 0x1,
    kOverwritePrompt = 0x2,
    kFileMustExist = 0x4,
  };
  FileDialog(bool open, std::string default_ext = {}, std::filesystem::path file_name = {},
             unsigned flags = 0, std::string filter = {}, Window* parent = nullptr);
  virtual ~FileDialog();

  void SetTitle(std::string title) { title_ = std::move(title); }
  void SetInitialFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  void SetFilterIndex(int index) { filter_index_ = index; }  // 1-based, as the filter lists
  // Shows a preview panel of this size beside the list.
  void SetPreviewSize(Size s) { preview_ = s; }
  // Shows a check box with this caption ("&" marks the mnemonic) above the
  // preview panel, checked or not at start. Its state is kept after the
  // dialog closes; each toggle calls OnCheckBoxChanged, then repaints the
  // preview panel.
  void SetCheckBox(std::string caption, bool checked) {
    check_caption_ = std::move(caption);
    checked_ = checked;
  }
  bool IsCheckBoxChecked() const { return checked_; }

  int DoModal();  // IDOK or IDCANCEL

  std::filesystem::path GetPathName() const;
  std::vector<std::filesystem::path> GetPathNames() const { return chosen_; }
  std::string GetFileExt() const;  // without the dot
  int GetFilterIndex() const { return filter_index_; }

  // The filter text as the toolkit writes it ("Name (*.a *.b);;Name (*)").
  static std::string ConvertFilter(const std::string& classic);

 protected:
  // Paints the preview panel for the file under the cursor (empty when none).
  virtual void OnPreview(Dc& dc, const Rect& r, const std::filesystem::path& file);
  // The check box took a new state (IsCheckBoxChecked already returns it).
  virtual void OnCheckBoxChanged(bool checked);
  // The list now shows another folder (not called for the initial one).
  virtual void OnFolderChanged(const std::filesystem::path& folder);

 private:
  friend class FileDialogPreview;
  bool open_;
  std::string default_ext_;
  std::filesystem::path file_name_;
  unsigned flags_;
  std::string filter_;
  Window* parent_;
  std::string title_;
  std::filesystem::path folder_;
  int filter_index_ = 1;
  Size preview_;
  std::string check_caption_;
  bool checked_ = false;
  std::vector<std::filesystem::path> chosen_;
};

class FolderDialog {
 public:
  // Lets the user pick a folder; false when cancelled.
  static bool Browse(Window* owner, const std::string& title, const std::filesystem::path& start,
                     std::filesystem::path* out);
};

class ColorDialog {
 public:
  static bool Pick(Window* owner, Colorref initial, Colorref* out);
};

}  // namespace wyl
