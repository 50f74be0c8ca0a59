// The help folder: every page and topic the program shows is shipped, the
// page templates carry their placeholders, and the printable manual is made
// from the shipped pages with the same bytes each time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/generators/manual.h"
#include "platform/core/files_util.h"
#include "platform/core/process.h"
#include "tests/content/stock_fixture.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

using test::Share;

TEST(HelpFolder, HoldsEveryPageAndTopicTheProgramShows) {
  const char* pages[] = {
      "start", "stop", "paint", "paintadv", "index", "index_full", "final", "follow", "canvas", "favorites",
      "guide_error", "guide_portrait", "guide_flashb", "guide_new", "guide_helo", "guide_helo_off", "defocusmask",
      "detailmask", "eraselmask", "portraitmask", "removeunw", "lights", "frame", "color", "outline", "retouch",
      "inpaint", "grade", "360", "panel", "signature", "browser", "profile", "profile1", "variations",
      "variations2", "size", "loading", "loadingerr", "Plugins/Caricature/index", "Plugins/LensCorrection/index",
      "Plugins/PerspCorrection/index", "guide/index"};
  for (const char* p : pages) {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(Share() / "Help" / (std::string(p) + ".htm"), &text)) << p;
    EXPECT_NE(text.find("<h1>"), std::string::npos) << p;
  }
  // The topics of the dialogs' "?" buttons: UTF-8 markdown, each with a heading.
  const char* topics[] = {
      "template_main", "template_palettes", "template_canvas", "template_stroke", "template_import", "wylvora",
      "palette_mixing", "image_prep", "underpaint_cycle", "detail_cycle", "legacy_prep", "dry_reveal_smudge",
      "portrait_mask", "main_dry_reveal", "dry_reveal_mask", "process_output", "continuity", "post_processing",
      "color_correction", "brush_value_mask", "art_tone", "color_stretch", "pellix", "sweep", "brush_angles",
      "feature_follow", "uniform_brush", "advanced_switches", "flat_blend", "pre_blend", "vortex_engine",
      "flow_ink", "sky_vortex"};
  for (const char* t : topics) {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(Share() / "Help" / (std::string(t) + ".md"), &text)) << t;
    EXPECT_EQ(text.rfind("# ", 0), 0u) << t;
    EXPECT_GT(text.size(), 80u) << t;
  }
  // The page templates of the asset help pages hold every placeholder.
  for (const char* t : {"template.htm", "templatenoimg.htm"}) {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(Share() / "Help" / t, &text));
    for (const char* ph : {"##TITLE##", "##TEXT##"}) EXPECT_NE(text.find(ph), std::string::npos) << t << ph;
  }
  std::string withImage;
  ASSERT_TRUE(ReadWholeFile(Share() / "Help" / "template.htm", &withImage));
  for (const char* ph : {"##IMAGE##", "##WIDTH##", "##HEIGHT##"}) EXPECT_NE(withImage.find(ph), std::string::npos);
}

TEST(Manual, TurnsPagesIntoRequestsThatTextCannotStart) {
  const std::string ms = gen::HtmlToMs(
      "<html><head><title>Not shown</title></head><body><h1>A &amp; B</h1>\n<p>.starts with a dot \\ and "
      "<b>bold</b></p><ol><li>one</li><li>two</li></ol><p><a href=\"close:ok\">Close</a> kept</p></body></html>");
  EXPECT_EQ(ms,
            ".NH 1\n\\&A & B\n.PP\n\\&.starts with a dot \\e and \\fBbold\\fP\n.IP 1. 4\n\\&one\n.IP 2. 4\n\\&two\n"
            ".PP\n\\&kept\n");
}

TEST(Manual, FixesTheTypesettersTimeStampsInPlace) {
  const std::string raw = "1 0 obj << /CreationDate (D:20261217024027+00'00')\n/ModDate (D:20261217024028Z) "
                          "/Title (D:no date) >>";
  std::vector<uint8_t> fixed = gen::FixPdfDates(std::vector<uint8_t>(raw.begin(), raw.end()));
  EXPECT_EQ(std::string(fixed.begin(), fixed.end()),
            "1 0 obj << /CreationDate (D:20000101000000+00'00')\n/ModDate (D:20000101000000+) "
            "/Title (D:no date) >>");
}

#ifdef WYL_GROFF
TEST(Manual, IsTypesetFromTheShippedPagesWithTheSameBytesAgain) {
  const fs::path dir = test::ScratchDir("manual_again");
  std::string error;
  auto run = [&](std::vector<std::string> args) {
    std::optional<int> rc = RunProcess(args, {}, &error);
    ASSERT_TRUE(rc.has_value()) << error;
    ASSERT_EQ(*rc, 0) << args[0];
  };
  run({WYL_STOCK_GEN, "--manual", Share().string(), (dir / "help.ms").string()});
  run({"sh", "-c", std::string("\"") + WYL_GROFF + "\" -Kutf8 -ms -Tpdf \"$0\" > \"$1\"", (dir / "help.ms").string(),
       (dir / "raw.pdf").string()});
  run({WYL_STOCK_GEN, "--fix-pdf", (dir / "raw.pdf").string(), (dir / "help.pdf").string()});
  std::vector<uint8_t> again, shipped;
  ASSERT_TRUE(ReadWholeFile(dir / "help.pdf", &again));
  ASSERT_TRUE(ReadWholeFile(Share() / "help.pdf", &shipped));
  EXPECT_TRUE(again == shipped);
  ASSERT_GT(shipped.size(), 8u);
  EXPECT_EQ(std::string(shipped.begin(), shipped.begin() + 5), "%PDF-");
}
#endif

}  // namespace
}  // namespace wyl
