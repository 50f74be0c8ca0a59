#include "templates/pack_dialogs/pack_template_dlg.h"

#include "files/user_diff_data.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/profile.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotes[] = {
    "Distribute only template(s) to which you have the rights.",
    "Do NOT add Stock vfboxes",
    "If you modify VEVEV, save it with unique name",
    "Do NOT add Stock presets/textures",
    "If you modify preset, save it with unique name",
    "Create Distribution Archive will automatically generate Icon and Help Files if they are defined here and pack "
    "them to the archive.",
    "You can also use this part independently and use Export Icon / HTML Files to generate icon and text for existing "
    "templates.",
};

// The folder part of a path as the settings keep it: before the last separator, when that is not the first character.
std::string FolderOf(const fs::path& p) {
  const std::string s = p.string();
  const size_t cut = s.find_last_of("/\\");
  return cut == std::string::npos || cut == 0 ? std::string() : s.substr(0, cut);
}

}  // namespace

CPackTemplateDlg::CPackTemplateDlg(Window* parent, const CISImageEx* output, Profile* settings)
    : CBlackDlg(MakeTemplate(), parent), m_pOutput(output), m_pSettings(settings) {
  const int heads[11] = {kHeadNote, kHeadQuickHelp, kHeadLayers, kHeadEffects, kHeadHelp, kHeadObjectpack,
                         kHeadArtwork, kHeadText, kHeadFiles, -1, -1};
  for (int i = 0; i < 9; ++i) Attach(heads[i], m_heads[i]);
  Attach(kTemplateList, m_templateList);
  Attach(kHelpList, m_helpList);
  Attach(kEffectList, m_effectList);
  Attach(kLayerList, m_layerList);
  Attach(kOverlay, m_overlayCombo);
  BindText(kInfo, &m_values.info);
  BindText(kCopyright, &m_values.copyright);
  BindText(kLegal, &m_values.legal);
  BindBool(kCreateIcon, &m_values.createIcon);
  BindComboIndex(kOverlay, &m_nOverlay);
  BindText(kHelpText, &m_values.helpText);
  BindText(kHelpTitle, &m_values.helpTitle);
  BindBool(kCreateHelp, &m_values.createHelp);
  BindText(kSubFolder, &m_values.installSubFolder);
}

DialogTemplate CPackTemplateDlg::MakeTemplate() {
  using K = ControlKind;
  const uint32_t edit = ws::kTabStop | ws::kClientEdge, multi = edit | ws::kMultiLine | ws::kVScroll;
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Archive Template for Distribution";
  t.size = {649, 360};
  t.font_face = "MS Shell Dlg";
  t.controls = {
      // Files: the template's files and the help files.
      {K::StaticText, kHeadFiles, {7, 4, 157, 14}, "Files"},
      {K::StaticText, kHeadObjectpack, {7, 18, 157, 28}, "Objectpack"},
      {K::PushButton, kLoadPreset, {7, 31, 80, 43}, "Load Preset", ws::kTabStop},
      {K::ListBox, kTemplateList, {7, 46, 157, 168}, "", ws::kTabStop | ws::kVScroll},
      {K::StaticText, kHeadHelp, {7, 172, 157, 182}, "Help"},
      {K::PushButton, kHelpAdd, {121, 185, 137, 196}, "+", ws::kTabStop},
      {K::PushButton, kHelpRemove, {141, 185, 157, 196}, "-", ws::kTabStop},
      {K::ListBox, kHelpList, {7, 199, 157, 250}, "", ws::kTabStop | ws::kVScroll},
      {K::StaticText, -1, {7, 253, 157, 270}, kNotes[0]},
      // Effects and layer presets of the user's own.
      {K::StaticText, kHeadEffects, {164, 4, 314, 14}, "Non-Stock VEVEV"},
      {K::PushButton, kEffectAdd, {262, 125, 286, 136}, "+", ws::kTabStop},
      {K::PushButton, kEffectRemove, {290, 125, 314, 136}, "-", ws::kTabStop},
      {K::StaticText, -1, {164, 17, 314, 26}, kNotes[1]},
      {K::StaticText, -1, {164, 27, 314, 44}, kNotes[2]},
      {K::ListBox, kEffectList, {164, 46, 314, 122}, "", ws::kTabStop | ws::kVScroll},
      {K::StaticText, kHeadLayers, {164, 142, 314, 152}, "Non-Stock Layer Preset/Textures"},
      {K::PushButton, kLayerAdd, {262, 261, 286, 272}, "+", ws::kTabStop},
      {K::PushButton, kLayerRemove, {290, 261, 314, 272}, "-", ws::kTabStop},
      {K::StaticText, -1, {164, 155, 314, 164}, kNotes[3]},
      {K::StaticText, -1, {164, 165, 314, 182}, kNotes[4]},
      {K::ListBox, kLayerList, {164, 184, 314, 258}, "", ws::kTabStop | ws::kVScroll},
      // The artwork and the texts shown while installing.
      {K::StaticText, kHeadArtwork, {321, 4, 488, 14}, "Artwork Image (example of painting)"},
      {K::StaticText, kArtwork, {321, 17, 488, 147}, "", ws::kHidden},
      {K::PushButton, kLoadArtwork, {321, 150, 380, 162}, "Load", ws::kTabStop},
      {K::PushButton, kUseOutput, {386, 150, 488, 162}, "Use Current Output", ws::kTabStop},
      {K::StaticText, kHeadText, {321, 167, 488, 177}, "Text During Installation"},
      {K::StaticText, -1, {321, 180, 488, 188}, "Info"},
      {K::Edit, kInfo, {321, 189, 488, 216}, "", multi | ws::kWantReturn},
      {K::StaticText, -1, {321, 221, 384, 229}, "Copyright"},
      {K::Edit, kCopyright, {386, 219, 488, 231}, "", edit},
      {K::StaticText, -1, {321, 236, 384, 244}, "Legal and Usage"},
      {K::Edit, kLegal, {386, 234, 488, 246}, "", edit},
      {K::StaticText, -1, {321, 249, 384, 266}, "Install into Sub Folder"},
      {K::Edit, kSubFolder, {386, 249, 488, 261}, "", edit},
      // The icon and the quick help.
      {K::StaticText, kHeadNote, {495, 4, 642, 14}, "Note:"},
      {K::StaticText, -1, {495, 17, 642, 52}, kNotes[5]},
      {K::StaticText, -1, {495, 53, 642, 87}, kNotes[6]},
      {K::CheckBox, kCreateIcon, {495, 88, 642, 98}, "Create Icon from Artwork", ws::kTabStop},
      {K::StaticText, -1, {495, 99, 575, 107}, "Position"},
      {K::StaticText, kPan, {495, 107, 575, 167}, "", ws::kHidden},
      {K::StaticText, kIconPreview, {588, 107, 626, 143}, "", ws::kHidden},
      {K::StaticText, -1, {495, 172, 533, 180}, "Zoom"},
      {K::Slider, kZoom, {535, 170, 642, 182}, "", ws::kTabStop | ws::kClientEdge},
      {K::StaticText, -1, {495, 186, 533, 194}, "Sharpness"},
      {K::Slider, kSharpness, {535, 184, 642, 196}, "", ws::kTabStop | ws::kClientEdge},
      {K::ComboBox, kOverlay, {495, 200, 575, 212}, "", ws::kTabStop | ws::kDropDownList},
      {K::PushButton, kExportIcon, {580, 200, 642, 212}, "Export Icon Only", ws::kTabStop},
      {K::CheckBox, kCreateHelp, {495, 218, 507, 228}, "", ws::kTabStop},
      {K::StaticText, kHeadQuickHelp, {509, 218, 642, 228}, "Generate Quick Help File"},
      {K::StaticText, -1, {495, 233, 520, 241}, "Title"},
      {K::Edit, kHelpTitle, {522, 231, 642, 243}, "", edit},
      {K::StaticText, -1, {495, 246, 642, 254}, "Text under image ( HTML )"},
      {K::StaticText, -1, {495, 257, 507, 265}, "<p>"},
      {K::Edit, kHelpText, {508, 256, 622, 290}, "", multi | ws::kWantReturn},
      {K::StaticText, -1, {624, 282, 646, 290}, "</p>"},
      {K::PushButton, kExportHelp, {560, 293, 642, 305}, "Export Help Files Only", ws::kTabStop},
      {K::PushButton, IDOK, {440, 340, 560, 354}, "Create Distribution Archive", ws::kDefaultButton | ws::kTabStop},
      {K::PushButton, IDCANCEL, {566, 340, 642, 354}, "Close", ws::kTabStop},
  };
  return t;
}

bool CPackTemplateDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  SetButtonLook(IDCANCEL, 1, false, false);
  m_pan.CreateOverControl(this, GetControl(kPan));
  m_pan.SetZoom(0.55);
  m_pan.SetPanPosition(0.5, 0.5);
  m_artworkWnd.m_nMarkerStyle = 0;
  m_iconWnd.m_nMarkerStyle = 0;
  m_artworkWnd.CreateOver(this, GetControl(kArtwork));
  m_iconWnd.CreateOver(this, GetControl(kIconPreview));
  for (const char* name : kIconPatchNames) m_overlayCombo.AddString(name);
  if (m_pOutput && !m_pOutput->HasImage()) EnableControl(kUseOutput, false);
  SetupSlider(kZoom, 5, 100, 50, 0);
  SetSliderBarMode(kZoom, true, false, 1.0f);
  SetupSlider(kSharpness, 0, 50, 10, 0);
  m_nOverlay = m_values.icon.overlay;
  UpdateData(false);
  FillLists();
  UpdateControlStates();
  return true;
}

void CPackTemplateDlg::ReadControls() {
  UpdateData(true);
  m_values.icon.overlay = m_nOverlay;
  m_values.icon.zoom = GetSliderPos(kZoom);
  m_values.icon.sharpness = GetSliderPos(kSharpness);
  m_values.icon.panX = m_pan.m_dPanX;
  m_values.icon.panY = m_pan.m_dPanY;
}

void CPackTemplateDlg::WriteControls() {
  m_nOverlay = m_values.icon.overlay;
  UpdateData(false);
  FillLists();
  UpdateControlStates();
}

void CPackTemplateDlg::FillLists() {
  auto fill = [](ui::CBlackListBox& box, const std::vector<std::string>& rows) {
    box.ResetContent();
    for (const std::string& r : rows) box.AddString(r);
    box.Invalidate();
  };
  fill(m_templateList, m_values.TemplateRows());
  fill(m_helpList, DistributionValues::Names(m_values.helpFiles));
  fill(m_effectList, DistributionValues::Names(m_values.effectFiles));
  fill(m_layerList, DistributionValues::Names(m_values.layerFiles));
}

void CPackTemplateDlg::UpdateControlStates() {
  const bool icon = m_values.createIcon, help = m_values.createHelp;
  EnableSlider(kZoom, icon);
  EnableSlider(kSharpness, icon);
  EnableControl(kExportIcon, icon);
  EnableControl(kOverlay, icon);
  m_pan.SetDisplayMode(icon);
  EnableControl(kHelpTitle, help);
  EnableControl(kHelpText, help);
  EnableControl(kExportHelp, help);
}

void CPackTemplateDlg::ShowIcon() {
  if (m_icon.HasImage()) m_iconWnd.GetImage()->Copy(m_icon);
  m_iconWnd.Invalidate();
}

void CPackTemplateDlg::UpdateIconPreview(bool quick) {
  if (!m_values.createIcon || !m_artworkFull.HasImage()) return;
  m_values.icon.zoom = GetSliderPos(kZoom);
  m_values.icon.sharpness = GetSliderPos(kSharpness);
  m_values.icon.panX = m_pan.m_dPanX;
  m_values.icon.panY = m_pan.m_dPanY;
  m_values.icon.overlay = m_nOverlay;
  MakePresetIcon(m_artworkFull, m_values.icon, quick, m_icon);
  ShowIcon();
}

void CPackTemplateDlg::UseArtwork(const CISImageEx& image) {
  if (!image.HasImage()) return;
  m_artworkFull.Copy(image);
  Bitmap b;
  m_artworkFull.CreateBitmap(b, nullptr, 0);
  m_pan.SetImage(&b);
  MakeArtworkPreview(m_artworkFull, m_artworkPreview);
  m_artworkWnd.GetImage()->Copy(m_artworkPreview);
  m_artworkWnd.Invalidate();
  UpdateIconPreview(false);
}

void CPackTemplateDlg::LoadArtwork(const fs::path& path) {
  if (path.empty() || !FileExists(path)) return;
  CISImageEx image;
  if (image.LoadFile(path) != 0 || !image.HasImage()) return;
  UseArtwork(image);
}

void CPackTemplateDlg::LoadPreset() {
  ReadControls();
  std::optional<std::pair<std::string, std::string>> chosen;
  if (m_chooseTemplate) {
    chosen = m_chooseTemplate();
  } else {
    CUserDiffData overlay(kUserDiffProduct, "objectpacks");
    FileDialog dlg(true, "zef", {}, FileDialog::kFileMustExist,
                   "Standard Template (*.zef)|*.zef|HD Template (*.hdzef)|*.hdzef||", this);
    dlg.SetTitle("Import Presets");
    dlg.SetInitialFolder(overlay.CreateUserFolders());
    if (dlg.DoModal() == IDOK) {
      const fs::path p = dlg.GetPathName();
      // The relative folder: the chosen file's folder below either template root.
      std::string rel;
      for (const fs::path& root : {fs::path(overlay.GetUserDir()), fs::path(overlay.GetStockRoot())}) {
        const std::string r = p.parent_path().lexically_relative(root).generic_string();
        if (r.empty() || r.rfind("..", 0) == 0) continue;
        rel = r == "." ? std::string() : "/" + r;
        break;
      }
      chosen = std::make_pair(p.filename().string(), rel);
    }
  }
  if (!chosen) return;
  TemplatePack pack;
  if (!GatherTemplatePack(chosen->first, chosen->second, &pack)) return;
  m_values.TakePack(pack);
  m_icon.Free();
  m_iconWnd.GetImage()->Free();
  m_artworkPreview.Free();
  m_artworkFull.Free();
  m_artworkWnd.GetImage()->Free();
  m_pan.SetImage(nullptr);
  if (!pack.iconPath.empty() && m_icon.LoadFile(pack.iconPath) == 0) ShowIcon();
  if (!pack.picturePath.empty()) LoadArtwork(pack.picturePath);
  m_artworkWnd.Invalidate();
  m_iconWnd.Invalidate();
  WriteControls();
}

std::optional<fs::path> CPackTemplateDlg::Choose(int buttonId) {
  if (m_choosePath) return m_choosePath(buttonId);
  struct DialogChoice {
    int id;
    bool open;
    const char *title, *filter, *ext;
    fs::path folder;
  };
  CUserDiffData docs(kUserDiffProduct, "");
  const fs::path user = docs.GetUserDir();
  const DialogChoice choices[] = {
      {kHelpAdd, true, "Import Help files", "Html Files|*.htm|JPG File (*.jpg)|*.jpg|Gif file (*.gif)|*.gif||", "htm",
       GetStockContentFolder() / "Help"},
      {kEffectAdd, true, "Import VEVEV files", "VEVEV Files|*.vevev||", "vevev", user / "Vortrel"},
      {kLayerAdd, true, "Import Layer files files",
       "Layer Preset|*.prf|Texture JPG File (*.jpg)|*.jpg|Texture PNG file (*.png)|*.png||", "prf", user / "Layers"},
      {kLoadArtwork, true, "Load Artwork file", "JPG Files|*.JPG||", "jpg",
       m_pSettings ? fs::path(m_pSettings->GetProfileString("Settings", "LoadArtwork", "")) : fs::path()},
      {IDOK, false, "Save Archive", "WYL Archive file (*.wpk)|*.wpk||", "wpk",
       m_pSettings ? fs::path(m_pSettings->GetProfileString("Settings", "packpath", "")) : fs::path()},
      {kExportIcon, false, "Save JPG Icon for Preset", "Standard Template (*.zef)|*.zef|HD Template (*.hdzef)|*.hdzef||",
       "zef", fs::path(CUserDiffData(kUserDiffProduct, "objectpacks").GetUserDir())},
      {kExportHelp, false, "Save HTML for Preset", "Standard Template (*.zef)|*.zef|HD Template (*.hdzef)|*.hdzef||",
       "zef", fs::path(CUserDiffData(kUserDiffProduct, "objectpacks").GetUserDir())},
  };
  for (const DialogChoice& s : choices) {
    if (s.id != buttonId) continue;
    FileDialog dlg(s.open, s.ext, {}, s.open ? FileDialog::kFileMustExist : (s.id == IDOK ? FileDialog::kOverwritePrompt : 0u),
                   s.filter, this);
    dlg.SetTitle(s.title);
    if (!s.folder.empty()) dlg.SetInitialFolder(s.folder);
    if (dlg.DoModal() != IDOK) return std::nullopt;
    return dlg.GetPathName();
  }
  return std::nullopt;
}

// A name chosen for an export lands in the user's template folder, in the
// sub-folder it was chosen in when that lies in one of the template trees.
static fs::path UserTemplatePath(const fs::path& chosen) {
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  const fs::path user = overlay.GetUserDir(), stock = overlay.GetStockRoot();
  for (const fs::path& root : {user, stock}) {
    const fs::path rel = chosen.lexically_relative(root);
    if (!rel.empty() && rel.native()[0] != '.' && rel.is_relative()) return user / rel;
  }
  return user / chosen.filename();
}

void CPackTemplateDlg::ExportIcon() {
  if (!m_icon.HasImage()) return;
  const std::optional<fs::path> chosen = Choose(kExportIcon);
  if (!chosen) return;
  fs::path target = UserTemplatePath(*chosen);
  target.replace_extension(".jpg");
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  SaveJpegFile(m_icon, target, 92, false);
}

void CPackTemplateDlg::ExportHelp() {
  ReadControls();
  const std::optional<fs::path> chosen = Choose(kExportHelp);
  if (!chosen) return;
  const fs::path target = UserTemplatePath(*chosen);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  WriteQuickHelp(target, false, m_artworkPreview, m_values.helpTitle, m_values.helpText, nullptr);
}

void CPackTemplateDlg::OnOK() {
  ReadControls();
  if (m_values.templateFiles.empty()) {
    MessageBox(this, kNoTemplateMessage, {}, MB_OK);
    return;
  }
  if (!m_artworkPreview.HasImage()) LoadArtwork(GetStockContentFolder() / "objectpacks" / "_defaultartwork.jpg");
  const std::optional<fs::path> target = Choose(IDOK);
  if (!target) return;
  if (m_pSettings && !FolderOf(*target).empty()) m_pSettings->WriteProfileString("Settings", "packpath", FolderOf(*target));
  std::string error;
  if (!CreateDistributionArchive(m_values, m_artworkFull, m_artworkPreview, m_icon, *target, &error)) {
    MessageBox(this, error, {}, MB_OK);
    return;
  }
  MessageBox(this, "Done\nArchive file has been created.\n" + target->string(), {}, MB_OK);
  EndDialog(IDOK);
}

bool CPackTemplateDlg::OnCommand(int id, int code, Window* sender) {
  auto add = [&](std::vector<fs::path>& list) {
    if (std::optional<fs::path> p = Choose(id)) {
      if (id == kLayerAdd)
        m_values.AddLayerFile(*p);
      else
        list.push_back(*p);
      FillLists();
    }
  };
  auto remove = [&](std::vector<fs::path>& list, ui::CBlackListBox& box) {
    if (box.GetCurSel() < 0) return;
    DistributionValues::RemoveAt(list, box.GetCurSel());
    FillLists();
  };
  if (code == BN_CLICKED || code == CBN_SELCHANGE) {
    switch (id) {
      case kLoadPreset: LoadPreset(); return true;
      case kHelpAdd: add(m_values.helpFiles); return true;
      case kEffectAdd: add(m_values.effectFiles); return true;
      case kLayerAdd: add(m_values.layerFiles); return true;
      case kHelpRemove: remove(m_values.helpFiles, m_helpList); return true;
      case kEffectRemove: remove(m_values.effectFiles, m_effectList); return true;
      case kLayerRemove: remove(m_values.layerFiles, m_layerList); return true;
      case kLoadArtwork:
        if (std::optional<fs::path> p = Choose(kLoadArtwork)) {
          if (m_pSettings && !FolderOf(*p).empty()) m_pSettings->WriteProfileString("Settings", "LoadArtwork", FolderOf(*p));
          LoadArtwork(*p);
        }
        return true;
      case kUseOutput:
        if (m_pOutput && m_pOutput->HasImage()) UseArtwork(*m_pOutput);
        return true;
      case kCreateIcon:
      case kOverlay:
        ReadControls();
        if (id == kCreateIcon) UpdateControlStates();
        UpdateIconPreview(false);
        return true;
      case kCreateHelp:
        ReadControls();
        UpdateControlStates();
        return true;
      case kExportIcon: ExportIcon(); return true;
      case kExportHelp: ExportHelp(); return true;
      default: break;
    }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CPackTemplateDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  m_pan.SetZoom((105 - GetSliderPos(kZoom)) / 100.0);
  UpdateIconPreview(sender == &m_pan && code == SB_THUMBTRACK);
  CBlackDlg::OnScroll(o, code, pos, sender);
}

}  // namespace wyl
