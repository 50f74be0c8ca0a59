#include "panes/windows/right_pane_outline.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "document/run/run_helpers.h"
#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "imaging/my_trace.h"
#include "panes/outline_preset.h"
#include "panes/pane_preset_folder.h"
#include "platform/core/known_folders.h"
#include "platform/core/text.h"
#include "ui/black_button.h"
#include "ui/black_slider.h"

namespace wyl {

using namespace outline_id;

namespace {

constexpr int kHeads[5] = {1036, 1034, 1035, 1037, 1038};
const char* const kMethods[] = {"None", "Normalized Gradient ", "Connected Curved Lines", "Artistic Smoothing"};
const char* const kStyles[] = {"Solid Color", "Color From Image", "Light Color From Image", "Grayscale From Image"};
const char* const kModes[] = {"Normal", "Multiply", "Overlay", "Screen", "Darken", "Lighten", "Hard Light"};

}  // namespace

DialogTemplate CRightPaneOutline::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 350};
  t.style = ws::kChild;
  t.controls = {
      {K::StaticText, 1036, {0, 2, 159, 12}, "Presets"},
      {K::StaticText, kGrid, {4, 16, 155, 62}, ""},
      {K::PushButton, kSave, {112, 65, 132, 77}, "%+"},
      {K::PushButton, kDelete, {134, 65, 154, 77}, "%-"},
      {K::StaticText, -1, {6, 67, 40, 75}, "Mask:"},
      {K::PushButton, kHand, {30, 65, 52, 77}, "Hand"},
      {K::PushButton, kMask, {54, 65, 76, 77}, "Mask"},
      {K::PushButton, kReset, {78, 65, 100, 77}, "Reset"},
      {K::StaticText, 1034, {0, 82, 159, 92}, "Outline Calculation"},
      {K::StaticText, -1, {6, 98, 34, 106}, "Source:"},
      {K::RadioButton, kInput, {36, 97, 92, 107}, "Input Image", ws::kGroup},
      {K::RadioButton, kDryReveal, {96, 97, 153, 107}, "Dry Reveal"},
      {K::ComboBox, kMethod, {6, 111, 153, 123}, "", ws::kDropDownList},
      {K::StaticText, -1, {6, 129, 42, 137}, "Simplify"},
      {K::Slider, kSimplify, {50, 127, 153, 139}, ""},
      {K::StaticText, -1, {6, 143, 42, 151}, "Density"},
      {K::Slider, kDensity, {50, 141, 153, 153}, ""},
      {K::StaticText, 1035, {0, 158, 159, 168}, "Outline Brush"},
      {K::StaticText, -1, {6, 174, 30, 182}, "Style"},
      {K::ComboBox, kStyle, {32, 172, 128, 184}, "", ws::kDropDownList},
      {K::StaticText, kSwatch, {132, 172, 153, 184}, ""},
      {K::ComboBox, kBrush, {6, 188, 153, 200}, "", ws::kDropDownList},
      {K::StaticText, -1, {6, 226, 48, 234}, "Brush Size"},
      {K::Slider, kBrushSize, {50, 224, 153, 236}, ""},
      {K::StaticText, -1, {6, 240, 48, 248}, "Pressure"},
      {K::Slider, kPressure, {50, 238, 153, 250}, ""},
      {K::StaticText, -1, {6, 254, 48, 262}, "Sharpness"},
      {K::Slider, kSharpness, {50, 252, 153, 264}, ""},
      {K::StaticText, 1037, {0, 270, 159, 280}, "Layer Color Mixing"},
      {K::StaticText, -1, {6, 286, 30, 294}, "Mode"},
      {K::ComboBox, kMode, {32, 284, 153, 296}, "", ws::kDropDownList},
      {K::StaticText, -1, {6, 302, 48, 310}, "Strength"},
      {K::Slider, kStrength, {50, 300, 153, 312}, ""},
      {K::StaticText, 1038, {0, 318, 159, 328}, "Preview"},
      {K::PushButton, kFit, {6, 332, 54, 344}, "Fit Screen"},
      {K::PushButton, kZoom, {56, 332, 104, 344}, "Zoom"},
      {K::PushButton, kFull, {106, 332, 153, 344}, "100%"},
  };
  return t;
}

CRightPaneOutline::CRightPaneOutline(Window* parent) : CPresetPane(Template(), parent, kOutlinePresets) {
  m_presets.SelectSavedPreset(true);
  for (int i = 0; i < 5; ++i) Attach(kHeads[i], m_head[i]);
  Attach(kMethod, m_method);
  Attach(kStyle, m_style);
  Attach(kMode, m_mode);
  Attach(kBrush, m_brush);
}

std::string CRightPaneOutline::ProgramFolder() const {
  return m_sProgramFolder.empty() ? GetKnownFolder(KnownFolder::kStockContent).string() : m_sProgramFolder;
}

bool CRightPaneOutline::OnInitDialog() {
  m_bCreated = true;
  if (m_pDoc) m_nMode = m_pDoc->m_outline.mixMode, m_nSource = m_pDoc->m_outline.source;
  CBlackDlg::OnInitDialog();
  for (const char* s : kMethods) m_method.AddString(s);
  if (m_method.GetCount() > 3 && m_method.FindStringExact("Flow Lines") < 0) m_method.AddString("Flow Lines");
  for (const char* s : kStyles) m_style.AddString(s);
  for (const char* s : kModes) m_mode.AddString(s);
  BindStrip(this, kApply, kRemove);

  m_presets.Create(*this, 3, 264);
  RebuildPresetList("");
  CMultipleSelector& grid = m_presets.Grid();
  if (!m_runLoad.selectedPreset.empty())
    grid.SelectByPath(m_runLoad.selectedPreset);
  else if (!m_runLoad.selectedFile.empty())
    grid.ClearSelection();
  else if (grid.GetCount() > 0)
    grid.SetCurSel(m_presets.DefaultPosition());

  const OutlinePaneControls c = OutlineControlsOf(m_pDoc ? &m_pDoc->m_outline : nullptr);
  SetupSlider(kSimplify, 0, 100, c.simplify, ui::CBlackSlider::kPlain);
  SetupSlider(kDensity, 0, 200, c.density, ui::CBlackSlider::kPlain);
  SetupSlider(kBrushSize, 50, 300, c.brushSize, ui::CBlackSlider::kPlain);
  SetupSlider(kStrength, 0, 255, c.strength, ui::CBlackSlider::kPlain);
  SetupSlider(kPressure, 23, 232, c.pressure, ui::CBlackSlider::kPlain);
  AddSliderTick(kPressure, 127, true);
  SetupSlider(kSharpness, 0, 400, c.sharpness, ui::CBlackSlider::kPlain);

  m_brush.SetSelectionFieldHeight(44);
  m_brush.FillFromFolder((std::filesystem::path(ProgramFolder()) / "Brushes").string() + "/*.*");
  m_brush.SetCurSel(0);
  if (m_pDoc) m_pDoc->m_outline.brushPath = m_brush.GetCount() > 0 ? m_brush.GetLBText(0) : std::string();

  for (int id : {kFit, kZoom, kFull, kSave, kDelete, kHand, kMask, kReset}) SetButtonRaised(id, true);
  m_swatch.m_bSwatchOnly = 1;
  m_swatch.CreateOverControl(this, GetControl(kSwatch));
  m_swatch.SetColor(m_pDoc ? m_pDoc->m_outline.colour : 0);
  for (int i = 0; i < 5; ++i) m_head[i].SetEnabled(1);
  DataOut();
  UpdateEnabledState();
  return true;
}

// --- fields and controls ----------------------------------------------------------------

void CRightPaneOutline::DataIn() {
  if (!IsCreated()) return;
  if (m_method.GetCurSel() >= 0) m_nMethod = m_method.GetCurSel();
  if (m_style.GetCurSel() >= 0) m_nStyle = m_style.GetCurSel();
  if (m_mode.GetCurSel() >= 0) m_nMode = m_mode.GetCurSel();
  auto* dry = dynamic_cast<ui::CBlackButton*>(GetControl(kDryReveal));
  m_nSource = dry && dry->GetCheck() ? 1 : 0;
}

void CRightPaneOutline::DataOut() {
  if (!IsCreated()) return;
  m_method.SetCurSel(std::clamp(m_nMethod, 0, m_method.GetCount() - 1));
  m_style.SetCurSel(std::clamp(m_nStyle, 0, 3));
  m_mode.SetCurSel(std::clamp(m_nMode, 0, 6));
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kInput))) b->SetCheck(m_nSource == 0);
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kDryReveal))) b->SetCheck(m_nSource == 1);
}

OutlinePaneControls CRightPaneOutline::ReadControls() const {
  OutlinePaneControls c;
  c.method = m_nMethod, c.source = m_nSource, c.style = m_nStyle, c.mode = m_nMode;
  c.simplify = GetSliderPos(kSimplify);
  c.density = GetSliderPos(kDensity);
  c.brushSize = GetSliderPos(kBrushSize);
  c.strength = GetSliderPos(kStrength);
  c.pressure = GetSliderPos(kPressure);
  c.sharpness = GetSliderPos(kSharpness);
  c.colour = m_swatch.GetColor();
  return c;
}

void CRightPaneOutline::SetSliders(const OutlinePaneControls& c) {
  SetSliderPos(kSimplify, c.simplify);
  SetSliderPos(kDensity, c.density);
  SetSliderPos(kBrushSize, c.brushSize);
  SetSliderPos(kStrength, c.strength);
  SetSliderPos(kPressure, c.pressure);
  SetSliderPos(kSharpness, c.sharpness);
}

void CRightPaneOutline::RestoreControls() { DataOut(); }

void CRightPaneOutline::ReloadValues() {
  if (!IsCreated()) return;
  DataIn();
  DataOut();
}

// --- enabling -------------------------------------------------------------------------------

void CRightPaneOutline::UpdateEnabledState() {
  m_bEnabled = m_pDoc && m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->Output().HasImage();
  EnableControls();
}

void CRightPaneOutline::UpdateToolButtons() {
  if (m_pDoc) m_pDoc->PaintRun().SetOutlineMaskTool(m_nTool);  // the view paints the mask with tool 1
  SetButtonLook(kMask, 0, m_nTool == 1, false);
  SetButtonLook(kHand, 0, m_nTool == 0, false);
}

void CRightPaneOutline::EnableControls() {
  if (!m_pDoc || !IsCreated()) return;
  UpdateToolButtons();
  EnableStrip(m_bEnabled);
  const bool live = OutlineSettingsLive(m_bEnabled, m_pDoc->m_outline.method);
  for (int id : {kInput, kDryReveal, kHand, kMask, kReset, kRecalculate, kSimplify, kDensity, kBrushSize, kStrength,
                 kPressure, kSharpness, kBrush, kStyle, kMode})
    EnablePaneControl(*this, id, live);
  m_swatch.SetActive(live && m_nStyle == 0);
  for (int id : {kMethod, kFit, kZoom, kFull, kSave, kDelete}) EnablePaneControl(*this, id, m_bEnabled);
  m_presets.Grid().EnableWindow(m_bEnabled);
}

// --- updates --------------------------------------------------------------------------------

void CRightPaneOutline::SetPending(bool on) {
  if (m_bPending == on) return;
  m_bPending = on;
  if (m_pStrip) m_pStrip->SetApplyHighlight(on);
}

void CRightPaneOutline::ApplyControls() {
  if (!m_pDoc) return;
  SetPending(true);
  WriteOutlineControls(ReadControls(), m_pDoc->m_outline);
  m_pDoc->Panes().SetOutlineDirty(1);
  m_swatch.Invalidate();
  m_pDoc->UpdateOutlinePreview();
}

void CRightPaneOutline::ApplyLook() {
  if (!m_pDoc) return;
  WriteOutlineLook(ReadControls(), m_pDoc->m_outline);
  SetPending(true);
  m_pDoc->UpdateOutlinePreview();
}

// --- presets --------------------------------------------------------------------------------

bool CRightPaneOutline::ReadPresetFile(const std::string& path, bool refresh) {
  if (path.empty() || !m_pDoc) return false;
  refresh = refresh && IsCreated() && m_bCreated;
  OutlinePresetRecord r;
  if (!r.Load(path)) return false;  // a preset that does not read is ignored
  m_sPresetName = PanePresetFolder::PresetTitle(path);
  m_nMethod = r.method, m_nSource = r.source, m_nStyle = r.style, m_nMode = r.mode;
  r.ApplyToDocument(*m_pDoc, ProgramFolder());
  if (refresh) {
    // The listed brush of that name, else the first one.
    int found = 0;
    for (int i = 0; i < m_brush.GetCount(); ++i)
      if (ToLowerAscii(OutlineBrushFileName(m_brush.GetLBText(i))) == ToLowerAscii(r.brush)) {
        found = i;
        break;
      }
    if (m_brush.GetCount() > 0) {
      m_brush.SetCurSel(found);
      m_pDoc->m_outline.brushPath = m_brush.GetLBText(found);
    }
    OutlinePaneControls c;
    c.simplify = r.simplify, c.density = r.density, c.brushSize = r.brushSize, c.strength = r.strength;
    c.pressure = r.pressure, c.sharpness = r.sharpness;
    SetSliders(c);
    m_swatch.SetColor(r.colour);
    m_brush.Invalidate();
    DataOut();
    EnableControls();
  }
  m_pDoc->Panes().SetOutlineDirty(1);
  return true;
}

void CRightPaneOutline::RebuildPresetList(const std::string& selectName) { m_presets.RebuildSelecting(selectName); }

void CRightPaneOutline::OnPresetChosen(int position) {
  DataIn();
  if (!m_bCreated || !m_pDoc || !m_bEnabled || !IsCreated()) return;
  const std::string path = m_presets.PathAt(position);
  if (!path.empty()) ReadPresetFile(path, true);
}

int CRightPaneOutline::LoadPresetByName(const std::string& name) {
  return m_runLoad.ByName(kOutlinePresets, name, true,
                          [this](const std::string& path) { return ReadPresetFile(path, false); });
}

int CRightPaneOutline::LoadOutlineFile(const std::string& path) {
  return m_runLoad.File(path, [this](const std::string& p) { return ReadPresetFile(p, false); });
}

void CRightPaneOutline::ApplyStrengthOverride() {
  if (!m_pDoc || m_pDoc->m_nOverideOutlineStrength <= 0) return;
  m_pDoc->m_outline.strength = std::min(m_pDoc->m_nOverideOutlineStrength, 255);
  SetupSlider(kStrength, 0, 255, m_pDoc->m_outline.strength, ui::CBlackSlider::kPlain);
}

void CRightPaneOutline::SavePreset() {
  if (!m_bCreated || !m_pDoc || !m_bEnabled) return;
  DataIn();
  const OutlinePaneControls c = ReadControls();
  OutlinePresetRecord r;
  r.method = m_nMethod, r.source = m_nSource, r.style = m_nStyle, r.mode = m_nMode;
  r.simplify = c.simplify, r.density = c.density, r.brushSize = c.brushSize, r.pressure = c.pressure;
  r.strength = c.strength, r.sharpness = c.sharpness;
  r.colour = m_nStyle == 0 ? c.colour : 0;
  r.brush = OutlineBrushFileName(m_pDoc->m_outline.brushPath);
  // The name saved under is not the current preset name: only a load sets that.
  m_presets.Save(
      m_sPresetName, [&](const std::string& path, std::string* error) { return r.Save(path, error); },
      m_presets.OnSample([&](CISImageEx& sample, const CISImageEx&) {
        // The outline as it is now: the sample stroke (an ellipse) painted
        // with the outline's brush at its size, then laid on by the
        // document's own outline renderer.
        const int32_t w = sample.m_nWidth, h = sample.m_nHeight;
        sample.ResizeBilinear(100, 100);
        std::vector<uint8_t> cover(100 * 100, 0);
        CISImageEx brush;
        if (brush.LoadFile(m_pDoc->m_outline.brushPath) == 0 && (brush.m_nBits == 24 || brush.ConvertToRGB() == 0)) {
          const double size =
              m_pDoc->m_outline.brushSize > 0 ? std::clamp(m_pDoc->m_outline.brushSize, 0.05, 10.0) : 1.0;
          const double s = size * 0.7;
          brush.ResizeBilinear(std::max(1, static_cast<int>(brush.m_nWidth * s)),
                               std::max(1, static_cast<int>(brush.m_nHeight * s)));
          const std::vector<uint8_t> strip = PackRows(brush);
          CMyTrace trace;
          trace.PaintSampleStroke(cover.data(), 100, 100, strip.data(), static_cast<int>(brush.m_nWidth),
                                  static_cast<int>(brush.m_nHeight), true, 1.0);
        }
        CQuickBitmap8 mask;
        mask.SetFromBytes(cover.data(), 100, 100);
        m_pDoc->RenderOutline(&sample, &mask);
        sample.Sharpen(50);
        sample.ResizeBilinear(w, h);
      }));
}

void CRightPaneOutline::DeletePreset() {
  if (!m_bCreated || !m_pDoc || !m_bEnabled) return;
  m_presets.DeleteSelected();
}

// --- life cycle -----------------------------------------------------------------------------

void CRightPaneOutline::OnPaneActivated() {
  if (!IsCreated()) return;
  if (m_bActive && !m_runLoad.Waiting()) return;
  m_bActive = true;
  UpdateEnabledState();
  if (!m_bEnabled) return;
  if (!m_runLoad.loadedPreset.empty()) {
    const std::string title = PanePresetFolder::PresetTitle(m_runLoad.loadedPreset);
    m_runLoad.loadedPreset.clear();
    m_presets.Grid().SelectByName(title);
    OnPresetChosen(m_presets.Grid().GetCurSel());
    ApplyStrengthOverride();
  } else if (!m_runLoad.loadedFile.empty()) {
    ReadPresetFile(m_runLoad.loadedFile, true);
    m_runLoad.loadedFile.clear();
    ApplyStrengthOverride();
  }
  if (m_pDoc) m_pDoc->EnterOutlinePreview();
}

void CRightPaneOutline::OnPaneDeactivated() {
  if (!IsCreated() || !m_bActive) return;
  if (m_pDoc) m_pDoc->LeaveOutlinePreview();
  m_bActive = false;
}

void CRightPaneOutline::OnRunStateChanged(int) {
  if (!m_bCreated || !m_bActive) return;
  UpdateEnabledState();
  if (!m_pDoc) return;
  if (m_bEnabled)
    m_pDoc->EnterOutlinePreview();
  else
    m_pDoc->LeaveOutlinePreview();
}

// --- commands -------------------------------------------------------------------------------

bool CRightPaneOutline::OnCommand(int id, int code, Window* sender) {
  if (!m_pDoc) return CPresetPane::OnCommand(id, code, sender);
  if (code == CBN_SELCHANGE) {
    switch (id) {
      case kMethod:
        DataIn();
        m_pDoc->m_outline.method = m_nMethod;
        m_pDoc->Panes().Tracer().ClearPoints();
        ApplyControls();
        EnableControls();
        return true;
      case kStyle:
        DataIn();
        m_pDoc->m_outline.style = m_nStyle;
        ApplyLook();
        EnableControls();
        return true;
      case kMode:
        DataIn();
        ApplyLook();
        return true;
      case kBrush:
        if (m_brush.GetCurSel() >= 0) {
          m_pDoc->m_outline.brushPath = m_brush.GetLBText(m_brush.GetCurSel());
          SetSliderPos(kPressure, 127);
          m_pDoc->m_outline.pressure = 127;
          ApplyControls();
        }
        return true;
      default: break;
    }
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kInput:
      case kDryReveal:
        if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kInput))) b->SetCheck(id == kInput);
        if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kDryReveal))) b->SetCheck(id == kDryReveal);
        DataIn();
        m_pDoc->Panes().Tracer().ClearPoints();
        ApplyControls();
        EnableControls();
        return true;
      case kRecalculate: ApplyControls(); return true;
      case kMask: m_nTool = 1, UpdateToolButtons(); return true;
      case kHand: m_nTool = 0, UpdateToolButtons(); return true;
      case kReset:
        if (m_pDoc->Host().AskYesNo(
                "Reset Outline Mask?\nThe Protective Outline Mask will be erased and the outline will apply to the "
                "whole image.\nAlternatively if you only need to reset part of the image, use Mask tool with "
                "right-click")) {
          m_nTool = 0;
          UpdateToolButtons();
          m_pDoc->Panes().OutlineErase().Free();
          ApplyLook();
        }
        return true;
      case kFit:
      case kZoom:
      case kFull:
        m_pDoc->Panes().SetPreviewZoom(id == kFit ? 0 : id == kZoom ? 1 : 2);
        m_pDoc->UpdateOutlinePreview();
        return true;
      case kApply:
        // Never while a painting runs: the worker owns the output then.
        if (m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->Output().HasImage()) {
          SetPending(false);
          if (!m_pDoc->Panes().OutlineMask().IsValid()) m_pDoc->Panes().ComputeOutlineMask();
          m_pDoc->ApplyOutlineToPainting();
        }
        return true;
      case kRemove:
        if (m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->Output().HasImage()) {
          SetPending(false);
          m_pDoc->RemoveOutlineFromPainting();
        }
        return true;
      default: break;
    }
  }
  return CPresetPane::OnCommand(id, code, sender);
}

void CRightPaneOutline::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (code == 8 && m_pDoc) {
    if (m_presets.IsGrid(sender)) {
      OnPresetChosen(pos);
      ApplyControls();
    } else if (sender == &m_swatch || sender == GetControl(kStrength)) {
      ApplyLook();
    } else {
      ApplyControls();
    }
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

}  // namespace wyl
