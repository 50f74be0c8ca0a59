// What every new input brings along: the Follow pane's fields made from the
// new picture once, and with Shift and Ctrl held the photograph standing as
// the painting (a file at its loaded size, a paste at its fitted size).
#include <gtest/gtest.h>

#include <cstring>

#include "document/wyl_doc.h"
#include "platform/core/profile.h"
#include "tests/support/doc_host.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Stripes(CISImageEx& img, int w, int h) {
  ASSERT_EQ(img.Create(uint32_t(w), uint32_t(h), 24), 0u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.GetPixels() + size_t(y) * img.GetRowBytes() + size_t(x) * 3;
      p[0] = p[1] = p[2] = uint8_t(((x + y) / 6) % 2 ? 230 : 20);  // diagonal stripes
    }
}

struct NewInputDoc {
  explicit NewInputDoc(const std::string& name) : root(test::ScratchDir(name)) {
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>("new input test");
    doc.SetProfile(profile.get());
    fs::create_directories(root / "temp");
    test::HostOf(doc).tempFolder = [t = root / "temp"] { return t; };
  }
  ~NewInputDoc() { Profile::SetProfileRootForTests({}); }
  fs::path root;
  std::unique_ptr<Profile> profile;
  CWYLDoc doc;
};

bool SameSizeAndPixels(const CISImageEx& a, const CISImageEx& b) {
  return a.HasImage() && b.HasImage() && a.m_nWidth == b.m_nWidth && a.m_nHeight == b.m_nHeight &&
         memcmp(a.GetPixels(), b.GetPixels(), size_t(a.GetRowBytes()) * a.m_nHeight) == 0;
}

TEST(NewInput, ShiftAndCtrlMakeThePhotographThePainting) {
  NewInputDoc t("new_input_as_painting");
  CISImageEx photo;
  Stripes(photo, 300, 200);
  const fs::path file = t.root / "photo.png";
  ASSERT_EQ(photo.SaveFile(file), 0u);
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "not held");
    test::HostOf(t.doc).shiftAndCtrlHeld = held;
    // A file: the painting is the picture as loaded.
    ASSERT_TRUE(t.doc.LoadInput(file));
    EXPECT_EQ(t.doc.Output().HasImage(), held);
    if (held) {
      EXPECT_TRUE(SameSizeAndPixels(t.doc.Output(), t.doc.InputFileImage()));
      EXPECT_EQ(t.doc.Output().m_nWidth, 300u);
      EXPECT_TRUE(SameSizeAndPixels(t.doc.Composer().FinalCanvasRGB(), t.doc.InputFileImage()));
    }
    // A paste: the painting is the input as fitted into the working box.
    t.doc.PaintRun().SetDefaultCanvasHalfWidth(100);
    t.doc.PaintRun().SetDefaultCanvasHalfHeight(100);
    ASSERT_TRUE(t.doc.SetInputFromImage(photo, "pasted"));
    EXPECT_EQ(t.doc.Output().HasImage(), held);
    if (held) {
      EXPECT_EQ(t.doc.Output().m_nWidth, 100u);
      EXPECT_TRUE(SameSizeAndPixels(t.doc.Output(), t.doc.InputImage()));
      EXPECT_TRUE(SameSizeAndPixels(t.doc.Composer().FinalCanvasRGB(), t.doc.InputImage()));
    }
    t.doc.PaintRun().SetDefaultCanvasHalfWidth(800);
    t.doc.PaintRun().SetDefaultCanvasHalfHeight(800);
  }
}

TEST(NewInput, TheFollowFieldsAreMadeFromTheNewPictureOnce) {
  NewInputDoc t("new_input_follow");
  CPanePreviews& panes = t.doc.Panes();
  CISImageEx photo;
  Stripes(photo, 240, 160);
  const fs::path file = t.root / "stripes.png";
  ASSERT_EQ(photo.SaveFile(file), 0u);
  panes.SetCustomBrushFollow(1);
  ASSERT_TRUE(t.doc.LoadInput(file));
  EXPECT_EQ(panes.CustomBrushFollow(), 0);
  ASSERT_NE(panes.FollowFlowUnderpaint().GetAngleMap(), nullptr);
  EXPECT_EQ(panes.FollowFlowUnderpaint().GetWidth(), 512);
  EXPECT_TRUE(panes.FollowFlowDetail().SameAngles(&panes.FollowFlowUnderpaint()));
  EXPECT_TRUE(panes.FollowFlowBoth().SameAngles(&panes.FollowFlowUnderpaint()));
  // Diagonal stripes give a field that is not one angle everywhere at the
  // default: the fields come from the picture.
  const uint8_t* a = panes.FollowFlowUnderpaint().GetAngleMap();
  bool varied = false;
  for (int i = 1; i < 512 * 512 && !varied; ++i) varied = a[i] != a[0];
  EXPECT_TRUE(varied);
  // Once made, a second preparation keeps them.
  panes.FollowFlowUnderpaint().GetAngleMap()[7] ^= 0x55;
  const uint8_t marked = panes.FollowFlowUnderpaint().GetAngleMap()[7];
  panes.PrepareFollowFields();
  EXPECT_EQ(panes.FollowFlowUnderpaint().GetAngleMap()[7], marked);
  // A pasted picture makes them again.
  CISImageEx other;
  Stripes(other, 90, 160);
  ASSERT_TRUE(t.doc.SetInputFromImage(other, "pasted"));
  ASSERT_NE(panes.FollowFlowUnderpaint().GetAngleMap(), nullptr);
  EXPECT_TRUE(panes.FollowFlowDetail().SameAngles(&panes.FollowFlowUnderpaint()));
}

}  // namespace
}  // namespace wyl
