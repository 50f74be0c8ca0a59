// The video export dialog: what it shows for flat and 360 captures, the
// scrubber's one delayed preview load, the format box and the encoder
// button, a refused frame rate, and an AVI export run from the Process
// button through the file dialog.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tools/windows/video_export_dlg.h"

using namespace wyl;

namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

// A frame of one colour with a white bar whose place tells the frames apart.
std::string WriteFrame(const fs::path& file, int w, int h, uint8_t r, uint8_t g, uint8_t b, int bar) {
  CISImageEx im;
  EXPECT_EQ(im.Create(uint32_t(w), uint32_t(h), 24), 0u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(x) * 3;
      const bool white = x >= bar && x < bar + 8;
      p[0] = white ? 255 : r, p[1] = white ? 255 : g, p[2] = white ? 255 : b;
    }
  EXPECT_EQ(im.SaveFile(file), 0u);
  return file.string();
}

// JPEG colours within a step or two.
::testing::AssertionResult Near(const std::array<int, 3>& got, const std::array<int, 3>& want) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[size_t(c)] - want[size_t(c)]) > 3)
      return ::testing::AssertionFailure() << got[0] << "," << got[1] << "," << got[2];
  return ::testing::AssertionSuccess();
}

struct VideoDlgFixture : ::testing::Test {
  fs::path dir;
  std::unique_ptr<Profile> profile;
  std::vector<std::string> frames;
  std::vector<std::string> messages;
  MessageBoxHook old;
  void SetUp() override {
    dir = test::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Profile::SetProfileRootForTests(dir / "profile");
    profile = std::make_unique<Profile>("video-export-dlg");
    fs::create_directories(dir / "frames");
    frames = {WriteFrame(dir / "frames" / "frame_00001.jpg", 160, 120, 160, 40, 40, 10),
              WriteFrame(dir / "frames" / "frame_00002.jpg", 160, 120, 40, 140, 40, 70),
              WriteFrame(dir / "frames" / "frame_Final.jpg", 160, 120, 40, 60, 170, 130)};
    old = SetMessageBoxHook([&](Window*, const std::string& text, const std::string&, unsigned) {
      messages.push_back(text);
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(old);
    profile.reset();
    Profile::SetProfileRootForTests({});
  }
  // The colour at the centre of the preview's picture (red, green, blue).
  static std::array<int, 3> PreviewCentre(CExportVideo& d) {
    CISImageEx* im = d.Preview().GetImage();
    if (!im->HasImage()) return {-1, -1, -1};
    const uint8_t* p = im->GetPixels() + size_t(im->m_nHeight / 2) * im->GetRowBytes() + size_t(im->m_nWidth / 4) * 3;
    return {p[0], p[1], p[2]};
  }
};

TEST_F(VideoDlgFixture, FlatCaptureScrubFormatAndAviExport) {
  profile->WriteProfileInt("Export", "m_nBaseFPS", 4);
  profile->WriteProfileInt("Export", "m_nVideoLength", 1);
  profile->WriteProfileInt("Export", "m_nHoldTime", 1);
  CExportVideo d(nullptr, profile.get());
  d.m_Frames = frames;
  const fs::path out = dir / "out" / "painting.avi";
  fs::create_directories(out.parent_path());
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& v = static_cast<CExportVideo&>(dlg);
    Pump();
    EXPECT_EQ(v.GetControl(CExportVideo::kFps)->GetWindowText(), "4");
    EXPECT_EQ(v.GetControl(CExportVideo::kLength)->GetWindowText(), "1");
    EXPECT_EQ(v.GetControl(CExportVideo::kCrisp)->GetWindowText(), "60");
    EXPECT_FALSE(v.GetControl(CExportVideo::k360)->IsWindowEnabled());
    EXPECT_EQ(v.SizeBox().GetCount(), 4);
    EXPECT_EQ(v.SizeBox().GetLBText(0), "1080p");
    EXPECT_EQ(v.FormatBox().GetLBText(1), "MP4 (external using FFMPEG)");
    EXPECT_EQ(v.Slider().GetRangeMax(), 2);
    EXPECT_EQ(v.Slider().GetPos(), 2);
    EXPECT_EQ(v.PreviewIndex(), 2);  // the finished picture
    EXPECT_TRUE(Near(PreviewCentre(v), {40, 60, 170}));
    // The encoder button only shows when no encoder can be found.
    EXPECT_EQ(v.GetControl(CExportVideo::kGetEncoder)->IsWindowVisible(), FindProgramInPath("ffmpeg").empty());
    EXPECT_TRUE(test::WindowMatchesGolden(v, "video_export_dlg"));

    // Two quick steps of the scrubber load one frame, 100 ms after the last.
    v.Slider().SetFocus();
    guitest::KeyClick(v.Slider(), vk::kLeft);
    guitest::KeyClick(v.Slider(), vk::kLeft);
    Pump(20);
    EXPECT_EQ(v.PreviewIndex(), 2);
    Pump(200);
    EXPECT_EQ(v.Slider().GetPos(), 0);
    EXPECT_EQ(v.PreviewIndex(), 0);
    EXPECT_TRUE(Near(PreviewCentre(v), {160, 40, 40}));
    // The wheel scrubs too.
    const Rect sr = v.Slider().GetClientRect();
    guitest::Wheel(v.Slider(), {sr.right / 2, sr.bottom / 2}, -120);
    Pump(200);
    EXPECT_EQ(v.PreviewIndex(), v.Slider().GetPos());
    // A drag to the right moves the scrubber on; the preview follows after the drag.
    const int before = v.Slider().GetPos();
    const Point from{sr.right / 2, sr.bottom / 2};
    guitest::MousePress(v.Slider(), from);
    for (int dx = 10; dx <= 150; dx += 10) guitest::MouseMove(v.Slider(), {from.x + dx, from.y}, MK_LBUTTON);
    guitest::MouseRelease(v.Slider(), {from.x + 150, from.y});
    Pump(200);
    EXPECT_GT(v.Slider().GetPos(), before);
    EXPECT_EQ(v.PreviewIndex(), v.Slider().GetPos());

    // The format box by keyboard: stored at once.
    v.FormatBox().SetFocus();
    guitest::KeyClick(v.FormatBox(), vk::kDown);
    Pump();
    EXPECT_EQ(profile->GetProfileInt("Export", "m_nFormat", -1), 1);
    guitest::KeyClick(v.FormatBox(), vk::kUp);
    Pump();
    EXPECT_EQ(profile->GetProfileInt("Export", "m_nFormat", -1), 0);

    // A frame rate of 0 is refused before the file dialog.
    v.GetControl(CExportVideo::kFps)->SetWindowText("0");
    guitest::ClickControl(v, CExportVideo::kProcess);
    Pump();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("frames per second"), std::string::npos) << messages[0];

    // Process with the AVI format: the file dialog, the run, the report.
    v.GetControl(CExportVideo::kFps)->SetWindowText("4");
    guitest::ClickControl(v, CExportVideo::kResize);  // frames as captured, not fitted to 1080p
    Pump();
    EXPECT_EQ(v.Control<Button>(CExportVideo::kResize)->GetCheck(), 0);
    guitest::AcceptNextFileDialog(out);
    guitest::ClickControl(v, CExportVideo::kProcess);
    Pump();
    EXPECT_FALSE(v.IsRunning());
    EXPECT_TRUE(v.GetControl(CExportVideo::kClose)->IsWindowEnabled());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind("Created 1 file ", 0), 0u) << messages[1];
    EXPECT_EQ(v.GetControl(CExportVideo::kStatus)->GetWindowText(), "Saving Video");
    guitest::ClickControl(v, CExportVideo::kClose);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_TRUE(fs::is_regular_file(out));
  // The 2 painting frames once each, an 8-frame fade (2 s) and the finished picture 1 + 4 times.
  EXPECT_EQ(d.LastReport().timeline.size(), 2u + 8u + 5u);
  EXPECT_EQ(profile->GetProfileString("Export", "Path", ""), out.parent_path().string());
  EXPECT_EQ(profile->GetProfileInt("Export", "m_nBaseFPS", 0), 4);
  EXPECT_EQ(d.LastReport().width, 160);
}

TEST_F(VideoDlgFixture, CubeCaptureOffersPanoramaSizesAndAMissingEncoderShowsItsButton) {
  profile->WriteProfileString("Settings", "ExpFFmpeg", (dir / "gone" / "ffmpeg").string());
  profile->WriteProfileInt("Export", "m_nFormat", 1);
  CExportVideo d(nullptr, profile.get());
  d.m_Frames = frames;
  d.m_Values.m_b360 = 1;
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& v = static_cast<CExportVideo&>(dlg);
    Pump();
    Window* cube = v.GetControl(CExportVideo::k360);
    EXPECT_TRUE(cube->IsWindowEnabled());
    EXPECT_EQ(v.Control<Button>(CExportVideo::k360)->GetCheck(), 1);
    EXPECT_EQ(v.SizeBox().GetLBText(0), "360 3K (3216)");
    EXPECT_EQ(v.SizeBox().GetLBText(3), "360 8K (8192)");
    EXPECT_EQ(v.FormatBox().GetCurSel(), 1);
    Window* get = v.GetControl(CExportVideo::kGetEncoder);
    EXPECT_TRUE(get->IsWindowVisible());
    EXPECT_TRUE(get->IsWindowEnabled());
    EXPECT_TRUE(test::WindowMatchesGolden(v, "video_export_dlg_360"));
    // The encoder cannot be found: Process asks for it; a cancelled choice ends the run.
    guitest::AcceptNextFileDialog({});
    guitest::ClickControl(v, CExportVideo::kProcess);
    Pump();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "Ffmpeg path no set\r\nPlease select ffmpeg on your computer.");
    EXPECT_EQ(v.LastReport().outcome, VideoExportReport::kCancelled);
    // Escape closes the idle dialog.
    guitest::KeyClick(v, vk::kEscape);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
}

// Clicks Stop from a timer once the export is handing its frames to the
// encoder.
struct LateStop : Window {
  CExportVideo* dialog = nullptr;
  bool clicked = false;
  void OnTimer(int id) override {
    if (!dialog->IsRunning() || dialog->GetControl(CExportVideo::kStatus)->GetWindowText() != "Saving Video") return;
    KillTimer(id);
    clicked = guitest::ClickControl(*dialog, CExportVideo::kStop);
  }
};

TEST_F(VideoDlgFixture, StopDuringTheEncoderLeavesNoVideo) {
  // A stand-in encoder that starts its output and then takes its time.
  const fs::path slow = dir / "slow-ffmpeg";
  std::ofstream(slow) << "#!/bin/sh\nfor last; do :; done\necho partial > \"$last\"\nexec sleep 30\n";
  fs::permissions(slow, fs::perms::owner_all);
  profile->WriteProfileString("Settings", "ExpFFmpeg", slow.string());
  profile->WriteProfileInt("Export", "m_nFormat", 1);
  profile->WriteProfileInt("Export", "m_nBaseFPS", 2);
  CExportVideo d(nullptr, profile.get());
  d.m_Frames = frames;
  const fs::path out = dir / "stopped.mp4";
  LateStop stop;
  ASSERT_TRUE(stop.Create(nullptr, Rect(0, 0, 10, 10)));
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    auto& v = static_cast<CExportVideo&>(dlg);
    Pump();
    guitest::ClickControl(v, CExportVideo::kResize);
    stop.dialog = &v;
    stop.SetTimer(7, 20);
    guitest::AcceptNextFileDialog(out);
    guitest::ClickControl(v, CExportVideo::kProcess);
    Pump();
    EXPECT_TRUE(stop.clicked);
    EXPECT_EQ(v.LastReport().outcome, VideoExportReport::kStopped);
    EXPECT_FALSE(v.IsRunning());
    EXPECT_TRUE(v.GetControl(CExportVideo::kProcess)->IsWindowEnabled());
    guitest::ClickControl(v, CExportVideo::kClose);
  });
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_FALSE(fs::exists(out));
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos) << e.path();
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
