#include "tools/video_export_values.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/profile.h"

namespace wyl {

void VideoExportValues::Read(const Profile& p) {
  m_nVideoLength = p.GetProfileInt(kExportSection, "m_nVideoLength", 30);
  m_nHoldTime = p.GetProfileInt(kExportSection, "m_nHoldTime", 5);
  m_nDryRevealTime = p.GetProfileInt(kExportSection, "m_nDryRevealTime", 2);
  m_nBaseFPS = p.GetProfileInt(kExportSection, "m_nBaseFPS", 24);
  m_nFinalTrans = p.GetProfileInt(kExportSection, "m_nFinalTrans", 2);
  m_nCrispLevel = p.GetProfileInt(kExportSection, "m_nCrispLevel", 60);
  m_bSharpen = p.GetProfileInt(kExportSection, "m_bSharpen", 0);
  m_nFormat = p.GetProfileInt(kExportSection, "m_nFormat", kAvi) == kMp4 ? kMp4 : kAvi;
  m_sEncoderPath = p.GetProfileString(kEncoderSection, kEncoderEntry, "");
}

void VideoExportValues::WriteRun(Profile& p) const {
  p.WriteProfileInt(kExportSection, "m_nVideoLength", m_nVideoLength);
  p.WriteProfileInt(kExportSection, "m_nHoldTime", m_nHoldTime);
  p.WriteProfileInt(kExportSection, "m_nDryRevealTime", m_nDryRevealTime);
  p.WriteProfileInt(kExportSection, "m_nBaseFPS", m_nBaseFPS);
  p.WriteProfileInt(kExportSection, "m_nFinalTrans", m_nFinalTrans);
  p.WriteProfileInt(kExportSection, "m_nCrispLevel", m_nCrispLevel);
  p.WriteProfileInt(kExportSection, "m_bSharpen", m_bSharpen);
}

std::string VideoExportValues::Validate() const {
  if (m_nBaseFPS < 1 || m_nBaseFPS > kMaxFps)
    return "Video Export\nThe frames per second must be between 1 and " + std::to_string(kMaxFps) + ".";
  for (int s : {m_nVideoLength, m_nHoldTime, m_nDryRevealTime, m_nFinalTrans})
    if (s < 0 || s > kMaxSeconds)
      return "Video Export\nThe times must be between 0 and " + std::to_string(kMaxSeconds) + " seconds.";
  return {};
}

std::vector<std::string> VideoSizeItems(bool cube360) {
  if (cube360) return {"360 3K (3216)", "360 4K (4096)", "360 6K (6432)", "360 8K (8192)"};
  return {"1080p", "720p", "2K", "4K"};
}

int EquirectWidthFor(int choice) {
  static constexpr int kWidths[4] = {3216, 4096, 6432, 8192};
  return kWidths[std::clamp(choice, 0, 3)];
}

void FlatBoxFor(int choice, int& width, int& height) {
  static constexpr int kBoxes[4][2] = {{1920, 1080}, {1280, 720}, {2560, 1440}, {3840, 2160}};
  const int c = std::clamp(choice, 0, 3);
  width = kBoxes[c][0];
  height = kBoxes[c][1];
}

void FitIntoBox(int w, int h, int boxWidth, int boxHeight, int& outWidth, int& outHeight) {
  if (w <= 0 || h <= 0) {
    outWidth = boxWidth, outHeight = boxHeight;
    return;
  }
  const double r = double(h) / w;
  outWidth = boxWidth;
  outHeight = int(boxWidth * r);
  if (outHeight > boxHeight) {
    outWidth = int(boxHeight / r);
    outHeight = boxHeight;
  }
  outWidth = std::max(outWidth, 1);
  outHeight = std::max(outHeight, 1);
}

int RepeatCount(int fps, int length, int frameCount) {
  if (frameCount <= 0) return 1;
  const int product = fps * length;
  return std::max(1, int(double(product) / frameCount + 0.5));
}

std::string FormatFileSize(uint64_t bytes) {
  static constexpr const char* kUnits[6] = {"B", "KB", "MB", "GB", "TB", "PB"};
  double value = double(bytes);
  int i = 0;
  while (value >= 1024 && i < 5) value /= 1024, ++i;
  char text[48];
  std::snprintf(text, sizeof text, "%.2f %s", value, kUnits[i]);
  return text;
}

}  // namespace wyl
