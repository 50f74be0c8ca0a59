// The printable manual: the help pages of the stock tree turned into one
// troff (-ms) document, which the build typesets into help.pdf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl::gen {

// One help page's simple HTML (headings, paragraphs, lists, bold and
// italic, links, entities) as -ms requests. Unknown tags are dropped, their
// text kept; text is escaped so that no line starts a request.
std::string HtmlToMs(const std::string& html);

// The whole manual from the shipped pages of `share`: the start page, the
// other pages of Help/ in name order, then the style pages of objectpacks/.
std::string BuildManual(const fs::path& share);

// The typesetter stamps the PDF with the time it ran ("(D:YYYYMMDDhhmmss"
// followed by a zone, up to ")"). Every such date becomes 2000-01-01 00:00
// UTC written to the same length, so that the offsets of the file's objects
// stay right and the same sources give the same bytes.
std::vector<uint8_t> FixPdfDates(std::vector<uint8_t> pdf);

}  // namespace wyl::gen
