// One image operation as a whole process, the counterpart of a `vips`
// command: read a file, run the operation on the image object, write a JPEG.
//   imageops_cli gauss IN OUT SIGMA | median IN OUT SIZE | resize IN OUT FACTOR
#include <cstdio>
#include <cstdlib>
#include <string>

#include "imaging/is_image_ex.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: imageops_cli gauss|median|resize IN OUT VALUE\n");
    return 2;
  }
  const std::string op = argv[1];
  const double v = std::atof(argv[4]);
  wyl::CISImageEx im;
  if (uint32_t s = im.LoadFile(argv[2])) {
    std::fprintf(stderr, "read %s: %u\n", argv[2], s);
    return 1;
  }
  uint32_t s = 0;
  if (op == "gauss") s = im.GaussianBlur(v);
  else if (op == "median") s = im.Filter(7, int(v), 0);
  else if (op == "resize") s = im.Resize(int(im.m_nWidth * v), int(im.m_nHeight * v), 6);  // Lanczos-3, as vips
  else return 2;
  if (s) {
    std::fprintf(stderr, "%s: %u\n", op.c_str(), s);
    return 1;
  }
  if (uint32_t w = im.SaveFile(argv[3], 0)) {
    std::fprintf(stderr, "write %s: %u\n", argv[3], w);
    return 1;
  }
  return 0;
}
