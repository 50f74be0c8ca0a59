// A whole-process blur for comparing against `vips gaussblur`: reads a
// binary PPM (P6, 8-bit), blurs it, writes a PPM.
//   filters_blur_cli make OUT.ppm WIDTH HEIGHT      writes the test picture
//   filters_blur_cli yvv|stack IN.ppm OUT.ppm SIGMA [THREADS]
// WYL_VECTOR_BLUR=0|1|2 in the environment caps the recursive blur's vectors
// (g_bVectorBlur: scalar, four lanes, eight), so that the four-lane path can
// be measured on a processor that has the eight-lane one.
// The input is read through a read-only mapping of the file and the result
// is made straight in a mapping of the output file, so the process neither
// copies the picture through read() and write() nor holds a second copy of
// it: the recursive blur's row pass reads the input's pages and writes the
// output's. Where the output cannot be mapped (a pipe), the result goes
// through a buffer and write().
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/filters/blur_test_picture.h"
#include "imaging/gaussian_rec_blur.h"
#include "platform/core/parallel.h"

namespace {

// A read-only or shared mapping of a whole file, unmapped when done.
struct Mapping {
  uint8_t* p = nullptr;
  size_t n = 0;
  Mapping() = default;
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  ~Mapping() {
    if (p) munmap(p, n);
  }
  bool Map(int fd, size_t bytes, bool writable) {
    if (bytes == 0) return false;
    const int prot = writable ? PROT_READ | PROT_WRITE : PROT_READ;
    // The input's pages are in the page cache already: map them all at once.
    // The output's are made with one write-fault call below instead of one
    // fault a page.
    const int flags = writable ? MAP_SHARED : MAP_PRIVATE | MAP_POPULATE;
    void* m = mmap(nullptr, bytes, prot, flags, fd, 0);
    if (m == MAP_FAILED) return false;
    p = static_cast<uint8_t*>(m);
    n = bytes;
#ifdef MADV_POPULATE_WRITE
    if (writable) madvise(p, n, MADV_POPULATE_WRITE);  // a refusal leaves the faults to the blur
#endif
    return true;
  }
};

// Skips white space and comment lines of a PPM header, then reads a decimal.
bool HeaderNumber(const uint8_t* h, size_t size, size_t& at, int64_t& value) {
  for (;;) {
    while (at < size && (h[at] == ' ' || h[at] == '\t' || h[at] == '\n' || h[at] == '\r')) ++at;
    if (at < size && h[at] == '#') {
      while (at < size && h[at] != '\n') ++at;
      continue;
    }
    break;
  }
  if (at >= size || h[at] < '0' || h[at] > '9') return false;
  value = 0;
  while (at < size && h[at] >= '0' && h[at] <= '9') {
    value = value * 10 + (h[at++] - '0');
    if (value > (int64_t(1) << 31)) return false;
  }
  return true;
}

// The input picture: its mapping and where its pixels start.
struct Input {
  Mapping file;
  const uint8_t* pixels = nullptr;
  int w = 0, h = 0;
  dev_t dev = 0;
  ino_t ino = 0;
};

bool ReadPpm(const char* path, Input& in) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 3 &&
            in.file.Map(fd, static_cast<size_t>(st.st_size), false);
  close(fd);
  if (!ok) return false;
  in.dev = st.st_dev;
  in.ino = st.st_ino;
  const uint8_t* f = in.file.p;
  const size_t size = in.file.n;
  size_t at = 2;
  int64_t w = 0, h = 0, maxv = 0;
  ok = f[0] == 'P' && f[1] == '6' && HeaderNumber(f, size, at, w) && HeaderNumber(f, size, at, h) &&
       HeaderNumber(f, size, at, maxv) && maxv == 255 && w > 0 && h > 0 && w * h <= (int64_t(1) << 30) &&
       at < size;
  if (!ok) return false;
  ++at;  // the single white-space byte after the maximum
  if (static_cast<uint64_t>(size - at) < static_cast<uint64_t>(w) * h * 3) return false;
  in.pixels = f + at;
  in.w = static_cast<int>(w);
  in.h = static_cast<int>(h);
  return true;
}

bool WriteAll(int fd, const void* data, size_t bytes) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (bytes > 0) {
    const ssize_t k = write(fd, p, bytes);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    bytes -= static_cast<size_t>(k);
  }
  return true;
}

// Writes a PPM of w x h pixels whose bytes `fill` makes in place: in the
// mapped output file, or in a buffer written after.
template <class Fill>
bool WritePpm(const char* path, int w, int h, Fill fill) {
  const std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  const size_t bytes = static_cast<size_t>(w) * h * 3, total = header.size() + bytes;
  const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = false;
  struct stat st {};
  // Space is reserved before the pages are written, so that a full disk is
  // an error here rather than a fault while the blur writes.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && posix_fallocate(fd, 0, static_cast<off_t>(total)) == 0) {
    Mapping out;
    if (out.Map(fd, total, true)) {
      std::memcpy(out.p, header.data(), header.size());
      fill(out.p + header.size());
      ok = true;
    }
  }
  if (!ok) {  // not a regular file, or one that cannot be mapped
    std::vector<uint8_t> px(bytes);
    fill(px.data());
    ok = (S_ISREG(st.st_mode) ? ftruncate(fd, 0) == 0 : true) && WriteAll(fd, header.data(), header.size()) &&
         WriteAll(fd, px.data(), px.size());
  }
  return close(fd) == 0 && ok;
}

int Usage() {
  std::fprintf(stderr,
               "usage: filters_blur_cli make OUT.ppm WIDTH HEIGHT\n"
               "       filters_blur_cli yvv|stack IN.ppm OUT.ppm SIGMA [THREADS]\n"
               "environment: WYL_VECTOR_BLUR=0|1|2 caps the recursive blur's vectors at none\n"
               "(scalar), four lanes (AVX2) or eight (AVX-512, the default; four where the\n"
               "processor lacks it)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  if (cmd == "make" && argc == 5) {
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    if (w <= 0 || h <= 0) return Usage();
    return WritePpm(argv[2], w, h, [&](uint8_t* px) { wyl::bench::FillBlurTestPicture(px, w, h); }) ? 0 : 1;
  }
  if ((cmd != "yvv" && cmd != "stack") || argc < 5) return Usage();
  const double sigma = std::atof(argv[4]);
  if (argc > 5) wyl::SetParallelThreadLimit(std::atoi(argv[5]));
  if (const char* lanes = std::getenv("WYL_VECTOR_BLUR")) {
    const std::string v = lanes;
    if (v != "0" && v != "1" && v != "2") return Usage();
    wyl::g_bVectorBlur = v[0] - '0';
  }
  Input in;
  if (!ReadPpm(argv[2], in)) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  const int w = in.w, h = in.h;
  struct stat out {};
  if (stat(argv[3], &out) == 0 && out.st_dev == in.dev && out.st_ino == in.ino) {
    std::fprintf(stderr, "%s is the input itself\n", argv[3]);  // emptying it would pull the input away
    return 1;
  }
  const bool written = WritePpm(argv[3], w, h, [&](uint8_t* px) {
    wyl::CGaussianRecBlur blur;
    if (cmd == "yvv") {
      blur.BlurColor8(in.pixels, px, w, h, 2.0 * sigma, 3);
    } else {
      std::memcpy(px, in.pixels, static_cast<size_t>(w) * h * 3);
      const auto r = static_cast<uint32_t>(std::lround(std::sqrt(6.0 * sigma * sigma + 1.0) - 1.0));
      blur.StackBlurRGB(px, w, h, r, r);
    }
  });
  if (!written) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
