#include "tools/video_pipeline.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "imaging/is_image_ex.h"
#include "imaging/laplace_pyramid.h"
#include "painting/cube_map_projection.h"
#include "platform/core/profile.h"
#include "tools/avi_writer.h"
#include "tools/video_encoder.h"

namespace wyl {

namespace {

constexpr int kProcessedQuality = 92;

bool Load(CISImageEx& im, const std::string& path) {
  if (im.LoadFile(path) != 0 || !im.HasImage()) return false;
  if (im.m_nBits != 24 && im.ConvertToRGB() != 0) return false;
  return im.m_nBits == 24 && im.m_nWidth > 0 && im.m_nHeight > 0;
}

bool Save(CISImageEx& im, const std::filesystem::path& path) {
  im.m_nJPGQuality = kProcessedQuality;
  return im.SaveFile(path) == 0;
}

std::string FrameName(const char* prefix, int index) { return prefix + std::to_string(index) + ".jpg"; }

// The AVI writer's progress goes to the dialog's bar.
class AviProgressToUi : public AviProgress {
 public:
  explicit AviProgressToUi(VideoExportUi& ui) : m_ui(ui) {}
  void SetRange(int low, int high) override { m_ui.SetProgressRange(low, high); }
  void SetPos(int pos) override { m_ui.SetProgressPos(pos); }
  void Pump() override { m_ui.Pump(); }

 private:
  VideoExportUi& m_ui;
};

class EncoderToUi : public EncoderObserver {
 public:
  explicit EncoderToUi(VideoExportUi& ui) : m_ui(ui) {}
  void OnEncoderProgress(int done, int total) override {
    m_ui.SetProgressRange(0, total);
    m_ui.SetProgressPos(std::min(done, total));
  }
  void Pump() override { m_ui.Pump(); }
  bool StopRequested() override { return m_ui.StopRequested(); }

 private:
  VideoExportUi& m_ui;
};

// Empties a cache made with other settings than this run's, then keys it
// to this run's.
void CheckCache(VideoFrameCache& c, const VideoExportValues& v) {
  if (c.sharpen != v.m_bSharpen || c.resize != v.m_bResize || (v.m_bSharpen && c.crispLevel != v.m_nCrispLevel) ||
      (v.m_bResize && c.sizeChoice != v.m_nSizeChoice))
    c.files.clear();
  c.sharpen = v.m_bSharpen;
  c.resize = v.m_bResize;
  c.crispLevel = v.m_nCrispLevel;
  c.sizeChoice = v.m_nSizeChoice;
}

// A cache stands for this run's frames when it has one file for each.
bool Usable(const std::vector<std::string>& cache, size_t n) {
  if (cache.size() != n) return false;
  std::error_code ec;
  for (const std::string& f : cache)
    if (!std::filesystem::is_regular_file(f, ec)) return false;
  return true;
}

uint64_t FileSize(const std::filesystem::path& p) {
  std::error_code ec;
  const auto s = std::filesystem::file_size(p, ec);
  return ec ? 0 : uint64_t(s);
}

}  // namespace

bool UsableDryRevealMarks(int ds, int de, int frameCount) { return ds > 0 && de > ds && de <= frameCount - 1; }

std::vector<std::string> BuildTimeline(const std::vector<std::string>& working, int ds, int de, int repeat,
                                       const std::vector<std::string>& dryRevealFrames) {
  std::vector<std::string> out;
  const int n = int(working.size());
  auto add = [&](int from, int to) {  // working[from..to], each `repeat` times
    for (int i = from; i <= to && i < n; ++i)
      for (int r = 0; r < repeat; ++r) out.push_back(working[size_t(i)]);
  };
  if (UsableDryRevealMarks(ds, de, n)) {
    add(0, ds);
    out.insert(out.end(), dryRevealFrames.begin(), dryRevealFrames.end());
    add(de, n - 2);
  } else {
    add(0, n - 2);
  }
  return out;
}

void SharpenHighFrequencies(int crispLevel, uint8_t* rgb, int width, int height) {
  if (crispLevel == 0 || !rgb || width < 10 || height < 10) return;
  const double g = 1.0 + std::clamp(crispLevel, 0, 100) / 80.0;
  CLaplacePyramid pyramid;
  pyramid.Build(rgb, width, height, 10, 0);
  int16_t* level = pyramid.GetLevelData(0);
  if (!level) return;
  const auto [lw, lh] = pyramid.GetLevelSize(0);
  const size_t count = size_t(lw) * size_t(lh) * 3;
  for (size_t i = 0; i < count; ++i)
    level[i] = int16_t(std::clamp(int(level[i] * g), -32768, 32767));
  pyramid.Collapse();
  pyramid.GetImage(rgb, width, height);
}

bool CrossFadeFrame(const CISImageEx& a, const CISImageEx& b, int k, int m, CISImageEx& out) {
  if (!a.HasImage() || !b.HasImage() || a.m_nBits != 24 || b.m_nBits != 24 || m <= 0) return false;
  CISImageEx fitted;
  const CISImageEx* bb = &b;
  if (b.m_nWidth != a.m_nWidth || b.m_nHeight != a.m_nHeight) {
    if (fitted.Copy(b) != 0 || fitted.ResizeBilinear(int32_t(a.m_nWidth), int32_t(a.m_nHeight)) != 0) return false;
    bb = &fitted;
  }
  if (out.Copy(a) != 0) return false;
  const double t = double(k) / m;
  const uint32_t rowA = a.GetRowBytes(), rowB = bb->GetRowBytes(), rowO = out.GetRowBytes();
  const size_t bytes = size_t(a.m_nWidth) * 3;
  for (uint32_t y = 0; y < a.m_nHeight; ++y) {
    const uint8_t* pa = a.GetPixels() + size_t(y) * rowA;
    const uint8_t* pb = bb->GetPixels() + size_t(y) * rowB;
    uint8_t* po = out.GetPixels() + size_t(y) * rowO;
    for (size_t i = 0; i < bytes; ++i) po[i] = uint8_t(std::min(255, int(pb[i] * t + pa[i] * (1 - t))));
  }
  return true;
}

VideoExportReport RunVideoExport(const VideoExportJob& job, VideoFrameCaches& caches, VideoExportUi& ui,
                                 Profile& profile) {
  VideoExportReport report;
  const VideoExportValues& v = job.values;
  if (const std::string bad = v.Validate(); !bad.empty()) {
    ui.Message(bad);
    report.outcome = VideoExportReport::kFailed;
    return report;
  }
  v.WriteRun(profile);
  const int n = int(job.frames.size());
  if (n == 0) return report;
  const int fps = v.m_nBaseFPS;
  std::filesystem::path encoder;
  if (v.m_nFormat == VideoExportValues::kMp4 && !ui.LocateEncoder(encoder)) {
    report.outcome = VideoExportReport::kCancelled;
    return report;
  }
  const int repeat = RepeatCount(fps, v.m_nVideoLength, n);
  if (!ui.ChooseOutputFile(v.m_nFormat, report.output)) {
    report.outcome = VideoExportReport::kCancelled;
    return report;
  }
  ui.SetRunning(true);
  report.outcome = VideoExportReport::kFailed;
  // Every way out of the run goes through here.
  auto finish = [&](VideoExportReport::Outcome outcome) {
    report.outcome = outcome;
    ui.SetProgressPos(0);
    ui.SetRunning(false);
    return report;
  };
  std::vector<std::string> working = job.frames;
  const std::filesystem::path folder = std::filesystem::path(job.frames.back()).parent_path();
  CISImageEx image;
  if (!Load(image, working.back())) {
    ui.Message("The temporary files don't exist anymore.");
    return finish(VideoExportReport::kFailed);
  }
  int W = int(image.m_nWidth), H = int(image.m_nHeight);

  // One pass over the captured frames into a cache; false when stopped.
  auto process = [&](std::vector<std::string>& cache, const char* prefix, auto&& change) {
    cache.clear();
    ui.SetProgressRange(0, n);
    for (int j = 0; j < n; ++j) {
      ui.SetProgressPos(j);
      ui.Pump();
      if (ui.StopRequested()) {
        cache.clear();
        return false;
      }
      CISImageEx frame;
      const std::filesystem::path out = folder / FrameName(prefix, j);
      // A frame that cannot be read or written keeps its place with no file
      // behind it (the writers leave it out; the check after the pass tells
      // a full disk).
      if (!Load(frame, working[size_t(j)]) || !change(frame) || !Save(frame, out)) {
        std::error_code ec;
        std::filesystem::remove(out, ec);
      }
      cache.push_back(out.string());
      working[size_t(j)] = out.string();
    }
    return true;
  };

  if (v.m_b360) {
    CheckCache(caches.equirect, v);
    if (Usable(caches.equirect.files, size_t(n))) {
      working = caches.equirect.files;
    } else {
      ui.SetStatus("Translating frames from Cubic to Equirectangular (Takes time!)");
      const int width = v.m_bResize ? EquirectWidthFor(v.m_nSizeChoice) : W;
      const bool done = process(caches.equirect.files, "equirect_", [&](CISImageEx& f) {
        if (!CCubeMapProjection().CubeCrossToEquirect(f, width, true)) return false;
        if (v.m_bSharpen) SharpenHighFrequencies(v.m_nCrispLevel, f.GetPixels(), int(f.m_nWidth), int(f.m_nHeight));
        return true;
      });
      if (!done) return finish(VideoExportReport::kStopped);
    }
    if (!Load(image, working.back())) {
      ui.Message("The Equirectangular files don't exist anymore. Check the space on your primary drive.");
      return finish(VideoExportReport::kFailed);
    }
    W = int(image.m_nWidth), H = int(image.m_nHeight);
  } else if (v.m_bSharpen || v.m_bResize) {
    CheckCache(caches.sharpened, v);
    if (Usable(caches.sharpened.files, size_t(n))) {
      working = caches.sharpened.files;
    } else {
      ui.SetStatus("Sharpening frames (Takes time!)");
      int boxW = 0, boxH = 0;
      FlatBoxFor(v.m_nSizeChoice, boxW, boxH);
      const bool done = process(caches.sharpened.files, "sharp_", [&](CISImageEx& f) {
        if (v.m_bResize) {
          int nw = 0, nh = 0;
          FitIntoBox(int(f.m_nWidth), int(f.m_nHeight), boxW, boxH, nw, nh);
          if (f.ResizeBilinear(nw, nh) != 0) return false;
        }
        if (v.m_bSharpen) SharpenHighFrequencies(v.m_nCrispLevel, f.GetPixels(), int(f.m_nWidth), int(f.m_nHeight));
        return true;
      });
      if (!done) return finish(VideoExportReport::kStopped);
    }
    if (!Load(image, working.back())) {
      ui.Message("The Sharpened files don't exist anymore. Check the space on your primary drive.");
      return finish(VideoExportReport::kFailed);
    }
    W = int(image.m_nWidth), H = int(image.m_nHeight);
  }

  // A run of cross-fade frames from a to b into files prefix_k.jpg.
  auto fade = [&](const std::string& from, const std::string& to, int m, const char* prefix,
                  std::vector<std::string>& out) {
    CISImageEx a, b;
    const bool loaded = Load(a, from) && Load(b, to);
    ui.SetProgressRange(0, m);
    for (int k = 0; k < m; ++k) {
      ui.SetProgressPos(k);
      ui.Pump();
      if (ui.StopRequested()) return false;
      const std::filesystem::path file = folder / FrameName(prefix, k);
      CISImageEx f;
      if (!loaded || !CrossFadeFrame(a, b, k, m, f) || !Save(f, file)) continue;
      out.push_back(file.string());
    }
    return true;
  };

  std::vector<std::string> dryReveal;
  const bool marks = UsableDryRevealMarks(job.dryRevealStart, job.dryRevealEnd, n);
  if (marks) {
    ui.SetStatus("Dry Reveal Transition");
    if (!fade(working[size_t(job.dryRevealStart)], working[size_t(job.dryRevealEnd)], fps * v.m_nDryRevealTime,
              "dr_", dryReveal))
      return finish(VideoExportReport::kStopped);
  }
  std::vector<std::string>& O = report.timeline;
  O = BuildTimeline(working, job.dryRevealStart, job.dryRevealEnd, repeat, dryReveal);
  // With a single captured frame there is nothing to fade from.
  if (v.m_nFinalTrans > 0 && !O.empty()) {
    ui.SetStatus("Final Transition");
    if (!fade(O.back(), working.back(), v.m_nFinalTrans * fps, "endtr_", O)) return finish(VideoExportReport::kStopped);
  }
  O.insert(O.end(), size_t(1 + fps * v.m_nHoldTime), working.back());
  report.width = W, report.height = H;

  ui.SetStatus("Saving Video");
  ui.SetProgressRange(0, n);
  if (v.m_nFormat == VideoExportValues::kMp4) {
    EncoderToUi observer(ui);
    const EncoderResult r = RunExternalEncoder(encoder, report.output, ".mp4", folder / "concat.txt", O, fps, &observer);
    if (r.stopped) return finish(VideoExportReport::kStopped);
    if (!r.ok) {
      ui.Message(r.error);
      return finish(VideoExportReport::kFailed);
    }
  } else {
    std::string err;
    AviProgressToUi progress(ui);
    if (!CreateMjpegAvi(err, O, report.output, W, H, fps, &progress)) {
      ui.Message("Error creating AVI" + (err.empty() ? std::string() : "\n" + err));
      return finish(VideoExportReport::kFailed);
    }
  }
  ui.Message("Created 1 file " + FormatFileSize(FileSize(report.output)));
  return finish(VideoExportReport::kWritten);
}

}  // namespace wyl
