// libFuzzer target for the settings-file reader: any text parses without a
// crash, and what it yields formats to a text that parses back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using wyl::Profile;
  Profile::Sections s = Profile::ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
  Profile::Sections again = Profile::ParseText(Profile::FormatText(s));
  size_t non_empty = 0;
  for (const auto& sec : s) {
    if (sec.entries.empty()) continue;
    const auto& other = again.at(non_empty++);
    if (other.name != sec.name || other.entries != sec.entries) std::abort();
  }
  if (non_empty != again.size()) std::abort();
  return 0;
}
