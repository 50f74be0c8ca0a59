// The document's long stroke-effect passes follow the run's stop request.
#include <gtest/gtest.h>

#include <vector>

#include "document/wyl_doc.h"

namespace wyl {
namespace {

void FillReference(CWYLDoc& doc, int w, int h) {
  ASSERT_TRUE(doc.PrepareStrokeSlots(w, h));
  uint32_t* ref = doc.GetImageSlot(1100)->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ref[y * w + x] = ((x / 20 + y / 20) % 2) ? 0x00E0D0C0u : 0x00302010u;
}

TEST(DocStopRequest, StoppedDetailFieldLeavesNoMap) {
  CWYLDoc doc;
  FillReference(doc, 200, 150);
  doc.m_bDetailField = 1;
  doc.BuildDetailField();
  ASSERT_EQ(doc.m_detailFieldMap.size(), 200u * 150u);
  doc.m_strokeHost.stopRequested = [] { return true; };
  doc.BuildDetailField();
  EXPECT_TRUE(doc.m_detailFieldMap.empty());
  EXPECT_EQ(doc.m_nDetailFieldW, 0);
  EXPECT_EQ(doc.GetDetailFieldAt(10, 10), 255);  // no map suppresses nothing
}

TEST(DocStopRequest, StoppedWobblyEdgeKeepsThePicture) {
  CWYLDoc doc;
  const int w = 160, h = 120;
  std::vector<uint8_t> pic(w * h * 3);
  for (size_t i = 0; i < pic.size(); ++i) pic[i] = static_cast<uint8_t>((i / 3 % w / 10 + i / 3 / w / 10) % 2 ? 220 : 30);
  const std::vector<uint8_t> orig = pic;
  doc.ApplyWobblyEdge(pic.data(), w, h, 200);
  ASSERT_NE(pic, orig);
  pic = orig;
  doc.m_strokeHost.stopRequested = [] { return true; };
  doc.ApplyWobblyEdge(pic.data(), w, h, 200);
  EXPECT_EQ(pic, orig);
}

}  // namespace
}  // namespace wyl
