// The caricature canvas and dialog: strokes with the mouse, the zoom tools
// and scroll bars, the tool strip, the rollers, the swallowed Enter and
// Escape, OK and Cancel, the warp carried over to the full-size picture,
// and the renderings.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tools/windows/liquify_dlg.h"
#include "tools/windows/liquify_wnd.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

// A picture with a grid of dark lines every 10 pixels on a warm gradient.
std::vector<uint8_t> GridPicture(int w, int h) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      const bool line = x % 10 == 0 || y % 10 == 0;
      p[0] = line ? 30 : uint8_t(150 + x * 100 / w);
      p[1] = line ? 30 : uint8_t(90 + y * 120 / h);
      p[2] = line ? 60 : 70;
    }
  return rgb;
}

class Host : public Window {
 public:
  explicit Host(Size s) {
    Create(nullptr, Rect(40, 40, 40 + s.cx, 40 + s.cy), 0, "host", ws::kPopup);
    SetBackgroundColor(RGB(37, 37, 38));
  }
};

struct CanvasFixture : ::testing::Test {
  Host host{{300, 200}};
  CLiquifyWnd canvas;
  std::vector<uint8_t> picture = GridPicture(200, 120);
  void SetUp() override {
    ASSERT_TRUE(canvas.CreateCanvas(Rect(0, 0, 300, 200), &host));
    ASSERT_TRUE(guitest::ShowAndWait(host));
    canvas.SetImage(picture.data(), 200, 120);
    Pump();
  }
  void Drag(Point from, Point to, int steps = 4) {
    guitest::MousePress(canvas, from);
    for (int i = 1; i <= steps; ++i)
      guitest::MouseMove(canvas, Point(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps),
                         MK_LBUTTON);
    guitest::MouseRelease(canvas, to);
    Pump();
  }
};

TEST_F(CanvasFixture, StrokesFollowTheMouseAndAClickLeavesTheField) {
  EXPECT_EQ(canvas.GetDlgCtrlID(), CLiquifyWnd::kWindowId);
  EXPECT_EQ(canvas.GetOffset(), Point(50, 40));  // smaller than the client: centred
  EXPECT_FALSE(canvas.HorizontalBar().IsWindowVisible());
  EXPECT_EQ(canvas.GetToolCheck(), CLiquifyField::kPush);
  // Window to field: y counts from the bottom row.
  EXPECT_EQ(canvas.WindowToField(Point(50, 40)), Point(0, 119));
  EXPECT_EQ(canvas.WindowToField(Point(249, 159)), Point(199, 0));
  // A click without movement: one dab with a zero vector, no displacement.
  guitest::MouseClick(canvas, Point(150, 100));
  Pump();
  for (const CLiquifyField::Vec& d : canvas.Field().Field()) ASSERT_EQ(d, (CLiquifyField::Vec{}));
  // A drag to the right drags the content along.
  Drag(Point(120, 100), Point(160, 100));
  const CLiquifyField::Vec d = canvas.Field().FieldAt(105, 59);
  EXPECT_LT(d.x, -3.0);
  EXPECT_NEAR(d.y, 0, 0.5);
  EXPECT_TRUE(test::WindowMatchesGolden(host, "liquify_canvas"));
  // Restore strokes over the same place bring the source back.
  canvas.SetBrushMode(CLiquifyField::kRestore);
  canvas.SetBrushRadius(60);
  EXPECT_EQ(canvas.GetToolCheck(), CLiquifyField::kRestore);
  canvas.SetBrushStrength(1.0);
  auto zero = [&] {
    for (const CLiquifyField::Vec& v : canvas.Field().Field())
      if (v.x != 0 || v.y != 0) return false;
    return true;
  };
  for (int i = 0; i < 80 && !zero(); ++i) Drag(Point(130, 100), Point(150, 100), 10);
  EXPECT_TRUE(zero());
  EXPECT_EQ(canvas.Field().Output(), canvas.Field().Source());
}

TEST_F(CanvasFixture, ZoomToolsAndScrollBars) {
  canvas.SetTool(1);
  EXPECT_EQ(canvas.GetToolCheck(), 200);
  const double expected[] = {0.8, 0.6, 0.5, 0.4, 0.3, 0.2, 0.2};
  for (double z : expected) {
    guitest::MouseClick(canvas, Point(150, 100));
    Pump();
    EXPECT_DOUBLE_EQ(canvas.GetZoom(), z);
  }
  canvas.SetTool(2);  // 100%
  EXPECT_DOUBLE_EQ(canvas.GetZoom(), 1.0);
  canvas.SetTool(0);
  EXPECT_EQ(canvas.GetToolCheck(), 100);
  guitest::MouseClick(canvas, Point(150, 100));  // a click: times 1.4
  Pump();
  EXPECT_DOUBLE_EQ(canvas.GetZoom(), 1.4);
  // The image (280 x 168) still fits the client less a bar: no bars, centred.
  EXPECT_FALSE(canvas.HorizontalBar().IsWindowVisible());
  EXPECT_FALSE(canvas.VerticalBar().IsWindowVisible());
  EXPECT_EQ(canvas.GetOffset(), Point(10, 16));
  // A rubber band of 60 x 40 pixels: round(min(301 / 60, 201 / 40) x 1.4 x 10) / 10 = 7.
  guitest::MousePress(canvas, Point(100, 80));
  guitest::MouseMove(canvas, Point(130, 100), MK_LBUTTON);
  guitest::MouseMove(canvas, Point(160, 120), MK_LBUTTON);
  guitest::MouseRelease(canvas, Point(160, 120));
  Pump();
  EXPECT_DOUBLE_EQ(canvas.GetZoom(), 7.0);
  ASSERT_TRUE(canvas.HorizontalBar().IsWindowVisible());
  ASSERT_TRUE(canvas.VerticalBar().IsWindowVisible());
  // The bar's arrow scrolls 5 pixels.
  const int before = canvas.GetOffset().x;
  ui::CBlackScrollBar& bar = canvas.HorizontalBar();
  guitest::MouseClick(bar, Point(bar.GetClientRect().right - 3, bar.GetClientRect().Height() / 2));
  Pump();
  EXPECT_EQ(canvas.GetOffset().x, before - 5);
  EXPECT_EQ(bar.GetScrollPos(), -canvas.GetOffset().x);
  // Strokes at this zoom still land on the field point under the mouse.
  canvas.SetBrushMode(CLiquifyField::kExpand);
  EXPECT_EQ(canvas.GetTool(), CLiquifyWnd::kBrushTool);
  const Point f = canvas.WindowToField(Point(150, 100));
  guitest::MouseClick(canvas, Point(150, 100));
  Pump();
  EXPECT_NE(canvas.Field().FieldAt(f.x + 5, f.y), (CLiquifyField::Vec{}));
}

struct DialogFixture : ::testing::Test {
  std::vector<uint8_t> picture = GridPicture(600, 300);
  void Fill(CISImageEx& image, const std::vector<uint8_t>& rgb, int w, int h) {
    ASSERT_EQ(image.Create(uint32_t(w), uint32_t(h), 24), uint32_t(kISOk));
    std::copy(rgb.begin(), rgb.end(), image.GetPixels());
  }
};

TEST_F(DialogFixture, ToolStripRollersKeysOkAndTheFullSizePicture) {
  CLiquifyDlg d(nullptr);
  Fill(d.m_Source, picture, 600, 300);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& l = static_cast<CLiquifyDlg&>(dlg);
    Pump();
    // A wide picture fills the canvas width, its proportions kept.
    const Rect c = l.m_Canvas.GetClientRect();
    EXPECT_EQ(l.m_Canvas.Field().Width(), c.Width());
    EXPECT_EQ(l.m_Canvas.Field().Height(), int(c.Width() * 0.5));
    EXPECT_EQ(l.m_Canvas.GetBrushRadius(), 25);
    EXPECT_TRUE(l.IsToolChecked(CLiquifyDlg::kPush));
    // The strip: expand, then the zoom-in tool, then back to push.
    const Rect expand = l.m_Tools.GetItemRect(1);
    guitest::MouseClick(l.m_Tools, Point(expand.left + 5, expand.top + 5));
    Pump();
    EXPECT_EQ(l.m_Canvas.GetBrushMode(), CLiquifyField::kExpand);
    EXPECT_TRUE(l.IsToolChecked(CLiquifyDlg::kExpand));
    EXPECT_FALSE(l.IsToolChecked(CLiquifyDlg::kPush));
    const Rect zoom = l.m_Tools.GetItemRect(9);
    guitest::MouseClick(l.m_Tools, Point(zoom.left + 5, zoom.top + 5));
    Pump();
    EXPECT_TRUE(l.IsToolChecked(CLiquifyDlg::kZoomIn));
    EXPECT_FALSE(l.IsToolChecked(CLiquifyDlg::kExpand));
    guitest::MouseClick(l.m_Tools, Point(l.m_Tools.GetItemRect(0).left + 5, 10));
    Pump();
    EXPECT_TRUE(l.IsToolChecked(CLiquifyDlg::kPush));
    // The size roller dragged to the right enlarges the brush.
    const Rect row = l.m_SizeRoller.GetRowRect(0);
    const Point mid((row.left + row.right) / 2, (row.top + row.bottom) / 2);
    guitest::MousePress(l.m_SizeRoller, mid);
    guitest::MouseMove(l.m_SizeRoller, Point(mid.x + 30, mid.y), MK_LBUTTON);
    guitest::MouseRelease(l.m_SizeRoller, Point(mid.x + 30, mid.y));
    Pump();
    EXPECT_GT(l.m_Canvas.GetBrushRadius(), 25);
    EXPECT_EQ(l.m_Canvas.GetBrushRadius(), l.m_SizeRoller.GetValue(0));
    // A stroke on the canvas; Enter and Escape do not close the dialog.
    guitest::MousePress(l.m_Canvas, Point(300, 200));
    guitest::MouseMove(l.m_Canvas, Point(330, 200), MK_LBUTTON);
    guitest::MouseMove(l.m_Canvas, Point(360, 210), MK_LBUTTON);
    guitest::MouseRelease(l.m_Canvas, Point(360, 210));
    Pump();
    guitest::KeyClick(l.m_Canvas, vk::kReturn);
    guitest::KeyClick(l.m_Canvas, vk::kEscape);
    Pump();
    EXPECT_TRUE(l.IsWindowVisible());
    EXPECT_NE(l.m_Canvas.Field().Output(), l.m_Canvas.Field().Source());
    EXPECT_TRUE(test::WindowMatchesGolden(l, "liquify_dlg"));
    guitest::ClickControl(l, IDOK);
  });
  EXPECT_EQ(d.DoModal(), IDOK);
  // The result is the canvas output as shown.
  ASSERT_TRUE(d.m_Result.HasImage());
  std::vector<uint8_t> shown(size_t(d.m_Canvas.Field().Width()) * d.m_Canvas.Field().Height() * 3);
  d.m_Canvas.Field().WriteOutputRGB(shown.data());
  EXPECT_TRUE(std::equal(shown.begin(), shown.end(), d.m_Result.GetPixels()));
  // The canvas outlives its window and warps the full-size picture.
  CISImageEx full;
  Fill(full, picture, 600, 300);
  ASSERT_TRUE(d.m_Canvas.ApplyToImage(full));
  EXPECT_EQ(d.m_Canvas.Field().Width(), 600);
  EXPECT_FALSE(std::equal(picture.begin(), picture.end(), full.GetPixels()));
}

TEST_F(DialogFixture, CancelLeavesTheCallersPictureAndATallPictureFillsTheHeight) {
  CLiquifyDlg d(nullptr);
  const std::vector<uint8_t> tall = GridPicture(100, 400);
  Fill(d.m_Source, tall, 100, 400);
  CISImageEx callers;
  Fill(callers, tall, 100, 400);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& l = static_cast<CLiquifyDlg&>(dlg);
    Pump();
    const Rect c = l.m_Canvas.GetClientRect();
    EXPECT_EQ(l.m_Canvas.Field().Height(), c.Height());
    EXPECT_EQ(l.m_Canvas.Field().Width(), int(c.Height() / 4.0));
    guitest::MousePress(l.m_Canvas, Point(c.Width() / 2, 100));
    guitest::MouseMove(l.m_Canvas, Point(c.Width() / 2, 160), MK_LBUTTON);
    guitest::MouseRelease(l.m_Canvas, Point(c.Width() / 2, 160));
    Pump();
    guitest::ClickControl(l, IDCANCEL);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_FALSE(d.m_Result.HasImage());
  EXPECT_TRUE(std::equal(tall.begin(), tall.end(), callers.GetPixels()));  // the caller applies nothing
}

}  // namespace
