// The layer types, declared once: type id, class, display name, key,
// description, the source image name of the internal layers and every knob
// (label, kind, default, minimum, maximum, second value) in index order. The
// factory, the type icons, the record reader's knob check and the sweep tests
// all read this table.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace wyl {

class CLayer;

struct LayerKnobDesc {
  const char* label;
  int kind;
  double value, minimum, maximum;
  double aux = 0;
};

struct LayerTypeDesc {
  int id;
  const char* className;
  const char* name;
  const char* key;
  const char* description;
  const char* sourceName;  // internal source layers only, else ""
  std::vector<LayerKnobDesc> knobs;
  std::unique_ptr<CLayer> (*create)();
};

constexpr int kLayerTypeCount = 35;

// The entry of a type id 0..34, or null.
const LayerTypeDesc* FindLayerType(int id);
const std::vector<LayerTypeDesc>& GetLayerTypes();

// Blend-mode names 0..26, in the order of the layers pane's list.
constexpr int kBlendModeCount = 27;
const char* GetBlendModeName(int mode);

}  // namespace wyl
