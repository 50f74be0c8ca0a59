// Windows: painting into an off-screen image, mouse routing with keys and
// capture, timers by id, and messages across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/testing/gui_test.h"
#include "platform/gui/window.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

uint32_t Opaque(Colorref c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

class PaintedWindow : public Window {
 protected:
  void OnPaint(Dc& dc) override {
    dc.FillSolidRect(GetClientRect(), RGB(10, 20, 30));
    dc.FillSolidRect(Rect(5, 5, 15, 10), RGB(255, 0, 0));
    dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(0, 255, 0)));
    dc.Line(Point(0, 20), Point(10, 20));  // the end point stays unpainted
    dc.FrameRect(Rect(30, 30, 40, 40), RGB(255, 255, 0));
    // The program's rows are bottom-up: row 0 is the bottom of the picture.
    const uint32_t rows[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u};
    dc.DrawBottomUpRows(reinterpret_cast<const uint8_t*>(rows), 2, 2, 8, Rect(50, 0, 52, 2),
                        Rect(0, 0, 2, 2));
  }
};

TEST(Window, PaintDrawsExpectedPixelsIntoImage) {
  PaintedWindow w;
  ASSERT_TRUE(w.Create(nullptr, Rect(0, 0, 64, 48), 0, "paint", ws::kPopup));
  Bitmap img = w.Render();
  ASSERT_EQ(img.GetSize(), Size(64, 48));
  img.SavePng(test::ArtefactDir() / "window_paint.png");
  EXPECT_EQ(img.GetPixel(0, 0), Opaque(RGB(10, 20, 30)));
  EXPECT_EQ(img.GetPixel(5, 5), Opaque(RGB(255, 0, 0)));
  EXPECT_EQ(img.GetPixel(14, 9), Opaque(RGB(255, 0, 0)));
  EXPECT_EQ(img.GetPixel(15, 9), Opaque(RGB(10, 20, 30)));
  EXPECT_EQ(img.GetPixel(0, 20), Opaque(RGB(0, 255, 0)));
  EXPECT_EQ(img.GetPixel(9, 20), Opaque(RGB(0, 255, 0)));
  EXPECT_EQ(img.GetPixel(10, 20), Opaque(RGB(10, 20, 30)));
  EXPECT_EQ(img.GetPixel(30, 30), Opaque(RGB(255, 255, 0)));
  EXPECT_EQ(img.GetPixel(39, 39), Opaque(RGB(255, 255, 0)));
  EXPECT_EQ(img.GetPixel(35, 35), Opaque(RGB(10, 20, 30)));
  EXPECT_EQ(img.GetPixel(50, 0), 0xFFFF0000u);  // top row of the picture: red
  EXPECT_EQ(img.GetPixel(50, 1), 0xFF0000FFu);  // bottom row: blue
}

TEST(Window, ChildrenPaintIntoTheParentsImage) {
  Window top;
  ASSERT_TRUE(top.Create(nullptr, Rect(0, 0, 40, 40), 0, {}, ws::kPopup));
  top.SetBackgroundColor(RGB(0, 0, 0));
  Window child;
  ASSERT_TRUE(child.Create(&top, Rect(10, 10, 20, 20), 5));
  child.SetBackgroundColor(RGB(200, 100, 50));
  Bitmap img = top.Render();
  EXPECT_EQ(img.GetPixel(9, 9), Opaque(RGB(0, 0, 0)));
  EXPECT_EQ(img.GetPixel(10, 10), Opaque(RGB(200, 100, 50)));
  EXPECT_EQ(img.GetPixel(19, 19), Opaque(RGB(200, 100, 50)));
  EXPECT_EQ(img.GetPixel(20, 20), Opaque(RGB(0, 0, 0)));
  EXPECT_EQ(top.GetDlgItem(5), &child);
  EXPECT_EQ(child.GetParent(), &top);
}

// A window that asks its sibling to redraw at once while it paints itself
// (as the canvas view does when a new picture changes its scroll bars): the
// sibling is painted afterwards, and Qt reports no paint inside a paint.
class Sibling : public Window {
 public:
  Window* other = nullptr;
  int paints = 0;

 protected:
  void OnPaint(Dc& dc) override {
    ++paints;
    dc.FillSolidRect(GetClientRect(), RGB(90, 90, 90));
    if (other) {
      other->UpdateWindow();
      other->RedrawWindow();
    }
  }
};

TEST(Window, ARedrawAskedWhilePaintingComesAfterThePaint) {
  const guitest::ToolkitWarnings warnings;
  Window top;
  ASSERT_TRUE(top.Create(nullptr, Rect(0, 0, 120, 80), 0, "siblings", ws::kOverlapped));
  Sibling asking, asked;
  ASSERT_TRUE(asking.Create(&top, Rect(0, 0, 60, 80), 1));
  ASSERT_TRUE(asked.Create(&top, Rect(60, 0, 120, 80), 2));
  asking.other = &asked;
  top.ShowWindow(true);
  EXPECT_TRUE(Application::PumpingWait([&] { return asking.paints > 0 && asked.paints > 0; }, 3000));
  const int before = asked.paints;
  asking.Invalidate(false);
  EXPECT_TRUE(Application::PumpingWait([&] { return asked.paints > before; }, 3000));
  // Outside a paint a redraw still paints at once.
  const int now = asked.paints;
  asked.UpdateWindow();
  EXPECT_GT(asked.paints, now);
  for (const std::string& w : warnings.Messages()) ADD_FAILURE() << "toolkit: " << w;
}

struct MouseEvent {
  std::string what;
  Point pt;
  unsigned keys;
  bool operator==(const MouseEvent&) const = default;
};
std::ostream& operator<<(std::ostream& o, const MouseEvent& e) {
  return o << e.what << "(" << e.pt.x << "," << e.pt.y << " keys " << e.keys << ")";
}

class MouseLog : public Window {
 public:
  std::vector<MouseEvent> log;

 protected:
  void OnLButtonDown(unsigned k, Point p) override { log.push_back({"ldown", p, k}); }
  void OnLButtonUp(unsigned k, Point p) override { log.push_back({"lup", p, k}); }
  void OnRButtonDown(unsigned k, Point p) override { log.push_back({"rdown", p, k}); }
  void OnRButtonUp(unsigned k, Point p) override { log.push_back({"rup", p, k}); }
  void OnLButtonDblClk(unsigned k, Point p) override { log.push_back({"ldbl", p, k}); }
  void OnMouseMove(unsigned k, Point p) override {
    if (k & (MK_LBUTTON | MK_RBUTTON)) log.push_back({"move", p, k});
  }
};

TEST(Window, MouseReachesTheChildUnderThePointWithItsCoordinatesAndKeys) {
  MouseLog top, a, b;
  ASSERT_TRUE(top.Create(nullptr, Rect(100, 100, 300, 300), 0, "mouse", ws::kPopup | ws::kVisible));
  ASSERT_TRUE(a.Create(&top, Rect(0, 0, 100, 100), 1));
  ASSERT_TRUE(b.Create(&top, Rect(100, 0, 200, 100), 2));
  ASSERT_TRUE(guitest::ShowAndWait(top));

  guitest::MousePress(top, Point(150, 50), MouseButton::Left, MK_SHIFT);
  guitest::MouseMove(top, Point(160, 60));
  // Outside b while the button is held: b keeps the mouse.
  guitest::MouseMove(top, Point(50, 150));
  guitest::MouseRelease(top, Point(50, 150), MouseButton::Left, MK_SHIFT);
  std::vector<MouseEvent> expected_b = {
      {"ldown", Point(50, 50), MK_LBUTTON | MK_SHIFT},
      {"move", Point(60, 60), MK_LBUTTON},
      {"move", Point(-50, 150), MK_LBUTTON},
      {"lup", Point(-50, 150), MK_SHIFT},
  };
  EXPECT_EQ(b.log, expected_b);
  EXPECT_TRUE(a.log.empty());
  EXPECT_TRUE(top.log.empty());

  b.log.clear();
  guitest::MouseClick(top, Point(20, 30), MouseButton::Right, MK_CONTROL);
  std::vector<MouseEvent> expected_a = {
      {"rdown", Point(20, 30), MK_RBUTTON | MK_CONTROL},
      {"rup", Point(20, 30), MK_CONTROL},
  };
  EXPECT_EQ(a.log, expected_a);
  // Below both children the top window itself gets the click.
  guitest::MouseClick(top, Point(20, 150));
  ASSERT_EQ(top.log.size(), 2u);
  EXPECT_EQ(top.log[0], (MouseEvent{"ldown", Point(20, 150), MK_LBUTTON}));
  EXPECT_TRUE(b.log.empty());
}

TEST(Window, CaptureSendsMovesOutsideToTheCapturingWindow) {
  MouseLog top, a, b;
  ASSERT_TRUE(top.Create(nullptr, Rect(100, 100, 300, 300), 0, "capture", ws::kPopup | ws::kVisible));
  ASSERT_TRUE(a.Create(&top, Rect(0, 0, 100, 100), 1));
  ASSERT_TRUE(b.Create(&top, Rect(100, 0, 200, 100), 2));
  ASSERT_TRUE(guitest::ShowAndWait(top));
  a.SetCapture();
  EXPECT_EQ(Window::GetCapture(), &a);
  guitest::MousePress(top, Point(150, 50));
  guitest::MouseRelease(top, Point(150, 50));
  ASSERT_EQ(a.log.size(), 2u);
  EXPECT_EQ(a.log[0], (MouseEvent{"ldown", Point(150, 50), MK_LBUTTON}));
  EXPECT_TRUE(b.log.empty());
  Window::ReleaseCapture();
  EXPECT_EQ(Window::GetCapture(), nullptr);
  guitest::MouseClick(top, Point(150, 50));
  EXPECT_EQ(b.log.size(), 2u);
}

class TimerWindow : public Window {
 public:
  std::map<int, int> ticks;

 protected:
  void OnTimer(int id) override { ticks[id]++; }
};

TEST(Window, TimersFireWithTheirIdsAndStopWhenKilled) {
  TimerWindow w;
  ASSERT_TRUE(w.Create(nullptr, Rect(0, 0, 10, 10), 0, {}, ws::kPopup));
  w.SetTimer(7, 5);
  w.SetTimer(23345, 8);
  ASSERT_TRUE(Application::PumpingWait([&] { return w.ticks[7] >= 3 && w.ticks[23345] >= 2; }, 5000));
  EXPECT_TRUE(w.KillTimer(7));
  EXPECT_FALSE(w.KillTimer(7));
  EXPECT_FALSE(w.HasTimer(7));
  int seven = w.ticks[7];
  int other = w.ticks[23345];
  ASSERT_TRUE(Application::PumpingWait([&] { return w.ticks[23345] >= other + 3; }, 5000));
  EXPECT_EQ(w.ticks[7], seven);
  EXPECT_EQ(w.ticks.count(0), 0u);
}

// The worker's report message and the frame that answers it.
constexpr int kWorkerMessage = 2049;

class Receiver : public Window {
 public:
  std::atomic<int> served{0};
  std::vector<std::string> order;
  bool on_ui_thread = true;

 protected:
  intptr_t OnMessage(int m, intptr_t w, intptr_t l) override {
    if (m == kWorkerMessage) {
      on_ui_thread = on_ui_thread && Application::IsUiThread();
      served++;
      return w * 2;
    }
    if (m == 2050) {
      order.push_back("2050 begins");
      Post(2051);
      Application::ProcessEvents();  // a plain pump inside the handler
      order.push_back("2050 ends");
      return 0;
    }
    if (m == 2051) order.push_back("2051");
    return 0;
  }
};

TEST(Window, SendFromWorkerReturnsTheHandlersResultWhileUiPumps) {
  Receiver r;
  ASSERT_TRUE(r.Create(nullptr, Rect(0, 0, 10, 10), 0, {}, ws::kPopup));
  std::atomic<bool> done{false};
  intptr_t result = 0;
  std::thread worker([&] {
    result = r.Send(kWorkerMessage, 21, 0);
    done = true;
  });
  EXPECT_TRUE(Application::PumpingWait([&] { return done.load(); }, 10000));
  worker.join();
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(r.on_ui_thread);
  // On the UI thread Send calls the handler directly.
  EXPECT_EQ(r.Send(kWorkerMessage, 5, 0), 10);
}

TEST(Window, WorkerSendingWhileUiStopsItDoesNotDeadlock) {
  Receiver r;
  ASSERT_TRUE(r.Create(nullptr, Rect(0, 0, 10, 10), 0, {}, ws::kPopup));
  std::atomic<bool> stop{false}, ended{false};
  std::thread worker([&] {
    for (int i = 0; !stop; ++i) r.Send(kWorkerMessage, i, 0);
    r.Send(kWorkerMessage, -1, 0);  // the last report after the stop request
    ended = true;
  });
  ASSERT_TRUE(Application::PumpingWait([&] { return r.served >= 5; }, 10000));
  stop = true;  // the stop request; the UI now waits for the worker's end
  EXPECT_TRUE(Application::PumpingWait([&] { return ended.load(); }, 10000));
  worker.join();
}

TEST(Window, SendToAWindowDestroyedBeforeServingReturnsZero) {
  auto r = std::make_unique<Receiver>();
  ASSERT_TRUE(r->Create(nullptr, Rect(0, 0, 10, 10), 0, {}, ws::kPopup));
  std::atomic<bool> sent{false}, done{false};
  intptr_t result = -1;
  std::thread worker([&] {
    sent = true;
    result = r->Send(kWorkerMessage, 21, 0);
    done = true;
  });
  while (!sent) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the worker block
  r->DestroyWindow();
  EXPECT_TRUE(Application::PumpingWait([&] { return done.load(); }, 10000));
  worker.join();
  EXPECT_EQ(result, 0);
}

TEST(Window, PostArrivesAfterTheCurrentHandlerReturns) {
  Receiver r;
  ASSERT_TRUE(r.Create(nullptr, Rect(0, 0, 10, 10), 0, {}, ws::kPopup));
  r.Send(2050);
  Application::ProcessEvents();
  std::vector<std::string> expected = {"2050 begins", "2050 ends", "2051"};
  EXPECT_EQ(r.order, expected);
  // A post from another thread arrives on the UI thread too.
  std::thread([&] { r.Post(kWorkerMessage, 1, 0); }).join();
  int before = r.served;
  ASSERT_TRUE(Application::PumpingWait([&] { return r.served == before + 1; }, 5000));
}

}  // namespace
}  // namespace wyl
