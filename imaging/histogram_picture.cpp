// The histogram picture: checkerboard, bars by view, level shading.
#include "imaging/histogram_picture.h"

#include <algorithm>
#include <cmath>

namespace wyl {

namespace {

// The byte of `c` tinted by (k, a): (c k + a) >> 8.
inline uint8_t Tint(int c, int k, int a) { return static_cast<uint8_t>((c * k + a) >> 8); }
inline uint8_t Scale(int c, int k) { return static_cast<uint8_t>((c * k) >> 8); }

// Channel byte index in a blue, green, red pixel of colour 0 red, 1 green, 2 blue.
constexpr int kByte[3] = {2, 1, 0};

// The bars of the Levels look at one pixel p of row y (h: bar tops of red,
// green and blue; hA their mean).
void LevelsRules(uint8_t* p, int y, const int h[3], int hA, int channel) {
  auto tint = [&](int ch, int k, int a) {
    for (int c = 0; c < 3; ++c) p[c] = c == ch ? Tint(p[c], k, a) : Scale(p[c], k);
  };
  auto bar = [&](int t, auto in, auto on) {
    if (y < h[t]) in(kByte[t]);
    else if (y == h[t]) on(kByte[t]);
  };
  switch (channel) {
    case 0:
      for (int t = 0; t < 3; ++t)
        bar(t, [&](int ch) { tint(ch, 155, 25500); }, [&](int ch) { tint(ch, 195, 15300); });
      break;
    case 1: case 2: case 3: {
      const int X = channel - 1;
      bar(X, [&](int ch) {
            for (int c = 0; c < 3; ++c) p[c] = c == ch ? 254 : 0;
          },
          [&](int ch) { tint(ch, 155, 25500); });
      for (int o = 1; o <= 2; ++o)
        bar((X + o) % 3, [&](int ch) { tint(ch, 245, 2550); }, [&](int ch) { tint(ch, 250, 1275); });
      break;
    }
    case 4:
      for (int t = 0; t < 3; ++t)
        bar(t, [&](int ch) { tint(ch, 235, 5100); }, [&](int ch) { tint(ch, 245, 2550); });
      if (y < hA) {
        for (int c = 0; c < 3; ++c) p[c] = Tint(p[c], 135, 30600);
      } else if (y == hA) {
        p[0] = p[1] = p[2] = 82;
      }
      break;
    default: break;
  }
}

}  // namespace

void HistogramPicture::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    m_Histo.Free();
    m_View.Free();
    return;
  }
  m_Histo.Create(width, height);
  m_View.Create(width, height);
}

void HistogramPicture::SetHistogram(uint32_t* red, uint32_t* green, uint32_t* blue, uint32_t* luma, int n) {
  m_pRed = red;
  m_pGreen = green;
  m_pBlue = blue;
  m_pLuma = luma;
  uint32_t* tables[3] = {red, green, blue};
  int pick[3] = {0, 0, 0};  // carried from the first pass to the second
  for (int pass = 0; m_eStyle == kColour && pass < 2; ++pass) {
    for (int t = 0; t < 3; ++t) {
      uint32_t* c = tables[t];
      if (!c || n < 2) continue;
      for (int i = 0; i <= n - 2; ++i) {
        c[i] = (c[i] + c[i + 1]) >> 1;
        if (c[i] > 0) pick[t] = i;  // the last bin whose new count is not zero
      }
      c[n - 1] = (c[n - 2] + c[n - 1]) >> 1;
      const int b = pick[t];
      c[b] = (c[b] + c[b == 0 ? 1 : b - 1]) >> 1;
    }
  }
  auto maxOf = [n](const uint32_t* c) {
    uint32_t m = 0;
    for (int i = 0; c && i < n; ++i) m = std::max(m, c[i]);
    return static_cast<int>(std::min<uint32_t>(m, 0x7FFFFFFF));
  };
  m_nMaxRed = maxOf(red);
  m_nMaxGreen = maxOf(green);
  m_nMaxBlue = maxOf(blue);
  m_nMaxLuma = maxOf(luma);
  m_nBins = n;
  RenderHistogram();
}

void HistogramPicture::DrawBackground() {
  const int W = m_Histo.GetWidth(), H = m_Histo.GetHeight();
  const int q = W / 8;
  uint8_t* d = m_Histo.GetData();
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const int shade = ((x + 1) / (q + 1) + (y + 1) / (q + 1)) % 2;
      uint8_t* p = d + (int64_t(y) * W + x) * 4;
      p[0] = p[1] = p[2] = uint8_t(shade ? m_nGrey1 : m_nGrey0);
      p[3] = 255;
    }
  }
}

void HistogramPicture::RenderHistogram() {
  if (!m_Histo.IsValid()) return;
  DrawBackground();
  const int W = m_Histo.GetWidth(), H = m_Histo.GetHeight();
  const int M = std::max({m_nMaxRed, m_nMaxGreen, m_nMaxBlue, 1});
  const double s = double(H) / M;
  const uint32_t* tables[3] = {m_pRed, m_pGreen, m_pBlue};
  uint8_t* d = m_Histo.GetData();
  for (int x = 0; x < W; ++x) {
    const int b = std::clamp(int(std::floor(double(x) * 255 / W)), 0, std::max(0, m_nBins));
    int h[3];
    for (int t = 0; t < 3; ++t) {
      const int v = tables[t] && b <= m_nBins ? int(std::floor(tables[t][b] * s)) : 0;
      h[t] = std::clamp(v, 0, H - 1);
    }
    const int hA = (h[0] + h[1] + h[2]) / 3;
    for (int y = 0; y < H; ++y) {
      uint8_t* p = d + (int64_t(y) * W + x) * 4;
      auto bar = [&](int t, auto in, auto on) {
        if (y < h[t]) in(kByte[t]);
        else if (y == h[t]) on(kByte[t]);
      };
      auto tintIn = [&](int k, int a) {
        return [&, k, a](int ch) {
          for (int c = 0; c < 3; ++c) p[c] = c == ch ? Tint(p[c], k, a) : Scale(p[c], k);
        };
      };
      if (m_eStyle == kLevels) {
        LevelsRules(p, y, h, hA, m_nChannel);
        continue;
      }
      switch (m_nChannel) {
        case 0:
          for (int t = 0; t < 3; ++t) {
            bar(t, tintIn(155, 25500), [&](int ch) {
              for (int c = 0; c < 3; ++c) p[c] = c == ch ? 64 : 0;
            });
          }
          break;
        case 1: case 2: case 3: {
          const int X = m_nChannel - 1;
          bar(X,
              [&](int ch) {
                for (int c = 0; c < 3; ++c) p[c] = c == ch ? Scale(p[c] + 612, 75) : Scale(p[c], 75);
              },
              [&](int ch) {
                for (int c = 0; c < 3; ++c) p[c] = c == ch ? (m_nChannel == 1 ? 128 : 64) : 0;
              });
          // The two other colours: channel 1 green, blue; 2 blue, red; 3 red, green.
          for (int o = 1; o <= 2; ++o) bar((X + o) % 3, tintIn(245, 2550), tintIn(250, 1275));
          break;
        }
        case 4:
          for (int t = 0; t < 3; ++t) bar(t, tintIn(235, 5100), tintIn(245, 2550));
          if (y < hA) {
            for (int c = 0; c < 3; ++c) p[c] = Scale(p[c] + 64, 85);
          } else if (y == hA) {
            p[0] = p[1] = p[2] = 0;
          }
          break;
        default: break;
      }
    }
  }
  ApplyLevels();
}

void HistogramPicture::ApplyLevels() {
  m_View.CopyFrom(m_Histo);
  if (m_nBlack == 0 && m_nWhite == 255) return;
  const int W = m_View.GetWidth(), H = m_View.GetHeight();
  const int xb = int(std::floor(m_nBlack / 255.0 * W)), xw = int(std::floor(m_nWhite / 255.0 * W));
  uint8_t* d = m_View.GetData();
  if (m_eStyle == kLevels) {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        uint8_t* p = d + (int64_t(y) * W + x) * 4;
        if (x > xw)
          for (int c = 0; c < 3; ++c) p[c] = Tint(p[c], 165, 22950);
        if (x < xb)
          for (int c = 0; c < 3; ++c) p[c] = Scale(p[c], 165);
      }
    }
    return;
  }
  const int xm = xb < xw && m_nMid != 0 ? int(std::floor(m_nMid / 255.0 * (xw - xb) + xb)) : 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      uint8_t* p = d + (int64_t(y) * W + x) * 4;
      if (x < xb || x > xw) {
        for (int c = 0; c < 3; ++c) p[c] = Scale(p[c], 165);
      }
      if (x == xm) p[2] = 255;
    }
  }
}

}  // namespace wyl
