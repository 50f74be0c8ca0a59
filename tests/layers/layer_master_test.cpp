// The layer stack: factory and editing, clipping rules, snapshots, the
// stack record and preset files (round trip and refused damage), the
// compositing rules and the on-canvas placement.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "imaging/quick_bitmap8.h"
#include "layers/layer_master.h"
#include "layers/layer_tone.h"
#include "layers/layer_types.h"
#include "platform/core/archive.h"
#include "tests/layers/layer_fixtures.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

std::vector<uint8_t> Record(CLayerMaster& m) {
  Archive ar = Archive::ForStoring();
  m.Serialize(ar);
  return ar.TakeBuffer();
}

TEST(LayerBase, FreshLayerDefaultsAndKnobAccess) {
  CLayer l;
  EXPECT_EQ(l.m_strName, "uninitialized");
  EXPECT_EQ(l.m_nTypeId, -1);
  EXPECT_EQ(l.m_nUniqueId, -1);
  EXPECT_EQ(l.m_nOpacity, 100);
  EXPECT_TRUE(l.m_bVisible && l.m_bWholeFrame);
  EXPECT_EQ(l.m_x1, 1);
  l.AddParam(0, "k", 5, 0, 10, 0);
  l.SetParamValue(0, 50);
  EXPECT_EQ(l.GetParamValue(0), 10);
  l.SetParamAux(0, 1e9);
  EXPECT_EQ(l.GetParamAux(0), 1e9);
  EXPECT_EQ(l.GetParamValue(7), 0);
  double x = 3, y = 4;
  l.AddCurvePoint(1, 2);
  l.GetCurvePoint(-1, x, y);
  l.GetCurvePoint(1, x, y);
  EXPECT_EQ(x, 3);
  l.m_x1 = 0.0001;
  int w, h;
  l.GetRegionSize(100, 100, w, h);
  EXPECT_EQ(w, 1);
  std::vector<uint8_t> buf(4 * 3 * 3, 0);
  l.m_strKey = "no-such-icon";
  l.CopyImageTo(buf.data(), 4, 3);
  EXPECT_EQ(buf[17], 64);
}

TEST(LayerBase, YCbCrConstants) {
  double r = 255, g = 255, b = 255;
  RGBToYCbCr(r, g, b);
  EXPECT_NEAR(r, 255, 1e-9);
  EXPECT_NEAR(g, 127.5, 1e-9);
  EXPECT_NEAR(b, 127.5, 1e-9);
  double y = 0, cb = 0, cr = 255;
  YCbCrToRGB(y, cb, cr);
  EXPECT_NEAR(y, 178.7805, 1e-9);
  EXPECT_EQ(cb, 0);
  EXPECT_EQ(cr, 0);
}

TEST(LayerBase, CopyFromWithoutTableDropsCurvePoints) {
  CLayerMaster m;
  auto a = m.CreateLayer(12), b = m.CreateLayer(12);
  a->AddCurvePoint(0.5, 0.5);
  a->m_nOpacity = 33;
  b->CopyFrom(*a);
  EXPECT_EQ(b->GetCurvePointCount(), 0);
  EXPECT_EQ(b->m_nOpacity, 33);
}

TEST(LayerStack, ResetAddRemoveMove) {
  CLayerMaster m;
  m.ResetToDefault();
  ASSERT_EQ(m.GetLayerCount(), 1);
  EXPECT_EQ(m.GetLayerAt(0)->m_strName, "Painted Image (Main)");
  EXPECT_TRUE(m.GetLayerAt(0)->m_bLocked);
  EXPECT_TRUE(m.IsBaseOnly());
  EXPECT_EQ(m.GetNextId(), 1);
  EXPECT_EQ(m.GetUndoCount(), 1u);
  CLayer* blur = m.AddLayer(12, -1, "any");
  EXPECT_EQ(blur->m_nUniqueId, 1);
  EXPECT_EQ(blur->m_strName, "Gaussian Blur");
  EXPECT_EQ(m.GetNextId(), 2);
  m.AddLayer(10);
  CLayer* mid = m.AddLayer(12, 1);
  EXPECT_EQ(m.GetLayerAt(2), mid);
  EXPECT_EQ(m.AddLayer(35), nullptr);
  EXPECT_EQ(m.GetNextId(), 4);
  EXPECT_EQ(m.RemoveLayer(0), 0);
  EXPECT_EQ(m.GetLayerCount(), 4);
  const int top = m.GetLayerAt(3)->m_nUniqueId;
  m.MoveLayerUp(top);
  EXPECT_EQ(m.GetLayerAt(3)->m_nUniqueId, top);
  m.MoveLayerDown(0);
  EXPECT_EQ(m.GetLayerAt(0)->m_nUniqueId, 0);
  EXPECT_EQ(m.RemoveLayer(top), 1);
  EXPECT_EQ(m.AddLayer(9)->m_nUniqueId, 4);  // ids are not reused
  m.MoveLayer(1, 3);
  EXPECT_EQ(m.GetLayerAt(2)->m_nUniqueId, 1);
  std::string name;
  std::vector<uint8_t> icon(10 * 10 * 3);
  EXPECT_EQ(CLayerMaster::GetTypeIcon(29, icon.data(), 10, 10, name), 1);
  EXPECT_EQ(name, "Little Planet");
  EXPECT_EQ(CLayerMaster::GetTypeIcon(35, icon.data(), 10, 10, name), 0);
}

TEST(LayerStack, ClippingRules) {
  CLayerMaster m;
  m.ResetToDefault();
  CLayer* a = m.AddLayer(12);
  CLayer* b = m.AddLayer(10);
  CLayer* mask = m.AddLayer(31);
  mask->m_nBlendMode = 26;
  EXPECT_EQ(m.CanClip(a->m_nUniqueId), 1);
  EXPECT_EQ(m.CanClip(b->m_nUniqueId), 0);
  a->m_bClip = 1;
  EXPECT_EQ(m.CanClip(b->m_nUniqueId), 1);
  EXPECT_EQ(m.CanClip(mask->m_nUniqueId), 0);
  EXPECT_EQ(m.CanClip(99), 0);
}

TEST(LayerStack, SnapshotsKeepAtMost101) {
  CLayerMaster m;
  m.ResetToDefault();
  {
    CLayerMaster r;
    Archive ar = Archive::ForLoading(m.GetSnapshot(0));
    r.Serialize(ar);
    ASSERT_EQ(r.GetLayerCount(), 1);
    EXPECT_EQ(r.GetLayerAt(0)->m_strName, "Layer: Painted Image");
  }
  for (int i = 1; i < 150; ++i) {
    m.GetLayerAt(0)->m_nOpacity = i % 101;
    m.CheckPoint();
  }
  EXPECT_EQ(m.GetUndoCount(), 101u);
  EXPECT_EQ(m.GetRedoCount(), 0u);
  CLayerMaster r;
  Archive ar = Archive::ForLoading(m.GetSnapshot(0));
  r.Serialize(ar);
  EXPECT_EQ(r.GetLayerAt(0)->m_nOpacity, 49);  // the 50th snapshot taken
}

TEST(LayerRecord, RoundTripKeepsEverySetting) {
  CLayerMaster m;
  m.ResetToDefault();
  CLayer* c = m.AddLayer(13);
  c->GetLUT()[10] = 99;
  c->AddCurvePoint(0.5, 0.7);
  c->m_nBlendMode = 14;
  c->m_nOpacity = 37;
  c->m_bClip = 1;
  CLayer* t = m.AddLayer(33);
  t->SetParamLabel(0, std::string(300, 'x'));
  t->SetParamValue(2, 17);
  t->m_x0 = 0.1;
  m.m_bPSDCompatible = 0;
  const auto bytes = Record(m);
  CLayerMaster r;
  Archive ar = Archive::ForLoading(bytes);
  r.Serialize(ar);
  ASSERT_EQ(r.GetLayerCount(), 3);
  EXPECT_EQ(r.m_bPSDCompatible, 0);
  EXPECT_EQ(r.GetNextId(), 3);
  const CLayer* c2 = r.GetLayerAt(1);
  EXPECT_EQ(c2->GetLUT()[10], 99);
  EXPECT_EQ(c2->GetCurvePointCount(), 3);
  EXPECT_EQ(c2->m_nBlendMode, 14);
  EXPECT_EQ(c2->m_nOpacity, 37);
  EXPECT_EQ(c2->m_bClip, 1);
  EXPECT_EQ(r.GetLayerAt(2)->GetParamLabel(0), std::string(300, 'x'));
  EXPECT_EQ(r.GetLayerAt(2)->GetParamValue(2), 17);
  EXPECT_EQ(r.GetLayerAt(2)->m_x0, 0.1);
  EXPECT_EQ(Record(r), bytes);
  // The 300-character label is stored with the long length prefix.
  const uint8_t longPrefix[] = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(longPrefix), std::end(longPrefix)), bytes.end());
}

TEST(LayerRecord, NextIdAndFlagRules) {
  CLayerMaster m;
  m.ResetToDefault();
  m.AddLayer(10)->m_nUniqueId = 4;
  m.AddLayer(10)->m_nUniqueId = 2;
  m.m_bPSDCompatible = 0;
  CLayerMaster r;
  Archive ar = Archive::ForLoading(Record(m));
  r.Serialize(ar);
  EXPECT_EQ(r.GetNextId(), 5);
  EXPECT_EQ(r.m_bPSDCompatible, 0);
  CLayerMaster base;
  base.ResetToDefault();
  base.m_bPSDCompatible = 0;
  Archive ar2 = Archive::ForLoading(Record(base));
  r.Serialize(ar2);
  EXPECT_EQ(r.m_bPSDCompatible, 1);  // the base layer alone blends PSD-compatibly
  EXPECT_EQ(r.GetLayerAt(0)->m_bLocked, 1);
}

TEST(LayerRecord, PresetFileRoundTripsAndDamagedFilesAreRefused) {
  const auto dir = test::ScratchDir("layers_presets");
  CLayerMaster m;
  m.ResetToDefault();
  m.AddLayer(28)->SetParamValue(1, 7.5);
  m.AddLayer(31)->SetParamValue(0, RGB(1, 2, 3));
  const auto path = dir / "good.lyr";
  ASSERT_TRUE(m.SavePreset(path));
  CLayerMaster r;
  ASSERT_TRUE(r.LoadPreset(path));
  EXPECT_EQ(Record(r), Record(m));

  // Every truncation of the file is refused and the working stack stays.
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  CLayerMaster work;
  work.ResetToDefault();
  for (int i = 0; i < 5; ++i) work.AddLayer(10);
  const auto before = Record(work);
  const size_t recordEnd = bytes.size() - 4;  // the int 0 after the record is optional
  for (size_t n = 0; n < recordEnd; n += 3) {
    const auto p = dir / "cut.lyr";
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(n));
    std::string err;
    EXPECT_FALSE(work.LoadPreset(p, &err)) << n;
    EXPECT_FALSE(err.empty());
    ASSERT_EQ(Record(work), before) << n;
  }
}

// Patches one int of a stored record and expects a refusal.
void ExpectRefused(std::vector<uint8_t> bytes, size_t offset, int32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
  CLayerMaster work;
  work.ResetToDefault();
  work.AddLayer(10);
  const auto before = Record(work);
  Archive ar = Archive::ForLoading(bytes);
  EXPECT_THROW(work.Serialize(ar), ArchiveError) << offset << " " << value;
  EXPECT_EQ(Record(work), before);
}

TEST(LayerRecord, HostileCountsAndIdsAreRefused) {
  CLayerMaster m;
  m.ResetToDefault();
  m.AddLayer(12);
  const auto bytes = Record(m);
  ExpectRefused(bytes, 4, 1 << 30);   // entry count
  ExpectRefused(bytes, 4, -1);
  ExpectRefused(bytes, 8, 77);        // unknown type id
  ExpectRefused(bytes, 16, 77);       // record type differs from its entry
  // A knob count far beyond the file: the base layer's knob list follows
  // 13 fields and the source name "PAINTEDIMG".
  const size_t knobCount = 16 + 4 + 4 * 8 + 8 * 4 + 3 + 20;
  ExpectRefused(bytes, knobCount, 1 << 28);
  // Wrong magic: nothing changes and nothing is raised.
  auto bad = bytes;
  bad[0] ^= 1;
  CLayerMaster work;
  work.ResetToDefault();
  for (int i = 0; i < 4; ++i) work.AddLayer(10);
  const auto before = Record(work);
  Archive ar = Archive::ForLoading(bad);
  work.Serialize(ar);
  EXPECT_EQ(Record(work), before);
}

TEST(LayerRecord, KnobRangesComeFromTheTypeNotTheFile) {
  CLayerMaster m;
  m.ResetToDefault();
  CLayer* d = m.AddLayer(28);
  // A crafted file widens the radius range and sets it to a million.
  d->GetParams().GetEntry(1)->max = 1e7;
  d->GetParams().GetEntry(1)->value = 1e6;
  d->GetParams().GetEntry(1)->label = "Hacked";
  CLayerMaster r;
  Archive ar = Archive::ForLoading(Record(m));
  r.Serialize(ar);
  const CLayer* l = r.GetLayerAt(1);
  EXPECT_EQ(l->GetParamValue(1), 12);
  EXPECT_EQ(l->GetParamLabel(1), "Radius");
  double lo, hi;
  l->GetParams().GetRange(1, lo, hi);
  EXPECT_EQ(hi, 12);
}

TEST(LayerRender, EmptyStackAndBaseLayer) {
  CLayerMaster m;
  CQuickBitmap d;
  d.Create(20, 10);
  d.Fill(RGB(9, 9, 9), 9);
  m.Render(nullptr, nullptr, nullptr, d, 1, 0);
  EXPECT_EQ(d.GetData()[0], 0);
  EXPECT_EQ(d.GetData()[3], 0);
  CISImageEx painted;
  test::MakePainted(painted, 20, 10);
  m.ResetToDefault();
  m.Render(&painted, nullptr, nullptr, d, 1, 1);
  std::vector<uint8_t> want(20 * 10 * 4);
  painted.CopyToBGRA(want.data(), 20, 10);
  // Only colours are blended; the composite's alpha stays as the fill left it.
  for (size_t i = 0; i < want.size(); ++i)
    if (i % 4 != 3) {
      ASSERT_EQ(want[i], d.GetData()[i]) << i;
    }
  EXPECT_TRUE(m.GetLayerAt(0)->m_Thumbnail.IsValid());
}

TEST(LayerRender, MaskLayerGatesTheNextLayer) {
  CISImageEx painted;
  test::MakePainted(painted, 16, 8);
  CLayerMaster m;
  m.ResetToDefault();
  CLayer* mask = m.AddLayer(31);  // solid colour as the mask source
  mask->m_nBlendMode = 26;
  mask->SetParamValue(0, RGB(2, 1, 1));  // blue 1, green 1, red 2: g = floor(4 / 3) / 255
  CLayer* white = m.AddLayer(31);
  white->SetParamValue(0, RGB(255, 255, 255));
  CQuickBitmap d, ref;
  d.SetHighPrecision(true);
  d.Create(16, 8);
  m.Render(&painted, nullptr, nullptr, d, 1, 0);
  CLayerMaster base;
  base.ResetToDefault();
  ref.SetHighPrecision(true);
  ref.Create(16, 8);
  base.Render(&painted, nullptr, nullptr, ref, 1, 0);
  double r = 0, g = 0, b = 0, r0 = 0, g0 = 0, b0 = 0;
  d.GetPixelRGB(3, 3, r, g, b);
  ref.GetPixelRGB(3, 3, r0, g0, b0);
  const double gm = 1.0 / 255;
  EXPECT_NEAR(r, std::trunc((gm * 255 + (1 - gm) * r0) * 100) / 100, 0.011);
}

TEST(LayerRender, ClippedLayerChangesOnlyItsSourceLayer) {
  CISImageEx painted;
  test::MakePainted(painted, 12, 12);
  CLayerMaster m;
  m.ResetToDefault();
  CLayer* solid = m.AddLayer(31);
  solid->SetParamValue(0, RGB(100, 100, 100));
  solid->m_nBlendMode = 0;
  CLayer* inv = m.AddLayer(10);
  inv->m_bClip = 1;
  CQuickBitmap d;
  d.Create(12, 12);
  m.Render(&painted, nullptr, nullptr, d, 1, 0);
  EXPECT_EQ(d.GetData()[0], 155);  // the solid layer inverted, then put over
  // A clipped layer above an effect layer is never applied.
  CLayerMaster e;
  e.ResetToDefault();
  e.AddLayer(19);
  e.AddLayer(10)->m_bClip = 1;
  CLayerMaster f;
  f.ResetToDefault();
  f.AddLayer(19);
  CQuickBitmap d1, d2;
  d1.Create(12, 12);
  d2.Create(12, 12);
  e.Render(&painted, nullptr, nullptr, d1, 1, 0);
  f.Render(&painted, nullptr, nullptr, d2, 1, 0);
  EXPECT_EQ(0, std::memcmp(d1.GetData(), d2.GetData(), 12 * 12 * 4));
}

TEST(LayerRender, OutlineLayerWithoutMapIsWhite) {
  CLayerMaster m;
  m.ResetToDefault();
  m.AddLayer(8);
  CISImageEx painted;
  test::MakePainted(painted, 10, 10);
  CQuickBitmap d;
  d.Create(10, 10);
  m.Render(&painted, nullptr, nullptr, d, 1, 0);
  EXPECT_EQ(d.GetData()[40], 255);
  CQuickBitmap8 outline;
  outline.Create(10, 10);
  outline.Fill(255);
  m.Render(&painted, &outline, nullptr, d, 1, 0);
  EXPECT_EQ(d.GetData()[40], 0);  // bright strokes become dark lines
}

TEST(LayerPlacement, HandlesHitsAndDrags) {
  CLayerMaster m;
  m.ResetToDefault();
  CLayer* s = m.AddLayer(31);
  m.SetRegionLayer(s->m_nUniqueId);
  EXPECT_FALSE(m.DrawRegionHandles(0, 0, 1000, 1000));  // whole frame: nothing
  EXPECT_FALSE(m.RegionMouseDown(500, 500));
  s->m_bWholeFrame = 0;
  s->m_x0 = 0.2, s->m_y0 = 0.2, s->m_x1 = 0.4, s->m_y1 = 0.3;
  ASSERT_TRUE(m.DrawRegionHandles(0, 0, 1000, 1000));
  EXPECT_EQ(m.m_Handles[5][0], 400);
  EXPECT_EQ(m.m_Handles[5][1], 250);
  EXPECT_TRUE(m.RegionMouseDown(195, 250));
  EXPECT_EQ(m.m_nHitHandle, 8);
  m.RegionMouseUp();
  EXPECT_FALSE(m.RegionMouseDown(194, 250));
  // Corner 2 dragged to a width of 0.4 keeps the aspect: height 0.2.
  ASSERT_TRUE(m.RegionMouseDown(400, 300));
  EXPECT_EQ(m.m_nHitHandle, 2);
  EXPECT_EQ(m.GetRegionCursor(), 1);
  EXPECT_EQ(m.RegionMouseMove(600, 300), 1);
  EXPECT_NEAR(s->m_x1 - s->m_x0, 0.4, 1e-12);
  EXPECT_NEAR(s->m_y1 - s->m_y0, 0.2, 1e-12);
  EXPECT_EQ(m.RegionMouseUp(), 1);
  // Handle 5 dragged past the left edge stops at 0.05.
  m.DrawRegionHandles(0, 0, 1000, 1000);
  ASSERT_TRUE(m.RegionMouseDown(m.m_Handles[5][0], m.m_Handles[5][1]));
  m.RegionMouseMove(0, m.m_Handles[5][1]);
  EXPECT_NEAR(s->m_x1 - s->m_x0, 0.05, 1e-12);
  m.RegionMouseUp();
  // Moving past the right edge leaves x1 above 1.
  m.DrawRegionHandles(0, 0, 1000, 1000);
  ASSERT_TRUE(m.RegionMouseDown(m.m_Handles[0][0] + 10, m.m_Handles[0][1] + 10));
  m.RegionMouseMove(1500, 300);
  EXPECT_GT(s->m_x1, 1);
}

}  // namespace
}  // namespace wyl
