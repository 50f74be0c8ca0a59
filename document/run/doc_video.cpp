// Video frame capture: numbered JPEG frames of the growing painting in the
// video-frames folder of the per-process temporary folder, each composed as
// the display's canvas pass composes it (the canvas texture pressed in, the
// detail insert blended over), and "frame_Final.jpg" of the finished output.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/wyl_doc.h"
#include "painting/color_helpers.h"
#include "platform/core/parallel.h"
#include "platform/core/temp_folder.h"

namespace wyl {

namespace {

constexpr int kJpegQuality = 95;

// The detail insert's blend of effect value e over paint value p.
inline int BlendEffect(int mode, int e, int p) {
  switch (mode) {
    case 0: return e;
    case 1: return e * p / 255;
    case 2: return std::max(e, p);
    case 3: return std::min(e, p);
    case 4: {
      const int e2 = 2 * (e / 2);
      return p >= 128 ? static_cast<int>(255 - (382 - e2) * (255 - p) / 255.0)
                      : static_cast<int>((e2 + 128) * (p / 255.0));
    }
    case 5: return e >= 128 ? 255 - (255 - p) * (255 - e) / 255 : e * p / 255;
    case 6: return p >= 128 ? 255 - (255 - p) * (255 - e) / 255 : e * p / 255;
    case 7: return 255 - (255 - e) * (255 - p) / 256;
    default: return p;
  }
}

}  // namespace

std::filesystem::path CPaintingRun::GetVideoFramesFolder() {
  if (m_sVideoFramesFolder.empty()) {
    const std::filesystem::path temp = m_doc.HostTempFolder(GetTempFolder());
    m_sVideoFramesFolder = temp / "videoframes";
  }
  std::error_code ec;
  std::filesystem::create_directories(m_sVideoFramesFolder, ec);
  return m_sVideoFramesFolder;
}

void CPaintingRun::ClearCapturedFrames() {
  std::error_code ec;
  const std::filesystem::path folder = GetVideoFramesFolder();
  std::vector<std::filesystem::path> doomed;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file(ec) && (ext == ".jpg" || ext == ".JPG")) doomed.push_back(e.path());
  }
  for (const auto& p : doomed) std::filesystem::remove(p, ec);
  m_CapturedFrames.clear();
}

void CPaintingRun::StartVideoCapture() {
  m_bCaptureVideo = m_bAppCaptureVideo;
  m_nVideoFrameNumber = 1;
  m_nCaptureMarkA = m_nCaptureMarkB = 0;
  m_nVideoRefreshCounter = 0;
  m_nVideoWriteFailures = 0;
  m_sCaptureCaption = "Capture Mode";
  if (m_bCaptureVideo) {
    m_bCaptureFrameLabel = 0;
    ClearCapturedFrames();
  }
  m_CapturedFrames.clear();
}

bool CPaintingRun::CaptureAtRefresh(bool detailPhase, bool clickPainting, int slot, const CISImageEx* texture,
                               int32_t level, const CISImageEx* effect) {
  if (!m_bCaptureVideo) return false;
  if (m_bCaptureFrameLabel.load()) {
    char caption[32];
    std::snprintf(caption, sizeof caption, "Frame [%d]", m_nVideoFrameNumber);
    m_sCaptureCaption = caption;
    m_bVideoFrameBlink ^= 1;
    return false;
  }
  int32_t limit;
  if (clickPainting) limit = detailPhase ? m_doc.m_nVideoDetailCycleSkipClick : m_doc.m_nVideoUnderCycleSkipClick;
  else if (!detailPhase) limit = 1;
  else limit = m_doc.m_nVideoDetailCycleSkip;
  if (++m_nVideoRefreshCounter < std::max(1, limit)) return false;
  m_nVideoRefreshCounter = 0;
  const size_t before = m_CapturedFrames.size();
  CaptureVideoFrame(slot, texture, level, effect);
  return m_CapturedFrames.size() > before;
}

void CPaintingRun::CaptureVideoFrame(int slot, const CISImageEx* texture, int32_t level, const CISImageEx* effect) {
  m_bVideoFrameBlink ^= 1;
  char name[32];
  std::snprintf(name, sizeof name, "frame_%05d.jpg", m_nVideoFrameNumber);
  char caption[32];
  std::snprintf(caption, sizeof caption, "Frame %d", m_nVideoFrameNumber);
  m_sCaptureCaption = caption;
  ++m_nVideoFrameNumber;
  const std::filesystem::path path = GetVideoFramesFolder() / name;
  const ImageSlot* s = m_doc.Canvas().GetImageSlot(slot);
  if (!s || !s->pixels() || s->width <= 0 || s->height <= 0) return;
  const int32_t W = s->width, H = s->height;
  CISImageEx frame;
  if (frame.Create(W, H, 24) != 0) return;
  const bool hasTexture = texture && texture->HasImage() && texture->m_nBits == 24 && texture->m_nWidth > 0 &&
                          texture->m_nHeight > 0;
  const bool hasEffect = effect && effect->HasImage() && effect->m_nBits == 24 &&
                         static_cast<int32_t>(effect->m_nWidth) == W && static_cast<int32_t>(effect->m_nHeight) == H;
  const int mode = m_doc.m_nVrelInsDetailMode;
  const double o = m_doc.m_nVrelInsDetailStrength / 255.0, v = 1.0 - o;
  const int32_t strength = m_nCanvasStrength;
  const bool cover = m_doc.App().m_bCoverPaint != 0;
  const uint32_t frameRow = frame.GetRowBytes();
  // Rows are independent: composed in parallel, the frame has the serial bytes.
  parallel_for(0, H, [&](int64_t row) {
    const int32_t y = static_cast<int32_t>(row);
    const uint32_t* src = s->pixels() + static_cast<size_t>(y) * W;
    uint8_t* out = frame.GetPixels() + static_cast<size_t>(y) * frameRow;
    const uint8_t* tex = hasTexture ? texture->GetPixels() + static_cast<size_t>(y % texture->m_nHeight) *
                                                                 texture->GetRowBytes()
                                    : nullptr;
    const uint8_t* eff = hasEffect ? effect->GetPixels() + static_cast<size_t>(y) * effect->GetRowBytes() : nullptr;
    for (int32_t x = 0; x < W; ++x) {
      const uint32_t px = src[x];
      int c[3] = {static_cast<int>(px & 0xFF), static_cast<int>((px >> 8) & 0xFF), static_cast<int>((px >> 16) & 0xFF)};
      int t = 0;
      if (tex) {
        const int T = tex[static_cast<size_t>(x % texture->m_nWidth) * 3];
        t = static_cast<int>(static_cast<int64_t>(level - T) * strength / 100);
        if (cover) t = static_cast<int>(static_cast<int64_t>(t) * std::min(c[2], c[0]) / 255);
      }
      if (eff) {
        // The effect image is red first; c is blue, green, red.
        const int e[3] = {eff[3 * x + 2], eff[3 * x + 1], eff[3 * x]};
        int f[3] = {c[0], c[1], c[2]};
        if (mode >= 0 && mode <= 7) {
          for (int k = 0; k < 3; ++k) f[k] = BlendEffect(mode, e[k], c[k]);
        } else if (mode == 8 || mode == 9) {
          float eh, el, es, ph, pl, ps;
          RgbToHslFloat(e[0], e[1], e[2], eh, el, es);
          RgbToHslFloat(c[0], c[1], c[2], ph, pl, ps);
          if (mode == 8) HslToRgbFloat(eh, pl, es, f[0], f[1], f[2]);
          else HslToRgbFloat(ph, el, ps, f[0], f[1], f[2]);
        }
        if (mode >= 0 && mode <= 9)
          for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(f[k] * o + c[k] * v);
      }
      out[3 * x] = static_cast<uint8_t>(std::clamp(c[2] - t, 0, 255));
      out[3 * x + 1] = static_cast<uint8_t>(std::clamp(c[1] - t, 0, 255));
      out[3 * x + 2] = static_cast<uint8_t>(std::clamp(c[0] - t, 0, 255));
    }
  });
  frame.m_nJPGQuality = kJpegQuality;
  // Only a frame that was written goes into the list the video export reads.
  if (CWYLDoc::SaveImageFileAtomically(frame, path)) {
    m_CapturedFrames.push_back(path);
  } else if (m_nVideoWriteFailures++ == 0) {
    ReportWorker(kWorkerMessageText, 0, "Video Capture\nA video frame could not be written to " + path.string());
  }
}

void CPaintingRun::FinishVideoCapture(const CISImageEx& image) {
  m_bVideoFrameBlink ^= 1;
  m_sCaptureCaption = "Capture Finished";
  ++m_nVideoFrameNumber;
  const std::filesystem::path path = GetVideoFramesFolder() / "frame_Final.jpg";
  if (!image.HasImage()) return;
  CISImageEx copy;
  if (copy.Copy(image) != 0) return;
  copy.m_nJPGQuality = kJpegQuality;
  if (CWYLDoc::SaveImageFileAtomically(copy, path)) m_CapturedFrames.push_back(path);
  else if (m_nVideoWriteFailures++ == 0)
    ReportWorker(kWorkerMessageText, 0, "Video Capture\nThe last video frame could not be written to " + path.string());
}

}  // namespace wyl
