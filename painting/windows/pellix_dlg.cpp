#include "painting/windows/pellix_dlg.h"

#include <system_error>

#include "platform/gui/bitmap.h"
#include "platform/gui/cursor.h"
#include "platform/gui/dc.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resources.h"
#include "ui/black_slider.h"
#include "ui/simple_name_dlg.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kYesNo = 0x4, kOk = 0x0;
constexpr int kYes = 6;

// The list's thumbnail: bitmap resource 325, else a row of swatches drawn in
// the kit's colours.
bool MakeListThumbnail(CISImageEx& out) {
  Bitmap b = Resources::LoadBitmap(CPellixDlg::kThumbResource);
  if (b.IsEmpty()) {
    b.Create(80, 50);
    Dc dc(b);
    dc.FillSolidRect(Rect(0, 0, 80, 50), RGB(45, 45, 48));
    const Colorref fills[] = {RGB(46, 64, 120), RGB(64, 132, 170), RGB(226, 190, 92), RGB(214, 120, 60),
                              RGB(150, 58, 52)};
    for (int i = 0; i < 5; ++i) dc.FillSolidRect(Rect(6 + 14 * i, 12, 18 + 14 * i, 38), fills[i]);
  }
  std::vector<uint8_t> rgb;
  rgb.reserve(size_t(b.Width()) * size_t(b.Height()) * 3);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const Colorref c = b.GetColor(x, y);
      rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
  return out.CreateFromRGB(rgb.data(), b.Width(), b.Height()) == kISOk;
}

}  // namespace

CPellixDlg::CPellixDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) { BindText(kInfo, &m_strInfo); }

CPellixDlg::~CPellixDlg() = default;

DialogTemplate CPellixDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Pellix Color Randomizer";
  t.size = {440, 280};
  // Everything above 234 stays in place; OK and Cancel go into the bottom band.
  t.controls = {
      {ControlKind::StaticText, kPreviewFrame, {7, 4, 262, 184}, ""},
      {ControlKind::Edit, kInfo, {7, 188, 262, 232}, "",
       ws::kClientEdge | ws::kMultiLine | ws::kReadOnly | ws::kVScroll},
      {ControlKind::StaticText, -1, {270, 4, 433, 12}, "Palette"},
      {ControlKind::StaticText, kSelectorFrame, {270, 14, 433, 100}, ""},
      {ControlKind::PushButton, kLoadSource, {270, 104, 433, 117}, "Load Source Palette Image", ws::kTabStop},
      {ControlKind::PushButton, kSavePalette, {270, 120, 349, 133}, "Save Palette", ws::kTabStop | ws::kHidden},
      {ControlKind::PushButton, kDeletePalette, {354, 120, 433, 133}, "Delete Palette", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {322, 262, 374, 276}, "OK", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {381, 262, 433, 276}, "Cancel", ws::kTabStop},
  };
  int y = 142;
  for (const PellixSliderInfo& s : PellixSliders()) {
    t.controls.push_back({ControlKind::StaticText, -1, {270, y + 3, 345, y + 11}, s.label});
    t.controls.push_back({ControlKind::Slider, s.id, {347, y, 433, y + 10}, "", ws::kTabStop});
    y += 15;
  }
  return t;
}

bool CPellixDlg::OnInitDialog() {
  m_strInfo = PellixHelpText();
  CBlackDlg::OnInitDialog();
  if (Window* frame = GetControl(kPreviewFrame)) {
    m_PreviewWnd.m_nMarkerStyle = 0;  // no marker; an empty window stays dark
    m_PreviewWnd.CreateOver(this, frame);
    frame->ShowWindow(false);
    const Size s = m_PreviewWnd.GetClientSize();
    m_nPreviewWidth = s.cx;
    m_nPreviewHeight = s.cy;
  }
  ShowSource();
  m_Selector.m_bListMode = true;
  m_Selector.m_nRowHeight = 30;
  m_Selector.SetColumnCount(1);
  m_Selector.m_bBorder = true;
  m_Selector.m_bShowSearchLine = true;
  m_Selector.m_nPopSize = 0;
  m_Selector.SetExpandHeight(0);
  m_Selector.CreateOverControl(this, GetControl(kSelectorFrame));
  for (const PellixSliderInfo& s : PellixSliders()) SetupSlider(s.id, s.min, s.max, s.min, ui::CBlackSlider::kPlain);
  SetSlidersFromPalette();
  ShowControl(kSavePalette, false);  // until there is a palette to save
  FillPaletteList();
  UpdateData(false);
  return true;
}

void CPellixDlg::ShowSource() {
  ui::CImgWnd& w = m_PreviewWnd;
  if (!w.IsCreated() || !m_pSource || !m_pSource->HasImage()) return;
  w.GetImage()->ScaleToFit(*m_pSource, m_nPreviewWidth, m_nPreviewHeight);
  w.Invalidate();
}

void CPellixDlg::SetSlidersFromPalette() {
  const std::array<int, 6> pos = PellixSliderPositions(m_Palette);
  for (size_t i = 0; i < pos.size(); ++i) SetSliderPos(PellixSliders()[i].id, pos[i]);
}

void CPellixDlg::FillPaletteList() {
  m_Selector.RemoveAll();
  m_Selector.m_bDragOut = false;
  CISImageEx thumb;
  if (MakeListThumbnail(thumb)) {
    int index = 0;
    for (const std::string& file : m_Folder.List()) {
      m_Selector.AddItem(&thumb, PellixDisplayName(file), "", file, index);
      ++index;
    }
  }
  m_Selector.ClearSelection();
  m_Selector.Invalidate();
}

void CPellixDlg::UpdatePreview() {
  if (!m_pSource || !m_pSource->HasImage()) return;
  OverrideCursor wait;
  if (m_Preview.Copy(*m_pSource) != kISOk) return;
  if (m_Preview.m_nBits != 24 && m_Preview.ConvertToRGB() != kISOk) return;
  m_Palette.Recolor(m_Preview, m_pReference && m_pReference->HasImage() ? m_pReference : nullptr, 255, 0);
  if (m_PreviewWnd.IsCreated()) {
    m_PreviewWnd.GetImage()->ScaleToFit(m_Preview, m_nPreviewWidth, m_nPreviewHeight);
    m_PreviewWnd.Invalidate();
  }
}

void CPellixDlg::OnLoadSourceImage() {
  UpdateData(true);
  FileDialog dlg(true, "*.Png;*.Jpg;*.Bmp;*.Pcx;*.Tga;*.Tif;*.Psd;*.Pcd", {}, FileDialog::kFileMustExist,
                 "All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD|PNG Files "
                 "(*.PNG)|*.PNG|JPEG Files (*.JPG)|*.JPG|Windows BMP Files (*.BMP)|*.BMP|ZSoft PCX Files "
                 "(*.PCX)|*.PCX|Targa TGA Files (*.TGA)|*.TGA|TIFF Files (*.TIF)|*.TIF|Adobe Photoshop "
                 "(*.PSD)|*.PSD|Kodak PhotoCD (*.PCD)|*.PCD|Metafile (*.WMF)|*.WMF|Metafile (*.EMF)|*.EMF|All "
                 "files (*.*)|*.*||",
                 this);
  dlg.SetTitle("Load image file");
  if (dlg.DoModal() != IDOK) return;
  const fs::path file = dlg.GetPathName();
  m_strPaletteName = file.stem().string();
  {
    OverrideCursor wait;
    CISImageEx picture;
    // An unreadable picture gives an empty palette.
    if (picture.LoadFile(file) != kISOk) picture.Free();
    m_Palette.ExtractFromImage(picture, 20);
  }
  m_strInfo = PellixLoadedText(m_Palette.GetColorCount());
  ShowControl(kSavePalette, true);
  UpdateData(false);
  UpdatePreview();
}

void CPellixDlg::OnSavePalette() {
  UpdateData(true);
  m_strPaletteName = fs::path(m_strPaletteName).stem().string();
  ui::CSimpleNameDlg name(this);
  name.m_strName = m_strPaletteName;
  if (name.DoModal() != IDOK) return;
  const std::string file = PellixFileNameFor(name.m_strName);
  if (file.empty()) return;  // nothing left to name a file with
  const std::string path = m_Folder.UserPath(file);
  if (!m_Palette.SaveFile(path)) {
    MessageBox(this, "Save Palette\nThe palette could not be written to\n" + path, {}, kOk);
    return;
  }
  FillPaletteList();
}

void CPellixDlg::OnDeletePalette() {
  const int sel = m_Selector.GetCurSel();
  if (sel < 0 || m_Selector.GetItemIndex(sel) < 0) return;
  const std::string name = m_Selector.GetItemPath(sel);
  if (m_Folder.Origin(name) == CUserDiffData::kUserOnly) {
    if (MessageBox(this, "Confirm delete\r\n" + name, {}, kYesNo) != kYes) return;
    std::error_code ec;
    const fs::path path = m_Folder.Overlay().GetUserFilePath(name);
    if (fs::is_regular_file(fs::symlink_status(path, ec)) || fs::is_symlink(fs::symlink_status(path, ec))) {
      fs::remove(path, ec);
      FillPaletteList();
    }
    return;
  }
  MessageBox(this,
             "Factory File\nThis is an original Factory File.\nFactory files cannot be deleted as they may be "
             "used by some presets.",
             {}, kOk);
}

bool CPellixDlg::ChoosePalette(const std::string& fileName) {
  m_strPaletteName = fileName;
  const std::string path = m_Folder.Resolve(fileName);
  if (path.empty() || !m_Palette.LoadFile(path)) {
    m_strInfo = PellixUnreadableText(CUserDiffData::FileNameOf(fileName));
    UpdateData(false);
    return false;
  }
  SetSlidersFromPalette();
  m_strInfo = PellixChosenText(m_Palette.GetColorCount());
  if (m_Palette.HasColors()) ShowControl(kSavePalette, true);
  UpdatePreview();
  UpdateData(false);
  return true;
}

void CPellixDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (code == 8 && sender == &m_Selector) {
    const int sel = m_Selector.GetCurSel();
    if (sel >= 0 && m_Selector.GetItemIndex(sel) >= 0) ChoosePalette(m_Selector.GetItemPath(sel));
  } else if (code == 8 && sender) {
    bool slider = false;
    for (const PellixSliderInfo& s : PellixSliders()) slider = slider || sender->GetDlgCtrlID() == s.id;
    if (slider) {
      std::array<int, 6> p{};
      for (size_t i = 0; i < p.size(); ++i) p[i] = GetSliderPos(PellixSliders()[i].id);
      ApplyPellixSliderPositions(p, m_Palette);
      UpdatePreview();
      UpdateData(false);
    }
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CPellixDlg::OnMouseWheel(unsigned keys, int delta, Point screen) {
  bool done = false;
  for (const PellixSliderInfo& s : PellixSliders()) done = RouteMouseWheelToSlider(s.id, keys, delta, screen) || done;
  return CBlackDlg::OnMouseWheel(keys, delta, screen) || done;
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
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
