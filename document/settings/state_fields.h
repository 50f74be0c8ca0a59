// The 23 Painter settings that state files and settings snapshots carry, in
// their stored order, and the ranges a stored value is brought into on load.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "document/settings/painter_settings.h"

namespace wyl {

constexpr int kStateFieldCount = 23;

// One stored field of the settings: a plain value or a flag the worker shares
// with the UI ("Paint Non-Stop"). Used like a pointer: *field reads or writes.
class StateField {
 public:
  class Value {
   public:
    Value(int32_t* plain, SharedInt32* shared) : m_plain(plain), m_shared(shared) {}
    Value(const Value&) = default;
    operator int32_t() const { return m_plain ? *m_plain : m_shared->load(); }
    const Value& operator=(int32_t v) const {
      if (m_plain) *m_plain = v;
      else m_shared->store(v);
      return *this;
    }
    // Assigning one field to another copies the value, not the place.
    const Value& operator=(const Value& o) const { return *this = static_cast<int32_t>(o); }

   private:
    int32_t* m_plain;
    SharedInt32* m_shared;
  };
  StateField(int32_t* plain) : m_plain(plain) {}
  StateField(SharedInt32* shared) : m_shared(shared) {}
  Value operator*() const { return Value(m_plain, m_shared); }

 private:
  int32_t* m_plain = nullptr;
  SharedInt32* m_shared = nullptr;
};

std::array<StateField, kStateFieldCount> PainterStateFields(PainterSettings& a);
// Brings every field into its range (switches to 0 or 1), so that a file
// from elsewhere cannot steer an index or a size out of bounds.
void ClampPainterStateFields(PainterSettings& a);
// The state file record of the settings as they stand, written atomically.
bool WriteStateRecord(PainterSettings& a, const std::filesystem::path& path, std::string* error);

}  // namespace wyl
