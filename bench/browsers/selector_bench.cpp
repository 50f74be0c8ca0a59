// One scroll step of the preset list and its repaint, offscreen: a column of
// preset cards with their 54-pixel pictures, as tall as every stock preset
// with its variations folded (96 rows), and a grid of 96 fitted cells. Each
// iteration moves the content by one wheel notch and renders the window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "browsers/windows/preset_selector.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"

namespace {

void Picture(wyl::CISImageEx& im, int w, int h, int seed) {
  im.Create(uint32_t(w), uint32_t(h), 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + y * im.GetRowBytes() + x * 3;
      p[0] = uint8_t(x * 4 + seed), p[1] = uint8_t(y * 5 + seed * 3), p[2] = uint8_t(x + y + seed * 7);
    }
}

void ScrollAndRepaint(benchmark::State& state, bool cards) {
  wyl::Window host;
  host.Create(nullptr, wyl::Rect(0, 0, 260, 700), 0, "bench", wyl::ws::kPopup);
  std::unique_ptr<wyl::CMultipleSelector> list;
  if (cards) {
    auto p = std::make_unique<wyl::CPresetSelector>();
    p->m_bListMode = true;
    p->m_nRowHeight = 62;
    p->m_dCellRatio = 1.19;
    p->m_bTwoLine = true;
    p->m_bGroups = true;
    p->m_bShowSearchLine = true;
    list = std::move(p);
  } else {
    list = std::make_unique<wyl::CMultipleSelector>();
  }
  list->CreateInRect(wyl::Rect(0, 0, 260, 700), &host);
  for (int i = 0; i < 96; ++i) {
    wyl::CISImageEx pic;
    Picture(pic, cards ? 54 : 96, cards ? 36 : 64, i);
    const std::string name = "Style " + std::to_string(i);
    const int n = list->AddItem(&pic, name, "A description of the style", name + ".zef", i, !cards);
    list->AddSubItem(n, name + ".001", "Variation");
  }
  list->SetCurSel(3);
  int dir = -120;
  for (auto _ : state) {
    list->WheelScroll(dir);
    if (list->m_nOffset == 0 || list->m_nOffset == list->m_nMinOffset) dir = -dir;
    wyl::Bitmap b = list->Render();
    benchmark::DoNotOptimize(b.Bits());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PresetCardsScrollRepaint(benchmark::State& state) { ScrollAndRepaint(state, true); }
void BM_ThumbnailGridScrollRepaint(benchmark::State& state) { ScrollAndRepaint(state, false); }
BENCHMARK(BM_PresetCardsScrollRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailGridScrollRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  wyl::Application app(argc, argv, "wylvora-bench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
