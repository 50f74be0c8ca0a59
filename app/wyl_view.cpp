#include "app/wyl_view.h"

#include <algorithm>
#include <cstring>

#include "app/matrix_text.h"
#include "app/ui_text.h"
#include "document/wyl_doc.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"

namespace wyl {

namespace {
constexpr Colorref kIdleBack = RGB(30, 30, 30);
constexpr Colorref kPaintBack = RGB(53, 65, 83);
constexpr Colorref kPausedBack = RGB(80, 55, 64);
}  // namespace

bool CWYLView::Running() const {
  return m_pDoc && (m_pDoc->IsPainting() || m_pDoc->App().m_bIdle.load() == 0);
}

void CWYLView::SetViewMode(int mode) {
  m_nViewMode = std::clamp(mode, 0, 3);
  ResetScrollRange();
  Invalidate();
}

void CWYLView::ResetScrollRange() {
  m_nScrollX = m_nScrollY = 0;
  m_nCachedW = m_nCachedH = 0;
}

void CWYLView::OnWorkerRepaint() {
  // The worker waits in its report: the display bitmap holds still.
  if (m_pDoc && m_pDoc->Panes().m_bmpDisplay.IsValid()) {
    const CQuickBitmap& b = m_pDoc->Panes().m_bmpDisplay;
    const size_t bytes = size_t(b.Width()) * size_t(b.Height()) * 4;
    m_snap.assign(b.GetData(), b.GetData() + bytes);
    m_nSnapW = b.Width();
    m_nSnapH = b.Height();
  }
  RedrawWindow();
}

void CWYLView::SetRunStatus(const std::string& line1, const std::string& line2, int progress) {
  m_sLine1 = line1;
  m_sLine2 = line2;
  m_nProgress = std::clamp(progress, 0, 1000);
}

void CWYLView::OnEngineProgress(int progress, int node) {
  m_nEngineProgress = std::clamp(progress, 0, 100);
  m_nEngineNode = node;
  RedrawWindow();
}

void CWYLView::GetImageCenterPoint(int& x, int& y) const {
  x = y = 0;
  const Rect rc = GetClientRect();
  if (m_rcImage.IsRectEmpty() || !m_pDoc || !m_pDoc->Panes().m_bmpDisplay.IsValid()) return;
  const double fx = double(rc.Width() / 2 - m_rcImage.left) / m_rcImage.Width();
  const double fy = double(rc.Height() / 2 - m_rcImage.top) / m_rcImage.Height();
  x = std::clamp(int(fx * m_pDoc->Panes().m_bmpDisplay.Width()), 0, m_pDoc->Panes().m_bmpDisplay.Width() - 1);
  y = std::clamp(int(fy * m_pDoc->Panes().m_bmpDisplay.Height()), 0, m_pDoc->Panes().m_bmpDisplay.Height() - 1);
}

bool CWYLView::OnEraseBackground(Dc&) { return true; }  // the paint covers everything

void CWYLView::OnSize(int, int) {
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
  const bool hasPicture =
      Running() ? !m_snap.empty() : (m_pDoc && m_pDoc->Panes().m_bmpDisplay.IsValid());
  if (!hasPicture) {
    DrawWelcome(dc, rc);
  } else {
    const bool paused = m_pDoc->App().m_bPaused.load() != 0;
    dc.FillSolidRect(rc, !Running() ? kIdleBack : paused ? kPausedBack : kPaintBack);
    DrawPicture(dc, rc);
    dc.Draw3dRect(rc, RGB(21, 22, 26), RGB(21, 22, 26));
    if (Running()) DrawRunOverlay(dc, rc);
    if (m_pDoc->m_bBatchMode) DrawBatchBox(dc, rc);
    if (m_nEngineProgress > 0) DrawEngineBar(dc);
  }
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
  const uint8_t* bits = running ? m_snap.data() : m_pDoc->Panes().m_bmpDisplay.GetData();
  const int bw = running ? m_nSnapW : m_pDoc->Panes().m_bmpDisplay.Width();
  const int bh = running ? m_nSnapH : m_pDoc->Panes().m_bmpDisplay.Height();
  if (bw != m_nCachedW || bh != m_nCachedH) {
    m_nScrollX = m_nScrollY = 0;
    m_nCachedW = bw;
    m_nCachedH = bh;
  }
  // The input and the fitted output (and the live canvas) fill 90 % of the
  // client keeping their aspect; 1:1 and half size are centred on the
  // scroll offsets.
  const bool oneToOne = running ? m_pDoc->m_b100PercentView.load() != 0 : m_nViewMode == 2;
  const bool half = !running && m_nViewMode == 3;
  int dw = bw, dh = bh;
  if (half) {
    dw = std::max(1, bw / 2), dh = std::max(1, bh / 2);
  } else if (!oneToOne) {
    const double s = std::min(rc.Width() * 0.9 / bw, rc.Height() * 0.9 / bh);
    dw = std::max(1, int(bw * s)), dh = std::max(1, int(bh * s));
  }
  const int x = (rc.Width() - dw) / 2 - m_nScrollX, y = (rc.Height() - dh) / 2 - m_nScrollY;
  m_rcImage = Rect(x, y, x + dw, y + dh);
  // A soft shadow under the picture.
  for (int i = 6; i >= 1; --i) {
    const int v = 30 - (7 - i) * 3;
    dc.FillSolidRect(Rect(x - i + 3, y - i + 4, x + dw + i + 3, y + dh + i + 4),
                     running ? RGB(std::max(0, 53 - 40 / i), std::max(0, 65 - 40 / i), std::max(0, 83 - 40 / i))
                             : RGB(std::max(10, v), std::max(10, v), std::max(10, v)));
  }
  dc.DrawBottomUpRows(bits, bw, bh, bw * 4, m_rcImage, Rect(0, 0, bw, bh),
                      dw == bw ? StretchMode::Nearest : StretchMode::Smooth);
  // The caption of the input.
  if (!running && m_nViewMode == 0 && m_pDoc->m_imgInput.HasImage() && y >= 20) {
    const int cIdx = std::max(1, m_pDoc->App().m_nResolution + 2);
    const int iw = (cIdx * m_pDoc->m_imgInput.m_nWidth / 2) / cIdx * cIdx;
    const int ih = (cIdx * m_pDoc->m_imgInput.m_nHeight / 2) / cIdx * cIdx;
    char text[160];
    std::snprintf(text, sizeof text, "Input Preview (%dx%d) ... Output Painting (%dx%d)", iw, ih,
                  m_pDoc->m_nOutputWidth, m_pDoc->m_nOutputHeight);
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
  const Rect plate(rc.left + 12, rc.bottom - 12 - h, rc.left + 12 + w, rc.bottom - 12);
  dc.DrawBottomUpRows(px.data(), w, h, w * 4, plate, Rect(0, 0, w, h), StretchMode::Nearest);
  dc.FrameRect(plate, RGB(60, 60, 60));
  const Rect bar(plate.left + kMargin, plate.bottom - kMargin - 6, plate.right - kMargin, plate.bottom - kMargin);
  dc.FillSolidRect(bar, RGB(40, 44, 52));
  dc.FillSolidRect(Rect(bar.left, bar.top, bar.left + bar.Width() * m_nProgress / 1000, bar.bottom), RGB(14, 99, 156));
}

void CWYLView::DrawBatchBox(Dc& dc, const Rect& rc) {
  const std::string progress = m_pDoc->Batch().GetBatchProgressText();
  if (progress.empty() || rc.Width() < 260 || rc.Height() < 120) return;
  const std::vector<std::string>& log = m_pDoc->Batch().m_BatchLog;
  constexpr size_t kLines = 4;
  const size_t first = log.size() > kLines ? log.size() - kLines : 0;
  const int lineH = 16, w = 240;
  const int h = 8 + 18 + lineH + int(log.size() - first) * lineH + 8;
  const Rect box(rc.left + 12, rc.top + 12, rc.left + 12 + w, rc.top + 12 + h);
  dc.FillSolidRect(box, RGB(30, 32, 38));
  dc.FrameRect(box, RGB(60, 60, 60));
  Graphics g(dc);
  const Rect head(box.left, box.top, box.right, box.top + 22);
  dc.FillSolidRect(head, RGB(49, 101, 157));
  DrawTextGdiplus(g, head, "Batch process", 12, 700, RGB(255, 255, 255), uitext::kCenter | uitext::kVCenter);
  int y = head.bottom + 4;
  DrawTextGdiplus(g, Rect(box.left + 8, y, box.right - 8, y + lineH), progress, 12, 400, RGB(121, 228, 254),
                  uitext::kVCenter | uitext::kEllipsis);
  y += lineH;
  for (size_t i = first; i < log.size(); ++i, y += lineH)
    DrawTextGdiplus(g, Rect(box.left + 8, y, box.right - 8, y + lineH), log[i], 12, 400, RGB(190, 190, 190),
                    uitext::kVCenter | uitext::kEllipsis);
}

void CWYLView::DrawEngineBar(Dc& dc) {
  // The band of 50 segments across the picture's foot, 10 px in from both
  // sides; segment k stands for 2k percent.
  if (m_rcImage.Width() < 120 || m_rcImage.Height() < 60) return;
  const Rect bar(m_rcImage.left + 10, m_rcImage.bottom - 30, m_rcImage.right - 10, m_rcImage.bottom - 10);
  const int seg = std::max(1, bar.Width() / 50 - 2);
  const Colorref blue = RGB(82, 108, 181);
  for (int k = 0; k < 50; ++k) {
    const int x = bar.left + k * (bar.Width() / 50);
    const Rect r(x, bar.top, x + seg, bar.bottom);
    if (2 * k < m_nEngineProgress)
      dc.FillSolidRect(r, blue);
    else
      dc.FrameRect(r, blue);
  }
}

void CWYLView::OnLButtonDown(unsigned, Point pt) {
  if (!m_rcImage.PtInRect(pt)) return;
  m_bDrag = true;
  m_ptDrag = pt;
  SetCapture();
}

void CWYLView::OnMouseMove(unsigned, Point pt) {
  if (!m_bDrag) return;
  // Panning a picture larger than the client, within half the overhang.
  const Rect rc = GetClientRect();
  const int mx = std::max(0, (m_rcImage.Width() - rc.Width()) / 2);
  const int my = std::max(0, (m_rcImage.Height() - rc.Height()) / 2);
  m_nScrollX = std::clamp(m_nScrollX - (pt.x - m_ptDrag.x), -mx, mx);
  m_nScrollY = std::clamp(m_nScrollY - (pt.y - m_ptDrag.y), -my, my);
  m_ptDrag = pt;
  Invalidate();
}

void CWYLView::OnLButtonUp(unsigned, Point) {
  if (!m_bDrag) return;
  m_bDrag = false;
  ReleaseCapture();
}

void CWYLView::OnDropFiles(const std::vector<std::filesystem::path>& files, Point pt) {
  // The frame classifies and opens.
  (void)pt;
  if (m_onDrop) m_onDrop(files);
}

}  // namespace wyl
