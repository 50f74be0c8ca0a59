// CRightPaneCanvas: the "Canvas" side pane (docking pane 4007). It lays a
// canvas texture over the finished painting: the document's working canvas
// (texture, strength, paint tenuity, custom tenuity profile, canvas in flat
// areas) is edited here, previewed by the document and copied into the
// painting with Apply. Its presets are ".prs" records in the "canvas"
// folders with ".ppg" thumbnails.
#pragma once

#include <string>
#include <vector>

#include "panes/canvas_preset.h"
#include "panes/windows/preset_pane.h"
#include "ui/black_combo_box.h"
#include "ui/black_dlg.h"
#include "ui/black_profile.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;

class CRightPaneCanvas : public CPresetPane {
 public:
  static constexpr int kTemplateId = 264, kPaneId = 4007;
  static constexpr int kCanvasList = 1012, kStrength = 1268, kFlatAreas = 1465, kTenuity = 1039, kProfile = 1194;
  static constexpr int kApply = 1258, kRemove = 1264;

  explicit CRightPaneCanvas(Window* parent = nullptr);
  static DialogTemplate Template();

  void OnPaneActivated();
  void OnPaneDeactivated();
  void OnRunStateChanged(int running);
  void ReloadValues() {}
  void EnableControls();

  // The canvas list: display names and, in the same order, full paths ("" = no canvas).
  const std::vector<std::string>& CanvasNames() const { return m_names; }
  const std::vector<std::string>& CanvasPaths() const { return m_paths; }
  bool LoadPreset(int position);
  bool SavePreset(std::string* error = nullptr);
  bool DeletePreset();

  bool IsActive() const { return m_bActive; }
  bool IsEnabled() const { return m_bEnabled; }
  bool IsPending() const { return m_bPending; }
  PanePresetGrid& Presets() { return m_presets; }
  ui::CBlackComboBox& CanvasCombo() { return m_canvas; }
  ui::CBlackComboBox& TenuityCombo() { return m_tenuity; }
  ui::CBlackProfile& ProfileEditor() { return m_profile; }
  // The profile editor's points as the pane keeps them (x and y times 10000).
  const std::vector<uint32_t>& PointsX() const { return m_pointsX; }
  const std::vector<uint32_t>& PointsY() const { return m_pointsY; }

  // The canvas list below `programFolder`: no canvas, the two stock canvases,
  // then the folder's "Canvas/*.jpg" sorted by path without regard to case.
  static void BuildCanvasList(const std::string& programFolder, std::vector<std::string>& names,
                              std::vector<std::string>& paths);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnSavePreset() override { SavePreset(); }
  void OnDeletePreset() override { DeletePreset(); }
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;

 private:
  bool MayEdit() const;
  bool FlatAreasChecked() const;
  void SetProfileEditable();
  void StoreProfile();
  void RefreshPreview();
  void SetPending(bool on);
  void SelectCanvasOfDocument();
  std::string ProgramFolder() const;

  ui::CHeadStatic m_head[3];
  ui::CBlackComboBox m_canvas, m_tenuity;
  ui::CBlackProfile m_profile;
  std::vector<std::string> m_names, m_paths;
  std::vector<uint32_t> m_pointsX, m_pointsY;
  bool m_bCreated = false, m_bActive = false, m_bEnabled = false, m_bPending = false;
};

}  // namespace wyl
