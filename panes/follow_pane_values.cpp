#include "panes/follow_pane_values.h"

#include <algorithm>

namespace wyl {

int FollowPreviewSpacing(int position) { return std::max(5, static_cast<int>((100 - position) / 100.0 * 20)); }

}  // namespace wyl
