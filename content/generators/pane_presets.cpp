#include "content/generators/pane_presets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "document/wyl_doc.h"
#include "imaging/gaussian_rec_blur.h"
#include "imaging/is_image_ex.h"
#include "imaging/my_trace.h"
#include "imaging/quick_bitmap8.h"
#include "painting/relief_light.h"
#include "platform/core/archive.h"

namespace wyl::gen {

namespace {

std::vector<uint8_t> Bytes(Archive& ar) { return ar.TakeBuffer(); }

// The straight thickness curve: two points and the identity table.
void WriteStraightCurve(Archive& ar) {
  ar << int32_t{2} << int32_t{0} << int32_t{0} << int32_t{10000} << int32_t{10000};
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[size_t(i)] = uint8_t(i);
  ar.WriteBytes(table.data(), table.size());
}

Picture FromImage(const CISImageEx& img) {
  Picture p(int(img.m_nWidth), int(img.m_nHeight));
  const uint8_t* px = img.GetPixels();
  for (size_t i = 0; i < size_t(p.w) * p.h; ++i)
    for (int k = 0; k < 3; ++k) p.rgb[i * 3 + k] = px[i * 3 + k];
  return p;
}

// A pane's sample picture and its paint mask, resized to the sample.
std::pair<Picture, Picture> SampleAndMask(const fs::path& folder) {
  Picture sample = LoadPicture(folder / "_default_.ppg");
  Picture mask = LoadPicture(folder / "_defaultmask_.ppg");
  if (mask.w != sample.w || mask.h != sample.h) mask = Resize(mask, sample.w, sample.h);
  return {std::move(sample), std::move(mask)};
}

// ---- material and lights -------------------------------------------------

struct LightSpec {
  int32_t kind;
  uint32_t colour;  // COLORREF
  double intensity, azimuth, elevation, x, y;
};

struct LightPreset {
  std::string name;
  double ambient, diffuse, specular, shininess;
  int32_t thickness, sharpEdges;
  std::vector<LightSpec> lights;
};

const std::vector<LightPreset>& LightPresets() {
  static const std::vector<LightPreset> presets = {
      // The pane's own starting model.
      {"default", 157 / 255.0, 150 / 128.0, 78 / 128.0, 3.0, 52, 12,
       {{1, 0xFFFFFF, 0.5, 8.373995803558529, 2.0, 0.5, 0.5}}},
      {"soft impasto", 150 / 255.0, 140 / 128.0, 50 / 128.0, 4.0, 70, 8,
       {{1, 0xFFFFFF, 0.6, 3.93, 2.0, 0.5, 0.5}}},
      {"glossy varnish", 140 / 255.0, 130 / 128.0, 180 / 128.0, 12.0, 45, 14,
       {{1, 0xFFFFFF, 0.55, 8.37, 2.2, 0.5, 0.5}}},
      {"raking light", 120 / 255.0, 160 / 128.0, 60 / 128.0, 3.0, 90, 4,
       {{1, 0xFFFFFF, 0.7, 3.14159, 5.0, 0.5, 0.5}}},
      // A cool daylight and a warm lamp at the lower right.
      {"two lamps", 130 / 255.0, 140 / 128.0, 90 / 128.0, 6.0, 55, 10,
       {{1, 0xFFF0E6, 0.4, 8.37, 2.0, 0.5, 0.5}, {2, 0xC8E6FF, 0.8, 3.0, 2.0, 0.75, 0.3}}},
      {"thin paint", 170 / 255.0, 140 / 128.0, 35 / 128.0, 2.0, 25, 20,
       {{1, 0xFFFFFF, 0.45, 8.37, 2.0, 0.5, 0.5}}},
      // Negative thickness: the paint lies in hollows, as in a carved board.
      {"engraved", 150 / 255.0, 150 / 128.0, 70 / 128.0, 4.0, -60, 6,
       {{1, 0xFFFFFF, 0.6, 5.5, 2.5, 0.5, 0.5}}},
  };
  return presets;
}

void BuildModel(const LightPreset& p, CReliefLight& model) {
  model.m_dStrength = 1.0;
  model.m_dViewDistance = 10000.0;
  model.m_coef.m_dAmbient = p.ambient;
  model.m_coef.m_dDiffuse = p.diffuse;
  model.m_coef.m_dSpecular = p.specular;
  model.m_coef.m_dShininess = p.shininess;
  model.m_materialColor = 0xFFFFFF;
  model.m_specularColor = 0xFFFFFF;
  model.m_nColorSource = 0;
  model.m_nSmoothing = p.sharpEdges;
  model.m_nDepthPercent = p.thickness;
  for (const LightSpec& l : p.lights) {
    auto light = std::make_unique<CReliefLightSource>();
    light->m_nType = l.kind;
    light->m_color = l.colour;
    light->m_dIntensity = l.intensity;
    light->m_dAngle = l.azimuth;
    light->m_dElevation = l.elevation;
    light->m_dX = l.x;
    light->m_dY = l.y;
    model.AddLight(std::move(light));
  }
}

// The pane's thumbnail: the sample lit as a relief whose height follows the
// mask, scaled by the thickness (a negative one inverts the mask).
Picture LightThumbnail(CReliefLight& model, const Picture& sample, const Picture& maskPic) {
  const int w = sample.w, h = sample.h;
  std::vector<uint8_t> buf(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = sample.At(x, y);
      uint8_t* q = &buf[(size_t(h - 1 - y) * w + x) * 4];  // rows bottom-up
      q[0] = uint8_t(std::lround(c.b));
      q[1] = uint8_t(std::lround(c.g));
      q[2] = uint8_t(std::lround(c.r));
      q[3] = 255;
    }
  const double t = model.m_nDepthPercent / 100.0;
  std::vector<uint16_t> map(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int m = int(std::lround(maskPic.At(x, y).r));
      int hv = t >= 0 ? 255 - int(m * std::fabs(t)) : 255 - int((255 - m) * std::fabs(t));
      hv = std::clamp(hv, 0, 255);
      map[size_t(y) * w + x] = uint16_t(hv * 257);
    }
  if (model.m_nSmoothing > 0) CGaussianRecBlur().BlurGray16(map.data(), w, h, model.m_nSmoothing / 10.0);
  model.SetHeightMap(map.data(), w, h);
  if (model.GetLightCount() > 0) model.Apply(buf.data(), w, h);
  model.SetHeightMap(nullptr, 0, 0);
  Picture out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* q = &buf[(size_t(h - 1 - y) * w + x) * 4];
      out.Set(x, y, {float(q[2]), float(q[1]), float(q[0])});
    }
  return out;
}

void WriteLights(const fs::path& share) {
  const fs::path folder = share / "lights";
  const auto [sample, mask] = SampleAndMask(folder);
  for (const LightPreset& p : LightPresets()) {
    CReliefLight model;
    BuildModel(p, model);
    Archive ar = Archive::ForStoring();
    model.Serialize(ar);
    WriteStraightCurve(ar);
    ar << int32_t{0};
    SaveBytes(folder / (p.name + ".mat"), Bytes(ar));
    SaveJpeg(LightThumbnail(model, sample, mask), folder / (p.name + ".jpg"));
  }
}

// ---- canvas ---------------------------------------------------------------

void LoadRgb(const fs::path& path, CISImageEx& img) {
  if (img.LoadFile(path) != kISOk || img.ConvertToRGB() != kISOk) throw std::runtime_error("cannot read " + path.string());
}

// Each preset with the canvas pane's thumbnail of a saved preset, on the
// pane's sample picture.
void WriteCanvases(const fs::path& share) {
  const fs::path folder = share / "canvas";
  for (const CanvasPreset& p : StockCanvasPresets()) {
    Archive ar = Archive::ForStoring();
    p.record.Write(ar);
    SaveBytes(folder / (p.name + ".prs"), Bytes(ar));
    CISImageEx sample, mask, texture, mark;
    LoadRgb(folder / "_default_.ppg", sample);
    if (!p.record.reference.empty()) {
      LoadRgb(folder / "_defaultmask_.ppg", mask);
      if (mask.m_nWidth != sample.m_nWidth || mask.m_nHeight != sample.m_nHeight)
        mask.ResizeBilinear(int32_t(sample.m_nWidth), int32_t(sample.m_nHeight));
      LoadRgb(p.record.CanvasPath(share.string()), texture);
      if (p.record.tenuity == kCustomProfile) MakeProfilePicture(p.record, mark);
      RenderCanvasPresetThumbnail(sample, mask, texture, CanvasTextureLevel(texture), p.record, &mark);
    }
    SaveJpeg(FromImage(sample), folder / (p.name + ".ppg"));
  }
}

// ---- outline --------------------------------------------------------------

// The outline pane's thumbnail: its sample stroke (an ellipse) painted with
// the preset's brush at its size, then laid onto the sample by the
// document's own outline renderer with the preset's colour, style, strength,
// pressure and mixing mode.
Picture OutlineThumbnail(const OutlinePreset& p, const fs::path& samplePath, const fs::path& brushFile) {
  CISImageEx img;
  if (img.LoadFile(samplePath) != kISOk || img.ConvertToRGB() != kISOk)
    throw std::runtime_error("cannot read " + samplePath.string());
  const int W = int(img.m_nWidth), H = int(img.m_nHeight);
  img.ResizeBilinear(100, 100);
  std::vector<uint8_t> mask(100 * 100, 0);
  CISImageEx brush;
  if (brush.LoadFile(brushFile) == kISOk && brush.ConvertToRGB() == kISOk) {
    const float s = float(p.record.brushSize / 100.0) * 0.7f;
    if (s != 1.0f)
      brush.ResizeBilinear(std::max(1, int(brush.m_nWidth * s)), std::max(1, int(brush.m_nHeight * s)));
    CMyTrace trace;
    trace.PaintSampleStroke(mask.data(), 100, 100, brush.GetPixels(), int(brush.m_nWidth), int(brush.m_nHeight),
                            true, 1.0);
  }
  CWYLDoc doc;
  doc.InputImage().Copy(img);
  p.record.ApplyToDocument(doc, brushFile.parent_path().parent_path().string());
  CQuickBitmap8 cover;
  cover.SetFromBytes(mask.data(), 100, 100);
  doc.RenderOutline(&img, &cover);
  img.Sharpen(50);
  img.ResizeBilinear(W, H);
  return FromImage(img);
}

void WriteOutlines(const fs::path& share) {
  const fs::path folder = share / "outline";
  for (const OutlinePreset& p : StockOutlinePresets()) {
    Archive ar = Archive::ForStoring();
    p.record.Write(ar);
    SaveBytes(folder / (p.name + ".prs"), Bytes(ar));
    SaveJpeg(OutlineThumbnail(p, folder / "_default_.png", share / "Brushes" / p.record.brush), folder / (p.name + ".ppg"));
  }
}

}  // namespace

namespace {

CanvasPreset Canvas(const std::string& name, const std::string& reference, int32_t strength, int32_t tenuity) {
  CanvasPreset p{name, {}};
  p.record.reference = reference;
  p.record.strength = strength;
  p.record.tenuity = tenuity;
  p.record.SetProfilePoints({{0, 0}, {1, 1}});
  return p;
}

// The custom profile shows the weave in the middle tones and keeps it out of
// the deepest darks and the brightest lights, as a scumbled glaze does.
CanvasPreset MidToneWeave() {
  CanvasPreset p = Canvas("mid-tone weave", "objectpacks\\canvas1.bgp", 140, kCustomProfile);
  const std::vector<ProfilePoint> points = {{0, 0.15}, {0.45, 1.0}, {1, 0.2}};
  p.record.SetProfilePoints(points);
  p.record.table = BuildProfileTable(points, kCanvasProfileTension);
  return p;
}

}  // namespace

const std::vector<CanvasPreset>& StockCanvasPresets() {
  static const std::vector<CanvasPreset> presets = {
      Canvas("default", "objectpacks\\canvas1.bgp", 100, kThinLight),
      Canvas("paper grain", "objectpacks\\canvas2.bgp", 90, kThinLight),
      Canvas("fine linen", "Canvas\\Linen.jpg", 100, kThinLight),
      Canvas("rough burlap", "Canvas\\Burlap.jpg", 150, kUniformThin),
      Canvas("watercolour paper", "Canvas\\ColdPressed.jpg", 120, kThinDark),
      Canvas("smooth board", "Canvas\\SmoothBoard.jpg", 70, kThinLight),
      Canvas("no canvas", "", 100, kThinLight),
      MidToneWeave(),
  };
  return presets;
}

void MakeProfilePicture(const CanvasPresetRecord& preset, CISImageEx& picture) {
  DrawProfilePicture(preset.table, preset.ProfilePoints(), 160, 100, picture);
}

const std::vector<OutlinePreset>& StockOutlinePresets() {
  // method: 1 normalized gradient, 2 connected curved lines, 3 artistic
  // smoothing, 4 flow lines; style: 0 solid, 1 colour, 2 light colour, 3 grey;
  // mode: 0 normal, 1 multiply, 4 darken.
  static const std::vector<OutlinePreset> presets = {
      {"default", {1, 0, 50, 250, 0, 100, 0x202020, 127, "pencil.png", 1, 255, 0}},
      {"ink lines", {2, 0, 30, 300, 0, 80, 0x1A1410, 140, "ink.png", 1, 235, 40}},
      {"charcoal sketch", {3, 0, 60, 200, 0, 160, 0x2A2A2A, 100, "charcoal.png", 4, 230, 0}},
      {"coloured edges", {1, 0, 40, 260, 1, 120, 0, 127, "pencil.png", 1, 190, 0}},
      {"soft light lines", {4, 1, 70, 150, 2, 140, 0, 127, "charcoal.png", 0, 160, 0}},
      {"sepia pen", {2, 0, 35, 280, 0, 90, 0x1E3C64, 150, "ink.png", 1, 220, 20}},
  };
  return presets;
}

std::vector<std::string> StockLightPresetNames() {
  std::vector<std::string> names;
  for (const LightPreset& p : LightPresets()) names.push_back(p.name);
  return names;
}

Picture LoadPicture(const fs::path& path) {
  CISImageEx img;
  if (img.LoadFile(path) != kISOk || img.ConvertToRGB() != kISOk)
    throw std::runtime_error("cannot read " + path.string());
  return FromImage(img);
}

void WritePanePresets(const fs::path& share) {
  WriteLights(share);
  WriteCanvases(share);
  WriteOutlines(share);
}

}  // namespace wyl::gen
