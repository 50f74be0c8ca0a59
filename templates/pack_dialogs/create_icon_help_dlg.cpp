#include "templates/pack_dialogs/create_icon_help_dlg.h"

#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/profile.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "templates/template_files.h"

namespace wyl {

namespace fs = std::filesystem;

CCreateIconHelpDlg::CCreateIconHelpDlg(Window* parent, const fs::path& presetPath, const std::string& displayName,
                                       const std::string& info, const std::string& relativeFolder,
                                       const CISImageEx* output, Profile* settings)
    : CBlackDlg(MakeTemplate(), parent),
      m_assets(presetPath, displayName, info, relativeFolder),
      m_pOutput(output),
      m_pSettings(settings) {
  BindBool(kCreateIcon, &m_assets.createIcon);
  BindBool(kCreateHelp, &m_assets.createHelp);
  BindBool(kCropHelp, &m_assets.cropHelp);
  BindBool(kSharpen, &m_assets.sharpen);
  BindText(kHelpTitle, &m_assets.helpTitle);
  BindText(kHelpText, &m_assets.helpText);
}

DialogTemplate CCreateIconHelpDlg::MakeTemplate() {
  using K = ControlKind;
  const uint32_t edit = ws::kTabStop | ws::kClientEdge;
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Create Assets";
  t.size = {612, 356};
  t.font_face = "MS Shell Dlg";
  t.controls = {
      {K::StaticText, -1, {6, 7, 60, 15}, "Preset"},
      {K::StaticText, kPresetItem, {6, 19, 182, 59}, "", ws::kHidden},
      {K::StaticText, -1, {204, 7, 260, 15}, "Existing Icon"},
      {K::StaticText, kExistingIcon, {202, 19, 251, 61}, "", ws::kHidden},
      {K::StaticText, -1, {264, 7, 320, 15}, "New Icon"},
      {K::StaticText, kNewIcon, {263, 20, 312, 61}, "", ws::kHidden},
      {K::StaticText, -1, {218, 66, 256, 74}, "Sharpness"},
      {K::Slider, kSharpness, {258, 64, 364, 79}, "", edit},
      {K::StaticText, -1, {6, 72, 185, 80}, "Artwork Image (example of painting)"},
      {K::StaticText, kCropArea, {6, 85, 185, 225}, "", ws::kHidden},
      {K::StaticText, kPan, {201, 86, 364, 227}, "", ws::kHidden},
      {K::StaticText, -1, {206, 232, 240, 240}, "Zoom"},
      {K::Slider, kZoom, {202, 241, 365, 256}, "", edit},
      {K::PushButton, kLoad, {6, 234, 73, 248}, "Load", ws::kTabStop},
      {K::PushButton, kUseOutput, {93, 234, 178, 248}, "Use Current Output", ws::kTabStop},
      {K::PushButton, kUseQuickPreview, {94, 253, 179, 267}, "Use Quick Preview", ws::kTabStop},
      {K::CheckBox, kCreateIcon, {10, 284, 120, 294}, "Create Icon", ws::kTabStop},
      {K::CheckBox, kCreateHelp, {10, 298, 120, 308}, "Create Help File", ws::kTabStop},
      {K::StaticText, -1, {379, 3, 610, 21}, "Help File - Markdown: **bold**, *italic*, one paragraph per line"},
      {K::Edit, kHelpTitle, {379, 23, 590, 37}, "", edit},
      {K::StaticText, kHelpImage, {378, 41, 590, 138}, "", ws::kHidden},
      {K::CheckBox, kSharpen, {380, 142, 424, 152}, "Sharpen", ws::kTabStop},
      {K::Slider, kHelpSharpen, {426, 140, 591, 155}, "", edit},
      {K::CheckBox, kCropHelp, {379, 159, 500, 169}, "Crop Help Image", ws::kTabStop},
      {K::Edit, kHelpText, {379, 173, 605, 300}, "", edit | ws::kMultiLine | ws::kWantReturn | ws::kVScroll},
      {K::PushButton, IDCANCEL, {7, 335, 71, 349}, "Close", ws::kTabStop},
      {K::PushButton, IDOK, {385, 335, 605, 349}, "Create", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

void CCreateIconHelpDlg::ShowInImageWindow(ui::CImgWnd& w, const CISImageEx& image) {
  CISImageEx* own = w.GetImage();
  own->Free();
  if (image.HasImage()) {
    own->Copy(image);
    const Size c = w.GetClientSize();
    if (c.cx > 2 && c.cy > 2 && (own->m_nWidth > uint32_t(c.cx - 2) || own->m_nHeight > uint32_t(c.cy - 2))) {
      const double k = std::min(double(c.cx - 2) / own->m_nWidth, double(c.cy - 2) / own->m_nHeight);
      own->ResizeBilinear(std::max(1, int(own->m_nWidth * k)), std::max(1, int(own->m_nHeight * k)));
    }
  }
  w.Invalidate();
}

bool CCreateIconHelpDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  SetButtonLook(IDCANCEL, 1, false, false);
  for (ui::CImgWnd* w : {&m_existingIcon, &m_newIcon, &m_helpImage}) w->m_nMarkerStyle = 0;
  // The preset list as the Presets pane sets up its own.
  m_presetList.m_bListMode = true;
  m_presetList.SetColumnCount(1);
  m_presetList.m_nRowHeight = 62;
  m_presetList.m_dCellRatio = 1.19;
  m_presetList.SetExpandHeight(0);
  m_presetList.m_nPopSize = 0;
  m_presetList.m_bTwoLine = true;
  if (Window* ph = GetControl(kPresetItem)) m_presetList.CreateOverControl(this, ph);
  // The one row fills the area when that is lower than a row of the pane.
  if (m_presetList.IsCreated()) {
    const int h = m_presetList.ComputeLayout().area.Height();
    if (h > 20 && h < m_presetList.m_nRowHeight) m_presetList.m_nRowHeight = h;
  }
  m_existingIcon.CreateOver(this, GetControl(kExistingIcon));
  m_newIcon.CreateOver(this, GetControl(kNewIcon));
  m_helpImage.CreateOver(this, GetControl(kHelpImage));
  m_crop.CreateOverControl(this, GetControl(kCropArea));
  m_pan.CreateOverControl(this, GetControl(kPan));
  m_pan.SetZoom(0.55);
  m_pan.SetPanPosition(0.5, 0.5);
  SetupSlider(kZoom, 5, 100, 50, 0);
  SetSliderBarMode(kZoom, true, false, 1.0f);
  SetupSlider(kSharpness, 0, 50, 10, 0);
  SetupSlider(kHelpSharpen, 0, 50, 5, 0);
  m_assets.quickPreviewPath = m_assets.FindQuickPreview();
  m_assets.LoadPresetAssets();
  FillPresetItem();
  ShowArtwork();
  UpdateData(false);
  UpdateControlStates();
  return true;
}

void CCreateIconHelpDlg::ReadControls() {
  UpdateData(true);
  m_assets.zoom = GetSliderPos(kZoom);
  m_assets.iconSharpness = GetSliderPos(kSharpness);
  m_assets.helpSharpen = GetSliderPos(kHelpSharpen);
  m_assets.panX = m_pan.m_dPanX;
  m_assets.panY = m_pan.m_dPanY;
  m_assets.crop.x0 = m_crop.Crop().x0, m_assets.crop.y0 = m_crop.Crop().y0;
  m_assets.crop.x1 = m_crop.Crop().x1, m_assets.crop.y1 = m_crop.Crop().y1;
}

void CCreateIconHelpDlg::FillPresetItem() {
  m_presetList.RemoveAll();
  CISImageEx thumb;
  fs::path picture = m_assets.FindAssetFile(".jpg");
  if (picture.empty()) picture = m_assets.quickPreviewPath;
  if (picture.empty()) {
    const fs::path def = fs::path(CUserDiffData(kUserDiffProduct, "objectpacks").GetStockRoot()) / "default.jpg";
    if (FileExists(def)) picture = def;
  }
  if (!picture.empty()) thumb.LoadFile(picture);
  std::string name = m_assets.displayName;
  if (name.empty()) {
    name = m_assets.Title();
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  }
  // The description side file gives the info when none was handed over, and the tag flags.
  MetaFile meta;
  if (std::optional<Archive> ar = Archive::OpenForLoading(MetaFilePath(m_assets.presetPath))) {
    try {
      meta = LoadMetaFile(*ar);
    } catch (const ArchiveError&) {
      meta = MetaFile();
    }
  }
  const std::string info = m_assets.info.empty() ? meta.description : m_assets.info;
  const int item = m_presetList.AddItem(thumb.HasImage() ? &thumb : nullptr, name, info,
                                        m_assets.presetPath.filename().string(), -1, true);
  if (meta.hasFlags) m_presetList.SetItemFlags(item, uint8_t(meta.flags));
  m_presetList.SetCurSel(item);
  if (m_presetList.IsCreated()) m_presetList.Invalidate();
}

void CCreateIconHelpDlg::ShowIcons() {
  ShowInImageWindow(m_existingIcon, m_assets.existingIcon);
  ShowInImageWindow(m_newIcon, m_assets.newIcon);
}

void CCreateIconHelpDlg::ShowHelpPreview() { ShowInImageWindow(m_helpImage, m_assets.helpPreview); }

void CCreateIconHelpDlg::ShowArtwork() {
  m_crop.SetImage(m_assets.artwork.HasImage() ? &m_assets.artwork : nullptr, true);
  Bitmap b;
  if (m_assets.artwork.HasImage()) m_assets.artwork.CreateBitmap(b, nullptr, 0);
  m_pan.SetImage(m_assets.artwork.HasImage() ? &b : nullptr);
  ShowIcons();
  ShowHelpPreview();
}

void CCreateIconHelpDlg::UpdateControlStates() {
  const bool I = m_assets.createIcon, H = m_assets.createHelp, A = I || H;
  m_newIcon.EnableWindow(I);
  m_pan.SetDisplayMode(I);
  EnableSlider(kZoom, I);
  EnableSlider(kSharpness, I);
  EnableControl(kHelpTitle, H);
  EnableControl(kHelpText, H);
  m_helpImage.EnableWindow(H);
  EnableControl(kCropHelp, H);
  EnableControl(kSharpen, H);
  EnableSlider(kHelpSharpen, H && m_assets.sharpen);
  m_crop.SetCropEnabled(H && m_assets.cropHelp);
  m_crop.EnableWindow(A);
  EnableControl(kLoad, A);
  EnableControl(IDOK, A);
  EnableControl(kUseOutput, A && m_pOutput && m_pOutput->HasImage());
  EnableControl(kUseQuickPreview, A && !m_assets.quickPreviewPath.empty() && FileExists(m_assets.quickPreviewPath));
}

void CCreateIconHelpDlg::OnOK() {
  ReadControls();
  std::string message;
  const bool ok = m_assets.Create(&message);
  if (ok) FillPresetItem();
  ShowIcons();
  MessageBox(this, message, {}, MB_OK);
}

bool CCreateIconHelpDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED) {
    switch (id) {
      case kLoad: {
        ReadControls();
        std::optional<fs::path> p;
        if (m_chooseArtwork) {
          p = m_chooseArtwork();
        } else {
          FileDialog dlg(true, "jpg", {}, FileDialog::kFileMustExist,
                         "Image Files (*.jpg;*.jpeg;*.png;*.bmp;*.tif;*.tiff)|*.jpg;*.jpeg;*.png;*.bmp;*.tif;*.tiff||", this);
          dlg.SetTitle("Load Artwork Image");
          if (m_pSettings) dlg.SetInitialFolder(m_pSettings->GetProfileString("Settings", "LoadArtwork", ""));
          if (dlg.DoModal() == IDOK) p = dlg.GetPathName();
        }
        if (!p) return true;
        if (m_assets.LoadArtworkFile(*p)) {
          const std::string s = p->string();
          const size_t cut = s.find_last_of("/\\");
          if (m_pSettings && cut != std::string::npos && cut > 0)
            m_pSettings->WriteProfileString("Settings", "LoadArtwork", s.substr(0, cut));
          ShowArtwork();
        } else {
          MessageBox(this, "Cannot load the selected artwork image:\r\n" + p->string(), {}, MB_OK);
        }
        return true;
      }
      case kUseOutput:
        ReadControls();
        if (m_pOutput && m_pOutput->HasImage()) {
          m_assets.SetArtwork(*m_pOutput, true);
          ShowArtwork();
        } else {
          MessageBox(this, "There is no current output image available.", {}, MB_OK);
        }
        return true;
      case kUseQuickPreview:
        ReadControls();
        if (m_assets.LoadArtworkFile(m_assets.quickPreviewPath))
          ShowArtwork();
        else
          MessageBox(this, "The quick preview for this preset could not be loaded.", {}, MB_OK);
        return true;
      case kCreateIcon:
      case kCreateHelp:
        ReadControls();
        UpdateControlStates();
        return true;
      case kCropHelp:
      case kSharpen:
        ReadControls();
        UpdateControlStates();
        m_assets.UpdateHelpPreview();
        ShowHelpPreview();
        return true;
      default: break;
    }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CCreateIconHelpDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender == &m_crop) {
    ReadControls();
    m_assets.UpdateHelpPreview();
    ShowHelpPreview();
    return;
  }
  if (sender == GetControl(kHelpSharpen)) {
    ReadControls();
    if (m_assets.sharpen) {
      m_assets.UpdateHelpPreview();
      ShowHelpPreview();
    }
    CBlackDlg::OnScroll(o, code, pos, sender);
    return;
  }
  m_pan.SetZoom((105 - GetSliderPos(kZoom)) / 100.0);
  ReadControls();
  m_assets.UpdateIconPreview(sender == &m_pan && code == SB_THUMBTRACK);
  ShowIcons();
  CBlackDlg::OnScroll(o, code, pos, sender);
}

}  // namespace wyl
