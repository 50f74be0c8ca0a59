// Pictures inside the engine's records and files: the image record (a
// 24-bit JPEG blob at quality 98 with its size), picture files read with
// their type detected from the content, JPEG files written for extracted
// textures, and the library-build helpers of the 32-bit image (a copy of a
// caller's buffer, a box-filtered thumbnail).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "imaging/quick_bitmap.h"

namespace wyl::engine {

class CRecord;

// Largest side a stored picture may have; larger sizes are refused as
// damaged data before anything is allocated.
inline constexpr int kMaxStoredPictureSide = 16384;

// Writes has-image, width, height, 3, length and the JPEG bytes, then -1.
// The alpha bytes are not stored.
void WriteImageRecord(CRecord& ar, const CQuickBitmap& img);
// Reads one image record into `img` (alpha 255). An image whose JPEG does not
// decode to the stored size stays as a black picture of the stored size;
// sizes and lengths that cannot be right raise ArchiveError.
void ReadImageRecord(CRecord& ar, CQuickBitmap& img);

// Reads a picture file (type detected from the content); with keep_alpha a
// PNG's alpha is kept, else alpha is 255. False when it cannot be read.
bool LoadPictureFile(const std::filesystem::path& path, CQuickBitmap& img, bool keep_alpha = false);
// Writes the picture as a JPEG file (atomically); false on failure.
bool SaveJpegFile(const std::filesystem::path& path, const CQuickBitmap& img, int quality = 98);
// The JPEG bytes of the picture (empty on failure).
std::vector<uint8_t> EncodeJpeg(const CQuickBitmap& img, int quality = 98);

// Makes `img` a copy of a caller's 32-bit buffer.
void CopyBufferInto(CQuickBitmap& img, const uint8_t* bgra, int width, int height);
// Makes `img` a box-filtered copy of the buffer that fits within size x size
// with the buffer's aspect ratio; nothing for a null buffer or bad sides.
void MakeThumbnail(CQuickBitmap& img, const uint8_t* bgra, int width, int height, int size);

}  // namespace wyl::engine
