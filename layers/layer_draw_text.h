// Draw Text: one line of text rendered once into a cached coverage mask,
// with an optional soft shadow or glow, composited at the rectangle's corner.
#pragma once

#include <functional>

#include "imaging/quick_bitmap8.h"
#include "layers/layer.h"

namespace wyl {

// Renders one text line white on black into a grey mask. The imaging
// layer's FreeType text is the default (an empty face is the user-interface
// face); the program or a test may put another in its place. measure
// returns false when the text cannot be measured (the layer then draws
// nothing).
struct TextLineRenderer {
  std::function<bool(const std::string& text, const std::string& face, int pixelHeight, bool bold, bool italic,
                     int& width, int& height)>
      measure;
  // Draws centred into a width x height grey buffer (top-down), zeroed first.
  std::function<void(const std::string& text, const std::string& face, int pixelHeight, bool bold, bool italic,
                     uint8_t* grey, int width, int height)>
      draw;
};
// An empty renderer (no measure or no draw) restores the default.
void SetTextLineRenderer(TextLineRenderer renderer);
TextLineRenderer DefaultTextLineRenderer();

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
