// Plain geometry types of the window and image code: points, sizes and
// rectangles with left, top, right and bottom edges (right and bottom exclusive).
#pragma once

#include <algorithm>
#include <cstdint>

namespace wyl {

struct Point {
  int x = 0;
  int y = 0;
  constexpr Point() = default;
  constexpr Point(int x_, int y_) : x(x_), y(y_) {}
  friend constexpr bool operator==(Point, Point) = default;
  constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Size {
  int cx = 0;
  int cy = 0;
  constexpr Size() = default;
  constexpr Size(int cx_, int cy_) : cx(cx_), cy(cy_) {}
  friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr Rect() = default;
  constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr Rect(Point p, Size s) : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}
  friend constexpr bool operator==(const Rect&, const Rect&) = default;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr Size GetSize() const { return {Width(), Height()}; }
  constexpr Point TopLeft() const { return {left, top}; }
  constexpr Point BottomRight() const { return {right, bottom}; }
  constexpr Point CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  constexpr bool PtInRect(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  constexpr void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  constexpr void SetRectEmpty() { left = top = right = bottom = 0; }
  constexpr void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  constexpr void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  constexpr void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }

  // Intersection; an empty result is set to all zeros and returns false.
  constexpr bool IntersectRect(const Rect& a, const Rect& b) {
    left = std::max(a.left, b.left);
    top = std::max(a.top, b.top);
    right = std::min(a.right, b.right);
    bottom = std::min(a.bottom, b.bottom);
    if (IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    return true;
  }
  // Union of two rectangles; an empty one does not count.
  constexpr bool UnionRect(const Rect& a, const Rect& b) {
    if (a.IsRectEmpty()) { *this = b; }
    else if (b.IsRectEmpty()) { *this = a; }
    else {
      left = std::min(a.left, b.left);
      top = std::min(a.top, b.top);
      right = std::max(a.right, b.right);
      bottom = std::max(a.bottom, b.bottom);
    }
    if (IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    return true;
  }
};

}  // namespace wyl
