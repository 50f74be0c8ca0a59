// The placement every kit window without a dialog template uses: created over
// a placeholder control of its owner's dialog, which it hides, with the
// placeholder's rectangle in the parent's client coordinates.
#pragma once

#include "platform/gui/window.h"

namespace wyl::ui {

constexpr int kKitWindowId = 123456;

// Creates `w` as a visible child of `parent` over `placeholder` (hidden
// afterwards) with control id `id`; false when the placeholder is missing or
// the creation fails.
bool CreateOverPlaceholder(Window& w, Window* parent, Window* placeholder, int id = kKitWindowId);

}  // namespace wyl::ui
