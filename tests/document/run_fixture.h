// Shared set-up of the painting-run tests: a recorder of message 2049, a
// template (a stock one when the stock content is built, else one written
// here through the template writer with a generated brush sheet), and a
// document wired to both.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "tests/document/run_template.h"
#include "tests/support/test_data.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"

namespace wyl::test {

struct WorkerRecorder : DocumentHost {
  struct Entry {
    int code, value;
    std::string text;
  };
  void OnWorkerMessage(int code, int value, const std::string& text) override {
    std::lock_guard<std::mutex> l(lock);
    entries.push_back({code, value, text});
  }
  std::vector<int> Codes() {
    std::lock_guard<std::mutex> l(lock);
    std::vector<int> c;
    for (auto& e : entries) c.push_back(e.code);
    return c;
  }
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> l(lock);
    std::vector<std::string> m;
    for (auto& e : entries)
      if (e.code == kWorkerMessageText) m.push_back(e.text);
    return m;
  }
  void Clear() {
    std::lock_guard<std::mutex> l(lock);
    entries.clear();
  }
  std::mutex lock;
  std::vector<Entry> entries;
};

// How long a test waits for a stopped run to end before it calls the run
// hung. A bound against hangs, not a speed check (bench_run measures how
// fast a stop lands): a loaded machine must not fail it. ThreadSanitizer's
// instrumentation slows the finish of a stopped run many times.
#if defined(__SANITIZE_THREAD__)
inline constexpr int kStopGraceMs = 200000, kSlowFactor = 10;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr int kStopGraceMs = 200000, kSlowFactor = 10;
#else
inline constexpr int kStopGraceMs = 20000, kSlowFactor = 1;
#endif
#else
inline constexpr int kStopGraceMs = 20000, kSlowFactor = 1;
#endif

// How long a test waits for a run (or one of its stages) to come: a bound
// against hangs, far above the work of the small runs the tests paint (a few
// seconds on an idle core), and below the test program's own time limit.
inline constexpr int kRunWaitSeconds = 300;

// Stops the run and joins its worker. The join has no bound of its own: a
// worker still running could reach objects the test is about to destroy, so
// the test waits for it (the test program's time limit ends a real hang).
inline void StopAndJoin(CWYLDoc& d) {
  d.StopPainting(kStopGraceMs);
  while (!d.PaintThread().WaitForEnd(1000)) {
  }
}

// Stops the run and joins its worker when the scope ends. Declared after the
// objects a test's hooks and reporters use, it goes first, so a failed
// assertion that returns early never leaves the worker reaching them.
struct JoinWorkerAtExit {
  explicit JoinWorkerAtExit(CWYLDoc& d) : doc(d) {}
  ~JoinWorkerAtExit() { StopAndJoin(doc); }
  JoinWorkerAtExit(const JoinWorkerAtExit&) = delete;
  JoinWorkerAtExit& operator=(const JoinWorkerAtExit&) = delete;
  CWYLDoc& doc;
};

// The run tests paint the shared photos reduced to at most this many pixels
// a side: the painting's work grows with its area, and a small one keeps
// every run short on a slow or loaded machine.
inline constexpr int32_t kRunPhotoSide = 240;

// The shared photo `name` reduced to fit kRunPhotoSide (a lossless copy,
// written once below the build tree and shared by every test program, each
// writing its own part file and renaming it into place); the photo itself
// when it cannot be read or written.
inline std::filesystem::path SmallPhoto(const std::string& name) {
  const std::filesystem::path photo = TestDataFile("photos/" + name);
  std::error_code ec;
  const std::filesystem::path folder = SharedScratchDir("run-photos-" + std::to_string(kRunPhotoSide));
  const std::filesystem::path small = folder / (photo.stem().string() + ".png");
  if (std::filesystem::exists(small, ec)) return small;
  CISImageEx full, reduced;
  if (full.LoadFile(photo) != 0 || !full.HasImage()) return photo;
  const double scale = std::min(1.0, double(kRunPhotoSide) / std::max(full.m_nWidth, full.m_nHeight));
  const int32_t w = std::max<int32_t>(1, int32_t(full.m_nWidth * scale)),
                h = std::max<int32_t>(1, int32_t(full.m_nHeight * scale));
  const std::filesystem::path part =
      folder / (photo.stem().string() + ".part-" + std::to_string(::getpid()) + ".png");
  if (reduced.ScaleToFit(full, w, h) != 0 || reduced.SaveFile(part, 6) != 0) return photo;
  std::filesystem::rename(part, small, ec);
  return ec ? photo : small;
}

struct RunDoc {
  RunDoc() {
    doc = std::make_unique<CWYLDoc>();
    doc->SetPainterSettings(&settings);
    test::UseReporter(*doc, recorder);
    // The run tests' template as the Painter pane chooses it (its painter
    // values and panel), painted with the photo's colours.
    const std::filesystem::path t = RunTemplate();
    std::string error;
    if (!StatusCode(doc->SelectTemplateForRun(t, 0), &error)) ADD_FAILURE() << error;
    settings.m_nNumStrokes = 400;
    settings.m_nResolution = 0;
    settings.m_nPaletteIndex = 100;
    // The plain canvas and composition unless a test asks for texture or thick paint.
    settings.m_bRealCanvas = 0;
    settings.m_bCoverPaint = 0;
  }
  ~RunDoc() { StopAndJoin(*doc); }
  // The photo reduced to at most kRunPhotoSide pixels a side (see SmallPhoto).
  bool Load(const std::string& photo) { return doc->LoadInput(SmallPhoto(photo)).IsOk(); }
  // Waits for the run to end (bounded, so a hung run fails instead of
  // hanging). A run that outlasts the bound is stopped and joined before this
  // returns false: the test's objects the worker reports to outlive it.
  bool WaitForEnd(int seconds = kRunWaitSeconds) {
    if (doc->PaintThread().WaitForEnd(seconds * 1000 * kSlowFactor)) return true;
    ADD_FAILURE() << "the run did not end within " << seconds * kSlowFactor << " s";
    StopAndJoin(*doc);
    return false;
  }
  bool PaintToEnd() { return doc->StartPainting() && WaitForEnd(); }
  PainterSettings settings;
  WorkerRecorder recorder;
  std::unique_ptr<CWYLDoc> doc;
};

// A one-shot signal from the painting worker to the test. Hooks hold it by
// a shared pointer, so it outlives whichever side finishes last.
struct Latch {
  void Set() {
    {
      std::lock_guard<std::mutex> l(m);
      set = true;
    }
    cv.notify_all();
  }
  bool WaitFor(std::chrono::seconds s) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, s * kSlowFactor, [&] { return set; });
  }
  std::mutex m;
  std::condition_variable cv;
  bool set = false;
};

// Waits (bounded) until the paused worker holds with the pause banner up.
inline bool WaitForPauseBanner(CWYLDoc& d) {
  for (int i = 0; i < kRunWaitSeconds * 100 * kSlowFactor && d.PaintRun().PaintState() != 4 && d.IsPainting(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return d.PaintRun().PaintState() == 4;
}

// Starts the run and pauses it as its underpaint begins; true once the
// worker holds.
inline bool StartPausedAtUnderpaint(RunDoc& r) {
  auto paused = std::make_shared<Latch>();
  CWYLDoc* doc = r.doc.get();
  test::HostOf(*r.doc).onRunStage = [paused, doc](int stage) {
    if (stage == CWYLDoc::kStageUnderpaint) {
      doc->Pause();
      paused->Set();
    }
  };
  if (r.doc->StartPainting() && paused->WaitFor(std::chrono::seconds(kRunWaitSeconds)) && WaitForPauseBanner(*doc))
    return true;
  StopAndJoin(*doc);
  return false;
}

// The counted turns a run of the document's current template paints.
inline int64_t PlannedTurns(const CWYLDoc& d, int32_t details, int32_t strokes) {
  const CWYLDoc::CyclePlan p = CPaintingRun::MakeCyclePlan(d.PaintRun().Run().cycleType, d.PaintRun().RunBrushCount(), details, strokes);
  return static_cast<int64_t>(p.cycles) * (p.budget - 1);
}

// Mean absolute difference per channel between two 24-bit images of one size.
inline double MeanAbsDiff(const CISImageEx& a, const CISImageEx& b) {
  if (a.m_nWidth != b.m_nWidth || a.m_nHeight != b.m_nHeight) return 1e9;
  double s = 0;
  for (uint32_t y = 0; y < a.m_nHeight; ++y) {
    const uint8_t* p = a.GetPixels() + static_cast<size_t>(y) * a.GetRowBytes();
    const uint8_t* q = b.GetPixels() + static_cast<size_t>(y) * b.GetRowBytes();
    for (uint32_t x = 0; x < a.m_nWidth * 3; ++x) s += std::abs(p[x] - q[x]);
  }
  return s / (3.0 * a.m_nWidth * a.m_nHeight);
}

inline bool SamePixels(const CISImageEx& a, const CISImageEx& b) {
  if (a.m_nWidth != b.m_nWidth || a.m_nHeight != b.m_nHeight || !a.HasImage() || !b.HasImage()) return false;
  for (uint32_t y = 0; y < a.m_nHeight; ++y)
    if (std::memcmp(a.GetPixels() + static_cast<size_t>(y) * a.GetRowBytes(),
                    b.GetPixels() + static_cast<size_t>(y) * b.GetRowBytes(), a.m_nWidth * 3) != 0)
      return false;
  return true;
}

// The template loaded and the input prepared on the test's thread (the
// application counts as busy meanwhile, so no step is skipped as stopped).
struct Prepared {
  explicit Prepared(const std::string& photo) {
    EXPECT_TRUE(r.Load(photo));
    r.settings.m_nDynamic = 0;
    r.settings.m_nSureal = 0;
  }
  ~Prepared() { r.settings.m_bIdle = 1; }
  // `adjust` runs between the template load and the input preparation.
  template <class F>
  void Run(F&& adjust, bool maps = false) {
    r.settings.m_bIdle = 0;
    std::string error;
    ASSERT_TRUE(r.doc->PaintRun().LoadRunTemplate(error)) << error;
    adjust(*r.doc);
    ASSERT_TRUE(r.doc->PaintRun().PrepareRunInput());
    if (maps) r.doc->PaintRun().BuildRunMaps();
    r.settings.m_bIdle = 1;
  }
  std::vector<uint8_t> Pixels() const {
    const CISImageEx& im = r.doc->PaintRun().RunInput();
    return {im.GetPixels(), im.GetPixels() + static_cast<size_t>(im.m_nWidth) * im.m_nHeight * 3};
  }
  RunDoc r;
};

inline double MeanAbsDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return -1;
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += std::abs(a[i] - b[i]);
  return s / static_cast<double>(a.size());
}

}  // namespace wyl::test
