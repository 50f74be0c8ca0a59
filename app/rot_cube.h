// CRotCube: the About box's lit, textured cube. It turns through its
// pictures in an eight-second intro, can be spun with the mouse, slows down
// and settles on the nearest face; a click without dragging plays the intro
// again. Drawn by its own renderer: perspective-correct texturing, per-pixel
// light with bevelled edges, three-fold supersampling and a box downsample.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gui/window.h"

namespace wyl {

class CISImageEx;

class CRotCube : public Window {
 public:
  static constexpr int kControlId = 123456, kTimer = 0, kTimerMs = 16, kFaceSize = 400, kMaxImages = 16;

  CRotCube();
  ~CRotCube() override;
  bool CreateCube(Window* parent, const Rect& r);
  // Slot `index` (0..15) gets the picture resampled to 400 x 400.
  void SetFaceImage(int index, const CISImageEx& image);
  int ImageCount() const { return m_nImages; }
  void Start();

  // The motion and the render, for the timer and for tests.
  void Tick(double nowMs);
  void Render();
  bool IntroRunning() const { return m_bIntro; }
  int FrontFace() const { return m_nFront; }
  int FaceTexture(int face) const { return m_faceTex[size_t(face)]; }
  double Yaw() const { return m_yaw; }
  double Pitch() const { return m_pitch; }
  // The output picture (client size, RGB rows top-down).
  const std::vector<uint8_t>& Output() const { return m_out; }
  int OutputWidth() const { return m_outW; }
  int OutputHeight() const { return m_outH; }

  static double EaseIntro(double x);
  // 3 x 3 box average of an RGB canvas (sum x 7281 >> 16).
  static void Downsample(const std::vector<uint8_t>& canvas, int cw, int ch, std::vector<uint8_t>& out, int& ow,
                         int& oh);

 protected:
  void OnPaint(Dc& dc) override;
  bool OnEraseBackground(Dc&) override { return true; }
  void OnTimer(int id) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  struct V3 {
    double x = 0, y = 0, z = 0;
  };
  void RestartIntro(double nowMs);
  void UpdateMotion(double nowMs);
  void RotateVertices(double nowMs);
  void ProjectVertices();
  void ClearCanvas();
  void RenderFaces();
  void FillFace(int face);
  void RetextureHiddenFace(int q);
  static double NowMs();

  std::array<V3, 8> m_rot;
  std::array<double, 8> m_sx{}, m_sy{}, m_w{};
  std::array<int, 6> m_faceTex{};
  std::array<bool, 6> m_visible{};
  std::vector<std::unique_ptr<CISImageEx>> m_images;
  int m_nImages = 0, m_nTopTex = 0, m_nBottomTex = 0;
  double m_pitch = 0.24, m_yaw = 0, m_roll = 0, m_vPitch = 0, m_vYaw = 0, m_vRoll = 0;
  bool m_bIntro = false;
  double m_introStart = 0;
  int m_nLastQ = 0;
  double m_lastYaw = -1e30, m_lastPitch = -1e30;
  std::vector<uint8_t> m_canvas, m_out;
  int m_cw = 300, m_ch = 300, m_outW = 0, m_outH = 0;
  bool m_bDrag = false, m_bMoved = false;
  Point m_last;
  int m_nFront = 0;
};

}  // namespace wyl
