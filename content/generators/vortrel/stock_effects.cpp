#include "content/generators/vortrel/stock_effects.h"

#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/core/graph_parameter.h"
#include "engine/nodes/node_types.h"

namespace wyl::content {

namespace {

using engine::CGraphMaster;
using engine::CGraphParameter;

constexpr int kMainNode = 1, kOutputNode = 2;
// The blend node's "Blending Type" list and the resize node's methods.
constexpr int kBlendNormal = 0, kBlendAverage = 1, kBlendScreen = 7, kBlendSoftLight = 11, kBlendLinearLight = 14;
constexpr int kResizeBicubic = 0, kResizeAreaAverage = 17;
constexpr int kAlphaFromIntensity = 0, kAlphaFromAlpha = 4;  // the alpha merge's "Get Alpha Channel from:" list
constexpr int kCannyMedium = 3;

// One node of a chain: its type and the values of some of its parameters.
// A step of type kOpenedShade or kOpenedShadeKeyKept is the opened shade
// below, its values those of its Dramatic Tone; one of type kFlatPlaces is
// the flattening of the flat places below, its values those of its Mean
// Shift.
struct Step {
  int type;
  std::vector<std::pair<int, double>> params;
};
constexpr int kOpenedShade = -1, kOpenedShadeKeyKept = -2, kFlatPlaces = -3;

int AddNode(CGraphMaster& g, const Step& s, int x, int y = 60) {
  const int id = g.AddNode(s.type, x, y, nullptr);
  for (const auto& [i, v] : s.params) g.FindNode(id)->SetParam(i, v);
  return id;
}

// Connects each (from, to, input pin) of `links`.
struct Link {
  int from, to, pin;
};
void Wire(CGraphMaster& g, std::initializer_list<Link> links) {
  for (const Link& l : links) g.Connect(l.from, l.to, l.pin);
}

// The nodes one step added: the one its values belong to and its last.
struct Added {
  int main, last;
};

// The picture flattened by a Mean Shift of `params` only in its flat places,
// a sky, a wall, a calm table, while its textured and detailed places, fur,
// a spoon's shine, a tower's struts, keep their own pixels. How much a place
// is flattened follows how little the picture changes there: its edges'
// strength (Sobel, over the picture softened by a pixel, so that a photo's
// grain counts as little at the working picture's size as at twice it)
// spread over a few pixels; flat below 3.5, left as it is above 8. The
// flattened picture takes that share as its alpha and is laid over the
// picture; the picture's own alpha is put back last.
Added AddFlatPlaces(CGraphMaster& g, const Step& s, int prev, int& x) {
  using namespace engine;
  const int flat = AddNode(g, {kMeanShiftType.type_id, s.params}, x, 20);
  const int calm = AddNode(g, {kGaussianBlurType.type_id, {{0, 1}, {1, 1}}}, x, 100);
  const int edges = AddNode(g, {kSobelType.type_id, {{0, 0}}}, x + 110, 100);
  const int spread = AddNode(g, {kGaussianBlurType.type_id, {{0, 6}, {1, 1}}}, x + 220, 100);
  const int detail = AddNode(g, {kLevelsType.type_id, {{2, 3.5}, {4, 8}}}, x + 330, 100);
  const int flatness = AddNode(g, {kInvertType.type_id, {}}, x + 440, 100);
  const int shared = AddNode(g, {kAlphaMergeType.type_id, {{1, kAlphaFromIntensity}}}, x + 550, 60);
  const int laid = AddNode(g, {kBlendType.type_id, {{0, 100}, {3, kBlendNormal}}}, x + 660, 60);
  const int last = AddNode(g, {kAlphaMergeType.type_id, {{1, kAlphaFromAlpha}}}, x + 770, 60);
  Wire(g, {{prev, flat, 1},
           {prev, calm, 1},
           {calm, edges, 1},
           {edges, spread, 1},
           {spread, detail, 1},
           {detail, flatness, 1},
           {flat, shared, 1},
           {flatness, shared, 2},
           {shared, laid, 1},
           {prev, laid, 2},
           {laid, last, 1},
           {prev, last, 2}});
  x += 880;
  return {flat, last};
}

// Adds step `s` after node `prev` at column `x` (moved on past it).
Added AddStep(CGraphMaster& g, const Step& s, int prev, int& x) {
  using namespace engine;
  if (s.type == kFlatPlaces) return AddFlatPlaces(g, s, prev, x);
  if (s.type != kOpenedShade && s.type != kOpenedShadeKeyKept) {
    const int id = AddNode(g, s, x);
    g.Connect(prev, id, 1);
    x += 110;
    return {id, id};
  }
  // The shade opened by the Dramatic Tone, its lightness taken into the
  // picture's own colour: the picture and the opened picture in Lab, the
  // lightness of the one merged into the other, and back to RGB. Taken
  // alone, the Dramatic Tone multiplies every channel by the light it
  // adds, so a dark plum cup or a shaded moss came out a vivid violet or an
  // acid green, its colour grown as fast as its light; in Lab a dark colour
  // lightens in its own hue and its colour grows more slowly.
  const int own = AddNode(g, {kLabType.type_id, {}}, x, 20);
  const int tone = AddNode(g, {kDramaticToneType.type_id, s.params}, x, 100);
  const int toneLab = AddNode(g, {kLabType.type_id, {}}, x + 110, 100);
  const int merge = AddNode(g, {kMergeChannelsType.type_id, {{0, 0}, {2, 0}, {4, 0}}}, x + 220, 60);
  const int opened = AddNode(g, {kLabType.type_id, {}}, x + 330, 60);
  Wire(g, {{prev, own, 1}, {prev, tone, 1}, {tone, toneLab, 1}, {own, merge, 1}, {toneLab, merge, 2}, {merge, opened, 1}});
  x += 440;
  if (s.type == kOpenedShade) return {tone, opened};
  // The picture keeps its own key: the opened picture's broad light (a
  // twentieth of the picture's width and more) is traded for the picture's
  // own, so only the light and shade within each part is opened. A dark
  // wood stays dark while its trunks stand apart from it, a cup's deep
  // shadow stays deep while its rim is drawn; opened whole, the wood turned
  // a hazy lime and the cups' shadows a flat purple. The broad light is the
  // picture shrunk to a tenth, softened and grown back, at the same share of
  // any picture's size. What is added, the picture's broad light less the
  // opened one's, goes through a blend as half its value over a middle grey.
  // The blends work on opaque copies; the picture's own alpha is put back
  // last.
  auto broad = [&](int from, int y) {
    const int opaque = AddNode(g, {kRemoveAlphaType.type_id, {}}, x, y);
    const int shrunk = AddNode(g, {kResizeType.type_id, {{0, 10}, {3, kResizeAreaAverage}}}, x + 110, y);
    const int soft = AddNode(g, {kGaussianBlurType.type_id, {{0, 0.8}, {1, 1}}}, x + 220, y);
    const int grown = AddNode(g, {kResizeType.type_id, {{0, 100}, {3, kResizeBicubic}}}, x + 330, y);
    Wire(g, {{from, opaque, 1}, {opaque, shrunk, 1}, {shrunk, soft, 1}, {soft, grown, 1}});
    return std::pair{opaque, grown};
  };
  const int ownBroad = broad(prev, 20).second;
  const auto [openedOpaque, openedBroad] = broad(opened, 100);
  x += 440;
  const int openedBroadInv = AddNode(g, {kInvertType.type_id, {}}, x, 100);
  const int change = AddNode(g, {kBlendType.type_id, {{0, 100}, {3, kBlendAverage}}}, x + 110, 60);
  const int kept = AddNode(g, {kBlendType.type_id, {{0, 100}, {3, kBlendLinearLight}}}, x + 220, 60);
  const int last = AddNode(g, {kAlphaMergeType.type_id, {{1, kAlphaFromAlpha}}}, x + 330, 60);
  Wire(g, {{openedBroad, openedBroadInv, 1},
           {ownBroad, change, 1},
           {openedBroadInv, change, 2},
           {openedOpaque, kept, 1},
           {change, kept, 2},
           {kept, last, 1},
           {prev, last, 2}});
  x += 440;
  return {tone, last};
}

// picture -> steps... -> output; the main value drives parameter `mainParam`
// of step `mainStep` over [lo, hi].
struct Chain {
  std::string file, name, description, mainLabel;
  std::vector<Step> steps;
  int mainStep = 0, mainParam = 0;
  double value = 0, lo = 0, hi = 1;
};

// picture -> steps... -> blend (over the picture, in `mode`) -> output; the
// main value is the blend's opacity.
struct Glaze {
  std::string file, name, description, mainLabel;
  std::vector<Step> steps;
  int mode = kBlendScreen;
  double opacity = 50;
};

bool WriteChain(const std::filesystem::path& folder, const Chain& c, std::string* error) {
  CGraphMaster g;
  int prev = kMainNode, x = 150, mainId = 0;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Added a = AddStep(g, c.steps[i], prev, x);
    if (int(i) == c.mainStep) mainId = a.main;
    prev = a.last;
  }
  g.Connect(prev, kOutputNode, 1);
  CGraphParameter table;
  table.Add(c.mainLabel, c.value, c.lo, c.hi, engine::kKindSlider, 0, mainId, c.mainParam);
  return SaveEffect(folder / c.file, g, table, c.name, c.description, error);
}

bool WriteGlaze(const std::filesystem::path& folder, const Glaze& c, std::string* error) {
  CGraphMaster g;
  int prev = kMainNode, x = 150;
  for (const Step& s : c.steps) prev = AddStep(g, s, prev, x).last;
  const int blend = AddNode(g, {engine::kBlendType.type_id, {{0, c.opacity}, {3, c.mode}}}, x);
  g.Connect(kMainNode, blend, 1);
  g.Connect(prev, blend, 2);
  g.Connect(blend, kOutputNode, 1);
  CGraphParameter table;
  table.Add(c.mainLabel, c.opacity, 0, 100, engine::kKindSlider, 0, blend, 0);
  return SaveEffect(folder / c.file, g, table, c.name, c.description, error);
}

const std::vector<Chain>& Chains() {
  using namespace engine;
  // The steps some chains share: a painter's full light, opening the light
  // and shade within each part of the picture by `amount` while the picture
  // keeps its key, or opening the shade whole; an old studio's light,
  // the edges darkened and the picture warmed (to the light of a 6300 K
  // lamp: at 5800 K a grey wall, a cat's fur and a concrete floor turned
  // sepia and pink, and a navy sky purple); a garden's richer colour.
  auto fullLight = [](double amount) { return Step{kOpenedShadeKeyKept, {{0, amount}, {1, 6}}}; };
  auto wholeLight = [](double amount) { return Step{kOpenedShade, {{0, amount}, {1, 6}}}; };
  const std::vector<Step> oldMaster = {{kVignetteType.type_id, {{0, 45}}}, {kTemperatureType.type_id, {{0, 8}}}};
  auto lushColour = [](double amount) { return Step{kColorBoostType.type_id, {{0, amount}}}; };
  // Each region pulled to its own colour, its edges kept; then, for a
  // poster's clean shapes, the colours cut to 128.
  const Step flatShapes = {kMeanShiftType.type_id, {{0, 70}, {1, 70}}};
  const std::vector<Step> cleanShapes = {flatShapes, {kMorphoSegmentType.type_id, {{0, 128}}}};
  // A chain's steps over a picture whose shade is first opened up within
  // each part by `amount` of Full Light's: its main value moves one step on.
  auto afterOpenedShade = [&](std::vector<Step> steps, double amount, bool keyKept = true) {
    steps.insert(steps.begin(), keyKept ? fullLight(amount) : wholeLight(amount));
    return steps;
  };
  static const std::vector<Chain> c = {
      {"insert_soften.vevev", "Soften", "Softens the picture so that the strokes lay broad, calm colour", "Softness",
       {{kGaussianBlurType.type_id, {{0, 2.0}}}}, 0, 0, 2.0, 0.5, 6.0},
      {"insert_simplify.vevev", "Simplify Shapes",
       "Smooths texture inside shapes and keeps their edges: fewer, clearer masses to paint", "Smoothing",
       {{kFastBilateralType.type_id, {{0, 60}, {1, 0.4}}}}, 0, 1, 0.4, 0.1, 0.9},
      {"insert_vivid.vevev", "Vivid Colour", "Richer colour before painting, as a painter heightens nature",
       "Colour", {{kColorBoostType.type_id, {{0, 40}}}}, 0, 0, 40, 0, 120},
      {"insert_contrast.vevev", "Clear Values", "More contrast between light and dark, for crisp value masses",
       "Contrast", {{kContrastType.type_id, {{0, 0}, {1, 20}, {2, 1}}}}, 0, 1, 20, 0, 60},
      {"addon_sharpen.vevev", "Crisp Detail", "Sharpens the fine detail the last strokes pick out", "Amount",
       {{kUnsharpMaskType.type_id, {{0, 0.8}, {1, 2.0}}}}, 0, 0, 0.8, 0, 2},
      {"surreal_wobble.vevev", "Wobbly Edges", "Bends the picture's edges gently, for a loose, hand-made line",
       "Wobble", {{kTurbulenceType.type_id, {{0, 30}, {1, 15}}}}, 0, 1, 15, 0, 60},
      {"outline_ink_lines.vevev", "Ink Lines", "Dark, connected lines of the picture's edges on white",
       "Detail", {{kGaussianBlurType.type_id, {{0, 1.5}}}, {kSobelType.type_id, {{0, kCannyMedium}}}}, 0, 0, 1.5,
       0.5, 4},
      {"portrait_smooth_skin.vevev", "Smooth Skin", "Evens out skin and small blemishes, keeps the features",
       "Smoothing", {{kFastBilateralType.type_id, {{0, 40}, {1, 0.5}}}}, 0, 1, 0.5, 0.1, 1},
      {"brush_soft_edge.vevev", "Soft Brush Edge", "Feathers a brush's coverage for soft-edged strokes",
       "Feather", {{kGaussianBlurType.type_id, {{0, 3.0}}}}, 0, 0, 3.0, 0.5, 10},
      // A drawing's values: the shadows lifted and each region's values
      // set apart from its surroundings (a dark trunk from the dark wood
      // behind it), the picture's range stretched to its own darkest and
      // lightest, the dark middle tones opened up and the darkest kept off
      // black, so that a drawing of a night scene or a dim forest aims at
      // hatching with white paper between its lines, never at a sheet of
      // even graphite or ink, while a daylight photo keeps its lights and
      // darks apart. Last, the blues of a sky or of water lose most of their
      // colour at their own brightness: as a draughtsman sees the sky as the
      // light of the scene, a clear blue sky is drawn in light, even
      // hatching, not in the deep grey its colour averages to. That step
      // needs the colour: a template that wants it runs the values before
      // the picture turns grey ("Apply before all other effects"); the stock
      // drawings run them on the grey picture, where the step leaves every
      // value as it is and a blue sky keeps the depth of its grey.
      {"addon_drawing_values.vevev", "Drawing Values",
       "Sets dark shapes apart from their surroundings, opens up dark values, keeps the darkest off black and "
       "lightens a blue sky, so a drawing keeps white paper between its lines",
       "Darkest Value",
       {{kLocalType.type_id, {{0, 60}, {1, 50}, {2, 50}}},
        {kHistoStretchType.type_id, {{0, 1.0}, {1, 1.0}}},
        {kLevelsType.type_id, {{3, 1.4}, {6, 50}}},
        {kHueShiftType.type_id, {{1, 215}, {2, 0.3}, {5, -65}}}},
       2, 6, 50, 0, 160},
      // A studio painting's light: the picture darkens toward its edges, as
      // a lit subject against a dim room, and warms, as under old varnish.
      {"addon_old_master.vevev", "Old Master Light",
       "Darkens the picture toward its edges and warms it, as a studio portrait under old varnish", "Edge Shadow",
       oldMaster, 0, 0, 45, 0, 100},
      // The same studio light over a picture whose shade is first opened up
      // within each part (half of Full Light): a dark wood or a dusk sky
      // keeps its trunks and towers drawn before the edges darken, even a
      // lit lattice at the very edge, so a night scene does not sink into
      // mud, while a lit face keeps its modelling.
      {"addon_studio_light.vevev", "Studio Light",
       "Opens up the shade within each part of the picture, then darkens it toward its edges and warms it",
       "Edge Shadow", afterOpenedShade(oldMaster, 50), 1, 0, 45, 0, 100},
      // Open-air light: the shade within each part of the picture is opened
      // up first (half of Full Light), then the shadows turn blue-violet and
      // are lifted a little off black, the lights warm, the middle tones
      // brighten and every colour grows richer, as a painter working in
      // daylight sees a scene: its coloured shadows show even in a small
      // thumbnail. The shadows keep most of their depth, so a face keeps its
      // modelling, a dark trunk stands against the wood's light and a tower's
      // lattice against a dusk sky; lifted further, a picture turns milky and
      // its darks dissolve. Without the opened shade a dark wood or a dusk sky
      // is all shadow and sinks into one violet murk. The shadows take a
      // touch of blue-violet, not a wash of it, and the darkest stay near
      // black: lifted to 20 with two thirds more violet, a navy uniform
      // and a black seat read as lavender and lilac, and the same paintings
      // with these deeper darks were hung above them 17 times of 24. The
      // middle tones brighten only a little (a gamma of 1.05): at 1.15 the
      // paintings came out a tenth lighter than their photos, a dusk sky
      // pale and leaves a garish yellow-green, and shown the photo beside
      // them two viewers hung this 12 times of 14.
      {"addon_sunlit.vevev", "Sunlit Colour",
       "Opens up the shade within each part of the picture, lifts the shadows and colours them blue-violet, "
       "warms the lights and heightens the colour, as a scene painted in open daylight",
       "Colour",
       afterOpenedShade({{kLevelsType.type_id, {{3, 1.05}, {6, 8}}},
                         {kColorBoostType.type_id, {{0, 50}}},
                         {kColorCorrType.type_id, {{1, 250}, {2, 0.11}, {9, 45}, {10, 0.12}}}},
                        50),
       2, 0, 50, 0, 120},
      // Chalk's values: pastel sticks cannot reach a deep black and every
      // colour carries a little of the white of the chalk, so the darkest
      // tones are lifted and the middle ones lighten (a gamma of 1.25). The
      // painting comes out a tenth lighter than its photo: shown the photo,
      // viewers hung half this lightening above it 14 times of 14, but among
      // the twelve styles' thumbnails Pastel was then taken for Gouache,
      // Foliage or Quorrin by three viewers of six, and by none of three
      // with its light. The sheet keeps its colour out to its edges: a pale
      // margin would read as a wash left on white paper.
      {"addon_chalk_values.vevev", "Chalk Values",
       "Lifts the darkest tones and lightens the middle ones, as colour laid in chalk",
       "Darkest Value",
       {{kLevelsType.type_id, {{3, 1.25}, {6, 55}}}},
       0, 6, 55, 0, 160},
      // Watercolour's high key: the lightest tones become the paper and the
      // darkest are lifted off black, while the middle tones keep their
      // value: the transparent washes over white paper already lay them
      // lighter than the photo. Lightened as well (a gamma of 1.15, the
      // paper from 235), a painting came out a fifth lighter than its photo,
      // a face pale, a cat's fur washed out and a dusk sky greyer; shown the
      // photo beside them, two viewers hung this 14 times of 14.
      {"addon_light_values.vevev", "Light Values",
       "Turns the lightest tones to paper and lifts the darkest off black",
       "Darkest Value", {{kLevelsType.type_id, {{3, 1.0}, {4, 245}, {6, 40}}}}, 0, 6, 40, 0, 160},
      // Clean shapes, a poster's: each region of the picture is pulled to its
      // own mean colour while its edges stay, and the colours are then cut
      // to a poster's 128, so the strokes lay flat, opaque shapes side by
      // side where a photo has soft gradients and texture (a sky turns to
      // bands of flat colour), and a face keeps its features. Cut to fewer,
      // a lamp's white core turns grey, a face breaks into pale patches and
      // a sky into crude bands.
      {"addon_clean_shapes.vevev", "Clean Shapes",
       "Flattens each region of the picture to its own colour and keeps its edges, then limits the colours "
       "to a poster's few, for clean, flat shapes",
       "Radius", cleanShapes, 0, 0, 70, 0, 100},
      // Gouache's bright shapes: the shade first opened up whole within each
      // part (a quarter of Full Light's amount), so a dim wood's trunks and a
      // dusk sky's towers become shapes of their own instead of one dark mass
      // and the gouache stays bright as its name says, then the flat places
      // pulled to their own colour, so that a sky, a wall or a crema is laid
      // in clean flat colour while fur, a spoon and a tower's struts keep
      // their detail. Only colours within 19 levels of each other merge (a
      // pixel distance of 45), a sky's grain but not a tower's lit struts
      // against a dusk sky: within 29 (70) the struts smeared into the sky.
      // Its colours are not cut: the flat strokes already lay a soft
      // backdrop in shapes, and cut to a poster's 128 as well it read as a
      // contour map's bands, a spoon broke into dark blotches and a dusk sky
      // into patches.
      {"addon_bright_shapes.vevev", "Bright Shapes",
       "Opens up the shade within each part of the picture, then flattens its flat places, a sky or a wall, "
       "to their own colour",
       "Radius", afterOpenedShade({{kFlatPlaces, {{0, 70}, {1, 45}}}}, 25, false), 1, 0, 70, 0, 100},
      // A painter's full light: each part of the picture has its tones
      // spread over its own range while the picture keeps its key (a dim
      // wood's trunks set apart from it while the wood stays dark, a face's
      // features drawn out of its shadows, under a sky that keeps its
      // light), so an oil painted in it is lively even in a small thumbnail
      // while its colour stays the photo's own.
      {"addon_full_light.vevev", "Full Light",
       "Opens up the shade within each part of the picture, so every part carries its own light and shade",
       "Amount", {fullLight(50)}, 0, 0, 50, 0, 100},
      // A garden's lush colour: every colour grows richer, so leaves and
      // grass painted in it are greener and a flower brighter.
      {"addon_lush_colour.vevev", "Lush Colour",
       "Richens every colour, as the greens of a garden in full leaf", "Colour", {lushColour(40)}, 0, 0, 40, 0,
       120},
      // A wood in full leaf and full light: the shade within each part of
      // the picture opened up, so a dark trunk stands apart from the dark
      // wood behind it, and then every colour made richer, as the greens of
      // a garden. The main value is the light; the colour is fixed.
      {"addon_lush_light.vevev", "Lush Light",
       "Opens up the shade within each part of the picture and richens every colour, as a wood in full leaf",
       "Light", {fullLight(50), lushColour(47)}, 0, 0, 50, 0, 100},
      {"brush_hard_edge.vevev", "Hard Brush Edge", "Cuts a brush's coverage at a level for crisp-edged strokes",
       "Level", {{kThresholdType.type_id, {{0, 128}}}}, 0, 0, 128, 20, 235},
  };
  return c;
}

const std::vector<Glaze>& Glazes() {
  using namespace engine;
  static const std::vector<Glaze> g = {
      {"impression_glow.vevev", "Soft Glow", "A misty glow over the lights, as in a hazy summer painting", "Glow",
       {{kGaussianBlurType.type_id, {{0, 8.0}}}}, kBlendScreen, 35},
      {"dryreveal_soft_wash.vevev", "Soft Wash", "A soft wash of the picture's colour laid over the painting",
       "Wash", {{kGaussianBlurType.type_id, {{0, 5.0}}}}, kBlendSoftLight, 40},
  };
  return g;
}

}  // namespace

const std::vector<std::string>& StockEffectNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Chain& c : Chains()) n.push_back(c.file);
    for (const Glaze& g : Glazes()) n.push_back(g.file);
    return n;
  }();
  return names;
}

bool WriteStockEffects(const std::filesystem::path& folder, std::string* error) {
  engine::RegisterNodeTypes();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const Chain& c : Chains())
    if (!WriteChain(folder, c, error)) return false;
  for (const Glaze& g : Glazes())
    if (!WriteGlaze(folder, g, error)) return false;
  return true;
}

bool SaveEffect(const std::filesystem::path& file, CGraphMaster& g, CGraphParameter& table, const std::string& name,
                const std::string& description, std::string* error) {
  engine::CVFBoxHeader header;
  header.Name = name;
  header.Description = description;
  if (!engine::SaveEffectFile(file, g, table, header, 0)) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace wyl::content
