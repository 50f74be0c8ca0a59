// The spot heal: grow the mask, take the ring around it as the corpus, crop
// to the ring's box and synthesize the marked pixels from it.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/heal_synth.h"

namespace wyl {

namespace {

struct Box {
  int x0, y0, x1, y1;  // inclusive
  bool Empty() const { return x1 < x0; }
  void Add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
};

Box EmptyBox() { return {1 << 30, 1 << 30, -1, -1}; }

}  // namespace

int HealArea(const HealSynthParams& params, uint8_t* image, uint8_t* mask, int width, int height, int radius,
             const HealProgress& progress, const int* cancel) {
  if (!image || !mask || width <= 0 || height <= 0) return kHealRingEmpty;
  const size_t W = static_cast<size_t>(width);
  // The mask becomes 255 / 0; its box bounds all the growing there is to do.
  Box markBox = EmptyBox();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t& m = mask[y * W + x];
      m = m > 128 ? 255 : 0;
      if (m) markBox.Add(x, y);
    }
  if (markBox.Empty()) return kHealRingEmpty;
  try {
    // Grown only where it can differ from 0: the marked box plus the radius
    // (beyond it the disc meets no marked pixel, also at the picture's edges).
    const int g = std::max(radius, 0);
    const int gx0 = std::max(0, markBox.x0 - g), gy0 = std::max(0, markBox.y0 - g);
    const int gx1 = std::min(width - 1, markBox.x1 + g), gy1 = std::min(height - 1, markBox.y1 + g);
    const int gw = gx1 - gx0 + 1, gh = gy1 - gy0 + 1;
    std::vector<uint8_t> ring(static_cast<size_t>(gw) * gh);
    for (int y = 0; y < gh; ++y) std::memcpy(&ring[y * size_t(gw)], &mask[(y + gy0) * W + gx0], gw);
    GrowMask(ring.data(), gw, gh, radius);
    Box ringBox = EmptyBox();
    for (int y = 0; y < gh; ++y)
      for (int x = 0; x < gw; ++x) {
        uint8_t& r = ring[y * size_t(gw) + x];
        r = (mask[(y + gy0) * W + x + gx0] <= 128 && r > 128) ? 255 : 0;
        if (r) ringBox.Add(x + gx0, y + gy0);
      }
    if (ringBox.Empty()) return kHealRingEmpty;
    // The crop also holds every marked pixel, where a mask spans the picture
    // from edge to edge and the ring lies on one side only.
    Box box = ringBox;
    box.Add(markBox.x0, markBox.y0);
    box.Add(markBox.x1, markBox.y1);
    const int bw = box.x1 - box.x0 + 1, bh = box.y1 - box.y0 + 1;
    SynthPixelFormat format;
    SynthBuffer target, corpus;
    target.width = corpus.width = bw;
    target.height = corpus.height = bh;
    target.bytesPerPixel = corpus.bytesPerPixel = format.bytesPerPixel;
    target.data.resize(static_cast<size_t>(bw) * bh * 4);
    corpus.data.resize(target.data.size());
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) {
        const int ix = x + box.x0, iy = y + box.y0;
        const uint8_t* px = image + (iy * W + ix) * 3;
        uint8_t* t = target.At(x, y);
        uint8_t* c = corpus.At(x, y);
        t[0] = mask[iy * W + ix];
        const bool inGrow = ix >= gx0 && ix <= gx1 && iy >= gy0 && iy <= gy1;
        c[0] = inGrow ? ring[(iy - gy0) * size_t(gw) + (ix - gx0)] : 0;
        std::memcpy(t + 1, px, 3);
        std::memcpy(c + 1, px, 3);
      }
    const int result = CHealSynth::Synthesize(params, format, target, corpus, progress, nullptr, cancel);
    if (result == CHealSynth::kNoMemory) return kHealNoMemory;
    // Every pixel of the box goes back; unmarked ones carry their own values.
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) std::memcpy(image + ((y + box.y0) * W + x + box.x0) * 3, target.At(x, y) + 1, 3);
    return result;
  } catch (const std::bad_alloc&) {
    return kHealNoMemory;
  }
}

}  // namespace wyl
