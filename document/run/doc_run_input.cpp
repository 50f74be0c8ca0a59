// The picture a run paints from: the crop selection drawn over the view, the
// run's sizes derived from it, the source picture (the input file read again
// at full resolution and cut to the crop), the crop cut of the masks painted
// over the input, and the document's log.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <new>

#include "document/wyl_doc.h"

namespace wyl {

namespace {
constexpr int32_t kInputCap = 2400;

// The sides a picture of w x h has after the loader's 2400-pixel cap.
void CappedSize(int32_t w, int32_t h, int32_t& cw, int32_t& ch) {
  cw = w, ch = h;
  if (w <= kInputCap && h <= kInputCap) return;
  if (w >= h) {
    cw = kInputCap;
    ch = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(h) * kInputCap / w));
  } else {
    ch = kInputCap;
    cw = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(w) * kInputCap / h));
  }
}

// The columns (or rows) a fraction pair cuts from a side of n pixels.
void CropSpan(double f0, double f1, int32_t n, int32_t& a, int32_t& b) {
  a = std::clamp(static_cast<int32_t>(n * f0), 0, n);
  b = std::clamp(static_cast<int32_t>(n * f1), 0, n);
}

// The pixel rectangle [x0, x1) x [y0, y1) the crop fractions f cut from a
// w x h picture; false when it is empty.
bool CropPixels(const double f[4], int32_t w, int32_t h, int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1) {
  CropSpan(f[0], f[1], w, x0, x1);
  CropSpan(f[2], f[3], h, y0, y1);
  return x1 - x0 > 0 && y1 - y0 > 0;
}
}  // namespace

void CPaintingRun::SetCropSelection(const Rect& rect, int32_t refWidth, int32_t refHeight) {
  m_rcCrop = rect;
  m_nCropRefWidth = refWidth;
  m_nCropRefHeight = refHeight;
  m_bCropActive = 1;
  m_doc.UpdateOutputSizeText();
}

void CPaintingRun::ClearCropSelection() {
  m_rcCrop.SetRectEmpty();
  m_bCropActive = 0;
}

void CPaintingRun::ClearUserMasks() {
  m_defocusMask.clear();
  m_detailMask.clear();
  m_portraitMask.clear();
  m_nDefocusMaskW = m_nDefocusMaskH = m_nDetailMaskW = m_nDetailMaskH = 0;
  m_nDetailMaskValue = 0;
}

bool CPaintingRun::GetCropFractions(double f[4]) const {
  const Rect& r = m_rcCrop;
  if (!m_bCropActive || r.left == r.right || r.top == r.bottom || m_nCropRefWidth == 0 || m_nCropRefHeight == 0)
    return false;
  f[0] = static_cast<double>(r.left) / m_nCropRefWidth;
  f[1] = static_cast<double>(r.right) / m_nCropRefWidth;
  f[2] = static_cast<double>(r.top) / m_nCropRefHeight;
  f[3] = static_cast<double>(r.bottom) / m_nCropRefHeight;
  // The view may hand over a rectangle drawn from right to left or upwards.
  if (f[0] > f[1]) std::swap(f[0], f[1]);
  if (f[2] > f[3]) std::swap(f[2], f[3]);
  for (int k = 0; k < 4; ++k) f[k] = std::clamp(f[k], 0.0, 1.0);
  if (f[0] == 0 && f[1] == 1 && f[2] == 0 && f[3] == 1) return false;
  return f[1] > f[0] && f[3] > f[2];
}

void CPaintingRun::GetRunInputSize(int32_t& w, int32_t& h) const {
  w = static_cast<int32_t>(m_doc.m_imgInput.m_nWidth);
  h = static_cast<int32_t>(m_doc.m_imgInput.m_nHeight);
  double f[4];
  if (w <= 0 || h <= 0 || !GetCropFractions(f)) return;
  // The crop's own aspect on the picture, fitted into the default canvas
  // half size.
  const double a = (f[1] - f[0]) * w / ((f[3] - f[2]) * h);
  const int32_t bw = m_nDefaultCanvasHalfWidth, bh = m_nDefaultCanvasHalfHeight;
  // (The nudge keeps an aspect such as 25/50, not exact in binary
  // fractions, from losing a pixel to the truncation.)
  constexpr double kNudge = 1e-7;
  const double hh = bw / a;
  if (bh < hh) {
    w = std::max(1, static_cast<int32_t>(bh * a + kNudge));
    h = bh;
  } else {
    w = bw;
    h = std::max(1, static_cast<int32_t>(hh + kNudge));
  }
}

std::vector<uint8_t> CPaintingRun::CopyCropRegion(const uint8_t* src, int32_t sw, int32_t sh, int32_t dw, int32_t dh) const {
  double f[4];
  if (src && sw > 0 && sh > 0 && GetCropFractions(f)) {
    int32_t x0, x1, y0, y1;
    if (CropPixels(f, sw, sh, x0, x1, y0, y1)) {
      const int32_t cw = x1 - x0, ch = y1 - y0;
      std::vector<uint8_t> cut(static_cast<size_t>(cw) * ch);
      for (int32_t y = 0; y < ch; ++y)
        std::copy_n(src + static_cast<size_t>(y0 + y) * sw + x0, cw, cut.begin() + static_cast<std::ptrdiff_t>(y) * cw);
      return ResampleMask8(cut.data(), cw, ch, dw, dh);
    }
  }
  return ResampleMask8(src, sw, sh, dw, dh);
}

void CPaintingRun::MakeRunSourceImage() {
  m_imgRunSource.Free();
  // The loaded input: the file-size copy the loader keeps, else the fit.
  const CISImageEx& loaded = m_doc.m_imgInputFile.HasImage() ? m_doc.m_imgInputFile : m_doc.m_imgInput;
  CISImageEx read;
  bool fromFile = false;
  if (!m_doc.m_sInputPath.empty() && !CISImageEx::IsCameraRawFile(m_doc.m_sInputPath) && !IsStopRequestedByUser()) {
    ProcessStatus("Loading", "Image...");
    if (read.LoadFile(m_doc.m_sInputPath) == 0 && read.HasImage() && (read.m_nBits == 24 || read.ConvertToRGB() == 0)) {
      // A file changed on disk since it was loaded is not painted in place of
      // the loaded picture: its shape must still be the loaded one's.
      int32_t cw, ch;
      CappedSize(static_cast<int32_t>(read.m_nWidth), static_cast<int32_t>(read.m_nHeight), cw, ch);
      fromFile = loaded.HasImage() && std::abs(cw - static_cast<int32_t>(loaded.m_nWidth)) <= 1 &&
                 std::abs(ch - static_cast<int32_t>(loaded.m_nHeight)) <= 1;
    }
  }
  if (!fromFile && m_imgRunSource.Copy(loaded) != 0) throw std::bad_alloc();
  if (fromFile && m_imgRunSource.TakeOver(read) != 0) throw std::bad_alloc();
  double f[4];
  if (m_imgRunSource.HasImage() && GetCropFractions(f)) {
    int32_t x0, x1, y0, y1;
    if (CropPixels(f, static_cast<int32_t>(m_imgRunSource.m_nWidth), static_cast<int32_t>(m_imgRunSource.m_nHeight),
                   x0, x1, y0, y1) &&
        m_imgRunSource.Crop(x0, x1, y0, y1) != 0)
      throw std::bad_alloc();
  }
}

const CISImageEx& CPaintingRun::RunSourceImage() const {
  if (m_imgRunSource.HasImage()) return m_imgRunSource;
  return m_doc.m_imgInputFile.HasImage() ? m_doc.m_imgInputFile : m_doc.m_imgInput;
}

void CPaintingRun::AddLogLine(const std::string& text, bool withTime, int colour) {
  m_Log.AddLogLine(text, withTime, colour);
  ReportWorker(kWorkerRepaint);
}

std::vector<std::string> CPaintingRun::GetLogLines() const { return m_Log.GetLogLines(); }

}  // namespace wyl
