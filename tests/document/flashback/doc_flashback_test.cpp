// Flashback states: the file names, a state written and read back (raw and
// JPEG canvases), damaged states refused without a change, and states taken
// during a real run that bring the run back to where it was.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "platform/core/archive.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"

namespace wyl {
namespace {

using test::RunDoc;

// A document with small slots 0 and 1110, a difference map and counters.
struct StateDoc {
  static constexpr int32_t W = 24, H = 16;
  explicit StateDoc(const std::string& scratch) : folder(test::ScratchDir(scratch)) {
    test::HostOf(doc).tempFolder = [this] { return folder; };
    EXPECT_TRUE(doc.Canvas().AllocImageSlot(0, W, H));
    EXPECT_TRUE(doc.Canvas().AllocImageSlot(1110, 2 * W, 2 * H));
    Fill(0xAB);
    DocTestAccess::WorkWidth(doc) = W;
    DocTestAccess::WorkHeight(doc) = H;
    map.resize(static_cast<size_t>(W) * H);
    for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<int32_t>((i % W) / 4 * 90 + i / W);
    doc.PaintRun().SetStrokesLaid(480);
    doc.PaintRun().SetStrokeCounter(455);
    doc.PaintRun().SetCycle(3);
    doc.PaintRun().SetRunStage(CWYLDoc::kStageDetail);
    for (int i = 0; i < CWYLDoc::kLoopBlockSize; ++i) loop[i] = 10 + i;
  }
  // Smooth colours (JPEG keeps them closely) with a thickness in the top byte.
  void Fill(uint32_t seed) {
    for (int slot : {0, 1110}) {
      auto* s = doc.Canvas().GetImageSlot(slot);
      for (int32_t y = 0; y < s->height; ++y)
        for (int32_t x = 0; x < s->width; ++x)
          s->pixels()[static_cast<size_t>(y) * s->width + x] =
              ((seed + x + y) & 0xFF) << 24 | (100 + x) << 16 | (60 + 2 * y) << 8 | ((seed + 3 * x) & 0x7F);
    }
  }
  std::vector<uint32_t> Slot(int n) {
    auto* s = doc.Canvas().GetImageSlot(n);
    return {s->pixels(), s->pixels() + static_cast<size_t>(s->width) * s->height};
  }
  std::filesystem::path folder;
  CWYLDoc doc;
  std::vector<int32_t> map;
  int32_t loop[CWYLDoc::kLoopBlockSize];
};

TEST(Flashback, FileNamesCarryTheIndexInThreeDigits) {
  StateDoc s("flb_names");
  EXPECT_EQ(s.doc.Flashback().FlashbackFileName(0), s.folder / "wyl_temp000.flb");
  EXPECT_EQ(s.doc.Flashback().FlashbackFileName(7), s.folder / "wyl_temp007.flb");
  EXPECT_EQ(s.doc.Flashback().FlashbackFileName(999), s.folder / "wyl_temp999.flb");
}

TEST(Flashback, RawStateRestoresEveryByteAndJpegStateTheColours) {
  for (int lossless : {1, 0}) {
    SCOPED_TRACE(lossless ? "raw canvases" : "JPEG canvases");
    StateDoc s(lossless ? "flb_raw" : "flb_jpeg");
    s.doc.Flashback().SetFlashbackLossless(lossless);
    s.doc.Flashback().SetFlashbackMax(4);
    s.doc.Flashback().SetFlashback(1);
    s.doc.Flashback().BeginFlashbackStates();
    const auto slot0 = s.Slot(0), slot1110 = s.Slot(1110);
    const auto map = s.map;
    const std::filesystem::path file = s.doc.Flashback().FlashbackFileName(2);
    ASSERT_EQ(s.doc.Flashback().SaveFlashbackState(2, file, s.map.data(), StateDoc::W, StateDoc::H, s.loop), 1);
    // The thumbnail of the full canvas: 50 high.
    CISImageEx thumb;
    ASSERT_TRUE(s.doc.GetFlashbackThumbnail(2, thumb));
    EXPECT_EQ(thumb.m_nHeight, 50u);
    EXPECT_EQ(thumb.m_nWidth, 75u);
    // Everything moves on; the restore brings it back.
    s.Fill(0x11);
    std::fill(s.map.begin(), s.map.end(), -5);
    s.doc.PaintRun().SetStrokesLaid(900);
    s.doc.PaintRun().SetStrokeCounter(1);
    s.doc.PaintRun().SetCycle(9);
    s.doc.PaintRun().SetRunStage(CWYLDoc::kStageUnderpaint);
    int32_t loop[CWYLDoc::kLoopBlockSize] = {};
    ASSERT_EQ(s.doc.Flashback().RestoreFlashbackState(2, file, s.map.data(), StateDoc::W, StateDoc::H, loop), 1);
    EXPECT_EQ(s.doc.PaintRun().StrokesLaid(), 480);
    EXPECT_EQ(s.doc.PaintRun().StrokeCounter(), 455);
    EXPECT_EQ(s.doc.PaintRun().Cycle(), 3);
    EXPECT_EQ(s.doc.PaintRun().RunStage(), CWYLDoc::kStageDetail);
    for (int i = 0; i < CWYLDoc::kLoopBlockSize; ++i) EXPECT_EQ(loop[i], 10 + i);
    EXPECT_EQ(s.map, map);
    if (lossless) {
      EXPECT_EQ(s.Slot(0), slot0);
      EXPECT_EQ(s.Slot(1110), slot1110);
    } else {
      // Colours close to the stored ones; the thickness is not kept.
      for (auto [now, then] : {std::pair{s.Slot(0), slot0}, std::pair{s.Slot(1110), slot1110}}) {
        ASSERT_EQ(now.size(), then.size());
        double diff = 0;
        for (size_t i = 0; i < now.size(); ++i) {
          EXPECT_EQ(now[i] >> 24, 0u) << i;
          for (int sh : {0, 8, 16}) diff += std::abs(int((now[i] >> sh) & 0xFF) - int((then[i] >> sh) & 0xFF));
        }
        EXPECT_LT(diff / (3.0 * now.size()), 2.0);
      }
    }
  }
}

TEST(Flashback, DamagedOrStaleStateIsRefusedAndChangesNothing) {
  StateDoc s("flb_damaged");
  s.doc.Flashback().SetFlashbackLossless(0);
  const std::filesystem::path good = s.folder / "good.flb";
  ASSERT_EQ(s.doc.Flashback().SaveFlashbackState(0, good, s.map.data(), StateDoc::W, StateDoc::H, s.loop), 1);
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 200u);
  auto put32 = [](std::vector<uint8_t> b, size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
    return b;
  };
  auto get32 = [&](size_t at) {
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24);
  };
  // Offsets: 4 counters, 8 loop values, then slot 0's present, width, height,
  // length and stream, slot 1110 likewise, then the map record.
  const size_t slot0 = 48;
  const size_t slot1110 = slot0 + 16 + static_cast<size_t>(get32(slot0 + 12));
  const size_t mapRecord = slot1110 + 16 + static_cast<size_t>(get32(slot1110 + 12));
  const int32_t mapLength = get32(mapRecord + 12);
  ASSERT_GT(mapLength, 0);
  ASSERT_EQ(mapRecord + 16 + static_cast<size_t>(mapLength), bytes.size());
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<Case> cases = {
      {"empty file", {}},
      {"cut in the counters", {bytes.begin(), bytes.begin() + 10}},
      {"cut in the first canvas", {bytes.begin(), bytes.begin() + 100}},
      {"cut before the map", {bytes.begin(), bytes.end() - 40}},
      {"one byte short", {bytes.begin(), bytes.end() - 1}},
      {"trailing bytes", [&] { auto b = bytes; b.push_back(0); return b; }()},
      {"present flag 7", put32(bytes, slot0, 7)},
      {"canvas of another size", put32(bytes, slot0 + 4, StateDoc::W + 1)},
      {"huge stream length", put32(bytes, slot0 + 12, 0x7FFFFFF0)},
      {"negative stream length", put32(bytes, slot0 + 12, -8)},
      {"broken JPEG stream", [&] { auto b = bytes; for (size_t i = slot0 + 20; i < slot0 + 60; ++i) b[i] = 0x55; return b; }()},
      {"map length beyond the end", put32(bytes, mapRecord + 12, mapLength + 1)},
      {"raw map too short", put32(bytes, mapRecord + 12, 0)},
      {"map of another width", put32(bytes, mapRecord + 4, StateDoc::W - 1)},
      {"negative stroke count", put32(bytes, 0, -1)},
  };
  s.Fill(0x42);
  std::fill(s.map.begin(), s.map.end(), 77);
  const auto slot0Before = s.Slot(0), slot1110Before = s.Slot(1110);
  const auto mapBefore = s.map;
  s.doc.PaintRun().SetStrokesLaid(1234);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path bad = s.folder / "bad.flb";
    {
      std::ofstream out(bad, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(c.data.data()), static_cast<std::streamsize>(c.data.size()));
    }
    int32_t loop[CWYLDoc::kLoopBlockSize] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(s.doc.Flashback().RestoreFlashbackState(0, bad, s.map.data(), StateDoc::W, StateDoc::H, loop), 0);
    EXPECT_EQ(s.doc.PaintRun().StrokesLaid(), 1234);
    EXPECT_EQ(s.doc.PaintRun().StrokeCounter(), 455);
    EXPECT_EQ(loop[0], 1);
    EXPECT_EQ(loop[7], 8);
    EXPECT_EQ(s.Slot(0), slot0Before);
    EXPECT_EQ(s.Slot(1110), slot1110Before);
    EXPECT_EQ(s.map, mapBefore);
  }
  // A map of another run size is stale too.
  int32_t loop[CWYLDoc::kLoopBlockSize] = {};
  std::vector<int32_t> other(static_cast<size_t>(StateDoc::W) * (StateDoc::H + 1), 3);
  EXPECT_EQ(s.doc.Flashback().RestoreFlashbackState(0, good, other.data(), StateDoc::W, StateDoc::H + 1, loop), 0);
  EXPECT_EQ(s.Slot(0), slot0Before);
  // A missing file is no error worth a message.
  EXPECT_EQ(s.doc.Flashback().RestoreFlashbackState(0, s.folder / "none.flb", s.map.data(), StateDoc::W, StateDoc::H, loop), 0);
}

TEST(Flashback, WriteFailureSwitchesTheFeatureOffAndReports) {
  StateDoc s("flb_fail");
  test::WorkerRecorder rec;
  test::UseReporter(s.doc, rec);
  // The temporary folder is a file: nothing can be written below it.
  { std::ofstream(s.folder / "blocked") << "x"; }
  test::HostOf(s.doc).tempFolder = [&] { return s.folder / "blocked"; };
  s.doc.Flashback().SetFlashback(1);
  s.doc.Flashback().SetFlashbackInterval(1);
  s.doc.PaintRun().RunErrorMap() = s.map;
  s.doc.Flashback().BeginFlashbackStates();
  s.doc.Flashback().WriteFlashbackState();
  EXPECT_EQ(s.doc.Flashback().IsFlashbackOn(), 0);
  ASSERT_FALSE(rec.Messages().empty());
  EXPECT_EQ(rec.Messages().front().rfind("Low Disk!\nCannot flush memory to temporary disk.", 0), 0u);
}

// States taken while a real run paints: one is asked back later, and the run
// holds at the restored state exactly (raw canvases) or closely (JPEG).
TEST(Flashback, RunRestoresAnEarlierStateAndPaintsOn) {
  for (int lossless : {1, 0}) {
    SCOPED_TRACE(lossless ? "raw canvases" : "JPEG canvases");
    RunDoc r;
    ASSERT_TRUE(r.Load("coffee.png"));
    const std::filesystem::path temp = test::ScratchDir(lossless ? "flb_run_raw" : "flb_run_jpeg");
    CWYLDoc& d = *r.doc;
    test::HostOf(d).tempFolder = [&] { return temp; };
    r.settings.m_nNumStrokes = 300;
    d.Flashback().SetFlashback(1);
    d.Flashback().SetFlashbackLossless(lossless);
    d.Flashback().SetFlashbackInterval(20);
    d.Flashback().SetFlashbackMax(5);
    struct Snapshot {
      std::vector<uint32_t> slot0, slot1110;
      std::vector<int32_t> map;
      int64_t strokes = -1;
    } atWrite, atRestore;
    auto take = [&](Snapshot& s) {
      auto* a = d.Canvas().GetImageSlot(0);
      auto* b = d.Canvas().GetImageSlot(1110);
      s.slot0.assign(a->pixels(), a->pixels() + static_cast<size_t>(a->width) * a->height);
      s.slot1110.assign(b->pixels(), b->pixels() + static_cast<size_t>(b->width) * b->height);
      s.map = d.PaintRun().RunErrorMap();
      s.strokes = d.PaintRun().StrokesLaid();
    };
    std::atomic<int> restoredIndex{-1};
    bool asked = false;
    test::HostOf(d).flashbackWritten = [&](int index) {
      if (index == 2 && atWrite.strokes < 0) take(atWrite);
      if (!asked && d.PaintRun().StrokesLaid() == 200) {
        asked = true;
        d.Flashback().RequestFlashbackRestore(2);
      }
    };
    test::HostOf(d).flashbackRestored = [&](int index) {
      restoredIndex = index;
      take(atRestore);
    };
    ASSERT_TRUE(r.PaintToEnd());
    EXPECT_TRUE(r.recorder.Messages().empty());
    ASSERT_EQ(restoredIndex.load(), 2);
    EXPECT_EQ(atWrite.strokes, 60);
    EXPECT_EQ(atRestore.strokes, 60);
    EXPECT_EQ(atRestore.map, atWrite.map);
    if (lossless) {
      EXPECT_EQ(atRestore.slot0, atWrite.slot0);
      EXPECT_EQ(atRestore.slot1110, atWrite.slot1110);
    } else {
      ASSERT_EQ(atRestore.slot1110.size(), atWrite.slot1110.size());
      double diff = 0;
      for (size_t i = 0; i < atWrite.slot1110.size(); ++i)
        for (int sh : {0, 8, 16})
          diff += std::abs(int((atRestore.slot1110[i] >> sh) & 0xFF) - int((atWrite.slot1110[i] >> sh) & 0xFF));
      EXPECT_LT(diff / (3.0 * atWrite.slot1110.size()), 3.0);
    }
    // The run painted on to its full count from there, and left no state file.
    EXPECT_EQ(d.PaintRun().StrokesLaid(), test::PlannedTurns(d, r.settings.m_nDetails, 300));
    EXPECT_TRUE(d.Output().HasImage());
    for (const auto& e : std::filesystem::directory_iterator(temp))
      EXPECT_NE(e.path().extension(), ".flb") << e.path();
    CISImageEx thumb;
    EXPECT_TRUE(d.GetFlashbackThumbnail(5, thumb));
  }
}

TEST(Flashback, BatchRunsKeepNoStates) {
  RunDoc r;
  ASSERT_TRUE(r.Load("rocket.jpg"));
  const std::filesystem::path temp = test::ScratchDir("flb_batch");
  test::HostOf(*r.doc).tempFolder = [&] { return temp; };
  r.settings.m_nNumStrokes = 100;
  r.doc->Flashback().SetFlashback(1);
  r.doc->Flashback().SetFlashbackInterval(1);
  r.doc->SetBatchMode(1);
  int written = 0;
  test::HostOf(*r.doc).flashbackWritten = [&](int) { ++written; };
  ASSERT_TRUE(r.PaintToEnd());
  EXPECT_EQ(written, 0);
  CISImageEx thumb;
  EXPECT_FALSE(r.doc->GetFlashbackThumbnail(0, thumb));
  EXPECT_TRUE(std::filesystem::is_empty(temp));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// The run's working input kept beside the states: written once at the set-up
// and read back into slot 1100 when a restored state needs the input of the
// run's start again; a file of another size is refused and changes nothing.
TEST(Flashback, TheKeptWorkingInputComesBackOnlyAtItsOwnSize) {
  StateDoc s("flb_input");
  ASSERT_TRUE(s.doc.Canvas().AllocImageSlot(1100, StateDoc::W, StateDoc::H));
  auto* in = s.doc.Canvas().GetImageSlot(1100);
  for (int32_t i = 0; i < StateDoc::W * StateDoc::H; ++i)
    in->pixels()[i] = static_cast<uint32_t>((90 + i % StateDoc::W) << 16 | (40 + i / StateDoc::W * 3) << 8 | 120);
  const std::vector<uint32_t> original(in->pixels(), in->pixels() + StateDoc::W * StateDoc::H);
  s.doc.Flashback().SetFlashback(1);
  s.doc.Flashback().SetFlashbackMax(3);
  s.doc.Flashback().BeginFlashbackStates();
  const std::filesystem::path kept = s.folder / "wyl_temp_in.flb";
  ASSERT_TRUE(std::filesystem::exists(kept));
  std::fill(in->pixels(), in->pixels() + StateDoc::W * StateDoc::H, 0u);
  ASSERT_EQ(s.doc.Flashback().LoadSlotFromFile(1100, kept), 1);
  double diff = 0;
  for (size_t i = 0; i < original.size(); ++i)
    for (int sh : {0, 8, 16}) diff += std::abs(int((in->pixels()[i] >> sh) & 0xFF) - int((original[i] >> sh) & 0xFF));
  EXPECT_LT(diff / (3.0 * original.size()), 3.0);
  // A run of another working size does not take it.
  ASSERT_TRUE(s.doc.Canvas().AllocImageSlot(1100, StateDoc::W + 2, StateDoc::H));
  in = s.doc.Canvas().GetImageSlot(1100);
  std::fill(in->pixels(), in->pixels() + (StateDoc::W + 2) * StateDoc::H, 0x123456u);
  EXPECT_EQ(s.doc.Flashback().LoadSlotFromFile(1100, kept), 0);
  EXPECT_TRUE(std::all_of(in->pixels(), in->pixels() + (StateDoc::W + 2) * StateDoc::H,
                          [](uint32_t p) { return p == 0x123456u; }));
}

}  // namespace
}  // namespace wyl
