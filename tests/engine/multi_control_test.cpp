// The engine's parameter panel window: value mappings and layout in this
// copy of the window layer, and the panel the library makes through its
// exports inside a host window, edited with the mouse so that the change
// reaches the graph; a rendering is kept as a test artefact.
#include "engine/windows/multi_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/api/vortrel.h"
#include "engine/core/effect_file.h"
#include "engine/core/graph_parameter.h"
#include "engine/nodes/node_types.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/font.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/engine/engine_test_nodes.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

namespace fs = std::filesystem;

// A host window that answers the panel's notifications as the program's
// panes do: a finished edit is read back into the graph.
class PanelHost : public Window {
 public:
  std::vector<int> codes;
  bool senderWasPanel = true;

 protected:
  void OnScroll(Orientation o, int code, int, Window* sender) override {
    if (o != Orientation::Horizontal) return;
    codes.push_back(code);
    // The panel is a window of the engine's copy of the layer: no Window*
    // of this copy, but its handle travels with the notification.
    senderWasPanel = senderWasPanel && sender == nullptr && GetMessageSender() == vortrel_GetMultiControlHWND();
    if (code == CMultiControl::kCodeFinished) vortrel_UpdateMultiControl(1, GetHandle());
  }
};

TEST(MultiControl, KnobPositionsMapToValues) {
  struct Case {
    int type;
    double p, min, max, value;
  } cases[] = {
      {0, 30, 0, 100, 30},
      {11, 50, 0, 100, 25},          // square law
      {14, 50, 0, 100, 0.9 / 9.9 * 100},  // logarithmic, the middle
      {14, 100, 0, 100, 100},
      {14, 0, 0, 100, 0},
      {13, 5, 0, 10, 1},             // inverse logarithmic, the middle is 1
      {13, 10, 0, 10, 0.1},
      {13, 0, 0, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " p " << c.p);
    const double v = CMultiControl::ValueFromPosition(c.type, c.p, c.min, c.max);
    EXPECT_NEAR(v, c.value, 1e-9);
    if (c.type != 0) {
      EXPECT_NEAR(CMultiControl::PositionFromValue(c.type, v, c.min, c.max), c.p, 0.05);
    }
  }
  EXPECT_NEAR(CMultiControl::PositionFromValue(13, 0, 0, 10), 5, 1e-9);  // 0 stands for 1
}

TEST(MultiControl, RowsLayOutByTypeAndFormatTheirValues) {
  PanelHost host;
  ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 260, 400), 0, "host", ws::kOverlapped));
  CMultiControl panel;
  ASSERT_TRUE(panel.CreatePanel(host.GetHandle(), Rect(0, 0, 215, 400)));
  EXPECT_EQ(panel.GetDlgCtrlID(), CMultiControl::kControlId);
  panel.SetRowCount(7);
  panel.SetRow(0, "Opacity", 50, 0, 100, kKindSlider, 0);
  panel.SetRow(1, "A", 0, 0, 1, kKindOnOff, 0);
  panel.SetRow(2, "B", 0, 0, 1, kKindOnOff, 0);
  panel.SetRow(3, "C", 0, 0, 1, kKindOnOff2, 0);
  panel.SetRow(4, "gone", 0, 0, 1, kKindDivider, 0);
  panel.SetRow(5, "Amount", 0.25, 0, 1, kKindSlider, 0);
  panel.SetRow(6, "Steps", 3, 0, 10, kKindSlider, 1);
  panel.SetRowChanged(5, 1);
  panel.Layout();
  EXPECT_EQ(panel.GetRowRect(0), Rect(0, 14, 200, 29));
  EXPECT_EQ(panel.GetRowRect(2).top - panel.GetRowRect(1).top, 20);  // two check rows
  EXPECT_EQ(panel.GetRowRect(3).top - panel.GetRowRect(2).top, 25);  // then another kind
  EXPECT_TRUE(panel.GetRowRect(4).IsRectEmpty());
  EXPECT_EQ(panel.GetRowRect(5).top - panel.GetRowRect(3).top, 25 + 12);  // the divider adds nothing
  EXPECT_EQ(panel.GetRowRect(5).right, panel.GetRowRect(0).right - 20);  // a marked row is narrower
  EXPECT_EQ(panel.FormatValue(0), "50");
  EXPECT_EQ(panel.FormatValue(5), "0.250");
  EXPECT_EQ(panel.FormatValue(6), "3");
  EXPECT_EQ(panel.FormatValue(1), "");
  panel.SetRowValue(0, 140);  // clamped to the range
  EXPECT_EQ(panel.GetValue(0), 100);
  panel.SetRowCount(30);  // ignored
  EXPECT_EQ(panel.GetRowCount(), 7);
}

TEST(MultiControl, FontRowsOfferTheInstalledFamilies) {
  const std::vector<std::string> families = GetInstalledFontFamilies();
  ASSERT_FALSE(families.empty());
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  PanelHost host;
  ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 260, 200), 0, "host", ws::kOverlapped));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  CMultiControl panel;
  ASSERT_TRUE(panel.CreatePanel(host.GetHandle(), Rect(0, 0, 215, 200)));
  panel.SetRowCount(1);
  panel.SetRow(0, "Default ", 0, 0, 0, kKindFont, 0);
  panel.Layout();
  const Rect r = panel.GetRowRect(0);
  guitest::MouseClick(host, Point(r.left + 20, (r.top + r.bottom) / 2));
  // The font row drops a list over itself; a click on its second item chooses it.
  CInPlaceComboBox* dropped = panel.GetList();
  ASSERT_NE(dropped, nullptr);
  ASSERT_NE(dropped->GetList(), nullptr);
  const Rect second = dropped->GetItemRect(1);
  // (The press alone: the list closes and is freed before a release.)
  guitest::MousePress(*dropped->GetList(), Point(second.left + 10, (second.top + second.bottom) / 2));
  ASSERT_TRUE(Application::PumpingWait([&] { return !host.codes.empty(); }, 2000));
  // The list starts with "Default", so the second item is the first family.
  const std::vector<std::string> list = CMultiControl::BuildFontList(families);
  ASSERT_GT(list.size(), 1u);
  EXPECT_EQ(list[0], "Default");
  EXPECT_EQ(panel.GetRowText(0), list[1]);
}

fs::path WriteDesaturateEffect() {
  RegisterNodeTypes();
  const fs::path dir = wyl::test::ScratchDir("multi_control");
  CGraphMaster g;
  const int bw = g.AddNode(2, 150, 60, nullptr);  // Desaturate
  g.FindNode(bw)->SetParam(0, 0);
  g.Connect(1, bw, 1);
  g.Connect(bw, 2, 1);
  CGraphParameter table;
  table.Add("Amount", 0, 0, 100, kKindSlider, 0, bw, 0);
  table.Add("Preview", 0, 0, 1, kKindOnOff, 0);
  table.Add("Look", 1, 0, 2, kKindSelector, 0);
  table.Set(2, "Soft|Medium|Hard", 1, 0, 2, kKindSelector, 0, 0);
  table.Add("Tint", 0x3366CC, 0, 16777215, kKindColor, 0x3366CC);
  table.Add("Title", 0, 0, 0, kKindEditBox, 0);
  table.Set(4, "Hello panel", 0, 0, 0, kKindEditBox, 0, 0);
  table.Add("Reset|Apply", 0, 0, 2, kKindButton, 0);
  table.Add("Grain", 2, 0, 10, kKindSlider + kKindDisabledOffset, 0);
  CVFBoxHeader h;
  h.Name = "Panel";
  EXPECT_TRUE(SaveEffectFile(dir / "panel.vevev", g, table, h, 0));
  return dir / "panel.vevev";
}

double Colourfulness(const std::vector<uint8_t>& bgra) {
  double sum = 0;
  for (size_t i = 0; i + 3 < bgra.size(); i += 4) sum += std::abs(int(bgra[i]) - int(bgra[i + 2]));
  return sum / double(bgra.size() / 4);
}

TEST(MultiControl, ExportedPanelEditsReachTheGraph) {
  const fs::path file = WriteDesaturateEffect();
  ASSERT_EQ(vortrel_LoadVeVev(file.c_str()), 1);
  PanelHost host;
  ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 300, 420), 0, "Effect", ws::kOverlapped));
  host.SetBackgroundColor(RGB(40, 40, 40));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  const Rect at(20, 10, 255, 410);
  vortrel_CreateMultiControl(host.GetHandle(), VortrelRect{at.left, at.top, at.right, at.bottom}, 1);
  ASSERT_NE(vortrel_GetMultiControlHWND(), nullptr);
  Application::PumpFor(20);

  // Drag the "Amount" slider past its right end: 0 -> 100.
  const int W = at.Width() - 15;
  guitest::MousePress(host, Point(at.left + 2, at.top + 20));
  guitest::MouseMove(host, Point(at.left + W / 2, at.top + 20), MK_LBUTTON);
  guitest::MouseMove(host, Point(at.left + W + 30, at.top + 20), MK_LBUTTON);
  guitest::MouseRelease(host, Point(at.left + W + 30, at.top + 20));
  ASSERT_TRUE(Application::PumpingWait([&] { return !host.codes.empty() && host.codes.back() == 8; }, 2000));
  EXPECT_EQ(host.codes.front(), CMultiControl::kCodeChanging);
  EXPECT_TRUE(host.senderWasPanel);
  EXPECT_EQ(vortrel_GetParams(0), 100);

  // The graph now desaturates fully.
  std::vector<uint8_t> img(16 * 8 * 4);
  for (size_t i = 0; i < img.size(); i += 4) {
    img[i] = 30;
    img[i + 1] = 90;
    img[i + 2] = 220;
    img[i + 3] = 255;
  }
  const double before = Colourfulness(img);
  ASSERT_EQ(vortrel_ProcessFullImageNoMT(img.data(), 16, 8, nullptr), 1);
  std::vector<uint8_t> out(img.size());
  ASSERT_EQ(vortrel_GetOutputBuffer(out.data(), 16, 8), 1);
  EXPECT_GT(before, 100);
  EXPECT_LT(Colourfulness(out), 2);

  // A click on the check box row toggles it; while locked a click only
  // selects, and its release posts code 8 with position 0.
  host.codes.clear();
  const Point check(at.left + 8, at.top + 7 + 40 + 5);
  guitest::MouseClick(host, check);
  ASSERT_TRUE(Application::PumpingWait([&] { return !host.codes.empty(); }, 2000));
  EXPECT_EQ(vortrel_GetParams(1), 1);
  vortrel_MultiControlLock(1);
  host.codes.clear();
  guitest::MouseClick(host, check);
  Application::PumpFor(30);
  EXPECT_EQ(host.codes, std::vector<int>{CMultiControl::kCodeFinished});
  EXPECT_EQ(vortrel_GetParams(1), 1);
  vortrel_MultiControlLock(0);

  // A change made elsewhere shows after a refill.
  vortrel_SetParams(0, 40);
  vortrel_UpdateMultiControl(0, host.GetHandle());
  Application::PumpFor(20);
  const Bitmap shot = host.Render();
  ASSERT_TRUE(shot.SavePng(wyl::test::ArtefactDir() / "engine_parameter_panel.png"));
  // The panel's own background beside the rows, the host's outside it.
  EXPECT_EQ(shot.GetColor(at.right - 4, at.top + 3), RGB(132, 137, 150));
  EXPECT_EQ(shot.GetColor(5, 5), RGB(40, 40, 40));
  // The slider's filled part ends near 40 % of the bar.
  const int y = at.top + 7 + 7 + 4;
  EXPECT_NE(shot.GetColor(at.left + W * 30 / 100, y), shot.GetColor(at.left + W * 60 / 100, y));

  vortrel_ResizeMultiControl(host.GetHandle(), VortrelRect{0, 0, 120, 200});
  vortrel_DeleteMultiControl();
  EXPECT_EQ(vortrel_GetMultiControlHWND(), nullptr);
  vortrel_CleanMemory();
}

}  // namespace
}  // namespace wyl::engine
