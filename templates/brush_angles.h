// CBrushAngles: one stroke angle (radians) per brush of a brush sheet of up
// to 100 brushes, stored in the ".br7" file: a wide string header
// "Wylvora Brush Angles", 100 floats and an int 0 (448 bytes). Indices 100 to
// 199 address the mirrored brushes (2 pi minus the stored angle).
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace wyl {

class Archive;

class CBrushAngles {
 public:
  static constexpr int kCount = 100;

  CBrushAngles() = default;
  CBrushAngles(const CBrushAngles& o) { *this = o; }
  CBrushAngles& operator=(const CBrushAngles& o);
  CBrushAngles(CBrushAngles&&) noexcept = default;
  CBrushAngles& operator=(CBrushAngles&&) noexcept = default;

  bool HasTable() const { return m_pAngles != nullptr; }
  // Creates the table when missing; zeroes every entry in any case.
  void Allocate();
  // Zeroes the entries; nothing without a table.
  void Clear();
  // Drops the table (the document's "no table" state).
  void Release() { m_pAngles.reset(); }
  float GetAngle(int index) const;
  void SetAngle(int index, float angle);

  // False when the file cannot be opened or is damaged; the table is then
  // unchanged (a damaged file never leaves a half-read table) and *error,
  // when given, says why.
  bool LoadFile(const std::filesystem::path& path, std::string* error = nullptr);
  // False without a table (nothing written, no message) or when the file
  // cannot be written (*error holds the message to show). Atomic.
  bool SaveFile(const std::filesystem::path& path, std::string* error = nullptr) const;
  // Loading allocates and reads every entry; storing writes the header, the
  // entries as held and the trailer 0. Loading throws ArchiveError on a record
  // cut short, with the table unchanged.
  void Serialize(Archive& ar);

  friend bool operator==(const CBrushAngles& a, const CBrushAngles& b);

 private:
  std::unique_ptr<std::array<float, kCount>> m_pAngles;  // null = no table
};

inline constexpr const char16_t* kBrushAnglesHeader = u"Wylvora Brush Angles";

}  // namespace wyl
