// A style's material in the finished painting: the run lights the paint from
// the height its strokes left, composed as an applied material, a drawing's
// pencil presses lightly where it draws a light tone and draws the small
// darks of its features, a watercolour's washes end short of the sheet's
// edges, thin paint shows the ground laid under it, a found face keeps only
// a part of the relief, and a style without a material is left unlit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "content/generators/styles.h"
#include "imaging/is_image_ex.h"
#include "painting/style_material.h"
#include "tests/document/run_fixture.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {

using test::RunDoc;

// The run tests' oil style with `extra` lines of its definition, written
// once per distinct `extra` into a folder of its own.
std::filesystem::path RunStyleTemplate(const std::string& extra) {
  struct Folder {
    std::filesystem::path path, zef;
    Folder(const std::string& extra, size_t index) {
      std::error_code ec;
      const std::string name = "RunStyle" + std::to_string(index);
      path = std::filesystem::temp_directory_path(ec) / ("wyl-run-lit-" + std::to_string(::getpid()) + "-" + name);
      std::filesystem::remove_all(path, ec);
      std::filesystem::create_directories(path, ec);
      std::string def = test::kRunOilStyle;
      def.replace(def.find("name: "), std::string("name: ").size(), "name: " + name + "\n# ");
      def += extra;
      try {
        gen::WriteStyle(gen::ParseStyleDef(def, name), path);
        zef = path / (name + ".zef");
      } catch (const std::exception& e) {
        std::fprintf(stderr, "run style template: %s\n", e.what());
      }
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static std::map<std::string, std::unique_ptr<Folder>> folders;
  std::unique_ptr<Folder>& folder = folders[extra];
  if (!folder) folder = std::make_unique<Folder>(extra, folders.size());
  return folder->zef;
}

// The oil style with a material: one raking light, a clear relief; `fine`
// adds the small brushes' thin paint ("RISE KEEP", none when empty).
std::filesystem::path LitTemplate(const std::string& fine = "") {
  return RunStyleTemplate("material: 0.6 0.95 0.4 8 100 5 1 70\nlight: 2.1 2.0 0.8\n" +
                          (fine.empty() ? std::string() : "fine: " + fine + "\n"));
}

double Luma(const uint8_t* p) { return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]; }

TEST(StyleMaterialRun, TheFinishedPaintingIsLitFromItsStrokesAndKeepsItsBrightness) {
  ASSERT_FALSE(LitTemplate().empty());
  ASSERT_TRUE(std::filesystem::exists(StyleMaterialPath(LitTemplate())));
  RunDoc r;
  std::string error;
  ASSERT_TRUE(StatusCode(r.doc->SelectTemplateForRun(LitTemplate(), 0), &error)) << error;
  r.settings.m_nNumStrokes = 300;
  ASSERT_TRUE(r.Load("coffee.png"));
  ASSERT_TRUE(r.PaintToEnd());
  CWYLDoc& d = *r.doc;
  EXPECT_EQ(d.m_bAppliedMaterial, 1);
  EXPECT_EQ(d.Composer().ReliefLight().GetLightCount(), 1);
  ASSERT_TRUE(d.Output().HasImage() && d.Composer().UnprocessedOutput().HasImage());
  // The light changes the painting pixel by pixel, not as one tint: the
  // ratio of lit to unlit brightness varies, while on average it stays near 1
  // (the painting is neither washed out nor darkened by its material).
  const uint32_t w = d.Output().m_nWidth, h = d.Output().m_nHeight;
  double sum = 0, sum2 = 0;
  size_t n = 0;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* lit = d.Output().GetPixels() + y * d.Output().GetRowBytes() + 3 * x;
      const uint8_t* flat = d.Composer().UnprocessedOutput().GetPixels() + y * d.Composer().UnprocessedOutput().GetRowBytes() + 3 * x;
      const double base = Luma(flat);
      if (base < 40 || base > 215) continue;
      const double q = Luma(lit) / base;
      sum += q;
      sum2 += q * q;
      ++n;
    }
  ASSERT_GT(n, size_t{1000});
  const double mean = sum / n, sd = std::sqrt(std::max(0.0, sum2 / n - mean * mean));
  EXPECT_GT(mean, 0.85);
  EXPECT_LT(mean, 1.12);
  // A flat light moves the ratio only by rounding (well below 0.005).
  EXPECT_GT(sd, 0.009) << "the relief light leaves no mark inside the strokes";
  // Taking the material away composes the unlit painting again.
  d.m_bAppliedMaterial = 0;
  d.ComposeOutput();
  EXPECT_EQ(0, std::memcmp(d.Output().GetPixels(), d.Composer().UnprocessedOutput().GetPixels(),
                           static_cast<size_t>(d.Output().GetRowBytes()) * h));
}

// A grey photo of 200 x 150 pixels, `grey` giving each pixel's level, written
// to a file of the temporary folder named after `name`.
std::filesystem::path GreyPhoto(const std::string& name, const std::function<int(uint32_t x, uint32_t y)>& grey) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("wyl-" + name + "-" + std::to_string(::getpid()) + ".png");
  CISImageEx img;
  if (img.Create(200, 150, 24) != 0) return {};
  for (uint32_t y = 0; y < img.m_nHeight; ++y)
    for (uint32_t x = 0; x < img.m_nWidth; ++x) {
      uint8_t* p = img.GetPixels() + y * img.GetRowBytes() + 3 * x;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(grey(x, y));
    }
  return img.SaveFile(path, 6) == 0 ? path : std::filesystem::path();
}

// A photo of light greys with a darker band: every place of it is neutral.
std::filesystem::path NeutralPhoto() {
  return GreyPhoto("neutral", [](uint32_t x, uint32_t y) {
    return x > 80 && x < 120 ? 110 : 200 + static_cast<int>((x + y) % 23);
  });
}

// Light neutral places of the photo stay neutral in the lit painting: the
// tips' own colours, the ground and the light may not tint them.
TEST(StyleMaterialRun, LightNeutralPlacesStayNeutral) {
  const std::filesystem::path photo = NeutralPhoto();
  ASSERT_FALSE(photo.empty());
  RunDoc r;
  std::string error;
  ASSERT_TRUE(StatusCode(r.doc->SelectTemplateForRun(LitTemplate(), 0), &error)) << error;
  r.settings.m_nNumStrokes = 300;
  ASSERT_TRUE(r.doc->LoadInput(photo));
  ASSERT_TRUE(r.PaintToEnd());
  const CISImageEx& out = r.doc->Output();
  ASSERT_TRUE(out.HasImage());
  double spread = 0, light = 0;
  size_t n = 0;
  for (uint32_t y = 0; y < out.m_nHeight; ++y)
    for (uint32_t x = 0; x < out.m_nWidth; ++x) {
      if (x * 200 / out.m_nWidth > 70 && x * 200 / out.m_nWidth < 130) continue;  // the band and its edges
      const uint8_t* p = out.GetPixels() + y * out.GetRowBytes() + 3 * x;
      spread += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
      light += Luma(p);
      ++n;
    }
  std::filesystem::remove(photo);
  ASSERT_GT(n, size_t{0});
  EXPECT_LT(spread / n, 8.0) << "light greys come out tinted";
  EXPECT_GT(light / n, 170.0) << "light greys come out dark";
}

// The height a run of the lit style leaves, painted on `photo`.
std::vector<uint8_t> PaintedHeights(const std::string& fine, const char* photo = "coffee.png") {
  RunDoc r;
  std::string error;
  EXPECT_TRUE(StatusCode(r.doc->SelectTemplateForRun(LitTemplate(fine), 0), &error)) << error;
  r.settings.m_nNumStrokes = 400;
  r.settings.m_nRunSeed = 5;
  EXPECT_TRUE(r.Load(photo));
  EXPECT_TRUE(r.PaintToEnd());
  return r.doc->Canvas().HeightMap();
}

// The share of neighbouring pixels whose heights step by more than a
// bristle groove does: the edges of slabs laid at levels of their own.
double Steps(const std::vector<uint8_t>& h) {
  size_t steps = 0;
  for (size_t i = 1; i < h.size(); ++i) steps += std::abs(int{h[i]} - int{h[i - 1]}) > 12;
  return h.size() > 1 ? double(steps) / double(h.size() - 1) : 0;
}

// The small brushes' thin paint: with a detail rise the detail strokes leave
// small bumps on the paint below instead of slabs at levels of their own, and
// with less relief kept at the picture's features the finish smooths it
// there; without either the run lays the relief it always laid.
TEST(StyleMaterialRun, ThinPaintOfTheSmallBrushesLeavesACalmerRelief) {
  const std::vector<uint8_t> slabs = PaintedHeights("");
  ASSERT_FALSE(slabs.empty());
  EXPECT_EQ(PaintedHeights("0 100"), slabs) << "no thin paint: the same relief";
  const std::vector<uint8_t> bumps = PaintedHeights("25 100"), thin = PaintedHeights("0 30");
  ASSERT_EQ(bumps.size(), slabs.size());
  ASSERT_EQ(thin.size(), slabs.size());
  EXPECT_LT(Steps(bumps), 0.8 * Steps(slabs)) << Steps(bumps) << " " << Steps(slabs) << " " << Steps(thin);
  EXPECT_LT(Steps(thin), 0.8 * Steps(slabs));
  EXPECT_GT(Steps(thin), 0.2 * Steps(slabs)) << "the broad areas keep their relief";
}

// A found face keeps only a part of the relief: the portrait's face is
// calmer, the rest of it keeps the relief it had, and the coffee, where no
// face is found, is painted as before.
TEST(StyleMaterialRun, AFoundFaceKeepsOnlyAPartOfTheRelief) {
  const std::vector<uint8_t> all = PaintedHeights("0 100", "astronaut.png");
  const std::vector<uint8_t> kept = PaintedHeights("0 100 30", "astronaut.png");
  ASSERT_FALSE(all.empty());
  ASSERT_EQ(all.size(), kept.size());
  EXPECT_LT(Steps(kept), Steps(all));
  size_t same = 0;
  for (size_t i = 0; i < all.size(); ++i) same += all[i] == kept[i];
  EXPECT_GT(same, all.size() / 2) << "outside the face the relief is kept";
  EXPECT_LT(same, all.size()) << "the face is calmer";
  EXPECT_EQ(PaintedHeights("0 100 30"), PaintedHeights("0 100"));
}

// A photo dark on its left half and light on its right, each with a little
// texture of its own.
std::filesystem::path HalfLightPhoto() {
  return GreyPhoto("half-light", [](uint32_t x, uint32_t y) {
    return (x < 100 ? 50 : 236) + static_cast<int>((3 * x + 5 * y) % 19);
  });
}

// How far the output's pixels in the columns [from, to) of every hundred lie
// below white, summed.
double Darkness(const CISImageEx& out, uint32_t from, uint32_t to) {
  double sum = 0;
  for (uint32_t y = 0; y < out.m_nHeight; ++y)
    for (uint32_t x = out.m_nWidth * from / 100; x < out.m_nWidth * to / 100; ++x) {
      const uint8_t* p = out.GetPixels() + y * out.GetRowBytes() + 3 * x;
      sum += 255 - Luma(p);
    }
  return sum;
}

// How far the output's pixels over the places of the 200 x 150 photo where
// `at` holds lie below white, summed.
double DarknessAt(const CISImageEx& out, const std::function<bool(uint32_t x, uint32_t y)>& at) {
  double sum = 0;
  for (uint32_t y = 0; y < out.m_nHeight; ++y)
    for (uint32_t x = 0; x < out.m_nWidth; ++x)
      if (at(x * 200 / out.m_nWidth, y * 150 / out.m_nHeight))
        sum += 255 - Luma(out.GetPixels() + y * out.GetRowBytes() + 3 * x);
  return sum;
}

// The run tests' oil style with `extra` lines, painted to the end on `photo`
// with a fixed seed and the painter's Natural Borders switch as given.
void PaintWith(const std::filesystem::path& photo, const std::string& extra, CISImageEx& out, int32_t borders = 0) {
  RunDoc r;
  std::string error;
  ASSERT_TRUE(StatusCode(r.doc->SelectTemplateForRun(RunStyleTemplate(extra), 0), &error)) << error;
  r.settings.m_nNumStrokes = 300;
  r.settings.m_nRunSeed = 3;
  r.settings.m_bBorder = borders;
  ASSERT_TRUE(r.doc->LoadInput(photo));
  ASSERT_TRUE(r.PaintToEnd());
  ASSERT_EQ(out.Copy(r.doc->Output()), 0u);
}

// The same, once without and once with `extra`, on pictures of one size; the
// photo is removed after.
void PaintBothWays(const std::filesystem::path& photo, const std::string& extra, CISImageEx& plain,
                   CISImageEx& changed) {
  PaintWith(photo, "", plain);
  PaintWith(photo, extra, changed);
  std::filesystem::remove(photo);
  ASSERT_TRUE(plain.HasImage() && changed.HasImage());
  ASSERT_EQ(plain.m_nWidth, changed.m_nWidth);
  ASSERT_EQ(plain.m_nHeight, changed.m_nHeight);
}

// Thin paint shows the ground laid under it: over a ground toned from the
// picture, the grooves of the dark half keep their place's dark mass, where
// a flat light earth would outline every stroke in light, and those of the
// light half show its mass, darkened to the tone's light.
TEST(StyleMaterialRun, ThinPaintShowsTheTonedGroundUnderIt) {
  const std::filesystem::path photo = HalfLightPhoto();
  ASSERT_FALSE(photo.empty());
  const std::string toned = "set cBGColor = #f0e0c0\ntoned: 30 0 80\n";
  CISImageEx hidden, shown;
  ASSERT_NO_FATAL_FAILURE(PaintWith(photo, toned, hidden));
  ASSERT_NO_FATAL_FAILURE(PaintWith(photo, toned + "ground: - 0 0 100\n", shown));
  std::filesystem::remove(photo);
  ASSERT_GT(Darkness(hidden, 0, 40), 0.0);
  EXPECT_GT(Darkness(shown, 0, 40), 0.999 * Darkness(hidden, 0, 40)) << "the dark half is not lifted";
  EXPECT_GT(Darkness(shown, 60, 100), 1.01 * Darkness(hidden, 60, 100)) << "the light half's grooves show";
}

// With the pencil's pressure the same strokes come out lighter where they
// draw a light tone, by about the pressure's lift, and exactly as before
// where they draw a dark one.
TEST(StyleMaterialRun, APencilPressesLightlyWhereItDrawsALightTone) {
  const std::filesystem::path photo = HalfLightPhoto();
  ASSERT_FALSE(photo.empty());
  CISImageEx plain, pressed;
  ASSERT_NO_FATAL_FAILURE(PaintBothWays(photo, "pressure: 150 240 75\n", plain, pressed));
  EXPECT_EQ(Darkness(pressed, 0, 40), Darkness(plain, 0, 40)) << "the dark half keeps its lines";
  const double before = Darkness(plain, 60, 100), after = Darkness(pressed, 60, 100);
  ASSERT_GT(before, 0.0);
  EXPECT_GT(after, 0.15 * before);
  EXPECT_LT(after, 0.35 * before);
}

// With the darks at the small features, the small dark dots of a light photo
// come out darker than the strokes alone draw them, and the plain light half
// far from them is painted exactly as before.
TEST(StyleMaterialRun, ADrawingDrawsTheSmallDarksOfItsFeatures) {
  auto dot = [](uint32_t x, uint32_t y) { return x < 80 && x % 16 < 4 && y % 16 < 4; };
  const std::filesystem::path photo = GreyPhoto("dots", [&](uint32_t x, uint32_t y) {
    return dot(x, y) ? 30 : 215 + static_cast<int>((x + 2 * y) % 7);
  });
  ASSERT_FALSE(photo.empty());
  CISImageEx plain, careful;
  ASSERT_NO_FATAL_FAILURE(PaintBothWays(photo, "features: 300 70\n", plain, careful));
  EXPECT_EQ(Darkness(careful, 60, 100), Darkness(plain, 60, 100)) << "the calm half is left to the strokes";
  const double before = DarknessAt(plain, dot), after = DarknessAt(careful, dot);
  EXPECT_GT(after, 1.2 * before) << before << " " << after;
}

// A painting that counts only the enclosed darks still deepens the small dark
// dots, but the dark side of the edge between its light and its dark place
// is painted as the strokes alone paint it; counting every small dark
// darkens that side into a halo.
TEST(StyleMaterialRun, EnclosedDarksLeaveAnEdgeAsTheStrokesPaintedIt) {
  auto dot = [](uint32_t x, uint32_t y) { return x < 80 && x % 16 == 8 && y % 16 == 8; };
  const auto grey = [&](uint32_t x, uint32_t y) { return dot(x, y) ? 30 : x < 140 ? 220 : 40; };
  const std::filesystem::path photo = GreyPhoto("edge", grey);
  ASSERT_FALSE(photo.empty());
  CISImageEx plain, every, enclosed;
  ASSERT_NO_FATAL_FAILURE(PaintWith(photo, "features: 300 70\n", every));
  ASSERT_NO_FATAL_FAILURE(PaintBothWays(photo, "features: 300 70 enclosed\n", plain, enclosed));
  EXPECT_GT(DarknessAt(enclosed, dot), 1.2 * DarknessAt(plain, dot)) << "the dots are deepened";
  EXPECT_GT(Darkness(every, 70, 76), 1.02 * Darkness(plain, 70, 76)) << "a halo on the dark side";
  EXPECT_EQ(Darkness(enclosed, 70, 76), Darkness(plain, 70, 76)) << "no halo";
}

// A watercolour's washes end short of the sheet's edges while its natural
// borders are on: its sides come out as the light paper, the dark half's
// too, and its middle as the strokes painted it. With the painter's Natural
// Borders switch off the washes reach the edges, as without a margin.
TEST(StyleMaterialRun, WashesEndShortOfTheSheetsEdges) {
  const std::filesystem::path photo = HalfLightPhoto();
  ASSERT_FALSE(photo.empty());
  CISImageEx plain, margined, switchedOff;
  const std::string margin = "set cBGColor = #f0ece4\nmargin: 60 0 0\n";
  ASSERT_NO_FATAL_FAILURE(PaintWith(photo, margin, switchedOff));
  ASSERT_NO_FATAL_FAILURE(PaintWith(photo, margin, margined, 1));
  ASSERT_NO_FATAL_FAILURE(PaintWith(photo, "", plain, 1));
  std::filesystem::remove(photo);
  const double before = Darkness(plain, 0, 2), after = Darkness(margined, 0, 2);
  ASSERT_GT(before, 0.0);
  EXPECT_LT(after, 0.3 * before) << "the dark half's side is paper";
  const auto middle = [](uint32_t x, uint32_t y) { return x >= 40 && x < 160 && y >= 30 && y < 120; };
  EXPECT_EQ(DarknessAt(margined, middle), DarknessAt(plain, middle));
  EXPECT_EQ(Darkness(switchedOff, 0, 100), Darkness(plain, 0, 100));
}

// A style's divided dots turn a grey photo's strokes warm and cool by turns:
// the painting's red and blue part where the plain one keeps them together,
// while on the average they stay as grey as the photo.
TEST(StyleMaterialRun, DividedDotsTurnWarmAndCoolAndMixBackToTheirPlace) {
  const std::filesystem::path photo =
      GreyPhoto("mid-grey", [](uint32_t x, uint32_t y) { return 128 + static_cast<int>((3 * x + 5 * y) % 9); });
  ASSERT_FALSE(photo.empty());
  CISImageEx plain, divided;
  ASSERT_NO_FATAL_FAILURE(PaintBothWays(photo, "divide: 40\n", plain, divided));
  // The mean of red less blue, and how far it strays from it.
  const auto warmth = [](const CISImageEx& out) {
    double sum = 0, spread = 0;
    const double n = double(out.m_nWidth) * out.m_nHeight;
    for (int pass = 0; pass < 2; ++pass)
      for (uint32_t y = 0; y < out.m_nHeight; ++y)
        for (uint32_t x = 0; x < out.m_nWidth; ++x) {
          const uint8_t* p = out.GetPixels() + y * out.GetRowBytes() + 3 * x;
          const double w = double(p[2]) - double(p[0]);
          if (pass == 0) sum += w;
          else spread += std::abs(w - sum / n);
        }
    return std::pair<double, double>{sum / n, spread / n};
  };
  const auto [plainMean, plainSpread] = warmth(plain);
  const auto [dividedMean, dividedSpread] = warmth(divided);
  EXPECT_GT(dividedSpread, plainSpread + 5.0) << "warm and cool dots side by side";
  EXPECT_NEAR(dividedMean, plainMean, 3.0) << "the eye mixes them back into the grey";
}

// Where the strokes take the picture's colour and none of their tips', the
// top-up at the finish does too: a grey photo painted with vivid tips stays
// grey.
TEST(StyleMaterialRun, TheFinishingTopUpTakesThePicturesColourAsTheStrokesDo) {
  const std::filesystem::path photo =
      GreyPhoto("grey-top-up", [](uint32_t x, uint32_t y) { return 128 + static_cast<int>((3 * x + 5 * y) % 9); });
  ASSERT_FALSE(photo.empty());
  CISImageEx out;
  // Small strokes, so that the finish finds gaps to close.
  ASSERT_NO_FATAL_FAILURE(PaintWith(photo, "tips: vivid\nset nArtsyOffset = 191\nsizes: 60 120\n", out));
  std::filesystem::remove(photo);
  size_t tinted = 0;
  for (uint32_t y = 0; y < out.m_nHeight; ++y)
    for (uint32_t x = 0; x < out.m_nWidth; ++x) {
      const uint8_t* p = out.GetPixels() + y * out.GetRowBytes() + 3 * x;
      tinted += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 12;
    }
  EXPECT_EQ(tinted, 0u) << "flecks of the tips' own hue";
}

TEST(StyleMaterialRun, AStyleWithoutAMaterialIsNotLit) {
  RunDoc r;
  r.settings.m_nNumStrokes = 200;
  ASSERT_TRUE(r.Load("coffee.png"));
  ASSERT_TRUE(r.PaintToEnd());
  EXPECT_EQ(r.doc->m_bAppliedMaterial, 0);
  EXPECT_TRUE(r.doc->Canvas().HeightMap().empty());
}

// The canvas a run clears before its first stroke (kept for the reveal
// tools), painted with the oil style and `extra` on the half-light photo:
// the mean grey of its left and its right third.
std::pair<double, double> ClearedCanvasThirds(const std::string& extra) {
  const std::filesystem::path photo = HalfLightPhoto();
  RunDoc r;
  std::string error;
  EXPECT_TRUE(StatusCode(r.doc->SelectTemplateForRun(RunStyleTemplate(extra), 0), &error)) << error;
  r.settings.m_nNumStrokes = 100;
  EXPECT_TRUE(r.doc->LoadInput(photo));
  EXPECT_TRUE(r.PaintToEnd());
  std::filesystem::remove(photo);
  CISImageEx cleared;
  if (cleared.LoadTempImage("wyltempclr.tmp") != 1 || !cleared.HasImage()) return {-1, -1};
  auto third = [&](uint32_t from, uint32_t to) {
    double sum = 0;
    size_t n = 0;
    for (uint32_t y = 0; y < cleared.m_nHeight; ++y)
      for (uint32_t x = cleared.m_nWidth * from / 3; x < cleared.m_nWidth * to / 3; ++x, ++n)
        sum += Luma(cleared.GetPixels() + y * cleared.GetRowBytes() + 3 * x);
    return n ? sum / n : -1;
  };
  return {third(0, 1), third(2, 3)};
}

// A style that tones its ground from the picture lays the picture's dark
// and light masses under the strokes, darkened to its light; a flat ground
// is one colour from edge to edge.
TEST(StyleMaterialRun, ATonedGroundLaysThePicturesMassesUnderTheStrokes) {
  const auto [flatLeft, flatRight] = ClearedCanvasThirds("set cBGColor = #b08060\n");
  ASSERT_GE(flatLeft, 0.0);
  EXPECT_NEAR(flatLeft, flatRight, 1.0);
  const auto [left, right] = ClearedCanvasThirds("set cBGColor = #b08060\ntoned: 30 0 80\n");
  ASSERT_GE(left, 0.0);
  EXPECT_NEAR(left, 0.8 * 59, 6.0) << "the dark half";
  EXPECT_NEAR(right, 0.8 * 245, 6.0) << "the light half";
}

}  // namespace
}  // namespace wyl
