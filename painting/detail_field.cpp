// The detail field engine: multi-scale coherent edges, prominence, texture
// suppression, smoothing along the edge flow, mid-tone weighting, dilation.
#include "painting/detail_field.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace wyl {

void GaussianBlurPlane(float* p, int w, int h, float sigma) {
  if (!p || sigma <= 0.05f || w <= 0 || h <= 0) return;
  const int r = std::max(1, static_cast<int>(std::ceil(3.0f * sigma)));
  std::vector<float> k(2 * r + 1);
  double sum = 0;
  for (int i = -r; i <= r; ++i) sum += k[i + r] = std::exp(-float(i * i) / (2 * sigma * sigma));
  for (float& v : k) v = static_cast<float>(v / sum);
  std::vector<float> tmp(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const float* row = p + static_cast<size_t>(y) * w;
    float* out = tmp.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      float acc = 0;
      for (int i = -r; i <= r; ++i) acc += k[i + r] * row[std::clamp(x + i, 0, w - 1)];
      out[x] = acc;
    }
  }
  std::vector<float> col(h);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) col[y] = tmp[static_cast<size_t>(y) * w + x];
    for (int y = 0; y < h; ++y) {
      float acc = 0;
      for (int i = -r; i <= r; ++i) acc += k[i + r] * col[std::clamp(y + i, 0, h - 1)];
      p[static_cast<size_t>(y) * w + x] = acc;
    }
  }
}

void MaxFilterPlane(float* p, int w, int h, int r) {
  if (!p || r <= 0 || w <= 0 || h <= 0) return;
  std::vector<float> tmp(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float m = p[static_cast<size_t>(y) * w + std::max(0, x - r)];
      for (int i = std::max(0, x - r); i <= std::min(w - 1, x + r); ++i) m = std::max(m, p[static_cast<size_t>(y) * w + i]);
      tmp[static_cast<size_t>(y) * w + x] = m;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float m = tmp[static_cast<size_t>(std::max(0, y - r)) * w + x];
      for (int j = std::max(0, y - r); j <= std::min(h - 1, y + r); ++j) m = std::max(m, tmp[static_cast<size_t>(j) * w + x]);
      p[static_cast<size_t>(y) * w + x] = m;
    }
}

namespace {
float Lin(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Sample(const std::vector<float>& m, int w, int h, float x, float y) {
  x = std::clamp(x, 0.0f, w - 1.001f);
  y = std::clamp(y, 0.0f, h - 1.001f);
  const int c = static_cast<int>(x), r = static_cast<int>(y);
  const float fx = x - c, fy = y - r;
  const size_t i = static_cast<size_t>(r) * w + c;
  return (m[i] * (1 - fx) + m[i + 1] * fx) * (1 - fy) + (m[i + w] * (1 - fx) + m[i + w + 1] * fx) * fy;
}
}  // namespace

bool ComputeDetailField(const uint32_t* px, int W, int H, const DetailFieldParams& P,
                        DetailFieldResult& res) {
  if (!px || W < 16 || H < 16) return false;
  const size_t N = static_cast<size_t>(W) * H;
  const float u = std::max(static_cast<float>(std::max(W, H)) / 900.0f, 0.35f);
  auto blurred = [&](const std::vector<float>& src, float sigma) {
    std::vector<float> c = src;
    GaussianBlurPlane(c.data(), W, H, sigma);
    return c;
  };

  std::vector<float> L(N);
  for (size_t i = 0; i < N; ++i) {
    const float r = Lin(((px[i] >> 16) & 0xFF) / 255.0f), g = Lin(((px[i] >> 8) & 0xFF) / 255.0f),
                b = Lin((px[i] & 0xFF) / 255.0f);
    const float Y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float f = Y > 0.008856f ? std::cbrt(Y) : 7.787f * Y + 0.13793103f;
    L[i] = 116.0f * f - 16.0f;
  }
  const std::vector<float> B = blurred(L, u * P.preSmoothing);
  L.clear();
  L.shrink_to_fit();

  const int n = std::clamp(P.scaleCount, 1, 6), nt = std::clamp(P.textureScales, 1, n), mid = n / 2;
  std::vector<float> T(N, 0.0f);
  std::vector<std::vector<float>> E(n);
  std::vector<float> midXX, midXY, midYY;
  for (int s = 0; s < n; ++s) {
    const float sigma = std::pow(P.scaleRatio, float(s)) * P.baseScale * u;
    const float weight = std::pow(sigma, P.scaleExponent);
    const std::vector<float> A = blurred(B, sigma);
    std::vector<float> jxx(N), jxy(N), jyy(N);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        auto a = [&](int xx, int yy) {
          return A[static_cast<size_t>(std::clamp(yy, 0, H - 1)) * W + std::clamp(xx, 0, W - 1)];
        };
        const float gx = (a(x + 1, y) - a(x - 1, y)) / 2, gy = (a(x, y + 1) - a(x, y - 1)) / 2;
        const size_t i = static_cast<size_t>(y) * W + x;
        jxx[i] = gx * gx;
        jxy[i] = gx * gy;
        jyy[i] = gy * gy;
      }
    const float si = sigma * P.integrationFactor;
    GaussianBlurPlane(jxx.data(), W, H, si);
    GaussianBlurPlane(jxy.data(), W, H, si);
    GaussianBlurPlane(jyy.data(), W, H, si);
    E[s].resize(N);
    for (size_t i = 0; i < N; ++i) {
      const float tr = jxx[i] + jyy[i];
      const float d = std::sqrt(std::max(0.0f, (jxx[i] - jyy[i]) * (jxx[i] - jyy[i]) + 4 * jxy[i] * jxy[i]));
      const float l1 = (tr + d) / 2, l2 = (tr - d) / 2;
      const float c = tr > 0.000001f ? (l1 - l2) / (l1 + l2 + 0.000001f) : 0.0f;
      const float c2 = c * c, e = std::sqrt(std::max(l1, 0.0f));
      E[s][i] = std::clamp(e * weight * c2 / P.edgeNormaliser, 0.0f, 1.0f);
      if (s < nt) T[i] = std::max(T[i], std::clamp((1 - c2) * e / P.textureNormaliser, 0.0f, 1.0f));
    }
    if (s == mid) {
      midXX = std::move(jxx);
      midXY = std::move(jxy);
      midYY = std::move(jyy);
    }
  }

  // The k-th largest edge value over the scales.
  const int k = std::clamp(P.pickIndex, 1, n);
  std::vector<float> D(N);
  float v[6];
  for (size_t i = 0; i < N; ++i) {
    for (int s = 0; s < n; ++s) v[s] = E[s][i];
    std::nth_element(v, v + (k - 1), v + n, std::greater<float>());
    D[i] = v[k - 1];
  }
  if (P.prominenceWeight > 0.001f) {
    const std::vector<float> M = blurred(D, u * P.neighbourhoodSpread);
    for (size_t i = 0; i < N; ++i)
      D[i] = std::max(D[i], P.prominenceWeight *
                                std::clamp(D[i] / (M[i] + 0.02f) / P.prominenceRatio, 0.0f, 1.0f) *
                                std::clamp(D[i] / P.prominenceFloor, 0.0f, 1.0f));
  }
  if (P.fineWeight > 0.001f && n > 1) {
    std::vector<float> F(N);
    for (size_t i = 0; i < N; ++i) F[i] = (1 - E[n - 1][i]) * E[0][i];
    const std::vector<float> F1 = blurred(F, u * P.neighbourhoodSpread);
    const std::vector<float> F2 = blurred(F, u * P.fineSpreadRatio * P.neighbourhoodSpread);
    for (size_t i = 0; i < N; ++i) {
      const float q = std::clamp((F1[i] / (F2[i] + 0.01f) - 1) / std::max(P.fineContrast - 1, 0.1f), 0.0f, 1.0f);
      D[i] = std::max(D[i], P.fineWeight * q * std::clamp(F[i] / P.fineFloor, 0.0f, 1.0f));
    }
  }
  E.clear();
  if (P.textureSuppression > 0.001f)
    for (size_t i = 0; i < N; ++i) D[i] *= std::clamp(1 - T[i] * P.textureSuppression, 0.0f, 1.0f);

  if (P.flowSteps > 0) {
    std::vector<float> th(N), out(N);
    for (size_t i = 0; i < N; ++i) th[i] = std::atan2(2 * midXY[i], midXX[i] - midYY[i]) / 2;
    const int S = std::max(1, static_cast<int>(P.flowSteps * u + 0.5f));
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const size_t i = static_cast<size_t>(y) * W + x;
        float sum = D[i];
        int count = 1;
        for (int sg = -1; sg <= 1; sg += 2) {
          float qx = float(x), qy = float(y);
          float vx = -sg * std::sin(th[i]), vy = sg * std::cos(th[i]);
          for (int m = 0; m < S; ++m) {
            const int cx = std::clamp(static_cast<int>(qx + 0.5f), 0, W - 1);
            const int cy = std::clamp(static_cast<int>(qy + 0.5f), 0, H - 1);
            const float a = th[static_cast<size_t>(cy) * W + cx];
            float tx = -std::sin(a), ty = std::cos(a);
            if (tx * vx + ty * vy < 0) {
              tx = -tx;
              ty = -ty;
            }
            qx += tx;
            qy += ty;
            if (qx < 0 || qy < 0 || qx > W - 1 || qy > H - 1) break;
            sum += Sample(D, W, H, qx, qy);
            ++count;
            vx = tx;
            vy = ty;
          }
        }
        const float along = sum / count;
        sum = D[i];
        count = 1;
        const float nx = std::cos(th[i]), ny = std::sin(th[i]);
        for (int sg = -1; sg <= 1; sg += 2)
          for (int m = 1; m <= S; ++m) {
            const float qx = x + sg * m * nx, qy = y + sg * m * ny;
            if (qx < 0 || qy < 0 || qx > W - 1 || qy > H - 1) break;
            sum += Sample(D, W, H, qx, qy);
            ++count;
          }
        const float across = sum / count;
        out[i] = std::clamp(along - P.flowPenalty * std::max(across - along, 0.0f), 0.0f, 1.0f);
      }
    D = std::move(out);
  }
  if (P.midToneWeight > 0.001f) {
    const std::vector<float> G = blurred(B, 8 * u);
    for (size_t i = 0; i < N; ++i) {
      const float g = std::clamp(G[i] / 100.0f, 0.0f, 1.0f);
      D[i] *= (1 - P.midToneWeight) + P.midToneWeight * std::clamp(4 * g * (1 - g), 0.0f, 1.0f);
    }
  }
  if (P.dilation > 0.5f) {
    MaxFilterPlane(D.data(), W, H, static_cast<int>(P.dilation * u + 0.5f));
    GaussianBlurPlane(D.data(), W, H, u * P.dilation * 0.6f);
  }
  res.width = W;
  res.height = H;
  res.map.resize(N);
  for (size_t i = 0; i < N; ++i) {
    const float d = std::pow(std::clamp(D[i], 0.0f, 1.0f), P.outputGamma);
    res.map[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::clamp(d, 0.0f, 1.0f) * 255 + 0.5f), 0, 255));
  }
  return true;
}

}  // namespace wyl
