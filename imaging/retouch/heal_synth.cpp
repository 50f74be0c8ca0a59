// Patch-matching texture synthesis: neighbour-derived candidates and random
// corpus probes, at most six sweeps.
#include "imaging/heal_synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace wyl {

namespace {

struct Pt {
  int x, y;
  bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};
constexpr Pt kNoPoint{-1, -1};
constexpr unsigned kMaxPatch = 64;

// The classic C runtime generator, kept per run so that nothing else drawing
// random numbers on this thread changes a heal.
class RuntimeRand {
 public:
  explicit RuntimeRand(uint32_t seed) : m_state(seed) {}
  int Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }
  // An index in 0..n-1 as rand() / (RAND_MAX / n + 1); 0 for n = 0.
  size_t Index(size_t n) {
    if (n == 0) return 0;
    const size_t r = static_cast<size_t>(Next());
    return r / (32767 / n + 1);
  }

 private:
  uint32_t m_state;
};

struct Neighbour {
  const uint8_t* pixel;  // colour bytes
  Pt offset;
  Pt source;
};

class Run {
 public:
  Run(const HealSynthParams& params, const SynthPixelFormat& format, SynthBuffer& target, const SynthBuffer& corpus,
      const HealProgress& progress, void* user, const int* cancel)
      : P(params), F(format), T(target), C(corpus), progress(progress), user(user), cancel(cancel), rng(0) {}

  int Go() {
    if (P.patchSize > kMaxPatch) return CHealSynth::kPatchTooLarge;
    const int W = T.width, H = T.height, CW = C.width, CH = C.height;
    if (W <= 0 || H <= 0) return CHealSynth::kNoTarget;
    hasValue.assign(static_cast<size_t>(W) * H, 0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const uint8_t flag = T.At(x, y)[0];
        if (flag == 0)
          hasValue[static_cast<size_t>(y) * W + x] = P.matchContext ? 1 : 0;
        else
          points.push_back({x, y});
      }
    if (points.empty()) return CHealSynth::kNoTarget;
    sourceOf.assign(static_cast<size_t>(W) * H, kNoPoint);
    for (int y = 0; y < CH; ++y)
      for (int x = 0; x < CW; ++x)
        if (C.At(x, y)[0] == 255) corpusPoints.push_back({x, y});
    if (corpusPoints.empty()) return CHealSynth::kNoCorpus;
    // Offsets by length, (0, 0) first; equal lengths in row-major order.
    const int ox = std::min(W, CW), oy = std::min(H, CH);
    offsets.reserve(static_cast<size_t>(2 * ox - 1) * (2 * oy - 1));
    for (int dy = -(oy - 1); dy <= oy - 1; ++dy)
      for (int dx = -(ox - 1); dx <= ox - 1; ++dx) offsets.push_back({dx, dy});
    std::sort(offsets.begin(), offsets.end(), [](const Pt& a, const Pt& b) {
      const int64_t la = int64_t(a.x) * a.x + int64_t(a.y) * a.y, lb = int64_t(b.x) * b.x + int64_t(b.y) * b.y;
      if (la != lb) return la < lb;
      if (a.y != b.y) return a.y < b.y;
      return a.x < b.x;
    });
    // Colour differences on a logarithmic scale: small ones cost little.
    const double s = static_cast<float>(P.sensitivity);
    const double norm = std::log(1.0 + (1.0 / s) * (1.0 / s));
    for (int d = -256; d < 256; ++d) {
      const double q = d / (256.0 * s);
      diffTable[d + 256] = static_cast<uint16_t>(static_cast<int>(65535.0 * std::log(1.0 + q * q) / norm));
      // The extra map channels count with their weight.
      const double m = std::clamp(P.mapWeight, 0.0, 1.0) * diffTable[d + 256];
      mapTable[d + 256] = static_cast<uint16_t>(m);
    }
    rng = RuntimeRand(CHealSynth::kSeed);
    const size_t n = points.size();
    if (P.matchContext)
      for (size_t i = 0; i < n; ++i) std::swap(points[i], points[rng.Index(n)]);
    recentProber.assign(static_cast<size_t>(CW) * CH, -1);
    size_t schedule[6];
    schedule[0] = schedule[1] = n;
    for (int k = 2; k < 6; ++k) schedule[k] = (3 * schedule[k - 1]) >> 2;
    total = 0;
    for (size_t v : schedule) total += v;
    for (int k = 0; k < 6; ++k) {
      const size_t changed = Sweep(schedule[k]);
      if (static_cast<float>(changed) / static_cast<float>(n) < 0.1f) break;
    }
    return CHealSynth::kDone;
  }

 private:
  bool InCorpus(Pt c) const { return c.x >= 0 && c.y >= 0 && c.x < C.width && c.y < C.height; }
  // With tiling a position beyond an edge continues at the opposite edge.
  Pt Tiled(Pt q, int w, int h) const {
    if (P.tileHorizontally && w > 0) q.x = ((q.x % w) + w) % w;
    if (P.tileVertically && h > 0) q.y = ((q.y % h) + h) % h;
    return q;
  }

  // Returns true on a perfect match, which ends the search for this point.
  bool Evaluate(Pt c) {
    uint32_t diff = 0;
    const int fc = F.firstColorByte;
    const int nc = F.colorChannels, nm = F.mapChannels;
    for (int e = 0; e < count; ++e) {
      const Pt q = Tiled({c.x + nb[e].offset.x, c.y + nb[e].offset.y}, C.width, C.height);
      if (!InCorpus(q) || C.At(q.x, q.y)[0] != 255) {
        diff += 3u * 65535u;
      } else {
        // The pixel itself has no colour yet, but its map values guide it.
        const uint8_t* cp = C.At(q.x, q.y) + fc;
        if (e != 0)
          for (int ch = 0; ch < nc; ++ch) diff += diffTable[int(nb[e].pixel[ch]) - int(cp[ch]) + 256];
        for (int ch = nc; ch < nc + nm; ++ch) diff += mapTable[int(nb[e].pixel[ch]) - int(cp[ch]) + 256];
      }
      if (diff >= best) return false;
    }
    best = diff;
    bestPoint = c;
    return diff == 0;
  }

  size_t Sweep(size_t end) {
    const int W = T.width, H = T.height, fc = F.firstColorByte;
    const unsigned patch = std::max(1u, P.patchSize);
    size_t changed = 0;
    for (size_t i = 0; i < end; ++i) {
      if (i % 4096 == 0) {
        done += 4095;
        unsigned percent = static_cast<unsigned>(static_cast<float>(done) / static_cast<float>(total) * 100.0f);
        percent = std::min(percent, 100u);
        if (percent > lastPercent) {
          lastPercent = percent;
          if (progress) progress(static_cast<int>(percent), user);
        }
        if (cancel && *cancel) return changed;
      }
      const Pt p = points[i];
      Pt& src = sourceOf[static_cast<size_t>(p.y) * W + p.x];
      count = 0;
      nb[count++] = {T.At(p.x, p.y) + fc, {0, 0}, src};
      for (size_t k = 1; k < offsets.size() && count < static_cast<int>(patch); ++k) {
        const Pt q = Tiled({p.x + offsets[k].x, p.y + offsets[k].y}, W, H);
        if (q.x < 0 || q.y < 0 || q.x >= W || q.y >= H) continue;
        const size_t qi = static_cast<size_t>(q.y) * W + q.x;
        if (!hasValue[qi]) continue;
        nb[count++] = {T.At(q.x, q.y) + fc, offsets[k], sourceOf[qi]};
      }
      best = 0xFFFFFFFFu;
      bestPoint = kNoPoint;
      bool perfect = false;
      const int id = static_cast<int>(i);
      for (int e = 0; e < count && !perfect; ++e) {
        if (nb[e].source == kNoPoint) continue;
        const Pt c = Tiled({nb[e].source.x - nb[e].offset.x, nb[e].source.y - nb[e].offset.y}, C.width, C.height);
        if (!InCorpus(c) || C.At(c.x, c.y)[0] != 255) continue;
        int& recent = recentProber[static_cast<size_t>(c.y) * C.width + c.x];
        if (recent == id) continue;
        perfect = Evaluate(c);
        if (!perfect) recent = id;
      }
      for (unsigned k = 0; k < P.probeCount && !perfect; ++k)
        perfect = Evaluate(corpusPoints[rng.Index(corpusPoints.size())]);
      if (!(bestPoint == kNoPoint) && !(src == bestPoint)) {
        std::memcpy(T.At(p.x, p.y) + fc, C.At(bestPoint.x, bestPoint.y) + fc, static_cast<size_t>(F.colorChannels));
        src = bestPoint;
        ++changed;
      }
      hasValue[static_cast<size_t>(p.y) * W + p.x] = 1;
    }
    return changed;
  }

  const HealSynthParams& P;
  const SynthPixelFormat& F;
  SynthBuffer& T;
  const SynthBuffer& C;
  const HealProgress& progress;
  void* user;
  const int* cancel;
  RuntimeRand rng;
  std::vector<uint8_t> hasValue;
  std::vector<Pt> sourceOf, points, corpusPoints, offsets;
  std::vector<int> recentProber;
  uint16_t diffTable[512] = {};
  uint16_t mapTable[512] = {};
  Neighbour nb[kMaxPatch] = {};
  int count = 0;
  uint32_t best = 0;
  Pt bestPoint = kNoPoint;
  size_t total = 0, done = 0;
  unsigned lastPercent = 0;
};

}  // namespace

int CHealSynth::Synthesize(const HealSynthParams& params, const SynthPixelFormat& format, SynthBuffer& target,
                           const SynthBuffer& corpus, const HealProgress& progress, void* user, const int* cancel) {
  if (params.patchSize > kMaxPatch) return kPatchTooLarge;
  if (format.colorChannels < 1 || format.mapChannels < 0 ||
      format.bytesPerPixel < format.firstColorByte + format.colorChannels + format.mapChannels ||
      format.firstColorByte < 1 ||
      target.bytesPerPixel != format.bytesPerPixel || corpus.bytesPerPixel != format.bytesPerPixel ||
      target.data.size() < static_cast<size_t>(std::max(0, target.width)) * std::max(0, target.height) *
                                format.bytesPerPixel ||
      corpus.data.size() < static_cast<size_t>(std::max(0, corpus.width)) * std::max(0, corpus.height) *
                               format.bytesPerPixel)
    return kNoTarget;
  try {
    Run run(params, format, target, corpus, progress, user, cancel);
    return run.Go();
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

// --- mask growth -------------------------------------------------------------------

void GrowMask(uint8_t* buf, int width, int height, int radius) {
  if (!buf || radius <= 0 || width <= 0 || height <= 0) return;
  const int r = radius;
  // Half heights of the disc per column offset.
  std::vector<int> h(2 * r + 1);
  for (int dx = -r; dx <= r; ++dx) {
    const int a = std::abs(dx);
    h[dx + r] = a == 0 ? r : static_cast<int>(std::floor(std::sqrt(double(r) * r - (a - 0.5) * (a - 0.5)) + 0.5));
  }
  const size_t W = static_cast<size_t>(width);
  auto row = [&](int y, int x) -> uint8_t { return (y < 0 || y >= height) ? 0 : buf[y * W + x]; };
  // colMax[x * (r + 1) + k]: the maximum of rows y - k .. y + k of column x.
  std::vector<uint8_t> colMax(W * (r + 1)), out(W);
  for (int x = 0; x < width; ++x) {
    uint8_t m = row(0, x);
    colMax[x * (r + 1)] = m;
    for (int k = 1; k <= r; ++k) {
      m = std::max(m, row(k, x));  // rows above the first count as 0
      colMax[x * (r + 1) + k] = m;
    }
  }
  for (int y = 0; y < height; ++y) {
    if (y > 0) {
      // Input rows below y are never read again, so row y - 1 may already
      // hold its output.
      for (int x = 0; x < width; ++x) {
        uint8_t* c = &colMax[x * (r + 1)];
        for (int k = r; k >= 1; --k) c[k] = std::max({c[k - 1], row(y + k - 1, x), row(y + k, x)});
        c[0] = row(y, x);
      }
    }
    for (int x = 0; x < width; ++x) {
      uint8_t m = 0;
      for (int dx = -r; dx <= r && m != 255; ++dx) {
        const int xx = std::clamp(x + dx, 0, width - 1);
        m = std::max(m, colMax[xx * (r + 1) + h[dx + r]]);
      }
      out[x] = m;
    }
    std::memcpy(buf + y * W, out.data(), W);
  }
}

}  // namespace wyl
