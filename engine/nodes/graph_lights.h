// Light nodes: the vignette and Light Studio's light list are built here;
// Light and Material is declared with them.
#pragma once

#include <mutex>
#include <vector>

#include "engine/algo/light.h"
#include "engine/nodes/effect_node.h"

namespace wyl::engine {

class CGraphVignette : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int OnParamChanged(int index, int value) override;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

// Light Studio: a list of point and spot lights kept in the node's record.
// The list changes on the UI thread and is read by runs, so every access
// holds the node's lock.
class CGraphSpotLight : public CEffectNode {
 public:
  explicit CGraphSpotLight(const NodeTypeInfo& info);
  void SerializeExtra(CRecord& ar, int no_images) override;
  int OnParamChanged(int index, int value) override;

  std::vector<CLight> GetLights() const;
  void AddLight(int type);

 private:
  void RebuildListLabel();  // the caller holds m_Lock

  mutable std::mutex m_Lock;
  std::vector<CLight> m_Lights;
};

}  // namespace wyl::engine
