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
                            int32_t featureRelief = 35, int32_t pressureFrom = 110, int32_t pressureLift = 75,
                            int32_t featureDarksMost = 70, int32_t featureLights = 250, int32_t featureEnclosed = 1,
                            GroundTone tone = {30, 20, 65, 1}, int32_t faceSkin = 60,
                            int32_t faceSkinCeiling = 100, int32_t marginBand = 30, int32_t divideAmount = 35,
                            int32_t thinLines = 80, int32_t addonFaceKeep = 90, int32_t divideTopUp = 25,
                            int32_t faceRelief = 40, int32_t thinLinesReach = 12, int32_t thinLinesSmooth = 1) {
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
  m.pressureFrom = pressureFrom;
  m.pressureTo = 200;
  m.pressureLift = pressureLift;
  m.featureDarks = 300;
  m.featureDarksMost = featureDarksMost;
  m.featureLights = featureLights;
  m.featureEnclosed = featureEnclosed;
  m.tone = tone;
  m.faceSkin = faceSkin;
  m.faceSkinCeiling = faceSkinCeiling;
  m.marginBand = marginBand;
  m.marginRagged = 35;
  m.marginRim = 60;
  m.divideAmount = divideAmount;
  m.thinLines = thinLines;
  m.addonFaceKeep = addonFaceKeep;
  m.divideTopUp = divideTopUp;
  m.faceRelief = faceRelief;
  m.thinLinesReach = thinLinesReach;
  m.thinLinesSmooth = thinLinesSmooth;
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
  EXPECT_EQ(m.pressureFrom, 110);
  EXPECT_EQ(m.pressureTo, 200);
  EXPECT_EQ(m.pressureLift, 75);
  EXPECT_EQ(m.featureDarks, 300);
  EXPECT_EQ(m.featureDarksMost, 70);
  EXPECT_EQ(m.featureLights, 250);
  EXPECT_EQ(m.featureEnclosed, 1);
  EXPECT_EQ(m.tone.blur, 30);
  EXPECT_EQ(m.tone.mix, 20);
  EXPECT_EQ(m.tone.light, 65);
  EXPECT_EQ(m.tone.deep, 1);
  EXPECT_EQ(m.faceSkin, 60);
  EXPECT_EQ(m.faceSkinCeiling, 100);
  EXPECT_EQ(m.marginBand, 30);
  EXPECT_EQ(m.marginRagged, 35);
  EXPECT_EQ(m.marginRim, 60);
  EXPECT_EQ(m.divideAmount, 35);
  EXPECT_EQ(m.divideTopUp, 25);
  EXPECT_EQ(m.thinLines, 80);
  EXPECT_EQ(m.addonFaceKeep, 90);
  EXPECT_EQ(m.faceRelief, 40);
  EXPECT_EQ(m.thinLinesReach, 12);
  EXPECT_EQ(m.thinLinesSmooth, 1);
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
      {"a pressure easing from a lighter tone than it ends", Record("", 40, 20, 35, 230)},
      {"lines lifted beyond the paper", Record("", 40, 20, 35, 110, 101)},
      {"features darkened beyond black", Record("", 40, 20, 35, 110, 75, 101)},
      {"features lifted beyond ten times", Record("", 40, 20, 35, 110, 75, 70, 1001)},
      {"an enclosed flag neither 0 nor 1", Record("", 40, 20, 35, 110, 75, 70, 250, 2)},
      {"a ground toned with more than all of its colour", Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 101, 65})},
      {"a ground toned darker than black", Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, -1})},
      {"a negative blur of the toned ground", Record("", 40, 20, 35, 110, 75, 70, 250, 1, {-5, 20, 65})},
      {"a face's skin smoothed beyond all the way", Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 101)},
      {"a skin's colour held above a byte", Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 256)},
      {"washes ending beyond a quarter of the sheet", Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 251)},
      {"washes ending outside the sheet", Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, -1)},
      {"dots divided beyond their reach", Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 30, 101)},
      {"dots divided by less than nothing", Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 30, -1)},
      {"a deep flag neither 0 nor 1", Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65, 2})},
      {"lines taking more than the picture's colour",
       Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 30, 35, 101)},
      {"lines taking less than none of it", Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 30, 35, -1)},
      {"a face spared more than all of the add-on",
       Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 30, 35, 80, 101)},
      {"a face spared less than none of it",
       Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 30, 35, 80, -1)},
      {"top-up dots divided beyond their reach",
       Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 30, 35, 80, 90, 101)},
      {"top-up dots divided by less than nothing",
       Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 30, 35, 80, 90, -1)},
      {"a face keeping more than all of the relief",
       Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 30, 35, 80, 90, 25, 101)},
      {"lines reaching beyond a hundred pixels",
       Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 30, 35, 80, 90, 25, 40, 101)},
      {"a smooth flag neither 0 nor 1",
       Record("", 40, 20, 35, 110, 75, 70, 250, 1, {30, 20, 65}, 60, 100, 30, 35, 80, 90, 25, 40, 12, 2)},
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

// Companions written before the small brushes' thin paint (style block
// version 1), before the pencil's pressure (version 2), before the darks at
// the small features (version 3), before their lights (version 4) or before
// the enclosed darks (version 5), before the toned ground (version 6) or
// before the smoothed skin of faces (version 7), the held richness of its
// colour (version 8), the washes' margin (version 9), the dots' divided
// colour (version 10), the deep darks of a toned ground (version 11), the
// liner's thin lines (version 12), the faces spared the add-on (version
// 13) or the top-up dots' own division (version 14), without the values
// added since, still load: their detail strokes lay their
// own levels, the features keep all their relief, no ground shows through the
// paint, a drawing's lines and features keep their tones, every small dark
// counts, at an edge too, the ground stays flat and a face's strokes stay as
// they were laid, the washes reach the sheet's edges, each dot takes its
// place's colour, a toned ground goes into the darks at its own light and the
// strokes lie as they were laid over the picture's thin lines, the
// add-on reaches faces too and the top-up's dots are divided as the
// strokes' are.
TEST(StyleMaterial, EarlierRecordsLoadWithoutTheLaterValues) {
  for (const auto& [version, missing] :
       {std::pair<uint8_t, size_t>{1, 104}, {2, 92}, {3, 80}, {4, 72}, {5, 68}, {6, 64}, {7, 52}, {8, 48}, {9, 44},
        {10, 32}, {11, 28}, {12, 24}, {13, 20}, {14, 16}, {15, 12}, {16, 8}}) {
    SCOPED_TRACE(int(version));
    std::vector<uint8_t> bytes = Record("Canvas/Linen.jpg");
    const uint8_t magic[4] = {'S', 'M', 'T', 'L'};
    auto at = std::search(bytes.begin(), bytes.end(), magic, magic + 4);
    ASSERT_NE(at, bytes.end());
    ASSERT_EQ(at[4], 17) << "the version follows the magic";
    at[4] = version;
    bytes.resize(bytes.size() - missing);
    Folder f;
    StyleMaterial m;
    m.detailRise = 9;
    m.featureRelief = 9;
    m.groundShow = 9;
    m.pressureLift = 9;
    m.featureDarks = 9;
    m.featureLights = 9;
    m.featureEnclosed = 9;
    m.tone = {9, 9, 9, 9};
    m.faceSkin = 9;
    m.faceSkinCeiling = 9;
    m.marginBand = 9;
    m.divideAmount = 9;
    m.thinLines = 9;
    m.addonFaceKeep = 9;
    m.divideTopUp = 9;
    m.faceRelief = 9;
    m.thinLinesReach = 9;
    m.thinLinesSmooth = 9;
    ASSERT_TRUE(LoadStyleMaterial(f.Write(bytes), m));
    EXPECT_EQ(m.strokeHeight, 40);
    EXPECT_EQ(m.ground, "Canvas/Linen.jpg");
    EXPECT_EQ(m.detailRise, version >= 2 ? 20 : 0);
    EXPECT_EQ(m.featureRelief, version >= 2 ? 35 : 100);
    EXPECT_EQ(m.groundShow, version >= 2 ? 45 : 0);
    EXPECT_EQ(m.pressureLift, version >= 3 ? 75 : 0);
    EXPECT_EQ(m.featureDarks, version >= 4 ? 300 : 0);
    EXPECT_EQ(m.featureLights, version >= 5 ? 250 : 0);
    EXPECT_EQ(m.featureEnclosed, version >= 6 ? 1 : 0);
    EXPECT_EQ(m.tone.On(), version >= 7);
    EXPECT_EQ(m.tone.deep, version >= 12 ? 1 : 0);
    EXPECT_EQ(m.faceSkin, version >= 8 ? 60 : 0);
    EXPECT_EQ(m.faceSkinCeiling, version >= 9 ? 100 : 0);
    EXPECT_EQ(m.marginBand, version >= 10 ? 30 : 0);
    EXPECT_EQ(m.divideAmount, version >= 11 ? 35 : 0);
    EXPECT_EQ(m.thinLines, version >= 13 ? 80 : 0);
    EXPECT_EQ(m.divideTopUp, version >= 15 ? 25 : version >= 11 ? 35 : 0);
    EXPECT_EQ(m.addonFaceKeep, version >= 14 ? 90 : 0);
    EXPECT_EQ(m.faceRelief, version >= 16 ? 40 : 100);
    EXPECT_EQ(m.thinLinesReach, version >= 17 ? 12 : 0);
    EXPECT_EQ(m.thinLinesSmooth, version >= 17 ? 1 : 0);
  }
}

}  // namespace
}  // namespace wyl
