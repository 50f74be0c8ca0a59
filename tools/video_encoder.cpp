#include "tools/video_encoder.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "imaging/is_image_ex.h"
#include "platform/core/process.h"

namespace wyl {

namespace {

struct EncoderFormat {
  const char* key;
  const char* args;
  bool pad;
};

constexpr EncoderFormat kFormats[] = {
    {".mp4",
     "-c:v libx264 -preset slow -tune animation -crf 17 -pix_fmt yuv420p -tile-columns 6 -frame-parallel 1", true},
    {".mp4HQ",
     "-c:v libx264 -preset veryslow -tune animation -crf 0 -pix_fmt yuv420p -tile-columns 6 -frame-parallel 1", true},
    {".mkv", "-f matroska -c:v libx265 -preset slow -tune animation -crf 17 -pix_fmt yuv420p", true},
    {".webm",
     "-c:v libvpx-vp9 -b:v {BR} -g 150 -pix_fmt yuv420p -tile-columns 6 -frame-parallel 1 -auto-alt-ref 1 "
     "-lag-in-frames 25",
     true},
    {".wmv", "-c:v wmv2 -b:v {BR} -g 150 -pix_fmt yuv420p", true},
    {".avi", "-c:v libx264 -b:v {BR} -g 150 -pix_fmt yuv420p", true},
    {".gif", "-lavfi palettegen=stats_mode=diff[pal],[0:v][pal]paletteuse=new=1:diff_mode=rectangle", false},
    {".apng", "", false},
};

constexpr const char* kPadFilter = "pad=width={W}:height={H}:x=0:y=0:color=black";

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

// Splits on blanks; a double-quoted part is one argument without its quotes.
std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The highest "frame=" count of the encoder's statistics lines.
int FramesInLog(const std::string& log) {
  const size_t at = log.rfind("frame=");
  if (at == std::string::npos) return 0;
  return std::atoi(log.c_str() + at + 6);
}

EncoderResult Fail(const std::string& text, const std::filesystem::path& temp) {
  std::error_code ec;
  if (!temp.empty()) std::filesystem::remove(temp, ec);
  EncoderResult r;
  r.error = text;
  return r;
}

}  // namespace

std::string GetEncoderArguments(const std::string& key) {
  for (const EncoderFormat& f : kFormats)
    if (key == f.key) {
      std::string args = f.args;
      if (f.pad) args += std::string(" -vf \"") + kPadFilter + "\"";
      return args;
    }
  return {};
}

std::string BuildConcatList(const std::vector<std::string>& frames, int fps) {
  std::string text;
  char duration[48];
  std::snprintf(duration, sizeof duration, "duration %0.6f\n", fps > 0 ? 1.0 / fps : 0.0);
  for (const std::string& f : frames) {
    std::string path = f;
    ReplaceAll(path, "'", "'\\''");
    text += "file '" + path + "'\n";
    text += duration;
  }
  return text;
}

std::vector<std::string> BuildEncoderArgv(const std::filesystem::path& encoder, const std::filesystem::path& list,
                                          const std::string& key, int width, int height,
                                          const std::filesystem::path& output, const std::string& bitrate) {
  std::string args = GetEncoderArguments(key);
  ReplaceAll(args, "{W}", std::to_string(width + (width & 1)));
  ReplaceAll(args, "{H}", std::to_string(height + (height & 1)));
  ReplaceAll(args, "{BR}", bitrate);
  std::vector<std::string> argv = {encoder.string(), "-nostdin", "-vsync", "2", "-safe", "0", "-f", "concat",
                                   "-i", "file:" + list.string()};
  for (std::string& a : SplitArguments(args)) argv.push_back(std::move(a));
  argv.push_back("-y");
  argv.push_back(output.string());
  return argv;
}

bool IsExecutableFile(const std::filesystem::path& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

std::filesystem::path ResolveEncoder(const std::string& setting) {
  if (!setting.empty()) return IsExecutableFile(setting) ? std::filesystem::path(setting) : std::filesystem::path();
  return FindProgramInPath("ffmpeg");
}

std::string LastLines(const std::string& text, int count) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!cur.empty()) lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  std::string out;
  for (size_t i = lines.size() > size_t(count) ? lines.size() - size_t(count) : 0; i < lines.size(); ++i)
    out += (out.empty() ? "" : "\n") + lines[i];
  return out;
}

EncoderResult RunExternalEncoder(const std::filesystem::path& encoder, const std::filesystem::path& output,
                                 const std::string& key, const std::filesystem::path& list,
                                 const std::vector<std::string>& frames, int fps, EncoderObserver* observer) {
  if (frames.empty()) return Fail("Video Export\nThere are no frames to encode.", {});
  if (fps <= 0) return Fail("Video Export\nThe frame rate must be at least 1.", {});
  if (!IsExecutableFile(encoder))
    return Fail("FFmpeg not found\nThe encoder program does not exist or cannot be run:\n" + encoder.string(), {});
  // A line break in a path would end its line of the list early.
  for (const std::string& f : frames)
    if (f.find_first_of("\r\n") != std::string::npos)
      return Fail("Video Export\nA frame's file name holds a line break:\n" + f, {});
  CISImageEx first;
  if (first.LoadFile(frames.front()) != 0 || !first.HasImage())
    return Fail("Video Export\nThe first frame cannot be read:\n" + frames.front(), {});
  {
    std::ofstream out(list, std::ios::binary | std::ios::trunc);
    out << BuildConcatList(frames, fps);
    out.close();
    if (!out) return Fail("Video Export\nThe frame list cannot be written:\n" + list.string(), {});
  }
  // The encoder writes beside the target under a name of its own, with the
  // target's extension (which picks the container).
  // Absolute, so that no name is ever read as an option.
  const std::filesystem::path temp =
      std::filesystem::absolute(output).parent_path() /
      (output.stem().string() + ".partial-" + std::to_string(GetProcessId()) + output.extension().string());
  const std::filesystem::path log = list.parent_path() / "encoder_log.txt";
  ProcessOptions options;
  options.output_file = log;
  std::string startError;
  const auto argv = BuildEncoderArgv(encoder, list, key, int(first.m_nWidth), int(first.m_nHeight), temp);
  const auto pid = StartProcess(argv, options, &startError);
  if (!pid) return Fail("FFmpeg Error\nThe encoder could not be started: " + startError, temp);
  EncoderResult r;
  const int total = int(frames.size());
  int lastShown = -1;
  uint64_t lastLogRead = 0;
  for (;;) {
    if (WaitProcess(*pid, 10, &r.exitCode)) break;
    if (observer) {
      observer->Pump();
      if (observer->StopRequested()) {
        ::kill(*pid, SIGTERM);
        if (!WaitProcess(*pid, 3000, &r.exitCode)) {
          ::kill(*pid, SIGKILL);
          WaitProcess(*pid, -1, &r.exitCode);
        }
        Fail({}, temp);
        r.stopped = true;
        return r;
      }
      const uint64_t now = GetTickCount64();
      if (now - lastLogRead >= 200) {
        lastLogRead = now;
        const int done = FramesInLog(ReadText(log));
        if (done != lastShown) observer->OnEncoderProgress(lastShown = done, total);
      }
    }
  }
  std::error_code ec;
  const bool wrote = std::filesystem::is_regular_file(temp, ec) && std::filesystem::file_size(temp, ec) > 0;
  if (r.exitCode != 0 || !wrote) {
    const std::string tail = LastLines(ReadText(log), 8);
    EncoderResult failed = Fail("FFmpeg Error\nThe encoder failed (exit code " + std::to_string(r.exitCode) + ")" +
                                    (wrote ? "" : " and wrote no video") + ".\n" + tail,
                                temp);
    failed.exitCode = r.exitCode;
    return failed;
  }
  std::filesystem::rename(temp, output, ec);
  if (ec) return Fail("Video Export\nThe video could not be moved to " + output.string() + ": " + ec.message(), temp);
  if (observer) observer->OnEncoderProgress(total, total);
  r.ok = true;
  return r;
}

}  // namespace wyl
