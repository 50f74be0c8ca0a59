#include "tools/windows/custom_flow_wnd.h"

#include <cmath>

#include "painting/brush_flow_field.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"

namespace wyl {

bool CCustomFlowWnd::Open(const Rect& rect, Window* owner) {
  if (IsCreated()) {
    MoveWindow(rect);
    ShowWindow(true);
    return true;
  }
  if (!Create(owner, rect, kWindowId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  FitPicture();
  return true;
}

void CCustomFlowWnd::SetImage(const CISImageEx& image, bool editMode) {
  m_Paths.clear();
  m_nBuiltVersion = -1;
  if (m_pSource && m_pSource->sweepField) m_pSource->sweepField->Clear();
  if (!IsCreated()) return;
  if (!image.HasImage() || image.m_nWidth == 0 || image.m_nHeight == 0) {
    m_Picture.Free();
  } else {
    if (m_Picture.Copy(image) != kISOk) m_Picture.Free();
    if (m_Picture.HasImage() && m_Picture.m_nBits != 24) m_Picture.ConvertToRGB();
    if (m_Picture.HasImage() && m_Picture.m_nBits == 24) {
      for (uint32_t y = 0; y < m_Picture.m_nHeight; ++y)
        TintFlowPicture(m_Picture.GetPixels() + size_t(y) * m_Picture.GetRowBytes(), m_Picture.m_nWidth, editMode);
    }
  }
  FitPicture();
  Invalidate(false);
}

void CCustomFlowWnd::FitPicture() {
  if (!m_Picture.HasImage()) return;
  const Rect c = GetClientRect();
  const Size s = FitFlowPictureSize(c.Width(), c.Height(), int(m_Picture.m_nWidth), int(m_Picture.m_nHeight));
  if (s.cx != int(m_Picture.m_nWidth) || s.cy != int(m_Picture.m_nHeight)) m_Picture.ResizeBilinear(s.cx, s.cy);
}

void CCustomFlowWnd::BuildFlowPaths() {
  m_Paths.clear();
  m_nBuiltW = m_nPicW;
  m_nBuiltH = m_nPicH;
  m_nBuiltVersion = m_pSource ? m_pSource->sweepFieldVersion : -1;
  if (!m_pSource) return;
  m_Paths = wyl::BuildFlowPaths(*m_pSource, m_nPicW, m_nPicH);
}

void CCustomFlowWnd::OnPaint(Dc& dc) {
  const Rect client = GetClientRect();
  if (client.IsRectEmpty()) return;
  Bitmap back(client.Width(), client.Height());
  {
    Dc mem(back);
    mem.FillSolidRect(client, kFlowBackground);
    if (m_Picture.HasImage() && m_Picture.m_nBits == 24) {
      const bool edit = m_pSource && m_pSource->editMode;
      const int radius = m_pSource ? m_pSource->brushSize / 2 : 50;
      const CBrushFlowField* glyphs = nullptr;
      if (m_pSource)
        glyphs = m_pSource->editTarget == BrushFlowSource::kDetail ? m_pSource->detail : m_pSource->underpaint;
      const int glyphLength = m_pSource ? m_pSource->glyphLength : 10;
      const int step = m_pSource ? std::max(1, m_pSource->gridStep) : 10;

      m_nPicW = int(m_Picture.m_nWidth);
      m_nPicH = int(m_Picture.m_nHeight);
      m_ptOffset = {(client.Width() - m_nPicW) / 2, (client.Height() - m_nPicH) / 2};
      Bitmap pic(m_nPicW, m_nPicH);
      for (int y = 0; y < m_nPicH; ++y) {
        const uint8_t* s = m_Picture.GetPixels() + size_t(y) * m_Picture.GetRowBytes();
        uint8_t* d = pic.Row(y);
        for (int x = 0; x < m_nPicW; ++x, s += 3, d += 4) d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = 255;
      }
      mem.DrawBitmap(pic, m_ptOffset);

      if (edit) {
        m_rcCircle = Rect(m_ptMouse.x - radius, m_ptMouse.y - radius, m_ptMouse.x + radius, m_ptMouse.y + radius);
        mem.SelectPen(Pen(PenStyle::Solid, 1, RGB(255, 0, 0)));
        mem.SelectBrush(Brush::Solid(m_bDragging ? RGB(255, 128, 128) : RGB(255, 192, 192)));
        mem.Ellipse(m_rcCircle);
      }
      if (glyphs && glyphs->HasAngleMap()) {
        Colorref first = 0, second = 0;
        FlowGlyphPens(edit, first, second);
        const Pen pen1(PenStyle::Solid, 1, first), pen2(PenStyle::Solid, 1, second);
        for (int y = 0; y < m_nPicH; y += step)
          for (int x = 0; x < m_nPicW; x += step) {
            const double u = glyphs->GetRawAngleAt(x, y, m_nPicW, m_nPicH, 0);
            mem.SelectPen(FlowGlyphUsesSecondPen(u) ? pen2 : pen1);
            const Point a(x + m_ptOffset.x, y + m_ptOffset.y);
            mem.Line(a, Point(int(x + std::cos(u) * glyphLength) + m_ptOffset.x,
                              int(y - std::sin(u) * glyphLength) + m_ptOffset.y));
          }
      }
      if (m_pSource && m_pSource->sweepEnable) {
        if (m_nBuiltW != m_nPicW || m_nBuiltH != m_nPicH || m_nBuiltVersion != m_pSource->sweepFieldVersion)
          BuildFlowPaths();
        const bool strong = m_bStrongColours || !edit;
        std::vector<Point> line;
        for (int level = 0; level < 3; ++level) {
          mem.SelectPen(Pen(PenStyle::Solid, 1, FlowPathColour(level, strong)));
          for (const FlowPath& p : m_Paths) {
            if (p.level != level || p.points.size() < 2) continue;
            line.clear();
            for (const Point& q : p.points) line.push_back({q.x + m_ptOffset.x, q.y + m_ptOffset.y});
            mem.Polyline(line);
          }
        }
      }
    }
    if (m_pSource && m_pSource->noAlignedBrushes) {
      const int side = client.Width() / 6;
      const Rect box(side, (client.Height() - 92) / 2, client.Width() - side, (client.Height() - 92) / 2 + 92);
      mem.FillSolidRect(box, RGB(45, 45, 48));
      mem.FrameRect(box, RGB(90, 90, 90));
      Font font = Metrics::SystemFont(SystemFontKind::Menu);
      font.height = -12;
      mem.SelectFont(font);
      mem.SetBkMode(BkMode::Transparent);
      const Rect inner(box.left + 14, box.top + 10, box.right - 14, box.bottom - 10);
      mem.SetTextColor(RGB(224, 113, 61));
      mem.DrawText(kNoAlignedTitle, Rect(inner.left, inner.top, inner.right, inner.top + 16),
                   dt::kSingleLine | dt::kNoPrefix);
      mem.SetTextColor(RGB(212, 212, 212));
      mem.DrawText(kNoAlignedText, Rect(inner.left, inner.top + 20, inner.right, inner.bottom),
                   dt::kWordBreak | dt::kNoPrefix);
    }
  }
  dc.DrawBitmap(back, Point(0, 0));
}

void CCustomFlowWnd::OnLButtonDown(unsigned, Point pt) {
  if (!m_pSource || !m_pSource->editMode) return;
  m_Drag.Start(pt);
  m_bDragging = 1;
  SetCapture();
  Invalidate(false);
}

void CCustomFlowWnd::OnMouseMove(unsigned, Point pt) {
  if (!m_pSource || !m_pSource->editMode) return;
  if (m_bDragging && m_nPicW > 0) {
    const double angle = m_Drag.Update(pt);
    const Point from(m_Drag.anchor.x - m_ptOffset.x, m_Drag.anchor.y - m_ptOffset.y);
    const Point to(pt.x - m_ptOffset.x, pt.y - m_ptOffset.y);
    ApplyFlowEdit(*m_pSource, from, to, angle, m_nPicW, m_nPicH);
    m_Drag.anchor = pt;
  }
  if (pt != m_ptMouse) {
    m_ptMouse = pt;
    Invalidate(false);
  }
}

void CCustomFlowWnd::OnLButtonUp(unsigned, Point) {
  if (!m_bDragging) return;
  m_bDragging = 0;
  Window::ReleaseCapture();
  Invalidate(false);
}

void CCustomFlowWnd::OnKeyDown(int vk, bool repeat, unsigned keys) {
  if (vk == vk::kEscape || vk == vk::kReturn) return;  // swallowed: the view must not close
  Window::OnKeyDown(vk, repeat, keys);
}

}  // namespace wyl
