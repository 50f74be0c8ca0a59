// Photoshop brush import: ".abr" versions 1 and 2 (a count and brush records)
// and 6 (8BIM blocks, the brushes in the "samp" block), big-endian, with raw
// or PackBits image data. Only 8-bit sampled brushes become tips.
//
// Every count, length and offset is checked against the bytes that are
// there before it is used; a brush's fields must lie inside its own record.
// A damaged file is refused as a whole and the brush keeps its tips.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/core/files_util.h"
#include "tools/paint_brush.h"

namespace wyl {

namespace {

constexpr char kOpenFailed[] = "Couldn't open the file for reading";
constexpr char kNotSupported[] = "This version is not supported";
constexpr char kNoBrushes[] = "The file has no brushes inside!";
constexpr char kDamaged[] = "Couldn't decode the ABR file";

// Sides above this are passed over like the brushes of versions 1 and 2
// higher than 16384 rows, so that a tip and its 32-bit bitmap stay bounded
// (Photoshop's own brushes are at most 5000 pixels a side).
constexpr int64_t kMaxSide = 8192;
// PackBits turns two bytes into at most 128: data that claims more cannot
// be real and is not allocated for.
constexpr uint64_t kPackBitsMaxRatio = 64;
// The count field of the header is 16 bits.
constexpr int64_t kMaxBrushes = 32767;
// Larger files are refused before they are read into memory.
constexpr uintmax_t kMaxFileBytes = uintmax_t(1) << 30;

struct Damaged : std::runtime_error {
  Damaged() : std::runtime_error(kDamaged) {}
};

// Reads inside [pos, end) of the file's bytes; any read past `end` is damage.
class Cursor {
 public:
  Cursor(std::span<const uint8_t> bytes, uint64_t pos, uint64_t end)
      : m_bytes(bytes), m_pos(pos), m_end(std::min<uint64_t>(end, bytes.size())) {}
  uint64_t Pos() const { return m_pos; }
  uint64_t End() const { return m_end; }
  uint64_t Left() const { return m_pos <= m_end ? m_end - m_pos : 0; }
  void Need(uint64_t n) const {
    if (n > Left()) throw Damaged();
  }
  void Skip(uint64_t n) {
    Need(n);
    m_pos += n;
  }
  void Seek(uint64_t pos) {
    if (pos > m_end) throw Damaged();
    m_pos = pos;
  }
  uint8_t U8() {
    Need(1);
    return m_bytes[m_pos++];
  }
  uint16_t U16() {
    Need(2);
    const uint16_t v = static_cast<uint16_t>((m_bytes[m_pos] << 8) | m_bytes[m_pos + 1]);
    m_pos += 2;
    return v;
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() {
    Need(4);
    const uint32_t v = (uint32_t(m_bytes[m_pos]) << 24) | (uint32_t(m_bytes[m_pos + 1]) << 16) |
                       (uint32_t(m_bytes[m_pos + 2]) << 8) | uint32_t(m_bytes[m_pos + 3]);
    m_pos += 4;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  std::span<const uint8_t> Take(uint64_t n) {
    Need(n);
    auto s = m_bytes.subspan(static_cast<size_t>(m_pos), static_cast<size_t>(n));
    m_pos += n;
    return s;
  }
  bool Tag(const char* t) const {
    return Left() >= 4 && std::memcmp(&m_bytes[m_pos], t, 4) == 0;
  }

 private:
  std::span<const uint8_t> m_bytes;
  uint64_t m_pos, m_end;
};

uint64_t RoundUp4(uint64_t v) { return (v + 3) & ~uint64_t(3); }

struct Bounds {
  int64_t width, height;
  int depth, compression;
};

Bounds ReadBounds(Cursor& c) {
  const int64_t top = c.I32(), left = c.I32(), bottom = c.I32(), right = c.I32();
  Bounds b{right - left, bottom - top, 0, 0};
  b.depth = c.I16();
  b.compression = c.U8();
  return b;
}

// Reads the image data of a brush at the cursor; for an 8-bit brush the
// decoded bytes go to *pixels. Leaves the cursor right after the data.
void ReadImageData(Cursor& c, const Bounds& b, std::vector<uint8_t>* pixels) {
  const uint64_t bytesPerPixel = b.depth > 0 ? static_cast<uint64_t>(b.depth) / 8 : 0;
  const uint64_t size = bytesPerPixel * static_cast<uint64_t>(b.width) * static_cast<uint64_t>(b.height);
  if (b.compression == 0) {
    const auto raw = c.Take(size);
    if (pixels) pixels->assign(raw.begin(), raw.end());
    return;
  }
  // A table of one 16-bit length a row, then the packed rows.
  const uint64_t rows = static_cast<uint64_t>(b.height);
  c.Need(rows * 2);
  std::vector<uint16_t> lengths(static_cast<size_t>(rows));
  uint64_t packed = 0;
  for (auto& l : lengths) {
    l = c.U16();
    packed += l;
  }
  c.Need(packed);
  if (!pixels) {
    c.Skip(packed);
    return;
  }
  if (size > packed * kPackBitsMaxRatio + kPackBitsMaxRatio) throw Damaged();
  pixels->clear();
  pixels->reserve(static_cast<size_t>(size));
  for (uint16_t l : lengths) DecodePackBitsRow(c.Take(l), *pixels, static_cast<size_t>(size));
  // Rows that decoded short leave the rest of the picture empty.
  pixels->resize(static_cast<size_t>(size), 0);
}

struct ParsedTip {
  std::string name;
  int width, height;
  std::vector<uint8_t> coverage;
};

bool Keepable(const Bounds& b) {
  return b.width > 0 && b.height > 0 && b.width <= kMaxSide && b.height <= kMaxSide;
}

std::string TipName(int index) {
  char name[24];
  std::snprintf(name, sizeof name, "# %d", index);
  return name;
}

void ReadVersion12(std::span<const uint8_t> bytes, int version, int count, std::vector<ParsedTip>& tips) {
  Cursor file(bytes, 4, bytes.size());
  for (int i = 0; i < count; ++i) {
    const int type = file.I16();
    const uint64_t length = file.U32();
    const uint64_t recordEnd = file.Pos() + length;
    if (recordEnd > file.End()) throw Damaged();
    if (type != 2) {
      file.Seek(recordEnd);
      continue;
    }
    Cursor rec(bytes, file.Pos(), recordEnd);
    rec.Skip(4);  // miscellaneous
    rec.Skip(2);  // spacing
    if (version == 2) {
      const uint64_t chars = rec.U32();
      rec.Skip(chars * 2);  // the name, UTF-16, not kept
    }
    rec.Skip(1);  // anti-aliasing
    rec.Skip(8);  // short bounds
    const Bounds b = ReadBounds(rec);
    if (!Keepable(b)) {
      file.Seek(recordEnd);
      continue;
    }
    std::vector<uint8_t> pixels;
    ReadImageData(rec, b, b.depth == 8 ? &pixels : nullptr);
    if (b.depth == 8) tips.push_back({TipName(i), int(b.width), int(b.height), std::move(pixels)});
    file.Seek(rec.Pos());  // the next record starts right after the image data
  }
}

// The "samp" block's data: its start and end; false when there is none (a
// signature other than "8BIM", a short read or the end of the file first).
bool FindSampleBlock(std::span<const uint8_t> bytes, uint64_t* start, uint64_t* end) {
  Cursor c(bytes, 4, bytes.size());
  while (c.Left() >= 12) {
    if (!c.Tag("8BIM")) return false;
    c.Skip(4);
    const bool samp = c.Tag("samp");
    c.Skip(4);
    const uint64_t length = c.U32();
    if (samp) {
      *start = c.Pos();
      *end = c.Pos() + length;
      return true;
    }
    if (length > c.Left()) return false;
    c.Skip(length);
  }
  return false;
}

int CountVersion6(std::span<const uint8_t> bytes, uint64_t start, uint64_t end) {
  int64_t count = 0;
  uint64_t pos = start;
  while (pos < bytes.size() && pos < end) {
    if (bytes.size() - pos < 4) break;
    Cursor c(bytes, pos, bytes.size());
    pos += 4 + RoundUp4(c.U32());
    if (++count > kMaxBrushes) throw Damaged();
  }
  return static_cast<int>(count);
}

void ReadVersion6(std::span<const uint8_t> bytes, int subversion, uint64_t start, int count,
                  std::vector<ParsedTip>& tips) {
  uint64_t pos = start;
  for (int i = 0; i < count; ++i) {
    Cursor head(bytes, pos, bytes.size());
    const uint64_t length = head.U32();
    const uint64_t brushEnd = head.Pos() + length;
    const uint64_t next = head.Pos() + RoundUp4(length);
    if (brushEnd > bytes.size()) throw Damaged();
    Cursor rec(bytes, head.Pos(), brushEnd);
    rec.Skip(37);  // identifier
    rec.Skip(subversion == 1 ? 10 : 264);
    const Bounds b = ReadBounds(rec);
    if (Keepable(b)) {
      std::vector<uint8_t> pixels;
      ReadImageData(rec, b, b.depth == 8 ? &pixels : nullptr);
      if (b.depth == 8) tips.push_back({TipName(i), int(b.width), int(b.height), std::move(pixels)});
    }
    pos = next;
  }
}

}  // namespace

size_t DecodePackBitsRow(std::span<const uint8_t> in, std::vector<uint8_t>& out, size_t limit) {
  const size_t before = out.size();
  size_t i = 0;
  while (i < in.size()) {
    const int n = static_cast<int8_t>(in[i++]);
    if (n >= 0) {
      // A literal run of n + 1 bytes (cut at the row's end).
      const size_t run = std::min<size_t>(static_cast<size_t>(n) + 1, in.size() - i);
      for (size_t k = 0; k < run && out.size() < limit; ++k) out.push_back(in[i + k]);
      i += run;
    } else if (n != -128) {
      if (i >= in.size()) break;
      const uint8_t v = in[i++];
      for (int k = 0; k < 1 - n && out.size() < limit; ++k) out.push_back(v);
    }
  }
  return out.size() - before;
}

int CPaintBrush::LoadAbrData(std::span<const uint8_t> bytes, std::string* message) {
  if (bytes.size() < 4) {
    Message(kDamaged, message);
    return -1;
  }
  std::vector<ParsedTip> parsed;
  try {
    Cursor header(bytes, 0, 4);
    const int version = header.I16();
    const int second = header.I16();
    int count = 0;
    uint64_t sampStart = 0, sampEnd = 0;
    if (version == 1 || version == 2) {
      count = second;
    } else if (version == 6 && (second == 1 || second == 2)) {
      if (FindSampleBlock(bytes, &sampStart, &sampEnd)) count = CountVersion6(bytes, sampStart, sampEnd);
    } else {
      Message(kNotSupported, message);
      return -1;
    }
    if (count < 0) throw Damaged();
    if (count == 0) {
      Message(kNoBrushes, message);
      return -1;
    }
    if (version == 6)
      ReadVersion6(bytes, second, sampStart, count, parsed);
    else
      ReadVersion12(bytes, version, count, parsed);
  } catch (const Damaged&) {
    Message(kDamaged, message);
    return -1;
  } catch (const std::bad_alloc&) {
    Message(kDamaged, message);
    return -1;
  }
  ClearTips();
  for (ParsedTip& t : parsed) {
    auto tip = std::make_unique<CPaintBrushTip>();
    tip->name = std::move(t.name);
    tip->width = t.width;
    tip->height = t.height;
    tip->coverage = std::move(t.coverage);
    m_Tips.push_back(std::move(tip));
  }
  SelectTip(0);
  return 0;
}

int CPaintBrush::LoadAbrFile(const std::filesystem::path& path, std::string* message) {
  std::vector<uint8_t> bytes;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Message(kOpenFailed, message);
    return -1;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxFileBytes) {
    Message(kDamaged, message);
    return -1;
  }
  if (ec || !ReadWholeFile(path, &bytes)) {
    Message(kOpenFailed, message);
    return -1;
  }
  return LoadAbrData(bytes, message);
}

}  // namespace wyl
