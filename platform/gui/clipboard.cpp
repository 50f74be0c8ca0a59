// The clipboard over QClipboard.
#include "platform/gui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/gui/bitmap.h"
#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {
QClipboard* C() { return QGuiApplication::clipboard(); }
}

bool Clipboard::SetImage(const Bitmap& bmp) {
  if (bmp.IsEmpty() || !C()) return false;
  C()->setImage(LayerAccess::Of(bmp)->image);
  return true;
}

bool Clipboard::GetImage(Bitmap* out) {
  if (!C() || !out) return false;
  QImage img = C()->image();
  if (img.isNull()) return false;
  const int64_t w = img.width(), h = img.height();
  if (w <= 0 || h <= 0 || w > 32767 || h > 32767 || w * h > (int64_t(1) << 28)) return false;
  QImage conv = img.convertToFormat(QImage::Format_ARGB32);
  if (conv.isNull()) return false;
  Bitmap b;
  LayerAccess::Of(b)->image = std::move(conv);
  *out = std::move(b);
  return true;
}

bool Clipboard::HasImage() {
  const QMimeData* m = C() ? C()->mimeData() : nullptr;
  return m && m->hasImage();
}
void Clipboard::SetText(std::string_view text) {
  if (C()) C()->setText(ToQ(text));
}
std::string Clipboard::GetText() { return C() ? FromQ(C()->text()) : std::string(); }
bool Clipboard::HasText() {
  const QMimeData* m = C() ? C()->mimeData() : nullptr;
  return m && m->hasText();
}
void Clipboard::Clear() {
  if (C()) C()->clear();
}

}  // namespace wyl
