#include "panes/windows/pane_preset_grid.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "document/wyl_doc.h"
#include "files/path_functions.h"
#include "imaging/is_image_ex.h"
#include "platform/gui/message_box.h"
#include "ui/black_dlg.h"
#include "ui/simple_name_dlg.h"

namespace wyl {

namespace {
constexpr unsigned kYesNo = 0x4, kOk = 0x0;
constexpr int kYes = 6, kNo = 7, kOkAnswer = 1;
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
    const std::string& file = m_listing.fileNames[i];
    CISImageEx picture;
    const std::string thumb = folder.ThumbnailPath(file);
    const bool loaded = !thumb.empty() && picture.LoadFile(thumb) == 0 && picture.HasImage() &&
                        picture.Resize(kThumbWidth, kThumbHeight, 0) == 0;
    const std::string label = m_fnLabel ? m_fnLabel(file, m_listing.displayNames[i]) : m_listing.displayNames[i];
    m_grid.AddItem(loaded ? &picture : nullptr, label, "", folder.ResolvePreset(file), static_cast<int>(i));
  }
  const int count = static_cast<int>(m_listing.fileNames.size());
  if (select >= 0 && count > 0) m_grid.SetCurSel(std::min(select, count - 1));
  if (m_grid.IsCreated()) m_grid.Invalidate();
}

void PanePresetGrid::RebuildSelecting(const std::string& selectName) {
  const PanePresetListing listing = PanePresetFolder(m_kind).List();
  Rebuild(static_cast<int>(PanePresetFolder::PositionOf(listing.fileNames, selectName)));
}

std::string PanePresetGrid::PathAt(int pos) {
  if (pos < 0 || pos >= static_cast<int>(m_listing.fileNames.size())) return {};
  const std::string& name = m_listing.fileNames[static_cast<size_t>(pos)];
  if (name.empty()) return {};
  const std::string path = PanePresetFolder(m_kind).ResolvePreset(name);
  return !path.empty() && files::FileExists(path) ? path : std::string();
}

std::string PanePresetGrid::TakePresetAt(int pos) {
  std::string path = PathAt(pos);
  if (!path.empty()) m_sCurrent = PanePresetFolder::PresetTitle(path);
  return path;
}

bool PanePresetGrid::AskName(const std::string& proposal, std::string& name) {
  if (m_fnAskName) return m_fnAskName(proposal, &name);
  ui::CSimpleNameDlg dlg(m_pPane);
  dlg.m_strName = proposal;
  if (dlg.DoModal() != 1) return false;
  name = dlg.m_strName;
  return true;
}

int PanePresetGrid::Ask(const std::string& text, unsigned flags) {
  if (m_fnAsk) return m_fnAsk(text, flags);
  if (m_pDoc) {
    if (flags == kYesNo) return m_pDoc->Host().AskYesNo(text) ? kYes : kNo;
    m_pDoc->Host().MessageBox(text);
    return kOkAnswer;
  }
  return MessageBox(m_pPane, text, {}, flags);
}

void PanePresetGrid::ShowErrorGuide() {
  if (m_pDoc) m_pDoc->Commands().ShowErrorGuide();
}

PanePresetGrid::MakeThumbnail PanePresetGrid::OnSample(RenderThumbnail render) const {
  return [kind = m_kind, render = std::move(render)](CISImageEx& picture) {
    CISImageEx mask;
    if (!PanePresetFolder(kind).LoadSampleAndMask(picture, mask)) return false;
    render(picture, mask);
    return picture.HasImage();
  };
}

PresetSaveResult PanePresetGrid::SaveAs(const std::string& name, bool ask, const WriteRecord& write,
                                        const MakeThumbnail& thumb) {
  PresetSaveResult out;
  if (!IsUsableName(name)) {
    Ask("Preset Name\nA preset name cannot start with a dot or hold \\ / : or control characters.", kOk);
    out.error = "unusable preset name";
    return out;
  }
  PanePresetFolder folder(m_kind);
  if (ask && folder.SaveNeedsQuestion(name) && Ask(folder.OverwriteQuestion(name), kYesNo) != kYes) return out;
  out.name = name;
  out.dataPath = folder.UserDataPath(name);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(out.dataPath).parent_path(), ec);
  out.tried = true;
  if (!write(out.dataPath, &out.error)) {
    if (out.error.empty()) out.error = "the preset could not be written";
    ShowErrorGuide();
    return out;
  }
  out.written = true;
  CISImageEx picture;
  if (thumb && thumb(picture) && picture.HasImage()) folder.WriteThumbnail(name, picture);
  return out;
}

PresetSaveResult PanePresetGrid::Save(const std::string& current, const WriteRecord& write,
                                      const MakeThumbnail& thumb) {
  std::string name;
  if (!AskName(current.empty() ? std::string(m_kind.firstName) : current, name)) return {};
  PresetSaveResult out = SaveAs(name, true, write, thumb);
  if (!out.tried) return out;
  if (m_bSelectSaved)
    RebuildSelecting(out.dataPath);
  else
    Rebuild(0);
  return out;
}

bool PanePresetGrid::DeleteSelected() {
  const int pos = m_grid.GetCurSel();
  if (pos < 0 || pos >= static_cast<int>(m_listing.fileNames.size())) return false;
  const std::string name = m_listing.fileNames[static_cast<size_t>(pos)];
  if (name.empty()) return false;
  PanePresetFolder folder(m_kind);
  const PanePresetDeleteQuestion q = folder.DeleteQuestion(name);
  if (q.text.empty()) return false;
  if (!q.yesNo) {
    Ask(q.text, kOk);
    return false;
  }
  if (Ask(q.text, kYesNo) != kYes) return false;
  folder.DeleteUserCopies(name);
  Rebuild(0);
  return true;
}

}  // namespace wyl
