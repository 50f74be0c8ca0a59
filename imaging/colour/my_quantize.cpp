// The binary-split colour quantiser. The colour list is only ever permuted;
// every leaf and every tentative child covers one contiguous run of it
// (start, entries).
#include "imaging/my_quantize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace wyl {
namespace {

constexpr int kBuckets = 20023;
constexpr double kHuge = 1e20;

int Bucket(int r, int g, int b) { return (g * 30013 + r * 33023 + b * 27011) % kBuckets; }

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Dist2(const double a[3], const double b[3]) {
  const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
  return d0 * d0 + d1 * d1 + d2 * d2;
}

// Distinct colours in the 20,023-bucket hash with chaining, newest first.
struct ColourHash {
  struct Node {
    uint32_t rgb;
    int value;
    int next;
  };
  std::vector<int> heads = std::vector<int>(kBuckets, -1);
  std::vector<Node> nodes;
  int* Find(int r, int g, int b) {
    const uint32_t rgb = (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    for (int i = heads[Bucket(r, g, b)]; i >= 0; i = nodes[i].next)
      if (nodes[i].rgb == rgb) return &nodes[i].value;
    return nullptr;
  }
  int* Insert(int r, int g, int b, int value) {
    const int k = Bucket(r, g, b);
    nodes.push_back({(uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b), value, heads[k]});
    heads[k] = static_cast<int>(nodes.size()) - 1;
    return &nodes.back().value;
  }
};

// Eigen-decomposition of a covariance: absolute eigenvalues, the axis of the
// largest (lower index on ties) and the ratio to the larger of the others.
double AxisOf(const double cov[3][3], double axis[3], double* largest = nullptr) {
  double a[3][3], v[3][3];
  std::memcpy(a, cov, sizeof a);
  JacobiEigen3(a, v);
  const double e[3] = {std::fabs(a[0][0]), std::fabs(a[1][1]), std::fabs(a[2][2])};
  int k = 0;
  if (e[1] > e[k]) k = 1;
  if (e[2] > e[k]) k = 2;
  for (int i = 0; i < 3; ++i) axis[i] = v[i][k];
  const double next = std::max(e[(k + 1) % 3], e[(k + 2) % 3]);
  if (largest) *largest = e[k];
  return next == 0.0 ? kHuge : e[k] / next;
}

}  // namespace

void InvertMatrix3x3(const double m[3][3], double inv[3][3]) {
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (std::fabs(det) < 0.001) std::fputs("Near singular matrix.\n", stderr);
  if (det == 0.0) {
    std::memset(inv, 0, sizeof(double) * 9);
    return;
  }
  const double d = 1.0 / det;
  inv[0][0] = c00 * d;
  inv[1][0] = c01 * d;
  inv[2][0] = c02 * d;
  inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * d;
  inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * d;
  inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * d;
  inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * d;
  inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * d;
  inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * d;
}

void JacobiEigen3(double a[3][3], double v[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) v[i][j] = i == j ? 1.0 : 0.0;
  static const int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (int sweep = 0; sweep < 25; ++sweep) {
    if (a[0][1] == 0.0 && a[0][2] == 0.0 && a[1][2] == 0.0) return;
    for (const auto& pq : kPairs) {
      const int p = pq[0], q = pq[1];
      const double apq = a[p][q];
      if (apq == 0.0) continue;
      const double h = a[q][q] - a[p][p];
      double t;
      if (std::fabs(h) + 100.0 * std::fabs(apq) == std::fabs(h)) {
        t = apq / h;
      } else {
        const double theta = 0.5 * h / apq;
        t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        if (theta < 0.0) t = -t;
      }
      const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
      // A := P^T A P with P the rotation in the (p, q) plane.
      for (int k = 0; k < 3; ++k) {
        const double akp = a[k][p], akq = a[k][q];
        a[k][p] = c * akp - s * akq;
        a[k][q] = s * akp + c * akq;
      }
      for (int k = 0; k < 3; ++k) {
        const double apk = a[p][k], aqk = a[q][k];
        a[p][k] = c * apk - s * aqk;
        a[q][k] = s * apk + c * aqk;
      }
      a[p][q] = a[q][p] = 0.0;
      for (int k = 0; k < 3; ++k) {
        const double vkp = v[k][p], vkq = v[k][q];
        v[k][p] = c * vkp - s * vkq;
        v[k][q] = s * vkp + c * vkq;
      }
    }
  }
}

CMyQuantize::CMyQuantize(const Options& options)
    : m_options(options), m_dCosAngle(std::cos(0.2617993877991494)) {
  BuildColorMatrices();
}

void CMyQuantize::BuildColorMatrices() {
  const double xr = 0.67, yr = 0.33, xg = 0.21, yg = 0.71, xb = 0.14, yb = 0.08;
  const double xw = 0.31, yw = 0.316;
  const double chroma[3][3] = {{xr, xg, xb}, {yr, yg, yb}, {1 - xr - yr, 1 - xg - yg, 1 - xb - yb}};
  double cinv[3][3];
  InvertMatrix3x3(chroma, cinv);
  const double Xw = xw / yw * 100.0, Yw = m_dWhiteY, Zw = (1 - xw - yw) / yw * 100.0;
  double S[3];
  for (int i = 0; i < 3; ++i) S[i] = cinv[i][0] * Xw + cinv[i][1] * Yw + cinv[i][2] * Zw;
  double m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) m[i][c] = chroma[i][c] * S[c];
  InvertMatrix3x3(m, m_inv);
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) {
      m_fwd[i][c] = m[i][c] / 255.0;
      m_inv[i][c] *= 255.0;
    }
  const double d = Xw + 15 * Yw + 3 * Zw;
  m_dUn = 4 * Xw / d;
  m_dVn = 9 * Yw / d;
}

void CMyQuantize::RgbToLuv(int r, int g, int b, double luv[3]) const {
  const double X = m_fwd[0][0] * r + m_fwd[0][1] * g + m_fwd[0][2] * b;
  const double Y = m_fwd[1][0] * r + m_fwd[1][1] * g + m_fwd[1][2] * b;
  const double Z = m_fwd[2][0] * r + m_fwd[2][1] * g + m_fwd[2][2] * b;
  const double d = X + 15 * Y + 3 * Z;
  const double up = d > 0 ? 4 * X / d : 0.0;
  const double vp = d > 0 ? 9 * Y / d : 0.0;
  const double y = Y / 100.0;
  const double L = y > 0.008856 ? 116.0 * std::pow(y, 0.33333333) - 16.0 : 903.0 * y;
  luv[0] = L;
  luv[1] = 13 * L * (up - m_dUn);
  luv[2] = 13 * L * (vp - m_dVn);
}

void CMyQuantize::RgbToLuv(int r, int g, int b, double& L, double& u, double& v) const {
  double luv[3];
  RgbToLuv(r, g, b, luv);
  L = luv[0];
  u = luv[1];
  v = luv[2];
}

// The three components truncated toward zero (0 for L = 0).
void CMyQuantize::ToRgb(double L, double u, double v, double out[3]) const {
  if (L == 0.0) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  const double Y = L > 7.996968 ? std::pow((L + 16) / 116, 3) * 100 : L / 903 * 100;
  const double vp = v / (13 * L) + m_dVn;
  const double d = 9 * Y / vp;
  const double X = (u / (13 * L) + m_dUn) * d / 4;
  const double Z = (d - 15 * Y - X) / 3;
  for (int i = 0; i < 3; ++i) out[i] = std::trunc(m_inv[i][0] * X + m_inv[i][1] * Y + m_inv[i][2] * Z);
}

// A mean outside the RGB gamut is clamped to 0..255 rather than keeping the
// low eight bits, which would turn near-white clusters black.
void CMyQuantize::LuvToRgb(double L, double u, double v, uint8_t rgb[3]) const {
  double c[3];
  ToRgb(L, u, v, c);
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<uint8_t>(!(c[i] > 0) ? 0 : (c[i] > 255 ? 255 : c[i]));
}

void CMyQuantize::LuvToRgb(double L, double u, double v, int& r, int& g, int& b) const {
  double c[3];
  ToRgb(L, u, v, c);
  auto to_int = [](double x) { return std::isfinite(x) ? static_cast<int>(std::clamp(x, -1e9, 1e9)) : 0; };
  r = to_int(c[0]);
  g = to_int(c[1]);
  b = to_int(c[2]);
}

void CMyQuantize::BuildColorList() {
  ColourHash hash;
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = m_pPixels + i * 3;
    if (int* c = hash.Find(p[0], p[1], p[2]))
      ++*c;
    else
      hash.Insert(p[0], p[1], p[2], 1);
  }
  m_colors.clear();
  m_colors.reserve(hash.nodes.size());
  for (int k = 0; k < kBuckets; ++k)
    for (int i = hash.heads[k]; i >= 0; i = hash.nodes[i].next) {
      const uint32_t rgb = hash.nodes[i].rgb;
      ColorEntry e{};
      double luv[3];
      RgbToLuv(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, luv);
      e.L = luv[0];
      e.u = luv[1];
      e.v = luv[2];
      e.count = hash.nodes[i].value;
      m_colors.push_back(e);
    }
  m_nDistinct = static_cast<int>(m_colors.size());
}

void CMyQuantize::ComputeMean(Cluster& c) const {
  double s[3] = {0, 0, 0};
  int64_t n = 0;
  for (int i = c.start; i < c.start + c.entries; ++i) {
    const ColorEntry& e = m_colors[i];
    s[0] += e.count * e.L;
    s[1] += e.count * e.u;
    s[2] += e.count * e.v;
    n += e.count;
  }
  c.pixels = static_cast<int>(n);
  for (int k = 0; k < 3; ++k) c.mean[k] = n ? s[k] / n : 0.0;
}

double CMyQuantize::ComputeError(const Cluster& c) const {
  double e = 0;
  for (int i = c.start; i < c.start + c.entries; ++i) {
    const ColorEntry& x = m_colors[i];
    const double p[3] = {x.L, x.u, x.v};
    e += x.count * Dist2(p, c.mean);
  }
  return e * c.pixels;
}

double CMyQuantize::PrincipalAxis(const Cluster& c, double axis[3]) const {
  double cov[3][3] = {};
  for (int i = c.start; i < c.start + c.entries; ++i) {
    const ColorEntry& e = m_colors[i];
    const double x[3] = {e.L, e.u, e.v};
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) cov[a][b] += e.count * x[a] * x[b];
  }
  const double N = c.pixels > 0 ? c.pixels : 1;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) cov[a][b] = cov[a][b] / N - c.mean[a] * c.mean[b];
  return AxisOf(cov, axis);
}

void CMyQuantize::SortAlongAxis(int start, int count, const double axis[3]) {
  for (int i = start; i < start + count; ++i) {
    ColorEntry& e = m_colors[i];
    e.proj = e.L * axis[0] + e.u * axis[1] + e.v * axis[2];
  }
  if (count < 2) return;
  std::sort(m_colors.begin() + start, m_colors.begin() + start + count,
            [](const ColorEntry& a, const ColorEntry& b) { return a.proj < b.proj; });
}

int CMyQuantize::FreeSlot() const {
  for (size_t i = 0; i < m_clusters.size(); ++i)
    if (m_clusters[i].state == 0) return static_cast<int>(i);
  return -1;
}

void CMyQuantize::TrySplit(int index) {
  Cluster& c = m_clusters[index];
  if (c.entries <= 1) {
    c.state = 3;
    return;
  }
  const int i1 = FreeSlot();
  if (i1 < 0) {
    c.state = 3;
    return;
  }
  m_clusters[i1].state = 1;
  const int i2 = FreeSlot();
  if (i2 < 0) {
    m_clusters[i1].state = 0;
    c.state = 3;
    return;
  }
  m_clusters[i2].state = 1;
  c.child1 = i1;
  c.child2 = i2;
  double axis[3];
  PrincipalAxis(c, axis);
  SortAlongAxis(c.start, c.entries, axis);

  // The cut that maximises |T|^2 / P + |S - T|^2 / (N - P); ties keep the smallest.
  const double N = c.pixels;
  const double S[3] = {N * c.mean[0], N * c.mean[1], N * c.mean[2]};
  double T[3] = {0, 0, 0}, P = 0, best = 0;
  int cut = 1;
  const ColorEntry& e0 = m_colors[c.start];
  double bestT[3] = {e0.count * e0.L, e0.count * e0.u, e0.count * e0.v};
  double bestP = e0.count;
  for (int k = 1; k < c.entries; ++k) {
    const ColorEntry& e = m_colors[c.start + k - 1];
    T[0] += e.count * e.L;
    T[1] += e.count * e.u;
    T[2] += e.count * e.v;
    P += e.count;
    const double R[3] = {S[0] - T[0], S[1] - T[1], S[2] - T[2]};
    const double score = Dot(T, T) / P + Dot(R, R) / (N - P);
    if (score > best) {
      best = score;
      cut = k;
      std::copy(T, T + 3, bestT);
      bestP = P;
    }
  }
  Cluster& a = m_clusters[i1];
  Cluster& b = m_clusters[i2];
  a.start = c.start;
  a.entries = cut;
  a.pixels = static_cast<int>(bestP);
  b.start = c.start + cut;
  b.entries = c.entries - cut;
  b.pixels = c.pixels - a.pixels;
  for (int k = 0; k < 3; ++k) {
    a.mean[k] = bestT[k] / bestP;
    b.mean[k] = (S[k] - bestT[k]) / b.pixels;
  }

  // Two-means refinement across the bisecting plane.
  const int end = c.start + c.entries;
  int boundary = b.start;
  double n[3] = {0, 0, 0}, G = 0;
  bool recompute = true;
  int64_t stay = 0;
  int64_t moves = 0;
  const int64_t moveCap = int64_t{64} * c.entries + 1024;  // ends a pathological pass
  auto move = [](Cluster& from, Cluster& to, const double x[3], int w) {
    for (int k = 0; k < 3; ++k) {
      from.mean[k] = (from.mean[k] * from.pixels - w * x[k]) / (from.pixels - w);
      to.mean[k] = (to.mean[k] * to.pixels + w * x[k]) / (to.pixels + w);
    }
    from.pixels -= w;
    to.pixels += w;
    --from.entries;
    ++to.entries;
  };
  for (int pass = 1; pass < m_nPassLimit; ++pass) {
    int i = c.start;
    while (i < end) {
      if (recompute) {
        for (int k = 0; k < 3; ++k) n[k] = b.mean[k] - a.mean[k];
        const double mid[3] = {(a.mean[0] + b.mean[0]) / 2, (a.mean[1] + b.mean[1]) / 2,
                               (a.mean[2] + b.mean[2]) / 2};
        G = Dot(n, mid);
        recompute = false;
      }
      const ColorEntry& e = m_colors[i];
      const double x[3] = {e.L, e.u, e.v};
      const double d = Dot(n, x);
      if (moves < moveCap) {
        if (i < boundary && d > G && a.entries > 1) {
          move(a, b, x, e.count);
          std::swap(m_colors[i], m_colors[boundary - 1]);
          --boundary;
          b.start = boundary;
          stay = 0;
          ++moves;
          recompute = true;
          continue;
        }
        if (i >= boundary && d < G && b.entries >= 2) {
          move(b, a, x, e.count);
          std::swap(m_colors[i], m_colors[boundary]);
          ++boundary;
          b.start = boundary;
          stay = 0;
          ++moves;
          recompute = true;
          continue;
        }
      }
      ++stay;
      ++i;
    }
    if (stay >= c.entries) break;
    moves = 0;
  }
  a.error = ComputeError(a);
  b.error = ComputeError(b);
  c.gain = c.error - a.error - b.error;
  c.state = 2;
}

void CMyQuantize::InitialPartition() {
  Cluster& all = m_clusters[0];
  all.start = 0;
  all.entries = m_nDistinct;
  all.state = 2;
  ComputeMean(all);
  double axis[3];
  const double ratio = PrincipalAxis(all, axis);
  if (ratio <= m_dElongation) return;
  SortAlongAxis(0, m_nDistinct, axis);
  const double tmin = m_colors.front().proj, tmax = m_colors.back().proj;
  const double w = (tmax - tmin) / (m_nBins - 0.5);
  if (!(w > 0)) return;
  const int B = m_nBins;

  // Cumulative moments at each bin edge 0..B: count, sums, six products.
  struct Moments {
    double n, s[3], p[6];  // LL, Lu, Lv, uu, uv, vv
  };
  std::vector<Moments> cum(B + 1, Moments{});
  {
    int ci = 0;
    Moments run{};
    for (int edge = 1; edge <= B; ++edge) {
      const double top = tmin - w / 4 + edge * w;
      while (ci < m_nDistinct && (m_colors[ci].proj <= top || edge == B)) {
        const ColorEntry& e = m_colors[ci++];
        const double x[3] = {e.L, e.u, e.v};
        run.n += e.count;
        for (int k = 0; k < 3; ++k) run.s[k] += e.count * x[k];
        run.p[0] += e.count * x[0] * x[0];
        run.p[1] += e.count * x[0] * x[1];
        run.p[2] += e.count * x[0] * x[2];
        run.p[3] += e.count * x[1] * x[1];
        run.p[4] += e.count * x[1] * x[2];
        run.p[5] += e.count * x[2] * x[2];
      }
      cum[edge] = run;
    }
  }
  auto sse = [&](int a, int b) {
    const double n = cum[b].n - cum[a].n;
    if (n <= 0) return 0.0;
    double s2 = 0;
    for (int k = 0; k < 3; ++k) {
      const double d = cum[b].s[k] - cum[a].s[k];
      s2 += d * d;
    }
    return (cum[b].p[0] - cum[a].p[0]) + (cum[b].p[3] - cum[a].p[3]) + (cum[b].p[5] - cum[a].p[5]) - s2 / n;
  };
  // below[j]: the largest edge under j whose cumulative count differs from
  // that of j (-1 when there is none); counts never fall, so it chains.
  std::vector<int> belowEdge(B + 1, -1);
  for (int j = 1; j <= B; ++j) belowEdge[j] = cum[j - 1].n != cum[j].n ? j - 1 : belowEdge[j - 1];
  auto below = [&](int j) { return j > 0 ? belowEdge[j] : -1; };
  auto slabAxis = [&](int a, int b, double ax[3], double* largest) {
    const double n = cum[b].n - cum[a].n;
    if (n <= 0) return 0.0;
    const double m[3] = {(cum[b].s[0] - cum[a].s[0]) / n, (cum[b].s[1] - cum[a].s[1]) / n,
                         (cum[b].s[2] - cum[a].s[2]) / n};
    const double q[6] = {(cum[b].p[0] - cum[a].p[0]) / n, (cum[b].p[1] - cum[a].p[1]) / n,
                         (cum[b].p[2] - cum[a].p[2]) / n, (cum[b].p[3] - cum[a].p[3]) / n,
                         (cum[b].p[4] - cum[a].p[4]) / n, (cum[b].p[5] - cum[a].p[5]) / n};
    const double cov[3][3] = {{q[0] - m[0] * m[0], q[1] - m[0] * m[1], q[2] - m[0] * m[2]},
                              {q[1] - m[0] * m[1], q[3] - m[1] * m[1], q[4] - m[1] * m[2]},
                              {q[2] - m[0] * m[2], q[4] - m[1] * m[2], q[5] - m[2] * m[2]}};
    return AxisOf(cov, ax, largest);
  };

  // Optimal slabs by dynamic programming over the bin edges.
  std::vector<double> E(B + 1);
  for (int j = 0; j <= B; ++j) E[j] = sse(0, j);
  std::vector<std::vector<int>> split;  // split[K][j]: the last inner edge of EK(j)
  split.push_back({});
  split.push_back(std::vector<int>(B + 1, 0));
  std::vector<int> bounds;  // inner boundaries of the accepted partition
  const int maxK = std::min(m_nWanted, B);
  for (int K = 2; K <= maxK; ++K) {
    std::vector<int> sp(B + 1, 0);
    sp[K] = K - 1;
    bool feasible = true;
    for (int j = B; j >= K + 1; --j) {
      double best = std::numeric_limits<double>::infinity();
      int arg = -1;
      int k = below(j);
      // The program's build takes the first candidate whatever its edge.
      if (!m_options.cuts_at_or_above_level && k >= 0 && k < K - 1) {
        best = E[k] + sse(k, j);
        arg = k;
        k = below(k);
      }
      for (; k >= K - 1; k = below(k)) {
        const double s = sse(k, j);
        if (s > best) break;
        const double t = E[k] + s;
        if (t < best) {
          best = t;
          arg = k;
        }
      }
      if (arg < 0) {
        if (j == B) feasible = false;
        sp[j] = K - 1;
        continue;  // EK(j) keeps its previous value
      }
      E[j] = best;
      sp[j] = arg;
    }
    if (!feasible) break;
    split.push_back(std::move(sp));
    // Backtrack from edge B: K - 1 inner boundaries.
    std::vector<int> b(K + 1);
    b[K] = B;
    for (int k = K; k >= 1; --k) b[k - 1] = std::clamp(k >= 2 ? split[k][b[k]] : 0, 0, B);
    b[0] = 0;
    bounds = b;
    if (K >= m_nWanted) break;
    bool again = false;
    for (int s = 0; s < K && !again; ++s) {
      if (bounds[s + 1] <= bounds[s]) continue;
      double ax[3], largest = 0;
      const double r = slabAxis(bounds[s], bounds[s + 1], ax, &largest);
      if (r > m_dElongation && std::fabs(Dot(ax, axis)) > m_dCosAngle) again = true;
    }
    if (!again) break;
  }
  if (bounds.size() < 3) return;

  // Clusters from the sorted colours, slab by slab; a slab without colours is dropped.
  const int K = static_cast<int>(bounds.size()) - 1;
  int ci = 0, slot = 0;
  double top = tmin - w / 4;
  for (int s = 0; s < K; ++s) {
    top += (bounds[s + 1] - bounds[s]) * w;
    const int first = ci;
    while (ci < m_nDistinct && (m_colors[ci].proj <= top || s == K - 1)) ++ci;
    if (ci == first) continue;
    Cluster& c = m_clusters[slot++];
    c = Cluster();
    c.start = first;
    c.entries = ci - first;
    c.state = 2;
    ComputeMean(c);
  }
  const int nc = slot;
  if (nc < 2) return;

  // Refinement across the planes between neighbouring clusters.
  std::vector<double> pn(static_cast<size_t>(nc + 1) * 3, 0.0), pd(nc + 1, 0.0);
  auto plane = [&](int l) {
    if (l <= 0 || l >= nc) {
      pn[l * 3] = pn[l * 3 + 1] = pn[l * 3 + 2] = 0;
      pd[l] = l <= 0 ? -1.0 : 1.0;
      return;
    }
    const double* a = m_clusters[l - 1].mean;
    const double* b = m_clusters[l].mean;
    double mid[3];
    for (int k = 0; k < 3; ++k) {
      pn[l * 3 + k] = b[k] - a[k];
      mid[k] = (a[k] + b[k]) / 2;
    }
    pd[l] = Dot(&pn[l * 3], mid);
  };
  for (int l = 0; l <= nc; ++l) plane(l);
  auto moveEntry = [](Cluster& from, Cluster& to, const double x[3], int w) {
    for (int k = 0; k < 3; ++k) {
      from.mean[k] = (from.mean[k] * from.pixels - w * x[k]) / (from.pixels - w);
      to.mean[k] = (to.mean[k] * to.pixels + w * x[k]) / (to.pixels + w);
    }
    from.pixels -= w;
    to.pixels += w;
  };
  int64_t stay = 0;
  const int64_t moveCap = int64_t{64} * m_nDistinct + 1024;
  for (int pass = 1; pass < m_nPassLimit; ++pass) {
    int c = 0;
    int64_t moves = 0;
    for (int i = 0; i < m_nDistinct;) {
      while (c > 0 && i < m_clusters[c].start) --c;
      while (c < nc - 1 && i >= m_clusters[c].start + m_clusters[c].entries) ++c;
      Cluster& cc = m_clusters[c];
      const ColorEntry& e = m_colors[i];
      const double x[3] = {e.L, e.u, e.v};
      const bool low = Dot(&pn[c * 3], x) < pd[c];
      const bool high = Dot(&pn[(c + 1) * 3], x) > pd[c + 1];
      if (cc.entries < 2 || (!low && !high) || moves >= moveCap) {
        ++stay;
        ++i;
        continue;
      }
      if (low) {
        Cluster& to = m_clusters[c - 1];
        moveEntry(cc, to, x, e.count);
        std::swap(m_colors[i], m_colors[cc.start]);
        ++cc.start;
        --cc.entries;
        ++to.entries;
      } else {
        Cluster& to = m_clusters[c + 1];
        moveEntry(cc, to, x, e.count);
        std::swap(m_colors[i], m_colors[cc.start + cc.entries - 1]);
        --cc.entries;
        --to.start;
        ++to.entries;
      }
      if (c > 0) plane(c);
      if (c < nc - 1) plane(c + 1);
      stay = 0;
      ++moves;
    }
    if (stay >= m_nDistinct) break;
  }
}

void CMyQuantize::MapPixels(int K) {
  // Leaves in order of descending distinct colours; equal counts keep their order.
  std::stable_sort(m_clusters.begin(), m_clusters.begin() + K,
                   [](const Cluster& a, const Cluster& b) { return a.entries > b.entries; });
  std::vector<double> D(static_cast<size_t>(K) * K, 0.0), nearR(K, kHuge);
  for (int k = 0; k < K; ++k)
    for (int l = 0; l < K; ++l) {
      D[k * K + l] = Dist2(m_clusters[k].mean, m_clusters[l].mean) / 4;
      if (l != k) nearR[k] = std::min(nearR[k], D[k * K + l]);
    }
  ColourHash cache;
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = m_pPixels + i * 3;
    int result;
    if (int* hit = cache.Find(p[0], p[1], p[2])) {
      result = *hit;
    } else {
      double x[3];
      RgbToLuv(p[0], p[1], p[2], x);
      int b = 0;
      double d = kHuge;
      result = 0;
      for (int l = 0; l < K; ++l) {
        if (d < D[l * K + b]) continue;
        const double dl = Dist2(x, m_clusters[l].mean);
        if (dl < d) {
          result = l;
          if (dl < nearR[l]) break;
          b = l;
          d = dl;
        }
      }
      cache.Insert(p[0], p[1], p[2], result);
    }
    std::memcpy(&m_work[i * 3], m_clusters[result].rgb, 3);
  }
}

int CMyQuantize::Quantize(uint8_t* pixels, int width, int height, int colours) {
  if (!pixels || width <= 0 || height <= 0) return 0;
  m_nWanted = std::max(colours, 2);
  m_pPixels = pixels;
  m_nWidth = width;
  m_nHeight = height;
  BuildColorMatrices();
  BuildColorList();
  if (m_nDistinct <= m_nWanted) {
    m_colors.clear();
    return 0;
  }
  const size_t bytes = static_cast<size_t>(width) * height * 3;
  m_work.assign(pixels, pixels + bytes);
  m_clusters.assign(static_cast<size_t>(4) * m_nWanted, Cluster());
  m_clusters[0].start = 0;
  m_clusters[0].entries = m_nDistinct;
  m_clusters[0].state = 2;
  InitialPartition();
  int leaves = 0;
  for (size_t i = 0; i < m_clusters.size(); ++i)
    if (m_clusters[i].state == 2) ++leaves;
  for (int i = 0; i < static_cast<int>(m_clusters.size()); ++i)
    if (m_clusters[i].state == 2 && m_clusters[i].child1 < 0) {
      m_clusters[i].error = ComputeError(m_clusters[i]);
      TrySplit(i);
    }
  // Greedy splitting: the candidate with the largest positive gain (lowest index on ties).
  while (leaves < m_nWanted) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(m_clusters.size()); ++i)
      if (m_clusters[i].state == 2 && m_clusters[i].gain > 0 &&
          (best < 0 || m_clusters[i].gain > m_clusters[best].gain))
        best = i;
    if (best < 0) break;
    const int c1 = m_clusters[best].child1, c2 = m_clusters[best].child2;
    m_clusters[best] = Cluster();
    m_clusters[c1].state = 2;
    m_clusters[c2].state = 2;
    ++leaves;
    if (leaves < m_nWanted) {
      TrySplit(c1);
      TrySplit(c2);
    }
  }
  m_colors.clear();
  m_colors.shrink_to_fit();
  // Leaves (state 2 or 3) gathered into slots 0 .. K - 1.
  auto isLeaf = [&](int i) { return m_clusters[i].state == 2 || m_clusters[i].state == 3; };
  const int total = static_cast<int>(m_clusters.size());
  int K = 0;
  for (int i = 0; i < total; ++i) K += isLeaf(i);
  for (int s = 0; s < K; ++s) {
    if (isLeaf(s)) continue;
    for (int j = total - 1; j > s; --j)
      if (isLeaf(j)) {
        m_clusters[s] = m_clusters[j];
        m_clusters[j] = Cluster();
        break;
      }
  }
  for (int s = 0; s < K; ++s) {
    Cluster& c = m_clusters[s];
    LuvToRgb(c.mean[0], c.mean[1], c.mean[2], c.rgb);
  }
  MapPixels(K);
  std::memcpy(pixels, m_work.data(), bytes);
  m_work.clear();
  m_work.shrink_to_fit();
  m_clusters.clear();
  return 1;
}

}  // namespace wyl
