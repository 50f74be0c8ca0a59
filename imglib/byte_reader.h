// Bounds-checked reading and plain writing of bytes for the codecs written
// here. A read past the end returns 0 and clears ok(); callers test ok() once
// after a group of reads.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace wyl::img {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> b) : b_(b) {}
  bool ok() const { return ok_; }
  uint64_t pos() const { return pos_; }
  uint64_t size() const { return b_.size(); }
  uint64_t left() const { return pos_ <= b_.size() ? b_.size() - pos_ : 0; }
  bool Seek(uint64_t p) {
    if (p > b_.size()) return ok_ = false;
    pos_ = p;
    return true;
  }
  bool Skip(uint64_t n) {
    if (n > left()) return ok_ = false;
    pos_ += n;
    return true;
  }
  uint8_t U8() {
    if (left() < 1) { ok_ = false; return 0; }
    return b_[pos_++];
  }
  uint16_t U16LE() { uint16_t a = U8(); return uint16_t(a | (U8() << 8)); }
  uint16_t U16BE() { uint16_t a = U8(); return uint16_t((a << 8) | U8()); }
  uint32_t U32LE() { uint32_t a = U16LE(); return a | (uint32_t(U16LE()) << 16); }
  uint32_t U32BE() { uint32_t a = U16BE(); return (a << 16) | U16BE(); }
  // A pointer to n bytes at the position, advancing; null when fewer remain.
  const uint8_t* Take(uint64_t n) {
    if (n > left()) { ok_ = false; return nullptr; }
    const uint8_t* p = b_.data() + pos_;
    pos_ += n;
    return p;
  }
  const uint8_t* At(uint64_t off, uint64_t n) const {
    if (off > b_.size() || n > b_.size() - off) return nullptr;
    return b_.data() + off;
  }

 private:
  std::span<const uint8_t> b_;
  uint64_t pos_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  std::vector<uint8_t> out;
  void U8(uint32_t v) { out.push_back(uint8_t(v)); }
  void U16LE(uint32_t v) { U8(v); U8(v >> 8); }
  void U16BE(uint32_t v) { U8(v >> 8); U8(v); }
  void U32LE(uint32_t v) { U16LE(v); U16LE(v >> 16); }
  void U32BE(uint32_t v) { U16BE(v >> 16); U16BE(v); }
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  void Zeros(size_t n) { out.insert(out.end(), n, 0); }
  void PatchU32LE(size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i)); }
  void PatchU32BE(size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (24 - 8 * i)); }
  void PatchU16BE(size_t at, uint32_t v) { out[at] = uint8_t(v >> 8); out[at + 1] = uint8_t(v); }
};

}  // namespace wyl::img
