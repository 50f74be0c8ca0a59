// The preview nodes (monitor and scope monitor) and the annotations (label
// and text note). The previews run in quick runs only and build their
// pictures aside, swapping them in under their picture lock, which drawing
// takes as well: the evaluator's thread never frees a picture being drawn.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/graph_painter.h"
#include "engine/core/image_record.h"
#include "engine/core/user_data.h"
#include "engine/nodes/graph_controls.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

// Memory row r of a 32-bit bitmap (rows are stored bottom-up).
inline uint8_t* MemRow(const CQuickBitmap& b, int r) {
  return b.GetData() + static_cast<size_t>(r) * static_cast<size_t>(b.GetWidth()) * 4;
}

namespace {

const NodeParamDecl kMonitorParams[] = {
    {"Monitor", 0, 0, 0, kKindEditBox, 0},
    {"All Channels|RGB Channels |R Channel |G Channel |B Channel|Alpha Channel", 0, 0, 5, kKindSelector, 0},
    {"Options", 0, 0, 0, kKindSection, 0},
    {"Double Size", 0, 0, 1, kKindOnOff, 0},
};

const NodeParamDecl kScopeParams[] = {
    {"Scope", 0, 0, 0, kKindEditBox, 0},
    {"Vector-Scope|Waveform|RGB Parade", 0, 0, 2, kKindSelector, 0},
    {"Vectorscope Setting", 0, 0, 1, kKindSection, 0},
    {"Multiply (Cr,Cb) 2x", 0, 0, 1, kKindOnOff, 0},
};

const NodeParamDecl kLabelParams[] = {
    {"Text", 0, 0, 0, kKindEditBox, 0},
    {"Text Color", 16777215, 0, 16777215, kKindColor, 16777215},
    {"TextSize", 15, 10, 50, kKindSlider, 0},
    {"Italics", 0, 0, 1, kKindOnOff, 0},
    {"Bold", 0, 0, 1, kKindOnOff, 0},
    {"Default", 0, 0, 1, kKindFont, 0},
};

const NodeParamDecl kNoteParams[] = {
    {"This is just a note in a resizable box", 0, 0, 1, kKindMultiLine, 0},
    {"Enable Editing/Resizing", 1, 0, 1, kKindOnOff, 1},
};

int Z(double v) { return static_cast<int>(v); }

bool RefuseInput(CGraphNode& n, CQuickBitmap* in) {
  if (!in) {
    n.SetStatusText("Serious Error");
    return true;
  }
  if (!in->IsValid()) {
    n.SetStatusText("No Valid Input");
    return true;
  }
  return false;
}

// Draws the black screen below the caption: the device rectangle shrunk by
// z, its top 19 z lower, round corners with the top ones squared.
void DrawScreen(CGraphNode& n, GraphPainter& dc, int ox, int oy, float z) {
  Rect r = n.GetCanvasRect(ox, oy, z);
  r.DeflateRect(Z(z), Z(z));
  r.top += Z(19 * z);
  dc.RoundRect(r, 10 * z, SolidBrush(0), kNoPen);
  dc.Line({r.left, r.top + Z(1.5 * z)}, {r.right, r.top + Z(1.5 * z)}, SolidPen(0, 3 * z));
}

// Draws `pic` scaled into `area` (device pixels) keeping its aspect:
// width := area width - margin, and when too high the height is fitted.
void DrawFitted(GraphPainter& dc, const CQuickBitmap& pic, const Rect& area, int margin_w, int margin_h) {
  if (!pic.IsValid()) return;
  const double aspect = static_cast<double>(pic.GetWidth()) / pic.GetHeight();
  int u = area.Width() - margin_w;
  int v = static_cast<int>(u / aspect);
  if (v > area.Height()) {
    v = area.Height() - margin_h;
    u = static_cast<int>(v * aspect);
  }
  if (u <= 0 || v <= 0) return;
  const int x = (area.left + area.right - u) / 2, y = (area.top + area.bottom - v) / 2;
  dc.DrawImage(pic, {x, y, x + u, y + v});
}

}  // namespace

// --- monitor ---------------------------------------------------------------------------------

const NodeTypeInfo kMonitorType = {
    .type_id = 4,
    .class_name = "CGraphMonitor",
    .display_name = "Monitor",
    .keyword = "monitor",
    .search_words = "",
    .description = "Displays Thumbnail Image in the Workplace and can be connected to any object. Double-clicking "
                   "will enlarge the monitor.",
    .category = 2,
    .inputs = 1,
    .outputs = 0,
    .flags = kNodeUtility | kNodePreviewOnly,
    .width = 120,
    .height = 120,
    .body_color = RGB(64, 64, 64),
    .caption_color = RGB(130, 130, 130),
    .params = kMonitorParams,
    .create = &MakeNode<CGraphMonitor>,
};

int CGraphMonitor::Process(CQuickBitmap* in) {
  if (RefuseInput(*this, in)) return 0;
  int aw, ah;
  {
    // The size changes on the UI thread (double click, "Double Size").
    std::lock_guard<std::mutex> lock(m_pictureLock);
    aw = m_nWidth - 8;
    ah = m_nHeight - 25;
  }
  const double a = static_cast<double>(in->GetWidth()) / in->GetHeight();
  const int tw = std::max(1, std::min(aw, static_cast<int>(ah * a)));
  const int th = std::max(1, aw <= static_cast<int>(ah * a) ? static_cast<int>(aw / a) : ah);
  auto picture = std::make_unique<CQuickBitmap>();
  CQuickBitmap& thumb = *picture;
  thumb.ResizeFrom(*in, tw, th);
  if (!thumb.IsValid()) return 0;
  const int channel = static_cast<int>(GetParam(1));
  for (int y = 0; y < th; ++y) {
    uint8_t* p = MemRow(thumb, y);
    // Display rows count from the top; the bitmap is stored bottom-up.
    const int dy = th - 1 - y;
    for (int x = 0; x < tw; ++x, p += 4) {
      if (channel == 0) {
        // Cells of 9 pixels, the first row and column of cells 8 wide.
        const int cx = x < 8 ? 0 : (x - 8) / 9 + 1, cy = dy < 8 ? 0 : (dy - 8) / 9 + 1;
        const int g = (cx + cy) % 2 == 0 ? 244 : 204;
        const int alpha = p[3];
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(((255 - alpha) * g + p[c] * alpha) >> 8);
      } else if (channel >= 2 && channel <= 5) {
        const uint8_t v = channel == 2 ? p[2] : channel == 3 ? p[1] : channel == 4 ? p[0] : p[3];
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
      }
    }
  }
  std::lock_guard<std::mutex> lock(m_pictureLock);
  m_Thumb.swap(picture);
  return 1;
}

void CGraphMonitor::CopyThumbnail(CQuickBitmap& out) {
  std::lock_guard<std::mutex> lock(m_pictureLock);
  if (m_Thumb) CopyImage(out, *m_Thumb);
  else out.Free();
}

std::string CGraphMonitor::Caption() const {
  static const char* const kNames[] = {"Monitor", "RGB Channels", "R Channel", "G Channel", "B Channel",
                                       "Alpha Channel"};
  const std::string text = GetParamLabel(0);
  if (text != "Monitor") return text;
  const int c = static_cast<int>(GetParam(1));
  return c >= 0 && c <= 5 ? kNames[c] : text;
}

void CGraphMonitor::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  m_sName = Caption();
  const bool sel = selected_id == m_nId;
  DrawBody(dc, ox, oy, sel ? LightenColor(m_crBody) : m_crBody, sel ? LightenColor(m_crCaption) : m_crCaption, z);
  DrawScreen(*this, dc, ox, oy, z);
  {
    std::lock_guard<std::mutex> lock(m_pictureLock);
    Rect area = GetCanvasRect(ox, oy, z);
    area.top += Z(20 * z);
    if (m_Thumb) DrawFitted(dc, *m_Thumb, area, Z(8 * z), Z(5 * z));
  }
  if (sel) DrawSelectionFrame(dc, ox, oy, RGB(255, 255, 255), z);
  DrawPins(dc, ox, oy, z);
  DrawStatusBadge(dc, ox, oy, z);
}

void CGraphMonitor::UpdateParams(int index) {
  if (index != 3) return;
  std::lock_guard<std::mutex> lock(m_pictureLock);
  m_nWidth = m_nHeight = GetParam(3) != 0 ? 250 : 120;
}

int CGraphMonitor::OnLButtonDblClk() {
  std::lock_guard<std::mutex> lock(m_pictureLock);
  m_bLarge = !m_bLarge;
  m_nWidth = m_nHeight = m_bLarge ? 250 : 120;
  return 1;
}

// --- scope monitor -------------------------------------------------------------------------------

const NodeTypeInfo kMonitorVectType = {
    .type_id = 11,
    .class_name = "CGraphMonitorVect",
    .display_name = "Scope Monitor",
    .keyword = "scope",
    .search_words = "vectorscope waveform",
    .description = "Shows and instrument panel in the workspace that can be connected to any objects. Displays "
                   "Vectorscope and Waveforms.\nDouble-clicking can minimize the display.",
    .category = 2,
    .inputs = 1,
    .outputs = 0,
    .flags = kNodeUtility | kNodePreviewOnly,
    .width = 200,
    .height = 220,
    .body_color = RGB(64, 64, 64),
    .caption_color = RGB(130, 130, 130),
    .params = kScopeParams,
    .create = &MakeNode<CGraphMonitorVect>,
};

CGraphMonitorVect::CGraphMonitorVect(const NodeTypeInfo& info) : CGraphNode(info) {
  const double f24 = 16777216.0;
  for (int i = 0; i < 256; ++i) {
    m_VecY[0][i] = static_cast<uint32_t>(std::lround(i * f24 * 0.299));
    m_VecY[1][i] = static_cast<uint32_t>(std::lround(i * f24 * 0.587));
    m_VecY[2][i] = static_cast<uint32_t>(std::lround(i * f24 * 0.114));
    m_WaveY[0][i] = static_cast<uint32_t>(std::lround(i * f24 * 0.2567890625));
    m_WaveY[1][i] = static_cast<uint32_t>(std::lround(i * f24 * 0.50412890625));
    m_WaveY[2][i] = static_cast<uint32_t>(std::lround(i * f24 * 0.0979625));
  }
  for (int k = 0; k < 511; ++k) {
    const int d = k - 255;
    m_U[k] = static_cast<int>(d * 0.492 * 2);
    m_V[k] = static_cast<int>(d * 0.877 * 2);
  }
}

namespace {

struct ScopeFrame {
  int W, H, N, k;
  CQuickBitmap source;
};

// Copies the resampled input aside and puts the graticule (or black) into
// the scope; returns the sampling frame.
void BeginScope(ScopeFrame& f, CQuickBitmap& scope, const CQuickBitmap& graticule) {
  f.W = scope.GetWidth();
  f.H = scope.GetHeight();
  f.N = static_cast<int>(f.W * 0.94);
  f.k = static_cast<int>((f.H - 1) / 255.0 * 256);
  f.source.CopyFrom(scope);
  if (graticule.IsValid() && graticule.GetWidth() == f.W && graticule.GetHeight() == f.H) {
    scope.CopyFrom(graticule);
  } else {
    scope.Fill(0, 255);
  }
}

// Calls fn(b, g, r, j) for every sample of every row.
template <class Fn>
void ForEachSample(const ScopeFrame& f, Fn fn) {
  const int sh = f.source.GetHeight(), sw = f.source.GetWidth();
  const int sy = static_cast<int>(static_cast<double>(sh) / f.H * 256);
  const int sx = static_cast<int>(static_cast<double>(sw) / f.N * 256);
  for (int i = 0; i < f.H; ++i) {
    const int row = std::min(sh - 1, (i * sy) >> 8);
    const uint8_t* src = MemRow(f.source, sh - 1 - row);
    for (int j = 0; j < f.N; ++j) {
      const int col = std::min(sw - 1, (j * sx) >> 8);
      const uint8_t* p = src + col * 4;
      fn(p[0], p[1], p[2], j);
    }
  }
}

uint8_t* DisplayPixel(CQuickBitmap& bmp, int x, int y) { return MemRow(bmp, bmp.GetHeight() - 1 - y) + x * 4; }

uint8_t AddCapped(uint8_t v, int add) { return static_cast<uint8_t>(std::min(255, v + add)); }

}  // namespace

void CGraphMonitorVect::DrawVectorscope(CQuickBitmap& scope, const CQuickBitmap& graticule) const {
  ScopeFrame f;
  BeginScope(f, scope, graticule);
  const int m = GetParam(3) != 0 ? 2 : 1;
  const int r = static_cast<int>(f.H * 0.91 * 0.5);
  ForEachSample(f, [&](int b, int g, int red, int) {
    const uint32_t ysum = m_VecY[0][red] + m_VecY[1][g] + m_VecY[2][b] + 1;
    const int Y = std::min<uint32_t>(255, ysum >> 24);
    // The chroma tables cover differences of -255..255; the doubled
    // difference is held to them.
    const int du = std::clamp((b - Y) * m, -255, 255), dv = std::clamp((red - Y) * m, -255, 255);
    const int x = std::clamp(f.W / 2 + (r * m_U[du + 255]) / 256, 0, f.W - 2);
    const int y = std::clamp(f.H - (r * m_V[dv + 255]) / 256 - f.H / 2 - 1, 0, f.H - 2);
    uint8_t* p = DisplayPixel(scope, x, y);
    for (int c = 0; c < 3; ++c) p[c] = AddCapped(p[c], 10);
    for (int c = 0; c < 3; ++c) p[4 + c] = AddCapped(p[4 + c], 5);
  });
}

void CGraphMonitorVect::DrawWaveform(CQuickBitmap& scope, const CQuickBitmap& graticule) const {
  ScopeFrame f;
  BeginScope(f, scope, graticule);
  ForEachSample(f, [&](int b, int g, int red, int j) {
    const int Y = static_cast<int>((m_WaveY[0][red] + m_WaveY[1][g] + m_WaveY[2][b] + 1) >> 24);
    const int level = std::clamp(((255 - Y - m_nLumaOffset) * f.k) >> 8, 0, f.H - 1);
    uint8_t* p = DisplayPixel(scope, j, level);
    const uint8_t v = AddCapped(p[1], 30);
    p[0] = p[1] = p[2] = v;
  });
}

void CGraphMonitorVect::DrawRgbParade(CQuickBitmap& scope, const CQuickBitmap& graticule) const {
  ScopeFrame f;
  BeginScope(f, scope, graticule);
  const int third = f.N / 3;
  ForEachSample(f, [&](int b, int g, int red, int j) {
    const int c = (85 * j) >> 8;
    const int values[3] = {red, g, b};
    const int channel[3] = {2, 1, 0};
    for (int s = 0; s < 3; ++s) {
      const int level = std::clamp(((255 - values[s]) * f.k) >> 8, 0, f.H - 1);
      const int x = std::min(f.W - 1, s * third + c);
      uint8_t* p = DisplayPixel(scope, x, level);
      p[channel[s]] = AddCapped(p[channel[s]], 20);
    }
  });
}

int CGraphMonitorVect::Process(CQuickBitmap* in) {
  if (RefuseInput(*this, in)) return 0;
  auto picture = std::make_unique<CQuickBitmap>();
  CQuickBitmap& scope = *picture;
  scope.ResizeFrom(*in, 200, 200);
  if (!scope.IsValid()) return 0;
  const int t = std::clamp(static_cast<int>(GetParam(1)), 0, 2);
  if (t != m_nGraticuleType) m_Graticule.Free();
  if (!m_Graticule.IsValid()) {
    static const char* const kFiles[] = {"vectorscope.png", "waveform.png", "rgbparade.png"};
    if (LoadPictureFile(ModulesFolder() / kFiles[t], m_Graticule)) {
      m_Graticule.SetAlpha(255);
      ResizeBitmap(m_Graticule, 200, 200);
    }
  }
  if (t == 0) DrawVectorscope(scope, m_Graticule);
  if (t == 1) DrawWaveform(scope, m_Graticule);
  if (t == 2) DrawRgbParade(scope, m_Graticule);
  m_nGraticuleType = t;
  std::lock_guard<std::mutex> lock(m_pictureLock);
  m_Scope.swap(picture);
  return 1;
}

void CGraphMonitorVect::CopyScope(CQuickBitmap& out) {
  std::lock_guard<std::mutex> lock(m_pictureLock);
  if (m_Scope) CopyImage(out, *m_Scope);
  else out.Free();
}

void CGraphMonitorVect::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  m_sName = GetParamLabel(0);
  const bool sel = selected_id == m_nId;
  DrawBody(dc, ox, oy, sel ? LightenColor(m_crBody) : m_crBody, sel ? LightenColor(m_crCaption) : m_crCaption, z);
  DrawScreen(*this, dc, ox, oy, z);
  {
    std::lock_guard<std::mutex> lock(m_pictureLock);
    Rect area = GetCanvasRect(ox, oy, z);
    area.top += Z(18 * z);
    if (m_Scope) DrawFitted(dc, *m_Scope, area, 0, 0);
  }
  if (sel) DrawSelectionFrame(dc, ox, oy, RGB(255, 255, 255), z);
  DrawPins(dc, ox, oy, z);
  DrawStatusBadge(dc, ox, oy, z);
}

int CGraphMonitorVect::OnLButtonDblClk() {
  m_bMinimized = !m_bMinimized;
  m_nWidth = m_bMinimized ? 100 : 200;
  m_nHeight = m_bMinimized ? 120 : 220;
  return 1;
}

// --- label -----------------------------------------------------------------------------------------

const NodeTypeInfo kLabelType = {
    .type_id = 9,
    .class_name = "CGraphLabel",
    .display_name = "Label",
    .keyword = "label",
    .search_words = "text note",
    .description = "This is just a non active helper object that puts a text on the workplace. It can be done to "
                   "name inputs/outputs or put some notes.",
    .category = 2,
    .inputs = 0,
    .outputs = 0,
    .flags = kNodeUtility | kNodePassive,
    .width = 40,
    .height = 15,
    .body_color = RGB(64, 64, 64),
    .caption_color = RGB(130, 130, 130),
    .params = kLabelParams,
    .create = &MakeNode<CGraphLabel>,
};

std::string CGraphLabel::Text() const {
  const std::string t = GetParamLabel(0);
  return t.empty() ? "empty label" : t;
}

void CGraphLabel::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  if (m_nMeasuredW > 0 && m_nMeasuredH > 0) {
    m_nWidth = m_nMeasuredW;
    m_nHeight = m_nMeasuredH;
  }
  const std::string text = Text();
  Font f{std::max(1, Z(GetParam(2) * z)), GetParam(4) != 0};
  f.italic = GetParam(3) != 0;
  if (const std::string face = GetParamLabel(5); face != "Default") f.face = face;
  const int tw = dc.TextWidth(text, f);
  const int th = f.height;
  if (z > 1) {
    m_nMeasuredW = Z(tw / z);
    m_nMeasuredH = Z(th / z);
  }
  Rect r = GetCanvasRect(ox, oy, z);
  Rect box = r;
  box.InflateRect(tw / 2, th / 2);
  dc.Text(box, text, GetParamColor(1), f, kTextCenter | kTextVCenter | kTextSingleLine);
  if (selected_id == m_nId) DrawSelectionFrame(dc, ox, oy, RGB(255, 255, 255), z);
}

// --- text note ----------------------------------------------------------------------------------------

const NodeTypeInfo kTextNoteType = {
    .type_id = 35,
    .class_name = "CGraphTextNote",
    .display_name = "Text Note",
    .keyword = "note",
    .search_words = "",
    .description = "A simple text note",
    .category = 1,
    .inputs = 0,
    .outputs = 0,
    .flags = kNodeUtility | kNodePassive,
    .width = 130,
    .height = 50,
    .body_color = RGB(56, 61, 72),
    .caption_color = RGB(130, 130, 130),
    .params = kNoteParams,
    .create = &MakeNode<CGraphTextNote>,
};

void CGraphTextNote::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  m_nOriginX = ox;
  m_nOriginY = oy;
  std::string text = GetParamLabel(0);
  if (text.empty()) text = "empty note";
  Rect r = GetCanvasRect(ox, oy, z);
  Rect area = r;
  area.DeflateRect(Z(5 * z), Z(5 * z));
  dc.Text(area, text, RGB(32, 32, 32), Font{std::max(1, Z(12 * z)), false}, kTextLeft | kTextWordBreak);
  m_rcHandle.SetRectEmpty();
  if (selected_id == m_nId && GetParam(1) > 0) {
    dc.RoundRect(area, 0, kNoBrush, SolidPen(RGB(32, 32, 32), 1));
    m_rcHandle = {m_nX + m_nWidth - 10, m_nY + m_nHeight - 10, m_nX + m_nWidth, m_nY + m_nHeight};
    dc.FillRect(ScaleRect(m_rcHandle, ox, oy, z), RGB(32, 32, 64));
  }
}

int CGraphTextNote::OnLButtonDown(Point p) {
  m_bResizing = 0;
  if (!m_rcHandle.PtInRect(p)) return 0;
  m_bResizing = 1;
  m_nPressX = p.x;
  m_nPressY = p.y;
  return 1;
}

int CGraphTextNote::OnMouseMove(Point p) {
  if (!m_bResizing) return 0;
  m_nHeight = std::max(20, p.y - m_nY);
  m_nWidth = std::max(40, p.x - m_nX);
  return 1;
}

}  // namespace wyl::engine
