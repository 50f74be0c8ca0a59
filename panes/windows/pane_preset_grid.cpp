#include "panes/windows/pane_preset_grid.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/path_functions.h"
#include "imaging/is_image_ex.h"
#include "platform/gui/message_box.h"
#include "ui/black_dlg.h"
#include "ui/simple_name_dlg.h"

namespace wyl {

namespace {
constexpr unsigned kYesNo = 0x4, kOk = 0x0;
constexpr int kYes = 6, kNo = 7, kJpeg = 0;
constexpr const char* kFirstName = "new preset";
}  // namespace

bool PanePresetGrid::Create(ui::CBlackDlg& pane, int columns, int expandHeight) {
  m_pPane = &pane;
  Window* placeholder = pane.GetControl(kPlaceholder);
  if (!placeholder) return false;
  m_grid.SetColumnCount(columns);
  m_grid.SetExpandHeight(expandHeight);
  return m_grid.CreateOverControl(&pane, placeholder);
}

bool PanePresetGrid::IsCreated() const { return m_grid.IsCreated(); }

void PanePresetGrid::Rebuild(int select) {
  PanePresetFolder folder(m_kind);
  m_grid.RemoveAll();
  m_listing = folder.List();
  for (size_t i = 0; i < m_listing.fileNames.size(); ++i) {
    CISImageEx picture;
    const std::string thumb = folder.ThumbnailPath(m_listing.fileNames[i]);
    const bool loaded = !thumb.empty() && picture.LoadFile(thumb, kJpeg) == 0 && picture.HasImage() &&
                        picture.Resize(kThumbWidth, kThumbHeight, 0) == 0;
    m_grid.AddItem(loaded ? &picture : nullptr, m_listing.displayNames[i], "", m_listing.fileNames[i],
                   static_cast<int>(i));
  }
  const int count = static_cast<int>(m_listing.fileNames.size());
  if (select >= 0 && count > 0) m_grid.SetCurSel(std::min(select, count - 1));
  if (m_grid.IsCreated()) m_grid.Invalidate();
}

std::string PanePresetGrid::TakePresetAt(int pos) {
  if (pos < 0 || pos >= static_cast<int>(m_listing.fileNames.size())) return {};
  const std::string& name = m_listing.fileNames[static_cast<size_t>(pos)];
  if (name.empty()) return {};
  PanePresetFolder folder(m_kind);
  const std::string path = folder.ResolvePreset(name);
  if (path.empty() || !files::FileExists(path)) return {};
  m_sCurrent = PanePresetFolder::PresetTitle(path);
  return path;
}

bool PanePresetGrid::IsUsableName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32;
  });
}

bool PanePresetGrid::AskName(std::string& name) {
  if (m_fnAskName) return m_fnAskName(name);
  ui::CSimpleNameDlg dlg(m_pPane);
  dlg.m_strName = name;
  if (dlg.DoModal() != 1) return false;
  name = dlg.m_strName;
  return true;
}

int PanePresetGrid::Ask(const std::string& text, unsigned flags) {
  if (m_fnAsk) return m_fnAsk(text, flags);
  return MessageBox(m_pPane, text, {}, flags);
}

bool PanePresetGrid::Save(const WriteRecord& write, const RenderThumbnail& render, std::string* error) {
  std::string name = m_sCurrent.empty() ? std::string(kFirstName) : m_sCurrent;
  if (!AskName(name)) return false;
  if (!IsUsableName(name)) {
    Ask("Preset Name\nA preset name cannot hold \\ / : or control characters.", kOk);
    if (error) *error = "unusable preset name";
    return false;
  }
  PanePresetFolder folder(m_kind);
  if (folder.SaveNeedsQuestion(name) &&
      Ask("Style already Exist\nDo you want to overwrite the existing style: '" + name + "' ?", kYesNo) != kYes)
    return false;
  folder.Overlay().CreateUserFolders();
  const std::string dataPath = folder.UserDataPath(name);
  std::string why;
  if (!write(dataPath, &why)) {
    if (error) *error = why.empty() ? "the preset could not be written" : why;
    Rebuild(0);
    return false;
  }
  CISImageEx sample;
  if (sample.LoadFile(folder.SamplePath(), kJpeg) == 0 && sample.HasImage()) {
    CISImageEx mask;
    const std::string maskPath = folder.MaskPath();
    if (maskPath.empty() || mask.LoadFile(maskPath, kJpeg) != 0 || !mask.HasImage()) {
      mask.Create(sample.m_nWidth, sample.m_nHeight, 24);
      if (mask.HasImage()) std::fill_n(mask.GetPixels(), size_t(mask.GetRowBytes()) * mask.m_nHeight, uint8_t(0));
    } else if (mask.m_nWidth != sample.m_nWidth || mask.m_nHeight != sample.m_nHeight) {
      mask.Resize(sample.m_nWidth, sample.m_nHeight, 0);
    }
    render(sample, mask);
    // JPEG whatever the extension says, through a temporary file beside it.
    const std::filesystem::path thumb = folder.UserThumbnailPath(name);
    std::filesystem::path part = thumb;
    part += ".part";
    std::error_code ec;
    if (sample.SaveFile(part, kJpeg) == 0)
      std::filesystem::rename(part, thumb, ec);
    else
      std::filesystem::remove(part, ec);
  }
  Rebuild(0);
  return true;
}

bool PanePresetGrid::DeleteSelected() {
  const int pos = m_grid.GetCurSel();
  if (pos < 0 || pos >= static_cast<int>(m_listing.fileNames.size())) return false;
  const std::string name = m_listing.fileNames[static_cast<size_t>(pos)];
  if (name.empty()) return false;
  PanePresetFolder folder(m_kind);
  const std::string shown = files::CapitalizeFirstLetter(PanePresetFolder::PresetTitle(name));
  int answer = kNo;
  switch (folder.Overlay().GetFileOrigin(name)) {
    case CUserDiffData::kUserOnly:
      answer = Ask("Confirm Delete\nDo you want to delete the User file: '" + shown + "' ?", kYesNo);
      break;
    case CUserDiffData::kUserOverridesStock:
      answer = Ask("Confirm Revert to Factory\nDo you want to revert the file: '" + shown +
                       "' to original factory settings?",
                   kYesNo);
      break;
    case CUserDiffData::kStockOnly:
      Ask("Factory File\n'" + shown +
              "' is a Factory installed file.\nFactory files cannot be removed but they can be changed "
              "(overwritten) with user modified data.",
          kOk);
      break;
    default:
      break;
  }
  if (answer != kYes) return false;
  folder.DeleteUserCopies(name);
  Rebuild(0);
  return true;
}

}  // namespace wyl
