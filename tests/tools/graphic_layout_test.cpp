// The graphic-object layout model: its file round trip (pictures included),
// damaged files refused with the layout unchanged, lookups by id, the
// pressing rules and the portrait geometry.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/files_util.h"
#include "tests/support/test_data.h"
#include "tools/graphic_layout.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

// Two layers; the base holds a slider and a button with a 3 x 2 picture,
// the second a toggle with portrait geometry.
void Fill(CGraphicLayout& l) {
  l.RemoveAllLayers();
  l.m_crBackground = RGB(10, 20, 30);
  l.m_nNextLayerId = 2;
  CGraphicLayer& base = l.AddLayer(0, "base");
  CGraphicObject& s = base.AddObject();
  s.m_nKind = CGraphicObject::kSlider;
  s.m_nId = 1003;
  s.m_nValue = 77;
  s.m_dX = 0.25, s.m_dY = 0.5, s.m_dWidth = 0.5, s.m_dHeight = 0.1;
  CGraphicObject& b = base.AddObject();
  b.m_nKind = CGraphicObject::kButton;
  b.m_nId = 12;
  b.m_sName = "start";
  b.m_sText = "Start";
  b.m_bFrame = true;
  b.m_crColor1 = RGB(1, 2, 3);
  b.m_Source.Create(3, 2);
  for (int i = 0; i < 24; ++i) b.m_Source.GetData()[i] = uint8_t(i * 10 + 1);
  CGraphicLayer& page = l.AddLayer(1, "page");
  page.m_bSeeThrough = true;
  CGraphicObject& t = page.AddObject();
  t.m_nKind = CGraphicObject::kButton;
  t.m_nId = 2004;
  t.m_bToggle = true;
  t.m_dWidth = 0.1, t.m_dHeight = 0.1;
  t.m_bHasPortrait = true;
  t.m_dPortraitX = 0.5, t.m_dPortraitY = 0.25, t.m_dPortraitWidth = 0.2, t.m_dPortraitHeight = 0.3;
  t.m_nPortraitFontSize = 40;
}

std::vector<uint8_t> Saved(CGraphicLayout& l, const fs::path& p) {
  std::string error;
  EXPECT_TRUE(l.Save(p, &error)) << error;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(p, &bytes));
  return bytes;
}

TEST(GraphicLayout, FileReadsBackEveryLayerObjectAndPicture) {
  CGraphicLayout a;
  Fill(a);
  const fs::path dir = test::ScratchDir("graphic_layout");
  const std::vector<uint8_t> bytes = Saved(a, dir / "round.dat");
  CGraphicLayout b;
  ASSERT_TRUE(b.Load(dir / "round.dat"));
  ASSERT_EQ(b.m_Layers.size(), 2u);
  EXPECT_EQ(b.m_crBackground, RGB(10, 20, 30));
  EXPECT_EQ(b.m_nNextLayerId, 2);
  EXPECT_TRUE(b.m_Layers[1]->m_bSeeThrough);
  EXPECT_EQ(b.GetObjectValue(1003), 77);
  EXPECT_EQ(b.GetObjectName(12), "start");
  const CGraphicObject* start = b.FindObject(12);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->m_sText, "Start");
  EXPECT_EQ(start->m_crColor1, RGB(1, 2, 3));
  ASSERT_EQ(start->m_Source.Width(), 3);
  ASSERT_EQ(start->m_Source.Height(), 2);
  EXPECT_EQ(std::memcmp(start->m_Source.GetData(), a.FindObject(12)->m_Source.GetData(), 24), 0);
  // The reference size is taken from the size when read.
  const CGraphicObject* slider = b.FindObject(1003);
  EXPECT_EQ(slider->m_dRefWidth, 0.5);
  EXPECT_EQ(slider->m_dRefHeight, 0.1);
  // Once read, the layout writes the same bytes every time.
  const std::vector<uint8_t> again = Saved(b, dir / "again.dat");
  EXPECT_EQ(again.size(), bytes.size());
  CGraphicLayout c;
  ASSERT_TRUE(c.Load(dir / "again.dat"));
  EXPECT_EQ(Saved(c, dir / "third.dat"), again);
}

TEST(GraphicLayout, DamagedFileIsRefusedAndTheLayoutStays) {
  CGraphicLayout a;
  Fill(a);
  const fs::path dir = test::ScratchDir("graphic_layout");
  const std::vector<uint8_t> good = Saved(a, dir / "good.dat");
  std::vector<std::vector<uint8_t>> bad;
  for (size_t cut : {size_t(0), size_t(5), size_t(40), good.size() / 2, good.size() - 1}) bad.emplace_back(good.begin(), good.begin() + cut);
  std::vector<uint8_t> huge = good;
  huge[8] = 0xFF, huge[9] = 0xFF, huge[10] = 0xFF, huge[11] = 0x7F;  // the layer count
  bad.push_back(huge);
  const fs::path p = dir / "bad.dat";
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(AtomicSave(p, bad[i]));
    CGraphicLayout b;
    Fill(b);
    EXPECT_FALSE(b.Load(p));
    EXPECT_EQ(b.m_Layers.size(), 2u);
    EXPECT_EQ(b.GetObjectValue(1003), 77);
  }
  CGraphicLayout c;
  EXPECT_FALSE(c.Load(dir / "missing.dat"));
  EXPECT_EQ(c.m_Layers.size(), 1u);  // the default layer
  EXPECT_EQ(c.m_Layers[0]->m_sName, "SD_LAYER_0");
}

TEST(GraphicLayout, LookupsAndSettersByIdIgnoreUnknownIdsAndZero) {
  CGraphicLayout l;
  Fill(l);
  EXPECT_EQ(l.FindObject(0), nullptr);
  EXPECT_EQ(l.GetObjectValue(4242), 0);
  EXPECT_EQ(l.GetObjectName(4242), "");
  l.SetObjectText(4242, "x");  // nothing happens
  EXPECT_EQ(l.SelectLayer(9), nullptr);
  EXPECT_EQ(l.m_nCurrentLayer, 0);
  ASSERT_NE(l.SelectLayer(1), nullptr);
  EXPECT_EQ(l.m_nCurrentLayer, 1);
  l.SetObjectVisible(12, false);
  EXPECT_TRUE(l.FindObject(12)->m_bHidden);
  // A toggle shows pressed for 1 only; a plain button keeps its look.
  l.SetObjectValue(2004, 1);
  EXPECT_EQ(l.FindObject(2004)->m_nState, 1);
  l.SetObjectValue(2004, 2);
  EXPECT_EQ(l.FindObject(2004)->m_nState, 0);
  l.SetObjectValue(12, 1);
  EXPECT_EQ(l.FindObject(12)->m_nState, 0);
  EXPECT_EQ(l.FindObject(12)->m_nValue, 1);
}

TEST(GraphicLayout, PressingFollowsTheObjectsKind) {
  struct Case {
    int kind;
    bool toggle, passive;
    int pressState, pressValue, releaseState, releaseValue;
  } cases[] = {
      {CGraphicObject::kButton, false, false, 1, 1, 0, 0},
      {CGraphicObject::kSlider, false, false, 1, 50, 0, 50},  // a slider keeps its value
      {CGraphicObject::kButton, true, false, 1, 1, 1, 1},     // a toggle changes on a press only
      {CGraphicObject::kButton, false, true, 0, 50, 0, 50},   // a passive object ignores the pointer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.toggle * 10 + c.passive);
    CGraphicObject o;
    o.m_nKind = c.kind;
    o.m_bToggle = c.toggle;
    o.m_bPassive = c.passive;
    o.m_nValue = 50;
    o.SetPressed(1);
    EXPECT_EQ(o.m_nState, c.pressState);
    EXPECT_EQ(o.m_nValue, c.pressValue);
    o.SetPressed(0);
    EXPECT_EQ(o.m_nState, c.releaseState);
    EXPECT_EQ(o.m_nValue, c.releaseValue);
  }
}

TEST(GraphicLayout, PortraitGeometryIsUsedWhileTheWindowIsTallerThanWide) {
  CGraphicObject o;
  o.m_dX = 0.1, o.m_dY = 0.2, o.m_dWidth = 0.3, o.m_dHeight = 0.4;
  EXPECT_EQ(o.GetRect(1000, 500, 5, 7), Rect(105, 107, 405, 307));
  CGraphicObject::s_bPortrait = true;
  EXPECT_EQ(o.GetRect(1000, 500), Rect(100, 100, 400, 300));  // no portrait set yet
  o.SetWidth(0.5);  // makes the portrait copy first
  EXPECT_TRUE(o.m_bHasPortrait);
  EXPECT_EQ(o.m_dWidth, 0.3);
  EXPECT_EQ(o.GetRect(1000, 500), Rect(100, 100, 600, 300));
  CGraphicObject::s_bPortrait = false;
  EXPECT_EQ(o.GetRect(1000, 500), Rect(100, 100, 400, 300));
}

}  // namespace
}  // namespace wyl
