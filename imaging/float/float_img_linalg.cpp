// CFloatImg as a matrix: the Golub-Reinsch singular value decomposition, the
// closed-form 2 x 2 eigen-decomposition, symmetric eigen-analysis, the
// median-of-three quicksort with a permutation record, and the gradients,
// structure tensors and small matrix builders.

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/float_img.h"
#include "platform/core/parallel.h"

namespace wyl {

using float_img::Hypot;

namespace {
inline float SignOf(float a, float b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }
}  // namespace

void CFloatImg::SVD(CFloatImg& U, CFloatImg& S, CFloatImg& V, bool sorting, unsigned maxIterations,
                    float lambda) const {
  if (IsEmpty()) {
    U.Clear();
    S.Clear();
    V.Clear();
    return;
  }
  const int n = static_cast<int>(m_nWidth), m = static_cast<int>(m_nHeight);
  U.CopyFrom(*this);
  if (U.IsEmpty()) return;
  if (lambda != 0)
    for (int i = 0; i < std::min(n, m); ++i) U(i, i) += lambda;
  if (S.Size() < static_cast<size_t>(n)) S.Assign(1, n, 1, 1);
  if (V.Width() < static_cast<unsigned>(n) || V.Height() < static_cast<unsigned>(m)) V.Assign(n, n, 1, 1);
  if (S.IsEmpty() || V.IsEmpty()) return;
  // a[r][c] = U(c, r); v[r][c] = V(c, r); w[i] = S[i].
  auto a = [&](int r, int c) -> float& { return U(c, r); };
  auto v = [&](int r, int c) -> float& { return V(c, r); };
  float* w = S.Data();
  std::vector<float> rv1(n, 0.0f);
  const bool singleTests = EngineBehaviour();
  float anorm = 0, g = 0, scale = 0, s = 0;
  auto negligible = [&](float x) {
    if (singleTests) return std::fabs(x) + anorm == anorm;
    return static_cast<double>(std::fabs(x)) + static_cast<double>(anorm) == static_cast<double>(anorm);
  };
  int l = 0;
  for (int i = 0; i < n; ++i) {
    l = i + 1;
    rv1[i] = scale * g;
    g = s = scale = 0;
    if (i < m) {
      for (int k = i; k < m; ++k) scale += std::fabs(a(k, i));
      if (scale != 0) {
        for (int k = i; k < m; ++k) {
          a(k, i) /= scale;
          s += a(k, i) * a(k, i);
        }
        const float f = a(i, i);
        g = -SignOf(std::sqrt(s), f);
        const float h = f * g - s;
        a(i, i) = f - g;
        for (int j = l; j < n; ++j) {
          float ss = 0;
          for (int k = i; k < m; ++k) ss += a(k, i) * a(k, j);
          const float ff = ss / h;
          for (int k = i; k < m; ++k) a(k, j) += ff * a(k, i);
        }
        for (int k = i; k < m; ++k) a(k, i) *= scale;
      }
    }
    w[i] = scale * g;
    g = s = scale = 0;
    if (i < m && i != n - 1) {
      for (int k = l; k < n; ++k) scale += std::fabs(a(i, k));
      if (scale != 0) {
        for (int k = l; k < n; ++k) {
          a(i, k) /= scale;
          s += a(i, k) * a(i, k);
        }
        const float f = a(i, l);
        g = -SignOf(std::sqrt(s), f);
        const float h = f * g - s;
        a(i, l) = f - g;
        for (int k = l; k < n; ++k) rv1[k] = a(i, k) / h;
        for (int j = l; j < m; ++j) {
          float ss = 0;
          for (int k = l; k < n; ++k) ss += a(j, k) * a(i, k);
          for (int k = l; k < n; ++k) a(j, k) += ss * rv1[k];
        }
        for (int k = l; k < n; ++k) a(i, k) *= scale;
      }
    }
    anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }
  for (int i = n - 1; i >= 0; --i) {
    if (i < n - 1) {
      if (g != 0) {
        for (int j = l; j < n; ++j) v(j, i) = (a(i, j) / a(i, l)) / g;
        for (int j = l; j < n; ++j) {
          float ss = 0;
          for (int k = l; k < n; ++k) ss += a(i, k) * v(k, j);
          for (int k = l; k < n; ++k) v(k, j) += ss * v(k, i);
        }
      }
      for (int j = l; j < n; ++j) v(i, j) = v(j, i) = 0;
    }
    v(i, i) = 1;
    g = rv1[i];
    l = i;
  }
  for (int i = std::min(m, n) - 1; i >= 0; --i) {
    l = i + 1;
    g = w[i];
    for (int j = l; j < n; ++j) a(i, j) = 0;
    if (g != 0) {
      g = 1 / g;
      for (int j = l; j < n; ++j) {
        float ss = 0;
        for (int k = l; k < m; ++k) ss += a(k, i) * a(k, j);
        const float f = (ss / a(i, i)) * g;
        for (int k = i; k < m; ++k) a(k, j) += f * a(k, i);
      }
      for (int j = i; j < m; ++j) a(j, i) *= g;
    } else {
      for (int j = i; j < m; ++j) a(j, i) = 0;
    }
    ++a(i, i);
  }
  for (int k = n - 1; k >= 0; --k) {
    for (unsigned its = 0; its < maxIterations; ++its) {
      bool flag = true;
      int nm = 0;
      for (l = k; l >= 0; --l) {
        nm = l - 1;
        if (negligible(rv1[l])) {
          flag = false;
          break;
        }
        if (nm >= 0 && negligible(w[nm])) break;
      }
      if (l < 0) l = 0;
      if (flag && nm >= 0) {
        float c = 0, ss = 1;
        for (int i = l; i <= k; ++i) {
          const float f = ss * rv1[i];
          rv1[i] = c * rv1[i];
          if (negligible(f)) break;
          g = w[i];
          float h = static_cast<float>(Hypot(f, g));
          w[i] = h;
          h = 1 / h;
          c = g * h;
          ss = -f * h;
          for (int j = 0; j < m; ++j) {
            const float y = a(j, nm), z = a(j, i);
            a(j, nm) = y * c + z * ss;
            a(j, i) = z * c - y * ss;
          }
        }
      }
      const float z0 = w[k];
      if (l == k) {
        if (z0 < 0) {
          w[k] = -z0;
          for (int j = 0; j < n; ++j) v(j, k) = -v(j, k);
        }
        break;
      }
      nm = k - 1;
      float x = w[l], y = w[nm];
      g = rv1[nm];
      float h = rv1[k];
      float f = ((y - z0) * (y + z0) + (g - h) * (g + h)) / (2 * h * y);
      g = static_cast<float>(Hypot(f, 1.0));
      f = ((x - z0) * (x + z0) + h * ((y / (f + SignOf(g, f))) - h)) / x;
      float c = 1, ss = 1;
      for (int j = l; j <= nm; ++j) {
        const int i = j + 1;
        g = rv1[i];
        y = w[i];
        h = ss * g;
        g = c * g;
        float z = static_cast<float>(Hypot(f, h));
        rv1[j] = z;
        c = f / z;
        ss = h / z;
        f = x * c + g * ss;
        g = g * c - x * ss;
        h = y * ss;
        y *= c;
        for (int jj = 0; jj < n; ++jj) {
          const float xv = v(jj, j), zv = v(jj, i);
          v(jj, j) = xv * c + zv * ss;
          v(jj, i) = zv * c - xv * ss;
        }
        z = static_cast<float>(Hypot(f, h));
        w[j] = z;
        if (z != 0) {
          z = 1 / z;
          c = f * z;
          ss = h * z;
        }
        f = c * g + ss * y;
        x = c * y - ss * g;
        for (int jj = 0; jj < m; ++jj) {
          const float yu = a(jj, j), zu = a(jj, i);
          a(jj, j) = yu * c + zu * ss;
          a(jj, i) = zu * c - yu * ss;
        }
      }
      rv1[l] = 0;
      rv1[k] = f;
      w[k] = x;
    }
  }
  if (sorting) {
    CFloatImg perm;
    CFloatImg sv(S.Data(), 1, n, 1, 1, true);
    sv.Sort(perm, false);
    CFloatImg u2(U, false), v2(V, false);
    for (int r = 0; r < m; ++r)
      for (int x = 0; x < n; ++x) U(x, r) = u2(static_cast<unsigned>(perm.Data()[x]), r);
    for (int r = 0; r < static_cast<int>(V.Height()); ++r)
      for (int x = 0; x < n; ++x) V(x, r) = v2(static_cast<unsigned>(perm.Data()[x]), r);
  }
}

void CFloatImg::SymmetricEigen2x2(CFloatImg& val, CFloatImg& vec) const {
  if (IsEmpty()) {
    val.Clear();
    vec.Clear();
    return;
  }
  const unsigned n = m_nWidth;
  if (val.Size() < n) val.Assign(1, n, 1, 1);
  if (vec.Size() < static_cast<size_t>(n) * n) vec.Assign(n, n, 1, 1);
  if (val.IsEmpty() || vec.IsEmpty()) return;
  if (n == 1) {
    val.Data()[0] = m_pData[0];
    vec.Data()[0] = 1;
    return;
  }
  if (n != 2 || m_nHeight < 2) return;
  const float_img::Eigen2 g = float_img::Eigen2x2((*this)(0, 0), (*this)(1, 0), (*this)(0, 1), (*this)(1, 1));
  val.Data()[0] = static_cast<float>(g.l1);
  val.Data()[1] = static_cast<float>(g.l2);
  vec(0, 0) = static_cast<float>(std::cos(g.t1));
  vec(0, 1) = static_cast<float>(std::sin(g.t1));
  vec(1, 0) = static_cast<float>(std::cos(g.t2));
  vec(1, 1) = static_cast<float>(std::sin(g.t2));
}

CFloatImg& CFloatImg::QuickSort(int first, int last, CFloatImg& perm, bool increasing, bool withPermutation) {
  float* A = m_pData;
  float* P = perm.Data();
  auto swap = [&](int i, int j) {
    std::swap(A[i], A[j]);
    if (withPermutation && P) std::swap(P[i], P[j]);
  };
  auto greater = [&](float x, float y) { return increasing ? x > y : x < y; };
  while (first < last) {
    const int mid = first + (last - first) / 2;
    if (greater(A[first], A[mid])) swap(first, mid);
    if (greater(A[mid], A[last])) swap(mid, last);
    if (greater(A[first], A[mid])) swap(first, mid);
    if (last - first <= 2) return *this;
    const float pivot = A[mid];
    int i = first, j = last;
    do {
      while (greater(pivot, A[i])) ++i;
      while (greater(A[j], pivot)) --j;
      if (i <= j) {
        swap(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    // Recurse on the smaller part, loop on the larger: the same result with a
    // bounded stack.
    if (j - first < last - i) {
      if (first < j) QuickSort(first, j, perm, increasing, withPermutation);
      first = i;
    } else {
      if (i < last) QuickSort(i, last, perm, increasing, withPermutation);
      last = j;
    }
  }
  return *this;
}

CFloatImg& CFloatImg::Sort(CFloatImg& permutation, bool increasing) {
  permutation.Assign(m_nWidth, m_nHeight, m_nDepth, m_nSpectrum);
  if (IsEmpty() || permutation.IsEmpty()) return *this;
  const size_t n = Size();
  for (size_t i = 0; i < n; ++i) permutation.Data()[i] = static_cast<float>(i);
  return QuickSort(0, static_cast<int>(n - 1), permutation, increasing, true);
}

void CFloatImg::SymmetricEigen(CFloatImg& values, CFloatImg& vectors) const {
  if (IsEmpty()) {
    values.Clear();
    vectors.Clear();
    return;
  }
  const unsigned n = m_nWidth;
  values.Assign(1, n, 1, 1);
  if (vectors.Data()) vectors.Assign(n, n, 1, 1);
  if (n <= 2) {
    SymmetricEigen2x2(values, vectors);
    if (n == 2 && vectors.Size() >= 4) {
      float* v = vectors.Data();
      v[1] = -v[2];
      v[3] = v[0];
    }
    return;
  }
  CFloatImg V(n, n, 1, 1);
  SVD(vectors, values, V, false, 40, 0.0f);
  if (values.IsEmpty() || vectors.IsEmpty() || V.IsEmpty()) return;
  float eig = 0;
  bool ambiguous = false;
  for (unsigned p = 0; p < n; ++p) {
    eig = std::max(eig, values.Data()[p]);
    float s = 0;
    for (unsigned y = 0; y < n; ++y) s += vectors(p, y) * V(p, y);
    if (std::fabs(s) < 0.9f) ambiguous = true;
    if (s < 0) values.Data()[p] = -values.Data()[p];
  }
  if (ambiguous) {
    const float lambda = 2 * eig + 1;
    SVD(vectors, values, V, false, 40, lambda);
    for (unsigned p = 0; p < n; ++p) values.Data()[p] -= lambda;
  }
  CFloatImg perm;
  values.Sort(perm, false);
  CFloatImg old(vectors, false);
  for (unsigned k = 0; k < n; ++k)
    for (unsigned x = 0; x < n; ++x) vectors(x, k) = old(static_cast<unsigned>(perm.Data()[x]), k);
}

// ---------------------------------------------------------------------------
// Gradients and tensors

CFloatImg CFloatImg::GetGradient(int axis, int scheme) const {
  if (IsEmpty()) return CFloatImg(*this, false);
  CFloatImg r(m_nWidth, m_nHeight, m_nDepth, m_nSpectrum, 0.0f);
  if (r.IsEmpty()) return r;
  if (axis < 1 || axis > 3) return r;
  const char letter = axis == 1 ? 'x' : (axis == 2 ? 'y' : 'z');
  if (scheme == 4) return GetDeriche(0, 1, letter, true);
  if (scheme == 5 && axis != 3) return GetVanVliet(0, 1, letter, true);
  const int W = static_cast<int>(m_nWidth), H = static_cast<int>(m_nHeight), D = static_cast<int>(m_nDepth);
  const bool mask = (scheme == 2 || scheme == 3) && axis != 3;
  const float a = static_cast<float>((2 - std::sqrt(2.0)) / 4), b = static_cast<float>((std::sqrt(2.0) - 1) / 2);
  for (unsigned c = 0; c < m_nSpectrum; ++c)
    for (int z = 0; z < D; ++z)
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          auto I = [&](int xx, int yy, int zz) { return PixelClamped(xx, yy, zz, static_cast<int>(c)); };
          float v;
          if (mask) {
            const float Ipp = I(x - 1, y - 1, z), Ipc = I(x - 1, y, z), Ipn = I(x - 1, y + 1, z);
            const float Inp = I(x + 1, y - 1, z), Inc = I(x + 1, y, z), Inn = I(x + 1, y + 1, z);
            const float Icp = I(x, y - 1, z), Icn = I(x, y + 1, z);
            const float k1 = scheme == 2 ? 1.0f : a, k2 = scheme == 2 ? 2.0f : b;
            if (axis == 1) v = -k1 * Ipp - k2 * Ipc - k1 * Ipn + k1 * Inp + k2 * Inc + k1 * Inn;
            else v = -k1 * Ipp - k2 * Icp - k1 * Inp + k1 * Ipn + k2 * Icn + k1 * Inn;
          } else {
            const int dx = axis == 1, dy = axis == 2, dz = axis == 3;
            const float P = I(x - dx, y - dy, z - dz), Ic = I(x, y, z), N = I(x + dx, y + dy, z + dz);
            if (scheme == -1) v = Ic - P;
            else if (scheme == 1) v = N - Ic;
            else v = (N - P) * 0.5f;
          }
          r(x, y, z, c) = v;
        }
  return r;
}

CFloatImg CFloatImg::GetStructureTensors(int scheme) const {
  if (m_nDepth > 1) return CFloatImg(0, 0, 0, 0);
  CFloatImg r(m_nWidth, m_nHeight, 1, 3, 0.0f);
  if (r.IsEmpty() || IsEmpty()) return r;
  const int W = static_cast<int>(m_nWidth), H = static_cast<int>(m_nHeight);
  // Rows side by side; every pixel adds its channels in their order.
  parallel_for(0, H, [&](int64_t yy) {
    const int y = static_cast<int>(yy);
    for (unsigned c = 0; c < m_nSpectrum; ++c)
      for (int x = 0; x < W; ++x) {
        const int ci = static_cast<int>(c);
        const float Icc = PixelClamped(x, y, 0, ci), Ipc = PixelClamped(x - 1, y, 0, ci),
                    Inc = PixelClamped(x + 1, y, 0, ci), Icp = PixelClamped(x, y - 1, 0, ci),
                    Icn = PixelClamped(x, y + 1, 0, ci);
        float t0, t1, t2;
        if (scheme == 0) {
          const float ix = (Inc - Ipc) / 2, iy = (Icn - Icp) / 2;
          t0 = ix * ix;
          t1 = ix * iy;
          t2 = iy * iy;
        } else {
          const float fx = Inc - Icc, bx = Icc - Ipc, fy = Icn - Icc, by = Icc - Icp;
          t1 = (fx + bx) * (fy + by) / 4;
          if (scheme == 1) {
            t0 = (fx + bx) * (fx + bx) / 4;
            t2 = (fy + by) * (fy + by) / 4;
          } else {
            t0 = (fx * fx + bx * bx) / 2;
            t2 = (fy * fy + by * by) / 2;
          }
        }
        r(x, y, 0, 0) += t0;
        r(x, y, 0, 1) += t1;
        r(x, y, 0, 2) += t2;
      }
  });
  return r;
}

CFloatImg& CFloatImg::StructureTensors(int scheme) {
  CFloatImg r = GetStructureTensors(scheme);
  TakeResult(r);
  return *this;
}

CFloatImg CFloatImg::GetTensorAt(unsigned x, unsigned y, unsigned z) const {
  if (m_nSpectrum == 6)
    return Tensor((*this)(x, y, z, 0), (*this)(x, y, z, 1), (*this)(x, y, z, 2), (*this)(x, y, z, 3),
                  (*this)(x, y, z, 4), (*this)(x, y, z, 5));
  if (m_nSpectrum == 3) return Tensor((*this)(x, y, z, 0), (*this)(x, y, z, 1), (*this)(x, y, z, 2));
  return Tensor((*this)(x, y, z, 0));
}

// Each builder returns its own image, so that tensor extraction is safe on
// several threads at once.
CFloatImg CFloatImg::Matrix(float a) { return CFloatImg(1, 1, 1, 1, a); }
CFloatImg CFloatImg::Matrix(float a, float b, float c, float d) {
  CFloatImg m(2, 2, 1, 1);
  if (!m.IsEmpty()) {
    float* p = m.Data();
    p[0] = a;
    p[1] = b;
    p[2] = c;
    p[3] = d;
  }
  return m;
}
CFloatImg CFloatImg::Matrix(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
  CFloatImg m(3, 3, 1, 1);
  if (!m.IsEmpty()) {
    const float v[9] = {a, b, c, d, e, f, g, h, i};
    std::copy(v, v + 9, m.Data());
  }
  return m;
}
CFloatImg CFloatImg::Tensor(float a) { return Matrix(a); }
CFloatImg CFloatImg::Tensor(float a, float b, float c) { return Matrix(a, b, b, c); }
CFloatImg CFloatImg::Tensor(float a, float b, float c, float d, float e, float f) {
  return Matrix(a, b, c, b, d, e, c, e, f);
}

CFloatImg CFloatImg::GetSymmetricMatrix() const {
  if (IsEmpty()) return CFloatImg(0, 0, 0, 0);
  const float* p = m_pData;
  if (Size() == 3) return Tensor(p[0], p[1], p[2]);
  if (Size() == 6) return Tensor(p[0], p[1], p[2], p[3], p[4], p[5]);
  return CFloatImg(0, 0, 0, 0);
}

CFloatImg& CFloatImg::SymmetricMatrix() {
  CFloatImg r = GetSymmetricMatrix();
  TakeResult(r);
  return *this;
}

}  // namespace wyl
