// The program's own tool bar without a window: its items, colours and
// sizes, the placing of buttons and separators along the bar, the tooltip
// texts of a command's string entry, the icon file names and the greyed
// copies of disabled icons, and the main tool bar's 25 entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

struct CToolbarButtonInfo {
  unsigned commandId = 0;
  std::string iconKey;  // the icon's file name without extension ("open")
  int iconSource = 1;   // 1: a PNG file of the icon folder
};

struct CToolbarItem {
  int kind = 0;  // 0 button, 1 separator
  CToolbarButtonInfo button;
  int separatorLength = 8;  // device-independent pixels
};

CToolbarItem MakeToolbarButton(unsigned commandId, std::string iconKey);
// A separator of length 6 (both item lists of the program use it).
CToolbarItem MakeToolbarSeparator();

struct CToolbarColors {
  Colorref background = RGB(248, 248, 248);
  Colorref line = RGB(218, 218, 218);
  Colorref hoverFill = RGB(236, 242, 249);
  Colorref hoverFrame = RGB(170, 196, 227);
  Colorref pressedFill = RGB(222, 232, 245);
  Colorref checkedFill = RGB(226, 236, 248);
  Colorref checkedFrame = RGB(158, 186, 218);
  Colorref disabledTint = RGB(150, 150, 150);
};
// The dark set of the main tool bar and the favourite sheet.
CToolbarColors GetDarkToolbarColors();

// Sizes in device-independent pixels.
struct ToolbarMetrics {
  int barHeight = 36;  // never below 24
  int iconPadding = 8;
  int itemSpacing = 2;
  int edgePadding = 8;
  int orientation = 0;  // 0 horizontal, 1 vertical
  int dpi = 96;
};

// n device-independent pixels at `dpi`, rounded to the nearest pixel.
int ScaleDip(int n, int dpi);
// Item thickness across the bar, its offset across, the icon height a button
// is measured with and the one it is drawn with.
int ToolbarItemThickness(int across, int dpi);
int ToolbarLayoutIconHeight(int thickness, int dpi);
int ToolbarDrawIconHeight(int thickness, int dpi);

// The size an item's icon has at a pixel height ({0, 0}: no icon).
using ToolbarIconSize = std::function<Size(const CToolbarItem& item, int height)>;
// One rectangle per item in client coordinates; empty for a button that
// does not fit (a later, shorter item may still be placed).
std::vector<Rect> LayoutToolbar(const std::vector<CToolbarItem>& items, Size client, const ToolbarMetrics& m,
                                const ToolbarIconSize& iconSize);

// A command's string entry "prompt\nshort" gives the title "short" and the
// text "prompt"; without a line break both are the whole string. A text
// equal to the title (ignoring case) is emptied.
void ToolbarToolTipTexts(const std::string& entry, std::string& title, std::string& text);

// The key trimmed, with ".png" added when it holds no dot.
std::string MakeIconFileName(const std::string& key);
// The greyed copy of 32-bit BGRA pixels: grey level mixed 3:1 with the tint,
// alpha at 115/255.
void MakeGreyedPixels(const uint8_t* bgra, size_t pixels, Colorref tint, uint8_t* out);

// The main tool bar's entries and the string entries behind their tooltips.
std::vector<CToolbarItem> BuildMainToolbarItems();
const std::vector<std::pair<int, const char*>>& MainToolbarStrings();

}  // namespace wyl
