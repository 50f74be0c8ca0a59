// The step tool's compositing of step pictures: flattening, masking of the
// earlier paint, the palette and its swatch band, and registration marks.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "effects_bridge/zozodi_compose.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/parallel.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using Px = std::array<uint8_t, 4>;

void MakeStep(CISImageEx& im, int w, int h, Px fill = {0, 0, 0, 0}) {
  ASSERT_EQ(im.Create(uint32_t(w), uint32_t(h), 32), kISOk);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) std::copy(fill.begin(), fill.end(), im.GetPixels() + y * im.GetRowBytes() + 4 * x);
  }
}

Px At(const CISImageEx& im, int x, int y) {
  const uint8_t* p = im.GetPixels() + y * im.GetRowBytes() + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

void Set(CISImageEx& im, int x, int y, Px v) {
  std::copy(v.begin(), v.end(), im.GetPixels() + y * im.GetRowBytes() + 4 * x);
}

TEST(StepCompose, FlattenOverWhiteOrTheCompositeTruncates) {
  CISImageEx step, bg, other;
  MakeStep(step, 2, 1);
  Set(step, 0, 0, {200, 100, 50, 128});
  Set(step, 1, 0, {255, 255, 255, 128});
  CISImageEx copy;
  copy.Copy(step);
  CZOzodiCompose::FlattenOver(copy, nullptr);
  EXPECT_EQ(At(copy, 0, 0), (Px{227, 177, 152, 255}));  // trunc(s f + (1 - f) 255)
  EXPECT_EQ(At(copy, 1, 0), (Px{255, 255, 255, 255}));  // white over white stays white
  MakeStep(bg, 2, 1, {10, 20, 30, 255});
  copy.Copy(step);
  CZOzodiCompose::FlattenOver(copy, &bg);
  EXPECT_EQ(At(copy, 0, 0), (Px{105, 60, 40, 255}));
  MakeStep(other, 3, 1, {10, 20, 30, 255});
  copy.Copy(step);
  CZOzodiCompose::FlattenOver(copy, &other);  // another size: unchanged
  EXPECT_EQ(At(copy, 0, 0), (Px{200, 100, 50, 128}));
}

TEST(StepCompose, MaskPreviousKeepsNewPaintFromATenthOfAlpha) {
  CISImageEx composite;
  MakeStep(composite, 4, 2, {90, 120, 150, 255});
  struct Case {
    int mask;
    Px hatch, plain;
  } cases[] = {
      {CZOzodiCompose::kMaskRedHatch, {255, 0, 0, 255}, {35, 35, 35, 255}},
      {CZOzodiCompose::kMaskWhite, {255, 255, 255, 255}, {255, 255, 255, 255}},
      {CZOzodiCompose::kMaskBlack, {0, 0, 0, 255}, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    CISImageEx step;
    MakeStep(step, 4, 2, {1, 2, 3, 25});
    Set(step, 0, 0, {7, 8, 9, 26});
    CZOzodiCompose z;
    z.m_nMaskColor = c.mask;
    z.MaskPrevious(step, composite);
    EXPECT_EQ(At(step, 0, 0), (Px{7, 8, 9, 255}));  // alpha 26: kept, made opaque
    EXPECT_EQ(At(step, 3, 0), c.hatch);             // (x + y + 1) mod 4 = 0
    EXPECT_EQ(At(step, 2, 1), c.hatch);
    EXPECT_EQ(At(step, 1, 0), c.plain);             // alpha 25: masked
    EXPECT_EQ(At(step, 0, 1), c.plain);
  }
}

TEST(StepCompose, PaletteMergesNearColoursAndSortsByUse) {
  CZOzodiCompose z;
  EXPECT_EQ(z.AddPaletteColor(0, 0, 0), 0);
  EXPECT_EQ(z.AddPaletteColor(33, 10, 3), 0);  // squared distance 1198
  z.ClearPalette();
  z.AddPaletteColor(0, 0, 0);
  EXPECT_EQ(z.AddPaletteColor(20, 20, 20), 1);  // exactly 1200: a new entry
  EXPECT_EQ(z.FindPaletteColor(200, 200, 200), -1);

  CISImageEx step;
  MakeStep(step, 200, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (x >= 150) Set(step, x, y, {10, 200, 30, 255});
      if (x >= 40 && x < 140) Set(step, x, y, {250, 20, 20, 41});
    }
  }
  Set(step, 0, 0, {0, 0, 255, 40});  // alpha 40 is skipped
  z.ExtractPalette(step);
  ASSERT_EQ(z.GetPalette().size(), 2u);
  EXPECT_EQ(z.GetPalette()[0].r, 250);  // 100 columns before the 50 of green
  EXPECT_EQ(z.GetPalette()[0].count, 20000);
  EXPECT_EQ(z.GetPalette()[1].g, 200);
  EXPECT_EQ(z.GetPalette()[1].count, 10000);

  CISImageEx empty;
  MakeStep(empty, 30, 30);
  z.ExtractPalette(empty);
  EXPECT_TRUE(z.GetPalette().empty());
}

TEST(StepCompose, SwatchBandHoldsTwoColumnsOfSquares) {
  CZOzodiCompose z;
  for (int k = 0; k < 3; ++k) z.AddPaletteColor(uint8_t(k * 100), 0, 0);
  CISImageEx step;
  MakeStep(step, 40, 40, {5, 5, 5, 255});
  z.AddColorSwatches(step);  // cells of 2, squares of 1, margin 0
  ASSERT_EQ(step.m_nWidth, 44u);
  EXPECT_EQ(At(step, 39, 0), (Px{5, 5, 5, 255}));
  EXPECT_EQ(At(step, 40, 0), (Px{0, 0, 0, 255}));
  EXPECT_EQ(At(step, 42, 0), (Px{100, 0, 0, 255}));
  EXPECT_EQ(At(step, 40, 2), (Px{200, 0, 0, 255}));
  EXPECT_EQ(At(step, 41, 0), (Px{255, 255, 255, 255}));
  EXPECT_EQ(At(step, 42, 2), (Px{255, 255, 255, 255}));

  CISImageEx low;
  MakeStep(low, 30, 19, {5, 5, 5, 255});
  z.AddColorSwatches(low);  // below 20 rows: a band of width 0
  EXPECT_EQ(low.m_nWidth, 30u);
  EXPECT_EQ(At(low, 29, 0), (Px{5, 5, 5, 255}));
  z.ClearPalette();
  CISImageEx plain;
  MakeStep(plain, 40, 40, {5, 5, 5, 255});
  z.AddColorSwatches(plain);  // no palette: the white band alone
  ASSERT_EQ(plain.m_nWidth, 44u);
  EXPECT_EQ(At(plain, 40, 0), (Px{255, 255, 255, 255}));
}

TEST(StepCompose, RegistrationMarksKeepTheirTransparencyOnAnOverlay) {
  const fs::path root = test::ScratchDir("zozodi_marks");
  SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  CISImageEx mark;
  MakeStep(mark, 10, 10, {0, 0, 255, 128});
  ASSERT_TRUE(CreateFolders(root / "stock" / "zozodi"));
  ASSERT_TRUE(mark.SaveRGBAPNG(root / "stock" / "zozodi" / "registration.png"));

  CZOzodiCompose z;
  z.m_nStyle = CZOzodiCompose::kTransparentOverlay;
  z.m_bRegistrationMarks = true;
  CISImageEx step;
  MakeStep(step, 60, 30);
  CISImageEx* steps[] = {&step};
  ASSERT_TRUE(z.ComposeSteps(steps));
  const Px stamped{0, 0, 127, 128};
  EXPECT_EQ(At(step, 0, 0), stamped);  // s = 60 / 20 = 3
  EXPECT_EQ(At(step, 59, 0), stamped);
  EXPECT_EQ(At(step, 57, 29), stamped);
  EXPECT_EQ(At(step, 2, 27), stamped);
  EXPECT_EQ(At(step, 3, 3), (Px{0, 0, 0, 0}));
  EXPECT_EQ(At(step, 56, 0), (Px{0, 0, 0, 0}));

  fs::remove(root / "stock" / "zozodi" / "registration.png");
  CISImageEx bare;
  MakeStep(bare, 60, 30);
  EXPECT_FALSE(z.AddRegistrationMarks(bare));  // no mark: nothing added
  EXPECT_EQ(At(bare, 0, 0), (Px{0, 0, 0, 0}));
  SetKnownFolderForTests(KnownFolder::kStockContent, {});
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
}

TEST(StepCompose, StylesComposeTheStepsInOrder) {
  auto make = [](CISImageEx& a, CISImageEx& b) {
    MakeStep(a, 4, 4);
    MakeStep(b, 4, 4);
    Set(a, 0, 0, {100, 0, 0, 255});
    Set(b, 1, 0, {0, 100, 0, 255});
  };
  {
    CISImageEx a, b;
    make(a, b);
    CZOzodiCompose z;
    z.m_nStyle = CZOzodiCompose::kStepLayers;
    std::vector<std::string> messages;
    z.m_bExportPending = true;
    z.m_fnPreviewMessage = [&](const std::string& m) { messages.push_back(m); };
    CISImageEx* steps[] = {&a, &b};
    ASSERT_TRUE(z.ComposeSteps(steps));
    EXPECT_EQ(messages, (std::vector<std::string>{"Processing File 1", "Processing File 2"}));
    EXPECT_EQ(At(a, 1, 0), (Px{255, 255, 255, 255}));
    EXPECT_EQ(At(b, 0, 0), (Px{100, 0, 0, 255}));  // cumulative
    EXPECT_EQ(At(b, 1, 0), (Px{0, 100, 0, 255}));
  }
  {
    CISImageEx a, b;
    make(a, b);
    CZOzodiCompose z;
    z.m_nStyle = CZOzodiCompose::kMaskPrevious;
    CISImageEx* steps[] = {&a, &b};
    ASSERT_TRUE(z.ComposeSteps(steps));
    EXPECT_EQ(At(a, 3, 0), (Px{255, 255, 255, 255}));  // the first is only flattened over white
    EXPECT_EQ(At(b, 1, 0), (Px{0, 100, 0, 255}));      // the new paint
    EXPECT_EQ(At(b, 0, 0), (Px{9, 9, 9, 255}));        // darkened earlier paint: 33 x 75 / 256
    EXPECT_EQ(At(b, 2, 0), (Px{74, 74, 74, 255}));     // darkened white
    EXPECT_EQ(At(b, 3, 0), (Px{255, 0, 0, 255}));      // the red hatch
  }
  {
    CISImageEx a, b;
    make(a, b);
    CZOzodiCompose z;
    z.m_nStyle = CZOzodiCompose::kStepLayers;
    CISImageEx* steps[] = {&a, &b};
    EXPECT_FALSE(z.ComposeSteps(steps, [] { return true; }));
    EXPECT_EQ(At(a, 1, 0), (Px{0, 0, 0, 0}));  // stopped before the first
  }
}

TEST(StepCompose, ParallelRowsGiveTheSerialResult) {
  auto run = [](int threads, std::vector<uint8_t>& out) {
    SetParallelThreadLimit(threads);
    CISImageEx a, b;
    MakeStep(a, 320, 240);
    MakeStep(b, 320, 240);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        Set(a, x, y, {uint8_t(x), uint8_t(y), 90, uint8_t((x * y) % 256)});
        Set(b, x, y, {30, uint8_t(x + y), uint8_t(x), uint8_t((x + 3 * y) % 256)});
      }
    CZOzodiCompose z;
    z.m_nStyle = CZOzodiCompose::kMaskPrevious;
    z.m_bSwatches = true;
    CISImageEx* steps[] = {&a, &b};
    ASSERT_TRUE(z.ComposeSteps(steps));
    out.assign(b.GetPixels(), b.GetPixels() + b.GetRowBytes() * b.m_nHeight);
    out.insert(out.end(), a.GetPixels(), a.GetPixels() + a.GetRowBytes() * a.m_nHeight);
  };
  std::vector<uint8_t> serial, parallel;
  run(1, serial);
  run(0, parallel);
  SetParallelThreadLimit(0);
  EXPECT_EQ(serial, parallel);
}

}  // namespace
}  // namespace wyl
