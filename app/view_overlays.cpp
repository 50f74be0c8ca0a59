#include "app/view_overlays.h"

#include <algorithm>
#include <cmath>

namespace wyl {

FlashbackBar FlashbackBar::Make(const Rect& client, int cellCount, int strokes) {
  FlashbackBar f;
  f.bar = Rect(client.left + 20, client.bottom - 50, client.right - 20, client.bottom - 30);
  f.cells = std::max(1, cellCount) + 1;
  f.cellWidth = std::max(0, f.bar.Width()) / f.cells;
  f.strokesPerCell = std::max(1, strokes);
  return f;
}

int FlashbackBar::CellAt(Point pt) const {
  if (cellWidth <= 0 || !bar.PtInRect(pt)) return -1;
  return std::min(cells - 1, (pt.x - bar.left) / cellWidth);
}

Rect FlashbackBar::CellRect(int i) const {
  return Rect(bar.left + (i - 1) * cellWidth, bar.top, bar.left + i * cellWidth, bar.bottom);
}

bool FlashbackBar::Holds(int i, int64_t strokes) const {
  return strokes >= int64_t(i - 1) * strokesPerCell && strokes <= int64_t(i) * strokesPerCell;
}

int FlashbackBar::PositionX(int position, int64_t strokes, int64_t offset) const {
  if (strokes < offset) strokes += offset;
  const int64_t within = std::max<int64_t>(0, (strokes - offset) % strokesPerCell);
  return bar.left + position * cellWidth + int(within * cellWidth / strokesPerCell);
}

int RevealValueAt(const Rect& bar, int x) {
  if (bar.Width() <= 0) return 0;
  return std::clamp(int(255.0 / bar.Width() * (x - bar.left)), 0, 255);
}

RevealCells RevealCellsOf(const Rect& bar, int value, int marker) {
  RevealCells c;
  c.count = std::max(0, bar.Width()) / 12;
  c.first = (std::max(0, bar.Width()) % 12) / 2;
  c.value = std::clamp(value, 0, 255) * c.count / 255;
  c.marker = std::clamp(marker, 0, 255) * c.count / 255;
  return c;
}

void RevealSets::Begin(const RevealValues& now, int activeSet) {
  set[0] = set[1] = now;
  active = activeSet == 1 ? 1 : 0;
}

RevealValues RevealSets::Flip(const RevealValues& current) {
  set[active] = current;
  active = 1 - active;
  return set[active];
}

CaptureLook CaptureLookOf(bool capturePaused, bool blink, bool pressed) {
  CaptureLook l;
  if (capturePaused) {
    l.text = RGB(0, 0, 0), l.fill = RGB(128, 185, 255);
    l.button = "PAUSED";
    l.buttonFill = pressed ? RGB(85, 130, 177) : blink ? RGB(105, 150, 197) : RGB(125, 170, 217);
    l.buttonFrame = RGB(106, 165, 236);
  } else {
    if (blink) l.text = RGB(0, 0, 0), l.fill = RGB(255, 128, 128);
    l.button = "Capturing";
    l.buttonFill = pressed ? RGB(177, 85, 42) : RGB(222, 114, 136);
    l.buttonFrame = RGB(200, 63, 177);
  }
  return l;
}

Rect CaptureBadgeRect(const Rect& client, Size text, bool fittedOutput, const Rect& image) {
  const int w = text.cx + text.cy, h = text.cy;
  if (fittedOutput && !image.IsRectEmpty()) return Rect(image.right - w, image.top, image.right, image.top + h);
  const int left = client.Width() / 2 - 60;
  return Rect(left, client.top, left + w, client.top + h);
}

Rect CaptureButtonRect(const Rect& badge, int height) {
  return Rect(badge.right - 80, badge.top - 5 - height, badge.right, badge.top - 5);
}

Rect BrushOutlineRect(Point centre, int brushSize, int shownWidth, int imageWidth) {
  if (imageWidth <= 0 || shownWidth <= 0) return Rect();
  const int d = std::max(1, int(std::lround(double(brushSize) * shownWidth / imageWidth)));
  return Rect(centre.x - d / 2, centre.y - d / 2, centre.x - d / 2 + d, centre.y - d / 2 + d);
}

bool CloneLink(Point source, int sourceRadius, Point brush, int brushRadius, Point& a, Point& b) {
  const double dx = brush.x - source.x, dy = brush.y - source.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len <= sourceRadius + brushRadius) return false;
  const double ux = dx / len, uy = dy / len;
  a = Point(int(std::lround(source.x + ux * sourceRadius)), int(std::lround(source.y + uy * sourceRadius)));
  b = Point(int(std::lround(brush.x - ux * brushRadius)), int(std::lround(brush.y - uy * brushRadius)));
  return true;
}

}  // namespace wyl

namespace wyl {

int ViewCursorFor(const ViewCursorState& s) {
  if (s.favoritesOpen) return 0;
  if (s.paneMode == 7) return s.retouchTool == 5 ? 193 : 275;
  if (s.paneMode == 8) {
    if (s.inpaintTool == 4) return 21820;
    if (s.inpaintTool == 5) return 193;
    if (s.inpaintTool == 20) return 0;
    return 275;
  }
  if (s.painting && !s.paused && s.view100) return 21809;
  if (s.paneMode == 3) {
    switch (s.layerHover) {
      case 0: return 0;
      case 1: return 444;
      case 2: return 443;
      case 3: return 439;
      case 4: return 440;
      case 5: return 442;
      default: return -1;
    }
  }
  if (s.paneMode == 5 && s.outlineMask) return s.rightPressed ? 193 : 275;
  if (s.dragging && !s.painting) return 21809;
  if (s.dragging && s.painting && !s.overFlashback) return 21819;
  if (s.painting && !s.dragging && !s.overFlashback) return 275;
  return 0;
}

}  // namespace wyl
