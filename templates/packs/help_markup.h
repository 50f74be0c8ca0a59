// The text layer of a preset's help page: the mini markdown the asset
// dialog edits (a title line, one paragraph per line, **bold**, *italic*,
// ***both***) turned into HTML and back, the page template's placeholders,
// reading a page back into its parts, and 8-bit page files. Text in memory
// is UTF-8; page files are Windows-1252 without a byte-order mark.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wyl {

// "&", "<", ">" and the double quote as entities ("&" first); the apostrophe stays.
std::string EscapeHtml(const std::string& text);
// &lt; &gt; &quot; &#39; &apos; &nbsp; and last &amp; back to characters.
std::string UnescapeHtml(const std::string& text);
// Each pair of `delimiter`s around a run becomes open + run + close; a
// lone opening delimiter stays.
std::string ReplaceDelimitedPairs(const std::string& text, const std::string& delimiter, const std::string& open,
                                  const std::string& close);
// One markdown line as escaped HTML with <b> and <i> runs.
std::string MarkdownInlineToHtml(const std::string& line);
// The text without "**" and "*".
std::string StripMarkdownEmphasis(const std::string& text);
// The non-empty lines, trimmed ("\r\n", "\r" and "\n" all end a line).
std::vector<std::string> SplitTrimmedLines(const std::string& text);
// One <p> per line, joined by "\r\n\t\t"; "<p></p>" for no line.
std::string MarkdownToHtmlParagraphs(const std::string& text);
// A page fragment back to markdown: bold and italic tags as asterisks,
// paragraph ends and breaks as line ends, other tags dropped, entities
// resolved, one trimmed line per paragraph.
std::string HtmlToMarkdown(const std::string& fragment);

// A help page's title (a heading before the first paragraph, else the first
// paragraph), the text after it and the image source of
// an image paragraph right after the title. False (all three empty) for a
// page without a body or a title paragraph.
bool ParseHelpPage(const std::string& page, std::string* title, std::string* text, std::string* pictureSource);
// The file an image source names: a relative source joins the page's folder;
// "" for an empty source or a web address. Backslashes count as separators.
std::filesystem::path ResolveHelpImagePath(const std::filesystem::path& pagePath, const std::string& source);

// Whether the bytes are well-formed UTF-8 (shortest forms not checked beyond
// the two-byte lead).
bool IsWellFormedUtf8(const std::string& bytes);
// Whether a page's head declares UTF-8 (a meta charset of "utf-8").
bool DeclaresUtf8(const std::string& page);
// Reads a page file up to its first zero byte, as UTF-8 (Windows-1252 bytes
// are converted unless the page declares UTF-8). False with *error
// (and *text empty) when it cannot be read or is 2 GiB or more.
bool ReadTextFileAnsi(const std::filesystem::path& path, std::string* text, std::string* error);
// Writes the text as Windows-1252, or as UTF-8 when the page declares it
// (atomically: a temporary file renamed
// into place). False with *error when it cannot be written.
bool WriteTextFileAnsi(const std::filesystem::path& path, const std::string& text, std::string* error);

// The page template's placeholders filled: the title (plain in <title>,
// inline HTML elsewhere), the text as paragraphs, and when `imageName` is
// not empty the image's file name, width and height.
std::string FillHelpTemplate(const std::string& templ, const std::string& titleMarkdown,
                             const std::string& textMarkdown, const std::string& imageName, int width, int height);

// Every occurrence of `what` replaced; false when there was none.
bool ReplaceAll(std::string& text, const std::string& what, const std::string& with);

}  // namespace wyl
