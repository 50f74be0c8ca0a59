// Text conversions. The program's text is UTF-8 std::string; UTF-16 appears
// only where a stored record or a fixed-size field asks for it, and the
// Windows-1252 code page only for the narrow strings of old records.
#pragma once

#include <string>
#include <string_view>

namespace wyl {

// Invalid sequences become U+FFFD; nothing is dropped silently.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// Windows-1252: bytes 0x80..0x9F map to the code page's punctuation;
// the five unassigned bytes map to the C1 control of the same value.
std::string Cp1252ToUtf8(std::string_view s);
// Characters outside the code page become '?'.
std::string Utf8ToCp1252(std::string_view s);

// ASCII-only case folding, as file-name comparison uses it.
std::string ToLowerAscii(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace wyl
