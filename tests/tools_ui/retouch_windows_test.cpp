// The retouch and correction windows: the grid correction dialog straightens
// a generated tilted rectangle, the lens dialog previews and corrects, the
// panorama window turns with the mouse, zooms with the wheel and answers the
// arrows, and the mask editor paints, erases, fills, saves and loads a mask
// that the document's run then uses. Each window is also compared with its
// golden rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/perspective_trans.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/doc_host.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tools/mask_editor_values.h"
#include "tools/windows/editor_dlg.h"
#include "tools/windows/mask_editor_run.h"
#include "tools/windows/pano360_wnd.h"
#include "tools/windows/persp_correct_dlg.h"
#include "tools/windows/plug_lens_dlg.h"
#include "tests/document/doc_test_access.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

void Drag(Window& w, Point from, Point to, unsigned keys = 0, int steps = 4) {
  guitest::MousePress(w, from, MouseButton::Left, keys);
  for (int i = 1; i <= steps; ++i)
    guitest::MouseMove(w, Point(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps),
                       MK_LBUTTON | keys);
  guitest::MouseRelease(w, to, MouseButton::Left, keys);
  Pump();
}

// --- The grid correction dialog -------------------------------------------------------

// Pixel (x, y) of a bottom-up 32-bit bitmap, y from the top: blue, green, red.
const uint8_t* At(const CDIBSection2& b, int x, int y) {
  return b.GetBits() + (size_t(b.GetHeight() - 1 - y) * b.GetWidth() + x) * 4;
}

// The four quadrant colours of the flat rectangle, red, green, blue, yellow
// (as blue, green, red bytes).
const uint8_t kQuadrant[4][3] = {{40, 40, 220}, {40, 200, 40}, {220, 60, 40}, {30, 210, 230}};

// A grey picture with a rectangle seen at a slant: the unit square's four
// quadrants projected onto the quadrilateral q (top-left, top-right,
// bottom-left, bottom-right) through the inverse of the square-to-quad map.
void TiltedRectangle(CDIBSection2& b, int w, int h, const CPerspectiveTrans::PointD q[4]) {
  b.Recreate(w, h);
  double m[9];
  CPerspectiveTrans::SquareToQuad(q, m);
  const double inv[9] = {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                         m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
                         m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = const_cast<uint8_t*>(At(b, x, y));
      const double z = inv[6] * x + inv[7] * y + inv[8];
      const double u = (inv[0] * x + inv[1] * y + inv[2]) / z, v = (inv[3] * x + inv[4] * y + inv[5]) / z;
      p[3] = 255;
      if (u < 0 || u > 1 || v < 0 || v > 1) {
        p[0] = p[1] = p[2] = 128;
        continue;
      }
      const uint8_t* c = kQuadrant[(u >= 0.5 ? 1 : 0) + (v >= 0.5 ? 2 : 0)];
      std::memcpy(p, c, 3);
    }
}

bool Near(const uint8_t* p, const uint8_t* c, int tol = 12) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(p[k] - c[k]) > tol) return false;
  return true;
}

// The share of a bitmap's pixels that are the grey surround.
double GreyShare(const CDIBSection2& b) {
  size_t grey = 0;
  const size_t n = size_t(b.GetWidth()) * b.GetHeight();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = b.GetBits() + i * 4;
    if (std::abs(p[0] - 128) < 10 && std::abs(p[1] - 128) < 10 && std::abs(p[2] - 128) < 10) ++grey;
  }
  return double(grey) / n;
}

constexpr int kW = 240, kH = 160;
const CPerspectiveTrans::PointD kQuad[4] = {{34, 22}, {206, 38}, {18, 140}, {224, 128}};

struct GridFixture : ::testing::Test {
  CDIBSection2 source;
  void SetUp() override { TiltedRectangle(source, kW, kH, kQuad); }
  // Drags the corners of the grid window from the picture's corners onto
  // the quadrilateral (the picture is drawn at (5, 5)).
  static void DragCornersOntoQuad(CPerspecCorrDlg& d) {
    CPerspWnd& g = d.GridWindow();
    const Point from[4] = {{0, 0}, {kW, 0}, {0, kH}, {kW, kH}};
    for (int i = 0; i < 4; ++i) {
      const Point a(from[i].x + 5, from[i].y + 5), b(int(kQuad[i].x) + 5, int(kQuad[i].y) + 5);
      Drag(g, a, b);
      EXPECT_EQ(d.Transform().ActiveCorner(), i + 1);
    }
  }
};

TEST_F(GridFixture, DraggedCornersAndOkStraightenATiltedRectangle) {
  ASSERT_GT(GreyShare(source), 0.2);
  CPerspecCorrDlg d(nullptr);
  d.m_pSource = &source;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CPerspecCorrDlg&>(dlg);
    Pump();
    // The picture fits the grid area: shown at its own size, not enlarged.
    ASSERT_EQ(h.DisplayCopy().GetWidth(), kW);
    ASSERT_EQ(h.DisplayCopy().GetHeight(), kH);
    EXPECT_EQ(h.GridWindow().GetClientRect().Width(), kW + 10);
    EXPECT_EQ(h.Transform().VerticalLineCount(), kW / 20 - 1);
    DragCornersOntoQuad(h);
    for (int i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(h.Transform().Corner(i).x, int(kQuad[i].x));
      EXPECT_DOUBLE_EQ(h.Transform().Corner(i).y, int(kQuad[i].y));
    }
    // The preview followed the release: the rectangle fills it.
    EXPECT_LT(GreyShare(h.PreviewBitmap()), 0.03);
    // Arrows nudge the last corner a pixel, Shift ten.
    guitest::KeyClick(h.GridWindow(), vk::kRight);
    Pump();
    EXPECT_DOUBLE_EQ(h.Transform().Corner(3).x, int(kQuad[3].x) + 1);
    guitest::KeyClick(h.GridWindow(), vk::kUp, MK_SHIFT);
    Pump();
    EXPECT_DOUBLE_EQ(h.Transform().Corner(3).y, int(kQuad[3].y) - 10);
    guitest::KeyClick(h.GridWindow(), vk::kLeft);
    guitest::KeyClick(h.GridWindow(), vk::kDown, MK_SHIFT);
    Pump();
    EXPECT_DOUBLE_EQ(h.Transform().Corner(3).x, int(kQuad[3].x));
    EXPECT_DOUBLE_EQ(h.Transform().Corner(3).y, int(kQuad[3].y));
    EXPECT_TRUE(test::WindowMatchesGolden(h, "persp_correct_dlg"));
    // The caller's picture is untouched until OK; Enter presses it.
    EXPECT_GT(GreyShare(source), 0.2);
    guitest::KeyClick(h, vk::kReturn);
  });
  ASSERT_EQ(d.DoModal(), IDOK);
  ASSERT_EQ(source.GetWidth(), kW);
  ASSERT_EQ(source.GetHeight(), kH);
  // Straightened: the surround is gone and each quadrant sits in its corner
  // of the picture.
  EXPECT_LT(GreyShare(source), 0.03);
  const Point centres[4] = {{kW / 4, kH / 4}, {3 * kW / 4, kH / 4}, {kW / 4, 3 * kH / 4}, {3 * kW / 4, 3 * kH / 4}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Near(At(source, centres[i].x, centres[i].y), kQuadrant[i]));
  }
  // The quadrant border runs straight down the middle.
  for (int y = 10; y < kH - 10; y += 10) {
    if (std::abs(y - kH / 2) < 4) continue;  // the horizontal border
    EXPECT_TRUE(Near(At(source, kW / 2 - 4, y), kQuadrant[y < kH / 2 ? 0 : 2])) << y;
    EXPECT_TRUE(Near(At(source, kW / 2 + 4, y), kQuadrant[y < kH / 2 ? 1 : 3])) << y;
  }
}

TEST_F(GridFixture, RatioFixResetCancelAndTheUntouchedOk) {
  struct Case {
    const char* name;
    int slider;
    bool drag, reset, cancel;
    int expectHeight;
    bool unchanged;
  } cases[] = {
      {"ok without a change is an exact copy", 100, false, false, false, kH, true},
      {"slider 0 halves the height", 0, false, false, false, kH / 2, false},
      {"slider 200 doubles it", 200, false, false, false, kH * 2, false},
      {"reset all forgets corners and ratio", 0, true, true, false, kH, true},
      {"cancel leaves the picture", 200, true, false, true, kH, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiltedRectangle(source, kW, kH, kQuad);
    CDIBSection2 before;
    before.CopyFrom(&source);
    CPerspecCorrDlg d(nullptr);
    d.m_pSource = &source;
    guitest::DriveNextModalDialog([&](Dialog& dlg) {
      auto& h = static_cast<CPerspecCorrDlg&>(dlg);
      Pump();
      if (c.drag) DragCornersOntoQuad(h);
      h.SetSliderPos(CPerspecCorrDlg::kRatioSlider, c.slider);
      h.SendScroll(Orientation::Horizontal, 8, c.slider, h.GetControl(CPerspecCorrDlg::kRatioSlider));
      Pump();
      EXPECT_EQ(h.PreviewBitmap().GetHeight(), c.reset || c.cancel ? int(kH / h.m_dAspect) : c.expectHeight);
      if (c.reset) {
        guitest::ClickControl(h, CPerspecCorrDlg::kResetAll);
        Pump();
        EXPECT_EQ(h.m_dAspect, 1.0);
        EXPECT_EQ(h.GetSliderPos(CPerspecCorrDlg::kRatioSlider), 100);
        EXPECT_EQ(h.Transform().Corner(3).x, kW);
      }
      if (c.cancel) guitest::KeyClick(h, vk::kEscape);
      else guitest::ClickControl(h, IDOK);
    });
    EXPECT_EQ(d.DoModal(), c.cancel ? IDCANCEL : IDOK);
    EXPECT_EQ(source.GetHeight(), c.expectHeight);
    if (c.unchanged) {
      ASSERT_EQ(source.GetHeight(), before.GetHeight());
      EXPECT_EQ(std::memcmp(source.GetBits(), before.GetBits(), size_t(kW) * kH * 4), 0);
    }
  }
}

TEST_F(GridFixture, TheClampKeepsCornersInsideUntilOutsideIsAllowed) {
  CPerspecCorrDlg d(nullptr);
  d.m_pSource = &source;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CPerspecCorrDlg&>(dlg);
    Pump();
    CPerspWnd& g = h.GridWindow();
    Drag(g, Point(5, 5), Point(1, 2));
    EXPECT_EQ(h.Transform().Corner(0).x, 0);
    EXPECT_EQ(h.Transform().Corner(0).y, 0);
    guitest::ClickControl(h, CPerspecCorrDlg::kAllowOutside);
    Pump();
    EXPECT_TRUE(h.m_bAllowOutside);
    Drag(g, Point(5, 5), Point(1, 2));
    EXPECT_EQ(h.Transform().Corner(0).x, -4);
    EXPECT_EQ(h.Transform().Corner(0).y, -3);
    // Outside the picture the result is white and transparent.
    const uint8_t* p = At(h.PreviewBitmap(), 0, 0);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[3], 0);
    // Zoom Preview draws 1:1 and pans with a drag.
    guitest::ClickControl(h, CPerspecCorrDlg::kZoomPreview);
    Pump();
    EXPECT_EQ(h.PreviewWindow().m_bZoom, 1);
    Drag(h.PreviewWindow(), Point(50, 50), Point(30, 40));
    EXPECT_EQ(h.PreviewWindow().m_ptPan, Point(-20, -10));
    guitest::ClickControl(h, IDCANCEL);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
}

// --- The lens dialog -----------------------------------------------------------------

void LensPicture(CISImageEx& im, int w, int h) {
  im.Create(uint32_t(w), uint32_t(h), 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + size_t(y) * im.GetRowBytes() + 3 * x;
      const bool line = x % 16 == 0 || y % 16 == 0;
      p[0] = line ? 250 : uint8_t(60 + x * 120 / w);
      p[1] = line ? 250 : uint8_t(40 + y * 150 / h);
      p[2] = line ? 250 : 90;
    }
}

std::vector<uint8_t> Rows(const CISImageEx& im) {
  std::vector<uint8_t> out;
  for (uint32_t y = 0; y < im.m_nHeight; ++y)
    out.insert(out.end(), im.GetPixels() + size_t(y) * im.GetRowBytes(),
               im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(im.m_nWidth) * 3);
  return out;
}

TEST(LensDialog, SliderRadiosAndGridPreviewAndOkCorrectsTheFullPicture) {
  CPlugLens d(nullptr);
  LensPicture(d.m_Source, 480, 320);
  EXPECT_EQ(d.m_nAmount, 0);
  EXPECT_EQ(d.m_nQuality, 2);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CPlugLens&>(dlg);
    Pump();
    // Wider than high: the placeholder's width, the height in proportion.
    const Rect area = h.ImageWindow().GetClientRect();
    EXPECT_EQ(int(h.PreviewBase().m_nWidth), area.Width());
    EXPECT_EQ(int(h.PreviewBase().m_nHeight), int(320.0f / 480.0f * area.Width()));
    EXPECT_EQ(h.m_nAmount, 10);
    CISImageEx expect;
    ASSERT_TRUE(h.ApplyCorrection(h.PreviewBase(), expect, 0));
    EXPECT_EQ(Rows(*h.ImageWindow().GetImage()), Rows(expect));
    // Releasing the slider at 60: a bicubic preview at the new amount.
    h.SetSliderPos(CPlugLens::kAmountSlider, 60);
    h.SendScroll(Orientation::Horizontal, 8, 60, h.GetControl(CPlugLens::kAmountSlider));
    Pump();
    EXPECT_EQ(h.m_nAmount, 60);
    EXPECT_EQ(h.GetControlText(CPlugLens::kAmountEdit), "60");
    ASSERT_TRUE(h.ApplyCorrection(h.PreviewBase(), expect, 0));
    EXPECT_EQ(Rows(*h.ImageWindow().GetImage()), Rows(expect));
    // The pincushion radio and the grid recompute at once.
    guitest::ClickControl(h, CPlugLens::kPincushion);
    guitest::ClickControl(h, CPlugLens::kOverlayGrid);
    Pump();
    EXPECT_EQ(h.m_nCorrectionType, 1);
    EXPECT_EQ(h.m_bOverlayGrid, 1);
    const CISImageEx& held = *h.ImageWindow().GetImage();
    EXPECT_EQ(held.GetPixels()[0], 127);  // the grid's first line
    EXPECT_TRUE(test::WindowMatchesGolden(h, "plug_lens_dlg"));
    guitest::ClickControl(h, IDOK);
  });
  ASSERT_EQ(d.DoModal(), IDOK);
  // The document applies the final settings to the full-size picture.
  CISImageEx full, out;
  LensPicture(full, 480, 320);
  ASSERT_TRUE(d.ApplyCorrection(full, out, 0));
  EXPECT_EQ(out.m_nWidth, 480u);
  EXPECT_NE(Rows(out), Rows(full));
  d.m_nAmount = 0;  // amount 0 keeps every pixel
  ASSERT_TRUE(d.ApplyCorrection(full, out, 0));
  EXPECT_EQ(Rows(out), Rows(full));
}

// --- The panorama window ---------------------------------------------------------------

// A 720 x 360 equirectangular picture: red follows the longitude, green the
// latitude, blue marks every 30th column.
std::vector<uint8_t> Panorama(int w, int h) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(x * 255 / (w - 1));
      p[1] = uint8_t(y * 255 / (h - 1));
      p[2] = x % 30 == 0 ? 255 : 40;
    }
  return rgb;
}

// The view picture's pixel (x, y), y from the top: blue, green, red.
const uint8_t* ViewAt(const CQuickBitmap& b, int x, int y) {
  return b.GetData() + (size_t(b.GetHeight() - 1 - y) * b.GetWidth() + x) * 4;
}

TEST(PanoramaWindow, DragTurnsWheelZoomsAndArrowsTurn) {
  class Host : public Window {};
  Host host;
  ASSERT_TRUE(host.Create(nullptr, Rect(40, 40, 360, 240), 0, "host", ws::kPopup));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  CPano360Wnd wnd;
  const std::vector<uint8_t> pano = Panorama(720, 360);
  wnd.m_Panorama.SetFromRGB(pano.data(), 720, 360);
  ASSERT_TRUE(wnd.Create(Rect(0, 0, 320, 200), &host));
  Pump();
  EXPECT_EQ(wnd.GetDlgCtrlID(), CPano360Wnd::kWindowId);
  EXPECT_EQ(wnd.RenderedMode(), CPano360View::kModeBilinear);
  // Fresh: the panorama's centre column in the middle, level, 110 degrees.
  const uint8_t* mid = ViewAt(wnd.ViewPicture(), 160, 100);
  EXPECT_NEAR(mid[2], 127, 3);
  EXPECT_NEAR(mid[1], 127, 3);
  EXPECT_DOUBLE_EQ(wnd.View().m_dHfov, 110.0);
  // A drag 100 pixels to the left: every move turns by the whole offset / 20.
  guitest::MousePress(wnd, Point(160, 100));
  EXPECT_TRUE(wnd.IsDragging());
  guitest::MouseMove(wnd, Point(60, 100), MK_LBUTTON);
  EXPECT_EQ(wnd.RenderedMode(), CPano360View::kModeNearest);
  EXPECT_DOUBLE_EQ(wnd.View().m_dYaw, 5.0);
  guitest::MouseMove(wnd, Point(60, 120), MK_LBUTTON);
  EXPECT_DOUBLE_EQ(wnd.View().m_dYaw, 10.0);
  EXPECT_DOUBLE_EQ(wnd.View().m_dPitch, -1.0);
  for (int i = 0; i < 6; ++i) guitest::MouseMove(wnd, Point(60, (i & 1) ? 140 : 160), MK_LBUTTON);
  EXPECT_DOUBLE_EQ(wnd.View().m_dPitch, -16.0);  // -3 and -2, three times each
  for (int i = 0; i < 40; ++i) guitest::MouseMove(wnd, Point(60, 199 - (i & 1)), MK_LBUTTON);
  EXPECT_DOUBLE_EQ(wnd.View().m_dPitch, -90.0);  // never past the pole
  EXPECT_LE(std::abs(wnd.View().m_dYaw), 180.0);
  guitest::MouseRelease(wnd, Point(60, 100));
  Pump();
  EXPECT_FALSE(wnd.IsDragging());
  EXPECT_EQ(wnd.RenderedMode(), CPano360View::kModeBilinear);
  wnd.View().m_dPitch = 0;
  wnd.View().m_dYaw = 0;
  // Wheel forward narrows the view, backward widens it.
  guitest::Wheel(wnd, Point(160, 100), 120);
  Pump();
  EXPECT_NEAR(wnd.View().m_dHfov, 110.0 / 1.02, 1e-9);
  guitest::Wheel(wnd, Point(160, 100), -120);
  guitest::Wheel(wnd, Point(160, 100), -120);
  Pump();
  EXPECT_NEAR(wnd.View().m_dHfov, 110.0 * 1.02, 1e-9);
  // Arrows turn by 5 degrees; the view shows another longitude.
  const uint8_t before = ViewAt(wnd.ViewPicture(), 160, 100)[2];
  guitest::KeyClick(wnd, vk::kRight);
  Pump();
  EXPECT_DOUBLE_EQ(wnd.View().m_dYaw, 5.0);
  EXPECT_NE(ViewAt(wnd.ViewPicture(), 160, 100)[2], before);
  guitest::KeyClick(wnd, vk::kLeft);
  guitest::KeyClick(wnd, vk::kLeft);
  Pump();
  EXPECT_DOUBLE_EQ(wnd.View().m_dYaw, -5.0);
  EXPECT_TRUE(test::WindowMatchesGolden(wnd, "pano360_wnd"));
  // The rendering is the view picture drawn 1:1.
  const Bitmap shot = wnd.Render();
  EXPECT_EQ(shot.Width(), 320);
}

// --- The mask editor ------------------------------------------------------------------

void Photo(CISImageEx& im, int w, int h) {
  im.Create(uint32_t(w), uint32_t(h), 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + size_t(y) * im.GetRowBytes() + 3 * x;
      const bool check = ((x / 6) + (y / 6)) % 2 == 0;
      p[0] = check ? 230 : 20;
      p[1] = uint8_t(40 + y * 150 / h);
      p[2] = check ? 30 : 200;
    }
}

std::vector<uint8_t> Packed(const CISImageEx& im) { return Rows(im); }

struct EditorFixture : ::testing::Test {
  void SetUp() override {
    Profile::SetProfileRootForTests(test::ScratchDir("mask_editor_profile"));
    // A hard brush 20 pixels across: size 40 halves, softness 0.
    Profile("mask-editor-test").WriteProfileInt("paint", "size", 40);
    Profile("mask-editor-test").WriteProfileInt("paint", "soft", 0);
  }
  void TearDown() override { Profile::SetProfileRootForTests({}); }
};

TEST_F(EditorFixture, PaintEraseFillInvertSaveAndLoadTheMask) {
  Profile profile("mask-editor-test");
  CEditorDlg d(nullptr, profile);
  d.m_nMode = kMaskModeDetail;
  Photo(d.m_Image, 300, 200);
  std::string message;
  d.m_fnMessage = [&](const std::string& m) { message = m; };
  const std::filesystem::path file = test::ScratchDir("mask_editor") / "mask.jpg";
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CEditorDlg&>(dlg);
    Pump();
    EXPECT_EQ(h.GetWindowText(), "Detail Brush Mask");
    EXPECT_EQ(h.GetControlText(CEditorDlg::kPaintHigh), "Paint Detail");
    EXPECT_FALSE(h.GetControl(CEditorDlg::kAmountSlider)->IsWindowVisible());
    CPaintWnd& p = h.PaintWindow();
    // Fitted to the paint area, keeping its proportions, centred.
    const Rect c = p.GetClientRect();
    const Size fitted = MaskEditorPictureSize(kMaskModeDetail, 300, 200, c.Width(), c.Height());
    EXPECT_EQ(p.ImageWidth(), fitted.cx);
    EXPECT_EQ(p.ImageHeight(), fitted.cy);
    EXPECT_TRUE(fitted.cx == c.Width() || fitted.cy == c.Height());
    EXPECT_FALSE(p.HorizontalBar().IsWindowVisible());
    EXPECT_FALSE(p.VerticalBar().IsWindowVisible());
    const Point o = p.Offset();
    EXPECT_EQ(o, Point((c.Width() - fitted.cx) / 2, (c.Height() - fitted.cy) / 2));
    const int W = p.ImageWidth(), H = p.ImageHeight();
    auto mask = [&](int x, int y) { return p.GetMask()[size_t(y) * W + x]; };
    // No stored mask: every pixel 255; tool 1 ("Paint Canvas") paints toward 0.
    EXPECT_EQ(mask(W / 2, H / 2), 255);
    EXPECT_EQ(p.GetTool(), 1);
    const int y0 = H / 3 + o.y;
    Drag(p, Point(o.x + 40, y0), Point(o.x + W - 40, y0), 0, 8);
    EXPECT_EQ(mask(W / 2, H / 3), 0);
    EXPECT_EQ(mask(W / 2, 2 * H / 3), 255);
    EXPECT_EQ(mask(10, H / 3), 255);  // before the stroke's start (the tip reaches 10 pixels)
    // Ctrl paints the other way: the stroke is erased where it runs again.
    Drag(p, Point(o.x + W / 2 - 30, y0), Point(o.x + W / 2 + 30, y0), MK_CONTROL, 4);
    EXPECT_EQ(mask(W / 2, H / 3), 255);
    EXPECT_EQ(mask(60, H / 3), 0);
    // "Paint Detail" (tool 2) paints back toward 255.
    guitest::ClickControl(h, CEditorDlg::kPaintHigh);
    EXPECT_EQ(p.GetTool(), 2);
    Drag(p, Point(o.x + 40, y0), Point(o.x + W - 40, y0), 0, 8);
    EXPECT_EQ(mask(60, H / 3), 255);
    // "All Canvas" fills with 0 and selects tool 2; a press alone stamps once.
    guitest::ClickControl(h, CEditorDlg::kAllLow);
    EXPECT_EQ(p.GetTool(), 2);
    EXPECT_EQ(mask(W / 2, 2 * H / 3), 0);
    guitest::MouseClick(p, Point(o.x + W / 2, 2 * H / 3 + o.y));
    Pump();
    EXPECT_EQ(mask(W / 2, 2 * H / 3), 255);
    EXPECT_EQ(mask(W / 2, H / 3), 0);
    // Invert, then the red tint of "Show Mask" over the unmasked parts.
    guitest::ClickControl(h, CEditorDlg::kInvertMask);
    EXPECT_EQ(mask(W / 2, H / 3), 255);
    EXPECT_EQ(mask(W / 2, 2 * H / 3), 0);
    guitest::ClickControl(h, CEditorDlg::kShowMask);
    Pump();
    EXPECT_TRUE(test::WindowMatchesGolden(h, "mask_editor_dlg"));
    // Save writes the grey picture (black = painted); loading it back gives
    // the same mask within JPEG loss.
    const std::vector<uint8_t> saved = p.GetMask();
    guitest::AcceptNextFileDialog(file);
    guitest::ClickControl(h, CEditorDlg::kSave);
    Pump();
    ASSERT_TRUE(std::filesystem::exists(file)) << message;
    guitest::ClickControl(h, CEditorDlg::kAllHigh);
    EXPECT_EQ(mask(W / 2, 2 * H / 3), 255);
    guitest::AcceptNextFileDialog(file);
    guitest::ClickControl(h, CEditorDlg::kLoad);
    Pump();
    const std::vector<uint8_t> loaded = p.GetMask();
    ASSERT_EQ(loaded.size(), saved.size());
    size_t off = 0;
    for (size_t i = 0; i < saved.size(); ++i) off += std::abs(saved[i] - loaded[i]) > 40;
    EXPECT_LT(off, saved.size() / 100);
    // Enter in the paint window presses the default button, OK.
    p.SetFocus();
    guitest::KeyClick(p, vk::kReturn);
  });
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_nMaskWidth * d.m_nMaskHeight, int(d.m_Mask.size()));
  EXPECT_EQ(profile.GetProfileInt("paint", "size", 0), 40);  // the brush settings kept
}

TEST_F(EditorFixture, AnUnreadableMaskFileIsRefusedAndChangesNothing) {
  Profile profile("mask-editor-test");
  CEditorDlg d(nullptr, profile);
  d.m_nMode = kMaskModeDefocus;
  Photo(d.m_Image, 120, 90);
  std::string message;
  d.m_fnMessage = [&](const std::string& m) { message = m; };
  const std::filesystem::path bad = test::ScratchDir("mask_editor") / "bad.jpg";
  {
    std::FILE* f = std::fopen(bad.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("\xFF\xD8\xFF\xE0 truncated", f);
    std::fclose(f);
  }
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CEditorDlg&>(dlg);
    Pump();
    EXPECT_EQ(h.GetWindowText(), "Defocus Mask");
    guitest::ClickControl(h, CEditorDlg::kAllLow);
    const std::vector<uint8_t> before = h.PaintWindow().GetMask();
    h.LoadMaskFile(bad);
    EXPECT_EQ(message, "Error\nCannot read the file...");
    EXPECT_EQ(h.PaintWindow().GetMask(), before);
    // A path into a folder that does not exist: refused, nothing written.
    message.clear();
    EXPECT_FALSE(h.SaveMaskAs(test::ScratchDir("mask_editor") / "no" / "such" / "m.jpg"));
    EXPECT_FALSE(message.empty());
    guitest::ClickControl(h, CEditorDlg::kRemoveMask);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_TRUE(d.m_bRemoveMask);
}

// Through the document: its Defocus Mask command runs the editor, keeps the
// painted mask, and the run's input preparation blurs where it was painted.
TEST_F(EditorFixture, TheDocumentKeepsThePaintedMaskAndTheRunUsesIt) {
  Profile profile("mask-editor-test");
  CWYLDoc doc;
  RecordingHost& host = test::HostOf(doc);
  Photo(doc.InputImage(), 300, 200);
  DocTestAccess::InputFileImage(doc).Copy(doc.InputImage());
  doc.App().m_bIdle = 1;
  doc.PaintRun().SetDefocusAmount(6.0);
  host.maskEditorDialog = [&](MaskEditRequest& r) { return RunMaskEditor(nullptr, r, profile); };
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CEditorDlg&>(dlg);
    Pump();
    EXPECT_EQ(h.GetSliderPos(CEditorDlg::kAmountSlider), 12);  // twice the document's amount
    CPaintWnd& p = h.PaintWindow();
    // "All Focus" then "Paint Blur" over the left half.
    guitest::ClickControl(h, CEditorDlg::kAllLow);
    guitest::ClickControl(h, CEditorDlg::kPaintHigh);
    const int W = p.ImageWidth(), H = p.ImageHeight();
    const Point o = p.Offset();
    for (int y = 0; y < H; y += 20) Drag(p, Point(o.x, o.y + y), Point(o.x + W / 2 - 40, o.y + y), 0, 6);
    guitest::ClickControl(h, IDOK);
  });
  ASSERT_TRUE(doc.OnCommand(32841));
  CPaintingRun& run = doc.PaintRun();
  ASSERT_FALSE(run.DefocusMask().empty());
  const int mw = run.DefocusMaskW(), mh = run.DefocusMaskH();
  ASSERT_EQ(size_t(mw) * mh, run.DefocusMask().size());
  EXPECT_EQ(run.DefocusMask()[size_t(mh / 2) * mw + mw / 8], 255);
  EXPECT_EQ(run.DefocusMask()[size_t(mh / 2) * mw + 7 * mw / 8], 0);
  EXPECT_DOUBLE_EQ(run.DefocusAmount(), 6.0);
  // The run's preparation of its input with the mask and without.
  ASSERT_TRUE(run.PrepareRunInput());
  const std::vector<uint8_t> a = Packed(run.RunInput());
  const std::vector<uint8_t> keep = run.DefocusMask();
  run.DefocusMask().clear();
  ASSERT_TRUE(run.PrepareRunInput());
  const std::vector<uint8_t> b = Packed(run.RunInput());
  ASSERT_EQ(a.size(), b.size());
  const int w = int(run.RunInput().m_nWidth), h = int(run.RunInput().m_nHeight);
  // Left eighth: blurred (the checker's contrast falls); right eighth: as it was.
  auto contrast = [&](const std::vector<uint8_t>& px, int x0, int x1) {
    long sum = 0;
    for (int y = h / 4; y < 3 * h / 4; ++y)
      for (int x = x0; x < x1; ++x) sum += std::abs(px[(size_t(y) * w + x) * 3] - px[(size_t(y) * w + x + 1) * 3]);
    return sum;
  };
  EXPECT_LT(contrast(a, w / 16, w / 8), contrast(b, w / 16, w / 8) / 2);
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 7 * w / 8; x < w; ++x)
      worst = std::max(worst, std::abs(a[(size_t(y) * w + x) * 3] - b[(size_t(y) * w + x) * 3]));
  EXPECT_LE(worst, 1);
  (void)keep;
}

TEST_F(EditorFixture, RemovalModeRepairsTheMarkedPartsAndOkHandsBackThePicture) {
  Profile profile("mask-editor-test");
  CISImageEx picture;
  picture.Create(160, 120, 24);
  for (uint32_t y = 0; y < 120; ++y)
    for (uint32_t x = 0; x < 160; ++x) {
      uint8_t* p = picture.GetPixels() + size_t(y) * picture.GetRowBytes() + 3 * x;
      const bool blot = x >= 70 && x < 90 && y >= 50 && y < 70;
      p[0] = blot ? 0 : 200, p[1] = blot ? 0 : uint8_t(60 + y), p[2] = blot ? 0 : 90;
    }
  MaskEditRequest r;
  r.mode = kMaskModeRemove;
  r.picture = &picture;
  CISImageEx result;
  r.result = &result;
  std::string message;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CEditorDlg&>(dlg);
    h.m_fnMessage = [&](const std::string& m) { message = m; };
    Pump();
    EXPECT_EQ(h.GetWindowText(), "Remove Unwanted Parts");
    EXPECT_TRUE(h.GetControl(CEditorDlg::kRemoveParts)->IsWindowVisible());
    EXPECT_FALSE(h.GetControl(CEditorDlg::kAllLow)->IsWindowVisible());
    CPaintWnd& p = h.PaintWindow();
    EXPECT_EQ(p.ImageWidth(), 160);  // kept at its size
    // OK before the removal is refused with its message.
    guitest::ClickControl(h, IDOK);
    Pump();
    EXPECT_EQ(message.substr(0, 13), "Nothing Done.");
    const Point o = p.Offset();
    for (int y = 46; y <= 74; y += 4) Drag(p, Point(o.x + 66, o.y + y), Point(o.x + 94, o.y + y), 0, 4);
    guitest::ClickControl(h, CEditorDlg::kRemoveParts);
    Pump();
    EXPECT_TRUE(h.RemovalDone());
    EXPECT_EQ(p.GetMask()[size_t(60) * 160 + 80], 255);  // nothing marked any more
    guitest::ClickControl(h, IDOK);
  });
  ASSERT_TRUE(RunMaskEditor(nullptr, r, profile));
  ASSERT_TRUE(result.HasImage());
  ASSERT_EQ(result.m_nWidth, 160u);
  // The black blot is gone: its centre now looks like its surroundings.
  const uint8_t* c = result.GetPixels() + size_t(60) * result.GetRowBytes() + 3 * 80;
  EXPECT_GT(c[0], 150);
  EXPECT_GT(c[1], 80);
}

TEST_F(EditorFixture, TheDefocusAmountReblursTheLayerWhenADragEndsAndKeepsTheMask) {
  Profile profile("mask-editor-test");
  CEditorDlg d(nullptr, profile);
  d.m_nMode = kMaskModeDefocus;
  d.m_nAmount = 4;
  Photo(d.m_Image, 120, 90);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CEditorDlg&>(dlg);
    Pump();
    EXPECT_EQ(h.GetControlText(CEditorDlg::kHeadVariable), "Defocus Amount");
    EXPECT_FALSE(h.GetControl(CEditorDlg::kOption)->IsWindowVisible());
    CPaintWnd& p = h.PaintWindow();
    guitest::ClickControl(h, CEditorDlg::kAllHigh);  // "All Blur": the blurred layer everywhere
    guitest::ClickControl(h, CEditorDlg::kPaintHigh);
    const Point o = p.Offset();
    guitest::MouseClick(p, Point(o.x + 30, o.y + 30), MouseButton::Left, MK_CONTROL);  // a focus dot
    Pump();
    const std::vector<uint8_t> mask = p.GetMask();
    auto composite = [&] {
      const CDIBSection2& c = p.Composite();
      return std::vector<uint8_t>(c.GetBits(), c.GetBits() + size_t(c.GetWidth()) * c.GetHeight() * 4);
    };
    const std::vector<uint8_t> before = composite();
    Window* slider = h.GetControl(CEditorDlg::kAmountSlider);
    h.SetSliderPos(CEditorDlg::kAmountSlider, 200);
    h.SendScroll(Orientation::Horizontal, 5, 200, slider);  // dragging: nothing yet
    EXPECT_EQ(composite(), before);
    h.SendScroll(Orientation::Horizontal, 8, 200, slider);  // released: blurred anew
    EXPECT_NE(composite(), before);
    EXPECT_EQ(p.GetMask(), mask);
    guitest::KeyClick(h, vk::kEscape);  // Escape cancels
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_FALSE(d.m_bRemoveMask);
}

TEST(PaintWindow, SampledTipsStampTheirShapeAndLargePicturesScroll) {
  class Host : public Window {};
  Host host;
  ASSERT_TRUE(host.Create(nullptr, Rect(40, 40, 240, 190), 0, "host", ws::kPopup));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  CPaintWnd p;
  ASSERT_TRUE(p.CreateInPlace(Rect(0, 0, 200, 150), &host));
  const int W = 400, H = 300;
  std::vector<uint8_t> back(size_t(W) * H * 3, 40), colours(size_t(W) * H * 3, 220), mask(size_t(W) * H, 255);
  p.SetImages(back.data(), W, H, colours.data(), mask.data());
  Pump();
  // Larger than the window: both bars, up to 13 pixels beyond the edge.
  EXPECT_TRUE(p.HorizontalBar().IsWindowVisible());
  EXPECT_TRUE(p.VerticalBar().IsWindowVisible());
  EXPECT_EQ(p.HorizontalBar().GetScrollMax(), W - 200 + 13);
  EXPECT_EQ(p.Offset(), Point(-100, -75));  // centred at first
  // Arrows scroll by 5 pixels.
  p.SetFocus();
  guitest::KeyClick(p, vk::kRight);
  guitest::KeyClick(p, vk::kDown);
  Pump();
  EXPECT_EQ(p.Offset(), Point(-105, -80));
  // A sampled tip: a 9 x 3 bar of full coverage stamps a wide, flat mark.
  std::vector<uint8_t> bar(27, 255);
  p.Brush().AddTip("bar", 9, 3, bar.data());
  p.Brush().m_nSize = 50;  // sampled tips scale by size / 50: 9 x 3
  p.Brush().SelectTip(0);
  ASSERT_EQ(p.Brush().GetTipWidth(), 9);
  ASSERT_EQ(p.Brush().GetTipHeight(), 3);
  p.SetTool(1);
  guitest::MouseClick(p, Point(95, 95));
  Pump();
  auto m = [&](int x, int y) { return p.GetMask()[size_t(y) * W + x]; };
  const int cx = 200, cy = 175;  // the press point in the picture
  EXPECT_EQ(m(cx, cy), 0);
  EXPECT_EQ(m(cx - 4, cy), 0);
  EXPECT_EQ(m(cx + 4, cy), 0);
  EXPECT_EQ(m(cx - 6, cy), 255);
  EXPECT_EQ(m(cx, cy - 3), 255);
  EXPECT_EQ(m(cx, cy + 3), 255);
  // Back to the round tip: a round mark, as wide as high.
  p.Brush().SelectTip(-1);
  p.Brush().m_nSize = 20;
  p.Brush().m_dSoftness = 0.5;
  p.Brush().PrepareTip(0);
  guitest::MouseClick(p, Point(45, 45));
  Pump();
  const int r = p.Brush().GetTipWidth() / 2;
  ASSERT_GT(r, 5);
  EXPECT_EQ(m(150, 125), 0);
  EXPECT_EQ(m(150 + r * 6 / 10, 125), 0);
  EXPECT_EQ(m(150, 125 + r * 6 / 10), 0);
  EXPECT_EQ(m(150 + r * 8 / 10, 125 + r * 8 / 10), 255);  // the corner of the box stays: round, not square  // the corner of the box stays: round, not square
  EXPECT_TRUE(test::WindowMatchesGolden(p, "paint_wnd"));
}

}  // namespace
