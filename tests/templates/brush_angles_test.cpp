// Brush angles: the mirrored index space, the 448-byte ".br7" file, and
// damaged files that leave the table as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "templates/brush_angles.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(BrushAngles, IndexSpaceMirrorsTheSecondHundred) {
  CBrushAngles a;
  EXPECT_EQ(a.GetAngle(0), 0.0f);  // no table
  a.SetAngle(3, 1.0f);             // ignored without a table
  EXPECT_FALSE(a.HasTable());
  a.Allocate();
  for (int i = 0; i < 100; ++i) a.SetAngle(i, 0.01f * float(i));
  a.SetAngle(100, 5.0f);  // changes nothing
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(a.GetAngle(i), 0.01f * float(i));
    EXPECT_EQ(a.GetAngle(100 + i), static_cast<float>(6.28318530718 - double(0.01f * float(i))));
  }
  EXPECT_EQ(a.GetAngle(200), 0.0f);
  EXPECT_EQ(a.GetAngle(-1), 0.0f);
  a.Allocate();  // an existing table is zeroed
  EXPECT_EQ(a.GetAngle(50), 0.0f);
}

TEST(BrushAngles, FileIs448BytesAndRoundTrips) {
  const fs::path dir = test::ScratchDir("brush_angles");
  CBrushAngles a;
  EXPECT_FALSE(a.SaveFile(dir / "none.br7"));  // no table: nothing written
  EXPECT_FALSE(FileExists(dir / "none.br7"));
  a.Allocate();
  for (int i = 0; i < 100; ++i) a.SetAngle(i, std::sin(float(i)));
  ASSERT_TRUE(a.SaveFile(dir / "Portrait.br7"));
  std::vector<uint8_t> b;
  ASSERT_TRUE(ReadWholeFile(dir / "Portrait.br7", &b));
  ASSERT_EQ(b.size(), 448u);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xFE);
  EXPECT_EQ(b[2], 0xFF);
  EXPECT_EQ(b[3], 20);
  EXPECT_EQ(b[4], 'W');
  EXPECT_EQ(b[5], 0);
  EXPECT_EQ(b[444] | b[445] | b[446] | b[447], 0);
  CBrushAngles r;
  ASSERT_TRUE(r.LoadFile(dir / "Portrait.br7"));
  EXPECT_EQ(r, a);
}

TEST(BrushAngles, AnyHeaderLoadsAndDamageChangesNothing) {
  const fs::path dir = test::ScratchDir("brush_angles_bad");
  Archive ar = Archive::ForStoring();
  ar.WriteString("");  // an empty narrow header is accepted
  for (int i = 0; i < 100; ++i) ar.WriteFloat(1.5f);
  ar.WriteInt32(0);
  ASSERT_TRUE(ar.SaveToFile(dir / "other.br7"));
  CBrushAngles a;
  ASSERT_TRUE(a.LoadFile(dir / "other.br7"));
  EXPECT_EQ(a.GetAngle(99), 1.5f);

  std::vector<uint8_t> whole(ar.GetBytes().begin(), ar.GetBytes().end());
  for (size_t cut : {size_t(0), size_t(1), size_t(40), whole.size() - 1}) {
    SCOPED_TRACE(cut);
    ASSERT_TRUE(AtomicSave(dir / "cut.br7", std::span<const uint8_t>(whole.data(), cut)));
    CBrushAngles keep = a;
    std::string error;
    EXPECT_FALSE(keep.LoadFile(dir / "cut.br7", &error));
    EXPECT_NE(error.find("damaged"), std::string::npos);
    EXPECT_EQ(keep, a);
  }
  EXPECT_FALSE(a.LoadFile(dir / "missing.br7"));
  EXPECT_EQ(a.GetAngle(0), 1.5f);
}

// An angle that is no number makes the file damaged; one many turns from
// zero is read within a turn of zero, on its own side; the angles of a sound
// table are read as stored.
TEST(BrushAngles, NonFiniteAnglesAreRefusedAndFarOnesReduced) {
  const fs::path dir = test::ScratchDir("brush_angles_far");
  auto write = [&](float first, float second) {
    Archive ar = Archive::ForStoring();
    ar.WriteString16(u"Wylvora Brush Angles");
    ar.WriteFloat(first);
    ar.WriteFloat(second);
    for (int i = 2; i < 100; ++i) ar.WriteFloat(-12.5f);
    ar.WriteInt32(0);
    return ar.SaveToFile(dir / "far.br7");
  };
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    SCOPED_TRACE(bad);
    ASSERT_TRUE(write(0.5f, bad));
    CBrushAngles keep;
    keep.Allocate();
    std::string error;
    EXPECT_FALSE(keep.LoadFile(dir / "far.br7", &error));
    EXPECT_NE(error.find("damaged"), std::string::npos);
    EXPECT_EQ(keep.GetAngle(0), 0.0f);
  }
  ASSERT_TRUE(write(-9.2e27f, 1.1e26f));
  CBrushAngles a;
  ASSERT_TRUE(a.LoadFile(dir / "far.br7"));
  EXPECT_LE(a.GetAngle(0), 0.0f);
  EXPECT_GT(a.GetAngle(0), -6.3f);
  EXPECT_GE(a.GetAngle(1), 0.0f);
  EXPECT_LT(a.GetAngle(1), 6.3f);
  EXPECT_EQ(a.GetAngle(2), -12.5f);
}

}  // namespace
}  // namespace wyl
