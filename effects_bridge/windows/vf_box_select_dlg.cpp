// The effect chooser: the list of stock and user effects with thumbnails,
// the preview of the chosen effect on a test picture or the input, its
// parameter panel, import, the hand-over to the effect editor and the
// effect details.
#include "effects_bridge/windows/vf_box_select_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects_bridge/windows/edit_vortrel_dlg.h"
#include "effects_bridge/windows/sibling_pages.h"
#include "effects_bridge/windows/vf_box_detail_dlg.h"
#include "effects_bridge/windows/param_panel_fill.h"
#include "platform/core/crc32_hash.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"
#include "platform/gui/resources.h"
#include "ui/black_slider.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultThumbResource = 325;
// How long the dialog waits for the thumbnail worker to give the engine back.
constexpr int kEngineWaitMs = 10000;

// The stand-by thumbnail: bitmap resource 325, else a small drawing of a
// node graph in the kit's colours.
void MakeDefaultThumbnail(CQuickBitmap* out) {
  Bitmap b = Resources::LoadBitmap(kDefaultThumbResource);
  if (b.IsEmpty()) {
    b.Create(80, 50);
    Dc dc(b);
    dc.FillSolidRect(Rect(0, 0, 80, 50), RGB(45, 45, 48));
    dc.FillSolidRect(Rect(8, 18, 28, 32), RGB(14, 99, 156));
    dc.FillSolidRect(Rect(52, 18, 72, 32), RGB(224, 113, 61));
    dc.FillSolidRect(Rect(28, 24, 52, 26), RGB(160, 160, 160));
  }
  out->Create(b.Width(), b.Height());
  if (out->IsValid()) b.ToBottomUpRows(out->GetData(), b.Width() * 4);
}

}  // namespace

CVFBoxSelectDlg::CVFBoxSelectDlg(Window* parent, Profile* profile)
    : CBlackDlg(MakeTemplate(), parent),
      m_profile(profile ? *profile : Profile::App()),
      m_Overlay(kUserDiffProduct, kEffectSubFolder) {
  m_StockFolder = m_Overlay.GetStockDir();
  Attach(kMainHeader, m_headMain);
  Attach(kPreviewHeader, m_headPreview);
  Attach(kParamsHeader, m_headParams);
  BindRadio(kRadioInternal, &m_Choice.effectRadio);
  BindRadio(kRadioTestImage, &m_Choice.sourceMode);
  m_Choice.ReadSettings(m_profile);
  m_Notify.context = this;
  m_Notify.send_message = &CVFBoxSelectDlg::NotifyMessage;
  m_Notify.send_command = &CVFBoxSelectDlg::NotifyCommand;
  process.SetCallWait(kEngineWaitMs);
}

CVFBoxSelectDlg::~CVFBoxSelectDlg() { m_Thumbs.Stop(); }

DialogTemplate CVFBoxSelectDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Vortrel Effect";
  t.size = {478, 286};
  t.controls = {
      {ControlKind::RadioButton, kRadioInternal, {7, 4, 82, 14}, "Internal Effect", ws::kGroup | ws::kTabStop},
      {ControlKind::RadioButton, kRadioVortrel, {86, 4, 160, 14}, "Vortrel Effect"},
      // ws::kGroup ends each radio group, so that no later control joins it.
      {ControlKind::StaticText, kListFrame, {7, 18, 160, 238}, "", ws::kGroup},
      {ControlKind::StaticText, kMainHeader, {168, 4, 362, 12}, "Main Parameter"},
      {ControlKind::StaticText, kMainLabel, {168, 17, 226, 25}, "Main Value"},
      {ControlKind::Slider, kMainSlider, {228, 15, 362, 27}, ""},
      {ControlKind::StaticText, kPreviewHeader, {168, 32, 362, 40}, "Preview"},
      {ControlKind::StaticText, kPreviewFrame, {168, 44, 362, 196}, ""},
      {ControlKind::RadioButton, kRadioTestImage, {168, 201, 232, 211}, "Test Image", ws::kGroup | ws::kTabStop},
      {ControlKind::RadioButton, kRadioInputImage, {236, 201, 300, 211}, "Input Image"},
      {ControlKind::Slider, kTestSlider, {168, 214, 362, 226}, "", ws::kGroup},
      {ControlKind::PushButton, kViewNoEffect, {304, 200, 362, 212}, "View No Effect", ws::kHidden},
      {ControlKind::StaticText, kParamsHeader, {370, 4, 471, 12}, "All Parameters"},
      {ControlKind::StaticText, kPanelFrame, {370, 17, 471, 238}, ""},
      {ControlKind::PushButton, kGetMore, {7, 240, 80, 252}, "Get More Effects", ws::kHidden},
      {ControlKind::PushButton, kPoweredBy, {86, 240, 160, 252},
       std::string(kLinkCaptionPrefix) + "Powered by Vortrel", ws::kHidden},
      {ControlKind::StaticText, kCountLabel, {7, 268, 60, 278}, "0"},
      {ControlKind::PushButton, kImport, {100, 266, 160, 280}, "Import", ws::kTabStop},
      {ControlKind::PushButton, kEditInVortrel, {168, 266, 262, 280}, "Edit Effect in Vortrel", ws::kTabStop},
      {ControlKind::PushButton, kDetails, {268, 266, 362, 280}, "Effect Details", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {370, 266, 418, 280}, "OK", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {423, 266, 471, 280}, "Cancel", ws::kTabStop},
  };
  return t;
}

// --- opening -------------------------------------------------------------------

bool CVFBoxSelectDlg::OnInitDialog() {
  EffectChoice& c = m_Choice;
  if (!c.effectName.empty()) c.effectRadio = 1;
  if (c.sourceMode == 1 && !inputImage) c.sourceMode = 0;
  CBlackDlg::OnInitDialog();

  FillTestImageSlider();
  if (Window* frame = GetControl(kPreviewFrame)) {
    m_Preview.CreateOver(this, frame);
    frame->ShowWindow(false);
  }
  LoadPreviewSource();
  process.SetMessages(kFinishCommand, kAbortCommand, kStartMessage);

  SetupSlider(kMainSlider, 0, kMainSliderMax, int(c.mainValue * kMainSliderMax), ui::CBlackSlider::kPlain);
  SetSliderBarMode(kMainSlider, true, false, 1.0f);

  m_List.CreateOver(this, GetControl(kListFrame));
  FillEffectList();
  m_List.SetSearchText(c.searchWord);

  if (Window* frame = GetControl(kPanelFrame)) {
    m_Panel.Create(ScreenToClient(frame->GetWindowRect()), this);
    frame->ShowWindow(false);
  }
  UpdateControlStates();

  if (!c.effectName.empty()) {
    const std::string path = m_Overlay.ResolvePath(c.effectName);
    if (!path.empty()) {
      c.lastEffectName = c.effectName;
      m_List.SetCurSel(m_List.FindPath(c.effectName));
      ShowStatus("Calculating");
      const bool loaded = LoadEffect(path);
      if (c.paramsGiven) {
        const int n = std::min(process.GetNumParams(), EffectChoice::kParamCount);
        for (int i = 1; i < n; ++i) {
          if (c.paramValues[i] > -1)
            process.SetParam01(i, c.paramValues[i] / 255.0);
          else
            c.paramValues[i] = process.GetParam01(i) * 255.0;
        }
      } else {
        ReadParamsFromEngine();
      }
      c.paramValues[0] = c.mainValue * 255.0;
      process.SetParam01(0, c.mainValue);  // the caller's main value wins over the file's
      FillParamPanel();
      SetMainLabel();
      if (loaded) SetTimer(kPreviewTimer, 100);
    }
  }
  if (c.noEffectMode) SetControlText(kRadioInternal, "No Effect");
  ShowControl(kGetMore, false);
  ShowControl(kPoweredBy, false);
  ShowControl(kViewNoEffect, false);
  UpdateData(false);
  StartThumbnails();
  return true;
}

void CVFBoxSelectDlg::FillTestImageSlider() {
  auto* s = Control<ui::CBlackSlider>(kTestSlider);
  if (!s) return;
  const std::vector<std::string> names = ListTestImageNames(m_StockFolder);
  s->SetRange(0, std::max(0, int(names.size()) - 1), ui::CBlackSlider::kValueName);
  for (const std::string& n : names) s->AddValueName(n);
  s->SetPos(std::clamp(m_Choice.testImageIndex, 0, std::max(0, int(names.size()) - 1)));
  s->Invalidate();
}

void CVFBoxSelectDlg::LoadPreviewSource() {
  CQuickBitmap source;
  if (m_Choice.sourceMode == 1 && inputImage && inputImage->HasImage()) {
    CISImageEx rgb;
    const CISImageEx* im = inputImage;
    if (im->m_nBits != 24 && im->ConvertToRGBInto(rgb) == kISOk) im = &rgb;
    if (im->m_nBits == 24) source.SetFromRGB(im->GetPixels(), int(im->m_nWidth), int(im->m_nHeight));
  }
  if (!source.IsValid()) LoadTestPicture(m_StockFolder, m_Choice.testImageIndex, &source);
  m_Preview.SetImage(&source, true);
  previewScale = m_Preview.GetScale();
  workImage.CopyFrom(m_Preview.GetImage());
  promoImage.Free();
  CISImageEx promo;
  if (promo.LoadFile(GetStockContentFolder() / "Help" / "getvortrel_small.jpg") == kISOk && promo.HasImage() &&
      (promo.m_nBits == 24 || promo.ConvertToRGB() == kISOk)) {
    promoImage.SetFromRGB(promo.GetPixels(), int(promo.m_nWidth), int(promo.m_nHeight));
  }
  m_Preview.m_strOverlay.clear();
}

void CVFBoxSelectDlg::FillEffectList() {
  m_Thumbs.Stop();
  m_List.RemoveAll();
  const std::vector<EffectListEntry> entries = ListEffectEntries(m_Overlay);
  SetControlText(kCountLabel, "Count: " + std::to_string(entries.size()));
  if (!m_DefaultThumb.IsValid()) MakeDefaultThumbnail(&m_DefaultThumb);
  for (const EffectListEntry& e : entries) {
    m_List.AddItem(e.display, "", e.file, e.picture ? e.picture.get() : &m_DefaultThumb, e.mark);
  }
}

void CVFBoxSelectDlg::StartThumbnails() {
  std::vector<fs::path> files;
  for (int i = 0; i < m_List.GetCount(); ++i) files.emplace_back(m_Overlay.ResolvePath(m_List.GetItem(i).path));
  if (files.empty()) return;
  CQuickBitmap source;
  LoadTestPicture(m_StockFolder, 0, &source);
  const NativeHandle self = GetHandle();
  m_Thumbs.Start(m_Cache, std::move(files), source,
                 [self](size_t index) { PostMessageTo(self, kThumbnailArrived, intptr_t(index), 0); });
}

void CVFBoxSelectDlg::UpdateControlStates() {
  const EffectChoice& c = m_Choice;
  const bool on = c.effectRadio == 1;
  if (!on)
    ShowStatus(c.noEffectMode ? "No Effect" : "Internal Effect");
  else
    ShowStatus("");
  m_List.EnableWindow(on);
  EnableControl(kEditInVortrel, on);
  EnableControl(kRadioTestImage, on);
  EnableControl(kRadioInputImage, on && inputImage != nullptr);
  if (c.noEffectMode) {
    EnableSlider(kMainSlider, on);
    EnableControl(kMainLabel, on);
  }
  m_Preview.Invalidate();
}

void CVFBoxSelectDlg::ShowStatus(const std::string& text) {
  m_strStatus = text;
  m_Preview.m_strOverlay.clear();
  m_Preview.m_strCaption = text;
  if (m_Preview.IsCreated()) m_Preview.Invalidate();
}

// --- the engine -------------------------------------------------------------------

bool CVFBoxSelectDlg::LoadEffect(const std::string& path) {
  const bool ok = process.Load(path) == 1;
  process.SetMessages(kFinishCommand, kAbortCommand, kStartMessage);
  return ok;
}

// The thumbnail worker loads graphs of its own between the dialog's calls;
// this puts the dialog's effect back with the values its panel shows.
bool CVFBoxSelectDlg::EnsureEngine() {
  if (process.GetPath().empty()) return false;
  if (process.OwnsGraph()) return true;
  if (!LoadEffect(process.GetPath())) return false;
  for (int i = 0; i < m_Panel.GetRowCount(); ++i) process.SetParams(i, m_Panel.GetValue(i));
  return true;
}

void CVFBoxSelectDlg::ReadParamsFromEngine() {
  EffectChoice& c = m_Choice;
  c.paramValues[0] = c.mainValue * 255.0;
  const int n = std::min(process.GetNumParams(), EffectChoice::kParamCount);
  for (int i = 1; i < n; ++i) c.paramValues[i] = process.GetParam01(i) * 255.0;
}

void CVFBoxSelectDlg::FillParamPanel() { FillPanelFromProcess(m_Panel, process); }

void CVFBoxSelectDlg::SetMainLabel() {
  const std::string label = process.GetParamLabel(0);
  SetControlText(kMainLabel, label.empty() ? "Unused" : label);
}

void CVFBoxSelectDlg::RunPreview() {
  EffectChoice& c = m_Choice;
  if (!workImage.IsValid() || process.GetPath().empty()) return;
  if (!process.Acquire(kEngineWaitMs)) return;
  if (EnsureEngine()) {
    c.mainValue = GetSliderPos(kMainSlider) / double(kMainSliderMax);
    process.SetParam01(0, c.mainValue);
    if (c.paramValues[0] > -1) {
      const int n = std::min(process.GetNumParams(), EffectChoice::kParamCount);
      for (int i = 1; i < n; ++i)
        if (c.paramValues[i] > -1) process.SetParam01(i, c.paramValues[i] / 255.0);
    }
    // The engine works on a copy: the work image stays the preview's source.
    CQuickBitmap run;
    run.CopyFrom(workImage);
    ++m_nPreviewRuns;
    process.ProcessQuickImageNoMT(run.GetData(), run.Width(), run.Height(), &m_Notify, previewScale);
  }
  process.Release();
}

void CVFBoxSelectDlg::NotifyMessage(void* context, unsigned msg, uintptr_t, intptr_t) {
  auto* self = static_cast<CVFBoxSelectDlg*>(context);
  if (msg != kStartMessage) return;
  if (self->process.IsFinalImage()) self->m_Preview.UpdateWindow();
}

void CVFBoxSelectDlg::NotifyCommand(void* context, unsigned id) {
  auto* self = static_cast<CVFBoxSelectDlg*>(context);
  if (id == kFinishCommand) {
    self->OnEngineFinished();
  } else if (id == kAbortCommand) {
    self->EnableControl(IDOK, true);
    self->EnableControl(IDCANCEL, true);
    self->m_List.EnableWindow(true);
  }
}

void CVFBoxSelectDlg::OnEngineFinished() {
  int w = 0, h = 0;
  process.GetOutputSize(w, h);
  if (w <= 0 || h <= 0) return;
  CQuickBitmap result;
  result.Create(w, h);
  if (!result.IsValid() || !process.GetOutputBuffer(result.GetData(), w, h)) return;
  if (promoImage.IsValid()) {
    // The badge, opaque, 10 pixels from the left and 9 rows from the top; the
    // result's bottom row is never written.
    for (int y = 0; y < promoImage.Height(); ++y) {
      const int ty = 9 + y;  // from the top
      if (ty >= h - 1) break;
      const uint8_t* s = promoImage.GetData() + size_t(promoImage.Height() - 1 - y) * promoImage.Width() * 4;
      uint8_t* d = result.GetData() + size_t(h - 1 - ty) * w * 4;
      for (int x = 0; x < promoImage.Width() && 10 + x < w; ++x) {
        std::memcpy(d + size_t(10 + x) * 4, s + size_t(x) * 4, 3);
        d[size_t(10 + x) * 4 + 3] = 255;
      }
    }
  }
  m_Preview.SetImage(&result, false);
  m_Preview.m_strCaption = m_strStatus;
  m_Preview.Invalidate();
}

// --- choices -------------------------------------------------------------------------

void CVFBoxSelectDlg::ChooseListItem(int item) {
  if (item < 0 || item >= m_List.GetCount()) return;
  EffectChoice& c = m_Choice;
  const std::string path = m_Overlay.ResolvePath(m_List.GetItem(item).path);
  if (path.empty()) return;
  if (!process.Acquire(kEngineWaitMs)) return;
  const bool loaded = LoadEffect(path);
  if (loaded) {
    for (int i = 1; i < EffectChoice::kParamCount; ++i) c.paramValues[i] = -1.0;
    FillParamPanel();
    SetMainLabel();
    c.mainValue = process.GetParam01(0);
    SetSliderPos(kMainSlider, int(c.mainValue * kMainSliderMax));
    ReadParamsFromEngine();
    c.effectName = CUserDiffData::FileNameOf(path);
    c.lastEffectName = c.effectName;
  }
  process.Release();
  if (loaded) RunPreview();
}

void CVFBoxSelectDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  const int id = sender ? sender->GetDlgCtrlID() : 0;
  // The list and the panel share their control id: tell them apart by window.
  if (sender == &m_List) {
    if (code == SB_ENDSCROLL) ChooseListItem(pos);
    return;
  }
  if (id == kTestSlider) {
    m_Choice.testImageIndex = GetSliderPos(kTestSlider);
    if (code != SB_ENDSCROLL) {
      LoadPreviewSource();
      m_Preview.Invalidate();
    } else {
      m_Choice.WriteTestImageIndex(m_profile);
      LoadPreviewSource();
      RunPreview();
    }
    return;
  }
  if (code != SB_ENDSCROLL) {
    CBlackDlg::OnScroll(o, code, pos, sender);
    return;
  }
  if (sender == &m_Panel) {
    if (!process.Acquire(kEngineWaitMs)) return;
    if (EnsureEngine()) {
      for (int i = 0; i < m_Panel.GetRowCount(); ++i) process.SetParams(i, m_Panel.GetValue(i));
      m_Choice.mainValue = process.GetParam01(0);
      ReadParamsFromEngine();
      SetSliderPos(kMainSlider, int(m_Choice.mainValue * kMainSliderMax));
    }
    process.Release();
    RunPreview();
    return;
  }
  RunPreview();
  m_Choice.paramValues[0] = m_Choice.mainValue * 255.0;
  if (process.Acquire(kEngineWaitMs)) {
    if (EnsureEngine()) FillParamPanel();
    process.Release();
  }
}

bool CVFBoxSelectDlg::OnCommand(int id, int code, Window* sender) {
  switch (id) {
    case kRadioInternal:
      UpdateData(true);
      m_Choice.effectName.clear();
      UpdateControlStates();
      return true;
    case kRadioVortrel:
      UpdateData(true);
      UpdateControlStates();
      m_Choice.effectName = m_Choice.lastEffectName;
      RunPreview();
      return true;
    case kRadioTestImage:
    case kRadioInputImage:
      UpdateData(true);
      LoadPreviewSource();
      m_Preview.Invalidate();
      m_Choice.WriteSourceMode(m_profile);
      RunPreview();
      return true;
    case kViewNoEffect:
      LoadPreviewSource();
      RunPreview();
      return true;
    case kImport:
      OnImport();
      return true;
    case kEditInVortrel:
      OnEditInVortrel();
      return true;
    case kDetails:
      OnEffectDetails();
      return true;
    case kPoweredBy:
      OpenSiblingPage("vortrel");
      return true;
    default:
      return CBlackDlg::OnCommand(id, code, sender);
  }
}

void CVFBoxSelectDlg::OnTimer(int id) {
  if (id != kPreviewTimer) {
    CBlackDlg::OnTimer(id);
    return;
  }
  KillTimer(kPreviewTimer);
  ShowStatus("");
  RunPreview();
}

intptr_t CVFBoxSelectDlg::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kThumbnailArrived) {
    CQuickBitmap thumb;
    if (m_Thumbs.Take(size_t(w), &thumb)) m_List.SetThumbnail(int(w), thumb);
    return 0;
  }
  if (message == kNodeRequest) return 0;
  return CBlackDlg::OnMessage(message, w, l);
}

void CVFBoxSelectDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_Choice.effectRadio == 0) m_Choice.effectName.clear();
  m_Thumbs.Stop();
  EndDialog(IDOK);
}

void CVFBoxSelectDlg::OnCancel() {
  m_Thumbs.Stop();
  EndDialog(IDCANCEL);
}

void CVFBoxSelectDlg::OnDestroy() {
  m_Thumbs.Stop();
  KillTimer(kPreviewTimer);
  CBlackDlg::OnDestroy();
}

// --- import, editing, details ------------------------------------------------------

void CVFBoxSelectDlg::OnImport() {
  UpdateData(true);
  FileDialog fd(true, "vevev", {}, FileDialog::kFileMustExist, "VEVEV Files|*.vevev||", this);
  fd.SetTitle("Import VEVEV files");
  if (fd.DoModal() != IDOK) return;
  const fs::path picked = fd.GetPathName();
  const std::string name = picked.filename().string();
  EffectFileHeader header;
  if (name.empty() || !ReadEffectFileHeader(picked, &header)) {
    MessageBox(this, "Import VEVEV files\nThe file is not a Vortrel effect file:\n" + picked.string(), {}, MB_OK);
    return;
  }
  m_Overlay.CreateUserFolders();
  const std::string target = m_Overlay.GetUserFilePath(name);
  if (FileExists(target)) {
    MessageBox(this, "File already exist.\nThe vevev file already exist in the user data folder. Aborting", {},
               MB_OK);
    return;
  }
  std::string error;
  if (!CopyFileTo(picked, target, false, &error)) {
    MessageBox(this, "Import VEVEV files\nThe file could not be copied:\n" + error, {}, MB_OK);
    return;
  }
  FillEffectList();
  const std::string path = m_Overlay.ResolvePath(name);
  if (!path.empty()) {
    m_Choice.lastEffectName = name;
    m_List.SetCurSel(m_List.FindPath(name));
    ShowStatus("Calculating");
    if (process.Acquire(kEngineWaitMs)) {
      const bool loaded = LoadEffect(path);
      ReadParamsFromEngine();
      FillParamPanel();
      SetMainLabel();
      process.Release();
      if (loaded) SetTimer(kPreviewTimer, 100);
    }
  }
  StartThumbnails();
}

void CVFBoxSelectDlg::OnEditInVortrel() {
  EffectChoice& c = m_Choice;
  std::string name;
  if (m_List.GetCurSel() >= 0) name = m_List.GetItem(m_List.GetCurSel()).path;
  else if (!c.lastEffectName.empty() && !m_Overlay.ResolvePath(c.lastEffectName).empty()) name = c.lastEffectName;
  int copied = 0;
  const std::string path = name.empty() ? std::string() : m_Overlay.EnsureUserCopy(name, &copied);
  if (path.empty() || !FileExists(path)) {
    MessageBox(this,
               "Select Effect\nNo effect was currently selected.\nPlease select any of the effects from the list of "
               "Vortrel effects.",
               {}, MB_OK);
    return;
  }
  uint8_t before[4] = {0, 0, 0, 0};
  bool hashed = false;
  if (copied) hashed = Crc32Hash().HashFile(path, before);
  // The file goes to the opener as one argument: no shell reads it.
  ShellOpen(path);
  CEditVortrelDlg edit(this);
  edit.m_strLine1 = "\"" + path + "\"";
  edit.m_strLine2 = "Current Search-Word: " + c.searchWord;
  if (edit.DoModal() != IDOK) return;
  if (copied && hashed) {
    uint8_t after[4];
    if (Crc32Hash().HashFile(path, after) && std::memcmp(before, after, 4) == 0 &&
        FileExists(m_Overlay.GetStockFilePath(name))) {
      DeleteFile(path);  // the edit was given up: the stock file shows through again
    }
  }
  FillEffectList();
  m_List.SetSearchText(c.searchWord);
  if (!c.effectName.empty()) {
    const std::string p = m_Overlay.ResolvePath(c.lastEffectName);
    if (!p.empty()) {
      m_List.SetCurSel(m_List.FindPath(c.lastEffectName));
      c.lastEffectName = c.effectName;
      ShowStatus("Calculating");
      if (process.Acquire(kEngineWaitMs)) {
        const bool loaded = LoadEffect(p);
        ReadParamsFromEngine();
        FillParamPanel();
        SetMainLabel();
        process.Release();
        if (loaded) SetTimer(kPreviewTimer, 100);
      }
    }
  }
  StartThumbnails();
}

void CVFBoxSelectDlg::OnEffectDetails() {
  if (m_Choice.effectName.empty()) return;
  CQuickBitmap graph;
  if (process.Acquire(kEngineWaitMs)) {
    if (EnsureEngine()) {
      int w = 0, h = 0;
      process.GetDrawSize(w, h);
      if (w > 0 && h > 0) {
        graph.Create(w, h);
        if (graph.IsValid() && !process.GetDrawFlow(graph.GetData(), w, h)) graph.Free();
      }
    }
    process.Release();
  }
  CVFBoxDetailDlg details(this);
  details.effectName = m_Choice.effectName;
  details.graphImage = graph.IsValid() ? &graph : nullptr;
  details.DoModal();
}

}  // namespace wyl
