// CHarmonyBrush: the sketchy line brush. Every new point of a stroke is joined
// by thin anti-aliased lines to nearby earlier points, the nearer the more
// often, which fills curves with the criss-cross texture of a pencil sketch.
// The logic and the point list live in CHarmonyBrushBase; CHarmonyBrush owns
// the one-byte-per-pixel canvas and forwards to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/my_trace.h"

namespace wyl {

struct HarmonyPoint {
  int x = 0;
  int y = 0;
};

class CHarmonyBrushBase {
 public:
  CHarmonyBrushBase() = default;
  virtual ~CHarmonyBrushBase() = default;
  virtual void BeginStroke(int x, int y);
  // 1 when the point was taken, 0 when no stroke is being drawn. Draws with
  // the C runtime's generator (one value per nearby point).
  virtual int AddPoint(int x, int y, uint8_t* canvas, int width, int height, int bytesPerPixel);
  virtual void EndStroke() { m_bDrawing = 0; }
  void Reset();

  bool IsDrawing() const { return m_bDrawing != 0; }
  size_t PointCount() const { return m_Points.size(); }
  HarmonyPoint GetLastPoint() const { return m_LastPoint; }
  // Xiaolin Wu's anti-aliased line between integer end points.
  void DrawLine(int x0, int y0, int x1, int y1, uint8_t* canvas, int width, int height, int bytesPerPixel) const;

  int m_nStrength = 1;
  uint8_t m_nLineValue = 255;

 private:
  void Blend(int x, int y, double coverage, uint8_t* canvas, int width, int height, int bpp) const;

  HarmonyPoint m_LastPoint;
  double m_dOpacity = 0.3;
  int m_bDrawing = 0;
  std::vector<HarmonyPoint> m_Points;
  int m_nNewest = 0;
};

class CHarmonyBrush {
 public:
  CHarmonyBrush() = default;
  virtual ~CHarmonyBrush() = default;

  // Replaces the canvas by a zeroed width x height one and forgets the points.
  void Create(int width, int height);
  uint8_t* GetBuffer() { return m_Canvas.empty() ? nullptr : m_Canvas.data(); }
  void BeginStroke(HarmonyPoint p) { m_Core.BeginStroke(p.x, p.y); }
  void AddPoint(HarmonyPoint p);
  void EndStroke() { m_Core.EndStroke(); }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  bool HasBuffer() const { return !m_Canvas.empty(); }
  CHarmonyBrushBase& Core() { return m_Core; }

  // The names the outline tracer uses.
  void SetCanvasSize(int width, int height) { Create(width, height); }
  uint8_t* GetCanvas() { return GetBuffer(); }
  void StrokeTo(HarmonyPoint p) { AddPoint(p); }

 private:
  std::vector<uint8_t> m_Canvas;
  CHarmonyBrushBase m_Core;
  int m_nWidth = 10;
  int m_nHeight = 10;
  HarmonyPoint m_LastPoint;
};

// The sketch line brush as the outline tracer's sketch renderer sees it.
class HarmonyTraceBrush : public TraceSketchBrush {
 public:
  void SetCanvasSize(int width, int height) override { m_Brush.SetCanvasSize(width, height); }
  uint8_t* GetCanvas() override { return m_Brush.GetCanvas(); }
  void BeginStroke(Point p) override { m_Brush.BeginStroke({p.x, p.y}); }
  void StrokeTo(Point p) override { m_Brush.StrokeTo({p.x, p.y}); }
  CHarmonyBrush& Brush() { return m_Brush; }

 private:
  CHarmonyBrush m_Brush;
};

// Installs the sketch line brush as the tracer's sketch renderer (called once
// at start-up).
void RegisterHarmonyBrushForTracer();

}  // namespace wyl
