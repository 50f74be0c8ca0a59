#include "tools/windows/batch_process_dlg.h"

#include <climits>

#include "document/batch/batch_output_names.h"
#include "platform/core/files_util.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "tools/windows/batch_file_prompt.h"
#include "ui/path_dialog.h"

namespace wyl {

namespace {
constexpr int kCheckColumn = 13;  // a click this far from the left is on the check box

// A long path shown by its end, which tells one file from another.
std::string PathTail(const std::string& path) {
  constexpr size_t kShown = 50;
  return path.size() <= kShown ? path : "..." + path.substr(path.size() - (kShown - 3));
}
}  // namespace

CBatchProcessDlg::CBatchProcessDlg(Window* parent, Profile& profile)
    : CBlackDlg(MakeTemplate(), parent), m_profile(profile) {
  m_Values.ReadDefaults(m_profile);
  Attach(kFormat, m_format);
  BindRadio(kSameFolder, &m_Values.m_nOutputType);
  BindComboIndex(kFormat, &m_Values.m_nFormat);
  BindBool(kKeepFiles, &m_bKeep);
  BindText(kPrefix, &m_Values.m_strPrefix, 200);
  BindText(kSuffix, &m_Values.m_strSuffix, 200);
  BindText(kPath, &m_Values.m_strPath, 4000);
  BindInt(kStopAfter, &m_Values.m_nStopAfter, INT_MIN + 1, INT_MAX);
}

DialogTemplate CBatchProcessDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Batch Process (Multiple Input images painted with the same Template)";
  t.size = {470, 336};
  const uint32_t b = ws::kTabStop, e = ws::kClientEdge | ws::kTabStop;
  t.controls = {
      {ControlKind::Custom, kHeadList, {7, 7, 220, 17}, "List of Files in Batch"},
      {ControlKind::StaticText, kListHolder, {7, 20, 220, 214}, "", ws::kBorder},
      {ControlKind::PushButton, kAddFolder, {7, 218, 75, 232}, "Add Folder", b},
      {ControlKind::PushButton, kRemoveSel, {79, 218, 147, 232}, "Remove Sel", b},
      {ControlKind::PushButton, kRemoveAll, {151, 218, 220, 232}, "Remove All", b},
      {ControlKind::PushButton, kCheckAll, {7, 236, 111, 250}, "Check All", b},
      {ControlKind::PushButton, kInvert, {116, 236, 220, 250}, "Invert", b},
      {ControlKind::PushButton, kRemoveBefore, {7, 254, 111, 268}, "Remove All before Sel", b},
      {ControlKind::PushButton, kRemoveAfter, {116, 254, 220, 268}, "Remove All after Sel", b},
      {ControlKind::Custom, kHeadInput, {230, 7, 463, 17}, "Input Image"},
      {ControlKind::StaticText, kPreviewHolder, {230, 20, 463, 112}, "", ws::kBorder},
      {ControlKind::StaticText, kInputLabel, {230, 115, 463, 124}, ""},
      {ControlKind::StaticText, kOutputLabel, {230, 126, 463, 135}, ""},
      {ControlKind::Custom, kHeadOutput, {230, 140, 463, 150}, "Output files"},
      {ControlKind::RadioButton, kSameFolder, {236, 153, 340, 163}, "Same Folder as original", ws::kGroup | b},
      {ControlKind::RadioButton, kOneFolder, {236, 165, 340, 175}, "One Output Folder", b},
      {ControlKind::RadioButton, kSubFolders, {236, 177, 340, 187}, "Relative Sub-folders", b},
      {ControlKind::CheckBox, kKeepFiles, {350, 153, 463, 163}, "Kepp the Files in Batch", ws::kGroup | b},
      {ControlKind::Edit, kPath, {236, 190, 441, 202}, "", e},
      {ControlKind::PushButton, kBrowse, {445, 189, 463, 203}, "...", b},
      {ControlKind::Custom, kHeadName, {230, 205, 463, 215}, "Name Change"},
      {ControlKind::StaticText, -1, {236, 220, 262, 229}, "Prefix"},
      {ControlKind::Edit, kPrefix, {264, 218, 340, 230}, "", e},
      {ControlKind::StaticText, -1, {350, 220, 376, 229}, "Suffix"},
      {ControlKind::Edit, kSuffix, {378, 218, 463, 230}, "", e},
      {ControlKind::Custom, kHeadFormat, {230, 233, 340, 243}, "Format"},
      {ControlKind::ComboBox, kFormat, {236, 246, 340, 258}, "", b},
      {ControlKind::Custom, kHeadFallback, {350, 233, 463, 243}, "Fallback if no stop defined"},
      {ControlKind::StaticText, -1, {350, 248, 392, 257}, "Stop After"},
      {ControlKind::Edit, kStopAfter, {394, 246, 440, 258}, "", e},
      {ControlKind::StaticText, -1, {350, 259, 463, 268}, "Rel. Strokes in Detail Cycle"},
      {ControlKind::Custom, kHeadPost, {7, 270, 463, 280}, "Post Processing"},
      {ControlKind::StaticText, -1, {12, 282, 463, 291},
       "Manually applied PP (Colors, Layers etc.) takes priority over any PP defined in the Template"},
      {ControlKind::PushButton, kSaveBatch, {7, 318, 67, 332}, "Save  Batch", b},
      {ControlKind::PushButton, kLoadBatch, {71, 318, 131, 332}, "Load Batch", b},
      {ControlKind::PushButton, IDOK, {353, 318, 405, 332}, "Start", ws::kDefaultButton | b},
      {ControlKind::PushButton, IDCANCEL, {411, 318, 463, 332}, "Close", b},
  };
  return t;
}

std::unique_ptr<Window> CBatchProcessDlg::CreateControl(const ControlTemplate& t) {
  switch (t.id) {
    case kHeadList: case kHeadInput: case kHeadOutput: case kHeadName: case kHeadFormat: case kHeadFallback:
    case kHeadPost:
      return std::make_unique<ui::CHeadStatic>();
    default: return CBlackDlg::CreateControl(t);
  }
}

bool CBatchProcessDlg::OnInitDialog() {
  ExcludeControl(kListHolder);
  ExcludeControl(kPreviewHolder);
  m_bKeep = m_Values.m_bKeepFiles != 0;
  CBlackDlg::OnInitDialog();
  for (const char* f : {"Jpeg File (*.jpg)", "PNG File (*.png)", "Tiff File (*.tif)"}) m_format.AddString(f);
  UpdateData(false);
  m_List.CreateOverControl(this, GetControl(kListHolder));
  m_Preview.CreateOver(this, GetControl(kPreviewHolder));
  m_Preview.Clear();
  RefreshList();
  OnOutputTypeChanged();
  return true;
}

void CBatchProcessDlg::Message(const std::string& text) { MessageBox(this, text, {}, MB_OK); }

void CBatchProcessDlg::RefreshList() {
  m_List.RemoveAll();
  if (m_pBatchList)
    for (const BatchListRow& r : BatchListRows(*m_pBatchList)) m_List.AddItemAlways(r.text, r.key, r.index, r.mark);
  SetControlText(kHeadList, m_pBatchList ? BatchCountText(*m_pBatchList) : "0 files in Batch");
  if (Window* h = GetControl(kHeadList)) h->Invalidate(false);
  m_List.Invalidate(false);
}

void CBatchProcessDlg::Refill(int select, bool keepScroll) {
  (void)keepScroll;  // the list keeps its offset while it is refilled
  RefreshList();
  if (select >= 0) m_List.SetCurSel(select);
}

void CBatchProcessDlg::OnOutputTypeChanged() {
  UpdateData(true);
  m_Values.m_strPath = BatchProcessValues::PathForMode(m_Values.m_nOutputType, m_profile);
  SetEditReadOnly(kPath, m_Values.m_nOutputType == 0);
  UpdateData(false);
  EnableControl(kBrowse, m_Values.m_nOutputType != 0);
}

void CBatchProcessDlg::UpdateSelectionPreview() {
  const int sel = m_List.GetCurSel();
  if (!m_pBatchList || sel < 0 || sel >= m_pBatchList->GetCount()) return;
  UpdateData(true);
  if (m_List.m_nLastClickX >= 0 && m_List.m_nLastClickX <= kCheckColumn) {
    m_pBatchList->SetStatus(sel, ToggledBatchStatus(m_pBatchList->GetStatus(sel)));
    m_List.m_nLastClickX = -1;
    Refill(sel, true);
  }
  const std::string path = m_pBatchList->GetPath(sel);
  if (FileExists(std::filesystem::path(path)) && m_Preview.LoadFile(path)) {
    if (m_pBatchList->GetStatus(sel) == kBatchDone) {
      CISImageEx& im = const_cast<CISImageEx&>(m_Preview.GetImage());
      TintBatchPreview(im.GetPixels(), int32_t(im.m_nWidth), int32_t(im.m_nHeight));
    }
    m_Preview.Invalidate(false);
    SetControlText(kInputLabel, PathTail(path));
    std::string error;
    const std::string out = MakeBatchOutputName(path, m_Values.m_nFormat, m_Values.m_nOutputType, m_Values.m_strPrefix,
                                                m_Values.m_strSuffix, m_Values.m_strPath, &error);
    SetControlText(kOutputLabel, out.empty() ? error.substr(error.find('\n') + 1) : PathTail(out));
  } else {
    m_Preview.Clear();
    m_Preview.Invalidate(false);
    SetControlText(kInputLabel, "Error");
    SetControlText(kOutputLabel, "Skipped");
    m_pBatchList->SetStatus(sel, kBatchSkipped);
    Refill(sel, true);
  }
}

void CBatchProcessDlg::AddFolder(const std::string& folder) {
  if (!m_pBatchList) return;
  m_profile.WriteProfileString(kBatchSection, "addfolder", folder);
  const int before = m_pBatchList->GetCount();
  for (const std::string& p : ListBatchFolderImages(folder)) m_pBatchList->Add(p);
  RefreshList();
  if (m_pBatchList->GetCount() > before) m_List.SetCurSel(before);
  UpdateSelectionPreview();
}

bool CBatchProcessDlg::LoadBatchFile(const std::filesystem::path& file) {
  if (!m_pBatchList) return false;
  std::string error;
  if (!m_Values.LoadBatchFile(file, *m_pBatchList, &error)) {
    Message(error);
    return false;
  }
  m_bKeep = m_Values.m_bKeepFiles != 0;
  UpdateData(false);
  RefreshList();
  OnOutputTypeChanged();
  m_List.SetCurSel(0);
  UpdateSelectionPreview();
  return true;
}

bool CBatchProcessDlg::SaveBatchFile(const std::filesystem::path& file) {
  if (!m_pBatchList || !UpdateData(true)) return false;
  std::string error;
  if (!m_Values.SaveBatchFile(file, *m_pBatchList, &error)) {
    Message(error);
    return false;
  }
  return true;
}

void CBatchProcessDlg::OnOK() {
  if (!UpdateData(true)) return;
  m_Values.m_bKeepFiles = m_bKeep ? 1 : 0;
  m_Values.StoreForStart(m_profile);
  static const CBatchList kEmpty;
  const std::string why = m_Values.CheckStart(m_pBatchList ? *m_pBatchList : kEmpty);
  if (!why.empty()) {
    Message(why);
    return;
  }
  CBlackDlg::OnOK();
}

bool CBatchProcessDlg::OnCommand(int id, int code, Window* sender) {
  CBatchList* list = m_pBatchList;
  const int sel = m_List.GetCurSel();
  switch (id) {
    case kSameFolder: case kOneFolder: case kSubFolders:
      OnOutputTypeChanged();
      return true;
    case kBrowse: {
      UpdateData(true);
      ui::CPathDialog dlg("Select Directory", "Output Folder", m_profile.GetProfileString(kBatchSection, "TempOut", ""), this);
      if (dlg.DoModal() == IDOK) {
        m_profile.WriteProfileString(kBatchSection, "TempOut", dlg.GetPathName());
        m_Values.m_strPath = dlg.GetPathName();
      }
      UpdateData(false);
      return true;
    }
    case kAddFolder: {
      ui::CPathDialog dlg("Select Directory", "Input Images", m_profile.GetProfileString(kBatchSection, "addfolder", ""), this);
      if (dlg.DoModal() == IDOK) AddFolder(dlg.GetPathName());
      return true;
    }
    case kRemoveAll:
      if (list) list->RemoveAll();
      RefreshList();
      return true;
    case kRemoveSel:
      if (list && sel >= 0) list->RemoveAt(sel);
      RefreshList();
      return true;
    case kRemoveBefore:
      if (list && sel > 0) {
        list->RemoveRange(0, sel);
        Refill(0, false);
      }
      return true;
    case kRemoveAfter:
      if (list && sel >= 0) list->RemoveRange(sel + 1, list->GetCount());
      Refill(sel, true);
      return true;
    case kInvert:
      if (list) list->InvertChecks();
      Refill(sel, true);
      return true;
    case kCheckAll:
      if (list) list->ResetChecks();
      Refill(sel, true);
      return true;
    case kLoadBatch:
      if (const auto path = AskBatchFile(this, m_profile, 2, true)) LoadBatchFile(*path);
      return true;
    case kSaveBatch:
      if (const auto path = AskBatchFile(this, m_profile, 2, false)) SaveBatchFile(*path);
      return true;
    default: return CBlackDlg::OnCommand(id, code, sender);
  }
}

void CBatchProcessDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender == &m_List && code == 8) UpdateSelectionPreview();
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CBatchProcessDlg::OnMouseWheel(unsigned keys, int delta, Point screen) {
  const bool done = m_List.RouteMouseWheel(keys, delta, screen);
  return CBlackDlg::OnMouseWheel(keys, delta, screen) || done;
}

}  // namespace wyl
