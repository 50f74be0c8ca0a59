#include "ui/multi_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "files/path_functions.h"
#include "files/user_diff_data.h"
#include "imaging/is_image_ex.h"
#include "painting/panel_row_math.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/font.h"
#include "platform/gui/graphics.h"
#include "platform/gui/message_box.h"
#include "platform/gui/metrics.h"
#include "ui/inplace_editors.h"
#include "ui/smooth_graphics.h"
#include "ui/black_xy_slider_inline.h"

namespace wyl::ui {

namespace {

constexpr Colorref kText = RGB(212, 212, 212);
constexpr Colorref kGrey = RGB(133, 133, 133);
constexpr Colorref kBox = RGB(60, 60, 60);
constexpr Colorref kBoxFrame = RGB(64, 64, 64);
constexpr Colorref kCheckFrame = RGB(30, 31, 32);

Font PanelFont() {
  Font f;
  f.face = "Arial";
  f.height = -11;
  return f;
}

bool IsKnob(int t) { return t == 11 || t == 13 || t == 14; }

// Vertical (or horizontal) gradient, one line at a time; line i of n gets
// a (1 - i/n) + b i/n per channel.
void FillGradient(Dc& dc, const Rect& r, Colorref a, Colorref b, bool horizontal = false) {
  if (a == b) {
    dc.FillSolidRect(r, a);
    return;
  }
  const int n = horizontal ? r.Width() : r.Height();
  for (int i = 0; i < n; ++i) {
    const double f = double(i) / n;
    auto mix = [&](int ca, int cb) { return std::min(255, int(ca * (1 - f) + cb * f)); };
    const Colorref c = RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
                           mix(GetBValue(a), GetBValue(b)));
    if (horizontal) dc.FillSolidRect(Rect(r.left + i, r.top, r.left + i + 1, r.bottom), c);
    else dc.FillSolidRect(Rect(r.left, r.top + i, r.right, r.top + i + 1), c);
  }
}

void VLine(Dc& dc, int x, int y0, int y1, Colorref c) { dc.FillSolidRect(Rect(x, y0, x + 1, y1), c); }

// Every pixel of r (clipped to the buffer) through f(r, g, b).
template <class F>
void TintPixels(Bitmap& buf, Rect r, F f) {
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, buf.Width());
  r.bottom = std::min(r.bottom, buf.Height());
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* p = buf.Row(y) + r.left * 4;
    for (int x = r.left; x < r.right; ++x, p += 4) {
      int b = p[0], g = p[1], rr = p[2];
      f(rr, g, b);
      p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(rr);
    }
  }
}

std::string AfterLastSlash(const std::string& s) {
  const size_t k = s.find_last_of("/\\");
  return k == std::string::npos || k == 0 ? s : s.substr(k + 1);
}

void FillPill(Dc& dc, const Rect& r, Colorref c) {
  Graphics g(dc);
  g.FillRoundedRect(Argb::FromColorref(c), RectF(float(r.left), float(r.top), float(r.Width()), float(r.Height())),
                    float(r.Height()) / 2);
}

}  // namespace

CMultiControl::CMultiControl()
    : m_bSelectOnly(m_Rows.m_bSelectOnly),
      m_strTextureFolder(m_Rows.m_strTextureFolder),
      m_strThumbnailFolder(m_Rows.m_strThumbnailFolder),
      m_strProductFolder(m_Rows.m_strProductFolder),
      m_bLargeThumbnails(m_Rows.m_bLargeThumbnails) {}

CMultiControl::~CMultiControl() { CloseEditors(); }

bool CMultiControl::Create(const Rect& rect, Window* dialog) {
  m_sizeCreate = Size(rect.Width(), rect.Height());
  m_pDialog = dialog;
  if (!Window::Create(dialog, rect, kControlId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  return true;
}

void CMultiControl::SetRow(int row, const std::string& label, double value, double min, double max, int type,
                           double second) {
  m_Rows.SetRow(row, label, value, min, max, type, second);
}

void CMultiControl::SetActive(int active) {
  m_Rows.m_bActive = active;
  if (IsCreated()) Invalidate();
}

bool CMultiControl::IsRowEditable(int row) const {
  return m_Rows.IsRowEditable(row, !IsCreated() || IsWindowEnabled());
}

Rect CMultiControl::GetRowRect(int row) const {
  const MultiControlRow* r = m_Rows.Row(row);
  return r ? r->rect : Rect();
}

void CMultiControl::Notify(int code) {
  Window* parent = GetParent();
  if (!parent) return;
  const int pos = m_Rows.Row(m_nPressed) ? panel::NotifyPosition(m_Rows.GetValue(m_nPressed)) : 0;
  parent->PostScroll(Orientation::Horizontal, code, pos, this);
}

void CMultiControl::Redraw() {
  if (IsCreated()) RedrawWindow();
}

const std::vector<uint8_t>& CMultiControl::HueStrip(int width) {
  if (width >= 10 && width != m_nHueWidth) {
    m_HueStrip = panel::BuildHueStrip(width);
    m_nHueWidth = width;
  }
  return m_HueStrip;
}

const std::vector<std::string>& CMultiControl::FontList() {
  if (m_arrFonts.empty()) {
    std::vector<std::string> names;
    for (std::string n : GetInstalledFontFamilies()) {
      n.erase(std::remove(n.begin(), n.end(), '@'), n.end());
      bool dup = false;
      for (const auto& k : names) {
        if (k.size() == n.size() && std::equal(k.begin(), k.end(), n.begin(), [](char a, char b) {
              return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
          dup = true;
      }
      if (!dup && !n.empty()) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    m_arrFonts.push_back("Default");
    m_arrFonts.insert(m_arrFonts.end(), names.begin(), names.end());
  }
  return m_arrFonts;
}

// ---- Painting ---------------------------------------------------------------------

void CMultiControl::OnPaint(Dc& target) {
  const Rect client = GetClientRect();
  Bitmap buf(std::max(1, client.Width()), std::max(1, client.Height()));
  {
    Dc dc(buf);
    dc.FillSolidRect(client, m_crBack);
    DrawRows(dc, buf);
  }
  if (m_bFramed) {
    Dc dc(buf);
    dc.FrameRect(client, RGB(32, 32, 32));
  }
  target.DrawBitmap(buf, Point(0, 0));
}

void CMultiControl::DrawRows(Dc& dc, Bitmap& buf) {
  m_nScroll = std::min(0, std::max(m_nScroll, m_nOverflow));
  dc.SelectFont(PanelFont());
  dc.SetTextColor(kText);
  dc.SetBkMode(BkMode::Transparent);
  m_rcMark = Rect();
  const Rect client = GetClientRect();
  const int y0 = client.top + m_nScroll + 7;
  int h = 0;
  const int count = m_Rows.GetRowCount();
  for (int i = 0; i < count; ++i) {
    MultiControlRow& row = *m_Rows.Row(i);
    const int margin = i == m_Rows.m_nMarkRow ? 35 : 15;
    const int R = client.right - margin;
    if (m_Rows.GetRowType(i) == MultiControlModel::kNoRow) {
      row.rect = Rect();
      continue;
    }
    const bool editable = IsRowEditable(i);
    dc.SetTextColor(editable ? kText : kGrey);
    h += DrawRow(dc, i, y0 + h, R, editable);
    dc.SetTextColor(kText);
    if (i == m_Rows.m_nMarkRow) {
      m_rcMark = Rect(client.right - 35, row.rect.top, client.right - 15, row.rect.bottom);
      const int cy = (m_rcMark.top + m_rcMark.bottom) / 2;
      CSmoothGraphics sg(dc);
      sg.FillCircle(float(m_rcMark.left + 12), float(cy), 8, m_crHeader);
      dc.FillSolidRect(Rect(m_rcMark.left + 7, cy - 1, m_rcMark.left + 17, cy + 1), m_crHeaderText);
      if (m_nMarkMode == 1) dc.FillSolidRect(Rect(m_rcMark.left + 11, cy - 5, m_rcMark.left + 13, cy + 5), m_crHeaderText);
    }
  }
  DrawOverlays(dc, buf, h);
}

int CMultiControl::DrawRow(Dc& dc, int i, int Y, int R, bool editable) {
  MultiControlRow& row = *m_Rows.Row(i);
  const int t = m_Rows.GetRowType(i);
  const int T = Y - 5;
  const Colorref textColour = editable ? kText : kGrey;
  const Colorref frame = editable ? kBoxFrame : kGrey;
  char buf[256];
  switch (t) {
    case 0:
    case 11:
    case 13:
    case 14: {
      Rect line(0, Y - 10, R, Y + 10);
      if (line.top < 0) line.OffsetRect(0, 2);
      dc.DrawText(row.label, line, dt::kSingleLine);
      if (i == m_Rows.m_nTypingRow) {
        dc.FillSolidRect(Rect(R - 40, Y - 12, R + 4, Y + 6), RGB(220, 220, 220));
        if (m_Rows.m_bReplaceOnKey && !m_Rows.m_strTyped.empty()) {
          const Size ext = dc.GetTextExtent(m_Rows.m_strTyped);
          dc.FillSolidRect(Rect(R - ext.cx - 2, Y - 10, R + 2, Y - 10 + ext.cy), RGB(82, 87, 100));
          dc.SetTextColor(RGB(255, 255, 255));
        } else {
          dc.SetTextColor(RGB(0, 0, 0));
        }
        dc.DrawText(m_Rows.m_strTyped, line, dt::kRight | dt::kSingleLine);
        dc.SetTextColor(textColour);
      } else {
        dc.DrawText(m_Rows.FormatValueText(i), line, dt::kRight | dt::kSingleLine);
      }
      int style = 0;
      if (t == 0) style = row.second == 10 ? 1 : row.second == 20 ? 2 : row.second == 40 ? 4 : 0;
      DrawSliderBar(dc, i, 0, Y + 7, R, IsKnob(t) ? row.second : row.value, row.min, row.max, editable, style);
      return style == 1 ? 32 : m_nSliderStep;
    }
    case 1:
    case 6:
    case 18: {
      row.rect = Rect(0, T, R, Y + 15);
      DrawCheck(dc, Rect(0, T + 2, 12, T + 14), m_Rows.IsOn(i), editable);
      dc.DrawText(row.label, Rect(24, T + 1, R - 5, Y + 15), dt::kSingleLine);
      const int next = m_Rows.GetRowTypeCode(i + 1);
      return i + 1 < m_Rows.GetRowCount() && (next == 1 || next == 151) ? 20 : 25;
    }
    case 2: {
      row.rect = Rect(0, T, R, Y + 10);
      Colorref fill = m_crHeader, text = m_crHeaderText;
      if (!editable) fill = RGB(45, 45, 48), text = kGrey;
      else if (row.value == 1) fill = RGB(14, 99, 156), text = RGB(250, 250, 250);
      dc.FillSolidRect(row.rect, fill);
      dc.SetTextColor(text);
      dc.DrawText(row.label, row.rect, dt::kCenter | dt::kVCenter | dt::kSingleLine);
      return 25;
    }
    case 3: {
      const int items = int(row.max) + 1;
      const auto names = panel::SplitItems(row.label);
      row.rect = Rect(0, T, R, T + 17 * std::max(0, items));
      const bool list = row.second == 10;
      for (int k = 0; k < items; ++k) {
        const Rect ir(0, T + 17 * k, R, T + 17 * k + 17);
        const bool chosen = int(row.value) == k;
        const std::string cap = k < int(names.size()) ? names[size_t(k)] : std::string();
        if (!list) {
          DrawCheck(dc, Rect(0, ir.top + 2, 12, ir.top + 14), chosen, editable, true);
          dc.DrawText(cap, Rect(24, ir.top, R, ir.bottom), dt::kSingleLine | dt::kVCenter);
        } else {
          if (!editable) {
            dc.FrameRect(ir, kGrey);
            dc.SetTextColor(kGrey);
          } else if (chosen) {
            dc.FillSolidRect(ir, RGB(75, 123, 178));
            dc.SetTextColor(RGB(255, 255, 255));
          } else {
            dc.FillSolidRect(ir, RGB(212, 217, 230));
            dc.SetTextColor(RGB(37, 37, 38));  // dark on the light item, to be readable
          }
          dc.DrawText(cap, Rect(ir.left + 5, ir.top, ir.right, ir.bottom), dt::kSingleLine | dt::kVCenter);
          dc.SetTextColor(textColour);
        }
      }
      if (list && row.rect.Height() > 5) dc.FrameRect(row.rect, RGB(90, 90, 90));
      return 17 * items + 10;
    }
    case 4: {
      row.rect = Rect(0, T, R, Y + 10);
      dc.DrawText(row.label, row.rect, dt::kSingleLine | dt::kVCenter);
      FillPill(dc, Rect(R - 77, T, R - 8, Y + 10), editable ? Colorref(uint32_t(row.value)) : kGrey);
      return 25;
    }
    case 5: {
      row.rect = Rect(0, T, R, Y + 10);
      const Rect box(0, T, R - 24, Y + 10);
      if (editable && row.second == 1) dc.FillSolidRect(box, RGB(212, 151, 153));
      dc.FrameRect(box, frame);
      dc.DrawText(AfterLastSlash(row.label), Rect(box.left + 5, box.top, box.right - 5, box.bottom),
                  dt::kSingleLine | dt::kVCenter);
      const Rect btn(R - 20, T, R, Y + 10);
      dc.FillSolidRect(btn, kBox);
      if (!editable) dc.FrameRect(btn, kGrey);
      else if (m_nPressedFileButton == i) dc.Draw3dRect(btn, RGB(32, 32, 32), RGB(150, 150, 150));
      else dc.Draw3dRect(btn, RGB(150, 150, 150), RGB(32, 32, 32));
      dc.DrawText("...", btn, dt::kCenter | dt::kVCenter | dt::kSingleLine);
      return 25;
    }
    case 7:
    case 16: {
      const int x0 = t == 16 ? 100 : (row.second == 10 ? 0 : 60);
      row.rect = Rect(x0, T, R, Y + 10);
      Rect box = row.rect;
      box.InflateRect(0, 2);
      if (editable) dc.FillSolidRect(box, kBox);
      dc.FrameRect(box, frame);
      std::string text = row.label;
      if (t == 16) {
        std::snprintf(buf, sizeof buf, "%d", int(row.value));
        text = buf;
        dc.DrawText(row.label, Rect(0, T - 2, 95, Y + 12), dt::kSingleLine | dt::kVCenter);
      } else if (x0 == 60) {
        dc.DrawText("Label", Rect(0, T - 2, 55, Y + 12), dt::kSingleLine | dt::kVCenter);
      }
      dc.DrawText(text, Rect(box.left + 5, box.top, box.right - 5, box.bottom), dt::kSingleLine | dt::kVCenter);
      return 25;
    }
    case 8:
    case 9: {
      row.rect = Rect(0, T, R, Y + 15);
      const std::string text = t == 8 ? panel::LabelItem(row.label, int(row.value)) : row.label;
      DrawDropDown(dc, i, row.rect, text, editable);
      return t == 8 ? 26 : 25;
    }
    case 10: {
      std::string text = row.label;
      std::replace(text.begin(), text.end(), '|', '\n');
      Rect calc(0, 0, R, 500);
      const int th = dc.DrawText(text, calc, dt::kCalcRect | dt::kWordBreak);
      row.rect = Rect(0, T, R, Y + 10 + th);
      dc.DrawText(text, row.rect, dt::kWordBreak);
      return th + 25;
    }
    case 12: {
      const size_t amp = row.label.find('&');
      const bool tall = amp != std::string::npos && amp + 1 == row.label.size();
      row.rect = Rect(0, T, R, tall ? Y + 35 : Y + 15);
      const int n = int(row.max) > 0 ? int(row.max) : 1;
      const int w = R / n;
      const int gap = n >= 2 ? 3 : 0;
      for (int k = 0; k < n; ++k) {
        const Rect b(k * w, row.rect.top, (k + 1) * w - gap, row.rect.bottom);
        DrawButtonFace(dc, b, panel::LabelItem(row.label, k), editable,
                       m_nPressed == i && int(row.value) == k + 1);
      }
      return tall ? 50 : 30;
    }
    case 15:
      row.rect = Rect(0, T, R, T + R);
      DrawPad(dc, i, row.rect, editable);
      return R + 10;
    case 17: {
      std::string text = row.label;
      std::replace(text.begin(), text.end(), '|', '\n');
      Rect calc(0, 0, R, 500);
      const int th = dc.DrawText(text, calc, dt::kCalcRect | dt::kWordBreak);
      row.rect = Rect(0, T, R, T + std::max(40, th));
      if (editable) dc.FillSolidRect(row.rect, kBox);
      dc.FrameRect(row.rect, frame);
      dc.DrawText(row.label, Rect(5, T + 2, R - 5, row.rect.bottom), dt::kWordBreak);
      return row.rect.Height() + 10;
    }
    case 19:
      row.rect = Rect(0, T, R, T + int(row.max));
      return int(row.max);
    case 20:
    case 21:
      row.rect = Rect(0, T, R, T + R);
      DrawColourPad(dc, i, row.rect, editable);
      return R + 10;
    case 22: {
      row.rect = Rect(0, T, R, Y + 15);
      std::snprintf(buf, sizeof buf, "%s: %.2f, %.2f", row.label.c_str(), row.value, row.second);
      DrawButtonFace(dc, row.rect, buf, editable, m_nPressed == i);
      return 30;
    }
    case 23: {
      const int lines = std::max(0, int(row.second));
      row.rect = Rect(0, T, R, T + m_Rows.m_nListItemHeight * lines + 20);
      DrawImageList(dc, i, row.rect, editable);
      return m_Rows.m_nListItemHeight * lines + 30;
    }
    case 24: {
      row.rect = Rect(0, T, R, Y + 12);
      const int n = row.max < 0 ? 1 : int(row.max) + 1;
      const int w = R / n;
      for (int k = 0; k < n; ++k) {
        const Rect s(k * w, T, (k + 1) * w, Y + 12);
        DrawCheck(dc, Rect(s.left, T + 2, s.left + 12, T + 14), int(row.value) == k, editable, true);
        dc.DrawText(panel::LabelItem(row.label, k), Rect(s.left + 14, s.top, s.right, s.bottom),
                    dt::kSingleLine | dt::kVCenter);
      }
      return 27;
    }
    default:
      row.rect = Rect();
      return 0;
  }
}

void CMultiControl::DrawSliderBar(Dc& dc, int i, int x, int y, int w, double v, double min, double max,
                                  bool editable, int style) {
  MultiControlRow& row = *m_Rows.Row(i);
  const int s1 = style == 1 ? 1 : 0;
  const Rect rc(x, y - s1, x + w, y + 15 - 5 * s1);
  row.rect = rc;
  dc.FillSolidRect(rc, kBox);
  if (editable) {
    if (style == 2 || style == 4) {
      const auto& strip = HueStrip(w);
      if (int(strip.size()) >= w * 3 && w > 0) {
        const int mid = (rc.top + rc.bottom) / 2;
        const int k = int(-v / 180 * (w / 2));
        for (int yy = rc.top; yy < rc.bottom; ++yy) {
          const bool shifted = style == 4 && yy < mid;
          if (style == 4 && yy == mid) {
            dc.FillSolidRect(Rect(rc.left, yy, rc.right, yy + 1), RGB(80, 85, 100));
            continue;
          }
          for (int j = 0; j < w; ++j) {
            const int e = shifted ? (((j + k) % w) + w) % w : j;
            dc.SetPixel(Point(x + j, yy),
                        RGB(strip[size_t(e) * 3], strip[size_t(e) * 3 + 1], strip[size_t(e) * 3 + 2]));
          }
        }
      }
    } else {
      dc.FillSolidRect(Rect(rc.left, rc.bottom - 1, rc.right, rc.bottom), RGB(30, 30, 30));
      const int a0 = ((row.press.x - row.drag.x) % 10) + 5;
      for (int k = 0; k < 17; ++k) {
        const double a = (a0 + 10 * k) * 3.14159265358979 / 180;
        const int px = int(x + w / 2 + std::cos(a) * w / 2);
        if (px <= x || px >= x + w) continue;
        const int g = std::max(60, 60 + int(48 * std::sin(a)));
        VLine(dc, px, rc.top + 1, rc.bottom - 1, RGB(g, g, g));
      }
    }
  }
  double range = max - min;
  if (range == 0) range = 1;
  int u = x + int((w - 2) / range * (v - min)) + 1;
  u = std::clamp(u, x + 1, x + w - 2);
  VLine(dc, u, rc.top + 1, rc.bottom, editable ? RGB(255, 0, 0) : RGB(90, 90, 90));
  if (max == -min && style != 2) {
    const int c = x + w / 2;
    Colorref col = !editable ? RGB(90, 90, 90) : (u < c ? RGB(116, 97, 97) : RGB(100, 116, 82));
    const int a = std::min(c + 1, u), b = std::max(c + 2, u);
    dc.FillSolidRect(Rect(a, y - 4, b, y - 2), col);
    VLine(dc, c, y - 5, y - 2, RGB(62, 69, 85));
  }
  if (editable) {
    Rect g = rc;
    g.InflateRect(0, 1);
    dc.FrameRect(g, RGB(28, 25, 25));
  } else {
    dc.FrameRect(rc, RGB(155, 158, 170));
  }
}

void CMultiControl::DrawCheck(Dc& dc, const Rect& box, bool on, bool editable, bool dot, bool) {
  const Colorref frame = editable ? kCheckFrame : kGrey;
  if (!dot) {
    if (editable) {
      if (on) FillGradient(dc, box, RGB(169, 202, 243), RGB(68, 121, 183));
      else FillGradient(dc, box, RGB(179, 182, 191), RGB(132, 136, 148));
    }
    dc.FrameRect(box, frame);
    if (on) {
      static const int tick[21][2] = {{2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {3, 6}, {4, 5},
                                      {4, 6}, {4, 7}, {5, 4}, {5, 5}, {5, 6}, {6, 3}, {6, 4},
                                      {6, 5}, {7, 2}, {7, 3}, {7, 4}, {8, 1}, {8, 2}, {8, 3}};
      for (auto& p : tick) dc.SetPixel(Point(box.left + p[0] + 1, box.top + p[1] + 1), frame);
    }
    return;
  }
  // The option look: the box shrunk by 1 with its corners left out, and an
  // inner dot on the chosen item.
  Rect b = box;
  b.DeflateRect(1, 1);
  if (editable) {
    if (on) FillGradient(dc, b, RGB(169, 202, 243), RGB(68, 121, 183));
    else FillGradient(dc, b, RGB(179, 182, 191), RGB(132, 136, 148));
  }
  dc.FrameRect(b, frame);
  for (Point p : {Point(b.left, b.top), Point(b.right - 1, b.top), Point(b.left, b.bottom - 1),
                  Point(b.right - 1, b.bottom - 1)})
    dc.SetPixel(p, m_crBack);
  if (on) {
    Rect d = box;
    d.DeflateRect(3, 3);
    dc.FillSolidRect(d, frame);
  }
}

void CMultiControl::DrawButtonFace(Dc& dc, const Rect& r, std::string caption, bool editable, bool pressed) {
  int look = 0;  // 0 normal, 1 red, 2 blue
  if (!caption.empty() && caption.back() == '*') look = 1, caption.pop_back();
  else if (!caption.empty() && (caption.back() == '~' || caption.back() == '&')) look = 2, caption.pop_back();
  Colorref fill, outer, inner;
  bool hasInner = true;
  if (!editable) {
    fill = RGB(45, 45, 48), outer = RGB(60, 60, 60), inner = RGB(45, 45, 48);
  } else if (!pressed) {
    outer = RGB(30, 31, 32);
    fill = inner = look == 1 ? RGB(154, 59, 51) : look == 2 ? RGB(14, 99, 156) : RGB(51, 51, 58);
    if (look == 0) inner = RGB(70, 70, 80);
  } else {
    outer = RGB(30, 31, 32);
    fill = inner = look == 1 ? RGB(181, 69, 59) : look == 2 ? RGB(17, 119, 187) : RGB(62, 62, 71);
    hasInner = look != 0;
  }
  dc.FillSolidRect(r, fill);
  dc.FrameRect(r, outer);
  if (hasInner) {
    Rect in = r;
    in.DeflateRect(1, 1);
    dc.FrameRect(in, inner);
  }
  dc.SetTextColor(editable ? kText : kGrey);
  dc.DrawText(caption, r, dt::kCenter | dt::kVCenter | dt::kSingleLine);
}

void CMultiControl::DrawDropDown(Dc& dc, int i, const Rect& r, const std::string& text, bool editable) {
  const MultiControlRow& row = *m_Rows.Row(i);
  const int t = m_Rows.GetRowType(i);
  const int sbw = Metrics::ScrollBarWidth();
  if (t == 9 && !editable) {
    dc.FrameRect(r, kGrey);
    return;
  }
  const Rect box(r.left, r.top, r.right - sbw, r.bottom);
  if (editable) dc.FillSolidRect(box, kBox);
  dc.FrameRect(box, editable ? kBoxFrame : kGrey);
  dc.DrawText(text, Rect(box.left + 4, box.top + 1, box.right - 5, box.bottom + 1), dt::kSingleLine | dt::kVCenter);
  const Rect btn(box.right - 1 + 4, r.top, r.right, r.bottom);
  dc.FillSolidRect(btn, RGB(86, 152, 233));
  dc.FrameRect(btn, editable ? kBoxFrame : kGrey);
  const bool dark = t == 9 ? IsWindowEnabled() : editable;
  const Colorref ac = dark ? RGB(0, 0, 0) : RGB(190, 192, 199);
  const int ax = (btn.left + btn.right - 4) / 2, ay = (btn.top + btn.bottom - 2) / 2;
  dc.FillSolidRect(Rect(ax, ay, ax + 5, ay + 1), ac);
  dc.FillSolidRect(Rect(ax + 1, ay + 1, ax + 4, ay + 2), ac);
  dc.SetPixel(Point(ax + 2, ay + 2), ac);
  if (t == 8 && row.second == 1) {
    Rect s = btn;
    s.OffsetRect(-btn.Width(), 0);
    s.left -= 11;
    s.right += 1;
    dc.FillSolidRect(s, editable ? RGB(172, 174, 182) : kBox);
    const int w = s.Width();
    if (m_nStepHalf == 1 && m_Rows.m_nSelected == i)
      dc.FillSolidRect(Rect(s.left, s.top, s.left + w / 2, s.bottom), RGB(132, 168, 199));
    if (m_nStepHalf == 2 && m_Rows.m_nSelected == i)
      dc.FillSolidRect(Rect(s.left + w / 2, s.top, s.right, s.bottom), RGB(132, 168, 199));
    dc.Draw3dRect(s, RGB(64, 65, 65), RGB(64, 64, 64));
    VLine(dc, s.left + w / 2 - 1, s.top, s.bottom, RGB(120, 120, 120));
    const Colorref k = RGB(64, 64, 64);
    const int y = (s.top + s.bottom - 2) / 2;
    const int a = s.left + w / 4;
    dc.SetPixel(Point(a - 2, y), k);
    VLine(dc, a - 1, y - 1, y + 2, k);
    VLine(dc, a, y - 2, y + 3, k);
    const int c = s.left + w / 4 + w / 2;
    VLine(dc, c - 1, y - 2, y + 3, k);
    VLine(dc, c, y - 1, y + 2, k);
    dc.SetPixel(Point(c + 1, y), k);
  }
}

void CMultiControl::DrawPad(Dc& dc, int i, const Rect& r, bool editable) {
  const MultiControlRow& row = *m_Rows.Row(i);
  const bool pressed = m_nPressed == i;
  const Colorref fill = !editable ? kGrey : pressed ? RGB(114, 140, 166) : RGB(104, 130, 156);
  const Colorref outline = editable ? RGB(18, 44, 70) : kGrey;
  {
    Graphics g(dc);
    const RectF rf(float(r.left), float(r.top), float(r.Width()), float(r.Height()));
    g.FillRoundedRect(Argb::FromColorref(fill), rf, 7.5f);
    GraphicsPath path;
    path.AddRoundedRect(rf, 7.5f);
    g.DrawPath(Argb::FromColorref(outline), 1, path);
  }
  const double range = row.max - row.min;
  const double fx = range ? (row.value - row.min) / range : 0, fy = range ? (row.second - row.min) / range : 0;
  const int mx = int(r.left + 10 + (r.Width() - 20) * fx), my = int(r.top + 10 + (r.Height() - 20) * fy);
  if (!editable) return;
  const bool ctrl = Application::IsKeyDown(vk::kControl);
  for (int x = r.left; x < r.right; x += 2) dc.SetPixel(Point(x, my), RGB(54, 54, 54));
  for (int y = r.top; y < r.bottom; y += 2) dc.SetPixel(Point(mx, y), RGB(54, 54, 54));
  {
    Graphics g(dc);
    const RectF disc(float(mx - 8), float(my - 8), 16, 16);
    g.FillEllipse(Argb::FromColorref(RGB(189, 130, 156)), disc);
    g.DrawEllipse(Argb::FromColorref(outline), 1, disc);
    if (ctrl) {
      const double ffx = row.value - std::floor(row.value), ffy = row.second - std::floor(row.second);
      const int cx = int(r.left + 10 + (r.Width() - 20) * ffx), cy = int(r.top + 10 + (r.Height() - 20) * ffy);
      g.FillEllipse(Argb::FromColorref(RGB(89, 130, 156)), RectF(float(cx - 8), float(cy - 8), 16, 16));
    }
  }
  if (pressed) {
    char buf[64];
    if (ctrl) dc.SetTextColor(RGB(255, 255, 255));
    std::snprintf(buf, sizeof buf, "%.2f", row.value);
    const int ty = fy < 0.2 ? my + 5 : my - 25;
    dc.DrawText(buf, Rect(r.left + 10, ty, r.right, ty + 20), dt::kSingleLine | dt::kVCenter);
    std::snprintf(buf, sizeof buf, "%.2f", row.second);
    const int tx = fx > 0.85 ? mx - 35 : mx + 10;
    dc.DrawText(buf, Rect(tx, r.top + 5, r.right, r.top + 25), dt::kSingleLine | dt::kVCenter);
    if (fy < 0.85 && row.max > 1 && !ctrl) {
      dc.SetTextColor(kGrey);
      dc.DrawText("Ctrl - Edit Fractions", r, dt::kCenter | dt::kBottom | dt::kSingleLine);
    }
    dc.SetTextColor(kText);
  }
}

void CMultiControl::DrawColourPad(Dc& dc, int i, const Rect& r, bool) {
  const MultiControlRow& row = *m_Rows.Row(i);
  CBlackXYSliderInline pad;
  pad.AddStop(0, 255, RGB(255, 0, 0));
  pad.AddStop(255, 255, RGB(0, 0, 255));
  pad.AddStop(127, 0, RGB(0, 255, 0));
  pad.SetSize(r.Width(), r.Height());
  const double range = row.max - row.min;
  const double fx = range ? (row.value - row.min) / range : 0, fy = range ? (row.second - row.min) / range : 0;
  pad.SetPosition(int(fx * 255), int(fy * 255));
  pad.Draw(dc, r.left, r.top, r.Width(), r.Height());
}

void CMultiControl::DrawImageList(Dc& dc, int i, const Rect& r, bool editable) {
  MultiControlRow& row = *m_Rows.Row(i);
  const int lines = std::max(0, int(row.second));
  const int ih = m_Rows.m_nListItemHeight;
  const Rect list(r.left, r.top, r.right, r.top + ih * lines);
  const int files = int(m_Rows.m_arrFiles.size());
  Font small;
  small.face = "Arial";
  small.height = -9;
  const Font old = dc.SelectFont(small);
  m_Rows.m_nFirstDrawn = -1;
  dc.Save();
  dc.IntersectClipRect(list);
  for (int k = 0; k < files; ++k) {
    const int y = list.top + ih * (k - m_Rows.m_nFirstVisible);
    const Rect ir(list.left, y, list.right, y + ih);
    if (ir.bottom <= list.top || ir.top >= list.bottom) continue;
    if (m_Rows.m_nFirstDrawn < 0) m_Rows.m_nFirstDrawn = k;
    const bool chosen = int(row.value) == k;
    Colorref text = kText;
    if (!editable) {
      dc.FillSolidRect(ir, RGB(45, 45, 48));
      text = kGrey;
    } else if (chosen) {
      dc.FillSolidRect(ir, RGB(14, 99, 156));
      text = RGB(255, 255, 255);
    } else {
      dc.FillSolidRect(ir, RGB(45, 45, 48));
      dc.FillSolidRect(Rect(ir.left, ir.bottom - 1, ir.right, ir.bottom), kBox);
    }
    Rect tr = ir;
    tr.DeflateRect(1, 1);
    DrawThumbnail(dc, tr, m_Rows.m_arrFiles[size_t(k)], editable);
    std::string name = m_Rows.m_arrFiles[size_t(k)];
    const size_t s = name.find_last_of("/\\");
    if (s != std::string::npos && s > 0) name = name.substr(s + 1);
    const size_t d = name.find_last_of('.');
    if (d != std::string::npos && d > 0) name = name.substr(0, d);
    dc.SetTextColor(text);
    dc.DrawText(" " + name + " ", Rect(tr.left + 57, tr.top, tr.right, tr.bottom - 2), dt::kSingleLine | dt::kVCenter);
  }
  if (files - lines > 0 && files > 0) {
    const Rect track(list.right - 10, list.top, list.right, list.bottom);
    dc.FillSolidRect(track, RGB(82, 89, 99));
    const int lh = list.Height();
    const int len = int(double(lines) / files * lh);
    const int centre = list.top + 1 + int(double(lh - len) * m_Rows.m_nFirstVisible / (files - lines) + len / 2.0);
    Rect thumb(track.left + 1, centre - len / 2, track.right - 1, centre - len / 2 + len);
    thumb.top = std::max(thumb.top, list.top + 1);
    thumb.bottom = std::min(thumb.bottom, list.bottom - 1);
    dc.FillSolidRect(thumb, RGB(166, 169, 175));
  }
  dc.Restore();
  // The path line: name box and "..." button.
  const Rect box(0, r.bottom - 15, r.right - 24, r.bottom);
  if (editable) dc.FillSolidRect(box, RGB(205, 208, 214));
  dc.FrameRect(box, editable ? kBoxFrame : kGrey);
  dc.SetTextColor(editable ? RGB(37, 37, 38) : kGrey);
  dc.DrawText(AfterLastSlash(row.label), Rect(box.left + 5, box.top, box.right - 5, box.bottom),
              dt::kSingleLine | dt::kVCenter);
  const Rect btn(r.right - 20, r.bottom - 15, r.right, r.bottom);
  if (m_nPressedFileButton == i) {
    dc.FillSolidRect(btn, RGB(154, 157, 163));
    dc.Draw3dRect(btn, RGB(32, 32, 32), RGB(150, 150, 150));
  } else {
    dc.FillSolidRect(btn, kBox);
    if (editable) dc.Draw3dRect(btn, RGB(150, 150, 150), RGB(32, 32, 32));
    else dc.FrameRect(btn, kGrey);
  }
  dc.SetTextColor(editable ? kText : kGrey);
  dc.DrawText("...", btn, dt::kCenter | dt::kVCenter | dt::kSingleLine);
  dc.SelectFont(old);
}

void CMultiControl::DrawThumbnail(Dc& dc, const Rect& r, const std::string& file, bool editable) {
  std::string path = file;
  if (path.find('/') == std::string::npos) {
    CUserDiffData overlay(m_Rows.m_strProductFolder, m_Rows.m_strTextureFolder);
    path = overlay.ResolvePath(path);
  }
  const int tw = int((m_Rows.m_nListItemHeight - 5) * 1.5), th = m_Rows.m_nListItemHeight - 5;
  const std::string cache = m_Rows.GetThumbnailPath(path);
  CISImageEx img;
  bool loaded = files::FileExists(cache) && img.LoadFile(cache, 2) == kISOk && img.m_nWidth > 0;
  if (!loaded && !path.empty() && files::FileExists(path)) {
    if (img.LoadFile(path, 27) == kISOk && img.m_nWidth > 0 && img.m_nHeight > 0) {
      const double a = double(img.m_nHeight) / img.m_nWidth;
      if (m_Rows.m_bLargeThumbnails) {
        int w = int(img.m_nWidth), h = int(img.m_nHeight);
        if (h >= 301) h = 300, w = int(300 / a);
        if (w >= 301) w = 300, h = int(a * 300);
        if (w != int(img.m_nWidth) || h != int(img.m_nHeight)) img.Resize(w, h, 2);
      } else {
        int w = int(th / a), h = th;
        if (w < tw) w = tw, h = int(tw * a);
        if (w != int(img.m_nWidth) || h != int(img.m_nHeight)) img.Resize(std::max(1, w), std::max(1, h), 2);
      }
      img.CropToSize(std::min<int>(tw, int(img.m_nWidth)), std::min<int>(th, int(img.m_nHeight)), false);
      if (!m_Rows.m_strThumbnailFolder.empty()) img.SaveFile(cache, 2);
      loaded = true;
    }
  }
  if (!loaded || img.m_nWidth == 0) return;
  if (int(img.m_nWidth) > tw || int(img.m_nHeight) > th)
    img.CropToSize(std::min<int>(tw, int(img.m_nWidth)), std::min<int>(th, int(img.m_nHeight)), false);
  const int w = int(img.m_nWidth), h = int(img.m_nHeight);
  const int bpp = int(img.m_nBits) / 8;
  if (bpp < 3) return;
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = img.GetPixels() + size_t(y) * img.GetRowBytes();
    uint8_t* d = b.Row(y);
    for (int x = 0; x < w; ++x, s += bpp, d += 4) {
      int rr = s[0], gg = s[1], bb = s[2];
      if (!editable) {
        const int g = (rr + gg + bb) / 3 * 110;
        rr = gg = (g + 5402) / 256;
        bb = (g + 5548) / 256;
      }
      d[0] = uint8_t(bb), d[1] = uint8_t(gg), d[2] = uint8_t(rr), d[3] = 255;
    }
  }
  dc.DrawBitmap(b, Point(r.left, r.top));
}

void CMultiControl::DrawOverlays(Dc& dc, Bitmap& buf, int h) {
  const Rect client = GetClientRect();
  if (m_bHighlightSelection && m_Rows.Row(m_Rows.m_nSelected)) {
    Rect r = m_Rows.Row(m_Rows.m_nSelected)->rect;
    r.InflateRect(2, 2);
    if (!m_Rows.Row(m_Rows.m_nSelected)->rect.IsRectEmpty())
      TintPixels(buf, r, [](int& rr, int& g, int& b) {
        rr = (rr * 200 + 14025) >> 8;
        g = (g * 220 + 8925) >> 8;
        b = (b * 220 + 8925) >> 8;
      });
  }
  if (m_nFlashRow >= 0 && m_Rows.Row(m_nFlashRow)) {
    Rect r = m_Rows.Row(m_nFlashRow)->rect;
    r.InflateRect(2, 2);
    const int k = 8 * m_nFlashCount + 8;
    TintPixels(buf, r, [k](int& rr, int&, int&) { rr = (k * 255 + rr * (255 - k)) / 256; });
  }
  m_nOverflow = std::min(0, client.bottom - h);
  if (m_nOverflow < 0) {
    const Rect track(client.right - 12, client.top, client.right, client.bottom);
    dc.FillSolidRect(track, m_bScrollHover || m_bScrollDrag ? RGB(72, 77, 90) : RGB(92, 97, 110));
    const int ch = client.Height();
    const int L = std::max(16, 2 * client.bottom - h - client.top);
    const double f = double(m_nScroll) / m_nOverflow;
    const int top = std::max(0, int(f * (ch - L)));
    const int bottom = std::min(ch, L + int(f * (ch - L)));
    m_rcThumb = Rect(track.left, top, track.right, bottom);
    Rect v = m_rcThumb;
    v.DeflateRect(3, 2);
    if (v.Width() & 1) v.right += 1;
    const Colorref c = m_bScrollDrag ? RGB(212, 217, 230) : m_bScrollHover ? RGB(192, 197, 210) : RGB(162, 167, 180);
    FillPill(dc, v, c);
  } else {
    m_rcThumb = Rect();
  }
  if (m_nPressed >= 0 && m_Rows.GetRowType(m_nPressed) == 24) {
    const MultiControlRow& p = *m_Rows.Row(m_nPressed);
    if (p.second >= 50 && p.second < 70) {
      const int k = int(p.second - 50);
      if (const MultiControlRow* tr = m_Rows.Row(k)) {
        const int y1 = (p.rect.top + p.rect.bottom) / 2, y2 = (tr->rect.top + tr->rect.bottom) / 2;
        const Colorref c = RGB(31, 34, 200);
        const Pen old = dc.SelectPen(Pen(PenStyle::Solid, 1, c));
        dc.MoveTo(Point(client.right - 14, y1));
        dc.LineTo(Point(client.right - 6, y1));
        dc.LineTo(Point(client.right - 6, y2));
        dc.LineTo(Point(client.right - 14, y2));
        dc.SelectPen(old);
        VLine(dc, client.right - 12, y2 - 1, y2 + 2, c);
        VLine(dc, client.right - 11, y2 - 2, y2 + 3, c);
        Rect tr2 = tr->rect;
        tr2.InflateRect(2, 2);
        TintPixels(buf, tr2, [](int&, int&, int& b) { b = (b * 180 + 19125) >> 8; });
      }
    }
  }
}

// ---- Mouse ----------------------------------------------------------------------------

void CMultiControl::OnLButtonDown(unsigned keys, Point p) {
  m_nClickedMark = -1;
  SetFocus();
  if (m_Rows.m_nTypingRow >= 0) {
    m_Rows.m_nSelected = m_Rows.m_nTypingRow;
    EndTyping(true);
    Redraw();
    return;
  }
  m_Rows.m_nTypingRow = -1;
  m_nColourRow = m_nEditRow = m_nComboRow = -1;
  m_nPressed = -1;
  m_nPressedFileButton = -1;
  m_nGrab = 0;
  if (m_bDragging) {
    Window::OnLButtonDown(keys, p);
    return;
  }
  const Rect client = GetClientRect();
  if (m_nOverflow < 0 && p.x >= client.right - 12) {
    m_bScrollHover = m_bScrollDrag = 1;
    const int L = std::max(16, client.Height() + m_nOverflow);
    if (m_rcThumb.PtInRect(p)) {
      m_nGrab = (m_rcThumb.top + m_rcThumb.bottom) / 2 - p.y;
    } else if (client.Height() - L > 0) {
      m_nScroll = std::clamp(int(double(p.y - L / 2) / (client.Height() - L) * m_nOverflow), m_nOverflow, 0);
      Invalidate();
    }
    SetCapture();
    return;
  }
  if (m_Rows.m_nMarkRow >= 0 && m_rcMark.PtInRect(p)) {
    m_nClickedMark = m_Rows.m_nSelected = m_Rows.m_nMarkRow;
    m_Rows.m_nMarkRow = -1;
    Notify(8);
    Invalidate();
    return;
  }
  m_Rows.m_nMarkRow = -1;
  const int count = m_Rows.GetRowCount();
  for (int i = 0; i < count; ++i) {
    const MultiControlRow& row = *m_Rows.Row(i);
    const int t = m_Rows.GetRowType(i);
    if (IsRowEditable(i) && (t == 0 || IsKnob(t)) &&
        Rect(row.rect.right - 40, row.rect.top - 17, row.rect.right, row.rect.top - 3).PtInRect(p)) {
      SetFocus();
      m_Rows.StartTyping(i);
      Invalidate();
      return;
    }
    if (row.rect.PtInRect(p)) {
      m_Rows.m_nHovered = i;
      const int before = m_Rows.m_nSelected;
      m_Rows.m_nSelected = i;
      if (m_bHighlightSelection) {
        if (m_nMarkMode > 0 && m_bSelectOnly) m_Rows.m_nMarkRow = i;
        if (before != i) Notify(8);
        Invalidate();
      }
      if (m_bSelectOnly) return;
      if (IsRowEditable(i)) {
        ClickRow(i, p, keys);
        return;
      }
    }
  }
}

void CMultiControl::StartDrag(int i, Point p) {
  MultiControlRow& row = *m_Rows.Row(i);
  const int t = m_Rows.GetRowType(i);
  m_bDragging = 1;
  row.press = row.drag = p;
  m_dDragStart = IsKnob(t) ? row.second : row.value;
  if (t == 0 && (row.second == 20 || row.second == 40)) {
    m_Rows.SetValue(i, m_Rows.HueJump(i, p));
    row.press = p;
    m_dDragStart = row.value;
    Notify(5);
    Redraw();
  }
  SetCapture();
}

void CMultiControl::ClickRow(int i, Point p, unsigned keys) {
  MultiControlRow& row = *m_Rows.Row(i);
  const int t = m_Rows.GetRowType(i);
  m_nPressed = i;
  switch (t) {
    case 19: return;
    case 5:
      if (p.x >= row.rect.right - 20) {
        m_nPressedFileButton = i;
        Redraw();
        BrowseForFile(int(row.second), i);
        m_nPressedFileButton = m_nPressed = -1;
        Redraw();
        Notify(8);
      }
      return;
    case 23: ImageListClick(i, p); return;
    case 15:
    case 20:
    case 21:
      m_Rows.ApplyPad(i, p, (keys & MK_CONTROL) != 0);
      Notify(5);
      Redraw();
      StartDrag(i, p);
      return;
    case 4:
      if (p.x >= row.rect.right - 85) {
        m_nColourRow = i;
        m_nPressed = -1;
        Colorref chosen = 0;
        const Colorref cur = Colorref(uint32_t(int(row.value))), def = Colorref(uint32_t(int(row.second)));
        bool ok;
        if (m_fnPickColour) ok = m_fnPickColour(cur, def, &chosen);
        else ok = ColorDialog::Pick(this, cur, &chosen);
        if (ok && chosen != cur) Post(kMsgColour, intptr_t(chosen), 0);
      }
      return;
    case 7: {
      Rect r = row.rect;
      r.InflateRect(0, 2);
      OpenEdit(i, r, false, false, row.label);
      m_nPressed = -1;
      return;
    }
    case 17:
      OpenEdit(i, row.rect, row.max > 0, false, row.label);
      m_nPressed = -1;
      return;
    case 16: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%d", int(row.value));
      OpenEdit(i, row.rect, false, true, buf);
      m_nPressed = -1;
      return;
    }
    case 8:
      m_nComboRow = i;
      if (row.second == 1 && p.x >= row.rect.right - 47 && p.x < row.rect.right - 17) {
        if (p.x < row.rect.right - 32) {
          m_Rows.SetValue(i, std::max(0.0, row.value - 1));
          m_nStepHalf = 1;
        } else {
          m_Rows.SetValue(i, std::min(row.max, row.value + 1));
          m_nStepHalf = 2;
        }
        Notify(5);
        Redraw();
        return;
      }
      OpenCombo(i, panel::SplitItems(row.label, int(row.max)), int(row.value));
      m_nPressed = -1;
      return;
    case 9:
      m_nComboRow = i;
      OpenCombo(i, FontList(), int(row.value));
      m_nPressed = -1;
      return;
    case 1:
    case 6:
    case 18:
      m_Rows.ToggleSwitch(i);
      Redraw();
      return;
    case 12:
      row.value = m_Rows.ButtonAt(i, p);
      Redraw();
      return;
    case 3:
      row.value = m_Rows.OptionAt(i, p);
      Redraw();
      return;
    case 24:
      row.value = m_Rows.SegmentAt(i, p);
      Redraw();
      return;
    case 22:
      Redraw();
      StartDrag(i, p);
      return;
    default: StartDrag(i, p); return;
  }
}

void CMultiControl::OnMouseMove(unsigned keys, Point p) {
  const Rect client = GetClientRect();
  if (m_bDragging && m_Rows.Row(m_nPressed) && !m_Rows.Row(m_nPressed)->rect.IsRectEmpty()) {
    MultiControlRow& row = *m_Rows.Row(m_nPressed);
    row.drag = p;
    const int code = m_Rows.GetRowTypeCode(m_nPressed);
    if (code == 23) {
      ImageListScrollTo(m_nPressed, p);
    } else if (code == 0) {
      const double cand = m_Rows.SliderDragCandidate(m_nPressed, &m_dDragStart, p.x);
      if (cand != m_dDragStart) {
        m_Rows.SetValue(m_nPressed, cand);
        Notify(5);
        Redraw();
      }
    } else if (code == 15 || code == 20 || code == 21) {
      m_Rows.ApplyPad(m_nPressed, p, (keys & MK_CONTROL) != 0);
      Notify(5);
      Redraw();
    } else if (code == 11 || code == 13 || code == 14) {
      double start = m_dDragStart;
      const double cand = m_Rows.SliderDragCandidate(m_nPressed, &start, p.x);
      if (cand != m_dDragStart) {
        m_Rows.SetKnobPosition(m_nPressed, std::clamp(cand, row.min, row.max));
        Notify(5);
        Redraw();
      }
    }
  } else if (m_bScrollDrag) {
    const int L = std::max(16, client.Height() + m_nOverflow);
    if (client.Height() - L > 0) {
      m_nScroll = std::clamp(int(double(m_nGrab + p.y - L / 2) / (client.Height() - L) * m_nOverflow), m_nOverflow, 0);
    }
    Invalidate();
    return;
  }
  const int hover = m_nOverflow < 0 && p.x >= client.right - 12;
  int hovered = -1;
  for (int i = 0; i < m_Rows.GetRowCount(); ++i)
    if (m_Rows.Row(i)->rect.PtInRect(p)) hovered = i;
  if (hovered != m_Rows.m_nHovered || hover != m_bScrollHover) {
    m_Rows.m_nPrevHovered = m_Rows.m_nHovered;
    m_Rows.m_nHovered = hovered;
    m_bScrollHover = hover;
    Invalidate();
  }
}

void CMultiControl::OnLButtonUp(unsigned, Point) {
  ReleaseCapture();
  m_nStepHalf = 0;
  if (m_nPressed >= 0 || m_bSelectOnly) {
    if (m_nPressed >= 0 && m_Rows.GetRowTypeCode(m_nPressed) == 22) {
      m_Rows.m_nExpandedPad = m_nPressed;
      m_Rows.SetRowTypeCode(m_nPressed, 15);
      Redraw();
      const Rect client = GetClientRect();
      const int bottom = m_Rows.Row(m_nPressed)->rect.bottom + 5;
      if (bottom > client.bottom) {
        m_nScroll += client.bottom - bottom;
        Redraw();
      }
    } else {
      if (m_Rows.m_nExpandedPad >= 0) {
        m_Rows.SetRowTypeCode(m_Rows.m_nExpandedPad, 22);
        m_Rows.m_nExpandedPad = -1;
        Redraw();
      }
      if (!m_bListDrag) Notify(8);
    }
  }
  m_bScrollHover = m_bScrollDrag = 0;
  m_bDragging = 0;
  m_bListDrag = 0;
  m_dDragStart = 0;
  m_nPressed = -1;
  Invalidate();
}

void CMultiControl::OnRButtonDown(unsigned keys, Point p) {
  if (!m_Rows.m_bActive) return;
  if (m_nMarkMode > 0) {
    if (m_Rows.m_nMarkRow >= 0) {
      m_Rows.m_nMarkRow = -1;
    } else {
      int under = -1;
      for (int i = 0; i < m_Rows.GetRowCount(); ++i)
        if (m_Rows.Row(i)->rect.PtInRect(p)) under = i;
      m_Rows.m_nMarkRow = m_Rows.m_nHovered = m_Rows.m_nSelected = under;
    }
    Invalidate();
    return;
  }
  Window::OnRButtonDown(keys, p);
}

bool CMultiControl::OnMouseWheel(unsigned, int, Point) {
  return false;  // wheel turns come through RouteMouseWheel
}

bool CMultiControl::RouteMouseWheel(CMultiControl* panel, unsigned, short delta, Point screen) {
  if (!panel || !panel->IsCreated() || !panel->IsWindowVisible() || !panel->IsWindowEnabled()) return false;
  if (!panel->GetClientRect().PtInRect(panel->ScreenToClient(screen))) return false;
  panel->OnMouseWheelAt(delta, screen);
  return true;
}

bool CMultiControl::OnMouseWheelAt(short delta, Point screen) {
  m_nFlashRow = -1;
  const Point p = ScreenToClient(screen);
  for (int i = 0; i < m_Rows.GetRowCount(); ++i) {
    const int t = m_Rows.GetRowType(i);
    if ((t != 0 && t != 23) || !m_Rows.Row(i)->rect.PtInRect(p)) continue;
    if (t == 23) {
      if (delta != 0) {
        m_Rows.m_nFirstVisible += delta > 0 ? -1 : 1;
        m_Rows.ClampListScroll(i);
        Redraw();
      }
    } else if (delta != 0) {
      const bool changed = m_Rows.WheelSlider(i, delta);
      m_nFlashRow = i;
      Redraw();
      if (changed) {
        if (m_bWheelNotify) Notify(5);
        m_nFlashCount = 0;
        SetTimer(kFlashTimer, 100);
      }
    }
    return true;
  }
  if (m_nOverflow >= 0) return true;
  SetFocus();
  if (delta != 0) {
    m_nScroll = std::clamp(m_nScroll + (delta > 0 ? 30 : -30), m_nOverflow, 0);
    Invalidate();
  }
  return true;
}

void CMultiControl::OnTimer(int id) {
  if (id == kFlashTimer) {
    ++m_nFlashCount;
    if (m_nFlashCount > 10) {
      KillTimer(kFlashTimer);
      m_nFlashRow = -1;
      Notify(8);
      m_nFlashCount = 0;
    }
    Redraw();
    return;
  }
  KillTimer(id);
  Invalidate();
  Window::OnTimer(id);
}

// ---- Keys --------------------------------------------------------------------------------

void CMultiControl::EndTyping(bool notify) {
  m_Rows.EndTyping();
  if (notify) Notify(8);
}

bool CMultiControl::PreTranslateMessage(const InputMessage& m) {
  if (m.kind != InputMessage::Kind::KeyDown || !IsWindowEnabled()) return Window::PreTranslateMessage(m);
  if (m.target && m.target != this) return Window::PreTranslateMessage(m);  // an editor's own keys
  auto charOf = [](int key) -> char {
    if (key >= '0' && key <= '9') return char(key);
    if (key >= 0x60 && key <= 0x69) return char('0' + key - 0x60);  // number pad
    if (key == 0xBD || key == 0x6D) return '-';
    if (key == 0xBE || key == 0x6E) return '.';
    return 0;
  };
  if (m_Rows.m_nTypingRow < 0) {
    const int sel = m_Rows.m_nSelected;
    if (sel >= 0 && sel < m_Rows.GetRowCount() && IsRowEditable(sel) && m_Rows.IsTypingSlider(sel) &&
        m.vk != vk::kEscape) {
      m_Rows.StartTyping(sel);
      m_Rows.TypeKey(m.vk, charOf(m.vk));
      Invalidate();
      return true;
    }
    return Window::PreTranslateMessage(m);
  }
  const int key = m.vk == vk::kReturn ? MultiControlModel::kKeyEnter
                  : m.vk == vk::kEscape ? MultiControlModel::kKeyEscape
                  : m.vk == vk::kBack   ? MultiControlModel::kKeyBackspace
                                        : 0;
  if (m_Rows.TypeKey(key, charOf(m.vk))) Notify(8);
  Invalidate();
  return true;
}

// ---- Editors and replies --------------------------------------------------------------

void CMultiControl::OpenEdit(int i, const Rect& r, bool multi, bool numeric, const std::string& text) {
  CloseEditors();
  m_nEditRow = i;
  m_pEdit = std::make_unique<CInplaceEdit>();
  m_pEdit->m_bNumeric = numeric;
  m_pEdit->m_nRow = i;
  m_pEdit->m_nLimit = 0;
  if (numeric) m_pEdit->m_nMax = 0, m_pEdit->m_nMin = 0;
  const bool ok = multi ? m_pEdit->CreateMultiLine(r, this, text) : m_pEdit->CreateSingleLine(r, this, text);
  if (!ok) m_pEdit.reset();
}

void CMultiControl::OpenCombo(int i, const std::vector<std::string>& items, int index) {
  CloseEditors();
  m_nComboRow = i;
  m_pCombo = std::make_unique<CInPlaceComboBox>();
  if (!m_pCombo->Open(this, m_Rows.Row(i)->rect, items, index)) m_pCombo.reset();
}

void CMultiControl::CloseEditors() {
  if (m_pEdit) {
    auto e = std::move(m_pEdit);
    e->DestroyWindow();
  }
  if (m_pCombo) {
    auto c = std::move(m_pCombo);
    c->DestroyWindow();
  }
}

bool CMultiControl::OnCommand(int id, int code, Window* sender) {
  // Notifications of the editors come back to them, as reflected ones would.
  if (m_pEdit && sender == m_pEdit.get() && code == EN_CHANGE) {
    m_pEdit->OnTextChanged();
    return true;
  }
  if (m_pCombo && sender == m_pCombo.get() && code == CBN_CLOSEUP) {
    m_pCombo->OnCloseUp();
    return true;
  }
  return Window::OnCommand(id, code, sender);
}

intptr_t CMultiControl::OnMessage(int message, intptr_t w, intptr_t l) {
  switch (message) {
    case kMsgEditText: {
      const std::string text = l ? reinterpret_cast<const char*>(l) : "";
      m_Rows.ApplyEditedText(int(w), text);
      Redraw();
      Notify(8);
      return 1;
    }
    case kMsgComboItem:
      if (m_Rows.Row(m_nComboRow)) m_Rows.ApplyChosenItem(m_nComboRow, int(l), FontList());
      Redraw();
      Notify(8);
      return 1;
    case kMsgLiveText: {
      const std::string text = l ? reinterpret_cast<const char*>(l) : "";
      if (m_Rows.ApplyLiveText(int(w), text) && m_bLiveTextNotify) Notify(5);
      return 1;
    }
    case kMsgColour:
      if (m_nColourRow >= 0 && m_nColourRow < m_Rows.GetRowCount()) m_Rows.ApplyColour(m_nColourRow, uint32_t(w));
      Redraw();
      Notify(8);
      return 1;
    case kMsgCloseEditor:
      if (w == 1 && m_pCombo) {
        auto c = std::move(m_pCombo);
        c->DestroyWindow();
      } else if (w == 2 && m_pEdit) {
        auto e = std::move(m_pEdit);
        e->DestroyWindow();
      }
      return 1;
    default: return Window::OnMessage(message, w, l);
  }
}

// ---- Image list -------------------------------------------------------------------------

void CMultiControl::ImageListScrollTo(int i, Point p) {
  const MultiControlRow& row = *m_Rows.Row(i);
  const int lines = int(row.second), files = int(m_Rows.m_arrFiles.size());
  const int lh = m_Rows.m_nListItemHeight * lines;
  const int len = files > 0 ? int(double(lines) / files * lh) : 0;
  if (lh - len <= 0) return;
  m_Rows.m_nFirstVisible = int(double(p.y - len / 2 - row.rect.top) / (lh - len) * (files - lines + 1));
  m_Rows.ClampListScroll(i);
  Redraw();
}

void CMultiControl::ImageListClick(int i, Point p) {
  MultiControlRow& row = *m_Rows.Row(i);
  const Rect& r = row.rect;
  if (p.y < r.bottom - 20) {
    m_nPressed = i;
    const int lines = int(row.second), files = int(m_Rows.m_arrFiles.size());
    if (p.x >= r.right - 10 && files - lines >= 1 && files > 0) {
      ImageListScrollTo(i, p);
      m_bListDrag = 1;
      m_bDragging = 1;
      SetCapture();
    } else {
      const int item = (p.y - r.top) / m_Rows.m_nListItemHeight + std::max(0, m_Rows.m_nFirstDrawn);
      if (item >= 0 && item < files) {
        row.value = item;
        row.label = m_Rows.m_arrFiles[size_t(item)];
        Redraw();
        Notify(8);
      }
    }
    m_nPressedFileButton = -1;
    return;
  }
  if (Rect(r.right - 20, r.bottom - 15, r.right, r.bottom).PtInRect(p)) {
    m_nPressedFileButton = i;
    Redraw();
    BrowseForFile(100, i);
    m_nPressedFileButton = m_nPressed = -1;
    Redraw();
    Notify(8);
  }
}

void CMultiControl::BrowseForFile(int kind, int row) {
  std::string path;
  bool ok;
  if (m_fnChooseFile) {
    ok = m_fnChooseFile(kind, &path);
  } else {
    const std::string images =
        "All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD|PNG Files (*.PNG)|*.PNG|JPEG Files "
        "(*.JPG)|*.JPG|Windows BMP Files (*.BMP)|*.BMP|ZSoft PCX Files (*.PCX)|*.PCX|Targa TGA Files (*.TGA)|*.TGA|TIFF "
        "Files (*.TIF)|*.TIF|Adobe Photoshop (*.PSD)|*.PSD|Kodak PhotoCD (*.PCD)|*.PCD|All files (*.*)|*.*||";
    FileDialog dlg(true, kind == 10 ? "*.exe" : "", kind == 10 ? "*.exe" : "", FileDialog::kFileMustExist,
                   kind == 10 ? "Application|*.exe||" : images, nullptr);
    dlg.SetTitle("Load image file");
    ok = dlg.DoModal() == IDOK;
    if (ok) path = dlg.GetPathName().string();
  }
  if (!ok) return;
  if (kind != 10) {
    if (kind == 100) {
      auto ask = [this](const std::string& text) {
        return m_fnAsk ? m_fnAsk(text) : MessageBox(this, text, {}, MB_YESNO);
      };
      if (ask("Add the file permanently to the Image list ? \n(YES) - File will be permanently added to the "
              "list\n(NO)  - File will be just loaded from its current location and NOT added to the list") ==
          IDYES) {
        CUserDiffData overlay(m_Rows.m_strProductFolder, m_Rows.m_strTextureFolder);
        overlay.CreateUserFolders();
        const std::string target = overlay.GetUserFilePath(files::GetFileNameFromPath(path));
        if (!target.empty()) {
          bool copy = true;
          std::error_code ec;
          if (files::FileExists(target))
            copy = ask("Replace existing file?\nThis file already exist in the Image list.\n\nReplace?") == IDYES;
          if (copy) {
            std::filesystem::copy_file(path, target, std::filesystem::copy_options::overwrite_existing, ec);
            path = target;
            if (MultiControlRow* r = m_Rows.Row(row)) {
              m_Rows.ListImageFiles(target);
              r->label = files::GetFileNameFromPath(target);
              m_Rows.SelectListedFile(row);
            }
            Invalidate();
          }
        }
      }
    }
    const std::string cache = m_Rows.GetThumbnailPath(path);
    std::error_code ec;
    if (files::FileExists(cache)) std::filesystem::remove(cache, ec);
  }
  if (MultiControlRow* r = m_Rows.Row(row)) {
    r->label = path;
    if (m_nPressedFileButton == row) r->value = kind == 100 ? -1 : 1;
  }
}

}  // namespace wyl::ui
