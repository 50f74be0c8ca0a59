// The run's masks: the value map the full-size strokes are masked by, and
// the detail mask (the user's detail brush mask, else the automatic
// quadtree and structure masks) with the portrait limits, the detail range
// and the turbulent border fade.
#include <algorithm>
#include <cmath>
#include <new>

#include "document/wyl_doc.h"
#include "imaging/gaussian_rec_blur.h"

namespace wyl {

namespace {

struct Mask {
  std::vector<uint8_t> b;
  int32_t w = 0, h = 0;
  bool empty() const { return b.empty(); }
  void Resize(int32_t nw, int32_t nh) {
    b = CPaintingRun::ResampleMask8(b.data(), w, h, nw, nh);
    w = nw, h = nh;
  }
};

}  // namespace

std::vector<uint8_t> CPaintingRun::ResampleMask8(const uint8_t* src, int32_t sw, int32_t sh, int32_t dw, int32_t dh) {
  std::vector<uint8_t> out(static_cast<size_t>(std::max(0, dw)) * std::max(0, dh));
  if (!src || sw <= 0 || sh <= 0 || out.empty()) return out;
  if (sw == dw && sh == dh) {
    std::copy(src, src + out.size(), out.begin());
    return out;
  }
  // Bilinear with the sample centres aligned.
  for (int32_t y = 0; y < dh; ++y) {
    const double fy = std::clamp((y + 0.5) * sh / dh - 0.5, 0.0, sh - 1.0);
    const int32_t y0 = static_cast<int32_t>(fy), y1 = std::min(sh - 1, y0 + 1);
    const double ty = fy - y0;
    const uint8_t* r0 = src + static_cast<size_t>(y0) * sw;
    const uint8_t* r1 = src + static_cast<size_t>(y1) * sw;
    for (int32_t x = 0; x < dw; ++x) {
      const double fx = std::clamp((x + 0.5) * sw / dw - 0.5, 0.0, sw - 1.0);
      const int32_t x0 = static_cast<int32_t>(fx), x1 = std::min(sw - 1, x0 + 1);
      const double tx = fx - x0;
      const double v = (r0[x0] * (1 - tx) + r0[x1] * tx) * (1 - ty) + (r1[x0] * (1 - tx) + r1[x1] * tx) * ty;
      out[static_cast<size_t>(y) * dw + x] = static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
    }
  }
  return out;
}

void CPaintingRun::BuildRunValueMap() {
  m_runValueMap.clear();
  if (!m_doc.m_bValueMaskingEnable || !m_imgRunInput.HasImage() || IsStopRequestedByUser()) return;
  const int32_t W2 = 2 * static_cast<int32_t>(m_imgRunInput.m_nWidth), H2 = 2 * static_cast<int32_t>(m_imgRunInput.m_nHeight);
  CISImageEx big;
  if (big.ScaleBilinearFrom(m_imgRunInput, W2, H2) != 0) throw std::bad_alloc();
  if (!m_doc.m_sDryRevealValueMask.empty())
    RunRunInsert(big.GetPixels(), W2, H2, m_doc.m_sDryRevealValueMask, m_doc.m_nValueMaskingEffValue / 255.0, kSlotValueMask);
  m_runValueMap.resize(static_cast<size_t>(W2) * H2);
  const uint8_t* p = big.GetPixels();
  for (size_t i = 0; i < m_runValueMap.size(); ++i, p += 3)
    m_runValueMap[i] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
  m_doc.m_knobPanel.SetMonitorImage("MONITORVALUEM", m_runValueMap.data(), W2, H2, 1, 0);
}

void CPaintingRun::BuildRunDetailMask() {
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  m_runDetailMask.clear();
  if (W <= 0 || H <= 0) return;
  const RunWorkingValues& v = m_run;
  const bool detailField = !m_doc.StrokeFx().DetailFieldMap().empty();
  Mask B;
  if (!m_detailMask.empty() && m_nDetailMaskW > 0 && m_nDetailMaskH > 0 &&
      m_detailMask.size() >= static_cast<size_t>(m_nDetailMaskW) * m_nDetailMaskH) {
    // The user's detail brush mask wins over every automatic mask. It was
    // painted over the whole input: its crop region is what the run paints.
    B.b = CopyCropRegion(m_detailMask.data(), m_nDetailMaskW, m_nDetailMaskH, W, H);
    B.w = W, B.h = H;
  } else if (!detailField && m_doc.m_bVer7AutogenDetailMask && m_doc.Canvas().SmartSizeW() > 0 && m_doc.Canvas().SmartSizeH() > 0 &&
             m_doc.Canvas().SmartSizeMap().size() == static_cast<size_t>(m_doc.Canvas().SmartSizeW()) * m_doc.Canvas().SmartSizeH()) {
    B.b = m_doc.Canvas().SmartSizeMap();
    B.w = m_doc.Canvas().SmartSizeW(), B.h = m_doc.Canvas().SmartSizeH();
    CGaussianRecBlur().StackBlurGray8(B.b.data(), B.w, B.h, 10, 10);
  }
  // The structure mask: low where the direction field is strong.
  auto structure = [&] {
    const CBrushFlowField& f = m_doc.Canvas().FeatureField();
    if (detailField || !f.HasStrengthMap()) return;
    const int32_t fw = f.GetWidth(), fh = f.GetHeight();
    const std::vector<uint8_t> strength(f.GetStrengthMap(), f.GetStrengthMap() + static_cast<size_t>(fw) * fh);
    const int32_t tw = B.empty() ? W : B.w, th = B.empty() ? H : B.h;
    const std::vector<uint8_t> A = ResampleMask8(strength.data(), fw, fh, tw, th);
    if (B.empty()) {
      B.b.resize(A.size());
      B.w = tw, B.h = th;
      for (size_t k = 0; k < A.size(); ++k) {
        const double s = A[k] / 255.0;
        B.b[k] = static_cast<uint8_t>(255 * (1 - s * s));
      }
    } else {
      for (size_t k = 0; k < A.size(); ++k) {
        const double r = 255 * (1 - (1 - B.b[k] / 255.0) * A[k] / 255.0);
        B.b[k] = static_cast<uint8_t>(std::min(255.0, r));
      }
    }
  };
  if (m_doc.m_bVer7StructAmplDetailMask) structure();
  m_nRunDetailMin = v.nMinDetail;
  m_nRunDetailMax = v.nMaxDetail;
  const int lo = v.nMinDetail, hi = std::max(v.nMinDetail, v.nMaxDetail);
  auto clampAll = [&] {
    for (uint8_t& b : B.b) b = static_cast<uint8_t>(std::clamp<int>(b, lo, hi));
  };
  const bool portrait = m_portraitMask.size() == static_cast<size_t>(W) * H && !m_portraitMask.empty();
  if (m_doc.App().m_bProtectPortrait) {
    if (portrait) {
      // The detail never exceeds the portrait's limit.
      if (B.empty()) {
        B.b.assign(static_cast<size_t>(W) * H, 255);
        B.w = W, B.h = H;
      } else if (B.w != W || B.h != H) {
        B.Resize(W, H);
      }
      for (size_t k = 0; k < B.b.size(); ++k)
        B.b[k] = std::min<uint8_t>(B.b[k], static_cast<uint8_t>(std::clamp<int>(m_portraitMask[k], lo, hi)));
    } else if (!B.empty()) {
      clampAll();
    } else {
      B.b.assign(static_cast<size_t>(W) * H, static_cast<uint8_t>(std::clamp(255, lo, hi)));
      B.w = W, B.h = H;
    }
  } else if (!B.empty()) {
    clampAll();
  }
  if (m_doc.m_bVer7StructAmplDetailMaskX2 && !B.empty()) structure();
  if (m_doc.m_bMakeDetailMaskInvert && m_doc.m_sAddonDetail.empty() &&
      (m_doc.m_bVer7AutogenDetailMask || m_doc.m_bVer7StructAmplDetailMask || m_doc.m_bVer7StructAmplDetailMaskX2))
    for (uint8_t& b : B.b) b = static_cast<uint8_t>(255 - b);
  if (B.empty()) return;
  // The stroke loop reads the mask at working positions.
  if (B.w != W || B.h != H) B.Resize(W, H);
  // Border fade: the mask falls towards the picture's edges, softly and
  // with a turbulent edge.
  if (v.nFocusRing > 0) {
    const int32_t d = v.nSmudgeBorderType > 0 ? std::min(H / 4, W / 4) : std::min(H / 6, W / 6);
    const int32_t F = std::min(255, v.nSmudgeBorderType > 0 ? 2 * v.nFocusRing : v.nFocusRing);
    std::vector<uint8_t> M(static_cast<size_t>(W) * H);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        M[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>(d < y && y < H - d && d < x && x < W - d ? 255 : 255 - F);
    CGaussianRecBlur().StackBlurGray8(M.data(), W, H, std::max(1, W / 8), std::max(1, H / 8));
    WarpMaskWithTurbulence(M.data(), W, H, 200);
    for (size_t k = 0; k < M.size(); ++k) B.b[k] = static_cast<uint8_t>(B.b[k] * M[k] / 255);
  }
  m_runDetailMask = std::move(B.b);
}

void CPaintingRun::MergeMaskIntoMosaic(const std::vector<uint8_t>& fullMask, MosaicMerge how) {
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  if (m_runMosaicMask.size() != static_cast<size_t>(W) * H || fullMask.size() != static_cast<size_t>(4) * W * H) return;
  const std::vector<uint8_t> m = ResampleMask8(fullMask.data(), 2 * W, 2 * H, W, H);
  for (size_t k = 0; k < m.size(); ++k) {
    const int inverse = 255 - m[k], v = m_runMosaicMask[k];
    const int r = how == kMosaicSet ? inverse : how == kMosaicSubtract ? std::max(0, v - inverse) : std::min(255, v + inverse);
    m_runMosaicMask[k] = static_cast<uint8_t>(r);
  }
}

}  // namespace wyl
