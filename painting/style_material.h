#pragma once
// The material a style paints with: how its paint is lit as a relief when the
// painting is finished, how much height each stroke leaves, and the ground
// (canvas or paper) it is painted on. A style carries it as the companion
// file "<style>.mat" beside its template. The file starts with the record
// the material and lights pane stores for its presets (the lighting model,
// the thickness curve and a closing 0), so the pane can read it too; the
// style's own block follows.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "painting/relief_light.h"
#include "painting/toned_ground.h"

namespace wyl {

class Archive;

struct StyleMaterial {
  CReliefLight light;                     // lights, coefficients, depth, smoothing, chain position
  std::array<uint8_t, 256> heightCurve{};  // the thickness curve (identity when straight)
  // Height a stroke leaves at full cover, 0..255 per stamp: the relief the
  // light finds is the sum of the strokes' covers, bristle grooves included.
  int32_t strokeHeight = 0;
  // How far the ground's grain rises into the height where the paint is thin
  // (percent of its texture relief).
  int32_t groundRelief = 0;
  // The ground's texture, relative to the program folder (empty: the
  // application's canvas choice), and its strength in percent of the
  // application's canvas strength.
  std::string ground;
  int32_t groundStrength = 100;
  // The small brushes' thin paint. A detail stroke raises the paint by this
  // percent of what is left below the top at full cover, so its marks stay
  // small bumps on the paint below (0: it lays its own level like the
  // underpaint). At the picture's small features (eyes, a mouth, window
  // bars) only featureRelief percent of the relief is kept (100: all).
  int32_t detailRise = 0;
  int32_t featureRelief = 100;
  // In a found face only faceRelief percent of the relief is kept (100:
  // all): the light on a loaded brush's ridges draws pale streaks and dark
  // grooves over a cheek.
  int32_t faceRelief = 100;
  // How much of the ground shows at most where the paint is thin, in the
  // breaks between a brush's hairs and in the weave's hollows (percent).
  int32_t groundShow = 0;
  // A drawing's pencil pressure: its lines are lifted toward the paper by up
  // to pressureLift percent where the tone it draws is light, easing in from
  // tone pressureFrom to tone pressureTo (0: the lines keep their darkness).
  int32_t pressureFrom = 0, pressureTo = 255, pressureLift = 0;
  // The care at the small features, a drawing's or a painting's: the
  // picture's small darks there are pressed into it by featureDarks percent,
  // each pixel darkened in its own colour at most by featureDarksMost percent
  // (0: none).
  int32_t featureDarks = 0, featureDarksMost = 100;
  // And its small lights (an eye's white, a catchlight, teeth) lifted toward
  // the paper by featureLights percent, each pixel by at most
  // featureDarksMost percent (0: none).
  int32_t featureLights = 0;
  // 1: only the darks a lighter place encloses (a pupil, the line of a
  // mouth) are pressed in; the dark side of an edge between a light and a
  // dark place is left, so a painting's rims and contours get no dark halo.
  int32_t featureEnclosed = 0;
  // The ground toned from the picture's own masses before the first stroke
  // (off: the flat ground colour).
  GroundTone tone;
  // How far the skin of a painted face is laid smooth, its small flecks of
  // paint blended into it while its features keep their edges (percent; 0:
  // the strokes as they were laid).
  int32_t faceSkin = 0;
  // The richness a face's skin may reach where the photo's own is less
  // (0..255; 0: the skin keeps whatever colour the strokes laid).
  int32_t faceSkinCeiling = 0;
  // A watercolour's washes ended short of the sheet's edges: how far in
  // (per mille of the long side; 0: out to the edges), how far their edge
  // wanders (percent of that) and how deep the rim they dried to (percent).
  int32_t marginBand = 0, marginRagged = 0, marginRim = 0;
  // A divisionist's dots: each dot's colour turned from its place's toward
  // warm or cool by up to divideAmount levels (0: the place's colour).
  int32_t divideAmount = 0;
  // The same for the dots of the top-up that closes the gaps the strokes
  // left (its own amount: a flat sky reads as dots of its colour only if
  // they shimmer, and turned as far as the strokes they read as confetti).
  int32_t divideTopUp = 0;
  // A painter's last lines with a liner brush: the picture's thin lines the
  // strokes laid over take back up to thinLines percent of its colour (0:
  // the strokes as they lie).
  int32_t thinLines = 0;
  // Only the lines that run on straight and alone for thinLinesReach pixels
  // each way (of a picture 800 pixels on its long side) take it in full (0:
  // every line): a tower's struts, a mast, a wheel's spokes, not the short
  // strands of fur or the flecks of leaves, which the strokes paint as a
  // texture.
  int32_t thinLinesReach = 0;
  // 1: the lines are laid smooth, their colour taken from the picture's
  // places around each pixel (0: from the nearest, crisper, in steps).
  int32_t thinLinesSmooth = 0;
  // How much of a found face the template's add-on over the whole picture
  // leaves as it was (percent; 0: the add-on reaches faces as it does the
  // rest). A poster's flat shapes suit a wall or a sky and cut a face's soft
  // modelling into blotches.
  int32_t addonFaceKeep = 0;

  StyleMaterial();
  void Write(Archive& ar);
  // Throws the archive's error on a short or damaged record.
  void Read(Archive& ar);
};

// The companion of a template: same folder and name, extension ".mat".
std::filesystem::path StyleMaterialPath(const std::filesystem::path& templatePath);
// False (and `out` unchanged) when the file is missing or cannot be read.
bool LoadStyleMaterial(const std::filesystem::path& templatePath, StyleMaterial& out);

}  // namespace wyl
