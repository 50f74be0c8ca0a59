// File and memory sources and destinations of the imaging layer.
#include "imglib/io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <malloc.h>

#include "imglib/errors.h"

namespace wyl::img {

namespace {
thread_local uint32_t t_last_error = 0;
thread_local bool t_last_read_damaged = false;
}

uint32_t GetLastError() { return t_last_error; }
void SetLastError(uint32_t code) { t_last_error = code; }
bool LastReadDamaged() { return t_last_read_damaged; }
void SetLastReadDamaged(bool damaged) { t_last_read_damaged = damaged; }

namespace {

// The last two large blocks freed are kept for the next allocation of about
// their size: a decoder filling memory fresh from the kernel pays a page
// fault per page, which for a 24-megapixel picture costs more than the
// decode itself. The kept blocks are ordinary C heap blocks.
constexpr size_t kCacheMin = size_t(4) << 20;
constexpr size_t kCacheMax = size_t(512) << 20;

struct BlockCache {
  std::mutex mu;
  void* block[2] = {nullptr, nullptr};
  size_t size[2] = {0, 0};
};

BlockCache& Cache() {
  static BlockCache* c = new BlockCache;  // never destroyed: blocks may be freed at exit
  return *c;
}

void* TakeCached(size_t n) {
  if (n < kCacheMin) return nullptr;
  BlockCache& c = Cache();
  std::lock_guard<std::mutex> g(c.mu);
  for (int i = 0; i < 2; ++i)
    if (c.block[i] && c.size[i] >= n && c.size[i] - n <= n / 4) {
      void* p = c.block[i];
      c.block[i] = nullptr;
      c.size[i] = 0;
      return p;
    }
  return nullptr;
}

}  // namespace

void FreeBlock(void* block) {
  if (!block) return;
  const size_t n = ::malloc_usable_size(block);
  if (n >= kCacheMin && n <= kCacheMax) {
    BlockCache& c = Cache();
    std::lock_guard<std::mutex> g(c.mu);
    // Replace the older of the two; the one pushed out is freed.
    void* old = c.block[1];
    c.block[1] = c.block[0];
    c.size[1] = c.size[0];
    c.block[0] = block;
    c.size[0] = n;
    block = old;
  }
  std::free(block);
}

void ReleaseCachedBlocks() {
  BlockCache& c = Cache();
  std::lock_guard<std::mutex> g(c.mu);
  for (int i = 0; i < 2; ++i) {
    std::free(c.block[i]);
    c.block[i] = nullptr;
    c.size[i] = 0;
  }
}

uint8_t* AllocBlock(uint64_t n) {
  if (n == 0 || n > (uint64_t(1) << 40)) {
    SetLastError(kErrOutOfMemory);
    return nullptr;
  }
  if (void* cached = TakeCached(static_cast<size_t>(n))) return static_cast<uint8_t*>(cached);
  auto* p = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n)));
  if (!p) {
    SetLastError(kErrOutOfMemory);
    return nullptr;
  }
#ifdef MADV_POPULATE_WRITE
  // A large block comes fresh from the kernel; faulting its pages in one call
  // costs far less than one fault per page while a decoder fills it.
  if (n >= (uint64_t(8) << 20)) {
    const uintptr_t page = 4096, begin = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n) & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
  }
#endif
  return p;
}

namespace {

class MemorySource final : public Source {
 public:
  MemorySource(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  size_t Read(void* buf, size_t n) override {
    size_t k = pos_ < n_ ? std::min(n, n_ - pos_) : 0;
    if (k) std::memcpy(buf, p_ + pos_, k);
    pos_ += k;
    return k;
  }
  bool Seek(uint64_t pos) override {
    if (pos > n_) return false;
    pos_ = static_cast<size_t>(pos);
    return true;
  }
  uint64_t Tell() const override { return pos_; }
  uint64_t Size() const override { return n_; }
  std::span<const uint8_t> Bytes() override { return {p_, n_}; }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
};

class FileSource final : public Source {
 public:
  FileSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~FileSource() override { ::close(fd_); }
  size_t Read(void* buf, size_t n) override {
    if (loaded_) {
      size_t k = pos_ < data_.size() ? std::min<uint64_t>(n, data_.size() - pos_) : 0;
      if (k) std::memcpy(buf, data_.data() + pos_, k);
      pos_ += k;
      return k;
    }
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(buf);
    while (done < n) {
      ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(pos_));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      done += static_cast<size_t>(r);
      pos_ += static_cast<uint64_t>(r);
    }
    return done;
  }
  bool Seek(uint64_t pos) override {
    if (pos > size_) return false;
    pos_ = pos;
    return true;
  }
  uint64_t Tell() const override { return pos_; }
  uint64_t Size() const override { return size_; }
  std::span<const uint8_t> Bytes() override {
    if (!loaded_) {
      try {
        data_.resize(static_cast<size_t>(size_));
      } catch (const std::bad_alloc&) {
        return {};
      }
      size_t done = 0;
      while (done < data_.size()) {
        ssize_t r = ::pread(fd_, data_.data() + done, data_.size() - done, static_cast<off_t>(done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<size_t>(r);
      }
      data_.resize(done);
      loaded_ = true;
    }
    return {data_.data(), data_.size()};
  }

 private:
  int fd_;
  uint64_t size_;
  uint64_t pos_ = 0;
  bool loaded_ = false;
  std::vector<uint8_t> data_;
};

class FileDest final : public Dest {
 public:
  FileDest(FILE* f, std::filesystem::path tmp, std::filesystem::path target)
      : f_(f), tmp_(std::move(tmp)), target_(std::move(target)) {}
  ~FileDest() override {
    if (f_) std::fclose(f_);
    if (!committed_) {
      std::error_code ec;
      std::filesystem::remove(tmp_, ec);
    }
  }
  bool Write(const void* buf, size_t n) override {
    if (!f_ || failed_) return false;
    if (n && std::fwrite(buf, 1, n, f_) != n) {
      failed_ = true;
      SetLastError(kErrFileWrite);
      return false;
    }
    written_ += n;
    return true;
  }
  uint64_t Written() const override { return written_; }
  bool Commit() override {
    if (!f_ || failed_) return false;
    bool ok = std::fflush(f_) == 0 && ::fsync(fileno(f_)) == 0;
    ok = (std::fclose(f_) == 0) && ok;
    f_ = nullptr;
    if (!ok) {
      SetLastError(kErrFileWrite);
      return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp_, target_, ec);
    if (ec) {
      SetLastError(kErrFileWrite);
      return false;
    }
    committed_ = true;
    return true;
  }

 private:
  FILE* f_;
  std::filesystem::path tmp_, target_;
  uint64_t written_ = 0;
  bool failed_ = false;
  bool committed_ = false;
};

class MemoryDest final : public Dest {
 public:
  MemoryDest(uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Write(const void* buf, size_t n) override {
    if (n > n_ - pos_) {
      SetLastError(kErrOutputTooSmall);
      return false;
    }
    std::memcpy(p_ + pos_, buf, n);
    pos_ += n;
    return true;
  }
  uint64_t Written() const override { return pos_; }
  bool Commit() override { return true; }

 private:
  uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
};

class VectorDest final : public Dest {
 public:
  explicit VectorDest(std::vector<uint8_t>& v) : v_(v) {}
  bool Write(const void* buf, size_t n) override {
    try {
      auto* b = static_cast<const uint8_t*>(buf);
      v_.insert(v_.end(), b, b + n);
    } catch (const std::bad_alloc&) {
      SetLastError(kErrOutOfMemory);
      return false;
    }
    return true;
  }
  uint64_t Written() const override { return v_.size(); }
  bool Commit() override { return true; }

 private:
  std::vector<uint8_t>& v_;
};

}  // namespace

std::unique_ptr<Source> OpenFileSource(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(kErrFileOpen);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetLastError(kErrFileOpen);
    return nullptr;
  }
  SetLastError(kErrNone);
  return std::make_unique<FileSource>(fd, static_cast<uint64_t>(st.st_size));
}

std::unique_ptr<Source> OpenMemorySource(const void* bytes, size_t count) {
  static const uint8_t kNothing = 0;
  if (!bytes && count == 0) bytes = &kNothing;  // an empty block is a source of no bytes
  if (!bytes) {
    SetLastError(kErrBadParam);
    return nullptr;
  }
  SetLastError(kErrNone);
  return std::make_unique<MemorySource>(static_cast<const uint8_t*>(bytes), count);
}

std::unique_ptr<Dest> OpenFileDest(const std::filesystem::path& path) {
  if (path.empty() || !path.has_filename()) {
    SetLastError(kErrFileOpen);
    return nullptr;
  }
  std::filesystem::path dir = path.parent_path();
  std::string tmpl = (dir.empty() ? std::string(".") : dir.string()) + "/." +
                     path.filename().string() + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    SetLastError(kErrFileOpen);
    return nullptr;
  }
  // Keep the permissions an ordinary new file would get.
  mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    ::fchmod(fd, st.st_mode & 07777);
  else
    ::fchmod(fd, 0666 & ~mask);
  FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    ::unlink(name.data());
    SetLastError(kErrFileOpen);
    return nullptr;
  }
  SetLastError(kErrNone);
  return std::make_unique<FileDest>(f, std::filesystem::path(name.data()), path);
}

std::unique_ptr<Dest> OpenMemoryDest(void* block, size_t size) {
  if (!block || size == 0) {
    SetLastError(kErrBadParam);
    return nullptr;
  }
  SetLastError(kErrNone);
  return std::make_unique<MemoryDest>(static_cast<uint8_t*>(block), size);
}

std::unique_ptr<Dest> OpenVectorDest(std::vector<uint8_t>& out) {
  SetLastError(kErrNone);
  return std::make_unique<VectorDest>(out);
}

}  // namespace wyl::img
