// CGraphCanvas: draws an effect graph as a picture: nodes with their badges,
// the wires between them and the groups with their frames, titles and states,
// supersampled by a factor k and reduced onto the target. It draws only; the
// engine takes no mouse input. Node bodies are drawn by the nodes, wires by
// BezierArrow; the canvas composes them. View state lives in the graph.
#pragma once

#include <string>

#include "engine/core/graph_master.h"
#include "engine/core/graph_painter.h"

namespace wyl::engine {

class CGraphCanvas {
 public:
  explicit CGraphCanvas(CGraphMaster& graph) : m_g(graph) {}

  // Draws the graph into `target` with origin (ox, oy) in canvas units, the
  // visible rectangle in target pixels and supersampling factor k.
  void Draw(GraphPainter& target, int ox, int oy, const Rect& visible, float k, bool bright);
  // Union of all node rectangles inflated by 20; 0 x 0 without nodes.
  Size GetDrawSize() const;
  Rect GetDrawBounds() const;
  // The whole graph as a 32-bit image of exactly GetDrawSize (k = 3,
  // decorations off); nothing without nodes.
  void DrawToBuffer(CQuickBitmap& img, bool bright);
  // DrawToBuffer, then the three colour bytes of every overlapping pixel
  // into a caller's w x h buffer (rows in the picture's memory order).
  void GetDrawFlow(uint8_t* buffer, int width, int height);
  // One node card into a w x h picture on `background`, copied as w x h x 4
  // bytes (bottom-up rows) into buffer.
  void GrabNode(uint8_t* buffer, int width, int height, int node_id, Colorref background, int x, int y);
  void DrawNodeCard(GraphPainter& dc, int node_id, int x, int y, float k, bool with_time, bool pins_hidden);

  Rect DrawTag(GraphPainter& dc, const std::string& text, int x, int y, int ox, int oy, Colorref fill, Colorref tc,
               float k, bool left_aligned);
  Rect DrawOutlinedTag(GraphPainter& dc, const std::string& text, int x, int y, int ox, int oy, Colorref c, float k,
                       bool left_aligned);
  Rect DrawTitleTag(GraphPainter& dc, const std::string& text, const Rect& frame, int ox, int oy, Colorref fill,
                    Colorref tc, float k);

  int GetGroupBounds(int group_id, Rect& out) const;
  int GetCircuitBounds(int group_id, Rect& out) const;
  int GetBadgeBounds(Rect& out) const;

 private:
  void DrawNode(GraphPainter& dc, CGraphNode* n, int ox, int oy, float k);
  void DrawInputWires(GraphPainter& dc, CGraphNode* n, int ox, int oy, float k, const Rect& visible, int group_filter);
  void DrawGroup(GraphPainter& dc, CGraphGroup* g, int ox, int oy, float k, const Rect& visible);
  CGraphMaster& m_g;
};

}  // namespace wyl::engine
