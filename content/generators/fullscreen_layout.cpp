#include "content/generators/fullscreen_layout.h"

#include <algorithm>
#include <stdexcept>

#include "content/generators/icons.h"

namespace wyl::gen {

namespace {

constexpr Colorref kInk = RGB(212, 212, 212), kAccent = RGB(181, 69, 59), kFace = RGB(60, 60, 64);

struct Place {
  double x, y, w, h;
};

CGraphicObject& Add(CGraphicLayer& layer, int kind, int id, const std::string& name, Place p) {
  CGraphicObject& o = layer.AddObject();
  o.m_nKind = kind;
  o.m_nId = id;
  o.m_sName = name;
  o.m_dX = p.x, o.m_dY = p.y, o.m_dWidth = p.w, o.m_dHeight = p.h;
  o.m_dRefWidth = p.w, o.m_dRefHeight = p.h;
  layer.m_nNextObjectId = std::max(layer.m_nNextObjectId, id + 1);
  return o;
}

// A caption: passive text, drawn in the light ink of the interface.
void Caption(CGraphicLayer& layer, int id, const std::string& text, Place p, int size = 22) {
  CGraphicObject& t = Add(layer, CGraphicObject::kText, id, "caption", p);
  t.m_sText = text;
  t.m_bPassive = true;
  t.m_nFontSize = t.m_nPortraitFontSize = size;
  t.m_crColor2 = kInk;
}

// A button with the interface's icon laid over its face, and its caption
// below it.
void Button(CGraphicLayer& layer, int id, const std::string& icon, const std::string& text, Place p,
            bool toggle = false) {
  CGraphicObject& b = Add(layer, CGraphicObject::kButton, id, icon, p);
  b.m_bToggle = toggle;
  // Unframed: the frame in the accent colour is the lit state the tablet
  // gives Start and Pause while a painting runs or waits.
  b.m_bFrame = false;
  b.m_crColor1 = kAccent;
  b.m_crColor3 = kFace;
  b.m_nBlendMode = b.m_nPressedBlendMode = 3;  // the icon's own alpha over the face
  const Picture pic = MakeIcon(icon);
  if (pic.w > 0) {
    const std::vector<uint8_t> rgba = pic.Rgba8();
    b.m_Source.SetFromRGBA(rgba.data(), pic.w, pic.h);
  }
  Caption(layer, 9000 + id, text, {p.x - 0.01, p.y + p.h, p.w + 0.02, 0.03}, 18);
}

void Slider(CGraphicLayer& layer, int id, const std::string& text, double y, int value) {
  Caption(layer, 9000 + id, text, {0.015, y, 0.17, 0.03});
  CGraphicObject& s = Add(layer, CGraphicObject::kSlider, id, text, {0.015, y + 0.035, 0.17, 0.03});
  s.m_nValue = value;
  s.m_bFill = true;
  s.m_bFrame = true;
  s.m_crColor1 = kAccent;
  s.m_crColor2 = kFace;
}

}  // namespace

void MakeFullScreenLayout(CGraphicLayout& layout) {
  layout.RemoveAllLayers();
  layout.m_crBackground = RGB(37, 37, 38);
  // The base layer: the picture, the run and file buttons and the page tabs
  // stay on every page.
  CGraphicLayer& base = layout.AddLayer(0, "Presets");
  // The busy bars are drawn at the top-left corner (x 25 to 59, y 25 to 85
  // pixels): the buttons start right of them.
  const double top = 0.015, bw = 0.032, bh = 0.057;
  struct Shared {
    int id;
    const char* icon;
    const char* text;
    double x;
    bool toggle;
  };
  const Shared shared[] = {
      {5, "open", "Open", 0.095, false},        {6, "save", "Save", 0.14, false},
      {12, "start", "Start", 0.195, false},     {13, "pause", "Pause", 0.24, false},
      {14, "stop", "Stop", 0.285, false},       {15, "favorites", "Presets", 0.345, false},
      {16, "brush_dir", "Brush", 0.39, false},  {17, "rt_soft_reveal", "Retouch", 0.435, false},
      {18, "save", "Finish", 0.48, false},      {19, "view_output_fit", "Close", 0.95, false}};
  for (const Shared& s : shared) {
    Button(base, s.id, s.icon, s.text, {s.x, top, bw, bh}, s.toggle);
    base.m_Objects[base.m_Objects.size() - 2]->m_bShared = true;
    base.m_Objects.back()->m_bShared = true;
  }
  CGraphicObject& picture = Add(base, CGraphicObject::kWindow, 11, "picture", {0.2, 0.11, 0.785, 0.87});
  picture.m_bPassive = true;
  picture.m_bShared = true;
  CGraphicObject& paused = Add(base, CGraphicObject::kText, 21, "paused", {0.55, 0.02, 0.2, 0.04});
  paused.m_sText = "Paused";
  paused.m_bHidden = true;
  paused.m_bPassive = true;
  paused.m_bShared = true;
  paused.m_nFontSize = paused.m_nPortraitFontSize = 30;
  paused.m_crColor2 = RGB(240, 178, 60);
  Caption(base, 9100, "Styles", {0.015, 0.125, 0.17, 0.03}, 26);
  CGraphicObject& presets = Add(base, CGraphicObject::kWindow, 7, "presets", {0.015, 0.165, 0.17, 0.815});
  presets.m_bPassive = true;

  // Page 1: the brush settings.
  CGraphicLayer& brush = layout.AddLayer(1, "Brush");
  brush.m_bSeeThrough = true;
  Caption(brush, 9101, "Brush Settings", {0.015, 0.125, 0.17, 0.03}, 26);
  Slider(brush, 1003, "Colour Mix", 0.17, 128);
  Slider(brush, 1006, "Brush Size", 0.26, 160);
  Slider(brush, 1008, "Dry / Wet", 0.35, 96);
  Slider(brush, 1010, "Speed / Quality", 0.44, 128);
  // "Automatic" or "Manual": a text that takes clicks, on a framed face
  // (a button draws no text).
  CGraphicObject& face = Add(brush, CGraphicObject::kWindow, 9114, "auto size face", {0.015, 0.53, 0.17, 0.04});
  face.m_bPassive = true;
  face.m_bFill = true;
  face.m_bFrame = true;
  face.m_crColor1 = kAccent;
  face.m_crColor2 = kFace;
  CGraphicObject& automatic = Add(brush, CGraphicObject::kText, 1014, "auto size", {0.022, 0.536, 0.156, 0.028});
  automatic.m_sText = "Automatic";
  automatic.m_nFontSize = automatic.m_nPortraitFontSize = 22;
  automatic.m_crColor1 = kAccent;
  automatic.m_crColor2 = kInk;

  // Page 2: the retouch tools.
  CGraphicLayer& retouch = layout.AddLayer(2, "Retouch");
  retouch.m_bSeeThrough = true;
  Caption(retouch, 9102, "Retouch", {0.015, 0.125, 0.17, 0.03}, 26);
  const Shared tools[] = {{2004, "rt_canvas_reveal", "Canvas", 0.02, true},
                          {2005, "rt_underpaint", "Underpaint", 0.08, true},
                          {2006, "rt_soft_reveal", "Soft Reveal", 0.14, true}};
  for (const Shared& t : tools) Button(retouch, t.id, t.icon, t.text, {t.x, 0.17, 0.04, 0.07}, t.toggle);
  const Shared tools2[] = {{2007, "rt_input_photo", "Photo", 0.02, true}, {2008, "rt_revert", "Revert", 0.08, true}};
  for (const Shared& t : tools2) Button(retouch, t.id, t.icon, t.text, {t.x, 0.29, 0.04, 0.07}, t.toggle);
  Button(retouch, 2010, "rotate_ccw", "Reset", {0.02, 0.43, 0.04, 0.07});
  Button(retouch, 2011, "rp_auto", "Apply", {0.08, 0.43, 0.04, 0.07});

  // Page 3: saving the finished painting.
  CGraphicLayer& save = layout.AddLayer(3, "Finish");
  save.m_bSeeThrough = true;
  Caption(save, 9103, "Save the Painting", {0.015, 0.125, 0.17, 0.03}, 26);
  Button(save, 3002, "save", "Save As", {0.02, 0.17, 0.04, 0.07});
  Button(save, 3003, "calc100", "Half Size", {0.08, 0.17, 0.04, 0.07});
  Button(save, 3004, "crop", "No Canvas", {0.14, 0.17, 0.04, 0.07});
  layout.m_nNextLayerId = 4;
  layout.SetCurrentLayer(0);
}

void WriteFullScreenLayout(const fs::path& share) {
  CGraphicLayout layout;
  MakeFullScreenLayout(layout);
  std::string error;
  if (!layout.Save(share / "wyl4.dat", &error)) throw std::runtime_error("wyl4.dat: " + error);
}

}  // namespace wyl::gen
