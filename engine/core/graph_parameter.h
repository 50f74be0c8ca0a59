// The engine's parameter table: an ordered list of typed entries (label,
// value, range, aux, kind and an optional binding to another node's
// parameter) owned by every node, every group and the published table. Its
// source is the program's (painting/graph_parameter_table.h); the engine
// compiles its own copy with its own options.
#pragma once

#include "engine/core/record.h"
#include "painting/graph_parameter_table.h"

namespace wyl::engine {

// Parameter kinds; the number is also the row type of the parameter panel.
enum ParamKind : int {
  kKindSlider = 0,
  kKindOnOff = 1,
  kKindSection = 2,
  kKindSelector = 3,
  kKindColor = 4,
  kKindFile = 5,
  kKindOnOff2 = 6,
  kKindEditBox = 7,
  kKindDropDown = 8,
  kKindFont = 9,
  kKindNote = 10,
  kKindButton = 12,
  kKindGamma = 13,
  kKindLog = 14,
  kKindPosition = 15,
  kKindInteger = 16,
  kKindMultiLine = 17,
  kKindOnOff3 = 18,
  kKindRecallButton = 19,
  kKindPair20 = 20,
  kKindPair21 = 21,
  kKindImageFile = 23,
  kKindDivider = 100,
  kKindDisabledOffset = 150,
};

using wyl::CGraphParamEntry;
using wyl::IsAuxExchangeKind;  // 13, 14, 15, 20, 21: aux travels with the panel
using wyl::IsTextKind;         // 5, 7, 9, 17, 23: the text lives in the label

// The engine's build of the shared table: kind 24 is a plain panel row type,
// a missing entry's label is "Nop", and a copy takes the shown-rows limit.
inline constexpr GraphParameterOptions kEngineGraphParameterOptions{
    /*kind24IsSelector=*/false, /*missingLabel=*/"Nop", /*copyTakesShownRows=*/true,
    /*emptyLabelItemEndsSplit=*/false};

// Entries are owned by the table; an index is the entry's position.
class CGraphParameter : public wyl::BasicGraphParameter<kEngineGraphParameterOptions> {
 public:
  using BasicGraphParameter::BasicGraphParameter;
  using BasicGraphParameter::Serialize;
  using BasicGraphParameter::SerializeBound;

  // Node form (no bindings) and published form (with bindings).
  void Serialize(CRecord& ar) { Serialize(ar.GetArchive()); }
  void SerializeBound(CRecord& ar) { SerializeBound(ar.GetArchive()); }
};

}  // namespace wyl::engine

namespace wyl {
extern template class BasicGraphParameter<engine::kEngineGraphParameterOptions>;
}  // namespace wyl
