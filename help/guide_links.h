// The links of the on-screen guide pages and what each one does.
#pragma once

#include <string>
#include <string_view>

namespace wyl::help {

struct GuideLinkAction {
  enum Kind {
    kNone,        // no link text
    kOpenWeb,     // web and mail links: the page window opens them itself
    kShowPage,    // show `page`
    kGuideOn,     // "Guide"/"Onscreen" = 1, then show `page`
    kGuideOff,    // "Guide"/"Onscreen" = 0, then show `page`
    kCommand,     // `command` becomes the chosen command
    kClose,       // close 200 ms later
    kManual,      // the "Open PDF Manual..." command
    kPrint,       // nothing
    kContinuous,  // the main frame's paint-non-stop switch
    kPreset,      // select `preset` (lower case)
    kCloseWithResult,  // `result` (lower case), close 200 ms later
  } kind = kNone;
  int result = 0;  // 1: the page window opens the link itself
  std::string page;
  int command = 0;
  std::string preset;
  std::string result_text;
};

GuideLinkAction ClassifyGuideLink(const char* link);

// Decimal integer at the start of s (0 when it does not start with a number).
int LeadingInteger(std::string_view s);

}  // namespace wyl::help
