// CGeneralBrush: the soft disc tip of the hand-held brushes (retouch, clone,
// mask editing): an 8-bit mask, 0 outside, up to the opacity level inside,
// softened by a recursive Gaussian and trimmed to its inked square.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

// Owns its mask. Setting a value does not rebuild it; the owner calls Build.
class CGeneralBrush {
 public:
  static constexpr int32_t kMaxSide = 8192;  // larger requests are refused

  CGeneralBrush() = default;
  virtual ~CGeneralBrush() = default;

  void Build() { BuildDiscTip(); }
  void BuildDiscTip();
  int32_t GetSize() const { return m_nSize; }
  int32_t GetOuterSize() const { return static_cast<int32_t>(m_nDiameter + 4 * m_dSoftness); }
  int32_t GetDiameter() const { return m_nDiameter; }
  void SetDiameter(int32_t d) { m_nDiameter = d; }
  int32_t GetOpacity() const { return m_nOpacity; }
  void SetOpacity(int32_t o) { m_nOpacity = o; }
  double GetSoftness() const { return m_dSoftness; }
  void SetSoftness(double s) { m_dSoftness = s; }
  int32_t GetInnerDiameter() const;
  uint8_t GetMaskValue(int32_t col, int32_t row) const;
  const uint8_t* GetMask() const { return m_mask.empty() ? nullptr : m_mask.data(); }

 private:
  std::vector<uint8_t> m_mask;
  int32_t m_nSize = 80;
  int32_t m_nDiameter = 80;
  double m_dSoftness = 0;
  int32_t m_nOpacity = 100;
};

}  // namespace wyl
