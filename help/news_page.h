// The news page of the "News and Updates" dialog: whether a response counts
// as good, and how the downloaded page is marked up for the installed version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wyl::help {

inline constexpr const char* kNewsProgramVersion = "6.00";

// Status 200 or 206 and a whole body: as long as the Content-Length when one
// was given, else ended normally.
bool IsGoodNewsResponse(int status_code, int content_length, uint32_t received, int completed);

// The version the page offers between "#VS" and "#VE" ("" when it offers none).
std::string OfferedVersion(std::string_view page);

// The page with "#VERSIONNUM#" filled in, the offered version in bold and the
// block that does not apply cut out: "#MS1S#".."#MS1E#" (a newer version) when
// the offered version equals `version`, else "#MS2S#".."#MS2E#" (up to date).
std::string ProcessNewsPage(std::string page, std::string_view version = kNewsProgramVersion);

}  // namespace wyl::help

namespace wyl::help {
// HTML from the network reduced to text and links: tags outside a small set
// of text tags are dropped (their text kept; script, style and similar
// elements with their content), every attribute is dropped but the href of a
// link, and a link is kept only when it is a web or mail address or a plain
// page name. Nothing of it loads a file or runs.
std::string SanitizeNetworkHtml(std::string_view html);
}  // namespace wyl::help
