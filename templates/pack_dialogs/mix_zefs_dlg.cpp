#include "templates/pack_dialogs/mix_zefs_dlg.h"

#include "platform/gui/message_box.h"

namespace wyl {

CMixZefsDlg::CMixZefsDlg(Window* parent, uint32_t seed) : CBlackDlg(MakeTemplate(), parent), m_remix(seed) {
  Attach(kList, m_list);
  const int heads[5] = {kHeadUnderpaint, kHeadList, kHeadDetail, kHeadDetails, kStatus};
  for (int i = 0; i < 5; ++i) Attach(heads[i], m_heads[i]);
  Attach(kProgress, m_progress);
  BindRadio(kStandard, &m_nKind);
  for (int i = 0; i < 10; ++i) BindText(kUnderpaintName + i, &m_names[i]);
  BindText(kDescription, &m_remix.m_sDescription);
  BindText(kPrefix, &m_remix.m_sPrefix);
  BindText(kFileName, &m_remix.m_sFileName);
}

DialogTemplate CMixZefsDlg::MakeTemplate() {
  using K = ControlKind;
  const uint32_t edit = ws::kTabStop | ws::kClientEdge;
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "ZEF Remix (Just a fun little tool)";
  t.size = {560, 264};
  t.font_face = "MS Shell Dlg";
  t.controls = {
      {K::StaticText, kHeadList, {15, 6, 145, 16}, "List of Templates"},
      {K::ListBox, kList, {15, 20, 145, 180}, "", ws::kTabStop | ws::kVScroll},
      {K::RadioButton, kStandard, {15, 185, 75, 195}, "Standard", ws::kGroup | ws::kTabStop},
      {K::RadioButton, kHD, {80, 185, 140, 195}, "HD"},
      {K::StaticText, kHeadUnderpaint, {159, 6, 345, 16}, "Underpaint Brushes"},
      {K::PushButton, kAddUnderpaint, {159, 25, 205, 37}, "Add >>", ws::kTabStop},
      {K::StaticText, kHeadDetail, {359, 6, 545, 16}, "Detail Brushes"},
      {K::PushButton, kAddDetail, {359, 26, 405, 38}, "Add >>", ws::kTabStop},
      {K::StaticText, -1, {159, 106, 345, 124}, "All other ZEF Data will be copied from the first Underpaint ZEF"},
      {K::StaticText, kHeadDetails, {159, 126, 545, 136}, "Generated ZEF Details"},
      {K::StaticText, -1, {159, 141, 220, 149}, "Description"},
      {K::Edit, kDescription, {222, 139, 545, 151}, "", edit},
      {K::StaticText, -1, {159, 156, 220, 164}, "File Prefix"},
      {K::Edit, kPrefix, {222, 154, 262, 166}, "", edit | ws::kReadOnly},
      {K::StaticText, -1, {266, 156, 340, 164}, "<can't change>"},
      {K::StaticText, -1, {159, 171, 220, 179}, "File Name"},
      {K::Edit, kFileName, {222, 169, 400, 181}, "", edit},
      {K::StaticText, -1, {159, 186, 545, 204},
       "The new template won't be proabably very good by using only ZEF Mixer. The next step should be to edit the "
       "template in Template Editor."},
      {K::ProgressBar, kProgress, {15, 244, 188, 258}, ""},
      {K::StaticText, kStatus, {195, 246, 400, 256}, "", ws::kCenter},
      {K::PushButton, IDOK, {420, 244, 480, 258}, "Generate", ws::kDefaultButton | ws::kTabStop},
      {K::PushButton, IDCANCEL, {486, 244, 545, 258}, "Close", ws::kTabStop},
  };
  for (int i = 0; i < 5; ++i) {
    const int y = 44 + 12 * i;
    t.controls.push_back({K::Edit, kUnderpaintName + i, {159, y, 326, y + 11}, "", edit | ws::kReadOnly});
    t.controls.push_back({K::PushButton, kClearUnderpaint + i, {329, y, 345, y + 11}, "X", ws::kTabStop});
    t.controls.push_back({K::Edit, kDetailName + i, {359, y, 526, y + 11}, "", edit | ws::kReadOnly});
    t.controls.push_back({K::PushButton, kClearDetail + i, {529, y, 545, y + 11}, "X", ws::kTabStop});
  }
  return t;
}

bool CMixZefsDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_progress.SetRange(0, kRemixProgressMax);
  m_remix.SetKind(m_nKind);
  FillList();
  ShowMembers();
  return true;
}

void CMixZefsDlg::ReadControls() {
  UpdateData(true);
}

void CMixZefsDlg::ShowMembers() {
  for (int i = 0; i < kRemixSlots; ++i) {
    m_names[i] = m_remix.m_underpaint[i].name;
    m_names[5 + i] = m_remix.m_detail[i].name;
  }
  UpdateData(false);
  SetControlText(kStatus, m_remix.StatusText());
}

void CMixZefsDlg::FillList() {
  m_list.ResetContent();
  for (const std::string& n : m_remix.m_listNames) m_list.AddString(n);
  m_list.Invalidate();
}

void CMixZefsDlg::OnOK() {
  ReadControls();
  TemplateRemix::Prompts p;
  p.tell = [this](const std::string& m) { MessageBox(this, m, {}, MB_OK); };
  p.askYesNo = [this](const std::string& q) { return MessageBox(this, q, {}, MB_YESNO | MB_ICONQUESTION) == IDYES; };
  p.progress = [this](int v) {
    m_progress.SetPos(v);
    m_progress.RedrawWindow();
  };
  p.status = [this](const std::string& s) {
    SetControlText(kStatus, s);
    if (Window* w = GetControl(kStatus)) w->RedrawWindow();
  };
  m_remix.Generate(p);
}

bool CMixZefsDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED) {
    if (id == kStandard || id == kHD) {
      ReadControls();
      m_remix.SetKind(m_nKind);
      FillList();
      ShowMembers();
      return true;
    }
    if (id == kAddUnderpaint || id == kAddDetail) {
      ReadControls();
      if (id == kAddUnderpaint)
        m_remix.AddUnderpaint(m_list.GetCurSel());
      else
        m_remix.AddDetail(m_list.GetCurSel());
      ShowMembers();
      return true;
    }
    if (id >= kClearUnderpaint && id < kClearUnderpaint + kRemixSlots) {
      ReadControls();
      m_remix.ClearUnderpaint(id - kClearUnderpaint);
      ShowMembers();
      return true;
    }
    if (id >= kClearDetail && id < kClearDetail + kRemixSlots) {
      ReadControls();
      m_remix.ClearDetail(id - kClearDetail);
      ShowMembers();
      return true;
    }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
