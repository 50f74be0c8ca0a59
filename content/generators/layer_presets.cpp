#include "content/generators/layer_presets.h"

#include <stdexcept>

#include "content/generators/brush_sheets.h"
#include "content/generators/styles.h"
#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "layers/layer.h"
#include "layers/layer_master.h"
#include "platform/core/files_util.h"

namespace wyl::gen {

namespace {

struct LayerStep {
  int type;
  int opacity;
  int blendMode;  // 0 = normal
};

struct Preset {
  std::string name;
  std::vector<LayerStep> layers;
};

// Layer type ids of the layer list.
constexpr int kBW = 9, kOrton = 11, kVignette = 17, kMysterious = 18, kTint = 19, kMicroContrast = 25,
              kVibrance = 30, kDynamic = 28;

const std::vector<Preset>& Presets() {
  static const std::vector<Preset> p = {
      {"Soft Glow", {{kOrton, 45, 0}}},
      {"Gallery Vignette", {{kVignette, 70, 0}}},
      {"Vivid Colour", {{kVibrance, 80, 0}}},
      {"Crisp Detail", {{kMicroContrast, 70, 0}}},
      {"Warm Tint", {{kTint, 35, 0}}},
      {"Evening Light", {{kMysterious, 60, 0}, {kVignette, 40, 0}}},
      {"Drama", {{kDynamic, 60, 0}, {kVignette, 50, 0}}},
      {"Charcoal Study", {{kBW, 100, 0}, {kMicroContrast, 50, 0}}},
  };
  return p;
}

Picture SamplePainting() {
  StyleDef d;
  d.name = "preset";
  d.brush = "filbert";
  d.seed = 91;
  d.palette = {Hex(0x86a9cf), Hex(0xeedcb8), Hex(0x8aa06a), Hex(0x5f7a3c), Hex(0x2e2a24)};
  d.lookStrokes = 1800;
  return PaintStyleThumbnail(d, MakeBrushSheet("filbert", 91), 240, 160);
}

}  // namespace

const std::vector<std::string>& LayerPresetNames() {
  static const std::vector<std::string> n = [] {
    std::vector<std::string> v;
    for (const Preset& p : Presets()) v.push_back(p.name);
    return v;
  }();
  return n;
}

void WriteLayerPresets(const fs::path& layers) {
  const Picture painting = SamplePainting();
  CISImageEx painted;
  std::vector<uint8_t> rgb = painting.Rgb8();
  if (painted.CreateFromRGB(rgb.data(), painting.w, painting.h) != kISOk)
    throw std::runtime_error("layer presets: cannot make the sample painting");
  for (const Preset& p : Presets()) {
    CLayerMaster stack;
    stack.ResetToDefault();
    for (const LayerStep& s : p.layers) {
      CLayer* layer = stack.AddLayer(s.type);
      if (!layer) throw std::runtime_error("layer presets: no layer type " + std::to_string(s.type));
      layer->m_nOpacity = s.opacity;
      layer->m_nBlendMode = s.blendMode;
    }
    std::string error;
    CreateFolders(layers);
    if (!stack.SavePreset(layers / (p.name + ".lyr"), &error)) throw std::runtime_error(p.name + ": " + error);
    // The preview: the stack over the sample painting.
    CQuickBitmap out;
    out.Create(painting.w, painting.h);
    stack.Render(&painted, nullptr, nullptr, out, 1.0, 0);
    Picture preview(painting.w, painting.h);
    for (int y = 0; y < painting.h; ++y)
      for (int x = 0; x < painting.w; ++x) {
        // Rendered rows run bottom-up, bytes blue, green, red, alpha.
        const uint8_t* q = out.GetData() + (size_t(painting.h - 1 - y) * painting.w + x) * 4;
        preview.Set(x, y, {float(q[2]), float(q[1]), float(q[0])});
      }
    SaveJpeg(preview, layers / (p.name + ".ppg"));
  }
}

}  // namespace wyl::gen
