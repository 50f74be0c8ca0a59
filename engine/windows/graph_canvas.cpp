// The graph canvas: supersampled drawing of nodes, wires and groups, the
// graph picture, node cards and tags.
#include "engine/windows/graph_canvas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/windows/bezier_arrow.h"
#include "engine/windows/dc_graph_painter.h"

namespace wyl::engine {

namespace {

int Z(double v) { return static_cast<int>(v); }
Font TagFont(float k, bool bold = false) { return Font{std::max(1, Z(11 * k)), bold}; }

Rect Unite(const Rect& a, const Rect& b) {
  if (a.IsRectNull()) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Touches(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

Rect CGraphCanvas::GetDrawBounds() const {
  Rect u;
  bool any = false;
  for (int i = 0; i < m_g.GetNodeCount(); ++i) {
    const Rect r = m_g.GetNodeAt(i)->GetRect();
    u = any ? Unite(u, r) : r;
    any = true;
  }
  if (!any) return Rect();
  u.InflateRect(20, 20);
  return u;
}

Size CGraphCanvas::GetDrawSize() const { return GetDrawBounds().GetSize(); }

Rect CGraphCanvas::DrawTag(GraphPainter& dc, const std::string& text, int x, int y, int ox, int oy, Colorref fill,
                           Colorref tc, float k, bool left_aligned) {
  const Font f = TagFont(k);
  const int tw = dc.TextWidth(text, f);
  const int l = Z(5 * k) + tw / 2;
  const int px = Z((x + ox) * k);
  const int left = left_aligned ? px : px - l;
  const Rect r{left, Z((y - 8 + oy) * k), left + 2 * l, Z((y + 8 + oy) * k)};
  dc.RoundRect(r, 12 * k, SolidBrush(fill), SolidPen(0x202020, k));
  dc.Text(r, text, tc, f, kTextCenter | kTextVCenter | kTextSingleLine);
  const int m = Z(tw / 2.0 / k + 5);
  return left_aligned ? Rect{x, y - 8, x + 2 * m, y + 8} : Rect{x - m, y - 8, x + m, y + 8};
}

Rect CGraphCanvas::DrawOutlinedTag(GraphPainter& dc, const std::string& text, int x, int y, int ox, int oy,
                                   Colorref c, float k, bool left_aligned) {
  const Font f = TagFont(k);
  const int tw = dc.TextWidth(text, f);
  const int l = Z(5 * k) + tw / 2;
  const int px = Z((x + ox) * k);
  const int left = left_aligned ? px : px - l;
  const Rect r{left, Z((y - 8 + oy) * k), left + 2 * l, Z((y + 8 + oy) * k)};
  dc.RoundRect(r, 15 * k, kNoBrush, SolidPen(c, 1));
  dc.Text(r, text, c, f, kTextCenter | kTextVCenter | kTextSingleLine);
  const int m = Z(tw / 2.0 / k + 5);
  return left_aligned ? Rect{x, y - 8, x + 2 * m, y + 8} : Rect{x - m, y - 8, x + m, y + 8};
}

Rect CGraphCanvas::DrawTitleTag(GraphPainter& dc, const std::string& text, const Rect& frame, int ox, int oy,
                                Colorref fill, Colorref tc, float k) {
  const Font f = TagFont(k);
  const int tw_units = Z(dc.TextWidth(text, f) / k) + 10;
  Rect t{frame.left, frame.top - 8, frame.right, frame.top + 8};
  if (frame.Width() < tw_units) {
    const int cx = (frame.left + frame.right) / 2;
    t.left = cx - tw_units / 2;
    t.right = t.left + tw_units;
  }
  const Rect d = CGraphNode::ScaleRect(t, ox, oy, k);
  dc.RoundRect(d, 15 * k, SolidBrush(fill), SolidPen(0x202020, k));
  dc.Text(d, text, tc, f, kTextCenter | kTextVCenter | kTextSingleLine | kTextEndEllipsis);
  return t;
}

int CGraphCanvas::GetGroupBounds(int group_id, Rect& out) const {
  out = Rect();
  const CGraphGroup* g = m_g.FindGroup(group_id);
  if (!g) return 0;
  int n = 0;
  for (int i = 0; i < m_g.GetNodeCount(); ++i) {
    const CGraphNode* node = m_g.GetNodeAt(i);
    if (node->m_nGroupId != g->GetId()) continue;
    Rect r = node->GetRect();
    if (node->m_bBridgePin) {
      if (g->m_bMinimized) continue;
      const int mid = node->m_nX + node->m_nWidth / 2;
      r.left = mid;
      r.right = node->m_nX + node->m_nWidth - node->m_nWidth / 2 + 1;
    }
    out = n ? Unite(out, r) : r;
    ++n;
  }
  if (n && g->m_nKind == 1 && !g->m_bMinimized) out.bottom += 6;
  return 1 + n;
}

int CGraphCanvas::GetCircuitBounds(int group_id, Rect& out) const {
  out = Rect();
  int n = 0;
  for (int i = 0; i < m_g.GetNodeCount(); ++i) {
    const CGraphNode* node = m_g.GetNodeAt(i);
    if (node->m_nGroupId != group_id || !node->m_bGroupFrameMember || node->IsUtilityOrEditor()) continue;
    out = n ? Unite(out, node->GetRect()) : node->GetRect();
    ++n;
  }
  return n;
}

int CGraphCanvas::GetBadgeBounds(Rect& out) const {
  out = Rect();
  int n = 0;
  for (int i = 0; i < m_g.GetNodeCount(); ++i) {
    const CGraphNode* node = m_g.GetNodeAt(i);
    if (node->m_nBadge <= 0) continue;
    out = n ? Unite(out, node->GetRect()) : node->GetRect();
    ++n;
  }
  return 1 + n;
}

void CGraphCanvas::DrawInputWires(GraphPainter& dc, CGraphNode* n, int ox, int oy, float k, const Rect& visible,
                                  int group_filter) {
  BezierArrow arrow;
  for (int pin = 1; pin <= n->GetNumInputs() && pin <= 2; ++pin) {
    CGraphNode* src = m_g.FindNode(n->GetSourceId(pin));
    if (!src) continue;
    if (group_filter && src->m_nGroupId != group_filter) continue;
    if (src->m_bGroupFrameMember && n->m_bGroupFrameMember && src->m_nGroupId == n->m_nGroupId) {
      const CGraphGroup* g = m_g.FindGroup(n->m_nGroupId);
      if (g && (g->m_bMinimized || g->m_bEnclosed || g->m_nKind == 1)) continue;
    }
    const Point a = src->GetOutputPinPoint();
    const Point b = n->GetInputPinPoint(pin);
    const bool same = src->m_nGroupId == n->m_nGroupId;
    Colorref color;
    if (src->GetOutputColorModel() <= 0) {
      if (pin == 1 && n->GetNumInputs() == 1)
        color = same ? 0x484848 : 0xB4B4B4;
      else if (pin == 1)
        color = same ? 0x50508C : 0xB4B4DC;
      else
        color = same ? 0x8C5050 : 0xDCB4B4;
    } else {
      color = CGraphNode::GetColorModelColor(src->GetOutputColorModel(), same);
    }
    const Point da{Z((a.x + ox) * k), Z((a.y + oy) * k)};
    const Point db{Z((b.x + ox) * k), Z((b.y + oy) * k)};
    auto inside = [&](Point p) { return p.x > visible.left && p.x < visible.right && p.y > visible.top && p.y < visible.bottom; };
    if (!inside(da) && !inside(db)) continue;
    const bool down = pin == 2 && n->IsSecondPinAtBottom();
    if (src->m_nWireStyle == 1) {
      arrow.DrawBridge(dc, a.x + ox, a.y + oy, b.x + ox, b.y + oy, k, 1.5f, 0, false, src->GetId(), down, false);
    } else {
      arrow.DrawAuto(dc, a.x + ox, a.y + oy, b.x + ox, b.y + oy, color, k, 1.5f, 0, false, down);
    }
  }
}

void CGraphCanvas::DrawNode(GraphPainter& dc, CGraphNode* n, int ox, int oy, float k) {
  if (n->m_bHidden || n->m_bGroupFrameMember) return;
  const bool sel = n->GetId() == m_g.m_nSelectedId;
  if (sel && !n->m_bNoSelectionGlow && m_g.m_bDecorations) {
    Rect glow = n->GetCanvasRect(ox, oy, k);
    glow.InflateRect(Z(5 * k), Z(5 * k));
    dc.RoundRect(glow, 18 * k, SolidBrush(0x8F837F), DotPen(0x202020));
  }
  if (!n->m_bBypass || n->m_bDrawWhenBypassed)
    n->Draw(dc, ox, oy, m_g.m_nSelectedId, k);
  else
    n->DrawBypassed(dc, ox, oy, m_g.m_nSelectedId, k, false);
  const Rect r = n->GetCanvasRect(ox, oy, k);
  if (n->m_bMarked) {
    const int cx = r.right - Z(8 * k), cy = r.bottom - Z(8 * k);
    dc.Ellipse({cx - Z(5 * k), cy - Z(5 * k), cx + Z(5 * k), cy + Z(5 * k)}, SolidBrush(0), kNoPen);
    dc.Ellipse({cx - Z(4 * k), cy - Z(4 * k), cx + Z(4 * k), cy + Z(4 * k)}, SolidBrush(0x525CE7), kNoPen);
  }
  if (n->GetId() == m_g.GetMainImageId() && !n->GetOutputImage().IsValid() && !m_g.IsFinalRun()) {
    n->DrawLabelTag(dc, "Load Image!", ox, oy, 0x00AFE3, 0x202020, k);
    n->DrawErrorTag(dc, "Err!", ox, oy, k);
  }
  if (m_g.m_bDecorations && n->m_nBadge > 0) {
    n->DrawLabelTag(dc, std::to_string(n->m_nBadge), ox, oy, 0x00AFE3, 0x202020, k);
  }
  if (n->m_nMaskMode) {
    const Point c = n->GetCenter();
    DrawTag(dc, n->m_nMaskMode == 2 ? "Alpha" : "Mask", c.x + 20, c.y, ox, oy, 0x414040, 0xDCDCDC, k, true);
  }
  if (n->GetOutputChannel() > 0) {
    DrawOutlinedTag(dc, CGraphNode::GetChannelShortName(n->GetOutputColorModel(), n->GetOutputChannel()),
                    n->m_nX + n->m_nWidth + 12, n->m_nY + n->m_nHeight / 2 - 14, ox, oy, 0x282828, k, true);
  }
}

void CGraphCanvas::DrawGroup(GraphPainter& dc, CGraphGroup* g, int ox, int oy, float k, const Rect& visible) {
  Rect bounds;
  if (GetGroupBounds(g->GetId(), bounds) <= 1) return;
  if (g->m_bMinimized) bounds = Rect(bounds.left, bounds.top, bounds.left + 50, bounds.top + 20);
  Rect frame = bounds;
  frame.InflateRect(20, 20);
  const bool sel = m_g.m_nSelectedGroup == g->GetId();
  const bool open = m_g.m_nOpenGroup != 0;
  Colorref fill;
  if (g->m_bMinimized)
    fill = sel ? 0x373737 : 0x2D2D2D;
  else if (g->m_bEnclosed)
    fill = sel ? MixColors(g->m_crSolid, 0xFFFFFF, 850) : g->m_crSolid;
  else if (g->m_nKind == 1)
    fill = sel ? 0x9C8E89 : 0x938580;
  else
    fill = sel ? 0xAB9D98 : 0x978984;
  const Colorref title = g->GetColor(sel);
  Rect test = frame;
  if (g->m_bMinimized) test.bottom += 8; else test.top -= 16;
  g->m_rcFrame = frame;
  if (Touches(CGraphNode::ScaleRect(test, ox, oy, k), visible)) {
    if (!open) {
      if (g->m_bEnclosed && g->m_FacePlate.IsValid()) {
        const Rect d = CGraphNode::ScaleRect(frame, ox, oy, k);
        dc.DrawImage(g->m_FacePlate, d);
        dc.RoundRect(d, 0, kNoBrush, SolidPen(0x202020, 1));
      } else {
        Rect f = frame;
        if (!g->m_bMinimized && !g->m_bEnclosed) f.top = std::max(8, f.top - 8);
        if (g->m_bEnclosed) f.top = std::max(16, f.top);
        const Pen pen = g->m_bMinimized ? SolidPen(0x202020, 2.5 * k) : DotPen(0x202020);
        dc.RoundRect(CGraphNode::ScaleRect(f, ox, oy, k), 15 * k, SolidBrush(fill), pen);
        if (g->m_bMinimized) {
          CQuickBitmap& sheet = m_g.GetIconSheet();
          if (sheet.IsValid()) {
            const Rect d = CGraphNode::ScaleRect(f, ox, oy, k);
            const int h = d.Height() - Z(10 * k);
            const int w = sheet.GetHeight() ? h * sheet.GetWidth() / sheet.GetHeight() : 0;
            const int x = (d.left + d.right) / 2 - w / 2;
            if (h > 0 && w > 0) dc.DrawImage(sheet, {x, d.top + Z(5 * k), x + w, d.top + Z(5 * k) + h});
          }
          const int ty = g->m_nKind == 1 ? f.top : f.bottom;
          g->m_rcTitle = DrawTag(dc, g->GetName(), (f.left + f.right) / 2, ty, ox, oy, title, 0, k, false);
        } else if (!g->m_bEnclosed) {
          g->m_rcTitle = DrawTitleTag(dc, g->GetName(), frame, ox, oy, title, 0, k);
        }
      }
      if (g->m_nKind == 1) {
        const Point bc{(frame.left + frame.right) / 2, frame.bottom};
        if (g->m_nMaskStatus == 1 || g->m_nMaskStatus == 2) {
          const char* text = g->m_bMinimized ? "Mask" : (g->m_nMaskStatus == 1 ? "Mask Error" : "Mask Warning");
          DrawTag(dc, text, bc.x, bc.y, ox, oy, g->m_nMaskStatus == 1 ? 0x1237BC : 0x0886BC, 0xFFFFFF, k, false);
        }
        dc.Ellipse({Z((bc.x - 4 + ox) * k), Z((bc.y - 4 + oy) * k), Z((bc.x + 4 + ox) * k), Z((bc.y + 4 + oy) * k)},
                   SolidBrush(0x101010), kNoPen);
        if (CGraphNode* mask = m_g.FindNode(g->m_nMaskNodeId)) {
          const Point a = mask->GetOutputPinPoint();
          BezierArrow().DrawAuto(dc, a.x + ox, a.y + oy, bc.x + ox, bc.y + oy, 0x101010, k, 1.5f, 0, false, true);
        }
      }
    } else if (m_g.m_nOpenGroup == g->GetId()) {
      DrawTitleTag(dc, g->GetName(), frame, ox, oy, title, 0, k);
      dc.RoundRect(CGraphNode::ScaleRect(frame, ox, oy, k), 15 * k, kNoBrush, DotPen(0x404040));
    }
  }
  // A plain group's circuit: its frame members locked in one box, or, with
  // the group open, shown in their simplified form inside it.
  if (!g->m_bMinimized && !g->m_bEnclosed) {
    Rect circuit;
    if (GetCircuitBounds(g->GetId(), circuit) > 0) {
      circuit.InflateRect(4, 4);
      const Rect c = CGraphNode::ScaleRect(circuit, ox, oy, k);
      if (!open) {
        if (Touches(c, visible)) {
          dc.RoundRect(c, 12 * k, SolidBrush(0x6D6065), SolidPen(0x807673, k));
          dc.Text(c, "Locked Circuit", 0xAB9D98, TagFont(k), kTextCenter | kTextVCenter | kTextSingleLine);
        }
      } else if (m_g.m_nOpenGroup == g->GetId()) {
        m_g.m_rcOpenGroupFrame = circuit;
        dc.RoundRect(c, 12 * k, SolidBrush(0x333F22), SolidPen(0x487773, k));
        const Rect label{c.left + Z(6 * k), c.top + Z(2 * k), c.right, c.top + Z(16 * k)};
        dc.Text(label, "Circuit", 0x487773, TagFont(k, true), kTextLeft | kTextVCenter | kTextSingleLine);
        bool badge = false;
        for (int i = 0; i < m_g.GetNodeCount(); ++i) {
          CGraphNode* n = m_g.GetNodeAt(i);
          if (n->m_nGroupId != g->GetId() || !n->m_bGroupFrameMember || n->IsUtilityOrEditor()) continue;
          n->DrawSimplified(dc, ox, oy, m_g.m_nSelectedId, k, true, true);
          if (!badge && n->GetErrorStatus()) {
            n->DrawStatusBadge(dc, ox, oy, k);
            badge = true;
          }
        }
      }
    }
  }
  // Wires of the members, then the members.
  for (int i = 0; i < m_g.GetNodeCount(); ++i) {
    CGraphNode* n = m_g.GetNodeAt(i);
    if (n->m_nGroupId == g->GetId()) DrawInputWires(dc, n, ox, oy, k, visible, open ? g->GetId() : 0);
  }
  if (!g->m_bMinimized && !open) {
    for (int i = 0; i < m_g.GetNodeCount(); ++i) {
      CGraphNode* n = m_g.GetNodeAt(i);
      if (n->m_nGroupId == g->GetId()) continue;
      for (int pin = 1; pin <= n->GetNumInputs(); ++pin) {
        CGraphNode* src = m_g.FindNode(n->GetSourceId(pin));
        if (src && src->m_nGroupId == g->GetId() && n->m_nGroupId != 0) DrawInputWires(dc, n, ox, oy, k, visible, 0);
      }
    }
  }
  bool err_drawn = false;
  for (int i = 0; i < m_g.GetNodeCount(); ++i) {
    CGraphNode* n = m_g.GetNodeAt(i);
    if (n->m_nGroupId != g->GetId()) continue;
    if (g->m_bMinimized) {
      if (n->GetErrorStatus() && !err_drawn) {
        DrawTag(dc, "Err", frame.right - 20, frame.top + 20, ox, oy, 0x0000FF, 0xFFFFFF, k, false);
        err_drawn = true;
      }
      if (n->m_bBridgePin) n->Draw(dc, ox, oy, m_g.m_nSelectedId, k);
    } else if (Touches(n->GetCanvasRect(ox, oy, k), visible)) {
      DrawNode(dc, n, ox, oy, k);
    }
  }
}

void CGraphCanvas::Draw(GraphPainter& target, int ox, int oy, const Rect& visible, float k, bool bright) {
  m_g.m_bBright = bright ? 1 : 0;
  if (k <= 0) k = 1;
  const int w = Z(visible.right * k), h = Z(visible.bottom * k);
  if (w <= 0 || h <= 0) return;
  std::unique_ptr<GraphPainter> off = target.CreateOffscreen(w, h);
  GraphPainter& dc = *off;
  const Rect vis{0, 0, w, h};
  dc.FillRect(vis, bright ? 0xFFFFFF : 0x796B66);

  Rect badges;
  if (GetBadgeBounds(badges) > 1 && m_g.m_bDecorations) {
    badges.InflateRect(20, 20);
    badges.top -= 16;
    m_g.m_rcMultiSelection = badges;
    dc.RoundRect(CGraphNode::ScaleRect(badges, ox, oy, k), 15 * k, SolidBrush(0x836B66), DotPen(0x202020));
    DrawTitleTag(dc, " Selected Objects ", badges, ox, oy, 0x836B66, 0x00AFE3, k);
  }
  const bool open = m_g.m_nOpenGroup != 0;
  if (!open) {
    for (int i = 0; i < m_g.GetNodeCount(); ++i) {
      CGraphNode* n = m_g.GetNodeAt(i);
      if (n->m_nGroupId == 0) DrawInputWires(dc, n, ox, oy, k, vis, 0);
    }
    for (int i = 0; i < m_g.GetNodeCount(); ++i) {
      CGraphNode* n = m_g.GetNodeAt(i);
      if (n->m_nGroupId == 0 && Touches(n->GetCanvasRect(ox, oy, k), vis)) DrawNode(dc, n, ox, oy, k);
    }
  }
  for (int i = 0; i < m_g.GetGroupCount(); ++i) {
    CGraphGroup* g = m_g.GetGroupAt(i);
    if (!open || g->GetId() == m_g.m_nOpenGroup) DrawGroup(dc, g, ox, oy, k, vis);
  }
  if (CGraphGroup* sel = m_g.FindGroup(m_g.m_nSelectedGroup); sel && !open) DrawGroup(dc, sel, ox, oy, k, vis);
  if (CGraphNode* sel = m_g.FindNode(m_g.m_nSelectedId); sel && !sel->m_bGroupFrameMember &&
                                                       Touches(sel->GetCanvasRect(ox, oy, k), vis))
    DrawNode(dc, sel, ox, oy, k);
  m_g.GetMessageBox().Draw(dc, ox, oy, k);
  // The off-screen picture covers the visible rectangle with its right and
  // bottom multiplied by k; it is reduced by 1/k onto the target.
  target.DrawFrom(dc, Rect(0, 0, visible.right, visible.bottom));
}

void CGraphCanvas::DrawToBuffer(CQuickBitmap& img, bool bright) {
  const Rect b = GetDrawBounds();
  if (b.IsRectEmpty()) return;
  DcGraphPainter target(b.Width(), b.Height());
  const int deco = m_g.m_bDecorations;
  m_g.m_bDecorations = 0;
  Draw(target, -b.left, -b.top, Rect(0, 0, b.Width(), b.Height()), 3.0f, bright);
  m_g.m_bDecorations = deco;
  target.CopyToImage(img);
}

void CGraphCanvas::GetDrawFlow(uint8_t* buffer, int width, int height) {
  if (!buffer || width <= 0 || height <= 0) return;
  CQuickBitmap pic;
  DrawToBuffer(pic, false);
  if (!pic.IsValid()) return;
  const int w = std::min(width, pic.GetWidth()), h = std::min(height, pic.GetHeight());
  const uint8_t* src = pic.GetData();
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const uint8_t* s = src + (static_cast<size_t>(r) * pic.GetWidth() + c) * 4;
      uint8_t* d = buffer + (static_cast<size_t>(r) * width + c) * 4;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
}

void CGraphCanvas::DrawNodeCard(GraphPainter& dc, int node_id, int x, int y, float k, bool with_time, bool pins_hidden) {
  CGraphNode* node = m_g.FindNode(node_id);
  if (!node) return;
  char buf[64];
  if (with_time) {
    std::snprintf(buf, sizeof buf, "T:%dms", node->m_nLastRunTime.load());
    dc.Text({0, 0, 100, 20}, buf, 0xFFFFFF, TagFont(k), kTextSingleLine);
  }
  CGraphNode* shown = node;
  if (node->m_bBridgePin) {
    if (CGraphNode* behind = m_g.FindSource(node_id)) shown = behind;
  }
  // Draw the node with its bottom-left corner at (x, y).
  auto draw_at = [&](CGraphNode* n) {
    const int ox = x - n->m_nX, oy = y - n->m_nHeight - n->m_nY;
    const uint8_t hidden = n->m_bPinsHiddenWhileDrawing;
    if (pins_hidden) n->m_bPinsHiddenWhileDrawing = 1;
    n->Draw(dc, ox, oy, 0, k);
    n->m_bPinsHiddenWhileDrawing = hidden;
    return Point{ox, oy};
  };
  if (node->IsControl()) {
    CGraphNode* target = m_g.FindSource(node->m_nSource1);
    if (target) {
      draw_at(target);
      DrawTag(dc, "Wired To", x + target->m_nWidth + 40, y - target->m_nHeight / 2, 0, 0, 0x7BA77C, 0x202020, k, false);
      DrawTag(dc, target->GetParamLabel(static_cast<int>(node->GetParam(0))), x + target->m_nWidth + 110,
              y - target->m_nHeight / 2, 0, 0, 0x7C7C7C, 0x202020, k, false);
      DrawTag(dc, "Controls", x + target->m_nWidth / 2, y - target->m_nHeight - 14, 0, 0, 0x646464, 0xFFFFFF, k, false);
    } else {
      DrawTag(dc, "Not Linked", x + 40, y - 20, 0, 0, 0x7C7C7C, 0x202020, k, false);
    }
  } else {
    draw_at(shown);
    if (shown != node)
      DrawTag(dc, node->GetParamLabel(0), x + shown->m_nWidth / 2, y - shown->m_nHeight - 14, 0, 0,
              static_cast<Colorref>(node->GetParam(1)), 0xFFFFFF, k, false);
    if (shown->GetNumOutputs() > 0 && shown->GetUseCount() > 0)
      DrawTag(dc, std::to_string(shown->GetUseCount()), x + shown->m_nWidth, y - shown->m_nHeight, 0, 0, 0x7B84B4,
              0x202020, k, false);
    if (shown->m_nMaskMode)
      DrawTag(dc, shown->m_nMaskMode == 2 ? "Alpha" : "Mask", x + shown->m_nWidth + 30, y - shown->m_nHeight / 2, 0,
              0, 0x414040, 0xDCDCDC, k, false);
  }
  DrawTag(dc, std::to_string(node->GetId()), x - 6, y - 60, 0, 0, 0x403440, 0xAFE3E3, k, false);
  if (node->m_nBadge > 0) DrawTag(dc, "Selected", x + 40, y - 60, 0, 0, 0x00AFE3, 0x202020, k, false);
  const int st = node->GetErrorStatus();
  if (st == kErrorLoop)
    DrawTag(dc, "Inherited Error", x + 60, y + 10, 0, 0, 0x2763C9, 0xFFFFFF, k, false);
  else if (st == kErrorSize)
    DrawTag(dc, "Warning", x + 60, y + 10, 0, 0, 0x82AEFF, 0x202020, k, false);
  else if (st > 0)
    DrawTag(dc, "In Error", x + 60, y + 10, 0, 0, 0x0000E3, 0xFFFFFF, k, false);
}

void CGraphCanvas::GrabNode(uint8_t* buffer, int width, int height, int node_id, Colorref background, int x, int y) {
  if (!buffer || width <= 0 || height <= 0) return;
  DcGraphPainter pic(width, height);
  pic.FillRect({0, 0, width, height}, background);
  CGraphNode* node = m_g.FindNode(node_id);
  std::string keyword;
  if (node) {
    keyword = node->m_sKeyword;
    node->m_sKeyword.clear();
  }
  DrawNodeCard(pic, node_id, x, y, 1.0f, false, true);
  if (node) node->m_sKeyword = keyword;
  CQuickBitmap img;
  pic.CopyToImage(img);
  std::memcpy(buffer, img.GetData(), static_cast<size_t>(width) * height * 4);
}

}  // namespace wyl::engine
