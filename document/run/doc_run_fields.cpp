// The run's direction fields, built from the grey working input: the
// direction field the strokes follow (or the Follow pane's own field when
// "Custom Brush Follow" is on), and the sweep field of the curved strokes,
// with the sky's swirl blended into it, which straight strokes also follow
// when the template asks for coherent angles.
#include <algorithm>
#include <cmath>

#include "document/wyl_doc.h"

namespace wyl {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Bilinear sample of an 8-bit map at (x, y), coordinates clamped to the map.
double SampleMap(const uint8_t* m, int32_t w, int32_t h, double x, double y) {
  x = std::clamp(x, 0.0, w - 1.0);
  y = std::clamp(y, 0.0, h - 1.0);
  const int32_t x0 = static_cast<int32_t>(x), y0 = static_cast<int32_t>(y);
  const int32_t x1 = std::min(w - 1, x0 + 1), y1 = std::min(h - 1, y0 + 1);
  const double tx = x - x0, ty = y - y0;
  const uint8_t* r0 = m + static_cast<size_t>(y0) * w;
  const uint8_t* r1 = m + static_cast<size_t>(y1) * w;
  return (r0[x0] * (1 - tx) + r0[x1] * tx) * (1 - ty) + (r1[x0] * (1 - tx) + r1[x1] * tx) * ty;
}
}  // namespace

void CPaintingRun::BuildRunDirectionFields(const uint8_t* grey, int32_t W, int32_t H) {
  CBrushEngineParams& e = m_doc.m_brushEngine;
  m_bRunDirectionField = e.m_bTensorUse != 0 ? 1 : 0;
  m_bRunCustomFollow = 0;
  // With the swirl steering the direction field's weak cells, the flat areas
  // it was placed in also take the swirl into the sweep field.
  m_nAdvSwirlMode = e.m_bTensorUse && e.m_nTensorThreshType == CBrushFlowField::kVortexEngine ? 1 : 0;
  auto setParameters = [&](CBrushFlowField& f) {
    f.m_nThreshold = e.m_nTensorThreshold;
    f.m_nAngleOffset = e.m_nInitialBrushOrientDegrees;
    // Weak cells: a random angle, the threshold angle, or the swirl field.
    f.m_nMode = std::clamp(e.m_nTensorThreshType, 0, 2);
    f.m_fDefaultAngle = static_cast<float>(e.m_nThreshAngleDegrees / 180.0 * kPi);
    f.m_pSwirl = m_doc.StrokeFx().SwirlMapsValid() ? &m_doc.StrokeFx().SwirlField() : nullptr;
    if (f.m_nMode == CBrushFlowField::kVortexEngine && !f.m_pSwirl) f.m_nMode = CBrushFlowField::kRandomAngle;
  };
  setParameters(m_doc.Canvas().FeatureField());
  if (m_doc.Panes().CustomBrushFollow() && m_doc.Panes().FollowFlowUnderpaint().HasAngleMap()) {
    // The field the user drew keeps its angles; its strengths come from
    // this picture.
    m_doc.Canvas().FeatureField().CopyFrom(&m_doc.Panes().FollowFlowUnderpaint());
    setParameters(m_doc.Canvas().FeatureField());
    m_doc.Canvas().FeatureField().RecomputeStrength(grey, W, H, e.m_nRegularization);
    m_bRunCustomFollow = 1;
    m_bRunDirectionField = 1;
  } else {
    int32_t mapSize = e.m_nTensorMapSize;
    if (mapSize < 16) mapSize = 256;
    m_doc.Canvas().FeatureField().ComputeFromImage(grey, W, H, e.m_nRegularization, mapSize);
  }
  if (IsStopRequestedByUser()) return;

  // The sweep field's values in their ranges.
  e.m_nSweepMinSpan = std::max(0, e.m_nSweepMinSpan);
  if (e.m_nSweepAmpThresh < 1) e.m_nSweepAmpThresh = 6;
  e.m_nSweepAmpThresh = std::min(60, e.m_nSweepAmpThresh);
  e.m_nSweepPrecision = std::clamp(e.m_nSweepPrecision, 0, 150);
  e.m_nSweepPrecision2 = std::clamp(e.m_nSweepPrecision2, 0, 150);
  m_bUseCustomFlow = 0;
  // Coherent angles: straight strokes follow the sweep field too, unless the
  // user's own field steers them.
  const bool sweepAngles = e.m_bCoherentDabAngles && m_bRunDirectionField && !m_bRunCustomFollow;
  m_doc.Canvas().SweepField().Clear();
  if (!e.m_bSweepEnable && !sweepAngles) return;
  const int32_t S = std::max(e.m_nTensorMapSize, std::min(std::max(W, H), 1600));
  const int32_t g = m_doc.Canvas().GetSweepFieldSmooth();
  const int32_t radius = g < 1 ? 0 : static_cast<int32_t>(std::clamp<int64_t>(int64_t{S} * g / 3400, 2, S));
  m_doc.Canvas().SweepField().ComputeStructureTensor(grey, W, H, e.m_nRegularization, S, radius);
  if (!m_doc.Canvas().SweepField().HasAngleMap()) return;
  if ((m_doc.StrokeFx().AdvancedSwitches().m_bSky || m_nAdvSwirlMode == 1) && m_doc.StrokeFx().SwirlMapsValid() && !m_doc.StrokeFx().SkyMask().empty())
    BlendSwirlIntoFlowField();
  // The curved strokes and the coherent angles read the smoothed field.
  if (!m_doc.Canvas().SweepField().HasSmoothedMaps()) m_doc.Canvas().SweepField().Smooth(20, 3);
  if (sweepAngles) m_bUseCustomFlow = 1;
}

void CPaintingRun::BlendSwirlIntoFlowField() {
  CBrushFlowField& f = m_doc.Canvas().SweepField();
  const int32_t a = f.GetWidth(), b = f.GetHeight();
  const int32_t mw = m_doc.StrokeFx().SwirlMapW(), mh = m_doc.StrokeFx().SwirlMapH();
  const size_t maskBytes = static_cast<size_t>(std::max(0, mw)) * std::max(0, mh);
  if (a < 2 || b < 2 || !f.HasAngleMap() || !f.HasStrengthMap() || mw < 2 || mh < 2 || m_doc.StrokeFx().SkyMask().size() < maskBytes)
    return;
  // The flat-area mask steers the blend too in the second swirl mode.
  const uint8_t* second = m_nAdvSwirlMode == 1 && m_doc.StrokeFx().SwirlFlatMask().size() >= maskBytes ? m_doc.StrokeFx().SwirlFlatMask().data() : nullptr;
  const double offset = f.m_nAngleOffset * kPi / 180.0;
  const float sw = static_cast<float>(m_doc.StrokeFx().SwirlField().GetWidth()), sh = static_cast<float>(m_doc.StrokeFx().SwirlField().GetHeight());
  uint8_t* angles = f.GetAngleMap();
  uint8_t* strength = f.GetStrengthMap();
  bool changed = false;
  for (int32_t row = 0; row < b; ++row)
    for (int32_t col = 0; col < a; ++col) {
      const double u = (col + 0.5) / a, v = (row + 0.5) / b;
      double s = SampleMap(m_doc.StrokeFx().SkyMask().data(), mw, mh, mw * u - 0.5, mh * v - 0.5);
      if (second) s = std::max(s, SampleMap(second, mw, mh, mw * u - 0.5, mh * v - 0.5));
      const double F = s / 255.0;
      float vx, vy;
      if (!(F > 0.01) || !m_doc.StrokeFx().SwirlField().GetVectorAt(static_cast<float>(sw * u), static_cast<float>(sh * v), vx, vy))
        continue;
      double Hs = std::atan2(-vy, vx) + offset;
      if (Hs < 0) Hs += 2 * kPi;
      const size_t k = static_cast<size_t>(row) * a + col;
      const int q = angles[k], st = strength[k];
      // The cell's axial direction and the swirl's, mixed as doubled angles.
      const double J = q / 256.0 * 4 * kPi;
      const double X = std::cos(J) * (1 - F) * st / 255.0 + std::cos(2 * Hs) * F;
      const double Y = std::sin(J) * (1 - F) * st / 255.0 + std::sin(2 * Hs) * F;
      double Hn = Hs;
      if (X * X + Y * Y > 1e-12) Hn = std::atan2(Y, X) / 2;
      Hn = std::fmod(Hn, 2 * kPi);
      if (Hn < 0) Hn += 2 * kPi;
      int nb = static_cast<int>(Hn / (2 * kPi) * 256 + 0.5);
      if (nb >= 256) nb = 0;
      const int ns = std::max(st, std::min(255, static_cast<int>(F * 255 + 0.5)));
      if (nb != q || ns != st) changed = true;
      angles[k] = static_cast<uint8_t>(nb);
      strength[k] = static_cast<uint8_t>(ns);
    }
  if (changed) f.FreeSmoothedMaps();
}

}  // namespace wyl
