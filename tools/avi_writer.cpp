// The motion-JPEG AVI writer: chunk writers over a temporary file, the frame
// index, the final patching of sizes and the rename into place.
#include "tools/avi_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <random>

namespace wyl {

namespace fs = std::filesystem;

namespace {

// Codes of video codecs a player is likely to know; an unknown code only
// draws a warning, since the frames are whatever the caller hands in.
constexpr const char* kKnownFourccs =
    "MJPG AVRn ADJV AVDJ IJPG JPEG JPGL LJPG MJPA MJPB DMB1 DMB2 MMJP QIVG SLMJ dmb1 mjpa mjpb "
    "jpeg ljpg avrn AVI1 H264 h264 X264 x264 AVC1 avc1 DAVC H263 h263 I263 L263 M263 VX1K "
    "XVID xvid DIVX divx DX50 DIV3 DIV4 DIV5 DIV6 MP4V mp4v FMP4 MP42 MP43 MPG4 MPG1 MPG2 "
    "mpg1 mpg2 PIM1 VP80 VP90 VP60 VP61 VP62 VP70 VP71 VP72 WMV1 WMV2 WMV3 WVC1 HFYU FFVH "
    "FFV1 CVID cvid MSVC msvc CRAM WHAM IV31 IV32 IV41 IV50 RGB2 RAW2 DIB2 Y422 YUY2 YUYV "
    "UYVY YV12 YV16 YV24 I420 IYUV NV12 NV21 Y800 GREY LAGS MSZH ZLIB ZMBV TSCC CSCD MRLE "
    "SNOW dvsd dvhd dv25 dv50 CDVC H265 HEVC hevc AV01 theo THRA";

void WriteDiagnostic(const char* text) {
  std::fputs(text, stderr);
}

bool IsKnownFourcc(const char* fourcc) {
  if (std::strlen(fourcc) != 4 || std::strchr(fourcc, ' ') != nullptr) return false;
  const char* list = kKnownFourccs;
  for (const char* p = list; *p;) {
    if (std::strncmp(p, fourcc, 4) == 0 && (p[4] == ' ' || p[4] == '\0')) return true;
    const char* space = std::strchr(p, ' ');
    if (!space) break;
    p = space + 1;
  }
  return false;
}

// Seeks to an absolute position; false with err naming the caller.
bool SeekTo(std::string& err, std::FILE* out, int64_t pos, const char* who) {
  if (fseeko(out, static_cast<off_t>(pos), SEEK_SET) != 0) {
    err = std::string(who) + " (fseek)";
    return false;
  }
  return true;
}

bool SeekToEnd(std::string& err, std::FILE* out, const char* who) {
  if (fseeko(out, 0, SEEK_END) != 0) {
    err = std::string(who) + " (fseek)";
    return false;
  }
  return true;
}

bool Tell(std::string& err, std::FILE* out, int64_t* pos, const char* who) {
  off_t p = ftello(out);
  if (p < 0) {
    err = std::string(who) + " (_ftelli64)";
    return false;
  }
  *pos = p;
  return true;
}

// A chunk or list size field is patched as end - field - 4. The sizes
// written here all fit in 32 bits because every frame was checked against
// the limit before it was written.
bool PatchSize(std::string& err, std::FILE* out, int64_t field, const char* who) {
  int64_t end = 0;
  if (!Tell(err, out, &end, who)) return false;
  if (!SeekTo(err, out, field, who)) return false;
  if (write_int(out, static_cast<uint32_t>(end - field - 4)) != 0) {
    err = std::string(who) + ": write_int() failed";
    return false;
  }
  return SeekTo(err, out, end, who);
}

// Fails with the fixed diagnostic "<who>: <what>() failed".
int Failed(std::string& err, const char* who, const char* what) {
  err = std::string(who) + ": " + what + "() failed";
  WriteDiagnostic((err + "\n").c_str());
  return -1;
}

// The same for a step whose caller keeps a success flag.
bool Fail(std::string& err, const char* who, const char* what) {
  Failed(err, who, what);
  return false;
}

std::string TempNameFor(const fs::path& target, std::mt19937_64& rng) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = "." + target.filename().string() + ".";
  for (int i = 0; i < 8; ++i) name += kDigits[rng() % 36];
  return name + ".tmp";
}

void FreeRecord(gwavi_t* gwavi) {
  delete gwavi;
}

uint32_t PaddedSize(size_t len) {
  return static_cast<uint32_t>((static_cast<uint64_t>(len) + 3) & ~uint64_t{3});
}

}  // namespace

int write_chars_bin(std::FILE* out, const char* s, size_t count) {
  return std::fwrite(s, 1, count, out) == count ? 0 : -1;
}

int write_int(std::FILE* out, uint32_t n) {
  const uint8_t b[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                        static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)};
  return std::fwrite(b, 1, 4, out) == 4 ? 0 : -1;
}

int write_short(std::FILE* out, uint16_t n) {
  const uint8_t b[2] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
  return std::fwrite(b, 1, 2, out) == 2 ? 0 : -1;
}

int write_avi_header(std::string& err, std::FILE* out, const gwavi_header_t* h) {
  const char* who = "write_avi_header";
  if (write_chars_bin(out, "avih", 4) != 0) return Failed(err, who, "write_chars_bin");
  int64_t field = 0;
  if (!Tell(err, out, &field, who)) return -1;
  if (write_int(out, 0) != 0) return Failed(err, who, "write_int");
  const uint32_t values[] = {h->dwMicroSecPerFrame, h->dwMaxBytesPerSec, h->dwPaddingGranularity,
                             h->dwFlags,            h->dwTotalFrames,    h->dwInitialFrames,
                             h->dwStreams,          h->dwSuggestedBufferSize,
                             h->dwWidth,            h->dwHeight,         h->dwReserved[0],
                             h->dwReserved[1],      h->dwReserved[2],    h->dwReserved[3]};
  for (uint32_t v : values)
    if (write_int(out, v) != 0) return Failed(err, who, "write_int");
  return PatchSize(err, out, field, who) ? 0 : -1;
}

int write_stream_header(std::string& err, std::FILE* out, const gwavi_stream_header_t* s) {
  const char* who = "write_stream_header";
  if (write_chars_bin(out, "strh", 4) != 0) return Failed(err, who, "write_chars_bin");
  int64_t field = 0;
  if (!Tell(err, out, &field, who)) return -1;
  if (write_int(out, 0) != 0) return Failed(err, who, "write_int");
  if (write_chars_bin(out, s->fccType, 4) != 0 || write_chars_bin(out, s->fccHandler, 4) != 0)
    return Failed(err, who, "write_chars_bin");
  // Priority and language share one value; the frame rectangle is two zero
  // values at the end.
  const uint32_t values[] = {s->dwFlags, s->dwPriority, s->dwInitialFrames, s->dwScale,
                             s->dwRate,  s->dwStart,    s->dwLength,        s->dwSuggestedBufferSize,
                             s->dwQuality, s->dwSampleSize, 0, 0};
  for (uint32_t v : values)
    if (write_int(out, v) != 0) return Failed(err, who, "write_int");
  return PatchSize(err, out, field, who) ? 0 : -1;
}

int write_stream_format_v(std::string& err, std::FILE* out, const gwavi_stream_format_v_t* f) {
  const char* who = "write_stream_format_v";
  if (write_chars_bin(out, "strf", 4) != 0) return Failed(err, who, "write_chars_bin");
  int64_t field = 0;
  if (!Tell(err, out, &field, who)) return -1;
  if (write_int(out, 0) != 0 || write_int(out, f->header_size) != 0 ||
      write_int(out, static_cast<uint32_t>(f->width)) != 0 ||
      write_int(out, static_cast<uint32_t>(f->height)) != 0)
    return Failed(err, who, "write_int");
  if (write_short(out, f->num_planes) != 0 || write_short(out, f->bits_per_pixel) != 0)
    return Failed(err, who, "write_short");
  const uint32_t values[] = {f->compression_type, f->image_size,  f->x_pels_per_meter,
                             f->y_pels_per_meter, f->colors_used, f->colors_important};
  for (uint32_t v : values)
    if (write_int(out, v) != 0) return Failed(err, who, "write_int");
  // A palette follows only for palette formats; the video stream has none.
  for (uint32_t i = 0; f->palette && i < f->palette_count; ++i)
    if (write_int(out, f->palette[i]) != 0) return Failed(err, who, "write_int");
  return PatchSize(err, out, field, who) ? 0 : -1;
}

int write_avi_header_chunk(std::string& err, gwavi_t* gwavi) {
  const char* who = "write_avi_header_chunk";
  std::FILE* out = gwavi->out;
  if (write_chars_bin(out, "LIST", 4) != 0) return Failed(err, who, "write_chars_bin");
  int64_t hdrl = 0;
  if (!Tell(err, out, &hdrl, who)) return -1;
  if (write_int(out, 0) != 0) return Failed(err, who, "write_int");
  if (write_chars_bin(out, "hdrl", 4) != 0) return Failed(err, who, "write_chars_bin");
  if (write_avi_header(err, out, &gwavi->avi_header) != 0) return Failed(err, who, "write_avi_header");
  if (write_chars_bin(out, "LIST", 4) != 0) return Failed(err, who, "write_chars_bin");
  int64_t strl = 0;
  if (!Tell(err, out, &strl, who)) return -1;
  if (write_int(out, 0) != 0) return Failed(err, who, "write_int");
  if (write_chars_bin(out, "strl", 4) != 0) return Failed(err, who, "write_chars_bin");
  if (write_stream_header(err, out, &gwavi->stream_header) != 0)
    return Failed(err, who, "write_stream_header");
  if (write_stream_format_v(err, out, &gwavi->stream_format) != 0)
    return Failed(err, who, "write_stream_format_v");
  if (!PatchSize(err, out, strl, who)) return -1;
  return PatchSize(err, out, hdrl, who) ? 0 : -1;
}

int write_index(std::string& err, std::FILE* out, const std::vector<uint32_t>& offsets) {
  const char* who = "write_index";
  if (write_chars_bin(out, "idx1", 4) != 0) return Failed(err, who, "write_chars_bin");
  int64_t field = 0;
  if (!Tell(err, out, &field, who)) return -1;
  if (write_int(out, 0) != 0) return Failed(err, who, "write_int");
  // Offsets count from the "movi" code: the first chunk starts 4 bytes in.
  uint32_t offset = 4;
  for (uint32_t size : offsets) {
    if (write_chars_bin(out, "00dc", 4) != 0) return Failed(err, who, "write_chars_bin");
    if (write_int(out, 0x10) != 0 || write_int(out, offset) != 0 || write_int(out, size) != 0)
      return Failed(err, who, "write_int");
    offset += size + 8;
  }
  return PatchSize(err, out, field, who) ? 0 : -1;
}

gwavi_t* gwavi_open(std::string& err, const fs::path& path, int width, int height,
                    const char* fourcc, unsigned int fps) {
  if (!fourcc) fourcc = "";
  if (!IsKnownFourcc(fourcc))
    std::fprintf(stderr, "WARNING: given fourcc does not seem to be valid: %s\n", fourcc);
  if (fps == 0) {
    err = "gwavi_open: the frame rate must be at least 1";
    return nullptr;
  }
  if (std::strlen(fourcc) != 4) {
    err = "gwavi_open: the codec code must have four characters";
    return nullptr;
  }
  // W x H x 3 is stored in four 32-bit fields.
  const uint64_t frame_bytes = static_cast<uint64_t>(width > 0 ? width : 0) *
                               static_cast<uint64_t>(height > 0 ? height : 0) * 3;
  if (width <= 0 || height <= 0 || frame_bytes > UINT32_MAX) {
    err = "gwavi_open: the frame size does not fit in the file format";
    return nullptr;
  }

  gwavi_t* gwavi = new (std::nothrow) gwavi_t;
  if (!gwavi) {
    WriteDiagnostic("avi_open: could not allocate memory for gwavi structure\n");
    err = "avi_open: could not allocate memory for gwavi structure";
    return nullptr;
  }
  gwavi->target = path;
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::mt19937_64 rng(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    gwavi->temp = folder / TempNameFor(path, rng);
    fd = ::open(gwavi->temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd >= 0) gwavi->out = ::fdopen(fd, "wb+");
  if (!gwavi->out) {
    if (fd >= 0) {
      ::close(fd);
      ::unlink(gwavi->temp.c_str());
    }
    err = "gwavi_open: failed to open file for writing";
    FreeRecord(gwavi);
    return nullptr;
  }

  const bool ntsc = fps == 30;  // 30 fps is stored as 30000/1001
  gwavi_header_t& h = gwavi->avi_header;
  h.dwMicroSecPerFrame = ntsc ? 33366 : 1000000 / fps;
  h.dwMaxBytesPerSec = static_cast<uint32_t>(frame_bytes);
  h.dwPaddingGranularity = 0;
  h.dwFlags = 0x10;  // has an index
  h.dwTotalFrames = 0;
  h.dwInitialFrames = 0;
  h.dwStreams = 1;
  h.dwSuggestedBufferSize = static_cast<uint32_t>(frame_bytes);
  h.dwWidth = static_cast<uint32_t>(width);
  h.dwHeight = static_cast<uint32_t>(height);

  gwavi_stream_header_t& s = gwavi->stream_header;
  std::memcpy(s.fccType, "vids", 4);
  std::memcpy(s.fccHandler, fourcc, 4);
  s.dwScale = ntsc ? 1001 : 1;
  s.dwRate = ntsc ? 30000 : fps;
  s.dwSuggestedBufferSize = static_cast<uint32_t>(frame_bytes);

  gwavi_stream_format_v_t& f = gwavi->stream_format;
  f.header_size = 40;
  f.width = width;
  f.height = height;
  f.num_planes = 1;
  f.bits_per_pixel = 24;
  f.compression_type = static_cast<uint32_t>(static_cast<uint8_t>(fourcc[0])) |
                       static_cast<uint32_t>(static_cast<uint8_t>(fourcc[1])) << 8 |
                       static_cast<uint32_t>(static_cast<uint8_t>(fourcc[2])) << 16 |
                       static_cast<uint32_t>(static_cast<uint8_t>(fourcc[3])) << 24;
  f.image_size = static_cast<uint32_t>(frame_bytes);

  std::FILE* out = gwavi->out;
  bool ok = write_chars_bin(out, "RIFF", 4) == 0 && write_int(out, 0) == 0 &&
            write_chars_bin(out, "AVI ", 4) == 0;
  if (!ok) Failed(err, "gwavi_open", "write_chars_bin");
  ok = ok && write_avi_header_chunk(err, gwavi) == 0;
  ok = ok && write_chars_bin(out, "LIST", 4) == 0;
  ok = ok && Tell(err, out, &gwavi->marker, "gwavi_open");
  ok = ok && write_int(out, 0) == 0 && write_chars_bin(out, "movi", 4) == 0;
  if (!ok) {
    if (err.empty()) err = "gwavi_open: failed to write the headers";
    gwavi_discard(gwavi);
    return nullptr;
  }
  try {
    gwavi->offsets.reserve(kAviIndexStep);
  } catch (const std::bad_alloc&) {
    WriteDiagnostic("gwavi_info: could not allocate memory for gwavi offsets table\n");
    err = "gwavi_info: could not allocate memory for gwavi offsets table";
    gwavi_discard(gwavi);
    return nullptr;
  }
  return gwavi;
}

int gwavi_add_frame(std::string& err, gwavi_t* gwavi, const uint8_t* buffer, size_t len) {
  const char* who = "gwavi_add_frame";
  if (!gwavi || !buffer) {
    WriteDiagnostic("gwavi and/or buffer argument cannot be NULL");
    err = "gwavi and/or buffer argument cannot be NULL";
    return -1;
  }
  if (len < 256)
    std::fprintf(stderr,
                 "WARNING: specified buffer len seems rather small: %d. Are you sure about this?\n",
                 static_cast<int>(len));
  std::FILE* out = gwavi->out;
  int64_t pos = 0;
  if (!Tell(err, out, &pos, who)) return -1;
  // The file after this frame and the index that close writes must keep the
  // RIFF size (file size - 8) within its 32 bits; the chunk size, the movi
  // size and every index offset are smaller than it.
  const uint64_t n = gwavi->offsets.size() + 1;
  if (static_cast<uint64_t>(len) > UINT32_MAX - 3 ||
      static_cast<uint64_t>(pos) + 8 + PaddedSize(len) + 8 + 16 * n - 8 > gwavi->riff_size_limit) {
    err = "gwavi_add_frame: the video would exceed the 4 GiB size limit of the AVI format";
    return -1;
  }
  const uint32_t padded = PaddedSize(len);
  if (gwavi->offsets.size() == gwavi->offsets.capacity()) {
    try {
      gwavi->offsets.reserve(gwavi->offsets.capacity() + kAviIndexStep);
    } catch (const std::bad_alloc&) {
      WriteDiagnostic("gwavi_info: could not allocate memory for gwavi offsets table\n");
      err = "gwavi_info: could not allocate memory for gwavi offsets table";
      return -1;
    }
  }
  gwavi->broken = true;  // until the whole chunk is out
  if (write_chars_bin(out, "00dc", 4) != 0) return Failed(err, who, "write_chars_bin");
  if (write_int(out, padded) != 0) return Failed(err, who, "write_int");
  if (len > 0 && std::fwrite(buffer, 1, len, out) != len) return Failed(err, who, "fwrite");
  for (size_t i = len; i < padded; ++i)
    if (write_chars_bin(out, "\0", 1) != 0) return Failed(err, who, "write_chars_bin");
  gwavi->broken = false;
  // Counted only once the whole chunk went out, so that a failed frame never
  // shows in the index or the frame counts.
  gwavi->offsets.push_back(padded);
  gwavi->stream_header.dwLength = static_cast<uint32_t>(gwavi->offsets.size());
  return 0;
}

int gwavi_close(std::string& err, gwavi_t* gwavi) {
  const char* who = "gwavi_close";
  if (!gwavi) {
    WriteDiagnostic("gwavi argument cannot be NULL");
    err = "gwavi argument cannot be NULL";
    return -1;
  }
  if (gwavi->broken) {
    err = "gwavi_close: a frame was not written completely";
    gwavi_discard(gwavi);
    return -1;
  }
  std::FILE* out = gwavi->out;
  int64_t movi_end = 0;
  bool ok = Tell(err, out, &movi_end, who) && SeekTo(err, out, gwavi->marker, who);
  if (ok && write_int(out, static_cast<uint32_t>(movi_end - gwavi->marker - 4)) != 0)
    ok = Fail(err, who, "write_int");
  ok = ok && SeekTo(err, out, movi_end, who);
  if (ok && write_index(err, out, gwavi->offsets) != 0) ok = Fail(err, who, "write_index");

  gwavi->avi_header.dwTotalFrames = static_cast<uint32_t>(gwavi->offsets.size());
  int64_t file_end = 0;
  ok = ok && Tell(err, out, &file_end, who) && SeekTo(err, out, 12, who);
  if (ok && write_avi_header_chunk(err, gwavi) != 0)
    ok = Fail(err, who, "write_avi_header_chunk");
  ok = ok && SeekTo(err, out, 4, who);
  if (ok && write_int(out, static_cast<uint32_t>(file_end - 8)) != 0)
    ok = Fail(err, who, "write_int");
  ok = ok && SeekToEnd(err, out, who);
  // The data must be on disk before the name points at it.
  if (ok && (std::fflush(out) != 0 || ::fsync(::fileno(out)) != 0)) {
    err = std::string(who) + " (fflush): " + std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    gwavi_discard(gwavi);
    return -1;
  }
  const int closed = std::fclose(out);
  gwavi->out = nullptr;
  if (closed != 0) {
    err = std::string(who) + " (fclose)";
    gwavi_discard(gwavi);
    return -1;
  }
  std::error_code ec;
  fs::path target = gwavi->target;
  // Writing through a link replaces the file it points to, not the link.
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  if (::rename(gwavi->temp.c_str(), target.c_str()) != 0) {
    err = std::string(who) + " (rename): " + std::strerror(errno);
    gwavi_discard(gwavi);
    return -1;
  }
  FreeRecord(gwavi);
  return 0;
}

void gwavi_discard(gwavi_t* gwavi) {
  if (!gwavi) return;
  if (gwavi->out) std::fclose(gwavi->out);
  if (!gwavi->temp.empty()) ::unlink(gwavi->temp.c_str());
  FreeRecord(gwavi);
}

void gwavi_set_size_limit(gwavi_t* gwavi, uint64_t riff_size_limit) {
  if (gwavi) gwavi->riff_size_limit = riff_size_limit;
}

int CreateMjpegAvi(std::string& err, const std::vector<std::string>& frames, const fs::path& output,
                   int width, int height, int fps, AviProgress* progress) {
  gwavi_t* gwavi = fps > 0 ? gwavi_open(err, output, width, height, "MJPG",
                                        static_cast<unsigned int>(fps))
                           : nullptr;
  if (!gwavi) {
    if (fps <= 0) err = "gwavi_open: the frame rate must be at least 1";
    WriteDiagnostic("Call to gwavi_open() failed!\n");
    return 0;
  }
  const int n = static_cast<int>(frames.size());
  if (progress) progress->SetRange(0, n);
  // One buffer for every frame, grown only when a frame is larger than any
  // before it.
  std::vector<uint8_t> buffer;
  for (int i = 0; i < n; ++i) {
    if (progress) progress->SetPos(i);
    const int fd = ::open(frames[i].c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;  // a missing frame is left out of the video
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      continue;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size > UINT32_MAX - 3) {
      ::close(fd);
      err = "The frame " + frames[i] + " is too large for the AVI format";
      WriteDiagnostic("Cannot add frame to video\n");
      gwavi_discard(gwavi);
      return 0;
    }
    if (buffer.size() < size) buffer.resize(size);
    size_t got = 0;
    while (got < size) {
      const ssize_t r = ::read(fd, buffer.data() + got, size - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    ::close(fd);
    if (got != size || gwavi_add_frame(err, gwavi, buffer.data(), got) != 0) {
      if (got != size) err = "Cannot read the frame " + frames[i];
      WriteDiagnostic("Cannot add frame to video\n");
      // The target is left as it was: a video cut short is not the one asked for.
      gwavi_discard(gwavi);
      return 0;
    }
    if (progress) progress->Pump();
  }
  if (gwavi_close(err, gwavi) != 0) {
    WriteDiagnostic("Call to gwavi_close() failed!\n");
    return 0;
  }
  if (progress) progress->SetPos(0);
  return 1;
}

}  // namespace wyl
