// Writers of small Photoshop brush files (".abr" versions 1, 2 and 6) for
// the tests and the fuzzer's seeds: big-endian, raw or PackBits data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wyl::test {

struct AbrBrush {
  int type = 2;  // 1 computed, 2 sampled
  int depth = 8;
  bool packbits = false;
  int top = 0, left = 0, width = 0, height = 0;
  std::vector<uint8_t> pixels;  // (depth / 8) x width x height bytes
  std::u16string name;          // version 2 only
};

class AbrBytes {
 public:
  std::vector<uint8_t> b;
  void U8(uint8_t v) { b.push_back(v); }
  void U16(uint16_t v) { U8(uint8_t(v >> 8)), U8(uint8_t(v)); }
  void U32(uint32_t v) { U16(uint16_t(v >> 16)), U16(uint16_t(v)); }
  void Zeros(size_t n) { b.insert(b.end(), n, 0); }
  void Text(const char* t) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(t[i]));
  }
  void Append(const std::vector<uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); }
  // Patches a 32-bit length written earlier at `at`.
  void PatchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
  }
};

// PackBits: repeats of 3 or more bytes as runs, the rest as literals.
inline std::vector<uint8_t> PackBits(const uint8_t* p, size_t n) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < 128 && p[i + run] == p[i]) ++run;
    if (run >= 3) {
      out.push_back(uint8_t(int8_t(1 - int(run))));
      out.push_back(p[i]);
      i += run;
      continue;
    }
    size_t lit = 0;
    while (i + lit < n && lit < 128) {
      if (i + lit + 2 < n && p[i + lit] == p[i + lit + 1] && p[i + lit] == p[i + lit + 2]) break;
      ++lit;
    }
    out.push_back(uint8_t(lit - 1));
    out.insert(out.end(), p + i, p + i + lit);
    i += lit;
  }
  return out;
}

inline void AbrBounds(AbrBytes& w, const AbrBrush& br) {
  w.U32(uint32_t(br.top));
  w.U32(uint32_t(br.left));
  w.U32(uint32_t(br.top + br.height));
  w.U32(uint32_t(br.left + br.width));
  w.U16(uint16_t(br.depth));
  w.U8(br.packbits ? 1 : 0);
  if (!br.packbits) {
    w.Append(br.pixels);
    return;
  }
  const size_t rowBytes = size_t(br.depth / 8) * br.width;
  std::vector<std::vector<uint8_t>> rows;
  for (int y = 0; y < br.height; ++y) rows.push_back(PackBits(br.pixels.data() + y * rowBytes, rowBytes));
  for (const auto& r : rows) w.U16(uint16_t(r.size()));
  for (const auto& r : rows) w.Append(r);
}

inline std::vector<uint8_t> WriteAbr12(int version, const std::vector<AbrBrush>& brushes) {
  AbrBytes w;
  w.U16(uint16_t(version));
  w.U16(uint16_t(brushes.size()));
  for (const AbrBrush& br : brushes) {
    w.U16(uint16_t(br.type));
    const size_t lengthAt = w.b.size();
    w.U32(0);
    if (br.type == 2) {
      w.Zeros(4);  // miscellaneous
      w.U16(25);   // spacing
      if (version == 2) {
        w.U32(uint32_t(br.name.size()));
        for (char16_t c : br.name) w.U16(c);
      }
      w.U8(1);     // anti-aliasing
      w.Zeros(8);  // short bounds
      AbrBounds(w, br);
    } else {
      w.Zeros(14);  // a computed brush's parameters, never read
    }
    w.PatchU32(lengthAt, uint32_t(w.b.size() - lengthAt - 4));
  }
  return w.b;
}

// `blocks_before`: tags of empty 8BIM blocks written before "samp".
inline std::vector<uint8_t> WriteAbr6(int subversion, const std::vector<AbrBrush>& brushes,
                                      const std::vector<std::string>& blocks_before = {}, bool samp = true) {
  AbrBytes w;
  w.U16(6);
  w.U16(uint16_t(subversion));
  for (const std::string& tag : blocks_before) {
    w.Text("8BIM");
    w.Text(tag.c_str());
    w.U32(6);
    w.Zeros(6);
  }
  if (!samp) return w.b;
  w.Text("8BIM");
  w.Text("samp");
  const size_t blockAt = w.b.size();
  w.U32(0);
  for (const AbrBrush& br : brushes) {
    const size_t lengthAt = w.b.size();
    w.U32(0);
    w.Zeros(37);
    w.Zeros(subversion == 1 ? 10 : 264);
    AbrBounds(w, br);
    const uint32_t length = uint32_t(w.b.size() - lengthAt - 4);
    w.PatchU32(lengthAt, length);
    w.Zeros((4 - length % 4) % 4);  // the next brush starts at a multiple of 4
  }
  w.PatchU32(blockAt, uint32_t(w.b.size() - blockAt - 4));
  w.Text("8BIM");
  w.Text("patt");
  w.U32(0);
  return w.b;
}

inline AbrBrush Gradient(int w, int h, int depth = 8, bool packbits = false) {
  AbrBrush br;
  br.width = w;
  br.height = h;
  br.depth = depth;
  br.packbits = packbits;
  br.pixels.resize(size_t(depth / 8) * w * h);
  for (size_t i = 0; i < br.pixels.size(); ++i) br.pixels[i] = uint8_t((i * 37 + i / w * 11) & 0xFF);
  return br;
}

}  // namespace wyl::test
