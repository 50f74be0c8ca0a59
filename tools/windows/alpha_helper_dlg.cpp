#include "tools/windows/alpha_helper_dlg.h"

#include <algorithm>
#include <filesystem>

#include "effects_bridge/effect_chooser_model.h"
#include "effects_bridge/windows/edit_vortrel_dlg.h"
#include "platform/core/process.h"
#include "platform/gui/cursor.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "ui/black_slider.h"
#include "ui/head_static.h"

namespace wyl {

namespace {

constexpr const char* kImageFilter =
    "All Supported Image Files|*.bmp;*.jpg;*.pcd;*.pcx;*.png;*.psd;*.tga;*.tif;*.wmf;*.emf;|Windows Bitmap "
    "(*.BMP)|*.bmp|JPEG Files (*.JPG)|*.jpg|Kodak PhotoCD (*.PCD)|*.pcd|ZSoft (*.PCX)|*.pcx|Portable Graphics "
    "(*.PNG)|*.png|Adobe Photoshop (*.PSD)|*.psd|Targa (*.TGA)|*.tga|TIFF Files (*.TIF)|*.tif|Windows Metafile "
    "(*.WMF)|*.wmf|Enhanced Metafile (*.EMF)|*.emf|All files (*.*)|*.*||";

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CAlphaHelperDlg::CAlphaHelperDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {}

CAlphaHelperDlg::~CAlphaHelperDlg() = default;

DialogTemplate CAlphaHelperDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Alpha Helper";
  t.size = {522, 330};
  const uint32_t b = ws::kTabStop;
  t.controls = {
      {ControlKind::Custom, kHeadEffects, {7, 7, 150, 17}, "Vortrel Brushes algorithm"},
      {ControlKind::StaticText, kEffectList, {7, 20, 150, 140}, "", ws::kBorder},
      {ControlKind::PushButton, kEditEffect, {7, 144, 150, 158}, "Edit Effect in Vortrel", b},
      {ControlKind::StaticText, kPanelHolder, {7, 162, 150, 284}, "", ws::kBorder},
      {ControlKind::PushButton, kLoadColour, {158, 7, 230, 21}, "Load Color Map", b},
      {ControlKind::StaticText, kTemplateLabel, {236, 10, 360, 20}, "Load Color"},
      {ControlKind::Custom, kHeadPreview, {158, 25, 360, 35}, "Preview"},
      {ControlKind::StaticText, kPreviewHolder, {158, 38, 360, 226}, "", ws::kBorder},
      {ControlKind::StaticText, kBrushesLabel, {158, 233, 190, 243}, "Brushes"},
      {ControlKind::Slider, kSlider, {192, 230, 326, 244}, ""},
      {ControlKind::Edit, kBrushEdit, {330, 231, 360, 243}, "", ws::kClientEdge | b},
      {ControlKind::PushButton, kPrev, {158, 250, 200, 264}, "Prev", b},
      {ControlKind::PushButton, kNext, {204, 250, 246, 264}, "Next", b},
      {ControlKind::PushButton, kUnlock, {250, 250, 360, 264}, "Unlock and Redo Brush", b},
      {ControlKind::StaticText, -1, {158, 270, 360, 280}, "Name it: Brush_xxxx"},
      {ControlKind::Custom, kHeadFill, {368, 7, 515, 17}, "Alpha Map Fill"},
      {ControlKind::StaticText, kOverviewHolder, {398, 20, 485, 108}, "", ws::kBorder},
      {ControlKind::StaticText, kAlphaHolder, {398, 112, 485, 200}, "", ws::kBorder},
      {ControlKind::Custom, kHeadBackground, {368, 205, 515, 215}, "Background"},
      {ControlKind::PushButton, kBackTransparent, {368, 218, 416, 232}, "Transparent", b},
      {ControlKind::PushButton, kBackWhite, {420, 218, 466, 232}, "White", b},
      {ControlKind::PushButton, kBackBlack, {470, 218, 515, 232}, "Black", b},
      {ControlKind::Custom, kHeadColourPreview, {368, 238, 515, 248}, "Color Map Preview"},
      {ControlKind::PushButton, kFillColour, {368, 251, 420, 265}, "Color Map", b},
      {ControlKind::PushButton, kFillOptional, {424, 251, 496, 265}, "Optional Color Map", b},
      {ControlKind::PushButton, kLoadOptional, {498, 251, 515, 265}, "...", b},
      {ControlKind::PushButton, kFillSolid, {368, 268, 420, 282}, "Solid Color", b},
      {ControlKind::PushButton, kSaveJpg, {290, 310, 380, 324}, "Save Alpha Map JPG", ws::kDefaultButton | b},
      {ControlKind::PushButton, kSavePsd, {384, 310, 444, 324}, "Save PSD", b},
      {ControlKind::PushButton, kClose, {465, 310, 515, 324}, "Close", b},
  };
  return t;
}

std::unique_ptr<Window> CAlphaHelperDlg::CreateControl(const ControlTemplate& t) {
  switch (t.id) {
    case kHeadEffects:
    case kHeadPreview:
    case kHeadFill:
    case kHeadBackground:
    case kHeadColourPreview: return std::make_unique<ui::CHeadStatic>();
    default: return CBlackDlg::CreateControl(t);
  }
}

bool CAlphaHelperDlg::OnInitDialog() {
  for (int id : {kEffectList, kPanelHolder, kPreviewHolder, kAlphaHolder, kOverviewHolder}) ExcludeControl(id);
  CBlackDlg::OnInitDialog();
  SetupSlider(kSlider, 1, 100, 1, ui::CBlackSlider::kPlain);
  SetSliderBarMode(kSlider, true, false, 1.0f);
  LinkSliderAndEdit(kSlider, kBrushEdit, 1.0, 0);
  SetControlText(kBrushEdit, "1");
  m_Engine.SetMessages(kRunFinished, kRunAborted, 2049);

  m_EffectList.m_bListMode = true;
  m_EffectList.m_nRowHeight = 30;
  m_EffectList.CreateOverControl(this, GetControl(kEffectList));
  FillEffectList();
  if (Window* holder = GetControl(kPanelHolder)) {
    m_Panel.Create(holder->GetRectInParent(), this);
    holder->ShowWindow(false);
  }
  m_Preview.CreateOver(this, GetControl(kPreviewHolder));
  m_AlphaView.CreateOver(this, GetControl(kAlphaHolder));
  m_Overview.CreateOver(this, GetControl(kOverviewHolder));
  m_Overview.AllocateSquareImage();
  DrawFillOverview();
  if (m_EffectList.GetCount() > 0) {
    const std::string first = m_EffectList.GetItemPath(0);
    const std::string path = m_Effects.ResolvePath(first);
    if (!path.empty() && m_Engine.Load(path) == 1) {
      FillParameterPanel();
      m_strLoadedEffect = m_strEffectName = FileNameOf(path);
    }
    m_EffectList.ClearSelection();
  }
  UpdateButtonLooks();
  return true;
}

void CAlphaHelperDlg::OnDestroy() {
  KillTimer(kRunTimer);
  KillTimer(kRetryTimer);
  CBlackDlg::OnDestroy();
}

void CAlphaHelperDlg::FillEffectList() {
  m_EffectList.RemoveAll();
  for (const EffectListEntry& e : ListEffectEntries(m_Effects)) {
    if (!IsBrushEffectName(e.file)) continue;
    CISImageEx thumb;
    if (e.picture && e.picture->IsValid())
      thumb.CreateFromBGRA(e.picture->GetData(), e.picture->Width(), e.picture->Height());
    const int index = m_EffectList.AddItem(thumb.HasImage() ? &thumb : nullptr, e.display, "", e.file, 0);
    if (e.mark) m_EffectList.SetSubItemState(index, uint8_t(e.mark));
  }
  if (m_EffectList.IsCreated()) m_EffectList.Invalidate(false);
}

void CAlphaHelperDlg::FillParameterPanel() {
  m_Panel.ClearRows();
  const int n = m_Engine.GetNumParams();
  for (int i = 0; i < n; ++i) {
    int kind = 0;
    double value = 0, lo = 0, hi = 0, aux = 0;
    m_Engine.GetAllParams(i, kind, value, lo, hi, aux);
    m_Panel.SetRow(i, m_Engine.GetParamLabel(i), value, lo, hi, kind, kind == 1 ? 0 : aux);
  }
  m_Panel.SetRowCount(n);
  if (m_Panel.IsCreated()) m_Panel.Invalidate(false);
}

void CAlphaHelperDlg::ApplyPanelToEffect() {
  const int n = m_Engine.GetNumParams();
  for (int i = 0; i < n; ++i) m_Engine.SetParams(i, m_Panel.GetValue(i));
}

bool CAlphaHelperDlg::ChooseEffect(const std::string& listedName) {
  const std::string path = m_Effects.ResolvePath(listedName);
  if (path.empty() || m_Engine.Load(path) != 1) return false;
  FillParameterPanel();
  m_strLoadedEffect = m_strEffectName = FileNameOf(path);
  RunBrushEffect();
  return true;
}

void CAlphaHelperDlg::DrawFillOverview() {
  const int side = m_Overview.GetImageWidth();
  if (side <= 0 || !m_Overview.GetImageData()) return;
  m_Sheet.DrawFillOverview(m_Overview.GetImageData(), side);
  m_Overview.Invalidate(false);
}

void CAlphaHelperDlg::UpdateButtonLooks() {
  const int bg = m_Sheet.m_nBackground, fill = m_Sheet.m_nFill;
  SetButtonLook(kBackTransparent, bg == 0, bg == 0, false);
  SetButtonLook(kBackBlack, bg == 1, bg == 1, false);
  SetButtonLook(kBackWhite, bg == 2, bg == 2, false);
  SetButtonLook(kFillColour, fill == 0, fill == 0, false);
  SetButtonLook(kFillOptional, fill == 1, fill == 1, false);
  SetButtonLook(kFillSolid, fill == 2, fill == 2, false);
}

void CAlphaHelperDlg::ShowComposite(const CQuickBitmap& alpha) {
  CQuickBitmap out;
  if (!m_Sheet.ComposePreview(m_Sheet.CompositeColourCell(), alpha, out)) return;
  // The preview shows top-down rows; the bitmap is bottom-up.
  std::vector<uint8_t> rgb(size_t(out.Width()) * out.Height() * 3);
  for (int y = 0; y < out.Height(); ++y) {
    const uint8_t* s = out.GetData() + size_t(out.Height() - 1 - y) * out.Width() * 4;
    uint8_t* d = rgb.data() + size_t(y) * out.Width() * 3;
    for (int x = 0; x < out.Width(); ++x) d[x * 3] = s[x * 4 + 2], d[x * 3 + 1] = s[x * 4 + 1], d[x * 3 + 2] = s[x * 4];
  }
  m_Preview.SetImageRGB24(rgb.data(), out.Width(), out.Height());
  m_Preview.Invalidate(false);
}

namespace {

void ShowBitmap(ui::CImgWnd& w, const CQuickBitmap& b) {
  w.SetImageBGRA(b.GetData(), b.Width(), b.Height());  // takes the bitmap's bottom-up rows
  w.Invalidate(false);
}

}  // namespace

void CAlphaHelperDlg::ShowBrush() {
  m_Sheet.m_nCurrent = std::clamp(m_Sheet.m_nBrushIndex, 0, AlphaHelperSheet::kBrushes - 1);
  DrawFillOverview();
  m_Sheet.ExtractColorCells();
  if (!m_Sheet.m_Locked[m_Sheet.m_nCurrent]) {
    EnableControl(kUnlock, false);
    m_Panel.SetActive(1);
    SetTimer(kRunTimer, 100);
    return;
  }
  EnableControl(kUnlock, true);
  CQuickBitmap cell;
  cell.Create(m_Sheet.m_nCellSize, m_Sheet.m_nCellSize);
  uint8_t* p = cell.GetData();
  const bool hasAlpha = !m_Sheet.m_Alpha.empty();
  for (size_t i = 0; i < size_t(cell.Width()) * cell.Height(); ++i, p += 4)
    p[0] = p[1] = p[2] = hasAlpha ? 0 : 128, p[3] = 255;
  if (hasAlpha) {
    m_Sheet.CopySheetCellToBitmap(cell, m_Sheet.m_nCurrent);
    ShowComposite(cell);
  }
  ShowBitmap(m_AlphaView, cell);
  m_Panel.SetActive(0);
}

void CAlphaHelperDlg::RunBrushEffect() {
  m_bBusy = 1;
  OverrideCursor wait;
  // The run is synchronous: its output is there when the call returns.
  const bool ran = m_Sheet.RunBrushEffect(m_Engine);
  m_bBusy = 0;
  if (ran) TakeOutput();
}

void CAlphaHelperDlg::TakeOutput() {
  if (!m_Sheet.m_Output.IsValid()) return;
  ShowComposite(m_Sheet.m_Output);
  ShowBitmap(m_AlphaView, m_Sheet.m_Output);
}

void CAlphaHelperDlg::OnTimer(int id) {
  if (id != kRunTimer && id != kRetryTimer) {
    CBlackDlg::OnTimer(id);
    return;
  }
  KillTimer(id);
  if (m_bBusy)
    SetTimer(kRetryTimer, 100);
  else
    RunBrushEffect();
}

void CAlphaHelperDlg::GoToBrush(int index) {
  m_Sheet.m_nBrushIndex = std::clamp(index, 0, AlphaHelperSheet::kBrushes - 1);
  SetSliderPos(kSlider, m_Sheet.m_nBrushIndex + 1);
  SetControlText(kBrushEdit, std::to_string(m_Sheet.m_nBrushIndex + 1));
  m_Sheet.CommitBrush();
  ShowBrush();
}

bool CAlphaHelperDlg::LoadColourMapFile(const std::string& path) {
  const bool loaded = m_Sheet.LoadColourMap(path);
  if (loaded) SetControlText(kTemplateLabel, m_Sheet.m_strLabel);
  m_Sheet.FitMapsToColour();
  ShowBrush();
  return loaded;
}

bool CAlphaHelperDlg::LoadOptionalMapFile(const std::string& path) {
  const bool loaded = m_Sheet.LoadOptionalMap(path);
  UpdateButtonLooks();
  ShowBrush();
  return loaded;
}

std::string CAlphaHelperDlg::ChooseImageFile(const char* title) {
  FileDialog fd(true, {}, {}, FileDialog::kFileMustExist, kImageFilter, this);
  fd.SetTitle(title);
  if (fd.DoModal() != IDOK) return {};
  return fd.GetPathName().string();
}

bool CAlphaHelperDlg::AskExportAnyway() {
  if (m_Sheet.m_Alpha.empty()) return false;
  m_Sheet.CommitBrush();
  if (m_Sheet.AllLocked()) return true;
  return MessageBox(this, kAlphaNotFinished, {}, MB_YESNO) == IDYES;
}

void CAlphaHelperDlg::OnSavePsd() {
  if (!AskExportAnyway()) return;
  FileDialog fd(false, "psd", {}, FileDialog::kOverwritePrompt, "Template PSD Image|*.psd||", this);
  fd.SetTitle("Save PSD");
  if (fd.DoModal() != IDOK) return;
  std::string error;
  if (!m_Sheet.SavePsd(fd.GetPathName(), &error)) MessageBox(this, "Save PSD\n" + error, {}, MB_OK);
}

void CAlphaHelperDlg::OnSaveJpg() {
  if (!AskExportAnyway()) return;
  FileDialog fd(false, "jpg", {}, FileDialog::kOverwritePrompt, "Template Alpha Image|*.jpg||", this);
  fd.SetTitle("Save JPG");
  if (fd.DoModal() != IDOK) return;
  std::string error;
  if (!m_Sheet.SaveAlphaJpg(fd.GetPathName(), &error)) MessageBox(this, "Save JPG\n" + error, {}, MB_OK);
}

void CAlphaHelperDlg::OnEditEffect() {
  const int sel = m_EffectList.GetCurSel();
  std::string name = sel >= 0 && sel < m_EffectList.GetCount() ? m_EffectList.GetItemPath(sel) : "";
  if (name.empty()) name = m_strEffectName;
  int copied = 0;
  std::string path = name.empty() ? "" : m_Effects.EnsureUserCopy(name, &copied);
  std::error_code ec;
  if (!path.empty() && !std::filesystem::exists(path, ec)) path.clear();
  if (path.empty()) {
    MessageBox(this, kSelectEffectText, {}, MB_OK);
    return;
  }
  EffectEditCheck check;
  check.Begin(path, copied);
  // The path goes to the opener as one argument: no shell sees it.
  ShellOpen(path);
  CEditVortrelDlg edit(this);
  edit.m_strLine1 = "\"" + path + "\"";
  edit.m_strLine2 = kEditEffectHint;
  if (edit.DoModal() != IDOK) return;
  check.RemoveIfUntouched(path, m_Effects.GetStockFilePath(FileNameOf(path)));
  FillEffectList();
  m_EffectList.m_strSearch.clear();
  m_EffectList.ApplySearch();
  m_EffectList.Invalidate(false);
  if (!m_strLoadedEffect.empty()) {
    const std::string resolved = m_Effects.ResolvePath(m_strEffectName);
    if (!resolved.empty() && std::filesystem::exists(resolved, ec)) {
      m_EffectList.SelectByPath(m_strEffectName);
      m_strEffectName = m_strLoadedEffect;
      const bool reloaded = m_Engine.Load(resolved) == 1;
      FillParameterPanel();
      if (reloaded) SetTimer(kRunTimer, 100);
    }
  }
}

void CAlphaHelperDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender == &m_EffectList) {
    if (code == 8) {
      const int sel = m_EffectList.GetCurSel();
      if (sel >= 0 && sel < m_EffectList.GetCount()) ChooseEffect(m_EffectList.GetItemPath(sel));
    }
  } else if (sender == &m_Panel) {
    if (code == 8) {
      ApplyPanelToEffect();
      RunBrushEffect();
    }
  } else if (sender == GetControl(kSlider)) {
    const int brush = std::clamp(GetSliderPos(kSlider), 1, 100) - 1;
    if (code == 8) {
      m_Sheet.m_nBrushIndex = brush;
      m_Sheet.CommitBrush();
      ShowBrush();
    } else if (code == 5) {
      m_Sheet.m_nBrushIndex = brush;
      DrawFillOverview();
    }
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CAlphaHelperDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kRunFinished) {
    m_bBusy = 0;
    return true;
  }
  if (id == kRunAborted) {
    m_bBusy = 0;
    return true;
  }
  if (code != BN_CLICKED) return CBlackDlg::OnCommand(id, code, sender);
  switch (id) {
    case kLoadColour: {
      const std::string path = ChooseImageFile("Load Color texture");
      if (!path.empty()) {
        LoadColourMapFile(path);
      } else {
        m_Sheet.FitMapsToColour();
        ShowBrush();
      }
      return true;
    }
    case kLoadOptional: {
      const std::string path = ChooseImageFile("Load Optional Color Map");
      if (!path.empty()) LoadOptionalMapFile(path);
      return true;
    }
    case kPrev: GoToBrush(m_Sheet.m_nBrushIndex - 1); return true;
    case kNext: GoToBrush(m_Sheet.m_nBrushIndex + 1); return true;
    case kUnlock:
      m_Sheet.m_Locked[std::clamp(m_Sheet.m_nBrushIndex, 0, 99)] = 0;
      DrawFillOverview();
      ShowBrush();
      return true;
    case kBackTransparent:
    case kBackWhite:
    case kBackBlack:
      m_Sheet.m_nBackground = id == kBackTransparent ? 0 : id == kBackWhite ? 2 : 1;
      UpdateButtonLooks();
      ShowBrush();
      return true;
    case kFillOptional:
      if (!m_Sheet.m_OptionalMap.HasImage()) return OnCommand(kLoadOptional, BN_CLICKED, sender);
      [[fallthrough]];
    case kFillColour:
    case kFillSolid:
      m_Sheet.m_nFill = id == kFillColour ? 0 : id == kFillOptional ? 1 : 2;
      UpdateButtonLooks();
      ShowBrush();
      return true;
    case kSavePsd: OnSavePsd(); return true;
    case kSaveJpg: OnSaveJpg(); return true;
    case kEditEffect: OnEditEffect(); return true;
    case kClose: EndDialog(IDCANCEL); return true;
    default: return CBlackDlg::OnCommand(id, code, sender);
  }
}

}  // namespace wyl
