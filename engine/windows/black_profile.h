// CBlackProfile: the engine's curve editor control. It shows a tone curve
// through its points on a dark grid and lets the user drag the points (or
// add one with a click); the 256-entry table follows the points. When a drag
// ends it tells its parent with a horizontal scroll message, code 8.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/curve_editor.h"
#include "platform/gui/window.h"

namespace wyl::engine {

class CBlackProfile : public Window, public ICurveEditor {
 public:
  static constexpr int kCodeFinished = 8;

  CBlackProfile();

  bool CreateOverControl(const Rect& rect, Window* parent);

  int GetPointCount() const override { return static_cast<int>(m_Points.size()); }
  double GetPointX(int i) const override;
  double GetPointY(int i) const override;
  const uint8_t* GetTable() const override { return m_Table.data(); }
  bool IsAlive() const override { return IsCreated(); }

  void RemoveAllPoints() { m_Points.clear(); }
  void AddPoint(double x, double y);
  void SetDisplayOptions(bool a, bool b, bool c, bool d);
  // Rebuilds the table from the points and redraws.
  void UpdateCurve();

  double m_dTension = 0.3;
  Colorref m_crCurve = 0x417CAE;

  // The point under a client position (within 6 pixels), or -1.
  int HitPoint(Point pt) const;
  Point ToClient(double x, double y) const;

 protected:
  void OnPaint(Dc& dc) override;
  bool OnEraseBackground(Dc& dc) override { return true; }
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  std::pair<double, double> FromClient(Point pt) const;
  std::vector<std::pair<double, double>> m_Points;
  std::array<uint8_t, 256> m_Table{};
  bool m_bOptions[4] = {false, false, false, false};
  int m_nDrag = -1;
};

}  // namespace wyl::engine
