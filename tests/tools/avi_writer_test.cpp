// The motion-JPEG AVI writer: every header field and chunk read back by an
// independent parser, the 30-fps timing, padding and index growth, the size
// limit, failed writes reported as failures with the target untouched, and a
// short clip of real JPEG frames checked by ffprobe when it is installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imglib/codecs.h"
#include "platform/core/files_util.h"
#include "platform/core/process.h"
#include "tests/support/test_data.h"
#include "tools/avi_writer.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(p, &bytes)) << p;
  return bytes;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  EXPECT_LE(at + 4, b.size());
  if (at + 4 > b.size()) return 0;
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
std::string Code(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) return "<end>";
  return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

// What a reader of the file finds, walked from the chunk sizes alone.
struct ParsedAvi {
  uint32_t us_per_frame = 0, total_frames = 0, width = 0, height = 0, scale = 0, rate = 0,
           length = 0, compression = 0;
  std::vector<std::vector<uint8_t>> frames;  // chunk data, padding included
  std::vector<uint32_t> index_offsets, index_sizes;
};

ParsedAvi ParseAvi(const std::vector<uint8_t>& b) {
  ParsedAvi p;
  EXPECT_EQ(Code(b, 0), "RIFF");
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  EXPECT_EQ(Code(b, 8), "AVI ");
  EXPECT_EQ(Code(b, 12), "LIST");
  EXPECT_EQ(U32(b, 16), 192u);
  EXPECT_EQ(Code(b, 20), "hdrl");
  EXPECT_EQ(Code(b, 24), "avih");
  EXPECT_EQ(U32(b, 28), 56u);
  p.us_per_frame = U32(b, 32);
  p.width = U32(b, 64);
  p.height = U32(b, 68);
  const uint32_t frame_bytes = p.width * p.height * 3;
  EXPECT_EQ(U32(b, 36), frame_bytes);
  EXPECT_EQ(U32(b, 40), 0u);
  EXPECT_EQ(U32(b, 44), 0x10u);
  p.total_frames = U32(b, 48);
  EXPECT_EQ(U32(b, 52), 0u);
  EXPECT_EQ(U32(b, 56), 1u);
  EXPECT_EQ(U32(b, 60), frame_bytes);
  for (size_t at = 72; at < 88; at += 4) EXPECT_EQ(U32(b, at), 0u);
  EXPECT_EQ(Code(b, 88), "LIST");
  EXPECT_EQ(U32(b, 92), 116u);
  EXPECT_EQ(Code(b, 96), "strl");
  EXPECT_EQ(Code(b, 100), "strh");
  EXPECT_EQ(U32(b, 104), 56u);
  EXPECT_EQ(Code(b, 108), "vids");
  EXPECT_EQ(Code(b, 112), "MJPG");
  for (size_t at : {116u, 120u, 124u, 136u, 148u, 152u, 156u, 160u}) EXPECT_EQ(U32(b, at), 0u) << at;
  p.scale = U32(b, 128);
  p.rate = U32(b, 132);
  p.length = U32(b, 140);
  EXPECT_EQ(U32(b, 144), frame_bytes);
  EXPECT_EQ(Code(b, 164), "strf");
  EXPECT_EQ(U32(b, 168), 40u);
  EXPECT_EQ(U32(b, 172), 40u);
  EXPECT_EQ(U32(b, 176), p.width);
  EXPECT_EQ(U32(b, 180), p.height);
  EXPECT_EQ(U16(b, 184), 1);
  EXPECT_EQ(U16(b, 186), 24);
  p.compression = U32(b, 188);
  EXPECT_EQ(Code(b, 188), "MJPG");
  EXPECT_EQ(U32(b, 192), frame_bytes);
  for (size_t at = 196; at < 212; at += 4) EXPECT_EQ(U32(b, at), 0u);
  EXPECT_EQ(Code(b, 212), "LIST");
  const uint32_t movi_size = U32(b, 216);
  EXPECT_EQ(Code(b, 220), "movi");
  const size_t movi_end = 220 + size_t{movi_size};
  size_t at = 224;
  while (at + 8 <= movi_end) {
    EXPECT_EQ(Code(b, at), "00dc") << at;
    const uint32_t s = U32(b, at + 4);
    EXPECT_EQ(s % 4, 0u);
    if (at + 8 + s > movi_end) {
      ADD_FAILURE() << "chunk past the movi list at " << at;
      break;
    }
    p.frames.emplace_back(b.begin() + static_cast<long>(at + 8),
                          b.begin() + static_cast<long>(at + 8 + s));
    at += 8 + s;
  }
  EXPECT_EQ(at, movi_end);
  EXPECT_EQ(Code(b, at), "idx1");
  const uint32_t idx_size = U32(b, at + 4);
  EXPECT_EQ(idx_size, 16 * p.frames.size());
  EXPECT_EQ(at + 8 + idx_size, b.size());
  for (size_t e = at + 8; e + 16 <= b.size(); e += 16) {
    EXPECT_EQ(Code(b, e), "00dc");
    EXPECT_EQ(U32(b, e + 4), 0x10u);
    p.index_offsets.push_back(U32(b, e + 8));
    p.index_sizes.push_back(U32(b, e + 12));
  }
  // Index offsets count from the "movi" code and point at the chunk codes.
  for (size_t i = 0; i < p.index_offsets.size(); ++i)
    EXPECT_EQ(Code(b, 220 + size_t{p.index_offsets[i]}), "00dc") << i;
  return p;
}

std::vector<uint8_t> Pattern(size_t len, uint8_t seed) {
  std::vector<uint8_t> v(len);
  for (size_t i = 0; i < len; ++i) v[i] = static_cast<uint8_t>(seed + i * 7 + 1);
  return v;
}

TEST(AviWriter, HeadersChunksPaddingAndIndexReadBack) {
  const fs::path out = ScratchDir("avi_headers") / "clip.avi";
  const std::vector<size_t> lengths = {1001, 1004, 257, 1002};
  std::string err;
  gwavi_t* avi = gwavi_open(err, out, 40, 24, "MJPG", 24);
  ASSERT_NE(avi, nullptr) << err;
  for (size_t i = 0; i < lengths.size(); ++i) {
    const auto data = Pattern(lengths[i], static_cast<uint8_t>(i));
    ASSERT_EQ(gwavi_add_frame(err, avi, data.data(), data.size()), 0) << err;
  }
  EXPECT_FALSE(fs::exists(out)) << "the target appears only when the file is complete";
  ASSERT_EQ(gwavi_close(err, avi), 0) << err;

  const auto bytes = ReadAll(out);
  const ParsedAvi p = ParseAvi(bytes);
  EXPECT_EQ(p.us_per_frame, 41666u);
  EXPECT_EQ(p.scale, 1u);
  EXPECT_EQ(p.rate, 24u);
  EXPECT_EQ(p.width, 40u);
  EXPECT_EQ(p.height, 24u);
  EXPECT_EQ(p.total_frames, lengths.size());
  EXPECT_EQ(p.length, lengths.size());
  ASSERT_EQ(p.frames.size(), lengths.size());
  uint32_t expected_offset = 4;
  for (size_t i = 0; i < lengths.size(); ++i) {
    const auto data = Pattern(lengths[i], static_cast<uint8_t>(i));
    const size_t padded = (lengths[i] + 3) / 4 * 4;
    ASSERT_EQ(p.frames[i].size(), padded);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), p.frames[i].begin())) << i;
    for (size_t k = lengths[i]; k < padded; ++k) EXPECT_EQ(p.frames[i][k], 0) << i;
    EXPECT_EQ(p.index_sizes[i], padded);
    EXPECT_EQ(p.index_offsets[i], expected_offset);
    expected_offset += static_cast<uint32_t>(padded) + 8;
  }
  // No temporary file is left beside the video.
  EXPECT_EQ(ListFolder(out.parent_path(), "*").size(), 1u);
}

TEST(AviWriter, ThirtyFpsIsStoredAsNtscRate) {
  const fs::path out = ScratchDir("avi_ntsc") / "clip.avi";
  std::string err;
  gwavi_t* avi = gwavi_open(err, out, 8, 8, "MJPG", 30);
  ASSERT_NE(avi, nullptr) << err;
  const auto data = Pattern(300, 3);
  ASSERT_EQ(gwavi_add_frame(err, avi, data.data(), data.size()), 0);
  ASSERT_EQ(gwavi_close(err, avi), 0) << err;
  const ParsedAvi p = ParseAvi(ReadAll(out));
  EXPECT_EQ(p.us_per_frame, 33366u);
  EXPECT_EQ(p.scale, 1001u);
  EXPECT_EQ(p.rate, 30000u);
}

TEST(AviWriter, IndexGrowsPastItsFirstBlock) {
  const fs::path out = ScratchDir("avi_many") / "clip.avi";
  std::string err;
  gwavi_t* avi = gwavi_open(err, out, 4, 4, "MJPG", 25);
  ASSERT_NE(avi, nullptr);
  const auto data = Pattern(257, 9);
  for (int i = 0; i < 2500; ++i) ASSERT_EQ(gwavi_add_frame(err, avi, data.data(), data.size()), 0);
  EXPECT_GE(avi->offsets.capacity(), 2500u);
  EXPECT_EQ(avi->offsets.capacity() % kAviIndexStep, 0u);
  ASSERT_EQ(gwavi_close(err, avi), 0) << err;
  const auto bytes = ReadAll(out);
  const ParsedAvi p = ParseAvi(bytes);
  EXPECT_EQ(p.total_frames, 2500u);
  EXPECT_EQ(p.index_sizes.size(), 2500u);
  EXPECT_EQ(U32(bytes, bytes.size() - 16 * 2500 - 4), 40000u);
}

TEST(AviWriter, RefusesWhatTheFormatCannotHold) {
  const fs::path folder = ScratchDir("avi_refused");
  struct Case {
    const char* what;
    int w, h;
    unsigned fps;
  } cases[] = {{"fps 0", 8, 8, 0},      {"zero width", 0, 8, 25},       {"negative height", 8, -2, 25},
               {"W x H x 3 over 32 bits", 40000, 40000, 25}};
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(gwavi_open(err, folder / "x.avi", c.w, c.h, "MJPG", c.fps), nullptr) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
  }
  std::string err;
  const uint8_t byte = 0;
  EXPECT_EQ(gwavi_add_frame(err, nullptr, &byte, 1), -1);
  EXPECT_EQ(gwavi_close(err, nullptr), -1);
  gwavi_t* avi = gwavi_open(err, folder / "x.avi", 8, 8, "MJPG", 25);
  ASSERT_NE(avi, nullptr);
  EXPECT_EQ(gwavi_add_frame(err, avi, nullptr, 10), -1);
  gwavi_discard(avi);  // abandoned: nothing is left in the folder
  EXPECT_EQ(gwavi_open(err, folder / "missing" / "x.avi", 8, 8, "MJPG", 25), nullptr);
  EXPECT_EQ(err, "gwavi_open: failed to open file for writing");
  EXPECT_TRUE(ListFolder(folder, "*", ListKind::kBoth).empty());
}

TEST(AviWriter, FrameBeyondTheSizeLimitIsRefusedAndNothingOfItWritten) {
  const fs::path out = ScratchDir("avi_limit") / "clip.avi";
  std::string err;
  gwavi_t* avi = gwavi_open(err, out, 8, 8, "MJPG", 25);
  ASSERT_NE(avi, nullptr);
  // Room for exactly two 1000-byte frames and their index: header 224 bytes,
  // 2 x 1008 of chunks, 8 + 32 of index, less the 8 of the RIFF header.
  gwavi_set_size_limit(avi, 224 + 2 * 1008 + 40 - 8);
  const auto data = Pattern(1000, 1);
  ASSERT_EQ(gwavi_add_frame(err, avi, data.data(), data.size()), 0);
  ASSERT_EQ(gwavi_add_frame(err, avi, data.data(), data.size()), 0);
  EXPECT_EQ(gwavi_add_frame(err, avi, data.data(), data.size()), -1);
  EXPECT_NE(err.find("4 GiB"), std::string::npos) << err;
  // The refused frame left no trace: closing gives a sound two-frame file.
  ASSERT_EQ(gwavi_close(err, avi), 0) << err;
  const ParsedAvi p = ParseAvi(ReadAll(out));
  EXPECT_EQ(p.total_frames, 2u);
  EXPECT_EQ(p.frames.size(), 2u);
}

std::vector<std::string> WriteJpegFrames(const fs::path& folder, int count, int w, int h) {
  std::vector<std::string> paths;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
  for (int f = 0; f < count; ++f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        p[0] = static_cast<uint8_t>(x * 255 / w);
        p[1] = static_cast<uint8_t>(y * 255 / h);
        p[2] = static_cast<uint8_t>(f * 40);
      }
    std::vector<uint8_t> jpg;
    auto dst = img::OpenVectorDest(jpg);
    EXPECT_GT(img::WriteJPG(*dst, px.data(), w, h, 24, w * 3, 90, {}, 0), 0u);
    dst.reset();
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.jpg", f);
    EXPECT_TRUE(WriteWholeFile(folder / name, jpg));
    paths.push_back((folder / name).string());
  }
  return paths;
}

class CountingProgress : public AviProgress {
 public:
  void SetRange(int low, int high) override { range = {low, high}; }
  void SetPos(int pos) override { positions.push_back(pos); }
  void Pump() override { ++pumps; }
  std::pair<int, int> range{-1, -1};
  std::vector<int> positions;
  int pumps = 0;
};

TEST(AviWriter, ClipOfJpegFilesSkipsMissingFramesAndOpensInFfprobe) {
  const fs::path folder = ScratchDir("avi_clip");
  std::vector<std::string> frames = WriteJpegFrames(folder, 5, 32, 24);
  frames.insert(frames.begin() + 2, (folder / "frame_missing.jpg").string());
  const fs::path out = folder / "clip.avi";
  std::string err;
  CountingProgress progress;
  ASSERT_EQ(CreateMjpegAvi(err, frames, out, 32, 24, 12, &progress), 1) << err;
  EXPECT_EQ(progress.range, std::make_pair(0, 6));
  EXPECT_EQ(progress.positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(progress.pumps, 5);

  const ParsedAvi p = ParseAvi(ReadAll(out));
  EXPECT_EQ(p.total_frames, 5u);
  ASSERT_EQ(p.frames.size(), 5u);
  EXPECT_EQ(p.frames[0][0], 0xFF);
  EXPECT_EQ(p.frames[0][1], 0xD8);  // each chunk is a whole JPEG file

  if (!FileExists("/usr/bin/ffprobe") && !FileExists("/usr/local/bin/ffprobe")) {
    GTEST_SKIP() << "ffprobe is not installed (scripts/install-deps.sh installs ffmpeg); "
                    "the check by an outside reader is skipped";
  }
  const fs::path report = folder / "ffprobe.txt";
  ProcessOptions options;
  options.output_file = report;
  std::string start_error;
  const auto code = RunProcess({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                "-show_entries",
                                "stream=codec_name,width,height,r_frame_rate,nb_read_frames",
                                "-of", "default=noprint_wrappers=1", out.string()},
                               options, &start_error);
  ASSERT_TRUE(code.has_value()) << start_error;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(report, &text));
  EXPECT_EQ(*code, 0) << text;
  EXPECT_NE(text.find("codec_name=mjpeg"), std::string::npos) << text;
  EXPECT_NE(text.find("width=32"), std::string::npos) << text;
  EXPECT_NE(text.find("height=24"), std::string::npos) << text;
  EXPECT_NE(text.find("r_frame_rate=12/1"), std::string::npos) << text;
  EXPECT_NE(text.find("nb_read_frames=5"), std::string::npos) << text;
}

TEST(AviWriter, FailedWriteIsReportedAndTheOldFileStays) {
  const fs::path folder = ScratchDir("avi_fail");
  const std::vector<std::string> frames = WriteJpegFrames(folder, 4, 64, 48);
  const fs::path out = folder / "clip.avi";
  ASSERT_TRUE(WriteWholeFile(out, std::vector<uint8_t>{'o', 'l', 'd'}));
  // The child may not write more than a few kilobytes to any file: the
  // writer must see the short write and give up.
  EXPECT_EXIT(
      {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        lim.rlim_cur = lim.rlim_max = 1500;
        ::setrlimit(RLIMIT_FSIZE, &lim);
        std::string err;
        const int ok = CreateMjpegAvi(err, frames, out, 64, 48, 25, nullptr);
        std::_Exit(ok == 0 && !err.empty() ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
  std::vector<uint8_t> kept;
  ASSERT_TRUE(ReadWholeFile(out, &kept));
  EXPECT_EQ(kept, (std::vector<uint8_t>{'o', 'l', 'd'}));
  // Only the frames and the old file: no temporary file is left behind.
  EXPECT_EQ(ListFolder(folder, "*.tmp").size(), 0u);
  EXPECT_EQ(ListFolder(folder, ".*").size(), 0u);
}

}  // namespace
}  // namespace wyl
