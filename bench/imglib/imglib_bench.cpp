// JPEG decode and encode of a 6000 x 4000 photo (coffee.png of the shared test
// data enlarged, written at quality 92, 4:2:0) through the imaging layer and
// straight through libjpeg-turbo with the same settings (accurate DCT, fancy
// upsampling, RGB), and PNG encoding of the same photo through the imaging
// layer (deflated in strips on 1 thread and on all) and straight through
// libpng at the same level, one row after another. The photo is also written
// to $TMPDIR/imglib_bench_24mp.jpg so that libjpeg-turbo's own figures can be
// taken for the same file:
//   tjbench /tmp/imglib_bench_24mp.jpg 92 -rgb -subsamp 420
//   tjbench /tmp/imglib_bench_24mp.jpg -rgb     (decompression only)
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "imglib/codecs.h"
#include "imglib/pixel_ops.h"
#include "platform/core/parallel.h"

namespace {

using namespace wyl::img;

struct Photo {
  uint32_t w = 6000, h = 4000;
  std::vector<uint8_t> rgb, jpeg;
};

const Photo& GetPhoto() {
  static Photo p = [] {
    Photo ph;
    ph.rgb.resize(size_t(ph.w) * ph.h * 3);
    const char* root = std::getenv("WYL_TESTDATA");
    std::filesystem::path file = root ? std::filesystem::path(root) / "photos/coffee.png"
                                      : std::filesystem::path(WYL_SOURCE_DIR) / "../shared/testdata/photos/coffee.png";
    auto src = OpenFileSource(file);
    uint32_t sw = 0, sh = 0;
    uint8_t* small = src ? ReadPNG(*src, sw, sh, 24, nullptr) : nullptr;
    if (small) {
      ResizeImage(small, sw, sh, sw * 3, ph.rgb.data(), ph.w, ph.h, ph.w * 3, 3, 17);
      FreeBlock(small);
    } else {
      for (size_t i = 0; i < ph.rgb.size(); ++i) ph.rgb[i] = uint8_t((i * 2654435761u) >> 24);
    }
    auto dst = OpenVectorDest(ph.jpeg);
    WriteJPG(*dst, ph.rgb.data(), ph.w, ph.h, 24, ph.w * 3, 92, Resolution{}, 0);
    const auto out = std::filesystem::temp_directory_path() / "imglib_bench_24mp.jpg";
    if (FILE* f = std::fopen(out.c_str(), "wb")) {
      std::fwrite(ph.jpeg.data(), 1, ph.jpeg.size(), f);
      std::fclose(f);
    }
    return ph;
  }();
  return p;
}

void BM_DecodeImglib(benchmark::State& st) {
  const Photo& p = GetPhoto();
  for (auto _ : st) {
    auto src = OpenMemorySource(p.jpeg.data(), p.jpeg.size());
    uint32_t w, h;
    uint8_t* px = ReadJPG(*src, w, h, 24);
    benchmark::DoNotOptimize(px);
    FreeBlock(px);
  }
  st.counters["MP/s"] = benchmark::Counter(double(p.w) * p.h / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DecodeLibjpeg(benchmark::State& st) {
  const Photo& p = GetPhoto();
  std::vector<uint8_t> out(p.rgb.size());
  for (auto _ : st) {
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, p.jpeg.data(), static_cast<unsigned long>(p.jpeg.size()));
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    while (c.output_scanline < c.output_height) {
      JSAMPROW row = out.data() + size_t(c.output_scanline) * c.output_width * 3;
      jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    benchmark::DoNotOptimize(out.data());
  }
  st.counters["MP/s"] = benchmark::Counter(double(p.w) * p.h / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_EncodeImglib(benchmark::State& st) {
  const Photo& p = GetPhoto();
  std::vector<uint8_t> out;
  out.reserve(p.jpeg.size() * 2);
  for (auto _ : st) {
    out.clear();
    auto dst = OpenVectorDest(out);
    benchmark::DoNotOptimize(WriteJPG(*dst, p.rgb.data(), p.w, p.h, 24, p.w * 3, 92, Resolution{}, 0));
  }
  st.counters["MP/s"] = benchmark::Counter(double(p.w) * p.h / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_EncodeLibjpeg(benchmark::State& st) {
  const Photo& p = GetPhoto();
  for (auto _ : st) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = p.w;
    c.image_height = p.h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 92, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(p.rgb.data() + size_t(c.next_scanline) * p.w * 3);
      jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    benchmark::DoNotOptimize(size);
    std::free(buf);
  }
  st.counters["MP/s"] = benchmark::Counter(double(p.w) * p.h / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Argument: the thread limit (0: all the machine has).
void BM_EncodePNGImglib(benchmark::State& st) {
  const Photo& p = GetPhoto();
  const int before = wyl::GetParallelThreadLimit();
  wyl::SetParallelThreadLimit(static_cast<int>(st.range(0)));
  std::vector<uint8_t> out;
  for (auto _ : st) {
    out.clear();
    auto dst = OpenVectorDest(out);
    benchmark::DoNotOptimize(WritePNG(*dst, p.rgb.data(), p.w, p.h, p.w * 3, 8, 0, nullptr, 2, 0, Resolution{}, 0));
  }
  wyl::SetParallelThreadLimit(before);
  st.counters["MB"] = double(out.size()) / 1e6;
  st.counters["MP/s"] = benchmark::Counter(double(p.w) * p.h / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_EncodePNGLibpng(benchmark::State& st) {
  const Photo& p = GetPhoto();
  std::vector<uint8_t> out;
  for (auto _ : st) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp s, png_bytep d, png_size_t n) {
          auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(s));
          v->insert(v->end(), d, d + n);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, p.w, p.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (uint32_t y = 0; y < p.h; ++y) png_write_row(png, p.rgb.data() + size_t(y) * p.w * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
  }
  st.counters["MB"] = double(out.size()) / 1e6;
  st.counters["MP/s"] = benchmark::Counter(double(p.w) * p.h / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_DecodeImglib)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DecodeLibjpeg)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_EncodeImglib)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_EncodeLibjpeg)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_EncodePNGImglib)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_EncodePNGLibpng)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_MAIN();
