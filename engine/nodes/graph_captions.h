// Canvas captions of the filter and generator nodes: the body is drawn with
// a short caption in place of the display name, which is then set to the
// name the node keeps (the caption itself for some nodes, which node records
// then store).
#pragma once

#include <string>

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

// Draws the standard body with icon under `caption`, then leaves the display
// name at `after` (the caption when null).
inline void DrawCaptioned(CGraphNode& node, GraphPainter& dc, int ox, int oy, int selected, float zoom,
                          const std::string& caption, const char* after) {
  node.m_sName = caption;
  node.DrawWithIcon(dc, ox, oy, selected, zoom);
  if (after) node.m_sName = after;
}

// A node class whose own operations are Apply and a captioned Draw.
#define WYL_CAPTIONED_NODE(Name)                                                   \
  class Name : public CEffectNode {                                                \
   public:                                                                         \
    using CEffectNode::CEffectNode;                                                \
    void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override; \
                                                                                   \
   protected:                                                                      \
    int Apply(const CQuickBitmap& in) override;                                    \
  };

}  // namespace wyl::engine
