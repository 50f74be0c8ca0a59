// The graphic-object window over the stock layout of the full-screen edit
// mode: the five kinds of objects drawn, layers switched, and the commands
// of buttons, sliders and combos sent to the host, with its rendering.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tools/windows/graphic_object_wnd.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

struct Note {
  int command, id;
  bool operator==(const Note&) const = default;
};

class Host : public Window {
 public:
  explicit Host(Size s) {
    Create(nullptr, Rect(20, 20, 20 + s.cx, 20 + s.cy), 0, "host", ws::kPopup);
    SetBackgroundColor(RGB(37, 37, 38));
  }
  std::vector<Note> notes;

 protected:
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override {
    if (message == CGraphicObjectWnd::kDefaultNotifyMessage) {
      notes.push_back({int(w), int(l)});
      return 0;
    }
    return Window::OnMessage(message, w, l);
  }
};

// The host's own drawing into an object's rectangle (the picture area).
class EditWnd : public CGraphicObjectWnd {
 public:
  std::vector<int> drawn, shown;

 protected:
  void OnDrawLayer(Dc& dc, int layer_id) override {
    drawn.push_back(layer_id);
    Rect r;
    if (layer_id == 0 && GetObjectRect(r, 11)) {
      r.DeflateRect(2, 2);
      dc.FillSolidRect(r, RGB(70, 90, 110));
    }
  }
  void OnLayerShown(int layer_id) override { shown.push_back(layer_id); }
};

struct WndFixture : ::testing::Test {
  Host host{{960, 540}};
  EditWnd w;
  void SetUp() override {
    ASSERT_TRUE(w.Create(Rect(0, 0, 960, 540), &host));
    ASSERT_TRUE(guitest::ShowAndWait(host));
    ASSERT_TRUE(w.LoadLayout("wyl4.dat"));
    Pump();
    host.notes.clear();
  }
  Point At(int id) {
    Rect r;
    EXPECT_TRUE(w.GetObjectRect(r, id));
    return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
};

TEST_F(WndFixture, DrawsTheFiveKindsOfTheStockLayout) {
  EXPECT_EQ(w.GetDlgCtrlID(), CGraphicObjectWnd::kWindowId);
  EXPECT_EQ(w.shown.back(), 0);
  // The stock layout has windows, texts, buttons and sliders; a combo is
  // added to the brush page for the fifth kind.
  CGraphicLayer* brush = w.Layout().FindLayer(1);
  ASSERT_NE(brush, nullptr);
  CGraphicObject& combo = brush->AddObject();
  combo.m_nKind = CGraphicObject::kCombo;
  combo.m_nId = 1020;
  combo.m_sText = "Oil\r\nWatercolor\r\nPen\r\n";
  combo.m_dX = 0.015, combo.m_dY = 0.6, combo.m_dWidth = 0.17, combo.m_dHeight = 0.04;
  combo.m_crColor1 = RGB(212, 212, 212);
  combo.m_crColor2 = RGB(60, 60, 64);
  combo.m_crColor3 = RGB(181, 69, 59);
  int kinds[6] = {};
  for (const auto& l : w.Layout().m_Layers)
    for (const auto& o : l->m_Objects) ++kinds[std::min(o->m_nKind, 5)];
  for (int k : {CGraphicObject::kWindow, CGraphicObject::kText, CGraphicObject::kButton, CGraphicObject::kSlider,
                CGraphicObject::kCombo})
    EXPECT_GT(kinds[k], 0) << "kind " << k;
  ASSERT_TRUE(w.ShowLayer(1));
  EXPECT_EQ(w.GetPreviousLayerId(), 0);
  EXPECT_EQ(w.shown.back(), 1);
  w.drawn.clear();
  const Bitmap b = w.Render();
  // The see-through brush page over the base page: the host draws into both.
  EXPECT_NE(std::find(w.drawn.begin(), w.drawn.end(), 0), w.drawn.end());
  EXPECT_EQ(w.drawn.back(), 1);
  // A slider at 160 of 255 fills its bar in colour 1 up to 160 / 255 of its width.
  Rect s;
  ASSERT_TRUE(w.GetObjectRect(s, 1006));
  EXPECT_EQ(b.GetColor(s.left + 4, (s.top + s.bottom) / 2), RGB(181, 69, 59));
  EXPECT_EQ(b.GetColor(s.right - 6, (s.top + s.bottom) / 2), RGB(60, 60, 64));
  EXPECT_EQ(b.GetColor(400, 300), RGB(70, 90, 110));  // the host's picture area
  EXPECT_TRUE(test::WindowMatchesGolden(w, "graphic_object_wnd"));
  // The combo opened: the page darkened and its list beside it.
  const Point c = At(1020);
  guitest::MousePress(w, c);
  guitest::MouseRelease(w, c);
  Pump();
  EXPECT_EQ(host.notes, (std::vector<Note>{{1, 1020}, {2, 1020}}));
  EXPECT_TRUE(test::WindowMatchesGolden(w, "graphic_object_wnd_combo"));
  const Rect item = GraphicListItemRect(combo, 2, false);
  guitest::MouseClick(w, Point(item.left + 5, item.top + 5));
  Pump();
  EXPECT_EQ(host.notes.back(), (Note{3, 1020}));
  EXPECT_EQ(w.GetObjectValue(1020), 2);
  EXPECT_FALSE(brush->m_Overlay.IsValid());
}

TEST_F(WndFixture, ButtonsSlidersAndSharedObjectsNotifyTheHost) {
  // On a page that is not see-through a press on a shared base button
  // carries its id.
  ASSERT_TRUE(w.ShowLayer(1));
  w.Layout().FindLayer(1)->m_bSeeThrough = false;
  const Point start = At(12);
  guitest::MousePress(w, start);
  EXPECT_EQ(w.GetObjectValue(12), 1);
  guitest::MouseRelease(w, start);
  Pump();
  EXPECT_EQ(host.notes, (std::vector<Note>{{1, 12}, {3, 12}}));
  EXPECT_EQ(w.GetObjectValue(12), 0);
  host.notes.clear();
  // A slider dragged past its right end: changing values, then finished.
  Rect s;
  ASSERT_TRUE(w.GetObjectRect(s, 1003));
  const int y = (s.top + s.bottom) / 2;
  guitest::MousePress(w, Point(s.left + 10, y));
  guitest::MouseMove(w, Point(s.left + 40, y), MK_LBUTTON);
  guitest::MouseMove(w, Point(s.right + 50, y), MK_LBUTTON);
  guitest::MouseMove(w, Point(s.right + 80, y), MK_LBUTTON);  // still 255: nothing
  guitest::MouseRelease(w, Point(s.right + 80, y));
  Pump();
  EXPECT_EQ(host.notes, (std::vector<Note>{{1, 1003}, {2, 1003}, {2, 1003}, {3, 1003}}));
  EXPECT_EQ(w.GetObjectValue(1003), 255);
  host.notes.clear();
  // On the see-through page a shared base button shown under it still takes
  // the press; a press where nothing can be pressed: command 1, object 0.
  w.Layout().FindLayer(1)->m_bSeeThrough = true;
  guitest::MouseClick(w, start);
  Pump();
  EXPECT_EQ(host.notes, (std::vector<Note>{{1, 12}, {3, 12}}));
  host.notes.clear();
  guitest::MouseClick(w, At(11));
  Pump();
  ASSERT_FALSE(host.notes.empty());
  EXPECT_EQ(host.notes.front(), (Note{1, 0}));
  // Values are limited; a missing layer is refused.
  w.SetObjectValue(1003, 300);
  EXPECT_EQ(w.GetObjectValue(1003), 255);
  w.SetObjectValue(1003, -5);
  EXPECT_EQ(w.GetObjectValue(1003), 0);
  EXPECT_FALSE(w.ShowLayer(77));
  // A failed load leaves no current layer: nothing drawn, the pointer does nothing.
  EXPECT_FALSE(w.LoadLayout("missing.dat"));
  EXPECT_FALSE(w.LoadLayout("../share/wylvora/wyl4.dat"));  // not a plain name of the folder
  EXPECT_EQ(w.CurrentLayer(), nullptr);
  host.notes.clear();
  guitest::MouseClick(w, start);
  Pump();
  EXPECT_TRUE(host.notes.empty());
  Rect none;
  EXPECT_FALSE(w.GetObjectRect(none, 12));
  const Bitmap b = w.Render();
  EXPECT_EQ(b.GetColor(start.x, start.y), RGB(37, 37, 38));
}

}  // namespace
