// Draw Text: one line of text rendered once into a cached coverage mask,
// with an optional soft shadow or glow, composited at the rectangle's corner.
#pragma once

#include <functional>

#include "imaging/quick_bitmap8.h"
#include "layers/layer.h"

namespace wyl {

// Renders one text line white on black into a grey mask. The program fills
// it in with its font renderer; measure returns false when the text cannot
// be measured (no renderer: the layer draws nothing).
struct TextLineRenderer {
  std::function<bool(const std::string& text, const std::string& face, int pixelHeight, bool bold, bool italic,
                     int& width, int& height)>
      measure;
  // Draws centred into a width x height grey buffer (top-down), zeroed first.
  std::function<void(const std::string& text, const std::string& face, int pixelHeight, bool bold, bool italic,
                     uint8_t* grey, int width, int height)>
      draw;
};
void SetTextLineRenderer(TextLineRenderer renderer);

class CLayerDrawText : public CLayer {
 public:
  CLayerDrawText();
  int Process(CQuickBitmap& image, double scale) override;
  CQuickBitmap8 m_TextMask, m_ShadowMask;
 private:
  bool m_bHasRender = false;
  int m_bLastBold = 0, m_bLastItalic = 0, m_nLastHeight = 0;
  std::string m_strLastFace, m_strLastText;
  double m_dLastShadowBlur = 0;
  bool m_bShadowValid = false;
};

}  // namespace wyl
