#include "help/guide_links.h"

#include <climits>

#include "help/help_topic.h"
#include "platform/core/text.h"

namespace wyl::help {

namespace {
bool StartsNoCase(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && EqualsNoCase(s.substr(0, p.size()), p);
}
}  // namespace

int LeadingInteger(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > INT_MAX) v = INT_MAX;
  }
  return int(neg ? -v : v);
}

GuideLinkAction ClassifyGuideLink(const char* link) {
  GuideLinkAction a;
  if (!link) return a;
  const std::string_view l = link;
  if (StartsNoCase(l, "http:") || StartsNoCase(l, "https:") || StartsNoCase(l, "mailto:")) {
    a.kind = GuideLinkAction::kOpenWeb;
    a.result = 1;
    return a;
  }
  if (l == "guide_new") {
    a.kind = GuideLinkAction::kShowPage;
    a.page = "guide_new.htm";
  } else if (l == "guide_on") {
    a.kind = GuideLinkAction::kGuideOn;
    a.page = "guide_helo.htm";
  } else if (l == "guide_off") {
    a.kind = GuideLinkAction::kGuideOff;
    a.page = "guide_helo_off.htm";
  } else if (StartsNoCase(l, "command:")) {
    a.kind = GuideLinkAction::kCommand;
    a.command = LeadingInteger(l.substr(8));
  } else if (StartsNoCase(l, "close:")) {
    a.kind = GuideLinkAction::kClose;
  } else if (l == "manual") {
    a.kind = GuideLinkAction::kManual;
  } else if (l == "print") {
    a.kind = GuideLinkAction::kPrint;
  } else if (l == "Continuous") {
    a.kind = GuideLinkAction::kContinuous;
  } else {
    const std::string low = ToLowerAscii(l);
    if (low.find(".htm") != std::string::npos) {
      // Only a page of the help folder; a link naming anything else does nothing.
      if (IsPlainPageName(l)) {
        a.kind = GuideLinkAction::kShowPage;
        a.page = std::string(l);
      } else {
        a.kind = GuideLinkAction::kPrint;
      }
    } else if (low.rfind("preset:", 0) == 0) {
      a.kind = GuideLinkAction::kPreset;
      a.preset = low.substr(7);
    } else {
      a.kind = GuideLinkAction::kCloseWithResult;
      a.result_text = low;
    }
  }
  return a;
}

}  // namespace wyl::help
