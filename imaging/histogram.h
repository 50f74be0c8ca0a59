// CHistogram: float bins over a value range with what contrast-limited
// adaptive equalisation needs (counting, Zuiderveld's clip and
// redistribution, equalisation mapping, blend with the identity, interpolated
// read-out); CHistoEq applies the tiled method to a 24-bit picture's luma.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

class CHistogram {
 public:
  CHistogram() = default;
  virtual ~CHistogram() = default;

  // n <= 0 makes one bin. The bins are not cleared: callers fill them.
  void Create(int n, float min, float max);
  void Fill(float value);
  // Only min <= v <= max counts; bin = trunc(Normalize(v) * (bins - 1)).
  void AddValue(float v, float weight);
  void BlendWithIdentity(float t);
  void ClipAndRedistribute(float factor);
  float BuildCumulative(const CHistogram& source);
  float BuildMapping(const CHistogram& source, float a, float b);
  // Reads the mapping with linear interpolation over bins - 2 segments.
  float MapValue(float x) const;
  float Normalize(float x) const;
  float NormalizeClamped(float x) const;
  int GetCount() const { return m_nBins; }
  float GetRange() const { return m_fMax - m_fMin; }
  float GetTotal() const;

  void CopyFrom(const CHistogram& source);
  float GetBinWidth() const;
  float GetQuantile(float x) const;
  float GetUpperQuantile(float x) const;
  float MapValueFull(float x) const;
  float MapValueBlend(float x, float b) const;
  void RampIfSparse();

  const float* Bins() const { return m_pfBins.data(); }
  float* Bins() { return m_pfBins.data(); }
  float GetMin() const { return m_fMin; }
  float GetMax() const { return m_fMax; }
  int GetLowUsed() const { return m_nLowUsed; }
  int GetHighUsed() const { return m_nHighUsed; }

 private:
  std::vector<float> m_pfBins;
  float m_fMin = 0.0f;
  float m_fMax = 0.0f;
  int32_t m_nBins = 0;
  int32_t m_nHighUsed = 0;
  int32_t m_nLowUsed = 0;
};

class CHistoEq {
 public:
  CHistoEq() = default;
  virtual ~CHistoEq() = default;
  // buffer: 24-bit red, green, blue; equalised in place through its luma.
  void Equalize(uint8_t* buffer, int width, int height, float tiles, float blend, float clip);
};

}  // namespace wyl
