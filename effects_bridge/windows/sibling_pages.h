// The product pages of the sibling programs that the dialogs' "What is ...?"
// and "Powered by Vortrel" links open, and the caption prefix that makes a
// dark button draw itself as a link.
#pragma once

#include <string>

namespace wyl {

// A dark button whose caption starts with this draws the rest as a link.
inline constexpr const char* kLinkCaptionPrefix = "http://";

// The page of a sibling ("vortrel", "tamsor"): the setting "Settings",
// "<name>page" when the user gave one, else the maker's page of that name.
std::string SiblingPageAddress(const std::string& name);
// Opens it in the browser; false when it could not be opened.
bool OpenSiblingPage(const std::string& name);

}  // namespace wyl
