// The help page's mini markdown to HTML and back, the page read back into
// title, text and picture, the template's placeholders and the 8-bit files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files_util.h"
#include "templates/packs/help_markup.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(HelpMarkup, InlineMarkdown) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"a **bold** word", "a <b>bold</b> word"},
      {"an *italic* one", "an <i>italic</i> one"},
      {"***both***", "<b><i>both</i></b>"},
      {"Tom & \"Jerry\" <3 it's", "Tom &amp; &quot;Jerry&quot; &lt;3 it's"},
      {"a single * stays", "a single * stays"},
      {"unpaired ** here", "unpaired <i></i> here"},
      {"****", "<b></b>"},
  };
  for (const Case& c : cases) EXPECT_EQ(MarkdownInlineToHtml(c.in), c.out) << c.in;
  EXPECT_EQ(StripMarkdownEmphasis("**a** *b* ***c***"), "a b c");
  EXPECT_EQ(ReplaceDelimitedPairs("x||y", "|", "[", "]"), "x[]y");
  EXPECT_EQ(UnescapeHtml("&lt;&gt;&quot;&#39;&apos;&nbsp;&amp;lt;"), "<>\"'' &lt;");
  EXPECT_EQ(EscapeHtml("&lt;"), "&amp;lt;");
}

TEST(HelpMarkup, Paragraphs) {
  EXPECT_EQ(MarkdownToHtmlParagraphs(""), "<p></p>");
  EXPECT_EQ(MarkdownToHtmlParagraphs(" \r\n\t\n"), "<p></p>");
  for (const char* text : {"one\r\ntwo\r\nthree", "one\rtwo\rthree", "  one \n\n\ttwo\n\n three  "})
    EXPECT_EQ(MarkdownToHtmlParagraphs(text), "<p>one</p>\r\n\t\t<p>two</p>\r\n\t\t<p>three</p>") << text;
  EXPECT_EQ(SplitTrimmedLines(" a \r\n\r\n b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(HtmlToMarkdown("<p>A <B>bold</B> word</p>\r\n\t\t<p>Salt &amp; <span class=x>pepper</span></p>"),
            "A **bold** word\r\nSalt & pepper");
  EXPECT_EQ(HtmlToMarkdown("<em>x</em><br/>y<strong class=a>z</strong>"), "*x*\r\ny**z**");
  EXPECT_EQ(HtmlToMarkdown("a < b"), "a < b");
}

TEST(HelpMarkup, PageReadBack) {
  struct Case {
    const char* page;
    bool ok;
    const char *title, *text, *source;
  } cases[] = {
      {"<body><p>T</p><p>text</p></body>", true, "T", "text", ""},
      {"<body><p>T</p>more <i>text</i></body>", true, "T", "more <i>text</i>", ""},
      {"<BODY class=a><P> Title </p><p><img src='pics/a b.jpg' width=3></p><p>Text</p></body>", true, "Title", "Text",
       "pics/a b.jpg"},
      {"<body><p>T</p><p><img src=pic.jpg alt=x></p>After</body>", true, "T", "After", "pic.jpg"},
      {"<body><p>T</p><p><img src=\"open.jpg></p>After</body>", true, "T", "After", ""},
      {"<body><p>T</p><p>x</p><p><img src=late.jpg></p></body>", true, "T", "x</p><p><img src=late.jpg>", ""},
      {"<html><p>T</p></html>", false, "", "", ""},
      {"<body>no paragraph</body>", false, "", "", ""},
      {"<body><p>never closed</body>", false, "", "", ""},
      // The stock pages: the title in a heading, then the picture paragraph.
      {"<body>\n<h1>Oil <b>x</b></h1>\n<p><img src=\"a.jpg\" width=\"9\"></p>\n<p>Text</p></body>", true, "Oil <b>x</b>",
       "Text", "a.jpg"},
      {"<body><H2 class=t>T</H2>text</body>", true, "T", "text", ""},
      {"<body><hr><p>T</p></body>", true, "T", "", ""},
      {"<body><p>P</p><h1>Late</h1></body>", true, "P", "<h1>Late</h1>", ""},
      {"<body><h1>never closed</body>", false, "", "", ""},
  };
  for (const Case& c : cases) {
    std::string title = "old", text = "old", source = "old";
    EXPECT_EQ(ParseHelpPage(c.page, &title, &text, &source), c.ok) << c.page;
    EXPECT_EQ(title, c.title) << c.page;
    EXPECT_EQ(text, c.text) << c.page;
    EXPECT_EQ(source, c.source) << c.page;
  }
  EXPECT_EQ(ResolveHelpImagePath("/t/A.htm", " pics\\x.jpg "), fs::path("/t/pics/x.jpg"));
  EXPECT_EQ(ResolveHelpImagePath("/t/A.htm", "/abs/x.jpg"), fs::path("/abs/x.jpg"));
  EXPECT_EQ(ResolveHelpImagePath("/t/A.htm", "C:/pics/x.jpg"), fs::path("C:/pics/x.jpg"));
  EXPECT_EQ(ResolveHelpImagePath("/t/A.htm", "http://x.org/a.jpg"), fs::path());
  EXPECT_EQ(ResolveHelpImagePath("A.htm", "x.jpg"), fs::path("x.jpg"));
  EXPECT_EQ(ResolveHelpImagePath("/t/A.htm", "  "), fs::path());
}

TEST(HelpMarkup, TemplatePlaceholders) {
  const std::string templ =
      "<title>##TITLE##</title><h1>##TITLE##</h1><img src=\"##IMAGE##\" width=##WIDTH## height=##HEIGHT##><p>##TEXT##</p>";
  EXPECT_EQ(FillHelpTemplate(templ, "**Oil** & co", "one\ntwo", "A_art.jpg", 175, 140),
            "<title>Oil &amp; co</title><h1><b>Oil</b> &amp; co</h1><img src=\"A_art.jpg\" width=175 height=140>"
            "<p>one</p>\r\n\t\t<p>two</p>");
  // Without the paragraph form the text goes where ##TEXT## stands.
  EXPECT_EQ(FillHelpTemplate("<div>##TEXT##</div>", "", "x", "", 0, 0), "<div><p>x</p></div>");
}

TEST(HelpMarkup, Files) {
  const fs::path dir = test::ScratchDir("help_files");
  std::string text, error;
  ASSERT_TRUE(WriteTextFileAnsi(dir / "a.htm", "caf\xC3\xA9 \xE2\x82\xAC", &error)) << error;
  std::string raw;
  ASSERT_TRUE(ReadWholeFile(dir / "a.htm", &raw));
  EXPECT_EQ(raw, "caf\xE9 \x80");
  ASSERT_TRUE(ReadTextFileAnsi(dir / "a.htm", &text, &error));
  EXPECT_EQ(text, "caf\xC3\xA9 \xE2\x82\xAC");
  // A page that declares UTF-8 is written and read as UTF-8.
  const std::string utf8Page = "<html><head><meta charset=\"UTF-8\"></head><body>caf\xC3\xA9</body></html>";
  ASSERT_TRUE(WriteTextFileAnsi(dir / "u.htm", utf8Page, &error)) << error;
  ASSERT_TRUE(ReadWholeFile(dir / "u.htm", &raw));
  EXPECT_EQ(raw, utf8Page);
  ASSERT_TRUE(ReadTextFileAnsi(dir / "u.htm", &text, &error));
  EXPECT_EQ(text, utf8Page);
  // Declared UTF-8 but written in Windows-1252: read as Windows-1252.
  ASSERT_TRUE(AtomicSave(dir / "w.htm", std::string_view("<meta charset=utf-8><body>caf\xE9</body>")));
  ASSERT_TRUE(ReadTextFileAnsi(dir / "w.htm", &text, &error));
  EXPECT_EQ(text, "<meta charset=utf-8><body>caf\xC3\xA9</body>");
  for (const char* ok : {"", "abc", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xA8"}) EXPECT_TRUE(IsWellFormedUtf8(ok)) << ok;
  for (const char* bad : {"\xE9", "\xC3", "\xE2\x82", "\xC0\xAF", "\x80", "\xFF"}) EXPECT_FALSE(IsWellFormedUtf8(bad)) << bad;
  EXPECT_FALSE(DeclaresUtf8("<body>charset=utf-8</body>"));
  EXPECT_TRUE(DeclaresUtf8("<meta http-equiv=Content-Type content='text/html; charset=utf-8'>"));
  ASSERT_TRUE(AtomicSave(dir / "z.htm", std::string_view("before\0after", 12)));
  ASSERT_TRUE(ReadTextFileAnsi(dir / "z.htm", &text, &error));
  EXPECT_EQ(text, "before");
  EXPECT_FALSE(ReadTextFileAnsi(dir / "missing.htm", &text, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(WriteTextFileAnsi(dir / "no" / "such" / "folder.htm", "x", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace wyl
