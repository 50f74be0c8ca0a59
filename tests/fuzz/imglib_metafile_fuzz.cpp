// libFuzzer target: the metafile renderer (WMF through libwmf, EMF through
// libemf2svg and librsvg), which reads from a file: each input is written to
// a private temporary file first.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "imglib/codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    char name[] = "/tmp/imglib_metafile_fuzz_XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  uint32_t w = 0, h = 0;
  wyl::img::FreeBlock(wyl::img::ReadMetafile(path, w, h, 100, 100));
  return 0;
}
