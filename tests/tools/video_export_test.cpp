// The video export without its window: settings and their limits, the
// timeline of repeated, cross-faded and held frames, sharpening, the list
// file and argument vector of the external encoder, the encoder run with its
// failures and stop, and whole exports (AVI, MP4, a 360 painting) checked by
// ffprobe when it is installed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "tests/support/test_data.h"
#include "tools/video_encoder.h"
#include "tools/video_export_values.h"
#include "tools/video_pipeline.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// A JPEG frame of w x h: a gradient tinted by `tint`.
std::string WriteFrame(const fs::path& file, int w, int h, int tint) {
  CISImageEx im;
  EXPECT_EQ(im.Create(uint32_t(w), uint32_t(h), 24), 0u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(x) * 3;
      p[0] = uint8_t(x * 255 / w), p[1] = uint8_t(y * 255 / h), p[2] = uint8_t(tint);
    }
  EXPECT_EQ(im.SaveFile(file), 0u) << file;
  return file.string();
}

// Captured frames as the painting run names them, the finished picture last.
std::vector<std::string> CaptureFrames(const fs::path& folder, int count, int w, int h) {
  fs::create_directories(folder);
  std::vector<std::string> frames;
  for (int i = 1; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.jpg", i);
    frames.push_back(WriteFrame(folder / name, w, h, i * 30));
  }
  frames.push_back(WriteFrame(folder / "frame_Final.jpg", w, h, 250));
  return frames;
}

bool HaveFfmpeg() { return !FindProgramInPath("ffmpeg").empty() && !FindProgramInPath("ffprobe").empty(); }
#define SKIP_WITHOUT_FFMPEG()                                                                         \
  if (!HaveFfmpeg())                                                                                  \
  GTEST_SKIP() << "ffmpeg or ffprobe is not installed (scripts/install-deps.sh installs them); the " \
                  "encoder and the outside reader are not checked"

// ffprobe's view of the first video stream.
struct Probe {
  int code = -1;
  std::string text;
  bool Has(const std::string& s) const { return text.find(s) != std::string::npos; }
};
Probe RunProbe(const fs::path& video) {
  Probe p;
  const fs::path report = video.string() + ".probe.txt";
  ProcessOptions options;
  options.output_file = report;
  const auto code = RunProcess({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                "-show_entries", "stream=codec_name,width,height,r_frame_rate,nb_read_frames",
                                "-of", "default=noprint_wrappers=1", video.string()},
                               options);
  p.code = code.value_or(-1);
  ReadWholeFile(report, &p.text);
  return p;
}

// A window that records what the pipeline tells it.
struct FakeUi : VideoExportUi {
  fs::path output;
  fs::path encoder = FindProgramInPath("ffmpeg");
  std::vector<std::string> statuses, messages;
  int pumps = 0, stopAfterPumps = -1;
  bool running = false, cancelOutput = false;
  void SetStatus(const std::string& t) override { statuses.push_back(t); }
  void SetProgressRange(int, int) override {}
  void SetProgressPos(int) override {}
  void Pump() override { ++pumps; }
  bool StopRequested() override { return stopAfterPumps >= 0 && pumps > stopAfterPumps; }
  void Message(const std::string& t) override { messages.push_back(t); }
  bool LocateEncoder(fs::path& e) override {
    e = encoder;
    return !e.empty();
  }
  bool ChooseOutputFile(int, fs::path& o) override {
    o = output;
    return !cancelOutput;
  }
  void SetRunning(bool r) override { running = r; }
};

struct ExportFixture : ::testing::Test {
  fs::path root;
  std::unique_ptr<Profile> profile;
  void SetUp() override {
    root = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>("video export test");
  }
  void TearDown() override {
    profile.reset();
    Profile::SetProfileRootForTests({});
  }
  // Short timings so the videos stay a few frames long.
  static VideoExportValues Quick() {
    VideoExportValues v;
    v.m_nVideoLength = 1, v.m_nBaseFPS = 4, v.m_nHoldTime = 1, v.m_nFinalTrans = 1, v.m_nDryRevealTime = 1;
    v.m_bResize = 0;
    return v;
  }
};

TEST_F(ExportFixture, SettingsReadWithDefaultsAndTheRunStoresItsSeven) {
  VideoExportValues v;
  v.Read(*profile);
  EXPECT_EQ(v.m_nVideoLength, 30);
  EXPECT_EQ(v.m_nHoldTime, 5);
  EXPECT_EQ(v.m_nDryRevealTime, 2);
  EXPECT_EQ(v.m_nBaseFPS, 24);
  EXPECT_EQ(v.m_nFinalTrans, 2);
  EXPECT_EQ(v.m_nCrispLevel, 60);
  EXPECT_EQ(v.m_bSharpen, 0);
  EXPECT_EQ(v.m_nFormat, 0);
  EXPECT_EQ(v.m_bResize, 1);
  EXPECT_TRUE(v.m_sEncoderPath.empty());
  v.m_nVideoLength = 12, v.m_nBaseFPS = 30, v.m_nCrispLevel = 20, v.m_bSharpen = 1, v.m_nFormat = 1;
  v.WriteRun(*profile);
  VideoExportValues back;
  back.Read(*profile);
  EXPECT_EQ(back.m_nVideoLength, 12);
  EXPECT_EQ(back.m_nBaseFPS, 30);
  EXPECT_EQ(back.m_nCrispLevel, 20);
  EXPECT_EQ(back.m_bSharpen, 1);
  EXPECT_EQ(back.m_nFormat, 0);  // the format is stored by the format box, not by a run
  profile->WriteProfileInt(kExportSection, "m_nFormat", 7);
  back.Read(*profile);
  EXPECT_EQ(back.m_nFormat, 0);  // a stored format the box does not have
}

TEST(VideoExportValues, RunsRefuseRatesAndTimesOutOfRange) {
  struct Case {
    int fps, length, hold, dry, fin;
    bool ok;
  };
  for (const Case c : {Case{24, 30, 5, 2, 2, true}, Case{0, 30, 5, 2, 2, false}, Case{-3, 30, 5, 2, 2, false},
                       Case{241, 30, 5, 2, 2, false}, Case{24, -1, 5, 2, 2, false}, Case{24, 30, 0, 0, 0, true},
                       Case{24, 30, 3601, 2, 2, false}, Case{24, 30, 5, 2, -2, false}}) {
    VideoExportValues v;
    v.m_nBaseFPS = c.fps, v.m_nVideoLength = c.length, v.m_nHoldTime = c.hold, v.m_nDryRevealTime = c.dry,
    v.m_nFinalTrans = c.fin;
    EXPECT_EQ(v.Validate().empty(), c.ok) << c.fps << " " << c.length << " " << c.hold << " " << c.fin;
  }
}

TEST(VideoExportValues, SizesRepeatsAndFileSizes) {
  EXPECT_EQ(VideoSizeItems(true), (std::vector<std::string>{"360 3K (3216)", "360 4K (4096)", "360 6K (6432)",
                                                            "360 8K (8192)"}));
  EXPECT_EQ(VideoSizeItems(false), (std::vector<std::string>{"1080p", "720p", "2K", "4K"}));
  EXPECT_EQ(EquirectWidthFor(0), 3216);
  EXPECT_EQ(EquirectWidthFor(3), 8192);
  int w = 0, h = 0;
  FlatBoxFor(2, w, h);
  EXPECT_EQ(w, 2560);
  EXPECT_EQ(h, 1440);
  struct Fit {
    int w, h, bw, bh, ow, oh;
  };
  for (const Fit f : {Fit{1000, 500, 1920, 1080, 1920, 960}, Fit{600, 800, 1920, 1080, 810, 1080},
                      Fit{64, 36, 1280, 720, 1280, 720}}) {
    FitIntoBox(f.w, f.h, f.bw, f.bh, w, h);
    EXPECT_EQ(w, f.ow) << f.w << "x" << f.h;
    EXPECT_EQ(h, f.oh) << f.w << "x" << f.h;
  }
  EXPECT_EQ(RepeatCount(24, 30, 720), 1);
  EXPECT_EQ(RepeatCount(24, 30, 100), 7);
  EXPECT_EQ(RepeatCount(24, 30, 5000), 1);
  EXPECT_EQ(FormatFileSize(3500000), "3.34 MB");
  EXPECT_EQ(FormatFileSize(512), "512.00 B");
  EXPECT_EQ(FormatFileSize(1536), "1.50 KB");
}

TEST(VideoTimeline, DryRevealMarksCutTheMiddleAndBadMarksAreIgnored) {
  std::vector<std::string> working;
  for (int i = 0; i < 100; ++i) working.push_back("w" + std::to_string(i));
  std::vector<std::string> dr;
  for (int k = 0; k < 48; ++k) dr.push_back("dr" + std::to_string(k));
  const auto o = BuildTimeline(working, 40, 90, 1, dr);
  ASSERT_EQ(o.size(), 41u + 48u + 9u);  // 0..40, the fade, 90..98
  EXPECT_EQ(o[40], "w40");
  EXPECT_EQ(o[41], "dr0");
  EXPECT_EQ(o[88], "dr47");
  EXPECT_EQ(o[89], "w90");
  EXPECT_EQ(o.back(), "w98");  // the finished picture is not part of it
  // Without marks, or with marks that do not fit the frames: everything but the last, repeated.
  for (auto [ds, de] : {std::pair{0, 90}, std::pair{40, 0}, std::pair{90, 40}, std::pair{40, 100}}) {
    const auto plain = BuildTimeline(working, ds, de, 3, dr);
    ASSERT_EQ(plain.size(), 99u * 3) << ds << " " << de;
    EXPECT_EQ(plain[3], "w1");
  }
}

TEST(VideoFrames, SharpeningRaisesDetailOnlyWhenAsked) {
  const int w = 32, h = 32;
  std::vector<uint8_t> edge(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) edge[(size_t(y) * w + x) * 3 + size_t(c)] = x < w / 2 ? 80 : 170;
  auto copy = edge;
  SharpenHighFrequencies(0, copy.data(), w, h);
  EXPECT_EQ(copy, edge);
  SharpenHighFrequencies(60, copy.data(), 9, 9);  // too small: unchanged
  EXPECT_EQ(copy, edge);
  SharpenHighFrequencies(60, copy.data(), w, h);
  const size_t left = (size_t(16) * w + w / 2 - 1) * 3, right = left + 3;
  EXPECT_LT(copy[left], 80);   // darker on the dark side of the edge
  EXPECT_GT(copy[right], 170);  // brighter on the bright side
  EXPECT_EQ(copy[(size_t(16) * w + 2) * 3], 80);  // flat parts stay
}

TEST(VideoFrames, CrossFadeGoesFromTheFirstPictureTowardsTheSecond) {
  CISImageEx a, b, out;
  ASSERT_EQ(a.Create(4u, 2u, 24), 0u);
  ASSERT_EQ(b.Create(8u, 4u, 24), 0u);  // another size: fitted to a's
  std::memset(a.GetPixels(), 100, size_t(a.GetRowBytes()) * 2);
  std::memset(b.GetPixels(), 200, size_t(b.GetRowBytes()) * 4);
  ASSERT_TRUE(CrossFadeFrame(a, b, 0, 4, out));
  EXPECT_EQ(out.GetPixels()[0], 100);
  ASSERT_TRUE(CrossFadeFrame(a, b, 1, 4, out));
  EXPECT_EQ(out.GetPixels()[0], 125);
  EXPECT_EQ(out.m_nWidth, 4u);
  EXPECT_FALSE(CrossFadeFrame(a, b, 1, 0, out));
}

TEST(VideoEncoder, ArgumentsListFileAndArgumentVector) {
  EXPECT_EQ(GetEncoderArguments(".mp4"),
            "-c:v libx264 -preset slow -tune animation -crf 17 -pix_fmt yuv420p -tile-columns 6 -frame-parallel 1 "
            "-vf \"pad=width={W}:height={H}:x=0:y=0:color=black\"");
  EXPECT_EQ(GetEncoderArguments(".gif"),
            "-lavfi palettegen=stats_mode=diff[pal],[0:v][pal]paletteuse=new=1:diff_mode=rectangle");
  EXPECT_EQ(GetEncoderArguments(".apng"), "");
  EXPECT_EQ(GetEncoderArguments(".MP4"), "");  // keys are exact
  EXPECT_EQ(GetEncoderArguments(".ogv"), "");

  EXPECT_EQ(BuildConcatList({"/f/a.jpg", "/f/a.jpg", "/O'Neil/b.jpg"}, 24),
            "file '/f/a.jpg'\nduration 0.041667\nfile '/f/a.jpg'\nduration 0.041667\n"
            "file '/O'\\''Neil/b.jpg'\nduration 0.041667\n");

  const auto argv = BuildEncoderArgv("/usr/bin/ffmpeg", "/t/concat.txt", ".mp4", 1920, 1080, "/out dir/my video.mp4");
  ASSERT_GE(argv.size(), 12u);
  EXPECT_EQ(argv[0], "/usr/bin/ffmpeg");
  const std::vector<std::string> head(argv.begin() + 1, argv.begin() + 10);
  EXPECT_EQ(head, (std::vector<std::string>{"-nostdin", "-vsync", "2", "-safe", "0", "-f", "concat", "-i",
                                            "file:/t/concat.txt"}));
  EXPECT_EQ(argv[argv.size() - 2], "-y");
  EXPECT_EQ(argv.back(), "/out dir/my video.mp4");  // one argument, blanks and all
  EXPECT_EQ(argv[argv.size() - 3], "pad=width=1920:height=1080:x=0:y=0:color=black");
  EXPECT_EQ(argv[argv.size() - 4], "-vf");
  // Odd sizes are padded to even ones; {BR} takes the bit rate.
  const auto odd = BuildEncoderArgv("ffmpeg", "l.txt", ".webm", 33, 21, "o.webm", "2M");
  EXPECT_EQ(odd[odd.size() - 3], "pad=width=34:height=22:x=0:y=0:color=black");
  EXPECT_NE(std::find(odd.begin(), odd.end(), "2M"), odd.end());
}

TEST(VideoEncoder, LastLinesOfTheEncoderOutput) {
  EXPECT_EQ(LastLines("a\nb\r\n\nc\rd\n", 2), "c\nd");
  EXPECT_EQ(LastLines("one", 5), "one");
  EXPECT_EQ(LastLines("", 3), "");
}

// A stand-in encoder: a shell script given as the program (started directly,
// never through a shell of ours).
fs::path WriteScript(const fs::path& file, const std::string& body) {
  std::ofstream(file) << "#!/bin/sh\n" << body;
  ::chmod(file.c_str(), 0755);
  return file;
}

TEST_F(ExportFixture, EncoderFailuresAreReportedWithItsLastLinesAndTheTargetStays) {
  const auto frames = CaptureFrames(root / "frames", 3, 16, 12);
  const fs::path out = root / "old.mp4";
  std::ofstream(out) << "the older video";
  const fs::path list = root / "frames" / "concat.txt";

  EncoderResult r = RunExternalEncoder(root / "no-such-ffmpeg", out, ".mp4", list, frames, 24, nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("no-such-ffmpeg"), std::string::npos) << r.error;

  const fs::path bad = WriteScript(root / "bad-ffmpeg", "echo line one\necho 'Unknown encoder libx264'\nexit 3\n");
  r = RunExternalEncoder(bad, out, ".mp4", list, frames, 24, nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.error.find("exit code 3"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("Unknown encoder libx264"), std::string::npos) << r.error;

  // A frame name with a line break would add lines of its own to the list.
  std::vector<std::string> broken = frames;
  broken[1] = (root / "frames" / "x.jpg\nfile '/etc/passwd'").string();
  r = RunExternalEncoder(bad, out, ".mp4", list, broken, 24, nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("line break"), std::string::npos) << r.error;

  // Exit code 0 without a video is a failure too.
  const fs::path silent = WriteScript(root / "silent-ffmpeg", "exit 0\n");
  r = RunExternalEncoder(silent, out, ".mp4", list, frames, 24, nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("wrote no video"), std::string::npos) << r.error;

  std::string text;
  ASSERT_TRUE(ReadWholeFile(out, &text));
  EXPECT_EQ(text, "the older video");
  ASSERT_TRUE(ReadWholeFile(list, &text));
  EXPECT_EQ(text, BuildConcatList(frames, 24));
  for (const auto& e : fs::directory_iterator(root))
    EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos) << e.path();
}

TEST_F(ExportFixture, StoppingTheEncoderEndsItAndLeavesNoFile) {
  const auto frames = CaptureFrames(root / "frames", 2, 16, 12);
  // Writes a part of a "video", then works on for a long time.
  const fs::path slow = WriteScript(root / "slow-ffmpeg", "for last; do :; done\necho partial > \"$last\"\nexec sleep 30\n");
  struct Stopper : EncoderObserver {
    int pumps = 0;
    void Pump() override { ++pumps; }
    bool StopRequested() override { return pumps > 20; }
  } stopper;
  const fs::path out = root / "stopped.mp4";
  const EncoderResult r = RunExternalEncoder(slow, out, ".mp4", root / "frames" / "concat.txt", frames, 24, &stopper);
  EXPECT_TRUE(r.stopped);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(fs::exists(out));
  for (const auto& e : fs::directory_iterator(root))
    EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos) << e.path();
}

TEST_F(ExportFixture, EncoderWritesMp4WebmAndGifThatFfprobeReads) {
  SKIP_WITHOUT_FFMPEG();
  const auto frames = CaptureFrames(root / "frames", 4, 33, 21);  // odd sizes
  struct Counter : EncoderObserver {
    int last = -1;
    void OnEncoderProgress(int done, int) override { last = done; }
  };
  for (const char* key : {".mp4", ".webm", ".gif"}) {
    const fs::path out = root / (std::string("clip") + key);
    Counter progress;
    const EncoderResult r = RunExternalEncoder(FindProgramInPath("ffmpeg"), out, key, root / "frames" / "concat.txt",
                                               frames, 8, &progress);
    ASSERT_TRUE(r.ok) << key << ": " << r.error;
    EXPECT_EQ(progress.last, 4) << key;
    const Probe p = RunProbe(out);
    EXPECT_EQ(p.code, 0) << key << ": " << p.text;
    EXPECT_TRUE(p.Has("nb_read_frames=4")) << key << ": " << p.text;
    if (std::string(key) != ".gif") {
      EXPECT_TRUE(p.Has("width=34")) << key << ": " << p.text;
      EXPECT_TRUE(p.Has("height=22")) << key << ": " << p.text;
    }
  }
}

TEST_F(ExportFixture, AviExportHoldsRepeatsFadesAndOpensInFfprobe) {
  const auto frames = CaptureFrames(root / "frames", 4, 32, 24);
  FakeUi ui;
  ui.output = root / "out" / "paint.avi";
  fs::create_directories(ui.output.parent_path());
  VideoExportJob job;
  job.frames = frames;
  job.values = Quick();  // 4 fps, 1 s: repeat max(1, 4 / 4 + 0.5) = 1
  job.values.m_nVideoLength = 3;  // 12 / 4 + 0.5: each timeline frame 3 times
  VideoFrameCaches caches;
  const VideoExportReport rep = RunVideoExport(job, caches, ui, *profile);
  ASSERT_EQ(rep.outcome, VideoExportReport::kWritten) << (ui.messages.empty() ? "" : ui.messages.back());
  // 3 frames x 3, a 4-frame fade into the finished picture, the finished picture 1 + 4 times.
  ASSERT_EQ(rep.timeline.size(), 9u + 4u + 5u);
  EXPECT_EQ(rep.timeline[9], (root / "frames" / "endtr_0.jpg").string());
  EXPECT_EQ(rep.timeline.back(), frames.back());
  EXPECT_FALSE(ui.running);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().rfind("Created 1 file ", 0), 0u) << ui.messages.back();
  EXPECT_EQ(profile->GetProfileInt(kExportSection, "m_nVideoLength", 0), 3);
  EXPECT_EQ(ui.statuses, (std::vector<std::string>{"Final Transition", "Saving Video"}));
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffprobe is not installed; the outside reader is not checked";
  const Probe p = RunProbe(ui.output);
  EXPECT_EQ(p.code, 0) << p.text;
  EXPECT_TRUE(p.Has("codec_name=mjpeg")) << p.text;
  EXPECT_TRUE(p.Has("width=32")) << p.text;
  EXPECT_TRUE(p.Has("height=24")) << p.text;
  EXPECT_TRUE(p.Has("r_frame_rate=4/1")) << p.text;
  EXPECT_TRUE(p.Has("nb_read_frames=18")) << p.text;
}

TEST_F(ExportFixture, CubeCrossPaintingExportsAsPanoramaAndReusesItsFrames) {
  const auto frames = CaptureFrames(root / "frames", 3, 64, 48);  // 16-pixel faces
  FakeUi ui;
  ui.output = root / "pano.avi";
  VideoExportJob job;
  job.frames = frames;
  job.values = Quick();
  job.values.m_b360 = 1;
  job.values.m_nFinalTrans = 0;
  VideoFrameCaches caches;
  VideoExportReport rep = RunVideoExport(job, caches, ui, *profile);
  ASSERT_EQ(rep.outcome, VideoExportReport::kWritten) << (ui.messages.empty() ? "" : ui.messages.back());
  EXPECT_EQ(rep.width, 64);
  EXPECT_EQ(rep.height, 32);  // the panorama is half as high as wide
  ASSERT_EQ(caches.equirect.files.size(), 3u);
  EXPECT_EQ(caches.equirect.files[2], (root / "frames" / "equirect_2.jpg").string());
  EXPECT_EQ(rep.timeline.back(), caches.equirect.files[2]);
  EXPECT_EQ(ui.statuses.front(), "Translating frames from Cubic to Equirectangular (Takes time!)");
  // The same settings again: the converted frames are used as they are.
  ui.statuses.clear();
  rep = RunVideoExport(job, caches, ui, *profile);
  ASSERT_EQ(rep.outcome, VideoExportReport::kWritten);
  EXPECT_EQ(ui.statuses, std::vector<std::string>{"Saving Video"});
  // Sharpening switched on: converted again.
  ui.statuses.clear();
  job.values.m_bSharpen = 1;
  rep = RunVideoExport(job, caches, ui, *profile);
  ASSERT_EQ(rep.outcome, VideoExportReport::kWritten);
  EXPECT_EQ(ui.statuses.front(), "Translating frames from Cubic to Equirectangular (Takes time!)");
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffprobe is not installed; the outside reader is not checked";
  const Probe p = RunProbe(ui.output);
  EXPECT_TRUE(p.Has("width=64")) << p.text;
  EXPECT_TRUE(p.Has("height=32")) << p.text;
}

// Each cache remembers the settings of its own frames: a panorama run in
// between does not make the flat frames of another crisp level usable.
TEST_F(ExportFixture, EachCacheIsKeyedByItsOwnSettings) {
  const auto frames = CaptureFrames(root / "frames", 3, 64, 48);
  VideoExportJob job;
  job.frames = frames;
  job.values = Quick();
  job.values.m_bSharpen = 1;
  job.values.m_nCrispLevel = 60;
  VideoFrameCaches caches;
  const char* kSharpening = "Sharpening frames (Takes time!)";
  auto run = [&](int cube, int crisp) {
    FakeUi ui;
    ui.output = root / "v.avi";
    job.values.m_b360 = cube;
    job.values.m_nCrispLevel = crisp;
    EXPECT_EQ(RunVideoExport(job, caches, ui, *profile).outcome, VideoExportReport::kWritten);
    return ui.statuses.front();
  };
  EXPECT_EQ(run(0, 60), kSharpening);
  EXPECT_EQ(run(1, 30), "Translating frames from Cubic to Equirectangular (Takes time!)");
  EXPECT_EQ(run(0, 30), kSharpening);  // made at 60: made again
  EXPECT_EQ(run(0, 30), "Final Transition");  // now it stands
}

TEST_F(ExportFixture, Mp4ExportWithDryRevealThroughTheEncoder) {
  SKIP_WITHOUT_FFMPEG();
  const auto frames = CaptureFrames(root / "frames", 6, 40, 30);
  FakeUi ui;
  ui.output = root / "paint.mp4";
  VideoExportJob job;
  job.frames = frames;
  job.dryRevealStart = 1, job.dryRevealEnd = 3;
  job.values = Quick();
  job.values.m_nFormat = VideoExportValues::kMp4;
  job.values.m_bResize = 1;
  job.values.m_nSizeChoice = 1;  // 720p box: 960 x 720 frames
  job.values.m_nVideoLength = 0;
  VideoFrameCaches caches;
  const VideoExportReport rep = RunVideoExport(job, caches, ui, *profile);
  ASSERT_EQ(rep.outcome, VideoExportReport::kWritten) << (ui.messages.empty() ? "" : ui.messages.back());
  // frames 0..1, 4 fade frames, frames 3..4, 4 fade frames, 5 finished.
  EXPECT_EQ(rep.timeline.size(), 2u + 4u + 2u + 4u + 5u);
  EXPECT_EQ(rep.timeline[2], (root / "frames" / "dr_0.jpg").string());
  EXPECT_EQ(rep.width, 960);
  EXPECT_EQ(rep.height, 720);
  std::string list;
  ASSERT_TRUE(ReadWholeFile(root / "frames" / "concat.txt", &list));
  EXPECT_EQ(list, BuildConcatList(rep.timeline, 4));
  const Probe p = RunProbe(ui.output);
  EXPECT_EQ(p.code, 0) << p.text;
  EXPECT_TRUE(p.Has("codec_name=h264")) << p.text;
  EXPECT_TRUE(p.Has("width=960")) << p.text;
}

TEST_F(ExportFixture, StopCancelAndMissingFramesEndWithoutAVideo) {
  const auto frames = CaptureFrames(root / "frames", 4, 32, 24);
  VideoExportJob job;
  job.frames = frames;
  job.values = Quick();
  job.values.m_bSharpen = 1;
  VideoFrameCaches caches;
  {  // Stopped during the sharpening: nothing written, the cache emptied.
    FakeUi ui;
    ui.output = root / "stopped.avi";
    ui.stopAfterPumps = 1;
    EXPECT_EQ(RunVideoExport(job, caches, ui, *profile).outcome, VideoExportReport::kStopped);
    EXPECT_FALSE(fs::exists(ui.output));
    EXPECT_TRUE(caches.sharpened.files.empty());
    EXPECT_FALSE(ui.running);
    EXPECT_TRUE(ui.messages.empty());
  }
  {  // The output file dialog cancelled.
    FakeUi ui;
    ui.output = root / "cancelled.avi";
    ui.cancelOutput = true;
    EXPECT_EQ(RunVideoExport(job, caches, ui, *profile).outcome, VideoExportReport::kCancelled);
    EXPECT_FALSE(fs::exists(ui.output));
  }
  {  // A frame rate of 0 is refused before anything happens.
    FakeUi ui;
    ui.output = root / "zero.avi";
    VideoExportJob zero = job;
    zero.values.m_nBaseFPS = 0;
    EXPECT_EQ(RunVideoExport(zero, caches, ui, *profile).outcome, VideoExportReport::kFailed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("frames per second"), std::string::npos);
    EXPECT_FALSE(fs::exists(ui.output));
  }
  {  // The finished picture is gone.
    FakeUi ui;
    ui.output = root / "gone.avi";
    VideoExportJob gone = job;
    gone.frames.back() = (root / "frames" / "missing.jpg").string();
    EXPECT_EQ(RunVideoExport(gone, caches, ui, *profile).outcome, VideoExportReport::kFailed);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"The temporary files don't exist anymore."});
  }
  {  // One captured frame: no fade, only the hold.
    FakeUi ui;
    ui.output = root / "single.avi";
    VideoExportJob one = job;
    one.frames = {frames.back()};
    one.values.m_bSharpen = 0;
    const auto rep = RunVideoExport(one, caches, ui, *profile);
    ASSERT_EQ(rep.outcome, VideoExportReport::kWritten);
    EXPECT_EQ(rep.timeline.size(), 5u);
  }
}

}  // namespace
}  // namespace wyl
