// A drawing's pencil pressure: its lines lifted toward the paper where the
// tone it draws is light, by the place's tone, with the paint's thickness kept;
// and its darks pressed in at the picture's small features.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "painting/line_pressure.h"

namespace wyl {
namespace {

constexpr uint32_t kLine = 0x05282828u;  // a grey 40 line, five layers thick
constexpr uint32_t kPaper = 0x00FFFFFFu;

struct Drawing {
  Drawing() : paint(static_cast<size_t>(kW) * kH, kLine) {
    for (int x = 0; x < kW; x += 2) paint[x] = kPaper;  // the first row: every other pixel paper
  }
  static constexpr int kW = 200, kH = 100;
  std::vector<uint32_t> paint;
  uint32_t At(int x, int y) const { return paint[static_cast<size_t>(y) * kW + x]; }
};

LinePressure Pressure(Drawing& d, const std::vector<uint8_t>& tone, int tw, int th) {
  LinePressure p;
  p.paint = d.paint.data();
  p.width = Drawing::kW;
  p.height = Drawing::kH;
  p.tone = tone.data();
  p.toneWidth = tw;
  p.toneHeight = th;
  p.toneStride = static_cast<uint32_t>(tw);
  p.from = 110;
  p.to = 200;
  p.lift = 75;
  return p;
}

// Below the first tone a line keeps its darkness; halfway it is lifted by half
// the most; from the last tone on by the whole. The paper stays paper and
// every pixel keeps its thickness. The tone map is smaller than the drawing.
TEST(LinePressure, LinesLiftWithTheTone) {
  const struct {
    uint8_t tone;
    uint32_t line;
  } cases[] = {{60, kLine}, {110, kLine}, {155, 0x05797979u}, {200, 0x05C9C9C9u}, {250, 0x05C9C9C9u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.tone));
    Drawing d;
    const std::vector<uint8_t> tone(50 * 25, c.tone);
    EaseLinesInLights(Pressure(d, tone, 50, 25));
    EXPECT_EQ(d.At(100, 50), c.line);
    EXPECT_EQ(d.At(0, 0), kPaper);
    EXPECT_EQ(d.At(1, 0), c.line);
  }
}

// Each place follows its own tone: a tone dark on the left and light on the
// right keeps the left's lines and lifts the right's.
TEST(LinePressure, EachPlaceFollowsItsOwnTone) {
  Drawing d;
  std::vector<uint8_t> tone(40 * 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) tone[static_cast<size_t>(y) * 40 + x] = x < 20 ? 60 : 250;
  EaseLinesInLights(Pressure(d, tone, 40, 30));
  EXPECT_EQ(d.At(20, 50), kLine);
  EXPECT_EQ(d.At(180, 50), 0x05C9C9C9u);
  // Across the border the lift rises steadily from the dark side to the light.
  int last = 0;
  for (int x = 80; x < 120; ++x) {
    const int grey = static_cast<int>(d.At(x, 50) & 0xFF);
    EXPECT_GE(grey, last) << x;
    last = grey;
  }
}

TEST(LinePressure, NoPressureLeavesTheDrawing) {
  const std::vector<uint8_t> tone(50 * 25, 250);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    Drawing d;
    LinePressure p = Pressure(d, tone, 50, 25);
    if (k == 0) p.lift = 0;
    if (k == 1) p.from = p.to;
    if (k == 2) p.tone = nullptr;
    EaseLinesInLights(p);
    EXPECT_EQ(d.paint, Drawing().paint);
  }
}

// A light picture with one small dark dot (or the other way round), twice
// the drawing's size.
struct DottedPicture {
  static constexpr int kW = 400, kH = 200;
  explicit DottedPicture(uint32_t ground = 0xFFD2D2D2u, uint32_t dot = 0xFF1E1E1Eu)
      : words(static_cast<size_t>(kW) * kH, ground) {
    for (int y = 100; y < 105; ++y)
      for (int x = 120; x < 125; ++x) words[static_cast<size_t>(y) * kW + x] = dot;
  }
  std::vector<uint32_t> words;
};

FeatureDarks Darks(Drawing& d, const DottedPicture& pic, int amount, int most) {
  FeatureDarks f;
  f.paint = d.paint.data();
  f.width = Drawing::kW;
  f.height = Drawing::kH;
  f.picture = pic.words.data();
  f.pictureWidth = DottedPicture::kW;
  f.pictureHeight = DottedPicture::kH;
  f.amount = amount;
  f.most = most;
  return f;
}

// The dot is drawn darker, at most by `most`, with the paint's thickness kept;
// the calm picture far from it leaves the drawing as it is.
TEST(FeatureDarks, TheSmallDarkIsPressedInUpToTheMost) {
  for (const int most : {70, 20}) {
    SCOPED_TRACE(most);
    Drawing d;
    PressFeatureDarks(Darks(d, DottedPicture(), 300, most));
    const uint32_t dot = d.At(61, 51);
    EXPECT_EQ(dot >> 24, kLine >> 24);
    EXPECT_LT(dot & 0xFF, 0x28u);
    EXPECT_GE(dot & 0xFF, static_cast<uint32_t>(0x28 * (100 - most) / 100));
    EXPECT_EQ(d.At(180, 20), kLine);
    EXPECT_EQ(d.At(190, 90), kLine);
  }
}

// A fleck as far below a white glare as a dark, but light in its own
// brightest channel (an orange fleck in a lamp's core), is no dark to a
// painter: it is left as the strokes laid it, where a grey dot of the same
// depth is deepened. A draughtsman deepens both.
TEST(FeatureDarks, ALightFleckInAGlareIsNoDarkToAPainter) {
  struct Case {
    uint32_t dot;
    bool kept;
    bool deepened;
  };
  for (const Case c : {Case{0xFF3CAAFAu, true, false}, Case{0xFFA0A0A0u, true, true}, Case{0xFF3CAAFAu, false, true}}) {
    SCOPED_TRACE(::testing::Message() << c.dot << " " << c.kept);
    Drawing d;
    const DottedPicture pic(0xFFFFFFFFu, c.dot);
    FeatureDarks f = Darks(d, pic, 300, 70);
    f.lightFlecksKept = c.kept;
    PressFeatureDarks(f);
    if (c.deepened)
      EXPECT_LT(d.At(61, 51) & 0xFF, kLine & 0xFF);
    else
      EXPECT_EQ(d.At(61, 51), kLine);
  }
}

// Within a face the dot is deepened only down to the picture's own tone
// there, in proportion to how far the place lies within the face; where the
// strokes are already as dark as the picture, they stay as they are.
TEST(FeatureDarks, AFaceKeepsItsDarksAtThePicturesTone) {
  const struct {
    uint32_t dot;
    float face;
    int low, high;  // the dot's grey after
  } cases[] = {
      {0xFF1E1E1Eu, 0.0f, 0, 0x1D},     // outside a face: deeper than the picture
      {0xFF1E1E1Eu, 1.0f, 0x1D, 0x1F},  // within: down to the picture's 30
      {0xFF1E1E1Eu, 0.5f, 0x10, 0x1C},  // on the rim: between
      {0xFF505050u, 1.0f, 0x28, 0x28},  // the stroke darker than the picture already
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    Drawing d;
    const DottedPicture pic(0xFFD2D2D2u, c.dot);
    const std::vector<float> faces(pic.words.size(), c.face);
    FeatureDarks f = Darks(d, pic, 300, 70);
    f.faces = faces.data();
    PressFeatureDarks(f);
    const int grey = static_cast<int>(d.At(61, 51) & 0xFF);
    EXPECT_GE(grey, c.low);
    EXPECT_LE(grey, c.high);
    EXPECT_EQ(d.At(180, 20), kLine);
  }
  // A small light within a face is lifted only up to the picture's tone.
  for (const float face : {0.0f, 1.0f}) {
    SCOPED_TRACE(face);
    Drawing d;
    const DottedPicture pic(0xFF303030u, 0xFF808080u);
    const std::vector<float> faces(pic.words.size(), face);
    FeatureDarks f = Darks(d, pic, 0, 70);
    f.lights = 1000;
    f.faces = faces.data();
    PressFeatureDarks(f);
    const int grey = static_cast<int>(d.At(61, 51) & 0xFF);
    if (face > 0) {
      EXPECT_GT(grey, 0x28);
      EXPECT_LE(grey, 0x81);
    } else {
      EXPECT_GT(grey, 0x88);  // lighter than the picture
    }
  }
}

// In a painting the dot's paint darkens in its own colour: a skin tone turns
// a deeper brown, every channel by the same share, never a grey.
TEST(FeatureDarks, ColourPaintDarkensInItsOwnHue) {
  constexpr uint32_t kSkin = 0x05D8A078u;
  Drawing d;
  std::fill(d.paint.begin(), d.paint.end(), kSkin);
  PressFeatureDarks(Darks(d, DottedPicture(), 300, 50));
  const uint32_t dot = d.At(61, 51);
  EXPECT_EQ(dot >> 24, kSkin >> 24);
  const double share = ((dot >> 16) & 0xFF) / double{0xD8};
  EXPECT_LT(share, 0.9);
  EXPECT_GE(share, 0.5 - 0.01);
  EXPECT_NEAR(((dot >> 8) & 0xFF) / double{0xA0}, share, 0.02);
  EXPECT_NEAR((dot & 0xFF) / double{0x78}, share, 0.02);
  EXPECT_EQ(d.At(180, 20), kSkin);
}

// With only the enclosed darks counted, the dark side of an edge between a
// light and a dark place (a cup's rim against its saucer) is left as it was,
// where every small dark counted darkens it into a halo; so is a narrow dark
// band along the picture's border, which nothing beyond the border encloses.
// The dot, enclosed by light, is pressed in either way.
TEST(FeatureDarks, EnclosedDarksLeaveTheDarkSideOfAnEdge) {
  DottedPicture pic;
  for (int y = 0; y < DottedPicture::kH; ++y)
    for (int x = 0; x < DottedPicture::kW; ++x)
      if (x < 4 || x >= DottedPicture::kW / 2) pic.words[static_cast<size_t>(y) * DottedPicture::kW + x] = 0xFF1E1E1Eu;
  for (const bool enclosed : {false, true}) {
    SCOPED_TRACE(enclosed);
    Drawing d;
    FeatureDarks f = Darks(d, pic, 300, 70);
    f.enclosed = enclosed;
    PressFeatureDarks(f);
    EXPECT_LT(d.At(61, 51) & 0xFF, 0x28u);
    const uint32_t edge = d.At(Drawing::kW / 2 + 1, 50);
    const uint32_t border = d.At(1, 50);
    if (enclosed) {
      EXPECT_EQ(edge, kLine);
      EXPECT_EQ(border, kLine);
    } else {
      EXPECT_LT(edge & 0xFF, 0x28u);
      EXPECT_LT(border & 0xFF, 0x28u);
    }
    EXPECT_EQ(d.At(Drawing::kW - 10, 50), kLine);
  }
}

// A mid tone strewn with sparkles narrower than the darks' surroundings every
// way (the juice on a cut orange) has no small darks: the pulp beside a
// sparkle is left as the strokes laid it, not ringed with a dark rim. Light
// streaks as thin but long one way (wood grain, an engine's fins) are the
// picture's structure: the darks between them are still pressed in.
TEST(FeatureDarks, ThePlaceBesideASmallLightIsNoDarkButBetweenStreaksItIs) {
  for (const bool streaks : {false, true}) {
    SCOPED_TRACE(streaks);
    DottedPicture pic(0xFF8C8C8Cu);
    for (int y = 20; y < 180; y += 12)
      for (int x = 20; x < 380; x += streaks ? 1 : 12)
        for (int k = 0; k < 4; ++k)
          pic.words[static_cast<size_t>(y + k / 2) * DottedPicture::kW + x + (streaks ? 0 : k % 2)] = 0xFFF5F5F5u;
    Drawing d;
    PressFeatureDarks(Darks(d, pic, 300, 70));
    int pressed = 0;
    for (int y = 8; y < 92; ++y)
      for (int x = 8; x < 192; ++x) {
        if (x >= 56 && x <= 66 && y >= 46 && y <= 56) continue;
        if (streaks) {
          pressed += d.At(x, y) != kLine;
          continue;
        }
        ASSERT_EQ(d.At(x, y), kLine) << x << "," << y;
      }
    if (streaks) {
      EXPECT_GT(pressed, 1000) << "the darks between the streaks are pressed in";
    }
    EXPECT_LT(d.At(61, 51) & 0xFF, 0x28u) << "the dark dot among them is pressed in";
  }
}

// A small light (an eye's white, a catchlight) is lifted toward the paper, at
// most by `most`; the darks alone leave it as the hatching drew it, and so
// does a light only a little above its place (a fleck of sun on a forest
// floor).
TEST(FeatureDarks, TheSmallLightIsLiftedTowardThePaperUpToTheMost) {
  const DottedPicture pic(0xFF303030u, 0xFFE6E6E6u);
  for (const int most : {70, 20}) {
    SCOPED_TRACE(most);
    Drawing d;
    FeatureDarks f = Darks(d, pic, 0, most);
    f.lights = 300;
    PressFeatureDarks(f);
    const uint32_t dot = d.At(61, 51);
    EXPECT_EQ(dot >> 24, kLine >> 24);
    EXPECT_GT(dot & 0xFF, 0x28u + (0xFF - 0x28) * most / 200);
    EXPECT_LE(dot & 0xFF, 0x28u + (0xFF - 0x28) * most / 100 + 1);
    EXPECT_EQ(d.At(180, 20), kLine);
    EXPECT_EQ(d.At(190, 90), kLine);
  }
  Drawing d;
  PressFeatureDarks(Darks(d, pic, 300, 70));
  EXPECT_EQ(d.At(61, 51), kLine);
  const DottedPicture faint(0xFF303030u, 0xFF5A5A5Au);
  Drawing e;
  FeatureDarks f = Darks(e, faint, 0, 70);
  f.lights = 1000;
  PressFeatureDarks(f);
  EXPECT_EQ(e.paint, Drawing().paint);
}

// Picture words of the bytes red, green, blue, alpha.
constexpr uint32_t kDuskSky = 0xFF5A3D2Fu;  // 47, 61, 90: grey 66

// Thin lines set apart from a dusk-blue ground by their hue alone, every one
// at the ground's own grey (the struts of a launch tower against the sky),
// are small darks: they are pressed in. Dots of the same brown and stripes
// of it broader than a line are not: their paint is left as it was.
TEST(FeatureDarks, AThinLineOfAnotherHueIsPressedInThoughItsGreyIsTheGrounds) {
  constexpr uint32_t kStrut = 0xFF383E50u;  // 80, 62, 56: grey 66
  enum Pattern { kLines, kDots, kStripes };
  for (const Pattern pattern : {kLines, kDots, kStripes}) {
    SCOPED_TRACE(pattern);
    DottedPicture pic(kDuskSky, kDuskSky);
    for (int y = 40; y < 160; ++y)
      for (int x = 140; x < 260; ++x) {
        bool on = false;
        if (pattern == kLines) on = x % 5 == 0;
        if (pattern == kDots) on = x % 5 == 0 && y % 5 == 0;
        if (pattern == kStripes) on = x % 16 < 6;
        if (on) pic.words[static_cast<size_t>(y) * DottedPicture::kW + x] = kStrut;
      }
    Drawing d;
    PressFeatureDarks(Darks(d, pic, 350, 65));
    int pressed = 0;
    for (int y = 25; y < 75; ++y)
      for (int x = 72; x < 128; ++x) pressed += d.At(x, y) != kLine;
    if (pattern == kLines) {
      EXPECT_GT(pressed, 600);
      EXPECT_LT(d.At(75, 50) & 0xFF, 0x20u) << "on a line";
      EXPECT_EQ(d.At(76, 50) & 0xFF, 0x28u) << "between two lines";
    } else {
      EXPECT_EQ(pressed, 0);
    }
    EXPECT_EQ(d.At(30, 50), kLine);
  }
}

// A light bar across the dusk sky (a lamp's glare) whose middle is tinted
// is lighter than everything around it: its tint does not make it a dark.
TEST(FeatureDarks, ALineOfAnotherHueLighterThanItsPlaceStaysLight) {
  constexpr uint32_t kGlare = 0xFFFAFAFAu;
  constexpr uint32_t kTint = 0xFFC8F0FAu;  // 250, 240, 200
  DottedPicture pic(kDuskSky, kDuskSky);
  for (int x = 140; x < 260; ++x) {
    pic.words[static_cast<size_t>(99) * DottedPicture::kW + x] = kGlare;
    pic.words[static_cast<size_t>(100) * DottedPicture::kW + x] = kTint;
    pic.words[static_cast<size_t>(101) * DottedPicture::kW + x] = kGlare;
  }
  Drawing d;
  PressFeatureDarks(Darks(d, pic, 350, 65));
  for (int x = 75; x < 125; ++x) EXPECT_EQ(d.At(x, 50), kLine) << x;
}

// The busy places are weighed by the picture's light as the eye sees it, red
// far above blue: a black dot on a dim red ground is a stronger feature than
// the same dot on a blue ground as dim by its grey, and is pressed in deeper.
TEST(FeatureDarks, ARedGroundWeighsAboveABlueOneOfTheSameGrey) {
  constexpr uint32_t kDimRed = 0xFF000078u, kDimBlue = 0xFF780000u;  // red 120; blue 120
  int grey[2] = {};
  for (const int k : {0, 1}) {
    Drawing d;
    PressFeatureDarks(Darks(d, DottedPicture(k == 0 ? kDimRed : kDimBlue, 0xFF000000u), 1000, 100));
    grey[k] = static_cast<int>(d.At(61, 51) & 0xFF);
  }
  EXPECT_LT(grey[0], grey[1]);
}

// A shallow dark, an old face's fine wrinkle a few levels below the skin, is
// deepened by less than its depth alone would give, while one twice as deep
// is still pressed in; a deep dark beside them (an eye's pupil) in full. The
// dots lie between two deep ones, so the place counts as busy for both.
TEST(FeatureDarks, AShallowDarkIsPressedInLessThanInProportion) {
  constexpr uint32_t kLight = 0x05C8C8C8u;
  double pressed[2] = {};
  for (const int depth : {24, 48}) {
    SCOPED_TRACE(depth);
    DottedPicture pic;
    const uint32_t grey = static_cast<uint32_t>(0xD2 - depth);
    for (int y = 100; y < 105; ++y)
      for (int x = 120; x < 153; ++x) {
        uint32_t& w = pic.words[static_cast<size_t>(y) * DottedPicture::kW + x];
        if (x >= 134 && x < 139) w = 0xFF000000u | grey * 0x010101u;
        if (x >= 148) w = 0xFF1E1E1Eu;
      }
    Drawing d;
    std::fill(d.paint.begin(), d.paint.end(), kLight);
    PressFeatureDarks(Darks(d, pic, 250, 100));
    pressed[depth == 48] = 1.0 - (d.At(68, 51) & 0xFF) / double{0xC8};
    EXPECT_LT(d.At(61, 51) & 0xFF, 0x30u);
    EXPECT_EQ(d.At(180, 20), kLight);
  }
  // Pressed in proportion to its depth alone, the shallow dark would lose
  // 4.5 % of its light, as the deeper one loses its 30 %.
  EXPECT_LT(pressed[0], 0.03);
  EXPECT_GT(pressed[1], 0.12);
  EXPECT_GT(pressed[1], 8.0 * pressed[0]);
}

TEST(FeatureDarks, NoAmountOrNoPictureLeavesTheDrawing) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    Drawing d;
    const DottedPicture pic;
    FeatureDarks f = Darks(d, pic, 300, 70);
    if (k == 0) f.amount = 0;
    if (k == 1) f.most = 0;
    if (k == 2) f.picture = nullptr;
    PressFeatureDarks(f);
    EXPECT_EQ(d.paint, Drawing().paint);
  }
}

}  // namespace
}  // namespace wyl
