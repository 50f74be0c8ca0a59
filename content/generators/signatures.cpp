#include "content/generators/signatures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "content/generators/stroke_font.h"
#include "platform/core/archive.h"

namespace wyl::gen {

namespace {

// Ink density 0..1 of each model at (u along the stroke 0..1, v across -1..1)
// for texture variant k. Noise wraps along the strip so the path repeats it
// without a seam.
struct ModelNoise {
  std::vector<TileNoise> fine, coarse;
  explicit ModelNoise(uint32_t seed) : fine(MakeOctaves(16, 3, seed)), coarse(MakeOctaves(4, 2, seed + 7)) {}
};

float ModelInk(const std::string& model, const ModelNoise& n, double u, double v, int k) {
  const double av = std::fabs(v);
  const float grain = Fbm(n.fine, u, 0.37 * k + (v + 1) * 0.5 * 0.25);
  const float slow = Fbm(n.coarse, u, 0.2 * k);
  if (model == "Felt Pen") {
    const float edge = 1 - Smooth(0.75f, 1.0f, float(av));
    return edge * (0.82f + 0.12f * slow);
  }
  if (model == "Pencil") {
    const float edge = 1 - Smooth(0.4f, 1.0f, float(av));
    return edge * std::clamp(grain * 1.6f - 0.25f, 0.f, 1.f) * 0.85f;
  }
  if (model == "Chalk") {
    const float edge = 1 - Smooth(0.55f + 0.3f * slow, 1.0f, float(av));
    return edge * std::clamp(grain * 2.2f - 0.6f, 0.f, 1.f);
  }
  // Bristle and Dry Brush: hairs across the width, each with its own tone.
  const int hairsAcross = 6;
  const double pos = (v + 1) * 0.5 * hairsAcross;
  const int hair = std::clamp(int(pos), 0, hairsAcross - 1);
  const double within = pos - hair - 0.5;
  const float tone = 0.6f + 0.4f * float(std::fmod(std::sin((hair + 1) * 12.9898 + k * 78.233) * 43758.5453, 1.0) * 0.5 + 0.5);
  const float hairShape = 1 - Smooth(0.25f, 0.5f, float(std::fabs(within)));
  const float edge = 1 - Smooth(0.8f, 1.0f, float(av));
  float ink = edge * (0.35f + 0.65f * hairShape) * tone;
  if (model == "Dry Brush") {
    // The paint runs out in streaks: hair by hair, where the slow noise is low.
    const float dry = Fbm(n.fine, u * 0.5, hair * 0.11 + k * 0.31);
    ink *= Smooth(0.38f, 0.52f, dry + 0.25f * slow);
  }
  return std::clamp(ink, 0.f, 1.f);
}

// ---- the path of a stock signature ------------------------------------------

void AddCurve(std::vector<SignaturePoint>& pts, double x0, double y0, double c1x, double c1y, double c2x,
              double c2y, double x1, double y1) {
  pts.push_back({x0, y0, kSigMove});
  pts.push_back({c1x, c1y, kSigCurve});
  pts.push_back({c2x, c2y, kSigContinuation});
  pts.push_back({x1, y1, kSigContinuation});
}

// Lettering in the program's stroke alphabet, slanted like handwriting, with
// an underline flourish; normalised to its box.
SignatureEntry MakeEntry(const std::string& name, const std::string& text, int32_t size, uint32_t colour,
                         const std::string& model) {
  StrokeText style;
  style.cell = 10;
  style.slant = 0.28;
  std::vector<SignaturePoint> pts;
  const std::vector<GlyphSegment> segs = TextSegments(text, 0, 0, style);
  double lastX = -1e9, lastY = -1e9;
  for (const GlyphSegment& s : segs) {
    if (std::fabs(s.x0 - lastX) > 1e-6 || std::fabs(s.y0 - lastY) > 1e-6) pts.push_back({s.x0, s.y0, kSigMove});
    pts.push_back({s.x1 == s.x0 && s.y1 == s.y0 ? s.x1 + 1.0 : s.x1, s.y1, kSigLine});
    lastX = s.x1;
    lastY = s.y1;
  }
  const double w = TextWidth(text, style), base = 7.6 * style.cell;
  AddCurve(pts, 0.02 * w, base + 8, 0.3 * w, base + 22, 0.7 * w, base - 2, 1.02 * w, base + 10);
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const auto& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  SignatureEntry e;
  e.name = name;
  SignatureFileRecord& r = e.record;
  r.strokes.SetAspect((maxY - minY) / (maxX - minX));
  for (auto& p : pts) r.strokes.AddPoint((p.x - minX) / (maxX - minX), (p.y - minY) / (maxY - minY), p.type);
  r.size = size;
  r.colour = colour;
  r.model = model;
  return e;
}

// The path as pieces in a box of w x h pixels; curves flattened.
std::vector<GlyphSegment> PathPieces(const CSignatureStrokes& strokes, double w, double h, double ox, double oy) {
  std::vector<GlyphSegment> out;
  const std::vector<SignaturePoint>& points = strokes.Points();
  double cx = 0, cy = 0;
  auto P = [&](const SignaturePoint& p) { return std::pair<double, double>(ox + p.x * w, oy + p.y * h); };
  for (size_t i = 0; i < points.size(); ++i) {
    const SignaturePoint& p = points[i];
    auto [x, y] = P(p);
    if (p.type == 6) {
      cx = x;
      cy = y;
    } else if (p.type == 2 || p.type == 3) {
      out.push_back({float(cx), float(cy), float(x), float(y)});
      cx = x;
      cy = y;
    } else if ((p.type == 4 || p.type == 5) && i + 2 < points.size()) {
      auto [x2, y2] = P(points[i + 1]);
      auto [x3, y3] = P(points[i + 2]);
      const double x0 = cx, y0 = cy;
      for (int k = 1; k <= 24; ++k) {
        const double t = k / 24.0, s = 1 - t;
        const double nx = s * s * s * x0 + 3 * s * s * t * x + 3 * s * t * t * x2 + t * t * t * x3;
        const double ny = s * s * s * y0 + 3 * s * s * t * y + 3 * s * t * t * y2 + t * t * t * y3;
        out.push_back({float(cx), float(cy), float(nx), float(ny)});
        cx = nx;
        cy = ny;
      }
      i += 2;
    }
  }
  return out;
}

// The library thumbnail: black strokes fitted into 53 x 34 on white.
Picture SignatureThumbnail(const CSignatureStrokes& strokes) {
  Picture p(53, 34);
  double w = 49, h = w * strokes.GetAspect();
  if (h > 30) {
    h = 30;
    w = h / strokes.GetAspect();
  }
  for (const GlyphSegment& s : PathPieces(strokes, w, h, (53 - w) / 2, (34 - h) / 2)) DrawSegment(p, s, 0.6, {0, 0, 0}, 1.0f);
  return p;
}

}  // namespace

const std::vector<std::string>& SignatureModelNames() {
  static const std::vector<std::string> names = {"Bristle", "Chalk", "Dry Brush", "Felt Pen", "Pencil"};
  return names;
}

Picture MakeSignatureModel(const std::string& model, int length, int width) {
  const auto& names = SignatureModelNames();
  const uint32_t seed = 900 + uint32_t(std::find(names.begin(), names.end(), model) - names.begin());
  ModelNoise noise(seed);
  Picture p(length, width);
  for (int y = 0; y < width; ++y)
    for (int x = 0; x < length; ++x) {
      const double u = (x + 0.5) / length, v = (y + 0.5) / width * 2 - 1;
      float ch[3];
      for (int k = 0; k < 3; ++k) ch[k] = 255.f * (1 - ModelInk(model, noise, u, v, k));
      p.Set(x, y, {ch[0], ch[1], ch[2]});
    }
  return p;
}

std::vector<SignatureEntry> StockSignatures() {
  return {
      MakeEntry("artist", "Artist", 30, 0x101418, "Basic"),
      MakeEntry("initials", "A.B.", 22, 0x1E2A5A, "Bristle"),
      MakeEntry("painted", "Painted", 34, 0x0A0A0A, "Felt Pen"),
  };
}

void WriteSignatures(const fs::path& share) {
  for (const std::string& m : SignatureModelNames()) SavePng(MakeSignatureModel(m), share / "BrushesSig" / (m + ".png"));
  const fs::path folder = share / "Signature";
  for (SignatureEntry& e : StockSignatures()) {
    Archive ar = Archive::ForStoring();
    e.record.Serialize(ar);
    SaveBytes(folder / (e.name + ".sig"), ar.TakeBuffer());
    SaveJpeg(SignatureThumbnail(e.record.strokes), folder / (e.name + ".ppg"));
  }
  // The fallback thumbnail: a pen line over a faint "Sign" on white.
  Picture fallback(53, 34);
  StrokeText style;
  style.cell = 1.4;
  style.slant = 0.25;
  DrawText(fallback, (53 - TextWidth("Sign", style)) / 2.0, 6, "Sign", style, {150, 150, 155});
  DrawSegment(fallback, {8, 27, 45, 25}, 0.7, {60, 60, 70}, 1.0f);
  SaveJpeg(fallback, folder / "_default_.ppg");
}

}  // namespace wyl::gen
