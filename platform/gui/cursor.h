// Cursor: a stock pointer shape or one made from a picture with a hot spot.
#pragma once

#include <memory>

#include "platform/core/geometry.h"

namespace wyl {

class Bitmap;

class Cursor {
 public:
  enum class Stock { Arrow, Wait, AppStarting, Cross, IBeam, Hand, SizeAll, SizeWE, SizeNS,
                     SizeNWSE, SizeNESW, No, UpArrow, Blank };
  Cursor();  // the arrow
  Cursor(Stock s);  // NOLINT: a stock cursor converts implicitly
  Cursor(const Bitmap& picture, Point hot_spot);
  ~Cursor();
  Cursor(const Cursor&);
  Cursor& operator=(const Cursor&);
  bool IsStock(Stock s) const;
  Point HotSpot() const;

  struct Impl;

 private:
  friend struct LayerAccess;  // the layer's own sources reach the toolkit object through it
  Impl* impl() const { return impl_.get(); }
  std::shared_ptr<Impl> impl_;
};

// Sets the pointer shape of the whole application until the guard ends (the
// wait cursor while a file loads). UI thread only; nests.
class OverrideCursor {
 public:
  explicit OverrideCursor(const Cursor& c = Cursor::Stock::Wait);
  ~OverrideCursor();
  OverrideCursor(const OverrideCursor&) = delete;
  OverrideCursor& operator=(const OverrideCursor&) = delete;
};

}  // namespace wyl
