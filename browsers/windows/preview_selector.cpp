#include "browsers/windows/preview_selector.h"

namespace wyl {

CPreviewSelector::CPreviewSelector() {
  m_bTagBar = false;
  m_bStars = false;
  m_bStyleBadge = false;
  m_bButtonNeedsEmptySearch = false;
  // The knob kind's frame colours.
  SelectorPalette& P = m_pal;
  P.ghost_fill = RGB(112, 117, 130);
  P.ghost_text = RGB(170, 170, 170);
  P.float_frame = RGB(64, 64, 64);
  P.track = RGB(37, 37, 38);
  P.track_over = RGB(45, 45, 48);
  P.grip_dots = P.empty_text = RGB(80, 85, 100);
  P.soft_shadow = false;
  P.family_frame = false;
}

void CPreviewSelector::SetUpAsPreview() {
  m_bListMode = true;
  m_nRowHeight = 62;
  m_dCellRatio = 1.19;
  m_nPopSize = 0;
  m_bBorder = true;
  SetColumnCount(1);
  m_bTwoLine = true;
  m_bGroups = true;
}

}  // namespace wyl
