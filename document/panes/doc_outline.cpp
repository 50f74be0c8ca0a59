// Outlines over the painting: curves extracted from a source picture by one
// of four methods (the normalised gradient, the "canny.vevev" and
// "smoothed.vevev" effects of the outline effect folder, or the flow-line
// tracer), painted with a brush image into an 8-bit mask at the output size,
// and a colour blended through that mask. The curves are kept between calls
// and made again only when simplify or density change.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/run/run_helpers.h"
#include "document/wyl_doc.h"
#include "imaging/anisotropic_smoothing.h"
#include "imaging/gaussian_rec_blur.h"
#include "painting/color_helpers.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

// Bilinear resampling of a byte plane.
std::vector<uint8_t> ResizePlane(const uint8_t* src, int sw, int sh, int dw, int dh) {
  std::vector<uint8_t> out(static_cast<size_t>(dw) * dh);
  if (!src || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return out;
  const double fx = static_cast<double>(sw) / dw, fy = static_cast<double>(sh) / dh;
  for (int y = 0; y < dh; ++y) {
    const double sy = std::clamp((y + 0.5) * fy - 0.5, 0.0, sh - 1.0);
    const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, sh - 1);
    const double wy = sy - y0;
    for (int x = 0; x < dw; ++x) {
      const double sx = std::clamp((x + 0.5) * fx - 0.5, 0.0, sw - 1.0);
      const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, sw - 1);
      const double wx = sx - x0;
      const double top = src[static_cast<size_t>(y0) * sw + x0] * (1 - wx) + src[static_cast<size_t>(y0) * sw + x1] * wx;
      const double bot = src[static_cast<size_t>(y1) * sw + x0] * (1 - wx) + src[static_cast<size_t>(y1) * sw + x1] * wx;
      out[static_cast<size_t>(y) * dw + x] = static_cast<uint8_t>(top * (1 - wy) + bot * wy + 0.5);
    }
  }
  return out;
}

inline int BlendOutline(int mode, int b, int c) {
  switch (mode) {
    case 0: return c;
    case 1: return c * b / 255;
    case 2: return b < 128 ? 2 * b * c / 255 : 255 - 2 * (255 - b) * (255 - c) / 255;
    case 3: return 255 - (((255 - b) * (255 - c)) >> 8);
    case 4: return std::min(c, b);
    case 5: return std::max(c, b);
    case 6: return c < 128 ? 2 * b * c / 255 : 255 - 2 * (255 - b) * (255 - c) / 255;
    default: return c;
  }
}

}  // namespace

double CPanePreviews::OutlineGammaFromPressure(int p) {
  if (p == 127 || p == 128) return 1.0;
  if (p <= 0) return 10.0;
  return std::clamp((255.0 - p) / p, 0.1, 10.0);
}

bool CPanePreviews::LoadOutlineSource(CISImageEx& source) {
  const bool dry = m_doc.m_outline.source != 0;
  if ((dry && (source.LoadTempImage("wyltemp_dr.tmp") == 0 || source.LoadTempImage("wyltempinp.tmp") == 0)) ||
      (!dry && source.LoadTempImage("wyltempinp.tmp") == 0)) {
    if (source.m_nBits == 24 || source.ConvertToRGB() == 0) return true;
  }
  return m_doc.m_imgInput.HasImage() && source.Copy(m_doc.m_imgInput) == 0 && (source.m_nBits == 24 || source.ConvertToRGB() == 0);
}

void CPanePreviews::ComputeOutlineMask() {
  // The composition and the layer stack draw with m_bmpOutlineMask.
  const CISImageEx& size = m_doc.m_output.HasImage() ? m_doc.m_output : m_doc.m_imgInput2;
  const int W = static_cast<int>(size.m_nWidth), H = static_cast<int>(size.m_nHeight);
  const int method = m_doc.m_outline.method;
  if (method == 0) {
    if (W > 0 && H > 0) {
      m_bmpOutlineMask.Create(W, H);
      m_bmpOutlineMask.Clear();
    }
    m_bOutlineDirty = 0;
    return;
  }
  if (!m_bOutlineDirty && m_bmpOutlineMask.IsValid()) return;
  m_bOutlineDirty = 0;
  m_doc.Host().WaitCursor();
  const double simplify = m_doc.m_outline.simplify, density = m_doc.m_outline.density;
  if (simplify != m_dOutlineLastSimplify || density != m_dOutlineLastDensity || !m_Tracer.HasPoints()) {
    m_Tracer.ClearPoints();
    CISImageEx loaded, source;
    if (LoadOutlineSource(loaded)) {
      const CISImageEx& ref = m_doc.m_imgInput.HasImage() ? m_doc.m_imgInput : loaded;
      const int iw = static_cast<int>(ref.m_nWidth), ih = static_cast<int>(ref.m_nHeight);
      double s = 2;
      if (method == 2) s = (1 - simplify / 10) * 2 + 0.5;
      else if (method == 3) s = (1 - simplify / 10) * 1.5 + 0.5;
      else if (method == 4) s = std::max(iw, ih) > 1100 ? 1100.0 / std::max(iw, ih) : 1.0;
      const int sw = std::max(1, static_cast<int>(iw * s)), sh = std::max(1, static_cast<int>(ih * s));
      if (source.ScaleBilinearFrom(loaded, sw, sh) == 0) {
        const double d = (40 - density) / 20;
        if (method == 2 || method == 3) m_doc.RunOutlineEffect(source, method, d);
        std::vector<uint8_t> rgb = PackRows(source);
        if (method == 1) {
          CAnisotropicSmoothing().GradientOutline(rgb.data(), sw, sh, static_cast<float>(simplify),
                                                  static_cast<float>(density), 0, 0);
        }
        if (method == 4) {
          TraceFlowLines(rgb.data(), sw, sh);
        } else if (method >= 1 && method <= 3) {
          m_Tracer.EnsureLibrary();
          m_Tracer.TraceBitmap(rgb.data(), sw, sh);
        }
        ++m_nOutlineCurveRuns;
      }
    }
    m_dOutlineLastSimplify = simplify;
    m_dOutlineLastDensity = density;
  }
  if (W <= 0 || H <= 0) return;
  m_bmpOutlineMask.Create(W, H);
  m_bmpOutlineMask.Clear();
  const std::filesystem::path brushPath = m_doc.m_outline.brushPath;
  std::error_code ec;
  if (brushPath.empty() || !std::filesystem::is_regular_file(brushPath, ec)) return;
  CISImageEx brush;
  if (brush.LoadFile(brushPath, 27) != 0 || (brush.m_nBits != 24 && brush.ConvertToRGB() != 0)) return;
  const std::string p = brushPath.string();
  const bool pn0 = p.size() >= 4 && p.compare(p.size() - 4, 4, ".pn0") == 0;
  // A stored brush size far outside the pane's slider is held to it.
  const double scale = m_doc.m_outline.brushSize > 0 ? std::clamp(m_doc.m_outline.brushSize, 0.05, 10.0) : 1.0;
  if (scale != 1.0) {
    CISImageEx resized;
    const int bw = std::max(1, static_cast<int>(brush.m_nWidth * scale)),
              bh = std::max(1, static_cast<int>(brush.m_nHeight * scale));
    if (resized.ScaleBilinearFrom(brush, bw, bh) == 0) brush.TakeOver(resized);
  }
  const std::vector<uint8_t> strip = PackRows(brush);
  m_Tracer.PaintStrokes(m_bmpOutlineMask.GetData(), W, H, strip.data(), static_cast<int>(brush.m_nWidth),
                        static_cast<int>(brush.m_nHeight), pn0, scale);
  if (m_doc.m_outline.sharpness > 0)
    CGaussianRecBlur::Sharpen3x3(m_bmpOutlineMask.GetData(), W, H, 1, m_doc.m_outline.sharpness / 4);
}

void CPanePreviews::TraceFlowLines(const unsigned char* rgb, int width, int height) {
  m_Tracer.ClearPoints();
  if (!rgb || width < 8 || height < 8) return;
  const int w = width, h = height;
  const size_t n = static_cast<size_t>(w) * h;
  std::vector<float> g(n);
  for (size_t i = 0; i < n; ++i) g[i] = (rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]) / 3.0f;
  const double s = std::clamp(m_doc.m_outline.simplify / 10, 0.0, 1.0);
  const double q = std::clamp((40 - m_doc.m_outline.density) / 20, 0.0, 1.5);
  // The structure field and its tangents.
  CBrushFlowField field;
  field.AnalyzeGradients(rgb, w, h, 3);
  field.Smooth(8 + static_cast<int>(30 * s), 3);
  std::vector<float> tx(n, 0), ty(n, 0);
  std::vector<uint8_t> valid(n, 0);
  parallel_for(0, h, [&](int64_t row) {
    const int y = static_cast<int>(row);
    for (int x = 0; x < w; ++x) {
      double a;
      if (field.GetSmoothedAngleAt(x, y, w, h, a)) {
        const size_t i = static_cast<size_t>(y) * w + x;
        tx[i] = static_cast<float>(std::cos(a));
        ty[i] = static_cast<float>(-std::sin(a));
        valid[i] = 1;
      }
    }
  });
  const int T = std::clamp(static_cast<int>(76 - 60 * q), 8, 95);
  const double Lmin = std::max(5.0, 32 - 26 * q);
  const int grid = std::clamp(static_cast<int>(5 - 3.5 * q), 2, 6);
  const int markRadius = std::clamp(static_cast<int>(3 - 2.5 * q), 1, 3);
  const double bend = std::cos(35 * 3.141592653589793 / 180);
  // Difference of Gaussians across the flow.
  double gc[7], gs[7], sc = 0, ss = 0;
  for (int k = -3; k <= 3; ++k) {
    gc[k + 3] = std::exp(-k * k / 2.0);
    gs[k + 3] = std::exp(-k * k / 5.12);
    sc += gc[k + 3];
    ss += gs[k + 3];
  }
  for (int k = 0; k < 7; ++k) gc[k] /= sc, gs[k] /= ss;
  auto at = [&](double x, double y) {
    const int xi = std::clamp(static_cast<int>(std::lround(x)), 0, w - 1);
    const int yi = std::clamp(static_cast<int>(std::lround(y)), 0, h - 1);
    return static_cast<size_t>(yi) * w + xi;
  };
  std::vector<float> D(n);
  parallel_for(0, h, [&](int64_t row) {
    const int y = static_cast<int>(row);
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const double nx = valid[i] ? -ty[i] : 0.0, ny = valid[i] ? tx[i] : 1.0;
      double c = 0, su = 0;
      for (int k = -3; k <= 3; ++k) {
        const float v = g[at(x + k * nx, y + k * ny)];
        c += gc[k + 3] * v;
        su += gs[k + 3] * v;
      }
      D[i] = static_cast<float>(c - 0.985 * su);
    }
  });
  // Flow integration along the tangent streamlines.
  std::vector<float> response(n);
  parallel_for(0, h, [&](int64_t row) {
    const int y = static_cast<int>(row);
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      double sum = D[i], weights = 1;
      if (valid[i]) {
        for (int dir = -1; dir <= 1; dir += 2) {
          double px = x, py = y, dx = dir * tx[i], dy = dir * ty[i];
          for (int step = 1; step <= 6; ++step) {
            px += dx;
            py += dy;
            if (px < 0 || py < 0 || px > w - 1 || py > h - 1) break;
            const size_t j = at(px, py);
            const double wgt = std::exp(-step * step / 18.0);
            sum += wgt * D[j];
            weights += wgt;
            if (!valid[j]) break;
            double nx = tx[j], ny = ty[j];
            if (nx * dx + ny * dy < 0) nx = -nx, ny = -ny;
            dx = nx;
            dy = ny;
          }
        }
      }
      const double r = sum / weights;
      response[i] = r < 0 ? static_cast<float>(-r) : 0.0f;
    }
  });
  float M = 1e-6f;
  for (float r : response) M = std::max(M, r);
  std::vector<uint8_t> strength(n);
  for (size_t i = 0; i < n; ++i)
    strength[i] = static_cast<uint8_t>(std::min(255, static_cast<int>(std::pow(response[i] / M, 0.45) * 255 + 0.5)));
  // Curve following from the seeds of the grid.
  std::vector<uint8_t> visited(n, 0);
  std::vector<std::pair<float, float>> forward, backward;
  auto walk = [&](int sx, int sy, double dx, double dy, std::vector<std::pair<float, float>>& out) {
    out.clear();
    double px = sx, py = sy;
    for (int step = 0; step < 4000; ++step) {
      const double nxp = px + 1.5 * dx, nyp = py + 1.5 * dy;
      if (nxp < 1 || nyp < 1 || nxp > w - 2 || nyp > h - 2) break;
      const size_t j = at(nxp, nyp);
      if (!valid[j] || strength[j] < T / 2) break;
      double ux = tx[j], uy = ty[j];
      if (ux * dx + uy * dy < 0) ux = -ux, uy = -uy;
      if (ux * dx + uy * dy < bend) break;
      out.emplace_back(static_cast<float>(nxp), static_cast<float>(nyp));
      px = nxp;
      py = nyp;
      dx = ux;
      dy = uy;
    }
  };
  for (int y = 0; y < h; y += grid)
    for (int x = 0; x < w; x += grid) {
      const size_t i = static_cast<size_t>(y) * w + x;
      if (strength[i] < T || !valid[i] || visited[i]) continue;
      walk(x, y, tx[i], ty[i], forward);
      walk(x, y, -tx[i], -ty[i], backward);
      const size_t count = backward.size() + 1 + forward.size();
      if (count < 3 || (count - 1) * 1.5 < Lmin) continue;
      std::vector<std::pair<float, float>> curve(backward.rbegin(), backward.rend());
      curve.emplace_back(static_cast<float>(x), static_cast<float>(y));
      curve.insert(curve.end(), forward.begin(), forward.end());
      bool first = true;
      for (const auto& [cx, cy] : curve) {
        const int ix = static_cast<int>(std::lround(cx)), iy = static_cast<int>(std::lround(cy));
        for (int yy = std::max(0, iy - markRadius); yy <= std::min(h - 1, iy + markRadius); ++yy)
          for (int xx = std::max(0, ix - markRadius); xx <= std::min(w - 1, ix + markRadius); ++xx)
            visited[static_cast<size_t>(yy) * w + xx] = 1;
        m_Tracer.AddPoint(static_cast<double>(cx) / w, static_cast<double>(cy) / h, first ? 6 : 2);
        first = false;
      }
    }
}

void CPanePreviews::RenderOutline(CISImageEx* image, CQuickBitmap8* mask) {
  if (!image || !image->HasImage() || image->m_nBits != 24 || !m_doc.m_imgInput.HasImage() || !mask || !mask->IsValid())
    return;
  const int w = static_cast<int>(image->m_nWidth), h = static_cast<int>(image->m_nHeight);
  if (mask->GetWidth() != w || mask->GetHeight() != h) {
    std::vector<uint8_t> r = ResizePlane(mask->GetData(), mask->GetWidth(), mask->GetHeight(), w, h);
    mask->SetFromBytes(r.data(), w, h);
  }
  const int style = m_doc.m_outline.style;
  std::vector<uint8_t> blurred;
  if (style >= 1 && style <= 3) {
    blurred = PackRows(*image);
    CGaussianRecBlur().BlurColor8(blurred.data(), w, h, w / 5.3, 3);
  }
  std::vector<uint8_t> erase;
  if (m_bmpOutlineErase.IsValid())
    erase = ResizePlane(m_bmpOutlineErase.GetData(), m_bmpOutlineErase.GetWidth(), m_bmpOutlineErase.GetHeight(), w, h);
  const double gamma = OutlineGammaFromPressure(m_doc.m_outline.pressure);
  const int blend = m_doc.m_outline.mixMode, strength = m_doc.m_outline.strength;
  const double o = strength / 255.0;
  const Colorref colour = m_doc.m_outline.colour;
  const uint8_t* mk = mask->GetData();
  parallel_for(0, h, [&](int64_t row) {
    const int y = static_cast<int>(row);
    uint8_t* px = image->GetPixels() + static_cast<size_t>(y) * image->GetRowBytes();
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      int wgt = mk[i] - (erase.empty() ? 0 : erase[i]);
      if (wgt < 0) wgt = 0;
      if (gamma != 1.0) wgt = 255 - static_cast<int>(std::pow((255 - wgt) / 255.0, 1 / gamma) * 255);
      int ink[3];
      if (style == 0) {
        ink[0] = GetRValue(colour), ink[1] = GetGValue(colour), ink[2] = GetBValue(colour);
      } else {
        const uint8_t* b = &blurred[i * 3];
        if (style == 3) {
          ink[0] = ink[1] = ink[2] = (b[0] + b[1] + b[2]) / 3;
        } else {
          int a = b[0], l = b[1], s = b[2];
          RgbToHslInPlace(a, l, s);
          s = style == 1 ? 80 : 160;
          l = 160;
          HslToRgbInPlace(a, l, s);
          ink[0] = a, ink[1] = l, ink[2] = s;
        }
      }
      for (int c = 0; c < 3; ++c) {
        const int base = px[3 * x + c];
        const int v = BlendOutline(blend, base, ink[c]);
        // No ink keeps the picture and full ink gives the blend exactly.
        const int m = wgt == 0 ? base : wgt == 255 ? v : ((255 - wgt) * base + wgt * v) >> 8;
        px[3 * x + c] = static_cast<uint8_t>(strength == 255 ? m : static_cast<int>(base * (1 - o) + m * o));
      }
    }
  });
}

void CPanePreviews::UpdateOutlinePreview() {
  if (!m_doc.m_output.HasImage() || !m_doc.IsIdle()) return;
  PrepareCanvasColour();
  m_nPaneMode = 5;
  m_nDisplayMode = 1;
  ComputeOutlineMask();
  if (!m_doc.Composer().FinalCanvasRGB().HasImage() || !m_doc.m_imgInput.HasImage() || !m_bmpOutlineMask.IsValid()) return;
  const CISImageEx& picture = PanePicture();
  int32_t fw, fh;
  GetOutputFitSize(fw, fh);
  if (m_nPreviewZoom == 1) fw *= 2, fh *= 2;
  CISImageEx copy;
  if (m_nPreviewZoom == 2) {
    if (copy.Copy(picture) != 0) return;
  } else if (copy.ScaleBilinearFrom(picture, fw, fh) != 0) {
    return;
  }
  CQuickBitmap8 mask;
  mask.CopyFrom(&m_bmpOutlineMask);
  RenderOutline(&copy, &mask);
  const std::vector<uint8_t> rgb = PackRows(copy);
  m_bmpDisplay.SetFromRGB(rgb.data(), static_cast<int>(copy.m_nWidth), static_cast<int>(copy.m_nHeight));
  m_doc.Host().RedrawViews(true);
}

}  // namespace wyl
