// The help topics' markdown dialect and its line layout: a normalisation pass
// that joins soft-wrapped lines, a block pass (fences, tables, rules, quotes,
// headings, lists), an inline pass (bold, italic, inline code), word wrapping
// to a width, and table layout. Text is UTF-8; character positions are byte
// offsets into a line's text. Measuring goes through MarkdownMeasurer, so the
// layout runs without a display (the text control measures with its fonts).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace wyl::help {

struct TextSegment {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool code = false;
  int headingLevel = 0;  // 0 none, 1..3
  friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

struct FormattedLine {
  std::vector<TextSegment> segments;
  int indent = 0;
  int height = 0;
  bool isTableRow = false;
  bool isTableHeader = false;
  bool isFirstTableRow = false;
  std::vector<std::string> cells;
  std::vector<int> columnWidths;
  std::vector<int> columnAligns;  // 0 left, 1 centre, 2 right
  bool isRule = false;
  bool isQuote = false;
  std::string text;                 // BuildLineText
  std::vector<int> segmentOffsets;  // start of every segment, then the total length
  bool isContinuation = false;
};

// The eight fonts of the control, in this order.
enum class MarkdownFont { Normal, Bold, Italic, BoldItalic, Code, Heading1, Heading2, Heading3 };
constexpr int kMarkdownFontCount = 8;

struct MarkdownFontDesc {
  const char* face;
  int height;  // cell height in pixels at the window's DPI
  int weight;
  bool italic;
  bool fixed_pitch;
};
// The font set for a base size (pixels at 96 DPI) and the window's DPI.
std::array<MarkdownFontDesc, kMarkdownFontCount> MarkdownFontSet(int base_size, int window_dpi);

MarkdownFont GetSegmentFont(const TextSegment& seg);

// What the layout needs to know of the fonts.
class MarkdownMeasurer {
 public:
  virtual ~MarkdownMeasurer() = default;
  virtual int TextWidth(MarkdownFont font, std::string_view text) = 0;
  // tmHeight + tmExternalLeading of the font.
  virtual int LineHeight(MarkdownFont font) = 0;
  // Height of text word-wrapped into `width` (DrawText with calc-rect and word break).
  virtual int WrappedHeight(MarkdownFont font, std::string_view text, int width) = 0;
};

struct MarkdownMargins {
  int left = 14, top = 10, right = 10, bottom = 12;
};

// MulDiv(n, dpi, 96), rounded half away from zero.
int MulDiv(int n, int num, int den);

struct MarkdownLayoutInput {
  std::string text;
  int client_width = 0;
  int line_height = 0;  // LH of the normal font
  int screen_dpi = 96;  // ScaleForScreen's DPI
  int scroll_bar_width = 17;
  MarkdownMargins margins;
};

struct MarkdownLayout {
  std::vector<FormattedLine> lines;
  int content_height = 0;
  std::vector<int> line_tops;  // one per line
};

class MarkdownLayoutEngine {
 public:
  MarkdownLayoutEngine(const MarkdownLayoutInput& in, MarkdownMeasurer& m) : in_(in), m_(m) {}
  int ScaleForScreen(int n) const { return MulDiv(n, in_.screen_dpi, 96); }
  int GetLineLeft(int indent) const {
    return indent * ScaleForScreen(20) + ScaleForScreen(in_.margins.left);
  }
  int TextRight() const {
    return in_.client_width - in_.scroll_bar_width - ScaleForScreen(in_.margins.right);
  }
  MarkdownLayout ParseMarkdown();

 private:
  void WrapLine(FormattedLine proto, const std::vector<TextSegment>& src, MarkdownLayout& out);
  void FinishLine(FormattedLine& line, MarkdownLayout& out);
  size_t LayoutTable(const std::vector<std::string>& lines, size_t i, MarkdownLayout& out);
  int EmptyLineHeight() const { return in_.line_height < 1 ? ScaleForScreen(16) : in_.line_height; }

  const MarkdownLayoutInput& in_;
  MarkdownMeasurer& m_;
};

std::string NormalizeMarkdown(std::string_view text);
std::vector<TextSegment> ParseInline(std::string_view p);
void BuildLineText(FormattedLine& line);
std::vector<std::string> SplitTableCells(std::string_view s);
bool IsTableSeparatorRow(std::string_view s);
std::vector<int> ParseTableAlignments(std::string_view s);
bool IsHorizontalRule(std::string_view t);

// Line index of the last top not greater than y (0 for y above the first).
int FindLineAt(const std::vector<int>& tops, int y);

}  // namespace wyl::help
