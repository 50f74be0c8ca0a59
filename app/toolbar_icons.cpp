#include "app/toolbar_icons.h"

#include <cmath>
#include <system_error>

#include "platform/core/known_folders.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"

namespace wyl {

namespace {

// Drawn on a 24-unit grid and scaled to the icon size.
const Argb kInk(255, 214, 214, 220);
const Argb kSoft(255, 150, 150, 160);
const Argb kAccent(255, 64, 156, 222);
const Argb kGo(255, 86, 190, 110);
const Argb kHalt(255, 222, 84, 84);
const Argb kHold(255, 236, 176, 64);

void Frame(Graphics& g, float x, float y, float w, float h, Argb c, float width = 1.6f) {
  g.DrawRectangle(c, width, RectF(x, y, w, h));
}

void Picture(Graphics& g, Argb frame) {
  // A landscape picture: frame, sun, hills.
  g.DrawRectangle(frame, 1.6f, RectF(3, 5, 18, 14));
  g.FillEllipse(kHold, RectF(14, 7.5f, 4, 4));
  g.FillPolygon(kSoft, {{4.5f, 17.5f}, {10, 11}, {14, 15}, {16.5f, 13}, {19.5f, 17.5f}});
}

bool DrawKey(Graphics& g, const std::string& key) {
  if (key == "open") {
    GraphicsPath p;
    p.MoveTo({3, 6}); p.LineTo({9, 6}); p.LineTo({11, 8}); p.LineTo({20, 8}); p.LineTo({20, 19});
    p.LineTo({3, 19}); p.CloseFigure();
    g.FillPath(Argb(255, 196, 150, 64), p);
    g.FillPolygon(Argb(255, 236, 190, 96), {{5, 11}, {22, 11}, {20, 19}, {3, 19}});
  } else if (key == "browser") {
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) g.FillRoundedRect(c == r ? kAccent : kInk, RectF(4 + c * 9.f, 4 + r * 9.f, 7, 7), 1.5f);
  } else if (key == "save") {
    g.FillRoundedRect(kAccent, RectF(4, 4, 16, 16), 2);
    g.FillRectangle(kInk, RectF(7, 4, 10, 6));
    g.FillRectangle(Argb(255, 30, 30, 34), RectF(14, 5, 2, 4));
    g.FillRectangle(kInk, RectF(7, 13, 10, 7));
  } else if (key == "favorites") {
    std::vector<PointF> star;
    for (int i = 0; i < 10; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 5;
      const double r = i % 2 ? 3.8 : 9.0;
      star.push_back({float(12 + r * std::cos(a)), float(12.5 + r * std::sin(a))});
    }
    g.FillPolygon(kHold, star);
  } else if (key == "view_input") {
    Picture(g, kInk);
  } else if (key == "view_output_fit") {
    Picture(g, kAccent);
    for (float x : {1.5f, 22.5f}) g.DrawLine(kInk, 1.4f, {x, 9}, {x, 15});
  } else if (key == "view_output_full") {
    g.DrawEllipse(kInk, 2.0f, RectF(4, 4, 12, 12));
    g.DrawLine(kInk, 3.0f, {14.5f, 14.5f}, {20.5f, 20.5f}, LineCap::Round);
    g.DrawLine(kAccent, 1.8f, {7, 10}, {13, 10});
    g.DrawLine(kAccent, 1.8f, {10, 7}, {10, 13});
  } else if (key == "view_output_1to1") {
    Frame(g, 3, 4, 18, 16, kInk);
    g.DrawLine(kAccent, 2.0f, {8, 8}, {8, 16});
    g.FillEllipse(kAccent, RectF(11, 9, 2, 2));
    g.FillEllipse(kAccent, RectF(11, 13, 2, 2));
    g.DrawLine(kAccent, 2.0f, {16, 8}, {16, 16});
  } else if (key == "calc100") {
    g.DrawEllipse(kInk, 1.6f, RectF(3, 3, 18, 18));
    g.DrawLine(kAccent, 1.8f, {12, 5}, {12, 9});
    g.DrawLine(kAccent, 1.8f, {12, 15}, {12, 19});
    g.DrawLine(kAccent, 1.8f, {5, 12}, {9, 12});
    g.DrawLine(kAccent, 1.8f, {15, 12}, {19, 12});
    g.FillEllipse(kInk, RectF(10.5f, 10.5f, 3, 3));
  } else if (key == "rotate_cw" || key == "rotate_ccw") {
    const bool cw = key == "rotate_cw";
    GraphicsPath p;
    p.AddArc(RectF(5, 5, 14, 14), cw ? 200.f : -20.f, cw ? 250.f : -250.f);
    g.DrawPath(kInk, 2.0f, p);
    if (cw)
      g.FillPolygon(kAccent, {{3, 7}, {9, 6}, {5, 12}});
    else
      g.FillPolygon(kAccent, {{21, 7}, {15, 6}, {19, 12}});
  } else if (key == "crop") {
    g.DrawLines(kInk, 2.0f, {{7, 2}, {7, 17}, {22, 17}});
    g.DrawLines(kInk, 2.0f, {{2, 7}, {17, 7}, {17, 22}});
    g.FillRectangle(Argb(110, 64, 156, 222), RectF(8, 8, 8, 8));
  } else if (key == "stop") {
    g.FillRoundedRect(kHalt, RectF(5, 5, 14, 14), 2.5f);
  } else if (key == "start") {
    g.FillPolygon(kGo, {{7, 4}, {20, 12}, {7, 20}});
  } else if (key == "pause") {
    g.FillRoundedRect(kHold, RectF(6, 5, 4, 14), 1);
    g.FillRoundedRect(kHold, RectF(14, 5, 4, 14), 1);
  } else if (key == "help_manual") {
    g.FillRoundedRect(kInk, RectF(5, 3, 14, 18), 2);
    g.FillRectangle(kAccent, RectF(5, 3, 3, 18));
    for (float y : {8.f, 11.f, 14.f}) g.DrawLine(Argb(255, 90, 90, 100), 1.2f, {10, y}, {17, y});
  } else if (key == "update") {
    GraphicsPath p;
    p.AddArc(RectF(4, 4, 16, 16), 300.f, 280.f);
    g.DrawPath(kInk, 2.0f, p);
    g.FillPolygon(kGo, {{15, 2}, {21, 7}, {14, 9}});
  } else if (key == "pane_info") {
    // The docking panes' icons: info, painter, advanced settings.
    g.FillEllipse(kAccent, RectF(2, 2, 20, 20));
    g.FillEllipse(kInk, RectF(10.5f, 5.5f, 3, 3));
    g.FillRectangle(kInk, RectF(10.5f, 10, 3, 8.5f));
  } else if (key == "pane_painter") {
    g.FillPolygon(Argb(255, 196, 150, 64), {{14, 3}, {21, 10}, {12, 16}, {8, 12}});
    g.FillPolygon(kAccent, {{8, 12}, {12, 16}, {7, 21}, {2, 22}, {3, 17}});
  } else if (key == "pane_advanced") {
    for (float y : {6.f, 12.f, 18.f}) g.DrawLine(kSoft, 2.0f, {3, y}, {21, y});
    g.FillRectangle(kAccent, RectF(13, 3.5f, 4, 5));
    g.FillRectangle(kHold, RectF(6, 9.5f, 4, 5));
    g.FillRectangle(kGo, RectF(15, 15.5f, 4, 5));
  } else {
    return false;
  }
  return true;
}

}  // namespace

Bitmap DrawnToolbarIcon(const std::string& key, int size) {
  Bitmap bmp(size, size);
  Dc dc(bmp);
  Graphics g(dc);
  g.SetSmoothing(true);
  g.ScaleTransform(size / 24.0f, size / 24.0f);
  if (!DrawKey(g, key)) return Bitmap();
  return bmp;
}

Bitmap ToolbarIcon(const std::string& key, int size) {
  const std::filesystem::path file =
      GetStockContentFolder() / "resources" / (key.find('.') == std::string::npos ? key + ".png" : key);
  std::error_code ec;
  Bitmap bmp;
  if (std::filesystem::is_regular_file(file, ec) && bmp.Load(file) && !bmp.IsEmpty()) {
    if (bmp.Width() == size && bmp.Height() == size) return bmp;
    Bitmap scaled(size, size);
    Dc dc(scaled);
    Graphics g(dc);
    g.SetInterpolation(Interpolation::HighQualityBicubic);
    g.DrawImage(bmp, RectF(0, 0, float(size), float(size)));
    return scaled;
  }
  bmp = DrawnToolbarIcon(key, size);
  if (!bmp.IsEmpty()) return bmp;
  // Unknown and missing: a grey frame keeps the button's place.
  Bitmap frame(size, size);
  Dc dc(frame);
  dc.FrameRect(Rect(2, 2, size - 2, size - 2), RGB(133, 133, 133));
  return frame;
}

}  // namespace wyl
