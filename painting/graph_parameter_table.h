// The parameter table behind both builds of CGraphParameter: the program's
// (painting/graph_parameter.h: layers, the post-colour steps, the layout
// objects) and the effect engine's (engine/core/graph_parameter.h: nodes,
// groups and the published table). The engine keeps its own copy of the
// class, as a library of its own must; both copies are compiled from this one
// source, and what the two builds do differently is an option of the
// instantiation (GraphParameterOptions), never a second implementation.
//
// An ordered list of entries, each a label, a value with its range, an aux
// value, a kind (how a parameter panel shows the row; kind + 150 is the same
// kind hidden or greyed, 100 a divider) and an optional binding to a
// parameter of another node. Every operation that takes an index ignores
// (setters) or answers neutrally (getters) an index outside 0..count - 1.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/archive.h"

namespace wyl {

struct CGraphParamEntry {
  std::string label;
  double value = 0;
  double min = 0;
  double max = 0;
  double aux = 0;
  int bound_node_id = 0;  // 0 = not bound
  int param_index = 0;
  int kind = 0;
  int changed_mark = 0;   // the panel highlights a marked row
};

// The rows of a parameter panel control as a table fills and reads them. The
// panel windows implement it; tests use fakes.
class MultiControlRows {
 public:
  static constexpr int kMaxRows = 30;
  virtual ~MultiControlRows() = default;
  // A count of kMaxRows or more is ignored.
  virtual void SetRowCount(int count) = 0;
  virtual int GetRowCount() const = 0;
  virtual void SetRow(int row, const std::string& label, double value, double min, double max,
                      int rowType, double second) = 0;
  // The highlight of a row whose parameter a published entry drives.
  virtual void SetRowChanged(int /*row*/, int /*mark*/) {}
  virtual void SetRowValue(int row, double value) = 0;
  virtual double GetValue(int row) const = 0;
  virtual std::string GetRowText(int row) const = 0;
  virtual int GetRowType(int row) const = 0;
  // The second value of rows of kinds 13, 14, 15, 20 and 21 (the row's
  // default, in the panel's words).
  virtual double GetSecondValue(int row) const = 0;
};

// Text kinds keep their text (file path, edit text, font name) in the label.
inline bool IsTextKind(int kind) {
  return kind == 5 || kind == 7 || kind == 9 || kind == 17 || kind == 23;
}
// Kinds whose aux value travels with the panel row.
inline bool IsAuxExchangeKind(int kind) {
  return kind == 13 || kind == 14 || kind == 15 || kind == 20 || kind == 21;
}

// What one build does differently. Each build passes its own constant set.
struct GraphParameterOptions {
  // Kind 24 is a selector ("Selector" in the layout text, stepped); the
  // engine's build passes it through as a plain panel row type.
  bool kind24IsSelector;
  // GetLabel of an index out of range or an empty slot.
  const char* missingLabel;
  // CopyFrom also takes the other table's shown-rows limit.
  bool copyTakesShownRows;
  // GetLabelItem: an empty item ends the split, and the rest of the label
  // from there, bars included, is the last item ("A||C": "A", "|C"); off,
  // every bar separates ("A||C": "A", "", "C").
  bool emptyLabelItemEndsSplit;
};

template <const GraphParameterOptions& Options>
class BasicGraphParameter {
 public:
  static constexpr int kHiddenOffset = 150;
  static constexpr int kDividerKind = 100;
  static constexpr int kButtonKind = 12;
  // A stored table never holds more entries than this; larger counts are refused.
  static constexpr int kMaxEntries = 65536;
  // Every legitimate stored value, range and aux lies far inside +-1e9, and
  // the users turn them into ints and colours: a stored number beyond it is
  // held at the bound.
  static constexpr double kStoredBound = 1e9;

  BasicGraphParameter() = default;
  BasicGraphParameter(const BasicGraphParameter& o) { CopyFrom(o); }
  BasicGraphParameter& operator=(const BasicGraphParameter& o) {
    if (this != &o) CopyFrom(o);
    return *this;
  }
  virtual ~BasicGraphParameter() = default;

  // Appends an entry and returns its index.
  int Add(const std::string& label, double value, double min, double max, int kind, double aux = 0,
          int bound_node_id = 0, int param_index = 0) {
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
    return GetCount() - 1;
  }
  // Overwrites an entry; its aux value and mark stay.
  void Set(int i, const std::string& label, double value, double min, double max, int kind,
           int bound_node_id = 0, int param_index = 0) {
    if (CGraphParamEntry* e = GetEntry(i)) {
      e->label = label;
      e->value = value;
      e->min = min;
      e->max = max;
      e->kind = kind;
      e->bound_node_id = bound_node_id;
      e->param_index = param_index;
    }
  }
  // Removes all entries, then appends a deep copy of each entry of the
  // other table (empty slots skipped, marks cleared).
  void CopyFrom(const BasicGraphParameter& other) {
    if (this == &other) return;
    std::vector<std::unique_ptr<CGraphParamEntry>> copy;
    for (const auto& e : other.m_entries) {
      if (!e) continue;
      copy.push_back(std::make_unique<CGraphParamEntry>(*e));
      copy.back()->changed_mark = 0;
    }
    m_entries = std::move(copy);
    if (Options.copyTakesShownRows) m_shown_rows = other.m_shown_rows;
  }
  // For each index present in both tables whose kinds are equal: the value;
  // for text kinds also the label; for kinds 15, 20 and 21 also aux.
  void CopyValuesFrom(const BasicGraphParameter& other) {
    const int n = std::min(GetCount(), other.GetCount());
    for (int i = 0; i < n; ++i) {
      CGraphParamEntry* d = GetEntry(i);
      const CGraphParamEntry* s = other.GetEntry(i);
      if (!d || !s || d->kind != s->kind) continue;
      d->value = s->value;
      if (IsTextKind(d->kind)) d->label = s->label;
      if (d->kind == 15 || d->kind == 20 || d->kind == 21) d->aux = s->aux;
    }
  }
  void RemoveAll() { m_entries.clear(); }
  // Frees the entry; later entries move down by one.
  void RemoveAt(int i) {
    if (i >= 0 && i < GetCount()) m_entries.erase(m_entries.begin() + i);
  }
  void Swap(int i, int j) {
    if (i >= 0 && j >= 0 && i < GetCount() && j < GetCount()) std::swap(m_entries[i], m_entries[j]);
  }

  int GetCount() const { return static_cast<int>(m_entries.size()); }
  CGraphParamEntry* GetEntry(int i) { return Valid(i) ? m_entries[i].get() : nullptr; }
  const CGraphParamEntry* GetEntry(int i) const { return Valid(i) ? m_entries[i].get() : nullptr; }

  double GetValue(int i) const { return Valid(i) ? m_entries[i]->value : 0.0; }
  // Clamped to [min, max]; not a number gives min.
  void SetValue(int i, double v) {
    if (CGraphParamEntry* e = GetEntry(i)) e->value = Clamp(v, e->min, e->max);
  }
  // (value - min) / (max - min); 0 when the range is empty.
  double GetValue01(int i) const {
    const CGraphParamEntry* e = GetEntry(i);
    if (!e || e->max == e->min) return 0.0;
    return (e->value - e->min) / (e->max - e->min);
  }
  // value := min + (max - min) * t, clamped to the range.
  void SetValue01(int i, double t) {
    if (CGraphParamEntry* e = GetEntry(i))
      e->value = Clamp(e->min + (e->max - e->min) * t, std::min(e->min, e->max), std::max(e->min, e->max));
  }
  void SetOnOff(int i, bool on) {
    if (CGraphParamEntry* e = GetEntry(i)) e->value = on ? e->max : e->min;
  }
  // Both ends; an empty range is given as min..min + 1.
  void GetRange(int i, double& min_out, double& max_out) const {
    if (const CGraphParamEntry* e = GetEntry(i)) {
      min_out = e->min;
      max_out = e->max == e->min ? e->min + 1 : e->max;
    }
  }
  // Sets both ends; the value is not clamped again.
  void SetRange(int i, double min, double max) {
    if (CGraphParamEntry* e = GetEntry(i)) {
      e->min = min;
      e->max = max;
    }
  }
  double GetAux(int i) const { return Valid(i) ? m_entries[i]->aux : 0.0; }
  void SetAux(int i, double aux) {
    if (CGraphParamEntry* e = GetEntry(i)) e->aux = aux;
  }
  int GetKind(int i) const { return Valid(i) ? m_entries[i]->kind : -1; }
  void SetKind(int i, int kind) {
    if (CGraphParamEntry* e = GetEntry(i)) e->kind = kind;
  }
  // Shows (kind >= 150 moves down by 150) or hides (kind < 150 moves up by
  // 150) an entry; an entry in the asked state stays. Returns the kind.
  int ShowParam(int i, bool show) {
    CGraphParamEntry* e = GetEntry(i);
    if (!e) return -1;
    if (show && e->kind >= kHiddenOffset) e->kind -= kHiddenOffset;
    if (!show && e->kind < kHiddenOffset) e->kind += kHiddenOffset;
    return e->kind;
  }
  int IsVisible(int i) const {
    const CGraphParamEntry* e = GetEntry(i);
    return e && e->kind >= kHiddenOffset ? 0 : 1;
  }
  std::string GetLabel(int i) const { return Valid(i) ? m_entries[i]->label : Options.missingLabel; }
  void SetLabel(int i, const std::string& text) {
    if (CGraphParamEntry* e = GetEntry(i)) e->label = text;
  }
  void AppendLabel(int i, const std::string& text) {
    if (CGraphParamEntry* e = GetEntry(i)) e->label += text;
  }
  // The n-th '|'-separated piece of the label ("" beyond the last).
  std::string GetLabelItem(int i, int n) const {
    if (!Valid(i)) return "";
    return Options.emptyLabelItemEndsSplit ? LabelItemUpToEmpty(m_entries[i]->label, n)
                                           : LabelItem(m_entries[i]->label, n);
  }
  int IsAtMax(int i) const {
    const CGraphParamEntry* e = GetEntry(i);
    return e && e->value == e->max ? 1 : 0;
  }
  int GetNodeId(int i) const { return Valid(i) ? m_entries[i]->bound_node_id : 0; }
  int GetNodeParamIndex(int i) const { return Valid(i) ? m_entries[i]->param_index : 0; }

  // Discrete kinds step by whole numbers: 1, 2, 3, 4, 6, 8, 9, 12, 16, 18
  // (and 24 where it is a selector), and 0 when aux is 1.0.
  bool IsStepped(int i) const {
    const CGraphParamEntry* e = GetEntry(i);
    if (!e) return false;
    switch (e->kind) {
      case 1: case 2: case 3: case 4: case 6: case 8: case 9: case 12: case 16: case 18:
        return true;
      case 24:
        return Options.kind24IsSelector;
      case 0:
        return e->aux == 1.0;
      default:
        return false;
    }
  }
  // Only for a kind-0 entry: aux := 1.0 (stepped) or 0.
  void SetStepped(int i, bool on) {
    CGraphParamEntry* e = GetEntry(i);
    if (e && e->kind == 0) e->aux = on ? 1.0 : 0.0;
  }
  void MarkChanged(int i, int mark = 1) {
    if (CGraphParamEntry* e = GetEntry(i)) e->changed_mark = mark;
  }
  void ClearMarks() {
    for (auto& e : m_entries)
      if (e) e->changed_mark = 0;
  }
  // When above 0, only the rows 0 to n inclusive go into the panel.
  void SetShownRows(int n) { m_shown_rows = n; }
  int GetShownRows() const { return m_shown_rows; }
  // 1 when both tables have the same count and every value is equal, the
  // skipped index and empty slots left out.
  int EqualsExcept(const BasicGraphParameter& other, int skipped) const {
    if (GetCount() != other.GetCount()) return 0;
    for (int i = 0; i < GetCount(); ++i) {
      if (i == skipped) continue;
      const CGraphParamEntry *a = GetEntry(i), *b = other.GetEntry(i);
      if (a && b && a->value != b->value) return 0;
    }
    return 1;
  }
  // One text describing all entries, joined by '|': kind 2 "*Label"; 7 and
  // 17 "*EditBox"; 10 "*Text"; 5 and 23 "*File"; 1, 6 and 18 "(On/Off) " +
  // label; 3 and 8 (and 24 where it is a selector) "Selector"; else the label.
  std::string GetLayoutString() const {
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
        case 24: out += Options.kind24IsSelector ? std::string("Selector") : e->label; break;
        default: out += e->label; break;
      }
    }
    return out;
  }

  // Node form: count, then per entry label, value, min, max, aux, kind and a
  // reserved 0. Bound form: as the node form with the bound node id and
  // parameter index before the reserved 0. Loading refuses (ArchiveError) a
  // count beyond kMaxEntries or beyond the bytes left and a number that is
  // not finite; holds stored numbers at +-kStoredBound and a number-valued
  // entry's value inside its range. A refused load leaves the table as it was.
  void Serialize(Archive& ar) { SerializeEntries(ar, false); }
  void SerializeBound(Archive& ar) { SerializeEntries(ar, true); }

  // Fills the panel: every entry's row (a button unpressed), or only the
  // first shown rows + 1.
  void FillMultiControl(MultiControlRows& panel) {
    panel.SetRowCount(GetCount());
    const int n = m_shown_rows > 0 ? m_shown_rows + 1 : GetCount();
    for (int i = 0; i < n; ++i) {
      CGraphParamEntry* e = GetEntry(i);
      if (!e) continue;
      if (e->kind == kButtonKind) e->value = 0.0;
      panel.SetRowChanged(i, e->changed_mark);
      panel.SetRow(i, e->label, e->value, e->min, e->max, e->kind, e->aux);
    }
    panel.SetRowCount(n);
  }
  // Reads the panel back: values; a pressed button's trigger is reset after
  // reading; the text of text rows (its first 511 characters); the second
  // value of rows that carry one. Dividers are skipped.
  void ReadFromMultiControl(MultiControlRows& panel) {
    const int n = std::min(GetCount(), panel.GetRowCount());
    for (int i = 0; i < n; ++i) {
      CGraphParamEntry* e = GetEntry(i);
      if (!e || e->kind == kDividerKind) continue;
      e->value = panel.GetValue(i);
      if (e->kind == kButtonKind) panel.SetRowValue(i, 0.0);
      const int type = panel.GetRowType(i);
      if (IsTextKind(type)) e->label = Utf8Head(panel.GetRowText(i), 511);
      if (IsAuxExchangeKind(type)) e->aux = panel.GetSecondValue(i);
    }
  }

  // The n-th '|'-separated item of a label: the text after the last '|' is
  // the last item; beyond it "".
  static std::string LabelItem(const std::string& label, int n) {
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

  // The n-th '|'-separated item of a label, where an empty item ends the
  // split: the rest of the label from that item on, bars included, is the
  // last item; beyond it "".
  static std::string LabelItemUpToEmpty(const std::string& label, int n) {
    if (n < 0) return "";
    size_t start = 0;
    for (int k = 0;; ++k) {
      const size_t bar = label.find('|', start);
      const bool last = bar == std::string::npos || bar == start;
      if (k == n) return last ? label.substr(start) : label.substr(start, bar - start);
      if (last) return "";
      start = bar + 1;
    }
  }

  // The first `chars` characters (UTF-8 code points) of a text.
  static std::string Utf8Head(const std::string& s, size_t chars) {
    size_t i = 0;
    for (size_t n = 0; i < s.size() && n < chars; ++n) {
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return s.substr(0, i);
  }

 protected:
  bool Valid(int i) const { return i >= 0 && i < GetCount() && m_entries[i]; }

 private:
  // Not a number gives lo.
  static double Clamp(double v, double lo, double hi) {
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    return v;
  }

  // Kinds whose value is a number of their range (text kinds keep their
  // value for other uses: an image file row holds -1).
  static bool HoldsRangedValue(int kind) {
    if (kind >= kHiddenOffset) kind -= kHiddenOffset;
    return !IsTextKind(kind) && kind != 2 && kind != 10 && kind != kDividerKind;
  }

  static double StoredNumber(Archive& ar, int entry) {
    const double v = ar.ReadDouble();
    if (!std::isfinite(v))
      throw ArchiveError("Parameter table: entry " + std::to_string(entry + 1) +
                         " holds a number that is not finite");
    return std::clamp(v, -kStoredBound, kStoredBound);
  }

  void SerializeEntries(Archive& ar, bool bound) {
    if (ar.IsStoring()) {
      int32_t count = 0;
      for (const auto& e : m_entries) count += e ? 1 : 0;
      ar.WriteInt32(count);
      for (const auto& e : m_entries) {
        if (!e) continue;
        ar.WriteString(e->label);
        ar.WriteDouble(e->value);
        ar.WriteDouble(e->min);
        ar.WriteDouble(e->max);
        ar.WriteDouble(e->aux);
        ar.WriteInt32(e->kind);
        if (bound) {
          ar.WriteInt32(e->bound_node_id);
          ar.WriteInt32(e->param_index);
        }
        ar.WriteInt32(0);
      }
      return;
    }
    const int32_t count = ar.ReadInt32();
    if (count < 0 || count > kMaxEntries) throw ArchiveError("Parameter table: bad entry count");
    // Smallest stored entry: a one-byte string length, four doubles and the ints.
    ar.RequireRemaining(static_cast<uint64_t>(count), 1 + 4 * 8 + (bound ? 4 * 4 : 2 * 4));
    std::vector<std::unique_ptr<CGraphParamEntry>> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
      auto e = std::make_unique<CGraphParamEntry>();
      e->label = ar.ReadString();
      e->value = StoredNumber(ar, k);
      e->min = StoredNumber(ar, k);
      e->max = StoredNumber(ar, k);
      e->aux = StoredNumber(ar, k);
      e->kind = ar.ReadInt32();
      if (bound) {
        e->bound_node_id = ar.ReadInt32();
        e->param_index = ar.ReadInt32();
      }
      ar.ReadInt32();  // reserved
      // A stored value keeps to its stored range, as SetValue would keep it
      // (a range given upside down counts from its smaller end).
      if (HoldsRangedValue(e->kind))
        e->value = Clamp(e->value, std::min(e->min, e->max), std::max(e->min, e->max));
      entries.push_back(std::move(e));
    }
    m_entries = std::move(entries);
  }

  // Slots may be empty; every operation skips them.
  std::vector<std::unique_ptr<CGraphParamEntry>> m_entries;
  int m_shown_rows = 0;
};

}  // namespace wyl
