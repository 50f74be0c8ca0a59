// CHistoWnd2, the engine's build: the histogram picture without a window.
// Four tables of counts (red, green, blue, luminance) are smoothed and drawn
// as bars over a grey checkerboard, the range outside the levels darkened
// and the mid point marked with a red column. The levels and histogram
// nodes draw their node pictures with it.
#pragma once

#include <cstdint>

#include "imaging/quick_bitmap.h"

namespace wyl::engine {

class CHistoWnd2 {
 public:
  // Both pictures are bottom-up (row 0 is the bottom, so bars grow upward),
  // blue, green, red, alpha.
  void SetSize(int width, int height);
  // The level marks (black, white, mid) and the view: 0 RGB, 1 red, 2 green,
  // 3 blue, 4 intensity.
  void SetMarks(int black, int white, int mid, int channel);
  void SetLevels(int black, int white, int mid) {
    m_nBlack = black;
    m_nWhite = white;
    m_nMid = mid;
  }
  // Smooths the red, green and blue tables in place (two passes of forward
  // pair averages), takes the maxima of bins 0..n-1 and renders. The tables
  // are borrowed and must hold n + 1 counts; a null table counts as zeros.
  void SetHistogram(uint32_t* red, uint32_t* green, uint32_t* blue, uint32_t* luma, int n);
  void RenderHistogram();

  const CQuickBitmap& GetView() const { return m_View; }
  const CQuickBitmap& GetHistoImage() const { return m_Histo; }

  int m_nChannel = 0;

 private:
  void DrawBackground();
  void ApplyLevels();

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

}  // namespace wyl::engine
