// The colour quantiser: colour table, L*u*v* conversion, the dynamic-
// programming cut along the principal axis, greedy splits with two-means
// refinement, and the pruned nearest-palette mapping with its cache.
#include "imaging/my_quantize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace wyl {

namespace {

inline uint32_t HashRgb(int r, int g, int b) {
  return static_cast<uint32_t>((33023u * r + 30013u * g + 27011u * b) % CMyQuantize::kHashBuckets);
}

inline double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

struct HashTable {
  // Chained buckets; a new entry goes to the head of its chain.
  std::vector<int> head = std::vector<int>(CMyQuantize::kHashBuckets, -1);
  struct Entry {
    uint32_t rgb;
    int value;
    int next;
  };
  std::vector<Entry> entries;
  int* Find(uint32_t rgb, uint32_t bucket) {
    for (int e = head[bucket]; e >= 0; e = entries[e].next)
      if (entries[e].rgb == rgb) return &entries[e].value;
    return nullptr;
  }
  void Add(uint32_t rgb, uint32_t bucket, int value) {
    entries.push_back({rgb, value, head[bucket]});
    head[bucket] = static_cast<int>(entries.size()) - 1;
  }
};

// A weighted move of colour x between two means (incremental update).
void MoveWeight(double meanFrom[3], int& wFrom, double meanTo[3], int& wTo, const double x[3], int w) {
  for (int i = 0; i < 3; ++i) {
    if (wFrom - w > 0) meanFrom[i] = (wFrom * meanFrom[i] - w * x[i]) / (wFrom - w);
    meanTo[i] = (wTo * meanTo[i] + w * x[i]) / (wTo + w);
  }
  wFrom -= w;
  wTo += w;
}

// Largest |eigenvalue| index and the ratio to the second largest.
double EigenRatio(const double d[3], int& largest) {
  largest = 0;
  if (std::fabs(d[1]) > std::fabs(d[0])) largest = 1;
  if (std::fabs(d[2]) > std::fabs(d[largest])) largest = 2;
  int second = (largest + 1) % 3;
  if (std::fabs(d[(largest + 2) % 3]) > std::fabs(d[second])) second = (largest + 2) % 3;
  return d[second] == 0 ? 1e20 : std::fabs(d[largest]) / std::fabs(d[second]);
}

}  // namespace

CMyQuantize::CMyQuantize() = default;

bool CMyQuantize::InvertMatrix3(const double m[3][3], double out[3][3]) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (std::fabs(det) < 0.001) std::fprintf(stderr, "Near singular matrix.\n");
  if (det == 0) return false;
  out[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  out[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  out[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return true;
}

void CMyQuantize::SetupColorSpace() {
  const double xy[3][2] = {{0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}};
  double P[3][3];
  for (int c = 0; c < 3; ++c) {
    P[0][c] = xy[c][0];
    P[1][c] = xy[c][1];
    P[2][c] = 1 - xy[c][0] - xy[c][1];
  }
  const double Xw = 0.31 / 0.316 * 100, Yw = 100, Zw = (1 - 0.31 - 0.316) / 0.316 * 100;
  double Pi[3][3];
  InvertMatrix3(P, Pi);
  double S[3];
  for (int i = 0; i < 3; ++i) S[i] = Pi[i][0] * Xw + Pi[i][1] * Yw + Pi[i][2] * Zw;
  double M[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      M[i][j] = P[i][j] * S[j];
      m_rgb2xyz[i][j] = M[i][j] / 255.0;
    }
  double Mi[3][3];
  InvertMatrix3(M, Mi);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m_xyz2rgb[i][j] = Mi[i][j] * 255.0;
  const double d = Xw + 15 * Yw + 3 * Zw;
  m_un = 4 * Xw / d;
  m_vn = 9 * Yw / d;
  m_Yn = 100;
}

void CMyQuantize::RgbToLuv(int r, int g, int b, double& L, double& u, double& v) const {
  const double X = m_rgb2xyz[0][0] * r + m_rgb2xyz[0][1] * g + m_rgb2xyz[0][2] * b;
  const double Y = m_rgb2xyz[1][0] * r + m_rgb2xyz[1][1] * g + m_rgb2xyz[1][2] * b;
  const double Z = m_rgb2xyz[2][0] * r + m_rgb2xyz[2][1] * g + m_rgb2xyz[2][2] * b;
  const double d = X + 15 * Y + 3 * Z;
  const double up = d > 0 ? 4 * X / d : 0, vp = d > 0 ? 9 * Y / d : 0;
  const double t = Y / m_Yn;
  L = t > 0.008856 ? 116 * std::pow(t, 0.33333333) - 16 : 903 * t;
  u = 13 * L * (up - m_un);
  v = 13 * L * (vp - m_vn);
}

void CMyQuantize::LuvToRgb(double L, double u, double v, int& r, int& g, int& b) const {
  if (L == 0) {
    r = g = b = 0;
    return;
  }
  const double Y = L > 7.996968 ? m_Yn * std::pow((L + 16) / 116, 3) : m_Yn * L / 903;
  const double up = u / (13 * L) + m_un, vp = v / (13 * L) + m_vn;
  const double X = up * 9 * Y / (4 * vp);
  const double Z = (9 * Y / vp - 15 * Y - X) / 3;
  r = static_cast<int>(m_xyz2rgb[0][0] * X + m_xyz2rgb[0][1] * Y + m_xyz2rgb[0][2] * Z);
  g = static_cast<int>(m_xyz2rgb[1][0] * X + m_xyz2rgb[1][1] * Y + m_xyz2rgb[1][2] * Z);
  b = static_cast<int>(m_xyz2rgb[2][0] * X + m_xyz2rgb[2][1] * Y + m_xyz2rgb[2][2] * Z);
}

void CMyQuantize::JacobiEigen3(double a[3][3], double d[3], double vec[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) vec[i][j] = i == j ? 1 : 0;
  static const int pairs[3][2] = {{0, 1}, {2, 0}, {1, 2}};
  for (int sweep = 0; sweep < 25; ++sweep) {
    if (std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]) == 0) break;
    for (const auto& pq : pairs) {
      const int p = pq[0], q = pq[1];
      const double apq = a[p][q];
      if (std::fabs(apq) == 0) continue;
      const double h = a[q][q] - a[p][p];
      double t;
      if (std::fabs(h) + 100 * std::fabs(apq) == std::fabs(h)) {
        t = apq / h;
      } else {
        const double theta = h / (2 * apq);
        t = 1 / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        if (theta < 0) t = -t;
      }
      const double c = 1 / std::sqrt(t * t + 1), s = t * c, tau = s / (1 + c);
      a[p][p] -= t * apq;
      a[q][q] += t * apq;
      a[p][q] = a[q][p] = 0;
      const int r = 3 - p - q;
      const double arp = a[r][p], arq = a[r][q];
      a[r][p] = a[p][r] = arp - s * (arq + arp * tau);
      a[r][q] = a[q][r] = arq + s * (arp - arq * tau);
      for (int k = 0; k < 3; ++k) {
        const double g = vec[k][p], hh = vec[k][q];
        vec[k][p] = g - s * (hh + g * tau);
        vec[k][q] = hh + s * (g - hh * tau);
      }
    }
  }
  for (int i = 0; i < 3; ++i) d[i] = a[i][i];
}

void CMyQuantize::BuildColorTable(const uint8_t* image) {
  HashTable table;
  const int64_t n = static_cast<int64_t>(m_width) * m_height;
  for (int64_t i = 0; i < n; ++i) {
    const uint8_t* p = image + i * 3;
    const uint32_t rgb = (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
    const uint32_t bucket = HashRgb(p[0], p[1], p[2]);
    if (int* c = table.Find(rgb, bucket))
      ++*c;
    else
      table.Add(rgb, bucket, 1);
  }
  m_colors.clear();
  m_colors.reserve(table.entries.size());
  for (int b = 0; b < kHashBuckets; ++b)
    for (int e = table.head[b]; e >= 0; e = table.entries[e].next) {
      QuantColor c;
      c.rgb = table.entries[e].rgb;
      c.count = table.entries[e].value;
      RgbToLuv(static_cast<int>(c.rgb >> 16), static_cast<int>((c.rgb >> 8) & 255), static_cast<int>(c.rgb & 255),
               c.L, c.u, c.v);
      m_colors.push_back(c);
    }
}

void CMyQuantize::ClusterMean(QuantCluster& c) const {
  double s[3] = {0, 0, 0};
  int w = 0;
  for (int i = c.first; i < c.first + c.n; ++i) {
    const QuantColor& q = m_colors[i];
    s[0] += q.count * q.L;
    s[1] += q.count * q.u;
    s[2] += q.count * q.v;
    w += q.count;
  }
  c.weight = w;
  for (int k = 0; k < 3; ++k) c.mean[k] = w > 0 ? s[k] / w : 0;
}

double CMyQuantize::PrincipalAxis(const QuantCluster& c, double axis[3]) const {
  double C[3][3] = {};
  double W = 0;
  for (int i = c.first; i < c.first + c.n; ++i) {
    const QuantColor& q = m_colors[i];
    const double x[3] = {q.L, q.u, q.v};
    for (int p = 0; p < 3; ++p)
      for (int r = 0; r < 3; ++r) C[p][r] += q.count * x[p] * x[r];
    W += q.count;
  }
  for (int p = 0; p < 3; ++p)
    for (int r = 0; r < 3; ++r) C[p][r] = (W > 0 ? C[p][r] / W : 0) - c.mean[p] * c.mean[r];
  double d[3], vec[3][3];
  JacobiEigen3(C, d, vec);
  int largest;
  const double ratio = EigenRatio(d, largest);
  for (int k = 0; k < 3; ++k) axis[k] = vec[k][largest];
  return ratio;
}

void CMyQuantize::SortByProjection(int first, int n, const double axis[3]) {
  for (int i = first; i < first + n; ++i) {
    const double x[3] = {m_colors[i].L, m_colors[i].u, m_colors[i].v};
    m_colors[i].projection = Dot(x, axis);
  }
  std::stable_sort(m_colors.begin() + first, m_colors.begin() + first + n,
                   [](const QuantColor& a, const QuantColor& b) { return a.projection < b.projection; });
}

void CMyQuantize::ComputeError(QuantCluster& c) const {
  double e = 0;
  for (int i = c.first; i < c.first + c.n; ++i) {
    const QuantColor& q = m_colors[i];
    const double dl = q.L - c.mean[0], du = q.u - c.mean[1], dv = q.v - c.mean[2];
    e += q.count * (dl * dl + du * du + dv * dv);
  }
  c.error = static_cast<double>(c.weight) * e;
}

int CMyQuantize::FreeRecord() const {
  for (size_t i = 0; i < m_clusters.size(); ++i)
    if (m_clusters[i].state == 0) return static_cast<int>(i);
  return -1;
}

void CMyQuantize::SplitCluster(int ci) {
  if (m_clusters[ci].n <= 1) {
    m_clusters[ci].state = 3;
    return;
  }
  const int a = FreeRecord();
  if (a < 0) return;
  m_clusters[a].state = 1;
  const int b = FreeRecord();
  if (b < 0) {
    m_clusters[a].state = 0;
    return;
  }
  m_clusters[b].state = 1;
  QuantCluster& c = m_clusters[ci];
  c.childA = a;
  c.childB = b;
  double axis[3];
  PrincipalAxis(c, axis);
  SortByProjection(c.first, c.n, axis);
  // Optimal cut of the sorted colours: the first largest D(i).
  double S[3] = {0, 0, 0};
  for (int i = c.first; i < c.first + c.n; ++i) {
    S[0] += m_colors[i].count * m_colors[i].L;
    S[1] += m_colors[i].count * m_colors[i].u;
    S[2] += m_colors[i].count * m_colors[i].v;
  }
  const double W = c.weight;
  double S1[3] = {0, 0, 0}, W1 = 0, best = 0, bestS1[3] = {0, 0, 0}, bestW1 = 0;
  int bestI = 1;
  for (int i = 1; i < c.n; ++i) {
    const QuantColor& q = m_colors[c.first + i - 1];
    S1[0] += q.count * q.L;
    S1[1] += q.count * q.u;
    S1[2] += q.count * q.v;
    W1 += q.count;
    const double S2[3] = {S[0] - S1[0], S[1] - S1[1], S[2] - S1[2]};
    const double D = Dot(S1, S1) / W1 + (W - W1 > 0 ? Dot(S2, S2) / (W - W1) : 0);
    if (D > best) {
      best = D;
      bestI = i;
      std::copy(S1, S1 + 3, bestS1);
      bestW1 = W1;
    }
  }
  if (bestW1 == 0) {  // no cut improved on zero: cut after the first colour
    const QuantColor& q = m_colors[c.first];
    bestS1[0] = q.count * q.L;
    bestS1[1] = q.count * q.u;
    bestS1[2] = q.count * q.v;
    bestW1 = q.count;
  }
  QuantCluster& A = m_clusters[a];
  QuantCluster& B = m_clusters[b];
  A.first = c.first;
  A.n = bestI;
  A.weight = static_cast<int>(bestW1);
  B.first = c.first + bestI;
  B.n = c.n - bestI;
  B.weight = c.weight - A.weight;
  for (int k = 0; k < 3; ++k) {
    A.mean[k] = bestS1[k] / bestW1;
    B.mean[k] = B.weight > 0 ? (S[k] - bestS1[k]) / B.weight : 0;
  }
  // Two-means refinement across the plane between the two means.
  double normal[3] = {0, 0, 0}, offset = 0;
  int still = 0;
  const int total = c.n;
  for (int pass = 1; pass < kPassLimit; ++pass) {
    int64_t examined = 0;
    for (int i = c.first; i < c.first + c.n && examined < 16LL * total;) {
      ++examined;
      if (still == 0) {
        for (int k = 0; k < 3; ++k) normal[k] = B.mean[k] - A.mean[k];
        const double sum[3] = {A.mean[0] + B.mean[0], A.mean[1] + B.mean[1], A.mean[2] + B.mean[2]};
        offset = Dot(sum, normal) / 2;
      }
      QuantColor& q = m_colors[i];
      const double x[3] = {q.L, q.u, q.v};
      const double p = Dot(normal, x);
      bool moved = false;
      if (i < B.first) {
        if (p > offset && A.n >= 2) {
          MoveWeight(A.mean, A.weight, B.mean, B.weight, x, q.count);
          --A.n;
          ++B.n;
          --B.first;
          std::swap(m_colors[i], m_colors[B.first]);
          moved = true;
        }
      } else if (p < offset && B.n >= 2) {
        MoveWeight(B.mean, B.weight, A.mean, A.weight, x, q.count);
        std::swap(m_colors[i], m_colors[B.first]);
        ++B.first;
        --B.n;
        ++A.n;
        moved = true;
      }
      if (moved) {
        still = 0;
      } else {
        ++still;
        ++i;
      }
    }
    if (still >= total) break;
  }
  ComputeError(A);
  ComputeError(B);
  c.gain = c.error - A.error - B.error;
}

int CMyQuantize::PartitionAlongAxis() {
  QuantCluster& root = m_clusters[0];
  ClusterMean(root);
  double axis[3];
  const double ratio = PrincipalAxis(root, axis);
  if (!(ratio > kElongation)) return 1;
  const int nc = static_cast<int>(m_colors.size());
  SortByProjection(0, nc, axis);
  const double pmin = m_colors.front().projection, pmax = m_colors.back().projection;
  const double w = (pmax - pmin) / (kBins - 0.5);
  // Cumulative moments over bins 0..1024 (entry 0 empty).
  std::vector<double> N(kBins + 1, 0), S(3 * (kBins + 1), 0), Q(6 * (kBins + 1), 0);
  int idx = 0, nonEmpty = 0;
  for (int i = 1; i <= kBins; ++i) {
    double n = N[i - 1];
    double s[3] = {S[3 * (i - 1)], S[3 * (i - 1) + 1], S[3 * (i - 1) + 2]};
    double q[6];
    for (int k = 0; k < 6; ++k) q[k] = Q[6 * (i - 1) + k];
    const double limit = pmin - w / 4 + i * w;
    bool any = false;
    while (idx < nc && (m_colors[idx].projection <= limit || i == kBins)) {
      const QuantColor& c = m_colors[idx++];
      const double x[3] = {c.L, c.u, c.v};
      n += c.count;
      for (int k = 0; k < 3; ++k) s[k] += c.count * x[k];
      q[0] += c.count * x[0] * x[0];
      q[1] += c.count * x[0] * x[1];
      q[2] += c.count * x[0] * x[2];
      q[3] += c.count * x[1] * x[1];
      q[4] += c.count * x[1] * x[2];
      q[5] += c.count * x[2] * x[2];
      any = true;
    }
    nonEmpty += any;
    N[i] = n;
    for (int k = 0; k < 3; ++k) S[3 * i + k] = s[k];
    for (int k = 0; k < 6; ++k) Q[6 * i + k] = q[k];
  }
  auto sse = [&](int s0, int m) {
    const double dn = N[m] - N[s0];
    if (dn <= 0) return 0.0;
    const double sq = (Q[6 * m] - Q[6 * s0]) + (Q[6 * m + 3] - Q[6 * s0 + 3]) + (Q[6 * m + 5] - Q[6 * s0 + 5]);
    double d2 = 0;
    for (int k = 0; k < 3; ++k) {
      const double d = S[3 * m + k] - S[3 * s0 + k];
      d2 += d * d;
    }
    return sq - d2 / dn;
  };
  std::vector<double> E(kBins + 1, 0);
  for (int m = 1; m <= kBins; ++m) E[m] = sse(0, m);
  std::vector<std::vector<int>> back(static_cast<size_t>(m_K) + 1);
  std::vector<int> P;
  int k = 2;
  for (;; ++k) {
    if (k > nonEmpty) {  // fewer non-empty bins than clusters: stop at the previous level
      --k;
      break;
    }
    std::vector<int>& bp = back[k];
    bp.assign(kBins + 1, 0);
    for (int m = kBins; m >= k + 1; --m) {
      int s0 = m - 1;
      while (s0 >= 0 && N[s0] == N[m]) --s0;
      if (s0 < 0) {
        bp[m] = m - 1;
        continue;
      }
      double best = E[s0] + sse(s0, m);
      int bestS = s0;
      int prev = s0;
      for (;;) {
        int s1 = prev - 1;
        while (s1 >= 0 && N[s1] == N[prev]) --s1;
        if (s1 < k - 1 || s1 < 0) break;
        const double tail = sse(s1, m);
        if (tail > best) break;
        if (E[s1] + tail < best) {
          best = E[s1] + tail;
          bestS = s1;
        }
        prev = s1;
      }
      bp[m] = bestS;
      E[m] = best;
    }
    bp[k] = k - 1;
    P.assign(static_cast<size_t>(k) + 1, 0);
    P[k] = kBins;
    for (int i = k - 1; i >= 1; --i) P[i] = std::clamp(back[i + 1][P[i + 1]], 0, kBins);
    P[0] = 0;
    if (k >= m_K) break;
    bool goOn = false;
    for (int i = 0; i < k && !goOn; ++i) {
      const int a = P[i], b = P[i + 1];
      const double dn = N[b] - N[a];
      if (dn <= 0) continue;
      double ds[3];
      for (int t = 0; t < 3; ++t) ds[t] = S[3 * b + t] - S[3 * a + t];
      const int qi[3][3] = {{0, 1, 2}, {1, 3, 4}, {2, 4, 5}};
      double C[3][3];
      for (int p = 0; p < 3; ++p)
        for (int r = 0; r < 3; ++r)
          C[p][r] = (Q[6 * b + qi[p][r]] - Q[6 * a + qi[p][r]]) / dn - ds[p] * ds[r] / (dn * dn);
      double d[3], vec[3][3];
      JacobiEigen3(C, d, vec);
      int largest;
      const double rr = EigenRatio(d, largest);
      const double ev[3] = {vec[0][largest], vec[1][largest], vec[2][largest]};
      if (rr > kElongation && std::fabs(Dot(ev, axis)) > kAlignCos) goOn = true;
    }
    if (!goOn) break;
  }
  if (k < 2) return 1;
  // Fill records 0..k-1 from the sorted colours; empty ranges are dropped.
  int at = 0, j = 0;
  for (int i = 0; i < k; ++i) {
    const double limit = pmin - w / 4 + P[i + 1] * w;
    const int start = at;
    while (at < nc && (m_colors[at].projection <= limit || i == k - 1)) ++at;
    if (at == start) continue;
    QuantCluster& c = m_clusters[j++];
    c = QuantCluster();
    c.first = start;
    c.n = at - start;
    c.state = 2;
    ClusterMean(c);
  }
  k = j;
  if (k < 2) return std::max(k, 1);
  // Refinement across the k clusters through the planes between neighbours.
  std::vector<double> normal(3 * (k + 1), 0), offset(k + 1, 0);
  auto plane = [&](int m) {
    const QuantCluster& a = m_clusters[m - 1];
    const QuantCluster& b = m_clusters[m];
    for (int t = 0; t < 3; ++t) normal[3 * m + t] = b.mean[t] - a.mean[t];
    const double sum[3] = {a.mean[0] + b.mean[0], a.mean[1] + b.mean[1], a.mean[2] + b.mean[2]};
    offset[m] = Dot(sum, &normal[3 * m]) / 2;
  };
  for (int m = 1; m < k; ++m) plane(m);
  int still = 0;
  for (int pass = 1; pass < kPassLimit; ++pass) {
    int m = 0;
    int64_t examined = 0;
    for (int i = 0; i < nc && examined < 16LL * nc;) {
      ++examined;
      while (m < k - 1 && i >= m_clusters[m].first + m_clusters[m].n) ++m;
      while (m > 0 && i < m_clusters[m].first) --m;
      QuantCluster& c = m_clusters[m];
      QuantColor& q = m_colors[i];
      const double x[3] = {q.L, q.u, q.v};
      bool moved = false;
      if (c.n > 1) {
        if (m >= 1 && Dot(&normal[3 * m], x) < offset[m]) {
          QuantCluster& d = m_clusters[m - 1];
          MoveWeight(c.mean, c.weight, d.mean, d.weight, x, q.count);
          std::swap(m_colors[i], m_colors[c.first]);
          ++c.first;
          --c.n;
          ++d.n;
          moved = true;
        } else if (m + 1 < k && Dot(&normal[3 * (m + 1)], x) > offset[m + 1]) {
          QuantCluster& d = m_clusters[m + 1];
          MoveWeight(c.mean, c.weight, d.mean, d.weight, x, q.count);
          std::swap(m_colors[i], m_colors[c.first + c.n - 1]);
          --c.n;
          --d.first;
          ++d.n;
          moved = true;
        }
      }
      if (moved) {
        if (m >= 1) plane(m);
        if (m + 1 < k) plane(m + 1);
        still = 0;
      } else {
        ++still;
        ++i;
      }
    }
    if (still >= nc) break;
  }
  return k;
}

void CMyQuantize::MapPixels(uint8_t* image, int J) {
  std::vector<int> order(J);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return m_clusters[a].n > m_clusters[b].n; });
  std::vector<const QuantCluster*> pal(J);
  for (int i = 0; i < J; ++i) pal[i] = &m_clusters[order[i]];
  std::vector<double> D(static_cast<size_t>(J) * J, 0), R(J, 1e20);
  for (int i = 0; i < J; ++i)
    for (int j = 0; j < J; ++j) {
      if (i == j) continue;
      double d2 = 0;
      for (int t = 0; t < 3; ++t) {
        const double d = pal[i]->mean[t] - pal[j]->mean[t];
        d2 += d * d;
      }
      D[static_cast<size_t>(i) * J + j] = d2 / 4;
      R[i] = std::min(R[i], d2 / 4);
    }
  HashTable cache;
  const int64_t n = static_cast<int64_t>(m_width) * m_height;
  for (int64_t px = 0; px < n; ++px) {
    uint8_t* p = image + px * 3;
    const uint32_t rgb = (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
    const uint32_t bucket = HashRgb(p[0], p[1], p[2]);
    int best;
    if (int* hit = cache.Find(rgb, bucket)) {
      best = *hit;
    } else {
      double x[3];
      RgbToLuv(p[0], p[1], p[2], x[0], x[1], x[2]);
      best = 0;
      double bestd = 1e20;
      for (int i = 0; i < J; ++i) {
        if (D[static_cast<size_t>(i) * J + best] > bestd) continue;
        double d2 = 0;
        for (int t = 0; t < 3; ++t) {
          const double d = x[t] - pal[i]->mean[t];
          d2 += d * d;
        }
        if (d2 < bestd) {
          best = i;
          bestd = d2;
          if (d2 < R[i]) break;
        }
      }
      cache.Add(rgb, bucket, best);
    }
    std::copy(pal[best]->palette, pal[best]->palette + 3, p);
  }
}

int CMyQuantize::Quantize(uint8_t* image, int width, int height, int K) {
  if (!image || width <= 0 || height <= 0) return 0;
  m_width = width;
  m_height = height;
  m_K = std::max(K, 2);
  SetupColorSpace();
  BuildColorTable(image);
  const int nc = static_cast<int>(m_colors.size());
  if (nc <= m_K) {
    m_colors.clear();
    return 0;
  }
  const size_t bytes = static_cast<size_t>(width) * height * 3;
  std::vector<uint8_t> work(image, image + bytes);
  m_clusters.assign(static_cast<size_t>(4) * m_K, QuantCluster());
  m_clusters[0].first = 0;
  m_clusters[0].n = nc;
  m_clusters[0].state = 2;
  int j = PartitionAlongAxis();
  for (int c = 0; c < j; ++c) {
    ClusterMean(m_clusters[c]);
    m_clusters[c].state = 2;
    ComputeError(m_clusters[c]);
  }
  for (int c = 0; c < j; ++c) SplitCluster(c);
  while (j < m_K) {
    int pick = -1;
    double bestGain = 0;
    for (size_t c = 0; c < m_clusters.size(); ++c)
      if (m_clusters[c].state == 2 && m_clusters[c].childA >= 0 && m_clusters[c].gain > bestGain) {
        bestGain = m_clusters[c].gain;
        pick = static_cast<int>(c);
      }
    if (pick < 0) break;
    QuantCluster& c = m_clusters[pick];
    const int a = c.childA, b = c.childB;
    c.state = 0;
    c.childA = c.childB = -1;
    m_clusters[a].state = 2;
    m_clusters[b].state = 2;
    m_clusters[a].childA = m_clusters[a].childB = -1;
    m_clusters[b].childA = m_clusters[b].childB = -1;
    ++j;
    if (j == m_K) break;
    SplitCluster(a);
    SplitCluster(b);
  }
  // Compaction: the leaves into records 0..j-1, then their palette colours.
  auto isLeaf = [&](int i) { return m_clusters[i].state == 2 || m_clusters[i].state == 3; };
  int top = static_cast<int>(m_clusters.size()) - 1;
  for (int k = 0; k < j; ++k) {
    if (!isLeaf(k)) {
      while (top > k && !isLeaf(top)) --top;
      if (top <= k) break;
      m_clusters[k] = m_clusters[top];
      m_clusters[top].state = 0;
      --top;
    }
    int r, g, b;
    LuvToRgb(m_clusters[k].mean[0], m_clusters[k].mean[1], m_clusters[k].mean[2], r, g, b);
    m_clusters[k].palette[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
    m_clusters[k].palette[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
    m_clusters[k].palette[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
  }
  MapPixels(work.data(), j);
  std::copy(work.begin(), work.end(), image);
  m_colors.clear();
  m_clusters.clear();
  return 1;
}

}  // namespace wyl
