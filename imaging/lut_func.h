// CLUTfunc: four 256-entry tables (red, green, blue and an extra histogram
// table) with the tone builders that fill them, the appliers that push 8-bit
// buffers through them, histograms, and the colour conversions on 0..255
// scales that the hue/saturation adjustment uses.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/colorref.h"

namespace wyl {

// A plain value object. Buffers are rows of width * bytes-per-pixel bytes
// without gaps; a null buffer is ignored. 3-byte pixels are red first unless
// an operation says otherwise; 4-byte blue-first pixels are the 32-bit
// bitmap's blue, green, red, alpha.
class CLUTfunc {
 public:
  // The effect engine's build divides by 255 through a multiplication with
  // 1/255 in its levels builders; off in the program.
  explicit CLUTfunc(bool engineLevels = false);
  virtual ~CLUTfunc();
  CLUTfunc(const CLUTfunc&) = delete;
  CLUTfunc& operator=(const CLUTfunc&) = delete;

  uint32_t* Red() const { return m_pRed; }
  uint32_t* Green() const { return m_pGreen; }
  uint32_t* Blue() const { return m_pBlue; }
  uint32_t* Extra() const { return m_pExtra; }

  void ResetIdentity();
  void ClearTables();
  void SetRedBytes(const uint8_t* bytes256);

  // --- curve builders ----------------------------------------------------------
  void SetLevelsRed(int inBlack, int inWhite, int outBlack, int outWhite, double gamma);
  void SetLevelsGreen(int inBlack, int inWhite, int outBlack, int outWhite, double gamma);
  void SetLevelsBlue(int inBlack, int inWhite, int outBlack, int outWhite, double gamma);
  void SetBrightnessContrast(int brightness, int contrast);
  void SetGammaCurves(double red, double green, double blue);
  void BendTables(double amount);
  void SetSplitTone(int shadowHue, int shadowAmount, int midHue, int midAmount, int highHue, int highAmount);

  // --- appliers ----------------------------------------------------------------
  void ApplyRGB(uint8_t* buf, int width, int height) const;
  void ApplyBGRA(uint8_t* buf, int width, int height) const;
  void ApplyRGBA(uint8_t* buf, int width, int height) const;
  void ApplyMasterRGB(uint8_t* buf, int width, int height) const;
  void ApplyMasterBGRA(uint8_t* buf, int width, int height) const;
  void ApplyBlueRGB(uint8_t* buf, int width, int height) const;

  // --- histograms and statistics ---------------------------------------------
  void ComputeHistogram(const uint8_t* buf, int width, int height, int bytesPerPixel, int step);
  void ComputeHistogramRGB(const uint8_t* buf, int width, int height);
  void ComputeHistogramBGRA(const uint8_t* buf, int width, int height);
  void ComputeLuminanceHistogram(const uint8_t* buf, int width, int height, int bytesPerPixel);
  uint32_t GetMaxRed() const { return MaxOf(m_pRed); }
  uint32_t GetMaxGreen() const { return MaxOf(m_pGreen); }
  uint32_t GetMaxBlue() const { return MaxOf(m_pBlue); }
  uint32_t GetMaxExtra() const { return MaxOf(m_pExtra); }
  static std::pair<int, int> FindBlackWhitePoints(const uint32_t* table, uint32_t divisor, uint32_t largest);
  std::pair<int, int> AutoLevels(const uint8_t* buf, int width, int height, int bytesPerPixel);

  // --- direct pixel operations -------------------------------------------------
  static void AdjustHueSaturation(uint8_t* buf, const uint8_t* mask, int width, int height, int bytesPerPixel,
                                  int hue, int lightness, int saturation, bool adaptive, bool blueFirst);
  static void AdjustSaturation(uint8_t* buf, int width, int height, int amount, int bytesPerPixel);
  static void Greyscale(uint8_t* buf, int width, int height);

  // --- colour conversions ----------------------------------------------------
  static void HSVToRGB(int hue, int sat, int val, uint8_t& r, uint8_t& g, uint8_t& b);
  static void RGBToHSL(int r, int g, int b, int& h, int& l, int& s);
  static void HSLToRGB(int h, int l, int s, int& r, int& g, int& b);
  static int HueToChannel(double m1, double m2, double h);
  static Colorref HSVToColor(double h, double s, double v);
  static void ColorToHSV(Colorref c, double& h, double& s, double& v);
  static int Interpolate(int a, int b, int c, int d);

  // The wait cursor shown by AutoLevels; the window layer installs it.
  struct WaitCursorHooks {
    void (*begin)() = nullptr;
    void (*end)() = nullptr;
  };
  static void SetWaitCursorHooks(WaitCursorHooks hooks);

 private:
  static uint32_t MaxOf(const uint32_t* t);
  void SetLevels(uint32_t* table, int inBlack, int inWhite, int outBlack, int outWhite, double gamma);

  uint32_t* m_pRed;
  uint32_t* m_pGreen;
  uint32_t* m_pBlue;
  uint32_t* m_pExtra;
  bool m_bEngineLevels;
};

}  // namespace wyl
