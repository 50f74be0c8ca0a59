// The canvas view inside the frame: its scroll bars and panning, the crop
// selection with its two handles, the painting-state pictures and the click
// that dismisses them, the Cartoon command, and the windows laid over the
// view (impressions browser, brush flow window) with the alpha helper.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/cartoon_filter.h"
#include "app/frame_state.h"
#include "app/frame_tool_commands.h"
#include "app/main_frame_wnd.h"
#include "document/wyl_doc.h"
#include "help/windows/help_commands.h"
#include "imaging/is_image_ex.h"
#include "painting/relief_light.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/dc.h"
#include "platform/gui/resources.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/test_data.h"
#include "tools/windows/alpha_helper_dlg.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

void SaveArtefact(const Bitmap& b, const std::string& name) { b.SavePng(test::ArtefactDir() / (name + ".png")); }

class ViewShellTest : public test::FrameFixture {
 protected:
  ViewShellTest() : FrameFixture("viewshell_") {}
  CWYLView& View() { return frame->View(); }
  // A display bitmap of the client's size plus `more` on both sides, shown 1:1.
  void ShowLargePicture(int more) {
    const Size c = View().GetClientSize();
    doc->Panes().DisplayBitmap().Create(c.cx + more, c.cy + more);
    View().SetViewMode(2);
    Pump();
  }
};

// The place where a bar reports `part` (a hit code), found along its middle.
std::optional<Point> FindPart(const ui::CBlackScrollBar& bar, int part) {
  const Rect r = bar.GetClientRect();
  for (int i = 0; i < std::max(r.Width(), r.Height()); ++i) {
    const Point p = bar.IsVertical() ? Point(r.Width() / 2, i) : Point(i, r.Height() / 2);
    if (bar.HitTest(p) == part) return p;
  }
  return std::nullopt;
}

TEST_F(ViewShellTest, TheScrollBarsFollowThePictureAndItsPlace) {
  // Without a picture: no bars.
  EXPECT_FALSE(View().HorzBar().IsWindowVisible());
  EXPECT_FALSE(View().VertBar().IsWindowVisible());
  // The fitted photo does not scroll: the bars show, inactive.
  OpenPhoto();
  EXPECT_TRUE(View().HorzBar().IsWindowVisible());
  EXPECT_EQ(View().HorzScrollLimit(), 0);
  EXPECT_EQ(View().VertScrollLimit(), 0);
  const Rect client = View().GetClientRect();
  EXPECT_EQ(View().VertBar().GetRectInParent(), Rect(client.right - 13, 0, client.right, client.bottom - 13));
  EXPECT_EQ(View().HorzBar().GetRectInParent(), Rect(0, client.bottom - 13, client.right, client.bottom));

  // A picture 100 px larger than the client: -70..70 by the bars.
  ShowLargePicture(100);
  EXPECT_EQ(View().HorzScrollLimit(), 70);
  EXPECT_EQ(View().VertScrollLimit(), 70);
  EXPECT_EQ(View().HorzBar().GetScrollMin(), -70);
  EXPECT_EQ(View().HorzBar().GetScrollMax(), 70);
  const auto right = FindPart(View().HorzBar(), ui::CBlackScrollBar::kHitArrow2);
  ASSERT_TRUE(right.has_value());
  guitest::MouseClick(View().HorzBar(), *right);
  Pump();
  EXPECT_EQ(View().GetScrollOffset().x, 5);  // a line is 5 px
  View().SendScroll(Orientation::Vertical, SB_PAGEDOWN, 0, &View().VertBar());
  EXPECT_EQ(View().GetScrollOffset().y, 20);  // a page is 20 px
  View().SendScroll(Orientation::Vertical, SB_BOTTOM, 0, &View().VertBar());
  View().SendScroll(Orientation::Vertical, SB_PAGEDOWN, 0, &View().VertBar());
  EXPECT_EQ(View().GetScrollOffset().y, 70);  // held at the range
  View().SendScroll(Orientation::Vertical, SB_THUMBTRACK, 20, &View().VertBar());
  EXPECT_EQ(View().VertBar().GetScrollPos(), 20);
  // The picture moves with the offsets: its left edge 5 px further left.
  const Rect img = View().GetImageRect();
  EXPECT_EQ(img.left, (client.Width() - img.Width()) / 2 - 5);

  // Dragging pans, but only to the picture's edges (-50..50).
  View().ScrollToFraction(0, 0);
  const Point c(client.Width() / 2, client.Height() / 2);
  guitest::MousePress(View(), c);
  guitest::MouseMove(View(), Point(c.x + 30, c.y), MK_LBUTTON);
  EXPECT_EQ(View().GetScrollOffset().x, -30);
  guitest::MouseMove(View(), Point(c.x + 300, c.y - 300), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(c.x + 300, c.y - 300));
  EXPECT_EQ(View().GetScrollOffset(), Point(-50, 50));
  EXPECT_EQ(View().HorzBar().GetScrollPos(), -50);
  // Far beyond the range, a fraction is held at the limits.
  View().ScrollToFraction(1.0, -1.0);
  EXPECT_EQ(View().GetScrollOffset(), Point(70, -70));
  // The wheel does not zoom or scroll the picture.
  guitest::Wheel(View(), c, -120);
  Pump();
  EXPECT_EQ(View().GetScrollOffset(), Point(70, -70));
  // A picture narrower than the client by 40 px cannot be scrolled.
  ShowLargePicture(-40);
  EXPECT_EQ(View().HorzScrollLimit(), 0);
  EXPECT_FALSE(View().HorzBar().IsWindowEnabled());
}

TEST_F(ViewShellTest, CropSelectionWithItsHandles) {
  EXPECT_FALSE(Item(cmd::kCropInput).enabled);
  OpenPhoto();
  ASSERT_TRUE(Item(cmd::kCropInput).enabled);
  ASSERT_TRUE(frame->RouteCommand(cmd::kViewInput));
  Pump();
  const CQuickBitmap& shown = doc->Panes().DisplayBitmap();
  const std::vector<uint8_t> plain(shown.GetData(), shown.GetData() + size_t(shown.Width()) * shown.Height() * 4);
  const int bw = shown.Width(), bh = shown.Height();

  ASSERT_TRUE(frame->RouteCommand(cmd::kCropInput));
  Pump();
  EXPECT_TRUE(View().IsCropMode());
  EXPECT_TRUE(Item(cmd::kCropInput).checked);
  EXPECT_EQ(View().GetCropRect(), Rect(0, 0, bw, bh));
  double f[4];
  EXPECT_FALSE(doc->GetCropFractions(f));  // the whole picture crops nothing

  // The bottom-right handle dragged to the picture's centre.
  const Rect img = View().GetImageRect();
  guitest::MousePress(View(), Point(img.right - 1, img.bottom - 1));
  guitest::MouseMove(View(), Point(img.left + img.Width() / 2, img.top + img.Height() / 2), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(img.left + img.Width() / 2, img.top + img.Height() / 2));
  Pump();
  const Rect half = View().GetCropRect();
  EXPECT_EQ(half.left, 0);
  EXPECT_EQ(half.top, 0);
  EXPECT_NEAR(half.right, bw / 2, 3);
  EXPECT_NEAR(half.bottom, bh / 2, 3);
  ASSERT_TRUE(doc->GetCropFractions(f));
  EXPECT_NEAR(f[1], 0.5, 0.01);
  EXPECT_NEAR(f[3], 0.5, 0.01);
  // Outside the selection the picture shows at half brightness (rows bottom-up).
  const auto px = [&](const uint8_t* p, int x, int top) { return p[(size_t(bh - 1 - top) * bw + x) * 4 + 1]; };
  EXPECT_EQ(px(shown.GetData(), 10, 10), px(plain.data(), 10, 10));
  EXPECT_EQ(px(shown.GetData(), bw - 10, bh - 10), px(plain.data(), bw - 10, bh - 10) / 2);
  SaveArtefact(frame->Render(), "app_frame_crop");
  EXPECT_TRUE(test::MatchesGolden(View().Render(), "app_view_crop"));

  // The top-left handle dragged past the other corner: the corners change places.
  const Rect img2 = View().GetImageRect();
  guitest::MousePress(View(), Point(img2.left, img2.top));
  guitest::MouseMove(View(), Point(img2.right - 20, img2.bottom - 20), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(img2.right - 20, img2.bottom - 20));
  Pump();
  const Rect swapped = View().GetCropRect();
  EXPECT_LT(swapped.left, swapped.right);
  EXPECT_LT(swapped.top, swapped.bottom);
  EXPECT_NEAR(swapped.left, bw / 2, 3);
  EXPECT_GT(swapped.right, bw / 2 + bw / 4);

  // Off again: the painting crops nothing.
  ASSERT_TRUE(frame->RouteCommand(cmd::kCropInput));
  EXPECT_FALSE(View().IsCropMode());
  EXPECT_FALSE(doc->GetCropFractions(f));
}

TEST_F(ViewShellTest, AClickDismissesTheStatePictureOfAnEndedPainting) {
  OpenPhoto();
  struct Case {
    int code;
    const char* picture;
    bool dismissed;
  };
  const Case cases[] = {{2, "paintfinished.jpg", true},
                        {3, "paintstopped.jpg", true},
                        {1, "atopausedr.jpg", true},
                        {10, "postprocess.jpg", false}};
  const Rect client = View().GetClientRect();
  for (const Case& c : cases) {
    DocTestAccess::PaintState(doc->PaintRun()) = c.code;
    View().RedrawWindow();
    Pump();
    EXPECT_EQ(View().StatusPictureName(), c.picture) << c.code;
    // The picture sits 16 px from the right and 19 px from the bottom.
    const Bitmap shot = View().Render();
    EXPECT_NE(shot.GetColor(client.right - 30, client.bottom - 40), RGB(30, 30, 30)) << c.code;
    guitest::MouseClick(View(), Point(client.Width() / 2, client.Height() / 2));
    Pump();
    EXPECT_EQ(doc->PaintRun().PaintState() == 0, c.dismissed) << c.code;
    EXPECT_EQ(View().StatusPictureName().empty(), c.dismissed) << c.code;
  }
  DocTestAccess::PaintState(doc->PaintRun()) = 0;
}

TEST_F(ViewShellTest, TheHoveredPresetShowsItsQuickPreview) {
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  // Where a painting leaves its quick preview: a plain name in the user's folder only.
  EXPECT_FALSE(frame->PreviewFilePath("../escape.jpg").has_value());
  EXPECT_FALSE(frame->PreviewFilePath("").has_value());
  const auto file = frame->PreviewFilePath("Classic Oil.zef.jpg");
  ASSERT_TRUE(file.has_value());
  CISImageEx pic;
  ASSERT_EQ(pic.Create(600, 300, 24), 0u);
  for (uint32_t y = 0; y < 300; ++y)
    for (uint32_t x = 0; x < 600; ++x) {
      uint8_t* p = pic.GetPixels() + size_t(y) * pic.GetRowBytes() + 3 * x;
      p[0] = uint8_t(40 + x / 5), p[1] = 140, p[2] = uint8_t(200 - y / 3);
    }
  ASSERT_EQ(pic.SaveFile(*file), 0u) << file->string();
  bool over = true;
  View().SetHoverHooks([&] { return over; }, [&](const std::string& n) { return frame->PreviewFilePath(n)->string(); });
  View().PreviewPreset("Classic Oil.zef.jpg", "Classic Oil");
  EXPECT_FALSE(View().HasHoverPreview());  // not at once
  ASSERT_TRUE(Application::PumpingWait([&] { return View().HasHoverPreview(); }, 5000, PumpMode::All));
  Pump();
  const Bitmap shot = View().Render();
  EXPECT_NE(shot.GetColor(20, 20), RGB(30, 30, 30));
  EXPECT_EQ(shot.GetColor(5, 5), RGB(117, 137, 159));  // the frame round the picture
  EXPECT_TRUE(test::MatchesGolden(shot, "app_view_hover_preview"));
  // "HOLD" frees it, and so does the pointer leaving the preset lists.
  View().PreviewPreset("HOLD", "");
  EXPECT_FALSE(View().HasHoverPreview());
  View().PreviewPreset("Classic Oil.zef.jpg", "Classic Oil");
  ASSERT_TRUE(Application::PumpingWait([&] { return View().HasHoverPreview(); }, 5000, PumpMode::All));
  over = false;
  EXPECT_TRUE(Application::PumpingWait([&] { return !View().HasHoverPreview(); }, 5000, PumpMode::All));
  // Moving over the canvas hides it as well.
  over = true;
  View().PreviewPreset("Classic Oil.zef.jpg", "Classic Oil");
  ASSERT_TRUE(Application::PumpingWait([&] { return View().HasHoverPreview(); }, 5000, PumpMode::All));
  guitest::MouseMove(View(), Point(400, 400));
  EXPECT_FALSE(View().HasHoverPreview());
  // A run that starts while the preview is shown, or while it waits to be
  // shown, takes it away and keeps it away: the painting is not covered.
  View().PreviewPreset("Classic Oil.zef.jpg", "Classic Oil");
  ASSERT_TRUE(Application::PumpingWait([&] { return View().HasHoverPreview(); }, 5000, PumpMode::All));
  doc->App().m_bIdle = 0;
  EXPECT_TRUE(Application::PumpingWait([&] { return !View().HasHoverPreview(); }, 5000, PumpMode::All));
  doc->App().m_bIdle = 1;
  View().PreviewPreset("Classic Oil.zef.jpg", "Classic Oil");
  doc->App().m_bIdle = 0;
  Application::PumpingWait([] { return false; }, 800, PumpMode::All);
  EXPECT_FALSE(View().HasHoverPreview());
  doc->App().m_bIdle = 1;
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
}

TEST_F(ViewShellTest, TheColorPaneShowsItsPreviewFramedOverTheView) {
  OpenPhoto();
  // A painting to finish: the photo itself.
  ASSERT_EQ(doc->Output().Copy(doc->InputImage()), 0u);
  DocTestAccess::HasOutput(*doc) = true;
  doc->EnterColorPreview();
  Pump();
  const CQuickBitmap& pic = doc->Panes().PanePreview();
  ASSERT_TRUE(pic.IsValid());
  View().RedrawWindow();
  const Bitmap shot = View().Render();
  const Rect rc = View().GetClientRect();
  const int left = (rc.Width() - pic.Width()) / 2, top = (rc.Height() - pic.Height()) / 2;
  EXPECT_EQ(shot.GetColor(left - 2, top + 20), RGB(196, 126, 128));  // the 4 px frame
  EXPECT_EQ(shot.GetColor(left - 2, top - 10), RGB(221, 166, 167));  // the caption band
  EXPECT_TRUE(test::MatchesGolden(shot, "app_view_color_preview"));
  doc->LeaveColorPreview();
  View().RedrawWindow();
  EXPECT_NE(View().Render().GetColor(left - 2, top + 20), RGB(196, 126, 128));
}

TEST_F(ViewShellTest, TheMaterialPreviewCarriesHandlesThatMoveItsLights) {
  OpenPhoto();
  ASSERT_EQ(doc->Output().Copy(doc->InputImage()), 0u);
  DocTestAccess::HasOutput(*doc) = true;
  CReliefLight model;
  auto distant = std::make_unique<CReliefLightSource>();
  distant->m_nType = CReliefLightSource::Distant;
  distant->m_dAngle = 0;
  distant->m_color = RGB(255, 220, 0);
  auto point = std::make_unique<CReliefLightSource>();
  point->m_nType = CReliefLightSource::Point;
  point->m_dAngle = 3.14159265358979 / 2;
  point->m_dDistance = 0.25;
  point->m_dSpotExponent = 1.0;
  point->m_color = RGB(0, 160, 255);
  CReliefLightSource* pDistant = distant.get();
  CReliefLightSource* pPoint = point.get();
  model.AddLight(std::move(distant));
  model.AddLight(std::move(point));
  doc->Composer().SetPaneReliefLight(&model);
  doc->EnterMaterialPreview();
  Pump();
  View().RedrawWindow();
  const Bitmap shot = View().Render();
  const CQuickBitmap& pic = doc->Panes().PanePreview();
  ASSERT_TRUE(pic.IsValid());
  const Rect rc = View().GetClientRect();
  const Point centre(rc.Width() / 2, rc.Height() / 2);
  // The directional light's 30 px handle lies 0.7 of the width to the right
  // of the centre; the point light's 20 px one a quarter width above it, with
  // its falloff square 110 px further right.
  const Rect main0 = View().LightHandleRect(0), main1 = View().LightHandleRect(1), fall1 = View().LightFalloffRect(1);
  EXPECT_EQ(main0.Width(), 30);
  EXPECT_NEAR(main0.CenterPoint().x, centre.x + int(0.7 * pic.Width()), 2);
  EXPECT_NEAR(main0.CenterPoint().y, centre.y, 2);
  EXPECT_TRUE(View().LightFalloffRect(0).IsRectEmpty());
  EXPECT_EQ(main1.Width(), 20);
  EXPECT_NEAR(main1.CenterPoint().y, centre.y - pic.Width() / 4, 2);
  EXPECT_NEAR(fall1.CenterPoint().x, main1.CenterPoint().x + 110, 2);
  EXPECT_EQ(shot.GetColor(main0.CenterPoint().x, main0.CenterPoint().y), RGB(255, 220, 0));
  EXPECT_EQ(shot.GetColor(main1.CenterPoint().x, main1.CenterPoint().y), RGB(0, 160, 255));
  EXPECT_TRUE(test::MatchesGolden(shot, "app_view_light_handles"));

  // The directional light's handle dragged above the centre turns it upwards.
  guitest::MousePress(View(), main0.CenterPoint());
  EXPECT_EQ(View().SelectedLight(), 0);
  guitest::MouseMove(View(), Point(centre.x, centre.y - 100), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(centre.x, centre.y - 100));
  Pump();
  EXPECT_NEAR(std::fmod(pDistant->m_dAngle, 2 * 3.14159265358979), 3.14159265358979 / 2, 0.02);
  EXPECT_EQ(View().SelectedLight(), -1);

  // The point light moves with its handle, in fractions of the preview.
  View().RedrawWindow();
  const Point h1 = View().LightHandleRect(1).CenterPoint();
  guitest::MousePress(View(), h1);
  guitest::MouseMove(View(), Point(h1.x + 40, h1.y + 20), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(h1.x + 40, h1.y + 20));
  Pump();
  EXPECT_NEAR(pPoint->m_dX, 0.5 + 40.0 / pic.Width(), 1e-6);
  EXPECT_NEAR(pPoint->m_dY, 0.5 + 20.0 / pic.Height(), 1e-6);

  // Its falloff square sets the falloff from the distance to the handle.
  View().RedrawWindow();
  const Point f1 = View().LightFalloffRect(1).CenterPoint(), c1 = View().LightHandleRect(1).CenterPoint();
  guitest::MousePress(View(), f1);
  guitest::MouseMove(View(), Point(c1.x + 60, c1.y), MK_LBUTTON);
  guitest::MouseRelease(View(), Point(c1.x + 60, c1.y));
  EXPECT_NEAR(pPoint->m_dSpotExponent, 2.0, 0.05);

  doc->LeaveMaterialPreview();
  doc->Composer().SetPaneReliefLight(nullptr);
  View().RedrawWindow();
  EXPECT_TRUE(View().LightHandleRect(0).IsRectEmpty());
}

TEST_F(ViewShellTest, TheOnScreenGuideShowsItsPageAndFoldsOnAClick) {
  OpenPhoto();
  EXPECT_TRUE(View().GuideRect().IsRectEmpty());
  ASSERT_TRUE(frame->RouteCommand(help::helpcmd::kOnScreenGuide));
  EXPECT_EQ(doc->Commands().OnScreenGuideShown(), 1);
  View().RedrawWindow();
  const Bitmap shot = View().Render();
  const Rect rc = View().GetClientRect();
  const Rect full = View().GuideRect();
  ASSERT_FALSE(full.IsRectEmpty());
  EXPECT_EQ(View().GuideName(), "onscreen" + std::to_string(doc->PaintRun().GuideStep()) + ".png");
  EXPECT_EQ(full.left, 10);
  EXPECT_EQ(full.bottom, rc.bottom - 20);
  EXPECT_TRUE(test::MatchesGolden(shot, "app_view_guide"));

  // A click away from its corner folds it to a third, the next one unfolds it.
  guitest::MouseClick(View(), full.CenterPoint());
  View().RedrawWindow();
  EXPECT_TRUE(View().IsGuideMinimized());
  const Rect small = View().GuideRect();
  EXPECT_EQ(small.Width(), full.Width() / 3);
  EXPECT_EQ(small.Height(), full.Height() / 3);
  EXPECT_EQ(small.bottom, full.bottom);
  guitest::MouseClick(View(), Point(small.left + 2, small.top + 2));  // small: any click unfolds
  View().RedrawWindow();
  EXPECT_FALSE(View().IsGuideMinimized());
  EXPECT_EQ(View().GuideRect(), full);

  // The page follows the document's guide step.
  doc->PaintRun().SetGuideStep(3);  // a page that differs from the first
  View().RedrawWindow();
  EXPECT_EQ(View().GuideName(), "onscreen3.png");

  // Its top-left corner closes the guide for good, through the document's
  // own switch: its flag and its settings.
  Profile own("ViewGuideStore");
  own.WriteProfileInt("Guide", "Onscreen", 1);
  doc->SetProfile(&own);
  const Rect now = View().GuideRect();
  guitest::MouseClick(View(), Point(now.left + 3, now.top + 3));
  View().RedrawWindow();
  doc->SetProfile(nullptr);
  EXPECT_EQ(doc->Commands().OnScreenGuideShown(), 0);
  EXPECT_EQ(own.GetProfileInt("Guide", "Onscreen", 1), 0);
  EXPECT_TRUE(View().GuideRect().IsRectEmpty());
  Application::Instance()->RunIdleNow();
  EXPECT_FALSE(frame->GetMenuItemState(help::helpcmd::kOnScreenGuide).checked);
  // The Help command switched it on in the program's own store: off again
  // for the tests that follow in this process.
  Profile::App().WriteProfileInt("Guide", "Onscreen", 0);
}

TEST(CartoonFilter, FoldsEachChannelAgainstItsBlur) {
  // A flat picture is its own blur: | |c - c| - c | = c, and sharpening keeps it.
  CISImageEx flat;
  ASSERT_EQ(flat.Create(40, 30, 24), 0u);
  for (uint32_t y = 0; y < 30; ++y) std::fill_n(flat.GetPixels() + size_t(y) * flat.GetRowBytes(), 120, uint8_t(90));
  ASSERT_TRUE(ApplyCartoonFilter(flat));
  for (uint32_t y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_NEAR(flat.GetPixels()[size_t(y) * flat.GetRowBytes() + x], 90, 1);
  // Beside an edge the values change.
  CISImageEx edge;
  ASSERT_EQ(edge.Create(40, 30, 24), 0u);
  for (uint32_t y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) edge.GetPixels()[size_t(y) * edge.GetRowBytes() + x] = x < 60 ? 30 : 220;
  ASSERT_TRUE(ApplyCartoonFilter(edge));
  EXPECT_NE(edge.GetPixels()[size_t(15) * edge.GetRowBytes() + 57], 30);
  // Other depths and tiny pictures are refused unchanged.
  CISImageEx grey;
  ASSERT_EQ(grey.Create(40, 30, 8), 0u);
  EXPECT_FALSE(ApplyCartoonFilter(grey));
  CISImageEx tiny;
  ASSERT_EQ(tiny.Create(2, 2, 24), 0u);
  EXPECT_FALSE(ApplyCartoonFilter(tiny));
  CISImageEx none;
  EXPECT_FALSE(ApplyCartoonFilter(none));
}

TEST_F(ViewShellTest, CartoonBecomesTheInput) {
  EXPECT_FALSE(Item(cmd::kCartoon).enabled);
  OpenPhoto();
  EXPECT_EQ(Item(cmd::kCartoon).text, "Cartoon");
  ASSERT_TRUE(Item(cmd::kCartoon).enabled);
  CISImageEx before;
  ASSERT_EQ(before.Copy(doc->InputFileImage()), 0u);
  ASSERT_TRUE(frame->RouteCommand(cmd::kCartoon));
  Pump();
  ASSERT_TRUE(doc->InputFileImage().HasImage());
  EXPECT_EQ(doc->InputFileImage().m_nWidth, before.m_nWidth);
  EXPECT_NE(std::memcmp(DocTestAccess::InputFileImage(*doc).GetPixels(), before.GetPixels(), before.GetRowBytes() * 4), 0);
  // The painting paints the new input from its own file.
  EXPECT_NE(doc->InputPath().filename(), "coffee.png");
  EXPECT_EQ(View().GetViewMode(), 0);
}

TEST_F(ViewShellTest, APastedPictureBecomesTheInput) {
  Clipboard::Clear();
  EXPECT_FALSE(Item(cmd::kPasteImage).enabled);
  Bitmap pic(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = pic.Row(y) + 4 * x;
      p[0] = 30, p[1] = uint8_t(100 + y), p[2] = 220, p[3] = 255;  // blue, green, red, alpha
    }
  ASSERT_TRUE(Clipboard::SetImage(pic));
  EXPECT_EQ(Item(cmd::kPasteImage).text, "Paste Image");
  ASSERT_TRUE(Item(cmd::kPasteImage).enabled);
  ASSERT_TRUE(frame->RouteCommand(cmd::kPasteImage));
  Pump();
  ASSERT_TRUE(doc->InputFileImage().HasImage());
  EXPECT_EQ(doc->InputFileImage().m_nWidth, 64u);
  EXPECT_EQ(doc->InputFileImage().m_nHeight, 48u);
  const uint8_t* px = DocTestAccess::InputFileImage(*doc).GetPixels() + size_t(10) * doc->InputFileImage().GetRowBytes() + 3 * 5;
  EXPECT_EQ(px[0], 220);  // red first
  EXPECT_EQ(px[1], 110);
  EXPECT_EQ(px[2], 30);
  // It paints from a file of its own.
  EXPECT_FALSE(doc->InputPath().empty());
  EXPECT_TRUE(fs::is_regular_file(doc->InputPath()));
  EXPECT_EQ(View().GetViewMode(), 0);
  Clipboard::Clear();
}

TEST_F(ViewShellTest, ImpressionsBrowserOverTheView) {
  OpenPhoto();
  EXPECT_FALSE(Item(cmd::kAddImpression).enabled);
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowAllImpressions));
  Pump();
  ASSERT_TRUE(frame->IsImpressionsOpen());
  EXPECT_EQ(frame->ImpressionsBrowser()->GetRectInParent(), View().GetClientRect());
  EXPECT_FALSE(View().HorzBar().IsWindowVisible());  // the bars hide under it
  EXPECT_TRUE(Item(cmd::kAddImpression).enabled);
  EXPECT_TRUE(Item(cmd::kDeleteImpression).enabled);
  EXPECT_TRUE(Item(cmd::kShowRelatedImpressions).checked);
  // The image browser takes its place.
  ASSERT_TRUE(frame->RouteCommand(cmd::kImageBrowser));
  EXPECT_FALSE(frame->IsImpressionsOpen());
  EXPECT_TRUE(frame->IsImageBrowserOpen());
  ASSERT_TRUE(frame->RouteCommand(cmd::kImageBrowser));
  // "Show Related Impressions" opens and closes it.
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowRelatedImpressions));
  EXPECT_TRUE(frame->IsImpressionsOpen());
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowRelatedImpressions));
  EXPECT_FALSE(frame->IsImpressionsOpen());
  EXPECT_TRUE(View().HorzBar().IsWindowVisible());
  // The document asks for it too.
  doc->ShowImpressionsOverlay("*", true);
  EXPECT_TRUE(frame->IsImpressionsOpen());
  doc->ShowImpressionsOverlay("", false);
  EXPECT_FALSE(frame->IsImpressionsOpen());
}

TEST_F(ViewShellTest, TheChosenImpressionShowsAsABadgeThatReopensTheBrowser) {
  OpenPhoto();
  doc->App().m_sTemplatePath = "/presets/RunOil.wyl";
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowAllImpressions));
  ASSERT_TRUE(frame->IsImpressionsOpen());
  // The browser hands the chosen item's thumbnail to the view.
  CISImageEx thumb;
  ASSERT_EQ(thumb.Create(60, 40, 24), 0u);
  std::memset(thumb.GetPixels(), 200, size_t(thumb.GetRowBytes()) * 40);
  doc->App().m_sImpression = "warm.runoil";
  ASSERT_TRUE(frame->ImpressionsBrowser()->onImpressionPicture);
  frame->ImpressionsBrowser()->onImpressionPicture(&thumb);
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowRelatedImpressions));  // closes it
  ASSERT_FALSE(frame->IsImpressionsOpen());
  View().RedrawWindow();
  const Rect rc = View().GetClientRect();
  const Rect badge = View().ImpressionBadgeRect();
  EXPECT_EQ(badge, Rect(rc.right - 90, rc.bottom - 70, rc.right - 30, rc.bottom - 30));
  const Bitmap shot = View().Render();
  EXPECT_EQ(shot.GetColor(badge.left - 1, badge.top + 5), RGB(64, 64, 64));
  EXPECT_EQ(shot.GetColor(badge.left + 5, badge.top + 5), RGB(200, 200, 200));
  // A click on it shows the impressions of the current preset.
  guitest::MouseClick(View(), badge.CenterPoint());
  Pump();
  EXPECT_TRUE(frame->IsImpressionsOpen());
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowRelatedImpressions));
  // "Original" carries no badge.
  doc->App().m_sImpression = "_original_";
  View().RedrawWindow();
  EXPECT_TRUE(View().ImpressionBadgeRect().IsRectEmpty());
  EXPECT_FALSE(View().HasImpressionBadge());
}

TEST_F(ViewShellTest, TheFollowPaneEditsInTheBrushFlowWindow) {
  OpenPhoto();
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowFollow));
  Pump(100);
  ASSERT_TRUE(frame->IsBrushFlowOpen());
  EXPECT_EQ(doc->Panes().FlowWindowOpen(), 1);
  EXPECT_EQ(frame->BrushFlowWindow()->GetRectInParent(), View().GetClientRect());
  EXPECT_FALSE(View().VertBar().IsWindowVisible());
  EXPECT_TRUE(frame->BrushFlowWindow()->Picture().HasImage());
  EXPECT_TRUE(test::WindowMatchesGolden(*frame->BrushFlowWindow(), "app_view_brush_flow"));
  // It follows the view's size.
  frame->MoveWindow(Rect(0, 0, 1200, 760));
  Pump(100);
  EXPECT_EQ(frame->BrushFlowWindow()->GetRectInParent(), View().GetClientRect());
  // Another pane of the left side puts it away.
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowPresets));
  Pump();
  EXPECT_FALSE(frame->IsBrushFlowOpen());
  EXPECT_EQ(doc->Panes().FlowWindowOpen(), 0);
  EXPECT_TRUE(View().VertBar().IsWindowVisible());
}

TEST_F(ViewShellTest, GetMoreStylesOpensOnlyAWebAddress) {
  const fs::path told = root / "opened.txt";
  SetShellOpenCommandForTests({"sh", "-c", "printf %s \"$0\" > \"" + told.string() + "\""});
  const auto opened = [&] {
    std::string text;
    for (int i = 0; i < 200 && text.empty(); ++i) {
      Pump(20);
      std::ifstream in(told);
      std::getline(in, text);
    }
    fs::remove(told);
    return text;
  };
  EXPECT_EQ(Item(cmd::kGetMoreStyles).text, "Get More Styles");
  ASSERT_TRUE(frame->RouteCommand(cmd::kGetMoreStyles));
  EXPECT_EQ(opened(), CMainFrame::kStyleShopPage);
  profile->WriteProfileString("Web", "StyleShop", "https://example.org/styles");
  ASSERT_TRUE(frame->RouteCommand(cmd::kGetMoreStyles));
  EXPECT_EQ(opened(), "https://example.org/styles");
  // A setting that is no web address is not run: the page of the program opens.
  profile->WriteProfileString("Web", "StyleShop", "--help; rm -rf /tmp/x");
  ASSERT_TRUE(frame->RouteCommand(cmd::kGetMoreStyles));
  EXPECT_EQ(opened(), CMainFrame::kStyleShopPage);
  SetShellOpenCommandForTests({});
}

TEST_F(ViewShellTest, TheBrowserOpensOnItsCollectionTab) {
  ASSERT_TRUE(frame->RouteCommand(cmd::kBrowserCollection));
  ASSERT_TRUE(frame->IsImageBrowserOpen());
  EXPECT_TRUE(frame->ImageBrowser()->Grid().InCollectionView());
  ASSERT_TRUE(frame->RouteCommand(cmd::kImageBrowser));
  EXPECT_FALSE(frame->IsImageBrowserOpen());
}

TEST_F(ViewShellTest, TheInfoPainterAndAdvancedPanesCarryIcons) {
  Bitmap strip(3 * 20, 20);
  Dc dc(strip);
  dc.FillSolidRect(Rect(0, 0, 60, 20), RGB(45, 45, 48));
  int x = 2;
  for (int pane : {4000, 4001, 4005}) {
    const Bitmap icon = Resources::LoadIcon(CMainFrame::kPaneIconBase + pane);
    ASSERT_FALSE(icon.IsEmpty()) << pane;
    EXPECT_EQ(icon.GetSize(), Size(16, 16));
    dc.DrawBitmap(icon, Point(x, 2), true);
    x += 20;
  }
  EXPECT_TRUE(Resources::LoadIcon(CMainFrame::kPaneIconBase + 4010).IsEmpty());
  EXPECT_TRUE(test::MatchesGolden(strip, "app_pane_icons"));
}

TEST_F(ViewShellTest, TheAlphaHelperOpensFromTheToolsMenu) {
  EXPECT_EQ(Item(kAlphaHelperCommand).text, "Template (Alpha) Helper...");
  EXPECT_TRUE(Item(kAlphaHelperCommand).enabled);
  bool shown = false;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    shown = dynamic_cast<CAlphaHelperDlg*>(&d) != nullptr;
    d.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(kAlphaHelperCommand));
  EXPECT_TRUE(shown);
  guitest::DriveNextModalDialog({});
}

}  // namespace
}  // namespace wyl
