// The Curves node's curve: the spline table its editor computes, and the
// editor opened in place over a canvas window by a double-click, edited with
// the mouse, its result reaching the node through message 2038.
#include "engine/windows/inplace_wnd.h"

#include <gtest/gtest.h>

#include "engine/core/curve_editor.h"
#include "engine/windows/dc_graph_painter.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/engine/nodes20_test_util.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

TEST(CurveTable, SplineThroughThePointsKeepsItsEnds) {
  uint8_t t[256];
  CurveTableFromPoints({{0, 0}, {1, 1}}, 0.3, t);
  for (int x : {0, 64, 128, 200, 255}) EXPECT_NEAR(t[x], x, 1) << x;
  CurveTableFromPoints({{0.25, 0.5}, {0.75, 0.5}}, 0.3, t);  // flat: straight, ends held
  EXPECT_EQ(t[0], 128);
  EXPECT_EQ(t[128], 128);
  EXPECT_EQ(t[255], 128);
  CurveTableFromPoints({{0, 0}, {0.5, 0.8}, {1, 1}}, 0.1, t);
  EXPECT_NEAR(t[128], 205, 1);  // passes through the middle point
  for (int x = 1; x < 256; ++x) EXPECT_GE(t[x], t[x - 1]) << x;  // a rising curve stays rising here
  CurveTableFromPoints({{0, 1}, {1, 0}}, 0.3, t);
  EXPECT_EQ(t[0], 255);
  EXPECT_LE(t[255], 1);  // the curve reaches 0 at 256
}

class Canvas : public Window {
 public:
  CGraphNode* node = nullptr;
  int results = 0;

 protected:
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override {
    if (message == CInplaceWnd::kEditResultMessage && node && w == node->GetId()) {
      ++results;
      return node->ApplyEditorResult(reinterpret_cast<void*>(l));
    }
    return Window::OnMessage(message, w, l);
  }
};

TEST(CurveEditor, DoubleClickOpensItInPlaceAndADragReachesTheNode) {
  InstallCurveEditorOpener();
  Canvas canvas;
  ASSERT_TRUE(canvas.Create(nullptr, Rect(0, 0, 400, 300), 0, "canvas", ws::kOverlapped));
  ASSERT_TRUE(guitest::ShowAndWait(canvas));
  auto node = nodes20::MakeNode(16);  // Curves
  canvas.node = node.get();
  node->m_nX = 300;  // near the right edge: the editor moves inside
  node->m_nY = 40;
  DcGraphPainter p(400, 300);
  node->Draw(p, 0, 0, 0, 1.0f);

  EXPECT_EQ(node->OnLButtonDblClk(), 0);  // no canvas window yet
  node->SetEditorWnd(canvas.GetHandle());
  node->SetParam(3, 0);
  EXPECT_EQ(node->OnLButtonDblClk(), 0);  // editing in place is off
  node->SetParam(3, 1);
  ASSERT_EQ(node->OnLButtonDblClk(), 1);
  CInplaceWnd* w = GetOpenInplaceWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetDlgCtrlID(), CInplaceWnd::kControlId);
  const Rect at = w->GetRectInParent();
  EXPECT_EQ(at.right, 400);
  EXPECT_EQ(at.Width(), 100 + 160);
  CBlackProfile* e = w->GetEditor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetPointCount(), 2);

  // Drag the top-right point down to half height: the node's curve follows.
  const Point from = e->ToClient(1, 1), to = e->ToClient(1, 0.5);
  const Point base = at.TopLeft() + e->GetRectInParent().TopLeft();
  guitest::MousePress(canvas, base + from);
  guitest::MouseMove(canvas, base + to, MK_LBUTTON);
  guitest::MouseRelease(canvas, base + to);
  ASSERT_TRUE(Application::PumpingWait([&] { return canvas.results > 0; }, 2000));
  EXPECT_NEAR(node->GetLookupTable()[255], 128, 2);
  EXPECT_EQ(node->GetCurvePoint(1), Point(100, 50));
  const Bitmap shot = canvas.Render();
  EXPECT_TRUE(wyl::test::MatchesGolden(shot, "engine_curve_editor"));

  // The focus going elsewhere closes it.
  Edit other;
  ASSERT_TRUE(other.Create(&canvas, Rect(0, 250, 100, 270), 77));
  other.SetFocus();
  Application::PumpFor(30);
  EXPECT_EQ(GetOpenInplaceWindow(), nullptr);
  ASSERT_EQ(node->OnLButtonDblClk(), 1);
  w = GetOpenInplaceWindow();
  ASSERT_NE(w, nullptr);
  e = w->GetEditor();
  Application::PumpFor(30);
  ASSERT_NE(GetOpenInplaceWindow(), nullptr);

  // Esc closes it; an editor that is gone changes nothing.
  guitest::KeyClick(*w, vk::kEscape);
  Application::PumpFor(30);
  EXPECT_EQ(GetOpenInplaceWindow(), nullptr);
  EXPECT_FALSE(e->IsAlive());
  // The handle the node gets is the editor's ICurveEditor, as the in-place
  // window sends it (not the window object, which lies elsewhere in it).
  EXPECT_EQ(node->ApplyEditorResult(static_cast<ICurveEditor*>(e)), 1);
  EXPECT_NEAR(node->GetLookupTable()[255], 128, 2);
  SetCurveEditorOpener(nullptr);
}

}  // namespace
}  // namespace wyl::engine
