// CEffectNode: the common ground of the engine's image nodes. It keeps the
// render context of the coming run (zoom, visible area, target size), runs the
// shared start of every processing call (a null input is a "Serious Error", an
// empty one "No Valid Input"; otherwise the output starts as a copy of the
// input with its tags) and offers the resampling the nodes share: the resize
// mode table of the filter selectors, ResizeInto and ResizeWithMode.
// A node type whose processing is the plain copy uses this class directly.
#pragma once

#include <atomic>
#include <new>
#include <string>

#include "engine/core/graph_node.h"

namespace wyl::engine {

class CEffectNode : public CGraphNode {
 public:
  explicit CEffectNode(const NodeTypeInfo& info) : CGraphNode(info) {}

  // Stores the context when all four sizes are non-zero (returns 1), else
  // ignores the call (returns 0).
  int SetRenderContext(int width, int height, int main_width, int main_height, double x0, double y0,
                       double sx, double sy, double zoom) override;
  int Process(CQuickBitmap* in) override;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  // Asks a running Process to stop at its next check (any thread).
  void AbortProcessing() override { m_bStopRequested.store(true, std::memory_order_relaxed); }

  // The resize mode code of a filter selector item (index taken modulo 17).
  static int ResizeModeCode(int item);
  // dst = src resampled to w x h (bicubic); a plain copy when the size already
  // matches; nothing for an empty source or a non-positive side.
  static void ResizeInto(CQuickBitmap& dst, const CQuickBitmap& src, int w, int h);
  // Resamples `bitmap` in place to w x h with a resize mode code; nothing when
  // it is empty, already that size, or a side is not positive. A failed
  // resampling leaves the image as it was.
  static bool ResizeWithMode(CQuickBitmap& bitmap, int w, int h, int mode);

  double Zoom() const { return m_dZoom; }
  int TargetWidth() const { return m_nTargetW; }
  int TargetHeight() const { return m_nTargetH; }
  bool IsIdentityContext() const {
    return m_dLeft == 0 && m_dTop == 0 && m_dRight == 1 && m_dBottom == 1 && m_dZoom == 1;
  }

 protected:
  // Works on m_Output, which holds a copy of `in`; returns 1 on success.
  virtual int Apply(const CQuickBitmap& in) { return 1; }
  // Two-input nodes: the output starts as a copy of `first`.
  virtual int Apply2(const CQuickBitmap& first, const CQuickBitmap& second) { return Apply(first); }
  // Start of every processing call; false (with the status set) on bad input.
  // It also clears an earlier stop request.
  bool StartFrom(const CQuickBitmap* in);
  // Runs a processing body: running out of memory fails the call with a
  // status instead of throwing out of the evaluator.
  template <class Body>
  int CatchMemory(Body&& body) {
    try {
      return body();
    } catch (const std::bad_alloc&) {
      m_sStatus = "Not enough memory";
      return 0;
    }
  }
  // Long loops ask this between rows or passes; Stopped() also sets the
  // status "Aborted" that a node returning 0 leaves.
  bool StopRequested() const { return m_bStopRequested.load(std::memory_order_relaxed); }
  bool Stopped() {
    if (!StopRequested()) return false;
    m_sStatus = "Aborted";
    return true;
  }

  double m_dZoom = 1, m_dLeft = 0, m_dTop = 0, m_dRight = 1, m_dBottom = 1;
  int m_nTargetW = 0, m_nTargetH = 0;
  int m_nMainW = 0, m_nMainH = 0;
  std::atomic<bool> m_bStopRequested{false};
};

// A node class whose only own operation is Apply.
#define WYL_SIMPLE_NODE(Name)                    \
  class Name : public CEffectNode {              \
   public:                                       \
    using CEffectNode::CEffectNode;              \
                                                 \
   protected:                                    \
    int Apply(const CQuickBitmap& in) override;  \
  };

// Pixel access of 32-bit images (rows bottom-up, bytes blue, green, red, alpha).
inline uint8_t* PixelAt(CQuickBitmap& b, int x, int y) {
  return b.GetData() + (static_cast<size_t>(y) * b.GetWidth() + x) * 4;
}
inline const uint8_t* PixelAt(const CQuickBitmap& b, int x, int y) {
  return b.GetData() + (static_cast<size_t>(y) * b.GetWidth() + x) * 4;
}
// Not a number gives 0.
inline uint8_t ClampByte(double v) { return !(v > 0) ? 0 : v >= 255 ? 255 : static_cast<uint8_t>(v); }
// A parameter value as an integer count or size within [lo, hi], truncated;
// a value that is not a number gives lo (records can hold any value).
inline int ParamInt(double v, int lo, int hi) {
  if (!(v >= lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int>(v);
}

// The same for a real value within [lo, hi], not truncated.
inline double ParamReal(double v, double lo, double hi) {
  if (!(v >= lo)) return lo;
  return v >= hi ? hi : v;
}

// Both inputs of a two-input node present and valid; else the status text
// ("Serious Error" for a missing input, "No Valid Input" for an empty one)
// and false.
bool CheckTwoInputs(CQuickBitmap* in1, CQuickBitmap* in2, std::string& status);

}  // namespace wyl::engine
