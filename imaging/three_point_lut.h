// CThreePointLut: a bump (centre, peak, width on 0..1) laid through five
// control points by a cardinal spline and drawn as a 256-entry byte table.
#pragma once

#include <cstdint>

namespace wyl {

class CThreePointLut {
 public:
  CThreePointLut();
  virtual ~CThreePointLut();
  CThreePointLut(const CThreePointLut&) = delete;
  CThreePointLut& operator=(const CThreePointLut&) = delete;

  void SetPoints(double centre, double peak, double width);
  void Build();
  void LineTo(int index, int value);
  double Lookup(double v, double low, double high) const;

  const uint8_t* GetTable() const { return m_pTable; }
  void SetWrap(bool wrap) { m_bWrap = wrap ? 1 : 0; }
  bool GetWrap() const { return m_bWrap != 0; }
  void SetTension(double t) { m_dTension = t; }
  double X(int i) const { return m_x[i]; }
  double Y(int i) const { return m_y[i]; }

 private:
  uint8_t* m_pTable;
  double m_dTension = 0.1;
  int m_bWrap = 1;
  double m_x[5] = {0, 0.25, 0.5, 0.75, 1.0};
  double m_y[5] = {0, 0, 0, 0, 0};
  int m_nLastIndex = 0;
};

}  // namespace wyl
