// The parameter descriptor table: entries, panel filling and reading, and
// the node and bound archive forms.
#include "painting/graph_parameter.h"

#include <algorithm>
#include <utility>

#include "platform/core/archive.h"

namespace wyl {

namespace {

// Smallest stored entry: an empty narrow string, four doubles, kind, reserved.
constexpr uint64_t kMinEntryBytes = 1 + 4 * 8 + 4 + 4;

bool ReadsLabelBack(int kind) {
  return kind == 5 || kind == 7 || kind == 9 || kind == 17 || kind == 23;
}
bool ReadsAuxBack(int kind) {
  return kind == 13 || kind == 14 || kind == 15 || kind == 20 || kind == 21;
}

}  // namespace

CGraphParamEntry* CGraphParameter::GetEntry(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_entries[index].get();
}

int CGraphParameter::Add(int /*expectedIndex*/, const std::string& label, double value,
                         double minimum, double maximum, int kind, double aux, int nodeId,
                         int paramIndex) {
  auto e = std::make_unique<CGraphParamEntry>();
  e->label = label;
  e->value = value;
  e->minimum = minimum;
  e->maximum = maximum;
  e->kind = kind;
  e->aux = aux;
  e->nodeId = nodeId;
  e->paramIndex = paramIndex;
  m_entries.push_back(std::move(e));
  return GetCount() - 1;
}

void CGraphParameter::AppendToLabel(int index, const std::string& text) {
  if (auto* e = GetEntry(index)) e->label += text;
}

void CGraphParameter::SetKind(int index, int kind) {
  if (auto* e = GetEntry(index)) e->kind = kind;
}

void CGraphParameter::CopyFrom(const CGraphParameter& other) {
  if (&other == this) return;
  RemoveAll();
  for (const auto& e : other.m_entries)
    if (e) m_entries.push_back(std::make_unique<CGraphParamEntry>(*e));
}

int CGraphParameter::ShowParam(int index, bool show) {
  auto* e = GetEntry(index);
  if (!e) return -1;
  if (show && e->kind >= 150) e->kind -= 150;
  if (!show && e->kind < 150) e->kind += 150;
  return e->kind;
}

double CGraphParameter::GetAux(int index) const {
  auto* e = GetEntry(index);
  return e ? e->aux : 0.0;
}

std::string CGraphParameter::GetLabelItem(int index, int n) const {
  auto* e = GetEntry(index);
  if (!e || n < 0) return std::string();
  const std::string& s = e->label;
  size_t start = 0;
  for (int piece = 0;; ++piece) {
    size_t bar = s.find('|', start);
    std::string cur = s.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    // An empty piece ends the split: the rest, separators included, is the last piece.
    if (bar == std::string::npos || cur.empty()) {
      return piece == n ? s.substr(start) : std::string();
    }
    if (piece == n) return cur;
    start = bar + 1;
  }
}

int CGraphParameter::IsAtMax(int index) const {
  auto* e = GetEntry(index);
  return e && e->value == e->maximum ? 1 : 0;
}

std::string CGraphParameter::GetLabel(int index) const {
  auto* e = GetEntry(index);
  return e ? e->label : std::string();
}

void CGraphParameter::GetRange(int index, double& minimum, double& maximum) const {
  auto* e = GetEntry(index);
  if (!e) return;
  minimum = e->minimum;
  maximum = e->maximum == e->minimum ? e->minimum + 1.0 : e->maximum;
}

int CGraphParameter::GetKind(int index) const {
  auto* e = GetEntry(index);
  return e ? e->kind : -1;
}

double CGraphParameter::GetValue01(int index) const {
  auto* e = GetEntry(index);
  if (!e || e->maximum == e->minimum) return 0.0;
  return (e->value - e->minimum) / (e->maximum - e->minimum);
}

double CGraphParameter::GetValue(int index) const {
  auto* e = GetEntry(index);
  return e ? e->value : 0.0;
}

int CGraphParameter::IsStepped(int index) const {
  auto* e = GetEntry(index);
  if (!e) return 0;
  switch (e->kind) {
    case 0: return e->aux == 1.0 ? 1 : 0;
    case 1: case 2: case 3: case 4: case 6: case 8: case 9: case 12: case 16: case 18: case 24:
      return 1;
    default: return 0;
  }
}

int CGraphParameter::IsVisible(int index) const {
  auto* e = GetEntry(index);
  return e && e->kind >= 150 ? 0 : 1;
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
      case 3: case 8: case 24: out += "Selector"; break;
      default: out += e->label; break;
    }
  }
  return out;
}

void CGraphParameter::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  m_entries.erase(m_entries.begin() + index);
}

void CGraphParameter::RemoveAll() { m_entries.clear(); }

void CGraphParameter::SerializeForm(Archive& ar, bool bound) {
  if (ar.IsStoring()) {
    int32_t count = 0;
    for (const auto& e : m_entries) count += e ? 1 : 0;
    ar << count;
    for (const auto& e : m_entries) {
      if (!e) continue;
      ar << e->label << e->value << e->minimum << e->maximum << e->aux << int32_t{e->kind};
      if (bound) ar << int32_t{e->nodeId} << int32_t{e->paramIndex};
      ar << int32_t{0};
    }
    return;
  }
  int32_t count = ar.ReadInt32();
  if (count < 0) throw ArchiveError("Parameter table: negative entry count");
  ar.RequireRemaining(static_cast<uint64_t>(count), kMinEntryBytes + (bound ? 8 : 0));
  std::vector<std::unique_ptr<CGraphParamEntry>> entries;
  for (int32_t i = 0; i < count; ++i) {
    auto e = std::make_unique<CGraphParamEntry>();
    ar >> e->label >> e->value >> e->minimum >> e->maximum >> e->aux;
    e->kind = ar.ReadInt32();
    if (bound) {
      e->nodeId = ar.ReadInt32();
      e->paramIndex = ar.ReadInt32();
    }
    ar.ReadInt32();  // reserved
    entries.push_back(std::move(e));
  }
  m_entries = std::move(entries);
}

void CGraphParameter::Serialize(Archive& ar) { SerializeForm(ar, false); }
void CGraphParameter::SerializeBound(Archive& ar) { SerializeForm(ar, true); }

void CGraphParameter::SetAux(int index, double aux) {
  if (auto* e = GetEntry(index)) e->aux = aux;
}
void CGraphParameter::SetLabel(int index, const std::string& text) {
  if (auto* e = GetEntry(index)) e->label = text;
}
void CGraphParameter::SetRange(int index, double minimum, double maximum) {
  if (auto* e = GetEntry(index)) {
    e->minimum = minimum;
    e->maximum = maximum;
  }
}
void CGraphParameter::SetValue01(int index, double t) {
  if (auto* e = GetEntry(index))
    e->value = std::max(e->minimum, std::min(e->maximum, e->minimum + (e->maximum - e->minimum) * t));
}
void CGraphParameter::SetValue(int index, double x) {
  if (auto* e = GetEntry(index)) e->value = std::min(e->maximum, std::max(e->minimum, x));
}
void CGraphParameter::SetOnOff(int index, bool on) {
  if (auto* e = GetEntry(index)) e->value = on ? e->maximum : e->minimum;
}
void CGraphParameter::Set(int index, const std::string& label, double value, double minimum,
                          double maximum, int kind, int nodeId, int paramIndex) {
  if (auto* e = GetEntry(index)) {
    e->label = label;
    e->value = value;
    e->minimum = minimum;
    e->maximum = maximum;
    e->kind = kind;
    e->nodeId = nodeId;
    e->paramIndex = paramIndex;
  }
}
void CGraphParameter::SetStepped(int index, bool stepped) {
  auto* e = GetEntry(index);
  if (e && e->kind == 0) e->aux = stepped ? 1.0 : 0.0;
}
void CGraphParameter::Swap(int i, int j) {
  if (i < 0 || j < 0 || i >= GetCount() || j >= GetCount()) return;
  std::swap(m_entries[i], m_entries[j]);
}

void CGraphParameter::CopyValuesFrom(const CGraphParameter& other) {
  int n = std::min(GetCount(), other.GetCount());
  for (int i = 0; i < n; ++i) {
    auto *a = GetEntry(i), *b = other.GetEntry(i);
    if (!a || !b || a->kind != b->kind) continue;
    a->value = b->value;
    if (ReadsLabelBack(a->kind)) a->label = b->label;
    if (a->kind == 15 || a->kind == 20 || a->kind == 21) a->aux = b->aux;
  }
}

void CGraphParameter::ReadFromMultiControl(MultiControlRows& control) {
  for (int i = 0; i < GetCount(); ++i) {
    auto* e = GetEntry(i);
    if (!e || i >= control.GetRowCount() || e->kind == 100) continue;
    e->value = control.GetValue(i);
    if (e->kind == 12) control.SetValue(i, 0.0);
    int t = control.GetRowType(i);
    if (ReadsLabelBack(t)) e->label = control.GetRowText(i).substr(0, 511);
    if (ReadsAuxBack(t)) e->aux = control.GetDefaultValue(i);
  }
}

void CGraphParameter::FillMultiControl(MultiControlRows& control) {
  control.SetRowCount(GetCount());
  int rows = m_nRowLimit > 0 ? m_nRowLimit + 1 : GetCount();
  for (int i = 0; i < rows; ++i) {
    auto* e = GetEntry(i);
    if (!e) continue;
    if (e->kind == 12) e->value = 0.0;
    control.SetRow(i, e->label, e->value, e->minimum, e->maximum, e->kind, e->aux);
  }
  control.SetRowCount(rows);
}

int CGraphParameter::EqualValues(const CGraphParameter& other, int skipIndex) const {
  if (GetCount() != other.GetCount()) return 0;
  for (int i = 0; i < GetCount(); ++i) {
    if (i == skipIndex) continue;
    auto *a = GetEntry(i), *b = other.GetEntry(i);
    if (a && b && a->value != b->value) return 0;
  }
  return 1;
}

}  // namespace wyl
