#include "app/panel_full_screen.h"

#include <algorithm>
#include <cmath>

#include "app/main_frame_wnd.h"
#include "app/panel_presets.h"
#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "imaging/windows/quick_bitmap_draw.h"
#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"

namespace wyl {

using namespace fullscreen_id;

// --- the layout window ------------------------------------------------------------------

CTestMyWnd::CTestMyWnd() { SetNotifyMessage(kNotifyMessage); }

bool CTestMyWnd::IdleWithOutput() const { return m_pDoc && m_pDoc->IsIdle() && m_pDoc->Output().HasImage(); }

void CTestMyWnd::SelectPreset(const std::filesystem::path& templatePath) {
  if (m_presets.IsCreated() && !templatePath.empty()) m_presets.SelectByFileName(templatePath.filename().string());
}

void CTestMyWnd::SetRunning(bool running) {
  if (!m_presets.IsCreated()) return;
  m_presets.EnableWindow(!running);
  m_presets.Invalidate();
}

void CTestMyWnd::SetRunState(int state) {
  SetObjectFrame(kStart, state == 1);
  SetObjectFrame(kPause, state == 2);
  SetObjectVisible(kPausedMark, state == 2);
  UpdateBusyAnimation();
  Invalidate();
}

void CTestMyWnd::UpdateBusyAnimation() {
  const bool runs = m_pDoc && m_pDoc->IsPainting();
  if (runs && !m_bBusyTimer) {
    SetTimer(kBusyTimer, 200);
    m_bBusyTimer = true;
  } else if (!runs && m_bBusyTimer) {
    KillTimer(kBusyTimer);
    m_bBusyTimer = false;
  }
}

void CTestMyWnd::PlacePresetSelector() {
  Rect r;
  if (!GetObjectRect(r, kPresetArea)) return;
  if (!m_presets.IsCreated()) {
    m_presets.SetExpandHeight(0);
    m_presets.m_bListMode = true;
    m_presets.m_nRowHeight = 40;
    m_presets.m_bTwoLine = true;
    m_presets.CreateInRect(r, this);
    if (m_fnFillPresets) m_fnFillPresets(m_presets);
  } else {
    m_presets.MoveWindow(r, true);
  }
  m_presets.ShowWindow(CurrentLayer() && CurrentLayer()->m_nId == 0);
}

void CTestMyWnd::RequestClose() {
  KillTimer(kBusyTimer);
  m_bBusyTimer = false;
  SetTimer(kCloseTimer, 100);
}

void CTestMyWnd::OnLayerShown(int layer_id) {
  SetObjectDisabled(kSaveAs, !IdleWithOutput());
  // The presets page's heading sits on the shared layer; the other pages have their own.
  SetObjectVisible(kPresetsCaption, layer_id == 0);
  if (m_presets.IsCreated()) m_presets.ShowWindow(false);
  if (layer_id == 1 && m_pDoc) {
    const PainterSettings& s = m_pDoc->App();
    SetObjectValue(kMaxSize, std::clamp(s.m_nMaxZoom * 255 / 1000, 0, 255));
    SetObjectValue(kArtsy, std::clamp(static_cast<int>(s.m_nArtsy * 0.125 * 255), 0, 255));
    SetObjectValue(kWetDry, std::clamp(static_cast<int>(s.m_nWetDry * 0.125 * 255), 0, 255));
    SetObjectValue(kQuality, std::clamp(static_cast<int>((s.m_nQuality - 1) / 6.0 * 255), 0, 255));
  }
  Rect r;
  if (layer_id == 0 && m_presets.IsCreated() && GetObjectRect(r, kPresetArea)) m_presets.ShowWindow(true);
}

void CTestMyWnd::OnSize(int cx, int cy) {
  CGraphicObjectWnd::OnSize(cx, cy);
  Rect r;
  if (m_presets.IsCreated() && GetObjectRect(r, kPresetArea)) m_presets.MoveWindow(r, true);
}

void CTestMyWnd::OnTimer(int id) {
  if (id == kCloseTimer) {
    KillTimer(kCloseTimer);
    if (m_fnClose) m_fnClose();
    return;
  }
  if (id == kBusyTimer) {
    m_bBusyTick = true;
    InvalidateRect(Rect(0, 0, 100, 100));
  }
}

void CTestMyWnd::OnDrawLayer(Dc& dc, int) { DrawContent(dc); }

void CTestMyWnd::DrawContent(Dc& dc) {
  Rect area;
  if (!GetObjectRect(area, kPicture)) return;
  if (m_picture.IsValid()) {
    if (m_pDoc && m_pDoc->IsPainting() && m_pDoc->App().m_bPaused.load()) dc.FillSolidRect(area, RGB(255, 115, 115));
    const double pw = std::max(1, m_picture.GetWidth() - 2), ph = std::max(1, m_picture.GetHeight() - 2);
    int w = area.Width(), h = static_cast<int>(area.Width() * ph / pw);
    if (h > area.Height()) h = area.Height(), w = static_cast<int>(area.Height() * pw / ph);
    const int x = area.left + (area.Width() - w) / 2, y = area.top + (area.Height() - h) / 2;
    qbdraw::DrawScaled(m_picture, dc, x, y, w, h);
    m_rcDrawn = Rect(x, y, x + w, y + h);
    if (m_thumbnail.IsValid()) {
      const int tw = m_thumbnail.GetWidth(), th = m_thumbnail.GetHeight();
      qbdraw::Draw(m_thumbnail, dc, area.right - tw, area.bottom + 10);
      if (m_nProgress > 0) {
        const Rect bar(area.right - tw, area.bottom + th + 9, area.right, area.bottom + th + 17);
        dc.FillSolidRect(bar, RGB(132, 137, 150));
        dc.FrameRect(bar, RGB(16, 16, 16));
        const int fill = (tw - 2) * std::min(m_nProgress, 1000) / 1000;
        dc.FillSolidRect(Rect(bar.left + 1, bar.top + 1, bar.left + 1 + fill, bar.bottom - 1), RGB(86, 152, 233));
      }
    }
  }
  UpdateBusyAnimation();
  if (m_pDoc && m_pDoc->IsPainting()) {
    m_dPhase += 0.25;
    const Colorref c = m_bBusyTick ? RGB(255, 190, 200) : RGB(200, 200, 200);
    const double offsets[3] = {0, 0.6, 1.2};
    const int xs[3] = {30, 42, 54};
    for (int i = 0; i < 3; ++i) {
      const int half = static_cast<int>(5 + 25 * std::sin(m_dPhase + offsets[i]));
      if (half > 0) dc.FillSolidRect(Rect(xs[i] - 5, 55 - half, xs[i] + 5, 55 + half), c);
    }
  }
  m_bBusyTick = false;
}

// The place of a window point on the drawn picture, as fractions of it.
bool CTestMyWnd::PictureFraction(Point pt, double* fx, double* fy) const {
  if (m_rcDrawn.IsRectEmpty()) return false;
  *fx = double(pt.x - m_rcDrawn.left) / m_rcDrawn.Width();
  *fy = double(pt.y - m_rcDrawn.top) / m_rcDrawn.Height();
  return true;
}

// Retouch strokes on the picture while the retouch preview is on; the point
// under the finger is the document's cursor position while it lies on the picture.
void CTestMyWnd::Dab(Point pt, bool dragging) {
  if (!m_pDoc) return;
  CPanePreviews& p = m_pDoc->Panes();
  double fx = 0, fy = 0;
  if (!m_pDoc->IsIdle() || p.PaneMode() != 7 || !PictureFraction(pt, &fx, &fy)) return;
  const int dw = p.DisplayBitmap().GetWidth(), dh = p.DisplayBitmap().GetHeight();
  const int px = static_cast<int>(fx * dw), py = static_cast<int>(fy * dh);
  const bool inside = px > 0 && py > 0 && px < dw && py < dh;
  m_pDoc->PaintRun().SetMouseX(inside ? fx : 0.0);
  m_pDoc->PaintRun().SetMouseY(inside ? fy : 0.0);
  if (!inside || m_pDoc->Output().m_nWidth == 0) return;
  m_pDoc->ApplyRetouchDab(static_cast<int32_t>(double(px) / dw * m_pDoc->Output().m_nWidth),
                          static_cast<int32_t>(double(py) / dh * m_pDoc->Output().m_nHeight), dragging);
  m_pDoc->UpdateRetouchPreview(false);
  m_pDoc->PushPreviewToFullScreen(false);
  RedrawWindow();
}

// A finger held on the picture outside the retouch preview steers the
// painting there, as the mouse does on the view; off the picture it steers nothing.
void CTestMyWnd::SteerPainter(Point pt) {
  double fx = 0, fy = 0;
  const bool on = PictureFraction(pt, &fx, &fy) && fx > 0 && fx < 1 && fy > 0 && fy < 1;
  m_pDoc->PaintRun().SetMouseX(on ? fx : 0.0);
  m_pDoc->PaintRun().SetMouseY(on ? fy : 0.0);
}

void CTestMyWnd::OnLButtonDown(unsigned keys, Point pt) {
  m_bPressed = true;
  Dab(pt, false);
  CGraphicObjectWnd::OnLButtonDown(keys, pt);
}

void CTestMyWnd::OnMouseMove(unsigned keys, Point pt) {
  if (m_bPressed && m_pDoc) {
    if (m_pDoc->Panes().PaneMode() == 7)
      Dab(pt, true);
    else
      SteerPainter(pt);
  }
  CGraphicObjectWnd::OnMouseMove(keys, pt);
}

void CTestMyWnd::OnLButtonUp(unsigned keys, Point pt) {
  if (m_bPressed && m_pDoc && m_pDoc->Panes().PaneMode() == 7) {
    m_pDoc->UpdateRetouchPreview(true);
    Invalidate();
  }
  m_bPressed = false;
  if (m_pDoc) {
    m_pDoc->PaintRun().SetMouseX(0.0);
    m_pDoc->PaintRun().SetMouseY(0.0);
  }
  CGraphicObjectWnd::OnLButtonUp(keys, pt);
}

void CTestMyWnd::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender != &m_presets) return CGraphicObjectWnd::OnScroll(o, code, pos, sender);
  const int sel = m_presets.GetCurSel();
  if (sel < 0) return;
  const std::string name = m_presets.GetItemFileName(sel);
  if (m_presets.IsFolderItem(sel)) {
    // The folders of the preset overlay: the list follows the main frame's.
    if (m_fnEnterFolder) m_fnEnterFolder(name);
    if (m_fnFillPresets) m_fnFillPresets(m_presets);
  } else if (!name.empty()) {
    const int offset = m_presets.m_nOffset;
    if (m_fnChoosePreset) m_fnChoosePreset(name);
    SetObjectText(kAutoSize, "Automatic");
    m_presets.m_nOffset = offset;
    m_presets.EnsureSelVisible();
  }
  m_presets.Invalidate();
}

// --- the dialog ---------------------------------------------------------------------------

DialogTemplate CTestFullScreenDlg::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {400, 300};
  t.style = ws::kPopup;
  return t;
}

CTestFullScreenDlg::CTestFullScreenDlg(Window* parent) : CBlackDlg(Template(), parent) {}

void CTestFullScreenDlg::SetDocument(CWYLDoc* doc) {
  m_pDoc = doc;
  m_layout.SetDocument(doc);
}

bool CTestFullScreenDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_layout.Create(GetClientRect(), this);
  m_layout.ShowLayer(0);
  FitToMonitor();
  return true;
}

void CTestFullScreenDlg::FitToMonitor() {
  const Size s = Metrics::ScreenSize();
  MoveWindow(Rect(0, 0, s.cx, s.cy), true);
  m_layout.PlacePresetSelector();
}

void CTestFullScreenDlg::OnSize(int cx, int cy) {
  CBlackDlg::OnSize(cx, cy);
  if (m_layout.IsCreated()) m_layout.MoveWindow(Rect(0, 0, cx, cy), true);
}

bool CTestFullScreenDlg::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && m.vk == vk::kEscape) {
    m_layout.RequestClose();
    return true;
  }
  if (m.kind == InputMessage::Kind::KeyDown && m.vk == vk::kReturn) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

intptr_t CTestFullScreenDlg::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kNotifyMessage) {
    if (w == 3) OnObjectFinished(static_cast<int>(l));
    return 0;
  }
  return CBlackDlg::OnMessage(message, w, l);
}

bool CTestFullScreenDlg::IdleWithOutput() const { return m_pDoc && m_pDoc->IsIdle() && m_pDoc->Output().HasImage(); }

void CTestFullScreenDlg::Command(int id) {
  if (m_pCommandTarget) m_pCommandTarget->SendCommand(id);
}

void CTestFullScreenDlg::ShowAutoBrushSize() {
  m_layout.SetObjectText(kAutoSize, "Automatic");
  if (m_pDoc) m_layout.SetObjectValue(kMaxSize, m_pDoc->App().m_nMaxZoom * 255 / 1000);
}

void CTestFullScreenDlg::LeaveRetouchTool() {
  if (m_bToolMode && m_pDoc) m_pDoc->LeaveRetouchPreview();
  m_bToolMode = false;
}

void CTestFullScreenDlg::CommitRetouch() {
  if (m_pDoc && m_pDoc->IsIdle() && m_bToolMode && m_pDoc->Output().HasImage()) m_pDoc->ApplyRetouchToPainting();
}

void CTestFullScreenDlg::UpdateRetouchTools() {
  const int tools[5][2] = {{kCanvasTool, 5}, {kUnderpaintTool, 1}, {kSoftRevealTool, 2}, {kInputTool, 4}, {kRevertTool, 3}};
  const bool on = IdleWithOutput();
  for (const auto& t : tools) {
    m_layout.SetObjectValue(t[0], 0);
    m_layout.SetObjectDisabled(t[0], !on);
  }
  if (!m_bUnderpaint) m_layout.SetObjectDisabled(kUnderpaintTool, true);
  if (!m_bDryReveal) m_layout.SetObjectDisabled(kSoftRevealTool, true);
  if (!m_bCanvas) m_layout.SetObjectDisabled(kCanvasTool, true);
  if (on) {
    struct Source {
      int tool, object;
      const char* image;
      const char* missing;
    };
    static const Source kSources[] = {
        {5, kCanvasTool, "wyltempclr.tmp",
         "Canvas Image not found\nFor some reason the canvas image (just before underpaint) has not been found....\n"
         "You cannot use this brush unless you re-start the painting"},
        {1, kUnderpaintTool, "wyltemp_up.tmp",
         "Underpaint was not calculated\nThe Painting was stopped before the Underpaint step finished.\nYou cannot "
         "use this brush"},
        {2, kSoftRevealTool, "wyltemp_dr.tmp",
         "Dry Reveal was not calculated\nThe Painting was stopped before the Dry Reveal step finished.\nYou cannot "
         "use this brush unless you re-start the painting"},
        {4, kInputTool, "wyltemp_procinp.tmp",
         "Input Image not found\nFor some reason the input image has not been found....\nYou cannot use this brush "
         "unless you re-start the painting"},
    };
    CPanePreviews& p = m_pDoc->Panes();
    const int tool = p.RetouchTool();
    if (tool == 3) {
      p.RetouchSource().Copy(m_pDoc->Composer().UnprocessedOutput().HasImage()
                                    ? m_pDoc->Composer().UnprocessedOutput()
                                    : m_pDoc->Output());
      m_layout.SetObjectValue(kRevertTool, 1);
    }
    for (const Source& s : kSources) {
      if (s.tool != tool) continue;
      if (tool == 4 || tool == 5) m_pDoc->Composer().PrepareProcessedInput();
      CISImageEx source;
      if (source.LoadTempImage(s.image) != 1 || !source.HasImage() ||
          (source.m_nBits != 24 && source.ConvertToRGB() != 0)) {
        m_pDoc->Host().MessageBox(s.missing);
        break;
      }
      p.RetouchSource().TakeOver(source);
      m_layout.SetObjectValue(s.object, 1);
    }
  }
  m_layout.Invalidate();
}

void CTestFullScreenDlg::OnObjectFinished(int id) {
  m_layout.SetObjectDisabled(kSaveAs, !IdleWithOutput());
  if (id == kClose) {
    m_layout.RequestClose();
    return;
  }
  if (!m_pDoc) return;
  PainterSettings& s = m_pDoc->App();
  switch (id) {
    case kStart: case kPause: case kStop:
      Command(id == kStart ? 32840 : id == kPause ? 32860 : 32839);
      m_pDoc->SyncFullScreenRunState();
      break;
    case kPresetsPage: case kBrushPage:
      LeaveRetouchTool();
      m_layout.ShowLayer(id == kPresetsPage ? 0 : 1);
      break;
    case kRetouchPage:
      m_layout.ShowLayer(2);
      m_bToolMode = true;
      m_pDoc->EnterRetouchPreview();
      m_bUnderpaint = CISImageEx::TempImageExists("wyltemp_up.tmp") != 0;
      m_bDryReveal = CISImageEx::TempImageExists("wyltemp_dr.tmp") != 0;
      m_bCanvas = CISImageEx::TempImageExists("wyltempclr.tmp") != 0;
      UpdateRetouchTools();
      break;
    case kSavePage:
      LeaveRetouchTool();
      m_layout.ShowLayer(3);
      for (int o : {kSaveAs2, kSaveHalf, kSaveNoCanvas}) m_layout.SetObjectDisabled(o, !IdleWithOutput());
      break;
    case kAutoSize:
      s.m_bBrushSmartSize = 1;
      m_layout.SetObjectText(kAutoSize, "Automatic");
      break;
    case kCanvasTool: case kUnderpaintTool: case kSoftRevealTool: case kInputTool: case kRevertTool: {
      const int tool = id == kCanvasTool ? 5 : id == kUnderpaintTool ? 1 : id == kSoftRevealTool ? 2
                       : id == kInputTool ? 4 : 3;
      m_pDoc->Panes().SetRetouchTool(tool);
      UpdateRetouchTools();
      break;
    }
    case kResetRetouch:
      m_pDoc->ResetRetouch();
      m_pDoc->UpdateRetouchPreview(true);
      Invalidate();
      break;
    case kOpen:
      if (m_pCommandTarget) m_pCommandTarget->PostCommand(57601, 0, this);
      break;
    case kSaveAs: case kSaveAs2:
      if (IdleWithOutput()) m_pDoc->DoSave({}, false);
      break;
    case kApplyRetouch:
      CommitRetouch();
      LeaveRetouchTool();
      m_layout.ShowLayer(3);
      Invalidate();
      break;
    case kSaveHalf: Command(32947); break;
    case kSaveNoCanvas: Command(32880); break;
    case kMaxSize: {
      s.m_bBrushSmartSize = 0;
      m_layout.SetObjectText(kAutoSize, "Manual");
      const int old = s.m_nMaxZoom;
      const int now = m_layout.GetObjectValue(kMaxSize) * 950 / 255 + 50;
      s.m_nMaxZoom = now;
      if (old != 0) s.m_nMinZoom = std::clamp(static_cast<int>(int64_t{s.m_nMinZoom} * now / old), 50, now);
      break;
    }
    case kArtsy: s.m_nArtsy = static_cast<int>(m_layout.GetObjectValue(kArtsy) / 255.0 * 8); break;
    case kWetDry: s.m_nWetDry = static_cast<int>(m_layout.GetObjectValue(kWetDry) / 255.0 * 8); break;
    case kQuality: s.m_nQuality = 1 + m_layout.GetObjectValue(kQuality) * 6 / 255; break;
    default: break;
  }
  // The picture follows the retouch preview in and out, its tools and its reset.
  switch (id) {
    case kPresetsPage: case kBrushPage: case kRetouchPage: case kSavePage: case kResetRetouch: case kApplyRetouch:
    case kCanvasTool: case kUnderpaintTool: case kSoftRevealTool: case kInputTool: case kRevertTool:
      m_pDoc->PushPreviewToFullScreen(true);
      break;
    default: break;
  }
}

// --- the document's handle ----------------------------------------------------------------

FullScreenEditor::FullScreenEditor(Window* owner) : m_pOwner(owner), m_dlg(std::make_unique<CTestFullScreenDlg>(owner)) {}

FullScreenEditor::~FullScreenEditor() {
  if (m_dlg && m_dlg->IsCreated()) m_dlg->DestroyWindow();
}

bool FullScreenEditor::LoadLayout(const std::filesystem::path& file) {
  m_layoutFile = file.filename().string();
  CTestMyWnd probe;
  return probe.LoadLayout(m_layoutFile);
}

void FullScreenEditor::Create(CWYLDoc& doc) {
  m_dlg->SetDocument(&doc);
  m_dlg->m_pCommandTarget = m_pOwner;
  if (!m_dlg->CreateModeless(m_pOwner, false)) return;
  m_dlg->Layout().LoadLayout(m_layoutFile);
  m_dlg->Layout().ShowLayer(0);
  // The picture the view shows now, until the document pushes a newer one.
  if (doc.Panes().DisplayBitmap().IsValid()) m_dlg->Layout().m_picture.CopyFrom(doc.Panes().DisplayBitmap());
  m_dlg->FitToMonitor();
}

void FullScreenEditor::SetTemplatePath(const std::filesystem::path& path) { m_dlg->Layout().SelectPreset(path); }

void FullScreenEditor::SetControlsEnabled(bool enabled) { m_dlg->Layout().SetRunning(!enabled); }

void FullScreenEditor::SetBitmap(const CQuickBitmap& bitmap, bool invalidate) {
  m_dlg->Layout().m_picture.CopyFrom(bitmap);
  if (invalidate && m_dlg->IsCreated()) m_dlg->Layout().Invalidate();
}

void FullScreenEditor::SetRunState(int state) {
  if (m_dlg->IsCreated()) m_dlg->Layout().SetRunState(state);
}

void FullScreenEditor::Show() {
  if (m_dlg->IsCreated()) m_dlg->ShowWindow(true);
}

void FullScreenEditor::End(int) {
  m_dlg->Layout().SetDocument(nullptr);
  if (m_dlg->IsCreated()) m_dlg->DestroyWindow();
}

std::unique_ptr<IFullScreenEditor> MakeFrameFullScreenEditor(CMainFrame& frame) {
  auto editor = std::make_unique<FullScreenEditor>(&frame);
  CTestMyWnd& w = editor->Dialog().Layout();
  CMainFrame* f = &frame;
  w.m_fnClose = [f] { f->Document().CloseFullScreenEditor(IDOK); };
  w.m_fnFillPresets = [f](CMultipleSelector& list) {
    list.RemoveAll();
    auto* presets = dynamic_cast<CPanelPresets*>(f->Panes().GetContent(4010));
    if (!presets) return;
    CPresetBrowserSelector& from = presets->List();
    for (int i = 0; i < from.GetCount(); ++i)
      if (const CSelectorItem* it = from.Item(i))
        list.AddItem(it->thumbnail.HasImage() ? &it->thumbnail : nullptr, it->name, it->info, it->path, it->value);
    list.SelectByFileName(f->Document().App().m_sTemplatePath.filename().string());
    list.Invalidate();
  };
  w.m_fnEnterFolder = [f](const std::string& folder) {
    if (auto* presets = dynamic_cast<CPanelPresets*>(f->Panes().GetContent(4010))) {
      presets->Overlay().SetRelativeFolder(folder == ".." ? std::string() : folder, true);
      presets->ScanPresetFolder();
    }
  };
  w.m_fnChoosePreset = [f](const std::string& name) {
    auto* presets = dynamic_cast<CPanelPresets*>(f->Panes().GetContent(4010));
    if (!presets) return;
    std::string resolved = presets->Overlay().ResolvePath(name);
    if (resolved.empty()) return;
    std::string error;
    if (f->SelectTemplate(resolved, &error)) {
      f->Document().App().m_sPresetFileName = name;
      presets->SelectPresetByFileName(name);
    }
  };
  return editor;
}

}  // namespace wyl
