// The style material companion: written and read back whole, and damaged or
// hostile records refused without touching the caller's material.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "painting/style_material.h"
#include "platform/core/archive.h"

namespace wyl {
namespace {

std::vector<uint8_t> Record(const std::string& ground, int32_t strokeHeight = 40, int32_t detailRise = 20,
                            int32_t featureRelief = 35) {
  StyleMaterial m;
  m.light.m_coef.m_dAmbient = 0.6;
  m.light.m_nDepthPercent = 140;
  m.light.m_nSmoothing = 6;
  m.light.m_nEffectChainPos = 2;
  auto l = std::make_unique<CReliefLightSource>();
  l->m_nType = CReliefLightSource::Distant;
  l->m_dAngle = 2.1;
  m.light.AddLight(std::move(l));
  m.strokeHeight = strokeHeight;
  m.groundRelief = 70;
  m.groundStrength = 160;
  m.ground = ground;
  m.detailRise = detailRise;
  m.featureRelief = featureRelief;
  m.groundShow = 45;
  Archive ar = Archive::ForStoring();
  m.Write(ar);
  return ar.TakeBuffer();
}

struct Folder {
  Folder() : path(std::filesystem::temp_directory_path() / ("wyl-style-mat-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path Write(const std::vector<uint8_t>& bytes) const {
    std::ofstream(path / "Style.mat", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path / "Style.zef";
  }
  std::filesystem::path path;
};

TEST(StyleMaterial, ReadsBackWhatItWrote) {
  Folder f;
  StyleMaterial m;
  ASSERT_TRUE(LoadStyleMaterial(f.Write(Record("Canvas/Linen.jpg")), m));
  EXPECT_EQ(m.light.GetLightCount(), 1);
  EXPECT_DOUBLE_EQ(m.light.m_coef.m_dAmbient, 0.6);
  EXPECT_EQ(m.light.m_nDepthPercent, 140);
  EXPECT_EQ(m.light.m_nEffectChainPos, 2);
  EXPECT_EQ(m.strokeHeight, 40);
  EXPECT_EQ(m.groundRelief, 70);
  EXPECT_EQ(m.groundStrength, 160);
  EXPECT_EQ(m.ground, "Canvas/Linen.jpg");
  EXPECT_EQ(m.detailRise, 20);
  EXPECT_EQ(m.featureRelief, 35);
  EXPECT_EQ(m.groundShow, 45);
  EXPECT_EQ(StyleMaterialPath("/a/b/Oil.zef"), std::filesystem::path("/a/b/Oil.mat"));
}

TEST(StyleMaterial, RefusesDamagedAndHostileRecords) {
  Folder f;
  std::vector<uint8_t> whole = Record("Canvas/Linen.jpg");
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 7)},
      {"only the pane's part", std::vector<uint8_t>(whole.begin(), whole.begin() + 80 + 80 + 20 + 256 + 4)},
      {"a ground above the program folder", Record("../../etc/passwd")},
      {"an absolute ground", Record("/etc/passwd")},
      {"a stroke height out of range", Record("", 999)},
      {"a detail rise beyond the top", Record("", 40, 101)},
      {"a negative feature relief", Record("", 40, 20, -1)},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StyleMaterial m;
    m.strokeHeight = 7;
    EXPECT_FALSE(LoadStyleMaterial(f.Write(c.bytes), m));
    EXPECT_EQ(m.strokeHeight, 7);
    EXPECT_EQ(m.light.GetLightCount(), 0);
  }
  StyleMaterial m;
  EXPECT_FALSE(LoadStyleMaterial(f.path / "Missing.zef", m));
}

// A companion written before the small brushes' thin paint (its style block
// at version 1, without the three values) still loads: its detail strokes
// lay their own levels, the features keep all their relief and no ground
// shows through the paint.
TEST(StyleMaterial, AnEarlierRecordLoadsWithoutThinPaint) {
  std::vector<uint8_t> bytes = Record("Canvas/Linen.jpg");
  const uint8_t magic[4] = {'S', 'M', 'T', 'L'};
  auto at = std::search(bytes.begin(), bytes.end(), magic, magic + 4);
  ASSERT_NE(at, bytes.end());
  ASSERT_EQ(at[4], 2) << "the version follows the magic";
  at[4] = 1;
  bytes.resize(bytes.size() - 12);
  Folder f;
  StyleMaterial m;
  m.detailRise = 9;
  m.featureRelief = 9;
  m.groundShow = 9;
  ASSERT_TRUE(LoadStyleMaterial(f.Write(bytes), m));
  EXPECT_EQ(m.strokeHeight, 40);
  EXPECT_EQ(m.ground, "Canvas/Linen.jpg");
  EXPECT_EQ(m.detailRise, 0);
  EXPECT_EQ(m.featureRelief, 100);
  EXPECT_EQ(m.groundShow, 0);
}

}  // namespace
}  // namespace wyl
