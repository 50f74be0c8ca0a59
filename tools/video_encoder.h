// The external encoder of the video export (ffmpeg): the list file of the
// concat kind that describes the frame sequence, the encoder's arguments for
// each output format, and the run itself. The encoder is started with an
// argument vector (never through a shell) and waited for while the caller's
// window stays responsive; it writes into a temporary file beside the target
// that is renamed over the target only when the encoder succeeded, so a
// failed or stopped export leaves no half video under the target's name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wyl {

// The arguments of a format key (".mp4", ".mp4HQ", ".mkv", ".webm", ".wmv",
// ".avi", ".gif", ".apng"; compared exactly), with the placeholders "{W}",
// "{H}" and "{BR}" still in it; empty for any other key.
std::string GetEncoderArguments(const std::string& key);

// The list file's text: for every frame, in order, the lines "file '<path>'"
// and "duration <seconds>". UTF-8; a single quote in a path is written as the
// concat syntax wants it ('\''). The duration is 1 / fps with six decimals.
std::string BuildConcatList(const std::vector<std::string>& frames, int fps);

// The encoder's argument vector: the encoder, the concat input "file:<list>",
// the format's arguments with {W} and {H} replaced (both rounded up to even
// numbers, which the yuv420p formats need) and {BR} by `bitrate`, then "-y"
// and the output.
std::vector<std::string> BuildEncoderArgv(const std::filesystem::path& encoder, const std::filesystem::path& list,
                                          const std::string& key, int width, int height,
                                          const std::filesystem::path& output, const std::string& bitrate = "4M");

// The encoder program: the setting when it is not empty, else "ffmpeg" on
// PATH; empty when neither is an executable file.
std::filesystem::path ResolveEncoder(const std::string& setting);
bool IsExecutableFile(const std::filesystem::path& path);

// What the run reports to its window.
class EncoderObserver {
 public:
  virtual ~EncoderObserver() = default;
  // Frames the encoder has written so far, out of `total` list entries.
  virtual void OnEncoderProgress(int framesDone, int total) { (void)framesDone, (void)total; }
  // Keeps the window alive; called about every 10 ms while the encoder runs.
  virtual void Pump() {}
  // True ends the encoder (the target is left as it was).
  virtual bool StopRequested() { return false; }
};

struct EncoderResult {
  bool ok = false;
  bool stopped = false;
  int exitCode = 0;
  // Failure text (title, line break, body), the encoder's last lines included.
  std::string error;
};

// Writes the list file at `list` (the frames of `frames` at `fps`), runs the
// encoder on it into `output` and waits for it. The frame size comes from
// the first frame. The encoder's output goes to a log file beside the list;
// a failure reports its last lines.
EncoderResult RunExternalEncoder(const std::filesystem::path& encoder, const std::filesystem::path& output,
                                 const std::string& key, const std::filesystem::path& list,
                                 const std::vector<std::string>& frames, int fps, EncoderObserver* observer);

// The last `count` non-empty lines of a text (lines end at "\n" or "\r").
std::string LastLines(const std::string& text, int count);

}  // namespace wyl
