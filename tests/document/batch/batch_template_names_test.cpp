// The template batch's output names and the variation names they use.
#include <gtest/gtest.h>

#include <fstream>

#include "document/batch/batch_template_names.h"
#include "platform/core/archive.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

struct NameCase {
  const char* input;
  const char* entry;
  int format, nameType;
  const char* prefix;
  const char* folder;
  const char* variation;  // the variation file's name
  const char* expected;
};

TEST(TemplateBatchNames, BuildsVerboseAndFileNames) {
  const NameCase cases[] = {
      {"/in/Image.jpg", "Quorrin.001", 0, 0, "", "/out", "QuorrinOnWhite", "/out/Image_Quorrin_QuorrinOnWhite.jpg"},
      {"/in/Image.jpg", "Quorrin.001", 0, 1, "", "/out", "QuorrinOnWhite", "/out/Quorrin.001.jpg"},
      {"/in/Image.jpg", "Quorrin.zef", 0, 0, "", "/out", "", "/out/Image_Quorrin.jpg"},
      {"/in/Image.jpg", "Quorrin.zef", 0, 1, "", "/out/", "", "/out/Quorrin.zef.jpg"},
      {"/in/Image.jpg", "Oil.002", 1, 0, "p_", "/out", "My Oil, No.2", "/out/p_Image_Oil_My_Oil_No2.png"},
      {"/in/Image.jpg", "Oil.000", 2, 0, "", "/out", "ignored", "/out/Image_Oil.tif"},
      {"/in/Image.jpg", "Oil.003", 5, 0, "", "/out", "first\nsecond line", "/out/Image_Oil_first.jpg"},
      {"/in/Image.jpg", "", 0, 0, "x", "/out", "", "/out/xImage.jpg"},
      {"/in/Image.jpg", "Sub/Oil.zef", 0, 1, "", "/out", "", "/out/Oil.zef.jpg"},
  };
  for (const NameCase& c : cases) {
    std::string error;
    EXPECT_EQ(BuildTemplateBatchOutputName(c.input, c.entry, c.format, c.nameType, c.prefix, c.folder, &error,
                                           c.variation, true),
              c.expected)
        << c.entry << " " << error;
  }
}

TEST(TemplateBatchNames, TheInputItselfAndTakenNamesAreNeverTheOutput) {
  const std::filesystem::path dir = test::ScratchDir("template_names");
  const std::string input = (dir / "Quorrin.zef.jpg").string();
  std::ofstream(input) << "photo";
  EXPECT_EQ(BuildTemplateBatchOutputName(input, "Quorrin.zef", 0, 1, "", dir.string()),
            (dir / "Quorrin.zef_wyl.jpg").string());
  std::ofstream(dir / "Quorrin.zef_wyl.jpg") << "earlier";
  EXPECT_EQ(BuildTemplateBatchOutputName(input, "Quorrin.zef", 0, 1, "", dir.string()),
            (dir / "Quorrin.zef_wyl_2.jpg").string());
}

TEST(TemplateBatchNames, RefusesWhatWouldLeaveTheFolder) {
  std::string error;
  EXPECT_EQ(BuildTemplateBatchOutputName("/in/a.jpg", "T.zef", 0, 0, "../", "/out", &error), "");
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_EQ(BuildTemplateBatchOutputName("/in/a.jpg", "T.zef", 0, 0, "", "", &error), "");
  EXPECT_EQ(error, "Error\nSet output path");
}

TEST(TemplateBatchNames, ReadsVariationNamesAndMetaTexts) {
  const std::filesystem::path dir = test::ScratchDir("template_companions");
  Archive v = Archive::ForStoring();
  v << int32_t{898989} << std::string("Soft Light");
  ASSERT_TRUE(v.SaveToFile(dir / "T.001"));
  Archive foreign = Archive::ForStoring();
  foreign << int32_t{5} << std::string("x");
  ASSERT_TRUE(foreign.SaveToFile(dir / "T.002"));
  std::ofstream(dir / "T.003", std::ios::binary) << std::string("\xAD\xB7\x0D\x00\x30", 5);  // cut short
  EXPECT_EQ(ReadVariationNameFromFile((dir / "T.001").string()), "Soft Light");
  EXPECT_EQ(ReadVariationNameFromFile((dir / "T.002").string()), "");
  EXPECT_EQ(ReadVariationNameFromFile((dir / "T.003").string()), "");
  EXPECT_EQ(ReadVariationNameFromFile((dir / "T.004").string()), "");
  Archive meta = Archive::ForStoring();
  meta << std::string("A warm oil") << int32_t{1} << uint8_t{0};
  ASSERT_TRUE(meta.SaveToFile(dir / "T.meta"));
  EXPECT_EQ(ReadTemplateMetaText((dir / "T.zef").string()), "A warm oil");
  EXPECT_EQ(ReadTemplateMetaText((dir / "U.zef").string()), "");
}

}  // namespace
}  // namespace wyl
