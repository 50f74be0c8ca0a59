#include "app/wyl_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/matrix_text.h"
#include "ui/dot_matrix_text.h"
#include "imaging/is_image_ex.h"
#include "platform/core/known_folders.h"
#include "platform/gui/application.h"
#include "app/ui_text.h"
#include "document/wyl_doc.h"
#include "effects_bridge/vf_box_process.h"
#include "painting/relief_light.h"
#include "help/windows/help_commands.h"
#include "platform/core/profile.h"
#include "platform/core/process.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"

namespace wyl {

namespace {
constexpr Colorref kIdleBack = RGB(30, 30, 30);
constexpr Colorref kPaintBack = RGB(53, 65, 83);
constexpr Colorref kPausedBack = RGB(80, 55, 64);
constexpr int kBarSize = 13;  // the view's scroll bars
constexpr Colorref kBoxBlue = RGB(82, 108, 181);

// The painting-state picture of a state code ("" keeps the current one).
std::string StatusPictureFor(int code, bool paintingPaused) {
  if (code == 1) return "atopausedr.jpg";
  if (paintingPaused) return "pausedrclick.jpg";
  static const char* const kNames[] = {"",           "",           "paintfinished.jpg", "paintstopped.jpg",
                                       "pausedrclick.jpg", "preparation.jpg", "underpaint.jpg", "dryreveal.jpg",
                                       "detail.jpg", "stop.jpg",   "postprocess.jpg",   "vortrel.jpg",
                                       "detailns.jpg"};
  return code >= 2 && code <= 12 ? kNames[code] : std::string();
}
}  // namespace

// Refreshes the view's cursor when a mouse handler returns, however it returns.
struct CWYLView::CursorRefresh {
  explicit CursorRefresh(CWYLView& v) : view(v) {}
  ~CursorRefresh() { view.UpdateViewCursor(); }
  CWYLView& view;
};

CWYLView::CWYLView() : m_bGuideMin(Profile::App().GetProfileInt("Settings", "GuideMinimize", 0) != 0) {
  // The live-adjustment strip: three strengths, the engine's, the control set.
  m_strip.SetRowCount(5);
  m_strip.SetRow(0, "Overlay", 128, 0, 255, 0);
  m_strip.SetRow(1, "Dark Strokes Strength", 128, 0, 255, 0);
  m_strip.SetRow(2, "Light Strokes Strength", 128, 0, 255, 0);
  m_strip.SetRow(3, "Vortrel Strength", 128, 0, 255, 0);
  m_strip.SetRow(4, "Control Set|Normal|Portrait", 0, 1, 0, 1);
}

CWYLView::~CWYLView() { Profile::App().WriteProfileInt("Settings", "GuideMinimize", m_bGuideMin ? 1 : 0); }

bool CWYLView::Running() const {
  return m_pDoc && (m_pDoc->IsPainting() || m_pDoc->App().m_bIdle.load() == 0);
}

void CWYLView::SetViewMode(int mode) {
  m_nViewMode = std::clamp(mode, 0, 3);
  ResetScrollRange();
  Invalidate();
}

bool CWYLView::PictureBits(const uint8_t*& bits, int& bw, int& bh) const {
  bits = nullptr;
  bw = bh = 0;
  if (!m_pDoc) return false;
  if (Running()) {
    if (m_snap.empty()) return false;
    bits = m_snap.data(), bw = m_nSnapW, bh = m_nSnapH;
  } else {
    const CQuickBitmap& b = m_pDoc->Panes().DisplayBitmap();
    if (!b.IsValid()) return false;
    bits = b.GetData(), bw = b.Width(), bh = b.Height();
  }
  return bw > 0 && bh > 0;
}

void CWYLView::DrawnSize(int bw, int bh, int& dw, int& dh) const {
  // The input and the fitted output (and the live canvas) fill 90 % of the
  // client keeping their aspect; 1:1 and half size are centred on the
  // scroll offsets.
  const Rect rc = GetClientRect();
  const bool running = Running();
  const bool oneToOne = running ? m_pDoc->Is100PercentView() != 0 : m_nViewMode == 2;
  const bool half = !running && m_nViewMode == 3;
  dw = bw, dh = bh;
  if (bw <= 0 || bh <= 0) return;
  if (half) {
    dw = std::max(1, bw / 2), dh = std::max(1, bh / 2);
  } else if (!oneToOne && rc.Width() > 0 && rc.Height() > 0) {
    const double s = std::min(rc.Width() * 0.9 / bw, rc.Height() * 0.9 / bh);
    dw = std::max(1, int(bw * s)), dh = std::max(1, int(bh * s));
  }
}

void CWYLView::ResetScrollRange() {
  m_nScrollX = m_nScrollY = 0;
  m_nLimitX = m_nLimitY = 0;
  m_nCachedW = m_nCachedH = 0;
  const uint8_t* bits = nullptr;
  int bw = 0, bh = 0;
  if (PictureBits(bits, bw, bh)) {
    m_nCachedW = bw, m_nCachedH = bh;
    int dw = 0, dh = 0;
    DrawnSize(bw, bh, dw, dh);
    const Rect rc = GetClientRect();
    // A picture narrower than the client by 40 px or more does not scroll;
    // a larger one scrolls 20 px past its edges.
    const auto limit = [](int drawn, int client) {
      const int half = (drawn - client) / 2;
      return half < -20 ? 0 : half + 20;
    };
    m_nLimitX = limit(dw, rc.Width());
    m_nLimitY = limit(dh, rc.Height());
  }
  UpdateScrollBars();
}

void CWYLView::UpdateScrollBars() {
  if (!m_sbHorz.IsCreated() || !m_sbVert.IsCreated()) return;
  const uint8_t* bits = nullptr;
  int bw = 0, bh = 0;
  const bool overlay = m_overlayTarget && m_overlayTarget() != nullptr;
  const bool shown = PictureBits(bits, bw, bh) && !overlay;
  m_sbHorz.SetScrollInfo(-m_nLimitX, m_nLimitX, 0, m_nScrollX, true);
  m_sbVert.SetScrollInfo(-m_nLimitY, m_nLimitY, 0, m_nScrollY, true);
  m_sbHorz.EnableWindow(m_nLimitX > 0);
  m_sbVert.EnableWindow(m_nLimitY > 0);
  // Said every time: a bar hidden only by its hidden parent would come up
  // with the view when it is shown.
  m_sbHorz.ShowWindow(shown);
  m_sbVert.ShowWindow(shown);
}

void CWYLView::PlaceScrollBars() {
  if (!m_sbHorz.IsCreated() || !m_sbVert.IsCreated()) return;
  const Rect rc = GetClientRect();
  m_sbVert.MoveWindow(Rect(rc.right - kBarSize, rc.top, rc.right, std::max(rc.top, rc.bottom - kBarSize)), true);
  m_sbHorz.MoveWindow(Rect(rc.left, rc.bottom - kBarSize, rc.right, rc.bottom), true);
}

bool CWYLView::OnCreate() {
  if (!Window::OnCreate()) return false;
  m_sbHorz.m_bHorizontal = 1;
  m_sbVert.m_bHorizontal = 0;
  m_sbHorz.Create(this, Rect(0, 0, 10, kBarSize), 1, {}, ws::kChild);
  m_sbVert.Create(this, Rect(0, 0, kBarSize, 10), 2, {}, ws::kChild | ws::kVertical);
  PlaceScrollBars();
  ResetScrollRange();
  return true;
}

void CWYLView::ScrollToFraction(double fx, double fy) {
  if (!IsCreated()) return;
  const uint8_t* bits = nullptr;
  int bw = 0, bh = 0;
  if (!PictureBits(bits, bw, bh)) return;
  int dw = 0, dh = 0;
  DrawnSize(bw, bh, dw, dh);
  m_nScrollX = std::clamp(int(dw * fx), -m_nLimitX, m_nLimitX);
  m_nScrollY = std::clamp(int(dh * fy), -m_nLimitY, m_nLimitY);
  UpdateScrollBars();
  Invalidate();
}

Size CWYLView::GetClientSize() const {
  const Rect rc = GetClientRect();
  return Size(rc.Width(), rc.Height());
}

bool CWYLView::ViewToImage(Point pt, int w, int h, Point& out) const {
  if (w <= 0 || h <= 0 || m_rcImage.Width() <= 0 || m_rcImage.Height() <= 0) return false;
  out.x = int(std::floor(double(pt.x - m_rcImage.left) / m_rcImage.Width() * w));
  out.y = int(std::floor(double(pt.y - m_rcImage.top) / m_rcImage.Height() * h));
  return true;
}

void CWYLView::RefreshPanePreview() {
  if (!m_pDoc || !m_pDoc->Panes().PaneOverlay().IsValid()) return;
  switch (m_pDoc->Panes().PaneMode()) {
    case 1: m_pDoc->UpdateMaterialPreview(); break;
    case 2: m_pDoc->UpdateCanvasPreview(); break;
    case 3: m_pDoc->UpdateLayersPreview(false); break;
    default: break;
  }
}

void CWYLView::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender != &m_sbHorz && sender != &m_sbVert) {
    Window::OnScroll(o, code, pos, sender);
    return;
  }
  const bool horz = sender == &m_sbHorz;
  int& off = horz ? m_nScrollX : m_nScrollY;
  const int lim = horz ? m_nLimitX : m_nLimitY;
  switch (code) {
    case SB_LINEUP: off -= 5; break;
    case SB_LINEDOWN: off += 5; break;
    case SB_PAGEUP: off -= 20; break;
    case SB_PAGEDOWN: off += 20; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: off = pos; break;
    case SB_TOP: off = -lim; break;
    case SB_BOTTOM: off = lim; break;
    case SB_ENDSCROLL: RefreshPanePreview(); return;
    default: return;
  }
  off = std::clamp(off, -lim, lim);
  (horz ? m_sbHorz : m_sbVert).SetScrollPos(off);
  Invalidate();
}

void CWYLView::PanBy(int dx, int dy) {
  // Dragging keeps the picture's edges at the client's (no 20 px margin).
  const Rect rc = GetClientRect();
  const int mx = std::max(0, (m_rcImage.Width() - rc.Width()) / 2);
  const int my = std::max(0, (m_rcImage.Height() - rc.Height()) / 2);
  m_nScrollX = std::clamp(m_nScrollX - dx, -mx, mx);
  m_nScrollY = std::clamp(m_nScrollY - dy, -my, my);
  if (m_sbHorz.IsCreated()) m_sbHorz.SetScrollPos(m_nScrollX);
  if (m_sbVert.IsCreated()) m_sbVert.SetScrollPos(m_nScrollY);
  Invalidate();
}

void CWYLView::OnWorkerRepaint() {
  // The worker waits in its report: the display bitmap holds still. It is
  // copied only when the run refreshed it since the last copy (most reports
  // only count a stroke).
  if (m_pDoc && m_pDoc->Panes().DisplayBitmap().IsValid()) {
    const CQuickBitmap& b = m_pDoc->Panes().DisplayBitmap();
    const uint64_t version = m_pDoc->Panes().DisplayVersion();
    if (version != m_nCopiedVersion.load() || b.Width() != m_nSnapW || b.Height() != m_nSnapH) {
      const size_t bytes = size_t(b.Width()) * size_t(b.Height()) * 4;
      m_snap.assign(b.GetData(), b.GetData() + bytes);
      m_nSnapW = b.Width();
      m_nSnapH = b.Height();
      m_nCopiedVersion = version;
      m_bScaledSnap = false;
    }
  }
  if (m_pDoc) {
    // The capture badge's text is the worker's: taken while it waits.
    const CPaintingRun& run = m_pDoc->PaintRun();
    // The run flips the badge's look with every frame it captures (and with
    // every refresh while the capture is held).
    m_bCapturing = run.AppCaptureVideo() != 0;
    const std::string text = m_bCapturing ? run.CaptureCaption() : std::string();
    if (text != m_sCaptureText || run.CaptureFrameLabel()) m_bCaptureBlink = !m_bCaptureBlink;
    m_sCaptureText = text;
  }
  // Painted with the next paint: the worker goes on meanwhile, and reports
  // that come faster than the screen shows them cost one paint. (What the
  // paint lays out, the picture's place and the badge, follows then.)
  Invalidate();
}

void CWYLView::ForgetRunSnapshot() {
  m_nCopiedVersion = kNoCopy;
}

void CWYLView::SetRunStatus(const std::string& line1, const std::string& line2, int progress) {
  m_sLine1 = line1;
  m_sLine2 = line2;
  m_nProgress = std::clamp(progress, 0, 1000);
}

void CWYLView::OnEngineProgress(int progress, int node) {
  const int before = m_nEngineProgress;
  m_nEngineProgress = std::clamp(progress, 0, 100);
  m_nEngineNode = node;
  if (m_nEngineProgress > 0 && before == 0) {
    m_nBusyStart = GetTickCount64();
    SetTimer(kTimerBusy, 500);  // the seconds go on while the engine works
  }
  if (m_nEngineProgress == 0) {
    KillTimer(kTimerBusy);
    m_nodeThumb.clear();
    m_sBusyText.clear();
  } else if (IsWindowVisible()) {
    // The engine's card of the node it runs (nothing while another thread holds the engine).
    std::vector<uint8_t> card(size_t(kThumbW) * kThumbH * 4, 0);
    if (CVFBoxProcess::GrabCurrentNode(nullptr, card.data(), kThumbW, kThumbH, unsigned(node), RGB(102, 109, 119), 25,
                                       90))
      m_nodeThumb = std::move(card);
    if (m_pDoc) m_sBusyText = m_pDoc->GetRunningEffectName();
  }
  RedrawWindow();
}

void CWYLView::GetImageCenterPoint(int& x, int& y) const {
  x = y = 0;
  const Rect rc = GetClientRect();
  if (m_rcImage.IsRectEmpty() || !m_pDoc || !m_pDoc->Panes().DisplayBitmap().IsValid()) return;
  const double fx = double(rc.Width() / 2 - m_rcImage.left) / m_rcImage.Width();
  const double fy = double(rc.Height() / 2 - m_rcImage.top) / m_rcImage.Height();
  x = std::clamp(int(fx * m_pDoc->Panes().DisplayBitmap().Width()), 0, m_pDoc->Panes().DisplayBitmap().Width() - 1);
  y = std::clamp(int(fy * m_pDoc->Panes().DisplayBitmap().Height()), 0, m_pDoc->Panes().DisplayBitmap().Height() - 1);
}

bool CWYLView::OnEraseBackground(Dc&) { return true; }  // the paint covers everything

void CWYLView::OnSize(int, int) {
  PlaceScrollBars();
  // A window lying over the view covers it whole.
  if (m_overlayTarget)
    if (Window* w = m_overlayTarget(); w && w->IsCreated()) w->MoveWindow(GetClientRect(), true);
  ResetScrollRange();
  Invalidate();
}

void CWYLView::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  MemoryDc mem(target, rc);
  Dc& dc = mem.dc();
  Font f;
  f.face = "Arial";
  f.height = -12;
  dc.SelectFont(f);
  for (int i = 0; i < kMaxLightHandles; ++i) m_rcLightMain[i] = m_rcLightFalloff[i] = Rect();
  m_rcPaneShown = Rect();
  m_rcBadge = Rect();
  m_rcLayerFrame = Rect();
  const bool hasPicture =
      Running() ? !m_snap.empty() : (m_pDoc && m_pDoc->Panes().DisplayBitmap().IsValid());
  if (!hasPicture) {
    DrawWelcome(dc, rc);
  } else {
    const bool paused = m_pDoc->App().m_bPaused.load() != 0;
    dc.FillSolidRect(rc, !Running() ? kIdleBack : paused ? kPausedBack : kPaintBack);
    DrawPicture(dc, rc);
    dc.Draw3dRect(rc, RGB(21, 22, 26), RGB(21, 22, 26));
    DrawLayerOverlay(dc);
    DrawLayerHandles(dc);
    DrawCropOverlay(dc);
    if (Running()) DrawRunOverlay(dc, rc);
    if (m_nEngineProgress > 0) DrawEngineBar(dc);
    DrawStatusPicture(dc, rc);
    DrawBatchBox(dc, rc);
    DrawPostProcessBox(dc, rc);
    DrawPanePreview(dc, rc);
    DrawBrushOutlines(dc);
    DrawLoupe(dc, rc);
    DrawImpressionBadge(dc, rc);
    DrawGuideImage(dc, rc);
    m_rcRevealBar = m_rcStrip = m_rcFlashBar = m_rcDebugButton = Rect();
    m_nDebugButtonShown = 0;
    if (LiveOverlayShown()) {
      DrawLiveOverlay(dc, rc);
    } else {
      m_bLiveSeen = false;
      if (Running() && m_pDoc->Flashback().IsFlashbackOn()) DrawFlashbackBar(dc, rc);
    }
    if (m_pDoc->Canvas().Is360Mode()) {
      const Rect label(rc.left, rc.top, rc.left + 80, rc.top + 15);
      dc.FillSolidRect(label, RGB(240, 120, 120));
      dc.SetBkMode(BkMode::Transparent);
      dc.SetTextColor(RGB(255, 255, 255));
      dc.DrawText("360 mode", label, dt::kCenter | dt::kVCenter | dt::kSingleLine);
    }
  }
  DrawHoverPreview(dc, rc);
  if (hasPicture) DrawCaptureBadge(dc, rc);
  mem.Flush();
  if (m_onFirstPaint) {
    auto fn = std::move(m_onFirstPaint);
    m_onFirstPaint = nullptr;
    fn();
  }
}

void CWYLView::DrawWelcome(Dc& dc, const Rect& rc) {
  m_nCachedW = m_nCachedH = 0;
  m_rcImage = Rect();
  dc.FillSolidRect(rc, kIdleBack);
  dc.Draw3dRect(rc, RGB(60, 60, 60), RGB(60, 60, 60));
  Graphics g(dc);
  g.SetSmoothing(true);
  const int c = rc.Width() / 2;
  const int u = std::clamp(rc.Width() - 40, 240, 560) / 2;
  const int y = std::max(rc.top + 24, rc.top + (rc.Height() - 96) / 2);
  DrawTextGdiplus(g, Rect(c - u, y, c + u, y + 40), "Wylvora 9", 26, 700, RGB(255, 255, 255),
                  uitext::kCenter | uitext::kVCenter);
  DrawTextGdiplus(g, Rect(c - u, y + 48, c + u, y + 74), "Open an image or pick a preset to start painting.", 14,
                  400, RGB(133, 133, 133), uitext::kCenter | uitext::kVCenter);
}

void CWYLView::DrawPicture(Dc& dc, const Rect& rc) {
  const bool running = Running();
  const uint8_t* bits = nullptr;
  int bw = 0, bh = 0;
  if (!PictureBits(bits, bw, bh)) return;
  // A new picture (or a new mode's size) is re-centred.
  if (bw != m_nCachedW || bh != m_nCachedH) ResetScrollRange();
  int dw = bw, dh = bh;
  DrawnSize(bw, bh, dw, dh);
  const int x = (rc.Width() - dw) / 2 - m_nScrollX, y = (rc.Height() - dh) / 2 - m_nScrollY;
  m_rcImage = Rect(x, y, x + dw, y + dh);
  // A soft shadow under the picture.
  for (int i = 6; i >= 1; --i) {
    const int v = 30 - (7 - i) * 3;
    dc.FillSolidRect(Rect(x - i + 3, y - i + 4, x + dw + i + 3, y + dh + i + 4),
                     running ? RGB(std::max(0, 53 - 40 / i), std::max(0, 65 - 40 / i), std::max(0, 83 - 40 / i))
                             : RGB(std::max(10, v), std::max(10, v), std::max(10, v)));
  }
  if (running && bits == m_snap.data() && dw != bw) {
    // The run's copy is scaled once for all the paints that show it (the
    // busy pulse and the status lines repaint far more often than the
    // picture changes).
    if (!m_bScaledSnap || m_scaledSnap.Width() != dw || m_scaledSnap.Height() != dh) {
      m_scaledSnap.Create(dw, dh);
      Dc scaled(m_scaledSnap);
      scaled.DrawBottomUpRows(bits, bw, bh, bw * 4, Rect(0, 0, dw, dh), Rect(0, 0, bw, bh), StretchMode::Smooth);
      m_bScaledSnap = true;
    }
    dc.DrawBitmap(m_scaledSnap, Point(x, y));
  } else {
    dc.DrawBottomUpRows(bits, bw, bh, bw * 4, m_rcImage, Rect(0, 0, bw, bh),
                        dw == bw ? StretchMode::Nearest : StretchMode::Smooth);
  }
  // The caption of the input.
  if (!running && m_nViewMode == 0 && m_pDoc->Panes().PaneMode() == 0 && m_pDoc->InputImage().HasImage() && y >= 20) {
    const int cIdx = std::max(1, m_pDoc->App().m_nResolution + 2);
    const int iw = (cIdx * m_pDoc->InputImage().m_nWidth / 2) / cIdx * cIdx;
    const int ih = (cIdx * m_pDoc->InputImage().m_nHeight / 2) / cIdx * cIdx;
    char text[160];
    if (m_bCropMode)
      std::snprintf(text, sizeof text, "Paint Crop Selection");
    else
      std::snprintf(text, sizeof text, "Input Preview (%dx%d) ... Output Painting (%dx%d)%s", iw, ih,
                    m_pDoc->OutputWidth(), m_pDoc->OutputHeight(),
                    m_pDoc->InputAlpha().IsValid() ? " + ALPHA channel" : "");
    const Rect bar(x, y - 18, x + dw, y - 2);
    dc.FillSolidRect(bar, RGB(49, 101, 157));
    Graphics g(dc);
    DrawTextGdiplus(g, bar, text, 12, 400, RGB(255, 255, 255),
                    uitext::kCenter | uitext::kVCenter | uitext::kEllipsis);
  }
}

void CWYLView::DrawRunOverlay(Dc& dc, const Rect& rc) {
  // The status lines stamped in dot-matrix characters on a dark plate at the
  // bottom left, with the run's progress below them.
  constexpr int kColumns = 18, kMargin = 10;
  const int cw = CBitmapText::kCellWidth, ch = CBitmapText::kCellHeight;
  const int w = 2 * kMargin + kColumns * cw, h = 2 * kMargin + 2 * ch + 4 + 10;
  if (rc.Width() < w + 24 || rc.Height() < h + 24) return;
  std::vector<uint8_t> px(size_t(w) * h * 4, 0);
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  const CBitmapText stamp;
  const Colorref lit = RGB(121, 228, 254);
  const auto pad = [&](std::string t) {
    t = t.substr(0, kColumns);
    return t + std::string(size_t(kColumns) - t.size(), ' ');
  };
  stamp.StampText(px.data(), w, h, kMargin, kMargin, 1.0f, pad(m_sLine1), lit);
  stamp.StampText(px.data(), w, h, kMargin, kMargin + ch + 4, 1.0f, pad(m_sLine2), lit);
  // Above the flashback bar, or right of the live-adjustment strip.
  const bool live = LiveOverlayShown();
  const int dy = live || (m_pDoc && m_pDoc->Flashback().IsFlashbackOn()) ? 50 : 0, dx = live ? 180 : 0;
  const Rect plate(rc.left + 12 + dx, rc.bottom - 12 - dy - h, rc.left + 12 + dx + w, rc.bottom - 12 - dy);
  dc.DrawBottomUpRows(px.data(), w, h, w * 4, plate, Rect(0, 0, w, h), StretchMode::Nearest);
  dc.FrameRect(plate, RGB(60, 60, 60));
  const Rect bar(plate.left + kMargin, plate.bottom - kMargin - 6, plate.right - kMargin, plate.bottom - kMargin);
  dc.FillSolidRect(bar, RGB(40, 44, 52));
  dc.FillSolidRect(Rect(bar.left, bar.top, bar.left + bar.Width() * m_nProgress / 1000, bar.bottom), RGB(14, 99, 156));
}

void CWYLView::DrawEngineBar(Dc& dc) {
  // The band of 50 segments across the picture's foot, 10 px in from both
  // sides; segment k stands for 2k percent.
  if (m_rcImage.Width() < 120 || m_rcImage.Height() < 60) return;
  const Rect bar(m_rcImage.left + 10, m_rcImage.bottom - 30, m_rcImage.right - 10, m_rcImage.bottom - 10);
  const int seg = std::max(1, bar.Width() / 50 - 2);
  const Colorref blue = kBoxBlue;
  for (int k = 0; k < 50; ++k) {
    const int x = bar.left + k * (bar.Width() / 50);
    const Rect r(x, bar.top, x + seg, bar.bottom);
    if (2 * k < m_nEngineProgress)
      dc.FillSolidRect(r, blue);
    else
      dc.FrameRect(r, blue);
  }
  dc.SetBkMode(BkMode::Transparent);
  // The node's card above the band's left end, under the effect's name.
  if (!m_nodeThumb.empty() && bar.top - 120 - 22 >= 0) {
    Rect card(bar.left, bar.top - 120, bar.left + kThumbW, bar.top - 120 + kThumbH);
    Rect back = card;
    back.InflateRect(4, 4);
    back.top -= 18;
    dc.FillSolidRect(back, RGB(32, 106, 181));
    dc.SetTextColor(RGB(200, 200, 200));
    dc.DrawText(m_sBusyText, Rect(back.left + 4, back.top, back.right - 4, back.top + 20),
                dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
    dc.DrawBottomUpRows(m_nodeThumb.data(), kThumbW, kThumbH, kThumbW * 4, card, Rect(0, 0, kThumbW, kThumbH),
                        StretchMode::Nearest);
  }
  // The effect and the seconds it has taken so far, below the band.
  const int seconds = m_nBusyStart ? int((GetTickCount64() - m_nBusyStart) / 1000) : 0;
  if (!m_sBusyText.empty()) {
    char line[300];
    std::snprintf(line, sizeof line, "%s  ( %d s )", m_sBusyText.c_str(), seconds);
    dc.SetTextColor(RGB(200, 200, 200));
    dc.DrawText(line, Rect(bar.left, bar.bottom, bar.right, bar.bottom + 40),
                dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
  }
  // After three seconds, a word that it may take a while.
  if (seconds >= 3) {
    const Rect rc = GetClientRect();
    const Rect box(rc.Width() / 2 - 140, rc.Height() / 2 - 60, rc.Width() / 2 + 140, rc.Height() / 2 + 60);
    dc.FillSolidRect(box, kBoxBlue);
    dc.Draw3dRect(box, RGB(16, 16, 16), RGB(16, 16, 16));
    const std::string dashes(size_t(seconds % 10), '-');
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText(dashes + " This may take some time " + dashes, Rect(box.left + 10, box.top + 10, box.right - 10, box.top + 30),
                dt::kCenter | dt::kSingleLine | dt::kNoPrefix);
    dc.DrawText("Vortrel is an insert plug-in effect created with Corvanti Vortrel.\nIt may take some time to process, "
                "depending on the effect complexity.",
                Rect(box.left + 10, box.top + 40, box.right - 10, box.bottom - 10), dt::kCenter | dt::kWordBreak | dt::kNoPrefix);
  }
}

Point CWYLView::ClientToPicture(Point pt) const {
  Point p;
  if (!ViewToImage(pt, m_nCachedW, m_nCachedH, p)) return Point();
  return p;
}

void CWYLView::OnLButtonDown(unsigned keys, Point pt) {
  const CursorRefresh refresh(*this);
  m_bRightButton = false;
  m_ptLast = pt;
  m_nLastKeys = keys;
  if (!m_pDoc) return;
  // The capture button comes before anything else.
  if (m_bCapturing && m_rcCaptureButton.PtInRect(pt)) {
    OverlayDown(pt);
    return;
  }
  // The debug button asks the running painter to skip its dry reveal.
  if (m_nDebugButtonShown == 2 && LiveOverlayShown() && m_rcDebugButton.PtInRect(pt)) {
    m_bDrag = true;
    RedrawWindow();
    m_pDoc->PaintRun().RequestSkipDryReveal();
    return;
  }
  const bool idle = !Running();
  // A click dismisses the painting-state picture of a finished, stopped or
  // paused-by-itself painting (post-processing keeps it); while painting only
  // the auto-pause picture goes.
  const int code = m_pDoc->PaintRun().PaintState();
  if ((idle && code > 0 && code != 10) || (!idle && code == 1)) {
    m_pDoc->PaintRun().ClearPaintState();
    m_statusPx.clear();
    m_sStatusName.clear();
    m_nStatusW = m_nStatusH = 0;
    Invalidate();
  }
  // The impression badge opens the impressions of the current preset.
  if (idle && m_rcBadge.PtInRect(pt) && !m_pDoc->App().m_sImpression.empty()) {
    if (m_onBadge) m_onBadge();
    return;
  }
  if (ClickGuide(pt)) return;
  // The retouch and inpaint brushes, the chosen layer's frame, the outline mask brush.
  if (PaneToolDown(keys, pt)) return;
  if (LayerStackDown(pt)) return;
  if (MaskToolDown(false, pt)) return;
  // The live strip, the reveal bar and the flashback bar.
  if (OverlayDown(pt)) return;
  // The material preview's light handles.
  if (idle && m_pDoc->Panes().PaneMode() == 1 && HitLightHandle(pt)) {
    Invalidate();
    return;
  }
  // Crop handles (idle, input shown).
  if (idle && m_bCropMode && m_nViewMode == 0 && m_pDoc->Panes().PaneMode() == 0) {
    if (m_rcCropHandle[0].PtInRect(pt)) {
      m_nCropHandle = 1;
      m_ptCropAnchor = Point(pt.x - m_rcCropHandle[0].right + 5, pt.y - m_rcCropHandle[0].bottom + 5);
    } else if (m_rcCropHandle[1].PtInRect(pt)) {
      m_nCropHandle = 2;
      m_ptCropAnchor = Point(pt.x - m_rcCropHandle[1].left - 5, pt.y - m_rcCropHandle[1].top - 5);
    }
    if (m_nCropHandle) {
      m_bDrag = true;
      m_ptDrag = pt;
      SetCapture();
      Invalidate();
      return;
    }
  }
  // The signature pane: the signature follows a drag.
  if (idle && m_pDoc->Panes().PaneMode() == 12) {
    m_bDrag = true;
    m_bSignatureDrag = true;
    m_ptDrag = pt;
    SetCapture();
    return;
  }
  if (idle || m_pDoc->Is100PercentView()) {
    // Panning.
    m_bDrag = true;
    m_ptDrag = pt;
    SetCapture();
    return;
  }
  // While painting, a press inside the picture shows the painter where to paint.
  CPaintingRun& run = m_pDoc->PaintRun();
  run.SetClickPainting(1);
  if (m_snap.empty()) return;
  if (SteerPainter(pt)) {
    m_bDrag = true;
    m_ptDrag = pt;
    SetCapture();
  }
}

bool CWYLView::SteerPainter(Point pt) {
  CPaintingRun& run = m_pDoc->PaintRun();
  const Rect& r = m_rcImage;
  if (r.Width() > 0 && r.Height() > 0 && pt.x > r.left && pt.x < r.right && pt.y > r.top && pt.y < r.bottom) {
    run.SetMouseX(double(pt.x - r.left) / r.Width());
    run.SetMouseY(double(pt.y - r.top) / r.Height());
    return true;
  }
  run.SetMouseX(0);
  run.SetMouseY(0);
  return false;
}

void CWYLView::OnMouseMove(unsigned keys, Point pt) {
  const CursorRefresh refresh(*this);
  m_ptLast = pt;
  m_nLastKeys = keys;
  NoteShift((keys & MK_SHIFT) != 0);
  // Moving over the canvas hides the hovered preset's preview.
  if (HasHoverPreview()) {
    FreeHoverPreview();
    RedrawWindow();
  }
  if (!m_pDoc) return;
  if (PaneToolMove(keys, pt)) return;
  if (MaskToolMove(pt) || LayerStackMove(pt)) return;
  if (OverlayMove(pt)) return;
  // While painting the loupe follows the pointer.
  if (m_bLoupe && Running() && !m_pDoc->Is100PercentView() && MoveLoupe(pt)) {
    m_pDoc->Canvas().UpdateZoomLoupe(1000, 1110, true);
    RedrawWindow();
  }
  if (!m_bDrag) return;
  if (m_bSignatureDrag) {
    if (!Running()) m_pDoc->DragSignature(pt.x - m_ptDrag.x, pt.y - m_ptDrag.y);
    m_ptDrag = pt;
    Invalidate();
    return;
  }
  if (Running() && !m_pDoc->Is100PercentView()) {
    SteerPainter(pt);  // the painter follows the pointer inside the picture
    return;
  }
  if (m_nLightDrag && !Running()) {
    DragLight(pt);
    return;
  }
  if (m_nCropHandle && !Running()) {
    // The corner follows the pointer in picture pixels; dragged past the
    // other corner, the two change places.
    const Point p = ClientToPicture(Point(pt.x - m_ptCropAnchor.x, pt.y - m_ptCropAnchor.y));
    const int x = std::clamp(p.x, 0, m_nCachedW), y = std::clamp(p.y, 0, m_nCachedH);
    Rect r = m_rcCrop;
    if (m_nCropHandle == 1) {
      r.left = x, r.top = y;
      if (r.left > r.right) std::swap(r.left, r.right), m_nCropHandle = 2;
    } else {
      r.right = x, r.bottom = y;
      if (r.right < r.left) std::swap(r.left, r.right), m_nCropHandle = 1;
    }
    if (r.top > r.bottom) std::swap(r.top, r.bottom), m_nCropHandle = m_nCropHandle == 1 ? 2 : 1;
    m_rcCrop = r;
    m_ptDrag = pt;
    Invalidate();
    return;
  }
  PanBy(pt.x - m_ptDrag.x, pt.y - m_ptDrag.y);
  m_ptDrag = pt;
}

void CWYLView::OnLButtonUp(unsigned, Point) {
  const CursorRefresh refresh(*this);
  if (m_pDoc && Running() && !m_nLiveDrag) {
    // The painter goes back to its own choice of places.
    m_pDoc->PaintRun().SetClickPainting(0);
    m_pDoc->PaintRun().SetMouseX(0);
    m_pDoc->PaintRun().SetMouseY(0);
  }
  if (!m_bDrag) return;
  m_bDrag = false;
  ReleaseCapture();
  m_bSignatureDrag = false;
  if (m_nDebugButtonShown == 2) Invalidate();  // the debug button comes up again
  if (MaskToolUp(m_bRightButton) || LayerStackUp() || PaneToolUp() || OverlayUp()) return;
  if (m_nLightDrag) {
    m_nLightDrag = 0;
    m_nSelectedLight = -1;
    if (!Running() && m_pDoc->Panes().PaneOverlay().IsValid()) m_pDoc->UpdateMaterialPreview();
    Invalidate();
    return;
  }
  if (m_nCropHandle) {
    m_nCropHandle = 0;
    if (!Running() && m_nViewMode == 0) {
      m_pDoc->UpdateDisplayBitmap();
      m_pDoc->Composer().ApplyColorAdjustments(nullptr, &m_pDoc->Panes().DisplayBitmap());
      ClampCropSelection();
    }
    Invalidate();
    return;
  }
  if (!Running()) RefreshPanePreview();
}

void CWYLView::OnRButtonDown(unsigned keys, Point pt) {
  const CursorRefresh refresh(*this);
  m_bRightButton = true;
  if (m_pDoc && PaneToolRightDown(keys, pt)) return;
  if (m_pDoc && MaskToolDown(true, pt)) return;  // the mask brush's right button restores
  // A right click while painting pauses at once, and the next one resumes.
  if (!m_pDoc || !m_pDoc->IsPainting() || m_snap.empty()) return;
  m_pDoc->Pause();
  m_bLoupe = m_pDoc->App().m_bPaused.load() != 0;
  if (m_bLoupe) {
    MoveLoupe(pt);
    m_pDoc->Canvas().UpdateZoomLoupe(1000, 1110, true);
  }
  if (m_onPauseToggled) m_onPauseToggled();
  Invalidate();
}

namespace {
// A top-down BGRA picture shrunk to a third (bilinear) and sharpened by 10 %.
std::vector<uint8_t> ShrinkToThird(const std::vector<uint8_t>& src, int w, int h, int& ow, int& oh) {
  ow = std::max(1, w / 3), oh = std::max(1, h / 3);
  std::vector<uint8_t> small(size_t(ow) * oh * 4);
  for (int y = 0; y < oh; ++y) {
    const double sy = std::min(h - 1.0, (y + 0.5) * h / oh - 0.5);
    const int y0 = std::max(0, int(sy)), y1 = std::min(h - 1, y0 + 1);
    const double fy = std::max(0.0, sy - y0);
    for (int x = 0; x < ow; ++x) {
      const double sx = std::min(w - 1.0, (x + 0.5) * w / ow - 0.5);
      const int x0 = std::max(0, int(sx)), x1 = std::min(w - 1, x0 + 1);
      const double fx = std::max(0.0, sx - x0);
      for (int c = 0; c < 4; ++c) {
        const auto at = [&](int xx, int yy) { return double(src[(size_t(yy) * w + xx) * 4 + c]); };
        const double v = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
        small[(size_t(y) * ow + x) * 4 + c] = uint8_t(std::lround(v));
      }
    }
  }
  std::vector<uint8_t> out(small);
  for (int y = 1; y + 1 < oh; ++y)
    for (int x = 1; x + 1 < ow; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) sum += small[(size_t(y + dy) * ow + x + dx) * 4 + c];
        const double v = small[(size_t(y) * ow + x) * 4 + c];
        out[(size_t(y) * ow + x) * 4 + c] = uint8_t(std::clamp(std::lround(v + 0.1 * (v - sum / 9.0)), 0L, 255L));
      }
  return out;
}
}  // namespace

void CWYLView::DrawGuideImage(Dc& dc, const Rect& rc) {
  m_rcGuide = Rect();
  if (m_bDrag) return;
  const int page = m_pDoc->PaintRun().GuideStep();
  if (!m_pDoc->Commands().OnScreenGuideShown() || page < 0) {
    m_guidePx.clear();
    m_sGuideName.clear();
    m_nGuideW = m_nGuideH = 0;
    return;
  }
  const std::string name = "onscreen" + std::to_string(page) + ".png";
  if (name != m_sGuideName) {
    m_sGuideName = name;
    m_guidePx.clear();
    m_nGuideW = m_nGuideH = 0;
    CISImageEx img;
    if (img.LoadFile(GetStockContentFolder() / "Help" / name) == 0 && img.HasImage() &&
        (img.m_nBits == 24 || img.m_nBits == 32)) {
      const int w = int(img.m_nWidth), h = int(img.m_nHeight), n = int(img.m_nBits / 8);
      m_guidePx.assign(size_t(w) * size_t(h) * 4, 255);
      for (int y = 0; y < h; ++y) {
        const uint8_t* src = img.GetPixels() + size_t(y) * img.GetRowBytes();
        uint8_t* dst = m_guidePx.data() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x)
          dst[4 * x] = src[n * x + 2], dst[4 * x + 1] = src[n * x + 1], dst[4 * x + 2] = src[n * x];
      }
      m_nGuideW = w, m_nGuideH = h;
    }
  }
  if (m_guidePx.empty()) return;
  if (m_bGuideMin && m_nGuideW > 200) {
    int w = 0, h = 0;
    m_guidePx = ShrinkToThird(m_guidePx, m_nGuideW, m_nGuideH, w, h);
    m_nGuideW = w, m_nGuideH = h;
  }
  const bool live = LiveOverlayShown();
  const int left = rc.left + 10 + (live ? 10 : 0), bottom = rc.bottom - 20 - (live ? 170 : 0);
  m_rcGuide = Rect(left, bottom - m_nGuideH, left + m_nGuideW, bottom);
  dc.DrawTopDownRows(m_guidePx.data(), m_nGuideW, m_nGuideH, m_nGuideW * 4, m_rcGuide, Rect(0, 0, m_nGuideW, m_nGuideH),
                     StretchMode::Nearest);
}

void CWYLView::SetImpressionPicture(const CISImageEx* picture) {
  m_badgePx.clear();
  m_nBadgeW = m_nBadgeH = 0;
  if (picture && picture->HasImage() && (picture->m_nBits == 24 || picture->m_nBits == 32)) {
    const int w = int(picture->m_nWidth), h = int(picture->m_nHeight), n = int(picture->m_nBits / 8);
    m_badgePx.assign(size_t(w) * size_t(h) * 4, 255);
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = picture->GetPixels() + size_t(y) * picture->GetRowBytes();
      uint8_t* dst = m_badgePx.data() + size_t(y) * size_t(w) * 4;
      for (int x = 0; x < w; ++x) dst[4 * x] = src[n * x + 2], dst[4 * x + 1] = src[n * x + 1], dst[4 * x + 2] = src[n * x];
    }
    m_nBadgeW = w, m_nBadgeH = h;
  }
  Invalidate();
}

void CWYLView::DrawImpressionBadge(Dc& dc, const Rect& rc) {
  const std::string& current = m_pDoc->App().m_sImpression;
  if (m_badgePx.empty() || current.empty() || current == "_original_") {
    m_badgePx.clear();
    m_nBadgeW = m_nBadgeH = 0;
    return;
  }
  m_rcBadge = Rect(rc.right - 30 - m_nBadgeW, rc.bottom - 30 - m_nBadgeH, rc.right - 30, rc.bottom - 30);
  dc.DrawTopDownRows(m_badgePx.data(), m_nBadgeW, m_nBadgeH, m_nBadgeW * 4, m_rcBadge, Rect(0, 0, m_nBadgeW, m_nBadgeH),
                     StretchMode::Nearest);
  Rect frame = m_rcBadge;
  frame.InflateRect(1, 1);
  dc.Draw3dRect(frame, RGB(64, 64, 64), RGB(64, 64, 64));
}

bool CWYLView::ClickGuide(Point pt) {
  if (!m_pDoc->Commands().OnScreenGuideShown() || !m_rcGuide.PtInRect(pt)) return false;
  if (m_bGuideMin || pt.x - m_rcGuide.left >= 15 || pt.y - m_rcGuide.top >= 15) {
    m_bGuideMin = !m_bGuideMin;
    m_sGuideName.clear();  // reloaded in its new form
  } else {
    // Off for good: the document's own switch ("Show On-Screen Guide")
    // clears its flag and writes "Onscreen" 0 to its settings.
    m_pDoc->Commands().SetOnScreenGuide(false);
  }
  Invalidate();
  return true;
}

bool CWYLView::MoveLoupe(Point pt) {
  if (m_rcImage.IsRectEmpty()) return false;
  const double fx = std::clamp(double(pt.x - m_rcImage.left) / m_rcImage.Width(), 0.0, 1.0);
  const double fy = std::clamp(double(pt.y - m_rcImage.top) / m_rcImage.Height(), 0.0, 1.0);
  auto& canvas = m_pDoc->Canvas();
  if (fx == canvas.LoupeX() && fy == canvas.LoupeY()) return false;
  canvas.SetLoupeX(fx);
  canvas.SetLoupeY(fy);
  return true;
}

void CWYLView::DrawLoupe(Dc& dc, const Rect& rc) {
  m_rcLoupe = Rect();
  if (!Running()) m_bLoupe = false;  // a run ended while paused
  const CQuickBitmap& b = m_pDoc->Canvas().ZoomLoupe();
  if (!m_bLoupe || !Running() || !b.IsValid()) return;
  const int x = rc.right - b.Width() - 20, y = m_pDoc->BatchMode() ? 290 : 10;
  m_rcLoupe = Rect(x, y, x + b.Width(), y + b.Height());
  dc.DrawBottomUpRows(b.GetData(), b.Width(), b.Height(), b.Width() * 4, m_rcLoupe, Rect(0, 0, b.Width(), b.Height()),
                      StretchMode::Nearest);
  Rect frame = m_rcLoupe;
  frame.InflateRect(1, 1);
  dc.Draw3dRect(frame, RGB(21, 22, 26), RGB(21, 22, 26));
}

void CWYLView::OnRButtonUp(unsigned, Point) {
  const CursorRefresh refresh(*this);
  if (m_bDrag) ReleaseCapture();
  if (m_pDoc && m_bDrag && !MaskToolUp(true)) LayerStackUp();
  m_bRightButton = false;
  m_bDrag = false;
  m_nCropHandle = 0;
  m_nPaneDrag = 0;
  m_nLiveDrag = 0;
}

bool CWYLView::OnMouseWheel(unsigned keys, int delta, Point screen_pt) {
  // The picture's scale is fixed by the display mode: the wheel only goes
  // to a window that lies over the view and scrolls.
  (void)keys, (void)delta, (void)screen_pt;
  return true;
}

void CWYLView::OnKeyDown(int vk, bool repeat, unsigned keys) {
  // The image browser over the view takes the keys (arrows, Enter, ...).
  if (vk == vk::kShift) NoteShift(true);
  if (m_forwardKey && m_forwardKey(vk)) return;
  Window::OnKeyDown(vk, repeat, keys);
}

void CWYLView::OnKeyUp(int vk, unsigned keys) {
  if (vk == vk::kShift) NoteShift(false);
  Window::OnKeyUp(vk, keys);
}

bool CWYLView::PreTranslateMessage(const InputMessage& m) {
  // Esc and Enter never close or start anything through the view.
  if (m.kind == InputMessage::Kind::KeyDown && (m.vk == vk::kEscape || m.vk == vk::kReturn)) return true;
  return Window::PreTranslateMessage(m);
}

// --- the hovered preset's preview ----------------------------------------------------

void CWYLView::PreviewPreset(const std::string& name, const std::string& label) {
  if (Running()) return;
  if (name == "HOLD") {
    FreeHoverPreview();
    Invalidate();
    return;
  }
  m_sHoverName = name;
  m_sHoverLabel = label;
  if (HasHoverPreview() || !name.empty()) SetTimer(kTimerHoverLoad, HasHoverPreview() ? 200 : 500);
}

void CWYLView::FreeHoverPreview() {
  m_hoverPx.clear();
  m_nHoverW = m_nHoverH = 0;
}

void CWYLView::LoadHoverPreview(const std::string& name) {
  // A painting under way is never covered by a preset's preview, even one
  // whose wait began before the run.
  if (name.empty() || Running()) {
    FreeHoverPreview();
    Invalidate();
    KillTimer(kTimerHoverCheck);
    return;
  }
  if (m_overPresets && !m_overPresets()) {
    // The pointer has left the preset lists.
    FreeHoverPreview();
    Invalidate();
    return;
  }
  const std::string path = m_resolvePreview ? m_resolvePreview(name) : std::string();
  FreeHoverPreview();
  CISImageEx img;
  if (!path.empty() && img.LoadFile(path) == 0 && img.HasImage() && (img.m_nBits == 24 || img.ConvertToRGB() == 0)) {
    if (img.m_nWidth > 512) {
      CISImageEx fitted;
      if (fitted.CopyFitted(img, 512, 512) == 0 && fitted.HasImage()) img.Copy(fitted);
    }
    const int w = int(img.m_nWidth), h = int(img.m_nHeight);
    m_hoverPx.assign(size_t(w) * size_t(h) * 4, 255);
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = img.GetPixels() + size_t(y) * img.GetRowBytes();
      uint8_t* dst = m_hoverPx.data() + size_t(y) * size_t(w) * 4;
      for (int x = 0; x < w; ++x) dst[4 * x] = src[3 * x + 2], dst[4 * x + 1] = src[3 * x + 1], dst[4 * x + 2] = src[3 * x];
    }
    m_nHoverW = w, m_nHoverH = h;
    m_sHoverName.clear();  // each hover loads once
    SetTimer(kTimerHoverCheck, 1000);
  }
  Invalidate();
}

void CWYLView::OnTimer(int id) {
  if (id == kTimerBusy) {
    if (m_nEngineProgress == 0)
      KillTimer(kTimerBusy);
    else
      Invalidate();
    return;
  }
  if (id == kTimerHoverLoad) {
    KillTimer(kTimerHoverLoad);
    LoadHoverPreview(m_sHoverName);
    return;
  }
  if (id == kTimerHoverCheck) {
    KillTimer(kTimerHoverCheck);
    if (!HasHoverPreview()) return;
    // Kept while the pointer stays over a preset list and nothing is painted.
    if (m_overPresets && m_overPresets() && !Running()) {
      SetTimer(kTimerHoverCheck, 500);
      return;
    }
    FreeHoverPreview();
    Invalidate();
    return;
  }
  Window::OnTimer(id);
}

void CWYLView::DrawHoverPreview(Dc& dc, const Rect& rc) {
  if (m_hoverPx.empty()) return;
  Rect frame(rc.left + 10, rc.top + 10, rc.left + 10 + m_nHoverW, rc.top + 10 + m_nHoverH);
  frame.InflateRect(5, 5);
  const Rect dark(rc.left, rc.top, frame.right + 2, frame.bottom + 30);
  dc.FillSolidRect(dark, RGB(30, 30, 30));
  dc.FillSolidRect(frame, RGB(117, 137, 159));
  dc.FillSolidRect(Rect(dark.right - 4, dark.top, dark.right, dark.bottom), RGB(77, 80, 86));
  dc.FillSolidRect(Rect(dark.left, dark.bottom - 4, dark.right, dark.bottom), RGB(77, 80, 86));
  // The label as dot-matrix text in a 26 px strip under the picture.
  const int lw = frame.Width(), lh = 26;
  if (lw > 4) {
    std::vector<uint8_t> strip(size_t(lw) * lh * 4, 255);
    for (size_t i = 0; i < strip.size(); i += 4) strip[i] = 159, strip[i + 1] = 137, strip[i + 2] = 117;
    ui::CDotMatrixText dots;
    dots.m_nDotSize = 2;
    dots.m_nDotGap = 0;
    dots.m_crLit = RGB(200, 220, 242);
    dots.m_crUnlit = RGB(103, 122, 142);
    dots.m_crBack = RGB(117, 137, 159);
    std::string label = m_sHoverLabel.substr(0, 23);
    label.resize(23, ' ');
    dots.DrawText(strip.data(), lw, lh, 10, 2, label);
    const Rect band(frame.left, frame.bottom, frame.right, frame.bottom + lh);
    dc.DrawBottomUpRows(strip.data(), lw, lh, lw * 4, band, Rect(0, 0, lw, lh), StretchMode::Nearest);
  }
  dc.DrawTopDownRows(m_hoverPx.data(), m_nHoverW, m_nHoverH, m_nHoverW * 4,
                     Rect(rc.left + 10, rc.top + 10, rc.left + 10 + m_nHoverW, rc.top + 10 + m_nHoverH),
                     Rect(0, 0, m_nHoverW, m_nHoverH), StretchMode::Nearest);
}

// --- crop mode --------------------------------------------------------------------------

void CWYLView::ToggleCropMode() {
  if (!m_pDoc || !m_pDoc->InputImage().HasImage()) {
    m_bCropMode = false;
    if (m_pDoc) m_pDoc->ClearCropSelection();
    Invalidate();
    return;
  }
  // The input with its colour corrections, the selection darkened around.
  m_pDoc->Panes().SetDisplayMode(0);
  m_pDoc->UpdateDisplayBitmap();
  m_pDoc->Composer().ApplyColorAdjustments(nullptr, &m_pDoc->Panes().DisplayBitmap());
  m_nViewMode = 0;
  m_bCropMode = !m_bCropMode;
  const CQuickBitmap& b = m_pDoc->Panes().DisplayBitmap();
  if (m_bCropMode && (m_rcCrop.IsRectEmpty() || m_rcCrop.right > b.Width() || m_rcCrop.bottom > b.Height()))
    m_rcCrop = Rect(0, 0, b.Width(), b.Height());
  ResetScrollRange();
  ClampCropSelection();
  if (!m_bCropMode) m_pDoc->ClearCropSelection();
  Invalidate();
}

void CWYLView::SetCropRect(const Rect& r) {
  m_rcCrop = r;
  m_rcCrop.NormalizeRect();
  ClampCropSelection();
  Invalidate();
}

void CWYLView::ClampCropSelection() {
  if (!m_pDoc || Running() || !m_bCropMode || m_nViewMode != 0) return;
  CQuickBitmap& b = m_pDoc->Panes().DisplayBitmap();
  if (!b.IsValid()) return;
  const int w = b.Width(), h = b.Height();
  Rect& r = m_rcCrop;
  r.NormalizeRect();
  r.left = std::clamp(r.left, 0, w), r.right = std::clamp(r.right, 0, w);
  r.top = std::clamp(r.top, 0, h), r.bottom = std::clamp(r.bottom, 0, h);
  if (r.Width() < 2 || r.Height() < 2) r = Rect(0, 0, w, h);  // nothing left: the whole picture
  // The picture at half brightness outside the selection (rows bottom-up).
  uint8_t* px = b.GetData();
  for (int y = 0; y < h; ++y) {
    const int top = h - 1 - y;  // the row's place counted from the top
    const bool rowInside = top >= r.top && top < r.bottom;
    uint8_t* row = px + size_t(y) * size_t(w) * 4;
    for (int x = 0; x < w; ++x) {
      if (rowInside && x >= r.left && x < r.right) continue;
      for (int c = 0; c < 3; ++c) row[4 * x + c] = uint8_t(row[4 * x + c] / 2);
    }
  }
  m_pDoc->SetCropSelection(r, w, h);
}

void CWYLView::DrawCropOverlay(Dc& dc) {
  m_rcCropHandle[0] = m_rcCropHandle[1] = Rect();
  if (!m_bCropMode || Running() || m_nViewMode != 0 || m_pDoc->Panes().PaneMode() != 0) return;
  if (m_nCachedW <= 0 || m_nCachedH <= 0 || m_rcImage.IsRectEmpty()) return;
  const Rect rc = GetClientRect();
  const auto cx = [&](int x) { return m_rcImage.left + int(int64_t(x) * m_rcImage.Width() / m_nCachedW); };
  const auto cy = [&](int y) { return m_rcImage.top + int(int64_t(y) * m_rcImage.Height() / m_nCachedH); };
  const int l = cx(m_rcCrop.left), r = cx(m_rcCrop.right) - 1, t = cy(m_rcCrop.top), b = cy(m_rcCrop.bottom) - 1;
  const int saved = dc.Save();
  dc.SetRop(Rop::NotXorPen);
  dc.SelectPen(Pen(PenStyle::Dot, 1, RGB(0, 0, 0)));
  dc.Line(Point(l, rc.top), Point(l, rc.bottom));
  dc.Line(Point(r, rc.top), Point(r, rc.bottom));
  dc.Line(Point(rc.left, t), Point(rc.right, t));
  dc.Line(Point(rc.left, b), Point(rc.right, b));
  dc.Restore(saved);
  m_rcCropHandle[0] = Rect(l - 5, t - 5, l + 5, t + 5);
  m_rcCropHandle[1] = Rect(r - 5, b - 5, r + 5, b + 5);
  for (int i = 0; i < 2; ++i) {
    const Rect& h = m_rcCropHandle[i];
    dc.FillSolidRect(h, RGB(0, 0, 0));
    Rect inner = h;
    inner.DeflateRect(2, 2);
    dc.FillSolidRect(inner, m_nCropHandle == i + 1 ? RGB(255, 128, 0) : RGB(255, 255, 255));
  }
}

// --- the side panes' previews ---------------------------------------------------------

void CWYLView::DrawLayerOverlay(Dc& dc) {
  // The chosen layer's preview over the picture (a disc when it carries the round mask).
  const CQuickBitmap& b = m_pDoc->Panes().LayersPreview();
  if (Running() || m_pDoc->Panes().PaneMode() != 3 || !b.IsValid() || m_rcImage.IsRectEmpty()) return;
  const int x = m_rcImage.left + (m_rcImage.Width() - b.Width()) / 2;
  const int y = m_rcImage.top + (m_rcImage.Height() - b.Height()) / 2;
  dc.DrawBottomUpRows(b.GetData(), b.Width(), b.Height(), b.Width() * 4, Rect(x, y, x + b.Width(), y + b.Height()),
                      Rect(0, 0, b.Width(), b.Height()), StretchMode::Nearest, b.HasDiscMark());
}

void CWYLView::DrawPanePreview(Dc& dc, const Rect& rc) {
  const int mode = m_pDoc->Panes().PaneMode();
  if (Running() || (mode != 1 && mode != 2 && mode != 4)) return;
  // The pane's result when it has one, else its picture.
  const CQuickBitmap& shown =
      m_pDoc->Panes().PaneOverlay().IsValid() ? m_pDoc->Panes().PaneOverlay() : m_pDoc->Panes().PanePreview();
  if (!shown.IsValid()) return;
  const int w = shown.Width(), h = shown.Height();
  const Rect pic(rc.left + (rc.Width() - w) / 2, rc.top + (rc.Height() - h) / 2, 0, 0);
  const Rect at(pic.left, pic.top, pic.left + w, pic.top + h);
  Rect frame = at;
  frame.InflateRect(4, 4);
  dc.FillSolidRect(frame, RGB(196, 126, 128));
  dc.DrawBottomUpRows(shown.GetData(), w, h, w * 4, at, Rect(0, 0, w, h), StretchMode::Nearest);
  const char* caption = mode == 1 ? " Material Preview " : mode == 2 ? " Canvas Preview " : " Detail ";
  const Size ext = dc.GetTextExtent(caption);
  const Rect band(frame.left, frame.top - 18, frame.left + ext.cx + 8, frame.top);
  dc.FillSolidRect(band, RGB(221, 166, 167));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(RGB(30, 31, 32));
  dc.DrawText(caption, band, dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
  m_rcPaneShown = at;
  if (mode == 1) DrawLightHandles(dc, at);
}

namespace {
constexpr double kTwoPi = 6.283185307179586;
// The falloff a point light's handle shows (0 counts as 0.01).
double LightFalloff(const CReliefLightSource& l) { return l.m_dSpotExponent == 0 ? 0.01 : l.m_dSpotExponent; }
// Lights with a place over the picture (point and spot) carry a falloff handle.
bool IsPlacedLight(const CReliefLightSource& l) {
  return l.m_nType == CReliefLightSource::Point || l.m_nType == CReliefLightSource::Spot;
}
// The centre of a light's main handle over a preview at `at`.
Point LightHandleCentre(const CReliefLightSource& l, const Rect& at) {
  const int w = at.Width(), h = at.Height();
  const double cx = at.left + w * l.m_dX, cy = at.top + h * l.m_dY;
  const double a = kTwoPi - l.m_dAngle;
  double r;
  if (l.m_nType == CReliefLightSource::Distant) {
    const int sh = int(h * std::sin(a)), cw = int(w * std::cos(a));
    r = 0.7 * std::sqrt(double(sh) * sh + double(cw) * cw);
  } else {
    r = w * l.m_dDistance;
  }
  return Point(int(cx + std::cos(a) * r), int(cy + std::sin(a) * r));
}
}  // namespace

void CWYLView::DrawLightHandles(Dc& dc, const Rect& at) {
  const CReliefLight* model = m_pDoc->Composer().PaneReliefLight();
  if (!model) return;
  const int count = model->GetLightCount();
  m_nSelectedLight = std::min(m_nSelectedLight, count - 1);
  const int saved = dc.Save();
  dc.SetBkMode(BkMode::Transparent);
  const Point centre(at.left + at.Width() / 2, at.top + at.Height() / 2);
  for (int i = 0; i < std::min(count, int(kMaxLightHandles)); ++i) {
    const CReliefLightSource* l = model->GetLight(i);
    if (!l || (l->m_nType != CReliefLightSource::Distant && !IsPlacedLight(*l))) continue;
    const Point c = LightHandleCentre(*l, at);
    const int half = l->m_nType == CReliefLightSource::Distant ? 15 : 10;
    dc.SelectPen(Pen(PenStyle::Dot, 1, RGB(255, 0, 0)));
    dc.SelectBrush(Brush::Null());
    if (l->m_nType == CReliefLightSource::Distant) {
      dc.Line(c, centre);
    } else {
      const int e = int(100.0 / LightFalloff(*l) + 10);
      dc.Ellipse(Rect(c.x - e, c.y - e, c.x + e, c.y + e));
      dc.Line(c, Point(c.x + e, c.y));
      const Rect f(c.x + e - 4, c.y - 4, c.x + e + 4, c.y + 4);
      dc.FillSolidRect(f, RGB(0, 0, 0));
      Rect inner = f;
      inner.DeflateRect(1, 1);
      dc.FillSolidRect(inner, RGB(255, 255, 255));
      m_rcLightFalloff[i] = f;
    }
    const Rect hr(c.x - half, c.y - half, c.x + half, c.y + half);
    dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(0, 0, 0)));
    dc.SelectBrush(Brush::Solid(RGB(255, 255, 255)));
    dc.Ellipse(hr);
    Rect in = hr;
    in.DeflateRect(2, 2);
    dc.SelectPen(Pen(PenStyle::Solid, 1, Colorref(l->m_color & 0xFFFFFF)));
    dc.SelectBrush(Brush::Solid(Colorref(l->m_color & 0xFFFFFF)));
    dc.Ellipse(in);
    m_rcLightMain[i] = hr;
  }
  dc.Restore(saved);
}

bool CWYLView::HitLightHandle(Point pt) {
  // Falloff before main for each light; the later light wins.
  int hit = -1, kind = 0;
  for (int i = 0; i < kMaxLightHandles; ++i) {
    if (m_rcLightFalloff[i].PtInRect(pt)) hit = i, kind = 1;
    if (m_rcLightMain[i].PtInRect(pt)) hit = i, kind = 2;
  }
  if (hit < 0) return false;
  m_nLightDrag = kind;
  m_nSelectedLight = hit;
  m_bDrag = true;
  m_ptDrag = pt;
  SetCapture();
  if (m_onSelectLight) m_onSelectLight(hit);
  return true;
}

void CWYLView::DragLight(Point pt) {
  CReliefLight* model = m_pDoc->Composer().PaneReliefLight();
  CReliefLightSource* l = model ? model->GetLight(m_nSelectedLight) : nullptr;
  const Rect at = m_rcPaneShown;
  if (l && !at.IsRectEmpty()) {
    const int w = at.Width(), h = at.Height();
    if (m_nLightDrag == 2 && l->m_nType == CReliefLightSource::Distant) {
      l->m_dAngle = kTwoPi - std::atan2(pt.y - h * l->m_dY - at.top, pt.x - w * l->m_dX - at.left);
    } else if (m_nLightDrag == 2 && IsPlacedLight(*l)) {
      l->m_dX = (w * l->m_dX + (pt.x - m_ptDrag.x)) / w;
      l->m_dY = (h * l->m_dY + (pt.y - m_ptDrag.y)) / h;
    } else if (m_nLightDrag == 1 && IsPlacedLight(*l)) {
      const Point c = LightHandleCentre(*l, at);
      const double d = std::hypot(double(pt.x - c.x), double(pt.y - c.y));
      l->m_dSpotExponent = 1.0 / std::max(0.01, (d - 10) / 100);
    }
  }
  m_ptDrag = pt;
  m_pDoc->UpdateMaterialPreview();
  Invalidate();
}

// --- overlays of the run --------------------------------------------------------------

void CWYLView::LoadStatusPicture(const std::string& name) {
  if (name == m_sStatusName) return;
  m_sStatusName = name;  // a picture that does not load leaves the previous one
  CISImageEx img;
  if (img.LoadFile(GetStockContentFolder() / "Help" / name) != 0 || !img.HasImage() || img.m_nBits != 24) return;
  const int w = int(img.m_nWidth), h = int(img.m_nHeight);
  m_statusPx.assign(size_t(w) * size_t(h) * 4, 255);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = img.GetPixels() + size_t(y) * img.GetRowBytes();
    uint8_t* dst = m_statusPx.data() + size_t(y) * size_t(w) * 4;
    for (int x = 0; x < w; ++x) dst[4 * x] = src[3 * x + 2], dst[4 * x + 1] = src[3 * x + 1], dst[4 * x + 2] = src[3 * x];
  }
  m_nStatusW = w, m_nStatusH = h;
}

void CWYLView::DrawStatusPicture(Dc& dc, const Rect& rc) {
  const int code = m_pDoc->PaintRun().PaintState();
  const bool painting = Running();
  const bool paused = painting && m_pDoc->App().m_bPaused.load() != 0;
  if (!(code > 0 || paused) || (m_bDrag && code != 10)) return;
  const std::string name = StatusPictureFor(code, paused);
  if (!name.empty()) LoadStatusPicture(name);
  if (m_statusPx.empty()) return;
  const bool applied = m_pDoc->m_bAppliedOutline || m_pDoc->m_bAppliedColor || m_pDoc->m_bAppliedLayers;
  const bool underBar = LiveOverlayShown() || (painting && m_pDoc->Flashback().IsFlashbackOn());
  const int b = (applied ? 25 : 0) + (underBar ? 38 : 0);
  const Rect pic(rc.right - 16 - m_nStatusW, rc.bottom - 19 - b - m_nStatusH, rc.right - 16, rc.bottom - 19 - b);
  dc.DrawTopDownRows(m_statusPx.data(), m_nStatusW, m_nStatusH, m_nStatusW * 4, pic, Rect(0, 0, m_nStatusW, m_nStatusH),
                     StretchMode::Nearest);
  if (applied && !m_pDoc->BatchMode()) {
    std::string text = "Applied:  ";
    if (m_pDoc->m_bAppliedOutline) text += " Outline,";
    if (m_pDoc->m_bAppliedColor) text += " Color Adjust,";
    if (m_pDoc->m_bAppliedLayers) text += " Layers";
    if (!text.empty() && text.back() == ',') text.pop_back();
    const Rect strip(pic.left, pic.bottom - 1, pic.right, pic.bottom + 24);
    dc.FillSolidRect(strip, RGB(45, 45, 48));
    dc.Draw3dRect(strip, RGB(60, 60, 60), RGB(60, 60, 60));
    Graphics g(dc);
    DrawTextGdiplus(g, strip, text, 12, 700, RGB(255, 255, 255), uitext::kCenter | uitext::kVCenter | uitext::kEllipsis);
  }
  if (painting && m_nProgress >= 1) {
    const Rect bar(pic.left, pic.bottom - 1, pic.right, pic.bottom + 7);
    dc.FillSolidRect(bar, RGB(45, 45, 48));
    dc.FrameRect(bar, RGB(60, 60, 60));
    dc.FillSolidRect(Rect(bar.left + 1, bar.top + 1, bar.left + 1 + (pic.Width() - 2) * m_nProgress / 1000, bar.bottom - 1),
                     RGB(86, 152, 233));
  }
}

void CWYLView::DrawBatchBox(Dc& dc, const Rect& rc) {
  if (!m_pDoc->BatchMode()) return;
  const Rect box(rc.right - 260, rc.top + 20, rc.right - 20, rc.top + 275);
  dc.FillSolidRect(box, kBoxBlue);
  dc.Draw3dRect(box, RGB(16, 16, 16), RGB(16, 16, 16));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(box.left + 4, box.top + 4, "Batch process");
  // Which item of how many; the current item's progress is the view's bar.
  dc.SetTextColor(RGB(121, 228, 254));
  dc.DrawText(m_pDoc->Batch().GetBatchProgressText(), Rect(box.left + 4, box.top + 22, box.right - 4, box.top + 42),
              dt::kLeft | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
  Rect log(box.left + 6, box.top + 44, box.right - 4, box.bottom - 4);
  dc.FillSolidRect(log, RGB(46, 65, 104));
  const std::vector<std::string> lines = m_pDoc->GetLogLines();
  const size_t first = lines.size() > 10 ? lines.size() - 10 : 0;
  int y = log.top + 2;
  for (size_t i = first; i < lines.size(); ++i, y += 18) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    const char c = line[0];
    dc.SetTextColor(c == '1' ? RGB(255, 128, 128) : c == '2' ? RGB(128, 255, 255) : c == '3' ? RGB(255, 128, 255)
                                                                                            : RGB(255, 255, 255));
    dc.DrawText(line.substr(1), Rect(log.left + 2, y, log.right - 2, y + 18), dt::kLeft | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
  }
}

void CWYLView::DrawPostProcessBox(Dc& dc, const Rect& rc) {
  // The run is in its post-processing stage.
  if (!Running() || m_pDoc->PaintRun().PaintState() != 10) return;
  const Rect box(rc.Width() / 2 - 100, rc.Height() / 2 - 30, rc.Width() / 2 + 100, rc.Height() / 2 + 30);
  dc.FillSolidRect(box, kBoxBlue);
  dc.Draw3dRect(box, RGB(16, 16, 16), RGB(16, 16, 16));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.DrawText("Post Processing... Wait!", box, dt::kCenter | dt::kVCenter | dt::kSingleLine);
}

void CWYLView::OnDropFiles(const std::vector<std::filesystem::path>& files, Point pt) {
  // The frame classifies and opens.
  (void)pt;
  if (m_onDrop) m_onDrop(files);
}

}  // namespace wyl
