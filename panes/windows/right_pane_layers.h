// CRightPaneLayers: the "Layers" side pane (docking pane 4008) over its
// apply strip. It edits the document's working layer stack: layers added
// from the effect library, deleted and reordered, their blend mode,
// opacity, clipping and visibility, the stack's PSD-compatible blending,
// and the whole stack saved and loaded as a layer preset. While it is the
// active effect pane the view previews the stack over the painting; Apply
// makes the working stack the applied one, Remove switches that off.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "browsers/windows/layer_list_wnd.h"
#include "browsers/windows/multiple_selector.h"
#include "panes/windows/preset_pane.h"
#include "ui/black_combo_layer_box.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;
class CLayer;
class CLayerMaster;

namespace layers_id {
constexpr int kGrid = 1195, kLibrary = 1345, kAdd = 1165, kPsd = 1006, kVisible = 1155, kClip = 1154,
              kBlend = 1346, kOpacity = 1152, kList = 1058, kSavePsd = 1389, kDel = 1149, kUp = 1150, kDown = 1151,
              kSave = 1265, kDelete = 1266, kApply = 1258, kRemove = 1264;
}

class CRightPaneLayers : public CPresetPane {
 public:
  static constexpr int kTemplateId = 287;
  explicit CRightPaneLayers(Window* parent = nullptr);
  static DialogTemplate Template();

  void OnPaneActivated();
  void OnPaneDeactivated();
  void OnRunStateChanged(int running);
  int OnDocumentEvent(int cls, int kind, int value);
  void RestoreControls();
  void ReloadValues();
  // The painting run's loads: they read the stack and wait for the next activation to show it.
  int LoadPresetByName(const std::string& name);
  int LoadLayerFile(const std::string& path);
  // The stack was loaded elsewhere (the template's own layers): the list follows at the next activation.
  void ShowLoadedStack() { m_bStackWaiting = true; }

  bool IsActive() const { return m_bActive; }
  bool IsEnabled() const { return m_bEnabled; }
  bool IsPending() const { return m_bPending; }
  CMultipleSelector& Presets() { return m_presets.Grid(); }
  CMultipleSelector& EffectLibrary() { return m_library; }
  CMultipleSelectorLayers& LayerList() { return m_list; }
  // The stack index of the selected row, -1 when none.
  int SelectedStackIndex() const;

  // Row thumbnails of the layers that draw live ones, and the rows' clip states.
  void RefreshThumbnails();

  // The layered PSD export; without it the document's own export asks for the file.
  std::function<void()> m_fnSavePsd;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnSavePreset() override { SavePreset(); }
  void OnDeletePreset() override { DeletePreset(); }
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnSize(int cx, int cy) override;
  bool OnMouseWheel(unsigned keys, int delta, Point pt) override;

 private:
  CLayerMaster* Stack() const;
  CLayer* SelectedLayer() const;
  void UpdateEnabledState();
  void FillLayerList();
  void FillEffectLibrary();
  void RebuildPresetList(const std::string& selectName);
  void SelectLayerId(int id);
  void UpdateSelectionControls();
  void RecordChange();
  void SetPending(bool on);
  void AddLayer(int type, int gap = -1);
  void DeleteSelected();
  void DragOutSelected();
  void MoveRowToGap(int row, int gap);
  void OnLayerListNote(int code);
  bool MakeRowThumbnail(const CLayer& layer, CISImageEx& thumb) const;
  void SetRowState(int row, const CLayer& layer);
  void MoveSelected(int step);
  void SetVisible(bool on);
  bool LoadStackFile(const std::string& path, bool refresh);
  void MakePresetThumbnail(const CLayerMaster& stack, CISImageEx& sample) const;
  void SavePreset();
  void DeletePreset();
  bool Checked(int id) const;
  void SetChecked(int id, bool on);

  bool m_bCreated = false, m_bActive = false, m_bEnabled = false, m_bPending = false;
  int m_bPsdCompatible = 1;
  bool m_bStackWaiting = false;
  int m_nLayoutBottom = 600;  // the lowest control's bottom (pixels) + 15
  std::string m_sPresetName;
  PanePresetRunLoad m_runLoad;
  ui::CHeadStatic m_head[3];
  ui::CBlackComboLayerBox m_blend;
  CMultipleSelector m_library;
  CMultipleSelectorLayers m_list;
};

}  // namespace wyl
