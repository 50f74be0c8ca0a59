// Metrics from the toolkit and the mapped fonts.
#include "platform/gui/metrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>

#include <algorithm>
#include <string>

#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {
int MulDiv(int a, int b, int c) {
  int64_t n = int64_t(a) * b;
  return int((2 * n + (n >= 0 ? c : -c)) / (2 * int64_t(c)));
}
}  // namespace

Size Metrics::ScreenSize() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? Size(s->geometry().width(), s->geometry().height()) : Size(1024, 768);
}
Rect Metrics::WorkArea() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? FromQ(s->availableGeometry()) : Rect(0, 0, 1024, 768);
}
double Metrics::DevicePixelRatio() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->devicePixelRatio() : 1.0;
}
namespace {
// The faces the templates were drawn with. Their 8-point size (11 pixels)
// has base units of 6 x 13 on the system the templates come from; the face
// they are mapped to here measures 7 x 13, which would make every dialog a
// sixth too wide. Their units are therefore pinned and scale with the size.
bool IsClassicDialogFace(const std::string& face) {
  QString f = ToQ(face).toLower();
  return f == QLatin1String("ms sans serif") || f == QLatin1String("ms shell dlg") ||
         f == QLatin1String("ms shell dlg 2") || f == QLatin1String("microsoft sans serif") ||
         f == QLatin1String("tahoma");
}
constexpr int kClassicPixelSize = 11;  // 8 points at 96 dpi
constexpr int kClassicBaseX = 6, kClassicBaseY = 13;
}  // namespace

Size Metrics::DialogBaseUnits(const Font& f) {
  if (IsClassicDialogFace(f.face)) {
    const int px = std::max(1, f.PixelSize());
    return Size(MulDiv(kClassicBaseX, px, kClassicPixelSize), MulDiv(kClassicBaseY, px, kClassicPixelSize));
  }
  TextMetrics m = GetFontMetrics(f);
  return Size(m.average_char_width, m.height);
}
int Metrics::DluToPixelsX(int dlu, const Font& f) { return MulDiv(dlu, DialogBaseUnits(f).cx, 4); }
int Metrics::DluToPixelsY(int dlu, const Font& f) { return MulDiv(dlu, DialogBaseUnits(f).cy, 8); }

Font Metrics::SystemFont(SystemFontKind kind) {
  Font f;
  f.face = "Segoe UI";
  f.height = -12;
  f.weight = FW_NORMAL;
  if (kind == SystemFontKind::Caption) f.weight = FW_NORMAL;
  if (kind == SystemFontKind::SmallCaption) f.height = -11;
  return f;
}
int Metrics::DoubleClickTime() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }
int Metrics::ScrollBarWidth() { return 17; }
int Metrics::DragDistance() { return QGuiApplication::styleHints()->startDragDistance(); }

}  // namespace wyl
