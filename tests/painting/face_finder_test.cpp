// The faces of a portrait found by the stock face cascade, none in pictures
// without one, broken cascade files refused, and the oval each face covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "painting/face_finder.h"
#include "platform/core/files_util.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

std::filesystem::path CascadeFile() { return test::BuildShareDir() / "Faces" / "frontal_face.xml"; }

std::vector<FaceBox> FacesIn(const FaceCascade& cascade, const std::string& photo) {
  CISImageEx img, grey;
  EXPECT_EQ(img.LoadFile(test::TestDataFile(photo)), 0u);
  EXPECT_EQ(img.ConvertToGrey8Into(grey), 0u);
  return cascade.Find(grey.GetPixels(), static_cast<int32_t>(grey.m_nWidth), static_cast<int32_t>(grey.m_nHeight),
                      grey.GetRowBytes());
}

// The astronaut's portrait has one face, between her brows and her mouth;
// a cup, a cat and a rocket at dusk have none.
TEST(FaceFinder, FindsThePortraitsFaceAndNoneElsewhere) {
  FaceCascade cascade;
  std::string error;
  ASSERT_TRUE(cascade.LoadFile(CascadeFile(), &error)) << error;
  const std::vector<FaceBox> faces = FacesIn(cascade, "photos/astronaut.png");
  ASSERT_EQ(faces.size(), 1u);
  const FaceBox& f = faces[0];
  EXPECT_NEAR(f.x + f.width / 2, 215, 25);
  EXPECT_NEAR(f.y + f.height / 2, 110, 25);
  EXPECT_GT(f.width, 60);
  EXPECT_LT(f.width, 140);
  for (const char* photo : {"photos/coffee.png", "photos/chelsea.png", "photos/rocket.jpg"}) {
    SCOPED_TRACE(photo);
    EXPECT_TRUE(FacesIn(cascade, photo).empty());
  }
}

// A file that is not a whole, consistent cascade is refused with a reason
// and leaves the cascade empty, finding nothing.
TEST(FaceFinder, RefusesBrokenCascades) {
  std::string good;
  ASSERT_TRUE(ReadWholeFile(CascadeFile(), &good));
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() / 2)},
      {"not binary patterns", replaced("<featureType>LBP", "<featureType>HAAR")},
      {"a missing feature", replaced("0 -1 46 ", "0 -1 4600 ")},
      {"a deeper tree", replaced("0 -1 46 ", "1 -1 46 ")},
      {"a block outside the window", replaced("<rect>", "<rect>20 20 8 8</rect>\n<rect>")},
      {"a window too large", replaced("<height>24</height>", "<height>100000</height>")},
      {"a word that is no number", replaced("<stageThreshold>-0.75", "<stageThreshold>x0.75")},
      {"a threshold that is no finite number", replaced("<stageThreshold>-0.7520892024040222", "<stageThreshold>nan")},
      {"a leaf that is no finite number", replaced("-0.6543210148811340", "inf")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    FaceCascade cascade;
    ASSERT_TRUE(cascade.Load(good, nullptr));
    std::string error;
    EXPECT_FALSE(cascade.Load(c.text, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(cascade.Empty());
    const std::vector<uint8_t> grey(64 * 64, 128);
    EXPECT_TRUE(cascade.Find(grey.data(), 64, 64, 64).empty());
  }
  // A cascade that every window passes (its stages' thresholds far below
  // anything the leaves can add up to) finds no face in a busy picture.
  {
    std::string all = good;
    for (size_t at = all.find("<stageThreshold>"); at != std::string::npos; at = all.find("<stageThreshold>", at + 1)) {
      const size_t from = at + std::string("<stageThreshold>").size(), to = all.find('<', from);
      all.replace(from, to - from, "-1000");
    }
    FaceCascade everything;
    ASSERT_TRUE(everything.Load(all, nullptr));
    std::vector<uint8_t> grey(300 * 300);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>((i * 37) % 251);
    EXPECT_TRUE(everything.Find(grey.data(), 300, 300, 300).empty());
  }
  FaceCascade missing;
  std::string error;
  EXPECT_FALSE(missing.LoadFile(CascadeFile().string() + ".none", &error));
  EXPECT_FALSE(error.empty());
}

// Each face weighs in full over its middle, reaching a little below its box
// (the chin), and nothing far from it; two faces keep the larger weight.
TEST(FaceFinder, WeightsCoverAnOvalOverEachFace) {
  const std::vector<float> w = FaceWeights({{20, 20, 40, 40}, {100, 30, 20, 20}}, 160, 100);
  const auto at = [&](int x, int y) { return w[static_cast<size_t>(y) * 160 + x]; };
  EXPECT_FLOAT_EQ(at(40, 42), 1.0f);
  EXPECT_GT(at(40, 66), 0.5f);  // below the box: the chin
  EXPECT_FLOAT_EQ(at(40, 95), 0.0f);
  EXPECT_FLOAT_EQ(at(5, 5), 0.0f);
  EXPECT_FLOAT_EQ(at(110, 41), 1.0f);
  EXPECT_FLOAT_EQ(at(80, 42), 0.0f);
  for (float v : w) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  EXPECT_TRUE(FaceWeights({}, 10, 10) == std::vector<float>(100, 0.0f));
}

// The astronaut's face is found in her colour photo too, through its grey,
// in three-byte and in four-byte pixels alike; the cup shows none.
TEST(FaceFinder, FindsTheFaceInAColourPicture) {
  FaceCascade cascade;
  ASSERT_TRUE(cascade.LoadFile(CascadeFile(), nullptr));
  for (const int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    CISImageEx img;
    ASSERT_EQ(img.LoadFile(test::TestDataFile("photos/astronaut.png")), 0u);
    ASSERT_EQ(bits == 24 ? img.ConvertToRGB() : img.ConvertToRGBA(), 0u);
    const int32_t w = static_cast<int32_t>(img.m_nWidth), h = static_cast<int32_t>(img.m_nHeight);
    const std::vector<float> faces =
        FaceWeightsInColour(cascade, img.GetPixels(), w, h, static_cast<size_t>(bits / 8), img.GetRowBytes());
    ASSERT_EQ(faces.size(), static_cast<size_t>(w) * h);
    EXPECT_FLOAT_EQ(faces[static_cast<size_t>(110) * w + 215], 1.0f);  // between her brows and her mouth
    EXPECT_FLOAT_EQ(faces[static_cast<size_t>(h - 20) * w + 40], 0.0f);
  }
  CISImageEx cup;
  ASSERT_EQ(cup.LoadFile(test::TestDataFile("photos/coffee.png")), 0u);
  ASSERT_EQ(cup.ConvertToRGB(), 0u);
  EXPECT_TRUE(FaceWeightsInColour(cascade, cup.GetPixels(), static_cast<int32_t>(cup.m_nWidth),
                                  static_cast<int32_t>(cup.m_nHeight), 3, cup.GetRowBytes())
                  .empty());
}

// An effect over the whole picture gives a face back its colour from before
// as far as the face reaches and the amount asks; the rest of the picture,
// and a pixel's fourth byte, keep the effect's.
TEST(FaceFinder, FacesAreSparedAnEffectAsFarAsTheyReach) {
  constexpr int32_t w = 4, h = 1;
  const std::vector<float> faces = {1.0f, 0.5f, 0.0f, 1.0f};
  const std::vector<uint8_t> before = {200, 150, 100, 7, 200, 150, 100, 7, 200, 150, 100, 7, 0, 255, 40, 7};
  const std::vector<uint8_t> effect = {100, 50, 0, 9, 100, 50, 0, 9, 100, 50, 0, 9, 255, 0, 40, 9};
  const struct {
    int32_t percent;
    std::vector<uint8_t> expect;
  } cases[] = {
      {100, {200, 150, 100, 9, 150, 100, 50, 9, 100, 50, 0, 9, 0, 255, 40, 9}},
      {50, {150, 100, 50, 9, 125, 75, 25, 9, 100, 50, 0, 9, 128, 128, 40, 9}},
      {0, effect},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    std::vector<uint8_t> after = effect;
    SpareFaces(before.data(), after.data(), faces.data(), w, h, 4, 4 * w, c.percent);
    EXPECT_EQ(after, c.expect);
  }
}

}  // namespace
}  // namespace wyl
