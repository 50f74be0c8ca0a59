// The values of the video export: timing, sharpening, size and format, as the
// dialog shows them and the settings keep them, with the size lists and the
// small calculations the frame pipeline makes from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wyl {

class Profile;

inline constexpr const char* kExportSection = "Export";
inline constexpr const char* kEncoderSection = "Settings";
inline constexpr const char* kEncoderEntry = "ExpFFmpeg";

inline constexpr const char* kVideoFormatNames[2] = {"M-JPEG Avi (internal)", "MP4 (external using FFMPEG)"};

inline constexpr const char* kVideoExportTip =
    "Tip: You can make 360 VR video when you use the 360 option in main program while capturing frames. During "
    "exporting the cubic mapping will be translated to equirectangular. Then you need to convert the AVI to mp4 "
    "and use google's Spatial Media Metadata Injector to mark it as 360 so it will be recognizable as VR for "
    "youtube.";

struct VideoExportValues {
  enum Format { kAvi = 0, kMp4 = 1 };
  // Limits of a usable run (the edits take any number).
  static constexpr int kMaxFps = 240, kMaxSeconds = 3600;

  int m_nVideoLength = 30;   // seconds of the painting part
  int m_nHoldTime = 5;       // seconds the finished picture is held
  int m_nDryRevealTime = 2;  // seconds of the dry-reveal cross-fade
  int m_nBaseFPS = 24;
  int m_nFinalTrans = 2;     // seconds of the cross-fade into the finished picture
  int m_nCrispLevel = 60;
  int m_bSharpen = 0;
  int m_nFormat = kAvi;
  int m_bResize = 1;         // not stored
  int m_b360 = 0;            // not stored: the frames are cube crosses
  int m_nSizeChoice = 0;     // index of the size box
  std::string m_sEncoderPath;  // "Settings" / "ExpFFmpeg"; empty: ffmpeg on PATH

  // All stored values but the export folder.
  void Read(const Profile& profile);
  // The seven values a run stores before it starts.
  void WriteRun(Profile& profile) const;
  // Empty when a run can go with these values, else the message (title, line
  // break, body) that says what to mend.
  std::string Validate() const;
};

// The size box's rows: the four panorama widths for cube-cross frames, the
// four video sizes otherwise.
std::vector<std::string> VideoSizeItems(bool cube360);
// The panorama width of a size choice (3216, 4096, 6432, 8192).
int EquirectWidthFor(int choice);
// The box a flat frame is fitted into (1920 x 1080, 1280 x 720, 2560 x 1440,
// 3840 x 2160).
void FlatBoxFor(int choice, int& width, int& height);
// The size of a w x h frame fitted into the box, proportions kept.
void FitIntoBox(int w, int h, int boxWidth, int boxHeight, int& outWidth, int& outHeight);
// How many times each timeline frame repeats: max(1, (fps x length) / n + 0.5).
int RepeatCount(int fps, int length, int frameCount);
// "%.2f %s" with B, KB, MB, GB, TB, PB.
std::string FormatFileSize(uint64_t bytes);

}  // namespace wyl
