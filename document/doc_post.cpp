// The finish of a run: a coverage top-up over what the strokes left bare,
// then the painting layer (slot 1110, twice the working size) becomes the
// output image.
#include "document/wyl_doc.h"

namespace wyl {

void CWYLDoc::ComposeRunOutput() {
  const auto* layer = GetImageSlot(1110);
  if (!layer || !layer->pixels()) return;
  const int32_t w = layer->width, h = layer->height;
  CISImageEx out;
  if (out.Create(w, h, 24) != 0) throw std::bad_alloc();
  const uint32_t rowBytes = out.GetRowBytes();
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* src = layer->pixels() + static_cast<size_t>(y) * w;
    uint8_t* o = out.GetPixels() + static_cast<size_t>(y) * rowBytes;
    for (int32_t x = 0; x < w; ++x) {
      o[x * 3] = static_cast<uint8_t>(src[x] >> 16);
      o[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
      o[x * 3 + 2] = static_cast<uint8_t>(src[x]);
    }
  }
  // The output is replaced whole, only by the worker, while the run is marked
  // as painting: the UI side does not read it before the run has ended.
  if (m_output.Copy(out) != 0) throw std::bad_alloc();
  m_bHasOutput = true;
  DownsampleImageSlot(1000, 1110);
}

}  // namespace wyl
