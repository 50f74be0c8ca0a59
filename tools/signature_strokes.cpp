#include "tools/signature_strokes.h"

#include <algorithm>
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

void CSignatureStrokes::UndoLastStroke() {
  while (!m_points.empty()) {
    const uint8_t type = m_points.back().type;
    m_points.pop_back();
    if (type == kSigMove) break;
  }
}

void CSignatureStrokes::CropToBounds() {
  if (GetCount() < 2) return;
  double minX = 1.0, minY = 1.0, maxX = 0.0, maxY = 0.0;
  for (const SignaturePoint& p : m_points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (std::trunc(maxX * 1000) <= std::trunc(minX * 1000) || std::trunc(maxY * 1000) <= std::trunc(minY * 1000)) return;
  m_dAspect = m_dAspect * 1000 * (maxY - minY) / ((maxX - minX) * 1000);
  for (SignaturePoint& p : m_points) {
    p.x = (p.x - minX) / (maxX - minX);
    p.y = (p.y - minY) / (maxY - minY);
  }
}

namespace {

// Truncation toward zero, then clamped to 0..1000 (in floating point first,
// so that a point far outside the box cannot overflow the integer).
int32_t BoxUnits(double v) {
  if (!(v > 0)) return 0;
  return v >= 1000 ? 1000 : static_cast<int32_t>(v);
}

}  // namespace

std::pair<int32_t, int32_t> CSignatureStrokes::ToBoxPoint(int index) const {
  const SignaturePoint* p = GetPoint(index);
  if (!p) return {0, 0};
  const double h = std::trunc(1000 * m_dAspect + 0.5);
  return {BoxUnits(1000 * p->x), BoxUnits(h * p->y)};
}

void CSignatureStrokes::RemoveOrphans(int32_t threshold) {
  constexpr uint8_t kMark = 255;
  const int n = GetCount();
  std::vector<uint8_t> codes(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) codes[static_cast<size_t>(i)] = m_points[static_cast<size_t>(i)].type;
  enum { kNone, kMoved, kLine, kCurve } state = kNone;
  // 64-bit: a long stroke must not wrap round into a short one.
  int64_t sum = 0;
  const int64_t limit = static_cast<int64_t>(threshold) * threshold;
  std::pair<int32_t, int32_t> prev{0, 0};
  int start = -1;
  auto markShort = [&](int end) {
    if ((state != kLine && state != kCurve) || sum >= limit || start < 0) return;
    for (int k = start; k < end; ++k) codes[static_cast<size_t>(k)] = kMark;
    if (start > 0 && codes[static_cast<size_t>(start - 1)] == kSigMove) codes[static_cast<size_t>(start - 1)] = kMark;
  };
  for (int i = 0; i < n; ++i) {
    const uint8_t t = codes[static_cast<size_t>(i)];
    if (t == kSigLine || t == kSigLineClose || t == kSigCurve || t == kSigCurveClose) {
      if (state == kMoved) start = i;
      const std::pair<int32_t, int32_t> q = ToBoxPoint(i);
      const int64_t dx = q.first - prev.first, dy = q.second - prev.second;
      sum += dx * dx + dy * dy;
      prev = q;
      state = t == kSigLine || t == kSigLineClose ? kLine : kCurve;
    } else if (t == kSigMove) {
      prev = ToBoxPoint(i);
      markShort(i);
      start = i;
      sum = 0;
      state = kMoved;
    }
  }
  markShort(n);
  std::vector<SignaturePoint> kept;
  for (int i = 0; i < n; ++i) {
    const uint8_t t = codes[static_cast<size_t>(i)];
    SignaturePoint p = m_points[static_cast<size_t>(i)];
    if (t == kSigLine || t == kSigLineClose || t == kSigMove) {
      p.type = t == kSigMove ? kSigMove : kSigLine;
      kept.push_back(p);
    } else if ((t == kSigCurve || t == kSigCurveClose) && i + 2 < n) {
      // A curve keeps its two following points; a curve cut short at the
      // end of the list is dropped rather than left to consume nothing.
      p.type = kSigCurve;
      kept.push_back(p);
      for (int k = 1; k <= 2; ++k) kept.push_back({m_points[static_cast<size_t>(i + k)].x, m_points[static_cast<size_t>(i + k)].y, kSigContinuation});
      i += 2;
    }
  }
  m_points = std::move(kept);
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
