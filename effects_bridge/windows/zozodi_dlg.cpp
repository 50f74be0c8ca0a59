// The step tool: presets, their run, the collection and dressing of the
// step pictures, stepping through them and the export.
#include "effects_bridge/windows/zozodi_dlg.h"

#include <algorithm>

#include "effects_bridge/effect_chooser_model.h"
#include "effects_bridge/windows/edit_vortrel_dlg.h"
#include "effects_bridge/windows/sibling_pages.h"
#include "effects_bridge/windows/param_panel_fill.h"
#include "platform/core/files_util.h"
#include "platform/core/process.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/cursor.h"
#include "platform/gui/dc.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resources.h"
#include "ui/black_slider.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

// Bitmap resource 325, else three stacked layers in the kit's colours.
void MakeStandByThumbnail(CQuickBitmap* out) {
  Bitmap b = Resources::LoadBitmap(325);
  if (b.IsEmpty()) {
    b.Create(80, 50);
    Dc dc(b);
    dc.FillSolidRect(Rect(0, 0, 80, 50), RGB(45, 45, 48));
    const Colorref fills[] = {RGB(90, 90, 90), RGB(14, 99, 156), RGB(224, 113, 61)};
    for (int i = 0; i < 3; ++i) dc.FillSolidRect(Rect(14 + 10 * i, 8 + 9 * i, 46 + 10 * i, 26 + 9 * i), fills[i]);
  }
  out->Create(b.Width(), b.Height());
  if (out->IsValid()) b.ToBottomUpRows(out->GetData(), b.Width() * 4);
}

}  // namespace

CZOzodiDlg::CZOzodiDlg(Window* parent)
    : CBlackDlg(MakeTemplate(), parent), m_Overlay(kUserDiffProduct, kStepPresetSubFolder) {
  Attach(kParamsHeader, m_headParams);
  Attach(kStepsHeader, m_headSteps);
  BindText(kCounter, &m_strCounter);
  BindInt(kFinalWidth, &m_nFinalWidth, 1, 100000);
  BindRadio(kStyleFirst, &m_nStyle);
  BindBool(kSwatches, &m_bSwatches);
  BindBool(kMarks, &m_bMarks);
  BindText(kDescription, &m_strDescription);
  m_Notify.context = this;
  m_Notify.send_message = &CZOzodiDlg::NotifyMessage;
  m_Notify.send_command = &CZOzodiDlg::NotifyCommand;
}

CZOzodiDlg::~CZOzodiDlg() {
  m_Steps.Clear();
  m_Compose.ClearPalette();
  CZOzodiSteps::DeleteStepFiles();
}

DialogTemplate CZOzodiDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Z-Ozodi Helper";
  t.size = {705, 373};
  t.controls = {
      {ControlKind::StaticText, kSelectorFrame, {7, 4, 167, 198}, ""},
      {ControlKind::PushButton, kPoweredBy, {7, 202, 167, 212},
       std::string(kLinkCaptionPrefix) + "Powered by Vortrel", ws::kTabStop},
      {ControlKind::PushButton, kEditInVortrel, {7, 215, 167, 229}, "Edit in Vortrel", ws::kTabStop},
      {ControlKind::Edit, kDescription, {7, 233, 167, 325}, "",
       ws::kClientEdge | ws::kMultiLine | ws::kReadOnly | ws::kVScroll},
      {ControlKind::StaticText, kPreviewFrame, {175, 4, 556, 284}, ""},
      {ControlKind::StaticText, kStepsHeader, {175, 289, 556, 297}, "Step Guides"},
      {ControlKind::StaticText, -1, {175, 299, 420, 317},
       "Z-Ozodi will break the image into steps  which you can then use as a guide to paint it by yourself with "
       "a real paint."},
      {ControlKind::Edit, kCounter, {424, 301, 460, 313}, "", ws::kClientEdge | ws::kReadOnly},
      {ControlKind::PushButton, kPrev, {464, 300, 508, 314}, "< Prev", ws::kTabStop},
      {ControlKind::PushButton, kNext, {512, 300, 556, 314}, "Next >", ws::kTabStop},
      {ControlKind::StaticText, -1, {175, 320, 195, 328}, "Style"},
      {ControlKind::RadioButton, kStyleFirst, {197, 319, 282, 329}, "Step-by-Step Layers",
       ws::kGroup | ws::kTabStop},
      {ControlKind::RadioButton, kStyleMask, {284, 319, 370, 329}, "Mask Previous Step"},
      {ControlKind::RadioButton, kStyleTransparent, {372, 319, 460, 329}, "Transparent Overlay"},
      {ControlKind::Slider, kMaskColour, {466, 318, 556, 330}, "", ws::kGroup},  // ends the style group
      {ControlKind::StaticText, kParamsHeader, {564, 4, 698, 12}, "All Parameters"},
      {ControlKind::StaticText, kPanelFrame, {564, 16, 698, 285}, ""},
      {ControlKind::CheckBox, kSwatches, {564, 293, 698, 303}, "Add Color Swatches", ws::kTabStop},
      {ControlKind::CheckBox, kMarks, {564, 307, 698, 317}, "Add Registration Marks", ws::kTabStop},
      {ControlKind::StaticText, -1, {380, 358, 452, 366}, "Final Image Width"},
      {ControlKind::Edit, kFinalWidth, {454, 356, 494, 368}, "", ws::kClientEdge | ws::kNumber | ws::kTabStop},
      {ControlKind::PushButton, kExportAll, {500, 355, 590, 369}, "Export All Steps", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {640, 355, 698, 369}, "Close", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

bool CZOzodiDlg::OnInitDialog() {
  m_strCounter = "0/0";
  m_nMaskColour = 0;
  CBlackDlg::OnInitDialog();
  if (auto* s = Control<ui::CBlackSlider>(kMaskColour)) {
    s->SetRange(0, 2, ui::CBlackSlider::kValueName);
    for (const char* n : {"Red", "White", "Black"}) s->AddValueName(n);
    s->SetPos(0);
  }
  if (Window* frame = GetControl(kPreviewFrame)) {
    m_Preview.CreateOver(this, frame);
    frame->ShowWindow(false);
  }
  SetWorkFromInput(0);
  process.SetMessages(kFinishCommand, kAbortCommand, kStartMessage);
  m_Selector.CreateOver(this, GetControl(kSelectorFrame));
  LoadPresets();
  EnableStepControls(false);
  if (Window* frame = GetControl(kPanelFrame)) {
    m_Panel.Create(ScreenToClient(frame->GetWindowRect()), this);
    frame->ShowWindow(false);
  }
  UpdateData(false);
  return true;
}

void CZOzodiDlg::EnableStepControls(bool on) {
  for (int id : {int(kPrev), int(kNext), int(kSwatches), int(kMarks), int(kStyleFirst), int(kStyleMask),
                 int(kStyleTransparent)})
    EnableControl(id, on);
  EnableSlider(kMaskColour, on && m_nStyle == 1);
}

// The work image: the painting fitted into the preview (width 0), or scaled
// to an export width keeping its proportions.
void CZOzodiDlg::SetWorkFromInput(int width) {
  CQuickBitmap full;
  if (inputImage && inputImage->HasImage()) {
    CISImageEx rgb;
    const CISImageEx* im = inputImage;
    if (im->m_nBits != 24 && im->ConvertToRGBInto(rgb) == kISOk) im = &rgb;
    if (im->m_nBits == 24) full.SetFromRGB(im->GetPixels(), int(im->m_nWidth), int(im->m_nHeight));
  }
  if (!full.IsValid()) {
    m_Work.Free();
    return;
  }
  if (width > 0) {
    full.ResizeToWidth(width);
    m_Work.CopyFrom(full);
    return;
  }
  m_Preview.SetImage(&full, true);
  m_Work.CopyFrom(m_Preview.GetImage());
}

void CZOzodiDlg::LoadPresets() {
  m_Selector.RemoveAll();
  m_arrDescriptions.clear();
  const std::vector<EffectListEntry> entries = ListEffectEntries(m_Overlay);
  // Presets get no thumbnail runs: a run writes step pictures.
  CQuickBitmap standBy;
  MakeStandByThumbnail(&standBy);
  for (const EffectListEntry& e : entries) {
    m_arrDescriptions.push_back(e.description);
    // Presets are listed by their own names, without the overlay's tags.
    const CQuickBitmap* thumb = e.picture ? e.picture.get() : standBy.IsValid() ? &standBy : nullptr;
    m_Selector.AddItem(MakeEffectDisplayName(e.file), "", e.file, thumb, e.mark);
  }
  m_Selector.Invalidate();
}

void CZOzodiDlg::FillParamPanel() { FillPanelFromProcess(m_Panel, process); }

void CZOzodiDlg::StoreParamCache() {
  const int n = std::min(process.GetNumParams(), int(kParamCount));
  for (int i = 0; i < n; ++i) m_Cache[i] = process.GetParam01(i) * 255.0;
}

bool CZOzodiDlg::LoadPreset(const std::string& path) {
  const bool ok = process.Load(path) == 1;
  process.SetMessages(kFinishCommand, kAbortCommand, kStartMessage);
  m_bPresetLoaded = ok;
  return ok;
}

void CZOzodiDlg::SetMessage(const std::string& text, bool redraw) {
  m_Preview.m_strMessage = text;
  if (redraw && m_Preview.IsCreated()) m_Preview.RedrawWindow();
  else if (m_Preview.IsCreated()) m_Preview.Invalidate();
}

void CZOzodiDlg::RunPreset() {
  if (!m_Work.IsValid()) return;
  OverrideCursor busy;
  CZOzodiSteps::DeleteStepFiles();
  m_Steps.Clear();
  if (m_Cache[0] > -1) {
    const int n = std::min(process.GetNumParams(), int(kParamCount));
    for (int i = 0; i < n; ++i)
      if (m_Cache[i] > -1) process.SetParam01(i, m_Cache[i] / 255.0);
  }
  CQuickBitmap run;
  run.CopyFrom(m_Work);
  ++m_nRuns;
  process.ProcessFullImageNoMT(run.GetData(), run.Width(), run.Height(), &m_Notify);
}

void CZOzodiDlg::NotifyMessage(void* context, unsigned msg, uintptr_t, intptr_t) {
  auto* self = static_cast<CZOzodiDlg*>(context);
  if (msg == kStartMessage && self->process.IsFinalImage()) self->m_Preview.UpdateWindow();
}

void CZOzodiDlg::NotifyCommand(void* context, unsigned id) {
  auto* self = static_cast<CZOzodiDlg*>(context);
  if (id == kFinishCommand) {
    self->CollectSteps();
    if (self->m_bAutoplay) {
      self->m_bAutoplay = false;
      self->SetTimer(kPlayTimer, 400);
    }
  } else if (id == kAbortCommand) {
    self->EnableControl(IDOK, true);
    self->EnableControl(kExportAll, true);
    self->m_Panel.Invalidate();
  }
}

void CZOzodiDlg::CollectSteps() {
  OverrideCursor busy;
  if (m_Steps.CollectSteps() == 0) return;
  m_Compose.m_nStyle = m_nStyle;
  m_Compose.m_bSwatches = m_bSwatches;
  m_Compose.m_bRegistrationMarks = m_bMarks;
  m_Compose.m_nMaskColor = m_nMaskColour;
  m_Compose.m_fnPreviewMessage = [this](const std::string& text) { SetMessage(text, true); };
  const std::vector<CISImageEx*> held = m_Steps.Held();
  m_Compose.ComposeSteps(held);
  if (m_Compose.m_bExportPending) {
    ExportSteps();
    m_Compose.m_bExportPending = false;
  } else {
    ShowStep(m_nCurrent);
  }
}

void CZOzodiDlg::ShowStep(int index) {
  const int n = m_Steps.GetCount();
  if (n <= 0) return;
  index = std::clamp(index, 0, n - 1);
  m_strCounter = std::to_string(index + 1) + "/" + std::to_string(n);
  m_Preview.m_strMessage.clear();
  m_Preview.m_strOverlay = m_strCounter;
  CISImageEx& step = m_Steps.Step(index);
  if (step.HasImage()) {
    CQuickBitmap shown;
    if (m_nStyle == CZOzodiCompose::kTransparentOverlay) {
      const int cell = std::max(1, m_Preview.GetClientRect().Width() / 40);
      shown.SetFromRGBAOverChecker(step.GetPixels(), int(step.m_nWidth), int(step.m_nHeight), cell);
    } else {
      shown.SetFromRGBA(step.GetPixels(), int(step.m_nWidth), int(step.m_nHeight));
    }
    m_Preview.SetImage(&shown, true);
  }
  m_nCurrent = index;
  EnableControl(kPrev, index > 0);
  EnableControl(kNext, index < n - 1);
  UpdateData(false);
  m_Preview.Invalidate();
}

void CZOzodiDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (code != SB_ENDSCROLL) {
    CBlackDlg::OnScroll(o, code, pos, sender);
    return;
  }
  KillTimer(kPlayTimer);
  if (sender == &m_Selector) {
    if (pos < 0 || pos >= m_Selector.GetCount()) return;
    const std::string path = m_Overlay.ResolvePath(m_Selector.GetItem(pos).path);
    if (path.empty() || !LoadPreset(path)) return;
    UpdateData(true);
    for (int id : {int(kSwatches), int(kMarks), int(kStyleFirst), int(kStyleMask), int(kStyleTransparent)})
      EnableControl(id, true);
    EnableSlider(kMaskColour, false);
    m_nStyle = 0;
    if (pos < int(m_arrDescriptions.size())) m_strDescription = m_arrDescriptions[size_t(pos)];
    m_Compose.m_bExportPending = false;
    std::fill(std::begin(m_Cache), std::end(m_Cache), -1.0);
    FillParamPanel();
    m_nCurrent = 0;
    StoreParamCache();
    m_strCurrentPreset = m_strLastPreset = CUserDiffData::FileNameOf(path);
    m_bAutoplay = true;
    UpdateData(false);
    RunPreset();
  } else if (sender == &m_Panel) {
    for (int i = 0; i < m_Panel.GetRowCount(); ++i) process.SetParams(i, m_Panel.GetValue(i));
    StoreParamCache();
    RunPreset();
  } else if (sender && sender->GetDlgCtrlID() == kMaskColour) {
    m_nMaskColour = GetSliderPos(kMaskColour);
    SetMessage("", false);
    CollectSteps();
  }
}

void CZOzodiDlg::OnStyle() {
  UpdateData(true);
  EnableSlider(kMaskColour, m_nStyle == 1);
  m_Compose.m_bExportPending = false;
  SetTimer(kRedressTimer, 100);
}

bool CZOzodiDlg::OnCommand(int id, int code, Window* sender) {
  switch (id) {
    case kPrev:
    case kNext:
      KillTimer(kPlayTimer);
      if (id == kPrev && m_nCurrent > 0) ShowStep(m_nCurrent - 1);
      if (id == kNext && m_nCurrent < m_Steps.GetCount() - 1) ShowStep(m_nCurrent + 1);
      return true;
    case kStyleFirst:
    case kStyleMask:
    case kStyleTransparent:
      OnStyle();
      return true;
    case kSwatches:
    case kMarks:
      UpdateData(true);
      SetTimer(kRedressTimer, 100);
      return true;
    case kExportAll:
      OnExportAllSteps();
      return true;
    case kEditInVortrel:
      OnEditInVortrel();
      return true;
    case kPoweredBy:
      OpenSiblingPage("vortrel");
      return true;
    case kStepsHeader:
      return true;
    default:
      return CBlackDlg::OnCommand(id, code, sender);
  }
}

void CZOzodiDlg::OnTimer(int id) {
  switch (id) {
    case kRunTimer:
      KillTimer(kRunTimer);
      SetMessage("", false);
      RunPreset();
      return;
    case kRedressTimer:
      KillTimer(kRedressTimer);
      SetMessage("", false);
      CollectSteps();
      return;
    case kPlayTimer:
      KillTimer(kPlayTimer);
      if (m_nCurrent < m_Steps.GetCount() - 1) {
        ShowStep(m_nCurrent + 1);
        SetTimer(kPlayTimer, 400);
      }
      return;
    default:
      CBlackDlg::OnTimer(id);
  }
}

intptr_t CZOzodiDlg::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kNodeRequest) return 0;
  return CBlackDlg::OnMessage(message, w, l);
}

void CZOzodiDlg::OnDestroy() {
  for (int id : {int(kRunTimer), int(kRedressTimer), int(kPlayTimer)}) KillTimer(id);
  CBlackDlg::OnDestroy();
}

void CZOzodiDlg::OnExportAllSteps() {
  UpdateData(false);
  if (!UpdateData(true)) return;
  m_nFinalWidth = CZOzodiSteps::ClampExportWidth(m_nFinalWidth);
  UpdateData(false);
  FileDialog fd(false, "png", {}, FileDialog::kOverwritePrompt, "Set of files (*.png)|*.png||", this);
  fd.SetTitle("Save Set of files");
  if (fd.DoModal() != IDOK) return;
  ExportTo(fd.GetPathName());
}

void CZOzodiDlg::ExportTo(const fs::path& chosen) {
  if (!m_bPresetLoaded) return;
  m_nFinalWidth = CZOzodiSteps::ClampExportWidth(m_nFinalWidth);
  m_ExportPath = chosen;
  SetMessage("Exporting, please wait...", true);
  OverrideCursor busy;
  SetWorkFromInput(m_nFinalWidth);
  m_Compose.m_bExportPending = true;
  RunPreset();
}

void CZOzodiDlg::ExportSteps() {
  m_Steps.ExportSteps(m_ExportPath, m_nStyle == CZOzodiCompose::kTransparentOverlay,
                      [this](const std::string& text) { SetMessage(text, true); });
  m_strLastExport = m_ExportPath.string();
  OverrideCursor busy;
  SetWorkFromInput(0);
  SetMessage("", false);
  SetTimer(kRunTimer, 200);
}

void CZOzodiDlg::OnEditInVortrel() {
  std::string name;
  if (m_Selector.GetCurSel() >= 0) name = m_Selector.GetItem(m_Selector.GetCurSel()).path;
  else name = m_strLastPreset;
  const std::string path = name.empty() ? std::string() : m_Overlay.EnsureUserCopy(name);
  if (path.empty() || !FileExists(path)) {
    MessageBox(this,
               "Select Preset\nNo preset was currently selected.\nPlease select any of the presets from the list of "
               "Vortrel effects.",
               {}, MB_OK);
    return;
  }
  ShellOpen(path);  // one argument to the opener; no shell reads the name
  CEditVortrelDlg edit(this);
  edit.m_strLine1 = "\"" + path + "\"";
  if (edit.DoModal() != IDOK) return;
  LoadPresets();
  m_Selector.SetSearchText("");
  if (!m_strCurrentPreset.empty()) {
    const std::string p = m_Overlay.ResolvePath(m_strCurrentPreset);
    if (!p.empty()) {
      m_strLastPreset = m_strCurrentPreset;
      m_Selector.SetCurSel(m_Selector.FindPath(m_strCurrentPreset));
      SetMessage("Calculating", false);
      const bool loaded = LoadPreset(p);
      StoreParamCache();
      FillParamPanel();
      if (loaded) SetTimer(kRunTimer, 100);
    }
  }
}

}  // namespace wyl
