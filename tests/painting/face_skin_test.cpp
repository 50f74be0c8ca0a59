// The skin of a found face laid smooth: the small flecks inside a face melt
// into it, its features and everything outside the face stay as painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "painting/face_skin.h"

namespace wyl {
namespace {

constexpr int32_t kSide = 1600;                   // a painting's usual long side
constexpr int32_t kFaces = kSide / 4;             // the picture the faces were found in
constexpr uint32_t kSkin = 0x4DD2AA96;            // fourth byte 0x4D; red 0xD2, green 0xAA, blue 0x96
constexpr uint32_t kFleck = 0x4DF5CDB9;           // 35 levels lighter in each channel
constexpr uint32_t kEye = 0x4D322828;             // far darker than the skin

struct Portrait {
  std::vector<uint32_t> paint = std::vector<uint32_t>(static_cast<size_t>(kSide) * kSide, kSkin);
  std::vector<float> faces = std::vector<float>(static_cast<size_t>(kFaces) * kFaces, 0.0f);
  Portrait() {
    // One face, a disc in the middle of the picture.
    for (int32_t y = 0; y < kFaces; ++y)
      for (int32_t x = 0; x < kFaces; ++x)
        if ((x - 200) * (x - 200) + (y - 200) * (y - 200) < 60 * 60) faces[static_cast<size_t>(y) * kFaces + x] = 1.0f;
    // Rice-sized dabs, on the cheek and on the wall beside the face.
    for (const auto& [x, y] : {std::pair{780, 860}, std::pair{840, 760}, std::pair{100, 100}}) Dab(x, y, 2, 7, kFleck);
    // An eye.
    for (int32_t y = -12; y <= 12; ++y)
      for (int32_t x = -12; x <= 12; ++x)
        if (x * x + y * y <= 144) At(760 + x, 720 + y) = kEye;
  }
  void Dab(int32_t x0, int32_t y0, int32_t w, int32_t h, uint32_t c) {
    for (int32_t y = y0; y < y0 + h; ++y)
      for (int32_t x = x0; x < x0 + w; ++x) At(x, y) = c;
  }
  uint32_t& At(int32_t x, int32_t y) { return paint[static_cast<size_t>(y) * kSide + x]; }
  // The skin's colour held against `photo` (at the faces' size) under `ceiling`.
  SkinColour Held(const std::vector<uint32_t>& photo, int32_t ceiling) {
    SkinColour s;
    s.paint = paint.data();
    s.width = s.height = kSide;
    s.faces = faces.data();
    s.photo = photo.data();
    s.facesWidth = s.facesHeight = kFaces;
    s.ceiling = ceiling;
    return s;
  }
  void Smooth(int32_t percent) {
    FaceSkin s;
    s.paint = paint.data();
    s.width = s.height = kSide;
    s.faces = faces.data();
    s.facesWidth = s.facesHeight = kFaces;
    s.percent = percent;
    SmoothSkinInFaces(s);
  }
};

// How far a pixel's red stands above the skin's.
int Lift(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF) - static_cast<int>((kSkin >> 16) & 0xFF); }

TEST(FaceSkin, FlecksInAFaceMeltWhileItsFeaturesAndTheRestStay) {
  for (const int percent : {100, 50}) {
    SCOPED_TRACE(percent);
    Portrait p;
    const std::vector<uint32_t> before = p.paint;
    p.Smooth(percent);
    for (const auto& [x, y] : {std::pair{780, 863}, std::pair{841, 763}}) {
      const int lift = Lift(p.At(x, y));
      // Less than half as light as it was, or at half the amount half way.
      if (percent == 100) EXPECT_LT(lift, 17) << x;
      else EXPECT_GT(lift, 17) << x;
      EXPECT_LT(lift, 30) << x;
    }
    // The eye keeps its dark and its edge; the skin beside it takes no shadow.
    EXPECT_LE(std::abs(Lift(p.At(760, 720)) - Lift(kEye)), 2);
    EXPECT_LE(std::abs(Lift(p.At(760, 720 - 12)) - Lift(kEye)), 6);
    EXPECT_LE(std::abs(Lift(p.At(760, 720 - 14))), 6);
    // Outside the face nothing changes, and the fourth byte nowhere.
    for (int32_t y = 98; y < 112; ++y)
      for (int32_t x = 98; x < 106; ++x) ASSERT_EQ(p.At(x, y), before[static_cast<size_t>(y) * kSide + x]);
    for (size_t i = 0; i < p.paint.size(); i += 97) ASSERT_EQ(p.paint[i] >> 24, before[i] >> 24);
  }
}

TEST(FaceSkin, NothingChangesWithoutAFaceOrAnAmount) {
  for (const int percent : {0, 100}) {
    Portrait p;
    if (percent) std::fill(p.faces.begin(), p.faces.end(), 0.0f);
    const std::vector<uint32_t> before = p.paint;
    p.Smooth(percent);
    EXPECT_EQ(p.paint, before) << percent;
  }
}

// A face's colour held to a natural richness: no richer than the photo's own
// where the photo shows it hot, no richer than the ceiling where the photo
// shows it pale; its light and everything paler or outside the face stay.
int Richness(uint32_t c) {
  const int b = c & 0xFF, g = (c >> 8) & 0xFF, r = (c >> 16) & 0xFF;
  return std::max({b, g, r}) - std::min({b, g, r});
}
int Grey(uint32_t c) {
  return static_cast<int>(0.299 * ((c >> 16) & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * (c & 0xFF) + 0.5);
}

TEST(FaceSkin, AFacesColourIsHeldToTheRicherOfThePhotoAndTheCeiling) {
  constexpr uint32_t kHotPhoto = 0xFFC8785A;    // red 200, green 120, blue 90: 110 apart
  constexpr uint32_t kPalePhoto = 0xFFCDAA94;   // 205, 170, 148: 57 apart
  constexpr uint32_t kHotPaint = 0x4DD7734B;    // 215, 115, 75: 140 apart
  constexpr uint32_t kWarmPaint = 0x4DDCAA8C;   // 220, 170, 140: 80 apart
  Portrait p;
  // The photo hot on the face's left half, pale on its right; the paint hot
  // all over the face except a warm patch on the right.
  std::vector<uint32_t> photo(static_cast<size_t>(kFaces) * kFaces, kPalePhoto);
  for (int32_t y = 0; y < kFaces; ++y)
    for (int32_t x = 0; x < 200; ++x) photo[static_cast<size_t>(y) * kFaces + x] = kHotPhoto;
  std::fill(p.paint.begin(), p.paint.end(), kHotPaint);
  p.Dab(860, 760, 40, 40, kWarmPaint);
  // The face's rim half way in.
  for (int32_t x = 140; x < 145; ++x) p.faces[static_cast<size_t>(200) * kFaces + x] = 0.5f;
  const std::vector<uint32_t> before = p.paint;
  const SkinColour s = p.Held(photo, 100);
  HoldSkinColourInFaces(s);
  const struct {
    int32_t x, y, richness;
  } held[] = {
      {700, 800, 110 + 110 / 20},  // hot photo: its own richness and a twentieth
      {900, 700, 100},             // pale photo: the ceiling
      {870, 770, 80},              // paler paint than the ceiling stays
      {571, 801, 125},             // half way in at the rim: half way held
      {100, 100, 140},             // outside the face
  };
  for (const auto& h : held) {
    SCOPED_TRACE(testing::Message() << h.x << "," << h.y);
    const uint32_t c = p.At(h.x, h.y), was = before[static_cast<size_t>(h.y) * kSide + h.x];
    EXPECT_NEAR(Richness(c), h.richness, 3);
    EXPECT_NEAR(Grey(c), Grey(was), 2);
    EXPECT_EQ(c >> 24, was >> 24);
  }
  // Red stays the strongest channel: the skin is calmer, not another hue.
  const uint32_t c = p.At(700, 800);
  EXPECT_GT((c >> 16) & 0xFF, (c >> 8) & 0xFF);
  EXPECT_GT((c >> 8) & 0xFF, c & 0xFF);
  // Without a ceiling or a photo nothing changes.
  for (const bool withPhoto : {true, false}) {
    std::vector<uint32_t> again = before;
    SkinColour t = s;
    t.paint = again.data();
    if (withPhoto) t.ceiling = 0;
    else t.photo = nullptr;
    HoldSkinColourInFaces(t);
    EXPECT_EQ(again, before) << withPhoto;
  }
}

// The light laid over the painting later brightens a flat place by a
// quarter and warms it: the skin is held as that light shows it, so a paint
// within the ceiling as laid, but richer once lit, is calmed until it is lit
// no richer than the ceiling.
TEST(FaceSkin, TheSkinIsHeldAsTheLightWillShowIt) {
  constexpr uint32_t kPalePhoto = 0xFFCDAA94;  // 205, 170, 148: 57 apart
  constexpr uint32_t kPaint = 0x4DB47850;      // 180, 120, 80: 100 apart as laid
  const float lit[3] = {1.3f, 1.25f, 1.2f};
  Portrait p;
  std::fill(p.paint.begin(), p.paint.end(), kPaint);
  const std::vector<uint32_t> photo(static_cast<size_t>(kFaces) * kFaces, kPalePhoto);
  SkinColour s = p.Held(photo, 100);
  HoldSkinColourInFaces(s);
  EXPECT_EQ(p.At(800, 800), kPaint);  // unlit it is within the ceiling
  std::copy(lit, lit + 3, s.lit);
  HoldSkinColourInFaces(s);
  const auto shown = [&](uint32_t c, int shift, int i) { return ((c >> shift) & 0xFF) * lit[i]; };
  const uint32_t c = p.At(800, 800);
  const float r = shown(c, 16, 0), g = shown(c, 8, 1), b = shown(c, 0, 2);
  EXPECT_NEAR(std::max({r, g, b}) - std::min({r, g, b}), 100.0f, 3.0f);
  const float r0 = shown(kPaint, 16, 0), g0 = shown(kPaint, 8, 1), b0 = shown(kPaint, 0, 2);
  EXPECT_NEAR(0.299f * r + 0.587f * g + 0.114f * b, 0.299f * r0 + 0.587f * g0 + 0.114f * b0, 2.0f);
  EXPECT_EQ(p.At(100, 100), kPaint);  // outside the face
  // A light that cannot be divided by changes nothing.
  std::vector<uint32_t> again(p.paint.size(), kPaint);
  s.paint = again.data();
  s.lit[1] = 0.0f;
  HoldSkinColourInFaces(s);
  EXPECT_EQ(again[static_cast<size_t>(800) * kSide + 800], kPaint);
}

}  // namespace
}  // namespace wyl
