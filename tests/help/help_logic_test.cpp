// The windowless parts of help: topic files, the news page markers, the
// guide's links and the online guide's offline copies.
#include <gtest/gtest.h>

#include <fstream>

#include "help/guide_links.h"
#include "help/markdown_layout.h"
#include "help/help_topic.h"
#include "help/news_page.h"
#include "help/offline_copy.h"
#include "tests/support/test_data.h"

namespace wyl::help {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

class HelpFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::ScratchDir("help_folder");
    SetHelpFolderForTests(dir_);
  }
  void TearDown() override { SetHelpFolderForTests({}); }
  fs::path dir_;
};

TEST_F(HelpFolder, TopicFilesAndTheirLimits) {
  WriteFile(dir_ / "empty.md", "");
  WriteFile(dir_ / "bom.md", "\xEF\xBB\xBF");
  WriteFile(dir_ / "text.md", "\xEF\xBB\xBF# Title\n");
  WriteFile(dir_ / "bad.md", "a\xFF" "b");
  WriteFile(dir_ / "max.md", std::string(size_t(kMaxTopicBytes), 'a'));
  WriteFile(dir_ / "over.md", std::string(size_t(kMaxTopicBytes) + 1, 'a'));
  std::string t;
  EXPECT_TRUE(ReadUtf8TextFile(dir_ / "empty.md", t));
  EXPECT_EQ(t, "");
  EXPECT_TRUE(ReadUtf8TextFile(dir_ / "bom.md", t));
  EXPECT_EQ(t, "");
  EXPECT_TRUE(ReadUtf8TextFile(dir_ / "text.md", t));
  EXPECT_EQ(t, "# Title\n");
  EXPECT_TRUE(ReadUtf8TextFile(dir_ / "bad.md", t));
  EXPECT_EQ(t, "a\xEF\xBF\xBD" "b");
  EXPECT_TRUE(ReadUtf8TextFile(dir_ / "max.md", t));
  EXPECT_EQ(t.size(), size_t(kMaxTopicBytes));
  EXPECT_FALSE(ReadUtf8TextFile(dir_ / "over.md", t));
  EXPECT_TRUE(t.empty());
  EXPECT_FALSE(ReadUtf8TextFile(dir_ / "none.md", t));
  EXPECT_FALSE(ReadUtf8TextFile(dir_, t));  // a folder
}

TEST_F(HelpFolder, MissingTopicShowsTheFallbackPage) {
  EXPECT_EQ(GetHelpTopicPath("pellix"), dir_ / "pellix.md");
  EXPECT_EQ(LoadHelpTopic("nothing_here"),
            "# Help topic \"nothing_here\" is not available\n\nLooked for the topic file at:\n\n" +
                (dir_ / "nothing_here.md").string() +
                "\n\nThis topic hasn't been written yet, or the install is missing the help folder.");
  // A topic that would leave the help folder is never opened.
  WriteFile(dir_.parent_path() / "outside.md", "secret");
  EXPECT_TRUE(GetHelpTopicPath("../outside").empty());
  EXPECT_EQ(LoadHelpTopic("../outside").find("secret"), std::string::npos);
}

TEST(HelpPageNames, OnlyPlainNames) {
  for (const char* ok : {"index.htm", "Guide_New.HTM", "a b.htm"}) EXPECT_TRUE(IsPlainPageName(ok)) << ok;
  for (const char* bad : {"", ".", "..", "../x.htm", "a/b.htm", "a\\b.htm", "c:x.htm", "x\n.htm"})
    EXPECT_FALSE(IsPlainPageName(bad)) << bad;
}

TEST(NewsPage, GoodResponses) {
  struct Case {
    int status, length;
    uint32_t received;
    int completed;
    bool good;
  } cases[] = {{200, 10, 10, 0, true},  {200, 10, 9, 1, false}, {206, 0, 5, 1, true},
               {200, 0, 5, 0, false},   {404, 0, 5, 1, false},  {0, 0, 0, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsGoodNewsResponse(c.status, c.length, c.received, c.completed), c.good) << c.status;
}

TEST(NewsPage, MarkersByTable) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"x#VS6.00#VE #MS1S#new#MS1E# #MS2S#latest#MS2E#", "x<strong>6.00</strong>  latest"},
      {"x#VS6.10#VE #MS1S#new#MS1E# #MS2S#latest#MS2E#", "x<strong>6.10</strong> new "},
      {"x #MS1S#new#MS1E# #MS2S#latest#MS2E#", "x new "},
      {"x#VS#VERSIONNUM##VE #MS1S#new#MS1E# v#VERSIONNUM#", "x<strong>6.00</strong>  v6.00"},
      {"#VS6.00#VE #MS1S#new#MS1E#", "<strong>6.00</strong> new"},  // at index 0: no offer, so "newer"
      {"x#VS6.00#VE #MS1S#new", "x<strong>6.00</strong> new"},   // no end marker: only the start goes
  };
  for (const Case& c : cases) EXPECT_EQ(ProcessNewsPage(c.in), c.out) << c.in;
  EXPECT_EQ(OfferedVersion("#VS6.00#VE"), "");
  EXPECT_EQ(OfferedVersion("a#VS#VE"), "#VE");
  EXPECT_EQ(OfferedVersion("a#VS6.10"), "");
}

TEST(GuideLinks, ByTable) {
  using K = GuideLinkAction;
  struct Case {
    const char* link;
    K::Kind kind;
    const char* page;
  } cases[] = {
      {"http://x", K::kOpenWeb, ""},       {"MAILTO:a@b", K::kOpenWeb, ""},
      {"guide_new", K::kShowPage, "guide_new.htm"}, {"guide_on", K::kGuideOn, "guide_helo.htm"},
      {"guide_off", K::kGuideOff, "guide_helo_off.htm"}, {"close:42", K::kClose, ""},
      {"manual", K::kManual, ""},          {"print", K::kPrint, ""},
      {"Continuous", K::kContinuous, ""},  {"Guide_Flashb.HTM", K::kShowPage, "Guide_Flashb.HTM"},
      {"../../etc/passwd.htm", K::kPrint, ""},
  };
  for (const Case& c : cases) {
    GuideLinkAction a = ClassifyGuideLink(c.link);
    EXPECT_EQ(a.kind, c.kind) << c.link;
    EXPECT_EQ(a.page, c.page) << c.link;
  }
  EXPECT_EQ(ClassifyGuideLink(nullptr).kind, K::kNone);
  EXPECT_EQ(ClassifyGuideLink("http://x").result, 1);
  EXPECT_EQ(ClassifyGuideLink("command:42").command, 42);
  EXPECT_EQ(ClassifyGuideLink("COMMAND:abc").command, 0);
  EXPECT_EQ(ClassifyGuideLink("PRESET:Oil Thick").preset, "oil thick");
  GuideLinkAction other = ClassifyGuideLink("StartPainting");
  EXPECT_EQ(other.kind, K::kCloseWithResult);
  EXPECT_EQ(other.result_text, "startpainting");
  EXPECT_EQ(ClassifyGuideLink("Guide_On").kind, K::kCloseWithResult);  // exact words keep their case
}

TEST_F(HelpFolder, OfflineCopies) {
  EXPECT_EQ(OfflineRelativePath("https://www.wylvora.com/wyl/guide/index.htm"), "guide/index.htm");
  EXPECT_EQ(OfflineRelativePath("index.htm"), "");
  EXPECT_EQ(OfflineRelativePath("/index.htm"), "");
  EXPECT_EQ(OfflineRelativePath("a/index.htm"), "index.htm");
  EXPECT_EQ(OfflineRelativePath("https://h/wyl/../.."), "");
  EXPECT_EQ(OfflineCopyPath("https://www.wylvora.com/wyl/guide/index.htm"), dir_ / "guide/index.htm");
  EXPECT_EQ(OfflineCopyPath("https://h/x/y.htm", "news.htm"), dir_ / "news.htm");
  EXPECT_EQ(OfflineErrorPage("https://h/<b>", "/p/x.htm"),
            "<!DOCTYPE html><html><head></head><body>No internet connection and no offline copy exist:<p>"
            "https://h/&lt;b&gt;<p>or<p>/p/x.htm</body></html>");
}

TEST(StockHelp, GuideIndexShipsOffline) {
  const fs::path src = test::FixtureDir().parent_path().parent_path() / "content" / "help";
  EXPECT_TRUE(fs::exists(src / "guide" / "index.htm"));
}

}  // namespace
}  // namespace wyl::help

namespace wyl::help {
namespace {

TEST(NetworkHtml, KeepsTextAndSafeLinksOnly) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<p onclick=\"x()\">Hi <b>there</b></p>", "<p>Hi <b>there</b></p>"},
      {"<script>alert(1)</script>after", "after"},
      {"<SCRIPT type=x>a<b>c</b></SCRIPT>d", "d"},
      {"<img src=\"file:///dev/zero\">text", "text"},
      {"<a href=\"javascript:evil()\">x</a>", "<a>x</a>"},
      {"<a href='https://example.org/a?b=1'>x</a>", "<a href=\"https://example.org/a?b=1\">x</a>"},
      {"<a href=../../etc/passwd.htm>x</a>", "<a>x</a>"},
      {"<a href=guide_new.htm>x</a>", "<a href=\"guide_new.htm\">x</a>"},
      {"<!-- <script> -->ok", "ok"},
      {"<style>body{}</style><iframe src=x></iframe>t", "t"},
      {"unclosed <p", "unclosed "},
      {"<script>never closed", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SanitizeNetworkHtml(c.in), c.out) << c.in;
}

// Seeded random markup (printed seed): nothing crashes, and nothing that
// loads or runs survives.
TEST(NetworkHtml, RandomMarkupStaysInert) {
  const unsigned seed = 20261217;
  SCOPED_TRACE("seed " + std::to_string(seed));
  unsigned state = seed;
  auto next = [&] { return state = state * 1103515245u + 12345u; };
  const char* parts[] = {"<", ">", "script", "/", "a href=", "\"", "'", "img src=", "file:", "<p>", "x", " ",
                         "javascript:", "<!--", "-->", "style", "=", "onload", "*", "**", "`", "|", "#", "\n"};
  for (int round = 0; round < 300; ++round) {
    std::string s;
    const int n = int(next() % 200);
    for (int i = 0; i < n; ++i) s += parts[next() % (sizeof parts / sizeof *parts)];
    const std::string out = SanitizeNetworkHtml(s);
    EXPECT_EQ(out.find("<script"), std::string::npos) << s;
    EXPECT_EQ(out.find("<img"), std::string::npos) << s;
    EXPECT_EQ(out.find("href=\"javascript"), std::string::npos) << s;
    EXPECT_EQ(out.find("href=\"file:"), std::string::npos) << s;
    // The same text as markdown lays out without trouble.
    NormalizeMarkdown(s);
    ParseInline(s);
  }
}

}  // namespace
}  // namespace wyl::help
