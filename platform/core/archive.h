// Archive: the byte stream every stored record of the program and the engine
// is written to and read from: little-endian integers, IEEE floats and
// doubles, one-byte bools and the length-prefixed string form (UTF-16 with the
// 0xFF 0xFFFE marker when written; the 8-bit Windows-1252 form accepted too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wyl {

// The one error an archive raises: reading past the end, a length that does
// not fit in what remains, reading from a storing archive or writing to a
// loading one. Callers catch it and report the file as damaged.
class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An archive either stores (bytes are appended to its memory buffer, which is
// then written to a file with SaveToFile or taken with TakeBuffer) or loads
// (bytes come from a memory block or a whole file read at open). One class
// serves both directions so that a record's Serialize can branch on
// IsStoring(). A loading archive owns a copy of its bytes unless made with
// BorrowForLoading, whose block must outlive it.
class Archive {
 public:
  static Archive ForStoring();
  static Archive ForLoading(std::vector<uint8_t> bytes);
  static Archive ForLoading(std::span<const uint8_t> bytes);
  static Archive BorrowForLoading(const void* data, size_t size);
  // Reads the whole file. nullopt (with *error set when given) when the file
  // cannot be opened or read; the archive's name is the path, for messages.
  static std::optional<Archive> OpenForLoading(const std::filesystem::path& path,
                                               std::string* error = nullptr);

  // A moved-from archive is empty (a loading one has nothing left to read).
  Archive(Archive&& other) noexcept { *this = std::move(other); }
  Archive& operator=(Archive&& other) noexcept;
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool IsStoring() const { return storing_; }
  bool IsLoading() const { return !storing_; }

  // A name (usually the file's path) that error messages carry.
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetName() const { return name_; }

  // Loading: bytes read so far. Storing: bytes written so far.
  uint64_t GetPosition() const { return storing_ ? out_.size() : pos_; }
  // Loading: bytes left to read (0 for a storing archive).
  uint64_t GetRemaining() const { return storing_ ? 0 : size_ - pos_; }
  uint64_t GetLength() const { return storing_ ? out_.size() : size_; }
  // Loading: raises ArchiveError unless count * each bytes remain (computed
  // without overflow). Readers call it before trusting a count from the data.
  void RequireRemaining(uint64_t count, uint64_t each = 1) const;
  void Skip(uint64_t bytes);

  // Storing: the bytes written. Loading: the whole block.
  std::span<const uint8_t> GetBytes() const;
  std::vector<uint8_t> TakeBuffer();
  // Storing: writes the bytes to the file atomically (temporary file beside
  // it, then rename); the old file stays untouched on failure.
  bool SaveToFile(const std::filesystem::path& path, std::string* error = nullptr) const;

  // Primitives, little-endian.
  uint8_t ReadByte();
  int8_t ReadInt8() { return static_cast<int8_t>(ReadByte()); }
  uint16_t ReadUInt16();
  int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
  uint32_t ReadUInt32();
  int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
  uint64_t ReadUInt64();
  int64_t ReadInt64() { return static_cast<int64_t>(ReadUInt64()); }
  float ReadFloat();
  double ReadDouble();
  // One byte; any non-zero value reads as true.
  bool ReadBool() { return ReadByte() != 0; }
  void ReadBytes(void* dst, size_t size);
  std::vector<uint8_t> ReadBytes(size_t size);
  // A string in either stored form, as UTF-8 (ReadString) or UTF-16.
  std::string ReadString();
  std::u16string ReadString16();

  void WriteByte(uint8_t v);
  void WriteInt8(int8_t v) { WriteByte(static_cast<uint8_t>(v)); }
  void WriteUInt16(uint16_t v);
  void WriteInt16(int16_t v) { WriteUInt16(static_cast<uint16_t>(v)); }
  void WriteUInt32(uint32_t v);
  void WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }
  void WriteUInt64(uint64_t v);
  void WriteInt64(int64_t v) { WriteUInt64(static_cast<uint64_t>(v)); }
  void WriteFloat(float v);
  void WriteDouble(double v);
  void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
  void WriteBytes(const void* src, size_t size);
  void WriteBytes(std::span<const uint8_t> bytes) { WriteBytes(bytes.data(), bytes.size()); }
  // Always the wide form: 0xFF 0xFFFE, the length in UTF-16 units, the units.
  void WriteString(std::string_view utf8);
  void WriteString16(std::u16string_view s);

  // Operators in the framework's style; int is 32 bits. long and size_t are
  // 64 bits here but 32 in the stored records, so they have no operator (use
  // the named 64-bit functions): a slip fails to compile instead of writing
  // the wrong width.
  Archive& operator<<(uint8_t v) { WriteByte(v); return *this; }
  Archive& operator<<(int8_t v) { WriteInt8(v); return *this; }
  Archive& operator<<(char v) { WriteByte(static_cast<uint8_t>(v)); return *this; }
  Archive& operator<<(uint16_t v) { WriteUInt16(v); return *this; }
  Archive& operator<<(char16_t v) { WriteUInt16(v); return *this; }  // one UTF-16 unit
  Archive& operator<<(wchar_t) = delete;  // 4 bytes here, 2 in the records
  Archive& operator<<(int16_t v) { WriteInt16(v); return *this; }
  Archive& operator<<(uint32_t v) { WriteUInt32(v); return *this; }
  Archive& operator<<(int32_t v) { WriteInt32(v); return *this; }
  Archive& operator<<(long) = delete;
  Archive& operator<<(unsigned long) = delete;
  Archive& operator<<(long long) = delete;
  Archive& operator<<(unsigned long long) = delete;
  Archive& operator<<(float v) { WriteFloat(v); return *this; }
  Archive& operator<<(double v) { WriteDouble(v); return *this; }
  Archive& operator<<(bool v) { WriteBool(v); return *this; }
  Archive& operator<<(const std::string& v) { WriteString(v); return *this; }
  Archive& operator<<(std::string_view v) { WriteString(v); return *this; }
  Archive& operator<<(const char* v) { WriteString(v); return *this; }
  Archive& operator<<(const std::u16string& v) { WriteString16(v); return *this; }
  Archive& operator<<(const char16_t* v) { WriteString16(v); return *this; }
  // Any other pointer would silently become a bool.
  template <typename T>
  Archive& operator<<(const T*) = delete;

  Archive& operator>>(uint8_t& v) { v = ReadByte(); return *this; }
  Archive& operator>>(int8_t& v) { v = ReadInt8(); return *this; }
  Archive& operator>>(char& v) { v = static_cast<char>(ReadByte()); return *this; }
  Archive& operator>>(uint16_t& v) { v = ReadUInt16(); return *this; }
  Archive& operator>>(char16_t& v) { v = static_cast<char16_t>(ReadUInt16()); return *this; }
  Archive& operator>>(wchar_t&) = delete;
  Archive& operator>>(int16_t& v) { v = ReadInt16(); return *this; }
  Archive& operator>>(uint32_t& v) { v = ReadUInt32(); return *this; }
  Archive& operator>>(int32_t& v) { v = ReadInt32(); return *this; }
  Archive& operator>>(long&) = delete;
  Archive& operator>>(unsigned long&) = delete;
  Archive& operator>>(float& v) { v = ReadFloat(); return *this; }
  Archive& operator>>(double& v) { v = ReadDouble(); return *this; }
  Archive& operator>>(bool& v) { v = ReadBool(); return *this; }
  Archive& operator>>(std::string& v) { v = ReadString(); return *this; }
  Archive& operator>>(std::u16string& v) { v = ReadString16(); return *this; }

 private:
  explicit Archive(bool storing) : storing_(storing) {}
  const uint8_t* Take(uint64_t size);  // loading: advances, raises at the end
  void Put(const void* src, size_t size);
  [[noreturn]] void Fail(const std::string& what) const;
  // Reads the length prefix of a string; sets *wide when the marker is there.
  uint64_t ReadStringLength(bool* wide);
  std::u16string ReadUnits(uint64_t len);  // UTF-16LE units
  std::string ReadNarrow(uint64_t len);    // Windows-1252 bytes, as UTF-8

  bool storing_ = false;
  std::string name_;
  std::vector<uint8_t> out_;    // storing: the bytes; loading: owned copy
  const uint8_t* data_ = nullptr;  // loading: the block (into out_ or borrowed)
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
};

}  // namespace wyl
