// CPreviewSelector: the save-variation dialog's preview of a template and of
// the variation being saved, as preset cards. The preset browser's rows of
// two heights, its variations button and hue markers, with the knob kind's
// frame colours; no tag bar, no stars and no style badge.
#pragma once

#include "browsers/windows/preset_browser_selector.h"

namespace wyl {

class CPreviewSelector : public CPresetBrowserSelector {
 public:
  CPreviewSelector();
  // The settings the save-variation dialog gives both of its previews.
  void SetUpAsPreview();
};

}  // namespace wyl
