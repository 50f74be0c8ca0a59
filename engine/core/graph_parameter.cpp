// The parameter table: entry access, label items, the layout string, the two
// stored forms and the panel exchange.
#include "engine/core/graph_parameter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/multi_control_rows.h"
#include "engine/core/record.h"

namespace wyl::engine {

bool IsTextKind(int kind) {
  return kind == 5 || kind == 7 || kind == 9 || kind == 17 || kind == 23;
}
bool IsAuxExchangeKind(int kind) {
  return kind == 13 || kind == 14 || kind == 15 || kind == 20 || kind == 21;
}

// Not a number gives lo.
static double Clamp(double v, double lo, double hi) {
  if (!(v >= lo)) return lo;
  if (v > hi) return hi;
  return v;
}

void CGraphParameter::Add(const std::string& label, double value, double min, double max, int kind,
                          double aux, int bound_node_id, int param_index) {
  auto e = std::make_unique<CGraphParamEntry>();
  e->label = label;
  e->value = value;
  e->min = min;
  e->max = max;
  e->aux = aux;
  e->kind = kind;
  e->bound_node_id = bound_node_id;
  e->param_index = param_index;
  m_entries.push_back(std::move(e));
}

void CGraphParameter::Set(int i, const std::string& label, double value, double min, double max,
                          int kind, int bound_node_id, int param_index) {
  if (!Valid(i)) return;
  auto& e = *m_entries[i];
  e.label = label;
  e.value = value;
  e.min = min;
  e.max = max;
  e.kind = kind;
  e.bound_node_id = bound_node_id;
  e.param_index = param_index;
}

void CGraphParameter::CopyFrom(const CGraphParameter& other) {
  if (&other == this) return;
  m_entries.clear();
  for (const auto& e : other.m_entries) {
    if (!e) continue;
    auto c = std::make_unique<CGraphParamEntry>(*e);
    c->changed_mark = 0;
    m_entries.push_back(std::move(c));
  }
  m_shown_rows = other.m_shown_rows;
}

void CGraphParameter::CopyValuesFrom(const CGraphParameter& other) {
  const int n = std::min(GetCount(), other.GetCount());
  for (int i = 0; i < n; ++i) {
    if (!Valid(i) || !other.Valid(i)) continue;
    auto& d = *m_entries[i];
    const auto& s = *other.m_entries[i];
    if (d.kind != s.kind) continue;
    d.value = s.value;
    if (IsTextKind(d.kind)) d.label = s.label;
    if (d.kind == 15 || d.kind == 20 || d.kind == 21) d.aux = s.aux;
  }
}

double CGraphParameter::GetValue(int i) const { return Valid(i) ? m_entries[i]->value : 0.0; }

void CGraphParameter::SetValue(int i, double v) {
  if (!Valid(i)) return;
  auto& e = *m_entries[i];
  e.value = Clamp(v, e.min, e.max);
}

double CGraphParameter::GetValue01(int i) const {
  if (!Valid(i)) return 0.0;
  const auto& e = *m_entries[i];
  const double r = e.max - e.min;
  return r == 0 ? 0.0 : (e.value - e.min) / r;
}

void CGraphParameter::SetValue01(int i, double t) {
  if (!Valid(i)) return;
  auto& e = *m_entries[i];
  e.value = Clamp(e.min + (e.max - e.min) * t, std::min(e.min, e.max), std::max(e.min, e.max));
}

void CGraphParameter::GetRange(int i, double& min_out, double& max_out) const {
  if (!Valid(i)) return;
  const auto& e = *m_entries[i];
  min_out = e.min;
  max_out = e.max == e.min ? e.min + 1 : e.max;
}

void CGraphParameter::SetRange(int i, double min, double max) {
  if (!Valid(i)) return;
  m_entries[i]->min = min;
  m_entries[i]->max = max;
}

double CGraphParameter::GetAux(int i) const { return Valid(i) ? m_entries[i]->aux : 0.0; }
void CGraphParameter::SetAux(int i, double aux) {
  if (Valid(i)) m_entries[i]->aux = aux;
}
int CGraphParameter::GetKind(int i) const { return Valid(i) ? m_entries[i]->kind : -1; }
void CGraphParameter::SetKind(int i, int kind) {
  if (Valid(i)) m_entries[i]->kind = kind;
}

int CGraphParameter::ShowParam(int i, bool enable) {
  if (!Valid(i)) return -1;
  int& k = m_entries[i]->kind;
  if (enable && k >= kKindDisabledOffset) k -= kKindDisabledOffset;
  if (!enable && k < kKindDisabledOffset) k += kKindDisabledOffset;
  return k;
}

std::string CGraphParameter::GetLabel(int i) const { return Valid(i) ? m_entries[i]->label : "Nop"; }
void CGraphParameter::SetLabel(int i, const std::string& label) {
  if (Valid(i)) m_entries[i]->label = label;
}
void CGraphParameter::AppendLabel(int i, const std::string& text) {
  if (Valid(i)) m_entries[i]->label += text;
}

std::string CGraphParameter::LabelItem(const std::string& label, int n) {
  if (n < 0) return "";
  size_t start = 0;
  for (int k = 0; k < n; ++k) {
    const size_t bar = label.find('|', start);
    if (bar == std::string::npos) return "";
    start = bar + 1;
  }
  const size_t end = label.find('|', start);
  return label.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string CGraphParameter::GetLabelItem(int i, int n) const {
  return Valid(i) ? LabelItem(m_entries[i]->label, n) : "";
}

int CGraphParameter::IsAtMax(int i) const {
  return Valid(i) && m_entries[i]->value == m_entries[i]->max ? 1 : 0;
}
int CGraphParameter::GetNodeId(int i) const { return Valid(i) ? m_entries[i]->bound_node_id : 0; }
int CGraphParameter::GetNodeParamIndex(int i) const { return Valid(i) ? m_entries[i]->param_index : 0; }
CGraphParamEntry* CGraphParameter::GetEntry(int i) { return Valid(i) ? m_entries[i].get() : nullptr; }
const CGraphParamEntry* CGraphParameter::GetEntry(int i) const {
  return Valid(i) ? m_entries[i].get() : nullptr;
}

bool CGraphParameter::IsStepped(int i) const {
  if (!Valid(i)) return false;
  switch (m_entries[i]->kind) {
    case 1: case 2: case 3: case 4: case 6: case 8: case 9: case 12: case 16: case 18:
      return true;
    case 0:
      return m_entries[i]->aux == 1.0;
    default:
      return false;
  }
}

void CGraphParameter::SetStepped(int i, bool on) {
  if (Valid(i) && m_entries[i]->kind == 0) m_entries[i]->aux = on ? 1.0 : 0.0;
}

void CGraphParameter::MarkChanged(int i, int mark) {
  if (Valid(i)) m_entries[i]->changed_mark = mark;
}
void CGraphParameter::ClearMarks() {
  for (auto& e : m_entries)
    if (e) e->changed_mark = 0;
}

int CGraphParameter::EqualsExcept(const CGraphParameter& other, int skipped) const {
  if (GetCount() != other.GetCount()) return 0;
  for (int i = 0; i < GetCount(); ++i) {
    if (i == skipped || !m_entries[i] || !other.m_entries[i]) continue;
    if (m_entries[i]->value != other.m_entries[i]->value) return 0;
  }
  return 1;
}

std::string CGraphParameter::GetLayoutString() const {
  std::string out;
  bool first = true;
  for (const auto& e : m_entries) {
    if (!e) continue;
    if (!first) out += '|';
    first = false;
    switch (e->kind) {
      case 2: out += "*Label"; break;
      case 7: case 17: out += "*EditBox"; break;
      case 10: out += "*Text"; break;
      case 5: case 23: out += "*File"; break;
      case 1: case 6: case 18: out += "(On/Off) " + e->label; break;
      case 3: case 8: out += "Selector"; break;
      default: out += e->label; break;
    }
  }
  return out;
}

// A number read from a record: every legitimate value, range and extra is
// far inside +-1e9, and the nodes turn them into ints and colours, so values
// that are not numbers become 0 and larger ones are held at the bound.
static double StoredNumber(double v) {
  constexpr double kBound = 1e9;
  if (!std::isfinite(v)) return v > 0 ? kBound : v < 0 ? -kBound : 0.0;
  return std::clamp(v, -kBound, kBound);
}

void CGraphParameter::Serialize(CRecord& ar) { SerializeEntries(ar, false); }
void CGraphParameter::SerializeBound(CRecord& ar) { SerializeEntries(ar, true); }

void CGraphParameter::SerializeEntries(CRecord& ar, bool bound) {
  if (ar.IsStoring()) {
    ar.WriteInt(GetCount());
    for (const auto& e : m_entries) {
      // An empty slot cannot arise through this class's operations; store a
      // neutral entry so the count stays right.
      const CGraphParamEntry blank;
      const CGraphParamEntry& x = e ? *e : blank;
      ar.WriteString(x.label);
      ar.WriteDouble(x.value);
      ar.WriteDouble(x.min);
      ar.WriteDouble(x.max);
      ar.WriteDouble(x.aux);
      ar.WriteInt(x.kind);
      if (bound) {
        ar.WriteInt(x.bound_node_id);
        ar.WriteInt(x.param_index);
      }
      ar.WriteInt(0);
    }
    return;
  }
  m_entries.clear();
  // Smallest stored entry: a one-byte string length, four doubles and the ints.
  const int per_entry = 1 + 4 * 8 + (bound ? 4 * 4 : 2 * 4);
  const int n = ar.ReadCount(kMaxEntries, per_entry);
  for (int k = 0; k < n; ++k) {
    auto e = std::make_unique<CGraphParamEntry>();
    e->label = ar.ReadString();
    e->value = StoredNumber(ar.ReadDouble());
    e->min = StoredNumber(ar.ReadDouble());
    e->max = StoredNumber(ar.ReadDouble());
    e->aux = StoredNumber(ar.ReadDouble());
    e->kind = ar.ReadInt();
    if (bound) {
      e->bound_node_id = ar.ReadInt();
      e->param_index = ar.ReadInt();
    }
    ar.ReadInt();  // reserved
    m_entries.push_back(std::move(e));
  }
}

void CGraphParameter::FillMultiControl(CMultiControlRows& panel) const {
  panel.SetRowCount(GetCount());
  const int n = m_shown_rows > 0 ? m_shown_rows + 1 : GetCount();
  for (int i = 0; i < n; ++i) {
    if (!Valid(i)) continue;
    const auto& e = *m_entries[i];
    const double v = e.kind == kKindButton ? 0.0 : e.value;
    panel.SetRowChanged(i, e.changed_mark);
    panel.SetRow(i, e.label, v, e.min, e.max, e.kind, e.aux);
  }
  panel.SetRowCount(n);
}

void CGraphParameter::ReadFromMultiControl(CMultiControlRows& panel) {
  const int n = std::min(GetCount(), panel.GetRowCount());
  for (int i = 0; i < n; ++i) {
    if (!Valid(i)) continue;
    auto& e = *m_entries[i];
    if (e.kind == kKindDivider) continue;
    e.value = panel.GetValue(i);
    if (e.kind == kKindButton) panel.SetRowValue(i, 0);
    const int type = panel.GetRowType(i);
    if (IsTextKind(type)) {
      std::string t = panel.GetRowText(i);
      e.label = Utf8Prefix(t, 511);
    }
    if (IsAuxExchangeKind(type)) e.aux = panel.GetSecondValue(i);
  }
}

}  // namespace wyl::engine
