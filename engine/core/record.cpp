// Checked counts of the engine's records.
#include "engine/core/record.h"

namespace wyl::engine {

void CRecord::Fail(const std::string& what) { throw ArchiveError(what); }

int CRecord::ReadCount(int limit, uint64_t min_bytes_each) {
  const int n = ReadInt();
  if (n < 0 || n > limit) Fail("record count out of range: " + std::to_string(n));
  m_ar.RequireRemaining(static_cast<uint64_t>(n), min_bytes_each);
  return n;
}

std::string Utf8Prefix(const std::string& s, size_t max_chars) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) {
      if (chars == max_chars) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}

}  // namespace wyl::engine
