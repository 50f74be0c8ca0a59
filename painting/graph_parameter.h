// CGraphParameter: an ordered table of parameter entries (label, value,
// range, aux value, bound node, parameter index, kind) used as the knob list
// of layers, the post-colour step list and the rows of a parameter panel.
// Kind 100 is a divider; a kind of 150 or more is a hidden entry. The table
// itself is painting/graph_parameter_table.h, shared with the effect engine's
// build; this is the program's build of it, with the program's names.
#pragma once

#include <string>

#include "painting/graph_parameter_table.h"

namespace wyl {

// The program's build: kind 24 is a selector; a missing entry's label is ""; an
// empty label item ends the split.
inline constexpr GraphParameterOptions kProgramGraphParameterOptions{
    /*kind24IsSelector=*/true, /*missingLabel=*/"", /*copyTakesShownRows=*/false,
    /*emptyLabelItemEndsSplit=*/true};

extern template class BasicGraphParameter<kProgramGraphParameterOptions>;

class CGraphParameter : public BasicGraphParameter<kProgramGraphParameterOptions> {
 public:
  CGraphParameter() = default;
  CGraphParameter(const CGraphParameter&) = delete;
  CGraphParameter& operator=(const CGraphParameter&) = delete;

  // Appends an entry and returns the index it was stored at, whatever the
  // expected index was (layers pass the index they expect; the table does
  // not check it).
  int Add(int /*expectedIndex*/, const std::string& label, double value, double minimum,
          double maximum, int kind, double aux, int nodeId, int paramIndex) {
    return BasicGraphParameter::Add(label, value, minimum, maximum, kind, aux, nodeId, paramIndex);
  }
  void AppendToLabel(int index, const std::string& text) { AppendLabel(index, text); }
  void SetRowLimit(int limit) { SetShownRows(limit); }
  int EqualValues(const CGraphParameter& other, int skipIndex) const { return EqualsExcept(other, skipIndex); }
  int IsStepped(int index) const { return BasicGraphParameter::IsStepped(index) ? 1 : 0; }
  CGraphParamEntry* GetEntry(int index) const {
    return const_cast<CGraphParameter*>(this)->BasicGraphParameter::GetEntry(index);
  }
};

}  // namespace wyl
