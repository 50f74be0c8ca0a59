// Canvas bodies shared by the compositing, kernel and generator nodes: the
// two-input box with a rule between its pins and their captions, and a
// picture (thumbnail or kernel) drawn into the box.
#pragma once

#include <string>

#include "engine/core/graph_node.h"

namespace wyl::engine {

// The rounded box in `fill` (lightened and framed when selected), a black
// line across its middle and the two pin captions beside the input pins.
void DrawTwoInputBody(CGraphNode& node, GraphPainter& dc, int ox, int oy, int selected, float zoom,
                      const std::string& first, const std::string& second);
// The picture scaled into the node's box shrunk by `inset` canvas units.
void DrawPictureInBox(CGraphNode& node, GraphPainter& dc, int ox, int oy, float zoom, const CQuickBitmap& picture,
                      int inset);
// The picture at the canvas zoom, centred below a caption strip 18 units high.
void DrawThumbnailBelowCaption(CGraphNode& node, GraphPainter& dc, int ox, int oy, float zoom,
                               const CQuickBitmap& picture);

}  // namespace wyl::engine
