// The brush template preview dialog: the maps loaded from JPEG files, the
// cell slider with its column and row texts, the backgrounds, the errors,
// and its rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tools/windows/template_preview_dlg.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

// A 400 x 400 template: in every cell a round soft brush whose colour
// follows the cell number; the alpha map holds the brush shapes.
void WriteMaps(const std::filesystem::path& colour, const std::filesystem::path& alpha, int W = 400, int H = 400) {
  CISImageEx c, a;
  ASSERT_EQ(c.Create(uint32_t(W), uint32_t(H), 24), uint32_t(kISOk));
  ASSERT_EQ(a.Create(uint32_t(W), uint32_t(H), 24), uint32_t(kISOk));
  const int s = W / 10;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int n = std::min(y / s, 9) * 10 + x / s;
      const double dx = (x % s) - s / 2.0, dy = (y % s) - s / 2.0;
      const double r = std::sqrt(dx * dx + dy * dy) / (s * 0.45);
      uint8_t* pc = c.GetPixels() + (size_t(y) * W + x) * 3;
      uint8_t* pa = a.GetPixels() + (size_t(y) * W + x) * 3;
      pc[0] = uint8_t(60 + n * 19 % 190), pc[1] = uint8_t(90 + n * 7 % 120), pc[2] = uint8_t(200 - n);
      const uint8_t v = uint8_t(r >= 1 ? 0 : 255 * (1 - r * r));
      pa[0] = pa[1] = pa[2] = v;
    }
  c.m_nJPGQuality = 95;
  a.m_nJPGQuality = 95;
  ASSERT_EQ(c.SaveFile(colour, 0), uint32_t(kISOk));
  ASSERT_EQ(a.SaveFile(alpha, 0), uint32_t(kISOk));
}

TEST(CTemplatePreview, CellsBackgroundsAndTexts) {
  const std::filesystem::path dir = test::ScratchDir("template_preview");
  WriteMaps(dir / "c.jpg", dir / "a.jpg");
  CTemplatePreview d(nullptr);
  d.m_strColorMap = dir / "c.jpg";
  d.m_strAlphaMap = dir / "a.jpg";
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& t = static_cast<CTemplatePreview&>(dlg);
    Pump();
    ASSERT_TRUE(t.m_Maps.IsLoaded());
    EXPECT_EQ(t.GetControlText(CTemplatePreview::kColumnText), "1");
    EXPECT_FALSE(t.GetControl(IDCANCEL)->IsWindowVisible());
    // The centre of the first cell is its brush colour over the checkerboard.
    const uint8_t* centre = t.m_Preview.GetImageData() +
                            (size_t(t.m_Preview.GetImageHeight() / 2) * t.m_Preview.GetImageWidth() +
                             t.m_Preview.GetImageWidth() / 2) * 3;
    EXPECT_NEAR(centre[0], 59, 4);
    // The wheel and a click on the slider step through the cells.
    t.SetSliderPos(CTemplatePreview::kCellSlider, 11);
    Window* s = t.GetControl(CTemplatePreview::kCellSlider);
    guitest::Wheel(*s, Point(s->GetClientRect().Width() / 2, 5), -120);
    Pump();
    const int cell = t.m_nCell;
    EXPECT_NE(cell, 1);
    EXPECT_EQ(t.GetControlText(CTemplatePreview::kCellEdit), std::to_string(cell));
    EXPECT_EQ(t.GetControlText(CTemplatePreview::kColumnText), TemplateCellColumnText(cell));
    EXPECT_EQ(t.GetControlText(CTemplatePreview::kRowText), TemplateCellRowText(cell));
    // "Red" and back to "Checkboard".
    guitest::ClickControl(t, CTemplatePreview::kRed);
    Pump();
    EXPECT_EQ(t.m_crBackground, RGB(240, 0, 0));
    EXPECT_EQ(t.m_Preview.GetImageData()[0], (240 * 255) / 256);  // a corner outside the brush
    EXPECT_TRUE(test::WindowMatchesGolden(t, "template_preview_dlg"));
    guitest::ClickControl(t, CTemplatePreview::kCheckboard);
    Pump();
    EXPECT_EQ(t.m_crBackground, 0u);
    EXPECT_EQ(t.m_Preview.GetImageData()[0], (92 * 255) / 256);
    guitest::ClickControl(t, IDOK);
  });
  EXPECT_EQ(d.DoModal(), IDOK);
}

TEST(CTemplatePreview, MapsThatDoNotFitAreRefusedWithAMessage) {
  const std::filesystem::path dir = test::ScratchDir("template_preview_bad");
  WriteMaps(dir / "c.jpg", dir / "a.jpg");
  WriteMaps(dir / "c2.jpg", dir / "a2.jpg", 200, 200);
  std::vector<std::string> told;
  MessageBoxHook old = SetMessageBoxHook([&](Window*, const std::string& text, const std::string&, unsigned) {
    told.push_back(text);
    return IDOK;
  });
  for (const auto& [colour, alpha] : {std::pair{dir / "c.jpg", dir / "a2.jpg"}, std::pair{dir / "c.jpg", dir / "x.jpg"}}) {
    CTemplatePreview d(nullptr);
    d.m_strColorMap = colour;
    d.m_strAlphaMap = alpha;
    guitest::DriveNextModalDialog([&](Dialog& dlg) {
      auto& t = static_cast<CTemplatePreview&>(dlg);
      Pump();
      EXPECT_FALSE(t.m_Maps.IsLoaded());
      guitest::ClickControl(t, CTemplatePreview::kBlue);  // still works, renders nothing
      Pump();
      guitest::ClickControl(t, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
  }
  SetMessageBoxHook(old);
  EXPECT_EQ(told, (std::vector<std::string>{"Error\nColor and Alpha maps are not the same size!", "Error 1"}));
}

}  // namespace
