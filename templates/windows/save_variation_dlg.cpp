#include "templates/windows/save_variation_dlg.h"

#include <cctype>

#include "help/help_topic.h"
#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/gui/message_box.h"
#include "templates/template_files.h"
#include "templates/variation_commands.h"
#include "ui/black_edit.h"

namespace wyl {

namespace fs = std::filesystem;

CSaveVariationDlg::CSaveVariationDlg(Window* parent, CUserDiffData& overlay)
    : CBlackDlg(MakeTemplate(), parent), m_overlay(overlay) {
  Attach(kList, m_list);
  Attach(kHelpArea, m_help);
}

namespace {
// The readable text of a help page: tags dropped, the common entities decoded.
std::string PageText(const std::string& html) {
  std::string out;
  bool tag = false;
  for (size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (c == '<') {
      tag = true;
      if (html.compare(i, 3, "<p>") == 0 || html.compare(i, 4, "<br") == 0) out += "\n";
    } else if (c == '>') {
      tag = false;
    } else if (!tag) {
      out += c == '\r' || c == '\n' ? ' ' : c;
    }
  }
  for (auto [from, to] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", " "}, {"&quot;", "\""}})
    for (size_t at; (at = out.find(from)) != std::string::npos;) out.replace(at, std::string(from).size(), to);
  return out;
}
}  // namespace

DialogTemplate CSaveVariationDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Save Variation";
  t.size = {342, 330};
  const uint32_t edit = ws::kClientEdge | ws::kTabStop;
  t.controls = {
      {ControlKind::StaticText, -1, {14, 8, 68, 17}, "Main Template"},
      {ControlKind::Edit, kMainName, {71, 6, 171, 18}, "", edit},
      {ControlKind::StaticText, kTemplatePreview, {14, 23, 171, 72}, "", ws::kHidden},
      {ControlKind::StaticText, -1, {13, 77, 172, 86}, "Variation to be Added/Modified"},
      {ControlKind::StaticText, kVariationPreview, {13, 87, 172, 122}, "", ws::kHidden},
      {ControlKind::StaticText, -1, {14, 125, 172, 134}, "Actual Variation File Name"},
      {ControlKind::Edit, kFileName, {14, 135, 148, 149}, "", edit},
      {ControlKind::PushButton, kEditName, {150, 135, 172, 149}, "Edit", ws::kTabStop},
      {ControlKind::StaticText, -1, {14, 155, 172, 164}, "Variation Description"},
      {ControlKind::StaticText, -1, {14, 168, 40, 177}, "Line 1"},
      {ControlKind::Edit, kLine1, {42, 166, 172, 178}, "", edit},
      {ControlKind::StaticText, -1, {14, 184, 40, 193}, "Line 2"},
      {ControlKind::Edit, kLine2, {42, 182, 172, 194}, "", edit},
      {ControlKind::StaticText, -1, {15, 202, 174, 211}, "Exisiting Variations for the Parent"},
      {ControlKind::ListBox, kList, {15, 213, 174, 287}, "", ws::kTabStop},
      {ControlKind::StaticText, kHelpArea, {183, 7, 335, 286}, ""},
      {ControlKind::PushButton, kImport, {14, 310, 90, 324}, "Import Variation", ws::kHidden},
      {ControlKind::PushButton, IDOK, {204, 310, 268, 324}, "Add Variation", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {272, 310, 335, 324}, "Close", ws::kTabStop},
  };
  return t;
}

bool CSaveVariationDlg::OnInitDialog() {
  // The help area: the page's text when it is there.
  const std::string page = m_sHelpPage.empty() ? "variations.htm" : m_sHelpPage;
  std::string html;
  // The program's help folder (a plain page name only).
  const fs::path pagePath = help::HelpPagePath(fs::path(page).filename().string());
  m_help.m_strText = ReadWholeFile(pagePath, &html) && !html.empty() ? PageText(html) : "Missing Help file";
  BindText(kMainName, &m_choice.mainName);
  BindText(kFileName, &m_choice.fileName);
  BindText(kLine1, &m_choice.line1);
  BindText(kLine2, &m_choice.line2);
  CBlackDlg::OnInitDialog();
  auto over = [&](Window& w, int id) {
    if (Window* p = GetDlgItem(id)) w.Create(this, p->GetRectInParent(), id + 5000, {}, ws::kChild | ws::kVisible);
    w.SetFont(GetFont());
  };
  over(m_tplPreview, kTemplatePreview);
  over(m_varPreview, kVariationPreview);
  FillPreviews();
  m_choice.Open(FoldersOf(m_overlay), m_sTemplatePath, m_sDescription, m_sVariationFile);
  m_list.ResetContent();
  for (const auto& r : m_choice.rows) m_list.AddString(r);
  m_list.SetCurSel(m_choice.selected);
  SetControlText(IDOK, m_choice.OkCaption());
  Show();
  Lock(true);
  ShowControl(kImport, false);
  return true;
}

void CSaveVariationDlg::FillPreviews() {
  const std::string file = m_sTemplatePath.filename().string();
  std::string title = m_sTemplatePath.stem().string();
  if (!title.empty()) title[0] = char(std::toupper(static_cast<unsigned char>(title[0])));
  const TemplateFolders folders = FoldersOf(m_overlay);
  fs::path thumb;
  if (file.size() >= 3) thumb = folders.Resolve(file.substr(0, file.size() - 3) + "jpg");
  std::string lower = file;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (thumb.empty() && lower.size() >= 5 && lower.substr(lower.size() - 5) == "hdzef")
    thumb = folders.Resolve(file.substr(0, file.size() - 5) + "jpg");
  if (thumb.empty()) thumb = fs::path(m_overlay.GetStockRoot()) / "default.jpg";
  const Bitmap picture = LoadPreviewThumbnail(thumb);
  // The description file's text.
  std::string info;
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(MetaFilePath(m_sTemplatePath), &bytes)) {
    try {
      Archive ar = Archive::ForLoading(bytes);
      info = LoadMetaFile(ar).description;
    } catch (...) {
      info.clear();  // a damaged description file shows no text
    }
  }
  m_tplPreview.SetItem(picture, title, info, file);
  m_varPreview.SetItem(picture, title, info, "000");
}

void CSaveVariationDlg::Show() {
  m_bShowing = true;
  UpdateData(false);
  m_bShowing = false;
  RefreshPreview();
}

void CSaveVariationDlg::Lock(bool locked) {
  m_bLocked = locked;
  SetEditReadOnly(kFileName, locked);
  SetEditReadOnly(kMainName, true);
  if (auto* e = dynamic_cast<ui::CBlackEdit*>(FindBlackControl(kFileName))) e->SetBkColor(locked ? kLocked : kUnlocked);
  if (auto* e = dynamic_cast<ui::CBlackEdit*>(FindBlackControl(kMainName))) e->SetBkColor(kLocked);
}

void CSaveVariationDlg::RefreshPreview() { m_varPreview.SetText(m_choice.line1, m_choice.line2, m_choice.fileName); }

void CSaveVariationDlg::OnOK() {
  UpdateData(true);
  m_sDescription = m_choice.ComposeDescription();
  if (!SaveVariationChoice::IsAcceptableName(m_choice.fileName)) {
    MessageBox(this, "Variation File Name\nThe name must be the template's name and a number from .001 to .999, "
                     "without a folder:\n" + m_choice.fileName, "Save Variation", MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_choice.overwrite) {
    if (MessageBox(this, m_choice.ReplaceQuestion(), "Save Variation", MB_YESNO | MB_ICONQUESTION) != IDYES) {
      m_choice.RefuseOverwrite();
      Show();
      Lock(true);
      return;
    }
  }
  m_sVariationFile = m_choice.fileName;
  EndDialog(IDOK);
}

bool CSaveVariationDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kList && code == LBN_SELCHANGE) {
    UpdateData(true);
    Lock(true);
    m_choice.ChooseRow(m_list.GetCurSel());
    SetControlText(IDOK, m_choice.OkCaption());
    Show();
    return true;
  }
  if (id == kEditName && code == BN_CLICKED) {
    UpdateData(true);
    Lock(false);
    if (auto* e = dynamic_cast<ui::CBlackEdit*>(FindBlackControl(kFileName)); e && e->GetTextField()) {
      e->GetTextField()->SetFocus();
      const int n = int(m_choice.fileName.size());
      e->GetTextField()->SetSel(n >= 3 ? n - 3 : 0, -1);
    }
    return true;
  }
  if (id == kImport && code == BN_CLICKED) {
    UpdateData(true);
    m_sDescription = m_choice.ComposeDescription();
    m_choice.importRequested = true;
    EndDialog(IDOK);
    return true;
  }
  if ((id == kFileName || id == kLine1 || id == kLine2) && code == EN_CHANGE) {
    if (!m_bShowing) {
      UpdateData(true);
      RefreshPreview();
    }
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
