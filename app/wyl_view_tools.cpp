// The canvas view's in-canvas controls: the retouch and inpaint brushes with
// their outlines and the clone source, the live-adjustment strip with the
// reveal bar, the flashback bar and the video-capture badge.
#include <algorithm>
#include <cmath>

#include "app/wyl_view.h"
#include "document/wyl_doc.h"
#include "layers/layer_master.h"
#include "imaging/is_image_ex.h"
#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "platform/gui/resources.h"

namespace wyl {

namespace {
constexpr int kCloneTool = 6;                       // retouch pane
constexpr int kInpaintMask = 1, kInpaintClone = 2, kInpaintPatch = 4, kInpaintRevert = 5, kInpaintHeal = 6,
              kInpaintNone = 20;                    // inpaint pane
constexpr int kPauseCommand = 32860;

void Circle(Dc& dc, const Rect& r, Colorref pen, const Brush& fill, Rop rop = Rop::CopyPen) {
  const Rop old = dc.SetRop(rop);
  const Pen p = dc.SelectPen(Pen(PenStyle::Solid, 1, pen));
  const Brush b = dc.SelectBrush(fill);
  dc.Ellipse(r);
  dc.SelectBrush(b);
  dc.SelectPen(p);
  dc.SetRop(old);
}

void DrawPlateButton(Dc& dc, const Rect& r, Colorref fill, Colorref inner, const std::string& text, Colorref textColor) {
  dc.FillSolidRect(r, fill);
  Rect in = r;
  in.DeflateRect(1, 1);
  dc.Draw3dRect(in, inner, inner);
  dc.Draw3dRect(r, RGB(16, 16, 16), RGB(16, 16, 16));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(textColor);
  dc.DrawText(text, r, dt::kCenter | dt::kVCenter | dt::kSingleLine);
}
}  // namespace

// --- the retouch and inpaint brushes ----------------------------------------------------

bool CWYLView::PaneImagePoint(Point pt, Point& out) const {
  const int mode = m_pDoc->Panes().PaneMode();
  const CISImageEx& img = mode == 8 ? m_pDoc->Panes().InputWork() : m_pDoc->Output();
  return img.HasImage() && ViewToImage(pt, int(img.m_nWidth), int(img.m_nHeight), out);
}

bool CWYLView::PaneToolDown(unsigned keys, Point pt) {
  CPanePreviews& panes = m_pDoc->Panes();
  const int mode = panes.PaneMode();
  if (Running() || (mode != 7 && mode != 8)) return false;
  m_bDrag = true;
  m_nPaneDrag = mode;
  SetCapture();
  Point p;
  if (PaneImagePoint(pt, p)) {
    const bool alt = (keys & MK_ALT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    if (mode == 7) {
      if (alt && panes.RetouchTool() == kCloneTool)
        m_pDoc->SetCloneSource(p.x, p.y);
      else
        m_pDoc->ApplyRetouchDab(p.x, p.y, false);
      m_pDoc->UpdateRetouchPreview(true);
    } else {
      const int tool = panes.InpaintTool();
      if (tool == kInpaintClone && alt) {
        m_pDoc->SetCloneSource(p.x, p.y);
      } else if (tool == kInpaintPatch) {
        // The first click places the patch, the second applies it.
        if (m_nPatchStep == 0) {
          m_pDoc->SetCloneOffset(p.x, p.y);
          m_pDoc->PreviewInpaintPatch();
          m_nPatchStep = 1;
        } else {
          m_pDoc->ApplyInpaintPatch();
          m_nPatchStep = 0;
        }
      } else if (tool == kInpaintClone || tool == kInpaintMask || tool == kInpaintRevert || tool == kInpaintHeal) {
        m_pDoc->ApplyInpaintDab(p.x, p.y, false, ctrl);
      }
      m_pDoc->EnterInpaintMode(true);
    }
  }
  RedrawWindow();
  return true;
}

bool CWYLView::PaneToolMove(unsigned keys, Point pt) {
  CPanePreviews& panes = m_pDoc->Panes();
  const int mode = panes.PaneMode();
  if (Running() || (mode != 7 && mode != 8)) return false;
  Point p;
  const bool mapped = PaneImagePoint(pt, p);
  const bool ctrl = (keys & MK_CONTROL) != 0;
  if (m_bDrag && m_nPaneDrag == mode) {
    if (mapped && mode == 7) {
      m_pDoc->ApplyRetouchDab(p.x, p.y, true);
      m_pDoc->UpdateRetouchPreview(true);
    } else if (mapped) {
      const int tool = panes.InpaintTool();
      if (tool == kInpaintPatch && m_nPatchStep == 1) {
        m_pDoc->SetCloneOffset(p.x, p.y);
        m_pDoc->PreviewInpaintPatch();
      } else if (tool == kInpaintMask || tool == kInpaintClone || tool == kInpaintRevert || tool == kInpaintHeal) {
        m_pDoc->ApplyInpaintDab(p.x, p.y, true, ctrl);
      }
      m_pDoc->EnterInpaintMode(true);
    }
    RedrawWindow();
    return true;
  }
  // Not pressed: the clone source follows the brush; the patch previews.
  if (mapped) {
    const int tool = mode == 7 ? panes.RetouchTool() : panes.InpaintTool();
    if ((mode == 7 && tool == kCloneTool) || (mode == 8 && tool == kInpaintClone)) m_pDoc->HoverCloneTool(p.x, p.y, ctrl);
    if (mode == 8 && tool == kInpaintPatch && m_nPatchStep == 1) {
      m_pDoc->SetCloneOffset(p.x, p.y);
      m_pDoc->PreviewInpaintPatch();
      m_pDoc->EnterInpaintMode(true);
    }
  }
  RedrawWindow();
  return true;
}

bool CWYLView::PaneToolUp() {
  if (!m_nPaneDrag) return false;
  const int mode = m_nPaneDrag;
  m_nPaneDrag = 0;
  if (!Running()) {
    if (mode == 7) {
      m_pDoc->UpdateRetouchPreview(true);
    } else {
      m_pDoc->EnterInpaintMode(true);
      if (m_pDoc->Panes().InpaintTool() == kInpaintClone) m_pDoc->CommitInpaintClone();
    }
  }
  Invalidate();
  return true;
}

bool CWYLView::PaneToolRightDown(unsigned, Point pt) {
  CPanePreviews& panes = m_pDoc->Panes();
  const int mode = panes.PaneMode();
  if (Running() || (mode != 7 && mode != 8)) return false;
  const int tool = mode == 7 ? panes.RetouchTool() : panes.InpaintTool();
  Point p;
  if (((mode == 7 && tool == kCloneTool) || (mode == 8 && tool == kInpaintClone)) && PaneImagePoint(pt, p)) {
    m_pDoc->SetCloneSource(p.x, p.y);
    RedrawWindow();
  }
  return true;
}

// --- the Outline pane's mask brush -------------------------------------------------------

bool CWYLView::OutlineMaskPainting() const {
  return m_pDoc && !Running() && m_pDoc->Panes().PaneMode() == 5 && m_pDoc->PaintRun().OutlineMaskTool() != 0;
}

bool CWYLView::MaskToolDown(bool right, Point pt) {
  if (!OutlineMaskPainting()) return false;
  CPanePreviews& panes = m_pDoc->Panes();
  const CQuickBitmap& b = panes.DisplayBitmap();
  if (!b.IsValid()) return false;  // without a picture the press goes on as usual
  const int w = b.Width(), h = b.Height();
  Point p;
  // Only strictly inside the picture; elsewhere the press does nothing.
  if (ViewToImage(pt, w, h, p) && p.x > 0 && p.y > 0 && p.x < w && p.y < h && m_rcImage.PtInRect(pt)) {
    m_pDoc->PaintRun().SetClickPainting(1);
    m_bDrag = true;
    m_nPaneDrag = 5;
    SetCapture();
    panes.ClearOutlineMaskOverlay();
    panes.PaintSoftMaskDab(double(p.x) / w, double(p.y) / h, right);
    RedrawWindow();
  }
  return true;
}

bool CWYLView::MaskToolMove(Point pt) {
  if (!m_bDrag || m_nPaneDrag != 5) return false;
  CPanePreviews& panes = m_pDoc->Panes();
  const CQuickBitmap& b = panes.DisplayBitmap();
  if (!OutlineMaskPainting() || !b.IsValid() || !m_pDoc->PaintRun().ClickPainting()) return true;
  const int w = b.Width(), h = b.Height();
  Point p;
  if (ViewToImage(pt, w, h, p) && p.x >= 1 && p.y >= 1 && p.x < w && p.y < h && m_rcImage.PtInRect(pt)) {
    panes.PaintSoftMaskDab(double(p.x) / w, double(p.y) / h, m_bRightButton);
    RedrawWindow();
  }
  return true;
}

bool CWYLView::MaskToolUp(bool right) {
  if (m_nPaneDrag != 5) return false;
  m_nPaneDrag = 0;
  const bool pressed = m_pDoc->PaintRun().TakeClickPainting();
  if (pressed && OutlineMaskPainting() && m_pDoc->Panes().DisplayBitmap().IsValid())
    m_pDoc->Panes().CommitOutlineMaskStroke(right);
  Invalidate();
  return true;
}

// --- the chosen layer's placement frame ----------------------------------------------------

CLayerMaster& CWYLView::LayerStack() const { return m_pDoc->Composer().Layers(); }

void CWYLView::DrawLayerHandles(Dc& dc) {
  m_rcLayerFrame = Rect();
  if (Running() || m_pDoc->Panes().PaneMode() != 3 || m_rcImage.IsRectEmpty()) return;
  // The rectangle is in fractions of the picture as drawn.
  const Rect at = m_rcImage;
  CLayerMaster& stack = LayerStack();
  if (!stack.DrawRegionHandles(at.left, at.top, at.Width(), at.Height())) return;
  const auto& h = stack.m_Handles;
  m_rcLayerFrame = Rect(h[0][0], h[0][1], h[2][0], h[2][1]);
  dc.Draw3dRect(m_rcLayerFrame, RGB(200, 0, 0), RGB(200, 0, 0));
  for (const auto& p : h) dc.FillSolidRect(Rect(p[0] - 4, p[1] - 4, p[0] + 4, p[1] + 4), RGB(255, 0, 0));
}

bool CWYLView::LayerStackDown(Point pt) {
  if (Running() || m_pDoc->Panes().PaneMode() != 3) return false;
  if (!LayerStack().RegionMouseDown(pt.x, pt.y)) return false;
  m_bDrag = true;
  m_nPaneDrag = 3;
  SetCapture();
  RedrawWindow();
  return true;
}

bool CWYLView::LayerStackMove(Point pt) {
  if (Running() || m_pDoc->Panes().PaneMode() != 3) return false;
  CLayerMaster& stack = LayerStack();
  const bool used = stack.RegionMouseMove(pt.x, pt.y) != 0;
  if (!m_bDrag || m_nPaneDrag != 3) return false;  // a hover only: the cursor follows the handle under it
  // Moving the whole rectangle shows the result at once while the stack is small.
  const int hover = stack.GetRegionCursor();
  if (used && (hover == 0 || hover == 5) && stack.GetLayerCount() < 6) m_pDoc->UpdateLayersPreview(false);
  RedrawWindow();
  return true;
}

bool CWYLView::LayerStackUp() {
  if (m_nPaneDrag != 3) return false;
  m_nPaneDrag = 0;
  if (LayerStack().RegionMouseUp() && !Running()) m_pDoc->UpdateLayersPreview(false);
  RedrawWindow();
  return true;
}

void CWYLView::DrawBrushOutlines(Dc& dc) {
  m_rcBrush = m_rcCloneMarker = Rect();
  CPanePreviews& panes = m_pDoc->Panes();
  const int mode = panes.PaneMode();
  if ((mode != 7 && mode != 8) || Running() || m_rcImage.IsRectEmpty()) return;
  const CISImageEx& img = mode == 8 ? panes.InputWork() : m_pDoc->Output();
  const int imgW = int(img.m_nWidth), imgH = int(img.m_nHeight);
  if (imgW <= 0 || imgH <= 0) return;
  const int tool = mode == 7 ? panes.RetouchTool() : panes.InpaintTool();
  const bool cloneTool = (mode == 7 && tool == kCloneTool) || (mode == 8 && tool == kInpaintClone);
  const bool patchTool = mode == 8 && tool == kInpaintPatch;
  const bool alt = (m_nLastKeys & MK_ALT) != 0;
  const bool sourceSet = panes.CloneAnchor()[0] != -1 || panes.CloneAnchor()[1] != -1;
  const bool offsetUnset = panes.CloneOffset()[0] == 0 && panes.CloneOffset()[1] == 0;
  const int size = panes.Brush().GetSize();
  const double scale = double(m_rcImage.Width()) / imgW;
  // The clone source: a red circle of the brush's size where it lies.
  Point marker;
  bool markerShown = false;
  if ((cloneTool || patchTool) && sourceSet && !(alt && !offsetUnset && cloneTool)) {
    marker = Point(m_rcImage.left + int(std::lround(panes.CloneAnchor()[0] * scale)),
                   m_rcImage.top + int(std::lround(double(panes.CloneAnchor()[1]) * m_rcImage.Height() / imgH)));
    m_rcCloneMarker = BrushOutlineRect(marker, size, m_rcImage.Width(), imgW);
    Circle(dc, m_rcCloneMarker, RGB(255, 0, 0), Brush::Null());
    if (patchTool && panes.InpaintMaskUsed() == 0) {
      Rect outer = m_rcCloneMarker;
      outer.InflateRect(8, 8);
      Circle(dc, outer, RGB(255, 0, 0), Brush::Null());
    }
    markerShown = true;
  }
  if (panes.BrushPreview()) {
    // A brush slider is moving: the brush's size in the middle of the view.
    const Rect c = GetClientRect();
    m_rcBrush = BrushOutlineRect(Point((c.left + c.right) / 2, (c.top + c.bottom) / 2), size, m_rcImage.Width(), imgW);
    Circle(dc, m_rcBrush, RGB(255, 255, 255), Brush::Null());
    Rect inner = m_rcBrush;
    inner.DeflateRect(1, 1);
    Circle(dc, inner, RGB(0, 0, 0), Brush::Null());
    return;
  }
  if (mode == 8 && tool == kInpaintNone) return;
  if (m_bDrag && !patchTool) return;  // while a stroke goes the dabs show themselves
  const Rect r = BrushOutlineRect(m_ptLast, size, m_rcImage.Width(), imgW);
  Rect overlap;
  if (r.IsRectEmpty() || !overlap.IntersectRect(r, m_rcImage)) return;
  m_rcBrush = r;
  Circle(dc, r, RGB(0, 0, 0), Brush::Null(), Rop::NotXorPen);
  const bool link = markerShown && ((cloneTool && !alt) || (patchTool && (alt || panes.InpaintMaskUsed() != 0)));
  Point a, b;
  if (link && CloneLink(marker, m_rcCloneMarker.Width() / 2, m_ptLast, r.Width() / 2, a, b)) {
    const Rop old = dc.SetRop(Rop::NotXorPen);
    const Pen p = dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(0, 0, 0)));
    dc.Line(a, b);
    dc.SelectPen(p);
    dc.SetRop(old);
  }
  if (cloneTool && (alt || !sourceSet)) {
    const Rect band(r.left - 60, r.bottom, r.right + 60, r.bottom + 20);
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText("Set Source", band, dt::kCenter | dt::kVCenter | dt::kSingleLine);
  }
}

// --- the live-adjustment strip and the reveal bar ----------------------------------------

bool CWYLView::LiveOverlayShown() const {
  return Running() && m_pDoc->PaintRun().RevealTuning() != 0;
}

void CWYLView::DrawLiveOverlay(Dc& dc, const Rect& rc) {
  CPaintingRun& run = m_pDoc->PaintRun();
  const RevealValues now{run.RevealHardLight(), run.RevealDarken(), run.RevealLighten(),
                         run.RevealOpacity()};
  if (!m_bLiveSeen) {
    // The overlay comes up: both sets start from the run's values, and the
    // run's own reveal value is the marker.
    m_revealSets.Begin(now, run.RevealPortraitSet());
    m_nRevealMarker = now.reveal;
    m_bLiveSeen = true;
  }
  // The reveal bar.
  m_rcRevealBar = Rect(rc.left + 20, rc.bottom - 60, rc.right - 20, rc.bottom - 30);
  dc.FillSolidRect(m_rcRevealBar, RGB(60, 60, 60));
  Rect inner = m_rcRevealBar;
  inner.DeflateRect(1, 1);
  dc.FillSolidRect(inner, RGB(45, 45, 48));
  const RevealCells cells = RevealCellsOf(m_rcRevealBar, now.reveal, m_nRevealMarker);
  if (cells.count > 1)
    for (int i = 0; i < cells.count; ++i) {
      Rect c(m_rcRevealBar.left + cells.first + i * 12, m_rcRevealBar.top + 2,
             m_rcRevealBar.left + cells.first + (i + 1) * 12, m_rcRevealBar.bottom - 2);
      c.DeflateRect(1, 1);
      dc.FillSolidRect(c, RGB(99, 105, 124));
      c.DeflateRect(1, 1);
      const bool beyond = i > cells.value;
      Colorref fill = beyond ? RGB(45, 45, 48) : RGB(86, 152, 233);
      if (i == cells.marker) fill = beyond ? RGB(172, 130, 134) : RGB(192, 128, 128);
      dc.FillSolidRect(c, fill);
    }
  // The strip: the run's strengths and the engine strength of the set shown;
  // the engine's row shows only when the reveal mixes an engine result
  // (mode 2), else the strip moves down into its place.
  const bool engineRow = run.RevealEngineMode() == 2;
  m_strip.SetValue(0, now.overlay);
  m_strip.SetValue(1, now.dark);
  m_strip.SetValue(2, now.light);
  m_strip.SetValue(3, std::clamp(run.RevealEngineStrength(m_revealSets.active), 0, 255));
  m_strip.SetValue(4, m_revealSets.active);
  m_strip.HideRow(3, !engineRow);
  // A painting type 7 run has no strokes to weigh: its three strengths rest.
  const bool strengths = run.PaintType() != 7;
  for (int row = 0; row < 3; ++row) m_strip.EnableRow(row, strengths);
  const int y = rc.bottom - 210 + (engineRow ? 0 : 30);
  m_strip.Draw(&m_rcStrip, dc, rc.left + 20, y, 160, m_strip.ComputeHeight());
  // Shift shows the button that ends the dry reveal at once.
  if (m_bShiftHeld || Application::IsKeyDown(vk::kShift)) {
    m_rcDebugButton = Rect(m_rcStrip.left, m_rcStrip.top - 25, m_rcStrip.right, m_rcStrip.top - 5);
    DrawPlateButton(dc, m_rcDebugButton, m_bDrag ? RGB(85, 130, 177) : RGB(105, 150, 197), RGB(106, 165, 236),
                    "Skip Dry Reveal (Debug)", RGB(0, 0, 0));
    m_nDebugButtonShown = 2;
  }
}

void CWYLView::NoteShift(bool held) {
  if (held == m_bShiftHeld) return;
  m_bShiftHeld = held;
  if (m_pDoc && LiveOverlayShown()) Invalidate();
}

// --- the flashback bar -------------------------------------------------------------------

void CWYLView::NoteFlashbackWritten(int index) {
  int seen = m_nFlashbackCount.load();
  while (index + 1 > seen && !m_nFlashbackCount.compare_exchange_weak(seen, index + 1)) {
  }
}

void CWYLView::NoteFlashbackRestored() {
  if (m_pDoc) m_nRestoredStrokes = m_pDoc->PaintRun().StrokesLaid();
}

void CWYLView::DrawFlashbackBar(Dc& dc, const Rect& rc) {
  const CFlashbackStates& fb = m_pDoc->Flashback();
  const FlashbackBar bar = FlashbackBar::Make(rc, fb.FlashbackMax(), fb.FlashbackInterval());
  m_rcFlashBar = bar.bar;
  if (bar.bar.Width() < 20 || bar.cellWidth <= 0) return;
  const bool prePass = m_pDoc->PaintRun().PaintState() == 5;
  dc.FillSolidRect(bar.bar, RGB(60, 60, 60));
  Rect inner = bar.bar;
  inner.DeflateRect(1, 1);
  if (prePass) {
    dc.FillSolidRect(inner, RGB(107, 117, 132));
  } else {
    // The tick strip, made again only when the width changes.
    const int w = inner.Width(), h = inner.Height();
    if (w != m_nFlashTicksW || h != m_nFlashTicksH) {
      m_nFlashTicksW = w, m_nFlashTicksH = h;
      m_flashTicks.assign(size_t(w) * size_t(h) * 4, 0);
      const auto put = [&](int x, int y, Colorref c) {
        if (x < 0 || x >= w || y < 0 || y >= h) return;
        uint8_t* p = m_flashTicks.data() + (size_t(y) * w + x) * 4;
        p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c), p[3] = 255;
      };
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put(x, y, RGB(45, 45, 48));
      const int W = bar.cellWidth;
      for (int i = 0; i < bar.cells; ++i) {
        const int x = bar.bar.Width() / bar.cells * i;
        for (int y = h - 7; y < h; ++y) put(x, y, RGB(64, 64, 64));
        if (W / 5 > 2)
          for (int k = 1; k < 5; ++k)
            for (int y = h - 3; y < h; ++y) put(x + k * W / 5, y, RGB(64, 64, 64));
      }
    }
    dc.DrawTopDownRows(m_flashTicks.data(), w, h, w * 4, inner, Rect(0, 0, w, h), StretchMode::Nearest);
  }
  const int recorded = m_nFlashbackCount.load();
  const int drawn = bar.DrawnCells(recorded);
  const int64_t restored = m_nRestoredStrokes.load();
  for (int i = 1; i <= drawn; ++i) {
    const Rect cell = bar.CellRect(i);
    const bool holds = restored >= 0 && bar.Holds(i, restored);
    const bool hovered = i == m_nFlashHover + 1 && !prePass;
    Rect fill = cell;
    fill.DeflateRect(0, 1);
    if (holds) dc.FillSolidRect(fill, RGB(113, 160, 127));
    if (hovered) {
      dc.FillSolidRect(fill, holds ? RGB(92, 178, 103) : RGB(156, 138, 140));
      CISImageEx thumb;
      if (m_pDoc->GetFlashbackThumbnail(i - 1, thumb) && thumb.HasImage() &&
          (thumb.m_nBits == 24 || thumb.m_nBits == 32)) {
        const int tw = int(thumb.m_nWidth), th = int(thumb.m_nHeight), n = int(thumb.m_nBits / 8);
        std::vector<uint8_t> px(size_t(tw) * th * 4, 255);
        for (int y = 0; y < th; ++y) {
          const uint8_t* s = thumb.GetPixels() + size_t(y) * thumb.GetRowBytes();
          uint8_t* d = px.data() + size_t(y) * tw * 4;
          for (int x = 0; x < tw; ++x) d[4 * x] = s[n * x + 2], d[4 * x + 1] = s[n * x + 1], d[4 * x + 2] = s[n * x];
        }
        const int cx = (cell.left + cell.right) / 2;
        const Rect at(cx - tw / 2, bar.bar.top - 5 - th, cx - tw / 2 + tw, bar.bar.top - 5);
        dc.DrawTopDownRows(px.data(), tw, th, tw * 4, at, Rect(0, 0, tw, th), StretchMode::Nearest);
        Rect frame = at;
        frame.InflateRect(1, 1);
        dc.Draw3dRect(frame, RGB(64, 64, 64), RGB(64, 64, 64));
        const int64_t label = i == bar.cells ? m_pDoc->PaintRun().StrokesLaid()
                                             : int64_t(bar.strokesPerCell) * i;
        const Rect band(at.left - 40, at.top - 15, at.right + 40, at.top);
        dc.SetBkMode(BkMode::Transparent);
        dc.SetTextColor(RGB(128, 128, 128));
        dc.DrawText(std::to_string(label), band, dt::kCenter | dt::kSingleLine);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(std::to_string(label), Rect(band.left - 1, band.top - 1, band.right - 1, band.bottom - 1),
                    dt::kCenter | dt::kSingleLine);
      }
    }
    dc.FillSolidRect(Rect(cell.right - 1, cell.top, cell.right, cell.bottom), RGB(103, 113, 126));
    const int mx = (cell.left + cell.right) / 2, my = (cell.top + cell.bottom) / 2;
    const Rect dot(mx - 2, my - 2, mx + 2, my + 2);
    const Colorref dotFill = hovered ? RGB(192, 128, 128) : i == bar.cells ? RGB(255, 152, 233) : RGB(86, 152, 233);
    if (!prePass) dc.FillSolidRect(dot, dotFill);
    dc.Draw3dRect(dot, RGB(103, 113, 126), RGB(103, 113, 126));
  }
  // Where the painting is now.
  const int64_t strokes = m_pDoc->PaintRun().StrokesLaid();
  const int position = int(std::min<int64_t>(strokes / bar.strokesPerCell, bar.cells - 1));
  const int x = bar.PositionX(position, strokes, 0);
  dc.FillSolidRect(Rect(x, bar.bar.top - 4, x + 1, bar.bar.bottom), RGB(192, 0, 0));
}

// --- the capture badge -------------------------------------------------------------------

void CWYLView::DrawCaptureBadge(Dc& dc, const Rect& rc) {
  m_rcCaptureBadge = m_rcCaptureButton = Rect();
  if (!Running() || !m_bCapturing || m_sCaptureText.empty()) return;
  const bool paused = m_pDoc->PaintRun().CaptureFrameLabel() != 0;
  const CaptureLook look = CaptureLookOf(paused, m_bCaptureBlink, m_bDrag);
  const Size text = dc.GetTextExtent(m_sCaptureText);
  Rect badge = ::wyl::CaptureBadgeRect(rc, text, m_nViewMode == 1, m_rcImage);
  // The button above the badge stays inside the client.
  const int buttonH = text.cy + 4;
  if (badge.top - 5 - buttonH < rc.top) badge.OffsetRect(0, rc.top + 5 + buttonH - badge.top);
  m_rcCaptureBadge = badge;
  dc.FillSolidRect(badge, look.fill);
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(look.text);
  dc.DrawText(m_sCaptureText, badge, dt::kCenter | dt::kVCenter | dt::kSingleLine);
  m_rcCaptureButton = ::wyl::CaptureButtonRect(badge, buttonH);
  DrawPlateButton(dc, m_rcCaptureButton, look.buttonFill, look.buttonFrame, look.button, RGB(0, 0, 0));
}

// --- the cursor ------------------------------------------------------------------------

void CWYLView::UpdateViewCursor() {
  if (!m_pDoc) return;
  ViewCursorState st;
  st.favoritesOpen = m_overlayTarget && m_overlayTarget() != nullptr;  // a window lies over the view
  st.paneMode = m_pDoc->Panes().PaneMode();
  st.retouchTool = m_pDoc->Panes().RetouchTool();
  st.inpaintTool = m_pDoc->Panes().InpaintTool();
  st.outlineMask = OutlineMaskPainting();
  st.layerHover = st.paneMode == 3 && !Running() ? LayerStack().GetRegionCursor() : 0;
  st.rightPressed = m_bRightButton;
  st.painting = Running();
  st.paused = m_pDoc->App().m_bPaused.load() != 0;
  st.view100 = m_pDoc->Is100PercentView() != 0;
  st.dragging = m_bDrag;
  st.overFlashback = !m_rcFlashBar.IsRectEmpty() && m_rcFlashBar.PtInRect(m_ptLast);
  const int id = ViewCursorFor(st);
  if (id < 0 || id == m_nCursorId) return;
  m_nCursorId = id;
  // The program's cursor pictures when it has them, else a stock shape of the same meaning.
  Cursor c = id ? Resources::LoadCursor(id) : Cursor();
  if (id && c.IsStock(Cursor::Stock::Arrow)) {
    switch (id) {
      case 21809: c = Cursor::Stock::SizeAll; break;  // pan
      case 21819: c = Cursor::Stock::Hand; break;     // steer the painter
      case 21820: c = Cursor::Stock::SizeNWSE; break; // place the patch
      case 193: c = Cursor::Stock::UpArrow; break;    // reveal brush
      // The layer frame's handles: the two diagonals, top and bottom, the sides, inside.
      case 444: c = Cursor::Stock::SizeNWSE; break;
      case 443: c = Cursor::Stock::SizeNESW; break;
      case 439: c = Cursor::Stock::SizeNS; break;
      case 440: c = Cursor::Stock::SizeWE; break;
      case 442: c = Cursor::Stock::SizeAll; break;
      default: c = Cursor::Stock::Cross; break;       // 275: paint
    }
  }
  SetCursor(c);
}

// --- presses on the controls -------------------------------------------------------------

bool CWYLView::OverlayDown(Point pt) {
  CPaintingRun& run = m_pDoc->PaintRun();
  // The capture button holds the frames (and lets them go again).
  if (Running() && m_bCapturing && m_rcCaptureButton.PtInRect(pt)) {
    run.SetCaptureFrameLabel(run.CaptureFrameLabel() ? 0 : 1);
    m_bDrag = true;
    RedrawWindow();
    return true;
  }
  if (LiveOverlayShown()) {
    if (m_rcStrip.PtInRect(pt)) {
      const int before = m_strip.GetValue(4);
      m_strip.OnLButtonDown(pt);
      if (m_strip.GetValue(4) != before) {
        // The other control set: its values come back.
        const RevealValues now{run.RevealHardLight(), run.RevealDarken(), run.RevealLighten(),
                               run.RevealOpacity()};
        const RevealValues next = m_revealSets.Flip(now);
        run.SetRevealHardLight(next.overlay);
        run.SetRevealDarken(next.dark);
        run.SetRevealLighten(next.light);
        run.SetRevealOpacity(next.reveal);
        run.SetRevealPortraitSet(m_revealSets.active);
        run.SetRevealTuningChanged(1);
        RedrawWindow();
      } else {
        m_nLiveDrag = 1;
        m_bDrag = true;
        SetCapture();
      }
      return true;
    }
    if (m_rcRevealBar.Width() > 0 && m_rcRevealBar.PtInRect(pt)) {
      run.SetRevealOpacity(RevealValueAt(m_rcRevealBar, pt.x));
      run.SetRevealTuningChanged(1);
      m_nLiveDrag = 2;
      m_bDrag = true;
      SetCapture();
      RedrawWindow();
      return true;
    }
  } else if (Running() && m_pDoc->Flashback().IsFlashbackOn() && run.PaintState() != 5) {
    const FlashbackBar bar = FlashbackBar::Make(GetClientRect(), m_pDoc->Flashback().FlashbackMax(),
                                                m_pDoc->Flashback().FlashbackInterval());
    const int cell = bar.CellAt(pt);
    if (cell >= 0) {
      // A snapshot taken: the paused painting goes on from there.
      if (cell < m_nFlashbackCount.load() + 1) {
        m_pDoc->Flashback().RequestFlashbackRestore(cell);
        if (m_pDoc->App().m_bPaused.load()) m_pDoc->OnCommand(kPauseCommand).Ignore();
      }
      return true;
    }
  }
  return false;
}

bool CWYLView::OverlayMove(Point pt) {
  CPaintingRun& run = m_pDoc->PaintRun();
  if (m_nLiveDrag == 1) {
    if (m_strip.OnMouseMove(pt)) {
      run.SetRevealHardLight(m_strip.GetValue(0));
      run.SetRevealDarken(m_strip.GetValue(1));
      run.SetRevealLighten(m_strip.GetValue(2));
      TakeEngineRow();
      m_bLiveChanged = true;
      RedrawWindow();
    }
    return true;
  }
  if (m_nLiveDrag == 2) {
    run.SetRevealOpacity(RevealValueAt(m_rcRevealBar, pt.x));
    run.SetRevealTuningChanged(1);
    RedrawWindow();
    return true;
  }
  // The flashback cell under the pointer.
  if (Running() && m_pDoc->Flashback().IsFlashbackOn() && !LiveOverlayShown()) {
    const FlashbackBar bar = FlashbackBar::Make(GetClientRect(), m_pDoc->Flashback().FlashbackMax(),
                                                m_pDoc->Flashback().FlashbackInterval());
    const int hover = bar.CellAt(pt);
    if (hover != m_nFlashHover) {
      m_nFlashHover = hover;
      if (m_pDoc->App().m_bPaused.load()) RedrawWindow();
    }
  } else {
    m_nFlashHover = -1;
  }
  return false;
}

void CWYLView::TakeEngineRow() {
  // Only a shown row writes: a hidden one keeps the set's strength as it was
  // (the portrait set's may lie below the row's range).
  CPaintingRun& run = m_pDoc->PaintRun();
  if (run.RevealEngineMode() != 2) return;
  const int set = m_revealSets.active;
  const int value = m_strip.GetValue(3);
  if (value != std::clamp(run.RevealEngineStrength(set), 0, 255)) run.SetRevealEngineStrength(set, value);
}

bool CWYLView::OverlayUp() {
  if (!m_nLiveDrag) return false;
  CPaintingRun& run = m_pDoc->PaintRun();
  if (m_nLiveDrag == 1) {
    m_strip.OnLButtonUp();
    if (m_bLiveChanged) {
      run.SetRevealHardLight(m_strip.GetValue(0));
      run.SetRevealDarken(m_strip.GetValue(1));
      run.SetRevealLighten(m_strip.GetValue(2));
      TakeEngineRow();
      run.SetRevealTuningChanged(1);
    }
  }
  m_bLiveChanged = false;
  m_nLiveDrag = 0;
  run.SetMouseX(0);
  run.SetMouseY(0);
  Invalidate();
  return true;
}

}  // namespace wyl
