#include "tools/windows/plug_lens_dlg.h"

#include <cstring>
#include <vector>

#include "tools/correction_values.h"
#include "ui/black_slider.h"

namespace wyl {

namespace {

constexpr int kThumbTrack = 5, kEndScroll = 8;

std::vector<uint8_t> Packed(const CISImageEx& im) {
  const size_t w3 = size_t(im.m_nWidth) * 3;
  std::vector<uint8_t> out(w3 * im.m_nHeight);
  for (uint32_t y = 0; y < im.m_nHeight; ++y)
    std::memcpy(out.data() + y * w3, im.GetPixels() + size_t(y) * im.GetRowBytes(), w3);
  return out;
}

void Unpack(const std::vector<uint8_t>& rgb, CISImageEx& im) {
  const size_t w3 = size_t(im.m_nWidth) * 3;
  for (uint32_t y = 0; y < im.m_nHeight; ++y)
    std::memcpy(im.GetPixels() + size_t(y) * im.GetRowBytes(), rgb.data() + y * w3, w3);
}

}  // namespace

CPlugLens::CPlugLens(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  BindRadio(kBarrel, &m_Lens.m_nCorrectionType);
  BindBool(kOverlayGrid, &m_bGridBox);
}

DialogTemplate CPlugLens::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Lens Correction";
  t.size = {330, 310};
  const uint32_t radio = ws::kTabStop;
  t.controls = {
      {ControlKind::StaticText, kImageArea, {7, 0, 323, 180}, "", ws::kHidden},
      {ControlKind::RadioButton, kBarrel, {7, 186, 215, 196}, "Correct for Wide Angle ( Barrel distortion)",
       radio | ws::kGroup},
      {ControlKind::RadioButton, kPincushion, {7, 198, 215, 208}, "Correct for Long Zoom ( Pincushion distortion)", radio},
      {ControlKind::CheckBox, kOverlayGrid, {230, 186, 323, 196}, "Overlay Grid", ws::kTabStop},
      {ControlKind::StaticText, -1, {7, 212, 150, 220}, "Correction Amount"},
      {ControlKind::Slider, kAmountSlider, {7, 221, 280, 233}, ""},
      {ControlKind::Edit, kAmountEdit, {288, 221, 323, 232}, "", ws::kClientEdge | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {213, 289, 263, 303}, "Cancel", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {273, 289, 323, 303}, "OK", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

bool CPlugLens::ApplyCorrection(const CISImageEx& in, CISImageEx& out, int) const {
  if (!in.HasImage() || in.m_nBits != 24 || in.m_nWidth == 0 || in.m_nHeight == 0) return false;
  if (&in == &out) return false;
  if (!out.HasImage() || out.m_nBits != 24 || out.m_nWidth != in.m_nWidth || out.m_nHeight != in.m_nHeight)
    if (out.Create(in.m_nWidth, in.m_nHeight, 24) != kISOk || !out.HasImage()) return false;
  const std::vector<uint8_t> src = Packed(in);
  std::vector<uint8_t> dst(src.size());
  m_Lens.ApplyCorrection(src.data(), dst.data(), int(in.m_nWidth), int(in.m_nHeight));
  Unpack(dst, out);
  return true;
}

bool CPlugLens::OnInitDialog() {
  ExcludeControl(kImageArea);
  CBlackDlg::OnInitDialog();
  SetupSlider(kAmountSlider, 0, 100, 10, ui::CBlackSlider::kPlain);
  LinkSliderAndEdit(kAmountSlider, kAmountEdit, 1.0, 0);
  SetSliderPos(kAmountSlider, 10);
  SetSliderBarMode(kAmountSlider, true, false, 1.0f);
  Window* holder = GetControl(kImageArea);
  if (holder) m_ImageWnd.CreateOver(this, holder);
  if (m_Source.HasImage() && m_Source.m_nBits != 24) m_Source.ConvertToRGB();
  if (holder && m_Source.HasImage() && m_Source.m_nBits == 24) {
    const Rect r = holder->GetRectInParent();
    const Size s = LensPreviewSize(int(m_Source.m_nWidth), int(m_Source.m_nHeight), r.Width(), r.Height());
    if (m_PreviewBase.Create(uint32_t(s.cx), uint32_t(s.cy), 24) == kISOk) m_PreviewBase.ResampleFrom(s.cx, s.cy, m_Source);
    if (m_PreviewBase.HasImage() && m_PreviewBase.m_nBits != 24) m_PreviewBase.ConvertToRGB();
    if (m_PreviewBase.HasImage()) m_ImageWnd.GetImage()->Copy(m_PreviewBase);
  }
  m_bGridBox = m_bOverlayGrid != 0;
  UpdateData(false);
  SetSliderPos(kAmountSlider, 10);  // after the data exchange, which zeroes the linked slider
  m_nAmount = GetSliderPos(kAmountSlider);
  m_nQuality = 2;
  if (m_PreviewBase.HasImage()) ApplyCorrection(m_PreviewBase, *m_ImageWnd.GetImage(), 0);
  return true;
}

void CPlugLens::Recompute(int code) {
  if (code == kThumbTrack || code == kEndScroll) {
    m_nAmount = GetSliderPos(kAmountSlider);
    m_nQuality = code == kThumbTrack ? 1 : 2;
    if (m_PreviewBase.HasImage()) ApplyCorrection(m_PreviewBase, *m_ImageWnd.GetImage(), 0);
    m_nQuality = 2;
  }
  CISImageEx* held = m_ImageWnd.GetImage();
  if (m_bOverlayGrid && held->HasImage() && held->m_nBits == 24) {
    std::vector<uint8_t> rgb = Packed(*held);
    LensCorrection::DrawOverlayGrid(rgb.data(), int(held->m_nWidth), int(held->m_nHeight));
    Unpack(rgb, *held);
  }
  if (m_ImageWnd.IsCreated()) m_ImageWnd.RedrawWindow();
}

void CPlugLens::OnScroll(Orientation o, int code, int pos, Window* sender) {
  Recompute(code);
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CPlugLens::OnMouseWheel(unsigned keys, int delta, Point screen) {
  const bool done = RouteMouseWheelToSlider(kAmountSlider, keys, delta, screen);
  if (done) Recompute(kEndScroll);
  return CBlackDlg::OnMouseWheel(keys, delta, screen) || done;
}

bool CPlugLens::OnCommand(int id, int code, Window* sender) {
  if ((id == kBarrel || id == kPincushion || id == kOverlayGrid) && code == BN_CLICKED) {
    CBlackDlg::OnCommand(id, code, sender);
    UpdateData(true);
    m_bOverlayGrid = m_bGridBox ? 1 : 0;
    Recompute(kEndScroll);
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
