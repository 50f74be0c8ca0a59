// The interactive brushes of the Retouch pane (on a copy of the finished
// painting, revealing the run's working layers or cloning) and of the
// Inpaint pane (on a working copy of the input: mask, clone, revert, and a
// replacement patch blended in through Laplacian pyramids). The view turns
// mouse positions into image coordinates and calls these per stroke segment.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/wyl_doc.h"
#include "imaging/gaussian_rec_blur.h"
#include "imaging/laplace_pyramid.h"

namespace wyl {

namespace {

inline uint8_t* Px(const CISImageEx& im, int x, int y) {
  return im.GetPixels() + static_cast<size_t>(y) * im.GetRowBytes() + 3 * static_cast<size_t>(x);
}

inline bool Inside(const CISImageEx& im, int x, int y) {
  return x >= 0 && y >= 0 && x < static_cast<int>(im.m_nWidth) && y < static_cast<int>(im.m_nHeight);
}

bool SameSize(const CISImageEx& a, const CISImageEx& b) {
  return a.m_nWidth == b.m_nWidth && a.m_nHeight == b.m_nHeight;
}

std::vector<uint8_t> Tight(const CISImageEx& im) {
  const int w = static_cast<int>(im.m_nWidth), h = static_cast<int>(im.m_nHeight);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) std::memcpy(&out[static_cast<size_t>(y) * w * 3], Px(im, 0, y), static_cast<size_t>(w) * 3);
  return out;
}

}  // namespace

void CPanePreviews::ClearCloneSource() {
  m_ptCloneAnchor[0] = m_ptCloneAnchor[1] = -1;
  m_ptCloneOffset[0] = m_ptCloneOffset[1] = 0;
}

void CPanePreviews::SetCloneSource(int32_t x, int32_t y) {
  m_ptCloneAnchor[0] = x;
  m_ptCloneAnchor[1] = y;
  m_ptCloneOffset[0] = m_ptCloneOffset[1] = 0;
}

void CPanePreviews::SetCloneOffset(int32_t x, int32_t y) {
  if (m_ptCloneAnchor[0] == -1 && m_ptCloneAnchor[1] == -1) {
    m_ptCloneOffset[0] = m_ptCloneOffset[1] = 0;
    return;
  }
  m_ptCloneOffset[0] = x - m_ptCloneAnchor[0];
  m_ptCloneOffset[1] = y - m_ptCloneAnchor[1];
}

void CPanePreviews::HoverCloneTool(int32_t x, int32_t y, bool ctrl) {
  if (ctrl) {
    m_ptCloneOffset[0] = m_ptCloneOffset[1] = 0;
  } else if (m_ptCloneOffset[0] != 0 || m_ptCloneOffset[1] != 0) {
    m_ptCloneAnchor[0] = x - m_ptCloneOffset[0];
    m_ptCloneAnchor[1] = y - m_ptCloneOffset[1];
  }
}

bool CPanePreviews::CloneAnchorStep(int32_t x, int32_t y, bool dragging) {
  if (m_ptCloneAnchor[0] == -1 && m_ptCloneAnchor[1] == -1) {
    if (!dragging) SetCloneSource(x, y);
    return false;
  }
  if (m_ptCloneOffset[0] != 0 || m_ptCloneOffset[1] != 0) {
    m_ptCloneAnchor[0] = x - m_ptCloneOffset[0];
    m_ptCloneAnchor[1] = y - m_ptCloneOffset[1];
  } else if (!dragging) {
    m_ptCloneOffset[0] = x - m_ptCloneAnchor[0];
    m_ptCloneOffset[1] = y - m_ptCloneAnchor[1];
  }
  return true;
}

template <class Fn>
void CPanePreviews::StepDabs(int32_t x, int32_t y, bool dragging, Fn&& dab) {
  const int32_t S = m_Brush.GetSize();
  const uint8_t* mask = m_Brush.GetMask();
  if (S <= 0 || !mask) return;
  const int32_t nx = x - S / 2, ny = y - S / 2;
  if (!dragging) m_ptLastDab[0] = nx, m_ptLastDab[1] = ny;
  int32_t spacing = static_cast<int32_t>(S * 0.08);
  if (spacing == 0) spacing = 2;
  const double dx = nx - m_ptLastDab[0], dy = ny - m_ptLastDab[1];
  const int n = std::max(1, static_cast<int>(std::sqrt(dx * dx + dy * dy) / spacing + 0.5));
  const int32_t lx = m_ptLastDab[0], ly = m_ptLastDab[1];
  for (int i = 1; i <= n; ++i) {
    const int32_t cx = static_cast<int32_t>(lx + dx * i / n), cy = static_cast<int32_t>(ly + dy * i / n);
    for (int32_t r = 0; r < S; ++r)
      for (int32_t c = 0; c < S; ++c) {
        const uint8_t m = mask[static_cast<size_t>(r) * S + c];
        if (m) dab(cx + c, cy + r, m / 255.0);
      }
  }
  m_ptLastDab[0] = nx;
  m_ptLastDab[1] = ny;
}

void CPanePreviews::UpdateRetouchPreview(bool redraw) {
  if (!m_doc.m_output.HasImage() || !m_doc.IsIdle()) return;
  PrepareCanvasColour();
  m_nPaneMode = 7;
  if (!m_imgRetouch.HasImage() || !SameSize(m_imgRetouch, m_doc.Composer().FinalCanvasRGB())) {
    m_imgRetouch.Copy(m_doc.Composer().FinalCanvasRGB());
    m_imgRetouchStrokeStart.Copy(m_imgRetouch);
  }
  if (!m_imgRetouchSource.HasImage()) {
    if (m_nRetouchTool == 4) m_doc.Composer().PrepareProcessedInput();
    const char* name = m_nRetouchTool == 1   ? "wyltemp_up.tmp"
                       : m_nRetouchTool == 2 ? "wyltemp_dr.tmp"
                       : m_nRetouchTool == 4 ? "wyltemp_procinp.tmp"
                       : m_nRetouchTool == 5 ? "wyltempclr.tmp"
                                             : nullptr;
    if (!name || m_imgRetouchSource.LoadTempImage(name) == 0 ||
        (m_imgRetouchSource.m_nBits != 24 && m_imgRetouchSource.ConvertToRGB() != 0))
      m_imgRetouchSource.Copy(m_doc.Composer().FinalCanvasRGB());
  }
  m_nDisplayMode = 1;
  if (m_doc.Composer().FinalCanvasRGB().HasImage() && m_doc.m_imgInput.HasImage()) ShowImageInDisplay(m_imgRetouch, m_nPreviewZoom);
  if (redraw) m_doc.Host().RedrawViews(true);
}

void CPanePreviews::ApplyRetouchDab(int32_t x, int32_t y, bool dragging) {
  m_bBrushPreview = 0;
  if (!m_imgRetouch.HasImage() || !m_imgRetouchSource.HasImage()) return;
  if (!SameSize(m_imgRetouchSource, m_imgRetouch))
    m_imgRetouchSource.Resize(static_cast<int32_t>(m_imgRetouch.m_nWidth), static_cast<int32_t>(m_imgRetouch.m_nHeight), 0);
  if (!dragging || !SameSize(m_imgRetouchStrokeStart, m_imgRetouch)) m_imgRetouchStrokeStart.Copy(m_imgRetouch);
  const bool clone = m_nRetouchTool == 6;
  if (clone && !CloneAnchorStep(x, y, dragging)) return;
  const double o = m_Brush.GetOpacity() / 100.0;
  const int ox = clone ? m_ptCloneOffset[0] : 0, oy = clone ? m_ptCloneOffset[1] : 0;
  StepDabs(x, y, dragging, [&](int tx, int ty, double E) {
    if (!Inside(m_imgRetouch, tx, ty) || !Inside(m_imgRetouchSource, tx - ox, ty - oy)) return;
    const uint8_t* start = Px(m_imgRetouchStrokeStart, tx, ty);
    const uint8_t* src = Px(m_imgRetouchSource, tx - ox, ty - oy);
    uint8_t* cur = Px(m_imgRetouch, tx, ty);
    for (int c = 0; c < 3; ++c)
      cur[c] = static_cast<uint8_t>(static_cast<int>(static_cast<int>(start[c] * (1 - o) + src[c] * o) * E + cur[c] * (1 - E)));
  });
}

void CPanePreviews::UpdateCloneSource() {
  if (m_nRetouchTool == 6 && m_imgRetouch.HasImage()) m_imgRetouchSource.Copy(m_imgRetouch);
}

void CPanePreviews::ResetRetouch() {
  m_imgRetouch.Free();
  m_imgRetouchStrokeStart.Free();
  UpdateRetouchPreview(true);
}

void CPanePreviews::FillRetouchWithTool() {
  if (!m_imgRetouch.HasImage() || !m_imgRetouchSource.HasImage()) return;
  if (!SameSize(m_imgRetouchSource, m_imgRetouch))
    m_imgRetouchSource.Resize(static_cast<int32_t>(m_imgRetouch.m_nWidth), static_cast<int32_t>(m_imgRetouch.m_nHeight), 0);
  m_imgRetouch.Copy(m_imgRetouchSource);
  m_imgRetouchStrokeStart.Copy(m_imgRetouch);
  UpdateRetouchPreview(true);
}

void CPanePreviews::EnterInpaintMode(bool redraw) {
  if (!m_doc.m_imgInput.HasImage() || m_doc.m_imgInput.m_nWidth == 0 || !m_doc.IsIdle()) return;
  m_nPaneMode = 8;
  if (!m_imgInputWork.HasImage()) {
    if (!ReadInputWorkImage()) return;
    m_bmpInpaintMask.Create(static_cast<int>(m_imgInputWork.m_nWidth), static_cast<int>(m_imgInputWork.m_nHeight));
    m_bmpInpaintMask.Fill(255);
    m_bInpaintMaskUsed = 0;
    m_imgInputAtOpen.Copy(m_imgInputWork);
    m_imgInputSource.Copy(m_imgInputWork);
  }
  m_nDisplayMode = 1;
  const bool maskTool = m_nInpaintTool == 1 || m_nInpaintTool == 6;
  if (maskTool && SameSize(m_imgInputSource, m_imgInputWork) && m_bmpInpaintMask.IsValid()) {
    m_imgInputWork.Copy(m_imgInputSource);
    m_bInpaintMaskUsed = 1;
    const int w = static_cast<int>(m_imgInputWork.m_nWidth), h = static_cast<int>(m_imgInputWork.m_nHeight);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (m_bmpInpaintMask.GetData()[static_cast<size_t>(y) * w + x] == 0) {
          uint8_t* p = Px(m_imgInputWork, x, y);
          p[0] = static_cast<uint8_t>((p[0] * 127 + 32640) >> 8);
          p[1] = static_cast<uint8_t>(p[1] * 127 >> 8);
          p[2] = static_cast<uint8_t>(p[2] * 127 >> 8);
        }
  }
  ShowImageInDisplay(m_imgInputWork, m_nPreviewZoom);
  // The tint is for the display only.
  if (maskTool && SameSize(m_imgInputSource, m_imgInputWork)) m_imgInputWork.Copy(m_imgInputSource);
  if (redraw) m_doc.Host().RedrawViews(true);
}

void CPanePreviews::ApplyInpaintDab(int32_t x, int32_t y, bool dragging, bool ctrl) {
  m_bBrushPreview = 0;
  if (!m_imgInputWork.HasImage()) return;
  const int tool = m_nInpaintTool;
  const double o = m_Brush.GetOpacity() / 100.0;
  if (tool == 1 || tool == 6) {
    if (!m_bmpInpaintMask.IsValid()) return;
    m_bInputEdited = 1;
    const int w = m_bmpInpaintMask.GetWidth(), h = m_bmpInpaintMask.GetHeight();
    StepDabs(x, y, dragging, [&](int tx, int ty, double) {
      if (tx < 0 || ty < 0 || tx >= w || ty >= h) return;
      m_bmpInpaintMask.GetData()[static_cast<size_t>(ty) * w + tx] = ctrl ? 255 : 0;
    });
    m_bInpaintMaskUsed = 1;
  } else if (tool == 2) {
    if (!m_imgInputSource.HasImage()) return;
    m_bInputEdited = 1;
    if (!CloneAnchorStep(x, y, dragging)) return;
    const int ox = m_ptCloneOffset[0], oy = m_ptCloneOffset[1];
    StepDabs(x, y, dragging, [&](int tx, int ty, double E) {
      if (!Inside(m_imgInputWork, tx, ty) || !Inside(m_imgInputSource, tx, ty) ||
          !Inside(m_imgInputSource, tx - ox, ty - oy))
        return;
      const uint8_t* start = Px(m_imgInputSource, tx, ty);
      const uint8_t* src = Px(m_imgInputSource, tx - ox, ty - oy);
      uint8_t* cur = Px(m_imgInputWork, tx, ty);
      for (int c = 0; c < 3; ++c)
        cur[c] = static_cast<uint8_t>(static_cast<int>(static_cast<int>(start[c] * (1 - o) + src[c] * o) * E + cur[c] * (1 - E)));
    });
  } else if (tool == 5) {
    if (!m_imgInputAtOpen.HasImage()) return;
    m_bInputEdited = 1;
    StepDabs(x, y, dragging, [&](int tx, int ty, double E) {
      if (!Inside(m_imgInputWork, tx, ty) || !Inside(m_imgInputAtOpen, tx, ty)) return;
      const uint8_t* orig = Px(m_imgInputAtOpen, tx, ty);
      uint8_t* cur = Px(m_imgInputWork, tx, ty);
      for (int c = 0; c < 3; ++c)
        cur[c] = static_cast<uint8_t>(static_cast<int>(static_cast<int>(orig[c] * o + cur[c] * (1 - o)) * E + cur[c] * (1 - E)));
    });
  }
}

void CPanePreviews::CommitInpaintClone() {
  if (m_imgInputWork.HasImage()) m_imgInputSource.Copy(m_imgInputWork);
}

bool CPanePreviews::SelectInpaintPatch() {
  if (!m_bmpInpaintMask.IsValid() || !m_imgInputWork.HasImage()) return false;
  const int w = m_bmpInpaintMask.GetWidth(), h = m_bmpInpaintMask.GetHeight();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (m_bmpInpaintMask.GetData()[static_cast<size_t>(y) * w + x] == 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return false;
  m_nPatchClickState = 0;
  m_dPatchScale = std::sqrt(static_cast<double>(x1 - x0 + 1) * (y1 - y0 + 1) / (static_cast<double>(w) * h));
  ClearCloneSource();
  m_ptCloneAnchor[0] = (x0 + x1) / 2;
  m_ptCloneAnchor[1] = (y0 + y1) / 2;
  return true;
}

bool CPanePreviews::MapPatchPixel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& sx, int32_t& sy) const {
  const int32_t dx = m_ptCloneOffset[0], dy = m_ptCloneOffset[1];
  sx = x + dx;
  sy = y + dy;
  if (m_bPatchFlipX) sx = 2 * (dx + m_ptCloneAnchor[0]) - sx - 1;
  if (m_bPatchFlipY) sy = 2 * (dy + m_ptCloneAnchor[1]) - sy - 1;
  auto reflect = [](int32_t v, int32_t n) {
    if (v < 0) v = -v;
    if (v >= n) v = 2 * n - v - 1;
    return v;
  };
  sx = reflect(sx, w);
  sy = reflect(sy, h);
  return sx >= 0 && sy >= 0 && sx < w && sy < h;
}

void CPanePreviews::PreviewInpaintPatch() {
  if (!m_imgInputWork.HasImage() || !m_bmpInpaintMask.IsValid() || !SameSize(m_imgInputSource, m_imgInputWork)) return;
  const int w = static_cast<int>(m_imgInputWork.m_nWidth), h = static_cast<int>(m_imgInputWork.m_nHeight);
  if (m_bmpInpaintMask.GetWidth() != w || m_bmpInpaintMask.GetHeight() != h) return;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int a = m_bmpInpaintMask.GetData()[static_cast<size_t>(y) * w + x];
      int32_t sx, sy;
      if (a == 255 || !MapPatchPixel(x, y, w, h, sx, sy)) continue;
      const uint8_t* s0 = Px(m_imgInputSource, x, y);
      const uint8_t* s1 = Px(m_imgInputSource, sx, sy);
      uint8_t* d = Px(m_imgInputWork, x, y);
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s0[c] * a + s1[c] * (255 - a)) >> 8);
    }
}

void CPanePreviews::ApplyInpaintPatch() {
  if (!m_imgInputWork.HasImage() || !m_bmpInpaintMask.IsValid() || !SameSize(m_imgInputSource, m_imgInputWork)) return;
  const int w = static_cast<int>(m_imgInputWork.m_nWidth), h = static_cast<int>(m_imgInputWork.m_nHeight);
  if (m_bmpInpaintMask.GetWidth() != w || m_bmpInpaintMask.GetHeight() != h) return;
  m_doc.Host().WaitCursor();
  m_bInpaintMaskUsed = 0;
  const size_t n = static_cast<size_t>(w) * h;
  const std::vector<uint8_t> A = Tight(m_imgInputSource);
  std::vector<uint8_t> T(A.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int32_t sx = x, sy = y;
      if (!MapPatchPixel(x, y, w, h, sx, sy)) sx = x, sy = y;
      std::memcpy(&T[(static_cast<size_t>(y) * w + x) * 3], &A[(static_cast<size_t>(sy) * w + sx) * 3], 3);
    }
  std::vector<uint8_t> mask(m_bmpInpaintMask.GetData(), m_bmpInpaintMask.GetData() + n);
  if (m_nPatchExpand > 0) {
    // The marked (0) area grows by the expansion in every direction.
    std::vector<uint8_t> grown(mask);
    const int r = m_nPatchExpand;
    std::vector<uint8_t> rowMin(n);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t m = 255;
        for (int k = std::max(0, x - r); k <= std::min(w - 1, x + r); ++k) m = std::min(m, mask[static_cast<size_t>(y) * w + k]);
        rowMin[static_cast<size_t>(y) * w + x] = m;
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t m = 255;
        for (int k = std::max(0, y - r); k <= std::min(h - 1, y + r); ++k) m = std::min(m, rowMin[static_cast<size_t>(k) * w + x]);
        grown[static_cast<size_t>(y) * w + x] = m;
      }
    mask.swap(grown);
  }
  const double b = m_nPatchSoftEdges * m_dPatchScale * 5;
  if (b > 0) {
    const uint32_t r = static_cast<uint32_t>(b);
    CGaussianRecBlur().StackBlurGray8(mask.data(), w, h, r, r);
  }
  const int L = std::max(1, m_nPatchBlendLevels);
  CLaplacePyramid masks, pa, pb;
  masks.BuildMasks(mask.data(), w, h, L);
  pa.Build(A.data(), w, h, L, 1);
  pb.Build(T.data(), w, h, L, 1);
  const int levels = std::min(pa.GetLevelCount(), pb.GetLevelCount());
  for (int l = 0; l < levels; ++l) {
    int16_t* P = pa.GetLevelData(l);
    const int16_t* B = pb.GetLevelData(l);
    const uint8_t* M = masks.GetMaskData(l);
    const auto [lw, lh] = pa.GetLevelSize(l);
    if (!P || !B || !M) continue;
    for (size_t i = 0; i < static_cast<size_t>(lw) * lh; ++i) {
      if (M[i] == 255) continue;
      const double v = (255 - M[i]) / 255.0;
      for (int c = 0; c < 3; ++c) P[3 * i + c] = static_cast<int16_t>(P[3 * i + c] * (1 - v) + B[3 * i + c] * v);
    }
  }
  pa.Collapse();
  std::vector<uint8_t> out(A.size());
  pa.GetImage(out.data(), w, h);
  for (int y = 0; y < h; ++y) std::memcpy(Px(m_imgInputWork, 0, y), &out[static_cast<size_t>(y) * w * 3], static_cast<size_t>(w) * 3);
  m_bInputEdited = 1;
  m_doc.Host().BroadcastToPanes(3, 13, 0);
}

}  // namespace wyl
