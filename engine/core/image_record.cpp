// Image records and picture files of the engine, over the imaging layer's
// codecs.
#include "engine/core/image_record.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/record.h"
#include "imglib/codecs.h"
#include "imglib/errors.h"
#include "platform/core/files_util.h"

namespace wyl::engine {

namespace {

struct BlockDeleter {
  void operator()(uint8_t* p) const { img::FreeBlock(p); }
};
using Block = std::unique_ptr<uint8_t, BlockDeleter>;

bool SaneSize(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= kMaxStoredPictureSide && h <= kMaxStoredPictureSide &&
         img::SizeAcceptable(static_cast<uint64_t>(w), static_cast<uint64_t>(h));
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const CQuickBitmap& img, int quality) {
  std::vector<uint8_t> out;
  if (!img.IsValid()) return out;
  const int w = img.GetWidth(), h = img.GetHeight();
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  img.CopyToRGB(rgb.data(), w, h);
  auto dst = img::OpenVectorDest(out);
  img::Resolution res;
  if (!dst || img::WriteJPG(*dst, rgb.data(), w, h, 24, static_cast<uint32_t>(w) * 3, quality, res, 0) == 0 ||
      !dst->Commit())
    out.clear();
  return out;
}

void WriteImageRecord(CRecord& ar, const CQuickBitmap& img) {
  std::vector<uint8_t> jpeg = EncodeJpeg(img, 98);
  if (jpeg.empty()) {
    ar.WriteInt(0);
    ar.WriteInt(-1);
    return;
  }
  ar.WriteInt(1);
  ar.WriteInt(img.GetWidth());
  ar.WriteInt(img.GetHeight());
  ar.WriteInt(3);
  ar.WriteInt(static_cast<int>(jpeg.size()));
  ar.WriteBytes(jpeg.data(), jpeg.size());
  ar.WriteInt(-1);
}

void ReadImageRecord(CRecord& ar, CQuickBitmap& img) {
  img.Free();
  const int has = ar.ReadInt();
  if (has) {
    const int w = ar.ReadInt();
    const int h = ar.ReadInt();
    const int bpp = ar.ReadInt();
    if (!SaneSize(w, h) || bpp < 1 || bpp > 4) CRecord::Fail("image record: bad picture size");
    const int len = ar.ReadInt();
    if (len < 0) CRecord::Fail("image record: bad length");
    ar.GetArchive().RequireRemaining(static_cast<uint64_t>(len));
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    if (len > 0) ar.ReadBytes(bytes.data(), bytes.size());
    img.Create(w, h);
    img.SetAlpha(255);
    if (len > 0) {
      auto src = img::OpenMemorySource(bytes.data(), bytes.size());
      uint32_t dw = 0, dh = 0;
      Block px(src ? img::ReadJPG(*src, dw, dh, 24) : nullptr);
      if (px && dw == static_cast<uint32_t>(w) && dh == static_cast<uint32_t>(h))
        img.SetFromRGB(px.get(), w, h);
    }
  }
  ar.ReadInt();  // end mark
}

bool LoadPictureFile(const std::filesystem::path& path, CQuickBitmap& out, bool keep_alpha) {
  if (path.empty()) return false;
  auto src = img::OpenFileSource(path);
  if (!src) return false;
  const int32_t kind = img::GuessFileType(*src);
  src->Seek(0);
  uint32_t w = 0, h = 0;
  const uint32_t bpp = (keep_alpha && kind == img::kGuessPNG) ? 32 : 24;
  Block px;
  switch (kind) {
    case img::kGuessJPG: px.reset(img::ReadJPG(*src, w, h, 24)); break;
    case img::kGuessPNG: px.reset(img::ReadPNG(*src, w, h, bpp, nullptr)); break;
    case img::kGuessBMP: px.reset(img::ReadBMP(*src, w, h, 24, nullptr)); break;
    case img::kGuessTGA: px.reset(img::ReadTGA(*src, w, h, 24, nullptr)); break;
    case img::kGuessTIFF: px.reset(img::ReadTIFF(*src, w, h, 24, 0, nullptr)); break;
    case img::kGuessPCX: px.reset(img::ReadPCX(*src, w, h, 24, nullptr)); break;
    default: return false;
  }
  if (!px || !SaneSize(w, h)) return false;
  if (bpp == 32)
    out.SetFromRGBA(px.get(), static_cast<int>(w), static_cast<int>(h));
  else
    out.SetFromRGB(px.get(), static_cast<int>(w), static_cast<int>(h));
  return out.IsValid();
}

bool SaveJpegFile(const std::filesystem::path& path, const CQuickBitmap& img, int quality) {
  std::vector<uint8_t> jpeg = EncodeJpeg(img, quality);
  if (jpeg.empty()) return false;
  return AtomicSave(path, jpeg);
}

void CopyBufferInto(CQuickBitmap& img, const uint8_t* bgra, int width, int height) {
  if (!bgra || width <= 0 || height <= 0) {
    img.Free();
    return;
  }
  img.Create(width, height);
  std::memcpy(img.GetData(), bgra, static_cast<size_t>(width) * height * 4);
}

void MakeThumbnail(CQuickBitmap& img, const uint8_t* bgra, int width, int height, int size) {
  if (!bgra || width <= 0 || height <= 0 || size <= 0) return;
  int tw, th;
  if (width >= height) {
    tw = size;
    th = std::max(1, static_cast<int>(static_cast<int64_t>(height) * size / width));
  } else {
    th = size;
    tw = std::max(1, static_cast<int>(static_cast<int64_t>(width) * size / height));
  }
  img.Create(tw, th);
  uint8_t* out = img.GetData();
  // Box filter: each target pixel averages the source pixels it covers.
  for (int y = 0; y < th; ++y) {
    const int64_t y0 = static_cast<int64_t>(y) * height / th;
    const int64_t y1 = std::max(y0 + 1, static_cast<int64_t>(y + 1) * height / th);
    for (int x = 0; x < tw; ++x) {
      const int64_t x0 = static_cast<int64_t>(x) * width / tw;
      const int64_t x1 = std::max(x0 + 1, static_cast<int64_t>(x + 1) * width / tw);
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int64_t sy = y0; sy < y1; ++sy)
        for (int64_t sx = x0; sx < x1; ++sx) {
          const uint8_t* p = bgra + (sy * width + sx) * 4;
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const uint64_t n = static_cast<uint64_t>((y1 - y0) * (x1 - x0));
      uint8_t* q = out + (static_cast<int64_t>(y) * tw + x) * 4;
      for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>(sum[c] / n);
    }
  }
}

}  // namespace wyl::engine
