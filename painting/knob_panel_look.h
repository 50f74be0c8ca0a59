// The look of knob panel elements that does not need a device context: the
// colour rules, the logarithmic slider mapping, the value texts and each
// type's size for a unit. The knob panel window draws with these, and the
// mouse code maps points back with the same numbers.
#pragma once

#include <string>

#include "painting/knob_panel.h"
#include "platform/core/colorref.h"

namespace wyl {

namespace knob_colors {
constexpr Colorref kTrack = RGB(60, 60, 60);
constexpr Colorref kFrameDark = RGB(32, 32, 32);
constexpr Colorref kSelection = RGB(0, 127, 212);
constexpr Colorref kEdge = RGB(64, 64, 64);
constexpr Colorref kThumb = RGB(200, 205, 210);
constexpr Colorref kMonitorArea = RGB(32, 32, 32);
}  // namespace knob_colors

// Per channel b x (1 - t) + a x t, truncated and capped at 255.
Colorref BlendColors(Colorref a, Colorref b, double t);
// The grey an element takes while a painting runs.
Colorref DisabledColor(Colorref c);
// The blue-grey tint of a bypassed element.
Colorref BypassTint(Colorref c);
// Each channel moved n/255 of the way to white.
Colorref LightenColor(Colorref c, int n);

// The drawn fill of a logarithmic slider at position p (0..1) and its inverse.
double LogPosition(double p);
double LogValue(double f);

// The value text of bars and knobs ("%d" or "%.2f").
std::string KnobValueText(CKnobItem& item);
// The caption of the global modulation dial: label, value, and a trailing
// " %" when the label held percent signs.
std::string GlobModCaption(CKnobItem& item);
// The width of a Level or Selector element for the unit.
int LevelWidth(const CKnobItem& item, int unit);
// Sets m_nWidth and m_nHeight for the unit; false for a type that has no
// fixed size (labels are measured by the drawing code, dividers draw nothing).
bool SetKnobSize(CKnobItem& item, int unit);

// The values the two Properties dialogs edit, and how they go back into an
// element.
struct KnobRangeProps {
  std::string label, itemName;
  double minimum = 0, maximum = 0;
  Colorref back, fore, text;
};
struct KnobTextProps {
  std::string text;
  float multiplier = 1.0f;
  Colorref back, text_color;
};
KnobRangeProps ReadRangeProps(const CKnobItem& item);
// False (nothing changes) when the range is not a finite min <= max.
bool ApplyRangeProps(CKnobItem& item, const KnobRangeProps& p);
KnobTextProps ReadTextProps(const CKnobItem& item);
void ApplyTextProps(CKnobItem& item, const KnobTextProps& p);

}  // namespace wyl
