// The document's batch loops painted for real on small pictures: a batch of
// files with one template, one picture with several templates and a
// modulation sweep, with a damaged picture, a damaged list and a Stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "content/generators/styles.h"
#include "document/batch/batch_loops.h"
#include "document/batch/batch_output_names.h"
#include "document/batch/batch_template_names.h"
#include "platform/core/profile.h"
#include "tests/document/run_fixture.h"

namespace wyl {
namespace {

using test::RunDoc;

// A settings store of its own under the test's scratch folder.
struct BatchProfile {
  explicit BatchProfile(const std::filesystem::path& root) {
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>("batch test");
  }
  ~BatchProfile() { Profile::SetProfileRootForTests({}); }
  std::unique_ptr<Profile> profile;
};

// A small picture in `folder`: a shared photo reduced when the test data is
// there, else a generated gradient, so the batch always has real files.
std::filesystem::path Picture(const std::filesystem::path& folder, const std::string& photo, int seed) {
  const std::filesystem::path out = folder / (std::filesystem::path(photo).stem().string() + ".png");
  CISImageEx image;
  if (test::HasTestData("photos/" + photo)) {
    CISImageEx full;
    if (full.LoadFile(test::SmallPhoto(photo)) == 0) image.Copy(full);
  }
  if (!image.HasImage()) {
    image.Create(160, 120, 24);
    for (uint32_t y = 0; y < 120; ++y)
      for (uint32_t x = 0; x < 160; ++x) {
        uint8_t* p = image.GetPixels() + y * image.GetRowBytes() + 3 * x;
        p[0] = static_cast<uint8_t>(x + seed * 40), p[1] = static_cast<uint8_t>(y * 2), p[2] = static_cast<uint8_t>(seed * 70);
      }
  }
  EXPECT_EQ(image.SaveFile(out, 6), 0u);
  return out;
}

// Drives a batch as the view's timer would: each time a painting ends with
// the timer asked for, the next step runs.
struct BatchRig {
  BatchRig() : root(test::ScratchDir("batch_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
               tp(root) {
    doc().SetProfile(tp.profile.get());
    doc().Batch().SetBatchListFile(root / "batch.save");
    doc().Batch().SetBatchStopStrokes(60);
    r.settings.m_nNumStrokes = 200;
    test::HostOf(doc()).startBatchTimer = [this](int) { timer = true; };
  }
  CWYLDoc& doc() { return *r.doc; }
  // Runs the batch to its end; false when it hangs.
  bool Drive(int maxSteps = 40) {
    for (int i = 0; i < maxSteps; ++i) {
      if (!r.WaitForEnd()) return false;
      if (!timer.exchange(false)) return !doc().IsPainting();
      doc().BatchStep();
    }
    return false;
  }
  std::vector<std::string> Log() const { return r.doc->Batch().BatchLog(); }
  bool Logged(const std::string& line) const {
    const auto l = Log();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  std::filesystem::path root;
  BatchProfile tp;
  RunDoc r;
  std::atomic<bool> timer{false};
};

bool IsPicture(const std::string& path) {
  CISImageEx im;
  return im.LoadFile(path) == 0 && im.HasImage();
}

TEST(BatchLoops, FilesBatchPaintsEveryFileNamesItAndPassesOverADamagedOne) {
  BatchRig rig;
  const std::filesystem::path in = rig.root / "in";
  std::filesystem::create_directories(in);
  const auto a = Picture(in, "coffee.png", 1);
  const auto b = in / "broken.png";
  {
    // The start of a real picture, cut short: a damaged file.
    std::ifstream src(a, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(src)), std::istreambuf_iterator<char>());
    std::ofstream(b, std::ios::binary) << bytes.substr(0, bytes.size() / 3);
  }
  const auto c = Picture(in, "chelsea.png", 2);
  CBatchList& list = rig.doc().Batch().BatchList();
  for (const auto& p : {a, b, c}) ASSERT_EQ(list.Add(p.string()), 1);
  // Mode 0: beside the input with the "_pr" suffix.
  rig.tp.profile->WriteProfileInt("Batch", "OutputType", 0);
  // A file already there under the first name is kept, never overwritten.
  std::ofstream(in / "coffee_pr.jpg") << "mine";

  ASSERT_TRUE(rig.doc().Batch().StartFilesBatch());
  ASSERT_TRUE(rig.Drive());
  const auto& saved = rig.doc().Batch().BatchSaved();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0], (in / "coffee_pr_2.jpg").string());
  EXPECT_EQ(saved[1], (in / "chelsea_pr.jpg").string());
  for (const auto& s : saved) EXPECT_TRUE(IsPicture(s)) << s;
  std::ifstream mine(in / "coffee_pr.jpg");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(mine)), std::istreambuf_iterator<char>()), "mine");
  EXPECT_TRUE(rig.Logged("Error: broken.png"));
  EXPECT_TRUE(rig.Logged("Batch Ended"));
  const auto log = rig.Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string("Batch Ended")), 1);
  EXPECT_EQ(list.GetStatus(0), kBatchDone);
  EXPECT_EQ(list.GetStatus(1), kBatchSkipped);
  EXPECT_EQ(list.GetStatus(2), kBatchDone);
  // The list file holds the final statuses.
  CBatchList back;
  ASSERT_TRUE(back.LoadFrom(rig.root / "batch.save"));
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(back.GetStatus(1), kBatchSkipped);
  EXPECT_EQ(back.GetStatus(2), kBatchDone);
  EXPECT_TRUE(test::HostOf(rig.doc()).CallsOf("StartBatchTimer").size() >= 2u);
}

TEST(BatchLoops, TemplateBatchPaintsThePictureWithEachTemplate) {
  BatchRig rig;
  const std::filesystem::path styles = rig.root / "styles";
  std::filesystem::create_directories(styles);
  std::string def = test::kRunOilStyle;
  def.replace(def.find("name: RunOil"), 12, "name: SecondOil");
  gen::WriteStyle(gen::ParseStyleDef(def, "SecondOil"), styles);
  const auto photo = Picture(rig.root, "astronaut.png", 3);
  ASSERT_TRUE(rig.doc().LoadInput(photo));
  const std::filesystem::path out = rig.root / "out";
  rig.tp.profile->WriteProfileString("Batch", "TempOut", out.string());
  std::filesystem::create_directories(out);
  rig.doc().Batch().SetBatchTemplates({test::RunTemplate().string(), (styles / "SecondOil.zef").string(),
                                       (styles / "SecondOil.001").string(), (styles / "Missing.zef").string()});
  // Each template brings its own painter values; the test keeps its paintings small.
  test::HostOf(rig.doc()).openPresetInPainter = [&rig](const std::string&) {
    rig.r.settings.m_nNumStrokes = 200;
    rig.r.settings.m_nResolution = 0;
  };
  ASSERT_TRUE(rig.doc().Batch().StartTemplateBatch());
  ASSERT_TRUE(rig.Drive());
  const auto& saved = rig.doc().Batch().BatchSaved();
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0], (out / "astronaut_RunOil.jpg").string());
  EXPECT_EQ(saved[1], (out / "astronaut_SecondOil.jpg").string());
  // A variation adds its own name, made file-safe.
  const std::string variation = ReadVariationNameFromFile((styles / "SecondOil.001").string());
  ASSERT_FALSE(variation.empty());
  EXPECT_EQ(saved[2].rfind((out / "astronaut_SecondOil_").string(), 0), 0u) << saved[2];
  EXPECT_EQ(saved[2].find(' '), std::string::npos);
  for (const auto& s : saved) EXPECT_TRUE(IsPicture(s)) << s;
  EXPECT_TRUE(rig.Logged("Error: Missing.zef"));
  EXPECT_TRUE(rig.Logged("Batch Ended"));
}

TEST(BatchLoops, ModulationBatchSweepsTheModulatorAndNamesEachValue) {
  BatchRig rig;
  const auto photo = Picture(rig.root, "rocket.jpg", 4);
  ASSERT_TRUE(rig.doc().LoadInput(photo));
  const std::filesystem::path out = rig.root / "out";
  std::filesystem::create_directories(out);
  rig.tp.profile->WriteProfileString("Batch", "TempOut", out.string());
  // A modulator on a parameter of the panel, from 0 to 100 percent.
  CKnobPanel& panel = rig.doc().m_knobPanel;
  CKnobItem* target = panel.FindById(panel.AddParam("Batch test", "Batch test", "BatchTestKey", 0, 255, 0, 0, 0, 1));
  ASSERT_NE(target, nullptr);
  CKnobItem* mod = panel.FindById(panel.AddParam("Mod", "MOD", "BatchTestMod", 0, 100, 13, 0, 0, 0));
  ASSERT_NE(mod, nullptr);
  mod->m_sLink = target->m_sKey;
  mod->m_fMin = 0;
  mod->m_fMax = 100;
  rig.doc().Batch().SetModulationSteps(2);
  rig.doc().Batch().SetModulationStepPercent(50);
  ASSERT_TRUE(rig.doc().Batch().StartModulationBatch());
  ASSERT_TRUE(rig.Drive());
  const auto& saved = rig.doc().Batch().BatchSaved();
  ASSERT_EQ(saved.size(), 3u);
  const std::string stem = (out / "rocket_RunOil").string();
  EXPECT_EQ(saved[0], stem + "_000.jpg");
  EXPECT_EQ(saved[1], stem + "_050.jpg");
  EXPECT_EQ(saved[2], stem + "_100.jpg");
  for (const auto& s : saved) EXPECT_TRUE(IsPicture(s)) << s;
  EXPECT_TRUE(rig.Logged("Modulation Value: 50 %"));
  EXPECT_NEAR(target->GetPosition(), 1.0, 1e-6);
}

TEST(BatchLoops, StopEndsTheBatchAndSaysHowFarItGot) {
  BatchRig rig;
  const std::filesystem::path in = rig.root / "in";
  std::filesystem::create_directories(in);
  CBatchList& list = rig.doc().Batch().BatchList();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(list.Add(Picture(in, "p" + std::to_string(i) + ".png", i).string()), 1);
  ASSERT_TRUE(rig.doc().Batch().StartFilesBatch());
  // The first painting ends; the user stops while the batch waits for its
  // next step, which then does nothing.
  ASSERT_TRUE(rig.r.WaitForEnd());
  ASSERT_TRUE(rig.timer.exchange(false));
  rig.doc().BatchStep();  // saves the first, starts the second
  ASSERT_TRUE(rig.r.WaitForEnd());
  std::vector<std::string> messages;
  test::HostOf(rig.doc()).messageBox = [&](const std::string& m) { messages.push_back(m); };
  rig.doc().Commands().OnStop();
  rig.doc().BatchStep();
  EXPECT_EQ(messages, (std::vector<std::string>{"Batch stopped\n1 of 3 done"}));
  EXPECT_FALSE(rig.doc().IsPainting());
  EXPECT_EQ(rig.doc().BatchMode(), 0);
  EXPECT_EQ(rig.doc().Batch().BatchSaved().size(), 1u);
  EXPECT_TRUE(rig.Logged("Batch Stopped: 1 of 3 done"));
  EXPECT_FALSE(rig.Logged("Batch Ended"));
  EXPECT_EQ(rig.doc().GetBatchTotal(), 0);
}

TEST(BatchLoops, DamagedListIsRefusedWithAMessageAndNothingStarts) {
  BatchRig rig;
  std::ofstream(rig.root / "batch.save", std::ios::binary) << std::string("\xC4\xB6\x01\x00\x05\x00\x00\x00\x03", 9);
  std::vector<std::string> messages;
  test::HostOf(rig.doc()).messageBox = [&](const std::string& m) { messages.push_back(m); };
  int shown = -1;
  test::HostOf(rig.doc()).batchProcessDialog = [&](BatchFilesRequest& req) {
    shown = req.list->GetCount();
    return false;
  };
  EXPECT_FALSE(rig.doc().OnBatchFiles());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Batch list not loaded\n", 0), 0u) << messages[0];
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(rig.doc().IsPainting());
}

TEST(BatchLoops, AllDoneListAsksToResetAndNoStartsNothing) {
  BatchRig rig;
  const auto p = Picture(rig.root, "only.png", 5);
  CBatchList& list = rig.doc().Batch().BatchList();
  ASSERT_EQ(list.Add(p.string()), 1);
  list.SetStatus(0, kBatchDone);
  ASSERT_TRUE(list.SaveTo(rig.root / "batch.save"));
  test::HostOf(rig.doc()).batchProcessDialog = [](BatchFilesRequest& req) {
    req.stopAfter = 77;
    return true;
  };
  test::HostOf(rig.doc()).askYesNo = [](const std::string&) { return false; };
  EXPECT_FALSE(rig.doc().OnBatchFiles());
  EXPECT_FALSE(rig.doc().IsPainting());
  EXPECT_EQ(rig.doc().Batch().BatchStopStrokes(), 77);
  EXPECT_EQ(test::HostOf(rig.doc()).CallsOf("StartBatchTimer").size(), 0u);
}

TEST(BatchLoops, ModulationWithoutModulatorSaysSo) {
  BatchRig rig;
  ASSERT_TRUE(rig.doc().LoadInput(Picture(rig.root, "m.png", 6)));
  std::vector<std::string> messages;
  test::HostOf(rig.doc()).messageBox = [&](const std::string& m) { messages.push_back(m); };
  EXPECT_FALSE(rig.doc().OnBatchModulation());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Not valid\r\n", 0), 0u);
  EXPECT_TRUE(test::HostOf(rig.doc()).CallsOf("BatchModulationDialog").empty());
}

}  // namespace
}  // namespace wyl
