// The two-pass resampler: every row is resampled to the new width into a
// temporary, then every column of the temporary to the new height. A template
// over a filter (the weight of a sample at a distance) and a data class (the
// pixel type and how weighted sums are accumulated and stored).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/core/parallel.h"

namespace wyl {

// ---------------------------------------------------------------------------
// Filters

class CGenericFilter {
 public:
  explicit CGenericFilter(double width) : m_dWidth(width) {}
  virtual ~CGenericFilter() = default;
  virtual double Weight(double x) const = 0;
  double GetWidth() const { return m_dWidth; }

 protected:
  double m_dWidth;
};

class CBilinearFilter : public CGenericFilter {
 public:
  CBilinearFilter() : CGenericFilter(1.0) {}
  double Weight(double x) const override {
    x = std::fabs(x);
    return x < m_dWidth ? m_dWidth - x : 0.0;
  }
};

class CBoxFilter : public CGenericFilter {
 public:
  CBoxFilter() : CGenericFilter(0.5) {}
  double Weight(double x) const override { return std::fabs(x) <= m_dWidth ? 1.0 : 0.0; }
};

// ---------------------------------------------------------------------------
// Arithmetic of the sums. The program's instances multiply float weights by
// float samples into float sums; the effect engine's own instances compute the
// centre as i * (1 / scale), normalise by multiplying with 1 / total and add
// each product in double before rounding the running sum to float.

struct CProgramScaleArithmetic {
  static double Centre(int i, double scale) { return i / scale; }
  static double Normalise(double weight, double total) { return weight / total; }
  static float Accumulate(float sum, double weight, uint8_t value) {
    return sum + static_cast<float>(weight) * static_cast<float>(value);
  }
};

struct CEngineScaleArithmetic {
  static double Centre(int i, double scale) { return i * (1.0 / scale); }
  static double Normalise(double weight, double total) { return weight * (1.0 / total); }
  static float Accumulate(float sum, double weight, uint8_t value) {
    return static_cast<float>(static_cast<double>(sum) + weight * static_cast<double>(value));
  }
};

// ---------------------------------------------------------------------------
// Data classes: they exist only as template arguments.

namespace scale_detail {
inline uint8_t Truncate(float sum) { return static_cast<uint8_t>(static_cast<int>(sum) & 0xFF); }
inline uint8_t Round(float sum) {
  return static_cast<uint8_t>(static_cast<int>(static_cast<double>(sum) + 0.5) & 0xFF);
}
}  // namespace scale_detail

struct CDataBYTE {
  using Pixel = uint8_t;
  static constexpr int kChannels = 1;
  static uint8_t Channel(const Pixel& p, int) { return p; }
  static Pixel Store(const float* sum) { return scale_detail::Truncate(sum[0]); }
};

struct RGB24Pixel {
  uint8_t c[3];
};
static_assert(sizeof(RGB24Pixel) == 3);

struct CDataRGB_UBYTE {
  using Pixel = RGB24Pixel;
  static constexpr int kChannels = 3;
  static uint8_t Channel(const Pixel& p, int k) { return p.c[k]; }
  static Pixel Store(const float* sum) {
    return {{scale_detail::Truncate(sum[0]), scale_detail::Truncate(sum[1]),
             scale_detail::Truncate(sum[2])}};
  }
};

struct RGBA32Pixel {
  uint8_t c[4];
};
static_assert(sizeof(RGBA32Pixel) == 4);

struct CDataRGBA_UBYTE {
  using Pixel = RGBA32Pixel;
  static constexpr int kChannels = 4;
  static uint8_t Channel(const Pixel& p, int k) { return p.c[k]; }
  static Pixel Store(const float* sum) {
    return {{scale_detail::Round(sum[0]), scale_detail::Round(sum[1]), scale_detail::Round(sum[2]),
             scale_detail::Round(sum[3])}};
  }
};

// A 32-bit colour value: its low, middle and high bytes are resampled, the top
// byte of the result is always 0.
struct CDataCOLORREF {
  using Pixel = uint32_t;
  static constexpr int kChannels = 3;
  static uint8_t Channel(const Pixel& p, int k) { return static_cast<uint8_t>(p >> (8 * k)); }
  static Pixel Store(const float* sum) {
    return static_cast<uint32_t>(scale_detail::Round(sum[0])) +
           static_cast<uint32_t>(scale_detail::Round(sum[1])) * 256u +
           static_cast<uint32_t>(scale_detail::Round(sum[2])) * 65536u;
  }
};

// ---------------------------------------------------------------------------

// Progress 0..99; a zero answer cancels the resize.
using ScaleProgressCallback = int (*)(uint8_t progress);

// A short-lived resampler. Without a progress callback the passes run over
// rows in parallel; each output sample is summed in the same order as the
// serial walk, so the result does not depend on the number of threads. With a
// callback the passes run serially so that progress and cancellation keep
// their order.
template <class FilterClass, class DataClass, class Arithmetic = CProgramScaleArithmetic>
class C2PassScale {
 public:
  using Pixel = typename DataClass::Pixel;

  explicit C2PassScale(ScaleProgressCallback callback = nullptr) : m_Callback(callback) {}
  virtual ~C2PassScale() = default;

  bool IsCancelled() const { return m_bCancelled != 0; }

  // Resizes src (srcWidth x srcHeight) into dst (newWidth x newHeight pixels,
  // rows without gaps). Returns dst, or null when cancelled.
  Pixel* Scale(const Pixel* src, unsigned srcWidth, unsigned srcHeight, Pixel* dst, unsigned newWidth,
               unsigned newHeight) {
    m_bCancelled = 0;
    if (!src || !dst || srcWidth == 0 || srcHeight == 0 || newWidth == 0 || newHeight == 0)
      return dst;
    const uint64_t count = static_cast<uint64_t>(newWidth) * srcHeight;
    if (count > static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max()) / sizeof(Pixel)) throw std::bad_alloc();
    std::unique_ptr<Pixel[]> temp(new Pixel[static_cast<size_t>(count)]);
    ScaleRows(src, srcWidth, srcHeight, temp.get(), newWidth);
    if (m_bCancelled) return nullptr;
    ScaleColumns(temp.get(), newWidth, srcHeight, dst, newHeight);
    return m_bCancelled ? nullptr : dst;
  }

  // One entry per output sample: the first and last source samples and the
  // weights of the window.
  struct WeightTable {
    int entries = 0;
    int window = 0;
    std::vector<int> first, last;
    std::vector<double> weights;  // entries * window
    std::vector<float> fweights;  // the same weights as float, as the sums use them
    const double* Row(int i) const { return weights.data() + static_cast<size_t>(i) * window; }
    const float* RowF(int i) const { return fweights.data() + static_cast<size_t>(i) * window; }
  };

  static void AllocWeights(WeightTable& t, int entries, int window) {
    t.entries = entries;
    t.window = window;
    t.first.assign(entries, 0);
    t.last.assign(entries, -1);
    t.weights.assign(static_cast<size_t>(entries) * window, 0.0);
  }
  static void FreeWeights(WeightTable& t) {
    t.first.clear();
    t.last.clear();
    t.weights.clear();
    t.fweights.clear();
    t.fweights.shrink_to_fit();
    t.first.shrink_to_fit();
    t.last.shrink_to_fit();
    t.weights.shrink_to_fit();
  }

  static void BuildWeights(WeightTable& t, int outputs, int srcLength, double scale) {
    const FilterClass filter;
    const double W = filter.GetWidth();
    double f = 1.0, w = W;
    if (scale < 1.0) {
      f = scale;
      w = W / scale;
    }
    const int window = 2 * static_cast<int>(std::ceil(w)) + 1;
    AllocWeights(t, outputs, window);
    for (int i = 0; i < outputs; ++i) {
      // No half-pixel offset: output 0 sits on source sample 0.
      const double c = Arithmetic::Centre(i, scale);
      int first = std::max(0, static_cast<int>(std::floor(c - w)));
      int last = std::min(static_cast<int>(std::ceil(c + w)), srcLength - 1);
      while (last - first + 1 > window) {
        if (first < srcLength) ++first;
        else --last;
      }
      t.first[i] = first;
      t.last[i] = last;
      double* row = t.weights.data() + static_cast<size_t>(i) * window;
      double total = 0.0;
      for (int j = first; j <= last; ++j) {
        const double wt = f * filter.Weight(f * (c - j));
        row[j - first] = wt;
        total += wt;
      }
      if (total > 0.0) {
        for (int j = first; j <= last; ++j) row[j - first] = Arithmetic::Normalise(row[j - first], total);
      }
    }
    t.fweights.resize(t.weights.size());
    for (size_t k = 0; k < t.weights.size(); ++k) t.fweights[k] = static_cast<float>(t.weights[k]);
  }

  // The program's sums take each weight as a float: converting the table once
  // gives the same products as converting per sample.
  static constexpr bool kFloatWeights = std::is_same_v<Arithmetic, CProgramScaleArithmetic>;

  // One output row: out[i] = sum over j of in[j * stride] * weight(i, j).
  static void ResampleLine(const WeightTable& t, const Pixel* in, size_t inStride, Pixel* out,
                           size_t outStride) {
    constexpr int C = DataClass::kChannels;
    if constexpr (kFloatWeights) {
      if (inStride == 1) {
        for (int i = 0; i < t.entries; ++i) {
          float sum[C] = {};
          const float* wrow = t.RowF(i) - t.first[i];
          for (int j = t.first[i]; j <= t.last[i]; ++j) {
            const Pixel& p = in[j];
            const float wt = wrow[j];
            for (int k = 0; k < C; ++k) sum[k] += wt * static_cast<float>(DataClass::Channel(p, k));
          }
          out[static_cast<size_t>(i) * outStride] = DataClass::Store(sum);
        }
        return;
      }
    }
    for (int i = 0; i < t.entries; ++i) {
      float sum[C] = {};
      const double* wrow = t.Row(i);
      for (int j = t.first[i]; j <= t.last[i]; ++j) {
        const Pixel& p = in[static_cast<size_t>(j) * inStride];
        const double wt = wrow[j - t.first[i]];
        for (int k = 0; k < C; ++k) sum[k] = Arithmetic::Accumulate(sum[k], wt, DataClass::Channel(p, k));
      }
      out[static_cast<size_t>(i) * outStride] = DataClass::Store(sum);
    }
  }

 private:
  void ScaleRows(const Pixel* src, unsigned srcWidth, unsigned srcHeight, Pixel* temp, unsigned newWidth) {
    WeightTable t;
    BuildWeights(t, static_cast<int>(newWidth), static_cast<int>(srcWidth),
                 static_cast<double>(newWidth) / static_cast<double>(srcWidth));
    if (m_Callback) {
      for (unsigned y = 0; y < srcHeight; ++y) {
        if (!m_Callback(static_cast<uint8_t>(static_cast<int>(static_cast<double>(y) / srcHeight * 50)))) {
          m_bCancelled = 1;
          break;
        }
        ResampleLine(t, src + static_cast<size_t>(y) * srcWidth, 1, temp + static_cast<size_t>(y) * newWidth, 1);
      }
    } else {
      parallel_for_chunks(0, srcHeight, [&](int64_t lo, int64_t hi) {
        for (int64_t y = lo; y < hi; ++y)
          ResampleLine(t, src + static_cast<size_t>(y) * srcWidth, 1, temp + static_cast<size_t>(y) * newWidth, 1);
      }, 8);
    }
    FreeWeights(t);
  }

  void ScaleColumns(const Pixel* temp, unsigned width, unsigned srcHeight, Pixel* dst, unsigned newHeight) {
    WeightTable t;
    BuildWeights(t, static_cast<int>(newHeight), static_cast<int>(srcHeight),
                 static_cast<double>(newHeight) / static_cast<double>(srcHeight));
    if (m_Callback) {
      if (newHeight == srcHeight) std::memcpy(dst, temp, sizeof(Pixel) * static_cast<size_t>(width) * srcHeight);
      for (unsigned x = 0; x < width; ++x) {
        if (!m_Callback(static_cast<uint8_t>(50 + static_cast<int>(static_cast<double>(x) / width * 50)))) {
          m_bCancelled = 1;
          break;
        }
        ResampleLine(t, temp + x, width, dst + x, width);
      }
    } else {
      // Row-wise walk for memory order: each output sample still sums its
      // window from first to last, exactly as the column walk does.
      constexpr int C = DataClass::kChannels;
      parallel_for_chunks(0, newHeight, [&](int64_t lo, int64_t hi) {
        std::vector<float> sums(static_cast<size_t>(width) * C);
        for (int64_t i = lo; i < hi; ++i) {
          std::fill(sums.begin(), sums.end(), 0.0f);
          const double* wrow = t.Row(static_cast<int>(i));
          for (int j = t.first[i]; j <= t.last[i]; ++j) {
            const double wt = wrow[j - t.first[i]];
            const Pixel* in = temp + static_cast<size_t>(j) * width;
            float* s = sums.data();
            if constexpr (kFloatWeights) {
              const float wf = t.RowF(static_cast<int>(i))[j - t.first[i]];
              for (unsigned x = 0; x < width; ++x, s += C)
                for (int k = 0; k < C; ++k) s[k] += wf * static_cast<float>(DataClass::Channel(in[x], k));
            } else {
              for (unsigned x = 0; x < width; ++x, s += C)
                for (int k = 0; k < C; ++k) s[k] = Arithmetic::Accumulate(s[k], wt, DataClass::Channel(in[x], k));
            }
          }
          Pixel* out = dst + static_cast<size_t>(i) * width;
          const float* s = sums.data();
          for (unsigned x = 0; x < width; ++x, s += C) out[x] = DataClass::Store(s);
        }
      }, 8);
    }
    FreeWeights(t);
  }

  ScaleProgressCallback m_Callback = nullptr;
  int m_bCancelled = 0;
};

}  // namespace wyl
