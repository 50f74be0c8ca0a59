// The help image's crop window on its own: the crop answers the mouse only
// while it is on, every handle and the inside drag their own edges, the
// parent hears each step of a drag and its end, and its rendering.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/pack_dialogs/help_crop_wnd.h"
#include "tests/support/golden.h"

namespace wyl {
namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

// The parent of the crop window: it keeps the scroll codes it is sent.
class CropHost : public Window {
 public:
  std::vector<int> codes;

 protected:
  void OnScroll(Orientation o, int code, int pos, Window* sender) override {
    (void)pos;
    if (o == Orientation::Horizontal && sender && sender->GetDlgCtrlID() == CHelpCropWnd::kId) codes.push_back(code);
  }
};

// A 400 x 200 picture with a colour ramp, so the render shows where it lies.
void Ramp(CISImageEx& im) {
  im.Create(400, 200, 24);
  for (uint32_t y = 0; y < im.m_nHeight; ++y)
    for (uint32_t x = 0; x < im.m_nWidth; ++x) {
      uint8_t* p = im.GetPixels() + y * im.GetRowBytes() + x * 3;
      p[0] = uint8_t(x * 255 / 400);
      p[1] = uint8_t(y * 255 / 200);
      p[2] = 120;
    }
}

class HelpCropWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 320, 200), 0, "host", ws::kPopup));
    ASSERT_TRUE(crop.Create(&host, Rect(0, 0, 320, 200), CHelpCropWnd::kId, {}, ws::kChild | ws::kVisible));
    Ramp(picture);
    crop.SetImage(&picture, true);
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  void Drag(Point from, Point to) {
    guitest::MousePress(crop, from);
    guitest::MouseMove(crop, Point((from.x + to.x) / 2, (from.y + to.y) / 2), 1);
    guitest::MouseMove(crop, to, 1);
    guitest::MouseRelease(crop, to);
    Pump();
  }
  CropHost host;
  CHelpCropWnd crop;
  CISImageEx picture;
};

TEST_F(HelpCropWindow, TheMouseCropsOnlyWhileCroppingIsOn) {
  const Rect image = crop.GetImageRect();
  ASSERT_FALSE(image.IsRectEmpty());
  // The picture keeps its proportions inside the margin.
  EXPECT_NEAR(double(image.Width()) / image.Height(), 2.0, 0.05);
  EXPECT_GE(image.left, 8);
  // Off: a drag over the left edge changes nothing and tells nothing.
  Drag(Point(image.left, image.CenterPoint().y), image.CenterPoint());
  EXPECT_TRUE(host.codes.empty());
  Rect px;
  ASSERT_TRUE(crop.GetCropRectPixels(&px));
  EXPECT_EQ(px, Rect(0, 0, 400, 200));

  crop.SetCropEnabled(true);
  Pump();
  struct Case {
    const char* name;
    Point from;   // as fractions of the image rectangle, in per mille
    Point to;
    int handle;
    Rect expect;  // picture pixels, within a few pixels
  } cases[] = {
      {"left edge", {0, 500}, {250, 500}, HelpCrop::kLeft, {100, 0, 400, 200}},
      {"bottom right corner", {1000, 1000}, {750, 500}, HelpCrop::kBottomRight, {100, 0, 300, 100}},
      {"the inside moves the whole crop", {500, 250}, {650, 750}, HelpCrop::kMove, {160, 100, 360, 200}},
      // The crop keeps at least 12 pixels of the window (16 of the picture here).
      {"top edge past the bottom stops short of it", {500, 500}, {500, 1200}, HelpCrop::kTop, {160, 184, 360, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect cr = crop.GetCropClientRect();
    auto at = [&](Point f, const Rect& r) {
      return Point(r.left + int((r.Width() - 1) * f.x / 1000), r.top + int((r.Height() - 1) * f.y / 1000));
    };
    // Handles are found on the crop's edges; drag targets are places of the picture.
    const Point from = at(c.from, cr);
    if (c.handle == HelpCrop::kTop) {
      const Point top(cr.CenterPoint().x, cr.top);
      ASSERT_EQ(crop.HitTest(top), HelpCrop::kTop);
      host.codes.clear();
      Drag(top, at(c.to, image));
    } else {
      ASSERT_EQ(crop.HitTest(from), c.handle);
      host.codes.clear();
      Drag(from, at(c.to, image));
    }
    ASSERT_GE(host.codes.size(), 2u);
    EXPECT_EQ(host.codes.back(), SB_ENDSCROLL);
    for (size_t i = 0; i + 1 < host.codes.size(); ++i) EXPECT_EQ(host.codes[i], SB_THUMBTRACK);
    ASSERT_TRUE(crop.GetCropRectPixels(&px));
    EXPECT_NEAR(px.left, c.expect.left, 4);
    EXPECT_NEAR(px.top, c.expect.top, 4);
    EXPECT_NEAR(px.right, c.expect.right, 4);
    EXPECT_NEAR(px.bottom, c.expect.bottom, 4);
    EXPECT_GE(px.Width(), 1);
    EXPECT_GE(px.Height(), 1);
  }
  // A click outside the picture starts nothing.
  host.codes.clear();
  guitest::MouseClick(crop, Point(2, 2));
  Pump();
  EXPECT_TRUE(host.codes.empty());
}

TEST_F(HelpCropWindow, ANewPictureResetsTheCropAndTheRenderShowsIt) {
  crop.SetCropEnabled(true);
  const Rect image = crop.GetImageRect();
  Drag(Point(image.left, image.CenterPoint().y), Point(image.left + image.Width() / 4, image.CenterPoint().y));
  Drag(Point(image.right - 1, image.top), Point(image.right - 1 - image.Width() / 4, image.top + image.Height() / 4));
  EXPECT_TRUE(test::WindowMatchesGolden(crop, "help_crop_wnd"));
  // The same picture kept: the crop stays; reset: the whole picture again.
  crop.SetImage(&picture, false);
  Rect px;
  ASSERT_TRUE(crop.GetCropRectPixels(&px));
  EXPECT_NEAR(px.left, 100, 4);
  crop.SetImage(&picture, true);
  ASSERT_TRUE(crop.GetCropRectPixels(&px));
  EXPECT_EQ(px, Rect(0, 0, 400, 200));
  // No picture: no handles and no crop.
  crop.SetImage(nullptr, true);
  EXPECT_EQ(crop.HitTest(crop.GetClientRect().CenterPoint()), HelpCrop::kNone);
  EXPECT_FALSE(crop.GetCropRectPixels(&px));
}

}  // namespace
}  // namespace wyl
