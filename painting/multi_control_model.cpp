#include "painting/multi_control_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "files/path_functions.h"
#include "files/user_diff_data.h"
#include "painting/panel_row_math.h"
#include "platform/core/text.h"

namespace wyl {

namespace {

bool IsKnobType(int t) { return t == 11 || t == 13 || t == 14; }

double Trunc1(double x) { return std::trunc(x * 10) / 10; }

}  // namespace

MultiControlModel::MultiControlModel() {
  m_rows[0].label = "Default";
  m_nRows = 1;
}

void MultiControlModel::ClearRows() {
  for (auto& r : m_rows) r = MultiControlRow{};
  m_nRows = 0;
}

void MultiControlModel::SetRow(int row, const std::string& label, double value, double min, double max, int type,
                               double second) {
  m_nHovered = -1;
  m_nMarkRow = -1;
  m_nTypingRow = -1;
  m_dValueBeforeTyping = 0;
  m_nExpandedPad = -1;
  if (!Valid(row)) return;
  MultiControlRow& r = m_rows[size_t(row)];
  if (min == max) min = max - 0.1;
  r.min = min;
  r.max = max;
  r.second = second;
  const int base = type >= kDisabled ? type - kDisabled : type;
  if (base == 13) {
    r.min = 0;
    r.max = 10;
  }
  r.label = label;
  r.type = type;
  r.enabled = 1;
  if (base == 12) {
    SetValue(row, 0);
    return;
  }
  SetValue(row, value);
  if (base == 5) {
    r.value = 0;
    r.min = 0;
    r.max = 1;
  } else if (base == 23) {
    r.value = value;
    r.min = 0;
    r.max = 0;
    m_nFirstVisible = 0;
    m_nFirstDrawn = 0;
    r.label = ListImageFiles(label);
    SelectListedFile(row);
    r.max = double(m_arrFiles.size());
    if (r.value > double(m_arrFiles.size()) - 1) r.value = -1;
  }
}

void MultiControlModel::SetRowCount(int count) {
  if (count >= kRows || count < 0) return;
  m_nRows = count;
  UpdateEnabledRows();
}

double MultiControlModel::SetValue(int row, double v) {
  if (!Valid(row)) return 0;
  MultiControlRow& r = m_rows[size_t(row)];
  const int t = GetRowType(row);
  v = std::clamp(v, r.min, r.max);
  r.value = v;
  switch (t) {
    case 11:
    case 14: r.second = panel::KnobFromValue(t, v, r.min, r.max); break;
    case 13:
      if (v == 0) r.value = 1;
      r.second = panel::KnobFromValue(t, r.value, r.min, r.max);
      break;
    case 12: r.value = 0; break;
    case 0:
      if (r.second > 999) {
        const int n = int(r.second / 1000);
        for (int k = row + 1; k <= row + n && k < kRows; ++k) {
          MultiControlRow& linked = m_rows[size_t(k)];
          if (linked.type == 0) linked.value = std::clamp(v, linked.min, linked.max);
        }
      }
      break;
    default: break;
  }
  return r.value;
}

void MultiControlModel::SetKnobPosition(int row, double p) {
  if (!Valid(row)) return;
  MultiControlRow& r = m_rows[size_t(row)];
  p = std::clamp(p, r.min, r.max);
  const int t = GetRowType(row);
  if (IsKnobType(t)) {
    r.second = p;
    r.value = panel::ValueFromKnob(t, p, r.min, r.max);
  } else {
    r.value = p;
  }
}

double MultiControlModel::GetValue(int row) const { return Valid(row) ? m_rows[size_t(row)].value : 0; }
double MultiControlModel::GetDefaultValue(int row) const { return Valid(row) ? m_rows[size_t(row)].second : 0; }
std::string MultiControlModel::GetRowText(int row) const { return Valid(row) ? m_rows[size_t(row)].label : ""; }
int MultiControlModel::GetRowTypeCode(int row) const { return Valid(row) ? m_rows[size_t(row)].type : 0; }

int MultiControlModel::GetRowType(int row) const {
  if (row >= kRows) return kNoRow;
  if (row < 0) return 0;
  const int c = m_rows[size_t(row)].type;
  return c >= kDisabled ? c - kDisabled : c;
}

void MultiControlModel::SetRowTypeCode(int row, int code) {
  if (Valid(row)) m_rows[size_t(row)].type = code;
}

void MultiControlModel::SetLabel(int row, const std::string& label) {
  if (Valid(row)) m_rows[size_t(row)].label = label;
}

bool MultiControlModel::IsOn(int row) const { return Valid(row) && m_rows[size_t(row)].value == m_rows[size_t(row)].max; }

void MultiControlModel::ToggleSwitch(int row) {
  if (!Valid(row)) return;
  MultiControlRow& r = m_rows[size_t(row)];
  r.value = r.value == r.max ? r.min : r.max;
  UpdateEnabledRows();
}

void MultiControlModel::UpdateEnabledRows() {
  for (int i = 0; i < m_nRows; ++i) m_rows[size_t(i)].enabled = 1;
  for (int i = 0; i < m_nRows; ++i) {
    const MultiControlRow& r = m_rows[size_t(i)];
    const int t = GetRowType(i);
    const bool on = r.value == r.max;
    if (t == 6 && i < kRows - 1) {
      const int en = (on && r.second >= 0) || (!on && r.second < 0);
      for (int k = i + 1; k < m_nRows; ++k) m_rows[size_t(k)].enabled = en;
    } else if (t == 18 || t == 1) {
      const int b = int(r.second);
      const int k = std::abs(b) - 1;
      if (b == 0 || k < 0 || k >= kRows || k == i) continue;
      const int en = (on && b > 0) || (!on && b < 0);
      if (t == 1) {
        m_rows[size_t(k)].enabled = en;
      } else {
        for (int j = i + 1; j <= k; ++j) m_rows[size_t(j)].enabled = en;
      }
    }
  }
}

bool MultiControlModel::IsRowEditable(int row, bool window_enabled) const {
  if (!m_bActive || row < 0 || row >= kRows || !window_enabled) return false;
  const MultiControlRow& r = m_rows[size_t(row)];
  return r.type != kNoRow && r.type < kDisabled && r.enabled;
}

std::string MultiControlModel::FormatValueText(int row) const {
  if (!Valid(row)) return {};
  const MultiControlRow& r = m_rows[size_t(row)];
  return panel::FormatSliderValue(GetRowType(row), r.value, r.min, r.max, r.second);
}

int MultiControlModel::ReadInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  long long n = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    n = std::min<long long>(n * 10 + (text[i++] - '0'), 2147483647LL);
  }
  return int(neg ? -n : n);
}

double MultiControlModel::ReadNumber(const std::string& text) {
  const char* s = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  return end == s || !std::isfinite(v) ? 0 : v;
}

void MultiControlModel::ApplyEditedText(int row, const std::string& text) {
  if (!Valid(row)) return;
  MultiControlRow& r = m_rows[size_t(row)];
  const int t = GetRowType(row);
  if (t == 7 || t == 17) {
    r.label = text;
  } else if (t == 16) {
    const int n = ReadInteger(text);
    r.value = std::max(std::trunc(r.min), std::min(double(n), r.max));
  }
}

void MultiControlModel::ApplyChosenItem(int row, int index, const std::vector<std::string>& fonts) {
  if (!Valid(row)) return;
  MultiControlRow& r = m_rows[size_t(row)];
  const int t = GetRowType(row);
  double v = std::max(double(index), r.min);
  if (t == 8) v = std::min(v, r.max);
  if (t == 9) {
    v = std::min(v, double(int(fonts.size()) - 1));
    if (v >= 0 && v < double(fonts.size())) r.label = fonts[size_t(v)];
  }
  r.value = v;
}

bool MultiControlModel::ApplyLiveText(int row, const std::string& text) {
  if (!Valid(row)) return false;
  MultiControlRow& r = m_rows[size_t(row)];
  const int t = GetRowType(row);
  if ((t == 7 || t == 17) && r.label != text) {
    r.label = text;
    return true;
  }
  if (t == 16) {
    const double v = std::max(std::trunc(r.min), std::min(double(ReadInteger(text)), r.max));
    if (v != r.value) {
      r.value = v;
      return true;
    }
  }
  return false;
}

void MultiControlModel::ApplyColour(int row, uint32_t colour) {
  if (row >= 0 && row < m_nRows) m_rows[size_t(row)].value = double(colour);
}

double MultiControlModel::SliderDragCandidate(int row, double* start, int x) const {
  const MultiControlRow& r = m_rows[size_t(std::clamp(row, 0, kRows - 1))];
  const double range = r.max - r.min;
  const int width = std::max(0, r.rect.Width());
  double cand = *start + double(x - r.press.x) * range / double(width + 1);
  if (GetRowType(row) == 0) {
    if (range >= 250) {
      *start = std::trunc(*start);
      cand = std::trunc(cand);
    } else if (range >= 99) {
      *start = Trunc1(*start);
      cand = Trunc1(cand);
    }
  }
  return cand;
}

void MultiControlModel::ApplyPad(int row, Point p, bool control) {
  if (!Valid(row)) return;
  MultiControlRow& r = m_rows[size_t(row)];
  const double range = r.max - r.min;
  const double w = std::max(1, r.rect.Width() - 20), h = std::max(1, r.rect.Height() - 20);
  const double fx = (p.x - r.rect.left - 10) / w, fy = (p.y - r.rect.top - 10) / h;
  if (!control) {
    r.value = std::clamp(r.min + fx * range, r.min, r.max);
    r.second = std::clamp(r.min + fy * range, r.min, r.max);
  } else {
    r.value = std::clamp(std::trunc(r.value) + std::clamp(fx, 0.0, 0.999), r.min, r.max);
    r.second = std::clamp(std::trunc(r.second) + std::clamp(fy, 0.0, 0.999), r.min, r.max);
  }
}

int MultiControlModel::ButtonAt(int row, Point p) const {
  const MultiControlRow* r = Row(row);
  if (!r) return 0;
  const int n = int(r->max) > 0 ? int(r->max) : 1;
  const int w = std::max(1, r->rect.Width() / n);
  return std::clamp((p.x - r->rect.left) / w + 1, 1, n);
}

int MultiControlModel::OptionAt(int row, Point p) const {
  const MultiControlRow* r = Row(row);
  if (!r) return 0;
  const int last = int(r->max);
  const double f = double(p.y - r->rect.top) / std::max(1, r->rect.Height()) * (last + 1);
  return std::min(last, int(std::max(0.0, f)));
}

int MultiControlModel::SegmentAt(int row, Point p) const {
  const MultiControlRow* r = Row(row);
  if (!r) return 0;
  const int n = r->max < 0 ? 1 : int(r->max) + 1;
  const int w = r->rect.Width() / n;
  return std::min(int(r->max), std::max(0, (p.x - r->rect.left) / std::max(1, w)));
}

double MultiControlModel::HueJump(int row, Point p) const {
  const MultiControlRow* r = Row(row);
  if (!r) return 0;
  const double v = r->min + (r->max - r->min) / std::max(1, r->rect.Width()) * (p.x - r->rect.left);
  return std::clamp(v, r->min, r->max);
}

bool MultiControlModel::WheelSlider(int row, int delta) {
  MultiControlRow* r = Row(row);
  if (!r || delta == 0) return false;
  const double step = r->max > r->min ? (r->max - r->min) / 100 : 0.1;
  const double old = r->value;
  SetValue(row, delta > 0 ? old - step : old + step);
  return r->value != old;
}

int MultiControlModel::TakeClickedButton(int* button) {
  if (Valid(m_nSelected) && m_rows[size_t(m_nSelected)].type == 12) {
    const int row = m_nSelected;
    *button = int(m_rows[size_t(row)].value);
    m_nSelected = -1;
    return row;
  }
  *button = -1;
  return -1;
}

bool MultiControlModel::IsTypingSlider(int row) const {
  const int t = GetRowType(row);
  return t == 0 || IsKnobType(t);
}

void MultiControlModel::StartTyping(int row) {
  if (!Valid(row)) return;
  m_nTypingRow = m_nSelected = row;
  m_dValueBeforeTyping = m_rows[size_t(row)].value;
  m_strTyped = FormatValueText(row);
  m_bReplaceOnKey = 1;
}

void MultiControlModel::EndTyping() {
  m_strTyped.clear();
  m_nTypingRow = -1;
}

bool MultiControlModel::TypeKey(int key, char ch) {
  const int row = m_nTypingRow;
  if (!Valid(row)) return false;
  if (key == kKeyEnter) {
    m_strTyped.clear();
    m_nSelected = row;
    m_nTypingRow = -1;
    return true;
  }
  if (key == kKeyEscape) {
    SetValue(row, m_dValueBeforeTyping);
    EndTyping();
    return true;
  }
  if (key == kKeyBackspace) {
    if (!m_strTyped.empty()) m_strTyped.pop_back();
  } else if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.') {
    if (m_bReplaceOnKey) {
      m_strTyped.clear();
      m_bReplaceOnKey = 0;
    }
    if (m_strTyped.size() < 6) m_strTyped += ch;
  } else {
    return false;
  }
  SetValue(row, ReadNumber(m_strTyped));
  return false;
}

std::string MultiControlModel::GetThumbnailPath(const std::string& image) const {
  std::string prefix = m_strTextureFolder;
  const auto b = prefix.find_first_not_of(" \t\r\n");
  const auto e = prefix.find_last_not_of(" \t\r\n");
  prefix = b == std::string::npos ? std::string() : prefix.substr(b, e - b + 1);
  for (char& c : prefix)
    if (c == '/' || c == '\\' || c == ' ') c = '_';
  if (!prefix.empty()) prefix += "_";
  const size_t slash = image.find_last_of("/\\");
  const std::string name = slash == std::string::npos || slash == 0 ? image : image.substr(slash + 1);
  std::string path = m_strThumbnailFolder.empty() ? name : m_strThumbnailFolder + "/TMB_" + prefix + name;
  return path + ".tmb";
}

std::string MultiControlModel::ListImageFiles(const std::string& label) {
  std::string result = !label.empty() && files::FileExists(label) ? label : std::string();
  m_arrFiles.clear();
  CUserDiffData overlay(m_strProductFolder, m_strTextureFolder);
  overlay.ListFiles("jpg;png;tif;gif;bmp", m_arrFiles, true, "", true);
  const std::string name = files::GetFileNameFromPath(label);
  std::string remembered;
  for (const auto& entry : m_arrFiles)
    if (files::GetFileNameFromPath(entry) == name) remembered = entry;
  if (result.empty() && !remembered.empty()) result = remembered;
  if (result.empty() && !name.empty()) result = "Missing: " + name;
  return result;
}

void MultiControlModel::SelectListedFile(int row) {
  MultiControlRow* r = Row(row);
  if (!r) return;
  const std::string label = ToLowerAscii(r->label);
  const int lines = int(r->second);
  for (size_t i = 0; i < m_arrFiles.size(); ++i) {
    if (ToLowerAscii(m_arrFiles[i]) != label) continue;
    r->value = double(i);
    if (int(i) < m_nFirstVisible || int(i) > m_nFirstVisible + lines) m_nFirstVisible = int(i) - lines / 2;
    break;
  }
  m_nFirstVisible = std::max(0, std::min(m_nFirstVisible, int(m_arrFiles.size()) - lines));
}

void MultiControlModel::ClampListScroll(int row) {
  const MultiControlRow* r = Row(row);
  const int lines = r ? int(r->second) : 0;
  m_nFirstVisible = std::max(0, std::min(m_nFirstVisible, int(m_arrFiles.size()) - lines));
}

}  // namespace wyl
