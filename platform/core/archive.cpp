#include "platform/core/archive.h"

#include <cstring>
#include <limits>

#include "platform/core/files_util.h"
#include "platform/core/text.h"

namespace wyl {

namespace {
// The byte and word that lead a UTF-16 string.
constexpr uint8_t kLengthEscape = 0xFF;
constexpr uint16_t kWideMarker = 0xFFFE;
}  // namespace

Archive Archive::ForStoring() { return Archive(true); }

Archive& Archive::operator=(Archive&& other) noexcept {
  if (this == &other) return *this;
  storing_ = other.storing_;
  name_ = std::move(other.name_);
  // Moving the vector keeps its heap block, so data_ stays valid when it
  // points into it.
  out_ = std::move(other.out_);
  data_ = other.data_;
  size_ = other.size_;
  pos_ = other.pos_;
  other.out_.clear();
  other.data_ = nullptr;
  other.size_ = other.pos_ = 0;
  return *this;
}

Archive Archive::ForLoading(std::vector<uint8_t> bytes) {
  Archive ar(false);
  ar.out_ = std::move(bytes);
  ar.data_ = ar.out_.data();
  ar.size_ = ar.out_.size();
  return ar;
}

Archive Archive::ForLoading(std::span<const uint8_t> bytes) {
  return ForLoading(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

Archive Archive::BorrowForLoading(const void* data, size_t size) {
  Archive ar(false);
  ar.data_ = static_cast<const uint8_t*>(data);
  ar.size_ = data ? size : 0;
  return ar;
}

std::optional<Archive> Archive::OpenForLoading(const std::filesystem::path& path,
                                               std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes, error)) return std::nullopt;
  Archive ar = ForLoading(std::move(bytes));
  ar.SetName(path.string());
  return ar;
}

void Archive::Fail(const std::string& what) const {
  std::string msg = name_.empty() ? std::string("archive") : name_;
  msg += ": " + what + " at byte " + std::to_string(GetPosition());
  throw ArchiveError(msg);
}

void Archive::RequireRemaining(uint64_t count, uint64_t each) const {
  if (storing_) Fail("reading from an archive opened for storing");
  uint64_t left = size_ - pos_;
  if (each != 0 && count > left / each) Fail("data ends early");
}

void Archive::Skip(uint64_t bytes) { Take(bytes); }

const uint8_t* Archive::Take(uint64_t size) {
  RequireRemaining(size);
  const uint8_t* p = data_ + pos_;
  pos_ += size;
  return p;
}

void Archive::Put(const void* src, size_t size) {
  if (!storing_) Fail("writing to an archive opened for loading");
  if (size == 0) return;
  const uint8_t* p = static_cast<const uint8_t*>(src);
  out_.insert(out_.end(), p, p + size);
}

std::span<const uint8_t> Archive::GetBytes() const {
  if (storing_) return {out_.data(), out_.size()};
  return {data_, static_cast<size_t>(size_)};
}

std::vector<uint8_t> Archive::TakeBuffer() {
  if (!storing_ && data_ != out_.data()) {
    return std::vector<uint8_t>(data_, data_ + size_);
  }
  std::vector<uint8_t> v = std::move(out_);
  out_.clear();
  if (!storing_) {
    data_ = nullptr;
    size_ = pos_ = 0;
  }
  return v;
}

bool Archive::SaveToFile(const std::filesystem::path& path, std::string* error) const {
  if (!storing_) {
    if (error) *error = "the archive was opened for loading";
    return false;
  }
  return AtomicSave(path, out_, error);
}

// Values are assembled byte by byte, so the result is little-endian whatever
// the host's order.
uint8_t Archive::ReadByte() { return *Take(1); }

uint16_t Archive::ReadUInt16() {
  const uint8_t* p = Take(2);
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Archive::ReadUInt32() {
  const uint8_t* p = Take(4);
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t Archive::ReadUInt64() {
  uint64_t lo = ReadUInt32();
  uint64_t hi = ReadUInt32();
  return lo | (hi << 32);
}

float Archive::ReadFloat() {
  uint32_t bits = ReadUInt32();
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

double Archive::ReadDouble() {
  uint64_t bits = ReadUInt64();
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

void Archive::ReadBytes(void* dst, size_t size) {
  const uint8_t* p = Take(size);
  if (size) std::memcpy(dst, p, size);
}

std::vector<uint8_t> Archive::ReadBytes(size_t size) {
  const uint8_t* p = Take(size);
  return std::vector<uint8_t>(p, p + size);
}

void Archive::WriteByte(uint8_t v) { Put(&v, 1); }

void Archive::WriteUInt16(uint16_t v) {
  uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  Put(b, 2);
}

void Archive::WriteUInt32(uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  Put(b, 4);
}

void Archive::WriteUInt64(uint64_t v) {
  WriteUInt32(static_cast<uint32_t>(v));
  WriteUInt32(static_cast<uint32_t>(v >> 32));
}

void Archive::WriteFloat(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  WriteUInt32(bits);
}

void Archive::WriteDouble(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  WriteUInt64(bits);
}

void Archive::WriteBytes(const void* src, size_t size) { Put(src, size); }

// Length prefix: one byte below 0xFF; else 0xFF and a word below 0xFFFE (the
// value 0xFFFE would read as the wide marker); else 0xFF 0xFFFF and a dword
// below 0xFFFFFFFF; else 0xFF 0xFFFF 0xFFFFFFFF and a 64-bit length. After
// the wide marker the same prefix follows once more.
uint64_t Archive::ReadStringLength(bool* wide) {
  *wide = false;
  uint8_t b = ReadByte();
  if (b < kLengthEscape) return b;
  uint16_t w = ReadUInt16();
  if (w == kWideMarker) {
    *wide = true;
    b = ReadByte();
    if (b < kLengthEscape) return b;
    w = ReadUInt16();
  }
  if (w < 0xFFFF) return w;
  uint32_t d = ReadUInt32();
  if (d < 0xFFFFFFFFu) return d;
  return ReadUInt64();
}

std::u16string Archive::ReadUnits(uint64_t len) {
  RequireRemaining(len, 2);
  const uint8_t* p = Take(len * 2);
  std::u16string s(static_cast<size_t>(len), u'\0');
  for (uint64_t i = 0; i < len; ++i) {
    s[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
  }
  return s;
}

std::string Archive::ReadNarrow(uint64_t len) {
  const uint8_t* p = Take(len);
  return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), len));
}

std::u16string Archive::ReadString16() {
  bool wide = false;
  uint64_t len = ReadStringLength(&wide);
  return wide ? ReadUnits(len) : Utf8ToUtf16(ReadNarrow(len));
}

std::string Archive::ReadString() {
  bool wide = false;
  uint64_t len = ReadStringLength(&wide);
  return wide ? Utf16ToUtf8(ReadUnits(len)) : ReadNarrow(len);
}

void Archive::WriteString(std::string_view utf8) { WriteString16(Utf8ToUtf16(utf8)); }

void Archive::WriteString16(std::u16string_view s) {
  uint64_t len = s.size();
  WriteByte(kLengthEscape);
  WriteUInt16(kWideMarker);
  if (len < 0xFF) {
    WriteByte(static_cast<uint8_t>(len));
  } else {
    WriteByte(kLengthEscape);
    if (len < 0xFFFE) {
      WriteUInt16(static_cast<uint16_t>(len));
    } else {
      WriteUInt16(0xFFFF);
      if (len < 0xFFFFFFFFu) {
        WriteUInt32(static_cast<uint32_t>(len));
      } else {
        WriteUInt32(0xFFFFFFFFu);
        WriteUInt64(len);
      }
    }
  }
  std::vector<uint8_t> units(static_cast<size_t>(len) * 2);
  for (size_t i = 0; i < len; ++i) {
    units[2 * i] = static_cast<uint8_t>(s[i]);
    units[2 * i + 1] = static_cast<uint8_t>(s[i] >> 8);
  }
  Put(units.data(), units.size());
}

}  // namespace wyl
