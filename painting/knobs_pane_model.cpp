// The knobs pane's pictures, row states, panel file names and layout.
#include "painting/knobs_pane_model.h"

#include <filesystem>

namespace wyl {

const std::vector<std::string>& KnobPictureNames() {
  static const std::vector<std::string> names = {
      "knobslider", "knobknob",    "knobswitch",   "knoblabel",    "knobtext",  "knobslider2",
      "knobbutton", "knobsliderlog", "knobvrelt",  "knobparent",   "knobmonitor", "knobmonitor2",
      "knobmodul",  "knobmodulg",  "knobrandom",   "knobbpass"};
  return names;
}

std::string KnobPictureFor(const CKnobItem& entry) {
  if (entry.m_sKey == "GLOBMOD") return "knobmodulg";
  switch (entry.Type()) {
    case KnobType::Knob: return "knobknob";
    case KnobType::Switch: return "knobswitch";
    case KnobType::Label: return "knoblabel";
    case KnobType::Text: return "knobtext";
    case KnobType::Level: return "knobslider2";
    case KnobType::Selector: return "knobbutton";
    case KnobType::SliderLog: return "knobsliderlog";
    case KnobType::Effect:
    case KnobType::Palette: return "knobvrelt";
    case KnobType::Divider: return "knobparent";
    case KnobType::Monitor: return "knobmonitor";
    case KnobType::MainMonitor: return "knobmonitor2";
    case KnobType::Mod: return "knobmodul";
    case KnobType::Rnd: return "knobrandom";
    case KnobType::Bypass: return "knobbpass";
    default: return "knobslider";
  }
}

std::vector<int> KnobListStates(const CKnobPanel& catalogue) {
  const int n = catalogue.GetCount();
  std::vector<int> states(static_cast<size_t>(n), 2);
  for (int i = 0; i < n; ++i) {
    if (catalogue.GetItem(i)->Type() == KnobType::Divider) {
      states[static_cast<size_t>(i)] = 0;
      if (i > 0) states[static_cast<size_t>(i - 1)] = 1;
    } else if (i == n - 1) {
      states[static_cast<size_t>(i)] = 1;
    }
  }
  return states;
}

std::string KnobPanelFileName(const std::string& presetPath) {
  if (presetPath.size() < 3) return {};
  return std::filesystem::path(presetPath.substr(0, presetPath.size() - 3) + "pnl").filename().string();
}

std::string PresetDisplayName(const std::string& presetPath) {
  return std::filesystem::path(presetPath).stem().string();
}

KnobsPaneLayout LayKnobsPane(int cx, int cy, int buttonX, int buttonH, Point listTopLeft, bool buttons) {
  KnobsPaneLayout l;
  int bottom = cy;
  if (buttons) {
    const int yCreate = cy - buttonH / 4 - buttonH;
    const int ySave = yCreate - buttonH / 4 - buttonH;
    l.create = Rect(buttonX, yCreate, buttonX + (cx - 2 * buttonX), yCreate + buttonH);
    l.save = Rect(buttonX, ySave, buttonX + (cx - 2 * buttonX), ySave + buttonH);
    bottom = ySave;
  }
  l.list = Rect(listTopLeft.x, listTopLeft.y, listTopLeft.x + (cx - 2 * listTopLeft.x), bottom);
  return l;
}

}  // namespace wyl
