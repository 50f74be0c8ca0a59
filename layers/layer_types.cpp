// The table of the 35 layer types. Each entry is the one place that knows a
// type's id, class, names, source image and knobs; the factory creates the
// class by its id.
#include "layers/layer_types.h"

#include "layers/layer_colour.h"
#include "layers/layer_draw_text.h"
#include "layers/layer_filter.h"
#include "layers/layer_internal.h"
#include "layers/layer_library.h"
#include "layers/layer_light.h"
#include "layers/layer_little_planet.h"
#include "layers/layer_simple_colour.h"
#include "layers/layer_texture.h"
#include "layers/layer_tone.h"

namespace wyl {

namespace {
template <class T>
std::unique_ptr<CLayer> Make() {
  return std::make_unique<T>();
}
template <class T, int Id>
std::unique_ptr<CLayer> MakeInternal() {
  return std::make_unique<T>(Id);
}

const std::vector<LayerKnobDesc> kSimpleKnobs = {{"Image Layer", 10, 0, 0, 1}, {"Enable Resizing", 1, 0, 0, 1}};
const std::vector<LayerKnobDesc> kOutlineKnobs = {{"Image outline", 10, 0, 0, 1}, {"Enable Resizing", 1, 0, 0, 1}};
const std::vector<LayerKnobDesc> kTextureKnobs = {{"cache image Layer", 10, 0, 0, 1},
                                                  {"Enable Resizing", 1, 0, 0, 1}};

std::vector<LayerTypeDesc> BuildTable() {
  using S = CLayerInternalSimple;
  using T = CLayerInternalTexture;
  std::vector<LayerTypeDesc> t;
  // clang-format off
  t.push_back({0, "CLayerInternalSimple", "Layer: Painted Image", "painted", "Painted image", "PAINTEDIMG", kSimpleKnobs, MakeInternal<S, 0>});
  t.push_back({1, "CLayerInternalTexture", "Layer: Input Image", "input", "Original input image", "wyltemp_cropinp.tmp", kTextureKnobs, MakeInternal<T, 1>});
  t.push_back({2, "CLayerInternalTexture", "Layer: Input Pre-Proc", "inputplus", "Pre-Proc Input image", "wyltempinp.tmp", kTextureKnobs, MakeInternal<T, 2>});
  t.push_back({3, "CLayerInternalTexture", "Layer: Underpaint", "underpaint", "Underpaint Layer", "wyltemp_up.tmp", kTextureKnobs, MakeInternal<T, 3>});
  t.push_back({4, "CLayerInternalTexture", "Layer: Dry Reveal", "dryreveal", "Dry Reveal layer", "wyltemp_dr.tmp", kTextureKnobs, MakeInternal<T, 4>});
  t.push_back({5, "CLayerInternalTexture", "Layer: Detail Mask", "mask", "Detail Mask layer", "wyltempdmask.tmp", kTextureKnobs, MakeInternal<T, 5>});
  t.push_back({6, "CLayerInternalTexture", "Layer: Painting - No FX", "inputnoc", "Painted layer without canvas texture", "wyltempdlr.tmp", kTextureKnobs, MakeInternal<T, 6>});
  t.push_back({7, "CLayerInternalTexture", "Layer: Canvas Primer", "canvas", "Canvas Primer", "wyltempclr.tmp", kTextureKnobs, MakeInternal<T, 7>});
  t.push_back({8, "CLayerInternalSimple", "Layer: Image Outline", "outline", "Image Outline", "OUTLINE", kOutlineKnobs, MakeInternal<S, 8>});
  t.push_back({9, "CLayerBW", "BW Filter", "bw",
      "Desaturate image while allowing you to set the weighting of the channels. The default weighting is the common intensity formula that heavily favors green channel", "",
      {{"Desaturation %", 0, 100, 0, 100}, {"Color Weights", 2, 0, 0, 1}, {"RGB", 20, 0.38, 0, 1, 0.383},
       {"Reset", 12, 1, 0, 1}, {"Linear|BW Heavy Sky|BW Hard Light", 3, 0, 0, 2}}, Make<CLayerBW>});
  t.push_back({10, "CLayerInvert", "Invert", "invert", "Inverts Image or just each channels separately.", "",
      {{"Invert R Channel", 1, 1, 0, 1}, {"Invert G Channel", 1, 1, 0, 1}, {"Invert B Channel", 1, 1, 0, 1}}, Make<CLayerInvert>});
  t.push_back({11, "CLayerOrton", "Orton Filter", "orton", "Orton effect will creates slightly out of focus misty image.", "",
      {{"Orton Radius ", 0, 70, 0, 100}, {"Light Tonality", 2, 0, 0, 1}, {"RGB", 21, 0.38, 0, 1, 0.383}, {"Reset", 12, 1, 0, 1}}, Make<CLayerOrton>});
  t.push_back({12, "CLayerBlur", "Gaussian Blur", "blur", "Fast Blur using Gaussian kernel. Use it well...", "",
      {{"Blur Radius", 14, 2.5, 0.1, 250}}, Make<CLayerBlur>});
  t.push_back({13, "CLayerCurves", "Curves", "curves",
      "Apply Curves to Image. You can edit the curves in the graph by adding and moving points. To delete point Right-click on it", "",
      {}, Make<CLayerCurves>});
  t.push_back({14, "CLayerCurvesEQ", "Color Equalizer", "curveseq",
      "You can increase and decrease saturation of different part of spectra by adding and moving points on the curve. To delete point Right-click on it", "",
      {}, Make<CLayerCurvesEQ>});
  t.push_back({15, "CLayerCurvesHue", "Hue Shift", "hueshift",
      "You can shift HUE of different part of spectra by adding and moving points on the curve. You can for example turn sky red by moving the curve from blue parts up into a red zone. To delete point Right-click on it", "",
      {}, Make<CLayerCurvesHue>});
  t.push_back({16, "CLayerLevels", "Levels", "levels", "Adjusts and Manipulates the tonal range of an image using Histogram view.", "",
      {{"RGB Channels|Red Channel|Green Channel|Blue Channel", 8, 0, 0, 3}, {"Input Levels", 2, 0, 0, 1},
       {"Shadow", 0, 0, 0, 255}, {"Midtones (Gamma)", 13, 1, 0.1, 10}, {"Highlights", 0, 255, 0, 255},
       {"Output Levels", 2, 0, 0, 1}, {"Shadow", 0, 0, 0, 255}, {"Highlights", 0, 255, 0, 255},
       {"Reset All|Reset Gamma", 12, 0, 0, 2}}, Make<CLayerLevels>});
  t.push_back({17, "CLayerVignette", "Vignette", "vignette", "Vignette effects adds an edge darkening to the image", "",
      {{"Circle Size", 0, 0.5, 0.4, 1}, {"Center ", 22, 0.5, 0, 1, 0.5}, {"Edge Softness", 0, 40, 0, 100},
       {"Vignette Shadow Level", 0, 95, 0, 128}, {"Visible Vignette", 0, 120, 0, 128},
       {"Opaque Vignette (Mask)", 1, 0, 0, 1}}, Make<CLayerVignette>});
  t.push_back({18, "CLayerMysterious", "Mysterious Light", "vignette2",
      "Add two light areas on the image and apply 'mysterious' color tint.", "",
      {{"Light Cone", 0, 0.45, 0.4, 1}, {"Light 1 Position ", 22, 0.75, 0, 1, 0.31},
       {"Light 2 Position ", 22, 0.25, 0, 1, 0.7}, {"Light Softness", 0, 50, 0, 100}, {"RGB", 20, 0.7, 0, 1, 0.66},
       {"Cyan", 0, 12, 0, 128}, {"Magenta", 0, 50, 0, 128}, {"Yellow", 0, 10, 0, 128}}, Make<CLayerMysterious>});
  t.push_back({19, "CLayerTint", "Tint", "tint",
      "Tint the image by shifting its RGB value - a good tool to create Sepia and other tones", "",
      {{"R Shift", 0, 30, -50, 50}, {"G Shift", 0, 0, -50, 50}, {"B Shift", 0, -30, -50, 50}}, Make<CLayerTint>});
  t.push_back({20, "CLayerSharpen", "Sharpen", "sharpen",
      "Sharpening based on removing the Gaussian Blur from an image. Very effective tool. Please Zoom to 1:1 to correctly evaluate the amount of Sharpening", "",
      {{"Amount", 0, 0.3, 0, 2}, {"Radius", 14, 2.5, 0.1, 250}, {"Threshold", 0, 0, 0, 255}, {"Note:", 2, 0, 0, 1},
       {"Please Zoom to 1:1 to correctly evaluate the amount of Sharpening", 10, 0, 0, 1}}, Make<CLayerSharpen>});
  t.push_back({21, "CLayerDenoise", "Noise-Reduction", "denoise",
      "Edge preserving advanced Noise Removal. Please set the zoom to 1:1 to properly evaluate the effect.", "",
      {{"Amount", 0, 60, 0, 100}, {"Radius", 0, 6, 1, 20}, {"Filter Type", 2, 0, 0, 1}, {"Softer|Sharper", 3, 0, 0, 1},
       {"Note:", 2, 0, 0, 1}, {"Please Zoom to 1:1 to correctly evaluate the amount of Noise Reduction", 10, 0, 0, 1}},
      Make<CLayerDenoise>});
  t.push_back({22, "CLayerTexture", "Texture File", "texture",
      "Adds a texture layer that can be blended with the main image or used as a mask with Mask Layer blending. The texture can be stretched or placed in relative position", "",
      {{"", 23, -1, 0, 0, 7}, {"Options", 2, 1, 0, 2, -4}, {"Invert", 1, 0, 0, 1}, {"Stretch to Whole Frame", 1, 1, 0, 1},
       {"Autorotate for best fit", 1, 1, 0, 1}}, Make<CLayerTexture>});
  t.push_back({23, "CLayerBrContrast", "Brightness/Contrast", "contrast",
      "Brightness and Contrast settings, good for quick adjustments.", "",
      {{"Brightness", 0, 0, -100, 100}, {"Contrast", 0, 0, -100, 100}, {"Apply to Luminance Only", 1, 1, 0, 1},
       {"Reset", 12, 1, 0, 1}}, Make<CLayerBrContrast>});
  t.push_back({24, "CLayerHueSat", "Hue/Saturation/Lightness", "hue2",
      "Adjust Hue/Saturation/Lightness. Alternatively you can use colorize to make a single tone image.", "",
      {{"Hue", 0, 0, -180, 180}, {"Saturation", 0, 0, -100, 100}, {"Lightness", 0, 0, -100, 100},
       {"Colorize", 1, 0, 0, 1}, {"Reset", 12, 0, 0, 1}}, Make<CLayerHueSat>});
  t.push_back({25, "CLayerMicroSharpen", "Micro Contrast", "local", "Enhance Local contrast of an image", "",
      {{"Micro Contrast Type", 2, 0, 0, 1}, {"Stronger Shadows|Uniform Enhancer", 3, 1, 0, 1},
       {"Micro-Contrast Radius", 0, 0.4, 0.01, 1}, {"Micro Contrast Strength", 0, 0.6, 0, 1}}, Make<CLayerMicroSharpen>});
  t.push_back({26, "CLayerPolarizer", "Polarizer Filter", "polarize",
      "Create light polarizing effect. When combined with BW filter it can create an infrared simulation", "",
      {{"Strength", 0, 85, 0, 100}, {"Polarize Light", 2, 0, 0, 2}, {"RGB", 20, 0.8, 0, 1, 0.8}}, Make<CLayerPolarizer>});
  t.push_back({27, "CLayerNoise", "Noise Generate", "noise",
      "Generate different noise over solid color. Use as mask with Mask Layer blending. Set your zoom to 1:1 to correctly see the level of noise.", "",
      {{"Gaussian|Negative Exponential|Rayleigh|Uniform|Perlin", 3, 0, 0, 4}, {"Size", 0, 20, 1, 100},
       {"Base Color", 4, 16777215, 0, 16777215, 9868167}}, Make<CLayerNoise>});
  t.push_back({28, "CLayerDynaLight", "Dynamic Light", "dynamic", "Creates dramatic look by increasing the local dynamics.", "",
      {{"Dramatic Tone ", 0, 25.625, 0, 100}, {"Radius", 0, 5.5, 3, 12}}, Make<CLayerDynaLight>});
  t.push_back({29, "CLayerLittlePlanet", "Little Planet", "planet",
      "The Little Planet effect. Please set the preview zoom to Fit to Screen. If Zoomed In the image will not correspond to the actual effect that will be exported", "",
      {{"Little Planet|Big Tunnel", 3, 0, 0, 1}, {"Zoom", 0, 10, 10, 100}, {"Compress Horizon", 0, 0, 0, 1},
       {"Blend Edges", 0, 30, 0, 100}, {"Mirror Edges|Overlap Edges", 3, 1, 0, 1}, {"Rotation", 0, 0, 0, 360},
       {"The effect correctly displays only if the Zoom is in Fit to Screen mode", 10, 0, 0, 100}}, Make<CLayerLittlePlanet>});
  t.push_back({30, "CLayerVibrance", "Vibrance", "vibrance",
      "Increase Saturation without over-saturating the whole image, but don't go too high.", "",
      {{"Amount", 0, 1, 0, 5}}, Make<CLayerVibrance>});
  t.push_back({31, "CLayerSolidColor", "Solid Color", "color", "A simple solid color layer - use it for blending with other layers", "",
      {{"Color", 4, 0, 0, 16777215, 9868167}, {"Enable Resizing", 1, 0, 0, 1}}, Make<CLayerSolidColor>});
  t.push_back({32, "CLayerPaintery", "Paint Effect", "painter", "Simple paint-like effect. Creates painted look.", "",
      {{"Brush Width", 0, 5, 1, 30, 1}, {"Color Density", 0, 42, 10, 128}, {"Blend Edges", 1, 1, 0, 1},
       {"Increase Contrast", 1, 1, 0, 1}}, Make<CLayerPaintery>});
  t.push_back({33, "CLayerDrawText", "Draw Text", "drawtext", "Draw text line", "",
      {{"Text Line", 17, 0, 0, 0}, {"Font", 2, 49, 0, 100}, {"Font Size", 0, 10, 1, 30}, {"Bold", 1, 0, 0, 1},
       {"Italics", 1, 0, 0, 1}, {"Default ", 9, 0, 0, 1}, {"Text Color ", 4, 65279, 0, 16777215, 9868167},
       {"Opacity", 0, 100, 0, 100}, {"Shadow/Glow", 1, 1, 0, 1}, {"Shadow Color ", 4, 0, 0, 16777215},
       {"Shadow Blur", 0, 5, 0, 10}, {"Shadow Offset", 0, 5, 0, 10},
       {"Please set the Zoom to 'Fit to Screen' to correctly see the size and position of the text relative to the image", 10, 0, 0, 1}},
      Make<CLayerDrawText>});
  t.push_back({34, "CLayerColorMatch", "Match Colors", "match", "Match your colors of your image to the colors of an existing photo", "",
      {{"Strength", 0, 0.7, 0, 1}, {"", 23, -1, 0, 0, 7}}, Make<CLayerColorMatch>});
  // clang-format on
  return t;
}
}  // namespace

const std::vector<LayerTypeDesc>& GetLayerTypes() {
  static const std::vector<LayerTypeDesc> table = BuildTable();
  return table;
}

const LayerTypeDesc* FindLayerType(int id) {
  const auto& t = GetLayerTypes();
  if (id < 0 || id >= static_cast<int>(t.size())) return nullptr;
  return &t[static_cast<size_t>(id)];
}

}  // namespace wyl
