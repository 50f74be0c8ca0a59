// The painting parameter catalogue: every named painting parameter with its
// group, labels, range, type and integer flag, declared once as a table and
// registered into a CKnobPanel in table order (ids 0 to 210).
#pragma once

#include <span>
#include <string_view>

#include "painting/knob_panel.h"

namespace wyl {

struct ParamCatalogueEntry {
  enum Kind { kDivider, kParam, kEffect, kLink };
  Kind kind;
  const char* key;         // empty for a divider (its key is "DIV<id>")
  const char* shortLabel;
  const char* longLabel;   // the group name of a divider
  int type;                // KnobType code
  double min;
  double max;
  int integral;
  const char* filter;      // effect items: search word for the effect chooser
  const char* link;        // effect items: the main-value key; links: the linked key
};

// The table in registration order. A kLink row sets the link of the item
// registered just before it and takes no id.
std::span<const ParamCatalogueEntry> ParamCatalogueTable();

// Registers the whole table into `catalogue` (which should be empty).
void BuildParamCatalogue(CKnobPanel& catalogue);

// The parameter row of a key (kParam rows only), or null.
const ParamCatalogueEntry* FindCatalogueEntry(std::string_view key);

// A knob panel element as a file gives it, brought inside what the catalogue
// allows: a range given upside down is turned round; an element of a
// catalogue key may narrow its parameter's range but never widen it; every
// other element keeps its numbers within +-1e7; the value of an element that
// holds a number in its range is clamped into it. The caller refuses numbers
// that are not finite before.
void BoundKnobItem(CKnobItem& item);

// Whether an element of this type code holds a number within its range (the
// sliders, knobs, switches, levels, selectors, colour switch, modulators,
// randomizers, bypass and modulate dial). Labels, texts, effect and palette
// slots and monitors use the value for something else or not at all.
bool HoldsRangedValue(int type);

// Number of registrations of the catalogue (dividers, parameters, effects).
constexpr int kParamCatalogueSize = 211;

}  // namespace wyl
