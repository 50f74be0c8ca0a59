// The finish applies the template's own outline part and its named outline
// and layer presets by itself when nobody hosts an outline or layers pane
// (the headless painter): the outline is painted into the output.
#include <gtest/gtest.h>

#include "platform/core/archive.h"
#include "platform/core/archive_file.h"
#include "tests/document/run_fixture.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {


TEST(DocRunFinish, TheTemplatesOwnOutlineIsPaintedWithoutAnOutlinePane) {
  const std::filesystem::path share = test::BuildShareDir();
  if (!std::filesystem::exists(share / "Brushes" / "pencil.png")) GTEST_SKIP() << "no stock brushes built";
  const std::filesystem::path folder = test::ScratchDir("outline_finish");
  auto paint = [&](const std::filesystem::path& tpl, CISImageEx* out) {
    test::RunDoc r;
    r.settings.m_sProgramFolder = share;
    r.settings.m_nNumStrokes = 300;
    r.settings.m_nQuality = 1;
    std::string error;
    EXPECT_TRUE(StatusCode(r.doc->SelectTemplateForRun(tpl, 0), &error)) << error;
    EXPECT_TRUE(r.Load("rocket.jpg"));
    EXPECT_TRUE(r.PaintToEnd());
    out->Copy(r.doc->Output());
    return std::make_pair(r.doc->m_bOutlineApplied != 0, r.recorder.Messages());
  };
  CISImageEx plain, custom, named, broken;
  paint(test::GeneratedTemplate(folder), &plain);
  const auto [customApplied, customMessages] = paint(test::OutlineTemplate(folder, "OwnOutline", "_CUSTOM_"), &custom);
  EXPECT_TRUE(customApplied);
  EXPECT_TRUE(customMessages.empty()) << customMessages.front();
  ASSERT_TRUE(custom.HasImage() && plain.HasImage());
  // Dark lines over the painting: the outlined painting is darker.
  const double diff = test::MeanAbsDiff(custom, plain);
  EXPECT_GT(diff, 0.5);
  // A stock outline preset by name.
  if (std::filesystem::exists(share / "outline" / "default.prs")) {
    const auto [namedApplied, namedMessages] = paint(test::OutlineTemplate(folder, "NamedOutline", "default"), &named);
    EXPECT_TRUE(namedApplied);
    EXPECT_GT(test::MeanAbsDiff(named, plain), 0.5);
  }
  // A preset that is not there is said, and the painting is left without outline.
  const auto [brokenApplied, brokenMessages] = paint(test::OutlineTemplate(folder, "NoOutline", "../escape"), &broken);
  EXPECT_FALSE(brokenApplied);
  ASSERT_FALSE(brokenMessages.empty());
  EXPECT_EQ(brokenMessages.back().rfind("Error\nThe outline settings file is missing", 0), 0u);
}

TEST(DocRunFinish, AnOutlinePartIsReadCheckedAndADamagedOneChangesNothing) {
  const std::filesystem::path folder = test::ScratchDir("outline_part");
  CWYLDoc d;
  d.App().m_sProgramFolder = "/program";
  Archive ar = Archive::ForStoring();
  ar << int32_t{2} << int32_t{1} << int32_t{30} << int32_t{300} << int32_t{0} << int32_t{80} << uint32_t{0x1A1410}
     << int32_t{128} << std::string("ink.png") << int32_t{1} << int32_t{235} << int32_t{40} << int32_t{0};
  std::vector<uint8_t> bytes = ar.TakeBuffer();
  ASSERT_TRUE(WriteArchiveFile(folder / "good.oln", [&](Archive& a) { a.WriteBytes(bytes.data(), bytes.size()); }));
  ASSERT_TRUE(d.LoadOutlinePart(folder / "good.oln"));
  EXPECT_EQ(d.m_outline.method, 2);
  EXPECT_EQ(d.m_outline.source, 1);
  EXPECT_DOUBLE_EQ(d.m_outline.simplify, 3.0);
  EXPECT_DOUBLE_EQ(d.m_outline.density, 10.0);
  EXPECT_DOUBLE_EQ(d.m_outline.brushSize, 0.8);
  EXPECT_EQ(d.m_outline.pressure, 127);
  EXPECT_EQ(d.m_outline.brushPath, (std::filesystem::path("/program") / "Brushes" / "ink.png").string());
  EXPECT_EQ(d.m_outline.strength, 235);
  // Cut short, or with a brush path that leaves the brush folder: refused.
  const OutlineSettings before = d.m_outline;
  ASSERT_TRUE(WriteArchiveFile(folder / "short.oln", [&](Archive& a) { a.WriteBytes(bytes.data(), 20); }));
  std::string error;
  EXPECT_FALSE(StatusCode(d.LoadOutlinePart(folder / "short.oln"), &error));
  EXPECT_EQ(error.rfind("Error\nThe outline settings file is damaged", 0), 0u) << error;
  Archive evil = Archive::ForStoring();
  evil << int32_t{1} << int32_t{0} << int32_t{50} << int32_t{250} << int32_t{0} << int32_t{100} << uint32_t{0}
       << int32_t{127} << std::string("../../etc/passwd") << int32_t{1} << int32_t{255} << int32_t{0} << int32_t{0};
  std::vector<uint8_t> evilBytes = evil.TakeBuffer();
  ASSERT_TRUE(WriteArchiveFile(folder / "evil.oln", [&](Archive& a) { a.WriteBytes(evilBytes.data(), evilBytes.size()); }));
  EXPECT_FALSE(StatusCode(d.LoadOutlinePart(folder / "evil.oln"), &error));
  EXPECT_EQ(d.m_outline.brushPath, before.brushPath);
  EXPECT_EQ(d.m_outline.method, before.method);
}

}  // namespace
}  // namespace wyl
