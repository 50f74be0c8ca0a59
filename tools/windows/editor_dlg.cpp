#include "tools/windows/editor_dlg.h"

#include <algorithm>
#include <cstring>

#include "imaging/coherence_inpaint.h"
#include "platform/gui/cursor.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "ui/black_slider.h"
#include "ui/head_static.h"

namespace wyl {

namespace {

constexpr int kEndScroll = 8;

std::vector<uint8_t> Packed(const CISImageEx& im) {
  const size_t w3 = size_t(im.m_nWidth) * 3;
  std::vector<uint8_t> out(w3 * im.m_nHeight);
  for (uint32_t y = 0; y < im.m_nHeight; ++y)
    std::memcpy(out.data() + y * w3, im.GetPixels() + size_t(y) * im.GetRowBytes(), w3);
  return out;
}

}  // namespace

CEditorDlg::CEditorDlg(Window* parent, Profile& profile) : CBlackDlg(MakeTemplate(), parent), m_profile(profile) {
  BindBool(kShowMask, &m_bShowMask);
  BindBool(kOption, &m_bOption);
}

DialogTemplate CEditorDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Editor";
  t.size = {648, 350};
  const uint32_t b = ws::kTabStop;
  t.controls = {
      {ControlKind::StaticText, kPaintArea, {7, 0, 500, 286}, "", ws::kHidden},
      {ControlKind::StaticText, kHeadPaint, {508, 0, 641, 10}, "Paint"},
      {ControlKind::PushButton, kPaintHigh, {508, 12, 641, 25}, "Paint Mask", b},
      {ControlKind::PushButton, kPaintLow, {508, 27, 641, 40}, "Paint 2", b},
      {ControlKind::StaticText, kHeadClear, {508, 45, 641, 55}, "Clear"},
      {ControlKind::PushButton, kAllHigh, {508, 57, 641, 70}, "All to Hight", b},
      {ControlKind::PushButton, kAllLow, {508, 72, 641, 85}, "All to Low", b},
      {ControlKind::PushButton, kInvertMask, {508, 87, 641, 100}, "Invert Mask", b},
      {ControlKind::PushButton, kRemoveMask, {508, 102, 641, 115}, "Remove Mask", b},
      {ControlKind::StaticText, kHeadVariable, {508, 120, 641, 130}, "Variable"},
      {ControlKind::Slider, kAmountSlider, {508, 132, 641, 145}, ""},
      {ControlKind::PushButton, kRemoveParts, {508, 132, 641, 145}, "Remove Marked Parts", b | ws::kHidden},
      {ControlKind::PushButton, kStop, {508, 132, 641, 145}, "Stop", b | ws::kHidden},
      {ControlKind::ProgressBar, kProgress, {508, 147, 641, 152}, "", ws::kHidden},
      {ControlKind::CheckBox, kShowMask, {508, 155, 641, 165}, "Show Mask", b},
      {ControlKind::CheckBox, kOption, {508, 167, 641, 177}, "Apply to UnderPaint + Detail", b},
      {ControlKind::StaticText, kHeadBrush, {508, 182, 641, 192}, "Brush"},
      {ControlKind::StaticText, kBrushArea, {508, 194, 641, 284}, "", ws::kHidden},
      {ControlKind::PushButton, kLoad, {7, 329, 57, 343}, "Load", b},
      {ControlKind::PushButton, kSave, {62, 329, 112, 343}, "Save", b},
      {ControlKind::PushButton, kGuide, {117, 329, 167, 343}, "Guide", b | ws::kHidden},
      {ControlKind::PushButton, IDCANCEL, {508, 329, 583, 343}, "Cancel", b},
      {ControlKind::PushButton, IDOK, {588, 329, 641, 343}, "OK", ws::kDefaultButton | b},
  };
  return t;
}

std::unique_ptr<Window> CEditorDlg::CreateControl(const ControlTemplate& t) {
  if (t.id == kHeadPaint || t.id == kHeadClear || t.id == kHeadVariable || t.id == kHeadBrush)
    return std::make_unique<ui::CHeadStatic>();
  return CBlackDlg::CreateControl(t);
}

void CEditorDlg::ShowMessage(const std::string& text) {
  if (m_fnMessage) {
    m_fnMessage(text);
    return;
  }
  const size_t nl = text.find('\n');
  wyl::MessageBox(this, nl == std::string::npos ? text : text.substr(nl + 1),
                  nl == std::string::npos ? std::string() : text.substr(0, nl), MB_OK | MB_ICONINFORMATION);
}

bool CEditorDlg::OnInitDialog() {
  ExcludeControl(kPaintArea);
  ExcludeControl(kBrushArea);
  CBlackDlg::OnInitDialog();
  // The template's hidden controls stay hidden when the dialog is shown.
  for (int id : {int(kRemoveParts), int(kStop), int(kProgress), int(kGuide)}) ShowControl(id, false);
  const int mode = std::clamp(m_nMode, 0, 4);
  const MaskEditorTexts& texts = MaskEditorModeTexts(mode);
  SetWindowText(texts.caption);
  SetControlText(kPaintHigh, texts.paintHigh);
  SetControlText(kPaintLow, texts.paintLow);
  SetControlText(kAllHigh, texts.allHigh);
  SetControlText(kAllLow, texts.allLow);
  if (texts.header) {
    SetControlText(kHeadVariable, texts.header);
  } else {
    ShowControl(kHeadVariable, false);
    ShowControl(kAmountSlider, false);
  }
  if (mode == kMaskModeDefocus || mode == kMaskModeRepaint || mode == kMaskModeRemove) ShowControl(kOption, false);
  if (mode == kMaskModePortrait) SetControlText(kOption, "Protect during Detail Paint");
  if (mode == kMaskModeRemove) {
    for (int id : {kAllLow, kRemoveMask, kInvertMask}) ShowControl(id, false);
    ShowControl(kRemoveParts, true);
  }
  SetupSlider(kAmountSlider, 0, 255, std::clamp(m_nAmount, 0, 255), ui::CBlackSlider::kPlain);
  AddSliderTick(kAmountSlider, 128, true);
  UpdateData(false);

  // The picture at its editing size, and the layer built from it.
  Window* holder = GetControl(kPaintArea);
  const Rect area = holder ? holder->GetRectInParent() : Rect(0, 0, 400, 300);
  if (m_Image.HasImage() && m_Image.m_nBits != 24) m_Image.ConvertToRGB();
  if (m_Image.HasImage() && m_Image.m_nBits == 24) {
    const Size s = MaskEditorPictureSize(mode, int(m_Image.m_nWidth), int(m_Image.m_nHeight), area.Width(), area.Height());
    if (s.cx > 0 && (s.cx != int(m_Image.m_nWidth) || s.cy != int(m_Image.m_nHeight))) m_Image.Resize(s.cx, s.cy, 1);
    if (m_Image.m_nBits != 24) m_Image.ConvertToRGB();
    BuildMaskLayerImage(mode, m_Image, m_nAmount, m_FillColour, m_Layer);
  }
  // A stored mask of another size is not used; OK hands back a new one.
  const int w = m_Image.HasImage() ? int(m_Image.m_nWidth) : 0, h = m_Image.HasImage() ? int(m_Image.m_nHeight) : 0;
  if (!m_Mask.empty() && (m_nMaskWidth != w || m_nMaskHeight != h || m_Mask.size() != size_t(w) * h)) {
    m_Mask.clear();
    m_nMaskWidth = m_nMaskHeight = 0;
  }
  m_PaintWnd.m_bShowComposite = 1;
  m_PaintWnd.CreateInPlace(area, this);
  if (mode == kMaskModePortrait) m_PaintWnd.m_bSwapCursors = 1;
  LoadPaintWindow(m_Mask.empty() ? nullptr : m_Mask.data());

  // The brush, from the settings.
  if (Window* brushHolder = GetControl(kBrushArea)) {
    m_BrushPreview.m_pBrush = &m_BrushTarget;
    m_BrushPreview.CreateOver(brushHolder->GetRectInParent(), this);
  }
  m_BrushPreview.m_pBrush = &m_BrushTarget;
  m_BrushPreview.m_bars[0].value = std::clamp(m_profile.GetProfileInt("paint", "size", 120), 1, 255);
  m_BrushPreview.m_bars[1].value = mode == kMaskModeRemove ? 0 : std::clamp(m_profile.GetProfileInt("paint", "soft", 90), 0, 100);
  m_BrushPreview.m_bars[2].value = std::clamp(m_profile.GetProfileInt("paint", "opacity", 255), 0, 255);
  m_BrushPreview.ApplyToBrush();
  SelectTool(1);
  if (!m_sHelpPage.empty() && m_fnShowHelp) m_fnShowHelp(m_sHelpPage);
  return true;
}

void CEditorDlg::LoadPaintWindow(const uint8_t* mask) {
  if (!m_Image.HasImage() || !m_Layer.HasImage()) return;
  const int w = int(m_Image.m_nWidth), h = int(m_Image.m_nHeight);
  const std::vector<uint8_t> image = Packed(m_Image), layer = Packed(m_Layer);
  // Mode 0 paints the blurred layer over the picture; the others paint the
  // picture over their layer.
  const bool defocus = m_nMode == kMaskModeDefocus;
  const std::vector<uint8_t>& back = defocus ? image : layer;
  const std::vector<uint8_t>& colours = defocus ? layer : image;
  m_PaintWnd.SetImages(back.data(), w, h, colours.data(), mask);
}

void CEditorDlg::OnDestroy() {
  if (!m_sHelpPage.empty() && m_fnShowHelp) m_fnShowHelp("index.htm");
  CBlackDlg::OnDestroy();
}

void CEditorDlg::SelectTool(int tool) {
  m_PaintWnd.SetTool(tool);
  SetButtonLook(kPaintLow, tool == 1 ? 1 : 0, tool == 1, false);
  SetButtonLook(kPaintHigh, tool == 2 ? 1 : 0, tool == 2, false);
}

void CEditorDlg::LoadMaskFile(const std::filesystem::path& file) {
  CISImageEx picture;
  if (picture.LoadFile(file) != kISOk || !picture.HasImage()) {
    ShowMessage("Error\nCannot read the file...");
    return;
  }
  const std::vector<uint8_t> mask = MaskFromPicture(picture, m_PaintWnd.ImageWidth(), m_PaintWnd.ImageHeight());
  if (mask.empty()) {
    ShowMessage("Error\nCannot read the file...");
    return;
  }
  m_PaintWnd.SetMask(mask.data());
}

bool CEditorDlg::SaveMaskAs(const std::filesystem::path& file) {
  const std::vector<uint8_t> mask = m_PaintWnd.GetMask();
  std::string error;
  if (!SaveMaskFile(mask.data(), m_PaintWnd.ImageWidth(), m_PaintWnd.ImageHeight(), file, &error)) {
    ShowMessage(error);
    return false;
  }
  return true;
}

void CEditorDlg::RemoveMarkedParts() {
  m_bDone = true;
  m_PaintWnd.m_bShowComposite = 0;
  m_PaintWnd.RedrawWindow();
  m_bStop = false;
  for (int id : {int(IDOK), int(IDCANCEL), int(kAllHigh), int(kPaintHigh), int(kPaintLow), int(kShowMask)}) EnableControl(id, false);
  ShowControl(kRemoveParts, false);
  ShowControl(kStop, true);
  ShowControl(kProgress, true);
  m_PaintWnd.m_bBusy = 1;
  m_PaintWnd.UpdateCursor();
  {
    OverrideCursor wait;
    CDIBSection2& layer = m_PaintWnd.Layer();
    const int w = layer.GetWidth(), h = layer.GetHeight();
    std::vector<uint8_t> rgb(size_t(w) * h * 3), marked(size_t(w) * h);
    layer.GetRGB(rgb.data(), w);
    layer.GetAlpha(marked.data(), w);
    for (uint8_t& m : marked) m = uint8_t(255 - m);  // every pixel below 255 is unwanted
    int status = 0;
    CoherenceInpaint(status, rgb.data(), w, h, marked.data(), 20, 100, 0.01, 10);
    layer.SetFromRGB(rgb.data(), w, h, 1);
  }
  ShowControl(kProgress, false);
  m_PaintWnd.m_bBusy = 0;
  m_PaintWnd.UpdateCursor();
  for (int id : {int(IDOK), int(IDCANCEL), int(kAllHigh), int(kPaintHigh), int(kPaintLow), int(kShowMask)}) EnableControl(id, true);
  ShowControl(kRemoveParts, true);
  ShowControl(kStop, false);
  m_PaintWnd.m_bShowComposite = 1;
  m_PaintWnd.FillMask(255);  // nothing marked any more
  m_PaintWnd.Invalidate(false);
}

bool CEditorDlg::OnCommand(int id, int code, Window* sender) {
  if (code != BN_CLICKED) return CBlackDlg::OnCommand(id, code, sender);
  switch (id) {
    case kPaintHigh: SelectTool(2); return true;
    case kPaintLow: SelectTool(1); return true;
    case kAllHigh:
      m_PaintWnd.FillMask(255);
      SelectTool(1);
      return true;
    case kAllLow:
      m_PaintWnd.FillMask(0);
      SelectTool(2);
      return true;
    case kInvertMask: m_PaintWnd.InvertMask(); return true;
    case kShowMask:
      CBlackDlg::OnCommand(id, code, sender);
      UpdateData(true);
      m_PaintWnd.m_bShowMask = m_bShowMask ? 1 : 0;
      m_PaintWnd.Recomposite();
      m_PaintWnd.Invalidate(false);
      return true;
    case kRemoveMask:
      m_bRemoveMask = true;
      EndDialog(IDCANCEL);
      return true;
    case kGuide:
      if (!m_sHelpPage.empty() && m_fnShowHelp) m_fnShowHelp(m_sHelpPage);
      return true;
    case kStop: m_bStop = true; return true;
    case kRemoveParts:
      if (m_nMode == kMaskModeRemove) RemoveMarkedParts();
      return true;
    case kLoad: {
      FileDialog dlg(true, "jpg", {}, FileDialog::kFileMustExist, "JPG Files|*.JPG||", this);
      dlg.SetTitle("Load Mask File");
      if (dlg.DoModal() == IDOK) LoadMaskFile(dlg.GetPathName());
      return true;
    }
    case kSave: {
      FileDialog dlg(false, "jpg", {}, FileDialog::kOverwritePrompt, "Mask File (*.jpg)|*.jpg||", this);
      dlg.SetTitle("Save Mask");
      if (dlg.DoModal() == IDOK) SaveMaskAs(dlg.GetPathName());
      return true;
    }
    default: return CBlackDlg::OnCommand(id, code, sender);
  }
}

void CEditorDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender == GetControl(kAmountSlider) && code == kEndScroll) {
    m_nAmount = GetSliderPos(kAmountSlider);
    if (m_Image.HasImage()) BuildMaskLayerImage(m_nMode, m_Image, m_nAmount, m_FillColour, m_Layer);
    if (m_nMode == kMaskModeDefocus && m_Layer.HasImage()) {
      const std::vector<uint8_t> layer = Packed(m_Layer);
      m_PaintWnd.ReplaceLayerColours(layer.data(), int(m_Layer.m_nWidth), int(m_Layer.m_nHeight));
    }
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

void CEditorDlg::OnOK() {
  UpdateData(true);
  if (m_nMode == kMaskModeRemove) {
    if (!m_bDone) {
      ShowMessage("Nothing Done.\nNothing was done, you have to press Remove Marked Parts button and evaluate the result.");
      return;
    }
    EndDialog(IDOK);
    return;
  }
  m_nAmount = GetSliderPos(kAmountSlider);
  const int w = m_PaintWnd.ImageWidth(), h = m_PaintWnd.ImageHeight();
  if (w > 0 && h > 0) {
    m_Mask = m_PaintWnd.GetMask();
    m_nMaskWidth = w;
    m_nMaskHeight = h;
  }
  m_profile.WriteProfileInt("paint", "size", m_BrushPreview.m_bars[0].value);
  m_profile.WriteProfileInt("paint", "soft", m_BrushPreview.m_bars[1].value);
  m_profile.WriteProfileInt("paint", "opacity", m_BrushPreview.m_bars[2].value);
  EndDialog(IDOK);
}

void CEditorDlg::OnCancel() { EndDialog(IDCANCEL); }

bool CEditorDlg::CopyResultTo(CISImageEx& image) const {
  CDIBSection2& layer = const_cast<CPaintWnd&>(m_PaintWnd).Layer();
  if (layer.IsEmpty() || !layer.GetBits()) return false;
  const int w = layer.GetWidth(), h = layer.GetHeight();
  if (image.Create(uint32_t(w), uint32_t(h), 24) != kISOk || !image.HasImage()) return false;
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  layer.GetRGB(rgb.data(), w);
  for (int y = 0; y < h; ++y) std::memcpy(image.GetPixels() + size_t(y) * image.GetRowBytes(), &rgb[size_t(y) * w * 3], size_t(w) * 3);
  return true;
}

}  // namespace wyl
