// The motion-JPEG AVI writer of the video export: an AVI 1.0 file with one
// video stream whose frames are complete JPEG files stored unchanged, and the
// driver that turns a list of JPEG frame files into such a file.
//
// The file is written to a temporary file beside the target and renamed over
// it only when it is complete and on disk, so a failed or abandoned write
// never leaves a broken video under the target's name nor touches an older
// file there. Every size and offset the format stores is 32 bits; a frame
// that would carry any of them past that limit is refused before a byte of
// it is written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace wyl {

// The fourteen 32-bit values of the "avih" chunk.
struct gwavi_header_t {
  uint32_t dwMicroSecPerFrame = 0;
  uint32_t dwMaxBytesPerSec = 0;
  uint32_t dwPaddingGranularity = 0;
  uint32_t dwFlags = 0;
  uint32_t dwTotalFrames = 0;
  uint32_t dwInitialFrames = 0;
  uint32_t dwStreams = 0;
  uint32_t dwSuggestedBufferSize = 0;
  uint32_t dwWidth = 0;
  uint32_t dwHeight = 0;
  uint32_t dwReserved[4] = {};
};

struct gwavi_stream_header_t {
  char fccType[4] = {};
  char fccHandler[4] = {};
  uint32_t dwFlags = 0;
  uint32_t dwPriority = 0;
  uint32_t dwInitialFrames = 0;
  uint32_t dwScale = 0;
  uint32_t dwRate = 0;
  uint32_t dwStart = 0;
  uint32_t dwLength = 0;
  uint32_t dwSuggestedBufferSize = 0;
  uint32_t dwQuality = 0;
  uint32_t audio_quality = 0;  // kept in the record only, never written
  uint32_t dwSampleSize = 0;
};

struct gwavi_stream_format_v_t {
  uint32_t header_size = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t num_planes = 0;
  uint16_t bits_per_pixel = 0;
  uint32_t compression_type = 0;  // the codec code read as a little-endian value
  uint32_t image_size = 0;
  uint32_t x_pels_per_meter = 0;
  uint32_t y_pels_per_meter = 0;
  uint32_t colors_used = 0;
  uint32_t colors_important = 0;
  const uint32_t* palette = nullptr;
  uint32_t palette_count = 0;
};

// One open AVI file. Made by gwavi_open, freed by gwavi_close or
// gwavi_discard, whichever comes first; nothing else frees it.
struct gwavi_t {
  std::FILE* out = nullptr;  // the temporary file, read and write
  std::filesystem::path target;
  std::filesystem::path temp;
  gwavi_header_t avi_header;
  gwavi_stream_header_t stream_header;
  gwavi_stream_format_v_t stream_format;
  int64_t marker = 0;  // position of the size field of the "movi" list
  // Padded chunk size of every frame so far, in order. Its capacity grows in
  // steps of kIndexStep entries.
  std::vector<uint32_t> offsets;
  // The largest value the RIFF size field (file size - 8) may take.
  uint64_t riff_size_limit = UINT32_MAX;
  // A frame write failed part way: the data no longer match the index, so
  // the file can only be discarded.
  bool broken = false;
};

inline constexpr size_t kAviIndexStep = 1024;

// Opens `path` for a video of width x height at `fps` frames a second with
// the given four-character codec code. Null (and err set) when fps is 0, a
// size is not positive or too large for the format, or the temporary file
// cannot be made.
gwavi_t* gwavi_open(std::string& err, const std::filesystem::path& path, int width, int height,
                    const char* fourcc, unsigned int fps);
// Appends one frame chunk; 0, or -1 with err set (nothing of the frame is
// written when it would not fit in the format).
int gwavi_add_frame(std::string& err, gwavi_t* gwavi, const uint8_t* buffer, size_t len);
// Completes the file (sizes, index, final headers), writes it to disk and
// renames it over the target; frees the record. 0, or -1 with err set, in
// which case the temporary file is removed and the target is untouched.
int gwavi_close(std::string& err, gwavi_t* gwavi);
// Abandons the file: closes and removes the temporary file, frees the
// record. The target is untouched. Null is allowed.
void gwavi_discard(gwavi_t* gwavi);
// For tests: lowers the RIFF size limit of an open file.
void gwavi_set_size_limit(gwavi_t* gwavi, uint64_t riff_size_limit);

// Chunk writers: each writes its code, a size placeholder and its content,
// then patches the size. Primitives write raw little-endian values. 0 or -1.
int write_avi_header_chunk(std::string& err, gwavi_t* gwavi);
int write_avi_header(std::string& err, std::FILE* out, const gwavi_header_t* avi_header);
int write_stream_header(std::string& err, std::FILE* out, const gwavi_stream_header_t* stream_header);
int write_stream_format_v(std::string& err, std::FILE* out,
                          const gwavi_stream_format_v_t* stream_format);
int write_index(std::string& err, std::FILE* out, const std::vector<uint32_t>& offsets);
int write_chars_bin(std::FILE* out, const char* s, size_t count);
int write_int(std::FILE* out, uint32_t n);
int write_short(std::FILE* out, uint16_t n);

// What the driver reports while it works: a progress range and position,
// and a chance to keep the window responsive between frames.
class AviProgress {
 public:
  virtual ~AviProgress() = default;
  virtual void SetRange(int low, int high) = 0;
  virtual void SetPos(int pos) = 0;
  virtual void Pump() {}
};

// Writes the frame files in order as a motion-JPEG AVI. A listed file that
// cannot be opened is left out. 1 on success; 0 with err set on failure, in
// which case the target is untouched. `progress` may be null.
int CreateMjpegAvi(std::string& err, const std::vector<std::string>& frames,
                   const std::filesystem::path& output, int width, int height, int fps,
                   AviProgress* progress);

}  // namespace wyl
