// GaussianBlur: a separable Gaussian blur of a single-channel 8-bit buffer
// in place, rows then columns, with a float kernel or integer weights per
// 10000 that skip taps for large radii; plus a square-kernel convolution and
// a 3 x 3 mean with tone effects. Samples outside the image count as the
// border value 0, so the kernel is not renormalised at the edges.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

class GaussianBlur {
 public:
  GaussianBlur() = default;
  virtual ~GaussianBlur() = default;

  // Nothing for a sigma of 0 or below.
  void Blur(uint8_t* buf, int width, int height, double sigma);
  void BlurInt(uint8_t* buf, int width, int height, double sigma);
  void SetEffect(int number) { m_nEffect = number; }

  // Bind a buffer without blurring; the square kernel and the mean effects
  // read the bound buffer and write the work buffer only.
  void Bind(uint8_t* buf, int width, int height);
  void MakeKernel(double sigma);
  void MakeIntKernel(double sigma);
  void MakeKernel2D(double sigma);
  void Convolve2D();
  void MeanEffect();

  int GetRadius() const { return m_nRadius; }
  int GetTapStep() const { return m_nTapStep; }
  const std::vector<float>& GetKernel() const { return m_fKernel; }
  const std::vector<int32_t>& GetIntKernel() const { return m_nKernel; }
  const std::vector<float>& GetKernel2D() const { return m_fKernel2D; }
  const std::vector<uint8_t>& GetWork() const { return m_work; }

 private:
  void BlurRow(int y);
  void BlurColumn(int x);
  void BlurRowInt(int y);
  void BlurColumnInt(int x);
  int Sample(int x, int y) const;
  void CopyWorkToSource();

  int m_nEffect = 0;
  int m_nTapStep = 1;
  std::vector<float> m_fKernel;
  std::vector<int32_t> m_nKernel;
  std::vector<float> m_fKernel2D;
  int m_nRadius = 0;
  uint8_t* m_pSource = nullptr;  // borrowed
  std::vector<uint8_t> m_work;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nBorder = 0;
};

}  // namespace wyl
