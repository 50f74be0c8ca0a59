#include "painting/windows/pellix_dlg.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/gui/cursor.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "ui/black_slider.h"
#include "ui/simple_name_dlg.h"

namespace wyl {

namespace {

namespace fs = std::filesystem;

constexpr int kEndScroll = 8;

std::string WithoutExtension(const std::string& name) { return fs::path(name).stem().string(); }

// The picture scaled to fit (w, h), proportions kept, at least 1 x 1.
void FitCopy(const CISImageEx& src, int w, int h, CISImageEx& out) {
  if (!src.HasImage() || w <= 0 || h <= 0) return;
  const double s = std::min(double(w) / src.m_nWidth, double(h) / src.m_nHeight);
  const int fw = std::max(1, int(src.m_nWidth * s)), fh = std::max(1, int(src.m_nHeight * s));
  if (out.Create(uint32_t(fw), uint32_t(fh), 24) != kISOk) return;
  out.ResampleFrom(fw, fh, src);
  if (out.HasImage() && out.m_nBits != 24) out.ConvertToRGB();
}

// The list's built-in 80 x 50 thumbnail: a row of colour swatches.
void MakeThumb(CISImageEx& thumb) {
  if (thumb.Create(80, 50, 24) != kISOk || !thumb.HasImage()) return;
  static const uint8_t kSwatch[5][3] = {{196, 72, 52}, {224, 170, 60}, {92, 150, 78}, {58, 104, 170}, {130, 80, 150}};
  for (uint32_t y = 0; y < 50; ++y) {
    uint8_t* row = thumb.GetPixels() + size_t(y) * thumb.GetRowBytes();
    for (uint32_t x = 0; x < 80; ++x) {
      const bool frame = x < 2 || x >= 78 || y < 2 || y >= 48 || (x % 16) < 1;
      const uint8_t* c = kSwatch[std::min<uint32_t>(4, x / 16)];
      row[x * 3 + 0] = frame ? 40 : c[0];
      row[x * 3 + 1] = frame ? 40 : c[1];
      row[x * 3 + 2] = frame ? 40 : c[2];
    }
  }
}

}  // namespace

CPellixDlg::CPellixDlg(Window* parent) : ui::CBlackDlg(MakeTemplate(), parent) { BindText(kInfo, &m_strInfo); }

DialogTemplate CPellixDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Pellix Color Randomizer";
  t.size = {420, 330};
  const uint32_t tab = ws::kTabStop;
  t.controls = {
      {ControlKind::StaticText, kPreviewArea, {7, 7, 262, 190}, "", ws::kHidden},
      {ControlKind::StaticText, -1, {270, 7, 413, 16}, "Palette"},
      {ControlKind::StaticText, kSelectorArea, {270, 17, 413, 130}, "", ws::kHidden},
      {ControlKind::PushButton, kLoadSource, {270, 134, 413, 148}, "Load Source Palette Image", tab},
      {ControlKind::PushButton, kSavePalette, {270, 152, 340, 166}, "Save Palette", tab | ws::kHidden},
      {ControlKind::PushButton, kDeletePalette, {343, 152, 413, 166}, "Delete Palette", tab},
      {ControlKind::Edit, kInfo, {270, 170, 413, 228}, "", ws::kClientEdge | ws::kMultiLine | ws::kReadOnly},
      {ControlKind::StaticText, -1, {7, 196, 70, 205}, "Detail Reduction"},
      {ControlKind::Slider, kDetailSlider, {72, 195, 262, 206}, "", tab},
      {ControlKind::StaticText, -1, {7, 209, 70, 218}, "Patch Size"},
      {ControlKind::Slider, kPatchSlider, {72, 208, 262, 219}, "", tab},
      {ControlKind::StaticText, -1, {7, 222, 70, 231}, "Edge Thickness"},
      {ControlKind::Slider, kThicknessSlider, {72, 221, 262, 232}, "", tab},
      {ControlKind::StaticText, -1, {7, 235, 70, 244}, "Edge Strength"},
      {ControlKind::Slider, kStrengthSlider, {72, 234, 262, 245}, "", tab},
      {ControlKind::StaticText, -1, {7, 248, 70, 257}, "Edge Threshold"},
      {ControlKind::Slider, kThresholdSlider, {72, 247, 262, 258}, "", tab},
      {ControlKind::StaticText, -1, {7, 261, 70, 270}, "Edge Boost"},
      {ControlKind::Slider, kBoostSlider, {72, 260, 262, 271}, "", tab},
      {ControlKind::PushButton, IDCANCEL, {303, 309, 353, 323}, "Cancel", tab},
      {ControlKind::PushButton, IDOK, {363, 309, 413, 323}, "OK", ws::kDefaultButton | tab},
  };
  return t;
}

int CPellixDlg::Ask(const std::string& text, unsigned flags) {
  if (m_fnAsk) return m_fnAsk(text, flags);
  const size_t nl = text.find('\n');
  return wyl::MessageBox(this, nl == std::string::npos ? text : text.substr(nl + 1),
                         nl == std::string::npos ? std::string() : text.substr(0, nl), flags);
}

bool CPellixDlg::OnInitDialog() {
  m_strInfo = "Generates random colors in the manner of the patchwork of colour seen in a famous "
              "pointillist painter's works.\r\nThe colors are matched from predefined palette (another image)\r\n\r\n"
              "Select Palette";
  ExcludeControl(kPreviewArea);
  ExcludeControl(kSelectorArea);
  ui::CBlackDlg::OnInitDialog();
  ShowControl(kSavePalette, false);  // hidden until there is a palette to save
  if (Window* holder = GetControl(kPreviewArea)) {
    m_PreviewWnd.CreateOver(this, holder);
    const Rect r = holder->GetRectInParent();
    m_nPreviewW = r.Width();
    m_nPreviewH = r.Height();
    if (m_pSource) ShowPreviewPicture(*m_pSource);
  }
  m_Selector.m_bListMode = true;
  m_Selector.m_nRowHeight = 30;
  m_Selector.SetColumnCount(1);
  m_Selector.m_bBorder = true;
  m_Selector.m_bShowSearchLine = true;
  m_Selector.m_nPopSize = 0;
  if (Window* holder = GetControl(kSelectorArea)) m_Selector.CreateOverControl(this, holder);
  const struct { int id, lo, hi; } kRanges[] = {{kDetailSlider, 0, 200},    {kPatchSlider, 0, 150},
                                                {kThicknessSlider, 0, 400}, {kStrengthSlider, 0, 200},
                                                {kThresholdSlider, 0, 250}, {kBoostSlider, 100, 600}};
  for (const auto& s : kRanges) SetupSlider(s.id, s.lo, s.hi, s.lo, ui::CBlackSlider::kPlain);
  SlidersFromPalette();
  FillPaletteList();
  UpdateData(false);
  return true;
}

void CPellixDlg::SlidersFromPalette() {
  const CPellixPalette& p = m_Palette;
  SetSliderPos(kDetailSlider, int(p.m_dMinRegion * 20));
  SetSliderPos(kPatchSlider, int(p.m_dSegThreshold * 2));
  SetSliderPos(kThicknessSlider, int(p.m_dEdgeBlurSigma * 100));
  SetSliderPos(kStrengthSlider, int(p.m_dEdgeStrength * 200));
  SetSliderPos(kThresholdSlider, int(p.m_nEdgeThreshold));
  SetSliderPos(kBoostSlider, int(p.m_dEdgeBoost * 100));
}

void CPellixDlg::FillPaletteList() {
  m_Selector.RemoveAll();
  m_Selector.m_bDragOut = false;
  if (!m_Thumb.HasImage()) MakeThumb(m_Thumb);
  std::vector<std::string> files;
  m_Overlay.ListFiles("pellix", files, true);
  int n = 0;
  for (const std::string& f : files) {
    if (!m_Thumb.HasImage()) break;
    std::string name = WithoutExtension(CUserDiffData::FileNameOf(f));
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    m_Selector.AddItem(&m_Thumb, name, "", CUserDiffData::FileNameOf(f), n++);
  }
  m_Selector.ClearSelection();
  if (m_Selector.IsCreated()) m_Selector.Invalidate(false);
}

void CPellixDlg::ShowPreviewPicture(const CISImageEx& picture) {
  FitCopy(picture, m_nPreviewW, m_nPreviewH, *m_PreviewWnd.GetImage());
  if (m_PreviewWnd.IsCreated()) m_PreviewWnd.Invalidate(false);
}

void CPellixDlg::UpdatePreview() {
  if (!m_pSource || !m_pSource->HasImage()) return;
  OverrideCursor wait;
  if (m_Preview.Copy(*m_pSource) != kISOk) return;
  if (m_Preview.m_nBits != 24) m_Preview.ConvertToRGB();
  m_Palette.Recolor(m_Preview, m_pReference, 255, 0);
  ShowPreviewPicture(m_Preview);
}

void CPellixDlg::LoadSourceImage(const std::string& path) {
  m_strPaletteName = WithoutExtension(fs::path(path).filename().string());
  {
    OverrideCursor wait;
    CISImageEx picture;
    if (picture.LoadFile(path) == kISOk && picture.HasImage()) {
      if (picture.m_nBits != 24) picture.ConvertToRGB();
      m_Palette.ExtractFromImage(picture, 20);
    } else {
      m_Palette.RemoveAllColors();
    }
  }
  m_strInfo = "Loaded Source Palette: " + std::to_string(m_Palette.GetColorCount()) + " colors";
  ShowControl(kSavePalette, true);
  UpdateData(false);
  UpdatePreview();
}

void CPellixDlg::OnLoadSourceImage() {
  UpdateData(true);
  FileDialog dlg(true, "*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd", {}, FileDialog::kFileMustExist,
                 "All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD|PNG Files (*.PNG)|*.PNG|"
                 "JPEG Files (*.JPG)|*.JPG|Windows BMP Files (*.BMP)|*.BMP|ZSoft PCX Files (*.PCX)|*.PCX|"
                 "Targa TGA Files (*.TGA)|*.TGA|TIFF Files (*.TIF)|*.TIF|Adobe Photoshop (*.PSD)|*.PSD|"
                 "Kodak PhotoCD (*.PCD)|*.PCD|Metafile (*.WMF)|*.WMF|Metafile (*.EMF)|*.EMF|All files (*.*)|*.*||",
                 this);
  dlg.SetTitle("Load image file");
  if (dlg.DoModal() != IDOK) return;
  LoadSourceImage(dlg.GetPathName().string());
}

std::string CPellixDlg::PaletteFileName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) c = '_';
  return out + ".pellix";
}

std::string CPellixDlg::SavePaletteAs(const std::string& name) {
  if (name.empty()) return {};
  m_Overlay.CreateUserFolders();
  const std::string path = m_Overlay.GetUserFilePath(PaletteFileName(name));
  if (path.empty() || !m_Palette.SaveFile(path)) return {};
  FillPaletteList();
  return path;
}

void CPellixDlg::OnSavePalette() {
  UpdateData(true);
  m_strPaletteName = WithoutExtension(m_strPaletteName);
  ui::CSimpleNameDlg dlg(this);
  dlg.m_strName = m_strPaletteName;
  if (dlg.DoModal() != IDOK) return;
  if (SavePaletteAs(dlg.m_strName).empty()) Ask("Error\nThe palette could not be saved.", MB_OK | MB_ICONERROR);
}

void CPellixDlg::OnDeletePalette() {
  const int sel = m_Selector.GetCurSel();
  if (sel < 0 || sel >= m_Selector.GetCount()) return;
  const std::string name = m_Selector.GetItemPath(sel);
  if (name.empty()) return;
  const int origin = m_Overlay.GetFileOrigin(name);
  if (origin == CUserDiffData::kUserOnly) {
    if (Ask("Confirm delete\r\n" + name, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const std::string path = m_Overlay.GetUserFilePath(name);
    std::error_code ec;
    if (!path.empty() && fs::exists(path, ec)) {
      fs::remove(path, ec);
      FillPaletteList();
    }
    return;
  }
  if (origin == CUserDiffData::kNowhere) return;
  Ask("Factory File\nThis is an original Factory File.\nFactory files cannot be deleted as they may be used by some presets.",
      MB_OK | MB_ICONINFORMATION);
}

bool CPellixDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED) {
    switch (id) {
      case kLoadSource: OnLoadSourceImage(); return true;
      case kSavePalette: OnSavePalette(); return true;
      case kDeletePalette: OnDeletePalette(); return true;
      default: break;
    }
  }
  return ui::CBlackDlg::OnCommand(id, code, sender);
}

void CPellixDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (code == kEndScroll && sender == &m_Selector) {
    const int sel = m_Selector.GetCurSel();
    if (sel >= 0 && sel < m_Selector.GetCount()) {
      m_strPaletteName = m_Selector.GetItemPath(sel);
      const std::string path = m_Overlay.ResolvePath(m_strPaletteName);
      if (!path.empty() && m_Palette.LoadFile(path)) {
        SlidersFromPalette();
        m_strInfo = "Source Palette: " + std::to_string(m_Palette.GetColorCount()) + " colors";
        if (m_Palette.HasColors()) ShowControl(kSavePalette, true);
        UpdatePreview();
        UpdateData(false);
      }
    }
  } else if (code == kEndScroll && sender) {
    bool slider = false;
    for (int id : {kDetailSlider, kPatchSlider, kThicknessSlider, kStrengthSlider, kThresholdSlider, kBoostSlider})
      slider = slider || sender == GetControl(id);
    if (slider) {
      m_Palette.m_dMinRegion = GetSliderPos(kDetailSlider) / 20.0;
      m_Palette.m_dSegThreshold = GetSliderPos(kPatchSlider) * 0.5;
      m_Palette.m_dSegSigma = 1.0;
      m_Palette.m_dEdgeBlurSigma = GetSliderPos(kThicknessSlider) / 100.0;
      m_Palette.m_dEdgeStrength = GetSliderPos(kStrengthSlider) / 200.0;
      m_Palette.m_nEdgeThreshold = GetSliderPos(kThresholdSlider);
      m_Palette.m_dEdgeBoost = GetSliderPos(kBoostSlider) / 100.0;
      UpdatePreview();
      UpdateData(false);
    }
  }
  ui::CBlackDlg::OnScroll(o, code, pos, sender);
}

}  // namespace wyl
