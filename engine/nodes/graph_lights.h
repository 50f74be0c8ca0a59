// Light nodes: Light and Material (the picture's brightness as a relief under
// one directional light, optionally mirroring a reflection map), Light
// Studio (point and spot lights on the flat picture) and the vignette.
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

class CGraphLights : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  int OnParamChanged(int index, int value) override;
  void UpdateParams(int index) override;
  void ResetParams() override;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  // Shades the picture `image` into m_Output, mirroring `map` when given.
  void Shade(const CQuickBitmap& image, const CQuickBitmap* map);
};

// Light Studio: a list of point and spot lights kept in the node's record.
// The list changes on the UI thread and is read by runs, so every access
// holds the node's lock.
class CGraphSpotLight : public CEffectNode {
 public:
  explicit CGraphSpotLight(const NodeTypeInfo& info);
  void SerializeExtra(CRecord& ar, int no_images) override;
  int OnParamChanged(int index, int value) override;
  void UpdateParams(int index) override;

  std::vector<CLight> GetLights() const;
  void AddLight(int type);

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  void RebuildListLabel();  // the caller holds m_Lock
  void LoadLightParams();   // the caller holds m_Lock
  void StoreLightParams();  // the caller holds m_Lock

  mutable std::mutex m_Lock;
  std::vector<CLight> m_Lights;
};

}  // namespace wyl::engine
