// CMyTrace: binding the tracing library, collecting traced points, and the
// three renderers (textured strips, sketchy lines, plain path).

#include "imaging/my_trace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "imaging/quick_bitmap.h"  // CheckedImageBytes
#include "imaging/trace_lib.h"

namespace wyl {

namespace {
std::mutex g_hookMutex;
std::function<void(const std::string&)> g_messageHook;
TraceSketchBrushFactory g_brushFactory;

[[maybe_unused]] void ShowMessage(const std::string& text) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    hook = g_messageHook;
  }
  if (hook) hook(text);
}

// A piece of L x W three-byte pixels rotated by `angle` (radians, y down)
// into the bounding box of the rotated rectangle; uncovered pixels are white.
std::vector<uint8_t> RotatePiece(const std::vector<uint8_t>& piece, int L, int W, double angle, int& ow, int& oh) {
  const double c = std::cos(angle), s = std::sin(angle);
  ow = std::max(1, static_cast<int>(std::ceil(std::fabs(L * c) + std::fabs(W * s) - 1e-9)));
  oh = std::max(1, static_cast<int>(std::ceil(std::fabs(L * s) + std::fabs(W * c) - 1e-9)));
  std::vector<uint8_t> out(CheckedImageBytes(ow, oh, 3), 255);
  const double ocx = ow / 2.0, ocy = oh / 2.0, scx = L / 2.0, scy = W / 2.0;
  for (int i = 0; i < oh; ++i)
    for (int j = 0; j < ow; ++j) {
      const double dx = j + 0.5 - ocx, dy = i + 0.5 - ocy;
      // Inverse rotation back into the piece, sampled bilinearly.
      const double sx = c * dx + s * dy + scx - 0.5, sy = -s * dx + c * dy + scy - 0.5;
      if (sx < -0.5 || sy < -0.5 || sx > L - 0.5 || sy > W - 0.5) continue;
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      const double fx = sx - x0, fy = sy - y0;
      uint8_t* d = &out[(static_cast<size_t>(i) * ow + j) * 3];
      for (int k = 0; k < 3; ++k) {
        auto at = [&](int x, int y) -> double {
          x = std::clamp(x, 0, L - 1);
          y = std::clamp(y, 0, W - 1);
          return piece[(static_cast<size_t>(y) * L + x) * 3 + k];
        };
        const double v = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                         (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
        d[k] = static_cast<uint8_t>(std::clamp(static_cast<int>(v + 0.5), 0, 255));
      }
    }
  return out;
}
}  // namespace

void CMyTrace::SetMessageHook(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_messageHook = std::move(hook);
}

void CMyTrace::SetSketchBrushFactory(TraceSketchBrushFactory factory) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_brushFactory = std::move(factory);
}

CMyTrace::CMyTrace() = default;

CMyTrace::~CMyTrace() {
  UnloadLibrary();
  ClearPoints();
}

bool CMyTrace::LoadLibrary(const std::string&) {
  if (!m_pLibrary) m_pLibrary = std::make_unique<CTraceLib>();
  return true;
}

bool CMyTrace::LoadDefaultLibrary() {
  LoadLibrary("tracelib");
  if (!m_pLibrary) {
    ShowMessage(kLoadTroubleText);
    return false;
  }
  return true;
}

void CMyTrace::EnsureLibrary() {
  if (!m_pLibrary && m_bFirstUse) {
    LoadDefaultLibrary();
    m_bFirstUse = 0;
  }
}

void CMyTrace::UnloadLibrary() {
  if (!m_pLibrary) return;
  m_pLibrary->CleanUp();
  m_pLibrary.reset();
}

bool CMyTrace::CallSetBitmap(const uint8_t* rgb, int width, int height, int option) {
  if (!m_pLibrary) return false;
  m_pLibrary->SetBitmap(rgb, width, height, 0, option, 2.0);
  return true;
}

int CMyTrace::CallGetDataCount() const { return m_pLibrary ? m_pLibrary->GetDataCount() : 0; }

int CMyTrace::CallGetData(int index, double* x, double* y) const {
  return m_pLibrary ? m_pLibrary->GetData(index, x, y) : 0;
}

bool CMyTrace::TraceBitmap(const uint8_t* rgb, int width, int height) {
  if (!m_pLibrary) return false;
  ClearPoints();
  if (!rgb || width <= 0 || height <= 0) return true;
  CallSetBitmap(rgb, width, height, 0);
  const int n = CallGetDataCount();
  for (int i = 0; i < n; ++i) {
    double x = 0, y = 0;
    const int code = CallGetData(i, &x, &y);
    if (code < 8) AddPoint(x / width, y / height, static_cast<uint8_t>(code & 0xFF));
  }
  return true;
}

bool CMyTrace::SetBitmapFromBGRA(const uint8_t* bgra, int width, int height, int option) {
  if (!m_pLibrary) return false;
  if (!bgra || width <= 0 || height <= 0) return true;
  std::vector<uint8_t> tmp(CheckedImageBytes(width, height, 3));
  for (int r = 0; r < height; ++r) {
    const uint8_t* s = bgra + static_cast<size_t>(r) * width * 4;
    uint8_t* d = tmp.data() + static_cast<size_t>(height - 1 - r) * width * 3;
    for (int j = 0; j < width; ++j, s += 4, d += 3) {
      d[0] = static_cast<uint8_t>(255 - s[2]);
      d[1] = static_cast<uint8_t>(255 - s[1]);
      d[2] = static_cast<uint8_t>(255 - s[0]);
    }
  }
  m_pLibrary->SetBitmap(tmp.data(), width, height, 0, option, 2.0);
  return true;
}

// ---------------------------------------------------------------------------
// Plain path

void CMyTrace::DrawPoints(TracePathSink& sink, int left, int top, int width, int height) const {
  if (m_Points.empty()) return;
  const int w = std::max(width, 1), h = std::max(height, 1);
  std::vector<Point> pts;
  std::vector<uint8_t> codes;
  for (const CTracePoint& p : m_Points) {
    pts.emplace_back(left + static_cast<int>(w * p.x), top + static_cast<int>(h * p.y));
    codes.push_back(p.code);
  }
  DrawPath(sink, pts.data(), codes.data(), static_cast<int>(pts.size()));
}

void CMyTrace::DrawPath(TracePathSink& sink, const Point* pts, const uint8_t* codes, int count) {
  for (int i = 0; i < count; ++i) {
    switch (codes[i]) {
      case 6: sink.MoveTo(pts[i]); break;
      case 2: case 3: sink.LineTo(pts[i]); break;
      case 4: case 5:
        if (i + 2 < count) sink.PolyBezierTo(pts + i);
        i += 2;
        break;
      default: break;
    }
  }
}

// ---------------------------------------------------------------------------
// Textured strips

std::vector<Point> CMyTrace::ScaledPoints(int width, int height, std::vector<uint8_t>& codes) const {
  const int w = std::max(width, 1), h = std::max(height, 1);
  std::vector<Point> pts;
  codes.clear();
  for (const CTracePoint& p : m_Points) {
    pts.emplace_back(static_cast<int>(w * p.x), static_cast<int>(h * p.y));
    codes.push_back(p.code);
  }
  return pts;
}

void CMyTrace::PaintStrokes(uint8_t* coverage, int width, int height, const uint8_t* strip, int stripLength,
                            int stripWidth, bool centre, double taper) {
  if (m_Points.empty()) return;
  std::vector<uint8_t> codes;
  const std::vector<Point> pts = ScaledPoints(width, height, codes);
  RenderPaths(coverage, std::max(width, 1), std::max(height, 1), pts.data(), codes.data(), static_cast<int>(pts.size()),
              strip, stripLength, stripWidth, centre, taper);
}

void CMyTrace::PaintSampleStroke(uint8_t* coverage, int width, int height, const uint8_t* strip, int stripLength,
                                 int stripWidth, bool centre, double taper) {
  const int w = std::max(width, 1), h = std::max(height, 1);
  const int ew = static_cast<int>(0.7 * w), eh = static_cast<int>(0.7 * h);
  const int ox = (w - ew) / 2, oy = (h - eh) / 2;
  const double a = 0.2238576250846, b = 0.7761423749154;
  const int rel[14][2] = {{0, eh / 2},
                          {0, static_cast<int>(a * eh)},
                          {static_cast<int>(a * ew), 0},
                          {ew / 2, 0},
                          {static_cast<int>(b * ew), 0},
                          {ew, static_cast<int>(a * eh)},
                          {ew, eh / 2},
                          {ew, static_cast<int>(b * eh)},
                          {static_cast<int>(b * ew), eh},
                          {ew / 2, eh},
                          {static_cast<int>(a * ew), eh},
                          {0, static_cast<int>(b * eh)},
                          {0, eh / 2},
                          {0, eh / 2}};
  Point pts[14];
  uint8_t codes[14];
  for (int i = 0; i < 14; ++i) {
    pts[i] = Point(ox + rel[i][0], oy + rel[i][1]);
    codes[i] = (i == 0 || i == 13) ? 6 : 4;
  }
  RenderPaths(coverage, w, h, pts, codes, 13, strip, stripLength, stripWidth, centre, taper);
}

void CMyTrace::RenderPaths(uint8_t* coverage, int width, int height, const Point* pts, const uint8_t* codes, int count,
                           const uint8_t* strip, int stripLength, int stripWidth, bool centre, double taper) {
  m_dPreviousAngle = 0;
  int phase = 0, offset = 0;
  Point cur(0, 0);
  for (int i = 0; i < count; ++i) {
    switch (codes[i]) {
      case 6:
        cur = pts[i];
        break;
      case 2:
      case 3: {
        const int r = PaintSegment(coverage, width, height, cur, pts[i], offset, strip, stripLength, stripWidth,
                                   centre, phase, taper);
        if (r >= 0) offset = r;
        cur = pts[i];
        break;
      }
      case 4:
      case 5: {
        if (i > 0 && i + 2 < count) {
          const std::vector<Point> poly = FlattenBezier(pts + i - 1, 4);
          for (const Point& q : poly) {
            const int r = PaintSegment(coverage, width, height, cur, q, offset, strip, stripLength, stripWidth,
                                       centre, phase, taper);
            if (r >= 0) {
              offset = r;
              cur = q;
            }
          }
        }
        i += 2;
        break;
      }
      default:
        break;
    }
  }
}

int CMyTrace::PaintSegment(uint8_t* coverage, int width, int height, Point p0, Point p1, int s, const uint8_t* strip,
                           int S, int W, bool centre, int& phase, double taper) {
  if (!coverage || !strip || S <= 0 || W <= 0 || width <= 0 || height <= 0) return -1;
  const double dx = p1.x - p0.x, dy = p1.y - p0.y;
  const int n = std::max(2, static_cast<int>(std::sqrt(dx * dx + dy * dy) + 0.5));
  int end = s + n;
  if (s > S) {
    phase = (phase + 1) % 3;
    end = n;
    s = 0;
  }
  const int fade = static_cast<int>(6 * taper);
  const double angle = std::atan2(dy, dx);
  if (std::fabs(angle - m_dPreviousAngle) > 1.0471933333333332) {
    phase = (phase + 1) % 3;
    end = n;
    s = 0;
  }
  m_dPreviousAngle = angle;
  const int L = end + fade - s;
  if (L <= 0) return -1;
  const int hf = fade / 2;
  std::vector<uint8_t> piece(CheckedImageBytes(L, W, 3));
  for (int r = 0; r < W; ++r)
    for (int k = 0; k < L; ++k) {
      int G = 255;
      if (hf > 0 && L - k < hf) G = static_cast<int>(static_cast<double>(L - k) / hf * 255);
      if (hf > 0 && k < hf) G = static_cast<int>(static_cast<double>(k) / hf * 255);
      const uint8_t* sp = strip + (static_cast<size_t>(r) * S + static_cast<size_t>((s + k) % S)) * 3;
      uint8_t* d = &piece[(static_cast<size_t>(r) * L + k) * 3];
      // The strip's ink (255 - value) weighted by the fade, rounded: white
      // stays white, so the piece's box around the stroke carries no ink.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(255 - ((255 - sp[c]) * G + 127) / 255);
    }
  int ow, oh;
  const std::vector<uint8_t> rot = RotatePiece(piece, L, W, angle, ow, oh);
  const double A = centre ? 1.0 : std::fabs(std::cos(angle)) - 0.005;
  const double B = centre ? 1.0 : std::fabs(std::sin(angle)) - 0.005;
  const int left = std::min(p0.x, p1.x), top = std::min(p0.y, p1.y);
  for (int i = 0; i < oh; ++i)
    for (int j = 0; j < ow; ++j) {
      const int X = static_cast<int>(left + j - W * B / 2), Y = static_cast<int>(top + i - W * A / 2);
      if (X < 0 || X >= width || Y < 0 || Y >= height) continue;
      uint8_t& cv = coverage[static_cast<size_t>(Y) * width + X];
      const uint8_t ink = static_cast<uint8_t>(255 - rot[(static_cast<size_t>(i) * ow + j) * 3 + phase]);
      cv = std::max(cv, ink);
    }
  return end;
}

// ---------------------------------------------------------------------------
// Bezier flattening in sixteenths of a pixel

std::vector<Point> CMyTrace::FlattenBezier(const Point* pts, int count) {
  std::vector<Point> out;
  if (!pts || count < 4 || (count - 1) % 3 != 0) return out;
  out.reserve(20);
  for (int c = 0; c + 3 < count; c += 3) {
    int64_t x[4], y[4];
    for (int k = 0; k < 4; ++k) {
      x[k] = static_cast<int64_t>(pts[c + k].x) * 16;
      y[k] = static_cast<int64_t>(pts[c + k].y) * 16;
    }
    SubdivideBezier(x, y, 8, out);
  }
  return out;
}

void CMyTrace::SubdivideBezier(const int64_t x[4], const int64_t y[4], int depth, std::vector<Point>& out) {
  if (depth == 0 || IsFlat(x, y)) {
    if (out.empty()) out.emplace_back(static_cast<int>((x[0] + 8) >> 4), static_cast<int>((y[0] + 8) >> 4));
    out.emplace_back(static_cast<int>((x[3] + 8) >> 4), static_cast<int>((y[3] + 8) >> 4));
    return;
  }
  auto mid = [](int64_t a, int64_t b) { return (a + b + 1) / 2; };
  int64_t lx[4], ly[4], rx[4], ry[4];
  const int64_t x01 = mid(x[0], x[1]), x12 = mid(x[1], x[2]), x23 = mid(x[2], x[3]);
  const int64_t y01 = mid(y[0], y[1]), y12 = mid(y[1], y[2]), y23 = mid(y[2], y[3]);
  const int64_t x012 = mid(x01, x12), x123 = mid(x12, x23), y012 = mid(y01, y12), y123 = mid(y12, y23);
  const int64_t xm = mid(x012, x123), ym = mid(y012, y123);
  lx[0] = x[0]; lx[1] = x01; lx[2] = x012; lx[3] = xm;
  ly[0] = y[0]; ly[1] = y01; ly[2] = y012; ly[3] = ym;
  rx[0] = xm; rx[1] = x123; rx[2] = x23; rx[3] = x[3];
  ry[0] = ym; ry[1] = y123; ry[2] = y23; ry[3] = y[3];
  SubdivideBezier(lx, ly, depth - 1, out);
  SubdivideBezier(rx, ry, depth - 1, out);
}

bool CMyTrace::IsFlat(const int64_t x[4], const int64_t y[4]) {
  const int64_t dx = x[3] - x[0], dy = y[3] - y[0];
  // Steep chords test across x, shallow ones across y.
  const bool steep = std::llabs(dx) < std::llabs(dy);
  const int64_t* a = steep ? y : x;  // along the chord
  const int64_t* b = steep ? x : y;  // across it
  const int64_t da = steep ? dy : dx, db = steep ? dx : dy;
  const int64_t lo = std::min(a[0], a[3]), hi = std::max(a[0], a[3]);
  if (a[1] < lo || a[1] > hi || a[2] < lo || a[2] > hi) return false;
  if (da >= -8 && da <= 7) return true;
  const int64_t slope = db / ((da + 8) >> 4);
  for (int k = 1; k <= 2; ++k)
    if (std::llabs(b[k] - slope * ((a[k] - a[0] + 8) >> 4) - b[0]) > 16) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Sketchy lines

void CMyTrace::PaintHarmony(uint8_t* picture, int width, int height, TraceSketchBrush* brush) {
  if (m_Points.empty()) return;
  std::vector<uint8_t> codes;
  const std::vector<Point> pts = ScaledPoints(width, height, codes);
  RenderPathsHarmony(picture, std::max(width, 1), std::max(height, 1), pts.data(), codes.data(),
                     static_cast<int>(pts.size()), brush);
}

void CMyTrace::RenderPathsHarmony(uint8_t* picture, int width, int height, const Point* pts, const uint8_t* codes,
                                  int count, TraceSketchBrush* brush) {
  if (!picture || width <= 0 || height <= 0) return;
  std::unique_ptr<TraceSketchBrush> own;
  if (!brush) {
    TraceSketchBrushFactory factory;
    {
      std::lock_guard<std::mutex> lock(g_hookMutex);
      factory = g_brushFactory;
    }
    if (factory) own = factory();
    brush = own.get();
  }
  if (!brush) return;
  const size_t bytes = CheckedImageBytes(width, height, 1);
  brush->SetCanvasSize(width, height);
  uint8_t* canvas = brush->GetCanvas();
  if (!canvas) return;
  std::memcpy(canvas, picture, bytes);
  m_dPreviousAngle = 0;
  for (int i = 0; i < count; ++i) {
    switch (codes[i]) {
      case 6: brush->BeginStroke(pts[i]); break;
      case 2: case 3: brush->StrokeTo(pts[i]); break;
      case 4: case 5:
        if (i > 0 && i + 2 < count)
          for (const Point& q : FlattenBezier(pts + i - 1, 4)) brush->StrokeTo(q);
        i += 2;
        break;
      default: break;
    }
  }
  std::memcpy(picture, brush->GetCanvas(), bytes);
}

}  // namespace wyl
