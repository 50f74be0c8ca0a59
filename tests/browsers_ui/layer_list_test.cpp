// The layer list offscreen over a small layer stack kept as the layers pane
// keeps it: the list shows the stack top first, a drag moves a layer (the
// owner applies the reported positions and rebuilds), a drag far right asks
// to remove it, a click in the icon column asks to switch it, entries dragged
// in land between rows, and the rendering matches its golden image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/windows/layer_list_wnd.h"
#include "browsers/windows/multiple_selector.h"
#include "platform/gui/bitmap.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"

namespace wyl {
namespace {

using uitest::Host;
using uitest::Pump;
using uitest::PumpUntil;

struct Layer {
  std::string name;
  int id;
  bool on = true;
  std::string badge;
};

void Swatch(CISImageEx& im, int hue) {
  static const uint8_t base[6][3] = {{200, 90, 60}, {80, 160, 90}, {70, 110, 200}, {200, 170, 70}, {150, 90, 180}, {60, 170, 180}};
  im.Create(50, 30, 24);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) {
      uint8_t* p = im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(x) * 3;
      const double f = 0.5 + 0.5 * double(x + y) / 80.0;
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(base[hue % 6][c] * f);
    }
}

// The pane's side: the stack bottom first, shown top first.
struct Pane {
  std::vector<Layer> stack;  // [0] = bottom
  struct List : CMultipleSelectorLayers {
    Point pointer;
    Point PointerInClient() const override { return pointer; }
  } list;
  void Fill() {
    list.RemoveAll();
    for (int i = int(stack.size()) - 1; i >= 0; --i) {
      CISImageEx pic;
      Swatch(pic, stack[size_t(i)].id);
      const int pos = list.AddItem(&pic, stack[size_t(i)].name, stack[size_t(i)].id);
      list.SetItemBadge(pos, stack[size_t(i)].badge);
      list.SetItemIcon(pos, stack[size_t(i)].on ? (stack[size_t(i)].badge.empty() ? 1 : 2) : 0);
      list.SetItemEnabled(pos, stack[size_t(i)].on);
    }
    list.Invalidate();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> v;
    for (int i = 0; i < list.GetCount(); ++i) v.push_back(list.GetItemName(i));
    return v;
  }
  // What the pane does on "chosen": switch, remove or move, then rebuild.
  void OnChosen() {
    const int n = int(stack.size());
    if (list.GetLastAction() == 2) {
      const int idx = n - 1 - list.GetCurSel();
      if (idx >= 0 && idx < n) stack[size_t(idx)].on = !stack[size_t(idx)].on;
      list.ResetLastAction();
    } else if (list.HasReorderResult()) {
      int src = 0, dst = 0;
      list.GetReorderPositions(&src, &dst);
      if (src >= n) return;
      const Layer moved = stack[size_t(n - 1 - src)];
      if (list.IsRemoveGesture()) {
        stack.erase(stack.begin() + (n - 1 - src));
      } else {
        // Positions count from the top; the row goes before list position dst.
        std::vector<Layer> top(stack.rbegin(), stack.rend());
        top.erase(top.begin() + src);
        top.insert(top.begin() + (dst > src ? dst - 1 : dst), moved);
        stack.assign(top.rbegin(), top.rend());
      }
      Fill();
      list.SelectByValue(moved.id);
      return;
    }
    Fill();
  }
};

class LayerListTest : public ::testing::Test {
 protected:
  Host host{{260, 260}};
  Pane pane;
  void SetUp() override {
    pane.stack = {{"Canvas", 1, true, ""}, {"Painting", 2, true, ""}, {"Details", 3, true, "12.Mul"}, {"Signature", 4, true, ""}};
    pane.list.m_nLinkIndent = 50;
    pane.list.m_bAcceptDrops = true;
    pane.list.m_nPopSize = 1;
    pane.Fill();
    ASSERT_TRUE(pane.list.CreateInRect(Rect(0, 0, 260, 260), &host));
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  // The middle of list position n (rows of 30 from y 2).
  static Point Row(int n, int x = 120) { return Point(x, 2 + n * 30 + 15); }
  bool WaitChosen() {
    return PumpUntil([&] { return !host.notes.empty() && host.notes.back().id_or_code == CMultipleSelectorLayers::kChosen; });
  }
};

TEST_F(LayerListTest, ShowsTheStackTopFirstAndMovesALayerByDrag) {
  EXPECT_EQ(pane.Shown(), (std::vector<std::string>{"Signature", "Details", "Painting", "Canvas"}));
  EXPECT_EQ(pane.list.GetCurSel(), 0);
  // Drag "Signature" (top) to below "Painting".
  guitest::MousePress(host, Row(0));
  guitest::MouseMove(host, Row(1), MK_LBUTTON);
  guitest::MouseMove(host, Point(120, 2 + 3 * 30 - 5), MK_LBUTTON);
  Pump();
  EXPECT_TRUE(pane.list.IsReordering());
  guitest::MouseRelease(host, Point(120, 2 + 3 * 30 - 5));
  ASSERT_TRUE(WaitChosen());
  int src = -1, dst = -1;
  pane.list.GetReorderPositions(&src, &dst);
  EXPECT_EQ(src, 0);
  EXPECT_EQ(dst, 3);
  pane.OnChosen();
  EXPECT_EQ(pane.Shown(), (std::vector<std::string>{"Details", "Painting", "Signature", "Canvas"}));
  EXPECT_EQ(pane.list.GetCurSel(), 2);
  EXPECT_EQ(pane.stack[1].name, "Signature");
  // Dropping a row just below itself moves nothing.
  host.Clear();
  guitest::MousePress(host, Row(1));
  guitest::MouseMove(host, Point(120, Row(1).y + 8), MK_LBUTTON);
  guitest::MouseRelease(host, Point(120, Row(1).y + 8));
  ASSERT_TRUE(WaitChosen());
  EXPECT_FALSE(pane.list.HasReorderResult());
}

TEST_F(LayerListTest, FarRightRemovesAndTheIconColumnSwitches) {
  guitest::MousePress(host, Row(2, 60));
  guitest::MouseMove(host, Row(2, 70), MK_LBUTTON);
  guitest::MouseMove(host, Row(2, 200), MK_LBUTTON);
  Pump();
  guitest::MouseRelease(host, Row(2, 200));
  ASSERT_TRUE(WaitChosen());
  EXPECT_TRUE(pane.list.IsRemoveGesture());
  pane.OnChosen();
  EXPECT_EQ(pane.Shown(), (std::vector<std::string>{"Signature", "Details", "Canvas"}));
  host.Clear();
  guitest::MouseClick(host, Row(1, 8));
  ASSERT_TRUE(WaitChosen());
  EXPECT_EQ(pane.list.GetLastAction(), 2);
  pane.OnChosen();
  EXPECT_FALSE(pane.stack[1].on);
  EXPECT_EQ(pane.list.GetLastAction(), -1);
}

TEST_F(LayerListTest, EntriesDraggedInLandBetweenRows) {
  // The pointer is where a drag from the add-layer grid would leave it.
  auto pointAt = [&](Point p) { pane.list.pointer = p; };
  pointAt(Row(1));
  pane.list.Send(kSelectorDragOverMsg, 77, 0);
  EXPECT_EQ(pane.list.m_nDropPos, 1);
  EXPECT_EQ(pane.list.m_nDroppedValue, 77);
  // Below the last row without Ctrl: before the last row.
  pointAt(Point(120, 240));
  pane.list.Send(kSelectorDragOverMsg, 77, 0);
  EXPECT_EQ(pane.list.m_nDropPos, 3);
  pane.list.Send(kSelectorDropMsg, 77, 0);
  ASSERT_TRUE(PumpUntil([&] { return !host.notes.empty() && host.notes.back().id_or_code == CMultipleSelectorLayers::kDropReceived; }));
  EXPECT_EQ(host.notes.back().code_or_pos, 77);
  EXPECT_EQ(pane.list.GetLastAction(), 1);
  pane.list.Send(kSelectorDragLeftMsg, 0, 0);
  EXPECT_EQ(pane.list.m_nDropPos, -1);
  // Nothing is honoured while drops are off.
  pane.list.m_bAcceptDrops = false;
  pane.list.Send(kSelectorDragOverMsg, 5, 0);
  EXPECT_EQ(pane.list.m_nDropPos, -1);
}

TEST_F(LayerListTest, ShakeAndValueLookups) {
  EXPECT_EQ(pane.list.FindIndexByValue(3), 1);
  EXPECT_EQ(pane.list.FindIndexByValue(99), 0);
  EXPECT_EQ(pane.list.GetItemValue(9), -1);
  pane.list.SelectByValue(99);
  EXPECT_EQ(pane.list.GetCurSel(), -1);
  pane.list.FlashItem(2);
  EXPECT_TRUE(PumpUntil([&] { return pane.list.HasTimer(CMultipleSelectorLayers::kShakeTimer) == false; }, 3000));
}

TEST(LayerListLook, ListMatchesItsGoldenImage) {
  Host host({520, 200});
  Pane a, b;
  for (Pane* p : {&a, &b}) {
    p->stack = {{"Canvas", 1, true, ""}, {"Painting", 2, true, ""}, {"Glaze", 5, false, ""}, {"Details", 3, true, "12.Mul"}, {"Signature", 4, true, ""}};
    p->list.m_nLinkIndent = 50;
    p->list.m_nPopSize = 1;
    p->Fill();
  }
  a.list.SetItemState(2, 1);
  ASSERT_TRUE(a.list.CreateInRect(Rect(4, 4, 254, 196), &host));
  ASSERT_TRUE(b.list.CreateInRect(Rect(266, 4, 516, 196), &host));
  a.list.SelectByValue(3);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  PumpUntil([&] { return !a.list.HasTimer(CMultipleSelectorLayers::kPopTimer); }, 2000);
  // The right list mid-drag: "Signature" on its way below "Painting".
  guitest::MousePress(host, Point(266 + 120, 4 + 2 + 15));
  guitest::MouseMove(host, Point(266 + 120, 4 + 2 + 40), MK_LBUTTON);
  guitest::MouseMove(host, Point(266 + 120, 4 + 2 + 95), MK_LBUTTON);
  Pump(30);
  EXPECT_TRUE(test::MatchesGolden(host.Render(), "browsers_layer_list"));
  guitest::MouseRelease(host, Point(266 + 120, 4 + 2 + 95));
  Pump();
}

}  // namespace
}  // namespace wyl
