// JPEG through libjpeg-turbo: dimension query, reading at a DCT scale, writing
// with quality, progression, sampling factors, markers and text, the
// process-wide settings and the lossless copy with new markers.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "imglib/codecs.h"
#include "imglib/settings.h"

namespace wyl::img {

namespace {

struct Settings {
  std::recursive_mutex mu;
  int scale_num = 1, scale_denom = 1;
  JpegWriteSettings write;
  std::vector<std::pair<std::string, std::string>> png_text;
  // Input-marker store.
  std::vector<JpegWriteSettings::Marker> input_markers;
};

Settings& S() {
  static Settings s;
  return s;
}

struct ErrorMgr {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
  longjmp(err->jump, 1);
}

void OutputMessage(j_common_ptr) {}

// Stops files whose scans never end (a progressive file can hold thousands).
void Progress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > 500) {
      cinfo->err->msg_code = JERR_BAD_PROGRESSION;
      cinfo->err->error_exit(cinfo);
    }
  }
}

void SetupErrors(jpeg_common_struct* c, ErrorMgr& err) {
  c->err = jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = OutputMessage;
}

class Decoder {
 public:
  jpeg_decompress_struct cinfo{};
  ErrorMgr err{};
  jpeg_progress_mgr progress{};
  bool created = false;
  ~Decoder() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

// Destination manager that hands 64 KB chunks to our Dest.
struct DestMgr {
  jpeg_destination_mgr pub;
  Dest* dst;
  bool failed;
  JOCTET buf[65536];
};

void InitDest(j_compress_ptr c) {
  auto* d = reinterpret_cast<DestMgr*>(c->dest);
  d->pub.next_output_byte = d->buf;
  d->pub.free_in_buffer = sizeof(d->buf);
}

boolean EmptyDest(j_compress_ptr c) {
  auto* d = reinterpret_cast<DestMgr*>(c->dest);
  if (!d->dst->Write(d->buf, sizeof(d->buf))) {
    d->failed = true;
    c->err->msg_code = JERR_FILE_WRITE;
    c->err->error_exit(reinterpret_cast<j_common_ptr>(c));
  }
  d->pub.next_output_byte = d->buf;
  d->pub.free_in_buffer = sizeof(d->buf);
  return TRUE;
}

void TermDest(j_compress_ptr c) {
  auto* d = reinterpret_cast<DestMgr*>(c->dest);
  size_t n = sizeof(d->buf) - d->pub.free_in_buffer;
  if (n && !d->dst->Write(d->buf, n)) {
    d->failed = true;
    c->err->msg_code = JERR_FILE_WRITE;
    c->err->error_exit(reinterpret_cast<j_common_ptr>(c));
  }
}

void AttachDest(jpeg_compress_struct& c, DestMgr& mgr, Dest& dst) {
  mgr.dst = &dst;
  mgr.failed = false;
  mgr.pub.init_destination = InitDest;
  mgr.pub.empty_output_buffer = EmptyDest;
  mgr.pub.term_destination = TermDest;
  c.dest = &mgr.pub;
}

bool BeginDecode(Decoder& d, std::span<const uint8_t> bytes, bool save_markers) {
  SetupErrors(reinterpret_cast<jpeg_common_struct*>(&d.cinfo), d.err);
  jpeg_create_decompress(&d.cinfo);
  d.created = true;
  d.progress.progress_monitor = Progress;
  d.cinfo.progress = &d.progress;
  // Bound what a hostile file can make the library allocate.
  d.cinfo.mem->max_memory_to_use = 1024L * 1024L * 1024L;
  jpeg_mem_src(&d.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (save_markers) {
    for (int m = 0; m < 16; ++m) jpeg_save_markers(&d.cinfo, JPEG_APP0 + m, 0xFFFF);
    jpeg_save_markers(&d.cinfo, JPEG_COM, 0xFFFF);
  }
  return jpeg_read_header(&d.cinfo, TRUE) == JPEG_HEADER_OK;
}

}  // namespace

std::unique_lock<std::recursive_mutex> LockSettings() { return std::unique_lock(S().mu); }

void SetJPGDCTScaleFactors(int num, int denom) {
  auto lock = LockSettings();
  if (num < 1 || denom < 1) num = denom = 1;
  S().scale_num = num;
  S().scale_denom = denom;
  SetLastError(kErrNone);
}

void GetJPGDCTScaleFactors(int& num, int& denom) {
  auto lock = LockSettings();
  num = S().scale_num;
  denom = S().scale_denom;
}

void ClearJPGOutputMarkers() {
  auto lock = LockSettings();
  S().write.markers.clear();
  SetLastError(kErrNone);
}

void ClearJPGOutputText() {
  auto lock = LockSettings();
  S().write.texts.clear();
  SetLastError(kErrNone);
}

void AddJPGOutputMarker(int marker, const std::vector<uint8_t>& data) {
  auto lock = LockSettings();
  if (data.size() > 65533 || marker < JPEG_APP0 || marker > JPEG_COM) {
    SetLastError(kErrBadParam);
    return;
  }
  S().write.markers.push_back({marker, data});
  SetLastError(kErrNone);
}

void ReplaceJPGOutputMarker(int marker, const std::vector<uint8_t>& data) {
  auto lock = LockSettings();
  auto& m = S().write.markers;
  std::erase_if(m, [&](const auto& e) { return e.code == marker; });
  AddJPGOutputMarker(marker, data);
}

void AddJPGOutputText(const std::string& text) {
  auto lock = LockSettings();
  S().write.texts.push_back(text.substr(0, 65533));
  SetLastError(kErrNone);
}

void SetJPGDownsampleFactors(const int* h, const int* v) {
  auto lock = LockSettings();
  auto& w = S().write;
  w.custom_sampling = h && v;
  for (int i = 0; i < 10; ++i) {
    w.h[i] = h ? std::clamp(h[i], 1, 4) : 0;
    w.v[i] = v ? std::clamp(v[i], 1, 4) : 0;
  }
  SetLastError(kErrNone);
}

void ClearPNGOutputText() {
  auto lock = LockSettings();
  S().png_text.clear();
  SetLastError(kErrNone);
}

void AddPNGOutputText(const std::string& key, const std::string& text) {
  auto lock = LockSettings();
  S().png_text.emplace_back(key.substr(0, 79), text);
  SetLastError(kErrNone);
}

JpegWriteSettings SnapshotJPGWriteSettings() {
  auto lock = LockSettings();
  return S().write;
}

std::vector<std::pair<std::string, std::string>> SnapshotPNGOutputText() {
  auto lock = LockSettings();
  return S().png_text;
}

bool GetJPGDims(Source& src, Dims& d) {
  auto bytes = src.Bytes();
  Decoder dec;
  if (setjmp(dec.err.jump)) {
    SetLastError(kErrBadJPG);
    return false;
  }
  if (bytes.empty() || !BeginDecode(dec, bytes, false)) {
    SetLastError(kErrBadJPG);
    return false;
  }
  d.width = dec.cinfo.image_width;
  d.height = dec.cinfo.image_height;
  d.bits = dec.cinfo.num_components == 1 ? 8 : 24;
  d.color_type = -1;
  d.res = {};
  if (dec.cinfo.saw_JFIF_marker) {
    d.res.x = dec.cinfo.X_density;
    d.res.y = dec.cinfo.Y_density;
    d.res.unit = dec.cinfo.density_unit;
  }
  SetLastError(kErrNone);
  return true;
}

uint8_t* ReadJPG(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, uint32_t) {
  int num, denom;
  GetJPGDCTScaleFactors(num, denom);
  return ReadJPGScaled(src, w, h, bpp, num, denom);
}

namespace {
uint8_t* DecodeJPG(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, int num, int denom);
}  // namespace

uint8_t* ReadJPGScaled(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, int num, int denom) {
  if (num < 1 || denom < 1) num = denom = 1;
  return DecodeJPG(src, w, h, bpp, num, denom);
}

namespace {

uint8_t* DecodeJPG(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, int num, int denom) {
  if (bpp != 8 && bpp != 24 && bpp != 32) {
    SetLastError(kErrBadParam);
    return nullptr;
  }
  SetLastReadDamaged(false);
  auto bytes = src.Bytes();
  if (bytes.empty()) {
    SetLastError(kErrBadJPG);
    return nullptr;
  }
  Decoder dec;
  // Blocks allocated after the jump point are freed by the error path: a
  // jump skips C++ destructors.
  uint8_t* volatile out = nullptr;
  uint8_t* volatile cmyk_row = nullptr;
  if (setjmp(dec.err.jump)) {
    FreeBlock(out);
    FreeBlock(cmyk_row);
    SetLastError(dec.err.pub.msg_code == JERR_OUT_OF_MEMORY ? kErrOutOfMemory : kErrBadJPG);
    return nullptr;
  }
  if (!BeginDecode(dec, bytes, false)) {
    SetLastError(kErrBadJPG);
    return nullptr;
  }
  auto& c = dec.cinfo;
  // A uniform picture codes to about a bit per 8 x 8 block: more pixels than
  // that allows cannot come from this many bytes.
  if (!SizeAcceptable(c.image_width, c.image_height) ||
      !PlausibleForFile(uint64_t(c.image_width) * c.image_height, bytes.size(), 1000)) {
    SetLastError(kErrTooLarge);
    return nullptr;
  }
  bool cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
  c.scale_num = static_cast<unsigned>(num);
  c.scale_denom = static_cast<unsigned>(denom);
  if (bpp == 8)
    c.out_color_space = cmyk ? JCS_CMYK : JCS_GRAYSCALE;
  else if (cmyk)
    c.out_color_space = JCS_CMYK;
  else
    c.out_color_space = bpp == 32 ? JCS_EXT_RGBA : JCS_RGB;
  jpeg_start_decompress(&c);
  const uint32_t ow = c.output_width, oh = c.output_height;
  const uint32_t bytes_pp = bpp / 8;
  out = AllocBlock(uint64_t(ow) * oh * bytes_pp);
  if (!out) {
    jpeg_abort_decompress(&c);
    return nullptr;
  }
  if (cmyk) cmyk_row = AllocBlock(uint64_t(ow) * 4);
  if (cmyk && !cmyk_row) {
    FreeBlock(out);
    jpeg_abort_decompress(&c);
    return nullptr;
  }
  const bool inverted = c.saw_Adobe_marker;
  while (c.output_scanline < oh) {
    uint8_t* row = out + size_t(c.output_scanline) * ow * bytes_pp;
    if (!cmyk) {
      JSAMPROW rows[1] = {row};
      jpeg_read_scanlines(&c, rows, 1);
      continue;
    }
    JSAMPROW rows[1] = {cmyk_row};
    jpeg_read_scanlines(&c, rows, 1);
    for (uint32_t x = 0; x < ow; ++x) {
      int C = cmyk_row[x * 4], M = cmyk_row[x * 4 + 1], Y = cmyk_row[x * 4 + 2], K = cmyk_row[x * 4 + 3];
      if (!inverted) { C = 255 - C; M = 255 - M; Y = 255 - Y; K = 255 - K; }
      uint8_t r = uint8_t(C * K / 255), g = uint8_t(M * K / 255), b = uint8_t(Y * K / 255);
      if (bpp == 8) {
        row[x] = uint8_t((r * 299 + g * 587 + b * 114) / 1000);
      } else {
        row[x * bytes_pp] = r;
        row[x * bytes_pp + 1] = g;
        row[x * bytes_pp + 2] = b;
        if (bytes_pp == 4) row[x * 4 + 3] = 255;
      }
    }
  }
  // A file cut short decodes as far as it goes; the library pads the rest.
  // It says so only by warnings (premature end of data, corrupt data
  // skipped), which the caller passes on as a damaged file.
  jpeg_finish_decompress(&c);
  FreeBlock(cmyk_row);
  w = ow;
  h = oh;
  SetLastReadDamaged(c.err->num_warnings > 0);
  SetLastError(kErrNone);
  return out;
}

}  // namespace

uint64_t WriteJPG(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
                  uint32_t quality, const Resolution& res, uint32_t flags) {
  if (!px || w == 0 || h == 0 || w > 65500 || h > 65500 || (bpp != 8 && bpp != 24) ||
      row_bytes < uint64_t(w) * (bpp / 8)) {
    SetLastError(kErrBadParam);
    return 0;
  }
  JpegWriteSettings settings = SnapshotJPGWriteSettings();
  jpeg_compress_struct c{};
  ErrorMgr err{};
  auto mgr = std::make_unique<DestMgr>();
  uint64_t start = dst.Written();
  SetupErrors(reinterpret_cast<jpeg_common_struct*>(&c), err);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    SetLastError(mgr->failed ? GetLastError() ? GetLastError() : kErrFileWrite : kErrBadJPG);
    return 0;
  }
  jpeg_create_compress(&c);
  AttachDest(c, *mgr, dst);
  c.image_width = w;
  c.image_height = h;
  c.input_components = bpp == 8 ? 1 : 3;
  c.in_color_space = bpp == 8 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, static_cast<int>(std::clamp<uint32_t>(quality, 1, 100)), TRUE);
  if (settings.custom_sampling) {
    for (int i = 0; i < c.num_components && i < 10; ++i) {
      c.comp_info[i].h_samp_factor = settings.h[i];
      c.comp_info[i].v_samp_factor = settings.v[i];
    }
  }
  c.write_JFIF_header = TRUE;
  c.density_unit = static_cast<UINT8>(res.unit >= 0 && res.unit <= 2 ? res.unit : 0);
  c.X_density = static_cast<UINT16>(std::clamp(res.x, 0.0, 65535.0));
  c.Y_density = static_cast<UINT16>(std::clamp(res.y, 0.0, 65535.0));
  if (c.X_density == 0 || c.Y_density == 0) {
    c.X_density = c.Y_density = 1;
    c.density_unit = 0;
  }
  if (flags & kJPGProgressive) jpeg_simple_progression(&c);
  c.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&c, TRUE);
  for (const auto& m : settings.markers) {
    // An APP0 JFIF marker of the store would duplicate the one just written.
    if (m.code == JPEG_APP0 && m.data.size() >= 5 && std::memcmp(m.data.data(), "JFIF", 5) == 0) continue;
    jpeg_write_marker(&c, m.code, m.data.data(), static_cast<unsigned>(m.data.size()));
  }
  for (const auto& t : settings.texts)
    jpeg_write_marker(&c, JPEG_COM, reinterpret_cast<const JOCTET*>(t.data()), static_cast<unsigned>(t.size()));
  while (c.next_scanline < h) {
    JSAMPROW rows[1] = {const_cast<JSAMPROW>(px + size_t(c.next_scanline) * row_bytes)};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  SetLastError(kErrNone);
  return dst.Written() - start;
}

bool ReadJPGMarkers(Source& src, uint32_t) {
  auto bytes = src.Bytes();
  Decoder dec;
  if (setjmp(dec.err.jump)) {
    SetLastError(kErrBadJPG);
    return false;
  }
  if (bytes.empty() || !BeginDecode(dec, bytes, true)) {
    SetLastError(kErrBadJPG);
    return false;
  }
  std::vector<JpegWriteSettings::Marker> markers;
  for (auto* m = dec.cinfo.marker_list; m; m = m->next)
    markers.push_back({m->marker, std::vector<uint8_t>(m->data, m->data + m->data_length)});
  auto lock = LockSettings();
  S().input_markers = std::move(markers);
  SetLastError(kErrNone);
  return true;
}

size_t GetJPGInputTextCount() {
  auto lock = LockSettings();
  size_t n = 0;
  for (const auto& m : S().input_markers) n += m.code == JPEG_COM;
  return n;
}

std::string GetJPGInputText(size_t i) {
  auto lock = LockSettings();
  for (const auto& m : S().input_markers) {
    if (m.code != JPEG_COM) continue;
    if (i-- == 0) return std::string(m.data.begin(), m.data.end());
  }
  return {};
}

void CopyJPGInputMetadataToOutputMetadata() {
  auto lock = LockSettings();
  for (const auto& m : S().input_markers) {
    if (m.code == JPEG_APP0 || m.code == JPEG_APP0 + 14) continue;
    if (m.code == JPEG_COM)
      S().write.texts.emplace_back(m.data.begin(), m.data.end());
    else
      S().write.markers.push_back(m);
  }
  SetLastError(kErrNone);
}

bool CopyJPGWithNewMarkers(Source& src, Dest& dst, uint32_t) {
  auto bytes = src.Bytes();
  JpegWriteSettings settings = SnapshotJPGWriteSettings();
  Decoder dec;
  jpeg_compress_struct c{};
  volatile bool c_created = false;
  auto mgr = std::make_unique<DestMgr>();
  if (setjmp(dec.err.jump)) {
    if (c_created) jpeg_destroy_compress(&c);
    SetLastError(kErrBadJPG);
    return false;
  }
  if (bytes.empty() || !BeginDecode(dec, bytes, false)) {
    SetLastError(kErrBadJPG);
    return false;
  }
  jvirt_barray_ptr* coefs = jpeg_read_coefficients(&dec.cinfo);
  // Errors of the compressor jump to the decoder's handler.
  c.err = dec.cinfo.err;
  jpeg_create_compress(&c);
  c_created = true;
  AttachDest(c, *mgr, dst);
  jpeg_copy_critical_parameters(&dec.cinfo, &c);
  c.write_JFIF_header = dec.cinfo.saw_JFIF_marker;
  jpeg_write_coefficients(&c, coefs);
  for (const auto& m : settings.markers)
    jpeg_write_marker(&c, m.code, m.data.data(), static_cast<unsigned>(m.data.size()));
  for (const auto& t : settings.texts)
    jpeg_write_marker(&c, JPEG_COM, reinterpret_cast<const JOCTET*>(t.data()), static_cast<unsigned>(t.size()));
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  jpeg_finish_decompress(&dec.cinfo);
  SetLastError(kErrNone);
  return true;
}

}  // namespace wyl::img
