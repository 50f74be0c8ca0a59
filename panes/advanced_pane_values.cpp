#include "panes/advanced_pane_values.h"

#include <algorithm>

#include "platform/core/profile.h"

namespace wyl {

const std::array<const char*, 5>& PaintingTypeNames() {
  static const std::array<const char*, 5> names = {
      "<Default Template Painting Type>", "Override: Normal Color Painting", "Override: Grayscale Painting",
      "Override: Watercolor ", "Override: Expressive Color Style"};
  return names;
}

void AdvancedPaneValues::ReadFrom(const PainterSettings& s, int flashbackSwitch) {
  sharpen = std::clamp(s.m_nSharpen, 0, 255);
  borderSize = s.m_nBorderSize;
  canvasStrength = s.m_nCanvasStrength;
  crisp = s.m_bCrisp;
  watercolorBorders = s.m_bThickBorder;
  flashback = flashbackSwitch;
  thickPaint = s.m_bCoverPaint;
  hueShift = std::clamp(s.m_nColorShift, -180, 180);
}

void AdvancedPaneValues::StoreTo(PainterSettings& s) const {
  s.m_nSharpen = sharpen;
  s.m_nBorderSize = borderSize;
  s.m_nCanvasStrength = canvasStrength;
  s.m_bCrisp = crisp;
  s.m_bThickBorder = watercolorBorders;
  s.m_nColorShift = std::clamp(hueShift, -180, 180);
  s.m_nPaintingTypeOverride = std::clamp(paintingType, 0, 4);
  s.m_bCoverPaint = thickPaint;
}

void WriteAdvancedSettings(Profile& profile, const AdvancedPaneValues& v) {
  profile.WriteProfileInt("Settings", "CanvasStrength", v.canvasStrength);
  profile.WriteProfileInt("Settings", "Crisp", v.crisp);
}

}  // namespace wyl
