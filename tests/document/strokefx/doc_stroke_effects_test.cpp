// The document's stroke-effect steps: the flow-ink step in both picture forms
// with its activity rule, status lines and banner, the swirl and sky step's
// working sizes, gates and border rules, and the wobbly-edge warp's 360 rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "tests/support/test_data.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

void LoadPhoto(CISImageEx& img, const char* name) {
  ASSERT_EQ(img.LoadFile(test::TestDataFile(name)), 0u);
  ASSERT_EQ(img.m_nBits, 24u);
}

TEST(DocFlowInk, InactiveBlockChangesNothing) {
  auto doc = std::make_unique<CWYLDoc>();
  std::vector<std::string> status;
  int banners = 0;
  test::HostOf(*doc).statusLine1 = [&](const std::string& s) { status.push_back(s); };
  test::HostOf(*doc).showStepBanner = [&](const std::string&, const std::string&, const std::string&) { ++banners; };
  DocTestAccess::AdvancedSwitches(*doc).m_bEdgeOn = 1;
  DocTestAccess::AdvancedSwitches(*doc).m_nEdgeStrength = 0;
  CISImageEx img;
  LoadPhoto(img, "photos/chelsea.png");
  CISImageEx before;
  ASSERT_EQ(before.Copy(img), 0u);
  doc->StrokeFx().RunFlowInk(img);
  EXPECT_TRUE(status.empty());
  EXPECT_EQ(banners, 0);
  EXPECT_EQ(0, memcmp(img.GetPixels(), before.GetPixels(), size_t(img.m_nWidth) * img.m_nHeight * 3));
}

TEST(DocFlowInk, ImageAndBufferFormsGetTheSameInk) {
  auto doc = std::make_unique<CWYLDoc>();
  std::vector<std::string> status;
  int banners = 0, hides = 0;
  test::HostOf(*doc).statusLine1 = [&](const std::string& s) { status.push_back(s); };
  test::HostOf(*doc).statusLine2 = [&](const std::string& s) { status.push_back(s); };
  test::HostOf(*doc).showStepBanner = [&](const std::string& c, const std::string& sub, const std::string& pic) {
    EXPECT_EQ(c, "Flow Ink");
    EXPECT_EQ(sub, "pellix");
    EXPECT_EQ(pic, "flowink.jpg");
    ++banners;
  };
  test::HostOf(*doc).hideStepBanner = [&] { ++hides; };
  DocTestAccess::AdvancedSwitches(*doc).m_bEdgeOn = 1;
  DocTestAccess::AdvancedSwitches(*doc).m_nEdgeInk = 0;
  DocTestAccess::AdvancedSwitches(*doc).m_nBaseGamma = 120;
  CISImageEx img;
  LoadPhoto(img, "photos/astronaut.png");
  const int w = int(img.m_nWidth), h = int(img.m_nHeight);
  std::vector<uint8_t> bgra(size_t(w) * h * 4);
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    bgra[i * 4] = img.GetPixels()[i * 3 + 2];
    bgra[i * 4 + 1] = img.GetPixels()[i * 3 + 1];
    bgra[i * 4 + 2] = img.GetPixels()[i * 3];
    bgra[i * 4 + 3] = 0x5A;
  }
  CISImageEx orig;
  ASSERT_EQ(orig.Copy(img), 0u);
  doc->StrokeFx().RunFlowInk(img);
  doc->StrokeFx().RunFlowInkOnBuffer(bgra.data(), w, h);
  EXPECT_EQ(status, (std::vector<std::string>{"Flow", "Ink", "Flow", "Ink"}));
  EXPECT_EQ(banners, 2);
  EXPECT_EQ(hides, 2);
  size_t changed = 0;
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    ASSERT_EQ(bgra[i * 4 + 2], img.GetPixels()[i * 3]) << i;
    ASSERT_EQ(bgra[i * 4 + 1], img.GetPixels()[i * 3 + 1]);
    ASSERT_EQ(bgra[i * 4], img.GetPixels()[i * 3 + 2]);
    ASSERT_EQ(bgra[i * 4 + 3], 0x5A);
    changed += img.GetPixels()[i * 3] != orig.GetPixels()[i * 3];
  }
  EXPECT_GT(changed, size_t(w) * h / 4);  // the gamma alone moves most pixels
  doc->StrokeFx().RunFlowInkOnBuffer(bgra.data(), 7, 100);  // too small: nothing
}

TEST(DocFlowInk, SkyMaskKeepsTheInkOut) {
  auto doc = std::make_unique<CWYLDoc>();
  DocTestAccess::AdvancedSwitches(*doc).m_bEdgeOn = 1;
  DocTestAccess::AdvancedSwitches(*doc).m_bSky = 1;
  CISImageEx img;
  LoadPhoto(img, "photos/chelsea.png");
  CISImageEx a, b;
  ASSERT_EQ(a.Copy(img), 0u);
  ASSERT_EQ(b.Copy(img), 0u);
  doc->StrokeFx().RunFlowInk(a);  // sky on but no sky mask: inked everywhere
  DocTestAccess::SkyMask(*doc).assign(16 * 16, 255);
  DocTestAccess::SwirlMapW(*doc) = DocTestAccess::SwirlMapH(*doc) = 16;
  DocTestAccess::SwirlMapsValid(*doc) = 1;
  DocTestAccess::AdvancedSwitches(*doc).m_nSkySoften = 0;  // the field is empty: no sky strokes either
  doc->StrokeFx().RunFlowInk(b);  // all sky: no ink at all
  EXPECT_EQ(0, memcmp(b.GetPixels(), img.GetPixels(), size_t(img.m_nWidth) * img.m_nHeight * 3));
  EXPECT_NE(0, memcmp(a.GetPixels(), img.GetPixels(), size_t(img.m_nWidth) * img.m_nHeight * 3));
}

TEST(DocFlowInk, OnlySkyPaintsTheVortexStrokes) {
  auto doc = std::make_unique<CWYLDoc>();
  DocTestAccess::AdvancedSwitches(*doc).m_bSky = 1;
  DocTestAccess::AdvancedSwitches(*doc).m_nSkyGate = 2;  // the whole frame is sky
  doc->m_brushEngine.m_nSwirlSeed = 99;
  doc->m_brushEngine.m_nSwirlCount = 4;
  CISImageEx img;
  LoadPhoto(img, "photos/rocket.jpg");
  doc->StrokeFx().BuildSwirlAndSkyMaps(&img, 0);
  ASSERT_EQ(doc->StrokeFx().SwirlMapsValid(), 1);
  CISImageEx a, b;
  ASSERT_EQ(a.Copy(img), 0u);
  ASSERT_EQ(b.Copy(img), 0u);
  doc->StrokeFx().RunFlowInk(a);
  doc->StrokeFx().RunFlowInk(b);
  const size_t n = size_t(img.m_nWidth) * img.m_nHeight * 3;
  EXPECT_EQ(0, memcmp(a.GetPixels(), b.GetPixels(), n));  // fixed seed: same strokes
  EXPECT_NE(0, memcmp(a.GetPixels(), img.GetPixels(), n));
}

TEST(DocSwirlSky, WorkingSizesGatesAndBorders) {
  auto doc = std::make_unique<CWYLDoc>();
  CISImageEx img;
  ASSERT_EQ(img.Create(2000, 1000, 24), 0u);
  memset(img.GetPixels(), 0, size_t(2000) * 1000 * 3);
  for (size_t i = 0; i < size_t(2000) * 1000; ++i) img.GetPixels()[i * 3 + 2] = 200;
  // Not needed: only a reset.
  doc->StrokeFx().BuildSwirlAndSkyMaps(&img, 0);
  EXPECT_EQ(doc->StrokeFx().SwirlMapsValid(), 0);
  EXPECT_EQ(doc->StrokeFx().SwirlMapW(), 0);

  DocTestAccess::AdvancedSwitches(*doc).m_bSky = 1;
  doc->m_brushEngine.m_nSwirlMapSize = 512;
  doc->StrokeFx().BuildSwirlAndSkyMaps(&img, 0);
  EXPECT_EQ(doc->StrokeFx().SwirlMapsValid(), 1);
  EXPECT_EQ(doc->StrokeFx().SwirlMapW(), 512);
  EXPECT_EQ(doc->StrokeFx().SwirlMapH(), 256);
  EXPECT_EQ(doc->StrokeFx().SwirlField().GetWidth(), 512);
  ASSERT_EQ(doc->StrokeFx().SkyMask().size(), 512u * 256);
  EXPECT_EQ(doc->StrokeFx().SkyMask()[200 * 512 + 100], 255);  // a uniform picture is all sky

  struct Case { int size, w, h, mw, mh; } cases[] = {
      {512, 1000, 2000, 256, 512}, {10, 400, 300, 64, 48}, {5000, 3000, 100, 2048, 68},
      {64, 4000, 40, 64, 8}};
  for (const Case& c : cases) {
    CISImageEx pic;
    ASSERT_EQ(pic.Create(c.w, c.h, 24), 0u);
    memset(pic.GetPixels(), 90, size_t(c.w) * c.h * 3);
    doc->m_brushEngine.m_nSwirlMapSize = c.size;
    doc->StrokeFx().BuildSwirlAndSkyMaps(&pic, 0);
    EXPECT_EQ(doc->StrokeFx().SwirlMapW(), c.mw) << c.size << " " << c.w;
    EXPECT_EQ(doc->StrokeFx().SwirlMapH(), c.mh) << c.size << " " << c.w;
  }

  // Gate 2: the whole frame; with a border the outer b cells are not sky and
  // the flat mask is 255 in its band.
  doc->m_brushEngine.m_nSwirlMapSize = 512;
  DocTestAccess::AdvancedSwitches(*doc).m_nSkyGate = 2;
  doc->StrokeFx().BuildSwirlAndSkyMaps(&img, 40);  // b = max(1, 512 * 40 / 2000) = 10
  const int mw = doc->StrokeFx().SwirlMapW();
  EXPECT_EQ(doc->StrokeFx().SkyMask()[100 * mw + 9], 0);
  EXPECT_EQ(doc->StrokeFx().SkyMask()[100 * mw + 10], 255);
  EXPECT_EQ(doc->StrokeFx().SkyMask()[100 * mw + mw - 11], 255);
  EXPECT_EQ(doc->StrokeFx().SkyMask()[100 * mw + mw - 10], 0);

  // Tiny or missing input: reset only.
  CISImageEx tiny;
  ASSERT_EQ(tiny.Create(31, 40, 24), 0u);
  doc->StrokeFx().BuildSwirlAndSkyMaps(&tiny, 0);
  EXPECT_EQ(doc->StrokeFx().SwirlMapsValid(), 0);
  EXPECT_TRUE(doc->StrokeFx().SkyMask().empty());
  doc->StrokeFx().BuildSwirlAndSkyMaps(nullptr, 0);
  EXPECT_EQ(doc->StrokeFx().SwirlMapH(), 0);
}

TEST(DocSwirlSky, RealPhotoSkyAndFixedSeedRepeats) {
  auto doc = std::make_unique<CWYLDoc>();
  DocTestAccess::AdvancedSwitches(*doc).m_bSky = 1;
  doc->m_brushEngine.m_nSwirlSeed = 4242;
  CISImageEx img;
  LoadPhoto(img, "photos/rocket.jpg");
  doc->StrokeFx().BuildSwirlAndSkyMaps(&img, 0);
  ASSERT_EQ(doc->StrokeFx().SwirlMapsValid(), 1);
  const std::vector<uint8_t> sky = doc->StrokeFx().SkyMask();
  const int mw = doc->StrokeFx().SwirlMapW(), mh = doc->StrokeFx().SwirlMapH();
  ASSERT_EQ(sky.size(), size_t(mw) * mh);
  const std::vector<uint8_t> angles(doc->StrokeFx().SwirlField().GetAngleMap(),
                                    doc->StrokeFx().SwirlField().GetAngleMap() + size_t(mw) * mh);
  doc->StrokeFx().BuildSwirlAndSkyMaps(&img, 0);
  EXPECT_EQ(doc->StrokeFx().SkyMask(), sky);
  EXPECT_EQ(0, memcmp(doc->StrokeFx().SwirlField().GetAngleMap(), angles.data(), angles.size()));
}

TEST(DocWobble, WarpsExceptInTheCubeMode) {
  auto doc = std::make_unique<CWYLDoc>();
  CISImageEx img;
  LoadPhoto(img, "photos/coffee.png");
  const size_t n = size_t(img.m_nWidth) * img.m_nHeight * 3;
  std::vector<uint8_t> a(img.GetPixels(), img.GetPixels() + n), b = a;
  DocTestAccess::Mode360(*doc) = 1;
  doc->StrokeFx().ApplyWobblyEdge(a.data(), int(img.m_nWidth), int(img.m_nHeight), 120);
  EXPECT_EQ(0, memcmp(a.data(), img.GetPixels(), n));
  DocTestAccess::Mode360(*doc) = 0;
  doc->StrokeFx().ApplyWobblyEdge(b.data(), int(img.m_nWidth), int(img.m_nHeight), 120);
  EXPECT_NE(0, memcmp(b.data(), img.GetPixels(), n));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocDetailField, BuiltFromTheReferenceSlotOrFreed) {
  auto doc = std::make_unique<CWYLDoc>();
  ASSERT_TRUE(doc->Canvas().PrepareStrokeSlots(96, 64));
  uint32_t* ref = doc->Canvas().GetImageSlot(1100)->pixels();
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) ref[y * 96 + x] = (x / 12) % 2 ? 0xFFE0E0E0u : 0xFF202020u;
  doc->m_bDetailField = 0;
  doc->StrokeFx().BuildDetailField();
  EXPECT_TRUE(doc->StrokeFx().DetailFieldMap().empty());
  doc->m_bDetailField = 1;
  doc->StrokeFx().BuildDetailField();
  ASSERT_EQ(doc->StrokeFx().DetailFieldMap().size(), 96u * 64);
  EXPECT_EQ(doc->StrokeFx().DetailFieldW(), 96);
  int maxv = 0;
  for (uint8_t v : doc->StrokeFx().DetailFieldMap()) maxv = std::max<int>(maxv, v);
  EXPECT_GT(maxv, 128);
  // A working size of 31 on a side: no map.
  ASSERT_TRUE(doc->Canvas().PrepareStrokeSlots(96, 31));
  doc->StrokeFx().BuildDetailField();
  EXPECT_TRUE(doc->StrokeFx().DetailFieldMap().empty());
  EXPECT_EQ(doc->StrokeFx().DetailFieldH(), 0);
}

}  // namespace
}  // namespace wyl
