#include "tools/windows/templ_helper_dlg.h"

#include <cstring>

#include "imaging/psd_write4.h"
#include "imaging/quick_bitmap.h"
#include "platform/gui/cursor.h"
#include "platform/gui/file_dialog.h"
#include "tools/template_helper.h"

namespace wyl {

namespace {

constexpr int kJpegType = 0;

// A 24-bit checkerboard of c x c pixels.
bool Checker(CISImageEx& out, int side, int cell, Colorref a, Colorref b) {
  CQuickBitmap q;
  q.Create(side, side);
  q.FillChecker(cell, a, b);
  if (out.Create(uint32_t(side), uint32_t(side), 24) != kISOk) return false;
  q.CopyToRGB(out.GetPixels(), side, side);
  return true;
}

}  // namespace

CTemplHelperDlg::CTemplHelperDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  BindRadio(kSize3000, &m_nSizeChoice);
}

DialogTemplate CTemplHelperDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Template Helper (Create Color Texture Map)";
  t.size = {503, 348};
  t.controls = {
      {ControlKind::PushButton, kLoad, {7, 4, 95, 18}, "Load Image/Texture", ws::kTabStop},
      {ControlKind::StaticText, -1, {101, 7, 300, 16}, "(For example a painting with visible brush-strokes)"},
      {ControlKind::StaticText, -1, {7, 24, 120, 33}, "Texture"},
      {ControlKind::StaticText, kTexturePreview, {7, 35, 247, 222}, "", ws::kHidden},
      {ControlKind::StaticText, kResultPreview, {256, 35, 496, 222}, "", ws::kHidden},
      {ControlKind::RadioButton, kSize3000, {7, 228, 70, 238}, "3000 x 3000", ws::kTabStop | ws::kGroup},
      {ControlKind::RadioButton, kSize6000, {75, 228, 140, 238}, "6000 x 6000", ws::kTabStop},
      {ControlKind::StaticText, -1, {7, 241, 180, 250}, "Image needs to be big enough!"},
      {ControlKind::PushButton, kProcess, {187, 228, 247, 242}, "Process >>", ws::kTabStop | ws::kGroup},
      {ControlKind::PushButton, kSaveJpg, {256, 228, 346, 242}, "Save JPG Color Map", ws::kTabStop},
      {ControlKind::PushButton, kSavePsd, {351, 228, 411, 242}, "Save PSD", ws::kTabStop},
      {ControlKind::Custom, kHelp, {7, 254, 496, 286}, ""},
      {ControlKind::PushButton, IDOK, {446, 327, 496, 341}, "Close", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

std::unique_ptr<Window> CTemplHelperDlg::CreateControl(const ControlTemplate& t) {
  if (t.id == kHelp) {
    auto w = std::make_unique<ui::CHelpStatic>();
    m_pHelp = w.get();
    return w;
  }
  return CBlackDlg::CreateControl(t);
}

bool CTemplHelperDlg::OnInitDialog() {
  ExcludeControl(kHelp);
  CBlackDlg::OnInitDialog();
  if (Window* p = GetControl(kTexturePreview)) m_TextureWnd.Create(p->GetRectInParent(), this);
  if (Window* p = GetControl(kResultPreview)) m_ResultWnd.Create(p->GetRectInParent(), this);
  CISImageEx checker;
  if (Checker(checker, 300, 29, RGB(100, 100, 100), RGB(130, 130, 130)))
    m_ResultWnd.SetImageRGB24(checker.GetPixels(), 300, 300);
  if (m_pHelp) {
    m_pHelp->m_strText =
        "This will create a color template texture by distributing the loaded image into matrix of 10 x 10 squares "
        "by complexity.";
    m_pHelp->m_strText +=
        "\r\nThe result can be then saved as PSD to edit further in Photoshop (drawing brushstrokes on top) or "
        "export directly as WYL Color Map. The map can be used later in Template Alpha Helper.\r\nIf you don't know "
        "what this is for, don't worry - you probably don't need it.";
    m_pHelp->Invalidate(false);
  }
  return true;
}

bool CTemplHelperDlg::LoadTexture(const std::filesystem::path& file) {
  CISImageEx loaded;
  if (loaded.LoadFile(file, 27) != kISOk || !loaded.HasImage()) return false;
  if (loaded.m_nBits != 24) loaded.ConvertToRGB();
  if (loaded.m_nBits != 24) return false;
  const int w = int(loaded.m_nWidth), h = int(loaded.m_nHeight);
  if (!TemplateHelperGrid(w, h).IsValid()) return false;  // far too narrow for the grid
  OverrideCursor wait;
  m_Texture.TakeOver(loaded);
  const Size ps = TemplateHelperPreviewSize(w, h);
  CISImageEx preview;
  if (preview.Copy(m_Texture) != kISOk || preview.Resize(ps.cx, ps.cy, 20) != kISOk) return false;
  m_Calm = TemplateCalmnessMap(preview.GetPixels(), int(preview.m_nWidth), int(preview.m_nHeight));
  m_nCalmWidth = int(preview.m_nWidth);
  m_nCalmHeight = int(preview.m_nHeight);
  // The texture with its cell grid drawn on the shrunken picture.
  m_TextureWnd.SetImageRGB24(m_Texture.GetPixels(), w, h);
  const TemplateGrid g = TemplateHelperGrid(w, h);
  const int W = m_TextureWnd.GetImageWidth(), H = m_TextureWnd.GetImageHeight();
  if (uint8_t* px = m_TextureWnd.GetImageData()) {
    for (int i = 0; i < g.columns; ++i) {
      const int x = int(double(W) / g.columns * i);
      for (int y = 0; y < H && x < W; ++y) std::memset(px + (size_t(y) * W + size_t(x)) * 3, 0, 3);
    }
    for (int i = 0; i < g.rows; ++i) {
      const int y = int(double(i) * H / g.rows);
      if (y < H) std::memset(px + size_t(y) * W * 3, 0, size_t(W) * 3);
    }
  }
  m_TextureWnd.Invalidate(false);
  return true;
}

bool CTemplHelperDlg::Process() {
  if (IsCreated()) UpdateData(true);
  if (!m_Texture.HasImage()) return false;
  OverrideCursor wait;
  if (!BuildColourMap(m_Texture, m_Calm, m_nCalmWidth, m_nCalmHeight, TileSize(), m_ColorMap)) return false;
  m_ResultWnd.SetImageRGB24(m_ColorMap.GetPixels(), int(m_ColorMap.m_nWidth), int(m_ColorMap.m_nHeight));
  m_ResultWnd.Invalidate(false);
  return true;
}

bool CTemplHelperDlg::SaveJpg(const std::filesystem::path& file) {
  if (!m_ColorMap.HasImage()) return false;
  m_ColorMap.m_nJPGQuality = 98;
  return m_ColorMap.SaveFile(file, kJpegType) == kISOk;  // JPEG whatever the extension
}

bool CTemplHelperDlg::SavePsd(const std::filesystem::path& file) {
  if (IsCreated()) UpdateData(true);
  const int c = m_nSizeChoice == 1 ? 6000 : 3000;
  CISImageEx guide, black, brushes;
  if (!Checker(guide, c, c == 6000 ? 599 : 299, RGB(255, 255, 255), RGB(200, 200, 200))) return false;
  if (black.Create(uint32_t(c), uint32_t(c), 24) != kISOk) return false;
  std::memset(black.GetPixels(), 0, size_t(c) * size_t(c) * 3);
  std::vector<PSDLayerRecord> records;
  records.push_back({&guide, 0, 0, "Guide (Squares)", 0, 0});
  if (m_ColorMap.HasImage()) records.push_back({&m_ColorMap, 0, 0, "Color Layer", 0, 0});
  records.push_back({&black, 0, 0, "Black Empty Layer", 0, 0});
  records.push_back({&brushes, 0, 0, "Layer to Paint Brushes (White)", 0, 0});
  CPSDWrite4 psd;
  for (PSDLayerRecord& r : records) {
    psd.m_Layers.push_back(&r);
    psd.m_Visibility.push_back(r.name == "Black Empty Layer" ? 0u : 1u);
  }
  psd.m_bUseVisibility = 1;
  const CISImageEx& merged = m_ColorMap.HasImage() ? m_ColorMap : guide;
  return psd.WriteFile(file, merged.GetPixels(), int32_t(merged.m_nWidth), int32_t(merged.m_nHeight), 3) == 1;
}

void CTemplHelperDlg::OnLoadTexture() {
  const std::string filter =
      "All Supported Image Files|*.bmp;*.jpg;*.pcd;*.pcx;*.png;*.psd;*.tga;*.tif;*.wmf;*.emf;|"
      "Windows Bitmap (*.BMP)|*.bmp|JPEG Files (*.JPG)|*.jpg|Kodak PhotoCD (*.PCD)|*.pcd|ZSoft (*.PCX)|*.pcx|"
      "Portable Graphics (*.PNG)|*.png|Adobe Photoshop (*.PSD)|*.psd|Targa (*.TGA)|*.tga|TIFF Files (*.TIF)|*.tif|"
      "Windows Metafile (*.WMF)|*.wmf|Enhanced Metafile (*.EMF)|*.emf|All files (*.*)|*.*||";
  FileDialog dlg(true, {}, {}, FileDialog::kFileMustExist | FileDialog::kMultiSelect, filter, this);
  dlg.SetTitle("Load Color texture");
  if (dlg.DoModal() != IDOK) return;
  LoadTexture(dlg.GetPathName());
}

void CTemplHelperDlg::OnSaveJpg() {
  if (!m_ColorMap.HasImage()) return;
  FileDialog dlg(false, "*.jpg", {}, FileDialog::kOverwritePrompt, "Template color Image|*.jpg||", this);
  dlg.SetTitle("Save JPG");
  if (dlg.DoModal() == IDOK) SaveJpg(dlg.GetPathName());
}

void CTemplHelperDlg::OnSavePsd() {
  FileDialog dlg(false, "*.psd", {}, FileDialog::kOverwritePrompt, "Template PSD Image|*.psd||", this);
  dlg.SetTitle("Save PSD");
  if (dlg.DoModal() == IDOK) SavePsd(dlg.GetPathName());
}

bool CTemplHelperDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED) {
    switch (id) {
      case kLoad: OnLoadTexture(); return true;
      case kProcess: Process(); return true;
      case kSaveJpg: OnSaveJpg(); return true;
      case kSavePsd: OnSavePsd(); return true;
      case kSize3000:
      case kSize6000:
        m_nSizeChoice = id == kSize6000 ? 1 : 0;
        UpdateData(false);
        return true;
      default: break;
    }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
