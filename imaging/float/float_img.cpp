// CFloatImg: construction, owned and borrowed buffers, assignment, access,
// conversions with 8-bit buffers and drawing one image into another.

#include "imaging/float_img.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

namespace wyl {

namespace {
std::atomic<bool> g_engineBehaviour{false};
std::mutex g_reporterMutex;
std::function<void()> g_reporter;

void ReportOutOfMemory() {
  std::function<void()> r;
  {
    std::lock_guard<std::mutex> lock(g_reporterMutex);
    r = g_reporter;
  }
  if (r) r();
  else std::fprintf(stderr, "wylvora: out of memory for a float image\n");
}

// Element count with an overflow test: a count that cannot be represented
// is treated like an allocation failure.
bool SafeCount(unsigned w, unsigned h, unsigned d, unsigned s, size_t& n) {
  __uint128_t c = static_cast<__uint128_t>(w) * h;
  c *= d;
  c *= s;
  if (c > static_cast<__uint128_t>(std::numeric_limits<ptrdiff_t>::max() / sizeof(float))) return false;
  n = static_cast<size_t>(c);
  return true;
}

inline uint8_t ClampByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(static_cast<int>(v));
}
inline uint8_t WrapByte(float v) {
  if (!std::isfinite(v) || std::fabs(v) >= 9.2e18f) return 0;
  return static_cast<uint8_t>(static_cast<int64_t>(v) & 0xFF);
}
}  // namespace

void CFloatImg::SetEngineBehaviour(bool on) { g_engineBehaviour.store(on); }
bool CFloatImg::EngineBehaviour() { return g_engineBehaviour.load(std::memory_order_relaxed); }
void CFloatImg::SetMemoryReporter(std::function<void()> reporter) {
  std::lock_guard<std::mutex> lock(g_reporterMutex);
  g_reporter = std::move(reporter);
}

bool CFloatImg::Allocate(size_t count) {
  float* p = count ? new (std::nothrow) float[count] : nullptr;
  if (!m_bShared) delete[] m_pData;
  m_pData = nullptr;
  m_bShared = false;
  m_nSharedCount = 0;
  if (!p) {
    m_nWidth = m_nHeight = m_nDepth = m_nSpectrum = 0;
    if (count) ReportOutOfMemory();
    return false;
  }
  m_pData = p;
  return true;
}

CFloatImg::CFloatImg(unsigned w, unsigned h, unsigned d, unsigned s) {
  size_t n;
  if (!SafeCount(w, h, d, s, n)) {
    ReportOutOfMemory();
    m_nDepth = m_nSpectrum = 0;
    return;
  }
  if (n == 0) return;
  if (Allocate(n)) {
    m_nWidth = w;
    m_nHeight = h;
    m_nDepth = d;
    m_nSpectrum = s;
  }
}

CFloatImg::CFloatImg(unsigned w, unsigned h, unsigned d, unsigned s, float value) {
  m_nDepth = m_nSpectrum = 0;
  size_t n;
  if (!SafeCount(w, h, d, s, n)) {
    ReportOutOfMemory();
    return;
  }
  if (n == 0) return;
  if (Allocate(n)) {
    m_nWidth = w;
    m_nHeight = h;
    m_nDepth = d;
    m_nSpectrum = s;
    std::fill(m_pData, m_pData + n, value);
  }
}

CFloatImg::CFloatImg(const CFloatImg& other) {
  m_nDepth = m_nSpectrum = 0;
  if (!other.m_pData || other.Size() == 0) return;
  if (other.m_bShared) {
    m_pData = other.m_pData;
    m_bShared = true;
    m_nSharedCount = other.m_nSharedCount;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nDepth = other.m_nDepth;
    m_nSpectrum = other.m_nSpectrum;
    return;
  }
  if (Allocate(other.Size())) {
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nDepth = other.m_nDepth;
    m_nSpectrum = other.m_nSpectrum;
    std::memcpy(m_pData, other.m_pData, Size() * sizeof(float));
  }
}

CFloatImg::CFloatImg(const CFloatImg& other, bool) {
  m_nDepth = m_nSpectrum = 0;
  if (!other.m_pData || other.Size() == 0) return;
  if (Allocate(other.Size())) {
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nDepth = other.m_nDepth;
    m_nSpectrum = other.m_nSpectrum;
    std::memcpy(m_pData, other.m_pData, Size() * sizeof(float));
  }
}

CFloatImg::CFloatImg(const float* data, unsigned w, unsigned h, unsigned d, unsigned s, bool shared) {
  m_nDepth = m_nSpectrum = 0;
  size_t n;
  if (!data || !SafeCount(w, h, d, s, n) || n == 0) return;
  if (shared) {
    m_pData = const_cast<float*>(data);
    m_bShared = true;
    m_nSharedCount = n;
  } else {
    if (!Allocate(n)) return;
    std::memcpy(m_pData, data, n * sizeof(float));
  }
  m_nWidth = w;
  m_nHeight = h;
  m_nDepth = d;
  m_nSpectrum = s;
}

CFloatImg::CFloatImg(CFloatImg&& o) noexcept
    : m_nWidth(o.m_nWidth), m_nHeight(o.m_nHeight), m_nDepth(o.m_nDepth), m_nSpectrum(o.m_nSpectrum),
      m_bShared(o.m_bShared), m_pData(o.m_pData), m_nSharedCount(o.m_nSharedCount) {
  o.m_pData = nullptr;
  o.m_bShared = false;
  o.m_nWidth = o.m_nHeight = o.m_nDepth = o.m_nSpectrum = 0;
}

CFloatImg& CFloatImg::operator=(const CFloatImg& other) { return CopyFrom(other); }

CFloatImg& CFloatImg::operator=(CFloatImg&& o) noexcept {
  if (this == &o) return *this;
  if (!m_bShared) delete[] m_pData;
  m_pData = o.m_pData;
  m_bShared = o.m_bShared;
  m_nSharedCount = o.m_nSharedCount;
  m_nWidth = o.m_nWidth;
  m_nHeight = o.m_nHeight;
  m_nDepth = o.m_nDepth;
  m_nSpectrum = o.m_nSpectrum;
  o.m_pData = nullptr;
  o.m_bShared = false;
  o.m_nWidth = o.m_nHeight = o.m_nDepth = o.m_nSpectrum = 0;
  return *this;
}

CFloatImg::~CFloatImg() {
  if (!m_bShared) delete[] m_pData;
}

// ---------------------------------------------------------------------------
// Assignment

CFloatImg& CFloatImg::Assign(unsigned w, unsigned h, unsigned d, unsigned s) {
  size_t n;
  if (!SafeCount(w, h, d, s, n)) {
    Clear();
    ReportOutOfMemory();
    return *this;
  }
  if (n == 0) return Clear();
  // A borrowed buffer is kept at a count it can hold; growing past it gives
  // the image a buffer of its own instead of writing beyond the borrowed one.
  const bool mustAllocate = m_bShared ? n > m_nSharedCount : (n != Size() || !m_pData);
  if (mustAllocate && !Allocate(n)) return *this;
  m_nWidth = w;
  m_nHeight = h;
  m_nDepth = d;
  m_nSpectrum = s;
  return *this;
}

CFloatImg& CFloatImg::AssignFill(unsigned w, unsigned h, unsigned d, unsigned s, float value) {
  return Assign(w, h, d, s).Fill(value);
}

CFloatImg& CFloatImg::AssignData(const float* data, unsigned w, unsigned h, unsigned d, unsigned s) {
  size_t n;
  if (!data || !SafeCount(w, h, d, s, n) || n == 0) return Clear();
  if (data == m_pData && n == Size()) return Assign(w, h, d, s);
  const float* own = m_pData;
  const bool disjoint = !own || data + n <= own || data >= own + Size();
  if ((m_bShared && (disjoint || n <= m_nSharedCount)) || disjoint) {
    if (m_bShared && !disjoint) {
      // Overlapping source inside a borrowed buffer: move within it.
      Assign(w, h, d, s);
      if (m_pData) std::memmove(m_pData, data, n * sizeof(float));
      return *this;
    }
    Assign(w, h, d, s);
    if (m_pData) std::memcpy(m_pData, data, n * sizeof(float));
    return *this;
  }
  float* fresh = new (std::nothrow) float[n];
  if (!fresh) {
    Clear();
    ReportOutOfMemory();
    return *this;
  }
  std::memcpy(fresh, data, n * sizeof(float));
  if (!m_bShared) delete[] m_pData;
  m_pData = fresh;
  m_bShared = false;
  m_nSharedCount = 0;
  m_nWidth = w;
  m_nHeight = h;
  m_nDepth = d;
  m_nSpectrum = s;
  return *this;
}

CFloatImg& CFloatImg::AssignShared(float* data, unsigned w, unsigned h, unsigned d, unsigned s, bool shared) {
  if (!shared) {
    if (m_bShared) Clear();
    return AssignData(data, w, h, d, s);
  }
  size_t n;
  if (!data || !SafeCount(w, h, d, s, n) || n == 0) return Clear();
  if (!m_bShared && m_pData) {
    const bool intersects = data < m_pData + Size() && m_pData < data + n;
    // Borrowing from inside our own buffer would leave the view dangling once
    // the buffer is freed: copy instead.
    if (intersects) return AssignData(data, w, h, d, s);
    delete[] m_pData;
  }
  m_pData = data;
  m_bShared = true;
  m_nSharedCount = n;
  m_nWidth = w;
  m_nHeight = h;
  m_nDepth = d;
  m_nSpectrum = s;
  return *this;
}

CFloatImg& CFloatImg::AssignShared(CFloatImg& other, bool shared) {
  if (&other == this) return *this;
  return AssignShared(other.m_pData, other.m_nWidth, other.m_nHeight, other.m_nDepth, other.m_nSpectrum, shared);
}

CFloatImg& CFloatImg::CopyFrom(const CFloatImg& other) {
  if (&other == this) return *this;
  return AssignData(other.m_pData, other.m_nWidth, other.m_nHeight, other.m_nDepth, other.m_nSpectrum);
}

CFloatImg& CFloatImg::Clear() {
  if (!m_bShared) delete[] m_pData;
  m_pData = nullptr;
  m_bShared = false;
  m_nSharedCount = 0;
  m_nWidth = m_nHeight = m_nDepth = m_nSpectrum = 0;
  return *this;
}

CFloatImg& CFloatImg::Fill(float value) {
  if (!IsEmpty()) std::fill(m_pData, m_pData + Size(), value);
  return *this;
}

void CFloatImg::TakeResult(CFloatImg& result) {
  if (m_bShared || result.m_bShared) {
    CopyFrom(result);
  } else {
    *this = std::move(result);
  }
  result.Clear();
}

// ---------------------------------------------------------------------------
// Access

float* CFloatImg::PixelPtrClamped(int x, int y, int z, int c) const {
  auto cl = [](int v, unsigned dim) { return v < 0 ? 0u : (static_cast<unsigned>(v) >= dim ? dim - 1 : static_cast<unsigned>(v)); };
  return PixelPtr(cl(x, m_nWidth), cl(y, m_nHeight), cl(z, m_nDepth), cl(c, m_nSpectrum));
}

float* CFloatImg::PixelPtrClampedUnsigned(unsigned x, unsigned y, unsigned z, unsigned c) const {
  return PixelPtr(std::min(x, m_nWidth - 1), std::min(y, m_nHeight - 1), std::min(z, m_nDepth - 1),
                  std::min(c, m_nSpectrum - 1));
}

bool CFloatImg::IsOverlapped(const CFloatImg& other) const {
  if (!m_pData || !other.m_pData) return false;
  return other.m_pData < m_pData + Size() && m_pData < other.m_pData + other.Size();
}

CFloatImg CFloatImg::SharedChannels(unsigned c0, unsigned c1) {
  CFloatImg view;
  if (IsEmpty() || c0 > c1 || c1 >= m_nSpectrum) {
    view.m_nDepth = view.m_nSpectrum = 0;
    return view;
  }
  view.AssignShared(PixelPtr(0, 0, 0, c0), m_nWidth, m_nHeight, m_nDepth, c1 - c0 + 1, true);
  return view;
}

// ---------------------------------------------------------------------------
// Conversions

CFloatImg& CFloatImg::AssignFromRGB(const uint8_t* buf, unsigned w, unsigned h) {
  if (!buf) return *this;
  Assign(w, h, 1, 3);
  if (IsEmpty()) return *this;
  const size_t n = static_cast<size_t>(w) * h;
  float* p0 = m_pData;
  float* p1 = p0 + n;
  float* p2 = p1 + n;
  for (size_t i = 0; i < n; ++i) {
    p0[i] = buf[i * 3];
    p1[i] = buf[i * 3 + 1];
    p2[i] = buf[i * 3 + 2];
  }
  return *this;
}

CFloatImg& CFloatImg::AssignFromBGRA(const uint8_t* buf, unsigned w, unsigned h) {
  if (!buf) return *this;
  Assign(w, h, 1, 3);
  if (IsEmpty()) return *this;
  const size_t n = static_cast<size_t>(w) * h;
  float* p0 = m_pData;
  float* p1 = p0 + n;
  float* p2 = p1 + n;
  for (size_t i = 0; i < n; ++i) {
    p0[i] = buf[i * 4];
    p1[i] = buf[i * 4 + 1];
    p2[i] = buf[i * 4 + 2];
  }
  return *this;
}

CFloatImg& CFloatImg::AssignFromBGRAByte(const uint8_t* buf, unsigned w, unsigned h, unsigned offset) {
  if (!buf || offset > 3) return *this;
  Assign(w, h, 1, 1);
  if (IsEmpty()) return *this;
  const size_t n = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < n; ++i) m_pData[i] = buf[i * 4 + offset];
  return *this;
}

CFloatImg& CFloatImg::AssignFromGray8(const uint8_t* buf, unsigned w, unsigned h) {
  if (!buf) return *this;
  Assign(w, h, 1, 1);
  if (IsEmpty()) return *this;
  const size_t n = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < n; ++i) m_pData[i] = buf[i];
  return *this;
}

void CFloatImg::CopyToRGB(uint8_t* buf, unsigned w, unsigned h) const {
  if (!buf || IsEmpty() || w != m_nWidth || h != m_nHeight || m_nSpectrum != 3) return;
  const size_t n = static_cast<size_t>(w) * h, plane = n * m_nDepth;
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) buf[i * 3 + c] = WrapByte(m_pData[c * plane + i]);
}

void CFloatImg::CopyToBGRA(uint8_t* buf, unsigned w, unsigned h) const {
  if (!buf || IsEmpty() || w != m_nWidth || h != m_nHeight || m_nSpectrum != 3) return;
  const size_t n = static_cast<size_t>(w) * h, plane = n * m_nDepth;
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) buf[i * 4 + c] = ClampByte(m_pData[c * plane + i]);
}

void CFloatImg::CopyToBGRAByte(uint8_t* buf, unsigned w, unsigned h, unsigned offset) const {
  if (!buf || offset > 3 || IsEmpty() || w != m_nWidth || h != m_nHeight || m_nSpectrum != 1) return;
  const size_t n = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < n; ++i) buf[i * 4 + offset] = ClampByte(m_pData[i]);
}

void CFloatImg::CopyToGray8(uint8_t* buf, unsigned w, unsigned h) const {
  if (!buf || IsEmpty() || w != m_nWidth || h != m_nHeight || m_nSpectrum != 1) return;
  const size_t n = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < n; ++i) buf[i] = WrapByte(m_pData[i]);
}

// ---------------------------------------------------------------------------
// Drawing

CFloatImg& CFloatImg::DrawImage(int x0, int y0, int z0, int c0, const CFloatImg& spriteIn, float opacity) {
  if (IsEmpty() || !spriteIn.m_pData) return *this;
  if (IsOverlapped(spriteIn)) {
    CFloatImg copy(spriteIn, false);
    return DrawImage(x0, y0, z0, c0, copy, opacity);
  }
  const CFloatImg& sp = spriteIn;
  if (x0 == 0 && y0 == 0 && z0 == 0 && c0 == 0 && SameXYZC(sp) && opacity >= 1) return CopyFrom(sp);
  auto len = [](int64_t o, int64_t sl, int64_t dl) {
    return sl - (o + sl > dl ? o + sl - dl : 0) + (o < 0 ? o : 0);
  };
  const int64_t lX = len(x0, sp.m_nWidth, m_nWidth), lY = len(y0, sp.m_nHeight, m_nHeight),
                lZ = len(z0, sp.m_nDepth, m_nDepth), lC = len(c0, sp.m_nSpectrum, m_nSpectrum);
  if (lX <= 0 || lY <= 0 || lZ <= 0 || lC <= 0) return *this;
  const unsigned sx = x0 < 0 ? -x0 : 0, sy = y0 < 0 ? -y0 : 0, sz = z0 < 0 ? -z0 : 0, sc = c0 < 0 ? -c0 : 0;
  const unsigned dx = std::max(0, x0), dy = std::max(0, y0), dz = std::max(0, z0), dc = std::max(0, c0);
  const float a = std::fabs(opacity), b = 1.0f - std::max(opacity, 0.0f);
  for (int64_t c = 0; c < lC; ++c)
    for (int64_t z = 0; z < lZ; ++z)
      for (int64_t y = 0; y < lY; ++y) {
        const float* s = sp.PixelPtr(sx, sy + y, sz + z, sc + c);
        float* d = PixelPtr(dx, dy + y, dz + z, dc + c);
        if (opacity >= 1) std::memcpy(d, s, static_cast<size_t>(lX) * sizeof(float));
        else
          for (int64_t x = 0; x < lX; ++x) d[x] = a * s[x] + b * d[x];
      }
  return *this;
}

}  // namespace wyl
