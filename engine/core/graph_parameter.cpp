// The engine's own copy of the parameter table.
#include "engine/core/graph_parameter.h"

namespace wyl {

template class BasicGraphParameter<engine::kEngineGraphParameterOptions>;

}  // namespace wyl
