// Cursor: a stock pointer shape or one made from a picture with a hot spot.
//
// The idiom (where a message map answers WM_SETCURSOR): a window's cursor
// is a property of the window, shown while the pointer is over it.
//   - one shape for the whole window: SetCursor(c) once, in OnCreate;
//   - a shape that depends on the point (a splitter bar, a handle, a
//     cross over a canvas): SetCursor in OnMouseMove, only when it changes;
//   - during a capture the capturing window's cursor stays, wherever the
//     pointer goes;
//   - a busy scope (loading, a synchronous run): an OverrideCursor guard,
//     which wins over every window's cursor until it ends.
// Windows never set the cursor while painting.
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
