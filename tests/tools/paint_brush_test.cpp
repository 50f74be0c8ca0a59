// The paint brush: the round tip and its crop, sampled tips and their scale,
// spacing, the preview, the Photoshop brush import of each version written
// by the test's own fixtures, refused files, and the tip cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/temp_folder.h"
#include "tests/fuzz/abr_file_driver.h"
#include "tests/support/kept_inputs.h"
#include "tests/support/test_data.h"
#include "tests/tools/abr_fixture.h"
#include "tools/paint_brush.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using test::AbrBrush;

uint8_t AlphaAt(const CDIBSection2& b, int x, int storageRow) {
  return b.GetBits()[(size_t(storageRow) * b.GetWidth() + x) * 4 + 3];
}

TEST(PaintBrush, DefaultRoundTipIsABlurredDiscCroppedToItsCoverage) {
  CPaintBrush brush;
  EXPECT_FLOAT_EQ(brush.PrepareTip(0), 1.0f);
  const CDIBSection2& tip = brush.GetTipBitmap();
  // Built on 72 x 72 (3 x (2 x 2 + 20)), a disc of radius 10 x sqrt 2 blurred
  // with sigma 2 and cropped: wider than the disc, narrower than the square.
  EXPECT_GT(tip.GetWidth(), 29);
  EXPECT_LT(tip.GetWidth(), 72);
  EXPECT_GT(tip.GetHeight(), 29);
  EXPECT_LT(tip.GetHeight(), 72);
  const int cx = tip.GetWidth() / 2, cy = tip.GetHeight() / 2;
  EXPECT_GE(AlphaAt(tip, cx, cy), 250);
  EXPECT_EQ(AlphaAt(tip, 0, 0), 0);  // the one pixel of margin before the coverage
  EXPECT_EQ(brush.GetSpacing(), static_cast<int>(tip.GetWidth() * 0.08));
}

TEST(PaintBrush, HardTipsAreUncroppedDiscsAndSizeOneIsOnePixel) {
  CPaintBrush brush;
  brush.m_dSoftness = 0;
  brush.PrepareTip(0);
  const CDIBSection2& tip = brush.GetTipBitmap();
  ASSERT_EQ(tip.GetWidth(), 60);
  ASSERT_EQ(tip.GetHeight(), 60);
  // Radius 10 x sqrt 2 around (30, 30): 14^2 = 196 <= 200 < 15^2.
  EXPECT_EQ(AlphaAt(tip, 44, 30), 255);
  EXPECT_EQ(AlphaAt(tip, 45, 30), 0);
  EXPECT_EQ(AlphaAt(tip, 30, 30), 255);
  brush.m_nSize = 1;
  brush.PrepareTip(0);
  const CDIBSection2& dot = brush.GetTipBitmap();
  int covered = 0;
  for (int y = 0; y < dot.GetHeight(); ++y)
    for (int x = 0; x < dot.GetWidth(); ++x) covered += AlphaAt(dot, x, y) != 0;
  EXPECT_EQ(covered, 1);
  EXPECT_EQ(brush.GetSpacing(), 1);
  brush.SetColor(RGB(10, 20, 30));
  const uint8_t* px = dot.GetBits();
  EXPECT_EQ(px[0], 30);
  EXPECT_EQ(px[1], 20);
  EXPECT_EQ(px[2], 10);
}

TEST(PaintBrush, SampledTipsScaleBySizeAndKeepTheirRowOrder) {
  CPaintBrush brush;
  const uint8_t cov[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  brush.AddTip("a", 4, 3, cov);
  std::vector<uint8_t> wide(100 * 50, 200), ten(10 * 10, 90);
  brush.AddTip("b", 100, 50, wide.data());
  brush.AddTip("c", 10, 10, ten.data());
  brush.m_nSize = 50;  // factor 1
  brush.SelectTip(0);
  EXPECT_EQ(brush.m_nTipKind, 2);
  ASSERT_EQ(brush.GetTipWidth(), 4);
  ASSERT_EQ(brush.GetTipHeight(), 3);
  EXPECT_EQ(AlphaAt(brush.GetTipBitmap(), 0, 0), 1);  // the first row read is the bottom row
  EXPECT_EQ(AlphaAt(brush.GetTipBitmap(), 3, 2), 12);
  brush.SelectTip(2);
  EXPECT_EQ(brush.GetSpacing(), 1);  // trunc(10 x 0.08) = 0, raised to 1
  brush.m_nSize = 0;  // factor 0.01: 100 x 50 would become 1 x 0, so it stays
  brush.SelectTip(1);
  EXPECT_EQ(brush.GetTipWidth(), 100);
  EXPECT_EQ(brush.GetTipHeight(), 50);
  EXPECT_EQ(brush.GetSpacing(), 8);
  brush.m_nSize = 100;  // factor 2
  brush.SelectTip(0);
  EXPECT_EQ(brush.GetTipWidth(), 8);
  // Out-of-range selections change nothing.
  brush.SelectTip(5);
  brush.SelectTip(-2);
  EXPECT_EQ(brush.m_nSelectedTip, 0);
  brush.SelectTip(-1);
  EXPECT_EQ(brush.m_nTipKind, 0);
  EXPECT_EQ(brush.m_nSelectedTip, -1);
}

TEST(PaintBrush, PreviewFitsLargeTipsAndReportsTheirScale) {
  CPaintBrush brush;
  std::vector<uint8_t> big(300 * 200, 255);
  brush.AddTip("big", 300, 200, big.data());
  brush.m_nSize = 50;
  brush.SelectTip(0);
  EXPECT_FLOAT_EQ(brush.PrepareTip(100), 3.0f);
  EXPECT_EQ(brush.GetPreviewBitmap().GetWidth(), 100);
  EXPECT_EQ(brush.GetPreviewBitmap().GetHeight(), 100);
  // Covered pixels show light grey over the dark background.
  EXPECT_EQ(brush.GetPreviewBitmap().GetBits()[(50 * 100 + 50) * 4], 211);
  // Without a preview side the preview stays and the scale is 1.
  EXPECT_FLOAT_EQ(brush.PrepareTip(0), 1.0f);
  EXPECT_EQ(brush.GetPreviewBitmap().GetWidth(), 100);
  brush.SelectTip(-1);
  EXPECT_FLOAT_EQ(brush.PrepareTip(200), 1.0f);
  EXPECT_EQ(brush.GetPreviewBitmap().GetWidth(), brush.GetTipWidth());
}

TEST(PaintBrushAbr, PackBitsRowDecodes) {
  const std::vector<uint8_t> row = {0x02, 0x0A, 0x0B, 0x0C, 0xFE, 0x07, 0x80};
  std::vector<uint8_t> out;
  EXPECT_EQ(DecodePackBitsRow(row, out, 100), 6u);
  EXPECT_EQ(out, (std::vector<uint8_t>{0x0A, 0x0B, 0x0C, 0x07, 0x07, 0x07}));
  out.clear();
  EXPECT_EQ(DecodePackBitsRow(row, out, 4), 4u);  // never beyond the picture
}

fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  const fs::path dir = test::ScratchDir("abr_" + name);
  const fs::path p = dir / (name + ".abr");
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return p;
}

TEST(PaintBrushAbr, EachVersionImportsItsTips) {
  AbrBrush a = test::Gradient(5, 3);
  AbrBrush b = test::Gradient(17, 9, 8, true);
  b.top = -4;
  b.left = 7;
  AbrBrush named = test::Gradient(6, 6);
  named.name = u"Twelve chars";
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<const AbrBrush*> tips;
  };
  const Case cases[] = {
      {"v1", test::WriteAbr12(1, {a, b}), {&a, &b}},
      {"v2", test::WriteAbr12(2, {named, b}), {&named, &b}},
      {"v6_1", test::WriteAbr6(1, {a, b}, {"desc"}), {&a, &b}},
      {"v6_2", test::WriteAbr6(2, {b, a, named}), {&b, &a, &named}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPaintBrush brush;
    std::string message;
    ASSERT_EQ(brush.LoadAbrFile(Write(c.name, c.file), &message), 0) << message;
    ASSERT_EQ(brush.GetTipCount(), int(c.tips.size()));
    for (size_t i = 0; i < c.tips.size(); ++i) {
      const CPaintBrushTip* t = brush.GetTip(int(i));
      EXPECT_EQ(t->name, "# " + std::to_string(i));
      EXPECT_EQ(t->width, c.tips[i]->width);
      EXPECT_EQ(t->height, c.tips[i]->height);
      EXPECT_EQ(t->coverage, c.tips[i]->pixels);
    }
    // The first tip is selected and built (size 20 scales it by 0.4).
    EXPECT_EQ(brush.m_nSelectedTip, 0);
    EXPECT_EQ(brush.m_nTipKind, 2);
    EXPECT_FALSE(brush.GetTipBitmap().IsEmpty());
  }
}

TEST(PaintBrushAbr, SkippedBrushesKeepTheirNumbersAndOnlyEightBitTipsEnter) {
  AbrBrush computed;
  computed.type = 1;
  AbrBrush deep = test::Gradient(4, 4, 16);
  const AbrBrush sampled = test::Gradient(3, 2);
  CPaintBrush brush;
  ASSERT_EQ(brush.LoadAbrData(test::WriteAbr12(1, {computed, deep, sampled})), 0);
  ASSERT_EQ(brush.GetTipCount(), 1);
  EXPECT_EQ(brush.GetTip(0)->name, "# 2");
  // A file of 16-bit brushes only: success, an empty list, the round tip kept.
  CPaintBrush round;
  round.PrepareTip(0);
  const int width = round.GetTipWidth();
  ASSERT_EQ(round.LoadAbrData(test::WriteAbr6(2, {deep, test::Gradient(2, 2, 16, true)})), 0);
  EXPECT_EQ(round.GetTipCount(), 0);
  EXPECT_EQ(round.m_nSelectedTip, -1);
  EXPECT_EQ(round.GetTipWidth(), width);
}

TEST(PaintBrushAbr, RefusedFilesSayWhyAndKeepTheTips) {
  std::vector<uint8_t> v5 = test::WriteAbr12(1, {test::Gradient(2, 2)});
  v5[1] = 5;
  std::vector<uint8_t> negative = test::WriteAbr12(1, {test::Gradient(2, 2)});
  negative[2] = 0xFF;
  // A brush 8192 wide claiming two PackBits rows of two bytes each: more
  // than PackBits can make of them, so nothing is allocated for it.
  AbrBrush huge = test::Gradient(2, 2, 8, true);
  std::vector<uint8_t> packed = test::WriteAbr12(1, {huge});
  const size_t bounds = 4 + 2 + 4 + 4 + 2 + 1 + 8;  // header, type, length, misc, spacing, aa, short bounds
  test::AbrBytes big;
  big.U32(0), big.U32(0), big.U32(2), big.U32(8192);
  std::copy(big.b.begin(), big.b.end(), packed.begin() + bounds);
  std::vector<uint8_t> pastEnd = test::WriteAbr6(1, {test::Gradient(3, 3)});
  pastEnd[16] = 0x7F;  // the first brush's length reaches beyond the file
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    const char* message;
  } cases[] = {
      {"short", {0, 1, 0}, "Couldn't decode the ABR file"},
      {"v5", v5, "This version is not supported"},
      {"v6_3", test::WriteAbr6(3, {test::Gradient(2, 2)}), "This version is not supported"},
      {"count0", test::WriteAbr12(2, {}), "The file has no brushes inside!"},
      {"noSamp", test::WriteAbr6(1, {}, {"desc", "patt"}, false), "The file has no brushes inside!"},
      {"negative", negative, "Couldn't decode the ABR file"},
      {"packedClaim", packed, "Couldn't decode the ABR file"},
      {"pastEnd", pastEnd, "Couldn't decode the ABR file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPaintBrush brush;
    const uint8_t keep[4] = {9, 9, 9, 9};
    brush.AddTip("kept", 2, 2, keep);
    std::string message;
    EXPECT_EQ(brush.LoadAbrData(c.file, &message), -1);
    EXPECT_EQ(message, c.message);
    ASSERT_EQ(brush.GetTipCount(), 1);
    EXPECT_EQ(brush.GetTip(0)->name, "kept");
  }
  CPaintBrush brush;
  std::string message;
  std::vector<std::string> shown;
  CPaintBrush::SetMessageHook([&](const std::string& m) { shown.push_back(m); });
  EXPECT_EQ(brush.LoadAbrFile(test::ScratchDir("abr_missing") / "none.abr", &message), -1);
  CPaintBrush::SetMessageHook(nullptr);
  EXPECT_EQ(message, "Couldn't open the file for reading");
  EXPECT_EQ(shown, std::vector<std::string>{message});
}

TEST(PaintBrushAbr, EveryCutOfAValidFileIsRefusedOrReadCleanly) {
  const std::vector<std::vector<uint8_t>> files = {
      test::WriteAbr12(1, {test::Gradient(5, 4, 8, true), test::Gradient(3, 3)}),
      test::WriteAbr12(2, {test::Gradient(4, 4)}),
      test::WriteAbr6(2, {test::Gradient(6, 5, 8, true), test::Gradient(2, 7)}),
  };
  for (const auto& f : files)
    for (size_t cut = 0; cut < f.size(); ++cut) {
      CPaintBrush brush;
      std::string message;
      const int r = brush.LoadAbrData(std::span<const uint8_t>(f.data(), cut), &message);
      if (r != 0) {
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(brush.GetTipCount(), 0);
      }
    }
}

TEST(PaintBrushCache, StoresAndRestoresTipsAndSelection) {
  SetTempBaseForTests(test::ScratchDir("brush_cache"));
  CPaintBrush empty;
  EXPECT_FALSE(empty.CacheTips(0));
  EXPECT_FALSE(fs::exists(CPaintBrush::CachePath()));
  EXPECT_FALSE(empty.CacheTips(1));
  CPaintBrush brush;
  const uint8_t a[6] = {1, 2, 3, 4, 5, 6}, b[4] = {7, 8, 9, 10};
  brush.AddTip("# 0", 3, 2, a);
  brush.AddTip("# 3", 2, 2, b);
  brush.SelectTip(1);
  ASSERT_TRUE(brush.CacheTips(0));
  CPaintBrush back;
  ASSERT_TRUE(back.CacheTips(1));
  ASSERT_EQ(back.GetTipCount(), 2);
  EXPECT_EQ(back.m_nSelectedTip, 1);
  EXPECT_EQ(back.m_nTipKind, 0);  // the record does not carry the kind
  EXPECT_EQ(back.GetTip(1)->name, "# 3");
  EXPECT_EQ(back.GetTip(0)->coverage, std::vector<uint8_t>(a, a + 6));
  // A damaged cache is refused and changes nothing.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(CPaintBrush::CachePath(), &bytes));
  bytes.resize(bytes.size() - 7);
  ASSERT_TRUE(AtomicSave(CPaintBrush::CachePath(), std::span<const uint8_t>(bytes)));
  EXPECT_FALSE(back.CacheTips(1));
  EXPECT_EQ(back.GetTipCount(), 2);
  SetTempBaseForTests({});
}

TEST(BrushFileRegress, FixturesReadThroughTheDriverAndKeptInputsAreRefusedCleanly) {
  const std::vector<uint8_t> seeds[] = {
      test::WriteAbr12(1, {test::Gradient(5, 4)}),
      test::WriteAbr12(2, {test::Gradient(4, 4, 8, true)}),
      test::WriteAbr6(1, {test::Gradient(3, 3)}),
      test::WriteAbr6(2, {test::Gradient(6, 2, 8, true)}),
  };
  const fs::path dir = test::ScratchDir("abr_seeds");
  int n = 0;
  for (const auto& s : seeds) {
    std::vector<uint8_t> in(1, uint8_t(fuzz::BrushFile::kAbr));
    in.insert(in.end(), s.begin(), s.end());
    EXPECT_TRUE(fuzz::ReadBrushFileInput(in.data(), in.size()));
    EXPECT_NO_THROW(fuzz::ReadBrushFileInput(in.data(), in.size() / 2));
    ASSERT_TRUE(AtomicSave(dir / ("seed-" + std::to_string(n++) + ".bin"), std::span<const uint8_t>(in)));
  }
  if (!test::ReplayKeptInputs("abr", [](const uint8_t* data, size_t size) { fuzz::ReadBrushFileInput(data, size); }))
    GTEST_SKIP() << "no kept inputs for abr";
}

}  // namespace
}  // namespace wyl
