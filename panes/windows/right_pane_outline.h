// CRightPaneOutline: the "Outline" side pane (docking pane 4014) over its
// apply strip. It sets the document's outline (the lines traced from the
// input or the dry reveal and painted with a bitmap brush over the finished
// painting): method, simplification and density, brush, size, pressure and
// sharpness, colour style, colour, strength and mixing mode; it keeps
// outline presets and steers the preview zoom. While it is the active
// effect pane the view shows the outline over the painting.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "browsers/windows/multiple_selector.h"
#include "panes/outline_pane_values.h"
#include "panes/windows/preset_pane.h"
#include "ui/black_combo_box.h"
#include "ui/black_combo_image_box.h"
#include "ui/black_dlg.h"
#include "ui/color_controls.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;

namespace outline_id {
constexpr int kMethod = 1012, kSimplify = 1000, kDensity = 1002, kBrushSize = 1003, kStrength = 1001,
              kPressure = 1004, kSharpness = 1005, kStyle = 1039, kMode = 1040, kBrush = 1196, kSwatch = 1197,
              kGrid = 1195, kInput = 1041, kDryReveal = 1107, kHand = 1303, kMask = 1302, kReset = 1304,
              kFit = 1298, kZoom = 1067, kFull = 1068, kRecalculate = 1138, kSave = 1265, kDelete = 1266,
              kApply = 1258, kRemove = 1264;
}

class CRightPaneOutline : public CPresetPane {
 public:
  static constexpr int kTemplateId = 286;
  explicit CRightPaneOutline(Window* parent = nullptr);
  static DialogTemplate Template();

  // The folder whose "Brushes" the brush combo lists (default: the stock content folder).
  void SetProgramFolder(const std::string& folder) { m_sProgramFolder = folder; }

  void OnPaneActivated();
  void OnPaneDeactivated();
  void OnRunStateChanged(int running);
  void RestoreControls();
  void ReloadValues();
  // The painting run's loads (worker thread, controls disabled): they write
  // the document's settings and wait for the next activation to show them.
  int LoadPresetByName(const std::string& name);
  int LoadOutlineFile(const std::string& path);

  bool IsActive() const { return m_bActive; }
  bool IsEnabled() const { return m_bEnabled; }
  bool IsPending() const { return m_bPending; }
  int Tool() const { return m_nTool; }
  const std::string& PresetName() const { return m_sPresetName; }
  CMultipleSelector& Grid() { return m_presets.Grid(); }
  ui::CColorSelect& Swatch() { return m_swatch; }
  ui::CBlackComboImageBox& BrushCombo() { return m_brush; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnSavePreset() override { SavePreset(); }
  void OnDeletePreset() override { DeletePreset(); }
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;

 private:
  void DataIn();
  void DataOut();
  OutlinePaneControls ReadControls() const;
  void SetSliders(const OutlinePaneControls& c);
  void UpdateEnabledState();
  void EnableControls();
  void UpdateToolButtons();
  void ApplyControls();
  void ApplyLook();
  void SetPending(bool on);
  bool ReadPresetFile(const std::string& path, bool refresh);
  void OnPresetChosen(int position);
  void RebuildPresetList(const std::string& selectName);
  void SavePreset();
  void DeletePreset();
  void ApplyStrengthOverride();
  std::string ProgramFolder() const;

  bool m_bCreated = false, m_bActive = false, m_bEnabled = false, m_bPending = false;
  int m_nMethod = 0, m_nMode = 0, m_nStyle = 0, m_nSource = 0, m_nTool = 0;
  std::string m_sPresetName;
  PanePresetRunLoad m_runLoad;
  std::string m_sProgramFolder;
  ui::CHeadStatic m_head[5];
  ui::CBlackComboBox m_method, m_style, m_mode;
  ui::CBlackComboImageBox m_brush;
  ui::CColorSelect m_swatch;
};

}  // namespace wyl
