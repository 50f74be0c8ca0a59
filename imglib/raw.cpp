// Camera raw files through LibRaw.
#include "imglib/raw.h"

#include <cstring>
#include <memory>

#include <libraw/libraw.h>

#include "imglib/codecs.h"

namespace wyl::img {

namespace {
std::unique_ptr<LibRaw> OpenRaw(const std::filesystem::path& raw) {
  auto lr = std::make_unique<LibRaw>(0);
  // Bound what a hostile file can make the decoder allocate.
  lr->imgdata.params.max_raw_memory_mb = 2048;
  if (lr->open_file(raw.c_str()) != LIBRAW_SUCCESS) return nullptr;
  return lr;
}
}  // namespace

int ExtractRawPreview(const std::filesystem::path& raw, const std::filesystem::path& out) {
  auto lr = OpenRaw(raw);
  if (!lr || lr->unpack_thumb() != LIBRAW_SUCCESS) {
    SetLastError(kErrNoPreview);
    return 0;
  }
  const auto& t = lr->imgdata.thumbnail;
  std::unique_ptr<Dest> dst = OpenFileDest(out);
  if (!dst || !t.thumb) {
    SetLastError(kErrNoPreview);
    return 0;
  }
  if (t.tformat == LIBRAW_THUMBNAIL_JPEG) {
    if (!dst->Write(t.thumb, t.tlength) || !dst->Commit()) return 0;
    SetLastError(kErrNone);
    return 1;
  }
  if (t.tformat == LIBRAW_THUMBNAIL_BITMAP && t.tcolors == 3 && uint64_t(t.twidth) * t.theight * 3 <= t.tlength) {
    Resolution res;
    if (!WriteTIFF(*dst, reinterpret_cast<const uint8_t*>(t.thumb), t.twidth, t.theight, 24, uint32_t(t.twidth) * 3,
                   nullptr, 1, res, 0) ||
        !dst->Commit())
      return 0;
    SetLastError(kErrNone);
    return 2;
  }
  SetLastError(kErrNoPreview);
  return 0;
}

uint8_t* ReadCameraRaw(const std::filesystem::path& raw, uint32_t& w, uint32_t& h) {
  auto lr = OpenRaw(raw);
  if (!lr) {
    SetLastError(kErrBadRaw);
    return nullptr;
  }
  lr->imgdata.params.use_camera_wb = 1;
  lr->imgdata.params.output_bps = 8;
  lr->imgdata.params.output_color = 1;
  if (!SizeAcceptable(lr->imgdata.sizes.width, lr->imgdata.sizes.height) || lr->unpack() != LIBRAW_SUCCESS ||
      lr->dcraw_process() != LIBRAW_SUCCESS) {
    SetLastError(kErrBadRaw);
    return nullptr;
  }
  int err = 0;
  libraw_processed_image_t* im = lr->dcraw_make_mem_image(&err);
  if (!im || im->type != LIBRAW_IMAGE_BITMAP || im->colors != 3 || im->bits != 8) {
    if (im) LibRaw::dcraw_clear_mem(im);
    SetLastError(kErrBadRaw);
    return nullptr;
  }
  uint8_t* out = AllocBlock(uint64_t(im->width) * im->height * 3);
  if (out) {
    std::memcpy(out, im->data, size_t(im->width) * im->height * 3);
    w = im->width;
    h = im->height;
    SetLastError(kErrNone);
  }
  LibRaw::dcraw_clear_mem(im);
  return out;
}

}  // namespace wyl::img
