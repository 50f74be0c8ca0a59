// More input: double clicks, the wheel, keys and characters, windows that let
// clicks through, and messages sent by native handle.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "platform/gui/window.h"

namespace wyl {
namespace {

class InputLog : public Window {
 public:
  std::vector<std::string> log;
  bool take_wheel = true;

 protected:
  void OnLButtonDown(unsigned, Point p) override { log.push_back("down " + Str(p)); }
  void OnLButtonUp(unsigned, Point p) override { log.push_back("up " + Str(p)); }
  void OnLButtonDblClk(unsigned, Point p) override { log.push_back("dbl " + Str(p)); }
  bool OnMouseWheel(unsigned keys, int delta, Point) override {
    if (!take_wheel) return false;
    log.push_back("wheel " + std::to_string(delta) + " keys " + std::to_string(keys));
    return true;
  }
  void OnKeyDown(int vk, bool, unsigned keys) override {
    log.push_back("key " + std::to_string(vk) + " keys " + std::to_string(keys));
  }
  void OnKeyUp(int vk, unsigned) override { log.push_back("keyup " + std::to_string(vk)); }
  void OnChar(const std::string& t) override { log.push_back("char " + t); }
  intptr_t OnMessage(int m, intptr_t w, intptr_t) override { return m == 2052 ? w + 1 : 0; }

 private:
  static std::string Str(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
};

struct Fixture {
  InputLog top, child, overlay;
  Fixture() {
    top.Create(nullptr, Rect(50, 50, 250, 250), 0, "input", ws::kPopup | ws::kVisible);
    child.Create(&top, Rect(20, 20, 120, 120), 3);
    guitest::ShowAndWait(top);
  }
};

TEST(WindowInput, DoubleClickArrivesBetweenTheClicksAsTheClassicOrderHasIt) {
  Fixture f;
  guitest::MouseDoubleClick(f.top, Point(30, 40));
  std::vector<std::string> expected = {"down 10,20", "up 10,20", "dbl 10,20", "up 10,20"};
  EXPECT_EQ(f.child.log, expected);
}

TEST(WindowInput, WheelGoesToTheWindowUnderThePointerOrUpToItsParent) {
  Fixture f;
  guitest::Wheel(f.top, Point(30, 30), 120, MK_CONTROL);
  EXPECT_EQ(f.child.log, std::vector<std::string>{"wheel 120 keys 8"});
  EXPECT_TRUE(f.top.log.empty());
  f.child.take_wheel = false;  // not handled: the parent gets it
  guitest::Wheel(f.top, Point(30, 30), -240);
  EXPECT_EQ(f.top.log, std::vector<std::string>{"wheel -240 keys 0"});
}

TEST(WindowInput, KeysAndCharactersReachTheFocusedWindow) {
  Fixture f;
  f.child.SetFocus();
  guitest::KeyClick(f.child, 'A', MK_SHIFT);
  guitest::KeyClick(f.child, vk::kLeft);
  // Shift itself goes down and up around the letter, as on the classic desktop.
  std::vector<std::string> expected = {"key 16 keys 4", "key 65 keys 4", "char A", "keyup 65",
                                       "keyup 16",      "key 37 keys 0", "keyup 37"};
  EXPECT_EQ(f.child.log, expected);
}

TEST(WindowInput, AWindowTransparentToMouseLetsClicksThrough) {
  Fixture f;
  // An overlay over the child (as a dimming overlay covers a dialog).
  ASSERT_TRUE(f.overlay.Create(&f.top, Rect(0, 0, 200, 200), 9,
                               {}, ws::kChild | ws::kVisible | ws::kTransparentToMouse));
  f.overlay.BringToTop();
  guitest::MouseClick(f.top, Point(30, 30));
  EXPECT_TRUE(f.overlay.log.empty());
  EXPECT_EQ(f.child.log.size(), 2u);
}

TEST(WindowInput, WindowFromPointFindsTheDeepestWindow) {
  Fixture f;
  EXPECT_EQ(Window::WindowFromPoint(f.top.ClientToScreen(Point(30, 30))), &f.child);
  EXPECT_EQ(Window::WindowFromPoint(f.top.ClientToScreen(Point(150, 150))), &f.top);
  EXPECT_EQ(Window::FromHandle(f.child.GetHandle()), &f.child);
  EXPECT_EQ(Window::FromHandle(nullptr), nullptr);
}

TEST(WindowInput, MessagesByNativeHandleReachTheWindowFromAnyThread) {
  Fixture f;
  NativeHandle h = f.child.GetHandle();
  EXPECT_EQ(SendMessageTo(h, 2052, 41, 0), 42);
  std::atomic<bool> done{false};
  intptr_t r = 0;
  std::thread worker([&] {
    r = SendMessageTo(h, 2052, 99, 0);
    done = true;
  });
  EXPECT_TRUE(Application::PumpingWait([&] { return done.load(); }, 10000));
  worker.join();
  EXPECT_EQ(r, 100);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(WindowInput, AWindowCanBeMadeInsideANativeHandle) {
  InputLog host;
  ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 100, 80), 0, {}, ws::kPopup | ws::kVisible));
  host.SetBackgroundColor(RGB(0, 0, 0));
  InputLog panel;
  ASSERT_TRUE(panel.CreateInHandle(host.GetHandle(), Rect(10, 10, 60, 50), 4242));
  panel.SetBackgroundColor(RGB(0, 128, 255));
  EXPECT_EQ(panel.GetParent(), &host);  // a host of this copy is known
  EXPECT_EQ(host.GetDlgItem(4242), &panel);
  EXPECT_EQ(panel.GetRectInParent(), Rect(10, 10, 60, 50));
  Bitmap img = host.Render();
  EXPECT_EQ(img.GetColor(12, 12), RGB(0, 128, 255));
  EXPECT_EQ(img.GetColor(70, 70), RGB(0, 0, 0));
  EXPECT_FALSE(panel.CreateInHandle(nullptr, Rect(0, 0, 1, 1)));
}

}  // namespace
}  // namespace wyl
