// The windowless halves of the effect chooser and the step tool: display
// names, effect-file headers, the merged list, the slot record, thumbnails
// and their cache, a chosen effect run over a painting and undone, and the
// step pictures' files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <cstdlib>
#include <thread>

#include "effects_bridge/effect_chooser_model.h"
#include "effects_bridge/effect_thumbnails.h"
#include "effects_bridge/zozodi_steps.h"
#include "files/user_diff_data.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/profile.h"
#include "tests/effects_bridge/bridge_effects.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using namespace test::bridge;

// main -> Desaturate at 100 % -> output.
bool WriteFullGrey(const fs::path& file) {
  engine::RegisterNodeTypes();
  CGraphMaster g;
  const int bw = g.AddNode(kTypeDesaturate, 150, 60, nullptr);
  g.FindNode(bw)->SetParam(0, 100);
  g.Connect(1, bw, 1);
  g.Connect(bw, 2, 1);
  CGraphParameter table;
  table.Add("Amount", 100, 0, 100, engine::kKindSlider, 0, bw, 0);
  return Save(file, g, table, "Grey");
}

TEST(EffectDisplayName, FolderExtensionUnderscoresAndCapitals) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Styles\\Vortrel\\my_old_preset.vevev", "My Old Preset"},
      {"/a/b/insert_soften.vevev", "Insert Soften"},
      {"impression glow_HQ.vevev", "Impression Glow HQ"},
      {".hidden", ".hidden"},
      {"two.dots.vevev", "Two.dots"},
      {"x", "X"},
      {"", ""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(MakeEffectDisplayName(in), want) << in;
}

TEST(EffectSlotRecord, ValuesGoInOnlyWithAMainValueAndComeOutRounded) {
  EffectChoice c;
  EffectSlotRecord r;
  r.words[3] = 77;
  c.SetEffectParams(r);  // word 0 negative: nothing taken
  EXPECT_EQ(c.paramsGiven, 0);
  EXPECT_EQ(c.paramValues[3], -1.0);
  r.words[0] = 10;
  r.words[4] = -1;
  c.SetEffectParams(r);
  EXPECT_EQ(c.paramsGiven, 1);
  EXPECT_EQ(c.paramValues[3], 77.0);
  EXPECT_EQ(c.paramValues[4], -1.0);
  c.mainValue = 0.5;
  c.paramValues[5] = 12.6;
  EffectSlotRecord out;
  c.GetEffectParams(out);
  EXPECT_EQ(out.words[0], 128);  // 127.5 + 0.5
  EXPECT_EQ(out.words[3], 77);
  EXPECT_EQ(out.words[4], 0);    // unset -1 + 0.5 truncates to 0
  EXPECT_EQ(out.words[5], 13);
}

class ChooserModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("chooser_model");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
    setenv("XDG_DOCUMENTS_DIR", (root / "docs").c_str(), 1);
    stock = root / "stock" / "Vortrel";
    user = root / "docs" / "WYL" / "Vortrel";
    ASSERT_TRUE(CreateFolders(user));
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    unsetenv("XDG_DOCUMENTS_DIR");
  }
  fs::path root, stock, user;
};

TEST_F(ChooserModelTest, HeadersAreReadAndDamagedOrForeignFilesRefused) {
  ASSERT_TRUE(WriteDesaturate(stock / "grey.vevev"));
  EffectFileHeader h;
  ASSERT_TRUE(ReadEffectFileHeader(stock / "grey.vevev", &h));
  EXPECT_EQ(h.name, "Desaturate");
  EXPECT_FALSE(h.picture.IsValid());

  // With a stored picture.
  engine::RegisterNodeTypes();
  CGraphMaster g;
  CGraphParameter table;
  engine::CVFBoxHeader header;
  header.Name = "Pictured";
  header.Description = "has a picture";
  header.Preview.Create(8, 6);
  ASSERT_TRUE(engine::SaveEffectFile(stock / "pictured.vevev", g, table, header, 0));
  ASSERT_TRUE(ReadEffectFileHeader(stock / "pictured.vevev", &h));
  EXPECT_EQ(h.description, "has a picture");
  EXPECT_EQ(h.picture.Width(), 8);
  EXPECT_EQ(h.picture.Height(), 6);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(stock / "pictured.vevev", &bytes));
  const size_t cuts[] = {0, 3, 9, 40};
  for (size_t cut : cuts) {
    ASSERT_TRUE(AtomicSave(root / "cut.vevev", std::span<const uint8_t>(bytes.data(), cut)));
    EXPECT_FALSE(ReadEffectFileHeader(root / "cut.vevev", &h)) << cut;
    EXPECT_FALSE(h.picture.IsValid()) << cut;
  }
  bytes[0] = 0x63;  // 333555 is the older form: no header to show
  bytes[1] = 0x16;
  bytes[2] = 0x05;
  ASSERT_TRUE(AtomicSave(root / "old.vevev", bytes));
  EXPECT_FALSE(ReadEffectFileHeader(root / "old.vevev", &h));
  EXPECT_FALSE(ReadEffectFileHeader(root / "missing.vevev", &h));
}

TEST_F(ChooserModelTest, ListMergesStockAndUserCopiesWithTheirMarks) {
  ASSERT_TRUE(WriteDesaturate(stock / "grey_look.vevev"));
  ASSERT_TRUE(WriteDesaturate(stock / "both.vevev"));
  ASSERT_TRUE(WriteBlur(user / "both.vevev"));
  ASSERT_TRUE(WriteBlur(user / "mine.vevev"));
  ASSERT_TRUE(AtomicSave(stock / "broken.vevev", "not an effect"));
  CUserDiffData overlay(kUserDiffProduct, kEffectSubFolder);
  const std::vector<EffectListEntry> list = ListEffectEntries(overlay);
  ASSERT_EQ(list.size(), 4u);
  std::map<std::string, std::pair<std::string, int>> byFile;
  for (const EffectListEntry& e : list) byFile[e.file] = {e.display, e.mark};
  EXPECT_EQ(byFile["both.vevev"], std::make_pair(std::string("Both (Modified)"), 1));
  EXPECT_EQ(byFile["mine.vevev"], std::make_pair(std::string("Mine (User)"), 2));
  EXPECT_EQ(byFile["grey_look.vevev"], std::make_pair(std::string("Grey Look"), 0));
  EXPECT_EQ(byFile["broken.vevev"].first, "Broken");  // a damaged header still lists the file
  EXPECT_TRUE(EffectEntryMatches(list[0], ""));
  for (const EffectListEntry& e : list)
    EXPECT_EQ(EffectEntryMatches(e, "GREY"), e.file == "grey_look.vevev") << e.file;
}

TEST_F(ChooserModelTest, TestPicturesStopAtTheFirstGapAndFallBack) {
  CQuickBitmap pic;
  LoadTestPicture(stock, 0, &pic);  // nothing there: the black stand-in
  ASSERT_EQ(pic.Width(), 300);
  EXPECT_EQ(pic.GetData()[0], 0);
  EXPECT_EQ(pic.GetData()[3], 255);
  CISImageEx im;
  im.Create(20, 10, 24);
  ASSERT_TRUE(CreateFolders(stock));
  ASSERT_EQ(im.SaveFile(stock / "test1.jpg", 0), kISOk);
  ASSERT_EQ(im.SaveFile(stock / "test3.jpg", 0), kISOk);
  im.Create(30, 10, 24);
  ASSERT_EQ(im.SaveFile(stock / "default.jpg", 0), kISOk);
  EXPECT_EQ(ListTestImageNames(stock), std::vector<std::string>{"test1.jpg"});
  LoadTestPicture(stock, 0, &pic);
  EXPECT_EQ(pic.Width(), 20);
  LoadTestPicture(stock, 1, &pic);  // test2.jpg is missing: default.jpg
  EXPECT_EQ(pic.Width(), 30);

  Profile::SetProfileRootForTests(root / "profile");
  {
    Profile p("chooser-test");
    EffectChoice c;
    c.sourceMode = 1;
    c.testImageIndex = 2;
    c.WriteSourceMode(p);
    c.WriteTestImageIndex(p);
    EffectChoice back;
    back.ReadSettings(p);
    EXPECT_EQ(back.sourceMode, 1);
    EXPECT_EQ(back.testImageIndex, 2);
  }
  Profile::SetProfileRootForTests({});
}

// A colourful painting: the desaturating effect makes it grey, Undo gives
// the same bytes back.
TEST_F(ChooserModelTest, AChosenEffectRunsOverThePaintingAndIsUndone) {
  ASSERT_TRUE(WriteDesaturate(stock / "grey.vevev"));
  const int w = 32, h = 20;
  CISImageEx painting;
  ASSERT_EQ(painting.Create(w, h, 24), kISOk);
  const std::vector<uint8_t> rgb = GradientRGB(w, h);
  std::copy(rgb.begin(), rgb.end(), painting.GetPixels());
  const std::vector<uint8_t> before(painting.GetPixels(), painting.GetPixels() + rgb.size());
  ASSERT_GT(Colourfulness(before), 20.0);

  CEffectOnPainting apply;
  EXPECT_FALSE(apply.CanUndo());
  std::string error;
  EffectSlotRecord record;
  ASSERT_TRUE(apply.Apply(painting, "grey.vevev", 1.0, record, &error)) << error;
  const std::vector<uint8_t> after(painting.GetPixels(), painting.GetPixels() + rgb.size());
  EXPECT_LT(Colourfulness(after), 2.0);
  EXPECT_TRUE(apply.CanUndo());
  ASSERT_TRUE(apply.Undo(painting));
  EXPECT_EQ(std::vector<uint8_t>(painting.GetPixels(), painting.GetPixels() + rgb.size()), before);
  EXPECT_FALSE(apply.Undo(painting));

  // Refusals change nothing.
  EXPECT_FALSE(apply.Apply(painting, "missing.vevev", 1.0, record, &error));
  EXPECT_EQ(error.rfind("Vortrel Effect\n", 0), 0u);
  EXPECT_FALSE(apply.Apply(painting, "../../grey.vevev/..", 1.0, record, &error));
  ASSERT_TRUE(WriteUnconnected(stock / "nothing.vevev"));
  EXPECT_FALSE(apply.Apply(painting, "nothing.vevev", 1.0, record, &error));
  EXPECT_EQ(std::vector<uint8_t>(painting.GetPixels(), painting.GetPixels() + rgb.size()), before);
  EXPECT_FALSE(apply.CanUndo());
}

TEST_F(ChooserModelTest, ThumbnailsAreKeptByContentAndMadeAgainWhenTheFileChanges) {
  const fs::path effect = stock / "grey.vevev";
  ASSERT_TRUE(WriteFullGrey(effect));
  EffectThumbnailCache cache(root / "cache");
  const std::string key = EffectThumbnailCache::KeyOf(effect);
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(EffectThumbnailCache::KeyOf(effect), key);
  EXPECT_TRUE(EffectThumbnailCache::KeyOf(root / "missing.vevev").empty());

  CQuickBitmap source;
  source.SetFromRGB(GradientRGB(160, 100).data(), 160, 100);
  CQuickBitmap thumb;
  EXPECT_FALSE(cache.Find(effect, &thumb));
  ASSERT_TRUE(cache.Make(effect, source, &thumb));
  ASSERT_EQ(thumb.Width(), EffectThumbnailCache::kWidth);
  ASSERT_EQ(thumb.Height(), EffectThumbnailCache::kHeight);
  const uint8_t* p = thumb.GetData() + (size_t(25) * 80 + 40) * 4;
  EXPECT_EQ(p[0], p[1]);  // desaturated
  EXPECT_EQ(p[1], p[2]);
  EXPECT_TRUE(FileExists(cache.CacheFileOf(key)));
  CQuickBitmap again;
  ASSERT_TRUE(cache.Find(effect, &again));
  EXPECT_EQ(again.GetData()[(25 * 80 + 40) * 4], p[0]);

  // Another effect under the same name: another key, no thumbnail yet.
  ASSERT_TRUE(WriteBlur(effect));
  const std::string changed = EffectThumbnailCache::KeyOf(effect);
  EXPECT_NE(changed, key);
  EXPECT_FALSE(cache.Find(effect, &again));
  // A damaged cache file is not taken.
  ASSERT_TRUE(AtomicSave(cache.CacheFileOf(changed), "no png"));
  EXPECT_FALSE(cache.Find(effect, &again));
  // An effect that gives no picture keeps nothing.
  ASSERT_TRUE(WriteUnconnected(stock / "nothing.vevev"));
  EXPECT_FALSE(cache.Make(stock / "nothing.vevev", source, &again));
  EXPECT_FALSE(FileExists(cache.CacheFileOf(EffectThumbnailCache::KeyOf(stock / "nothing.vevev"))));
}

TEST_F(ChooserModelTest, TheWorkerMakesOnlyWhatTheCacheLacks) {
  ASSERT_TRUE(WriteDesaturate(stock / "a.vevev"));
  ASSERT_TRUE(WriteBlur(stock / "b.vevev"));
  ASSERT_TRUE(WriteUnconnected(stock / "c.vevev"));
  const std::vector<fs::path> files = {stock / "a.vevev", stock / "b.vevev", stock / "c.vevev"};
  EffectThumbnailCache cache(root / "cache");
  CQuickBitmap source;
  source.SetFromRGB(GradientRGB(90, 60).data(), 90, 60);
  std::atomic<int> arrived{0};
  const auto wait = [](EffectThumbnailWorker& w) {
    for (int i = 0; i < 400 && w.IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return !w.IsRunning();
  };
  {
    EffectThumbnailWorker worker;
    worker.Start(cache, files, source, [&](size_t) { ++arrived; });
    ASSERT_TRUE(wait(worker));
    EXPECT_EQ(worker.GetMadeCount(), 2);
    EXPECT_EQ(arrived.load(), 2);
    CQuickBitmap t;
    EXPECT_TRUE(worker.Take(0, &t));
    EXPECT_TRUE(worker.Take(1, &t));
    EXPECT_FALSE(worker.Take(2, &t));  // no picture from that effect
    EXPECT_FALSE(worker.Take(9, &t));
  }
  EffectThumbnailWorker again;
  again.Start(cache, files, source, {});
  ASSERT_TRUE(wait(again));
  EXPECT_EQ(again.GetMadeCount(), 0);  // both came from the cache
  CQuickBitmap t;
  EXPECT_TRUE(again.Take(1, &t));
}

TEST_F(ChooserModelTest, StepFilesAreCollectedUpToTheFirstGapAndExported) {
  auto writeSteps = [&](std::initializer_list<int> numbers, int w = 12, int h = 8) {
    CZOzodiSteps::DeleteStepFiles();
    for (int n = 1; n <= 30; ++n) fs::remove(CZOzodiSteps::StepFilePath(n));
    CISImageEx s;
    s.Create(uint32_t(w), uint32_t(h), 32);
    for (int n : numbers) ASSERT_TRUE(s.SaveRGBAPNG(CZOzodiSteps::StepFilePath(n)));
  };
  EXPECT_EQ(CZOzodiSteps::StepFilePath(7), root / "docs" / "step0007.png");
  CZOzodiSteps steps;
  writeSteps({1, 2, 4});
  EXPECT_EQ(steps.CollectSteps(), 2);
  std::vector<int> many;
  writeSteps({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
  EXPECT_EQ(steps.CollectSteps(), 20);
  CZOzodiSteps::DeleteStepFiles();
  EXPECT_FALSE(FileExists(CZOzodiSteps::StepFilePath(1)));
  EXPECT_EQ(steps.GetCount(), 20);  // what was collected stays until the next collection

  const std::pair<int, int> widths[] = {{100, 400}, {400, 400}, {1200, 1200}, {3600, 3600}, {5000, 3600}};
  for (const auto& [in, want] : widths) EXPECT_EQ(CZOzodiSteps::ClampExportWidth(in), want) << in;
  const auto names = CZOzodiSteps::ExportNames(root / "out" / "precious.png", 3);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], root / "out" / "precious0001.png");
  EXPECT_EQ(names[2], root / "out" / "precious0003.png");

  writeSteps({1, 2, 3});
  ASSERT_EQ(steps.CollectSteps(), 3);
  ASSERT_TRUE(CreateFolders(root / "out"));
  EXPECT_EQ(steps.ExportSteps(root / "out" / "precious.png", true), 3);
  CISImageEx back;
  back.m_bWantRGBA = 1;
  ASSERT_EQ(back.LoadFile(root / "out" / "precious0002.png"), kISOk);
  EXPECT_EQ(back.m_nBits, 32u);
  EXPECT_EQ(steps.ExportSteps(root / "out" / "flat.png", false), 3);
  CISImageEx flat;
  ASSERT_EQ(flat.LoadFile(root / "out" / "flat0003.png"), kISOk);
  EXPECT_EQ(flat.m_nBits, 24u);
  EXPECT_EQ(steps.ExportSteps(root / "no" / "such" / "folder.png", false), 0);
}

}  // namespace
}  // namespace wyl
