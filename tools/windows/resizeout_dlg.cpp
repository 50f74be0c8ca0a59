#include "tools/windows/resizeout_dlg.h"

#include <cstdlib>
#include <string>

#include "imaging/quick_bitmap.h"
#include "ui/head_static.h"

namespace wyl {

CResizeoutDlg::CResizeoutDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  BindRadio(kBake, &m_Values.type);
  BindRadio(kFast, &m_Values.method);
}

DialogTemplate CResizeoutDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Bake/Resize Output";
  t.size = {430, 316};
  const uint32_t edit = ws::kClientEdge | ws::kTabStop;
  const uint32_t radio = ws::kTabStop;
  t.controls = {
      {ControlKind::StaticText, -1, {7, 2, 423, 11},
       "Make the Post Processing (Outline, Canvas, Material,...) permanent and/or resize the output."},
      {ControlKind::Custom, kHeadResize, {7, 15, 240, 25}, "Resize"},
      {ControlKind::StaticText, -1, {10, 31, 40, 40}, "Width"},
      {ControlKind::Edit, kWidthEdit, {42, 29, 82, 41}, "", edit},
      {ControlKind::StaticText, -1, {96, 31, 126, 40}, "Height"},
      {ControlKind::Edit, kHeightEdit, {128, 29, 168, 41}, "", edit},
      {ControlKind::StaticText, -1, {176, 31, 240, 40}, "max 25000"},
      {ControlKind::PushButton, k100, {10, 47, 50, 59}, "100%", ws::kTabStop},
      {ControlKind::PushButton, k150, {54, 47, 94, 59}, "150%", ws::kTabStop},
      {ControlKind::PushButton, k200, {98, 47, 138, 59}, "200%", ws::kTabStop},
      {ControlKind::PushButton, kReset, {190, 47, 240, 59}, "Reset", ws::kTabStop},
      {ControlKind::Custom, kHeadType, {7, 68, 240, 78}, "Type (Bake/Resize)"},
      {ControlKind::RadioButton, kBake, {10, 82, 240, 92}, "Bake Post Processing and Resize", radio | ws::kGroup},
      {ControlKind::StaticText, -1, {21, 93, 240, 121},
       "The current Post Processing will be permanantly applied (baked) to the output. This will allow you to "
       "manually apply another \"layer\" of post processing on top of the old one"},
      {ControlKind::RadioButton, kRemove, {10, 123, 240, 133}, "Remove Post Processing and Resize", radio},
      {ControlKind::StaticText, -1, {21, 134, 240, 162},
       "This is the best option for resizing for print as you can apply high quality Post Processing such as "
       "Outline or Canavas on the top of resized painted layer"},
      {ControlKind::Custom, kHeadMethod, {7, 168, 240, 178}, "Upscale Method"},
      {ControlKind::RadioButton, kFast, {10, 182, 240, 192}, "Fast (Optimal Smooth)", radio | ws::kGroup},
      {ControlKind::StaticText, -1, {21, 193, 240, 212},
       "Works reasonably well and it is fast. Keeps gradients smooth. Looks \"resized\"."},
      {ControlKind::RadioButton, kArt, {10, 214, 240, 224}, "Art Upscale (Watercolor, Brushy Oil, Pen graphics...)",
       radio},
      {ControlKind::StaticText, -1, {21, 225, 240, 253},
       "Special process for painted graphics. Keeps sharp edges and flat colors. Looks \"painted\". Breaks smooth "
       "color changes."},
      {ControlKind::StaticText, kPreviewHolder, {250, 15, 423, 253}, "", ws::kHidden},
      {ControlKind::PushButton, kCreateBackup, {7, 296, 77, 310}, "Create Backup", ws::kTabStop | ws::kGroup},
      {ControlKind::PushButton, kRestoreBackup, {82, 296, 187, 310}, "Restore from last Backup", ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {313, 296, 363, 310}, "Cancel", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {373, 296, 423, 310}, "OK", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

std::unique_ptr<Window> CResizeoutDlg::CreateControl(const ControlTemplate& t) {
  if (t.id == kHeadResize || t.id == kHeadType || t.id == kHeadMethod) return std::make_unique<ui::CHeadStatic>();
  return CBlackDlg::CreateControl(t);
}

void CResizeoutDlg::ShowExample(const CISImageEx& image) {
  if (!m_Preview.IsCreated()) return;
  if (!image.HasImage() || image.m_nBits != 24) {
    m_Preview.SetImage(nullptr, true);
    return;
  }
  CQuickBitmap b;
  b.SetFromRGB(image.GetPixels(), int(image.m_nWidth), int(image.m_nHeight));
  m_Preview.SetImage(&b, true);
}

void CResizeoutDlg::ShowTypeExample() { ShowExample(m_Values.type == 1 ? m_ExampleA : m_ExampleB); }

void CResizeoutDlg::ShowMethodExample() { ShowExample(m_Values.method == 1 ? m_ExampleD : m_ExampleC); }

void CResizeoutDlg::ShowSize() {
  SetControlText(kWidthEdit, std::to_string(m_Values.width));
  SetControlText(kHeightEdit, std::to_string(m_Values.height));
}

bool CResizeoutDlg::OnInitDialog() {
  ExcludeControl(kPreviewHolder);
  CBlackDlg::OnInitDialog();
  if (Window* h = GetControl(kPreviewHolder)) m_Preview.Create(h->GetRectInParent(), this);
  m_Values.Start();
  ShowSize();
  SetTimer(kRatioTimer, 100);
  ShowTypeExample();
  return true;
}

void CResizeoutDlg::RatioTick() {
  const int w = std::atoi(GetControlText(kWidthEdit).c_str());
  const int h = std::atoi(GetControlText(kHeightEdit).c_str());
  const RatioLockTick t = TickRatioLock(m_Values, w, h);
  if (t.widthText) SetControlText(kWidthEdit, std::to_string(m_Values.width));
  if (t.heightText) SetControlText(kHeightEdit, std::to_string(m_Values.height));
}

void CResizeoutDlg::OnTimer(int id) {
  if (id == kRatioTimer) {
    RatioTick();
    return;
  }
  CBlackDlg::OnTimer(id);
}

bool CResizeoutDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED) {
    switch (id) {
      // The clicked radio wins in its group (the other one is cleared).
      case kBake:
      case kRemove:
        m_Values.type = id == kRemove ? 1 : 0;
        UpdateData(false);
        ShowTypeExample();
        return true;
      case kFast:
      case kArt:
        m_Values.method = id == kArt ? 1 : 0;
        UpdateData(false);
        ShowMethodExample();
        return true;
      case k100:
      case k150:
      case k200:
        m_Values.ApplyPercent(id == k100 ? 100 : id == k150 ? 150 : 200);
        ShowSize();
        return true;
      case kReset:
        KillTimer(kRatioTimer);
        m_Values.Reset();
        ShowSize();
        SetTimer(kRatioTimer, 100);
        return true;
      case kCreateBackup:
      case kRestoreBackup:
        m_Values.result = id == kCreateBackup ? ResizeOutValues::kCreateBackup : ResizeOutValues::kRestoreBackup;
        KillTimer(kRatioTimer);
        EndDialog(IDOK);
        return true;
      default: break;
    }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CResizeoutDlg::OnOK() {
  KillTimer(kRatioTimer);
  m_Values.width = std::atoi(GetControlText(kWidthEdit).c_str());
  m_Values.height = std::atoi(GetControlText(kHeightEdit).c_str());
  m_Values.result = ResizeOutValues::kResize;
  UpdateData(true);
  EndDialog(IDOK);
}

void CResizeoutDlg::OnDestroy() {
  KillTimer(kRatioTimer);
  CBlackDlg::OnDestroy();
}

}  // namespace wyl
