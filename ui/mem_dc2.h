// Painting aids of the kit: the double buffer every control paints through and
// a scoped one-pixel pen.
#pragma once

#include <optional>

#include "platform/gui/dc.h"

namespace wyl::ui {

// Everything drawn into dc() lands in an off-screen bitmap that covers `area`
// (the target's clip box by default) in the target's own coordinates; the
// destructor copies it to the target in one step.
class CMemDC2 {
 public:
  explicit CMemDC2(Dc& target);
  CMemDC2(Dc& target, const Rect& area);
  Dc& dc() { return m_mem->dc(); }
  Dc* operator->() { return &m_mem->dc(); }
  operator Dc&() { return m_mem->dc(); }
  const Rect& GetRect() const { return m_rect; }

 private:
  Rect m_rect;
  std::optional<MemoryDc> m_mem;
};

// A solid one-pixel pen selected into a Dc for the object's lifetime.
class CSmartPen {
 public:
  CSmartPen(Dc& dc, Colorref color) : m_dc(dc), m_old(dc.SelectPen(Pen(PenStyle::Solid, 1, color))) {}
  virtual ~CSmartPen() { m_dc.SelectPen(m_old); }
  CSmartPen(const CSmartPen&) = delete;
  CSmartPen& operator=(const CSmartPen&) = delete;

 private:
  Dc& m_dc;
  Pen m_old;
};

}  // namespace wyl::ui
