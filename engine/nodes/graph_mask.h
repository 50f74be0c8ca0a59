// The Mask node: a drawn 8-bit mask kept in the node's record as a grey GIF
// and handed on as a grey image of the main image's size, resampled and cut
// to the visible area of the run.
#pragma once

#include <cstdint>

#include "engine/nodes/effect_node.h"
#include "imaging/quick_bitmap8.h"

namespace wyl::engine {

class CGraphMask : public CEffectNode {
 public:
  explicit CGraphMask(const NodeTypeInfo& info);
  int Process(CQuickBitmap* in) override;
  int Process2(CQuickBitmap*, CQuickBitmap*) override { return 0; }
  int SetRenderContext(int width, int height, int main_width, int main_height, double x0, double y0, double sx,
                       double sy, double zoom) override;
  void SerializeExtra(CRecord& ar, int no_images) override;

  // The drawn mask (rows bottom-up, one byte a pixel); empty for none.
  void SetMask(const uint8_t* bytes, int width, int height);
  const CQuickBitmap8& GetMask() const { return m_Mask; }
  int GetSourceId() const { return m_nSourceId; }

 private:
  void RebuildWorkMask(int w, int h);

  CQuickBitmap8 m_Mask;
  CQuickBitmap8 m_WorkMask;
  int m_nSourceId = 1;
  bool m_bContextChanged = false;
};

}  // namespace wyl::engine
