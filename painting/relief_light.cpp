// The relief lighting model: light preparation, the stored record and the two
// lighting passes (double precision serial, single precision row-parallel).
#include "painting/relief_light.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/archive.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

ReliefVec3 Add(const ReliefVec3& a, const ReliefVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
ReliefVec3 Sub(const ReliefVec3& a, const ReliefVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
ReliefVec3 Mul(const ReliefVec3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(const ReliefVec3& a, const ReliefVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The length passes through single precision before its reciprocal is taken.
double InvLength(const ReliefVec3& v) {
  const float len = static_cast<float>(std::sqrt(Dot(v, v)));
  return len > 0.0f ? 1.0 / static_cast<double>(len) : 0.0;
}
ReliefVec3 Unit(const ReliefVec3& v) { return Mul(v, InvLength(v)); }

// Toward a light at `angle` (radians, from +x towards +y) whose height is
// 1 / `elevation` over a unit step, not yet made a unit vector.
ReliefVec3 TowardLight(double angle, double elevation) {
  return {std::cos(angle), std::sin(angle), 1.0 / elevation};
}

ReliefVec3 ColorOf(uint32_t c) {
  return {static_cast<double>(c & 0xFF) / 255.0, static_cast<double>((c >> 8) & 0xFF) / 255.0,
          static_cast<double>((c >> 16) & 0xFF) / 255.0};
}

struct Vec3f {
  float x = 0, y = 0, z = 0;
};
// Inlined into the pixel loop: called three to five times per pixel.
[[gnu::always_inline]] inline float Dotf(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
[[gnu::always_inline]] inline Vec3f Unitf(const Vec3f& v) {
  const float len = std::sqrt(Dotf(v, v));
  if (!(len > 0.0f)) return v;
  const float k = 1.0f / len;
  return {v.x * k, v.y * k, v.z * k};
}
Vec3f ToFloat(const ReliefVec3& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

}  // namespace

// ---------------------------------------------------------------------------
// Records

void ReliefCoefficients::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteDouble(m_dAmbient);
    ar.WriteDouble(m_dDiffuse);
    ar.WriteDouble(m_dSpecular);
    ar.WriteDouble(m_dShininess);
  } else {
    m_dAmbient = ar.ReadDouble();
    m_dDiffuse = ar.ReadDouble();
    m_dSpecular = ar.ReadDouble();
    m_dShininess = ar.ReadDouble();
  }
}

void CReliefLightSource::PrepareForImage(int width, int height) {
  if (m_dElevation < 0.1) m_dElevation = 0.1;
  const ReliefVec3 toward = TowardLight(m_dAngle, m_dElevation);
  m_direction = Unit(toward);
  if (m_nType == Distant) {
    m_position = toward;
  } else {
    const double d = width * m_dDistance;
    m_position = {width * m_dX + d * toward.x, (1.0 - m_dY) * height + d * toward.y, d * toward.z};
  }
  m_lightColor = Mul(ColorOf(m_color), m_dIntensity);
  m_dConeCos = std::cos(m_dConeAngle);
}

void CReliefLightSource::Serialize(Archive& ar) {
  double* const d[] = {&m_dIntensity, &m_dAngle, &m_dElevation, &m_dSpotExponent, &m_dX,
                       &m_dY,         &m_dConeAngle, &m_dConeCos, &m_dDistance};
  if (ar.IsStoring()) {
    ar.WriteInt32(m_nType);
    ar.WriteUInt32(m_color);
    for (double* v : d) ar.WriteDouble(*v);
  } else {
    m_nType = ar.ReadInt32();
    m_color = ar.ReadUInt32();
    for (double* v : d) *v = ar.ReadDouble();
  }
}

ReliefVec3 CReliefLight::FlatGain() const {
  if (m_nColorSource != 0) return {1.0, 1.0, 1.0};
  const double ka = m_coef.m_dAmbient, kd = m_coef.m_dDiffuse;
  ReliefVec3 g{ka, ka, ka};
  for (const auto& l : m_lights) {
    if (l->m_nType != CReliefLightSource::Distant) continue;
    // A flat place faces straight up: it takes the light's height share.
    const double d = Unit(TowardLight(l->m_dAngle, std::max(0.1, l->m_dElevation))).z;
    g = Add(g, Mul(ColorOf(l->m_color), kd * l->m_dIntensity * d));
  }
  return g;
}

void CReliefLight::CopyFrom(const CReliefLight& o) {
  if (&o == this) return;
  m_dStrength = o.m_dStrength;
  m_dViewDistance = o.m_dViewDistance;
  m_coef = o.m_coef;
  m_materialColor = o.m_materialColor;
  m_specularColor = o.m_specularColor;
  m_nColorSource = o.m_nColorSource;
  m_nDepthPercent = o.m_nDepthPercent;
  m_nSmoothing = o.m_nSmoothing;
  m_nEffectChainPos = o.m_nEffectChainPos;
  std::vector<std::unique_ptr<CReliefLightSource>> lights;
  for (const auto& l : o.m_lights) {
    auto c = std::make_unique<CReliefLightSource>();
    c->m_nType = l->m_nType;
    c->m_color = l->m_color;
    c->m_dIntensity = l->m_dIntensity;
    c->m_dAngle = l->m_dAngle;
    c->m_dElevation = l->m_dElevation;
    c->m_dSpotExponent = l->m_dSpotExponent;
    c->m_dX = l->m_dX;
    c->m_dY = l->m_dY;
    c->m_dConeAngle = l->m_dConeAngle;
    c->m_dConeCos = l->m_dConeCos;
    c->m_dDistance = l->m_dDistance;
    lights.push_back(std::move(c));
  }
  m_lights = std::move(lights);
}

void CReliefLight::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteDouble(m_dStrength);
    ar.WriteDouble(m_dViewDistance);
    m_coef.Serialize(ar);
    ar.WriteUInt32(m_materialColor);
    ar.WriteUInt32(m_specularColor);
    ar.WriteInt32(m_nColorSource);
    ar.WriteInt32(static_cast<int32_t>(m_lights.size()));
    for (const auto& l : m_lights) l->Serialize(ar);
    ar.WriteInt32(0);
    ar.WriteInt32(m_nSmoothing);
    ar.WriteInt32(m_nDepthPercent);
    ar.WriteInt32(-1);
    return;
  }
  // Read everything first, so that a damaged record changes nothing.
  double strength = ar.ReadDouble();
  if (strength < 1.0) strength = 1.0;
  const double view = ar.ReadDouble();
  ReliefCoefficients coef;
  coef.Serialize(ar);
  const uint32_t material = ar.ReadUInt32();
  const uint32_t specular = ar.ReadUInt32();
  const int32_t source = ar.ReadInt32();
  const int32_t count = ar.ReadInt32();
  if (count < 0) throw ArchiveError("relief lighting record: negative light count");
  ar.RequireRemaining(static_cast<uint64_t>(count), 80);
  std::vector<std::unique_ptr<CReliefLightSource>> lights;
  lights.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto l = std::make_unique<CReliefLightSource>();
    l->Serialize(ar);
    lights.push_back(std::move(l));
  }
  ar.ReadInt32();
  const int32_t smoothing = ar.ReadInt32();
  const int32_t depth = ar.ReadInt32();
  ar.ReadInt32();
  m_dStrength = strength;
  m_dViewDistance = view;
  m_coef = coef;
  m_materialColor = material;
  m_specularColor = specular;
  m_nColorSource = source;
  m_lights = std::move(lights);
  m_nSmoothing = smoothing;
  m_nDepthPercent = depth;
}

void CReliefLight::AddLight(std::unique_ptr<CReliefLightSource> light) {
  if (light) m_lights.push_back(std::move(light));
}

CReliefLightSource* CReliefLight::GetLight(int index) const {
  if (index < 0 || index >= GetLightCount()) return nullptr;
  return m_lights[static_cast<size_t>(index)].get();
}

void CReliefLight::RemoveLight(const CReliefLightSource* light) {
  auto it = std::find_if(m_lights.begin(), m_lights.end(),
                         [light](const auto& p) { return p.get() == light; });
  if (it != m_lights.end()) m_lights.erase(it);
}

double CReliefLight::HeightAt(int x, int y) const {
  if (!m_pHeightMap || m_nMapWidth <= 0 || m_nMapHeight <= 0) return 0.0;
  const int w = m_nMapWidth, h = m_nMapHeight;
  // Floor modulo, so that the wrap holds for negative coordinates as well.
  const int xm = ((x % w) + w) % w, ym = ((y % h) + h) % h;
  return m_pHeightMap[static_cast<size_t>(h - 1 - ym) * w + xm] / 65535.0;
}

void CReliefLight::PrepareLights(int width, int height) {
  if (m_dStrength < 1.0) m_dStrength = 1.0;
  for (auto& l : m_lights) l->PrepareForImage(width, height);
}

// ---------------------------------------------------------------------------
// Double-precision pass

ReliefVec3 CReliefLight::ShadePixel(const ReliefVec3& p, const ReliefVec3& eye, ReliefVec3 normal,
                                    const ReliefVec3& s, const ReliefVec3& specular) const {
  // A pixel without a normal (an image one pixel wide or tall) is lit flat.
  if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 0.0) normal = {0.0, 0.0, 1.0};
  const ReliefVec3 n = Unit(normal);
  const ReliefVec3 v = Unit(Sub(eye, p));
  const double ka = m_coef.m_dAmbient, kd = m_coef.m_dDiffuse, ks = m_coef.m_dSpecular,
               q = m_coef.m_dShininess;
  ReliefVec3 acc = Mul(s, ka);
  for (const auto& lp : m_lights) {
    const CReliefLightSource& L = *lp;
    if (L.m_nType == CReliefLightSource::Ambient) {
      acc = Add(acc, L.m_lightColor);
      continue;
    }
    const ReliefVec3 l =
        Unit(L.m_nType == CReliefLightSource::Distant ? L.m_position : Sub(L.m_position, p));
    double d = Dot(n, l);
    if (d < 0.0) continue;
    double a = 0.0;
    if (L.m_nType == CReliefLightSource::Spot) {
      a = Dot(l, L.m_direction);
      if (L.m_dConeCos > a) continue;
    }
    const ReliefVec3 r = Sub(Mul(n, 2.0 * d), l);
    const double t = Dot(r, v);
    double sp = t >= 0.0 ? std::pow(t, q) : 0.0;
    if (L.m_nType == CReliefLightSource::Spot) {
      const double g = L.m_dConeCos / a;
      const double f = std::pow(g, 10.0 * L.m_dSpotExponent) * (1.0 - std::pow(g, 8.0));
      sp *= f;
      d *= f;
    }
    const double lc[3] = {L.m_lightColor.x, L.m_lightColor.y, L.m_lightColor.z};
    const double sc[3] = {s.x, s.y, s.z}, cc[3] = {specular.x, specular.y, specular.z};
    double* out[3] = {&acc.x, &acc.y, &acc.z};
    for (int k = 0; k < 3; ++k)
      *out[k] += std::min(1.0, std::max(0.0, kd * sc[k] * lc[k] * d + ks * cc[k] * lc[k] * sp));
  }
  return {ClampToRange(acc.x, 0.0, 1.0), ClampToRange(acc.y, 0.0, 1.0),
          ClampToRange(acc.z, 0.0, 1.0)};
}

void CReliefLight::Apply(uint8_t* pixels, int width, int height, const StopCheck& stop) {
  if (!pixels || width <= 0 || height <= 0) return;
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
  PrepareLights(width, height);
  const double S = std::fabs(std::trunc(6.0 * m_dStrength));
  const ReliefVec3 eye{static_cast<double>(width / 2), static_cast<double>(height / 2),
                       m_dViewDistance};
  const ReliefVec3 material = ColorOf(m_materialColor), specular = ColorOf(m_specularColor);

  for (int y = 0; y < height; ++y) {
    if (StopRequested(stop)) return;
    for (int x = 0; x < width; ++x) {
      // Neighbour differences with explicit presence: a real difference may
      // take any value.
      const double h0 = S * HeightAt(x, y);
      const bool hl = x > 0, hu = y > 0, hr = x < width - 1, hd = y < height - 1;
      const double dl = hl ? S * HeightAt(x - 1, y) - h0 : 0.0;
      const double du = hu ? S * HeightAt(x, y - 1) - h0 : 0.0;
      const double dr = hr ? S * HeightAt(x + 1, y) - h0 : 0.0;
      const double dd = hd ? S * HeightAt(x, y + 1) - h0 : 0.0;
      ReliefVec3 sum;
      int count = 0;
      auto tri = [&](double a, double b) {
        const ReliefVec3 t{a, b, 1.0};
        sum = Add(sum, Mul(t, InvLength(t)));
        ++count;
      };
      // Each neighbour enters with the same sign in every triangle: left +,
      // right -, up +, down -.
      if (hl && hd) tri(+dl, -dd);
      if (hl && hu) tri(+dl, +du);
      if (hu && hr) tri(-dr, +du);
      if (hr && hd) tri(-dr, -dd);
      const ReliefVec3 N = count ? Mul(sum, 1.0 / count) : ReliefVec3{};

      const size_t i = (static_cast<size_t>(y) * width + x) * 4;
      const ReliefVec3 s =
          m_nColorSource == 0
              ? ReliefVec3{pixels[i + 2] / 255.0, pixels[i + 1] / 255.0, pixels[i] / 255.0}
              : material;
      const ReliefVec3 c = ShadePixel({double(x), double(y), 0.0}, eye, N, s, specular);
      out[i + 2] = static_cast<uint8_t>(static_cast<int>(c.x * 255.0));
      out[i + 1] = static_cast<uint8_t>(static_cast<int>(c.y * 255.0));
      out[i + 0] = static_cast<uint8_t>(static_cast<int>(c.z * 255.0));
      out[i + 3] = pixels[i + 3];
    }
  }
  std::copy(out.begin(), out.end(), pixels);
}

// ---------------------------------------------------------------------------
// Single-precision pass

struct CReliefLight::PreparedLight {
  int32_t type;
  float pos[3];
  float dir[3];
  float color[3];
  float coneCos;
  float spotExponent;
  float unit[3];  // the position as a unit vector (a distant light's direction)
};

void CReliefLight::ApplyFloatRow(int y, const uint8_t* in, uint8_t* out, int width, int height,
                                 float S, const PreparedLight* lights, int count,
                                 const float* material, const float* specular) const {
  (void)height;
  const float ka = static_cast<float>(m_coef.m_dAmbient), kd = static_cast<float>(m_coef.m_dDiffuse),
              ks = static_cast<float>(m_coef.m_dSpecular),
              q = static_cast<float>(m_coef.m_dShininess);
  const Vec3f eye{0.5f * width, 0.5f * static_cast<float>(height),
                  static_cast<float>(m_dViewDistance)};
  const int w = m_nMapWidth, h = m_nMapHeight;
  const bool hasMap = m_pHeightMap && w > 0 && h > 0;
  // The three map rows around y (clamped to the map, stored last row first);
  // columns are clamped per pixel, so edges read their own row or column.
  const uint16_t* rows[3] = {nullptr, nullptr, nullptr};
  if (hasMap)
    for (int k = 0; k < 3; ++k)
      rows[k] = m_pHeightMap + static_cast<size_t>(h - 1 - std::clamp(y - 1 + k, 0, h - 1)) * w;
  for (int x = 0; x < width; ++x) {
    Vec3f N{0.0f, 0.0f, 1.0f};  // without a map the surface is flat
    if (hasMap) {
      const int xl = std::clamp(x - 1, 0, w - 1), xc = std::clamp(x, 0, w - 1), xr = std::clamp(x + 1, 0, w - 1);
      auto H = [&](int k, int i) { return static_cast<float>(rows[k][i]) / 65535.0f; };
      const float gx = (10.0f * (H(1, xr) - H(1, xl)) +
                        3.0f * (H(0, xr) - H(0, xl)) +
                        3.0f * (H(2, xr) - H(2, xl))) *
                       0.03125f;
      const float gy = (10.0f * (H(2, xc) - H(0, xc)) +
                        3.0f * (H(2, xl) - H(0, xl)) +
                        3.0f * (H(2, xr) - H(0, xr))) *
                       0.03125f;
      N = {-0.5f * S * gx, -0.5f * S * gy, 1.0f};
    }
    const size_t i = static_cast<size_t>(x) * 4;
    float s[3];
    if (m_nColorSource == 0) {
      s[0] = in[i + 2] / 255.0f;
      s[1] = in[i + 1] / 255.0f;
      s[2] = in[i] / 255.0f;
    } else {
      s[0] = material[0];
      s[1] = material[1];
      s[2] = material[2];
    }
    const Vec3f P{static_cast<float>(x), static_cast<float>(y), 0.0f};
    const Vec3f n = Unitf(N);
    const Vec3f v = Unitf({eye.x - P.x, eye.y - P.y, eye.z - P.z});
    float acc[3] = {ka * s[0], ka * s[1], ka * s[2]};
    for (int li = 0; li < count; ++li) {
      const PreparedLight& L = lights[li];
      if (L.type == CReliefLightSource::Ambient) {
        for (int k = 0; k < 3; ++k) acc[k] += L.color[k];
        continue;
      }
      // A distant light's direction is the same at every pixel.
      const Vec3f l = L.type == CReliefLightSource::Distant
                          ? Vec3f{L.unit[0], L.unit[1], L.unit[2]}
                          : Unitf({L.pos[0] - P.x, L.pos[1] - P.y, L.pos[2] - P.z});
      float d = Dotf(n, l);
      if (d < 0.0f) continue;
      float a = 0.0f;
      if (L.type == CReliefLightSource::Spot) {
        a = Dotf(l, {L.dir[0], L.dir[1], L.dir[2]});
        if (L.coneCos > a) continue;
      }
      const Vec3f r{2.0f * d * n.x - l.x, 2.0f * d * n.y - l.y, 2.0f * d * n.z - l.z};
      const float t = Dotf(r, v);
      float sp = t >= 0.0f ? std::pow(t, q) : 0.0f;
      if (L.type == CReliefLightSource::Spot) {
        const float g = L.coneCos / a;
        const float f = std::pow(g, 10.0f * L.spotExponent) * (1.0f - std::pow(g, 8.0f));
        sp *= f;
        d *= f;
      }
      for (int k = 0; k < 3; ++k)
        acc[k] += std::min(1.0f, std::max(0.0f, kd * s[k] * L.color[k] * d +
                                                   ks * specular[k] * L.color[k] * sp));
    }
    for (int k = 0; k < 3; ++k) {
      const float c = acc[k] > 0.0f ? std::min(acc[k], 1.0f) : 0.0f;  // NaN gives 0
      const int b = std::clamp(static_cast<int>(c * 255.0f), 0, 255);
      out[i + 2 - k] = static_cast<uint8_t>(b);
    }
    out[i + 3] = in[i + 3];
  }
}

void CReliefLight::ApplyFloat(uint8_t* pixels, int width, int height, const StopCheck& stop) {
  if (!pixels || width <= 0 || height <= 0) return;
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
  PrepareLights(width, height);
  const float S = static_cast<float>(std::fabs(std::trunc(6.0 * m_dStrength)));
  const ReliefVec3 m = ColorOf(m_materialColor), c = ColorOf(m_specularColor);
  const float material[3] = {float(m.x), float(m.y), float(m.z)};
  const float specular[3] = {float(c.x), float(c.y), float(c.z)};
  std::vector<PreparedLight> prepared;
  prepared.reserve(m_lights.size());
  for (const auto& l : m_lights) {
    const Vec3f p = ToFloat(l->m_position), d = ToFloat(l->m_direction),
                lc = ToFloat(l->m_lightColor);
    const Vec3f u = Unitf(p);
    prepared.push_back({l->m_nType, {p.x, p.y, p.z}, {d.x, d.y, d.z}, {lc.x, lc.y, lc.z},
                        static_cast<float>(l->m_dConeCos), static_cast<float>(l->m_dSpotExponent),
                        {u.x, u.y, u.z}});
  }
  const size_t row = static_cast<size_t>(width) * 4;
  std::atomic<bool> stopped{false};
  auto body = [&](int64_t y) {
    if (stopped.load(std::memory_order_relaxed)) return;
    if (StopRequested(stop)) {
      stopped.store(true, std::memory_order_relaxed);
      return;
    }
    ApplyFloatRow(static_cast<int>(y), pixels + y * row, out.data() + y * row, width, height, S,
                  prepared.data(), static_cast<int>(prepared.size()), material, specular);
  };
  // Rows are independent, so the parallel and the serial orders give the
  // same bytes; tiny pictures stay on this thread.
  if (width >= 64 && height >= 64)
    parallel_for(0, height, body);
  else
    for (int y = 0; y < height; ++y) body(y);
  if (stopped.load()) return;
  std::copy(out.begin(), out.end(), pixels);
}

}  // namespace wyl
