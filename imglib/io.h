// Sources and destinations of the imaging layer: a file or a block of memory
// that the readers read from and the writers write to.
//
// A file destination writes a temporary file beside the target and renames it
// into place only when Commit is called, so a failed write never truncates an
// existing file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace wyl::img {

class Source {
 public:
  virtual ~Source() = default;
  // Reads up to n bytes at the current position; returns the count read.
  virtual size_t Read(void* buf, size_t n) = 0;
  // Moves to an absolute position (0 rewinds); false beyond the end.
  virtual bool Seek(uint64_t pos) = 0;
  virtual uint64_t Tell() const = 0;
  virtual uint64_t Size() const = 0;
  // The whole content as one span (a memory source's own bytes, or the file
  // read once and kept). Empty on a read failure.
  virtual std::span<const uint8_t> Bytes() = 0;
};

// Opens a file for reading; null when it cannot be opened (kErrFileOpen).
std::unique_ptr<Source> OpenFileSource(const std::filesystem::path& path);
// A source over bytes the caller keeps alive; null for a null pointer.
std::unique_ptr<Source> OpenMemorySource(const void* bytes, size_t count);

class Dest {
 public:
  virtual ~Dest() = default;
  virtual bool Write(const void* buf, size_t n) = 0;
  // Bytes written so far.
  virtual uint64_t Written() const = 0;
  // Makes the output final (a file is flushed and renamed into place).
  virtual bool Commit() = 0;
};

// A destination that becomes `path` on Commit; null when the temporary file
// beside it cannot be created (kErrFileOpen).
std::unique_ptr<Dest> OpenFileDest(const std::filesystem::path& path);
// A destination into a caller's block of `size` bytes; writing more fails with
// kErrOutputTooSmall.
std::unique_ptr<Dest> OpenMemoryDest(void* block, size_t size);
// A destination into a growing vector the caller owns.
std::unique_ptr<Dest> OpenVectorDest(std::vector<uint8_t>& out);

}  // namespace wyl::img
