#include "imaging/windows/psd_export_dlg.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/dc.h"
#include "platform/gui/resources.h"

namespace wyl {

namespace {

// The picture of a kind: its bitmap resource, or, where the program's
// resources hold none, a small drawing of the layers the file will have.
Bitmap KindPicture(int resource, int layers) {
  Bitmap b = Resources::LoadBitmap(resource);
  if (!b.IsEmpty()) return b;
  b.Create(48, 36);
  Dc dc(b);
  dc.FillSolidRect(Rect(0, 0, 48, 36), RGB(37, 37, 38));
  const Colorref fills[] = {RGB(14, 99, 156), RGB(90, 90, 90), RGB(224, 113, 61)};
  for (int i = layers - 1; i >= 0; --i) {
    const Rect r(4 + 6 * i, 4 + 5 * i, 30 + 6 * i, 22 + 5 * i);
    dc.FillSolidRect(r, fills[i]);
    dc.FrameRect(r, RGB(212, 212, 212));
  }
  return b;
}

}  // namespace

CPSDExportDlg::CPSDExportDlg(Window* parent, Profile& profile)
    : CBlackDlg(MakeTemplate(), parent), m_profile(profile) {
  m_nPSDType = m_profile.GetProfileInt("Settings", "PSDType", kWithHdr);
  Attach(kSingleHeading, m_headSingle);
  Attach(kMultiHeading, m_headMulti);
  BindRadio(kSimple, &m_nPSDType);
}

DialogTemplate CPSDExportDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "PSD Export";
  t.size = {262, 190};
  t.controls = {
      {ControlKind::StaticText, kSingleHeading, {7, 4, 127, 14}, "Single-Layer PSD:"},
      {ControlKind::RadioButton, kSimple, {14, 18, 120, 28}, "Simple file:", ws::kGroup | ws::kTabStop},
      {ControlKind::Picture, kPictureSimple, {40, 32, 72, 56}, ""},
      {ControlKind::StaticText, kMultiHeading, {134, 4, 255, 14}, "Multi-Layered PSD:"},
      {ControlKind::RadioButton, kOriginal, {141, 18, 255, 28}, "With Original 0EV:"},
      {ControlKind::Picture, kPictureOriginal, {141, 32, 173, 56}, ""},
      {ControlKind::RadioButton, kHdr, {141, 60, 255, 70}, "With HDR data 0EV:"},
      {ControlKind::Picture, kPictureHdr, {141, 72, 173, 96}, ""},
      {ControlKind::StaticText, -1, {7, 100, 255, 118},
       "The PSD can be exported as Single Layer or Multiple Layers with either Original image or HDR exposure "
       "data in a background layer."},
      {ControlKind::StaticText, -1, {7, 119, 255, 128}, "The Multi-Layered PSD file could easily grow to 100MB!"},
      {ControlKind::PushButton, IDOK, {150, 170, 200, 184}, "OK", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {205, 170, 255, 184}, "Cancel", ws::kTabStop},
  };
  return t;
}

bool CPSDExportDlg::OnInitDialog() {
  // A disabled kind cannot stay chosen: the other layered kind takes its place.
  if (m_nDisableOption == 1 && m_nPSDType == kWithOriginal) m_nPSDType = kWithHdr;
  if (m_nDisableOption == 2 && m_nPSDType == kWithHdr) m_nPSDType = kWithOriginal;
  CBlackDlg::OnInitDialog();
  const int pictures[][3] = {{kPictureSimple, 224, 1}, {kPictureOriginal, 222, 2}, {kPictureHdr, 223, 3}};
  for (const auto& p : pictures)
    if (auto* s = dynamic_cast<StaticText*>(GetDlgItem(p[0]))) s->SetBitmap(KindPicture(p[1], p[2]));
  if (m_nDisableOption == 1) EnableControl(kOriginal, false);
  if (m_nDisableOption == 2) EnableControl(kHdr, false);
  return true;
}

void CPSDExportDlg::OnOK() {
  if (!UpdateData(true)) return;
  m_profile.WriteProfileInt("Settings", "PSDType", m_nPSDType);
  EndDialog(IDOK);
}

}  // namespace wyl
