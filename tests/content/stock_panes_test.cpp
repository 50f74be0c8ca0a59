// The stock files of the finishing panes, the signature pane, the step tool,
// the template packer's icon patches, the favourite sheet, the on-screen
// guide and the textures folder: each read back through the record it was
// written with or through the program code that uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/generators/guide_pictures.h"
#include "content/generators/pane_presets.h"
#include "content/generators/program_files.h"
#include "content/generators/signatures.h"
#include "content/generators/stroke_font.h"
#include "content/generators/vortrel/step_presets.h"
#include "document/wyl_doc.h"
#include "effects_bridge/vf_box_process.h"
#include "effects_bridge/zozodi_compose.h"
#include "engine/core/user_data.h"
#include "browsers/favorite_sheet_file.h"
#include "files/user_diff_data.h"
#include "imaging/is_image_ex.h"
#include "imaging/my_trace.h"
#include "painting/relief_light.h"
#include "panes/canvas_preset.h"
#include "panes/outline_preset.h"
#include "panes/pane_preset_folder.h"
#include "panes/tenuity_profile.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "tests/content/stock_fixture.h"
#include "tests/support/test_data.h"
#include "tools/signature_library.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

using test::Share;

Archive Open(const fs::path& path) {
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) throw std::runtime_error("cannot open " + path.string());
  return std::move(*ar);
}

// The files of a folder with one extension, by stem.
std::vector<std::string> Stems(const fs::path& folder, const std::string& ext) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ext) out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The average absolute difference of two RGB pictures of one size.
double MeanDifference(const CISImageEx& a, const CISImageEx& b) {
  const size_t n = size_t(a.m_nWidth) * a.m_nHeight * 3;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += std::abs(int(a.GetPixels()[i]) - int(b.GetPixels()[i]));
  return sum / double(n);
}

std::vector<std::string> WithExtension(std::vector<std::string> stems, const std::string& ext) {
  for (std::string& s : stems) s += ext;
  std::sort(stems.begin(), stems.end());
  return stems;
}

// Fraction of pixels whose alpha is at most `low`, and at least `high`.
std::pair<double, double> AlphaSpread(const CISImageEx& img, int low, int high) {
  const size_t n = size_t(img.m_nWidth) * img.m_nHeight;
  size_t clear = 0, solid = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t a = img.GetPixels()[i * 4 + 3];
    clear += a <= low;
    solid += a >= high;
  }
  return {double(clear) / n, double(solid) / n};
}

class PanePresets : public test::StockFoldersTest {};

TEST_F(PanePresets, MaterialPresetsReadBackThroughTheReliefModelWithTheirCurve) {
  const fs::path lights = Share() / "lights";
  EXPECT_EQ(PanePresetFolder(kLightsPresets).List().fileNames, WithExtension(gen::StockLightPresetNames(), ".mat"));
  CISImageEx sample;
  ASSERT_EQ(sample.LoadFile(lights / "_default_.ppg"), kISOk);
  for (const std::string& name : gen::StockLightPresetNames()) {
    SCOPED_TRACE(name);
    Archive ar = Open(lights / (name + ".mat"));
    CReliefLight model;
    model.Serialize(ar);
    EXPECT_GE(model.GetLightCount(), 1);
    EXPECT_LE(model.GetLightCount(), 10);
    EXPECT_GE(model.m_nDepthPercent, -100);
    EXPECT_LE(model.m_nDepthPercent, 100);
    EXPECT_GE(model.m_nSmoothing, 0);
    EXPECT_LE(model.m_nSmoothing, 50);
    // The straight thickness curve, its table and the closing 0, then nothing.
    EXPECT_EQ(ar.ReadInt32(), 2);
    ar.Skip(16 + 256);
    EXPECT_EQ(ar.ReadInt32(), 0);
    EXPECT_EQ(ar.GetRemaining(), 0u);
    CISImageEx thumb;
    ASSERT_EQ(thumb.LoadFile(lights / (name + ".jpg")), kISOk);
    EXPECT_EQ(thumb.m_nWidth, sample.m_nWidth);
  }
  // The default preset is the pane's starting model.
  Archive ar = Open(lights / "default.mat");
  CReliefLight model;
  model.Serialize(ar);
  EXPECT_DOUBLE_EQ(model.m_coef.m_dAmbient, 157 / 255.0);
  EXPECT_DOUBLE_EQ(model.m_coef.m_dDiffuse, 1.171875);
  EXPECT_DOUBLE_EQ(model.m_coef.m_dSpecular, 0.609375);
  EXPECT_EQ(model.m_nDepthPercent, 52);
  EXPECT_EQ(model.m_nSmoothing, 12);
  ASSERT_EQ(model.GetLightCount(), 1);
  EXPECT_EQ(model.GetLight(0)->m_nType, CReliefLightSource::Distant);
  EXPECT_DOUBLE_EQ(model.GetLight(0)->m_dAngle, 8.373995803558529);
}

TEST_F(PanePresets, CanvasPresetsListReadAndShowTheirShippedCanvasesThroughThePanesCode) {
  PanePresetFolder library(kCanvasPresets);
  const PanePresetListing list = library.List();
  std::vector<std::string> names;
  for (const gen::CanvasPreset& p : gen::StockCanvasPresets()) names.push_back(p.name);
  EXPECT_EQ(list.fileNames, WithExtension(names, ".prs"));
  ASSERT_LT(list.defaultPosition, list.fileNames.size());
  EXPECT_EQ(list.fileNames[list.defaultPosition], "default.prs");
  CISImageEx sample;
  ASSERT_EQ(sample.LoadFile(library.SamplePath()), kISOk);
  ASSERT_EQ(sample.ConvertToRGB(), kISOk);
  int textured = 0, custom = 0;
  for (const std::string& file : list.fileNames) {
    SCOPED_TRACE(file);
    CanvasPresetRecord p;
    std::string error;
    ASSERT_TRUE(p.Load(library.ResolvePreset(file), &error)) << error;
    EXPECT_EQ(p.pointsX.size(), p.pointsY.size());
    // Loading names a canvas that ships, under the program folder.
    CWYLDoc doc;
    p.ApplyToDocument(doc, Share().string());
    EXPECT_EQ(doc.Composer().CanvasStrengthLive(), p.strength);
    if (!p.reference.empty()) {
      EXPECT_TRUE(fs::is_regular_file(doc.Composer().CanvasTextureLive())) << doc.Composer().CanvasTextureLive();
    }
    CISImageEx thumb;
    ASSERT_NE(library.ThumbnailPath(file), library.SamplePath());
    ASSERT_EQ(thumb.LoadFile(library.ThumbnailPath(file)), kISOk);
    ASSERT_EQ(thumb.ConvertToRGB(), kISOk);
    if (p.reference.empty()) continue;
    textured += MeanDifference(thumb, sample) > 1.0;
    if (p.tenuity != kCustomProfile) continue;
    ++custom;
    // The custom profile: its table is the editor's curve through its points.
    EXPECT_GE(p.pointsX.size(), 3u);
    EXPECT_EQ(p.table, BuildProfileTable(p.ProfilePoints(), kCanvasProfileTension));
    EXPECT_NE(p.table, CanvasPresetRecord::IdentityTable());
    // The shipped thumbnail is the pane's rule with the profile's mark.
    CISImageEx mine, mask, texture, mark, unmarked;
    mine.Copy(sample);
    ASSERT_EQ(mask.LoadFile(library.MaskPath()), kISOk);
    ASSERT_EQ(mask.ConvertToRGB(), kISOk);
    ASSERT_EQ(texture.LoadFile(doc.Composer().CanvasTextureLive()), kISOk);
    ASSERT_EQ(texture.ConvertToRGB(), kISOk);
    gen::MakeProfilePicture(p, mark);
    RenderCanvasPresetThumbnail(mine, mask, texture, CanvasTextureLevel(texture), p, &mark);
    unmarked.Copy(sample);
    RenderCanvasPresetThumbnail(unmarked, mask, texture, CanvasTextureLevel(texture), p, nullptr);
    EXPECT_LT(MeanDifference(thumb, mine), 3.0);
    EXPECT_GT(MeanDifference(thumb, unmarked), 15.0);
  }
  EXPECT_GE(textured, 5);
  EXPECT_EQ(custom, 1);
  // A damaged record is refused and leaves the record as it was.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(library.ResolvePreset("default.prs"), &bytes));
  bytes.resize(bytes.size() - 10);
  Archive cut = Archive::ForLoading(bytes);
  CanvasPresetRecord p;
  p.strength = 7;
  EXPECT_THROW(p.Read(cut), ArchiveError);
  EXPECT_EQ(p.strength, 7);
}

TEST_F(PanePresets, OutlinePresetsNameShippedBrushesAndAreTheDocumentsOwnRecord) {
  PanePresetFolder library(kOutlinePresets);
  const PanePresetListing list = library.List();
  std::vector<std::string> names;
  for (const gen::OutlinePreset& p : gen::StockOutlinePresets()) names.push_back(p.name);
  EXPECT_EQ(list.fileNames, WithExtension(names, ".prs"));
  EXPECT_EQ(list.fileNames[list.defaultPosition], "default.prs");
  for (const std::string& file : list.fileNames) {
    SCOPED_TRACE(file);
    OutlinePresetRecord p;
    std::string error;
    ASSERT_TRUE(p.Load(library.ResolvePreset(file), &error)) << error;
    EXPECT_GE(p.method, 1);
    EXPECT_GE(p.pressure, 23);
    EXPECT_LE(p.pressure, 232);
    EXPECT_GE(p.brushSize, 50);
    EXPECT_LE(p.brushSize, 300);
    if (p.style != 0) {
      EXPECT_EQ(p.colour, 0u);
    }
    CWYLDoc doc;
    p.ApplyToDocument(doc, Share().string());
    EXPECT_TRUE(fs::is_regular_file(doc.m_outline.brushPath)) << doc.m_outline.brushPath;
    // The same bytes as the document's own outline record of these settings.
    Archive mine = Archive::ForStoring();
    doc.WriteOutlineSettings(mine);
    std::vector<uint8_t> shipped;
    ASSERT_TRUE(ReadWholeFile(library.ResolvePreset(file), &shipped));
    EXPECT_TRUE(mine.TakeBuffer() == shipped);
    CISImageEx thumb;
    EXPECT_EQ(thumb.LoadFile(library.ThumbnailPath(file)), kISOk);
  }
}

TEST_F(PanePresets, SignatureEntriesListAndReadBackAsPathsInTheirBoxWithAKnownModel) {
  PanePresetFolder library(kSignatureLibrary);
  std::vector<std::string> models = {"Basic"};
  for (const std::string& m : Stems(Share() / "BrushesSig", ".png")) models.push_back(m);
  CISImageEx fallback;
  ASSERT_EQ(fallback.LoadFile(library.SamplePath()), kISOk);
  EXPECT_EQ(fallback.m_nWidth, 53u);
  EXPECT_EQ(fallback.m_nHeight, 34u);
  const std::vector<std::string> names = library.List().fileNames;
  EXPECT_EQ(names, WithExtension(Stems(Share() / "Signature", ".sig"), ".sig"));
  ASSERT_GE(names.size(), 2u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    SignatureFileRecord e;
    std::string error;
    ASSERT_TRUE(e.Load(library.ResolvePreset(name), &error)) << error;
    EXPECT_NE(std::find(models.begin(), models.end(), e.model), models.end()) << e.model;
    EXPECT_GT(e.strokes.GetAspect(), 0.05);
    const std::vector<SignaturePoint>& pts = e.strokes.Points();
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts.front().type, kSigMove);
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_GE(pts[i].x, 0.0);
      EXPECT_LE(pts[i].x, 1.0);
      EXPECT_GE(pts[i].y, 0.0);
      EXPECT_LE(pts[i].y, 1.0);
      if (pts[i].type == kSigCurve) {
        ASSERT_LT(i + 2, pts.size());
        i += 2;
      }
    }
    CISImageEx thumb;
    ASSERT_NE(library.ThumbnailPath(name), library.SamplePath());
    ASSERT_EQ(thumb.LoadFile(library.ThumbnailPath(name)), kISOk);
    EXPECT_EQ(thumb.m_nWidth, 53u);
    EXPECT_EQ(thumb.m_nHeight, 34u);
  }
}

TEST(Signatures, EveryBrushModelPaintsInkAlongAPathInEachTextureChannel) {
  for (const std::string& m : gen::SignatureModelNames()) {
    SCOPED_TRACE(m);
    CISImageEx strip;
    ASSERT_EQ(strip.LoadFile(Share() / "BrushesSig" / (m + ".png")), kISOk);
    ASSERT_EQ(strip.ConvertToRGB(), kISOk);
    // Painted along a long zigzag the path restarts at each sharp turn and so
    // takes each of the strip's three channels in turn.
    const int w = 200, h = 80;
    std::vector<uint8_t> cover(size_t(w) * h, 0);
    const Point pts[] = {{10, 40}, {190, 40}, {10, 45}, {190, 50}};
    const uint8_t codes[] = {6, 2, 2, 2};
    CMyTrace trace;
    trace.RenderPaths(cover.data(), w, h, pts, codes, 4, strip.GetPixels(), int(strip.m_nWidth),
                      int(strip.m_nHeight), true, 1.0);
    int inked = 0;
    for (uint8_t c : cover) inked += c > 64;
    EXPECT_GT(inked, 400);
    // Far from the path nothing is painted.
    EXPECT_EQ(cover[size_t(5) * w + 100], 0);
  }
}

class StepTool : public test::StockFoldersTest {};

TEST_F(StepTool, EveryPresetWritesItsStepsAsLayersThatTogetherCoverThePicture) {
  CUserDiffData zozodi(kUserDiffProduct, "zozodi");
  std::vector<std::string> listed;
  zozodi.ListFiles("vevev", listed);
  // The graphs write into the documents folder of the engine library.
  const fs::path out = test::ScratchDir("step_presets_out");
  const char* before = std::getenv("XDG_DOCUMENTS_DIR");
  const std::string saved = before ? before : "";
  setenv("XDG_DOCUMENTS_DIR", out.c_str(), 1);
  for (const content::StepPresetInfo& info : content::StepPresets()) {
    SCOPED_TRACE(info.file);
    EXPECT_NE(std::find(listed.begin(), listed.end(), info.file), listed.end());
    for (const auto& e : fs::directory_iterator(out)) fs::remove(e.path());
    CVFBoxProcess p;
    ASSERT_EQ(p.Load(zozodi.ResolvePath(info.file)), 1);
    EXPECT_GE(p.GetNumParams(), 2);
    // A picture from black to white with a dark disc and a bright bar.
    const int w = 64, h = 48;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t v = uint8_t(x * 255 / (w - 1));
        if (std::hypot(x - 20, y - 24) < 8) v = 20;
        if (y > 38) v = 240;
        uint8_t* q = &px[(size_t(y) * w + x) * 4];
        q[0] = q[1] = q[2] = v;
        q[3] = 255;
      }
    ASSERT_EQ(p.ProcessFullImageNoMT(px.data(), w, h, nullptr), 1);
    std::vector<int> coverage(size_t(w) * h, 0);
    for (int n = 1; n <= info.steps; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "step%04d.png", n);
      CISImageEx step;
      step.m_bWantRGBA = 1;
      ASSERT_EQ(step.LoadFile(out / name), kISOk) << name;
      ASSERT_EQ(step.ConvertToRGBA(), kISOk);
      ASSERT_EQ(step.m_nWidth, uint32_t(w));
      for (size_t i = 0; i < coverage.size(); ++i) coverage[i] += step.GetPixels()[i * 4 + 3] > 127;
      // Each step holds some paint and leaves some of the picture to others,
      // except a block-in, which covers the whole canvas.
      const auto [clear, solid] = AlphaSpread(step, 10, 245);
      EXPECT_GT(solid, 0.02) << name;
      if (info.file != "block_in_and_detail.vevev" || n > 1) {
        EXPECT_GT(clear, 0.05) << name;
      }
    }
    EXPECT_FALSE(fs::exists(out / "step0000.png"));
    char next[32];
    std::snprintf(next, sizeof next, "step%04d.png", info.steps + 1);
    EXPECT_FALSE(fs::exists(out / next));
    // Every pixel is painted in some step.
    EXPECT_EQ(std::count(coverage.begin(), coverage.end(), 0), 0);
  }
  if (before) setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1);
  else unsetenv("XDG_DOCUMENTS_DIR");
}

TEST_F(StepTool, RegistrationMarksComeFromTheStockMarkAndKeepTheCentreClear) {
  CISImageEx mark;
  mark.m_bWantRGBA = 1;
  ASSERT_EQ(mark.LoadFile(Share() / "zozodi" / "registration.png"), kISOk);
  ASSERT_EQ(mark.m_nBits, 32u);
  const uint32_t s = mark.m_nWidth;
  const uint8_t* px = mark.GetPixels();
  // Clear in the corners, inked at the centre of the cross.
  EXPECT_EQ(px[3], 0);
  EXPECT_EQ(px[(size_t(s - 1) * s + s - 1) * 4 + 3], 0);
  EXPECT_GT(px[(size_t(s / 2) * s + s / 2) * 4 + 3], 200);
  CISImageEx step;
  ASSERT_EQ(step.Create(200, 100, 32), kISOk);
  std::fill(step.GetPixels(), step.GetPixels() + 200 * 100 * 4, uint8_t(255));
  CZOzodiCompose compose;
  ASSERT_TRUE(compose.AddRegistrationMarks(step));
  // The mark (10 x 10 in each corner) darkens the corner, not the middle.
  const uint8_t* q = step.GetPixels();
  EXPECT_LT(q[(size_t(5) * 200 + 5) * 4], 200);
  EXPECT_EQ(q[(size_t(50) * 200 + 100) * 4], 255);
}

TEST_F(StepTool, ArtUpscaleSmoothsTheStepsOfAnEnlargedPictureAndKeepsItsSize) {
  CVFBoxProcess p;
  ASSERT_EQ(p.Load((Share() / "Outline" / "upscale.vevev").string()), 1);
  EXPECT_EQ(p.GetNumParams(), 2);
  // A soft gradient enlarged by four with nearest pixels: flat blocks with steps.
  const int w = 64, h = 64;
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* q = &px[(size_t(y) * w + x) * 4];
      q[0] = q[1] = q[2] = uint8_t(60 + (x / 4) * 6 + (y / 4) * 2);
      q[3] = 255;
    }
  auto stepSum = [&] {
    long sum = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 8; x < w - 8; x += 4) sum += std::abs(px[(size_t(y) * w + x) * 4] - px[(size_t(y) * w + x - 1) * 4]);
    return sum;
  };
  const long before = stepSum();
  ASSERT_EQ(CVFBoxProcess::RunFull(px.data(), w, h, nullptr), 1);
  EXPECT_LT(stepSum(), before);
}

TEST(GuidePictures, OnePagePerGuideNumberWithItsTextDrawnIn) {
  const auto& pages = gen::GuidePages();
  ASSERT_EQ(pages.size(), 21u);
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    CISImageEx page;
    ASSERT_EQ(page.LoadFile(Share() / "Help" / ("onscreen" + std::to_string(i) + ".png")), kISOk);
    ASSERT_EQ(page.ConvertToRGB(), kISOk);
    EXPECT_EQ(page.m_nWidth, 360u);
    // Light lettering on the dark panel, inside the frame.
    int lit = 0;
    for (uint32_t y = 10; y + 10 < page.m_nHeight; ++y)
      for (uint32_t x = 20; x < 340; ++x) lit += page.GetPixels()[(size_t(y) * 360 + x) * 3 + 1] > 150;
    EXPECT_GT(lit, 400);
  }
  EXPECT_FALSE(fs::exists(Share() / "Help" / "onscreen21.png"));
}

TEST(GuidePictures, TheStrokeAlphabetDrawsEveryCharacterAndWrapsWithinTheWidth) {
  for (char c = '!'; c <= '~'; ++c) EXPECT_FALSE(gen::GlyphStrokes(c).empty()) << c;
  EXPECT_TRUE(gen::GlyphStrokes(' ').empty());
  gen::StrokeText style;
  style.cell = 1.5;
  const std::string text = "The painting goes on without pausing at its stop points, until you press Stop.";
  const std::vector<std::string> lines = gen::WrapText(text, 150, style);
  EXPECT_GT(lines.size(), 2u);
  std::string joined;
  for (const std::string& l : lines) {
    EXPECT_LE(gen::TextWidth(l, style), 150) << l;
    joined += (joined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(joined, text);
  // A word longer than the width keeps a line of its own.
  EXPECT_EQ(gen::WrapText("a extraordinarily b", 30, style).size(), 3u);
}

TEST(IconPatches, SixPatchesWithTheirOwnTransparencyLeaveTheIconsMiddleFree) {
  const auto& names = gen::OverlayPatchNames();
  ASSERT_EQ(names.size(), 6u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    CISImageEx patch;
    patch.m_bWantRGBA = 1;
    ASSERT_EQ(patch.LoadFile(Share() / "objectpacks" / name), kISOk);
    EXPECT_EQ(patch.m_nBits, 32u);
    EXPECT_EQ(patch.m_nWidth, 54u);
    EXPECT_EQ(patch.m_nHeight, 54u);
    const auto [clear, solid] = AlphaSpread(patch, 0, 255);
    EXPECT_GT(clear, 0.6);
    EXPECT_GT(solid, 0.02);
    EXPECT_EQ(patch.GetPixels()[(size_t(27) * 54 + 27) * 4 + 3], 0);
  }
}

TEST_F(PanePresets, FavouriteSheetIsReadFromTheProgramCopyWithPresetsThatShip) {
  // No user sheet yet: the board reads the program's own copy.
  FavoriteSheetFile sheet(FavoriteSheetFile::GetFavoritesFilePath());
  std::string error;
  ASSERT_TRUE(sheet.Load(&error)) << error;
  int presets = 0;
  for (const auto& page : sheet.m_Pages)
    for (const auto& item : page) {
      EXPECT_GE(item->x, 0);
      EXPECT_LE(item->x + item->width, 2500);
      if (item->m_nKind != FavoriteItem::kPreset) continue;
      ++presets;
      EXPECT_EQ(item->width, 54);
      EXPECT_EQ(item->height, 50);
      // Each preset names a template that ships, with its own picture.
      const std::string file = item->m_sTextOrPath.substr(item->m_sTextOrPath.rfind('\\') + 1);
      EXPECT_TRUE(fs::is_regular_file(Share() / "objectpacks" / file)) << file;
      EXPECT_EQ(fs::path(FavoriteSheetFile::ThumbnailCandidate(item->m_sTextOrPath)).filename(),
                fs::path(file).replace_extension(".jpg"));
      EXPECT_EQ(item->m_Thumbnail.GetWidth(), 53);
    }
  EXPECT_GE(presets, 4);
  EXPECT_FALSE(sheet.m_Pages[4].empty());
  // Texts are stored in the wide string form: 0xFF, 0xFFFE, the length.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(FavoriteSheetFile::GetProgramCopyPath(), &bytes));
  const uint8_t wide[] = {0xFF, 0xFE, 0xFF};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(wide), std::end(wide)), bytes.end());
  // A file that ends early is refused and the pages stay.
  bytes.resize(bytes.size() / 2);
  Archive cut = Archive::ForLoading(bytes);
  EXPECT_THROW(sheet.Serialize(cut), ArchiveError);
  EXPECT_GE(sheet.m_Pages[0].size(), 4u);
}

TEST(ProgramFiles, TexturesFolderHoldsSeamlessPicturesWhereTheEngineLooks) {
  std::error_code ec;
  EXPECT_TRUE(fs::equivalent(engine::StockTexturesFolder(), Share() / "textures", ec)) << engine::StockTexturesFolder();
  for (const std::string& name : gen::StockTextureNames()) {
    SCOPED_TRACE(name);
    CISImageEx tex;
    ASSERT_EQ(tex.LoadFile(Share() / "textures" / name), kISOk);
    ASSERT_EQ(tex.ConvertToRGB(), kISOk);
    const uint32_t w = tex.m_nWidth, h = tex.m_nHeight;
    // The seam (last column against the first) differs no more than
    // neighbouring columns inside.
    auto columnDiff = [&](uint32_t a, uint32_t b) {
      double d = 0;
      for (uint32_t y = 0; y < h; ++y)
        d += std::abs(int(tex.GetPixels()[(size_t(y) * w + a) * 3]) - int(tex.GetPixels()[(size_t(y) * w + b) * 3]));
      return d / h;
    };
    double inside = 0;
    for (uint32_t x = 1; x < w; x += w / 16) inside += columnDiff(x - 1, x);
    inside /= 16;
    EXPECT_LT(columnDiff(w - 1, 0), inside * 2.5 + 2);
  }
}

}  // namespace
}  // namespace wyl
