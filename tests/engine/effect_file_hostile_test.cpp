// Damaged and hostile effect files: each is refused (or sanitised) without a
// crash, and the loader leaves nothing half-read behind. Inputs a fuzzer
// once broke on are kept in tests/data/regress/engine and run here too.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/effect_file.h"
#include "engine/core/graph_master.h"
#include "engine/core/image_record.h"
#include "engine/core/record.h"
#include "tests/engine/engine_test_nodes.h"
#include "tests/support/test_data.h"

namespace wyl::engine {
namespace {

using namespace test;
namespace fs = std::filesystem;

// What a loader sees: kOk, kNotEffectFile, or a damaged file (ArchiveError).
enum class Outcome { kOk, kNotEffect, kDamaged };

Outcome TryLoad(const std::vector<uint8_t>& bytes) {
  CGraphMaster g;
  CGraphParameter t;
  CVFBoxHeader h;
  Archive a = Archive::ForLoading(bytes);
  CRecord r(a);
  try {
    static const fs::path tex = wyl::test::ScratchDir("hostile_textures");
    return SerializeVEVev(r, &g, &t, &h, 0, TextureOptions{tex}) == EffectFileResult::kOk ? Outcome::kOk
                                                                                           : Outcome::kNotEffect;
  } catch (const ArchiveError&) {
    return Outcome::kDamaged;
  }
}

std::vector<uint8_t> ValidFile() {
  CGraphMaster g;
  CGraphParameter t;
  const int inv = g.AddNode(kTestInvert, 100, 100, nullptr);
  g.Connect(1, inv, 1);
  g.Connect(inv, 2, 1);
  g.AddGroup(1);
  g.FindNode(inv)->m_nGroupId = 1;
  t.Add("Amount", 1, 0, 2, 0, 0, inv, 0);
  CVFBoxHeader h;
  h.Preview.Create(8, 8);
  Archive a = Archive::ForStoring();
  CRecord w(a);
  SerializeVEVev(w, &g, &t, &h, 0);
  return a.TakeBuffer();
}

TEST(EffectFileHostile, EveryTruncationIsRefused) {
  const std::vector<uint8_t> full = ValidFile();
  ASSERT_EQ(TryLoad(full), Outcome::kOk);
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<ptrdiff_t>(n));
    EXPECT_EQ(TryLoad(cut), Outcome::kDamaged) << "truncated at " << n;
  }
}

// Builds a file up to the graph record and lets the case write the rest.
template <class F>
std::vector<uint8_t> Craft(F rest) {
  Archive a = Archive::ForStoring();
  CRecord w(a);
  w.WriteInt(kEffectMagic);
  rest(w);
  return a.TakeBuffer();
}

void Header(CRecord& w, int has_preview = 0) {
  w.WriteInt(has_preview);
}
void Names(CRecord& w) {
  w.WriteString("n");
  w.WriteString("d");
  for (int v : {0, 0, 100, 50}) w.WriteInt(v);
  w.WriteString("");
}

TEST(EffectFileHostile, WrongCountsAndHugeSizesAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"huge parameter count", Craft([](CRecord& w) {
                     Header(w);
                     Names(w);
                     w.WriteInt(0x40000000);
                   })});
  cases.push_back({"negative parameter count", Craft([](CRecord& w) {
                     Header(w);
                     Names(w);
                     w.WriteInt(-5);
                   })});
  cases.push_back({"node count beyond the data", Craft([](CRecord& w) {
                     Header(w);
                     Names(w);
                     w.WriteInt(0);
                     for (int v : {1, 2, 50000}) w.WriteInt(v);
                     w.WriteInt(0);
                   })});
  cases.push_back({"preview of 2^31 pixels", Craft([](CRecord& w) {
                     Header(w, 1);
                     for (int v : {1, 65536, 32768, 3, 10}) w.WriteInt(v);
                   })});
  cases.push_back({"preview with negative JPEG length", Craft([](CRecord& w) {
                     Header(w, 1);
                     for (int v : {1, 8, 8, 3, -100}) w.WriteInt(v);
                   })});
  cases.push_back({"preview length beyond the data", Craft([](CRecord& w) {
                     Header(w, 1);
                     for (int v : {1, 8, 8, 3, 1 << 30}) w.WriteInt(v);
                   })});
  cases.push_back({"string length beyond the data", Craft([](CRecord& w) {
                     Header(w);
                     const uint8_t wide[] = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
                     w.WriteBytes(wide, sizeof wide);
                   })});
  for (const auto& c : cases) EXPECT_EQ(TryLoad(c.bytes), Outcome::kDamaged) << c.what;
}

TEST(EffectFileHostile, NodeRecordWithThreeInputsIsRefused) {
  std::vector<uint8_t> bytes = Craft([](CRecord& w) {
    Header(w);
    Names(w);
    w.WriteInt(0);  // no published entries
    for (int v : {1, 3, 1}) w.WriteInt(v);
    w.WriteInt(kTestInvert);
    for (int v : {3, static_cast<int>(kTestInvert), 10, 10, 100, 50, 1}) w.WriteInt(v);
    for (int i = 0; i < 3; ++i) w.WriteString("x");
    for (int v : {0, 0, -1}) w.WriteInt(v);
    w.WriteDouble(0.5);
    for (int v : {0, 3, 1, 0, 0, 0}) w.WriteInt(v);  // 3 inputs
    for (int i = 0; i < 64; ++i) w.WriteInt(0);
  });
  EXPECT_EQ(TryLoad(bytes), Outcome::kDamaged);
}

TEST(EffectFileHostile, RandomByteFlipsNeverCrash) {
  const std::vector<uint8_t> full = ValidFile();
  uint32_t seed = 12345;  // fixed, so a failure repeats
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> b = full;
    for (int k = 0; k < 4; ++k) {
      seed = seed * 1103515245u + 12345u;
      b[(seed >> 8) % b.size()] = static_cast<uint8_t>(seed >> 24);
    }
    (void)TryLoad(b);
  }
}

TEST(EffectFileHostile, KeptFuzzerInputsLoadWithoutCrashing) {
  const fs::path dir = wyl::test::RegressDir("engine");
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no regression inputs";
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    (void)TryLoad(bytes);
    ++n;
  }
  SUCCEED() << n << " inputs";
}

}  // namespace
}  // namespace wyl::engine
