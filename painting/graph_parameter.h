// CGraphParameter: an ordered table of parameter entries (label, value,
// range, aux value, bound node, parameter index, kind) used as the knob list
// of layers, the post-colour step list and the rows of a parameter panel.
// Kind 100 is a divider; a kind of 150 or more is a hidden entry.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace wyl {

class Archive;

// The rows of a parameter panel control as the table fills and reads them.
// The panel control of the window library implements it; tests use a fake.
class MultiControlRows {
 public:
  virtual ~MultiControlRows() = default;
  virtual void SetRowCount(int count) = 0;
  virtual void SetRow(int row, const std::string& label, double value, double min, double max,
                      int rowType, double deflt) = 0;
  virtual double GetValue(int row) const = 0;
  virtual double SetValue(int row, double value) = 0;
  virtual int GetRowType(int row) const = 0;
  virtual std::string GetRowText(int row) const = 0;
  virtual double GetDefaultValue(int row) const = 0;
  virtual int GetRowCount() const = 0;
};

struct CGraphParamEntry {
  std::string label;
  double value = 0, minimum = 0, maximum = 0, aux = 0;
  int nodeId = 0;
  int paramIndex = 0;
  int kind = 0;
};

class CGraphParameter {
 public:
  CGraphParameter() = default;
  ~CGraphParameter() { RemoveAll(); }
  CGraphParameter(const CGraphParameter&) = delete;
  CGraphParameter& operator=(const CGraphParameter&) = delete;

  int Add(int expectedIndex, const std::string& label, double value, double minimum,
          double maximum, int kind, double aux, int nodeId, int paramIndex);
  void AppendToLabel(int index, const std::string& text);
  void SetKind(int index, int kind);
  void CopyFrom(const CGraphParameter& other);
  int ShowParam(int index, bool show);
  double GetAux(int index) const;
  std::string GetLabelItem(int index, int n) const;
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  int IsAtMax(int index) const;
  std::string GetLabel(int index) const;
  void GetRange(int index, double& minimum, double& maximum) const;
  int GetKind(int index) const;
  double GetValue01(int index) const;
  double GetValue(int index) const;
  CGraphParamEntry* GetEntry(int index) const;
  int IsStepped(int index) const;
  int IsVisible(int index) const;
  std::string GetLayoutString() const;
  void SetRowLimit(int limit) { m_nRowLimit = limit; }
  void RemoveAt(int index);
  void RemoveAll();
  // Node form: count, then per entry label, value, minimum, maximum, aux,
  // kind and a reserved 0. A damaged archive throws and leaves the table as
  // it was.
  void Serialize(Archive& ar);
  // Bound form: as the node form with node id and parameter index after kind.
  void SerializeBound(Archive& ar);
  void SetAux(int index, double aux);
  void SetLabel(int index, const std::string& text);
  void SetRange(int index, double minimum, double maximum);
  void SetValue01(int index, double t);
  void SetValue(int index, double x);
  void SetOnOff(int index, bool on);
  void Set(int index, const std::string& label, double value, double minimum, double maximum,
           int kind, int nodeId, int paramIndex);
  void SetStepped(int index, bool stepped);
  void Swap(int i, int j);
  void CopyValuesFrom(const CGraphParameter& other);
  void ReadFromMultiControl(MultiControlRows& control);
  void FillMultiControl(MultiControlRows& control);
  int EqualValues(const CGraphParameter& other, int skipIndex) const;

 private:
  void SerializeForm(Archive& ar, bool bound);
  // Slots may be empty; every operation skips them.
  std::vector<std::unique_ptr<CGraphParamEntry>> m_entries;
  int m_nRowLimit = 0;
};

}  // namespace wyl
