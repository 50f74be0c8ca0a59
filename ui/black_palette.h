// The kit's palette: every dark control and frame draws with these colours.
#pragma once

#include "platform/core/colorref.h"

namespace wyl::ui {

constexpr Colorref kBack = RGB(37, 37, 38);        // dialog and control background
constexpr Colorref kRaised = RGB(45, 45, 48);      // caption strip, raised and disabled faces
constexpr Colorref kLine = RGB(60, 60, 60);        // lines, frames, edit fields, control faces
constexpr Colorref kHeavy = RGB(90, 90, 90);       // heavier frames and thumbs
constexpr Colorref kText = RGB(212, 212, 212);
constexpr Colorref kTextDisabled = RGB(133, 133, 133);
constexpr Colorref kWhite = RGB(255, 255, 255);
constexpr Colorref kActive = RGB(14, 99, 156);     // active, checked and selected fills
constexpr Colorref kActiveHot = RGB(17, 119, 187); // the same under the pointer or pressed
constexpr Colorref kBand = RGB(30, 30, 30);        // buttons in a dialog's bottom band
constexpr Colorref kFocusBlue = RGB(0, 127, 212);
constexpr Colorref kOrange = RGB(224, 113, 61);

// Small text of the kit.
inline const char* kSmallFace = "Tahoma";
constexpr int kSmallHeight = -11;

}  // namespace wyl::ui
