// Coherence transport: a fast-marching order over the marked region, then a
// structure-tensor-guided weighted fill in that order, level by level.
#include "imaging/coherence_inpaint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace wyl {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// The largest double below 2^64: the weight of a contributor is dominated by
// its direction term, 1 keeps it positive when that term underflows.
constexpr double kBigWeight = 18446744073709549568.0;
constexpr double kCoherenceDelta = 1.0;
constexpr int kChannels = 3;

enum State : uint8_t { kFar = 0, kKnown = 1, kBand = 2, kOrdered = 3 };

std::vector<double> GaussTaps(double scale, int* half) {
  int d = static_cast<int>(2.0 * scale + 0.5);
  if (d < 2) d = 1;
  *half = d;
  std::vector<double> taps(2 * d + 1);
  for (int k = -d; k <= d; ++k) taps[k + d] = std::exp(-double(k) * k / (2.0 * scale * scale));
  return taps;
}

// One call's working record over a crop of N columns and M rows.
struct InpaintData {
  int M = 0, N = 0, P = 0;
  double epsilon = 0, kappa = 0, sigma = 0, rho = 0;
  int radius = 0;
  std::vector<double> img[kChannels], smooth[kChannels], u[kChannels];
  std::vector<double> known, smoothKnown;
  std::vector<double> T;
  std::vector<uint8_t> state;
  std::vector<int> heapPos;
  std::vector<int> heap;
  struct Entry {
    int row, col;
    double t;
  };
  std::vector<Entry> order;
  std::vector<double> sigmaTaps, rhoTaps;
  int dSigma = 0, dRho = 0;

  // --- heap: a binary min-heap on T whose items know their positions ---------
  void Swap(int i, int j) {
    std::swap(heap[i], heap[j]);
    heapPos[heap[i]] = i;
    heapPos[heap[j]] = j;
  }
  void SiftUp(int i) {
    while (i > 0) {
      const int parent = (i - 1) / 2;
      if (!(T[heap[parent]] > T[heap[i]])) break;
      Swap(i, parent);
      i = parent;
    }
  }
  void SiftDown(int i) {
    const int n = static_cast<int>(heap.size());
    for (;;) {
      const int l = 2 * i + 1, r = 2 * i + 2;
      if (l >= n) break;
      int c = l;
      if (r < n && T[heap[l]] > T[heap[r]]) c = r;  // ties go left
      if (!(T[heap[i]] > T[heap[c]])) break;
      Swap(i, c);
      i = c;
    }
  }
  void InsertOrUpdate(int p, double t) {
    if (state[p] != kBand) return;
    if (heapPos[p] < 0) {
      T[p] = t;
      heap.push_back(p);
      heapPos[p] = static_cast<int>(heap.size()) - 1;
      SiftUp(heapPos[p]);
    } else {
      const double old = T[p];
      T[p] = t;
      if (t < old)
        SiftUp(heapPos[p]);
      else
        SiftDown(heapPos[p]);
    }
  }
  int Pop() {
    const int p = heap[0];
    heapPos[p] = -1;
    heap[0] = heap.back();
    heap.pop_back();
    if (!heap.empty()) {
      heapPos[heap[0]] = 0;
      SiftDown(0);
    }
    return p;
  }

  // A neighbour's time for the arrival update: pixels known from the start
  // and pixels outside count as infinitely far.
  double TimeOf(int row, int col) const {
    if (row < 0 || row >= M || col < 0 || col >= N) return kInf;
    const int q = row * N + col;
    return known[q] == 1.0 ? kInf : T[q];
  }
  double ArrivalTime(int p) const {
    const int row = p / N, col = p % N;
    const double a = std::min(TimeOf(row - 1, col), TimeOf(row + 1, col));
    const double b = std::min(TimeOf(row, col - 1), TimeOf(row, col + 1));
    if (a == kInf && b == kInf) return kInf;
    if (std::fabs(a - b) >= 1.0) return std::min(a, b) + 1.0;
    return (a + b + std::sqrt(2.0 - (a - b) * (a - b))) / 2.0;
  }

  void RefreshU(int q) {
    const double k = smoothKnown[q];
    for (int c = 0; c < kChannels; ++c) u[c][q] = k != 0.0 ? smooth[c][q] / k : 0.0;
  }

  void Release(int p) {
    state[p] = kKnown;
    known[p] = 1.0;
    const int row = p / N, col = p % N;
    if (!sigmaTaps.empty()) {
      for (int dy = -dSigma; dy <= dSigma; ++dy) {
        const int y = row + dy;
        if (y < 0 || y >= M) continue;
        for (int dx = -dSigma; dx <= dSigma; ++dx) {
          const int x = col + dx;
          if (x < 0 || x >= N) continue;
          const int q = y * N + x;
          const double g = sigmaTaps[dy + dSigma] * sigmaTaps[dx + dSigma];
          for (int c = 0; c < kChannels; ++c) smooth[c][q] += g * img[c][p];
          smoothKnown[q] += g;
          RefreshU(q);
        }
      }
    } else {
      for (int c = 0; c < kChannels; ++c) smooth[c][p] = img[c][p];
      smoothKnown[p] = 1.0;
      RefreshU(p);
    }
  }

  // The structure tensor at p over the pixels that arrived before it, as
  // 100 times the channel mean of (dr^2, dr dc, dc^2).
  void Tensor(int p, double& j11, double& j12, double& j22) const {
    const int row = p / N, col = p % N;
    const double tp = T[p];
    double s11[kChannels] = {}, s12[kChannels] = {}, s22[kChannels] = {}, sh = 0.0;
    for (int dy = -dRho; dy <= dRho; ++dy) {
      const int y = row + dy;
      if (y < 0 || y >= M) continue;
      const double hy = rhoTaps[dy + dRho];
      for (int dx = -dRho; dx <= dRho; ++dx) {
        const int x = col + dx;
        if (x < 0 || x >= N) continue;
        const int q = y * N + x;
        if (!(T[q] < tp)) continue;
        const double h = hy * rhoTaps[dx + dRho];
        const bool up = y > 0 && smoothKnown[q - N] != 0.0, down = y < M - 1 && smoothKnown[q + N] != 0.0;
        const bool left = x > 0 && smoothKnown[q - 1] != 0.0, right = x < N - 1 && smoothKnown[q + 1] != 0.0;
        for (int c = 0; c < kChannels; ++c) {
          const double* uc = u[c].data();
          const double uq = uc[q];
          const double dr = ((down ? uc[q + N] : uq) - (up ? uc[q - N] : uq)) / 2.0;
          const double dc = ((right ? uc[q + 1] : uq) - (left ? uc[q - 1] : uq)) / 2.0;
          s11[c] += h * dr * dr;
          s12[c] += h * dr * dc;
          s22[c] += h * dc * dc;
        }
        sh += h;
      }
    }
    j11 = j12 = j22 = 0.0;
    if (sh == 0.0) return;
    const double wc = 100.0 / kChannels;
    for (int c = 0; c < kChannels; ++c) {
      j11 += wc * (s11[c] / sh);
      j12 += wc * (s12[c] / sh);
      j22 += wc * (s22[c] / sh);
    }
  }

  void Fill(int p) {
    double j11, j12, j22;
    Tensor(p, j11, j12, j22);
    double g11 = 0.0, g12 = 0.0, g22 = 0.0;
    const double s = (j11 - j22) * (j11 - j22) + 4.0 * j12 * j12;
    if (s != 0.0) {
      const double c = std::sqrt(s), e = std::exp(-kCoherenceDelta / s);
      g11 = e * (c + j11 - j22) / (2.0 * c);
      g22 = e * (c - j11 + j22) / (2.0 * c);
      g12 = e * j12 / c;
    }
    const double k2 = -0.5 * (kappa / epsilon) * (kappa / epsilon);
    const int row = p / N, col = p % N;
    const double tp = T[p];
    double sum[kChannels] = {}, total = 0.0;
    const int y0 = std::max(0, row - radius), y1 = std::min(M - 1, row + radius);
    const int x0 = std::max(0, col - radius), x1 = std::min(N - 1, col + radius);
    for (int y = y0; y <= y1; ++y) {
      const double dy = y - row;
      for (int x = x0; x <= x1; ++x) {
        const int q = y * N + x;
        if (state[q] != kKnown || T[q] == tp) continue;
        const double dx = x - col;
        const double d = std::sqrt(dy * dy + dx * dx);
        if (d > radius) continue;
        const double Q = g11 * dy * dy + 2.0 * g12 * dy * dx + g22 * dx * dx;
        const double w = 1.0 + kBigWeight * std::exp(k2 * Q) / d;
        for (int c = 0; c < kChannels; ++c) sum[c] += w * img[c][q];
        total += w;
      }
    }
    for (int c = 0; c < kChannels; ++c) img[c][p] = total != 0.0 ? sum[c] / total : 0.0;
    known[p] = 1.0;
  }

  void Run() {
    // Initial states and the seeded band, in scan order.
    for (int p = 0; p < P; ++p) {
      if (known[p] == 1.0) {
        state[p] = kKnown;
        T[p] = -1.0;
        continue;
      }
      const int row = p / N, col = p % N;
      const bool band = (row > 0 && known[p - N] == 1.0) || (row < M - 1 && known[p + N] == 1.0) ||
                        (col > 0 && known[p - 1] == 1.0) || (col < N - 1 && known[p + 1] == 1.0);
      state[p] = band ? kBand : kFar;
      T[p] = band ? 0.0 : kInf;
    }
    for (int p = 0; p < P; ++p) {
      if (state[p] != kBand) continue;
      InsertOrUpdate(p, 0.0);
      state[p] = kOrdered;  // seeds are never updated again
    }
    // The march: every pixel enters the heap at most once as band, so it
    // ends after at most P pops.
    size_t k = 0;
    while (!heap.empty()) {
      const int p = Pop();
      if (k < order.size()) order[k++] = {p / N, p % N, T[p]};
      state[p] = kOrdered;
      const int row = p / N, col = p % N;
      const int nb[4][2] = {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
      for (const auto& n : nb) {
        if (n[0] < 0 || n[0] >= M || n[1] < 0 || n[1] >= N) continue;
        const int q = n[0] * N + n[1];
        if (state[q] == kFar) state[q] = kBand;
        if (state[q] == kBand) InsertOrUpdate(q, ArrivalTime(q));
      }
    }
    // Filling in levels: pixels of one arrival time never see each other.
    if (order.empty()) return;
    double level = order[0].t;
    size_t levelStart = 0;
    for (size_t e = 0; e < order.size(); ++e) {
      if (order[e].t > level) {
        for (size_t r = levelStart; r < e; ++r) Release(order[r].row * N + order[r].col);
        level = order[e].t;
        levelStart = e;
      }
      Fill(order[e].row * N + order[e].col);
    }
  }
};

}  // namespace

void CoherenceInpaint(int& status, uint8_t* image, int width, int height, const uint8_t* mask, double epsilon,
                      double kappa, double sigma, double rho) {
  if (!(epsilon >= 1.0) || !(kappa >= 0.0) || !(sigma >= 0.0) || !(rho > 0.0)) {
    status = kCoherenceInpaintBadParameter;
    return;
  }
  if (!image || !mask || width <= 0 || height <= 0) return;
  // The marked pixels' box.
  int bx0 = width, by0 = height, bx1 = -1, by1 = -1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* m = mask + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x)
      if (m[x]) {
        bx0 = std::min(bx0, x);
        bx1 = std::max(bx1, x);
        by0 = std::min(by0, y);
        by1 = std::max(by1, y);
      }
  }
  if (bx1 < 0) return;  // nothing marked: the picture stays as it is
  try {
    InpaintData D;
    D.epsilon = epsilon;
    D.kappa = kappa;
    D.sigma = sigma;
    D.rho = rho;
    D.radius = static_cast<int>(epsilon + 0.5);
    D.rhoTaps = GaussTaps(rho, &D.dRho);
    if (sigma > 0.0) D.sigmaTaps = GaussTaps(sigma, &D.dSigma);
    // Everything a marked pixel reads lies within the fill radius or the
    // tensor window (plus one for the derivative and the smoothing's reach).
    const int64_t margin = int64_t(std::max<int64_t>(D.radius, D.dRho + 1 + D.dSigma)) + 2;
    const int cx0 = static_cast<int>(std::max<int64_t>(0, bx0 - margin));
    const int cy0 = static_cast<int>(std::max<int64_t>(0, by0 - margin));
    const int cx1 = static_cast<int>(std::min<int64_t>(width - 1, bx1 + margin));
    const int cy1 = static_cast<int>(std::min<int64_t>(height - 1, by1 + margin));
    D.N = cx1 - cx0 + 1;
    D.M = cy1 - cy0 + 1;
    const int64_t P = int64_t(D.N) * D.M;
    if (P > std::numeric_limits<int>::max() / 2) throw std::bad_alloc();
    D.P = static_cast<int>(P);
    for (int c = 0; c < kChannels; ++c) {
      D.img[c].assign(P, 0.0);
      D.smooth[c].assign(P, 0.0);
      D.u[c].assign(P, 0.0);
    }
    D.known.assign(P, 0.0);
    D.smoothKnown.assign(P, 0.0);
    D.T.assign(P, kInf);
    D.state.assign(P, kFar);
    D.heapPos.assign(P, -1);
    D.heap.reserve(P);
    // Load.
    for (int y = 0; y < D.M; ++y) {
      const uint8_t* m = mask + static_cast<size_t>(y + cy0) * width + cx0;
      const uint8_t* px = image + (static_cast<size_t>(y + cy0) * width + cx0) * 3;
      for (int x = 0; x < D.N; ++x, px += 3) {
        const int p = y * D.N + x;
        if (m[x]) {
          D.order.push_back({y, x, -1.0});
        } else {
          D.known[p] = 1.0;
          D.smoothKnown[p] = 1.0;
          for (int c = 0; c < kChannels; ++c) D.img[c][p] = D.smooth[c][p] = px[c];
        }
      }
    }
    // Pre-smoothing of (known x value) and of the known flags, separably,
    // pixels outside counting as 0.
    if (!D.sigmaTaps.empty()) {
      std::vector<double> tmp(P);
      auto convolve = [&](std::vector<double>& plane, const std::vector<double>& src) {
        const int d = D.dSigma;
        for (int y = 0; y < D.M; ++y)
          for (int x = 0; x < D.N; ++x) {
            double s = 0.0;
            for (int k = -d; k <= d; ++k) {
              const int xx = x + k;
              if (xx >= 0 && xx < D.N) s += D.sigmaTaps[k + d] * src[y * D.N + xx];
            }
            tmp[y * D.N + x] = s;
          }
        for (int y = 0; y < D.M; ++y)
          for (int x = 0; x < D.N; ++x) {
            double s = 0.0;
            for (int k = -d; k <= d; ++k) {
              const int yy = y + k;
              if (yy >= 0 && yy < D.M) s += D.sigmaTaps[k + d] * tmp[yy * D.N + x];
            }
            plane[y * D.N + x] = s;
          }
      };
      for (int c = 0; c < kChannels; ++c) convolve(D.smooth[c], D.img[c]);
      convolve(D.smoothKnown, D.known);
    }
    for (int p = 0; p < D.P; ++p) D.RefreshU(p);
    D.Run();
    // Store: toward zero, low 8 bits (known pixels reproduce their bytes).
    for (int y = 0; y < D.M; ++y) {
      uint8_t* px = image + (static_cast<size_t>(y + cy0) * width + cx0) * 3;
      for (int x = 0; x < D.N; ++x, px += 3) {
        const int p = y * D.N + x;
        for (int c = 0; c < kChannels; ++c) px[c] = static_cast<uint8_t>(static_cast<int64_t>(D.img[c][p]) & 0xFF);
      }
    }
  } catch (const std::bad_alloc&) {
    status = kCoherenceInpaintNoMemory;
  }
}

}  // namespace wyl
