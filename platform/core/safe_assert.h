// One assertion for states that cannot happen: it logs where it failed and
// lets the caller take a safe branch, so a wrong assumption costs a message,
// not the user's work.
#pragma once

namespace wyl {
void ReportAssertFailure(const char* cond, const char* file, int line);
}

// WYL_SAFE_ASSERT_RECOVER(cond) { recovery; }
#define WYL_SAFE_ASSERT_RECOVER(cond) \
  if ((cond)) {} else if (::wyl::ReportAssertFailure(#cond, __FILE__, __LINE__), true)

// WYL_SAFE_ASSERT(cond): logs only.
#define WYL_SAFE_ASSERT(cond) \
  do { if (!(cond)) ::wyl::ReportAssertFailure(#cond, __FILE__, __LINE__); } while (0)
