// The signature's vector drawing: an ordered list of path points whose type
// codes say how each point continues the path (move, line, cubic curve), in
// coordinates normalised to a box of a given aspect, and its stroke record.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace wyl {

class Archive;

struct SignaturePoint {
  double x = 0;  // 0 left edge of the box, 1 right edge
  double y = 0;  // 0 top edge, 1 bottom edge
  uint8_t type = 0;
};

// Point type codes. A curve code takes the next two points of the list as
// its second control point and end point, whatever their own codes.
inline constexpr uint8_t kSigLine = 2, kSigLineClose = 3, kSigCurve = 4, kSigCurveClose = 5, kSigMove = 6,
                         kSigContinuation = 0;

// One signature drawing. A value type: copies are independent. Coordinates
// outside 0..1 are legal (a stroke dragged past the window's edge) and kept.
class CSignatureStrokes {
 public:
  static constexpr int32_t kMagic = 334411;

  int AddPoint(double x, double y, uint8_t type);  // returns the new point's index
  void Clear() { m_points.clear(); }                // the aspect stays
  int GetCount() const { return static_cast<int>(m_points.size()); }
  bool HasPoints() const { return !m_points.empty(); }
  const SignaturePoint* GetPoint(int index) const;  // null outside the list
  uint8_t GetType(int index) const;                 // 0 outside the list
  void CopyFrom(const CSignatureStrokes& other) { *this = other; }
  void SetAspectFromSize(int32_t width, int32_t height);  // 1.0 for a zero width
  void TruncateFrom(int index);
  // Removes the last stroke: every point back to and including the last move.
  void UndoLastStroke();
  // Rescales the drawing to its bounding box (control points included),
  // adjusting the aspect; a box thinner than a thousandth in either
  // direction, or fewer than two points, leaves it alone.
  void CropToBounds();
  // Deletes the strokes whose squared steps, measured in a box 1000 units
  // wide, add up to less than threshold squared, with their move points.
  void RemoveOrphans(int32_t threshold);
  // The point in a box 1000 units wide (and 1000 x aspect high), each
  // coordinate clamped to 0..1000; (0, 0) outside the list.
  std::pair<int32_t, int32_t> ToBoxPoint(int index) const;
  double GetAspect() const { return m_dAspect; }
  void SetAspect(double aspect) { m_dAspect = aspect; }
  const std::vector<SignaturePoint>& Points() const { return m_points; }

  // The stroke record: magic 334411, aspect (double), count, then per point
  // x, y (doubles) and the type byte. Loading a record of another magic
  // reads only the magic and returns false, leaving the drawing as it was.
  // A record that ends early, claims more points than the archive holds or
  // carries a non-finite number raises ArchiveError, also leaving the
  // drawing as it was.
  bool Serialize(Archive& ar);

 private:
  std::vector<SignaturePoint> m_points;
  double m_dAspect = 1.0;  // box height / width
};

}  // namespace wyl
