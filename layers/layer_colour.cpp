// Colour adjustment layers: HSL on a 0..255 scale, saturation and hue by
// hue through the curve table on an HLS-360 scale, and histogram matching
// to a reference photo that keeps each pixel's luma.
#include "layers/layer_colour.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wyl {

namespace {

double HueF(double x, double m1, double m2) {
  if (x > 255)
    x -= 255;
  else if (x < 0)
    x += 255;
  double v;
  if (x < 42.5)
    v = m1 + (m2 - m1) * x / 42.5;
  else if (x < 127.5)
    v = m2;
  else if (x < 170)
    v = m1 + (m2 - m1) * (170 - x) / 42.5;
  else
    v = m1;
  return std::clamp(v * 255, 0.0, 255.0);
}

double CurveAtHue(const uint8_t* t, double H) { return LookupTable256(t, H / 360 * 255); }
}  // namespace

// --- Hue/Saturation/Lightness -------------------------------------------------

CLayerHueSat::CLayerHueSat() { InitFromType(24); }

int CLayerHueSat::Reset(int, int) {
  SetParamValue(0, 0);
  SetParamValue(1, 0);
  SetParamValue(2, 0);
  SetParamValue(3, 0);
  return 1;
}

int CLayerHueSat::Process(CQuickBitmap& image, double) {
  const double h = GetParamValue(0);
  const double m = std::clamp(GetParamValue(2) * 127 / 100, -255.0, 255.0);
  const double o = std::clamp(GetParamValue(1) * 255 / 100, -255.0, 255.0) + 255;
  const bool colorize = IsParamAtMax(3);
  const double aux = colorize ? 20 : 0;
  if (GetParamAux(0) != aux) {
    SetParamAux(0, aux);
    m_bRefillPanel = 1;
  }
  ForEachPixelParallel(image, [&](double& R, double& G, double& B) {
    const double mx = std::max({R, G, B}), mn = std::min({R, G, B});
    double L = (mx + mn) * 0.5, H = 0, S = 0;
    if (mx != mn) {
      S = L < 128 ? (mx - mn) * 255 / (mx + mn) : (mx - mn) * 255 / (511 - mx - mn);
      if (R == mx)
        H = (G - B) / (mx - mn);
      else if (G == mx)
        H = (B - R) / (mx - mn) + 2;
      else
        H = (R - G) / (mx - mn) + 4;
      H *= 42.5;
      if (H < 0)
        H += 255;
      else if (H > 255)
        H -= 255;
    }
    if (!colorize) {
      H += h * 255 / 360;
      if (H < 0)
        H += 255;
      else if (H > 255)
        H -= 255;
      L = m < 0 ? (m + 255) * L / 255 : (255 - L) * m / 255 + L;
      S = o * S / 255;
    } else {
      const double t = (R + G + B) / 3;
      H = (h + 180) * 255 / 360;
      L = m < 0 ? (m + 255) * t / 255 : (255 - t) * m / 255 + t;
      S = o * 128 / 255;
    }
    if (S == 0) {
      R = G = B = L;
      return;
    }
    const double m2 = L < 128 ? (S + 255) * L / 65025 : (S + L - S * L / 255) / 255;
    const double m1 = L / 127.5 - m2;
    R = HueF(H + 85, m1, m2);
    G = HueF(H, m1, m2);
    B = HueF(H - 85, m1, m2);
  });
  return 1;
}

// --- HLS-360 ------------------------------------------------------------------

void RGBToHLS360(double R, double G, double B, double& H, double& L, double& S) {
  const double mx = std::max({R, G, B}), mn = std::min({R, G, B});
  L = ((mx + mn) * 360 + 255) / 510;
  if (mx == mn) {
    S = 0;
    H = 240;
    return;
  }
  S = L <= 180 ? ((mx - mn) * 360 + (mx + mn) / 2) / (mx + mn)
               : ((mx - mn) * 360 + (510 - mx - mn) / 2) / (510 - mx - mn);
  const double d = mx - mn;
  const double dR = ((mx - R) * 60 + d / 2) / d, dG = ((mx - G) * 60 + d / 2) / d, dB = ((mx - B) * 60 + d / 2) / d;
  if (R == mx)
    H = dB - dG;
  else if (G == mx)
    H = 120 + dR - dB;
  else
    H = 240 + dG - dR;
  if (H < 0)
    H += 360;
  else if (H > 360)
    H -= 360;
}

namespace {
double Hls360F(double x, double m1, double m2) {
  if (x < 0)
    x += 360;
  else if (x > 360)
    x -= 360;
  if (x < 60) return m1 + ((m2 - m1) * x + 30) / 60;
  if (x < 180) return m2;
  if (x < 240) return m1 + ((m2 - m1) * (240 - x) + 30) / 60;
  return m1;
}
}  // namespace

void HLS360ToRGB(double H, double L, double S, double& R, double& G, double& B) {
  if (S == 0) {
    R = G = B = L * 255 / 360;
    return;
  }
  const double m2 = L <= 180 ? (L * (360 + S) + 180) / 360 : L + S - (L * S + 180) / 360;
  const double m1 = 2 * L - m2;
  R = (Hls360F(H + 120, m1, m2) * 255 + 180) / 360;
  G = (Hls360F(H, m1, m2) * 255 + 180) / 360;
  B = (Hls360F(H - 120, m1, m2) * 255 + 180) / 360;
}

// --- Color Equalizer and Hue Shift --------------------------------------------

CLayerCurvesEQ::CLayerCurvesEQ() {
  InitFromType(14);
  AllocLUT();
  std::memset(m_LUT.data(), 128, 256);
  AddCurvePoint(0, 0.5);
  AddCurvePoint(1, 0.5);
}

int CLayerCurvesEQ::Process(CQuickBitmap& image, double) {
  if (!HasLUT()) return 0;
  const uint8_t* t = GetLUT();
  ForEachPixelParallel(image, [&](double& R, double& G, double& B) {
    double H, L, S;
    RGBToHLS360(R, G, B, H, L, S);
    S = std::clamp((CurveAtHue(t, H) / 256 - 0.5) * 360 + S, 0.0, 360.0);
    HLS360ToRGB(H, L, S, R, G, B);
  });
  return 1;
}

CLayerCurvesHue::CLayerCurvesHue() {
  InitFromType(15);
  AllocLUT();
  std::memset(m_LUT.data(), 128, 256);
  AddCurvePoint(0, 0.5);
  AddCurvePoint(1, 0.5);
}

int CLayerCurvesHue::Process(CQuickBitmap& image, double) {
  if (!HasLUT()) return 0;
  const uint8_t* t = GetLUT();
  ForEachPixelParallel(image, [&](double& R, double& G, double& B) {
    double H, L, S;
    RGBToHLS360(R, G, B, H, L, S);
    H = static_cast<float>(H + (CurveAtHue(t, H) / 256 - 0.5) * 360);
    HLS360ToRGB(H, L, S, R, G, B);
  });
  return 1;
}

// --- Match Colors -------------------------------------------------------------

CLayerColorMatch::CLayerColorMatch() {
  InitFromType(34);
  m_bSource = 1;
  m_nPreviewShape = 1;
  m_strDataFolder = "ColorMatch";
  for (auto& t : m_Ref)
    for (int i = 0; i < 256; ++i) t[i] = i;
}

int CLayerColorMatch::PrepareData() {
  const std::string name = GetParamLabel(1);
  if (name.empty() || name == m_strLoadedName) return 0;
  m_strLoadedName = name;
  CISImageEx ref;
  const auto path = ResolveDataPath(name, "WYL", "ColorMatch");
  if (path.empty() || ref.LoadFile(path, 27) != kISOk || !ref.HasImage() ||
      (ref.m_nBits != 24 && ref.ConvertToRGB() != kISOk)) {
    AllocBuffer(1, 1, 3);
    return 1;
  }
  const size_t n = static_cast<size_t>(ref.m_nWidth) * ref.m_nHeight;
  const uint8_t* px = ref.GetPixels();
  double hist[3][256] = {};
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) hist[c][px[i * 3 + c]] += 1;
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    for (int i = 0; i < 256; ++i) {
      sum += hist[c][i];
      m_Ref[c][i] = sum / static_cast<double>(n);
    }
  }
  m_bLoaded = true;
  AllocBuffer(static_cast<int>(ref.m_nWidth), static_cast<int>(ref.m_nHeight), 3);
  std::memcpy(GetBuffer(), px, n * 3);
  m_ListImage.ResampleFromWithFilter(50, 30, ref, 16);
  return 1;
}

int CLayerColorMatch::Process(CQuickBitmap& image, double) {
  if (GetParamLabel(1).empty()) return 0;
  PrepareData();
  const double s = GetParamValue(0);
  if (!m_bLoaded || !image.IsValid()) return 1;
  const size_t n = image.PixelCount();
  const uint8_t* d = image.GetData();
  double cum[3][256] = {};
  for (size_t i = 0; i < n; ++i) {
    cum[0][d[i * 4 + 2]] += 1;
    cum[1][d[i * 4 + 1]] += 1;
    cum[2][d[i * 4 + 0]] += 1;
  }
  uint8_t map[3][256];
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    for (int i = 0; i < 256; ++i) {
      sum += cum[c][i];
      cum[c][i] = sum / static_cast<double>(n);
    }
    int start = 0;
    for (int i = 0; i < 256; ++i) {
      double best = 2;
      int bk = start;
      for (int k = start; k < 256; ++k) {
        const double dd = std::fabs(cum[c][i] - m_Ref[c][k]);
        if (dd < best) {
          best = dd;
          bk = k;
        }
      }
      map[c][i] = static_cast<uint8_t>(bk);
      start = bk;
    }
  }
  ForEachPixelParallel(image, [&](double& R, double& G, double& B) {
    auto idx = [](double v) { return static_cast<int>(std::min(255.0, std::trunc(std::max(0.0, v) + 0.5))); };
    double mr = map[0][idx(R)], mg = map[1][idx(G)], mb = map[2][idx(B)];
    double y = R, cb = G, cr = B;
    RGBToYCbCr(y, cb, cr);
    RGBToYCbCr(mr, mg, mb);
    double nr = y, ng = mg, nb = mb;
    YCbCrToRGB(nr, ng, nb);
    R = nr * s + R * (1 - s);
    G = ng * s + G * (1 - s);
    B = nb * s + B * (1 - s);
  });
  return 1;
}

}  // namespace wyl
