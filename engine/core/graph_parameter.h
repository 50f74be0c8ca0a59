// The engine's parameter table: an ordered list of typed entries (label,
// value, range, aux, kind and an optional binding to another node's
// parameter) owned by every node, every group and the published table.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace wyl::engine {

class CRecord;
class CMultiControlRows;

// Parameter kinds; the number is also the row type of the parameter panel.
enum ParamKind : int {
  kKindSlider = 0,
  kKindOnOff = 1,
  kKindSection = 2,
  kKindSelector = 3,
  kKindColor = 4,
  kKindFile = 5,
  kKindOnOff2 = 6,
  kKindEditBox = 7,
  kKindDropDown = 8,
  kKindFont = 9,
  kKindNote = 10,
  kKindButton = 12,
  kKindGamma = 13,
  kKindLog = 14,
  kKindPosition = 15,
  kKindInteger = 16,
  kKindMultiLine = 17,
  kKindOnOff3 = 18,
  kKindRecallButton = 19,
  kKindPair20 = 20,
  kKindPair21 = 21,
  kKindImageFile = 23,
  kKindDivider = 100,
  kKindDisabledOffset = 150,
};

bool IsTextKind(int kind);        // 5, 7, 9, 17, 23: the text lives in the label
bool IsAuxExchangeKind(int kind); // 13, 14, 15, 20, 21: aux travels with the panel

struct CGraphParamEntry {
  std::string label;
  double value = 0;
  double min = 0;
  double max = 0;
  double aux = 0;
  int bound_node_id = 0;  // 0 = not bound
  int param_index = 0;
  int kind = 0;
  int changed_mark = 0;
};

// Entries are owned by the table; an index is the entry's position. Every
// operation that takes an index ignores (setters) or answers neutrally
// (getters) an index outside 0..count-1.
class CGraphParameter {
 public:
  CGraphParameter() = default;
  CGraphParameter(const CGraphParameter& o) { CopyFrom(o); }
  CGraphParameter& operator=(const CGraphParameter& o) {
    if (this != &o) CopyFrom(o);
    return *this;
  }
  virtual ~CGraphParameter() = default;

  void Add(const std::string& label, double value, double min, double max, int kind, double aux = 0,
           int bound_node_id = 0, int param_index = 0);
  void Set(int i, const std::string& label, double value, double min, double max, int kind,
           int bound_node_id = 0, int param_index = 0);
  void CopyFrom(const CGraphParameter& other);
  void CopyValuesFrom(const CGraphParameter& other);
  void RemoveAll() { m_entries.clear(); }

  int GetCount() const { return static_cast<int>(m_entries.size()); }
  double GetValue(int i) const;
  void SetValue(int i, double v);  // clamped to [min, max]
  double GetValue01(int i) const;
  void SetValue01(int i, double t);
  void GetRange(int i, double& min_out, double& max_out) const;
  void SetRange(int i, double min, double max);
  double GetAux(int i) const;
  void SetAux(int i, double aux);
  int GetKind(int i) const;
  void SetKind(int i, int kind);
  int ShowParam(int i, bool enable);
  std::string GetLabel(int i) const;
  void SetLabel(int i, const std::string& label);
  void AppendLabel(int i, const std::string& text);
  std::string GetLabelItem(int i, int n) const;
  int IsAtMax(int i) const;
  int GetNodeId(int i) const;
  int GetNodeParamIndex(int i) const;
  CGraphParamEntry* GetEntry(int i);
  const CGraphParamEntry* GetEntry(int i) const;
  bool IsStepped(int i) const;
  void SetStepped(int i, bool on);
  void MarkChanged(int i, int mark = 1);
  void ClearMarks();
  void SetShownRows(int n) { m_shown_rows = n; }
  int GetShownRows() const { return m_shown_rows; }
  int EqualsExcept(const CGraphParameter& other, int skipped) const;
  std::string GetLayoutString() const;

  // Node form (no bindings) and published form (with bindings).
  void Serialize(CRecord& ar);
  void SerializeBound(CRecord& ar);

  // The parameter panel's rows.
  void FillMultiControl(CMultiControlRows& panel) const;
  void ReadFromMultiControl(CMultiControlRows& panel);

  // The n-th '|'-separated item of a label ("" beyond the last).
  static std::string LabelItem(const std::string& label, int n);

 private:
  bool Valid(int i) const { return i >= 0 && i < GetCount() && m_entries[i]; }
  void SerializeEntries(CRecord& ar, bool bound);

  // A stored table never holds more entries than this; larger counts are refused.
  static constexpr int kMaxEntries = 65536;

  std::vector<std::unique_ptr<CGraphParamEntry>> m_entries;
  int m_shown_rows = 0;
};

}  // namespace wyl::engine
