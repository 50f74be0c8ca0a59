// A top-level host window for the kit's controls in tests: dark background,
// and a record of every notification its children send or post.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/window.h"
#include "platform/gui/testing/gui_test.h"

namespace wyl::uitest {

struct Note {
  enum Kind { Command, HScroll, VScroll } kind;
  int id_or_code;  // command: the control id; scroll: the code
  int code_or_pos; // command: the notification code; scroll: the position
  Window* sender;
};

class Host : public Window {
 public:
  explicit Host(Size size = {320, 200}) {
    Create(nullptr, Rect(40, 40, 40 + size.cx, 40 + size.cy), 0, "host", ws::kPopup);
    SetBackgroundColor(RGB(37, 37, 38));
  }
  std::vector<Note> notes;
  void Clear() { notes.clear(); }
  // Scroll codes received, in order.
  std::vector<int> ScrollCodes() const {
    std::vector<int> v;
    for (auto& n : notes)
      if (n.kind != Note::Command) v.push_back(n.id_or_code);
    return v;
  }
  const Note* Last() const { return notes.empty() ? nullptr : &notes.back(); }

 protected:
  bool OnCommand(int id, int code, Window* sender) override {
    notes.push_back({Note::Command, id, code, sender});
    return true;
  }
  void OnScroll(Orientation o, int code, int pos, Window* sender) override {
    notes.push_back({o == Orientation::Horizontal ? Note::HScroll : Note::VScroll, code, pos, sender});
  }
};

// Runs the event loop until posted notifications have arrived.
inline void Pump(int ms = 30) { Application::PumpFor(ms); }
inline bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
  return Application::PumpingWait(done, ms, PumpMode::All);
}

}  // namespace wyl::uitest

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"

namespace wyl::uitest {

// Renderings side by side (or stacked) on the dialog background with a
// 4-pixel gap, for one golden image of several states.
inline Bitmap Strip(const std::vector<Bitmap>& parts, bool vertical = false) {
  int w = 0, h = 0;
  for (auto& b : parts) {
    if (vertical) w = std::max(w, b.Width()), h += b.Height() + 4;
    else h = std::max(h, b.Height()), w += b.Width() + 4;
  }
  Bitmap out(std::max(1, w + 4), std::max(1, h + 4));
  out.Fill(0xFF252526u);
  Dc dc(out);
  int x = 4, y = 4;
  for (auto& b : parts) {
    dc.DrawBitmap(b, Point(x, y));
    if (vertical) y += b.Height() + 4;
    else x += b.Width() + 4;
  }
  return out;
}

}  // namespace wyl::uitest
