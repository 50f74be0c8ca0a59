// Every engine algorithm on null buffers and sizes of 0, negative or 1 x 1:
// bad sizes make an operation do nothing (and never read or write outside
// the buffer it was given).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/algo/anisotropic_smoothing.h"
#include "engine/algo/gaussian_rec_blur.h"
#include "engine/algo/laplace_pyramid.h"
#include "engine/algo/my_quantize.h"
#include "engine/algo/octree_quantize.h"
#include "engine/algo/planar_bitmap.h"
#include "engine/algo/simple_fft.h"

using namespace wyl::engine;

TEST(EngineAlgorithms, BadSizesDoNothing) {
  struct Op {
    const char* name;
    std::function<void(uint8_t*, int, int)> run;
  };
  const CGaussianRecBlur blur, pblur(true);
  const CAnisotropicSmoothing morph;
  const std::vector<Op> ops = {
      {"BlurDeriche", [&](uint8_t* p, int w, int h) { blur.BlurDeriche(p, w, h, 5, 5, 4); }},
      {"BlurDerichePar", [&](uint8_t* p, int w, int h) { pblur.BlurDeriche(p, w, h, 5, 5, 4); }},
      {"BlurSmallKernel", [&](uint8_t* p, int w, int h) { blur.BlurSmallKernel(p, w, h, 1, 1, 4); }},
      {"BlurGray8", [&](uint8_t* p, int w, int h) { blur.BlurGray8(p, w, h, 4); }},
      {"BlurColor8", [&](uint8_t* p, int w, int h) { blur.BlurColor8(p, w, h, 4, 4); }},
      {"StackBlurGray8", [&](uint8_t* p, int w, int h) { blur.StackBlurGray8(p, w, h, 3, 3); }},
      {"StackBlurBGRA", [&](uint8_t* p, int w, int h) { blur.StackBlurBGRA(p, w, h, 3, 3); }},
      {"Sharpen", [&](uint8_t* p, int w, int h) { blur.Sharpen(p, w, h, 4, 50); }},
      {"Unsharp", [&](uint8_t* p, int w, int h) { blur.UnsharpMaskDeriche(p, p, w, h, 3, 1, 0, 4); }},
      {"Dilate", [&](uint8_t* p, int w, int h) { morph.DilateDisc(p, w, h, 3, 1, 4); }},
      {"Erode", [&](uint8_t* p, int w, int h) { morph.ErodeDisc(p, w, h, 3, 0, 4); }},
      {"Outline", [&](uint8_t* p, int w, int h) { morph.GradientOutline(p, w, h, 1, 20); }},
      {"GradientNorm", [&](uint8_t* p, int w, int h) { morph.GradientNormImage(p, w, h, 0.5f, 1, 0, 100); }},
      {"Octree", [&](uint8_t* p, int w, int h) { OctreeQuantize(p, w, h, 4); }},
      {"BinarySplit", [&](uint8_t* p, int w, int h) { CMyQuantize().Quantize(p, w, h, 4); }},
      {"Pyramid", [&](uint8_t* p, int w, int h) {
         CLaplacePyramid l;
         l.Build(p, w, h, 8);
         l.Collapse();
         l.GetImage(p, w, h);
         l.BuildMasks(p, w, h, 8);
       }},
      {"Planar", [&](uint8_t* p, int w, int h) {
         CPlanarBitmap b;
         b.FromBitmap32(p, w, h);
         b.ToBitmap32(p, w, h);
       }},
  };
  const int sizes[][2] = {{0, 0}, {-1, 5}, {5, -1}, {0, 7}, {-3, -3}};
  for (const Op& op : ops) {
    std::vector<uint8_t> buf(64, 0x5A);
    for (const auto& s : sizes) {
      op.run(buf.data(), s[0], s[1]);
      EXPECT_EQ(buf, std::vector<uint8_t>(64, 0x5A)) << op.name << " " << s[0] << "x" << s[1];
      op.run(nullptr, 4, 4);
    }
    // 1 x 1 and 2 x 1 images do not read or write beyond their pixels.
    std::vector<uint8_t> one = {10, 20, 30, 40, 0xEE, 0xEE, 0xEE, 0xEE};
    op.run(one.data(), 1, 1);
    EXPECT_EQ(one[4], 0xEE) << op.name;
    std::vector<uint8_t> two = {10, 20, 30, 40, 50, 60, 70, 80, 0xEE, 0xEE, 0xEE, 0xEE};
    op.run(two.data(), 2, 1);
    op.run(two.data(), 1, 2);
    EXPECT_EQ(two[8], 0xEE) << op.name;
  }
  // The FFT on lines and planes of no length.
  CSimpleFFT fft(4);
  float re[4] = {1, 2, 3, 4}, im[4] = {0, 0, 0, 0};
  fft.FFT(0, 0, -1, re, im);
  fft.FFT2D(re, im, 0, 4, 1);
  fft.RealFFT2D(re, -2, 2, 1);
  fft.RealFFT(nullptr, 2, 4, 1);
  EXPECT_EQ(re[3], 4.0f);
}
