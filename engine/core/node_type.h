// The declaration of a node type: everything the engine knows about a kind of
// node (id, class, names, icon keyword, search words, pins, category, flags,
// box size, colours and its parameter table) in one constant, and the
// process-wide table the node factory reads.
//
// How to add a node type
// ----------------------
// 1. Write the class in engine/nodes/<name>_node.h/.cpp, deriving from
//    CGraphNode, with a constructor taking the declaration and passing it on,
//    and override what it needs (Process or Process2, SerializeExtra, ...).
// 2. In its .cpp declare its parameters and its type once:
//
//      static const NodeParamDecl kInvertParams[] = {
//          // label          value  min  max  kind          aux
//          {"Invert Alpha",  0,     0,   1,   kKindOnOff,   0},
//          {"Amount",        100,   0,   100, kKindSlider,  1},
//      };
//      const NodeTypeInfo kInvertType = {
//          .type_id = 22,
//          .class_name = "CGraphInvert",
//          .display_name = "Invert",
//          .keyword = "invert",               // Modules/invert.png
//          .search_words = "negative",
//          .description = "Inverts the colours.",
//          .category = 0,
//          .inputs = 1, .outputs = 1,
//          .flags = 0,                         // NodeFlag bits
//          .width = 100, .height = 50,
//          .params = kInvertParams,
//          .create = &MakeNode<CGraphInvert>,
//      };
//
// 3. Add one line WYL_NODE_TYPE(kInvertType) to engine/nodes/node_types.inc.
//
// The parameter index is the position in the parameter array; stored records
// and published bindings refer to it, so never reorder an existing table.
// The sweep test over the table (tests/engine) creates every registered type
// and checks it against its declaration.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/colorref.h"

namespace wyl::engine {

class CGraphNode;
struct NodeTypeInfo;

// Behaviour flags of a node type (the evaluator, the canvas and the records
// read them from the node, where the constructor copies them).
enum NodeFlag : uint32_t {
  kNodeUtility = 1u << 0,          // controls, monitors, pins, labels: outside group bounds
  kNodeControl = 1u << 1,          // slider, knob, switch: never processed
  kNodePassive = 1u << 2,          // labels, notes, parameter groups: never processed
  kNodePreviewOnly = 1u << 3,      // monitors: skipped in full runs
  kNodeBridgePin = 1u << 4,        // consumers read the pin's own source
  kNodePassThrough = 1u << 5,      // like a pin, and OnPassThrough is called
  kNodeSlow = 1u << 6,             // output kept between quick runs, "TIME" badge
  kNodeKeepOutput = 1u << 7,       // output kept between quick runs
  kNodeAnyInputSize = 1u << 8,     // two inputs of different sizes are fine
  kNodeMemoryHeavy = 1u << 9,      // "MEMORY" badge
  kNodeHideCaption = 1u << 10,     // body drawn without its caption
  kNodeInCanvasEditor = 1u << 11,  // large editor in the canvas (curves)
  kNodeStoreIcon = 1u << 12,       // the icon picture goes into the node record
  kNodeHistogramIcon = 1u << 13,   // draws a histogram as its icon
  kNodeDrawWhenBypassed = 1u << 14,
  kNodeNoSelectionGlow = 1u << 15,
  kNodeStoredMark = 1u << 16,      // sets the record's stored mark
};

// One parameter of a node type's table, in the order of indexes.
struct NodeParamDecl {
  const char* label;
  double value;
  double min;
  double max;
  int kind;
  double aux;
};

inline constexpr Colorref kDefaultBodyColor = 0x483D38;
inline constexpr Colorref kDefaultCaptionColor = 0x828282;

struct NodeTypeInfo {
  int type_id = -1;
  const char* class_name = "CGraphNode";
  const char* display_name = "default";
  const char* keyword = "default";
  const char* search_words = "";
  const char* description = "none";
  int category = 0;  // 0, 1 or 2
  int inputs = 1;
  int outputs = 1;
  uint32_t flags = 0;
  int width = 100;
  int height = 50;
  Colorref body_color = kDefaultBodyColor;
  Colorref caption_color = kDefaultCaptionColor;
  std::span<const NodeParamDecl> params = {};
  // Control nodes: the parameter that mirrors the control position (0 = none)
  // and the link-group parameter (-1 = none).
  int position_param_index = 0;
  int link_param_index = -1;
  CGraphNode* (*create)(const NodeTypeInfo&) = nullptr;
};

template <class T>
CGraphNode* MakeNode(const NodeTypeInfo& info) {
  return new T(info);
}

// The factory's table: type id to declaration. The bridge pin is always
// there; the node library registers every other type (RegisterNodeTypes in
// engine/nodes/node_types.h) before the first graph is built.
class CNodeTypeTable {
 public:
  // Adds a type; a second declaration of the same id is refused (false).
  static bool Register(const NodeTypeInfo& info);
  static const NodeTypeInfo* Find(int type_id);
  static std::vector<const NodeTypeInfo*> All();
};

}  // namespace wyl::engine
