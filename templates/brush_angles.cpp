// The brush-angle table and its ".br7" record.
#include "templates/brush_angles.h"

#include <cmath>

#include "platform/core/archive.h"

namespace wyl {

namespace {
constexpr double kTurn = 6.28318530718;
constexpr double kFarAngle = 64 * kTurn;
}  // namespace

CBrushAngles& CBrushAngles::operator=(const CBrushAngles& o) {
  if (this != &o)
    m_pAngles = o.m_pAngles ? std::make_unique<std::array<float, kCount>>(*o.m_pAngles) : nullptr;
  return *this;
}

void CBrushAngles::Allocate() {
  if (!m_pAngles) m_pAngles = std::make_unique<std::array<float, kCount>>();
  m_pAngles->fill(0.0f);
}

void CBrushAngles::Clear() {
  if (m_pAngles) m_pAngles->fill(0.0f);
}

float CBrushAngles::GetAngle(int index) const {
  if (!m_pAngles || index < 0 || index >= 2 * kCount) return 0.0f;
  if (index < kCount) return (*m_pAngles)[index];
  return static_cast<float>(6.28318530718 - static_cast<double>((*m_pAngles)[index - kCount]));
}

void CBrushAngles::SetAngle(int index, float angle) {
  if (m_pAngles && index >= 0 && index < kCount) (*m_pAngles)[index] = angle;
}

void CBrushAngles::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString16(kBrushAnglesHeader);
    for (int i = 0; i < kCount; ++i) ar.WriteFloat(m_pAngles ? (*m_pAngles)[i] : 0.0f);
    ar.WriteInt32(0);
    return;
  }
  ar.ReadString16();  // any header is accepted
  ar.RequireRemaining(kCount, 4);
  std::array<float, kCount> table;
  for (float& a : table) {
    a = ar.ReadFloat();
    // A damaged table: an angle that is no number is refused; one many turns
    // from zero keeps its direction without its whole turns, so that the
    // stroke code's angle arithmetic stays in range.
    if (!std::isfinite(a)) throw ArchiveError("a brush angle is not a number");
    if (std::fabs(a) > kFarAngle) a = static_cast<float>(std::fmod(static_cast<double>(a), kTurn));
  }
  ar.ReadInt32();  // trailer
  Allocate();
  *m_pAngles = table;
}

bool CBrushAngles::LoadFile(const std::filesystem::path& path, std::string* error) {
  std::optional<Archive> ar = Archive::OpenForLoading(path, error);
  if (!ar) return false;
  CBrushAngles copy;
  try {
    copy.Serialize(*ar);
  } catch (const ArchiveError& e) {
    if (error) *error = "Error\nThe brush angle file is damaged:\n" + path.string() + "\n" + e.what();
    return false;
  }
  *this = std::move(copy);
  return true;
}

bool CBrushAngles::SaveFile(const std::filesystem::path& path, std::string* error) const {
  if (!m_pAngles) return false;
  Archive ar = Archive::ForStoring();
  const_cast<CBrushAngles*>(this)->Serialize(ar);
  if (!ar.SaveToFile(path)) {
    if (error) *error = "Error\nCannot create file (Permission?\?):\n" + path.string();
    return false;
  }
  return true;
}

bool operator==(const CBrushAngles& a, const CBrushAngles& b) {
  if (!a.m_pAngles || !b.m_pAngles) return !a.m_pAngles && !b.m_pAngles;
  return *a.m_pAngles == *b.m_pAngles;
}

}  // namespace wyl
