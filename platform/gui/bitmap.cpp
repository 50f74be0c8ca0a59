// Bitmap over a toolkit image in Format_ARGB32 (bytes B, G, R, A in memory).
#include "platform/gui/bitmap.h"

#include <cstring>
#include <new>

#include "platform/gui/qt_bridge.h"

namespace wyl {

Bitmap::Bitmap() : impl_(std::make_unique<Impl>()) {}
Bitmap::Bitmap(int width, int height) : Bitmap() { Create(width, height); }
Bitmap::Bitmap(const Bitmap& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
Bitmap& Bitmap::operator=(const Bitmap& o) {
  if (this != &o) impl_->image = o.impl_->image;
  return *this;
}
Bitmap::Bitmap(Bitmap&& o) noexcept : impl_(std::make_unique<Impl>()) {
  impl_->image.swap(o.impl_->image);
}
Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
  impl_->image.swap(o.impl_->image);
  o.impl_->image = QImage();
  return *this;
}
Bitmap::~Bitmap() = default;

void Bitmap::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    impl_->image = QImage();
    return;
  }
  QImage img(width, height, QImage::Format_ARGB32);
  if (img.isNull()) throw std::bad_alloc();
  img.fill(0);
  impl_->image = std::move(img);
}

void Bitmap::Reset() { impl_->image = QImage(); }
bool Bitmap::IsEmpty() const { return impl_->image.isNull(); }
int Bitmap::Width() const { return impl_->image.width(); }
int Bitmap::Height() const { return impl_->image.height(); }
int Bitmap::Stride() const { return int(impl_->image.bytesPerLine()); }
uint8_t* Bitmap::Bits() { return IsEmpty() ? nullptr : impl_->image.bits(); }
const uint8_t* Bitmap::Bits() const { return IsEmpty() ? nullptr : impl_->image.constBits(); }
uint8_t* Bitmap::Row(int y) { return impl_->image.scanLine(y); }
const uint8_t* Bitmap::Row(int y) const { return impl_->image.constScanLine(y); }

uint32_t Bitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  return reinterpret_cast<const uint32_t*>(impl_->image.constScanLine(y))[x];
}
void Bitmap::SetPixel(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  reinterpret_cast<uint32_t*>(impl_->image.scanLine(y))[x] = argb;
}
Colorref Bitmap::GetColor(int x, int y) const {
  uint32_t p = GetPixel(x, y);
  return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
}
void Bitmap::Fill(uint32_t argb) {
  if (!IsEmpty()) impl_->image.fill(argb);
}
void Bitmap::MakeOpaque() {
  for (int y = 0; y < Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(impl_->image.scanLine(y));
    for (int x = 0; x < Width(); ++x) row[x] |= 0xFF000000u;
  }
}

bool Bitmap::FromBottomUpRows(const uint8_t* rows, int width, int height, int stride) {
  if (!rows || width <= 0 || height <= 0 || int64_t(stride) < int64_t(width) * 4) return false;
  Bitmap tmp(width, height);
  for (int y = 0; y < height; ++y)
    std::memcpy(tmp.Row(y), rows + int64_t(height - 1 - y) * stride, size_t(width) * 4);
  *this = std::move(tmp);
  return true;
}

bool Bitmap::FromTopDownRows(const uint8_t* rows, int width, int height, int stride) {
  if (!rows || width <= 0 || height <= 0 || int64_t(stride) < int64_t(width) * 4) return false;
  Bitmap tmp(width, height);
  for (int y = 0; y < height; ++y)
    std::memcpy(tmp.Row(y), rows + int64_t(y) * stride, size_t(width) * 4);
  *this = std::move(tmp);
  return true;
}

bool Bitmap::ToBottomUpRows(uint8_t* rows, int stride) const {
  if (!rows || IsEmpty() || int64_t(stride) < int64_t(Width()) * 4) return false;
  for (int y = 0; y < Height(); ++y)
    std::memcpy(rows + int64_t(Height() - 1 - y) * stride, Row(y), size_t(Width()) * 4);
  return true;
}

bool Bitmap::Load(const std::filesystem::path& file) {
  QImage img(QString::fromStdString(file.string()));
  if (img.isNull()) return false;
  impl_->image = img.convertToFormat(QImage::Format_ARGB32);
  return true;
}

bool Bitmap::SavePng(const std::filesystem::path& file) const {
  if (IsEmpty()) return false;
  return impl_->image.save(QString::fromStdString(file.string()), "PNG");
}

Bitmap Bitmap::Scaled(int width, int height, bool smooth) const {
  Bitmap out;
  if (IsEmpty() || width <= 0 || height <= 0) return out;
  out.impl_->image = impl_->image
                         .scaled(width, height, Qt::IgnoreAspectRatio,
                                 smooth ? Qt::SmoothTransformation : Qt::FastTransformation)
                         .convertToFormat(QImage::Format_ARGB32);
  return out;
}

Bitmap Bitmap::Copy(const Rect& r) const {
  Bitmap out;
  if (IsEmpty()) return out;
  out.impl_->image = impl_->image.copy(ToQ(r)).convertToFormat(QImage::Format_ARGB32);
  return out;
}

}  // namespace wyl
