#include "tools/graphic_render.h"

#include <algorithm>
#include <cmath>

namespace wyl {

namespace {

constexpr Colorref kNoTint = 0xFFFFFF;

int Channel(Colorref c, int i) { return i == 0 ? GetBValue(c) : i == 1 ? GetGValue(c) : GetRValue(c); }

// Recolours the pixels of `img` (blue, green, red, fourth byte) from the
// pixels of `from` by a blend mode over a base colour; `opacity` below 255
// fades them. Other modes leave `img` alone.
void Blend(CQuickBitmap& img, const CQuickBitmap& from, int mode, Colorref base, Colorref tint, int opacity) {
  if (mode < 1 || mode > 3 || !img.IsValid() || !from.IsValid()) return;
  if (img.Width() != from.Width() || img.Height() != from.Height()) return;
  const double t = opacity / 255.0;
  const bool faded = opacity < 255;
  const size_t n = size_t(img.Width()) * size_t(img.Height());
  uint8_t* d = img.GetData();
  const uint8_t* s = from.GetData();
  for (size_t i = 0; i < n; ++i, d += 4, s += 4) {
    const double lum = ((s[0] + s[1] + s[2]) / 3) / 255.0;
    const double a = faded ? s[3] / 255.0 * t : s[3] / 255.0;
    for (int c = 0; c < 3; ++c) {
      const int v = s[c];
      const int b = Channel(base, c);
      int vv;  // v'
      int u;   // the value alpha-over mixes
      if (tint == kNoTint) {
        vv = faded ? int(v * t) : v;
        u = v;
      } else {
        const int T = int(std::min(255.0, Channel(tint, c) * lum));
        vv = faded ? int(T * t) : T;
        u = T;
      }
      int out;
      if (mode == 1) out = std::min(255, b + vv);
      else if (mode == 2) out = std::max(0, b - vv);
      else out = std::min(255, int(u * a + b * (1 - a)));
      d[c] = uint8_t(out);
    }
  }
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

}  // namespace

void PrepareGraphicObject(CGraphicObject& o, int cw, int ch) {
  if (!o.m_Source.IsValid()) return;
  const double tw = o.GetWidth() * cw;
  const int th = int(o.GetHeight() * ch);
  const int w = int(tw);
  const bool stale = !o.m_Scaled.IsValid() || o.m_Scaled.Width() != w ||
                     (!o.m_bKeepAspect && o.m_Scaled.Height() != th) || (o.m_bDisabled && !o.m_DisabledImage.IsValid());
  if (!stale || w <= 0) return;
  o.m_Scaled.CopyFrom(o.m_Source);
  if (o.m_bKeepAspect) {
    if (o.m_Source.Width() != w && o.m_Source.Width() != w - 1) o.m_Scaled.ResizeToWidth(w);
  } else if (th > 0 && (o.m_Scaled.Width() != w || o.m_Scaled.Height() != th)) {
    o.m_Scaled.Resize(w, th);
  }
  if (!o.m_bPassive) o.m_PressedImage.CopyFrom(o.m_Scaled);
  else o.m_PressedImage.Free();
  const Colorref base = o.m_bFill ? o.m_crColor2 : o.m_crBase;
  {
    CQuickBitmap unblended;
    unblended.CopyFrom(o.m_Scaled);
    Blend(o.m_Scaled, unblended, o.m_nBlendMode, base, o.m_crTint, o.m_nOpacity);
  }
  if (o.m_bDisabled) {
    o.m_DisabledImage.CopyFrom(o.m_Scaled);
    const size_t n = size_t(o.m_DisabledImage.Width()) * size_t(o.m_DisabledImage.Height());
    uint8_t* p = o.m_DisabledImage.GetData();
    for (size_t i = 0; i < n; ++i, p += 4) {
      const int grey = (p[0] + p[1] + p[2]) / 3;
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min(255, int(grey * 0.1 + 0.9 * Channel(base, c))));
    }
  }
  if (o.m_PressedImage.IsValid())
    Blend(o.m_PressedImage, o.m_Scaled, o.m_nPressedBlendMode, o.m_crColor1, o.m_crPressedTint, 255);
}

std::vector<std::string> GraphicComboItems(const std::string& text, bool openList) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find("\r\n", start);
    if (at == std::string::npos) break;
    items.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  std::string last = text.substr(start);
  if (openList) {
    last = Trim(last);
    if (!last.empty()) items.push_back(last);
  } else {
    items.push_back(last);
  }
  return items;
}

std::string GraphicComboFace(const CGraphicObject& o) {
  const std::vector<std::string> items = GraphicComboItems(o.m_sText, false);
  if (o.m_nValue < 0 || o.m_nValue >= int(items.size())) return items.back();
  return items[size_t(o.m_nValue)];
}

void PlaceGraphicList(CGraphicObject& o, int cw, int ch, int dx, int dy) {
  if (cw == 0) cw = 10;
  const int x0 = int(dx + o.GetX() * cw), y0 = int(dy + o.GetY() * ch);
  const int w = int(o.GetWidth() * cw), h = int(o.GetHeight() * ch);
  const int n = int(GraphicComboItems(o.m_sText, true).size());
  const int pitch = int(h * 1.8);
  const int L = int(w * 1.1 + x0);
  const int T0 = std::max(10, y0 + h / 2 - pitch * n / 2);
  const int T = ch - 10 < pitch * n + T0 ? ch - pitch * n - 10 : T0;
  o.m_nListLeft = L, o.m_nListTop = T, o.m_nListPitch = pitch, o.m_nListWidth = w, o.m_nListHeight = h,
  o.m_nListCount = n;
}

Rect GraphicListItemRect(const CGraphicObject& o, int i, bool hit) {
  const int top = o.m_nListTop + i * o.m_nListPitch;
  return Rect(o.m_nListLeft, top, o.m_nListLeft + o.m_nListWidth, top + (hit ? o.m_nListPitch : o.m_nListHeight));
}

bool HitGraphicListItem(CGraphicObject& o, Point pt) {
  for (int i = 0; i < o.m_nListCount; ++i)
    if (GraphicListItemRect(o, i, true).PtInRect(pt)) {
      o.m_nValue = i;
      return true;
    }
  return false;
}

int GraphicSliderValue(const CGraphicObject& o, int x, int cw) {
  if (cw <= 0 || o.GetWidth() <= 0) return o.m_nValue;
  const double v = (double(x) / cw - o.GetX()) / o.GetWidth() * 255;
  return std::clamp(int(v), 0, 255);
}

bool GraphicLayerButtonDown(CGraphicLayer& l, Point pt, int cw, int ch, bool sharedOnly) {
  if (l.m_bListOpen && l.m_nOpenComboId != 0) {
    CGraphicObject* combo = l.FindObject(l.m_nOpenComboId);
    l.m_nLastCommand = COMMAND_CLICKED_ON;
    l.m_nLastObjectId = 0;
    l.m_bListOpen = false;
    l.m_nOpenComboId = 0;
    if (combo && HitGraphicListItem(*combo, pt)) {
      combo->SetPressed(0);
      l.m_nLastCommand = COMMAND_FINISHED;
      l.m_nLastObjectId = combo->m_nId;
    }
    l.m_bPressing = false;
    l.m_Overlay.Free();
    l.m_bOverlayDirty = false;
    return true;
  }
  l.m_nLastCommand = NOP;
  l.m_nLastObjectId = 0;
  l.m_bListOpen = false;
  l.m_bBubble = false;
  if (cw <= 0 || ch <= 0) return false;
  const double fx = double(pt.x) / cw, fy = double(pt.y) / ch;
  for (auto it = l.m_Objects.rbegin(); it != l.m_Objects.rend(); ++it) {
    CGraphicObject& o = **it;
    if (o.m_bPassive || o.m_bHidden || o.m_bDisabled || (sharedOnly && !o.m_bShared)) continue;
    if (fx < o.GetX() || fx > o.GetX() + o.GetWidth() || fy < o.GetY() || fy > o.GetY() + o.GetHeight()) continue;
    o.SetPressed(1);
    l.m_nLastCommand = COMMAND_CLICKED_ON;
    l.m_nLastObjectId = o.m_nId;
    if (o.m_nKind == CGraphicObject::kCombo) {
      l.m_nOpenComboId = o.m_nId;
      l.m_bListOpen = true;
      l.m_bOverlayDirty = true;
    }
    l.m_bPressing = true;
    return true;
  }
  if (!l.m_bSeeThrough) return false;
  for (const auto& o : l.m_Objects) {
    if (o->m_bHidden) continue;
    if (fx >= o->GetX() && fx <= o->GetX() + o->GetWidth() && fy >= o->GetY() && fy <= o->GetY() + o->GetHeight())
      return false;
  }
  l.m_nLastCommand = COMMAND_CLICKED_ON;
  l.m_nLastObjectId = 0;
  return true;
}

CGraphicLayer* GraphicPressTarget(CGraphicLayer& current, CGraphicLayer& base, Point pt, int cw, int ch) {
  const bool listOpen = current.m_bListOpen && current.m_nOpenComboId != 0;
  if (GraphicLayerButtonDown(current, pt, cw, ch, false)) {
    const bool emptyPart = !listOpen && current.m_bSeeThrough && current.m_nLastObjectId == 0;
    if (!emptyPart || &base == &current) return &current;
    if (GraphicLayerButtonDown(base, pt, cw, ch, true)) {
      current.m_nLastCommand = NOP;
      return &base;
    }
    return &current;
  }
  if (&base != &current && GraphicLayerButtonDown(base, pt, cw, ch, true)) return &base;
  return nullptr;
}

bool GraphicLayerButtonUp(CGraphicLayer& l) {
  l.m_nLastCommand = NOP;
  l.m_bBubble = false;
  bool result = false;
  if (l.m_bPressing && l.m_nLastObjectId != 0) {
    if (l.m_bListOpen) {
      l.m_nLastCommand = COMMAND_VALUE_CHANGING;
    } else {
      for (auto& o : l.m_Objects) o->SetPressed(0);
      l.m_nLastCommand = COMMAND_FINISHED;
    }
    result = true;
  }
  l.m_bPressing = false;
  return result;
}

bool GraphicLayerMouseMove(CGraphicLayer& l, Point pt, int cw, int ch) {
  l.m_nLastCommand = NOP;
  if (!l.m_bPressing || l.m_nLastObjectId == 0) return false;
  CGraphicObject* o = l.FindObject(l.m_nLastObjectId);
  if (!o || o->m_nKind != CGraphicObject::kSlider) return false;
  const int v = GraphicSliderValue(*o, pt.x, cw);
  if (v == o->m_nValue) return false;
  l.m_bBubble = true;
  o->m_nValue = v;
  l.m_nLastCommand = COMMAND_VALUE_CHANGING;
  return true;
}

void DarkenGraphicSnapshot(uint8_t* p, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, p += 4) {
    p[2] = uint8_t((p[2] * 80) >> 8);
    p[1] = uint8_t((p[1] * 80 + 175) >> 8);
    p[0] = uint8_t((p[0] * 80 + 350) >> 8);
  }
}

}  // namespace wyl
