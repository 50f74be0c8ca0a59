// CGraphVEVevParams, the Parameters Group node (type 100): gathers chosen
// parameters of other nodes of its graph in its own table (published form,
// each entry naming a node id and a parameter index) so that they are shown
// and changed together. Passive: the evaluator never runs it.
#pragma once

#include "engine/core/graph_node.h"

namespace wyl::engine {

class CGraphVEVevParams : public CGraphNode {
 public:
  explicit CGraphVEVevParams(const NodeTypeInfo& info) : CGraphNode(info) {}
  void SerializeExtra(CRecord& ar, int no_images) override;
  void OnGraphLoaded() override;
  int Process(CQuickBitmap* in) override;
  void Draw(GraphPainter& dc, int ox, int oy, int selected_id, float zoom) override;
  int OnLButtonDblClk() override { return 1; }
  int OnParamChanged(int index, int value) override;
  void UpdateParams(int index) override;
};

// Offers every entry of `table` to the node of `graph` it names
// (GetPublishedParam), as after a load.
void OfferPublishedEntries(CGraphMaster* graph, CGraphParameter& table);

}  // namespace wyl::engine
