#include "panes/windows/right_pane_3d.h"

#include <algorithm>

#include "document/wyl_doc.h"
#include "painting/windows/light3d_graph_dlg.h"
#include "platform/core/known_folders.h"
#include "platform/gui/controls.h"
#include "platform/gui/dc.h"
#include "ui/black_button.h"
#include "ui/black_palette.h"
#include "ui/black_slider.h"

namespace wyl {

namespace {
constexpr int kHeads[4] = {1036, 1034, 1035, 1037};
constexpr int kGridColumns = 3, kGridExpand = 320;
constexpr const char* kChainNames[3] = {"Before the canvas texture", "After the canvas texture",
                                        "Last, after the layers"};
}  // namespace

CChainComboBox::CChainComboBox() { m_nItemHeight = kPictureHeight; }

void CChainComboBox::LoadPictures() {
  const std::filesystem::path folder = GetStockContentFolder() / "Modules";
  for (size_t i = 0; i < m_pictures.size(); ++i) {
    Bitmap b;
    if (!b.Load(folder / ("chain" + std::to_string(i + 1) + ".bmp"))) b = Bitmap();
    m_pictures[i] = std::move(b);
  }
}

bool CChainComboBox::HasPicture(int index) const {
  return index >= 0 && index < int(m_pictures.size()) && m_pictures[size_t(index)].Width() > 0 &&
         m_pictures[size_t(index)].Height() > 0;
}

void CChainComboBox::DrawItem(Dc& dc, const DrawItemInfo& item) {
  if (!HasPicture(item.index)) {
    CBlackComboBox::DrawItem(dc, item);
    return;
  }
  const Bitmap& pic = m_pictures[size_t(item.index)];
  if (!item.in_edit) dc.FillSolidRect(item.rect, item.selected && !item.disabled ? ui::kActive : ui::kBack);
  // The picture fits the row's height (the closed face is lower than a
  // list row), keeping its proportions, at the row's left.
  const int room = std::max(1, item.rect.Height() - (item.in_edit ? 2 : 4));
  const int h = std::min(pic.Height(), room);
  const int w = std::max(1, pic.Width() * h / pic.Height());
  const int left = item.rect.left + (item.in_edit ? 1 : 4);
  const int top = item.rect.top + (item.rect.Height() - h) / 2;
  const Rect dst(left, top, std::min(int(item.rect.right), left + w), top + h);
  dc.StretchBitmap(pic, dst, Rect(0, 0, pic.Width() * dst.Width() / w, pic.Height()));
}

DialogTemplate CRightPane3D::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 368};
  t.style = ws::kChild;
  // Apply and Remove come from the strip (1258, 1264).
  t.controls = {
      {K::StaticText, 1036, {0, 2, 159, 12}, "Presets"},
      {K::PushButton, PanePresetGrid::kSaveButton, {133, 3, 143, 11}, "%+"},
      {K::PushButton, PanePresetGrid::kDeleteButton, {145, 3, 155, 11}, "%-"},
      {K::StaticText, PanePresetGrid::kPlaceholder, {4, 15, 155, 71}, ""},
      {K::CheckBox, kHeightMap, {6, 75, 153, 85}, "Use Brush Height Map"},
      {K::StaticText, 1034, {0, 89, 159, 99}, "Paint Material and Optical Properties"},
      {K::StaticText, -1, {6, 102, 100, 110}, "Thickness"},
      {K::PushButton, kThicknessGraph, {123, 101, 153, 111}, "Graph"},
      {K::Slider, kThickness, {6, 112, 153, 124}, ""},
      {K::StaticText, -1, {6, 124, 50, 132}, "Inverse"},
      {K::StaticText, -1, {70, 124, 90, 132}, "0", ws::kCenter},
      {K::StaticText, -1, {110, 124, 153, 132}, "Max", ws::kRight},
      {K::StaticText, -1, {6, 136, 153, 144}, "Sharp Edges"},
      {K::Slider, kSharpEdges, {6, 144, 153, 156}, ""},
      {K::StaticText, kBall, {6, 162, 52, 208}, ""},
      {K::StaticText, -1, {58, 160, 153, 168}, "Ambient intensity"},
      {K::Slider, kAmbient, {58, 168, 153, 178}, ""},
      {K::StaticText, -1, {58, 178, 153, 186}, "Diffuse Reflectivity"},
      {K::Slider, kDiffuse, {58, 186, 153, 196}, ""},
      {K::StaticText, -1, {58, 196, 153, 204}, "Specular Reflectivity"},
      {K::Slider, kGloss, {58, 204, 153, 214}, ""},
      {K::StaticText, 1035, {0, 220, 159, 230}, "Real-Lights"},
      {K::ListBox, kLights, {6, 234, 86, 278}, ""},
      {K::PushButton, kAddDistant, {90, 234, 153, 246}, "Add Distant Light"},
      {K::PushButton, kAddPoint, {90, 249, 153, 261}, "Add Point Light"},
      {K::PushButton, kAddAmbient, {90, 264, 153, 276}, "Ambient Light", ws::kHidden},
      {K::PushButton, kRemoveLight, {90, 264, 153, 276}, "Remove"},
      {K::StaticText, -1, {6, 282, 153, 290}, "Intensity"},
      {K::Slider, kIntensity, {6, 290, 153, 302}, ""},
      {K::StaticText, kSwatch, {6, 306, 153, 318}, ""},
      {K::StaticText, 1037, {0, 324, 159, 334}, "Material Effect Chain"},
      {K::ComboBox, kChain, {6, 338, 153, 359}, "", ws::kDropDownList},
  };
  return t;
}

CRightPane3D::CRightPane3D(Window* parent) : CPresetPane(Template(), parent, kLightsPresets) {
  for (int i = 0; i < 4; ++i) Attach(kHeads[i], m_head[i]);
  Attach(kBall, m_ball);
  Attach(kLights, m_lights);
  Attach(kChain, m_chain);
  SetStartingMaterial(m_model);
}

CRightPane3D::~CRightPane3D() {
  if (m_pDoc && m_pDoc->Composer().PaneReliefLight() == &m_model) m_pDoc->Composer().SetPaneReliefLight(nullptr);
}

void CRightPane3D::SetDocument(CWYLDoc* doc) {
  CPresetPane::SetDocument(doc);
  if (!doc) return;
  doc->Composer().SetPaneReliefLight(&m_model);
  if (m_bCreated && IsCreated())
    if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kHeightMap))) b->SetCheck(doc->Composer().UseHeightMap());
}

bool CRightPane3D::OnInitDialog() {
  m_bCreated = true;
  CBlackDlg::OnInitDialog();
  for (int id : {kAddDistant, kAddPoint, kRemoveLight}) SetButtonRaised(id, true);
  BindStrip(this, kApply, kRemove);
  SetupSlider(kAmbient, 0, 255, 0, ui::CBlackSlider::kPlain);
  SetupSlider(kDiffuse, 0, 255, 0, ui::CBlackSlider::kPlain);
  SetupSlider(kGloss, 0, 255, 0, ui::CBlackSlider::kPlain);
  SetupSlider(kIntensity, 0, 128, 0, ui::CBlackSlider::kPlain);
  SetupSlider(kThickness, -100, 100, 0, ui::CBlackSlider::kPlain);
  SetupSlider(kSharpEdges, 0, 50, 0, ui::CBlackSlider::kPlain);
  SlidersFromModel();
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kHeightMap))) b->SetCheck(1);
  if (m_pDoc) m_pDoc->Composer().SetUseHeightMap(1);
  if (Window* ph = GetControl(kSwatch)) {
    m_swatch.CreateOverControl(this, ph);
    ph->ShowWindow(false);
  }
  m_swatch.SetColor(RGB(255, 255, 255));
  m_presets.Create(*this, kGridColumns, kGridExpand);
  FillLightList();
  ShowSelectedLight();
  m_presets.Rebuild(-1);
  UpdateThicknessButton();
  if (!m_presets.Listing().fileNames.empty()) m_presets.Grid().SetCurSel(m_presets.DefaultPosition());
  m_chain.LoadPictures();
  m_chain.ResetContent();
  for (const char* n : kChainNames) m_chain.AddString(n);
  m_chain.SetCurSel(std::clamp(m_model.m_nEffectChainPos, 0, 2));
  EnableControls();
  return true;
}

void CRightPane3D::SlidersFromModel() {
  SetSliderPos(kAmbient, static_cast<int>(m_model.m_coef.m_dAmbient * 255));
  SetSliderPos(kDiffuse, static_cast<int>(m_model.m_coef.m_dDiffuse * 128));
  SetSliderPos(kGloss, static_cast<int>(m_model.m_coef.m_dSpecular * 128));
  SetSliderPos(kThickness, m_model.m_nDepthPercent);
  SetSliderPos(kSharpEdges, 50 - m_model.m_nSmoothing);
  m_ball.m_dAmbient = m_model.m_coef.m_dAmbient;
  m_ball.m_dDiffuse = m_model.m_coef.m_dDiffuse;
  m_ball.m_dSpecular = m_model.m_coef.m_dSpecular;
  if (m_ball.IsCreated()) m_ball.Render();
}

bool CRightPane3D::MayEdit() const {
  return m_pDoc && m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->Output().HasImage();
}

void CRightPane3D::EnableControls() {
  const bool was = m_bEnabled;
  m_bEnabled = MayEdit();
  for (int id : {kAmbient, kDiffuse, kGloss, kIntensity, kThickness, kSharpEdges}) EnableSlider(id, m_bEnabled);
  for (int id : {kAddDistant, kAddPoint, kAddAmbient, kRemoveLight, kHeightMap, kThicknessGraph,
                 PanePresetGrid::kSaveButton, PanePresetGrid::kDeleteButton})
    EnablePaneControl(*this, id, m_bEnabled);
  EnableStrip(m_bEnabled);
  m_lights.EnableWindow(m_bEnabled);
  m_chain.EnableWindow(m_bEnabled);
  m_swatch.SetActive(m_bEnabled);
  m_ball.SetActive(m_bEnabled);
  if (m_presets.IsCreated()) {
    m_presets.Grid().EnableWindow(m_bEnabled);
    if (was != m_bEnabled) m_presets.Grid().Invalidate();
  }
}

void CRightPane3D::SetPending(bool on) {
  if (m_bPending == on) return;
  m_bPending = on;
  if (m_pStrip) m_pStrip->SetApplyHighlight(on);
}

void CRightPane3D::RefreshPreview() {
  SetPending(true);
  if (!m_pDoc) return;
  m_pDoc->Composer().SetHeightCurve(m_thickness.table);
  m_pDoc->UpdateMaterialPreview();
}

CReliefLightSource* CRightPane3D::SelectedLight() const {
  const int sel = m_lights.GetCurSel();
  return sel >= 0 && sel < m_model.GetLightCount() ? m_model.GetLight(sel) : nullptr;
}

void CRightPane3D::FillLightList() {
  if (m_model.GetLightCount() == 0) {
    if (m_lights.GetCount() > 0) m_lights.ResetContent();
    return;
  }
  m_lights.ResetContent();
  for (const std::string& line : LightListLabels(m_model)) m_lights.AddString(line);
  m_lights.SetCurSel(m_lights.GetCount() - 1);
}

void CRightPane3D::ShowSelectedLight() {
  if (const CReliefLightSource* l = SelectedLight()) {
    SetSliderPos(kIntensity, static_cast<int>(l->m_dIntensity * 100));
    m_swatch.SetColor(static_cast<Colorref>(l->m_color));
  }
}

void CRightPane3D::UpdateThicknessButton() {
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kThicknessGraph))) b->SetHighlighted(!m_thickness.IsStraight());
}

void CRightPane3D::SelectLight(int index) {
  if (!m_bCreated || !MayEdit() || index < 0 || index >= m_lights.GetCount()) return;
  m_lights.SetCurSel(index);
  ShowSelectedLight();
}

void CRightPane3D::OnPaneActivated() {
  if (!m_bCreated || !IsCreated() || m_bActive) return;
  m_bActive = true;
  EnableControls();
  if (m_bEnabled && m_pDoc) {
    m_pDoc->Composer().SetPaneReliefLight(&m_model);
    m_pDoc->Composer().SetHeightCurve(m_thickness.table);
    m_pDoc->EnterMaterialPreview();
  }
}

void CRightPane3D::OnPaneDeactivated() {
  if (!m_bActive) return;
  if (m_pDoc) m_pDoc->LeaveMaterialPreview();
  m_bActive = false;
}

void CRightPane3D::OnRunStateChanged(int running) {
  (void)running;
  if (!m_bCreated || !IsCreated() || !m_bActive) return;
  EnableControls();
  if (!m_pDoc) return;
  if (m_bEnabled) {
    m_pDoc->Composer().SetHeightCurve(m_thickness.table);
    m_pDoc->EnterMaterialPreview();
  } else {
    m_pDoc->LeaveMaterialPreview();
  }
}

void CRightPane3D::ReloadValues() {
  if (!m_bCreated || !IsCreated()) return;
  m_chain.SetCurSel(std::clamp(m_model.m_nEffectChainPos, 0, 2));
}

void CRightPane3D::AddLight(int kind) {
  if (!MayEdit() || m_model.GetLightCount() > kMaxLights - 1) return;
  m_model.AddLight(NewPaneLight(kind));
  FillLightList();
  ShowSelectedLight();
  RefreshPreview();
}

void CRightPane3D::ReflectivitiesFromSliders(bool refresh) {
  m_model.m_coef.m_dAmbient = GetSliderPos(kAmbient) / 255.0;
  m_model.m_coef.m_dDiffuse = GetSliderPos(kDiffuse) / 128.0;
  m_model.m_coef.m_dSpecular = GetSliderPos(kGloss) / 128.0;
  m_ball.m_dAmbient = m_model.m_coef.m_dAmbient;
  m_ball.m_dDiffuse = m_model.m_coef.m_dDiffuse;
  m_ball.m_dSpecular = m_model.m_coef.m_dSpecular;
  if (m_ball.IsCreated()) m_ball.Render();
  if (refresh) RefreshPreview();
}

bool CRightPane3D::LoadPreset(int position) {
  if (!m_bCreated || !MayEdit()) return false;
  const std::string path = m_presets.TakePresetAt(position);
  if (path.empty()) return false;
  if (!LoadMaterialPreset(path, m_model, m_thickness)) return false;  // a damaged record changes nothing
  SlidersFromModel();
  FillLightList();
  ShowSelectedLight();
  UpdateThicknessButton();
  return true;
}

bool CRightPane3D::SavePreset(std::string* error) {
  if (!m_bCreated || !MayEdit()) return false;
  const PresetSaveResult saved = m_presets.Save(
      m_presets.CurrentName(),
      [&](const std::string& p, std::string* why) { return SaveMaterialPreset(p, m_model, m_thickness, why); },
      m_presets.OnSample(
          [&](CISImageEx& sample, const CISImageEx& mask) { RenderMaterialThumbnail(sample, mask, m_model); }));
  if (error) *error = saved.error;
  return saved.written;
}

bool CRightPane3D::DeletePreset() {
  if (!m_bCreated || !MayEdit()) return false;
  return m_presets.DeleteSelected();
}

void CRightPane3D::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (!sender) return CBlackDlg::OnScroll(o, code, pos, sender);
  // Nothing reaches the model while a painting runs: the worker composes with it.
  if (!MayEdit()) return;
  const bool moving = code == 5 || code == 8;
  if (m_presets.IsGrid(sender)) {
    if (code != 8 || !LoadPreset(pos)) return;
  } else if (sender != &m_swatch) {
    switch (sender->GetDlgCtrlID()) {
      case kThickness:
        m_model.m_nDepthPercent = GetSliderPos(kThickness);
        if (moving) RefreshPreview();
        return;
      case kSharpEdges:
        m_model.m_nSmoothing = 50 - GetSliderPos(kSharpEdges);
        if (moving) RefreshPreview();
        return;
      case kIntensity:
        if (CReliefLightSource* l = SelectedLight()) l->m_dIntensity = GetSliderPos(kIntensity) / 100.0;
        if (moving) RefreshPreview();
        return;
      case kAmbient:
      case kDiffuse:
      case kGloss:
        break;
      default:
        return CBlackDlg::OnScroll(o, code, pos, sender);
    }
  }
  if (sender == &m_swatch || m_presets.IsGrid(sender))
    if (CReliefLightSource* l = SelectedLight()) l->m_color = static_cast<uint32_t>(m_swatch.GetColor());
  ReflectivitiesFromSliders(moving);
}

bool CRightPane3D::OnCommand(int id, int code, Window* sender) {
  switch (id) {
    case kApply:
    case kRemove:
      // Refused while a painting runs: the worker composes the output then.
      if (!MayEdit()) return true;
      m_pDoc->Composer().SetPaneReliefLight(&m_model);
      m_pDoc->Composer().SetHeightCurve(m_thickness.table);
      SetPending(false);
      if (id == kApply)
        m_pDoc->ApplyLightToPainting();
      else
        m_pDoc->RemoveLightFromPainting();
      return true;
    case kAddDistant:
      if (code == BN_CLICKED) AddLight(CReliefLightSource::Distant);
      return true;
    case kAddPoint:
      if (code == BN_CLICKED) AddLight(CReliefLightSource::Point);
      return true;
    case kAddAmbient:
      if (code == BN_CLICKED) AddLight(CReliefLightSource::Ambient);
      return true;
    case kRemoveLight:
      if (code != BN_CLICKED || !MayEdit()) return true;
      if (CReliefLightSource* l = SelectedLight()) {
        m_model.RemoveLight(l);
        FillLightList();
        ShowSelectedLight();
        RefreshPreview();
      }
      return true;
    case kLights:
      if (code == LBN_SELCHANGE) ShowSelectedLight();
      return true;
    case kHeightMap:
      if (code != BN_CLICKED || !MayEdit()) return true;
      if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kHeightMap)))
        m_pDoc->Composer().SetUseHeightMap(b->GetCheck() ? 1 : 0);
      EnableSlider(kSharpEdges, true);
      RefreshPreview();
      return true;
    case kThicknessGraph:
      if (code != BN_CLICKED || !MayEdit()) return true;
      {
        CLight3dGraphDlg dlg(this);
        dlg.m_pX = &m_thickness.x;
        dlg.m_pY = &m_thickness.y;
        dlg.m_pTable = m_thickness.table.data();
        dlg.DoModal();
      }
      UpdateThicknessButton();
      RefreshPreview();
      return true;
    case kChain:
      if (code == CBN_SELCHANGE && MayEdit()) m_model.m_nEffectChainPos = std::clamp(m_chain.GetCurSel(), 0, 2);
      return true;
    default:
      return CPresetPane::OnCommand(id, code, sender);
  }
}

}  // namespace wyl
