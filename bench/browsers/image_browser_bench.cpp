// The image browser on a folder of large photos: the time from opening the
// folder to every thumbnail shown, paging the grid down as each page fills,
// with one decode thread and with one per core, with no thumbnail cache and
// with a warm one. The folder is made once in the system's temporary folder
// and deleted at the end: WYL_BENCH_BROWSER_PHOTOS photos (default 500) of
// WYL_BENCH_BROWSER_SIZE pixels (default 4000x3000); smaller values make a
// quick run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "browsers/windows/image_browser.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"

namespace {

namespace fs = std::filesystem;

struct BenchFolder {
  fs::path dir, cache;
  int count = 500, w = 4000, h = 3000;
  BenchFolder() {
    if (const char* n = std::getenv("WYL_BENCH_BROWSER_PHOTOS")) count = std::max(1, std::atoi(n));
    if (const char* s = std::getenv("WYL_BENCH_BROWSER_SIZE")) std::sscanf(s, "%dx%d", &w, &h);
    dir = fs::temp_directory_path() / ("wyl-bench-browser-" + std::to_string(count) + "-" + std::to_string(w) + "x" + std::to_string(h));
    cache = dir.string() + "-cache";
    fs::create_directories(dir);
    // Photos with a gradient, a pattern and grain, so they compress like
    // photos rather than like flat colour; made on a few threads.
    std::atomic<int> next{0};
    auto make = [&] {
      wyl::CISImageEx im;
      im.Create(uint32_t(w), uint32_t(h), 24);
      for (int i; (i = next.fetch_add(1)) < count;) {
        const fs::path p = dir / ("photo" + std::to_string(1000 + i) + ".jpg");
        std::error_code ec;
        if (fs::exists(p, ec)) continue;
        uint32_t seed = uint32_t(i) * 2654435761u + 1;
        for (int y = 0; y < h; ++y) {
          uint8_t* row = im.GetPixels() + size_t(y) * im.GetRowBytes();
          for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            row[x * 3] = uint8_t(std::clamp(x / 17 + i * 13 + grain, 0, 255));
            row[x * 3 + 1] = uint8_t(std::clamp(y / 13 + i + grain, 0, 255));
            row[x * 3 + 2] = uint8_t(std::clamp(((x ^ y) >> 5) + grain, 0, 255));
          }
        }
        im.SaveFile(p, 0);
      }
    };
    std::vector<std::thread> makers;
    for (int t = 0; t < 4; ++t) makers.emplace_back(make);
    for (auto& t : makers) t.join();
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(cache, ec);
    fs::remove_all(dir, ec);  // hundreds of megabytes: never left behind
  }
};

BenchFolder& Folder() {
  static BenchFolder f;
  return f;
}

void OpenUntilAllShown(benchmark::State& state) {
  const int threads = state.range(0) == 0 ? int(std::max(1u, std::thread::hardware_concurrency())) : 1;
  const bool warm = state.range(1) != 0;
  BenchFolder& f = Folder();
  wyl::Window host;
  host.Create(nullptr, wyl::Rect(0, 0, 1000, 700), 0, "bench", wyl::ws::kPopup);
  const fs::path lists = f.dir.string() + "-lists";
  size_t shown = 0;
  auto open = [&] {
    wyl::CMultipleSelectorBrowser grid(lists);
    grid.Thumbnails().SetCache(warm ? std::make_shared<wyl::BrowserThumbnailCache>(f.cache) : nullptr);
    grid.CreateInRect(wyl::Rect(0, 0, 1000, 700), &host);
    grid.UpdateLayout();
    grid.Initialize(threads);
    grid.SetFolder(f.dir.string(), false);
    shown = 0;
    for (;;) {
      (void)grid.Render();
      wyl::Application::PumpingWait([&] { return grid.Thumbnails().CountWantedLoaded() == grid.Thumbnails().CountWanted(); },
                                    120000, wyl::PumpMode::All);
      shown += size_t(grid.Thumbnails().CountWantedLoaded());
      if (grid.GetOffset() <= grid.MinOffset()) break;
      grid.SetOffset(std::max(grid.MinOffset(), grid.GetOffset() - 700));
    }
    grid.Thumbnails().Stop();
  };
  if (warm) open();  // fills the cache; the timed opens find every thumbnail in it
  for (auto _ : state) open();
  state.counters["photos"] = double(f.count);
  state.counters["threads"] = threads;
  state.counters["cells_shown"] = double(shown);
  std::error_code ec;
  fs::remove_all(lists, ec);
}

}  // namespace

// Arguments: (0 = one thread per core, 1 = one thread), (0 = no cache, 1 = warm cache).
BENCHMARK(OpenUntilAllShown)->Args({1, 0})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

namespace {

// One thumbnail decoded from a photo of the folder, on several threads at
// once: how the decoding itself scales, apart from the grid and its paints.
void DecodeOneThumbnail(benchmark::State& state) {
  BenchFolder& f = Folder();
  int i = int(state.thread_index());
  for (auto _ : state) {
    const fs::path p = f.dir / ("photo" + std::to_string(1000 + i % f.count) + ".jpg");
    wyl::CISImageEx out;
    wyl::BrowserThumbnails::MakeThumbnail(p.string(), 170, 107, false, out);
    benchmark::DoNotOptimize(out.GetPixels());
    i += int(state.threads());
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(DecodeOneThumbnail)->Threads(1)->Threads(4)->Threads(8)->Unit(benchmark::kMillisecond)->UseRealTime();
