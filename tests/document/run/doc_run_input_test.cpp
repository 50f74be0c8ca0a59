// The picture a run paints: the crop selection and the sizes it gives, the
// input file read again at the run start, the masks cut to the crop, what a
// new picture forgets, the log, the direction fields (the Follow pane's own
// field, coherent sweep angles, the sky's swirl) and the mosaic merges.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "document/wyl_doc.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

using test::MeanAbsDiff;
using test::Prepared;
namespace fs = std::filesystem;

void Solid(CISImageEx& im, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
  ASSERT_EQ(im.Create(w, h, 24), 0u);
  for (uint32_t y = 0; y < im.m_nHeight; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = im.GetPixels() + static_cast<size_t>(y) * im.GetRowBytes() + 3 * x;
      p[0] = r, p[1] = g, p[2] = b;
    }
}

// The pixels of a 24-bit image, rows packed.
std::vector<uint8_t> Packed(const CISImageEx& im) {
  std::vector<uint8_t> out;
  for (uint32_t y = 0; y < im.m_nHeight; ++y) {
    const uint8_t* p = im.GetPixels() + static_cast<size_t>(y) * im.GetRowBytes();
    out.insert(out.end(), p, p + static_cast<size_t>(im.m_nWidth) * 3);
  }
  return out;
}

// --- crop selection and sizes ----------------------------------------------------

TEST(RunInputCrop, SizesFollowTheCropFittedIntoTheCanvasHalfSize) {
  struct Case {
    const char* name;
    int32_t picW, picH;
    Rect crop;
    int32_t refW, refH;
    int32_t w, h;
  } cases[] = {
      {"no crop", 1600, 1200, {}, 1, 1, 800, 600},
      {"whole picture", 1600, 1200, {0, 0, 400, 300}, 400, 300, 800, 600},
      {"degenerate", 1600, 1200, {100, 0, 100, 300}, 400, 300, 800, 600},
      {"2:1 of a square", 1000, 1000, {0, 0, 100, 50}, 100, 100, 800, 400},
      {"1:2 of a square", 1000, 1000, {10, 0, 35, 50}, 100, 100, 400, 800},
      {"drawn upwards", 1000, 1000, {0, 50, 100, 0}, 100, 100, 800, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWYLDoc d;
    CISImageEx pic;
    Solid(pic, c.picW, c.picH, 90, 90, 90);
    ASSERT_TRUE(d.SetInputFromImage(pic, "pic"));
    if (c.refW != 1) d.SetCropSelection(c.crop, c.refW, c.refH);
    int32_t w, h;
    d.PaintRun().GetRunInputSize(w, h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    // The status bar's output size is the run's (k = 2 at the smallest size).
    EXPECT_EQ(d.OutputWidth(), 2 * CWYLDoc::WorkingSide(c.w, 0));
  }
}

TEST(RunInputCrop, CopyCropRegionCutsTheMaskOrResamplesTheWhole) {
  CWYLDoc d;
  // 4 x 2: left half 0, right half 200.
  const std::vector<uint8_t> mask = {0, 0, 200, 200, 0, 0, 200, 200};
  auto cut = [&] { return d.PaintRun().CopyCropRegion(mask.data(), 4, 2, 4, 2); };
  EXPECT_EQ(cut(), mask);
  d.SetCropSelection({50, 0, 100, 100}, 100, 100);
  EXPECT_EQ(cut(), std::vector<uint8_t>(8, 200));
  d.SetCropSelection({0, 0, 100, 100}, 100, 100);  // the whole reference space
  EXPECT_EQ(cut(), mask);
  d.SetCropSelection({50, 0, 50, 100}, 100, 100);  // empty
  EXPECT_EQ(cut(), mask);
  d.SetCropSelection({50, 0, 100, 100}, 0, 100);   // no reference size
  EXPECT_EQ(cut(), mask);
}

TEST(RunInputCrop, TheRunPaintsTheCroppedPartOfTheRealPhoto) {
  Prepared whole("coffee.png"), right("coffee.png");
  whole.Run([](CWYLDoc&) {});
  right.Run([](CWYLDoc& d) { d.SetCropSelection({50, 0, 100, 100}, 100, 100); });
  const CISImageEx& a = whole.r.doc->PaintRun().RunInput();
  const CISImageEx& b = right.r.doc->PaintRun().RunInput();
  const int32_t W = static_cast<int32_t>(b.m_nWidth), H = static_cast<int32_t>(b.m_nHeight);
  // Half the picture's aspect, fitted into 800 x 800 again.
  EXPECT_NEAR(static_cast<double>(W) / H, 0.5 * a.m_nWidth / a.m_nHeight, 0.02);
  EXPECT_EQ(right.r.doc->OutputWidth(), 2 * W);
  CISImageEx stored;
  ASSERT_EQ(stored.LoadTempImage("wyltemp_cropinp.tmp"), 1u);
  EXPECT_EQ(stored.m_nWidth, 2u * W);
  // The cropped input is the right half of the whole one, not the left.
  auto half = [&](int32_t x0) {
    CISImageEx h;
    EXPECT_EQ(h.Copy(a), 0u);
    EXPECT_EQ(h.Crop(x0, x0 + static_cast<int32_t>(a.m_nWidth) / 2, 0, static_cast<int32_t>(a.m_nHeight)), 0u);
    CISImageEx s;
    EXPECT_EQ(s.ScaleBilinearFrom(h, W, H), 0u);
    return Packed(s);
  };
  const double toRight = MeanAbsDiff(half(static_cast<int32_t>(a.m_nWidth) / 2), Packed(b));
  const double toLeft = MeanAbsDiff(half(0), Packed(b));
  EXPECT_LT(toRight, 8.0);
  EXPECT_GT(toLeft, 3 * toRight);
  // The run's thumbnail of the working input.
  const CISImageEx& t = right.r.doc->PaintRun().InputThumb();
  EXPECT_TRUE(t.HasImage());
  EXPECT_TRUE(t.m_nWidth == 50u || t.m_nHeight == 30u);
}

TEST(RunInputCrop, MasksPaintedOverThePictureAreCutToTheCrop) {
  // Defocus over the left half only: a crop of the right half leaves no blur.
  Prepared plain("astronaut.png"), defocused("astronaut.png");
  const Rect rightHalf{50, 0, 100, 100};
  plain.Run([&](CWYLDoc& d) { d.SetCropSelection(rightHalf, 100, 100); });
  defocused.Run([&](CWYLDoc& d) {
    d.SetCropSelection(rightHalf, 100, 100);
    d.PaintRun().SetDefocusMaskSize(40, 40);
    d.PaintRun().DefocusMask().assign(40 * 40, 0);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 20; ++x) d.PaintRun().DefocusMask()[y * 40 + x] = 255;
    d.PaintRun().SetDefocusAmount(4);
    // The user's detail mask: 0 on the left half, 200 on the right.
    d.PaintRun().SetDetailMaskSize(10, 10);
    d.PaintRun().DetailMask().assign(100, 200);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 5; ++x) d.PaintRun().DetailMask()[y * 10 + x] = 0;
  });
  EXPECT_LT(MeanAbsDiff(plain.Pixels(), defocused.Pixels()), 1.01);
  CWYLDoc& d = *defocused.r.doc;
  d.m_bDetailField = 0;
  d.PaintRun().BuildRunDetailMask();
  ASSERT_EQ(d.PaintRun().RunDetailMask().size(), static_cast<size_t>(d.Canvas().WorkWidth()) * d.Canvas().WorkHeight());
  EXPECT_EQ(std::set<uint8_t>(d.PaintRun().RunDetailMask().begin(), d.PaintRun().RunDetailMask().end()), std::set<uint8_t>{200});
}

TEST(RunInputCrop, ANewPictureForgetsCropAndMasksAnEditKeepsThem) {
  test::RunDoc r;
  CWYLDoc& d = *r.doc;
  ASSERT_TRUE(r.Load("chelsea.png"));
  auto mark = [&] {
    d.SetCropSelection({10, 10, 60, 60}, 100, 100);
    d.PaintRun().DetailMask().assign(16, 9);
    d.PaintRun().SetDetailMaskSize(4, 4);
    d.PaintRun().DefocusMask().assign(16, 9);
    d.PaintRun().SetDefocusMaskSize(4, 4);
    d.PaintRun().SetDetailMaskValue(5);
  };
  mark();
  CISImageEx edited;
  ASSERT_EQ(edited.Copy(d.InputFileImage()), 0u);
  ASSERT_TRUE(d.Panes().ReplaceInputImage(edited));
  double f[4];
  EXPECT_TRUE(d.GetCropFractions(f));
  EXPECT_EQ(d.PaintRun().DetailMaskValue(), 5);
  EXPECT_FALSE(d.PaintRun().DetailMask().empty());
  ASSERT_TRUE(r.Load("coffee.png"));
  EXPECT_FALSE(d.GetCropFractions(f));
  EXPECT_EQ(d.PaintRun().CropActive(), 0);
  EXPECT_TRUE(d.PaintRun().DetailMask().empty() && d.PaintRun().DefocusMask().empty());
  EXPECT_EQ(d.PaintRun().DetailMaskW(), 0);
  EXPECT_EQ(d.PaintRun().DetailMaskValue(), 0);
  EXPECT_EQ(d.PaintRun().PortraitMaskValue(), 60);
}

// --- the input file read again at the run start ----------------------------------

TEST(RunInputFile, TheRunReadsTheFileAgainUnlessItIsRawOrChangedShape) {
  struct Case {
    const char* name;
    const char* file;
    int32_t changedW;  // the file is rewritten in red at this width (0: removed)
    bool paintsTheFile;
  } cases[] = {{"same shape", "pic.png", 300, true},
               {"changed shape", "pic.png", 200, false},
               {"camera raw name", "pic.dng", 300, false},
               {"file gone", "pic.png", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = test::ScratchDir("run_input_file") / c.file;
    CISImageEx blue;
    Solid(blue, 300, 200, 0, 0, 255);
    ASSERT_EQ(blue.SaveFile(path, 6), 0u);  // PNG whatever the name
    Prepared p("chelsea.png");
    ASSERT_TRUE(p.r.doc->LoadInput(path));
    std::error_code ec;
    fs::remove(path, ec);
    if (c.changedW) {
      CISImageEx red;
      Solid(red, c.changedW, 200, 255, 0, 0);
      ASSERT_EQ(red.SaveFile(path, 6), 0u);
    }
    p.Run([](CWYLDoc& d) { d.m_nBrightness = 0; });
    const uint8_t* px = p.r.doc->PaintRun().RunInput().GetPixels();
    EXPECT_EQ(px[0] > px[2], c.paintsTheFile) << int(px[0]) << " " << int(px[2]);
  }
}

TEST(RunInputFile, ALargeInputIsWorkedOnFromItsReducedCopyAndKeepsItsOpenedName) {
  const fs::path dir = test::ScratchDir("run_input_reduced");
  const fs::path temp = dir / "temp";
  fs::create_directories(temp);
  struct Case {
    const char* file;
    int32_t w, h;
    bool reduced;
    int32_t workW, workH;  // the sides of the file the document works from
  } cases[] = {{"wide.png", 2401, 100, true, 2400, 99},
               {"tall.png", 1000, 3000, true, 800, 2400},
               {"square.png", 2400, 2400, false, 2400, 2400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = dir / c.file;
    CISImageEx pic;
    Solid(pic, c.w, c.h, 30, 120, 210);
    ASSERT_EQ(pic.SaveFile(path, 6), 0u);
    CWYLDoc d;
    test::HostOf(d).tempFolder = [&] { return temp; };
    ASSERT_TRUE(d.LoadInput(path));
    EXPECT_EQ(d.OpenedPath(), path);
    EXPECT_EQ(d.InputPath(), c.reduced ? temp / "wyl_newinput.bmp" : path);
    CISImageEx work;
    ASSERT_EQ(work.LoadFile(d.InputPath()), 0u);
    EXPECT_EQ(work.m_nWidth, static_cast<uint32_t>(c.workW));
    EXPECT_EQ(work.m_nHeight, static_cast<uint32_t>(c.workH));
    // Saves are still named after the file the user opened.
    EXPECT_EQ(d.MakeProposedName("_WYL", false), fs::path(c.file).stem().string() + "_WYL");
  }
}

// --- the log -----------------------------------------------------------------------

TEST(RunInputLog, KeepsTenLinesAndABatchRunNotesTheTemplateLoad) {
  CWYLDoc d;
  for (int i = 0; i < 12; ++i) d.PaintRun().AddLogLine("line " + std::to_string(i), i == 11, 3);
  const std::vector<std::string> log = d.GetLogLines();
  ASSERT_EQ(log.size(), 10u);
  EXPECT_EQ(log.front(), "3line 2");
  EXPECT_EQ(log.back().size(), std::string("3hh:mm:ss line 11").size());
  for (int keep : {0, 1}) {
    Prepared p("rocket.jpg");
    p.r.doc->SetBatchMode(1);
    p.r.doc->m_bBatchKeepAdjustments = keep;
    p.Run([](CWYLDoc&) {});
    const std::vector<std::string> lines = p.r.doc->GetLogLines();
    const bool noted = !lines.empty() && lines.back().find("ZEF Re-Loaded") != std::string::npos;
    EXPECT_EQ(noted, keep == 0);
  }
}

// --- direction fields ------------------------------------------------------------------

// The angles the search draws for the first tip at a grid of points of the
// working picture, `cells` apart across and down.
std::vector<float> GridAngles(const CWYLDoc& d, int cells, uint32_t seed, int32_t margin) {
  SearchRandom rng(seed);
  std::vector<float> angles;
  for (int32_t y = margin; y < d.Canvas().WorkHeight(); y += d.Canvas().WorkHeight() / cells)
    for (int32_t x = margin; x < d.Canvas().WorkWidth(); x += d.Canvas().WorkWidth() / cells)
      angles.push_back(d.Canvas().DrawRunAngle(rng, 2, x, y));
  return angles;
}

// Angles the search draws at a grid of points of the working picture.
std::set<int> DrawnAngles(const CWYLDoc& d) {
  std::set<int> angles;
  for (float a : GridAngles(d, 7, 7, 5)) angles.insert(static_cast<int>(std::lround(a * 1000)));
  return angles;
}

TEST(RunDirectionFields, TheFollowPanesFieldSteersTheStrokes) {
  for (int custom : {0, 1}) {
    SCOPED_TRACE(custom);
    Prepared p("rocket.jpg");
    p.Run(
        [&](CWYLDoc& d) {
          d.m_brushEngine.m_bTensorUse = 0;
          d.m_nBrushLimitAngle = 360;
          d.PaintRun().Run().searchSetting = 0;
          d.Panes().SetCustomBrushFollow(custom);
          d.Panes().FollowFlowUnderpaint().Init(512, 64);  // every cell a quarter turn
        },
        true);
    CWYLDoc& d = *p.r.doc;
    EXPECT_EQ(d.PaintRun().RunDirectionField(), custom);
    EXPECT_EQ(d.PaintRun().RunCustomFollow(), custom);
    EXPECT_EQ(d.PaintRun().UseCustomFlow(), 0);
    const std::set<int> angles = DrawnAngles(d);
    if (custom) {
      ASSERT_EQ(angles.size(), 1u);
      const double expected = d.Canvas().FeatureField().GetRawAngleAt(5, 5, d.Canvas().WorkWidth(), d.Canvas().WorkHeight(),
                                                             d.Canvas().GetBrushTipAngle(0));
      EXPECT_EQ(*angles.begin(), static_cast<int>(std::lround(expected * 1000)));
    } else {
      EXPECT_GT(angles.size(), 20u);  // random angles without a field
    }
  }
}

// How many of the lines the search draws at a grid of points lie within
// `degrees` of level or upright (the stroke's angle plus its tip's own).
int NearAxisLines(const CWYLDoc& d, double degrees) {
  int n = 0;
  for (float a : GridAngles(d, 23, 11, 2)) {
    const double line = static_cast<double>(a) + d.Canvas().GetBrushTipAngle(0);
    n += std::fabs(std::remainder(line, M_PI / 2)) < degrees * M_PI / 180 - 1e-4;
  }
  return n;
}

TEST(RunDirectionFields, ADrawingsLinesKeepOffLevelAndUpright) {
  // The rocket's towers and its level ground give a field of many level and
  // upright directions; a drawing turns its lines off them unless the user
  // drew the field.
  struct Case {
    const char* name;
    int type, custom;
    bool offAxes;
  } cases[] = {{"painting", 0, 0, false}, {"drawing", 1, 0, true}, {"drawing, user's field", 1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepared p("rocket.jpg");
    p.r.settings.m_nPaintingTypeOverride = c.type + 1;
    p.Run(
        [&](CWYLDoc& d) {
          d.m_brushEngine.m_bTensorUse = 1;
          d.m_nBrushLimitAngle = 360;
          d.PaintRun().Run().searchSetting = 0;
          d.Panes().SetCustomBrushFollow(c.custom);
          d.Panes().FollowFlowUnderpaint().Init(512, 64);  // every cell a quarter turn
        },
        true);
    CWYLDoc& d = *p.r.doc;
    ASSERT_EQ(d.PaintRun().PaintType(), c.type);
    if (c.offAxes) {
      EXPECT_EQ(NearAxisLines(d, 10), 0);
      EXPECT_GT(NearAxisLines(d, 20), 0);  // turned just past the margin, not far
    } else {
      EXPECT_GT(NearAxisLines(d, 10), 0);
    }
  }
}

TEST(RunDirectionFields, CoherentAnglesBuildTheSweepFieldForStraightStrokes) {
  struct Case {
    const char* name;
    int coherent, sweep, custom;
    bool field, straight;
  } cases[] = {{"coherent", 1, 0, 0, true, true},
               {"curved only", 0, 1, 0, true, false},
               {"neither", 0, 0, 0, false, false},
               {"user's field", 1, 0, 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepared p("chelsea.png");
    p.Run(
        [&](CWYLDoc& d) {
          d.m_brushEngine.m_bTensorUse = 1;
          d.m_brushEngine.m_bCoherentDabAngles = c.coherent;
          d.m_brushEngine.m_bSweepEnable = c.sweep;
          d.m_brushEngine.m_nSweepAmpThresh = 0;
          d.Panes().SetCustomBrushFollow(c.custom);
          d.Panes().FollowFlowUnderpaint().Init(512, 64);
        },
        true);
    CWYLDoc& d = *p.r.doc;
    EXPECT_EQ(d.Canvas().SweepField().HasAngleMap(), c.field);
    EXPECT_EQ(d.PaintRun().UseCustomFlow() != 0, c.straight);
    if (c.field) {
      EXPECT_TRUE(d.Canvas().SweepField().HasSmoothedMaps());
    }
    EXPECT_EQ(d.m_brushEngine.m_nSweepAmpThresh, 6);  // a sampling radius below 1 becomes 6
  }
}

TEST(RunDirectionFields, TheSkysSwirlTurnsTheSweepFieldWhereTheSkyIs) {
  for (uint8_t sky : {0, 255}) {
    SCOPED_TRACE(int(sky));
    CWYLDoc d;
    constexpr int32_t kMap = 64;
    std::vector<uint8_t> flat(kMap * kMap, 255), lum(kMap * kMap, 128);
    DocTestAccess::SkyMask(d).assign(kMap * kMap, sky);
    DocTestAccess::SwirlMapW(d) = DocTestAccess::SwirlMapH(d) = kMap;
    DocTestAccess::SwirlMapsValid(d) = 1;
    SwirlParams sp;
    sp.vortexCount = 3;
    sp.seed = 11;
    DocTestAccess::SwirlField(d).Build(kMap, kMap, sp, flat.data(), lum.data(), d.StrokeFx().SkyMask().data());
    d.Canvas().SweepField().Init(16, 0);
    d.Canvas().SweepField().Smooth(20, 3);
    d.PaintRun().BlendSwirlIntoFlowField();
    const uint8_t* angle = d.Canvas().SweepField().GetAngleMap();
    const uint8_t* strength = d.Canvas().SweepField().GetStrengthMap();
    int turned = 0, checked = 0;
    for (int32_t row = 0; row < 16; ++row)
      for (int32_t col = 0; col < 16; ++col) {
        const size_t k = static_cast<size_t>(row) * 16 + col;
        float vx, vy;
        if (!d.StrokeFx().SwirlField().GetVectorAt(kMap * (col + 0.5f) / 16, kMap * (row + 0.5f) / 16, vx, vy)) continue;
        ++checked;
        if (sky == 0) {
          EXPECT_EQ(angle[k], 0);
          EXPECT_EQ(strength[k], 0);
          continue;
        }
        // Full sky: the cell takes the swirl's axial direction at full strength.
        double h = std::fmod(std::atan2(-vy, vx) + 2 * 3.14159265358979323846, 3.14159265358979323846);
        int expected = static_cast<int>(h / (2 * 3.14159265358979323846) * 256 + 0.5) % 256;
        const int diff = ((angle[k] - expected) % 128 + 128) % 128;  // one axis: 128 apart is the same
        EXPECT_TRUE(diff <= 1 || diff >= 127) << row << "," << col;
        EXPECT_EQ(strength[k], 255);
        turned += angle[k] != 0;
      }
    EXPECT_GT(checked, 100);
    if (sky) {
      EXPECT_GT(turned, 0);
    }
    EXPECT_EQ(d.Canvas().SweepField().HasSmoothedMaps(), sky == 0);  // a changed field is smoothed again later
  }
}

// --- mosaic -----------------------------------------------------------------------------

TEST(RunMosaic, EffectMasksSetSubtractAndAddTheirInverse) {
  CWYLDoc d;
  DocTestAccess::WorkWidth(d) = 2, DocTestAccess::WorkHeight(d) = 1;
  // Full size 4 x 2: the left pixel's block holds paint back (0), the right lets it (255).
  const std::vector<uint8_t> under = {0, 0, 255, 255, 0, 0, 255, 255};
  const std::vector<uint8_t> detail = {155, 155, 255, 255, 155, 155, 255, 255};
  d.PaintRun().RunMosaicMask() = {40, 40};
  d.PaintRun().MergeMaskIntoMosaic(under, CWYLDoc::kMosaicSet);
  EXPECT_EQ(d.PaintRun().RunMosaicMask(), (std::vector<uint8_t>{255, 0}));
  d.PaintRun().RunMosaicMask() = {255, 90};  // strokes laid meanwhile
  d.PaintRun().MergeMaskIntoMosaic(under, CWYLDoc::kMosaicSubtract);
  EXPECT_EQ(d.PaintRun().RunMosaicMask(), (std::vector<uint8_t>{0, 90}));
  d.PaintRun().RunMosaicMask() = {200, 90};
  d.PaintRun().MergeMaskIntoMosaic(detail, CWYLDoc::kMosaicAdd);
  EXPECT_EQ(d.PaintRun().RunMosaicMask(), (std::vector<uint8_t>{255, 90}));  // saturated
  // Without a mosaic, or with a mask of another size, nothing happens.
  d.PaintRun().RunMosaicMask().clear();
  d.PaintRun().MergeMaskIntoMosaic(under, CWYLDoc::kMosaicSet);
  EXPECT_TRUE(d.PaintRun().RunMosaicMask().empty());
  d.PaintRun().RunMosaicMask() = {1, 2};
  d.PaintRun().MergeMaskIntoMosaic({0, 0}, CWYLDoc::kMosaicSet);
  EXPECT_EQ(d.PaintRun().RunMosaicMask(), (std::vector<uint8_t>{1, 2}));
}

}  // namespace
}  // namespace wyl
