// The rows of a knob table (the small editor of integer knobs and switches
// the "V9" and "Ink" sheets open): label, range, default and hint of each
// row, the texts shown beside them and how a typed value is taken. The
// three tables of the brush-engine block are built here.
#pragma once

#include <climits>
#include <string>
#include <vector>

namespace wyl {

class CAdvancedSwitches;
class CBrushEngineParams;

struct ParamEditRow {
  static constexpr int kNoDefault = INT_MIN;
  std::string m_sLabel;
  std::string m_sHint;
  int* m_pValue = nullptr;  // the caller's variable; not owned
  int m_nMin = 0, m_nMax = 0;
  int m_nDefault = kNoDefault;
  int m_bCheck = 0;
};

struct ParamTable {
  std::string m_sTitle = "Settings";
  std::string m_sHelpKey;
  std::vector<ParamEditRow> m_rows;

  // An edit row; ignored when value is null or max < min.
  void AddEdit(const std::string& label, int* value, int min, int max, const std::string& hint, int def);
  // A check row (0..1); ignored when value is null; a default is made 0 or 1.
  void AddCheck(const std::string& label, int* value, const std::string& hint, int def);
  bool HasDefaults() const;
};

// The text right of a row: "(min-max)" and the hint for edit rows, the hint
// alone for check rows.
std::string ParamHintText(const ParamEditRow& row);
// The value an edit's text gives at OK: the leading digits (with a sign) of
// the trimmed text clamped into the row's range, text without digits read as
// 0; an empty text keeps `current`.
int ParamValueFromText(const ParamEditRow& row, const std::string& text, int current);
// Whether an edit showing `text` shows the row's default (empty text: the
// current value); rows without a default never do.
bool ParamTextIsDefault(const ParamEditRow& row, const std::string& text);

// The brush-engine tables; rows point into `p`, defaults from a fresh block.
ParamTable FlatBlendTable(CBrushEngineParams& p);
ParamTable PreBlendTable(CBrushEngineParams& p);
ParamTable VortexTable(CBrushEngineParams& p);
// The "Sky Vortex" table of the flow-ink block.
ParamTable SkyTable(CAdvancedSwitches& s);

}  // namespace wyl
