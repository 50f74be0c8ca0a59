// CRecord: how the engine's records (effect files, graph, node, group and
// parameter records) read and write an Archive. It adds what every engine
// reader needs on top of the archive's primitives: counts checked against
// the bytes that remain and against a sane limit before they are trusted,
// and the 32-bit integer of the stored records under one name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/archive.h"

namespace wyl::engine {

class CRecord {
 public:
  explicit CRecord(Archive& ar) : m_ar(ar) {}

  bool IsStoring() const { return m_ar.IsStoring(); }
  bool IsLoading() const { return m_ar.IsLoading(); }
  Archive& GetArchive() { return m_ar; }
  uint64_t GetRemaining() const { return m_ar.GetRemaining(); }

  int ReadInt() { return m_ar.ReadInt32(); }
  double ReadDouble() { return m_ar.ReadDouble(); }
  uint8_t ReadByte() { return m_ar.ReadByte(); }
  std::string ReadString() { return m_ar.ReadString(); }
  void ReadBytes(void* dst, size_t n) { m_ar.ReadBytes(dst, n); }

  void WriteInt(int v) { m_ar.WriteInt32(v); }
  void WriteDouble(double v) { m_ar.WriteDouble(v); }
  void WriteByte(uint8_t v) { m_ar.WriteByte(v); }
  void WriteString(const std::string& s) { m_ar.WriteString(s); }
  void WriteBytes(const void* src, size_t n) { m_ar.WriteBytes(src, n); }

  // Reads a count and refuses it (ArchiveError) when it is negative, above
  // `limit`, or when `min_bytes_each` bytes per item cannot remain.
  int ReadCount(int limit, uint64_t min_bytes_each);

  // Raises ArchiveError with the text.
  [[noreturn]] static void Fail(const std::string& what);

 private:
  Archive& m_ar;
};

// The first `max_chars` characters (code points) of a UTF-8 text.
std::string Utf8Prefix(const std::string& s, size_t max_chars);

}  // namespace wyl::engine
