// CBlackProfile: the dark curve editor. Control points (x, y in 0..1, sorted
// by x, the ends at x = 0 and x = 1) become a 256-entry table by a cardinal
// spline; the user drags, adds and deletes points over a checkerboard, and
// the parent hears posted horizontal scroll notifications: 5 while a point
// is dragged (with live notify), 8 when the curve changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/window.h"

namespace wyl {
class Archive;
}

namespace wyl::ui {

class CBlackProfile : public Window {
 public:
  CBlackProfile();

  bool CreateOverControl(Window* parent, Window* placeholder);
  bool Create(const Rect& r, Window* parent);

  void AddPoint(double x, double y);  // appended unsorted; call UpdateCurve after
  void RemoveAllPoints() { m_points.clear(); }
  int GetPointCount() const { return int(m_points.size()); }
  double GetPointX(int index) const;  // -1: the last point; 0.0 out of range
  double GetPointY(int index) const;
  void GetPoint(int index, double* x, double* y) const;

  void UpdateCurve();
  bool SetEditable(bool on);
  virtual bool EnableWindow(bool on);
  void SetDisplayOptions(bool s1, bool s2, bool s3, bool s4);
  void SetCentredMode(bool on);
  // A hue picture mixed into the curve's picture (column i carries hue
  // i * 360 / width; with shift above 0 the hue also turns with the height).
  // Without enable it is freed. While one exists the two ends move together.
  void SetHuePicture(bool enable, double shift);
  bool HasHuePicture() const { return !m_hue.empty(); }
  // The small triangle (or, at the top and bottom edges, the square) that
  // marks an end point; direction +1 points right, -1 left.
  void DrawEndMarker(Dc& dc, int x, int y, int direction, Colorref colour) const;
  // The fixed weight of the picture when switch 4 is off.
  static constexpr int kHueWeight = 160;
  void SetMarkerX(double f) { m_dMarkerX = f; }
  void SetMarkerY(double f) { m_dMarkerY = f; }
  void SortPoints();
  int HitTest(Point scaled) const;  // mouse position scaled to 0..255 both ways

  // Count, then x and y of each point. A record with fewer than two points or
  // a coordinate outside 0..1 is refused (ArchiveError) and the points stay.
  void Serialize(Archive& ar);
  bool SaveToFile(const std::filesystem::path& path);
  bool LoadFromFile(const std::filesystem::path& path);

  // The curve's output 0..255 at each input level.
  uint8_t m_table[256] = {};
  uint8_t m_refTable[256] = {};
  int m_bLiveNotify = 0;
  double m_dTension = 0.3;
  Colorref m_crOverlay = RGB(192, 192, 192);
  Colorref m_crA = RGB(174, 124, 65), m_crB = RGB(70, 65, 174);
  const Bitmap& GetPicture() const { return m_picture; }
  int GetDeleteMark() const { return m_nDeleteMark; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnSize(int cx, int cy) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnRButtonDown(unsigned keys, Point pt) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  struct Pt {
    double x, y;
  };
  void FillBackground();
  void BuildTable();
  void DrawTableSegment(int column, int value);
  void RenderPicture();
  void Refresh() { FillBackground(); RenderPicture(); }
  int InsertPointOnCurve(Point pt);
  Point Scaled(Point pt) const;
  void Notify(int code);

  std::vector<Pt> m_points;
  Bitmap m_picture;
  std::vector<uint8_t> m_hue;  // width x height x 4, blue, green, red, rows from the bottom
  double m_dHueShift = 0;
  void BuildHuePicture();
  int m_nWidth = 0, m_nHeight = 0;
  int m_nDeleteMark = -1;
  int m_nHover = -2;
  double m_dMarkerX = 0, m_dMarkerY = 0;
  int m_nTablePen = 0;
  bool m_bDragging = false;
  Point m_ptLast;
  int m_nDrag = -1;
  bool m_bSwitch[4] = {};
  bool m_bCentred = false;
  int m_nBaseOpacity = 50;
  bool m_bEditable = true;
};

}  // namespace wyl::ui
