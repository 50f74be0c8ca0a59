#include "ui/mem_dc2.h"

namespace wyl::ui {

CMemDC2::CMemDC2(Dc& target) : CMemDC2(target, target.GetClipBox()) {}

CMemDC2::CMemDC2(Dc& target, const Rect& area) : m_rect(area) {
  m_mem.emplace(target, area);
  m_mem->dc().SetBkMode(BkMode::Transparent);
}

}  // namespace wyl::ui
