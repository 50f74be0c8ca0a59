// Effect thumbnails: the cache key from the file's content, the PNG files of
// the cache folder (written beside and renamed into place), the engine run
// that makes one, and the worker that makes a list of them.
#include "effects_bridge/effect_thumbnails.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "effects_bridge/vf_box_process.h"
#include "imaging/is_image_ex.h"
#include "platform/core/crc32_hash.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"

namespace wyl {

namespace fs = std::filesystem;

EffectThumbnailCache::EffectThumbnailCache(fs::path folder) : m_Folder(std::move(folder)) {}

fs::path EffectThumbnailCache::DefaultFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  fs::path base = (xdg && *xdg == '/') ? fs::path(xdg) : GetHomeFolder() / ".cache";
  return base / "wylvora" / "effect-thumbnails";
}

std::string EffectThumbnailCache::KeyOf(const fs::path& effectFile) {
  std::error_code ec;
  const auto size = fs::file_size(effectFile, ec);
  if (ec) return {};
  uint8_t crc[4];
  Crc32Hash h;
  if (!h.HashFile(effectFile, crc)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%llu", crc[0], crc[1], crc[2], crc[3],
                static_cast<unsigned long long>(size));
  return text;
}

fs::path EffectThumbnailCache::CacheFileOf(const std::string& key) const {
  return m_Folder / (key + "-" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + ".png");
}

bool EffectThumbnailCache::Find(const fs::path& effectFile, CQuickBitmap* out) const {
  const std::string key = KeyOf(effectFile);
  if (key.empty()) return false;
  const fs::path file = CacheFileOf(key);
  if (!FileExists(file)) return false;
  CISImageEx im;
  im.m_bWantRGBA = 1;
  if (im.LoadFile(file) != kISOk || !im.HasImage()) return false;
  if (im.m_nBits != 32 && im.ConvertToRGBA() != kISOk) return false;
  if (int(im.m_nWidth) != kWidth || int(im.m_nHeight) != kHeight) return false;  // damaged: made again
  if (out) out->SetFromRGBA(im.GetPixels(), kWidth, kHeight);
  return true;
}

bool EffectThumbnailCache::Make(const fs::path& effectFile, const CQuickBitmap& source, CQuickBitmap* out,
                                const std::function<bool()>& stop) const {
  if (!source.IsValid()) return false;
  const std::string key = KeyOf(effectFile);
  if (key.empty()) return false;
  CQuickBitmap thumb;
  if (source.Width() == kWidth && source.Height() == kHeight) {
    thumb.CopyFrom(source);
  } else {
    thumb.ResizeFromCover(source, kWidth, kHeight);
  }
  if (thumb.Width() != kWidth || thumb.Height() != kHeight) return false;
  {
    CVFBoxProcess process;
    if (!process.Acquire(CVFBoxProcess::kWaitForever, stop)) return false;
    const bool ok = process.Load(effectFile.string()) == 1 &&
                    CVFBoxProcess::RunQuick(thumb.GetData(), kWidth, kHeight, nullptr,
                                            double(kWidth) / double(source.Width()), 0) == 1;
    process.Release();
    if (!ok) return false;
  }
  // Kept as a top-down RGBA PNG.
  CISImageEx png;
  if (png.Create(kWidth, kHeight, 32) != kISOk) return false;
  for (int t = 0; t < kHeight; ++t) {
    const uint8_t* s = thumb.GetData() + size_t(kHeight - 1 - t) * kWidth * 4;
    uint8_t* d = png.GetPixels() + size_t(t) * kWidth * 4;
    for (int x = 0; x < kWidth; ++x, s += 4, d += 4) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = 255;
    }
  }
  if (CreateFolders(m_Folder)) {
    const fs::path file = CacheFileOf(key);
    const fs::path part = file.string() + ".part" + std::to_string(GetProcessId()) + ".png";
    std::error_code ec;
    if (png.SaveRGBAPNG(part)) {
      fs::rename(part, file, ec);
      if (ec) fs::remove(part, ec);
    }
  }
  if (out) out->CopyFrom(thumb);
  return true;
}

void EffectThumbnailWorker::Start(const EffectThumbnailCache& cache, std::vector<fs::path> files,
                                  const CQuickBitmap& source, std::function<void(size_t)> arrived) {
  Stop();
  {
    std::lock_guard lock(m_Mutex);
    m_Slots.clear();
    for (size_t i = 0; i < files.size(); ++i) m_Slots.push_back(std::make_unique<Slot>());
  }
  m_bStop = false;
  m_nMade = 0;
  m_bRunning = true;
  auto picture = std::make_shared<CQuickBitmap>();
  picture->CopyFrom(source);
  m_Thread = std::thread([this, cache, files = std::move(files), picture, arrived = std::move(arrived)] {
    const auto stop = [this] { return m_bStop.load(); };
    for (size_t i = 0; i < files.size() && !stop(); ++i) {
      CQuickBitmap thumb;
      bool ok = cache.Find(files[i], &thumb);
      if (!ok) {
        ok = cache.Make(files[i], *picture, &thumb, stop);
        if (ok) ++m_nMade;
      }
      if (!ok) continue;
      {
        std::lock_guard lock(m_Mutex);
        m_Slots[i]->picture.CopyFrom(thumb);
        m_Slots[i]->ready = true;
      }
      if (arrived) arrived(i);
    }
    m_bRunning = false;
  });
}

void EffectThumbnailWorker::Stop() {
  m_bStop = true;
  if (m_Thread.joinable()) m_Thread.join();
  m_bRunning = false;
}

bool EffectThumbnailWorker::Take(size_t index, CQuickBitmap* out) {
  std::lock_guard lock(m_Mutex);
  if (index >= m_Slots.size() || !m_Slots[index]->ready) return false;
  if (out) out->CopyFrom(m_Slots[index]->picture);
  return true;
}

}  // namespace wyl
