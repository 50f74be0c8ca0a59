#include "tools/windows/batch_template_dlg.h"

#include <climits>

#include "document/batch/batch_output_names.h"
#include "imaging/is_image_ex.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "tools/windows/batch_file_prompt.h"
#include "ui/path_dialog.h"

namespace wyl {

CBatchTemplateDlg::CBatchTemplateDlg(Window* parent, Profile& profile)
    : CBlackDlg(MakeTemplate(), parent), m_profile(profile) {
  m_Values.ReadDefaults(m_profile);
  Attach(kFormat, m_format);
  BindText(kOutputFolder, &m_Values.m_strOutputFolder, 4000);
  BindRadio(kVerbose, &m_Values.m_nNameType);
  BindComboIndex(kFormat, &m_Values.m_nFormat);
  BindInt(kStopAfter, &m_Values.m_nStopAfter, INT_MIN + 1, INT_MAX);
  BindText(kPrefix, &m_Values.m_strPrefix, 200);
  BindInt(kResizeTo, &m_Values.m_nResizeTo, INT_MIN + 1, INT_MAX);
  BindBool(kResize, &m_bResize);
}

DialogTemplate CBatchTemplateDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Template Batch Process (One input image painted with multiple templates)";
  t.size = {460, 346};
  const uint32_t b = ws::kTabStop, e = ws::kClientEdge | ws::kTabStop;
  t.controls = {
      {ControlKind::Custom, kHeadTemplates, {7, 7, 170, 17}, "Templates / Variations"},
      {ControlKind::StaticText, kSelectorHolder, {7, 20, 170, 250}, "", ws::kBorder},
      {ControlKind::PushButton, kAddAll, {176, 60, 226, 74}, "Add All", b},
      {ControlKind::PushButton, kAdd, {176, 80, 226, 94}, "Add >>", b},
      {ControlKind::PushButton, kDelete, {176, 120, 226, 134}, "Del", b},
      {ControlKind::PushButton, kRemoveAll, {176, 140, 226, 154}, "Remove All", b},
      {ControlKind::Custom, kHeadUsed, {232, 7, 453, 17}, "Used in Batch"},
      {ControlKind::StaticText, kListHolder, {232, 20, 453, 120}, "", ws::kBorder},
      {ControlKind::Custom, kHeadOutput, {232, 125, 453, 135}, "Output Folder "},
      {ControlKind::Edit, kOutputFolder, {232, 139, 431, 151}, "", e},
      {ControlKind::PushButton, kBrowse, {435, 138, 453, 152}, "...", b},
      {ControlKind::Custom, kHeadName, {232, 157, 453, 167}, "Name Conventon"},
      {ControlKind::RadioButton, kVerbose, {238, 170, 453, 180}, "Verbose name:  Image_Quorrin_QuorrinOnWhite.jpg",
       ws::kGroup | b},
      {ControlKind::RadioButton, kFileName, {238, 182, 453, 192}, "Use Template File Name: Quorrin.001.jpg", b},
      {ControlKind::StaticText, -1, {238, 197, 262, 206}, "Prefix"},
      {ControlKind::Edit, kPrefix, {264, 195, 400, 207}, "", e},
      {ControlKind::PushButton, kUpdate, {404, 194, 453, 208}, "Update", b},
      {ControlKind::StaticText, -1, {238, 212, 280, 221}, "Example"},
      {ControlKind::Edit, kExample, {238, 223, 453, 235}, "", ws::kClientEdge | ws::kReadOnly},
      {ControlKind::Custom, kHeadFormat, {232, 240, 453, 250}, "Format"},
      {ControlKind::ComboBox, kFormat, {238, 253, 330, 265}, "", b},
      {ControlKind::CheckBox, kResize, {338, 254, 384, 264}, "Resize to", b},
      {ControlKind::Edit, kResizeTo, {386, 253, 420, 265}, "", e},
      {ControlKind::StaticText, -1, {423, 255, 453, 264}, "pixels"},
      {ControlKind::StaticText, -1, {238, 268, 453, 277}, "Extra Sharpening is set in Tools-Options"},
      {ControlKind::StaticText, kFallback, {7, 256, 170, 265}, "Fallback if no stop defined"},
      {ControlKind::StaticText, -1, {7, 270, 45, 279}, "Stop After"},
      {ControlKind::Edit, kStopAfter, {47, 268, 93, 280}, "", e},
      {ControlKind::StaticText, -1, {97, 270, 226, 279}, "Rel. Strokes in Detail Cycle"},
      {ControlKind::StaticText, -1, {7, 284, 453, 302},
       "Template Batch process will use single image and paint it with all or selected templates.\n(There is "
       "another batch process in the main menu that does the opposite.)"},
      {ControlKind::PushButton, kSaveBatch, {7, 328, 67, 342}, "Save  Batch", b},
      {ControlKind::PushButton, kLoadBatch, {71, 328, 131, 342}, "Load Batch", b},
      {ControlKind::PushButton, IDCANCEL, {343, 328, 395, 342}, "Close", b},
      {ControlKind::PushButton, IDOK, {401, 328, 453, 342}, "Start", ws::kDefaultButton | b},
  };
  return t;
}

std::unique_ptr<Window> CBatchTemplateDlg::CreateControl(const ControlTemplate& t) {
  switch (t.id) {
    case kHeadTemplates: case kHeadUsed: case kHeadOutput: case kHeadName: case kHeadFormat:
      return std::make_unique<ui::CHeadStatic>();
    default: return CBlackDlg::CreateControl(t);
  }
}

bool CBatchTemplateDlg::OnInitDialog() {
  ExcludeControl(kSelectorHolder);
  ExcludeControl(kListHolder);
  m_Values.m_strExample = m_Values.m_strInputPath;
  m_bResize = m_Values.m_bResize != 0;
  CBlackDlg::OnInitDialog();
  for (const char* f : {"Jpeg File (*.jpg)", "PNG File (*.png)", "Tiff File (*.tif)"}) m_format.AddString(f);
  UpdateData(false);
  SetControlText(kExample, m_Values.m_strExample);
  m_Selector.m_bListMode = true;
  m_Selector.SetColumnCount(1);
  m_Selector.m_nRowHeight = 40;
  m_Selector.m_bShowSearchLine = true;
  m_Selector.m_bTwoLine = true;
  m_Selector.m_nItemMenu = 284;
  m_Selector.SetExpandHeight(0);
  m_Selector.m_bBorder = true;
  m_Selector.CreateOverControl(this, GetControl(kSelectorHolder));
  m_List.CreateOverControl(this, GetControl(kListHolder));
  FillTemplateList();
  EnableControl(kResizeTo, m_bResize);
  if (m_pBatchEntries)
    for (const std::string& s : *m_pBatchEntries) m_Values.AddEntry(s);
  ShowList(-1);
  return true;
}

void CBatchTemplateDlg::FillTemplateList() {
  m_Selector.RemoveAll();
  int i = 0;
  for (const BatchTemplateItem& it : ListBatchTemplateItems(m_Templates)) {
    CISImageEx thumb;
    if (thumb.LoadFile(it.thumbnail, 0) == 0 && thumb.HasImage()) {
      CISImageEx small;
      if (small.ScaleBilinearFrom(thumb, 53, 34) == 0) thumb.Copy(small);
    }
    const int index = m_Selector.AddItem(thumb.HasImage() ? &thumb : nullptr, it.label, it.info, it.path, i++);
    for (const auto& [file, name] : it.variations) m_Selector.AddSubItem(index, file, name);
  }
  if (m_Selector.IsCreated()) m_Selector.Invalidate(false);
}

void CBatchTemplateDlg::ShowList(int select) {
  m_List.RemoveAll();
  for (const std::string& e : m_Values.m_entries) m_List.AddItemAlways(e, e, 0, 0);
  if (select >= 0) m_List.SetCurSel(select);
  m_List.Invalidate(false);
}

void CBatchTemplateDlg::UpdateExample() {
  m_Values.UpdateExample(m_List.GetCurSel(), m_profile);
  SetControlText(kExample, m_Values.m_strExample);
}

void CBatchTemplateDlg::AddToBatch(int index, int state, const std::string& path) {
  std::vector<std::string> subs;
  m_Selector.GetSubItemPaths(index, subs);
  m_Values.AddToBatch(state, path, subs);
  ShowList(static_cast<int>(m_Values.m_entries.size()) - 1);
  UpdateExample();
}

void CBatchTemplateDlg::ReturnEntries() {
  if (!m_pBatchEntries) return;
  *m_pBatchEntries = m_Values.m_entries;
}

bool CBatchTemplateDlg::LoadBatchFile(const std::filesystem::path& file) {
  std::string error;
  if (!m_Values.LoadBatchFile(file, &error)) {
    MessageBox(this, error, {}, MB_OK);
    return false;
  }
  m_bResize = m_Values.m_bResize != 0;
  UpdateData(false);
  ShowList(m_Values.m_entries.empty() ? -1 : 0);
  UpdateExample();
  EnableControl(kResizeTo, m_bResize);
  return true;
}

bool CBatchTemplateDlg::SaveBatchFile(const std::filesystem::path& file) {
  if (!UpdateData(true)) return false;
  m_Values.m_bResize = m_bResize ? 1 : 0;
  std::string error;
  if (!m_Values.SaveBatchFile(file, &error)) {
    MessageBox(this, error, {}, MB_OK);
    return false;
  }
  return true;
}

void CBatchTemplateDlg::OnOK() {
  if (!UpdateData(true)) return;
  m_Values.m_bResize = m_bResize ? 1 : 0;
  if (m_Values.m_strOutputFolder.empty()) {
    MessageBox(this, "Error\nSet output path", {}, MB_OK);
    return;
  }
  const std::string why = m_Values.CheckStart();
  if (why.rfind("Error\nCan't create", 0) == 0) {
    MessageBox(this, why, {}, MB_OK);
    return;
  }
  m_profile.WriteProfileString(kBatchSection, "TempOut", m_Values.m_strOutputFolder);
  ReturnEntries();
  if (!why.empty()) {
    MessageBox(this, why, {}, MB_OK);
    return;
  }
  m_profile.WriteProfileInt(kBatchSection, "NameType", m_Values.m_nNameType);
  m_profile.WriteProfileString(kBatchSection, "Prefix", m_Values.m_strPrefix);
  m_profile.WriteProfileInt(kBatchSection, "Format", m_Values.m_nFormat);
  CBlackDlg::OnOK();
}

void CBatchTemplateDlg::OnCancel() {
  UpdateData(true);
  m_Values.m_bResize = m_bResize ? 1 : 0;
  ReturnEntries();
  m_profile.WriteProfileString(kBatchSection, "TempOut", m_Values.m_strOutputFolder);
  m_profile.WriteProfileInt(kBatchSection, "NameType", m_Values.m_nNameType);
  m_profile.WriteProfileString(kBatchSection, "Prefix", m_Values.m_strPrefix);
  CBlackDlg::OnCancel();
}

bool CBatchTemplateDlg::OnCommand(int id, int code, Window* sender) {
  switch (id) {
    case kAddAll:
      for (int i = 0; i < m_Selector.GetItemCount(); ++i) {
        if (m_Selector.GetSubItemState(i) == 100) continue;
        const CSelectorItem* item = m_Selector.Item(i);
        std::string path = item ? item->path : std::string();
        const size_t slash = path.find_last_of("/\\");
        if (slash != std::string::npos) path = path.substr(slash + 1);
        std::vector<std::string> subs;
        m_Selector.GetSubItemPaths(i, subs);
        m_Values.AddEntry(path);
        for (const std::string& s : subs) m_Values.AddEntry(s);
      }
      ShowList(m_List.GetCurSel());
      return true;
    case kAdd:
      if (!m_strClickedPath.empty()) AddToBatch(m_nClickedIndex, m_nClickedState, m_strClickedPath);
      return true;
    case kDelete: {
      const int sel = m_List.GetCurSel();
      if (sel >= 0 && sel < static_cast<int>(m_Values.m_entries.size()))
        m_Values.m_entries.erase(m_Values.m_entries.begin() + sel);
      ShowList(-1);
      return true;
    }
    case kRemoveAll:
      m_Values.m_entries.clear();
      ShowList(-1);
      return true;
    case kBrowse: {
      UpdateData(true);
      ui::CPathDialog dlg("Select Directory", "Output Folder", m_profile.GetProfileString(kBatchSection, "TempOut", ""), this);
      if (dlg.DoModal() == IDOK) {
        m_profile.WriteProfileString(kBatchSection, "TempOut", dlg.GetPathName());
        m_Values.m_strOutputFolder = dlg.GetPathName();
        UpdateData(false);
      }
      return true;
    }
    case kUpdate:
      UpdateData(true);
      m_profile.WriteProfileString(kBatchSection, "Prefix", m_Values.m_strPrefix);
      UpdateExample();
      return true;
    case kVerbose: case kFileName:
      UpdateData(true);
      m_profile.WriteProfileInt(kBatchSection, "NameType", m_Values.m_nNameType);
      UpdateExample();
      return true;
    case kResize:
      UpdateData(true);
      EnableControl(kResizeTo, m_bResize);
      return true;
    case kLoadBatch:
      if (const auto path = AskBatchFile(this, m_profile, 1, true)) LoadBatchFile(*path);
      return true;
    case kSaveBatch:
      if (const auto path = AskBatchFile(this, m_profile, 1, false)) SaveBatchFile(*path);
      return true;
    default: return CBlackDlg::OnCommand(id, code, sender);
  }
}

void CBatchTemplateDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender == &m_Selector) {
    const int sel = m_Selector.GetCurSel();
    m_strClickedPath = m_Selector.GetItemPath(sel);
    m_nClickedIndex = m_Selector.GetItemIndex(sel);
    m_nClickedState = static_cast<uint8_t>(m_Selector.GetSubItemState(m_nClickedIndex) & 0xFF);
    if (m_Selector.m_bExpandZoneClick) m_Selector.ToggleSubItems(m_nClickedIndex);
    if (m_Selector.m_bDoubleClick) AddToBatch(m_nClickedIndex, m_nClickedState, m_strClickedPath);
    m_Selector.Invalidate(false);
  } else {
    UpdateExample();
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CBatchTemplateDlg::OnMouseWheel(unsigned keys, int delta, Point screen) {
  const bool done = m_List.RouteMouseWheel(keys, delta, screen);
  return CBlackDlg::OnMouseWheel(keys, delta, screen) || done;
}

}  // namespace wyl
