// The colour-template helper dialog: a texture loaded through the file
// dialog with its cell grid, Process, the JPEG colour map and the layered
// PSD, with its rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tools/windows/templ_helper_dlg.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

// A 900 x 600 "painting": soft colour fields crossed by busy stroke marks on the left.
std::filesystem::path WriteTexture(const std::filesystem::path& dir) {
  const int w = 900, h = 600;
  CISImageEx img;
  EXPECT_EQ(img.Create(w, h, 24), uint32_t(kISOk));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.GetPixels() + (size_t(y) * w + x) * 3;
      const double f = std::sin(x * 0.01) * std::cos(y * 0.013);
      const bool stroke = x < 400 && (x * 7 + y * 3) % 23 < 4;
      p[0] = uint8_t(stroke ? 40 : 150 + 80 * f);
      p[1] = uint8_t(stroke ? 30 : 110 + 60 * f);
      p[2] = uint8_t(stroke ? 20 : 80 - 40 * f);
    }
  const std::filesystem::path file = dir / "texture.png";
  EXPECT_EQ(img.SaveFile(file), uint32_t(kISOk));
  return file;
}

TEST(CTemplHelperDlg, LoadProcessAndSaveTheColourMap) {
  const std::filesystem::path dir = test::ScratchDir("templ_helper");
  const std::filesystem::path texture = WriteTexture(dir);
  CTemplHelperDlg d(nullptr);
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Pump();
  ASSERT_NE(d.m_pHelp, nullptr);
  EXPECT_NE(d.m_pHelp->m_strText.find("by complexity.\r\nThe result"), std::string::npos);
  // Save PSD before Process: guide, black and brush layers, the guide merged.
  EXPECT_TRUE(d.SavePsd(dir / "before.psd"));
  std::ifstream psd(dir / "before.psd", std::ios::binary);
  char magic[4] = {};
  psd.read(magic, 4);
  EXPECT_EQ(std::string(magic, 4), "8BPS");
  EXPECT_FALSE(d.SaveJpg(dir / "none.jpg"));  // no colour map yet
  EXPECT_FALSE(std::filesystem::exists(dir / "none.jpg"));
  // Load through the file dialog.
  guitest::AcceptNextFileDialog(texture);
  guitest::ClickControl(d, CTemplHelperDlg::kLoad);
  Pump();
  ASSERT_TRUE(d.m_Texture.HasImage());
  EXPECT_EQ(d.m_nCalmWidth, 300);
  EXPECT_EQ(d.m_nCalmHeight, 200);
  // 1.5 times as wide: 15 columns, 7 rows; the first grid line at x = 0 is black.
  EXPECT_EQ(d.m_TextureWnd.GetImageData()[0], 0);
  guitest::ClickControl(d, CTemplHelperDlg::kProcess);
  Pump();
  ASSERT_TRUE(d.m_ColorMap.HasImage());
  EXPECT_EQ(d.m_ColorMap.m_nWidth, 3000u);
  EXPECT_EQ(d.m_ColorMap.m_nHeight, 3000u);
  EXPECT_TRUE(test::WindowMatchesGolden(d, "templ_helper_dlg"));
  ASSERT_TRUE(d.SaveJpg(dir / "map.png"));  // JPEG whatever the extension
  std::ifstream jpg(dir / "map.png", std::ios::binary);
  unsigned char soi[2] = {};
  jpg.read(reinterpret_cast<char*>(soi), 2);
  EXPECT_EQ(soi[0], 0xFF);
  EXPECT_EQ(soi[1], 0xD8);
  // An unreadable texture leaves the dialog as it was.
  std::ofstream(dir / "broken.png") << "not a picture";
  EXPECT_FALSE(d.LoadTexture(dir / "broken.png"));
  EXPECT_EQ(d.m_Texture.m_nWidth, 900u);
  d.DestroyWindow();
}

}  // namespace
