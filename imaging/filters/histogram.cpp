// Histogram bins, Zuiderveld's clip with one redistribution pass, mappings,
// and the tiled adaptive equalisation of a picture's luma.
#include "imaging/histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wyl {

void CHistogram::Create(int n, float min, float max) {
  m_nBins = n <= 0 ? 1 : n;
  m_pfBins.assign(static_cast<size_t>(m_nBins), 0.0f);
  m_fMin = min;
  m_fMax = max;
  m_nHighUsed = 0;
  m_nLowUsed = m_nBins;
}

void CHistogram::Fill(float value) { std::fill(m_pfBins.begin(), m_pfBins.end(), value); }

float CHistogram::Normalize(float x) const {
  const float range = m_fMax - m_fMin;
  if (range == 0.0f) return 0.0f;
  return (x - m_fMin) / range;
}

float CHistogram::NormalizeClamped(float x) const {
  return std::clamp(Normalize(x), 0.0f, 1.0f);
}

void CHistogram::AddValue(float v, float weight) {
  if (m_nBins <= 0 || !(m_fMin <= v && v <= m_fMax)) return;
  int bin = static_cast<int>(Normalize(v) * static_cast<float>(m_nBins - 1));
  if (bin >= m_nBins) bin = m_nBins - 1;
  if (bin < 0) bin = 0;
  m_pfBins[bin] += weight;
  m_nLowUsed = std::min(m_nLowUsed, bin);
  m_nHighUsed = std::max(m_nHighUsed, bin);
}

float CHistogram::GetTotal() const {
  float t = 0.0f;
  for (float v : m_pfBins) t += v;
  return t;
}

void CHistogram::BlendWithIdentity(float t) {
  const float w = (m_fMax - m_fMin) / static_cast<float>(m_nBins);
  for (int i = 0; i < m_nBins; ++i)
    m_pfBins[i] = (m_fMin + w * static_cast<float>(i)) * (1.0f - t) + t * m_pfBins[i];
}

void CHistogram::ClipAndRedistribute(float factor) {
  if (m_nBins <= 0) return;
  const float bins = static_cast<float>(m_nBins);
  const float total = GetTotal();
  const float lf = total * factor / bins;
  uint32_t limitU = lf >= 1.0f ? static_cast<uint32_t>(std::min(lf, 4294967040.0f)) : 1u;
  const float limit = static_cast<float>(limitU);
  float excess = 0.0f;
  for (float v : m_pfBins)
    if (v - limit > 0.0f) excess += v - limit;
  const float step = std::trunc(excess / bins);
  const float upper = std::trunc(limit - step);
  for (float& v : m_pfBins) {
    if (v > limit) {
      v = limit;
    } else if (v > upper) {
      excess -= v - upper;
      v = limit;
    } else {
      excess -= step;
      v += step;
    }
  }
  // One pass over start positions. Handing out only whole units keeps
  // fractional weights from driving the excess below zero.
  for (int s = 0; s < m_nBins && excess >= 1.0f; ++s) {
    const int stride = std::max(1, static_cast<int>(bins / excess));
    for (int i = s; i < m_nBins && excess >= 1.0f; i += stride) {
      if (m_pfBins[i] < limit) {
        m_pfBins[i] += 1.0f;
        excess -= 1.0f;
      }
    }
  }
}

float CHistogram::BuildCumulative(const CHistogram& source) {
  Create(source.m_nBins + 1, source.m_fMin, source.m_fMax);
  m_nHighUsed = source.m_nHighUsed;
  m_nLowUsed = source.m_nLowUsed;
  float run = 0.0f;
  m_pfBins[0] = 0.0f;
  for (int i = 0; i < source.m_nBins; ++i) {
    run += source.m_pfBins[i];
    m_pfBins[i + 1] = run;
  }
  return run;
}

float CHistogram::BuildMapping(const CHistogram& source, float a, float b) {
  const float T = BuildCumulative(source);
  if (m_nBins > 1 && T > 0.0f) {
    for (float& c : m_pfBins) c = (c - m_fMin) * (b - a) / T;
    m_fMin = a;
    m_fMax = b;
  } else {
    Fill(a);
  }
  return T;
}

float CHistogram::MapValue(float x) const {
  if (m_nBins < 2) return m_nBins == 1 ? m_pfBins[0] : 0.0f;
  const float p = NormalizeClamped(x) * static_cast<float>(m_nBins - 2);
  const int q = static_cast<int>(p);
  const int s = std::min(q, m_nBins - 2);
  return m_pfBins[s] + (m_pfBins[s + 1] - m_pfBins[s]) * (p - static_cast<float>(q));
}

void CHistogram::CopyFrom(const CHistogram& source) {
  Create(source.m_nBins, source.m_fMin, source.m_fMax);
  m_pfBins = source.m_pfBins;
  if (m_pfBins.empty()) m_pfBins.assign(static_cast<size_t>(m_nBins), 0.0f);
}

float CHistogram::GetBinWidth() const {
  return m_nBins > 0 ? (m_fMax - m_fMin) / static_cast<float>(m_nBins) : 0.0f;
}

namespace {
float QuantileWalk(const std::vector<float>& bins, float min, float max, float target) {
  const int n = static_cast<int>(bins.size());
  float count = 0.0f;
  for (int i = 0; i < n; ++i) {
    count = std::trunc(count + bins[i]);
    if (count >= target) return static_cast<float>(i) / n * (max - min) + min;
  }
  return 0.0f;
}
}  // namespace

float CHistogram::GetQuantile(float x) const {
  return QuantileWalk(m_pfBins, m_fMin, m_fMax, std::trunc(std::trunc(GetTotal()) * x));
}

float CHistogram::GetUpperQuantile(float x) const {
  return QuantileWalk(m_pfBins, m_fMin, m_fMax, std::trunc(std::trunc(GetTotal()) * (1.0f - x)));
}

float CHistogram::MapValueFull(float x) const {
  if (m_nBins < 2) return m_nBins == 1 ? m_pfBins[0] : 0.0f;
  const float p = NormalizeClamped(x) * static_cast<float>(m_nBins);
  const int s = std::min(static_cast<int>(p), m_nBins - 2);
  return m_pfBins[s] + (m_pfBins[s + 1] - m_pfBins[s]) * (p - static_cast<float>(s));
}

float CHistogram::MapValueBlend(float x, float b) const {
  return MapValue(x) * b + (1.0f - b) * x;
}

void CHistogram::RampIfSparse() {
  if (m_nBins <= 0) return;
  if (static_cast<float>(m_nHighUsed - m_nLowUsed) / static_cast<float>(m_nBins) < 0.5f)
    for (int i = 0; i < m_nBins; ++i) m_pfBins[i] = static_cast<float>(i) / m_nBins;
}

// ---------------------------------------------------------------------------

void CHistoEq::Equalize(uint8_t* buffer, int width, int height, float tiles, float blend,
                        float clip) {
  if (!buffer || width <= 0 || height <= 0) return;
  std::vector<uint16_t> luma(static_cast<size_t>(width) * height, 0);
  const float n = std::max(1.0f, tiles);
  float g = height / n, m = width / n;
  if (!(g > 0.0f)) g = static_cast<float>(height);
  if (!(m > 0.0f)) m = static_cast<float>(width);
  int R = std::max(1, static_cast<int>(height / g));
  if (height > R * g) ++R;
  int C = std::max(1, static_cast<int>(width / m));
  if (width > C * m) ++C;
  std::vector<CHistogram> counts(static_cast<size_t>(R) * C), maps(static_cast<size_t>(R) * C);
  for (auto& h : counts) {
    h.Create(500, 0.0f, 255.0f);
    h.Fill(0.0f);
  }
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) {
      CHistogram& h = counts[static_cast<size_t>(r) * C + c];
      for (int j = 0; j < g; ++j)
        for (int k = 0; k < m; ++k) {
          const int x = static_cast<int>(k + c * m);
          const int y = static_cast<int>(r * g + j);
          if (x >= width || y >= height) continue;
          const uint8_t* p = buffer + (static_cast<int64_t>(y) * width + x) * 3;
          const int v = static_cast<int>((0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) * 255.0);
          luma[static_cast<size_t>(y) * width + x] = static_cast<uint16_t>(v);
          h.AddValue(static_cast<float>(v) / 255.0f, 1.0f);
        }
    }
  for (size_t t = 0; t < counts.size(); ++t) {
    counts[t].ClipAndRedistribute((1.0f - clip) * 7.0f + 1.5f);
    maps[t].BuildMapping(counts[t], 0.0f, 1.0f);
    maps[t].BlendWithIdentity(blend);
  }
  // Bands between tile centres: half bands at the borders.
  struct Band {
    int start, size, t0, t1;
  };
  auto bands = [](int count, float tileSize) {
    std::vector<Band> out;
    int pos = 0;
    for (int i = 0; i <= count + 1; ++i) {
      Band b{};
      if (i == 0) b = {pos, static_cast<int>(tileSize / 2), 0, 0};
      else if (i >= count) b = {pos, static_cast<int>(tileSize / 2), count - 1, count - 1};
      else b = {pos, static_cast<int>(tileSize), i - 1, i};
      out.push_back(b);
      pos += b.size;
    }
    return out;
  };
  const auto rows = bands(R, g), cols = bands(C, m);
  for (const Band& rb : rows)
    for (const Band& cb : cols) {
      const int G = rb.size, H = cb.size;
      if (G <= 0 || H <= 0) continue;
      const CHistogram& TL = maps[static_cast<size_t>(rb.t0) * C + cb.t0];
      const CHistogram& TR = maps[static_cast<size_t>(rb.t0) * C + cb.t1];
      const CHistogram& BL = maps[static_cast<size_t>(rb.t1) * C + cb.t0];
      const CHistogram& BR = maps[static_cast<size_t>(rb.t1) * C + cb.t1];
      for (int k = 0; k < G; ++k) {
        const int y = rb.start + k;
        if (y >= height) break;
        for (int l = 0; l < H; ++l) {
          const int x = cb.start + l;
          if (x >= width) break;
          const float v = luma[static_cast<size_t>(y) * width + x] / 255.0f;
          const float u = v / 255.0f;
          const float tl = 255.0f * TL.MapValue(u), tr = 255.0f * TR.MapValue(u);
          const float bl = 255.0f * BL.MapValue(u), br = 255.0f * BR.MapValue(u);
          const float P = ((G - k) * ((H - l) * tl + l * tr) + k * ((H - l) * bl + l * br)) /
                          static_cast<float>(G * H);
          const float ratio = v != 0.0f ? P / v : 1.0f;
          uint8_t* p = buffer + (static_cast<int64_t>(y) * width + x) * 3;
          for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>(std::clamp(static_cast<int>(ratio * p[c]), 0, 255));
        }
      }
    }
}

}  // namespace wyl
