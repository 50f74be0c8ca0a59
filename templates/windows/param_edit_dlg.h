// CParamEditDlg: the knob-table editor (dialog 361): one row per knob, an
// integer edit or a check box with its range and hint, built at run time
// from a ParamTable. OK writes every row back (clamped into its range),
// "Default" puts the defaults into the controls, "Help" opens the topic.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "templates/param_table.h"
#include "ui/black_dlg.h"

namespace wyl {

class StaticText;
namespace ui {
class CBlackEdit;
class CBlackButton;
}  // namespace ui

class CParamEditDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 361, kHelp = 1470, kDefault = 1543, kFirstRowId = 9000 };
  static constexpr Colorref kDefaultColour = RGB(60, 60, 60), kChangedColour = RGB(49, 69, 88);

  CParamEditDlg(Window* parent, ParamTable table);
  ~CParamEditDlg() override;
  static DialogTemplate MakeTemplate();

  const ParamTable& Table() const { return m_table; }
  // The row's value control (edit or check box) and its hint static.
  Window* RowControl(int row) const;
  Window* RowHint(int row) const;
  Colorref RowColour(int row) const;
  // Opens a help topic (the application's help window); without it "Help" does nothing.
  std::function<void(const std::string&)> m_fnShowHelp;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  struct Row;
  void Layout();
  void Recolour(int row);
  ParamTable m_table;
  std::vector<std::unique_ptr<Row>> m_rows;
};

// Runs a table modally; true when it ended with OK (the values written).
bool RunParamTable(Window* parent, ParamTable table, std::function<void(const std::string&)> showHelp = {});

}  // namespace wyl
