// The stop request that the long passes of the stroke engine and the stroke
// effects poll (per row, or every few hundred strokes), so that Stop takes
// effect within a fraction of a second. Empty never stops.
#pragma once

#include <functional>

namespace wyl {

using StopCheck = std::function<bool()>;

inline bool StopRequested(const StopCheck& stop) { return stop && stop(); }

}  // namespace wyl
