// Stock styles: the readable style definitions under content/styles (*.style)
// and the writer that turns one into a template with its variations,
// description, thumbnail and help page through the program's template writer.
//
// A definition is a text of "key: value" lines; "#" starts a comment.
//   name: Quorrin                 base file name of the template
//   title: Quorrin                shown in lists and on the help page
//   description: ...              one line, stored in the template
//   keywords: oil,classic
//   help: ...                     a paragraph of the help page (repeatable)
//   brush: round                  brush-sheet kind (see brush_sheets.h)
//   seed: 11                      the sheet's random seed
//   tips: chart                   the tips' colour set (see brush_sheets.h)
//   relief: 0.28                  how strongly the tips' relief shades their colour
//   type: 1                       painting type (1: monochrome)
//   cycles: 1                     cycle type: 0 cycles of all brushes, each
//                                 smaller; 1 underpaint then detail brushes
//                                 (the default); 2 with a medium phase
//   topup: 1                      1 (the default): the finish tops up the
//                                 coverage with small strokes; 0: what the
//                                 strokes left bare keeps its ground
//   objects: 100                  tips used from the sheet
//   sizes: 300 900                smallest and largest tip (thousandths)
//   shrink: FROM TO PERCENT       the brush-size graph: the largest size
//                                 stays whole up to stroke FROM and falls
//                                 to PERCENT of it by stroke TO
//   canvas: weave                 canvas of the thumbnail
//   palette: #hex ...             five colours of the thumbnail scene
//   look: paint 1400 0.9 0.85     thumbnail mode (paint|hatch|wash), strokes, size, opacity
//   set KEY = VALUE               a template setting by catalogue key
//   panel KEY = VALUE             a painting-panel value of the style, written
//                                 into its panel file (N.pnl); style level only
//   effect KEY = NAME.vevev       the effect file of an effect slot (a stock
//                                 effect of the Vortrel folder); style level only
//   hatch: Pencil 0 90 0          oversketch set, method, strength, shift
//   material: A D S Q DEPTH SMOOTH CHAIN HEIGHT
//                                 the paint's relief as the finished painting
//                                 shows it: ambient, diffuse and specular
//                                 reflectivity, shininess, thickness percent,
//                                 smoothing (tenths of a pixel), where the
//                                 light is composed (0..2) and the height a
//                                 stroke leaves (0..255); written as N.mat
//   light: ANGLE ELEVATION INTENSITY [#rrggbb]
//                                 a distant light of the material (repeatable)
//   ground: FILE STRENGTH RELIEF [SHOW]
//                                 the canvas or paper (a file below the program
//                                 folder, "-" for the application's choice), its
//                                 strength in percent, how far its grain rises
//                                 into the relief where the paint is thin and
//                                 how much of its colour shows through thin
//                                 paint (percent, 0 when left out)
//   fine: RISE KEEP               the small brushes' thin paint: a detail
//                                 stroke raises the paint by RISE percent of
//                                 its headroom (0: it lays its own level), and
//                                 the picture's small features keep KEEP
//                                 percent of the relief
//   pressure: FROM TO LIFT        a drawing's pencil pressure: its lines are
//                                 lifted toward the paper by up to LIFT percent
//                                 where the tone it draws is light, easing in
//                                 from tone FROM to tone TO (0..255)
//   features: AMOUNT MOST [LIGHTS] [enclosed]
//                                 the care at the small features, a drawing's
//                                 or a painting's: the picture's small darks
//                                 there are pressed into it by AMOUNT percent
//                                 (0..1000), darkening a pixel in its own
//                                 colour by at most MOST percent (0..100), and
//                                 its small lights lifted toward the paper by
//                                 LIGHTS percent (0..1000, 0 when left out);
//                                 "enclosed": only the darks a lighter place
//                                 encloses, not the dark side of an edge
//   toned: BLUR MIX LIGHT         the ground toned from the picture's masses
//                                 before the first stroke (see StyleDef)
//   skin: PERCENT [CEILING]       a found face's skin laid smoother, its
//                                 colour held to a richness (see StyleDef)
//   margin: BAND RAGGED RIM       the washes end short of the sheet's edges:
//                                 BAND per mille of the long side in, their
//                                 edge wandering by RAGGED percent of that,
//                                 with a dried rim RIM percent deep
//   divide: AMOUNT [TOPUP]        a divisionist's dots: each dot's colour turned
//                                 from its place's toward warm or cool by up to
//                                 AMOUNT levels (0..100); the top-up's dots by
//                                 up to TOPUP (default: AMOUNT)
//   variation: 1 Name | info      starts a variation; later "set" lines are its own
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl::gen {

struct StyleVariationDef {
  int number = 1;
  std::string name, info;
  std::vector<std::pair<std::string, int>> settings;
  std::vector<std::pair<std::string, int>> panel;
};

struct StyleDef {
  std::string name, title, description, keywords;
  std::vector<std::string> help;
  std::string brush = "round";
  std::string tips = "chart";
  double tipRelief = 0.28;
  int paintingType = 0;
  int cycleType = 1;
  // 0: the finish leaves bare what the strokes left bare (the ground shows
  // there) instead of topping up the coverage with small strokes.
  int coverageTopUp = 1;
  uint32_t seed = 1;
  int objects = 100;
  int minSize = 300, maxSize = 900;
  int shrinkFrom = 0, shrinkTo = 0, shrinkPercent = 100;  // 100: no size graph
  std::string canvas = "weave";
  std::vector<Rgb> palette;
  std::string lookMode = "paint";
  int lookStrokes = 1200;
  double lookSize = 1.0, lookOpacity = 0.85;
  std::vector<std::pair<std::string, int>> settings;
  std::vector<std::pair<std::string, int>> panel;
  std::vector<std::pair<std::string, std::string>> effects;
  std::string hatchSet;  // empty: no oversketch
  int hatchMethod = 0, hatchStrength = 0, hatchShift = 0;
  std::vector<StyleVariationDef> variations;
  // The material (empty lights: the style has none).
  double ambient = 0.6, diffuse = 0.9, specular = 0.5, shininess = 6.0;
  int depth = 60, smoothing = 8, chain = 1, strokeHeight = 0;
  struct Light {
    double angle, elevation, intensity;
    Rgb colour;
  };
  std::vector<Light> lights;
  std::string ground;  // empty: the application's canvas choice
  int groundStrength = 100, groundRelief = 0;
  // The most of the ground that shows through thin paint (percent).
  int groundShow = 0;
  // The small brushes' thin paint ("fine: RISE KEEP [FACE]"): how far a
  // detail stroke raises the paint, in percent of what is left below the
  // top, the percent of the relief kept at the picture's small features, and
  // the percent kept in a found face (100 when not given).
  int detailRise = 0, featureRelief = 100, faceRelief = 100;
  // The pencil's pressure ("pressure: FROM TO LIFT"); LIFT 0: none.
  int pressureFrom = 0, pressureTo = 255, pressureLift = 0;
  // The darks and lights at the small features ("features: AMOUNT MOST
  // [LIGHTS] [enclosed]"); AMOUNT or LIGHTS 0: none; enclosed: only the darks
  // a lighter place encloses, not the dark side of an edge.
  int featureDarks = 0, featureDarksMost = 100, featureLights = 0, featureEnclosed = 0;
  // The ground toned from the picture ("toned: BLUR MIX LIGHT"): its masses
  // blurred over the long side / BLUR, MIX percent of the ground colour in
  // them, LIGHT percent of their light kept; BLUR 0: a flat ground.
  int toneBlur = 0, toneMix = 0, toneLight = 100;
  // "deep": the ground goes into the darker masses at their own light.
  bool toneDeep = false;
  // The skin of a found face laid smoother ("skin: PERCENT [CEILING]"): 0
  // none; its colour no richer than CEILING where the photo's is less (0:
  // as the strokes laid it).
  int faceSkin = 0, faceSkinCeiling = 0;
  // A watercolour's washes ended short of the sheet's edges ("margin: BAND
  // RAGGED RIM"): BAND per mille of the long side in (0: out to the edges),
  // the edge wandering RAGGED percent of that, a dried rim RIM percent deep.
  int marginBand = 0, marginRagged = 0, marginRim = 0;
  // A divisionist's dots ("divide: AMOUNT [TOPUP]"): each dot's colour
  // turned from its place's toward warm or cool by up to AMOUNT levels, the
  // top-up's dots by up to TOPUP.
  int divideAmount = 0, divideTopUp = 0;
  // A liner's last lines ("lines: AMOUNT [REACH] [smooth]"): the picture's
  // thin lines take back up to AMOUNT percent of its colour, with REACH only
  // those that run on straight and alone for REACH pixels each way;
  // smooth: laid without the steps of the picture's pixels.
  int thinLines = 0, thinLinesReach = 0, thinLinesSmooth = 0;
  // The found faces spared the add-on over the whole picture ("spare:
  // PERCENT"): they take back PERCENT of their colour from before it.
  int addonFaceKeep = 0;
};

// Parses a definition. Throws std::runtime_error naming the file and line.
StyleDef ParseStyleDef(const std::string& text, const std::string& fileName);
// Writes the template and its companions (settings record, brush-angle
// table, panel file), thumbnail and help page into
// `objectpacks`. Throws std::runtime_error on an unknown setting, a value
// outside its catalogue range or a refused save.
void WriteStyle(const StyleDef& def, const fs::path& objectpacks);
// The thumbnail scene painted with the style's own brush sheet.
Picture PaintStyleThumbnail(const StyleDef& def, const Picture& sheet, int w, int h);

}  // namespace wyl::gen
