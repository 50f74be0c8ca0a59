// The parameter panel's image-list row over a scratch content overlay:
// listing, thumbnails cached once, choosing by click, the wheel, and the
// "..." button with and without copying the file into the user's folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/is_image_ex.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_folders.h"
#include "tests/ui/ui_test_host.h"
#include "ui/multi_control.h"

namespace fs = std::filesystem;
using namespace wyl;
using namespace wyl::ui;

namespace {

void WritePicture(const fs::path& p, int r, int g, int b) {
  CISImageEx img;
  ASSERT_EQ(img.CreateFromSize(80, 50, 24), kISOk);
  for (uint32_t y = 0; y < 50; ++y)
    for (uint32_t x = 0; x < 80; ++x) {
      uint8_t* q = img.GetPixels() + y * img.GetRowBytes() + x * 3;
      q[0] = uint8_t(r), q[1] = uint8_t(g ^ (x & 16 ? 60 : 0)), q[2] = uint8_t(b);
    }
  fs::create_directories(p.parent_path());
  ASSERT_EQ(img.SaveFile(p), kISOk) << p;
}

class ImageListRow : public test::ScratchContentFolders {
 protected:
  void SetUp() override {
    ScratchContentFolders::SetUp();
    for (int i = 0; i < 6; ++i) WritePicture(stock / "Textures" / ("t" + std::to_string(i) + ".png"), 40 * i, 90, 200 - 30 * i);
    panel.m_strProductFolder = "WYL";
    panel.m_strTextureFolder = "Textures";
    panel.m_strThumbnailFolder = (User("Thumbnails")).string();
    fs::create_directories(User("Thumbnails"));
    ASSERT_TRUE(panel.Create(Rect(10, 10, 270, 250), &host));
    panel.ClearRows();
    panel.SetRow(0, "t2.png", 0, 0, 0, 23, 3);
    panel.SetRowCount(1);
    ASSERT_TRUE(guitest::ShowAndWait(host));
    panel.RedrawWindow();
  }
  uitest::Host host{{280, 260}};
  CMultiControl panel;
};

}  // namespace

TEST_F(ImageListRow, ListsChoosesAndScrolls) {
  EXPECT_EQ(panel.GetRowText(0), "t2.png");
  EXPECT_EQ(panel.GetValue(0), 2);
  EXPECT_EQ(panel.Rows().Row(0)->max, 6);
  EXPECT_TRUE(fs::exists(User("Thumbnails") / "TMB_Textures_t2.png.tmb"));
  EXPECT_TRUE(test::WindowMatchesGolden(panel, "multi_control_image_list"));
  // A click on the second visible item chooses it.
  const Rect r = panel.GetRowRect(0);
  host.Clear();
  guitest::MouseClick(host, {10 + 30, 10 + r.top + 40 + 15});
  uitest::Pump();
  EXPECT_EQ(panel.GetValue(0), panel.Rows().m_nFirstVisible + 1);
  EXPECT_EQ(panel.GetRowText(0), "t" + std::to_string(panel.Rows().m_nFirstVisible + 1) + ".png");
  // The choice reports at once, the release of the pressed row again.
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{8, 8}));
  // The wheel moves the first visible item between 0 and files - lines.
  const Point over = host.ClientToScreen(Point(10 + 30, 10 + r.top + 20));
  for (int i = 0; i < 10; ++i) CMultiControl::RouteMouseWheel(&panel, 0, -120, over);
  EXPECT_EQ(panel.Rows().m_nFirstVisible, 3);
  for (int i = 0; i < 10; ++i) CMultiControl::RouteMouseWheel(&panel, 0, 120, over);
  EXPECT_EQ(panel.Rows().m_nFirstVisible, 0);
  // A name that is neither a file nor listed.
  panel.SetRow(0, "/nowhere/gone.png", -1, 0, 0, 23, 3);
  EXPECT_EQ(panel.GetRowText(0), "Missing: gone.png");
  EXPECT_EQ(panel.GetValue(0), -1);
}

TEST_F(ImageListRow, BrowseLoadsOrCopiesIntoTheUserFolder) {
  const fs::path outside = docs / "elsewhere" / "new.png";
  WritePicture(outside, 250, 20, 20);
  panel.m_fnChooseFile = [&](int kind, std::string* path) {
    EXPECT_EQ(kind, 100);
    *path = outside.string();
    return true;
  };
  int answer = IDNO;
  panel.m_fnAsk = [&](const std::string&) { return answer; };
  const Rect r = panel.GetRowRect(0);
  const Point dots(10 + r.right - 5, 10 + r.bottom - 5);
  host.Clear();
  guitest::MouseClick(host, dots);
  uitest::Pump();
  EXPECT_EQ(panel.GetRowText(0), outside.string());
  EXPECT_EQ(panel.GetValue(0), -1);
  EXPECT_EQ(panel.Rows().m_arrFiles.size(), 6u);
  EXPECT_EQ(host.ScrollCodes(), (std::vector<int>{8}));
  answer = IDYES;
  guitest::MouseClick(host, dots);
  uitest::Pump();
  EXPECT_TRUE(fs::exists(User("Textures") / "new.png"));
  EXPECT_EQ(panel.Rows().m_arrFiles.size(), 7u);
  EXPECT_EQ(fs::path(panel.GetRowText(0)).filename(), "new.png");
}
