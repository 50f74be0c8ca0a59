// The picture commands of the main frame offscreen: each is chosen as the
// menu chooses it, its dialog opens with the document's picture and values,
// OK changes the input (or its colour corrections) and Cancel leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "app/frame_state.h"
#include "app/main_frame_wnd.h"
#include "document/commands/doc_command_set.h"
#include "document/wyl_doc.h"
#include "effects_bridge/shell_reg.h"
#include "effects_bridge/windows/wait_timer_dlg.h"
#include "effects_bridge/windows/zozodi_dlg.h"
#include "imaging/is_image_ex.h"
#include "imaging/windows/bright_cont_dlg.h"
#include "painting/windows/pellix_dlg.h"
#include "ui/black_slider.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "panes/final_output_values.h"
#include "tests/support/golden.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/test_data.h"
#include "tools/windows/histo_dlg.h"
#include "tools/windows/hue_sat_dlg.h"
#include "tools/windows/liquify_dlg.h"
#include "tools/windows/reduce_colors_dlg.h"
#include "tools/windows/resizeout_dlg.h"
#include "tools/windows/templ_helper_dlg.h"
#include "tools/windows/video_export_dlg.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

std::vector<uint8_t> Pixels(const CQuickBitmap& b) {
  return std::vector<uint8_t>(b.GetData(), b.GetData() + size_t(b.Width()) * size_t(b.Height()) * 4);
}

std::vector<uint8_t> Pixels(const CISImageEx& image) {
  std::vector<uint8_t> out;
  for (uint32_t y = 0; y < image.m_nHeight; ++y) {
    const uint8_t* row = image.GetPixels() + size_t(y) * image.GetRowBytes();
    out.insert(out.end(), row, row + size_t(image.m_nWidth) * 3);
  }
  return out;
}

class ToolCommandTest : public test::FrameFixture {
 protected:
  ToolCommandTest() : FrameFixture("toolcmd_", true) {}
  const CQuickBitmap& Display() const { return doc->Panes().DisplayBitmap(); }
};

TEST_F(ToolCommandTest, TheMenusCarryTheCommandsByTheirRules) {
  const std::pair<int, const char*> items[] = {{cmd::kLevels, "Levels..."},
                                               {cmd::kBrightnessContrast, "Brightness/Contrast..."},
                                               {cmd::kHueSaturation, "Hue/Saturation..."},
                                               {cmd::kReduceColors, "Reduce Colors"},
                                               {cmd::kResetAdjustments, "Reset All"},
                                               {cmd::kCaricature, "Caricature"},
                                               {cmd::kZOzodiHelper, "Z-Ozodi Helper"},
                                               {cmd::kTemplateColorHelper, "Template (Color) Helper..."},
                                               {cmd::kOutputBakeResize, "Output Bake/Resize..."},
                                               {cmd::kEditInTamsor, "Edit New Composition in Tamsor"},
                                               {cmd::kWaitForTamsor, "Wait for Tamsor"},
                                               {cmd::kEditInVortrel, "Edit Input in Vortrel"},
                                               {cmd::kWaitForVortrel, "Wait for Vortrel"},
                                               {cmd::kSendToVortrel, "Send Output to Vortrel"}};
  for (const auto& [id, text] : items) {
    const auto st = Item(id);
    EXPECT_TRUE(st.exists) << id;
    EXPECT_EQ(st.text, text);
  }
  // Without a picture the input tools are off; a chosen disabled command opens nothing.
  EXPECT_FALSE(Item(cmd::kCaricature).enabled);
  EXPECT_FALSE(Item(cmd::kZOzodiHelper).enabled);
  EXPECT_TRUE(Item(cmd::kLevels).enabled);
  bool opened = false;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    opened = true;
    d.EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(frame->RouteCommand(cmd::kCaricature));
  EXPECT_FALSE(opened);
  // Levels is offered while idle but without a picture it has nothing to show.
  EXPECT_TRUE(frame->RouteCommand(cmd::kLevels));
  EXPECT_FALSE(opened);
  OpenPhoto();
  EXPECT_TRUE(Item(cmd::kCaricature).enabled);
  EXPECT_TRUE(Item(cmd::kZOzodiHelper).enabled);
  guitest::DriveNextModalDialog({});
  // The dark menu as it shows (File, Edit, View, Image, Adjust).
  EXPECT_TRUE(test::MatchesGolden(guitest::RenderMenu(*frame, 4, 0), "app_menu_adjust"));
}

TEST_F(ToolCommandTest, TheOnScreenGuideOfTheHelpMenuIsTheDocumentsFlag) {
  for (int shown : {1, 0}) {
    frame->SendCommand(32949);
    Pump();
    EXPECT_EQ(doc->Commands().OnScreenGuideShown(), shown);
    EXPECT_EQ(Profile::App().GetProfileInt("Guide", "Onscreen", -1), shown);
    EXPECT_EQ(doc->UpdateCommand(32949).checked, shown == 1);
  }
}

TEST_F(ToolCommandTest, LevelsPreviewOnTheInputOkKeepsThemCancelDoesNot) {
  OpenPhoto();
  ASSERT_TRUE(frame->RouteCommand(cmd::kViewInput));
  const std::vector<uint8_t> plain = Pixels(Display());
  int width = 0;
  bool previewsOnDisplay = false;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CHistoDlg&>(dlg);
    Pump();
    width = h.m_nWidth;
    previewsOnDisplay = h.m_pPreviewPixels == Display().GetData() && h.m_pPreview == &frame->View();
    EXPECT_EQ(h.GetControlText(CHistoDlg::kInBlackEdit), "0");
    h.SetControlText(CHistoDlg::kInBlackEdit, "80");
    Pump(450);
    EXPECT_NE(Pixels(Display()), plain);  // the view previews the values
    guitest::ClickControl(h, IDOK);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kLevels));
  EXPECT_EQ(width, Display().Width());
  EXPECT_TRUE(previewsOnDisplay);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(doc->m_nLevelPoints[i], 80) << i;
  EXPECT_EQ(frame->View().GetViewMode(), 0);
  // The input is shown with the new black point: what was darker is black.
  const std::vector<uint8_t> graded = Pixels(Display());
  ASSERT_EQ(graded.size(), plain.size());
  size_t darkOnes = 0;
  for (size_t i = 0; i < plain.size(); ++i)
    if (i % 4 != 3 && plain[i] <= 80) {
      ++darkOnes;
      ASSERT_EQ(graded[i], 0) << i;
    }
  EXPECT_GT(darkOnes, 0u);
  frame->View().Render().SavePng(test::ArtefactDir() / "app_view_levels.png");

  // The dialog opens on the stored values; Cancel keeps them and the display.
  std::string shownBlack;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CHistoDlg&>(dlg);
    Pump();
    shownBlack = h.GetControlText(CHistoDlg::kInBlackEdit);
    h.SetControlText(CHistoDlg::kInBlackEdit, "150");
    Pump(450);
    guitest::ClickControl(h, IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kLevels));
  EXPECT_EQ(shownBlack, "80");
  EXPECT_EQ(doc->m_nLevelPoints[0], 80);
  EXPECT_EQ(Pixels(Display()), graded);
}

TEST_F(ToolCommandTest, HueSaturationOkGreysTheInputAndResetAllBringsItBack) {
  OpenPhoto();
  ASSERT_TRUE(frame->RouteCommand(cmd::kViewInput));
  const std::vector<uint8_t> plain = Pixels(Display());
  doc->m_nHue = 20;
  std::string shownHue;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& h = static_cast<CHueSatDlg&>(dlg);
    Pump();
    shownHue = h.GetControlText(CHueSatDlg::kHueEdit);
    h.SetControlText(CHueSatDlg::kHueEdit, "0");
    h.SetControlText(CHueSatDlg::kSatEdit, "-100");
    Pump();
    guitest::ClickControl(h, IDOK);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kHueSaturation));
  EXPECT_EQ(shownHue, "20");
  EXPECT_EQ(doc->m_nSaturation, -100);
  EXPECT_EQ(doc->m_nHue, 0);
  const std::vector<uint8_t> grey = Pixels(Display());
  for (size_t i = 0; i < grey.size(); i += 4) {
    ASSERT_LE(std::abs(int(grey[i]) - int(grey[i + 1])), 1) << i;
    ASSERT_LE(std::abs(int(grey[i + 1]) - int(grey[i + 2])), 1) << i;
  }
  // Cancel leaves the values.
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    static_cast<CHueSatDlg&>(dlg).SetControlText(CHueSatDlg::kSatEdit, "50");
    Pump();
    guitest::ClickControl(dlg, IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kHueSaturation));
  EXPECT_EQ(doc->m_nSaturation, -100);
  EXPECT_TRUE(Item(cmd::kResetAdjustments).enabled);
  ASSERT_TRUE(frame->RouteCommand(cmd::kResetAdjustments));
  EXPECT_EQ(doc->m_nSaturation, 0);
  EXPECT_EQ(Pixels(Display()), plain);
}

TEST_F(ToolCommandTest, ReduceColorsCancelRestoresTheInputOkKeepsTheReduction) {
  OpenPhoto();
  const std::vector<uint8_t> before = Pixels(doc->InputImage());
  bool onInput = false;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& r = static_cast<CReduceColorsDlg&>(dlg);
    Pump();
    onInput = r.m_nWidth == int(doc->InputImage().m_nWidth) && r.m_nHeight == int(doc->InputImage().m_nHeight);
    EXPECT_NE(Pixels(doc->InputImage()), before);  // reduced at once, shown live
    guitest::ClickControl(r, IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kReduceColors));
  EXPECT_TRUE(onInput);
  EXPECT_EQ(Pixels(doc->InputImage()), before);

  int colours = 0;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    Pump();
    colours = static_cast<CReduceColorsDlg&>(dlg).m_nColors;
    guitest::ClickControl(dlg, IDOK);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kReduceColors));
  EXPECT_NE(Pixels(doc->InputImage()), before);
  // The stored input holds the chosen colours (the working copies are resampled from it).
  const std::vector<uint8_t> after = Pixels(doc->InputFileImage());
  std::set<uint32_t> distinct;
  for (size_t i = 0; i + 2 < after.size(); i += 3) distinct.insert(after[i] << 16 | after[i + 1] << 8 | after[i + 2]);
  EXPECT_LE(int(distinct.size()), colours);
  EXPECT_EQ(frame->View().GetViewMode(), 0);
  // The run paints from the input file: it holds the reduction too.
  EXPECT_EQ(doc->InputPath(), doc->GetNewInputFilePath());
  CISImageEx reread;
  ASSERT_EQ(reread.LoadFile(doc->InputPath()), 0u);
  EXPECT_EQ(reread.m_nWidth, doc->InputFileImage().m_nWidth);
  const std::vector<uint8_t> stored = Pixels(reread);
  std::set<uint32_t> inFile;
  for (size_t i = 0; i + 2 < stored.size(); i += 3) inFile.insert(stored[i] << 16 | stored[i + 1] << 8 | stored[i + 2]);
  EXPECT_LE(int(inFile.size()), colours);
}

// A short push stroke over the middle of the caricature canvas.
void PushStroke(CLiquifyDlg& l) {
  const Rect c = l.m_Canvas.GetClientRect();
  const Point mid(c.Width() / 2, c.Height() / 2);
  guitest::MousePress(l.m_Canvas, mid);
  for (int i = 1; i <= 6; ++i) guitest::MouseMove(l.m_Canvas, Point(mid.x + 8 * i, mid.y), MK_LBUTTON);
  guitest::MouseRelease(l.m_Canvas, Point(mid.x + 48, mid.y));
  Pump();
}

TEST_F(ToolCommandTest, CaricatureWarpsTheInputFromItsFileAndCancelLeavesIt) {
  OpenPhoto();
  const std::vector<uint8_t> before = Pixels(doc->InputImage());
  const uint32_t w = doc->InputImage().m_nWidth, h = doc->InputImage().m_nHeight;
  const fs::path opened = doc->InputPath();
  // Cancel after a stroke: nothing changes.
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    Pump();
    PushStroke(static_cast<CLiquifyDlg&>(dlg));
    guitest::ClickControl(dlg, IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kCaricature));
  EXPECT_EQ(Pixels(doc->InputImage()), before);
  EXPECT_EQ(doc->InputPath(), opened);

  bool gotInput = false;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& l = static_cast<CLiquifyDlg&>(dlg);
    Pump();
    gotInput = l.m_Canvas.Field().Width() > 0;
    PushStroke(l);
    guitest::ClickControl(l, IDOK);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kCaricature));
  EXPECT_TRUE(gotInput);
  EXPECT_EQ(doc->InputImage().m_nWidth, w);
  EXPECT_EQ(doc->InputImage().m_nHeight, h);
  EXPECT_NE(Pixels(doc->InputImage()), before);
  // The edit is the new input file: a reload or a state file finds it.
  EXPECT_EQ(doc->InputPath(), doc->GetNewInputFilePath());
  CISImageEx reread;
  ASSERT_EQ(reread.LoadFile(doc->InputPath()), 0u);
  EXPECT_EQ(reread.m_nWidth, doc->InputFileImage().m_nWidth);
  EXPECT_EQ(Pixels(reread), Pixels(doc->InputFileImage()));
  EXPECT_EQ(doc->InputImage2().m_nWidth, 2 * w);
}

TEST_F(ToolCommandTest, CaricatureOfAPictureWithoutFileKeepsItsSizeAndNoPath) {
  CISImageEx pasted;
  ASSERT_EQ(pasted.LoadFile(test::TestDataFile("photos/coffee.png")), 0u);
  ASSERT_TRUE(doc->SetInputFromImage(pasted, "pasted"));
  doc->UpdateDisplayBitmap();
  ASSERT_TRUE(doc->InputPath().empty());
  const std::vector<uint8_t> before = Pixels(doc->InputImage());
  const uint32_t w = doc->InputImage().m_nWidth;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    Pump();
    PushStroke(static_cast<CLiquifyDlg&>(dlg));
    guitest::ClickControl(dlg, IDOK);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kCaricature));
  EXPECT_EQ(doc->InputImage().m_nWidth, w);
  EXPECT_NE(Pixels(doc->InputImage()), before);
  EXPECT_TRUE(doc->InputPath().empty());
}

TEST_F(ToolCommandTest, ZOzodiGetsTheDoubleInputAndTheColorHelperOpens) {
  OpenPhoto();
  const CISImageEx* given = nullptr;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    given = static_cast<CZOzodiDlg&>(dlg).inputImage;
    dlg.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kZOzodiHelper));
  EXPECT_EQ(given, &doc->InputImage2());
  // With a painting the step tool works on it.
  ASSERT_EQ(doc->Output().Copy(doc->InputImage2()), 0u);
  given = nullptr;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    given = static_cast<CZOzodiDlg&>(dlg).inputImage;
    dlg.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kZOzodiHelper));
  EXPECT_EQ(given, &doc->Output());
  // Where the painting without its canvas texture is kept, the tool gets that.
  ASSERT_EQ(doc->Composer().FinalCanvasRGB().Copy(doc->InputImage2()), 0u);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    given = static_cast<CZOzodiDlg&>(dlg).inputImage;
    dlg.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kZOzodiHelper));
  EXPECT_EQ(given, &doc->Composer().FinalCanvasRGB());

  bool helper = false;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    helper = dynamic_cast<CTemplHelperDlg*>(&dlg) != nullptr;
    dlg.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kTemplateColorHelper));
  EXPECT_TRUE(helper);
}


// A painting with post-processing: the output is the unprocessed painting
// brightened.
struct Painting {
  std::vector<uint8_t> output, unprocessed;
};
Painting MakePainting(CWYLDoc& doc) {
  COutputComposer& c = doc.Composer();
  EXPECT_EQ(doc.Output().Copy(doc.InputImage()), 0u);
  EXPECT_EQ(c.UnprocessedOutput().Copy(doc.InputImage()), 0u);
  for (uint32_t y = 0; y < doc.Output().m_nHeight; ++y) {
    uint8_t* row = doc.Output().GetPixels() + size_t(y) * doc.Output().GetRowBytes();
    for (uint32_t x = 0; x < doc.Output().m_nWidth * 3; ++x) row[x] = uint8_t(std::min(255, row[x] + 60));
  }
  EXPECT_EQ(c.FinalCanvasRGB().Copy(doc.InputImage()), 0u);
  DocTestAccess::HasOutput(doc) = true;
  return {Pixels(doc.Output()), Pixels(c.UnprocessedOutput())};
}

double Mean(const std::vector<uint8_t>& v) {
  double sum = 0;
  for (uint8_t b : v) sum += b;
  return v.empty() ? 0 : sum / double(v.size());
}

TEST_F(ToolCommandTest, BakeResizeDropsThePostProcessingAndEnlarges) {
  OpenPhoto();
  EXPECT_FALSE(Item(cmd::kOutputBakeResize).enabled);
  const Painting p = MakePainting(*doc);
  const int w0 = int(doc->Output().m_nWidth), h0 = int(doc->Output().m_nHeight);
  ASSERT_TRUE(Item(cmd::kOutputBakeResize).enabled);
  // Cancel: nothing changes.
  std::string shownWidth;
  bool examples = false;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& r = static_cast<CResizeoutDlg&>(dlg);
    Pump();
    shownWidth = r.GetControlText(CResizeoutDlg::kWidthEdit);
    r.Render().SavePng(test::ArtefactDir() / "app_bake_resize_dialog.png");
    examples = r.m_ExampleA.HasImage() && r.m_ExampleB.HasImage() && r.m_ExampleC.m_nWidth == 200 &&
               r.m_ExampleD.m_nWidth == 200 && std::max(r.m_ExampleB.m_nWidth, r.m_ExampleB.m_nHeight) == 250;
    guitest::ClickControl(r, IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kOutputBakeResize));
  EXPECT_EQ(shownWidth, std::to_string(w0));
  EXPECT_TRUE(examples);
  EXPECT_EQ(Pixels(doc->Output()), p.output);
  EXPECT_TRUE(doc->Composer().UnprocessedOutput().HasImage());

  // "Remove Post Processing and Resize" at 200 %.
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& r = static_cast<CResizeoutDlg&>(dlg);
    Pump();
    guitest::ClickControl(r, CResizeoutDlg::kRemove);
    guitest::ClickControl(r, CResizeoutDlg::k200);
    Pump(250);
    guitest::ClickControl(r, IDOK);
  });
  boxes.clear();
  ASSERT_TRUE(frame->RouteCommand(cmd::kOutputBakeResize));
  EXPECT_EQ(int(doc->Output().m_nWidth), 2 * w0);
  EXPECT_EQ(int(doc->Output().m_nHeight), 2 * h0);
  EXPECT_FALSE(doc->Composer().UnprocessedOutput().HasImage());
  EXPECT_EQ(doc->Composer().FinalCanvasRGB().m_nWidth, doc->Output().m_nWidth);
  // The painting without its brightening, enlarged.
  EXPECT_NEAR(Mean(Pixels(doc->Output())), Mean(p.unprocessed), 6.0);
  ASSERT_EQ(boxes.size(), 1u);
  const std::string size = "(" + std::to_string(2 * w0) + "x" + std::to_string(2 * h0) + ")";
  EXPECT_NE(boxes[0].find("The Post Processing has been dropped and the Output image has been resized to the new size " + size),
            std::string::npos)
      << boxes[0];
  EXPECT_EQ(frame->View().GetViewMode(), 1);
}

TEST_F(ToolCommandTest, BakeResizeBackupPointRestoresTheUnprocessedPainting) {
  OpenPhoto();
  const Painting p = MakePainting(*doc);
  auto choose = [&](int button) {
    guitest::DriveNextModalDialog([button](Dialog& dlg) {
      Pump();
      guitest::ClickControl(dlg, button);
    });
    ASSERT_TRUE(frame->RouteCommand(cmd::kOutputBakeResize));
  };
  boxes.clear();
  choose(CResizeoutDlg::kCreateBackup);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("A Backup point has been created"), std::string::npos);
  // Baked at the same width: the post-processing stays, the unprocessed copy goes.
  choose(IDOK);
  EXPECT_EQ(Pixels(doc->Output()), p.output);
  EXPECT_FALSE(doc->Composer().UnprocessedOutput().HasImage());
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("has been 'baked' in the output image"), std::string::npos);
  choose(CResizeoutDlg::kRestoreBackup);
  EXPECT_EQ(Pixels(doc->Output()), p.unprocessed);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_NE(boxes[2].find("This image has been restored from the last existing Backup Point"), std::string::npos);
}

TEST_F(ToolCommandTest, BrightnessContrastOkBrightensTheInputDisplayCancelDoesNot) {
  OpenPhoto();
  ASSERT_TRUE(frame->RouteCommand(cmd::kViewInput));
  const std::vector<uint8_t> plain = Pixels(Display());
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& b = static_cast<CBrightContDlg&>(dlg);
    Pump();
    EXPECT_EQ(b.m_pWorking, Display().GetData());
    b.SetControlText(CBrightContDlg::kBrightEdit, "60");
    Pump(450);
    guitest::ClickControl(b, IDOK);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kBrightnessContrast));
  EXPECT_EQ(doc->m_nBrightness, 60);
  const std::vector<uint8_t> bright = Pixels(Display());
  EXPECT_GT(Mean(bright), Mean(plain) + 20);
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    static_cast<CBrightContDlg&>(dlg).SetControlText(CBrightContDlg::kBrightEdit, "-90");
    Pump(450);
    guitest::ClickControl(dlg, IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kBrightnessContrast));
  EXPECT_EQ(doc->m_nBrightness, 60);
  EXPECT_EQ(Pixels(Display()), bright);
}

// The desktop's file-type settings in a folder of the test's own: no program
// opens the exchange files.
class PrivateDesktop {
 public:
  explicit PrivateDesktop(const fs::path& root) {
    for (const char* v : kVars) {
      const char* old = std::getenv(v);
      kept.emplace_back(old ? std::optional<std::string>(old) : std::nullopt);
      setenv(v, (root / v).c_str(), 1);
    }
  }
  ~PrivateDesktop() {
    for (size_t i = 0; i < std::size(kVars); ++i) {
      if (kept[i])
        setenv(kVars[i], kept[i]->c_str(), 1);
      else
        unsetenv(kVars[i]);
    }
  }

 private:
  static constexpr const char* kVars[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"};
  std::vector<std::optional<std::string>> kept;
};

TEST_F(ToolCommandTest, HandingOverWithoutASiblingSaysSoAndWaitsForNothing) {
  PrivateDesktop desktop(root / "desktop");
  OpenPhoto();
  const std::vector<uint8_t> before = Pixels(doc->InputImage());
  bool opened = false;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    opened = true;
    d.EndDialog(IDCANCEL);
  });
  boxes.clear();
  ASSERT_TRUE(frame->RouteCommand(cmd::kEditInTamsor));
  EXPECT_FALSE(opened);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("no application associated with the Tamsor filename extension"), std::string::npos)
      << boxes[0];
  EXPECT_EQ(Pixels(doc->InputImage()), before);
  EXPECT_FALSE(Item(cmd::kWaitForTamsor).enabled);
  // The painting is sent one way only, and without a sibling it is refused the same way.
  EXPECT_FALSE(Item(cmd::kSendToVortrel).enabled);
  ASSERT_EQ(doc->Output().Copy(doc->InputImage2()), 0u);
  EXPECT_TRUE(Item(cmd::kSendToVortrel).enabled);
  ASSERT_TRUE(frame->RouteCommand(cmd::kSendToVortrel));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("Vortrel filename extension"), std::string::npos) << boxes[1];
  guitest::DriveNextModalDialog({});
}

TEST_F(ToolCommandTest, WaitForTamsorTakesTheAnswerAsTheNewInput) {
  OpenPhoto();
  EXPECT_FALSE(Item(cmd::kWaitForTamsor).enabled);
  frame->SiblingWaits().Mark(SiblingWait::kTamsor, *doc);
  ASSERT_TRUE(Item(cmd::kWaitForTamsor).enabled);
  EXPECT_FALSE(Item(cmd::kWaitForVortrel).enabled);
  const fs::path answerFile = CShellReg::GetTempFilePath("tsexout.bmp");
  std::error_code ec;
  fs::remove(answerFile, ec);
  const std::vector<uint8_t> before = Pixels(doc->InputImage());

  // Given up: nothing changes and the wait stays on offer.
  guitest::DriveNextModalDialog([](Dialog& d) {
    Pump();
    d.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kWaitForTamsor));
  EXPECT_EQ(Pixels(doc->InputImage()), before);
  EXPECT_TRUE(Item(cmd::kWaitForTamsor).enabled);

  // The sibling writes its answer while the wait dialog is open: the dialog
  // ends by itself and the answer is the input.
  CISImageEx answer;
  ASSERT_EQ(answer.Create(300, 200, 24), 0u);
  for (uint32_t y = 0; y < 200; ++y) {
    uint8_t* row = answer.GetPixels() + size_t(y) * answer.GetRowBytes();
    for (uint32_t x = 0; x < 300; ++x) row[3 * x] = 200, row[3 * x + 1] = 40, row[3 * x + 2] = uint8_t(x % 256);
  }
  bool tamsorDialog = false;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    tamsorDialog = dynamic_cast<CWaitTimerDlg*>(&d) != nullptr && dynamic_cast<CWaitTimerDlg2*>(&d) == nullptr;
    Pump();
    ASSERT_EQ(answer.SaveFile(answerFile, 2), 0u);
  });
  ASSERT_TRUE(frame->RouteCommand(cmd::kWaitForTamsor));
  EXPECT_TRUE(tamsorDialog);
  EXPECT_NE(Pixels(doc->InputImage()), before);
  EXPECT_EQ(doc->InputFileImage().m_nWidth, 300u);
  EXPECT_EQ(doc->InputPath(), doc->GetNewInputFilePath());
  EXPECT_EQ(frame->View().GetViewMode(), 0);
  // The wait outlives its answer; another picture drops it.
  EXPECT_TRUE(Item(cmd::kWaitForTamsor).enabled);
  OpenPhoto();
  EXPECT_FALSE(Item(cmd::kWaitForTamsor).enabled);
}

TEST_F(ToolCommandTest, TheFinalPanesBakeButtonOpensBakeResize) {
  OpenPhoto();
  MakePainting(*doc);
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowFinal));
  Pump();
  CRightPaneFinal& pane = frame->SidePanes()->Final();
  pane.UpdateControls();
  Pump();
  bool opened = false;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    opened = dynamic_cast<CResizeoutDlg*>(&dlg) != nullptr;
    guitest::ClickControl(dlg, IDCANCEL);
  });
  ASSERT_TRUE(guitest::ClickControl(pane, final_id::kBake));
  EXPECT_TRUE(Application::PumpingWait([&] { return opened; }, 3000, PumpMode::All));
  guitest::DriveNextModalDialog({});
}

// Save Video explains itself without captured frames; with them it opens the
// video export over the run's frames, its 360 flag and its dry-reveal marks.
TEST_F(ToolCommandTest, TheFinalPanesSaveVideoButtonOpensTheVideoExport) {
  OpenPhoto();
  MakePainting(*doc);
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowFinal));
  Pump();
  CRightPaneFinal& pane = frame->SidePanes()->Final();
  pane.UpdateControls();
  Pump();
  DocTestAccess::CapturedFrames(doc->PaintRun()).clear();
  boxes.clear();
  ASSERT_TRUE(guitest::ClickControl(pane, final_id::kSaveVideo));
  Pump();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("The video frames were not captured during the painting."), std::string::npos);

  const fs::path frames = root / "videoframes";
  fs::create_directories(frames);
  for (const char* name : {"frame_00001.jpg", "frame_00002.jpg", "frame_Final.jpg"}) {
    CISImageEx im;
    ASSERT_EQ(im.Create(48u, 36u, 24), 0u);
    ASSERT_EQ(im.SaveFile(frames / name), 0u);
    DocTestAccess::CapturedFrames(doc->PaintRun()).push_back(frames / name);
  }
  DocTestAccess::CaptureMarkA(doc->PaintRun()) = 1;
  DocTestAccess::CaptureMarkB(doc->PaintRun()) = 2;
  doc->Panes().SetCubeCross(1);
  CExportVideo* seen = nullptr;
  size_t frameCount = 0;
  int cube = -1, markA = -1, markB = -1;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    seen = dynamic_cast<CExportVideo*>(&dlg);
    if (seen) {
      frameCount = seen->m_Frames.size();
      cube = seen->m_Values.m_b360;
      markA = seen->m_nDryRevealStart;
      markB = seen->m_nDryRevealEnd;
    }
    guitest::ClickControl(dlg, CExportVideo::kClose);
  });
  ASSERT_TRUE(guitest::ClickControl(pane, final_id::kSaveVideo));
  EXPECT_TRUE(Application::PumpingWait([&] { return seen != nullptr; }, 3000, PumpMode::All));
  guitest::DriveNextModalDialog({});
  EXPECT_EQ(frameCount, 3u);
  EXPECT_EQ(cube, 1);
  EXPECT_EQ(markA, 1);
  EXPECT_EQ(markB, 2);
  doc->Panes().SetCubeCross(0);
}

// The document's own commands reach it from the frame's menus: the folder
// walk skips what is not a picture, a flip mirrors the input, a run option
// shows its check.
TEST_F(ToolCommandTest, TheDocumentsCommandsRunFromTheFramesMenus) {
  const fs::path folder = root / "walk";
  fs::create_directories(folder);
  for (const char* name : {"a.png", "c.png"}) fs::copy_file(test::TestDataFile("photos/coffee.png"), folder / name);
  { std::ofstream(folder / "b.txt") << "not a picture"; }
  EXPECT_FALSE(Item(doccmd::kNextInFolder).enabled);
  EXPECT_EQ(Item(doccmd::kSaveHalf).text, "Save Half Size...");
  ASSERT_TRUE(frame->OpenImage(folder / "a.png"));
  Pump();
  ASSERT_TRUE(Item(doccmd::kNextInFolder).enabled);
  ASSERT_TRUE(frame->RouteCommand(doccmd::kNextInFolder));
  Pump();
  EXPECT_EQ(doc->OpenedPath().filename(), "c.png");
  ASSERT_TRUE(frame->RouteCommand(doccmd::kPreviousInFolder));
  Pump();
  EXPECT_EQ(doc->OpenedPath().filename(), "a.png");

  const CISImageEx& in = doc->InputFileImage();
  const auto pixel = [&](uint32_t x) {
    const uint8_t* p = in.GetPixels() + size_t(x) * 3;
    return std::vector<uint8_t>(p, p + 3);
  };
  const auto first = pixel(0), last = pixel(in.m_nWidth - 1);
  ASSERT_NE(first, last);
  ASSERT_TRUE(frame->RouteCommand(doccmd::kFlipHorizontal));
  EXPECT_EQ(pixel(0), last);
  EXPECT_EQ(pixel(in.m_nWidth - 1), first);
  // The Image menu's Rotate CW and CCW turn the input a quarter each way.
  const uint32_t wide = in.m_nWidth, high = in.m_nHeight;
  ASSERT_TRUE(frame->SendCommand(cmd::kRotateCw));
  EXPECT_EQ(doc->InputFileImage().m_nWidth, high);
  EXPECT_EQ(doc->InputFileImage().m_nHeight, wide);
  ASSERT_TRUE(frame->SendCommand(cmd::kRotateCcw));
  EXPECT_EQ(doc->InputFileImage().m_nWidth, wide);
  EXPECT_EQ(pixel(0), last);

  EXPECT_FALSE(Item(doccmd::kPaintNonStop).checked);
  ASSERT_TRUE(frame->RouteCommand(doccmd::kPaintNonStop));
  EXPECT_TRUE(Item(doccmd::kPaintNonStop).checked);
  EXPECT_TRUE(boxes.empty()) << boxes.front();

  // The kept coverage layers: their saves and switches are in the menus,
  // the saves unavailable before a run kept anything.
  for (const auto& [id, text] :
       {std::pair<int, const char*>{doccmd::kSaveUnderpaintTransparency, "Save Underpaint Transparency"},
        {doccmd::kSaveDetailTransparency, "Save Detail Transparency"},
        {doccmd::kSaveUnderpaint32, "Save Underpaint Layer 32-Bit"},
        {doccmd::kSaveDetail32, "Save Detail Layer 32-Bit"},
        {doccmd::kKeepTransparencyLayers, "Keep Transparency Layers"},
        {doccmd::kAutoReset32, "Auto-Reset after Save 32-Bit"},
        {doccmd::kResetUnderpaintLayer, "Underpaint Transparency"},
        {doccmd::kResetDetailLayer, "Detail Transparency"}}) {
    EXPECT_TRUE(Item(id).exists) << id;
    EXPECT_EQ(Item(id).text, text);
  }
  EXPECT_FALSE(Item(doccmd::kSaveUnderpaintTransparency).enabled);
  EXPECT_FALSE(Item(doccmd::kResetDetailLayer).enabled);
  const bool kept = Item(doccmd::kKeepTransparencyLayers).checked;
  ASSERT_TRUE(frame->RouteCommand(doccmd::kKeepTransparencyLayers));
  Pump();
  EXPECT_NE(Item(doccmd::kKeepTransparencyLayers).checked, kept);
  ASSERT_TRUE(frame->RouteCommand(doccmd::kKeepTransparencyLayers));
  Pump();
  EXPECT_EQ(Item(doccmd::kKeepTransparencyLayers).checked, kept);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// The colour randomizer from the Plug-ins menu: Cancel and an OK with
// nothing applied leave the input; an OK after a palette was applied makes
// the repainted picture the new input file.
TEST_F(ToolCommandTest, ColorRandomizerRepaintsTheInputFromThePluginsMenu) {
  for (const auto& [id, text] : {std::pair<int, const char*>{kCmdColorRandomizer, "Pellix Color Randomizer"},
                                 {kCmdExternalSimplify, "Super Simplify (Ext)"}}) {
    EXPECT_TRUE(Item(id).exists) << id;
    EXPECT_EQ(Item(id).text, text);
    EXPECT_FALSE(Item(id).enabled);  // no picture yet
  }
  OpenPhoto();
  EXPECT_TRUE(Item(kCmdColorRandomizer).enabled);
  const std::vector<uint8_t> before = Pixels(doc->InputImage());
  const fs::path opened = doc->InputPath();
  for (int end : {IDCANCEL, IDOK}) {
    guitest::DriveNextModalDialog([&](Dialog& dlg) {
      Pump();
      EXPECT_EQ(static_cast<CPellixDlg&>(dlg).m_pSource, &doc->InputImage());
      guitest::ClickControl(dlg, end);
    });
    ASSERT_TRUE(frame->RouteCommand(kCmdColorRandomizer));
    EXPECT_EQ(Pixels(doc->InputImage()), before);
    EXPECT_EQ(doc->InputPath(), opened);
  }
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& p = static_cast<CPellixDlg&>(dlg);
    Pump();
    for (int i = 0; i < 6; ++i) p.Palette().AddColor(40 * i, 200 - 30 * i, 90);
    // A released slider applies the palette.
    static_cast<ui::CBlackSlider*>(p.GetControl(CPellixDlg::kEdgeBoost))->NotifyParent(TB_ENDTRACK);
    Pump();
    EXPECT_TRUE(p.GetPreviewImage().HasImage());
    guitest::ClickControl(p, IDOK);
  });
  ASSERT_TRUE(frame->RouteCommand(kCmdColorRandomizer));
  EXPECT_NE(Pixels(doc->InputImage()), before);
  EXPECT_EQ(doc->InputPath(), doc->GetNewInputFilePath());
  CISImageEx reread;
  ASSERT_EQ(reread.LoadFile(doc->InputPath()), 0u);
  EXPECT_EQ(Pixels(reread), Pixels(doc->InputFileImage()));
}

}  // namespace
}  // namespace wyl
