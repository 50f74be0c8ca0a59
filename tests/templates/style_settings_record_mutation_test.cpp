// Damaged copies of valid records (bytes changed or cut at seeded random
// places) are read without crashing: each either loads or raises the
// archive's error.
#include <gtest/gtest.h>

#include "painting/knob_panel.h"
#include "painting/param_catalogue.h"
#include "platform/core/archive.h"
#include "templates/make_zef_model.h"

namespace wyl {
namespace {

uint32_t Lcg(uint32_t& s) { return s = s * 1664525u + 1013904223u; }

template <class Read>
void Mutate(const std::vector<uint8_t>& good, uint32_t seed, int rounds, Read read) {
  uint32_t s = seed;
  for (int round = 0; round < rounds; ++round) {
    std::vector<uint8_t> b = good;
    int edits = 1 + static_cast<int>(Lcg(s) % 4);
    for (int e = 0; e < edits; ++e) {
      size_t at = Lcg(s) % b.size();
      switch (Lcg(s) % 3) {
        case 0: b[at] = static_cast<uint8_t>(Lcg(s)); break;
        case 1: b[at] = 0xFF; break;
        default: b.resize(at); break;
      }
      if (b.empty()) break;
    }
    Archive ar = Archive::ForLoading(b);
    try {
      read(ar);
    } catch (const ArchiveError&) {
    } catch (const std::bad_alloc&) {
      ADD_FAILURE() << "allocation from an unchecked size, seed " << seed << " round " << round;
    }
  }
}

TEST(RecordMutation, StyleRecordVariationAndPanelSurviveDamage) {
  CMakeZefModel m;
  m.m_style.m_sFaithfullVEVEV = "f.vfx";
  m.m_style.m_brushEngine.m_bSweepEnable = 1;
  m.m_sVariationDescription = "V";
  Archive v = Archive::ForStoring();
  m.StoreVariation(v);
  auto variation = v.TakeBuffer();
  Mutate(variation, 12345u, 1500, [](Archive& ar) {
    CMakeZefModel t;
    t.SerializeVariation(ar);
  });

  CKnobPanel cat;
  BuildParamCatalogue(cat);
  CKnobPanel panel;
  for (int i = 0; i < 20; ++i) panel.AddItemCopy(cat.GetItem(i * 7 + 1), i, i);
  Archive p = Archive::ForStoring();
  panel.Store(p);
  auto pnl = p.TakeBuffer();
  Mutate(pnl, 777u, 1500, [](Archive& ar) {
    CKnobPanel t;
    t.Serialize(ar);
  });
}

}  // namespace
}  // namespace wyl
