// The dark curve editor: the table its points make, editing with the mouse,
// its notifications and its record.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/archive.h"
#include "platform/gui/dc.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_profile.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {
struct ProfileFixture : ::testing::Test {
  Host host{{300, 300}};
  CBlackProfile p;
  void SetUp() override {
    ASSERT_TRUE(p.Create(Rect(10, 10, 266, 266), &host));  // 256 x 256
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  Point At(double x, double y) const { return {10 + int(x * 256), 10 + int(256 - y * 256)}; }
  void Drag(Point from, Point to) {
    guitest::MousePress(host, from);
    guitest::MouseMove(host, to, MK_LBUTTON);
    guitest::MouseRelease(host, to);
    uitest::Pump();
  }
};
}  // namespace

TEST_F(ProfileFixture, NewCurveIsTheIdentity) {
  EXPECT_EQ(p.GetPointCount(), 2);
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(p.m_table[i], i, 1) << i;
  EXPECT_EQ(p.m_table[0], 0);
  EXPECT_EQ(p.m_table[255], 255);
}

TEST_F(ProfileFixture, ThreePointsMakeTheSplineTable) {
  p.RemoveAllPoints();
  p.AddPoint(0, 0);
  p.AddPoint(1, 1);
  p.AddPoint(0.5, 0.8);
  p.SortPoints();
  p.UpdateCurve();
  const int want[] = {0, 28, 55, 82, 109, 136, 161, 185, 204, 217, 225, 231, 237, 242, 247, 251};
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(p.m_table[k * 16], want[k], 1) << k * 16;
  for (int i = 1; i < 256; ++i) EXPECT_GE(p.m_table[i], p.m_table[i - 1]) << i;
}

TEST_F(ProfileFixture, NearlyEqualHeightsMakeAFlatSegment) {
  p.RemoveAllPoints();
  p.AddPoint(0, 0.5);
  p.AddPoint(1, 0.51);
  p.UpdateCurve();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(p.m_table[i], 128) << i;
}

TEST_F(ProfileFixture, ClickBesideAPointGrabsItAndDragMovesIt) {
  Drag(At(1.0 - 5 / 256.0, 1.0), At(1.0, 0.75));
  EXPECT_EQ(p.GetPointCount(), 2);
  EXPECT_DOUBLE_EQ(p.GetPointX(1), 1.0);  // an end keeps its x
  EXPECT_NEAR(p.GetPointY(1), 0.75, 0.01);
  EXPECT_NEAR(p.m_table[255], 192, 1);
  EXPECT_EQ(host.ScrollCodes(), std::vector<int>{TB_ENDTRACK});  // live notify is off
}

TEST_F(ProfileFixture, ClickElsewhereInsertsAPointOnTheCurve) {
  uint8_t before[256];
  std::copy(std::begin(p.m_table), std::end(p.m_table), before);
  guitest::MouseClick(host, At(0.5, 0.1));
  uitest::Pump();
  ASSERT_EQ(p.GetPointCount(), 3);
  // Column 128 of the window is level 128 * 255 / 256 = 127.
  EXPECT_NEAR(p.GetPointX(1), 127 / 255.0, 1e-9);
  EXPECT_NEAR(p.GetPointY(1), before[127] / 255.0, 1e-9);
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(p.m_table[i], before[i], 2) << i;
}

TEST_F(ProfileFixture, LiveNotifyPostsWhileDragging) {
  p.m_bLiveNotify = 1;
  Drag(At(0.5, 0.5), At(0.5, 0.8));
  ASSERT_GE(host.ScrollCodes().size(), 2u);
  EXPECT_EQ(host.ScrollCodes().front(), TB_THUMBTRACK);
  EXPECT_EQ(host.ScrollCodes().back(), TB_ENDTRACK);
  EXPECT_NEAR(p.GetPointY(1), 0.8, 0.01);
}

TEST_F(ProfileFixture, DraggingOntoANeighbourDeletesThePoint) {
  p.AddPoint(0.5, 0.5);
  p.SortPoints();
  p.UpdateCurve();
  ASSERT_EQ(p.GetPointCount(), 3);
  guitest::MousePress(host, At(0.5, 0.5));
  guitest::MouseMove(host, At(0.01, 0.01), MK_LBUTTON);
  uitest::Pump();
  EXPECT_EQ(p.GetDeleteMark(), 1);
  guitest::MouseRelease(host, At(0.01, 0.01));
  uitest::Pump();
  EXPECT_EQ(p.GetPointCount(), 2);
  // The ends are never deleted, whatever lies on them.
  Drag(At(0.0, 0.0), At(1.0, 1.0));
  EXPECT_EQ(p.GetPointCount(), 2);
  EXPECT_DOUBLE_EQ(p.GetPointX(0), 0.0);
}

TEST_F(ProfileFixture, RightClickDeletesThePointLastMovedOver) {
  p.AddPoint(0.25, 0.6);
  p.SortPoints();
  p.UpdateCurve();
  guitest::MouseMove(host, At(0.6, 0.2));
  guitest::MouseClick(host, At(0.6, 0.2), MouseButton::Right);  // no point there
  uitest::Pump();
  EXPECT_EQ(p.GetPointCount(), 3);
  EXPECT_TRUE(host.ScrollCodes().empty());
  guitest::MouseMove(host, At(0.25, 0.6));
  guitest::MouseClick(host, At(0.25, 0.6), MouseButton::Right);
  uitest::Pump();
  EXPECT_EQ(p.GetPointCount(), 2);
  EXPECT_EQ(host.ScrollCodes(), std::vector<int>{TB_ENDTRACK});
  guitest::MouseMove(host, At(0.0, 0.0));
  guitest::MouseClick(host, At(0.0, 0.0), MouseButton::Right);
  uitest::Pump();
  EXPECT_EQ(p.GetPointCount(), 2);
}

TEST_F(ProfileFixture, CentredModeIsFlatAtTheMiddle) {
  p.SetCentredMode(true);
  EXPECT_EQ(p.GetPointCount(), 2);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(p.m_table[i], 128) << i;
}

TEST_F(ProfileFixture, NotEditableIgnoresTheMouse) {
  p.SetEditable(false);
  guitest::MouseClick(host, At(0.5, 0.1));
  uitest::Pump();
  EXPECT_EQ(p.GetPointCount(), 2);
  EXPECT_TRUE(host.ScrollCodes().empty());
}

TEST_F(ProfileFixture, RecordRoundTripAndRefusal) {
  p.AddPoint(0.3, 0.7);
  p.SortPoints();
  p.UpdateCurve();
  const auto file = std::filesystem::temp_directory_path() / "wyl_profile_test.crv";
  ASSERT_TRUE(p.SaveToFile(file));
  CBlackProfile q;
  ASSERT_TRUE(q.LoadFromFile(file));
  ASSERT_EQ(q.GetPointCount(), 3);
  EXPECT_DOUBLE_EQ(q.GetPointX(1), 0.3);
  EXPECT_DOUBLE_EQ(q.GetPointY(1), 0.7);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(q.m_table[i], p.m_table[i]) << i;

  auto refused = [&](auto write) {
    Archive out = Archive::ForStoring();
    write(out);
    Archive in = Archive::ForLoading(out.TakeBuffer());
    EXPECT_THROW(q.Serialize(in), ArchiveError);
    EXPECT_EQ(q.GetPointCount(), 3);  // untouched
  };
  refused([](Archive& a) { a.WriteInt32(1), a.WriteDouble(0), a.WriteDouble(0); });
  refused([](Archive& a) { a.WriteInt32(2), a.WriteDouble(0), a.WriteDouble(0), a.WriteDouble(1), a.WriteDouble(1.5); });
  refused([](Archive& a) { a.WriteInt32(1000000), a.WriteDouble(0); });
  std::filesystem::remove(file);
}

TEST_F(ProfileFixture, Looks) {
  p.AddPoint(0.3, 0.15);
  p.AddPoint(0.7, 0.9);
  p.SortPoints();
  p.UpdateCurve();
  guitest::MouseMove(host, At(0.3, 0.15));
  uitest::Pump();
  EXPECT_TRUE(test::WindowMatchesGolden(p, "black_profile"));
}

TEST_F(ProfileFixture, HuePictureMixesByTheCurveAndTiesTheEnds) {
  p.SetCentredMode(true);
  p.SetDisplayOptions(false, false, false, true);
  p.SetHuePicture(true, 0.0);
  ASSERT_TRUE(p.HasHuePicture());
  // Column 0 carries hue 0 (red), a third of the way hue 120 (green): with
  // switch 4 the hue shows by the curve value (128 in centred mode).
  const Bitmap& pic = p.GetPicture();
  const Colorref left = pic.GetColor(2, 20), third = pic.GetColor(256 / 3, 20);
  EXPECT_GT(GetRValue(left), GetGValue(left));
  EXPECT_GT(GetGValue(third), GetRValue(third));
  // Dragging the first point moves the last one with it.
  Drag(At(0, 0.5), At(0, 0.8));
  EXPECT_NEAR(p.GetPointY(0), p.GetPointY(-1), 1e-9);
  EXPECT_GT(p.GetPointY(-1), 0.7);
  p.SetHuePicture(false, 0);
  EXPECT_FALSE(p.HasHuePicture());
  EXPECT_NE(p.GetPicture().GetColor(256 / 3, 20), third);
}

TEST_F(ProfileFixture, HoveredEndShowsItsMarker) {
  // The pointer over the first point (at the bottom edge): the square marker
  // with its red centre sits against the bottom, reaching right.
  guitest::MouseMove(host, At(0.01, 0.01));
  uitest::Pump();
  ASSERT_EQ(p.GetPointCount(), 2);
  const Bitmap b = p.Render();
  EXPECT_EQ(b.GetColor(3, 256 - 4), RGB(255, 0, 0));
  EXPECT_EQ(b.GetColor(1, 256 - 7), RGB(192, 192, 180));
  // Away from the edges the marker is a small triangle: columns of 1, 3, 5, 7 pixels.
  Bitmap t(40, 40);
  {
    Dc dc(t);
    dc.FillSolidRect(Rect(0, 0, 40, 40), RGB(0, 0, 0));
    p.DrawEndMarker(dc, 10, 20, 1, RGB(255, 176, 87));
    p.DrawEndMarker(dc, 30, 20, -1, RGB(255, 176, 87));
  }
  const Colorref m = RGB(255, 176, 87), none = RGB(0, 0, 0);
  EXPECT_EQ(t.GetColor(10, 20), m);
  EXPECT_EQ(t.GetColor(10, 19), none);
  EXPECT_EQ(t.GetColor(13, 17), m);
  EXPECT_EQ(t.GetColor(13, 23), m);
  EXPECT_EQ(t.GetColor(13, 16), none);
  EXPECT_EQ(t.GetColor(29, 20), m);  // pointing the other way: columns 29 down to 26
  EXPECT_EQ(t.GetColor(26, 17), m);
  EXPECT_EQ(t.GetColor(30, 20), none);
}
