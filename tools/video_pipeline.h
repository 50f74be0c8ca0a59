// The frame pipeline of the video export: it turns the frames captured during
// a painting (JPEG snapshots in the frames folder, the finished picture last)
// into the frame sequence of a video: cube crosses converted to panoramas,
// frames resized and sharpened, a cross-fade over the dry-reveal pass and one
// into the finished picture, a hold on the finished picture; then the
// sequence goes to the AVI writer or the external encoder. Processed frames
// are written into the frames folder and kept in caches for the next export
// of the same dialog.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/video_export_values.h"

namespace wyl {

class CISImageEx;
class Profile;

// What the pipeline needs of its window.
class VideoExportUi {
 public:
  virtual ~VideoExportUi() = default;
  virtual void SetStatus(const std::string& text) = 0;
  virtual void SetProgressRange(int low, int high) = 0;
  virtual void SetProgressPos(int pos) = 0;
  // Keeps the window alive between frames (the Stop button works through it).
  virtual void Pump() = 0;
  virtual bool StopRequested() = 0;
  virtual void Message(const std::string& text) = 0;
  // The encoder program for the MP4 format; false ends the run.
  virtual bool LocateEncoder(std::filesystem::path& encoder) = 0;
  // The video file to write; false (cancel) ends the run.
  virtual bool ChooseOutputFile(int format, std::filesystem::path& output) = 0;
  // True while the run goes (the window disables what may not be used then).
  virtual void SetRunning(bool running) = 0;
};

// Processed frames of earlier runs of one dialog, each list with the
// settings it was made with.
struct VideoFrameCache {
  std::vector<std::string> files;
  int crispLevel = 0, sizeChoice = 0;
  int sharpen = -1, resize = -1;  // -1: not made yet
};
struct VideoFrameCaches {
  VideoFrameCache equirect, sharpened;
};

struct VideoExportJob {
  std::vector<std::string> frames;  // capture order, the finished picture last
  int dryRevealStart = 0, dryRevealEnd = 0;
  VideoExportValues values;
};

struct VideoExportReport {
  enum Outcome { kNothing, kCancelled, kStopped, kFailed, kWritten };
  Outcome outcome = kNothing;
  std::filesystem::path output;
  std::vector<std::string> timeline;  // the frame files of the video, in playing order
  int width = 0, height = 0;
};

// The whole run of the Process button. `profile` takes the run's settings.
VideoExportReport RunVideoExport(const VideoExportJob& job, VideoFrameCaches& caches, VideoExportUi& ui,
                                 Profile& profile);

// The timeline before the final transition: working[0..ds] each `repeat`
// times, the dry-reveal frames once, then working[de..n-2] each `repeat`
// times; without a usable pair of marks working[0..n-2] each `repeat` times.
std::vector<std::string> BuildTimeline(const std::vector<std::string>& working, int ds, int de, int repeat,
                                       const std::vector<std::string>& dryRevealFrames);
// The marks are usable when 0 < ds < de <= n - 1.
bool UsableDryRevealMarks(int ds, int de, int frameCount);

// Raises the finest detail level of a Laplacian pyramid of the 24-bit
// picture by 1 + crisp / 80 (crisp clamped to 0..100). Nothing for a crisp
// level of 0 or a picture below 10 x 10.
void SharpenHighFrequencies(int crispLevel, uint8_t* rgb, int width, int height);

// Frame k of m of a cross-fade from a to b (b fitted to a's size when they
// differ): min(255, b x k/m + a x (1 - k/m)) for every byte.
bool CrossFadeFrame(const CISImageEx& a, const CISImageEx& b, int k, int m, CISImageEx& out);

}  // namespace wyl
