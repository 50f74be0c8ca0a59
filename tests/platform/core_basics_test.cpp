// Geometry, colours, text conversion, the C runtime's random numbers and the
// parallel loops of the core layer.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/colorref.h"
#include "platform/core/crt_rand.h"
#include "platform/core/geometry.h"
#include "platform/core/parallel.h"
#include "platform/core/text.h"

using namespace wyl;

TEST(Geometry, IntersectAndUnion) {
  Rect r;
  EXPECT_TRUE(r.IntersectRect(Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
  EXPECT_EQ(r, Rect(5, 5, 10, 10));
  EXPECT_FALSE(r.IntersectRect(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
  EXPECT_TRUE(r.IsRectNull());
  EXPECT_TRUE(r.UnionRect(Rect(0, 0, 2, 2), Rect(5, 5, 6, 8)));
  EXPECT_EQ(r, Rect(0, 0, 6, 8));
  EXPECT_TRUE(Rect(0, 0, 3, 3).PtInRect({2, 2}));
  EXPECT_FALSE(Rect(0, 0, 3, 3).PtInRect({3, 2}));
}

TEST(Colorref, RedInTheLowByte) {
  Colorref c = RGB(0x12, 0x34, 0x56);
  EXPECT_EQ(c, 0x00563412u);
  EXPECT_EQ(GetRValue(c), 0x12);
  EXPECT_EQ(GetGValue(c), 0x34);
  EXPECT_EQ(GetBValue(c), 0x56);
}

TEST(Text, Utf8Utf16RoundTrip) {
  const std::string samples[] = {"", "plain", "Gr\xC3\xBC\xC3\x9F" "e", "\xE6\xB2\xB9\xE7\x94\xBB",
                                 "\xF0\x9F\x8E\xA8 brush"};
  for (const auto& s : samples) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x8E\xA8").size(), 2u);  // a surrogate pair
  EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\xFFFD");             // truncated sequence
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Text, Cp1252) {
  EXPECT_EQ(Cp1252ToUtf8("\x80 caf\xE9"), "\xE2\x82\xAC caf\xC3\xA9");
  EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC caf\xC3\xA9 \xE6\xB2\xB9"), "\x80 caf\xE9 ?");
  EXPECT_TRUE(EqualsNoCase("Canvas1.BGP", "canvas1.bgp"));
  EXPECT_FALSE(EqualsNoCase("canvas1.bgp", "canvas2.bgp"));
}

TEST(CrtRand, ClassicSequencePerThread) {
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  auto check = [&] {
    crt_srand(1);
    for (int e : expected) EXPECT_EQ(crt_rand(), e);
  };
  check();
  // A fresh thread starts at seed 1 and is not disturbed by others.
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      bool ok = true;
      for (int e : expected) ok = ok && crt_rand() == e;
      if (ok) ++good;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(good.load(), 4);
}

TEST(Parallel, ForCoversEveryIndexOnce) {
  for (int limit : {1, 2, 0}) {
    SetParallelThreadLimit(limit);
    std::vector<int> hits(10007, 0);
    parallel_for(0, static_cast<int64_t>(hits.size()), [&](int64_t i) { hits[i]++; });
    for (int h : hits) ASSERT_EQ(h, 1);
    std::atomic<int64_t> sum{0};
    parallel_for_chunks(0, 1000, [&](int64_t lo, int64_t hi) {
      for (int64_t i = lo; i < hi; ++i) sum += i;
    }, 16);
    EXPECT_EQ(sum.load(), 999 * 1000 / 2);
  }
  SetParallelThreadLimit(0);
}

// Bursts cover their indices once under every limit, back to back or with a
// pause between (the team asleep), from several callers at once and from
// inside a burst's own body; a body's exception reaches the caller and the
// team still runs the next burst.
TEST(Parallel, BurstsCoverEveryIndexOnce) {
  for (int limit : {1, 3, 0}) {
    SetParallelThreadLimit(limit);
    for (int round = 0; round < 30; ++round) {
      std::vector<int> hits(round * 37 + 1, 0);
      parallel_burst(static_cast<int64_t>(hits.size()), [&](int64_t i) { hits[i]++; }, round % 3 != 0);
      for (int h : hits) ASSERT_EQ(h, 1) << "limit " << limit << " round " << round;
      if (round % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::atomic<int> bad{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 3; ++t)
      callers.emplace_back([&] {
        for (int round = 0; round < 20; ++round) {
          std::vector<std::atomic<int>> hits(800);
          parallel_burst(8, [&](int64_t block) {
            parallel_burst(100, [&](int64_t i) { hits[static_cast<size_t>(block * 100 + i)]++; }, true);
          }, true);
          for (auto& h : hits)
            if (h.load() != 1) ++bad;
        }
      });
    for (auto& c : callers) c.join();
    EXPECT_EQ(bad.load(), 0) << "limit " << limit;
    EXPECT_THROW(parallel_burst(64, [](int64_t i) {
      if (i == 17) throw std::runtime_error("index 17");
    }), std::runtime_error);
    std::atomic<int64_t> sum{0};
    parallel_burst(100, [&](int64_t i) { sum += i; });
    EXPECT_EQ(sum.load(), 99 * 100 / 2);
  }
  SetParallelThreadLimit(0);
}

// Inside a burst session the session thread's loops run on the burst team:
// every index and chunk once, chunks disjoint and in range, nested sessions
// and loops inside loops included, with other threads' loops beside them;
// an exception still reaches the caller, and after the session the team
// serves bursts as before.
TEST(Parallel, SessionLoopsCoverTheirRangesOnce) {
  for (int limit : {1, 4, 0}) {
    SetParallelThreadLimit(limit);
    std::atomic<int> bad{0};
    std::thread other([&] {
      for (int round = 0; round < 40; ++round) {
        std::vector<std::atomic<int>> hits(500);
        parallel_for(0, 500, [&](int64_t i) { hits[static_cast<size_t>(i)]++; });
        for (auto& h : hits)
          if (h.load() != 1) ++bad;
      }
    });
    {
      const BurstSession session(500);
      const BurstSession inner(1);  // leaves the outer hold in place
      for (int round = 0; round < 40; ++round) {
        const int64_t begin = round * 3, end = begin + round * 29 + 1;
        std::vector<int> hits(static_cast<size_t>(end), 0);
        parallel_for(begin, end, [&](int64_t i) { hits[static_cast<size_t>(i)]++; });
        for (int64_t i = 0; i < end; ++i) ASSERT_EQ(hits[static_cast<size_t>(i)], i >= begin ? 1 : 0) << round;
        std::vector<std::atomic<int>> cells(static_cast<size_t>(end));
        parallel_for_chunks(begin, end, [&](int64_t lo, int64_t hi) {
          if (lo < begin || hi > end || lo >= hi) ++bad;
          parallel_for(lo, hi, [&](int64_t i) { cells[static_cast<size_t>(i)]++; });
        }, 7);
        for (int64_t i = begin; i < end; ++i) ASSERT_EQ(cells[static_cast<size_t>(i)].load(), 1) << round;
        parallel_burst(9, [&](int64_t) {}, false);
        if (round % 10 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      EXPECT_THROW(parallel_for(0, 64, [](int64_t i) {
        if (i == 17) throw std::runtime_error("index 17");
      }), std::runtime_error);
    }
    other.join();
    EXPECT_EQ(bad.load(), 0) << "limit " << limit;
    std::vector<int> hits(300, 0);
    parallel_burst(300, [&](int64_t i) { hits[static_cast<size_t>(i)]++; });
    for (int h : hits) ASSERT_EQ(h, 1) << "limit " << limit;
  }
  SetParallelThreadLimit(0);
}

// Loops under a limit run from several threads at once (and nested), with the
// limit switched between runs: each loop still covers its range once, on no
// more threads at the same time than the limit. (A thread waiting for a
// nested loop may take up another block of the same loop, and the threads
// may change during a loop, so threads at the same time are counted.)
TEST(Parallel, LimitedLoopsFromSeveralThreads) {
  // The cores this process may use (fewer than the machine has when it is
  // pinned to some, as by taskset).
  SetParallelThreadLimit(0);
  const int cores = ParallelConcurrency();
  for (int limit : {3, 2, 3}) {
    SetParallelThreadLimit(limit);
    EXPECT_EQ(ParallelConcurrency(), std::min(limit, cores));
    std::atomic<int> bad{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
      callers.emplace_back([&] {
        for (int round = 0; round < 20; ++round) {
          std::vector<int> hits(4000, 0);
          std::mutex lock;
          std::map<std::thread::id, int> depth;
          int running = 0, most = 0;
          parallel_for(0, 40, [&](int64_t block) {
            {
              std::lock_guard<std::mutex> hold(lock);
              if (depth[std::this_thread::get_id()]++ == 0) most = std::max(most, ++running);
            }
            parallel_for(block * 100, block * 100 + 100, [&](int64_t i) { hits[i]++; });
            std::lock_guard<std::mutex> hold(lock);
            if (--depth[std::this_thread::get_id()] == 0) --running;
          });
          for (int h : hits)
            if (h != 1) ++bad;
          if (most > limit) ++bad;
        }
      });
    for (auto& c : callers) c.join();
    EXPECT_EQ(bad.load(), 0) << "limit " << limit;
  }
  SetParallelThreadLimit(0);
}
