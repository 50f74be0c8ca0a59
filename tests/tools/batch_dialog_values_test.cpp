// The batch dialogs' values without their windows: Start's checks, the
// batch files, the list rows, the preview tint and the modulated rows.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/archive.h"
#include "tests/support/test_data.h"
#include "tools/batch_modulation_values.h"
#include "tools/batch_process_values.h"
#include "tools/batch_template_values.h"

namespace wyl {
namespace {

TEST(BatchProcessValues, StartChecksTheListAndTheOutputPlace) {
  CBatchList list;
  BatchProcessValues v;
  EXPECT_EQ(v.CheckStart(list), "Error\nNo images from input folder loaded (Use Add Folder first)");
  list.Add("/in/a.jpg");
  struct Case {
    const char* path;
    bool ok;
  };
  v.m_nOutputType = 2;
  for (const Case c : {Case{"Processed\\", true}, Case{"Processed", true}, Case{"a\\b", false}, Case{"a/b", false},
                       Case{"my out", false}, Case{"", false}, Case{"..", false}, Case{"50%", false}}) {
    v.m_strPath = c.path;
    EXPECT_EQ(v.CheckStart(list).empty(), c.ok) << c.path;
  }
  v.m_nOutputType = 1;
  const std::filesystem::path out = test::ScratchDir("batch_start") / "made" / "here";
  v.m_strPath = out.string();
  EXPECT_EQ(v.CheckStart(list), "");
  EXPECT_TRUE(std::filesystem::is_directory(out));
  v.m_strPath = "relative/out";
  EXPECT_EQ(v.CheckStart(list), "Error\nCan't create the path:\nrelative/out");
}

TEST(BatchProcessValues, BatchFileRoundTripsAndADamagedOneChangesNothing) {
  const std::filesystem::path dir = test::ScratchDir("batch_bt2");
  BatchProcessValues v;
  v.m_nOutputType = 2;
  v.m_nFormat = 1;
  v.m_strPrefix = "p_";
  v.m_strSuffix = "_s";
  v.m_strPath = "Processed\\";
  v.m_nStopAfter = 1234;
  CBatchList list;
  list.Add("/in/a.jpg");
  list.Add("/in/b.jpg");
  list.SetStatus(1, kBatchDone);
  ASSERT_TRUE(v.SaveBatchFile(dir / "x.bt2", list, nullptr));
  BatchProcessValues r;
  CBatchList back;
  ASSERT_TRUE(r.LoadBatchFile(dir / "x.bt2", back, nullptr));
  EXPECT_EQ(r.m_nOutputType, 2);
  EXPECT_EQ(r.m_nFormat, 1);
  EXPECT_EQ(r.m_strPrefix, "p_");
  EXPECT_EQ(r.m_strSuffix, "_s");
  EXPECT_EQ(r.m_strPath, "Processed\\");
  EXPECT_EQ(r.m_nStopAfter, 1234);
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.GetStatus(1), kBatchDone);

  // Cut short inside the list: refused with a message, nothing changed.
  std::ifstream in(dir / "x.bt2", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(dir / "cut.bt2", std::ios::binary) << bytes.substr(0, bytes.size() - 9);
  std::string error;
  EXPECT_FALSE(r.LoadBatchFile(dir / "cut.bt2", back, &error));
  EXPECT_EQ(error.rfind("Batch file not loaded\n", 0), 0u);
  EXPECT_EQ(r.m_nStopAfter, 1234);
  EXPECT_EQ(back.GetCount(), 2);

  // The repeated fields: the later values hold.
  Archive ar = Archive::ForStoring();
  ar << int32_t{0} << int32_t{0} << std::string("first") << int32_t{1} << std::string("second") << std::string("")
     << std::string("/out") << int32_t{5} << int32_t{112324} << int32_t{0} << int32_t{255};
  ASSERT_TRUE(ar.SaveToFile(dir / "twice.bt2"));
  ASSERT_TRUE(r.LoadBatchFile(dir / "twice.bt2", back, nullptr));
  EXPECT_EQ(r.m_nOutputType, 1);
  EXPECT_EQ(r.m_strPrefix, "second");
  EXPECT_EQ(back.GetCount(), 0);
}

TEST(BatchProcessValues, RowsTogglesAndTint) {
  CBatchList list;
  list.Add("/in/a.jpg");
  list.Add("/in/b.jpg");
  list.SetStatus(1, kBatchSkipped);
  const auto rows = BatchListRows(list);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, "a.jpg");
  EXPECT_EQ(rows[1].key, "/in/b.jpg");
  EXPECT_EQ(rows[1].mark, 103);
  EXPECT_EQ(BatchCountText(list), "2 files in Batch");
  EXPECT_EQ(ToggledBatchStatus(0), 1);
  for (int s : {1, 2, 3}) EXPECT_EQ(ToggledBatchStatus(s), 0);
  uint8_t px[3] = {30, 60, 90};  // grey 60
  TintBatchPreview(px, 1, 1);
  EXPECT_EQ(px[0], (128 * 60 + 127 * 117) / 256);
  EXPECT_EQ(px[1], (128 * 60 + 127 * 137) / 256);
  EXPECT_EQ(px[2], (128 * 60 + 127 * 159) / 256);
}

TEST(BatchModulationValues, RowsShowTheModulatedRanges) {
  CKnobPanel panel;
  auto add = [&](const char* key, double mn, double mx, int type, int integral) {
    return panel.FindById(panel.AddParam(key, key, key, mn, mx, type, 0, 0, integral));
  };
  add("Size", 0, 255, 0, 0);
  add("Mix", 0, 1, 0, 0);
  add("Flip", 0, 1, 2, 0);
  struct Mod {
    const char* link;
    float from, to;
  };
  int n = 0;
  for (const Mod m : {Mod{"Size", 0, 50}, Mod{"Mix", 25, 75}, Mod{"Flip", 0, 100}, Mod{"Gone", 0, 100}, Mod{"Size", 0, 50}}) {
    CKnobItem* mod = add(("MOD" + std::to_string(n++)).c_str(), 0, 100, 13, 0);
    mod->m_sLink = m.link;
    mod->m_fMin = m.from;
    mod->m_fMax = m.to;
  }
  EXPECT_EQ(ModulatedParameterRows(panel),
            (std::vector<std::string>{"Size (0 - 127)", "Mix (0.25 - 0.75)", "Flip (FALSE - TRUE)"}));
}

TEST(BatchModulationValues, ExampleIsTheCleanedFirstNameAndStartNeedsAFolder) {
  BatchModulationValues v;
  v.m_strInputPath = "/in/cat.jpg";
  v.m_strTemplatePath = "/t/Oil Soft.001";
  v.m_strOutputFolder = "/out/";
  v.m_strPrefix = "a:b/";
  v.UpdateExample();
  EXPECT_EQ(v.m_strExample, "/out/abcat_Oil_Soft_000.jpg");
  v.m_strOutputFolder.clear();
  EXPECT_EQ(v.CheckStart(), "Error\nSet output path");
}

TEST(BatchTemplateValues, AddingRulesAndStartChecks) {
  BatchTemplateValues v;
  v.AddToBatch(10, "Quorrin.zef", {"Quorrin.001", "Quorrin.002", "Quorrin.003"});
  EXPECT_EQ(v.m_entries.size(), 4u);
  v.AddToBatch(20, "Other.zef", {"Other.001"});
  v.AddToBatch(10, "Quorrin.zef", {"Quorrin.001"});
  v.AddToBatch(7, "Never.zef", {});
  EXPECT_EQ(v.m_entries, (std::vector<std::string>{"Quorrin.zef", "Quorrin.001", "Quorrin.002", "Quorrin.003",
                                                   "Other.zef"}));
  EXPECT_EQ(v.CheckStart(), "Error\nSet output path");
  v.m_strOutputFolder = (test::ScratchDir("template_start") / "out").string();
  EXPECT_EQ(v.CheckStart(), "");
  v.m_entries.clear();
  EXPECT_EQ(v.CheckStart(), "Error\nYou have to add some templates into the list on right.");
}

TEST(BatchTemplateValues, BatchFileRoundTripsAndADamagedOneChangesNothing) {
  const std::filesystem::path dir = test::ScratchDir("batch_bt1");
  BatchTemplateValues v;
  v.m_nFormat = 2;
  v.m_strOutputFolder = "/out";
  v.m_strPrefix = "x";
  v.m_nNameType = 1;
  v.m_bResize = 1;
  v.m_nStopAfter = 99;
  v.m_nResizeTo = 640;
  v.m_entries = {"A.zef", "A.001"};
  ASSERT_TRUE(v.SaveBatchFile(dir / "t.bt1", nullptr));
  BatchTemplateValues r;
  ASSERT_TRUE(r.LoadBatchFile(dir / "t.bt1", nullptr));
  EXPECT_EQ(r.m_nFormat, 2);
  EXPECT_EQ(r.m_strOutputFolder, "/out");
  EXPECT_EQ(r.m_nNameType, 1);
  EXPECT_EQ(r.m_nResizeTo, 640);
  EXPECT_EQ(r.m_entries, v.m_entries);
  Archive ar = Archive::ForStoring();
  ar << int32_t{0} << std::string("/o") << std::string("") << int32_t{0} << int32_t{0} << int32_t{0} << int32_t{0}
     << int32_t{50000} << std::string("A.zef");
  ASSERT_TRUE(ar.SaveToFile(dir / "bad.bt1"));
  std::string error;
  EXPECT_FALSE(r.LoadBatchFile(dir / "bad.bt1", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(r.m_strOutputFolder, "/out");
  EXPECT_EQ(r.m_entries.size(), 2u);
}

}  // namespace
}  // namespace wyl
