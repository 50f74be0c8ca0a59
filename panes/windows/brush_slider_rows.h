// The "Brush" head and its Size, Soft Edges and Opacity sliders at the top of
// the retouch and inpaint panes (the brush both panes share).
#pragma once

#include <vector>

#include "platform/gui/dialog.h"

namespace wyl {

inline std::vector<ControlTemplate> BrushSliderRows(int size, int soft, int opacity) {
  using K = ControlKind;
  return {
      {K::StaticText, 1036, {0, 2, 159, 12}, "Brush"},
      {K::StaticText, -1, {6, 18, 50, 26}, "Size"},
      {K::Slider, size, {52, 16, 153, 28}, ""},
      {K::StaticText, -1, {6, 32, 50, 40}, "Soft Edges"},
      {K::Slider, soft, {52, 30, 153, 42}, ""},
      {K::StaticText, -1, {6, 46, 50, 54}, "Opacity"},
      {K::Slider, opacity, {52, 44, 153, 56}, ""},
  };
}

}  // namespace wyl
