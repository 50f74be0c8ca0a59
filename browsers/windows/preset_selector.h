// The selector kinds that draw their rows as cards: CPresetSelector (preset
// cards with a version badge, a style tag and numbered variation chips),
// CKnobSelector (the parameter catalogue as a dotted tree with plain badges)
// and CTemplateSelector (a template and its saved variations). They keep
// the grid's items, geometry and input and change its palette and the item
// drawing; one card drawing serves the three, told apart by their kind.
#pragma once

#include <string>

#include "browsers/windows/multiple_selector.h"

namespace wyl {

class CCardSelector : public CMultipleSelector {
 public:
  enum class Kind { Preset, Knob, Template };
  explicit CCardSelector(Kind kind);
  Kind GetKind() const { return m_kind; }
  void DrawItem(Dc& dc, const Rect& cell, int index, bool ghost) override;

  // The preset badge: a capsule with its text; accent tints the fill with the colour.
  static void DrawTagBadge(Dc& dc, const Rect& box, const std::string& text, Colorref colour, bool selected,
                           bool accent);
  // The knob kind's badge: a capsule of a fill colour with its text.
  static void DrawPlainBadge(Dc& dc, const Rect& box, const std::string& text, Colorref text_colour,
                             Colorref fill);
  // The chip colour of a variation row: its place among the rows of its group.
  Colorref ChipColour(int index) const;

 private:
  void DrawBadgeLine(Dc& dc, const Rect& T, const CSelectorItem& it, bool selected);
  Kind m_kind;
};

class CPresetSelector : public CCardSelector {
 public:
  CPresetSelector() : CCardSelector(Kind::Preset) {}
};

class CKnobSelector : public CCardSelector {
 public:
  CKnobSelector() : CCardSelector(Kind::Knob) {}
};

class CTemplateSelector : public CCardSelector {
 public:
  CTemplateSelector() : CCardSelector(Kind::Template) {}
};

}  // namespace wyl
