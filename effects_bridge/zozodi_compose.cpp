// The step pictures' compositing: flattening, masking of earlier paint,
// palette extraction with swatches, and registration marks.
#include "effects_bridge/zozodi_compose.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "files/user_diff_data.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

bool IsRgba(const CISImageEx& im) { return im.HasImage() && im.m_nBits == 32 && im.m_nWidth && im.m_nHeight; }

uint8_t* Row(const CISImageEx& im, uint32_t y) { return im.GetPixels() + size_t(y) * im.GetRowBytes(); }

// v / 255 rounded down, exactly, for v in 0..65025.
inline uint32_t Div255(uint32_t v) { return (v + (v >> 8) + 1) >> 8; }

// Rows in parallel (each row is written by one call only, so the result is
// the serial one).
void ForRows(uint32_t height, const std::function<void(uint32_t)>& row) {
  parallel_for(0, int64_t(height), [&](int64_t y) { row(uint32_t(y)); }, 64);
}

}  // namespace

bool CZOzodiCompose::ComposeSteps(std::span<CISImageEx* const> steps, const std::function<bool()>& stop) {
  m_Composite.Free();
  for (size_t i = 0; i < steps.size(); ++i) {
    if (stop && stop()) return false;
    CISImageEx& step = *steps[i];
    if (m_bExportPending && m_fnPreviewMessage) {
      char text[64];
      std::snprintf(text, sizeof text, "Processing File %d", int(i + 1));
      m_fnPreviewMessage(text);
    }
    // Measured before any flattening, so only the step's own paint counts.
    if (m_bSwatches) ExtractPalette(step);
    if (m_nStyle == kStepLayers) {
      FlattenOver(step, m_Composite.HasImage() ? &m_Composite : nullptr);
      m_Composite.Copy(step);
    } else if (m_nStyle == kMaskPrevious) {
      if (i == 0 || !m_Composite.HasImage()) {
        FlattenOver(step, nullptr);
        m_Composite.Copy(step);
      } else {
        CISImageEx flat;
        flat.Copy(step);
        FlattenOver(flat, &m_Composite);
        MaskPrevious(step, m_Composite);
        m_Composite.TakeOver(flat);
      }
    }
    if (m_bRegistrationMarks) AddRegistrationMarks(step);
    if (m_bSwatches) AddColorSwatches(step);
  }
  return true;
}

void CZOzodiCompose::FlattenOver(CISImageEx& step, const CISImageEx* background) {
  if (!IsRgba(step)) return;
  if (background && (!IsRgba(*background) || background->m_nWidth != step.m_nWidth ||
                     background->m_nHeight != step.m_nHeight)) {
    return;
  }
  ForRows(step.m_nHeight, [&](uint32_t y) {
    uint8_t* p = Row(step, y);
    const uint8_t* q = background ? Row(*background, y) : nullptr;
    for (uint32_t x = 0; x < step.m_nWidth; ++x, p += 4) {
      // trunc(bg (1 - a/255) + s a/255) in exact integers.
      const uint32_t a = p[3];
      for (int c = 0; c < 3; ++c) {
        const uint32_t bg = q ? q[4 * x + c] : 255u;
        p[c] = static_cast<uint8_t>(Div255(bg * (255 - a) + uint32_t(p[c]) * a));
      }
      p[3] = 255;
    }
  });
}

void CZOzodiCompose::MaskPrevious(CISImageEx& step, const CISImageEx& composite) const {
  if (!IsRgba(step) || !IsRgba(composite) || step.m_nWidth != composite.m_nWidth ||
      step.m_nHeight != composite.m_nHeight) {
    return;
  }
  ForRows(step.m_nHeight, [&](uint32_t y) {
    uint8_t* p = Row(step, y);
    const uint8_t* q = Row(composite, y);
    for (uint32_t x = 0; x < step.m_nWidth; ++x, p += 4, q += 4) {
      // alpha / 255 >= 0.1, in integers.
      if (uint32_t(p[3]) * 10 < 255) {
        uint8_t v[3];
        switch (m_nMaskColor) {
          case kMaskWhite: v[0] = v[1] = v[2] = 255; break;
          case kMaskBlack: v[0] = v[1] = v[2] = 0; break;
          default:
            if ((x + y + 1) % 4 == 0) {
              v[0] = 255;
              v[1] = v[2] = 0;
            } else {
              const uint32_t grey = (uint32_t(q[0]) + q[1] + q[2]) / 3 * 75 / 256;
              v[0] = v[1] = v[2] = static_cast<uint8_t>(grey);
            }
        }
        p[0] = v[0];
        p[1] = v[1];
        p[2] = v[2];
      }
      p[3] = 255;
    }
  });
}

int CZOzodiCompose::FindPaletteColor(uint8_t r, uint8_t g, uint8_t b) const {
  int best = -1;
  int bestDist = 1200;
  for (size_t i = 0; i < m_Palette.size(); ++i) {
    const int dr = int(r) - m_Palette[i].r, dg = int(g) - m_Palette[i].g, db = int(b) - m_Palette[i].b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDist) {
      bestDist = d;
      best = int(i);
    }
  }
  return best;
}

int CZOzodiCompose::AddPaletteColor(uint8_t r, uint8_t g, uint8_t b) {
  int i = FindPaletteColor(r, g, b);
  if (i >= 0) {
    ++m_Palette[size_t(i)].count;
    return i;
  }
  m_Palette.push_back({r, g, b, 1});
  return int(m_Palette.size()) - 1;
}

void CZOzodiCompose::ExtractPalette(const CISImageEx& step) {
  ClearPalette();
  if (!IsRgba(step)) return;
  constexpr int kSide = 200;
  CISImageEx copy;  // the step resampled to 200 x 200 (no full-size copy first)
  if (copy.ResizeFrom(step, kSide, kSide, 0, false, false) != kISOk || !IsRgba(copy)) return;
  int run = -1;
  uint8_t runColour[3] = {0, 0, 0};
  for (uint32_t x = 0; x < copy.m_nWidth; ++x) {
    for (uint32_t y = 0; y < copy.m_nHeight; ++y) {
      const uint8_t* p = Row(copy, y) + 4 * size_t(x);
      if (p[3] <= 40) continue;
      auto near = [&](int c) { return std::abs(int(p[c]) - int(runColour[c])) < 3; };
      if (run >= 0 && near(0) && near(1) && near(2)) {
        ++m_Palette[size_t(run)].count;
      } else {
        run = AddPaletteColor(p[0], p[1], p[2]);
        runColour[0] = p[0];
        runColour[1] = p[1];
        runColour[2] = p[2];
      }
    }
  }
  std::stable_sort(m_Palette.begin(), m_Palette.end(),
                   [](const StepPaletteEntry& a, const StepPaletteEntry& b) { return a.count > b.count; });
}

void CZOzodiCompose::AddColorSwatches(CISImageEx& step) const {
  if (!IsRgba(step)) return;
  const int W = int(step.m_nWidth), H = int(step.m_nHeight);
  const int a = H / 20;
  const int c = int(0.8 * a);
  const int m = (a - c) / 2;
  CISImageEx out;
  if (out.Create(uint32_t(W + 2 * a), uint32_t(H), 32) != kISOk) return;
  for (int y = 0; y < H; ++y) {
    uint8_t* d = Row(out, uint32_t(y));
    std::copy_n(Row(step, uint32_t(y)), size_t(W) * 4, d);
    std::fill_n(d + size_t(W) * 4, size_t(2 * a) * 4, uint8_t(255));
  }
  for (size_t k = 0; k < m_Palette.size(); ++k) {
    const int x0 = W + a * int(k % 2) + m;
    const long long y0 = (long long)a * (long long)(k / 2) + m;
    if (y0 >= H) break;  // every later swatch is further down
    for (int y = int(y0); y < int(y0) + c && y < H; ++y) {
      uint8_t* d = Row(out, uint32_t(y));
      for (int x = x0; x < x0 + c && x < W + 2 * a; ++x) {
        uint8_t* px = d + size_t(x) * 4;
        px[0] = m_Palette[k].r;
        px[1] = m_Palette[k].g;
        px[2] = m_Palette[k].b;
        px[3] = 255;
      }
    }
  }
  out.CopyAttributes(step);
  step.TakeOver(out);
}

bool CZOzodiCompose::AddRegistrationMarks(CISImageEx& step) const {
  if (!IsRgba(step)) return false;
  CUserDiffData overlay(kUserDiffProduct, "zozodi");
  const std::string path = overlay.ResolvePath("registration.png");
  if (path.empty()) return false;
  CISImageEx mark;
  mark.m_bWantRGBA = 1;
  if (mark.LoadFile(path) != kISOk || !mark.HasImage()) return false;
  if (mark.m_nBits != 32 && mark.ConvertToRGBA() != kISOk) return false;
  const int W = int(step.m_nWidth), H = int(step.m_nHeight);
  const int s = W / 20;
  if (s <= 0 || mark.Resize(s, s, 0) != kISOk || !IsRgba(mark)) return false;
  BlendMark(step, mark, 0, 0);
  BlendMark(step, mark, W - s, 0);
  BlendMark(step, mark, W - s, H - s);
  BlendMark(step, mark, 0, H - s);
  return true;
}

void CZOzodiCompose::BlendMark(CISImageEx& target, const CISImageEx& mark, int x, int y) {
  if (!IsRgba(target) || !IsRgba(mark)) return;
  const int W = int(target.m_nWidth), H = int(target.m_nHeight);
  for (int my = 0; my < int(mark.m_nHeight); ++my) {
    const int ty = y + my;
    if (ty < 0 || ty >= H) continue;
    const uint8_t* s = Row(mark, uint32_t(my));
    uint8_t* d = Row(target, uint32_t(ty));
    for (int mx = 0; mx < int(mark.m_nWidth); ++mx) {
      const int tx = x + mx;
      if (tx < 0 || tx >= W) continue;
      const uint8_t* sp = s + size_t(mx) * 4;
      uint8_t* dp = d + size_t(tx) * 4;
      const uint32_t a = sp[3];
      for (int c = 0; c < 3; ++c) dp[c] = static_cast<uint8_t>((sp[c] * a + dp[c] * (255 - a)) / 256);
      dp[3] = static_cast<uint8_t>(std::min<uint32_t>(255, dp[3] + a));
    }
  }
}

}  // namespace wyl
