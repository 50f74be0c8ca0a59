// CGraphPin: the bridge pin, a small node on group boundaries that forwards
// its input unchanged (consumers read the pin's own source). The factory
// also builds one for every type id it does not know.
#pragma once

#include "engine/core/graph_node.h"

namespace wyl::engine {

extern const NodeTypeInfo kBridgePinType;

class CGraphPin : public CGraphNode {
 public:
  explicit CGraphPin(const NodeTypeInfo& info = kBridgePinType);
  int Process(CQuickBitmap* in) override { return 1; }
  Point GetInputPinPoint(int pin) const override;
  Point GetOutputPinPoint() const override;
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
};

}  // namespace wyl::engine
