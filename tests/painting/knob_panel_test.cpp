// The parameter registry: registration rules, first-match lookups, bypass,
// positions, copies, modulation, randomizers, monitors and panel files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <thread>

#include "painting/knob_panel.h"
#include "painting/param_catalogue.h"
#include "platform/core/archive.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

constexpr int kSlider = 0, kSwitch = 2, kLabel = 3, kLevel = 5, kEffect = 8, kColor = 12,
              kMod = 13, kRnd = 14, kBypass = 15, kGlobMod = 16;

TEST(KnobPanel, RegistrationRulesOfTheTypes) {
  CKnobPanel p;
  EXPECT_EQ(p.AddDivider("General"), 0);
  EXPECT_EQ(p.FindById(0)->m_sKey, "DIV0");
  int sw = p.AddParam("S", "S", "sw", 5, 9, kSwitch, 0, 0, 0);
  EXPECT_EQ(sw, 1);
  CKnobItem* s = p.FindById(sw);
  EXPECT_EQ(s->m_fMin, 0.0f);
  EXPECT_EQ(s->m_fMax, 1.0f);
  EXPECT_EQ(s->m_fValue, 5.0f);  // left at the given minimum until clamped
  EXPECT_EQ(s->GetPosition(), 1.0);
  EXPECT_EQ(s->m_fValue, 1.0f);
  CKnobItem* l = p.FindById(p.AddParam("L", "L", "lab", 0, 255, kLabel, 0, 0, 0));
  EXPECT_EQ(l->m_fValue, 1.0f);
  EXPECT_EQ(l->m_fMin, 1.0f);
  EXPECT_EQ(l->m_fMax, 3.0f);
  CKnobItem* g = p.FindById(p.AddParam("G", "G", "GLOBMOD", 0, 100, kGlobMod, 0, 0, 0));
  EXPECT_EQ(g->m_crBack, RGB(71, 43, 60));
  EXPECT_EQ(g->m_crFore, RGB(223, 86, 138));
  CKnobItem* e = p.FindById(p.AddEffectParam("E", "E", "fx", "addon", "amount"));
  EXPECT_EQ(e->m_crFore, RGB(17, 119, 187));  // the effect colour rule is AddParam's only
  EXPECT_EQ(e->m_fMax, 0.0f);
}

TEST(KnobPanel, FirstMatchAndBypassDecideTheGetters) {
  CKnobPanel p;
  p.AddParam("A", "A", "k", 0, 255, kSlider, 0, 0, 0);
  p.AddParam("B", "B", "k", 0, 255, kSlider, 0, 0, 0);
  p.GetItem(0)->m_fValue = 7.9f;
  p.GetItem(1)->m_fValue = 100.0f;
  int v = -5;
  p.GetIntValue("k", v);
  EXPECT_EQ(v, 7);
  p.GetItem(0)->m_fValue = -2.5f;
  p.GetIntValue("k", v);
  EXPECT_EQ(v, -2);
  p.GetItem(0)->m_bBypassed = 1;  // a bypassed first item hides the second
  v = 42;
  p.GetIntValue("k", v);
  EXPECT_EQ(v, 42);
  double d = 3.0;
  EXPECT_EQ(p.TryGetDoubleValue("k", d), 0);
  EXPECT_EQ(p.GetValueOr("k", 0), -2.5);  // untyped reads ignore bypass
  v = 9;
  p.GetIntValue("", v);
  EXPECT_EQ(v, 9);
  EXPECT_EQ(p.SetValue("missing", 1.0), 0);
  EXPECT_EQ(p.IndexOfKey(""), -1);
}

TEST(KnobPanel, SwitchThresholdsDifferBetweenSetValueAndSetPosition) {
  CKnobPanel p;
  p.AddParam("S", "S", "sw", 0, 1, kSwitch, 0, 0, 0);
  p.SetValue("sw", 0.5);
  EXPECT_EQ(p.GetItem(0)->m_fValue, 0.0f);
  p.SetValue("sw", 0.51);
  EXPECT_EQ(p.GetItem(0)->m_fValue, 1.0f);
  p.GetItem(0)->SetPosition(0.5);
  EXPECT_EQ(p.GetItem(0)->m_fValue, 1.0f);
  p.AddParam("L", "L", "lvl", 0, 8, kLevel, 0, 0, 0);
  EXPECT_EQ(p.GetItem(1)->SetPosition(0.33), 3.0);  // 2.64 rounds for levels
  p.AddParam("E", "E", "eq", 5, 5, kSlider, 0, 0, 0);
  p.GetItem(2)->m_fValue = 9;
  EXPECT_EQ(p.GetItem(2)->GetPosition(), 0.0);
  EXPECT_EQ(p.GetItem(2)->m_fValue, 5.0f);
  unsigned u = 0;
  p.SetValue("lvl", 7.9);
  p.GetUIntValue("lvl", u);
  EXPECT_EQ(u, 7u);
}

TEST(KnobPanel, EffectSlotsAndCopies) {
  CKnobPanel p;
  p.AddParam("Amount", "Amount", "amount", 0, 255, kSlider, 0, 0, 0);
  p.AddEffectParam("Fx", "Fx", "fx", "addon", "amount");
  VEVevEffectSlot slot;
  for (int i = 0; i < 10; ++i) slot.words[i] = 10 + i;
  EXPECT_EQ(p.SetValueVEVEV("fx", "a.vfx", &slot, 180), 1);
  EXPECT_EQ(p.FindByKey("fx")->m_slot.words[0], 180);
  EXPECT_EQ(p.FindByKey("fx")->m_slot.words[9], 19);
  VEVevEffectSlot unset;
  unset.words[0] = -1;
  unset.words[1] = 77;
  p.SetValueVEVEV("fx", "b.vfx", &unset, 5);
  EXPECT_EQ(p.FindByKey("fx")->m_sChoice, "b.vfx");
  EXPECT_EQ(p.FindByKey("fx")->m_slot.words[1], 11);  // slot untouched

  // The amount item exists, so main stays the caller's.
  std::string name;
  VEVevEffectSlot out;
  int main = -7;
  p.GetEffectValue("fx", name, &out, main);
  EXPECT_EQ(name, "b.vfx");
  EXPECT_EQ(out.words[0], 180);
  EXPECT_EQ(main, -7);

  // A dropped amount knob starts at the main value of its effect's slot.
  CKnobItem src;
  src.m_sKey = "amount";
  src.m_fValue = 3;
  int id = p.AddItemCopy(&src, 4, 5);
  EXPECT_EQ(p.FindById(id)->m_fValue, 180.0f);
  EXPECT_EQ(p.FindById(id)->m_nX, 4);
  CKnobItem div;
  div.m_nType = 100;
  EXPECT_EQ(p.AddItemCopy(&div, 0, 0), -1);

  CKnobPanel other;
  other.AddEffectParam("Fx", "Fx", "fx", "addon", "amount");
  other.GetEffectValue("fx", name, &out, main);
  EXPECT_EQ(main, 0);  // no amount item here: main comes from word 0
}

TEST(KnobPanel, CopyValuesFromMarksActiveAndSkipsLabelsAndBypasses) {
  CKnobPanel cat;
  BuildParamCatalogue(cat);
  CKnobPanel empty;
  empty.CopyValuesFrom(cat);
  EXPECT_EQ(empty.IsActive(), 1);
  EXPECT_EQ(empty.GetCount(), 0);

  CKnobPanel panel;
  panel.AddParam("x", "x", "m_nSureal", 0, 255, 1, 0, 0, 0);
  panel.AddParam("x", "x", "cBGColor", 0, 1, kColor, 0, 0, 0);
  panel.AddParam("x", "x", "LABEL", 1, 3, kLabel, 0, 0, 0);
  panel.GetItem(2)->m_fValue = 2.5f;
  cat.SetValue("m_nSureal", 77);
  cat.SetValueColor("cBGColor", RGB(1, 2, 3), 1);
  cat.SetValue("LABEL", 3);
  panel.GetItem(0)->m_bBypassed = 1;
  panel.CopyValuesFrom(cat);
  EXPECT_EQ(panel.GetItem(0)->m_fValue, 77.0f);
  EXPECT_EQ(panel.GetItem(0)->m_bBypassed, 1);
  EXPECT_EQ(panel.GetItem(1)->m_crFore, RGB(1, 2, 3));
  EXPECT_EQ(panel.GetItem(1)->m_fValue, 1.0f);
  EXPECT_EQ(panel.GetItem(2)->m_fValue, 2.5f);
}

TEST(KnobPanel, ModulatorsDriveTheirTargets) {
  CKnobPanel p;
  p.AddParam("s", "s", "s", 0, 255, kSlider, 0, 0, 0);
  p.AddParam("i", "i", "i", 0, 255, kSlider, 0, 0, 1);
  p.AddParam("sw", "sw", "sw", 0, 1, kSwitch, 0, 0, 0);
  p.AddParam("c", "c", "c", 0, 1, kColor, 0, 0, 0);
  p.AddParam("g", "g", "g", 0, 1, kColor, 0, 0, 0);
  p.FindByKey("c")->m_crFore = RGB(255, 0, 0);
  p.FindByKey("g")->m_crFore = RGB(90, 90, 90);
  auto addMod = [&](const char* target, float from, float to) {
    int id = p.AddParam("Mod", "Mod", "MOD", 0, 100, kMod, 0, 0, 0);
    CKnobItem* m = p.FindById(id);
    m->m_fMin = from;
    m->m_fMax = to;
    m->m_sLink = target;
    return m;
  };
  addMod("s", 20, 80);
  addMod("i", 20, 80);
  addMod("sw", 50, 50);
  addMod("c", 0, 100);
  addMod("g", 0, 100);
  CKnobItem* skipped = addMod("s", 0, 0);
  skipped->m_bBypassed = 1;
  addMod("nowhere", 0, 100);
  p.ModulateAll(0.5);
  EXPECT_FLOAT_EQ(p.FindByKey("s")->m_fValue, 127.5f);
  EXPECT_EQ(p.FindByKey("i")->m_fValue, 128.0f);
  EXPECT_EQ(p.FindByKey("sw")->m_fValue, 1.0f);
  EXPECT_EQ(p.FindByKey("c")->m_crFore, RGB(0, 255, 255));
  EXPECT_EQ(p.FindByKey("g")->m_crFore, RGB(90, 90, 90));
  p.ApplyModulation(0.2, "s");
  EXPECT_FLOAT_EQ(p.FindByKey("s")->m_fValue, 51.0f);
}

TEST(KnobPanel, ModulatedBypassPassesItsStateOn) {
  CKnobPanel p;
  p.AddParam("t", "t", "t", 0, 255, kSlider, 0, 0, 0);
  int b = p.AddParam("Bypass", "Bypass", "BYPASS", 0, 1, kBypass, 0, 0, 0);
  p.FindById(b)->m_sLink = "t";
  p.ApplyModulation(0.49, "BYPASS");
  EXPECT_EQ(p.FindByKey("t")->m_bBypassed, 0);
  p.ApplyModulation(0.5, "BYPASS");
  EXPECT_EQ(p.FindByKey("t")->m_bBypassed, 1);
  // Deleting the bypass releases its target.
  p.m_nSelectedId = b;
  p.DeleteSelected();
  EXPECT_EQ(p.FindByKey("t")->m_bBypassed, 0);
  EXPECT_EQ(p.GetCount(), 1);
}

TEST(KnobPanel, RandomizerDrawsFromTheRunningSum) {
  std::mt19937 ref(5489);
  uint32_t a = ref(), b = ref(), c = ref(), d = ref();
  CKnobPanel p;
  p.SeedRandom(5489);
  EXPECT_EQ(p.NextRandom(), static_cast<uint32_t>(a + b));
  EXPECT_EQ(p.NextRandom(), static_cast<uint32_t>(a + b + c + d));
  CKnobPanel unseeded;  // seeds itself with 5489 on the first draw
  EXPECT_EQ(unseeded.NextRandom(), static_cast<uint32_t>(a + b));

  // Two randomizers, the first bypassed: two draws, only the second target moves.
  CKnobPanel q;
  q.AddParam("t1", "t1", "t1", 0, 100, kSlider, 0, 0, 0);
  q.AddParam("t2", "t2", "t2", 0, 100, kSlider, 0, 0, 0);
  int r1 = q.AddParam("Random", "Random", "RND", 0, 100, kRnd, 0, 0, 0);
  int r2 = q.AddParam("Random", "Random", "RND", 0, 100, kRnd, 0, 0, 0);
  q.FindById(r1)->m_sLink = "t1";
  q.FindById(r1)->m_bBypassed = 1;
  q.FindById(r2)->m_sLink = "t2";
  q.SeedRandom(5489);
  q.Randomize();
  EXPECT_EQ(q.FindByKey("t1")->m_fValue, 0.0f);
  double u = static_cast<uint32_t>(a + b + c + d) / 4294967295.0;
  EXPECT_FLOAT_EQ(q.FindByKey("t2")->m_fValue, static_cast<float>(100.0 * u));
}

TEST(KnobPanel, ColourConversions) {
  double h, s, v;
  RGBToHSV(255, 0, 0, h, s, v);
  EXPECT_EQ(h, 0.0);
  RGBToHSV(0, 0, 255, h, s, v);
  EXPECT_EQ(h, 240.0);
  RGBToHSV(50, 50, 50, h, s, v);
  EXPECT_EQ(h, -1.0);
  int r, g, b;
  HSVToRGB(360.0, 1.0, 1.0, r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(255, 0, 0));
  HSVToRGB(120.0, 1.0, 0.5, r, g, b);
  EXPECT_EQ(RGB(r, g, b), RGB(0, 128, 0));
}

TEST(KnobPanel, SelectorOptions) {
  struct Case { const char* label; int n; const char* want; } cases[] = {
      {"Non-Stop|Pause After|Stop After", 0, "Non-Stop"},
      {"Non-Stop|Pause After|Stop After", 2, "Stop After"},
      {" a | | b |c ", 2, "c"},
      {" a | | b |c ", 3, " a | | b |c "},
      {"  single ", 0, "single"},
      {"a|b|", 2, "a|b|"},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectorOption(c.label, c.n), c.want) << c.label << " " << c.n;
}

TEST(KnobPanel, SizesAndMonitors) {
  CKnobItem it;
  it.m_nType = 11;
  EXPECT_EQ(it.GetDefaultHeight(18), 327);
  CKnobPanel p;
  p.AddParam("m", "m", "MONITORSWIRL", 0, 8, 10, 0, 0, 0);
  std::vector<uint8_t> grey(400 * 100, 9);
  EXPECT_EQ(p.SetMonitorImage("MONITORSWIRL", grey.data(), 400, 100, 1, 1), 1);
  KnobMonitorImage img;
  ASSERT_TRUE(p.CopyMonitorImage("MONITORSWIRL", img));
  EXPECT_EQ(img.width, 200);
  EXPECT_EQ(img.height, 50);
  EXPECT_EQ(img.rgb[0], 9);
  EXPECT_EQ(p.SetMonitorImage("MONITORSWIRL", grey.data(), 100, 400, 1, 1), 1);
  p.CopyMonitorImage("MONITORSWIRL", img);
  EXPECT_EQ(img.width, 50);
  EXPECT_EQ(img.height, 200);
  std::vector<uint8_t> bgra = {10, 20, 30, 255, 1, 2, 3, 255};  // 1 x 2, bottom row first
  p.SetMonitorImage("MONITORSWIRL", bgra.data(), 1, 2, 4, 0);
  p.CopyMonitorImage("MONITORSWIRL", img);
  EXPECT_EQ(img.width, 200);
  EXPECT_EQ(img.rgb[0], 3);  // top row is the second in memory, red first
  EXPECT_EQ(p.SetMonitorImage("nope", grey.data(), 4, 4, 1, 0), 0);
  EXPECT_EQ(p.SetMonitorImage("MONITORSWIRL", nullptr, 4, 4, 1, 0), 0);
}

TEST(KnobPanel, MonitorsAreReplacedWhileThePanelChanges) {
  CKnobPanel p;
  p.AddParam("m", "m", "MONITORSKY", 0, 8, 10, 0, 0, 0);
  std::vector<uint8_t> grey(64 * 64, 100);
  std::thread worker([&] {
    for (int i = 0; i < 300; ++i) p.SetMonitorImage("MONITORSKY", grey.data(), 64, 64, 1, 1);
  });
  KnobMonitorImage img;
  for (int i = 0; i < 300; ++i) {
    p.AddParam("x", "x", "x" + std::to_string(i), 0, 1, kSlider, 0, 0, 0);
    p.CopyMonitorImage("MONITORSKY", img);
  }
  worker.join();
  ASSERT_TRUE(p.CopyMonitorImage("MONITORSKY", img));
  EXPECT_EQ(img.width, 200);
  EXPECT_EQ(img.rgb[0], 100);
}

// --- panel files -----------------------------------------------------------

TEST(KnobPanelFile, EmptyPanelAndOneDefaultElementBytes) {
  CKnobPanel empty;
  Archive a = Archive::ForStoring();
  empty.Store(a);
  std::vector<uint8_t> want = {0, 0, 0, 0, 255, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(a.GetBytes().begin(), a.GetBytes().end()), want);

  CKnobPanel p;
  p.AddParam("", "", "", 0, 255, kSlider, 10, 20, 0);
  p.GetItem(0)->m_fValue = 128;
  p.GetItem(0)->m_nWidth = 180;
  p.GetItem(0)->m_nHeight = 39;
  Archive b = Archive::ForStoring();
  p.Store(b);
  auto bytes = b.GetBytes();
  ASSERT_EQ(bytes.size(), 4u + 24u + 128u + 4u);
  for (int s = 0; s < 6; ++s) {
    const uint8_t emptyWide[] = {0xFF, 0xFE, 0xFF, 0x00};
    EXPECT_TRUE(std::equal(emptyWide, emptyWide + 4, bytes.begin() + 4 + 4 * s));
  }
  Archive r = Archive::BorrowForLoading(bytes.data() + 28, 128);
  EXPECT_EQ(r.ReadFloat(), 0.0f);
  EXPECT_EQ(r.ReadFloat(), 255.0f);
  EXPECT_EQ(r.ReadFloat(), 128.0f);
  int32_t want32[] = {0, 0, 10, 20, 180, 39, 0x303030, 0xBB7711, 0xB4B4B4};
  for (int32_t w : want32) EXPECT_EQ(r.ReadInt32(), w);
  for (int i = 0; i < 10 + 6 + 1 + 2; ++i) EXPECT_EQ(r.ReadInt32(), 0) << i;
  EXPECT_EQ(r.ReadInt32(), 255);
}

TEST(KnobPanelFile, RoundTripKeepsEverythingButIdsAndMonitors) {
  CKnobPanel cat;
  BuildParamCatalogue(cat);
  CKnobPanel p;
  for (int i : {1, 11, 47, 120, 185, 208}) p.AddItemCopy(cat.GetItem(i), i, 2 * i);
  p.GetItem(1)->m_bBypassed = 1;
  p.GetItem(2)->m_sChoice = "Öl Effekt.vfx";
  p.GetItem(2)->m_slot.words[3] = -1;
  auto path = test::ScratchDir("knobpanel") / "round.pnl";
  ASSERT_EQ(p.SaveFile(path), 1);
  CKnobPanel q;
  for (int i = 0; i < 10; ++i) q.AddParam("x", "x", "x", 0, 1, 0, 0, 0, 0);
  q.m_bActive = 1;
  ASSERT_EQ(q.LoadFile(path), 1);
  ASSERT_EQ(q.GetCount(), p.GetCount());
  EXPECT_EQ(q.NextId(), p.GetCount());
  EXPECT_EQ(q.IsActive(), 0);
  for (int i = 0; i < p.GetCount(); ++i) {
    const CKnobItem *a = p.GetItem(i), *b = q.GetItem(i);
    EXPECT_EQ(b->m_nId, i);
    EXPECT_EQ(a->m_sLongLabel, b->m_sLongLabel);
    EXPECT_EQ(a->m_sKey, b->m_sKey);
    EXPECT_EQ(a->m_sShortLabel, b->m_sShortLabel);
    EXPECT_EQ(a->m_sChoice, b->m_sChoice);
    EXPECT_EQ(a->m_sFilter, b->m_sFilter);
    EXPECT_EQ(a->m_sLink, b->m_sLink);
    EXPECT_EQ(a->m_fMin, b->m_fMin);
    EXPECT_EQ(a->m_fMax, b->m_fMax);
    EXPECT_EQ(a->m_fValue, b->m_fValue);
    EXPECT_EQ(a->m_nType, b->m_nType);
    EXPECT_EQ(a->m_nX, b->m_nX);
    EXPECT_EQ(a->m_nY, b->m_nY);
    EXPECT_EQ(a->m_crBack, b->m_crBack);
    EXPECT_EQ(a->m_crFore, b->m_crFore);
    EXPECT_EQ(a->m_crText, b->m_crText);
    EXPECT_EQ(a->m_slot, b->m_slot);
    EXPECT_EQ(a->m_bBypassed, b->m_bBypassed);
  }
}

TEST(KnobPanelFile, DamagedFilesLeaveThePanelAsItWas) {
  CKnobPanel p;
  p.AddParam("a", "a", "a", 0, 255, kSlider, 0, 0, 0);
  p.AddParam("b", "b", "b", 0, 255, kSlider, 0, 0, 0);
  Archive a = Archive::ForStoring();
  p.Store(a);
  std::vector<uint8_t> full(a.GetBytes().begin(), a.GetBytes().end());
  auto dir = test::ScratchDir("knobpanel_bad");
  struct Case { const char* name; std::vector<uint8_t> bytes; } cases[] = {
      {"truncated", std::vector<uint8_t>(full.begin(), full.end() - 20)},
      {"huge_count", {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}},
      {"negative_count", {0xFE, 0xFF, 0xFF, 0xFF}},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    auto path = dir / (std::string(c.name) + ".pnl");
    FILE* f = fopen(path.c_str(), "wb");
    if (!c.bytes.empty()) fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    fclose(f);
    CKnobPanel q;
    q.AddParam("keep", "keep", "keep", 0, 1, kSlider, 0, 0, 0);
    q.m_bActive = 1;
    EXPECT_EQ(q.LoadFile(path), 0) << c.name;
    EXPECT_EQ(q.GetCount(), 1) << c.name;
    EXPECT_EQ(q.GetItem(0)->m_sKey, "keep") << c.name;
    EXPECT_EQ(q.IsActive(), 1) << c.name;
  }
  CKnobPanel q;
  EXPECT_EQ(q.LoadFile(dir / "missing.pnl"), 0);
}

// Elements read from a file keep inside what their knob allows: a keyed
// element may narrow its catalogue range but not widen it, a range upside
// down is turned round, the value lands inside the range; a number that is
// not finite refuses the file with a message and leaves the panel as it was.
TEST(KnobPanelFile, ElementsAreBoundedAsTheyAreRead) {
  struct Case {
    const char* key;
    float min, max, value;
    float readMin, readMax, readValue;
  } cases[] = {
      {"m_nTensorMapSize", -1e9f, 1e9f, 1e8f, 50, 1500, 1500},     // catalogue 50..1500
      {"m_nTensorMapSize", 100, 800, 20, 100, 800, 100},           // narrower: kept
      {"m_nMinZoom", 1000, 50, 65535, 50, 1000, 1000},             // upside down
      {"m_nBrushLimitAngleOffset", -1e9f, 0, -1e9f, -180, 0, -180},
      {"m_bTensorUse", -5, 5, 3, 0, 1, 1},                         // a switch: 0..1
      {"NOT_A_KEY", -1e30f, 1e30f, 3e9f, -1e7f, 1e7f, 1e7f},
  };
  const auto dir = test::ScratchDir("knobpanel_bounds");
  CKnobPanel p;
  for (const Case& c : cases) {
    const int id = p.AddParam(c.key, c.key, c.key, 0, 1, 0, 0, 0, 0);
    CKnobItem* it = p.FindById(id);
    it->m_fMin = c.min;
    it->m_fMax = c.max;
    it->m_fValue = c.value;
    it->m_nX = 2000000000;
  }
  ASSERT_EQ(p.SaveFile(dir / "wide.pnl"), 1);
  CKnobPanel back;
  ASSERT_EQ(back.LoadFile(dir / "wide.pnl"), 1);
  ASSERT_EQ(back.GetCount(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < back.GetCount(); ++i) {
    const Case& c = cases[i];
    const CKnobItem* it = back.GetItem(i);
    SCOPED_TRACE(c.key);
    EXPECT_EQ(it->m_fMin, c.readMin);
    EXPECT_EQ(it->m_fMax, c.readMax);
    EXPECT_EQ(it->m_fValue, c.readValue);
    EXPECT_LE(it->m_nX, 1000000);
  }
  int out = 0;
  back.GetIntValue("NOT_A_KEY", out);
  EXPECT_EQ(out, 10000000);

  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    p.GetItem(1)->m_fValue = bad;
    ASSERT_EQ(p.SaveFile(dir / "bad.pnl"), 1);
    std::string error;
    EXPECT_EQ(back.LoadFile(dir / "bad.pnl", &error), 0);
    EXPECT_NE(error.find("not finite"), std::string::npos) << error;
    EXPECT_EQ(back.GetCount(), static_cast<int>(std::size(cases)));
  }
}

// SetValue keeps a ranged element inside its range and refuses a value that
// is not a number; the integer getters hold what cannot be an int at its ends.
TEST(KnobPanel, SetValueKeepsToTheRangeAndRefusesNonNumbers) {
  CKnobPanel p;
  BuildParamCatalogue(p);
  EXPECT_EQ(p.SetValue("m_nTensorMapSize", 1e8), 1);
  EXPECT_EQ(p.GetIntValueOr("m_nTensorMapSize", 0), 1500);
  EXPECT_EQ(p.SetValue("m_nTensorMapSize", -1e9), 1);
  EXPECT_EQ(p.GetIntValueOr("m_nTensorMapSize", 0), 50);
  EXPECT_EQ(p.SetValue("m_nTensorMapSize", std::nan("")), 0);
  EXPECT_EQ(p.GetIntValueOr("m_nTensorMapSize", 0), 50);
  // A modulator's fraction beyond 0..1 stays at the ends of the range.
  p.ApplyModulation(1e12, "m_nNumStrokes");
  EXPECT_EQ(p.GetIntValueOr("m_nNumStrokes", 0), 10000);
  p.ApplyModulation(std::nan(""), "m_nNumStrokes");
  EXPECT_EQ(p.GetIntValueOr("m_nNumStrokes", 0), 500);
}

}  // namespace
}  // namespace wyl
