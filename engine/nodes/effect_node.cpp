// The shared start, render context and resampling of the engine's image nodes.
#include "engine/nodes/effect_node.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "imglib/pixel_ops.h"

namespace wyl::engine {

int CEffectNode::SetRenderContext(int width, int height, int main_width, int main_height, double x0,
                                  double y0, double sx, double sy, double zoom) {
  if (width == 0 || height == 0 || main_width == 0 || main_height == 0) return 0;
  m_nTargetW = width;
  m_nTargetH = height;
  m_nMainW = main_width;
  m_nMainH = main_height;
  m_dLeft = x0;
  m_dTop = y0;
  m_dRight = sx;
  m_dBottom = sy;
  m_dZoom = zoom;
  return 1;
}

bool CheckTwoInputs(CQuickBitmap* in1, CQuickBitmap* in2, std::string& status) {
  if (!in1 || !in2) {
    status = "Serious Error";
    return false;
  }
  if (!in1->IsValid() || !in2->IsValid()) {
    status = "No Valid Input";
    return false;
  }
  return true;
}

bool CEffectNode::StartFrom(const CQuickBitmap* in) {
  if (!in) {
    m_sStatus = "Serious Error";
    return false;
  }
  if (!in->IsValid()) {
    m_sStatus = "No Valid Input";
    return false;
  }
  m_sStatus.clear();
  m_bStopRequested.store(false, std::memory_order_relaxed);
  CopyImage(m_Output, *in);
  return m_Output.IsValid();
}

int CEffectNode::Process(CQuickBitmap* in) {
  return CatchMemory([&] {
    if (!StartFrom(in)) return 0;
    return Apply(*in);
  });
}

int CEffectNode::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  return CatchMemory([&] {
    if (!StartFrom(in1)) return 0;
    if (!in2 || !in2->IsValid()) return Apply(*in1);
    return Apply2(*in1, *in2);
  });
}

int CEffectNode::ResizeModeCode(int item) {
  static const int kCodes[17] = {17, 16, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  if (item < 0) item = 0;
  return kCodes[item % 17];
}

// The resize mode codes of the filter selectors mapped onto the filters of
// the imaging layer (pixel_ops.h lists its codes).
static uint32_t ImagingFilterFor(int mode) {
  switch (mode) {
    case 1: return 0;    // box
    case 2: return 1;    // triangle
    case 3: return 11;   // Hamming
    case 4: return 9;    // Gaussian
    case 5: return 4;    // Bell
    case 6: return 5;    // B-spline
    case 7: return 17;   // cubic A: the bicubic kernel
    case 8: return 7;    // cubic B: Mitchell-Netravali family
    case 9: return 6;    // Lanczos 3
    case 10: return 7;   // Mitchell
    case 11: return 13;  // windowed sinc
    case 12: return 2;   // Hermite
    case 13: return 10;  // Hanning
    case 14: return 8;   // Catmull-Rom
    case 16: return 18;  // bilinear
    case 18: return 3;   // nearest neighbour
    default: return 17;  // bicubic
  }
}

static bool Resample(const CQuickBitmap& src, uint8_t* dst, int w, int h, int mode) {
  return img::ResizeImage(src.GetData(), src.GetWidth(), src.GetHeight(), src.GetWidth() * 4, dst, w, h, w * 4, 4,
                          ImagingFilterFor(mode));
}

void CEffectNode::ResizeInto(CQuickBitmap& dst, const CQuickBitmap& src, int w, int h) {
  if (!src.IsValid()) return;
  if (src.GetWidth() == w && src.GetHeight() == h) {
    CopyImage(dst, src);
    return;
  }
  if (w <= 0 || h <= 0) return;
  if (&dst == &src) {
    ResizeWithMode(dst, w, h, 17);
    return;
  }
  dst.Create(w, h);
  if (!dst.IsValid()) return;
  dst.CopyTags(src);
  Resample(src, dst.GetData(), w, h, 17);
}

bool CEffectNode::ResizeWithMode(CQuickBitmap& bitmap, int w, int h, int mode) {
  if (!bitmap.IsValid() || w <= 0 || h <= 0) return false;
  if (bitmap.GetWidth() == w && bitmap.GetHeight() == h) return false;
  CQuickBitmap out;
  out.Create(w, h);
  if (!out.IsValid()) return false;
  if (!Resample(bitmap, out.GetData(), w, h, mode)) return false;
  const int tag1 = bitmap.GetTag1(), tag2 = bitmap.GetTag2();
  CopyImage(bitmap, out);
  bitmap.SetTag1(tag1);
  bitmap.SetTag2(tag2);
  return true;
}

}  // namespace wyl::engine
