#include "ui/prev_file_dlg.h"

#include <system_error>

#include "platform/gui/dc.h"
#include "ui/image_preview.h"

namespace wyl::ui {

int& PrevFileThumbnail::PreviewSwitch() {
  static int on = 1;
  return on;
}

void PrevFileThumbnail::Clear() {
  m_Thumbnail.Free();
  m_szLoaded = {0, 0};
}

void PrevFileThumbnail::OnSelectionChanged(const std::filesystem::path& file) {
  m_Current = file;
  if (!PreviewSwitch()) {
    Clear();
    return;
  }
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
  LoadThumbnail(file, m_szBox, m_Thumbnail, m_bNoThumbnail, m_szLoaded);
}

void PrevFileThumbnail::OnSwitch(bool on) {
  PreviewSwitch() = on ? 1 : 0;
  if (on)
    LoadThumbnail(m_Current, m_szBox, m_Thumbnail, m_bNoThumbnail, m_szLoaded);
  else
    Clear();
}

void PrevFileThumbnail::Draw(Dc& dc, const Rect& r) const { DrawThumbnail(dc, r, m_Thumbnail, m_bNoThumbnail); }

CPrevFileDlg::CPrevFileDlg(bool open, std::string default_ext, std::filesystem::path file_name, unsigned flags,
                           std::string filter, Window* parent)
    : FileDialog(open, std::move(default_ext), std::move(file_name), flags, std::move(filter), parent) {
  SetPreviewSize(kPanel);
  // The box starts as the last dialog of the process left the switch.
  SetCheckBox(kPreviewCaption, PrevFileThumbnail::PreviewSwitch() != 0);
}

void CPrevFileDlg::OnCheckBoxChanged(bool checked) { m_Thumb.OnSwitch(checked); }

void CPrevFileDlg::OnFolderChanged(const std::filesystem::path&) { m_Thumb.OnFolderChanged(); }

void CPrevFileDlg::OnPreview(Dc& dc, const Rect& r, const std::filesystem::path& file) {
  // The panel is painted for the file under the cursor: a new one is a
  // selection change (a folder keeps the last thumbnail, as a missing file).
  if (!m_bSeen || file != m_Thumb.m_Current) {
    m_bSeen = true;
    m_Thumb.OnSelectionChanged(file);
  }
  dc.FillSolidRect(r, RGB(37, 37, 38));
  m_Thumb.Draw(dc, r);
}

}  // namespace wyl::ui
