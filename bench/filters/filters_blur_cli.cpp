// A whole-process blur for comparing against `vips gaussblur`: reads a
// binary PPM (P6, 8-bit), blurs it, writes a PPM.
//   filters_blur_cli make OUT.ppm WIDTH HEIGHT      writes the test picture
//   filters_blur_cli yvv|stack IN.ppm OUT.ppm SIGMA [THREADS]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "imaging/gaussian_rec_blur.h"
#include "platform/core/parallel.h"

namespace {

// The picture's bytes: read straight into memory that is neither cleared
// first nor faulted in page by page (huge pages where the system grants
// them), as an image library's own buffers would be.
struct Pixels {
  uint8_t* p = nullptr;
  size_t n = 0;
  ~Pixels() { std::free(p); }
  bool Allocate(size_t bytes) {
    constexpr size_t kHuge = size_t(2) << 20;
    const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    p = static_cast<uint8_t*>(std::aligned_alloc(kHuge, rounded));
    if (!p) return false;
    madvise(p, rounded, MADV_HUGEPAGE);
    n = bytes;
    return true;
  }
  uint8_t* data() { return p; }
  const uint8_t* data() const { return p; }
  size_t size() const { return n; }
};

bool ReadPpm(const char* path, Pixels& px, int& w, int& h) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  int maxv = 0;
  bool ok = std::fscanf(f, "P6 %d %d %d", &w, &h, &maxv) == 3 && maxv == 255 && w > 0 &&
            h > 0 && int64_t(w) * h <= (int64_t(1) << 30) && std::fgetc(f) != EOF;
  if (ok) ok = px.Allocate(static_cast<size_t>(w) * h * 3);
  if (ok) ok = std::fread(px.data(), 1, px.size(), f) == px.size();
  std::fclose(f);
  return ok;
}

bool WritePpm(const char* path, const uint8_t* px, size_t bytes, int w, int h) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  bool ok = std::fwrite(px, 1, bytes, f) == bytes;
  return std::fclose(f) == 0 && ok;
}

int Usage() {
  std::fprintf(stderr,
               "usage: filters_blur_cli make OUT.ppm WIDTH HEIGHT\n"
               "       filters_blur_cli yvv|stack IN.ppm OUT.ppm SIGMA [THREADS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  if (cmd == "make" && argc == 5) {
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    if (w <= 0 || h <= 0) return Usage();
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
    uint32_t s = 1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        s = s * 214013u + 2531011u;
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        p[0] = static_cast<uint8_t>((x * 255) / w ^ ((s >> 16) & 31));
        p[1] = static_cast<uint8_t>((y * 255) / h ^ ((s >> 21) & 31));
        p[2] = static_cast<uint8_t>(((x + y) & 255) ^ ((s >> 26) & 31));
      }
    return WritePpm(argv[2], px.data(), px.size(), w, h) ? 0 : 1;
  }
  if ((cmd != "yvv" && cmd != "stack") || argc < 5) return Usage();
  const double sigma = std::atof(argv[4]);
  if (argc > 5) wyl::SetParallelThreadLimit(std::atoi(argv[5]));
  Pixels px;
  int w = 0, h = 0;
  if (!ReadPpm(argv[2], px, w, h)) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  wyl::CGaussianRecBlur blur;
  if (cmd == "yvv") {
    blur.BlurColor8(px.data(), w, h, 2.0 * sigma, 3);
  } else {
    const auto r = static_cast<uint32_t>(std::lround(std::sqrt(6.0 * sigma * sigma + 1.0) - 1.0));
    blur.StackBlurRGB(px.data(), w, h, r, r);
  }
  if (!WritePpm(argv[3], px.data(), px.size(), w, h)) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
