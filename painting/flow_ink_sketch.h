// Sketch lines of the flow-ink edge layer: straight pen strokes fitted to
// the edge strength (pieces of coherent direction split by principal-axis
// fits), thinned out in busy areas, chained and drawn with hashed overshoots
// into the edge mask.
#pragma once

#include <vector>

#include "painting/flow_ink_engine.h"

namespace wyl {

// Replaces the edge mask me (working size) by the drawn sketch strokes.
void DrawFlowInkSketch(const FlowInkAnalysis& a, const FlowInkParams& p, std::vector<float>& me);

}  // namespace wyl
