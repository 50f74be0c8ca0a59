// CFloatImg: resizing along all four axes with a choice of interpolation and
// border rule, cropping a box, and channel copies.

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/float_img.h"

namespace wyl {

namespace {

// The lines of one axis: element k of line (before, after) lies at
// after * (L * stride) + before + k * stride.
struct AxisGeometry {
  size_t stride, before, after;
};

AxisGeometry GeometryOf(const unsigned dims[4], int axis) {
  AxisGeometry g{1, 1, 1};
  for (int a = 0; a < axis; ++a) g.stride *= dims[a];
  g.before = g.stride;
  for (int a = axis + 1; a < 4; ++a) g.after *= dims[a];
  return g;
}

using LineFn = void (*)(const float* src, size_t ss, size_t L, float* dst, size_t ds, size_t N, const void* ctx);

// A new image equal to src but with axis `axis` resampled to N by `fn`.
CFloatImg ResizeAxis(const CFloatImg& src, int axis, unsigned N, LineFn fn, const void* ctx) {
  unsigned dims[4] = {src.Width(), src.Height(), src.Depth(), src.Spectrum()};
  const size_t L = dims[axis];
  const AxisGeometry g = GeometryOf(dims, axis);
  dims[axis] = N;
  CFloatImg dst(dims[0], dims[1], dims[2], dims[3]);
  if (dst.IsEmpty()) return dst;
  for (size_t a = 0; a < g.after; ++a)
    for (size_t b = 0; b < g.before; ++b)
      fn(src.Data() + a * L * g.stride + b, g.stride, L, dst.Data() + a * N * g.stride + b, g.stride, N, ctx);
  return dst;
}

void NearestLine(const float* s, size_t ss, size_t L, float* d, size_t ds, size_t N, const void*) {
  for (size_t i = 0; i < N; ++i) d[i * ds] = s[std::min(L - 1, i * L / N) * ss];
}

void AverageLine(const float* s, size_t ss, size_t L, float* d, size_t ds, size_t N, const void*) {
  for (size_t i = 0; i < N; ++i) d[i * ds] = 0;
  uint64_t total = static_cast<uint64_t>(L) * N, b = L, c = N;
  size_t si = 0, t = 0;
  while (total) {
    const uint64_t m = std::min(b, c);
    total -= m;
    b -= m;
    c -= m;
    d[t * ds] += static_cast<float>(m) * s[si * ss];
    if (b == 0) {
      d[t * ds] /= static_cast<float>(L);
      ++t;
      b = L;
    }
    if (c == 0) {
      ++si;
      c = N;
    }
  }
}

struct StepTables {
  std::vector<unsigned> step;
  std::vector<float> fraction;
};

void BuildSteps(size_t L, size_t N, unsigned boundary, StepTables& t) {
  float f;
  if (boundary != 0 || L >= N) f = static_cast<float>(L) / static_cast<float>(N);
  else f = N > 1 ? static_cast<float>(L - 1) / static_cast<float>(N - 1) : 0.0f;
  t.step.assign(N, 0);
  t.fraction.assign(N, 0.0f);
  float p = 0;
  unsigned q = 0;
  for (size_t i = 0; i < N; ++i) {
    t.fraction[i] = p - static_cast<float>(q);
    p += f;
    const unsigned tp = static_cast<unsigned>(p);
    t.step[i] = tp - q;
    q = tp;
  }
}

void LinearLine(const float* s, size_t ss, size_t L, float* d, size_t ds, size_t N, const void* ctx) {
  const StepTables& t = *static_cast<const StepTables*>(ctx);
  size_t k = 0;
  for (size_t i = 0; i < N; ++i) {
    const float tt = t.fraction[i];
    const float B = s[k * ss], C = k < L - 1 ? s[(k + 1) * ss] : B;
    d[i * ds] = (1 - tt) * B + tt * C;
    k = std::min(L - 1, k + t.step[i]);  // the accumulated factor never carries k past the line
  }
}

void CubicLine(const float* s, size_t ss, size_t L, float* d, size_t ds, size_t N, const void* ctx) {
  const StepTables& t = *static_cast<const StepTables*>(ctx);
  size_t k = 0;
  for (size_t i = 0; i < N; ++i) {
    const float tt = t.fraction[i];
    const float B = s[k * ss];
    const float A = k > 0 ? s[(k - 1) * ss] : B;
    const float C = k + 2 <= L ? (k + 1 < L ? s[(k + 1) * ss] : B) : B;
    const float D = k + 2 < L ? s[(k + 2) * ss] : C;
    const float v = B + 0.5f * (tt * (C - A) + tt * tt * (2 * A - 5 * B + 4 * C - D) +
                                tt * tt * tt * (-A + 3 * B - 3 * C + D));
    d[i * ds] = std::min(std::max(v, CFloatImg::kMinValue), CFloatImg::kMaxValue);
    k = std::min(L - 1, k + t.step[i]);
  }
}

struct GridCtx {
  float centring;
};

void GridLine(const float* s, size_t ss, size_t L, float* d, size_t ds, size_t N, const void* ctx) {
  const float c = static_cast<const GridCtx*>(ctx)->centring;
  for (size_t i = 0; i < N; ++i) d[i * ds] = 0;
  const size_t o = static_cast<size_t>(std::trunc((N - 1) * c / static_cast<float>(L)));
  for (size_t j = 0; j < L; ++j) {
    const size_t pos = o + static_cast<size_t>(static_cast<uint64_t>(N) * j / L);
    if (pos < N) d[pos * ds] = s[j * ss];
  }
}

bool ResolveSizes(const CFloatImg& img, int in[4], unsigned out[4]) {
  const unsigned cur[4] = {img.Width(), img.Height(), img.Depth(), img.Spectrum()};
  for (int a = 0; a < 4; ++a) {
    if (in[a] == 0) return false;
    unsigned v = in[a] > 0 ? static_cast<unsigned>(in[a])
                           : static_cast<unsigned>(static_cast<unsigned>(-static_cast<int64_t>(in[a])) * cur[a]) / 100u;
    out[a] = v == 0 ? 1 : v;
  }
  return true;
}

}  // namespace

CFloatImg CFloatImg::GetResize(int sx, int sy, int sz, int sc, int interpolation, unsigned boundary, float cx,
                               float cy, float cz, float cc) const {
  const float centring[4] = {cx, cy, cz, cc};
  for (float c : centring)
    if (!(c >= 0 && c <= 1)) return CFloatImg();
  int in[4] = {sx, sy, sz, sc};
  unsigned n[4];
  if (!ResolveSizes(*this, in, n)) return CFloatImg();
  const unsigned cur[4] = {m_nWidth, m_nHeight, m_nDepth, m_nSpectrum};
  if (n[0] == cur[0] && n[1] == cur[1] && n[2] == cur[2] && n[3] == cur[3]) return CFloatImg(*this, false);
  if (IsEmpty()) return CFloatImg(n[0], n[1], n[2], n[3], 0.0f);

  switch (interpolation) {
    case -1: {
      CFloatImg r(n[0], n[1], n[2], n[3], 0.0f);
      if (!r.IsEmpty()) std::copy(m_pData, m_pData + std::min(Size(), r.Size()), r.m_pData);
      return r;
    }
    case 0: {
      int off[4];
      for (int a = 0; a < 4; ++a)
        off[a] = static_cast<int>(std::trunc((static_cast<float>(n[a]) - static_cast<float>(cur[a])) * centring[a]));
      CFloatImg r(n[0], n[1], n[2], n[3], 0.0f);
      if (r.IsEmpty()) return r;
      if (boundary == 1 || boundary == 2) {
        // Repeating the outermost lines (1) or tiling (2): each element reads
        // the source at its clamped or wrapped position.
        int org[4];
        for (int a = 0; a < 4; ++a) org[a] = off[a] % static_cast<int>(cur[a]) - static_cast<int>(cur[a]);
        auto src = [&](int v, int a) -> unsigned {
          if (boundary == 1) {
            const int s = v - off[a];
            return s < 0 ? 0u : (s >= static_cast<int>(cur[a]) ? cur[a] - 1 : static_cast<unsigned>(s));
          }
          return static_cast<unsigned>((v - org[a]) % static_cast<int>(cur[a]));
        };
        for (unsigned c = 0; c < n[3]; ++c)
          for (unsigned z = 0; z < n[2]; ++z)
            for (unsigned y = 0; y < n[1]; ++y)
              for (unsigned x = 0; x < n[0]; ++x)
                r(x, y, z, c) = (*this)(src(x, 0), src(y, 1), src(z, 2), src(c, 3));
      } else {
        r.DrawImage(off[0], off[1], off[2], off[3], *this, 1.0f);
      }
      return r;
    }
    case 1: case 2: case 3: case 4: case 5: {
      CFloatImg cur_img(*this, false);
      StepTables tables;
      for (int a = 0; a < 4; ++a) {
        const size_t L = cur[a], N = n[a];
        if (L == N) continue;
        LineFn fn = NearestLine;
        const void* ctx = nullptr;
        GridCtx g{centring[a]};
        if (interpolation == 2) {
          fn = AverageLine;
        } else if ((interpolation == 3 || interpolation == 5) && L > 1) {
          BuildSteps(L, N, boundary, tables);
          fn = interpolation == 3 ? LinearLine : CubicLine;
          ctx = &tables;
        } else if (interpolation == 4 && N > L) {
          fn = GridLine;
          ctx = &g;
        }
        CFloatImg next = ResizeAxis(cur_img, a, n[a], fn, ctx);
        if (next.IsEmpty()) return CFloatImg();
        cur_img = std::move(next);
      }
      return cur_img;
    }
    default:
      return CFloatImg();
  }
}

CFloatImg& CFloatImg::Resize(int sx, int sy, int sz, int sc, int interpolation, unsigned boundary, float cx,
                             float cy, float cz, float cc) {
  int in[4] = {sx, sy, sz, sc};
  unsigned n[4];
  if (!ResolveSizes(*this, in, n)) return Clear();
  if (n[0] == m_nWidth && n[1] == m_nHeight && n[2] == m_nDepth && n[3] == m_nSpectrum) return *this;
  if (IsEmpty()) return AssignFill(n[0], n[1], n[2], n[3], 0.0f);
  if (interpolation == -1 && static_cast<size_t>(n[0]) * n[1] * n[2] * n[3] == Size()) {
    m_nWidth = n[0];
    m_nHeight = n[1];
    m_nDepth = n[2];
    m_nSpectrum = n[3];
    return *this;
  }
  CFloatImg r = GetResize(sx, sy, sz, sc, interpolation, boundary, cx, cy, cz, cc);
  TakeResult(r);
  return *this;
}

CFloatImg CFloatImg::GetCrop(int x0, int y0, int z0, int c0, int x1, int y1, int z1, int c1, bool boundary) const {
  const int lo[4] = {std::min(x0, x1), std::min(y0, y1), std::min(z0, z1), std::min(c0, c1)};
  const int hi[4] = {std::max(x0, x1), std::max(y0, y1), std::max(z0, z1), std::max(c0, c1)};
  unsigned d[4];
  for (int a = 0; a < 4; ++a) {
    const int64_t len = static_cast<int64_t>(hi[a]) - lo[a] + 1;
    if (len > 0xFFFFFFFFLL) return CFloatImg();
    d[a] = static_cast<unsigned>(len);
  }
  CFloatImg r(d[0], d[1], d[2], d[3], 0.0f);
  if (r.IsEmpty() || IsEmpty()) return r;
  const unsigned dims[4] = {m_nWidth, m_nHeight, m_nDepth, m_nSpectrum};
  for (unsigned c = 0; c < d[3]; ++c)
    for (unsigned z = 0; z < d[2]; ++z)
      for (unsigned y = 0; y < d[1]; ++y)
        for (unsigned x = 0; x < d[0]; ++x) {
          const int64_t p[4] = {static_cast<int64_t>(lo[0]) + x, static_cast<int64_t>(lo[1]) + y,
                                static_cast<int64_t>(lo[2]) + z, static_cast<int64_t>(lo[3]) + c};
          bool inside = true;
          int64_t q[4];
          for (int a = 0; a < 4; ++a) {
            inside &= p[a] >= 0 && p[a] < dims[a];
            q[a] = std::clamp<int64_t>(p[a], 0, dims[a] - 1);
          }
          if (inside || boundary)
            r(x, y, z, c) = (*this)(static_cast<unsigned>(q[0]), static_cast<unsigned>(q[1]),
                                    static_cast<unsigned>(q[2]), static_cast<unsigned>(q[3]));
        }
  return r;
}

CFloatImg CFloatImg::GetChannels(unsigned c0, unsigned c1) const {
  return GetCrop(0, 0, 0, static_cast<int>(c0), static_cast<int>(m_nWidth) - 1, static_cast<int>(m_nHeight) - 1,
                 static_cast<int>(m_nDepth) - 1, static_cast<int>(c1), false);
}

CFloatImg& CFloatImg::Crop(int x0, int y0, int z0, int c0, int x1, int y1, int z1, int c1, bool boundary) {
  CFloatImg r = GetCrop(x0, y0, z0, c0, x1, y1, z1, c1, boundary);
  TakeResult(r);
  return *this;
}

CFloatImg& CFloatImg::Channels(unsigned c0, unsigned c1) {
  CFloatImg r = GetChannels(c0, c1);
  TakeResult(r);
  return *this;
}

}  // namespace wyl
