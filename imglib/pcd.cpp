// Kodak Photo CD image packs: the three images stored uncompressed (Base/16
// 192 x 128, Base/4 384 x 256, Base 768 x 512) as luma rows in pairs followed
// by two half-resolution chroma rows, turned by the pack's orientation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "imglib/byte_reader.h"
#include "imglib/codecs.h"
#include "imglib/pixel_ops.h"

namespace wyl::img {

namespace {

constexpr uint64_t kSector = 2048;

struct PcdImage {
  uint64_t offset;
  uint32_t w, h;
};

PcdImage ImageFor(uint32_t index) {
  switch (index) {
    case 1: return {4 * kSector, 192, 128};
    case 2: return {23 * kSector, 384, 256};
    default: return {96 * kSector, 768, 512};
  }
}

bool IsPcd(std::span<const uint8_t> b) {
  return b.size() >= kSector + 7 && std::memcmp(b.data() + kSector, "PCD_IPI", 7) == 0;
}

uint32_t Orientation(std::span<const uint8_t> b) { return b.size() > 0x0E02 ? b[0x0E02] & 3 : 0; }

uint8_t Clamp(double v) { return uint8_t(std::clamp(v + 0.5, 0.0, 255.0)); }

}  // namespace

bool LooksLikePCD(std::span<const uint8_t> b) { return IsPcd(b); }

bool GetPCDDims(Source& src, Dims& d) {
  auto b = src.Bytes();
  if (!IsPcd(b)) {
    SetLastError(kErrBadPCD);
    return false;
  }
  d = Dims{};
  bool turned = Orientation(b) & 1;
  d.width = turned ? 512 : 768;
  d.height = turned ? 768 : 512;
  d.bits = 24;
  SetLastError(kErrNone);
  return true;
}

uint8_t* ReadPCD(Source& src, uint32_t& w, uint32_t& h, uint32_t res_index, uint32_t) {
  auto b = src.Bytes();
  if (!IsPcd(b)) {
    SetLastError(kErrBadPCD);
    return nullptr;
  }
  const PcdImage im = ImageFor(res_index);
  const uint64_t size = uint64_t(im.w) * im.h * 3 / 2;
  ByteReader r(b);
  const uint8_t* data = r.At(im.offset, size);
  if (!data) {
    SetLastError(kErrBadPCD);
    return nullptr;
  }
  std::vector<uint8_t> rgb(size_t(im.w) * im.h * 3);
  // Photo YCC to RGB: luma scaled by 1.3584, chroma centred on 156 and 137.
  for (uint32_t y = 0; y < im.h; y += 2) {
    const uint8_t* y0 = data + size_t(y / 2) * im.w * 3;
    const uint8_t* y1 = y0 + im.w;
    const uint8_t* c1 = y1 + im.w;
    const uint8_t* c2 = c1 + im.w / 2;
    for (uint32_t row = 0; row < 2; ++row) {
      const uint8_t* yl = row ? y1 : y0;
      uint8_t* o = rgb.data() + size_t(y + row) * im.w * 3;
      for (uint32_t x = 0; x < im.w; ++x) {
        double L = 1.3584 * yl[x];
        double C1 = 2.2179 * (c1[x / 2] - 156.0);
        double C2 = 1.8215 * (c2[x / 2] - 137.0);
        o[x * 3] = Clamp(L + C2);
        o[x * 3 + 1] = Clamp(L - 0.194 * C1 - 0.509 * C2);
        o[x * 3 + 2] = Clamp(L + C1);
      }
    }
  }
  const uint32_t orient = Orientation(b);
  const bool turned = orient & 1;
  const uint32_t ow = turned ? im.h : im.w, oh = turned ? im.w : im.h;
  uint8_t* out = AllocBlock(uint64_t(ow) * oh * 3);
  if (!out) return nullptr;
  // Orientation 1 is stored a quarter turn clockwise, 2 upside down, 3 a
  // quarter turn counter-clockwise.
  if (orient == 0) std::memcpy(out, rgb.data(), rgb.size());
  else QuickRotateImage(rgb.data(), im.w, im.h, im.w * 3, out, ow * 3, orient == 1 ? 2 : orient == 2 ? 1 : 0, 3);
  w = ow;
  h = oh;
  SetLastError(kErrNone);
  return out;
}

}  // namespace wyl::img
