// The markdown dialect of the help topics: normalisation, blocks, inline spans,
// wrapping and tables, with a measurer of fixed advances so that widths are exact.
#include "help/markdown_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/test_data.h"

namespace wyl::help {
namespace {

// 8 pixels per character (code 7, headings 12), line heights 20 / 18 / 30.
class FixedMeasurer : public MarkdownMeasurer {
 public:
  static int Advance(MarkdownFont f) {
    if (f == MarkdownFont::Code) return 7;
    if (f >= MarkdownFont::Heading1) return 12;
    return 8;
  }
  static int Chars(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  }
  int TextWidth(MarkdownFont f, std::string_view t) override { return Chars(t) * Advance(f); }
  int LineHeight(MarkdownFont f) override {
    if (f == MarkdownFont::Code) return 18;
    if (f >= MarkdownFont::Heading1) return 30;
    return 20;
  }
  int WrappedHeight(MarkdownFont f, std::string_view t, int width) override {
    int per = std::max(1, width / Advance(f));
    int n = std::max(1, (Chars(t) + per - 1) / per);
    return n * LineHeight(f);
  }
};

MarkdownLayout Layout(const std::string& text, int width = 600) {
  MarkdownLayoutInput in;
  in.text = text;
  in.client_width = width;
  in.line_height = 20;
  FixedMeasurer m;
  return MarkdownLayoutEngine(in, m).ParseMarkdown();
}

// Compact picture of a line's segments: "b:" bold, "i:" italic, "c:" code,
// "hN:" heading, plain as is; segments joined by "|".
std::string Runs(const FormattedLine& l) {
  std::string s;
  for (const TextSegment& seg : l.segments) {
    if (!s.empty()) s += "|";
    if (seg.headingLevel) s += "h" + std::to_string(seg.headingLevel) + ":";
    else if (seg.code) s += "c:";
    else if (seg.bold) s += "b:";
    else if (seg.italic) s += "i:";
    s += seg.text;
  }
  return s;
}

// The line with neighbouring word segments of one style joined again.
FormattedLine Merged(const FormattedLine& l) {
  FormattedLine m;
  for (const TextSegment& s : l.segments) {
    if (!m.segments.empty()) {
      TextSegment& b = m.segments.back();
      if (b.bold == s.bold && b.italic == s.italic && b.code == s.code && b.headingLevel == s.headingLevel) {
        b.text += s.text;
        continue;
      }
    }
    m.segments.push_back(s);
  }
  return m;
}

TEST(MarkdownInline, SpansByTable) {
  struct Case {
    const char* in;
    const char* runs;
  } cases[] = {
      {"**bold** plain *it* more `code`", "b:bold| plain |i:it| more |c:code"},
      {"ab**cd", "ab|cd"},                     // unpaired double asterisk vanishes
      {"a * b", "a |* b"},                      // a single asterisk without partner is text
      {"my_var_name", "my|i:var|name"},         // underscores in an identifier
      {"__strong__ x", "b:strong| x"},
      {"`a*b*`", "c:a*b*"},                     // span contents are literal
      {"lone ` tick", "lone |` tick"},
      {"**", ""},
  };
  for (const Case& c : cases) {
    FormattedLine l;
    l.segments = ParseInline(c.in);
    EXPECT_EQ(Runs(l), c.runs) << c.in;
  }
}

TEST(MarkdownInline, UnpairedSingleMarkerStaysText) {
  FormattedLine l;
  l.segments = ParseInline("5 * 3 = 15");
  BuildLineText(l);
  EXPECT_EQ(l.text, "5 * 3 = 15");
}

TEST(MarkdownNormalize, JoinsAndKeepsByTable) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"one\ntwo", "one two\n"},
      {"one\n\ntwo", "one\n\ntwo\n"},
      {"> a\n> b", "> a b\n"},
      {"- a\ncont\n- b", "- a cont\n- b\n"},
      {"+ plus\nnext", "+ plus next\n"},
      {"text\n+ plus", "text\n+ plus\n"},
      {"```\ncode\n  x\n```", "```\ncode\n  x\n```"},
      {"a\n---   \nb", "a\n---   \nb\n"},
      {"# head\ntext", "# head\ntext\n"},
      {"a | b\n--|--\nc | d", "a | b --|-- c | d\n"},  // rows not starting with a bar join
      {"line\r\nnext\r\n", "line next\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeMarkdown(c.in), c.out) << c.in;
}

TEST(MarkdownBlocks, LinesByTable) {
  struct Case {
    const char* in;
    std::vector<std::string> runs;  // one entry per laid-out line
  } cases[] = {
      {"#### Four", {"h3:Four"}},
      {"#Tag", {"#Tag"}},
      {"  # indented", {"  # indented"}},
      {"+ plus", {"+ plus"}},
      {"   - dash", {"\xE2\x80\xA2 dash"}},
      {"- - -", {"\xE2\x80\xA2 - -"}},
      {"1. first", {"1. first"}},
      {"one\ntwo", {"one two"}},
      {"**bold** plain *it* more `code`", {"b:bold| plain |i:it| more |c:code"}},
      {"one\n\ntwo", {"one", "", "two"}},
      {"```\nint a;\n\nint b;\n```", {"c:int a;", "c:int b;"}},
      {"```cpp\nx\n```\ny", {"```cpp", "x", "c:y"}},
      {"> quoted *word*", {"quoted |i:word"}},
  };
  for (const Case& c : cases) {
    MarkdownLayout l = Layout(c.in);
    std::vector<std::string> got;
    for (const FormattedLine& line : l.lines) got.push_back(line.isRule ? "<rule>" : Runs(Merged(line)));
    EXPECT_EQ(got, c.runs) << c.in;
  }
}

TEST(MarkdownBlocks, RulesAndQuotes) {
  for (const char* r : {"---   ", "***", "___"}) {
    MarkdownLayout l = Layout(r);
    ASSERT_EQ(l.lines.size(), 1u) << r;
    EXPECT_TRUE(l.lines[0].isRule) << r;
    EXPECT_EQ(l.lines[0].height, 28);  // LH + 8
  }
  MarkdownLayout q = Layout("> note");
  ASSERT_EQ(q.lines.size(), 1u);
  EXPECT_TRUE(q.lines[0].isQuote);
  EXPECT_EQ(q.lines[0].indent, 1);
}

TEST(MarkdownBlocks, HeadingAndListIndent) {
  MarkdownLayout l = Layout("# Title\n- item");
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0].height, 30 + 4);
  EXPECT_EQ(l.lines[1].indent, 1);
  EXPECT_EQ(l.lines[1].height, 24);
  EXPECT_EQ(l.lines[1].text, "\xE2\x80\xA2 item");
  EXPECT_EQ(l.lines[1].segmentOffsets, (std::vector<int>{0, 4, 8}));
  // Lines plus the top and bottom margins.
  EXPECT_EQ(l.content_height, 34 + 24 + 10 + 12);
  EXPECT_EQ(l.line_tops, (std::vector<int>{0, 34}));
}

TEST(MarkdownWrap, BreaksAtWordsAndMarksContinuations) {
  // Width 200: right edge 200 - 17 - 10 = 173, left 14: 19 characters fit.
  MarkdownLayout l = Layout("aaaa bbbb cccc dddd eeee ffff", 200);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.lines[0].text, "aaaa bbbb cccc ");
  EXPECT_FALSE(l.lines[0].isContinuation);
  EXPECT_EQ(l.lines[1].text, "dddd eeee ffff");
  EXPECT_TRUE(l.lines[1].isContinuation);
  // A word wider than the line stands alone and overflows.
  MarkdownLayout w = Layout("x " + std::string(40, 'y'), 200);
  ASSERT_EQ(w.lines.size(), 2u);
  EXPECT_EQ(w.lines[1].text, std::string(40, 'y'));
}

TEST(MarkdownWrap, ContinuationKeepsIndentAndQuote) {
  MarkdownLayout l = Layout("> aaaa bbbb cccc dddd eeee", 180);
  ASSERT_GE(l.lines.size(), 2u);
  EXPECT_TRUE(l.lines[1].isQuote);
  EXPECT_EQ(l.lines[1].indent, 1);
}

TEST(MarkdownTable, CellsWidthsAndAlignments) {
  MarkdownLayout l = Layout("| Name | Value | Note |\n|:---|:---:|---:|\n| a | 12 |\n| bb | 3 | x | extra |");
  ASSERT_EQ(l.lines.size(), 3u);
  const FormattedLine& h = l.lines[0];
  EXPECT_TRUE(h.isTableRow && h.isTableHeader && h.isFirstTableRow);
  EXPECT_EQ(h.columnAligns, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(h.columnWidths, (std::vector<int>{16 + 32, 16 + 40, 16 + 32}));
  EXPECT_EQ(h.text, "Name\tValue\tNote");
  EXPECT_TRUE(h.segmentOffsets.empty());
  EXPECT_EQ(l.lines[1].cells, (std::vector<std::string>{"a", "12", ""}));  // padded
  EXPECT_EQ(l.lines[2].cells, (std::vector<std::string>{"bb", "3", "x"}));  // cut
  EXPECT_FALSE(l.lines[1].isFirstTableRow);
  EXPECT_EQ(l.lines[1].height, 8 + 20);
}

TEST(MarkdownTable, NarrowsWideColumnsToTheWidth) {
  std::string wide(60, 'w');
  MarkdownLayout l = Layout("| " + wide + " | b |\n|---|---|\n| x | y |", 300);
  ASSERT_EQ(l.lines.size(), 2u);
  int sum = 0;
  for (int w : l.lines[0].columnWidths) sum += w;
  EXPECT_EQ(sum, 300 - 17 - 10 - 8 - 14);
  EXPECT_EQ(l.lines[0].columnWidths[1], 16 + 8);  // the narrow column is left alone
  EXPECT_GT(l.lines[0].height, 8 + 20);         // the wide header wraps
}

TEST(MarkdownTable, HelpersByTable) {
  EXPECT_EQ(SplitTableCells(" | a || b | "), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(IsTableSeparatorRow("|---|:-:|--:|"));
  EXPECT_FALSE(IsTableSeparatorRow("|---||"));
  EXPECT_FALSE(IsTableSeparatorRow("---"));
  EXPECT_FALSE(IsTableSeparatorRow("|- -|"));
  EXPECT_EQ(ParseTableAlignments("|:--|:-:|--:|---|"), (std::vector<int>{0, 1, 2, 0}));
  EXPECT_TRUE(IsHorizontalRule("----"));
  EXPECT_FALSE(IsHorizontalRule("- - -"));
  EXPECT_FALSE(IsHorizontalRule("--"));
}

TEST(MarkdownLayoutLimits, NothingToLayOut) {
  EXPECT_TRUE(Layout("").lines.empty());
  EXPECT_EQ(Layout("").content_height, 0);
  MarkdownLayout narrow = Layout("text", 17 + 10 + 14);
  EXPECT_TRUE(narrow.lines.empty());
  EXPECT_EQ(narrow.content_height, 0);
  EXPECT_TRUE(narrow.line_tops.empty());
  EXPECT_TRUE(Layout("text", 0).lines.empty());
}

TEST(MarkdownFonts, SetForBaseSizeAndDpi) {
  auto f = MarkdownFontSet(16, 96);
  EXPECT_EQ(f[0].height, 16);
  EXPECT_EQ(f[4].height, 14);
  EXPECT_EQ(f[5].height, 28);
  EXPECT_EQ(f[6].height, 24);
  EXPECT_EQ(f[7].height, 19);
  EXPECT_EQ(MarkdownFontSet(16, 144)[7].height, 29);  // 19 * 1.5 = 28.5 rounds up
  TextSegment s;
  s.bold = s.italic = true;
  EXPECT_EQ(GetSegmentFont(s), MarkdownFont::BoldItalic);
  s.code = true;
  EXPECT_EQ(GetSegmentFont(s), MarkdownFont::Code);
  s.headingLevel = 2;
  EXPECT_EQ(GetSegmentFont(s), MarkdownFont::Heading2);
}

TEST(MarkdownLineIndex, FindsTheLineAtAHeight) {
  std::vector<int> tops{0, 20, 54};
  EXPECT_EQ(FindLineAt(tops, -5), 0);
  EXPECT_EQ(FindLineAt(tops, 19), 0);
  EXPECT_EQ(FindLineAt(tops, 20), 1);
  EXPECT_EQ(FindLineAt(tops, 500), 2);
}

// Every stock help topic lays out, with headings and no empty result.
TEST(MarkdownStockTopics, EveryTopicParses) {
  const std::filesystem::path dir = wyl::test::FixtureDir().parent_path().parent_path() / "content" / "help";
  int topics = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".md") continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    MarkdownLayout l = Layout(ss.str(), 520);
    SCOPED_TRACE(e.path().filename().string());
    ASSERT_FALSE(l.lines.empty());
    EXPECT_GT(l.content_height, 0);
    EXPECT_EQ(l.line_tops.size(), l.lines.size());
    bool heading = false;
    for (const FormattedLine& line : l.lines)
      for (const TextSegment& s : line.segments) heading |= s.headingLevel > 0;
    EXPECT_TRUE(heading);
    ++topics;
  }
  EXPECT_GT(topics, 0);
}

}  // namespace
}  // namespace wyl::help
