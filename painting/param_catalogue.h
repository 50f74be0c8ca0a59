// The painting parameter catalogue: every named painting parameter with its
// group, labels, range, type and integer flag, declared once as a table and
// registered into a CKnobPanel in table order (ids 0 to 210).
#pragma once

#include <span>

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

// Number of registrations of the catalogue (dividers, parameters, effects).
constexpr int kParamCatalogueSize = 211;

}  // namespace wyl
