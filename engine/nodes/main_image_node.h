// The two nodes of every graph: the main image node (type 0), whose output
// is the image the host hands in, and the output node (type 1), a plain
// node without an output pin whose image is the graph's result.
#pragma once

#include "engine/core/graph_node.h"

namespace wyl::engine {

// The main image node's output is the host's picture; its render context
// writes the information row ("Input Size %d x %d, Zoom: %.2f") and its
// button asks the host for the crop and rotation of the picture.
class CGraphMainImage : public CGraphNode {
 public:
  explicit CGraphMainImage(const NodeTypeInfo& info);
  int Process(CQuickBitmap* in) override;
  int TestProcess(CQuickBitmap* in) override { return Process(in); }
  int OnParamChanged(int index, int value) override;
  int SetRenderContext(int width, int height, int main_width, int main_height, double x0, double y0, double sx,
                       double sy, double zoom) override;

 private:
  int m_bContextSeen = 0;
};

}  // namespace wyl::engine
