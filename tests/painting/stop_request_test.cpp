// Long passes end at a stop request set from another thread while they run,
// and leave consistent state: whole-picture passes put the picture back as
// it was, stroke passes keep the whole strokes laid so far, the detail field
// reports no result.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "painting/detail_field.h"
#include "painting/flow_ink_engine.h"
#include "painting/pre_blend.h"
#include "painting/relief_light.h"
#include "painting/sky_vortex_strokes.h"
#include "painting/wobble_warp.h"

namespace wyl {
namespace {

// A stop flag that another thread raises once the pass has polled `polls`
// times; the poll that triggers it waits until the flag is up, so every
// later poll sees it.
class ThreadStop {
 public:
  explicit ThreadStop(int polls) : m_trigger(polls) {
    m_setter = std::thread([this] {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_cv.wait(lock, [this] { return m_go; });
      m_flag = true;
      m_cv.notify_all();
    });
  }
  ~ThreadStop() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_go = true;
    }
    m_cv.notify_all();
    m_setter.join();
  }
  StopCheck Check() {
    return [this] {
      if (++m_polls == m_trigger) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_go = true;
        m_cv.notify_all();
        m_cv.wait(lock, [this] { return m_flag.load(); });
      }
      return m_flag.load();
    };
  }
  bool Raised() const { return m_flag.load(); }

 private:
  const int m_trigger;
  std::atomic<int> m_polls{0};
  std::atomic<bool> m_flag{false};
  bool m_go = false;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::thread m_setter;
};

std::vector<uint8_t> Picture(int w, int h, int bpp) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * bpp);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(static_cast<size_t>(y) * w + x) * bpp];
      const bool bright = ((x / 23) + (y / 17)) % 2 == 0 || std::hypot(x - w / 2.0, y - h / 2.0) < h / 4.0;
      p[0] = static_cast<uint8_t>((bright ? 190 : 60) + (x * 7 + y * 3) % 29);
      p[1] = static_cast<uint8_t>((bright ? 170 : 80) + (x * 5 + y * 11) % 23);
      p[2] = static_cast<uint8_t>((bright ? 150 : 40) + (x * 13 + y) % 31);
      if (bpp == 4) p[3] = 255;
    }
  return v;
}

TEST(StopRequest, FlowInkPutsThePictureBack) {
  const int w = 480, h = 360;
  FlowInkParams p;
  p.mode = 2;
  p.edgeInk = 2;
  const std::vector<uint8_t> orig = Picture(w, h, 4);
  std::vector<uint8_t> full = orig;
  FlowInkEngine(reinterpret_cast<uint32_t*>(full.data()), w, h, p);
  ASSERT_NE(full, orig);
  for (int polls : {1, 4, 9}) {
    std::vector<uint8_t> buf = orig;
    ThreadStop stop(polls);
    FlowInkEngine(reinterpret_cast<uint32_t*>(buf.data()), w, h, p, stop.Check());
    EXPECT_TRUE(stop.Raised()) << polls;
    EXPECT_EQ(buf, orig) << polls;
    std::vector<uint8_t> rgb = Picture(w, h, 3), rgbOrig = rgb;
    ThreadStop stop2(polls);
    ApplyFlowInkRGB(rgb.data(), w, h, p, stop2.Check());
    EXPECT_TRUE(stop2.Raised()) << polls;
    EXPECT_EQ(rgb, rgbOrig) << polls;
  }
}

TEST(StopRequest, WobbleWarpPutsThePictureBack) {
  const int w = 400, h = 300;
  WobbleWarpParams p;
  SetWobbleStrength(200, p);
  const std::vector<uint8_t> orig = Picture(w, h, 3);
  std::vector<uint8_t> full = orig;
  ApplyWobbleWarp(full.data(), w, h, 3, 0, p);
  ASSERT_NE(full, orig);
  std::vector<uint8_t> buf = orig;
  ThreadStop stop(40);  // part way down the rows
  ApplyWobbleWarp(buf.data(), w, h, 3, 0, p, stop.Check());
  EXPECT_TRUE(stop.Raised());
  EXPECT_EQ(buf, orig);
}

TEST(StopRequest, ReliefPassesPutThePictureBack) {
  const int w = 320, h = 240;
  std::vector<uint16_t> height(static_cast<size_t>(w) * h);
  for (int i = 0; i < w * h; ++i) height[i] = static_cast<uint16_t>(30000 + 20000 * std::sin(i * 0.05));
  CReliefLight m;
  auto light = std::make_unique<CReliefLightSource>();
  light->m_nType = CReliefLightSource::Distant;
  light->m_dIntensity = 0.8;
  m.AddLight(std::move(light));
  m.m_dStrength = 2.0;
  m.SetHeightMap(height.data(), w, h);
  const std::vector<uint8_t> orig = Picture(w, h, 4);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<uint8_t> full = orig, buf = orig;
    ThreadStop stop(60);
    if (pass == 0) {
      m.Apply(full.data(), w, h);
      m.Apply(buf.data(), w, h, stop.Check());
    } else {
      m.ApplyFloat(full.data(), w, h);
      m.ApplyFloat(buf.data(), w, h, stop.Check());
    }
    ASSERT_NE(full, orig) << pass;
    EXPECT_TRUE(stop.Raised()) << pass;
    EXPECT_EQ(buf, orig) << pass;
  }
}

TEST(StopRequest, DetailFieldReportsNoResult) {
  const int w = 300, h = 200;
  const std::vector<uint8_t> px = Picture(w, h, 4);
  const uint32_t* pixels = reinterpret_cast<const uint32_t*>(px.data());
  DetailFieldParams params;
  DetailFieldResult full;
  ASSERT_TRUE(ComputeDetailField(pixels, w, h, params, full));
  for (int polls : {1, 50, 400}) {
    DetailFieldResult r;
    ThreadStop stop(polls);
    EXPECT_FALSE(ComputeDetailField(pixels, w, h, params, r, stop.Check())) << polls;
    EXPECT_TRUE(stop.Raised()) << polls;
    EXPECT_EQ(r.width, 0);
    EXPECT_TRUE(r.map.empty());
  }
}

CPreBlendParams PreBlendDefaults() {
  CPreBlendParams p;
  p.strength = 100; p.length = 30; p.edge = 26; p.cover = 250; p.structure = 6;
  p.busyThreshold = 40; p.freeAngles = 0;
  return p;
}

TEST(StopRequest, StrokePassesKeepTheStrokesLaidSoFar) {
  // Pre-blend: a stop after the first batch of draws leaves fewer strokes.
  const int w = 400, h = 300;
  const std::vector<uint8_t> orig = Picture(w, h, 3);
  std::vector<uint8_t> full = orig, part = orig;
  ApplyPreBlend(full.data(), w, h, 3, 0, PreBlendDefaults(), 11, nullptr);
  ThreadStop stop(2);
  ApplyPreBlend(part.data(), w, h, 3, 0, PreBlendDefaults(), 11, nullptr, stop.Check());
  EXPECT_TRUE(stop.Raised());
  EXPECT_NE(part, orig);
  EXPECT_NE(part, full);

  // Sky strokes: the top half of the picture is sky.
  const int sw = 640, sh = 480, mw = 32, mh = 24;
  std::vector<uint8_t> mask(static_cast<size_t>(mw) * mh, 0);
  for (int y = 0; y < mh / 2; ++y)
    for (int x = 0; x < mw; ++x) mask[y * mw + x] = 255;
  CSwirlField field;
  SwirlParams sp;
  sp.vortexCount = 3;
  sp.seed = 5;
  field.Build(mw, mh, sp, mask.data(), nullptr, mask.data());
  SkyVortexParams v;
  v.m_nSkyStrength = 34; v.m_nSkyBand = 9; v.m_nSkyPalette = 30; v.m_nSkyGold = 7;
  v.m_nSkyLen = 130; v.m_nSkyWidth = 110; v.m_nSkyCoverage = 320; v.m_nSkyHalo = 0;
  v.m_nSkySoften = 2; v.m_nSkyPalMode = 0; v.m_nSkyPalHue = 220; v.m_nSkyFill = 0;
  v.m_nSkyLightBias = 68; v.m_nSkyPaleShare = 28; v.m_nSkyPaleLift = 0;
  const std::vector<uint8_t> sky = Picture(sw, sh, 3);
  std::vector<uint8_t> skyFull = sky, skyPart = sky;
  PaintSkyVortexStrokes(skyFull.data(), sw, sh, 3, 0, field, mask.data(), mw, mh, v, 1);
  ThreadStop stop2(3);
  PaintSkyVortexStrokes(skyPart.data(), sw, sh, 3, 0, field, mask.data(), mw, mh, v, 1, stop2.Check());
  EXPECT_TRUE(stop2.Raised());
  EXPECT_NE(skyPart, sky);
  EXPECT_NE(skyPart, skyFull);
}

}  // namespace
}  // namespace wyl
