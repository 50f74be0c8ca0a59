#include "ui/black_combo_layer_box.h"

#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"
#include "ui/black_palette.h"

namespace wyl::ui {
namespace {
constexpr Colorref kItemColors[14] = {
    RGB(138, 168, 228), RGB(255, 219, 117), RGB(189, 205, 159), RGB(240, 158, 159), RGB(186, 166, 225),
    RGB(154, 191, 180), RGB(247, 182, 131), RGB(216, 171, 192), RGB(187, 247, 131), RGB(228, 193, 138),
    RGB(146, 228, 138), RGB(228, 138, 195), RGB(131, 241, 247), RGB(247, 152, 131)};
}  // namespace

const char* const CBlackComboLayerBox::kBlendModeNames[27] = {
    "Normal",      "Multiply",   "Screen",     "Overlay",      "Darken",       "Lighten",     "Soft Light",
    "Hard Light",  "Difference", "Color Dodge", "Color Burn",  "Linear Dodge", "Linear Burn", "Linear Light",
    "Vivid Light", "Pin Light",  "Reflect",    "Glow",         "Hue",          "Saturation",  "Color",
    "Luminosity",  "Negation",   "Exclusion",  "Add",          "Subtract",     "Mask Layer"};

CBlackComboLayerBox::CBlackComboLayerBox() {
  m_nItemHeight = 15;
  m_crButtonRest = RGB(51, 51, 58);
  m_crDivider = kLine;
  m_crChevron = kWhite;
}

Colorref CBlackComboLayerBox::GetItemColor(int index, Colorref base) {
  const Colorref t = kItemColors[(index < 0 ? 0 : index) % 14];
  return RGB((GetRValue(t) + GetRValue(base)) / 2, (GetGValue(t) + GetGValue(base)) / 2,
             (GetBValue(t) + GetBValue(base)) / 2);
}

void CBlackComboLayerBox::DrawItem(Dc& dc, const DrawItemInfo& item) {
  if (item.index < 0) return;
  Colorref back, text;
  if (item.disabled) back = kRaised, text = kTextDisabled;
  else if (item.in_edit) back = kLine, text = kWhite;
  else if (item.selected) back = kActive, text = kWhite;
  else if (item.index == 0) back = RGB(209, 208, 210), text = RGB(16, 16, 16);
  else back = GetItemColor(item.index, RGB(144, 151, 161)), text = RGB(16, 16, 16);
  dc.FillSolidRect(item.rect, back);
  dc.SelectFont(Metrics::SystemFont(SystemFontKind::Menu));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(text);
  dc.DrawText(item.text.empty() ? std::string("none") : item.text, item.rect,
              dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
}

}  // namespace wyl::ui
