// CDIBSection2 life cycle, copies, archive record and swap file.
#include "imaging/dib_section2.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <system_error>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/temp_folder.h"

namespace wyl {

namespace {

std::function<void(const std::string&)>& Hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// Sizes the class accepts: positive sides whose byte count fits the signed
// 32-bit fields of the record and the file.
bool SizeFits(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= INT32_MAX / 4 / h; }

bool WriteAll(int fd, const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  while (n) {
    const ssize_t k = ::write(fd, b, n);
    if (k <= 0) return false;
    b += k;
    n -= size_t(k);
  }
  return true;
}

bool ReadAll(int fd, void* p, size_t n) {
  uint8_t* b = static_cast<uint8_t*>(p);
  while (n) {
    const ssize_t k = ::read(fd, b, n);
    if (k <= 0) return false;
    b += k;
    n -= size_t(k);
  }
  return true;
}

void PutLE32(uint8_t* p, int32_t v) {
  const uint32_t u = uint32_t(v);
  p[0] = uint8_t(u); p[1] = uint8_t(u >> 8); p[2] = uint8_t(u >> 16); p[3] = uint8_t(u >> 24);
}
int32_t GetLE32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }

}  // namespace

void CDIBSection2::SetMessageHook(std::function<void(const std::string&)> hook) { Hook() = std::move(hook); }

void CDIBSection2::Message(const std::string& text) const {
  if (Hook()) Hook()(text);
  else std::fprintf(stderr, "%s\n", text.c_str());
}

CDIBSection2::CDIBSection2() { CDIBSection2::Create(2, 2, 8, 0); }

CDIBSection2::~CDIBSection2() {
  CDIBSection2::FreeBits();
  // Only the file this object created is deleted, wherever the folder now points.
  if (m_bCreatedSwap) {
    std::error_code ec;
    std::filesystem::remove(m_CreatedSwapPath, ec);
  }
}

void CDIBSection2::Create(int width, int height, uint16_t, int) {
  if (!SizeFits(width, height)) throw std::bad_alloc();
  auto* header = static_cast<BitmapInfoHeader*>(std::malloc(sizeof(BitmapInfoHeader)));
  if (!header) throw std::bad_alloc();
  *header = BitmapInfoHeader{};
  header->biWidth = width;
  header->biHeight = height;  // positive: bottom-up rows
  const size_t n = size_t(width) * size_t(height) * 4;
  auto* bits = static_cast<uint8_t*>(std::calloc(n, 1));
  if (!bits) {
    std::free(header);
    throw std::bad_alloc();
  }
  // A picture created over an existing one replaces it.
  std::free(m_pHeader);
  std::free(m_pBits);
  m_pHeader = header;
  m_pBits = bits;
  m_nWidth = width;
  m_nHeight = height;
  m_nBitCount = 32;
}

void CDIBSection2::FreeBits() {
  std::free(m_pHeader);
  std::free(m_pBits);
  m_pHeader = nullptr;
  m_pBits = nullptr;
}

void CDIBSection2::Recreate(int width, int height, uint16_t bits, int flag) {
  m_bEmpty = 0;
  FreeBits();
  try {
    Create(width, height, bits, flag);
  } catch (...) {
    m_bEmpty = 1;  // no pixels: nothing may draw or read them
    throw;
  }
}

void CDIBSection2::Reset() {
  FreeBits();
  Create(2, 2, 8, 0);
}

void CDIBSection2::Clear() {
  if (m_bEmpty) return;
  m_bEmpty = 1;
  FreeBits();
  Create(8, 8, 32, 0);
}

void CDIBSection2::CopyFrom(const CDIBSection2* src) {
  if (!src || src->m_bEmpty || src == this) return;
  Recreate(src->m_nWidth, src->m_nHeight, 32, 0);
  std::memcpy(m_pBits, src->m_pBits, size_t(m_nWidth) * m_nHeight * 4);
  m_nTag = src->m_nTag;
  if (m_bSwap) SwapOut();
}

void CDIBSection2::CopyPixelsFrom(const CDIBSection2* src) {
  if (!src || src->m_bEmpty || src == this || src->m_nWidth != m_nWidth || src->m_nHeight != m_nHeight) return;
  std::memcpy(m_pBits, src->m_pBits, size_t(m_nWidth) * m_nHeight * 4);
  m_nTag = src->m_nTag;
}

CDIBSection2& CDIBSection2::operator=(const CDIBSection2& src) {
  if (&src == this) return *this;
  m_bEmpty = src.m_bEmpty;
  if (!src.m_bEmpty) {
    Recreate(src.m_nWidth, src.m_nHeight, 32, 0);
    std::memcpy(m_pBits, src.m_pBits, size_t(m_nWidth) * m_nHeight * 4);
  }
  return *this;
}

void CDIBSection2::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(int32_t(m_bEmpty));
    if (m_bEmpty) return;
    ar.WriteInt32(m_nWidth);
    ar.WriteInt32(m_nHeight);
    ar.WriteInt32(m_nWidth * m_nHeight * 4);
    ar.WriteBytes(m_pBits, size_t(m_nWidth) * m_nHeight * 4);
    return;
  }
  if (ar.ReadInt32() != 0) return;
  const int32_t w = ar.ReadInt32(), h = ar.ReadInt32(), count = ar.ReadInt32();
  // Sizes in 64 bits: a record of -1 x -1 must not pass as 4 bytes.
  if (!SizeFits(w, h) || int64_t(count) != int64_t(w) * h * 4) {
    Message("Corupted Data!");
    throw ArchiveError("Corupted Data!");
  }
  if (ar.GetRemaining() < uint64_t(count)) {
    Message("Bitmap:: Data Read Error!");
    throw ArchiveError("Bitmap:: Data Read Error!");
  }
  Recreate(w, h, 32, 1);
  ar.ReadBytes(m_pBits, size_t(count));
}

bool CDIBSection2::SaveToFile(const std::filesystem::path& path) const {
  if (!m_pBits || !SizeFits(m_nWidth, m_nHeight)) return false;
  // Written beside the target and renamed into place.
  std::string tmp = path.string() + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  uint8_t head[8];
  PutLE32(head, m_nWidth);
  PutLE32(head + 4, m_nHeight);
  bool ok = WriteAll(fd, head, 8) && WriteAll(fd, m_pBits, size_t(m_nWidth) * m_nHeight * 4) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    Message("Can't save temporary file to disk. Not enough disk space.\n" + path.string());
  }
  return ok;
}

bool CDIBSection2::LoadFromFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  uint8_t head[8];
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, head, 8);
  int32_t w = 0, h = 0;
  if (ok) {
    w = GetLE32(head);
    h = GetLE32(head + 4);
    // A bad size, or fewer pixels than it claims, is refused before the
    // bitmap changes.
    ok = SizeFits(w, h) && uint64_t(st.st_size) >= 8 + uint64_t(w) * uint64_t(h) * 4;
  }
  if (ok) {
    std::vector<uint8_t> px;
    try {
      px.resize(size_t(w) * size_t(h) * 4);
    } catch (const std::bad_alloc&) {
      ::close(fd);
      return false;
    }
    ok = ReadAll(fd, px.data(), px.size());
    if (ok) {
      if (m_bEmpty || w != m_nWidth || h != m_nHeight) Recreate(w, h, 32, 0);
      std::memcpy(m_pBits, px.data(), px.size());
    }
  }
  ::close(fd);
  return ok;
}

std::filesystem::path CDIBSection2::GetSwapPath() {
  if (m_strSwapFolder.empty()) m_strSwapFolder = GetTempFolder();
  if (m_bSwap && !m_strSwapName.empty()) {
    const std::filesystem::path p = m_strSwapFolder / m_strSwapName;
    if (m_bCreatedSwap && p == m_CreatedSwapPath) return p;
    // The folder moved (or the name was set from outside): a file of our own
    // is made there instead of writing over whatever that path holds.
    if (m_bCreatedSwap) {
      std::error_code ec;
      std::filesystem::remove(m_CreatedSwapPath, ec);
      m_bCreatedSwap = false;
      m_CreatedSwapPath.clear();
    }
  }
  m_bSwap = 1;
  // A name of the prefix, seven digits 0 to 8 and ".tmm", created exclusively
  // so that two bitmaps never share a file and no file of anyone else's is
  // taken. The digits come from a private generator: the runtime's shared
  // one is never reseeded.
  static std::mt19937 gen{std::random_device{}()};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string name = m_strSwapPrefix;
    for (int k = 0; k < 7; ++k) name += char('0' + gen() % 9);
    name += ".tmm";
    const std::filesystem::path p = m_strSwapFolder / name;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      m_strSwapName = name;
      m_bCreatedSwap = true;
      m_CreatedSwapPath = p;
      return p;
    }
    if (errno != EEXIST) break;
  }
  m_strSwapName.clear();
  return {};
}

void CDIBSection2::SwapOut() {
  if (m_bSwap && m_bEmpty) return;
  const std::filesystem::path p = GetSwapPath();
  if (p.empty() || !m_bCreatedSwap) return;  // no file of our own: the pixels stay
  const bool ok = SaveToFile(p);
  m_nSwappedW = m_nWidth;
  m_nSwappedH = m_nHeight;
  if (ok) ReleasePixels();
}

void CDIBSection2::SwapIn() {
  if (m_bSwap && m_bEmpty && m_bCreatedSwap) LoadFromFile(m_CreatedSwapPath);
}

void CDIBSection2::ReleasePixels() {
  if (m_bSwap && !m_bEmpty) Clear();
}

}  // namespace wyl
