#include "tools/signature_strokes.h"

#include <cmath>

#include "platform/core/archive.h"

namespace wyl {

int CSignatureStrokes::AddPoint(double x, double y, uint8_t type) {
  m_points.push_back({x, y, type});
  return GetCount() - 1;
}

const SignaturePoint* CSignatureStrokes::GetPoint(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &m_points[static_cast<size_t>(index)];
}

uint8_t CSignatureStrokes::GetType(int index) const {
  const SignaturePoint* p = GetPoint(index);
  return p ? p->type : 0;
}

void CSignatureStrokes::SetAspectFromSize(int32_t width, int32_t height) {
  m_dAspect = width == 0 ? 1.0 : static_cast<double>(height) / width;
}

void CSignatureStrokes::TruncateFrom(int index) {
  if (index < 0 || index >= GetCount()) return;
  m_points.resize(static_cast<size_t>(index));
}

bool CSignatureStrokes::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << kMagic << m_dAspect << static_cast<int32_t>(m_points.size());
    for (const SignaturePoint& p : m_points) ar << p.x << p.y << p.type;
    return true;
  }
  if (ar.ReadInt32() != kMagic) return false;
  const double aspect = ar.ReadDouble();
  const int32_t count = ar.ReadInt32();
  if (!std::isfinite(aspect)) throw ArchiveError("signature strokes: the aspect is not a number");
  if (count < 0) throw ArchiveError("signature strokes: negative point count");
  ar.RequireRemaining(static_cast<uint64_t>(count), 17);
  std::vector<SignaturePoint> points(static_cast<size_t>(count));
  for (SignaturePoint& p : points) {
    ar >> p.x >> p.y >> p.type;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw ArchiveError("signature strokes: a point is not a number");
  }
  m_points = std::move(points);
  m_dAspect = aspect;
  return true;
}

}  // namespace wyl
