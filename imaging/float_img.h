// CFloatImg: the floating-point image of up to four dimensions (width,
// height, depth, spectrum), stored plane after plane with x fastest, and the
// maths that runs on it: pointwise operations, recursive blurs, anisotropic
// smoothing, morphology, distance transform, linear algebra, resizing,
// gradients, sharpening, statistics, noise and watershed segmentation.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace wyl {

// Element (x, y, z, c) lies at x + y*w + z*w*h + c*w*h*d. An image either owns
// its buffer or borrows one (shared); a shared image never frees or grows the
// borrowed buffer. Element counts are computed in 64 bits. An allocation that
// fails is reported once through the memory reporter and leaves the image
// empty; no exception leaves the class.
//
// Operations named Get... return a new image; the same name without Get works
// in place and returns the image. The copy-returning forms always work on a
// copy of their own, even for a shared source.
class CFloatImg {
 public:
  static constexpr float kMaxValue = 3.4e38f;
  static constexpr float kMinValue = -3.4e38f;

  // The behaviour of the effect engine's build of the class: Cut turns NaN
  // into the lower bound, Normalize multiplies by a reciprocal, the SVD tests
  // convergence in single precision and the shock filter's power is computed
  // in single precision. Off in the program. One flag per module copy.
  static void SetEngineBehaviour(bool on);
  static bool EngineBehaviour();

  // Called when an allocation fails (the default writes to stderr).
  static void SetMemoryReporter(std::function<void()> reporter);

  CFloatImg() = default;
  CFloatImg(unsigned w, unsigned h, unsigned d, unsigned s);
  CFloatImg(unsigned w, unsigned h, unsigned d, unsigned s, float value);
  CFloatImg(const CFloatImg& other);
  CFloatImg(const CFloatImg& other, bool share);
  CFloatImg(const float* data, unsigned w, unsigned h, unsigned d, unsigned s, bool shared);
  CFloatImg(CFloatImg&& other) noexcept;
  CFloatImg& operator=(const CFloatImg& other);  // CopyFrom
  CFloatImg& operator=(CFloatImg&& other) noexcept;
  virtual ~CFloatImg();

  // --- assignment -----------------------------------------------------------
  CFloatImg& Assign(unsigned w, unsigned h, unsigned d, unsigned s);
  CFloatImg& AssignFill(unsigned w, unsigned h, unsigned d, unsigned s, float value);
  CFloatImg& AssignData(const float* data, unsigned w, unsigned h, unsigned d, unsigned s);
  CFloatImg& AssignShared(float* data, unsigned w, unsigned h, unsigned d, unsigned s, bool shared);
  CFloatImg& AssignShared(CFloatImg& other, bool shared);
  CFloatImg& CopyFrom(const CFloatImg& other);
  CFloatImg& Clear();
  CFloatImg& Fill(float value);

  // --- access ---------------------------------------------------------------
  float* Data() const { return m_pData; }
  float* End() const { return m_pData + Size(); }
  size_t Offset(unsigned x, unsigned y, unsigned z, unsigned c) const {
    return x + static_cast<size_t>(m_nWidth) * (y + static_cast<size_t>(m_nHeight) * (z + static_cast<size_t>(m_nDepth) * c));
  }
  float* PixelPtr(unsigned x, unsigned y = 0, unsigned z = 0, unsigned c = 0) const { return m_pData + Offset(x, y, z, c); }
  float& operator()(unsigned x, unsigned y = 0, unsigned z = 0, unsigned c = 0) const { return *PixelPtr(x, y, z, c); }
  float* PixelPtrClamped(int x, int y, int z, int c) const;
  float* PixelPtrClampedUnsigned(unsigned x, unsigned y, unsigned z, unsigned c) const;
  float PixelClamped(int x, int y, int z, int c) const { return *PixelPtrClamped(x, y, z, c); }
  unsigned Width() const { return m_nWidth; }
  unsigned Height() const { return m_nHeight; }
  unsigned Depth() const { return m_nDepth; }
  unsigned Spectrum() const { return m_nSpectrum; }
  size_t Size() const {
    return static_cast<size_t>(m_nWidth) * m_nHeight * m_nDepth * m_nSpectrum;
  }
  bool IsEmpty() const { return !m_pData || !m_nWidth || !m_nHeight || !m_nDepth || !m_nSpectrum; }
  bool IsShared() const { return m_bShared; }
  bool IsOverlapped(const CFloatImg& other) const;
  bool SameX(const CFloatImg& o) const { return m_nWidth == o.m_nWidth; }
  bool SameXY(const CFloatImg& o) const { return SameX(o) && m_nHeight == o.m_nHeight; }
  bool SameXYZ(const CFloatImg& o) const { return SameXY(o) && m_nDepth == o.m_nDepth; }
  bool SameXYZC(const CFloatImg& o) const { return SameXYZ(o) && m_nSpectrum == o.m_nSpectrum; }
  bool HasSpectrum(unsigned s) const { return m_nSpectrum == s; }
  CFloatImg SharedChannels(unsigned c0, unsigned c1);
  CFloatImg SharedChannel(unsigned c) { return SharedChannels(c, c); }

  // --- conversions with 8-bit buffers (packed rows, no reordering) -----------
  CFloatImg& AssignFromRGB(const uint8_t* buf, unsigned w, unsigned h);
  CFloatImg& AssignFromBGRA(const uint8_t* buf, unsigned w, unsigned h);
  CFloatImg& AssignFromBGRAByte(const uint8_t* buf, unsigned w, unsigned h, unsigned offset = 0);
  CFloatImg& AssignFromGray8(const uint8_t* buf, unsigned w, unsigned h);
  void CopyToRGB(uint8_t* buf, unsigned w, unsigned h) const;
  void CopyToBGRA(uint8_t* buf, unsigned w, unsigned h) const;
  void CopyToBGRAByte(uint8_t* buf, unsigned w, unsigned h, unsigned offset) const;
  void CopyToGray8(uint8_t* buf, unsigned w, unsigned h) const;

  CFloatImg& DrawImage(int x0, int y0, int z0, int c0, const CFloatImg& sprite, float opacity);

  // --- pointwise --------------------------------------------------------------
  CFloatImg& AddScalar(float a);
  CFloatImg& SubScalar(float a);
  CFloatImg& MulScalar(float a);
  CFloatImg& Increment();
  CFloatImg& AddImage(const CFloatImg& b);
  CFloatImg& MaxImage(const CFloatImg& b);
  CFloatImg& MinImage(const CFloatImg& b);
  CFloatImg& PowImage(const CFloatImg& b);
  CFloatImg& AddSameSize(const CFloatImg& b);
  CFloatImg& MulSameSize(const CFloatImg& b);
  CFloatImg Sum(const CFloatImg& b) const;
  CFloatImg& Sqr();
  CFloatImg& Sqrt();
  CFloatImg& Pow(double p);
  CFloatImg& Exp();
  CFloatImg& Log();
  CFloatImg& Log10();
  CFloatImg& Sin();
  CFloatImg& Cos();
  CFloatImg& Abs();
  CFloatImg& OneMinus();
  CFloatImg& Invert255();
  CFloatImg& InvertMax();
  float* MaxElement() const;
  float* MinElement() const;
  CFloatImg& Cut(float a, float b);
  CFloatImg& CutPercent(float a, float b);
  CFloatImg& Equalize(unsigned levels, float lo, float hi);
  CFloatImg& ChannelSum();
  CFloatImg& ChannelAverage();
  CFloatImg& PointwiseNorm();
  CFloatImg& RGBtoHSL();
  CFloatImg& HSLtoRGB();
  CFloatImg& RGBtoHSV();
  CFloatImg& HSVtoRGB();
  CFloatImg& RGBtoYCbCr();
  CFloatImg& YCbCrtoRGB();
  CFloatImg& ToLuma();
  float LinearAtXY(float fx, float fy, unsigned z = 0, unsigned c = 0) const;
  float LinearAtXYZ(float fx, float fy, float fz, unsigned c = 0) const;
  float LinearAtXYZC(float fx, float fy, float fz, float fc) const;

  // --- statistics, thresholds, noise ----------------------------------------
  float* MinMax(float& minimum) const;
  float* MaxMin(float& maximum) const;
  CFloatImg& Normalize(float a, float b);
  CFloatImg GetHistogram(unsigned levels, float lo, float hi) const;
  CFloatImg& Threshold(float t, bool soft = false, bool strict = false);
  CFloatImg& MaskEqual(float x);
  CFloatImg& MaskNotEqual(float x);
  CFloatImg& MaskAtLeast(float x);
  CFloatImg& MaskAtMost(float x);
  CFloatImg& Noise(double sigma, unsigned type);
  static char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

  // --- recursive blurs ----------------------------------------------------------
  CFloatImg& Deriche(float sigma, int order, char axis, bool boundary);
  CFloatImg& VanVliet(float sigma, int order, char axis, bool boundary);
  CFloatImg& BlurXYZ(float sx, float sy, float sz, bool boundary);
  CFloatImg& Blur(float sigma, bool boundary);
  CFloatImg& BlurBilateral(float sx, float sy, float sz, float sr, int gx, int gy, int gz, int gr, bool linear);

  // --- anisotropic smoothing -------------------------------------------------
  CFloatImg& GradientNorm();
  CFloatImg& EdgeMask(float percent);
  CFloatImg& DiffusionTensors(float sharpness, float anisotropy, float alpha, float sigma, bool isSqrt);
  CFloatImg GetDiffusionTensors(float sharpness, float anisotropy, float alpha, float sigma, bool isSqrt) const;
  CFloatImg& SmoothAlongTensors(const CFloatImg& G, float amplitude, float dl, float da, float precision,
                                int interpolation, bool fast);
  CFloatImg& BlurAnisotropic(float amplitude, float sharpness, float anisotropy, float alpha, float sigma,
                             float dl, float da, float precision, int interpolation, bool fast);

  // --- morphology, distance, queue ---------------------------------------------
  CFloatImg& Dilate(unsigned sx, unsigned sy, unsigned sz);
  CFloatImg& Erode(unsigned sx, unsigned sy, unsigned sz);
  CFloatImg& Distance(float value, unsigned metric);
  bool QueueInsert(uint8_t* flags, unsigned fw, unsigned fh, unsigned& size, float priority, unsigned x,
                   unsigned y, unsigned z);
  void QueueRemove(unsigned& size);

  // --- linear algebra and sorting -----------------------------------------------
  void SVD(CFloatImg& U, CFloatImg& S, CFloatImg& V, bool sorting, unsigned maxIterations, float lambda) const;
  void SymmetricEigen2x2(CFloatImg& val, CFloatImg& vec) const;
  CFloatImg& QuickSort(int first, int last, CFloatImg& permutation, bool increasing, bool withPermutation);
  CFloatImg& Sort(CFloatImg& permutation, bool increasing);
  void SymmetricEigen(CFloatImg& values, CFloatImg& vectors) const;

  // --- gradients and tensors --------------------------------------------------
  CFloatImg GetGradient(int axis, int scheme) const;
  CFloatImg GetStructureTensors(int scheme) const;
  CFloatImg& StructureTensors(int scheme);
  CFloatImg GetTensorAt(unsigned x, unsigned y, unsigned z = 0) const;
  static CFloatImg Matrix(float a);
  static CFloatImg Matrix(float a, float b, float c, float d);
  static CFloatImg Matrix(float a, float b, float c, float d, float e, float f, float g, float h, float i);
  static CFloatImg Tensor(float a);
  static CFloatImg Tensor(float a, float b, float c);
  static CFloatImg Tensor(float a, float b, float c, float d, float e, float f);
  CFloatImg GetSymmetricMatrix() const;
  CFloatImg& SymmetricMatrix();

  // --- sharpening and local tone curves ---------------------------------------
  CFloatImg& Sharpen(float amplitude, bool shock, float edge, float alpha, float sigma);
  CFloatImg& LocalToneCurve(float sigma, float strength);
  CFloatImg& LocalToneCurveRGB(float sigma, float strength);

  // --- resizing, cropping, copies -------------------------------------------------
  CFloatImg GetResize(int sx, int sy, int sz, int sc, int interpolation, unsigned boundary = 0, float cx = 0,
                      float cy = 0, float cz = 0, float cc = 0) const;
  CFloatImg& Resize(int sx, int sy, int sz, int sc, int interpolation, unsigned boundary = 0, float cx = 0,
                    float cy = 0, float cz = 0, float cc = 0);
  CFloatImg GetCrop(int x0, int y0, int z0, int c0, int x1, int y1, int z1, int c1, bool boundary) const;
  CFloatImg GetChannels(unsigned c0, unsigned c1) const;
  CFloatImg GetChannel(unsigned c) const { return GetChannels(c, c); }
  CFloatImg& Crop(int x0, int y0, int z0, int c0, int x1, int y1, int z1, int c1, bool boundary);
  CFloatImg& Channels(unsigned c0, unsigned c1);
  CFloatImg& Channel(unsigned c) { return Channels(c, c); }

  CFloatImg GetAbs() const { return OwnCopy().Abs(); }
  CFloatImg GetCos() const { return OwnCopy().Cos(); }
  CFloatImg GetSin() const { return OwnCopy().Sin(); }
  CFloatImg GetExp() const { return OwnCopy().Exp(); }
  CFloatImg GetLog() const { return OwnCopy().Log(); }
  CFloatImg GetLog10() const { return OwnCopy().Log10(); }
  CFloatImg GetSqr() const { return OwnCopy().Sqr(); }
  CFloatImg GetSqrt() const { return OwnCopy().Sqrt(); }
  CFloatImg GetPow(double p) const { return OwnCopy().Pow(p); }
  CFloatImg GetCut(float a, float b) const { return OwnCopy().Cut(a, b); }
  CFloatImg GetBlur(float sigma, bool boundary) const { return OwnCopy().Blur(sigma, boundary); }
  CFloatImg GetBlurXYZ(float sx, float sy, float sz, bool boundary) const {
    return OwnCopy().BlurXYZ(sx, sy, sz, boundary);
  }
  CFloatImg GetDeriche(float sigma, int order, char axis, bool boundary) const {
    return OwnCopy().Deriche(sigma, order, axis, boundary);
  }
  CFloatImg GetVanVliet(float sigma, int order, char axis, bool boundary) const {
    return OwnCopy().VanVliet(sigma, order, axis, boundary);
  }

  // --- watershed ------------------------------------------------------------------
  CFloatImg& Watershed(const CFloatImg& priority, bool fillLines);
  CFloatImg& SegmentWatershed(float percent, float sigma, bool fillLines);

 private:
  // An owned deep copy whatever this image's shared flag.
  CFloatImg OwnCopy() const { return CFloatImg(*this, false); }
  bool Allocate(size_t count);  // replaces the buffer by an owned one; false on failure (image empty)
  void TakeResult(CFloatImg& result);  // CopyFrom(result) then result.Clear()
  template <class F>
  CFloatImg& ForEach(F f);

  unsigned m_nWidth = 0;
  unsigned m_nHeight = 0;
  unsigned m_nDepth = 1;
  unsigned m_nSpectrum = 3;
  bool m_bShared = false;
  float* m_pData = nullptr;
  size_t m_nSharedCount = 0;  // elements of a borrowed buffer: a shared image never grows past it
};

// A standard normal random number by the polar method, drawing from the
// C runtime's generator (values 0..32767).
double GaussianRandom();

// Scalar helpers shared by the float-image operations.
namespace float_img {
inline float Max(float a, float b) { return a > b ? a : b; }
inline float Min(float a, float b) { return a < b ? a : b; }
inline float MinMod(float a, float b) { return a * b <= 0 ? 0.0f : (a > 0 ? (a < b ? a : b) : (a < b ? b : a)); }
double Modulo(double a, double b);
float SnapToMultiple(float x, float y, int direction);
inline float Sign(float a) { return a < 0 ? -1.0f : (a == 0 ? 0.0f : 1.0f); }
double Hypot(double a, double b);
// Eigen-analysis of the 2 x 2 matrix [[a, b], [c, d]] (row after row):
// the eigenvalues l1 >= l2 and the angles of their eigenvectors.
struct Eigen2 {
  double l1, l2, t1, t2;
};
inline Eigen2 Eigen2x2(double a, double b, double c, double d) {
  const double e = a + d, f = e * e - 4 * (a * d - c * b), r = std::sqrt(f);
  const double l1 = (e + r) / 2, l2 = (e - r) / 2;
  return {l1, l2, std::atan2(l1 - a, b), std::atan2(l2 - a, b)};
}
}  // namespace float_img

}  // namespace wyl
