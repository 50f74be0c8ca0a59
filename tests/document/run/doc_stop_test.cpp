// The document's long stroke-effect passes follow the run's stop request.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/wyl_doc.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

void FillReference(CWYLDoc& doc, int w, int h) {
  ASSERT_TRUE(doc.Canvas().PrepareStrokeSlots(w, h));
  uint32_t* ref = doc.Canvas().GetImageSlot(1100)->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ref[y * w + x] = ((x / 20 + y / 20) % 2) ? 0x00E0D0C0u : 0x00302010u;
}

TEST(DocStopRequest, StoppedDetailFieldLeavesNoMap) {
  CWYLDoc doc;
  FillReference(doc, 200, 150);
  doc.m_bDetailField = 1;
  doc.StrokeFx().BuildDetailField();
  ASSERT_EQ(doc.StrokeFx().DetailFieldMap().size(), 200u * 150u);
  test::HostOf(doc).stopRequested = [] { return true; };
  doc.StrokeFx().BuildDetailField();
  EXPECT_TRUE(doc.StrokeFx().DetailFieldMap().empty());
  EXPECT_EQ(doc.StrokeFx().DetailFieldW(), 0);
  EXPECT_EQ(doc.Canvas().GetDetailFieldAt(10, 10), 255);  // no map suppresses nothing
}

TEST(DocStopRequest, StoppedWobblyEdgeKeepsThePicture) {
  CWYLDoc doc;
  const int w = 160, h = 120;
  std::vector<uint8_t> pic(w * h * 3);
  for (size_t i = 0; i < pic.size(); ++i) pic[i] = static_cast<uint8_t>((i / 3 % w / 10 + i / 3 / w / 10) % 2 ? 220 : 30);
  const std::vector<uint8_t> orig = pic;
  doc.StrokeFx().ApplyWobblyEdge(pic.data(), w, h, 200);
  ASSERT_NE(pic, orig);
  pic = orig;
  test::HostOf(doc).stopRequested = [] { return true; };
  doc.StrokeFx().ApplyWobblyEdge(pic.data(), w, h, 200);
  EXPECT_EQ(pic, orig);
}

TEST(DocStopRequest, StoppedFlatBlendPaintsNoStroke) {
  CWYLDoc doc;
  ASSERT_TRUE(doc.Canvas().PrepareStrokeSlots(64, 48));
  std::fill_n(doc.Canvas().GetImageSlot(1100)->pixels(), 64 * 48, 0x00606060u);
  uint32_t* c = doc.Canvas().GetImageSlot(0)->pixels();
  for (int i = 0; i < 64 * 48; ++i) c[i] = (i % 64 / 4) % 2 ? 0x00F0F0F0u : 0x00101010u;
  const std::vector<uint32_t> canvas(c, c + 64 * 48);
  std::vector<int32_t> err(64 * 48);
  doc.Canvas().ComputeDifferenceMap(err.data());
  const std::vector<int32_t> errBefore = err;
  test::HostOf(doc).stopRequested = [] { return true; };
  doc.Canvas().BlendFlatAreas(err.data());
  EXPECT_EQ(std::vector<uint32_t>(c, c + 64 * 48), canvas);
  EXPECT_EQ(err, errBefore);
  ASSERT_EQ(doc.Canvas().FlatBlendMap().size(), 64u * 48);  // the map is whole
}

TEST(DocStopRequest, StoppedFlowInkKeepsThePicture) {
  CWYLDoc doc;
  DocTestAccess::AdvancedSwitches(doc).m_bEdgeOn = 1;
  DocTestAccess::AdvancedSwitches(doc).m_bLineOn = 1;
  DocTestAccess::AdvancedSwitches(doc).m_nEdgeStrength = 80;
  DocTestAccess::AdvancedSwitches(doc).m_nLineStrength = 80;
  ASSERT_TRUE(doc.StrokeFx().AdvancedSwitches().IsActive());
  CISImageEx img;
  ASSERT_EQ(img.CreateFromSize(200, 150, 24), 0u);
  for (int i = 0; i < 200 * 150 * 3; ++i) img.GetPixels()[i] = static_cast<uint8_t>((i / 3 % 200 / 10 + i / 600 / 10) % 2 ? 210 : 40);
  std::vector<uint8_t> orig(img.GetPixels(), img.GetPixels() + 200 * 150 * 3);
  CISImageEx inked;
  ASSERT_EQ(inked.Copy(img), 0u);
  doc.StrokeFx().RunFlowInk(inked);
  ASSERT_NE(std::vector<uint8_t>(inked.GetPixels(), inked.GetPixels() + 200 * 150 * 3), orig);
  test::HostOf(doc).stopRequested = [] { return true; };
  doc.StrokeFx().RunFlowInk(img);
  EXPECT_EQ(std::vector<uint8_t>(img.GetPixels(), img.GetPixels() + 200 * 150 * 3), orig);
}

}  // namespace
}  // namespace wyl
