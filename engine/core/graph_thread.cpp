// The engine's own copy of the thread class.
#include "engine/core/graph_thread.h"

namespace wyl {

template class BasicThread<engine::kEngineThreadOptions>;

}  // namespace wyl
