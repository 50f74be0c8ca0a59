#include "tools/windows/template_preview_dlg.h"

#include <algorithm>
#include <string>

#include "imaging/is_image_ex.h"
#include "platform/gui/cursor.h"
#include "platform/gui/message_box.h"
#include "ui/black_slider.h"

namespace wyl {

namespace {
constexpr int kJpegType = 0;
const int kRadios[] = {CTemplatePreview::kCheckboard, CTemplatePreview::kDark,  CTemplatePreview::kLight,
                       CTemplatePreview::kNeutral,    CTemplatePreview::kRed,   CTemplatePreview::kGreen,
                       CTemplatePreview::kBlue,       CTemplatePreview::kYellow};
}  // namespace

CTemplatePreview::CTemplatePreview(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  BindRadio(kCheckboard, &m_nBackgroundChoice);
}

DialogTemplate CTemplatePreview::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Brush Template Preview";
  t.size = {285, 248};
  const uint32_t edit = ws::kClientEdge | ws::kTabStop;
  t.controls = {
      {ControlKind::StaticText, kPreviewHolder, {7, 4, 187, 169}, "", ws::kHidden},
      {ControlKind::RadioButton, kCheckboard, {196, 4, 278, 14}, "Checkboard", ws::kTabStop | ws::kGroup},
      {ControlKind::RadioButton, kDark, {196, 17, 278, 27}, "Dark", ws::kTabStop},
      {ControlKind::RadioButton, kLight, {196, 30, 278, 40}, "Light", ws::kTabStop},
      {ControlKind::RadioButton, kNeutral, {196, 43, 278, 53}, "Neutral", ws::kTabStop},
      {ControlKind::RadioButton, kRed, {196, 56, 278, 66}, "Red", ws::kTabStop},
      {ControlKind::RadioButton, kGreen, {196, 69, 278, 79}, "Green", ws::kTabStop},
      {ControlKind::RadioButton, kBlue, {196, 82, 278, 92}, "Blue", ws::kTabStop},
      {ControlKind::RadioButton, kYellow, {196, 95, 278, 105}, "Yellow", ws::kTabStop},
      {ControlKind::Slider, kCellSlider, {7, 175, 187, 188}, "", ws::kGroup},  // ends the radio group
      {ControlKind::Edit, kCellEdit, {192, 175, 218, 188}, "", edit},
      {ControlKind::Edit, kColumnText, {222, 175, 248, 188}, "", edit | ws::kReadOnly},
      {ControlKind::Edit, kRowText, {252, 175, 278, 188}, "", edit | ws::kReadOnly},
      {ControlKind::PushButton, IDCANCEL, {170, 227, 220, 241}, "Cancel", ws::kHidden},
      {ControlKind::PushButton, IDOK, {228, 227, 278, 241}, "Close", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

bool CTemplatePreview::LoadMaps(const std::filesystem::path& colour, const std::filesystem::path& alpha) {
  OverrideCursor wait;
  CISImageEx c, a;
  const bool read = c.LoadFile(colour, kJpegType) == kISOk && a.LoadFile(alpha, kJpegType) == kISOk;
  if (read) {
    if (c.m_nBits != 24) c.ConvertToRGB();
    if (a.m_nBits != 24) a.ConvertToRGB();
  }
  std::string error = "Error 1";
  TemplatePreviewMaps maps;
  if (!read || !CombineTemplateMaps(c, a, maps, error)) {
    MessageBox(this, error, {}, MB_OK);
    return false;
  }
  m_Maps = std::move(maps);
  return true;
}

void CTemplatePreview::RenderCell() {
  if (!m_Maps.IsLoaded() || !m_Preview.GetImageData()) return;
  RenderTemplateCell(m_Maps, m_nCell, m_crBackground, m_Preview.GetImageData(), m_Preview.GetImageWidth(),
                     m_Preview.GetImageHeight());
}

bool CTemplatePreview::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  ShowControl(IDCANCEL, false);  // the dialog closes with "Close" only
  if (Window* h = GetControl(kPreviewHolder)) {
    m_Preview.Create(h->GetRectInParent(), this);
    m_Preview.AllocateClientImage();
  }
  SetupSlider(kCellSlider, 1, 100, m_nCell, ui::CBlackSlider::kPlain);
  LinkSliderAndEdit(kCellSlider, kCellEdit, 1.0, 0);
  SetControlText(kCellEdit, "1");
  SetSliderBarMode(kCellSlider, true, false, 1.0f);
  SetControlText(kColumnText, "1");
  SetControlText(kRowText, "1");
  LoadMaps(m_strColorMap, m_strAlphaMap);
  RenderCell();
  m_Preview.Invalidate(false);
  return true;
}

void CTemplatePreview::OnScroll(Orientation o, int code, int pos, Window* sender) {
  const int p = GetSliderPos(kCellSlider);
  m_nCell = std::clamp(p, 1, 100);
  RenderCell();
  m_Preview.Invalidate(false);
  SetControlText(kCellEdit, std::to_string(p));
  SetControlText(kColumnText, TemplateCellColumnText(p));
  SetControlText(kRowText, TemplateCellRowText(p));
  UpdateData(false);
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CTemplatePreview::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED) {
    const int* at = std::find(std::begin(kRadios), std::end(kRadios), id);
    if (at != std::end(kRadios)) {
      m_nBackgroundChoice = int(at - std::begin(kRadios));
      UpdateData(false);
      m_crBackground = TemplatePreviewBackground(m_nBackgroundChoice);
      RenderCell();
      m_Preview.Invalidate(false);
      return true;
    }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
