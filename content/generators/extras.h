// Stock files beside the templates: the cross-hatch sets of the oversketch
// finish, the brush-angle tables of the brush sheets, the layered-file
// explanation picture and the pictures of the "Modules" folder (knob panel
// elements, layer icons, group face plates, scope graticules, material
// chain pictures, the icon sheet).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl::gen {

// A cross-hatch set: three tileable 24-bit pictures (".pn1" to ".pn3"). The
// nine channels hold nine tones of hatching, darkest first: blue, green and
// red of the first picture, then of the second, then of the third. Lighter
// tones keep a subset of the lines of darker ones, so tones join without a
// jump. Kinds: pencil, ink, charcoal. The kinds graphite and pen are
// threshold sets instead, for paintings whose strokes are hatching already
// (the graphite and pen brushes): no lines of their own, their nine tones run
// from keeping the paint (0) over the darks to white paper (255) over the
// lights, graphite's threshold moving with the paper's tooth.
inline constexpr int kHatchSide = 256;
const std::vector<std::string>& HatchKinds();
bool IsThresholdHatchSet(const std::string& kind);
std::array<Picture, 3> MakeHatchSet(const std::string& kind, uint32_t seed);
// The set's name in the oversketch folder ("Pencil", "Ink", "Charcoal").
std::string HatchSetName(const std::string& kind);

// The lengthwise angle (radians, -pi/2..pi/2, y down) of each tip of a brush
// sheet, from the second moments of its coverage; 0 for an empty cell.
std::array<float, 100> BrushTipAngles(const Picture& sheet);

// Pictures of the "Modules" folder by file name (without ".png" / ".bmp").
const std::vector<std::string>& KnobPictureNames();   // 16 pictures, 80 x 50
const std::vector<std::string>& LayerIconNames();     // one per layer type key
const std::vector<std::string>& FacePlateNames();     // group face plates
// Every name of the "Modules" folder the extras write (knob pictures, layer
// icons, plates, graticules, icon sheet, plug-in icons): node icons of the
// same name are left to these.
std::vector<std::string> ExtrasModuleNames();
Picture MakeKnobPicture(const std::string& name);
Picture MakeLayerIcon(const std::string& key);
Picture MakeFacePlate(const std::string& name, uint32_t seed);

// The film looks of the film node: Hald colour look-up pictures of level 8
// (512 x 512, red fastest, then green, then blue, rows top-down). The file
// name gives the look's display name.
const std::vector<std::string>& FilmLookNames();
Picture MakeFilmLook(const std::string& name);

// The small scene (sky, sun, hills, tree, meadow) the icons are shown on.
Picture SampleScene(int w, int h);
// A dark panel ground, lighter at the top.
Picture PanelGround(int w, int h);

// Writes the extras into the stock tree at `share`: oversketch/, Modules/,
// film/ and objectpacks/layerinfo.jpg.
void WriteExtras(const fs::path& share);

}  // namespace wyl::gen
