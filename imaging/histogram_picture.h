// The histogram picture behind the histogram widgets of the program (the
// Levels dialog's, the colour pane's and the layer panel's) and the effect
// engine's levels and histogram nodes: four tables of counts (red, green,
// blue, luminance) drawn as bars over a grey checkerboard, with the range
// outside the levels shaded. Two looks:
//   kLevels: no smoothing; right of the white point lightened, left of the
//            black point darkened.
//   kColour: the colour tables smoothed in place first; both sides of the
//            level range darkened and the mid point marked with a red column.
// Both pictures are bottom-up blue, green, red, alpha (bars grow upward);
// drawing touches only the colour bytes.
#pragma once

#include <cstdint>

#include "imaging/quick_bitmap.h"

namespace wyl {

class HistogramPicture {
 public:
  enum Style { kLevels, kColour };
  HistogramPicture(Style style, int grey0, int grey1) : m_eStyle(style), m_nGrey0(grey0), m_nGrey1(grey1) {}
  virtual ~HistogramPicture() = default;

  void SetSize(int width, int height);
  void SetLevels(int black, int white, int mid = 0) {
    m_nBlack = black;
    m_nWhite = white;
    m_nMid = mid;
  }
  void SetMarks(int black, int white, int mid, int channel) {
    SetLevels(black, white, mid);
    m_nChannel = channel;
  }
  // The tables are borrowed and must hold n + 1 counts; a null table counts
  // as zeros. kColour smooths the colour tables in place.
  void SetHistogram(uint32_t* red, uint32_t* green, uint32_t* blue, uint32_t* luma, int n);
  void RenderHistogram();
  void ApplyLevels();

  const CQuickBitmap& GetView() const { return m_View; }
  const CQuickBitmap& GetHistoImage() const { return m_Histo; }
  int GetBlack() const { return m_nBlack; }
  int GetWhite() const { return m_nWhite; }
  int GetMaxRed() const { return m_nMaxRed; }

  int m_nChannel = 0;

 protected:
  void DrawBackground();
  Style m_eStyle;
  int m_nGrey0, m_nGrey1;
  uint32_t* m_pRed = nullptr;
  uint32_t* m_pGreen = nullptr;
  uint32_t* m_pBlue = nullptr;
  uint32_t* m_pLuma = nullptr;
  int m_nBins = 0;
  int m_nMaxRed = 0, m_nMaxGreen = 0, m_nMaxBlue = 0, m_nMaxLuma = 0;
  int m_nBlack = 0, m_nWhite = 255, m_nMid = 0;
  CQuickBitmap m_Histo;
  CQuickBitmap m_View;
};

}  // namespace wyl
