// Pictures with lettering: the canvas view's on-screen guide pages
// (Help/onscreen<N>.png), the icon overlay patches of the template packer
// (objectpacks/default*_overlay.png) and the step tool's registration mark
// (zozodi/registration.png). Text is drawn in the program's own stroke
// alphabet, so the bytes are the same on every machine.
#pragma once

#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl::gen {

struct GuidePage {
  std::string title, text;
};

// The pages by number: 0 first start, 1 photo opened, 2 style loaded without
// a photo, 3..11 and 20 the panes, 12..19 the stages of a painting run.
const std::vector<GuidePage>& GuidePages();
Picture MakeGuidePage(const GuidePage& page);

// The overlay patch files in the packer's combo order (index 1..6).
const std::vector<std::string>& OverlayPatchNames();
// A 54 x 54 patch with its own transparency.
Picture MakeOverlayPatch(int index);

Picture MakeRegistrationMark(int side = 64);

void WriteGuidePictures(const fs::path& share);

}  // namespace wyl::gen
