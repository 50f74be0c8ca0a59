// The canvas the user chose in the Canvas Color dialog is the one the run
// lays its strokes on: its base colour and its fill brush.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "document/wyl_doc.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"

namespace wyl {
namespace {

struct CanvasAtUnderpaint {
  int32_t useColour = -1;
  uint32_t colour = 0;
  std::vector<uint32_t> full;  // slot 1110, thickness byte dropped
};

// Paints with the dialog's choice and keeps the canvas as the underpaint
// begins (the prepared canvas and its fill, no stroke yet); the run is then
// stopped, as its strokes are not looked at.
CanvasAtUnderpaint CanvasOfRun(int32_t changed, int32_t baseColour, Colorref colour, int32_t brush) {
  test::RunDoc r;
  r.settings.m_nNumStrokes = 40;
  r.settings.m_nQuality = 1;
  r.settings.m_bClearCanvas = 1;
  EXPECT_TRUE(r.Load("coffee.png"));
  r.doc->m_bCanvasChanged = changed;
  r.doc->m_bCanvasBaseColor = baseColour;
  r.doc->m_crCanvas = colour;
  r.doc->m_nCanvasBrush = brush;
  auto seen = std::make_shared<CanvasAtUnderpaint>();
  auto lock = std::make_shared<std::mutex>();
  CWYLDoc* doc = r.doc.get();
  auto reached = std::make_shared<test::Latch>();
  test::HostOf(*r.doc).onRunStage = [seen, lock, reached, doc](int stage) {
    if (stage != CWYLDoc::kStageUnderpaint) return;
    {
      std::lock_guard<std::mutex> l(*lock);
      seen->useColour = doc->PaintRun().Run().bBGColor;
      seen->colour = doc->PaintRun().Run().cBGColor;
      if (const CWYLDoc::ImageSlot* full = doc->Canvas().GetImageSlot(1110)) {
        seen->full.assign(full->pixels(), full->pixels() + static_cast<size_t>(full->width) * full->height);
        for (uint32_t& p : seen->full) p &= 0xFFFFFFu;
      }
    }
    reached->Set();
  };
  EXPECT_TRUE(r.doc->StartPainting());
  EXPECT_TRUE(reached->WaitFor(std::chrono::seconds(test::kRunWaitSeconds))) << "the underpaint never began";
  test::StopAndJoin(*r.doc);
  std::lock_guard<std::mutex> l(*lock);
  return *seen;
}

size_t CountOf(const std::vector<uint32_t>& v, uint32_t value) {
  return static_cast<size_t>(std::count(v.begin(), v.end(), value));
}

TEST(DocCanvasChoice, BaseColourOfTheDialogColoursTheCanvas) {
  struct Case {
    int32_t changed, baseColour;
    Colorref colour;
    int32_t useColour;  // the run's canvas colour switch
    uint32_t canvas;    // the full canvas before the first stroke
  };
  const Case cases[] = {
      {1, 1, RGB(0x20, 0x40, 0x80), 1, 0x204080u},  // COLORREF red and blue swapped
      {1, 1, RGB(255, 255, 255), 0, 0xFFFFFFu},     // white: no canvas colour
      {1, 0, RGB(0x20, 0x40, 0x80), 0, 0xFFFFFFu},  // base colour off: the template's
      {0, 1, RGB(0x20, 0x40, 0x80), 0, 0xFFFFFFu},  // never chosen: the template's
  };
  for (const Case& c : cases) {
    const CanvasAtUnderpaint got = CanvasOfRun(c.changed, c.baseColour, c.colour, 0);
    ASSERT_FALSE(got.full.empty());
    EXPECT_EQ(got.useColour, c.useColour) << c.changed << c.baseColour;
    if (c.useColour) {
      EXPECT_EQ(got.colour, c.canvas);
    }
    EXPECT_EQ(CountOf(got.full, c.canvas), got.full.size()) << std::hex << c.canvas;
  }
}

TEST(DocCanvasChoice, FillBrushOfTheDialogCoversTheCanvas) {
  const CanvasAtUnderpaint plain = CanvasOfRun(1, 0, RGB(255, 255, 255), 0);
  const CanvasAtUnderpaint filled = CanvasOfRun(1, 0, RGB(255, 255, 255), 1);
  ASSERT_FALSE(plain.full.empty());
  ASSERT_EQ(filled.full.size(), plain.full.size());
  EXPECT_EQ(CountOf(plain.full, 0xFFFFFFu), plain.full.size());
  // The brush grid covers most of the canvas.
  EXPECT_LT(CountOf(filled.full, 0xFFFFFFu), filled.full.size() / 2);
}

}  // namespace
}  // namespace wyl
