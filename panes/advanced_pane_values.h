// The advanced pane's values: the overrides of the current preset and the
// global painting settings, copied from and to the application's settings.
#pragma once

#include <array>

#include "document/settings/painter_settings.h"

namespace wyl {

class Profile;

namespace adv_id {
constexpr int kBorderSize = 1001, kCanvasStrength = 1002, kWatercolor = 1006, kThickPaint = 1007, kCrisp = 1009,
              kFlashback = 1021, kCapture = 1022, kPaintingType = 1039, kSharpen = 1050, kHueShift = 1210,
              kDefocusMask = 1211, kDetailMask = 1212, kRepaintMask = 1213, kPortraitMask = 1214,
              kRemoveParts = 1215;
}  // namespace adv_id

const std::array<const char*, 5>& PaintingTypeNames();

struct AdvancedPaneValues {
  int borderSize = 0, watercolorBorders = 0, paintingType = 0, thickPaint = 0, flashback = 0;
  int canvasStrength = 100, crisp = 0, capture = 0;
  int sharpen = 0, hueShift = 0;

  // The application's values (the painting type and the capture switch are
  // not taken: the type starts at the template's own).
  void ReadFrom(const PainterSettings& s, int flashbackSwitch);
  // Into the application (with the capture switch left to its own handler).
  void StoreTo(PainterSettings& s) const;
  // A template was loaded: no type override, no hue shift.
  void ResetOverrides() { paintingType = 0, hueShift = 0; }
};

// The registry values of a store.
void WriteAdvancedSettings(Profile& profile, const AdvancedPaneValues& v);

}  // namespace wyl
