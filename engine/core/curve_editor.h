// The curve editor as the tone-curve node sees it: the points and the
// 256-entry table an open editor holds, the cardinal spline that makes the
// table from the points, and the hook through which the engine's window
// library opens an editor in place over the host's canvas window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl::engine {

class CGraphNode;

class ICurveEditor {
 public:
  virtual ~ICurveEditor() = default;
  virtual int GetPointCount() const = 0;
  virtual double GetPointX(int i) const = 0;  // 0..1; 0 out of range
  virtual double GetPointY(int i) const = 0;
  virtual const uint8_t* GetTable() const = 0;  // 256 entries
  // False once the editor's window is gone.
  virtual bool IsAlive() const = 0;
};

// The table of a curve through points (x, y in 0..1, in ascending x): a
// cardinal spline with s = (1 - tension) / 2 through (256 x, 256 y), the end
// points repeated, each segment sampled in steps of 1/99 (straight when its
// two ends have the same rounded height), sample positions kept between the
// segment's ends and values clamped to 0..255; left of the first point the
// first point's height, right of the last the last's.
void CurveTableFromPoints(const std::vector<std::pair<double, double>>& points, double tension, uint8_t table[256]);

// What the opener gets: the canvas window, the editor's rectangle in the
// canvas's client coordinates (before it is moved inside the client area),
// the node's id, body colour, title and points.
struct CurveEditorRequest {
  void* canvas = nullptr;
  Rect rect;
  int node_id = 0;
  Colorref color = 0;
  std::string title;
  std::vector<std::pair<double, double>> points;
};
using CurveEditorOpener = std::function<bool(const CurveEditorRequest&)>;
void SetCurveEditorOpener(CurveEditorOpener opener);
// False when no opener is installed or it could not open one.
bool OpenCurveEditor(const CurveEditorRequest& request);

}  // namespace wyl::engine
