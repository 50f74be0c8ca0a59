// The imaging layer's error codes: every call of the layer sets the calling
// thread's last error (0 on success), which the image object reads right after
// the call. The numbers are those the program's error-text table knows.
#pragma once

#include <cstdint>

namespace wyl::img {

enum Error : uint32_t {
  kErrNone = 0,
  kErrOutOfMemory = 1,
  kErrFileOpen = 2,
  kErrFileRead = 3,
  kErrFileWrite = 4,
  kErrBadParam = 5,
  kErrBadBMP = 6,
  kErrRLE = 7,
  kErrBadJPG = 9,
  kErrBadGIF = 12,
  kErrBadPNG = 15,
  kErrMisc = 17,
  kErrFont = 18,  // no font object could be made
  kErrTIFFMisc = 19,
  kErrBadTIFF = 20,
  kErrBadPCX = 22,
  kErrBadMetafile = 27,
  kErrBadDepth = 28,
  kErrOutputTooSmall = 30,
  kErrBadTGA = 32,
  // Codes of our own for the formats the table has no text for.
  kErrBadPSD = 40,
  kErrBadWBMP = 41,
  kErrBadPCD = 42,
  kErrBadRaw = 43,
  kErrNoPreview = 44,
  kErrTooLarge = 45,
};

// The last error of the calling thread.
uint32_t GetLastError();
void SetLastError(uint32_t code);

// Whether the calling thread's last read decoded a damaged file: a file cut
// short, or coded data the decoder had to step over. Such a read still
// succeeds with what could be decoded (the rest padded); the caller tells the
// user. Every reader that can decode in part clears it when it starts.
bool LastReadDamaged();
void SetLastReadDamaged(bool damaged);

// Largest image a reader accepts: each side and the pixel count. A file that
// claims more is refused before anything is allocated.
constexpr uint32_t kMaxSide = 65535;
constexpr uint64_t kMaxPixels = 1ull << 28;  // 268 megapixels

// True when w x h is an image size the readers accept.
inline bool SizeAcceptable(uint64_t w, uint64_t h) {
  return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

// True when `out_bytes` of pixels can come from `file_bytes` of coded data
// whose best compression ratio is `ratio`: a small file that claims a huge
// picture is refused before the picture is allocated.
inline bool PlausibleForFile(uint64_t out_bytes, uint64_t file_bytes, uint64_t ratio) {
  return out_bytes <= file_bytes * ratio + (uint64_t(1) << 22);
}

// Blocks returned by the readers come from the C heap; the caller owns them
// and gives them back with FreeBlock, which keeps the last two large ones
// for reuse by the next AllocBlock of about their size.
void FreeBlock(void* block);
// Frees the kept blocks (after a batch of large pictures, or at exit).
void ReleaseCachedBlocks();
// A block of n bytes from the C heap, or null (sets kErrOutOfMemory).
uint8_t* AllocBlock(uint64_t n);

}  // namespace wyl::img
