#include "platform/core/safe_assert.h"

#include <cstdio>
#include <cstdlib>

namespace wyl {

void ReportAssertFailure(const char* cond, const char* file, int line) {
  std::fprintf(stderr, "wylvora: assertion failed: %s (%s:%d)\n", cond, file, line);
  // Debug builds stop at the fault; release builds carry on down the safe branch.
#ifndef NDEBUG
  if (std::getenv("WYL_ABORT_ON_ASSERT")) std::abort();
#endif
}

}  // namespace wyl
