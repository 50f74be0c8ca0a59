// Metafiles: a picture written as a WMF or EMF holding one bitmap record is
// drawn back at its own size and at half size; damaged metafiles give the
// metafile error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "imglib/codecs.h"
#include "tests/support/test_data.h"

namespace wyl::img {
namespace {

TEST(ImglibMetafile, BitmapRecordDrawsBack) {
  const uint32_t w = 40, h = 24;
  std::vector<uint8_t> px(size_t(w) * h * 3);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = px.data() + (size_t(y) * w + x) * 3;
      p[0] = x < w / 2 ? 255 : 0;   // red left half
      p[1] = y < h / 2 ? 200 : 0;   // green top half
      p[2] = 40;
    }
  const auto dir = test::ScratchDir("metafile");
  for (uint32_t kind : {0u, 1u}) {
    SCOPED_TRACE(kind ? "EMF" : "WMF");
    const auto path = dir / (kind ? "a.emf" : "a.wmf");
    {
      auto d = OpenFileDest(path);
      ASSERT_TRUE(WriteRGBToMetafile(*d, px.data(), w, h, w * 3, kind, 0));
      ASSERT_TRUE(d->Commit());
    }
    auto src = OpenFileSource(path);
    EXPECT_EQ(GuessFileType(*src), kind ? kGuessEMF : kGuessWMF);
    uint32_t rw = 0, rh = 0;
    uint8_t* out = ReadMetafile(path, rw, rh, 100, 100);
    ASSERT_NE(out, nullptr) << GetLastError();
    EXPECT_NEAR(double(rw), w, 1);
    EXPECT_NEAR(double(rh), h, 1);
    // Away from the edges of the quarters the colours are those written.
    auto at = [&](uint32_t x, uint32_t y) { return out + (size_t(y) * rw + x) * 3; };
    EXPECT_NEAR(at(5, 3)[0], 255, 30);
    EXPECT_NEAR(at(5, 3)[1], 200, 30);
    EXPECT_NEAR(at(rw - 5, rh - 3)[0], 0, 30);
    EXPECT_NEAR(at(rw - 5, rh - 3)[1], 0, 30);
    EXPECT_NEAR(at(rw - 5, rh - 3)[2], 40, 30);
    FreeBlock(out);
    out = ReadMetafile(path, rw, rh, 50, 50);
    ASSERT_NE(out, nullptr);
    EXPECT_NEAR(double(rw), w / 2, 1);
    FreeBlock(out);
  }
  // A damaged metafile: the header of a WMF followed by nothing useful.
  const auto bad = dir / "bad.wmf";
  {
    std::ofstream f(bad, std::ios::binary);
    const uint8_t head[] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0xFF, 0x7F, 0xFF, 0x7F, 96, 0};
    f.write(reinterpret_cast<const char*>(head), sizeof head);
  }
  uint32_t rw, rh;
  EXPECT_EQ(ReadMetafile(bad, rw, rh, 100, 100), nullptr);
  EXPECT_EQ(GetLastError(), uint32_t(kErrBadMetafile));
}

}  // namespace
}  // namespace wyl::img
