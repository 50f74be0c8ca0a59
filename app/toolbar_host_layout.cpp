#include "app/toolbar_host_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace wyl {

CToolbarItem MakeToolbarButton(unsigned commandId, std::string iconKey) {
  CToolbarItem it;
  it.kind = 0;
  it.button.commandId = commandId;
  it.button.iconKey = std::move(iconKey);
  it.button.iconSource = 1;
  return it;
}

CToolbarItem MakeToolbarSeparator() {
  CToolbarItem it;
  it.kind = 1;
  it.separatorLength = 6;
  return it;
}

CToolbarColors GetDarkToolbarColors() {
  CToolbarColors c;
  c.background = RGB(45, 45, 48);
  c.line = RGB(60, 60, 60);
  c.hoverFill = RGB(62, 62, 71);
  c.hoverFrame = RGB(70, 70, 80);
  c.pressedFill = RGB(17, 119, 187);
  c.checkedFill = RGB(14, 99, 156);
  c.checkedFrame = RGB(17, 119, 187);
  c.disabledTint = RGB(133, 133, 133);
  return c;
}

int ScaleDip(int n, int dpi) {
  if (dpi <= 0) dpi = 96;
  return int(std::lround(double(n) * dpi / 96.0));
}

int ToolbarItemThickness(int across, int dpi) {
  return std::max(ScaleDip(16, dpi), across - ScaleDip(2, dpi) - 2 * ScaleDip(4, dpi));
}

int ToolbarLayoutIconHeight(int thickness, int dpi) { return std::max(12, thickness - ScaleDip(6, dpi)); }

int ToolbarDrawIconHeight(int thickness, int dpi) {
  return std::max(ScaleDip(12, dpi), thickness - 2 * ScaleDip(4, dpi));
}

std::vector<Rect> LayoutToolbar(const std::vector<CToolbarItem>& items, Size client, const ToolbarMetrics& m,
                                const ToolbarIconSize& iconSize) {
  std::vector<Rect> rects(items.size());
  const bool vertical = m.orientation == 1;
  const int along = vertical ? client.cy : client.cx, across = vertical ? client.cx : client.cy;
  const int P = ScaleDip(m.edgePadding, m.dpi), S = ScaleDip(m.itemSpacing, m.dpi), I = ScaleDip(m.iconPadding, m.dpi);
  const int T = ToolbarItemThickness(across, m.dpi);
  const int c = (across - T) / 2;
  const auto make = [&](int pos, int length) {
    return vertical ? Rect(c, pos, c + T, pos + length) : Rect(pos, c, pos + length, c + T);
  };
  int pos = P;
  for (size_t i = 0; i < items.size(); ++i) {
    const CToolbarItem& it = items[i];
    if (it.kind == 1) {
      int L = ScaleDip(it.separatorLength, m.dpi);
      if (L < 1) L = 0;
      rects[i] = make(pos, L);
      pos += L;
      continue;
    }
    int length = ScaleDip(28, m.dpi);
    const Size icon = iconSize ? iconSize(it, ToolbarLayoutIconHeight(T, m.dpi)) : Size();
    if (icon.cx > 0 && icon.cy > 0) length = std::max(length, (vertical ? icon.cy : icon.cx) + 2 * I);
    if (pos + length > along - P) continue;  // hidden; the place stays free
    rects[i] = make(pos, length);
    pos += length + S;
  }
  return rects;
}

namespace {
std::string Trim(std::string s) {
  const auto blank = [](unsigned char ch) { return std::isspace(ch) != 0; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t a = 0;
  while (a < s.size() && blank(s[a])) ++a;
  return s.substr(a);
}
std::string Lower(std::string s) {
  for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}
}  // namespace

void ToolbarToolTipTexts(const std::string& entry, std::string& title, std::string& text) {
  const size_t nl = entry.find('\n');
  if (nl == std::string::npos) {
    title = text = entry;
  } else {
    title = entry.substr(nl + 1);
    text = entry.substr(0, nl);
  }
  title.erase(std::remove(title.begin(), title.end(), '\r'), title.end());
  std::replace(title.begin(), title.end(), '\n', ' ');
  title = Trim(title);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  text = Trim(text);
  if (!text.empty() && Lower(text) == Lower(title)) text.clear();
}

std::string MakeIconFileName(const std::string& key) {
  std::string name = Trim(key);
  if (name.find('.') == std::string::npos) name += ".png";
  return name;
}

void MakeGreyedPixels(const uint8_t* bgra, size_t pixels, Colorref tint, uint8_t* out) {
  const int tb = GetBValue(tint), tg = GetGValue(tint), tr = GetRValue(tint);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = bgra + 4 * i;
    const int L = (29 * p[0] + 150 * p[1] + 77 * p[2]) >> 8;
    uint8_t* o = out + 4 * i;
    o[0] = uint8_t((3 * L + tb) >> 2);
    o[1] = uint8_t((3 * L + tg) >> 2);
    o[2] = uint8_t((3 * L + tr) >> 2);
    o[3] = uint8_t((115 * p[3]) / 255);
  }
}

std::vector<CToolbarItem> BuildMainToolbarItems() {
  const auto b = [](unsigned id, const char* key) { return MakeToolbarButton(id, key); };
  const CToolbarItem sep = MakeToolbarSeparator();
  return {b(57601, "open"),           b(32820, "browser"),          sep, b(57603, "save"),
          sep,                        b(32888, "favorites"),        sep, b(32831, "view_input"),
          b(32833, "view_output_fit"), b(32832, "view_output_full"), sep, b(32838, "view_output_1to1"),
          sep,                        b(32973, "calc100"),          sep, b(32867, "rotate_cw"),
          b(32868, "rotate_ccw"),     b(32871, "crop"),             sep, b(32839, "stop"),
          b(32840, "start"),          b(32860, "pause"),            sep, b(32807, "help_manual"),
          b(32978, "update")};
}

const std::vector<std::pair<int, const char*>>& MainToolbarStrings() {
  static const std::vector<std::pair<int, const char*>> strings = {
      {57601, "Open an existing document\nOpen"},
      {32820, "Browse image files as thumbnails and open one\nImage Browser"},
      {57603, "Save the active document\nSave"},
      {32888, "Show your favorite presets as a sheet\nFavorites"},
      {32831, "Show the source photo you are painting from\nInput Image"},
      {32833, "Show the whole painting scaled to fit the window\nOutput Image (Fit)"},
      {32832, "Show the painting zoomed in\nZoom in Output"},
      {32838, "Show the painting at 1:1 pixel resolution\nFull Size Output"},
      {32973, "Follow the paint at 100% pixel resolution; drag to pan\nShow 100% View"},
      {32867, "Rotate the input image clockwise\nRotate CW"},
      {32868, "Rotate the input image counter-clockwise\nRotate CCW"},
      {32871, "Crop the input image before painting\nCrop Input"},
      {32839, "Stop the painting process\nStop"},
      {32840, "Start or Continue Paint\nStart/Continue"},
      {32860, "Pause the painting process\nPause"},
      {32807, "Open the user manual (help.pdf)\nTutorial"},
      {32978, "See whether a newer version is available\nCheck for Update"},
  };
  return strings;
}

}  // namespace wyl
