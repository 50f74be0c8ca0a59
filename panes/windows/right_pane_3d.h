// CRightPane3D: the "Material" side pane (docking pane 4006). It gives the
// finished painting paint relief: the pane owns the relief-lighting model
// (material reflectivities, thickness, sharp edges and up to ten lights)
// that the document previews and copies into the painting with Apply. Its
// presets are ".mat" records in the "lights" folders with ".jpg" thumbnails.
#pragma once

#include <array>

#include "painting/relief_light.h"
#include "platform/gui/bitmap.h"
#include "painting/windows/light_ball.h"
#include "panes/material_preset.h"
#include "panes/windows/preset_pane.h"
#include "ui/black_combo_box.h"
#include "ui/black_dlg.h"
#include "ui/black_list_box.h"
#include "ui/color_controls.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;

// The effect chain's list: each place in the chain shown by its picture
// (chain1.bmp to chain3.bmp of the program's "Modules" folder, 34 pixels
// high); a missing picture shows the place's name.
class CChainComboBox : public ui::CBlackComboBox {
 public:
  static constexpr int kPictureHeight = 34;
  CChainComboBox();
  void LoadPictures();
  bool HasPicture(int index) const;
  void DrawItem(Dc& dc, const DrawItemInfo& item) override;

 private:
  std::array<Bitmap, 3> m_pictures;
};

class CRightPane3D : public CPresetPane {
 public:
  static constexpr int kTemplateId = 261, kPaneId = 4006;
  static constexpr int kHeightMap = 1440, kThicknessGraph = 1267, kThickness = 1261, kSharpEdges = 1263,
                       kBall = 1193, kAmbient = 1259, kDiffuse = 1001, kGloss = 1002, kLights = 1055,
                       kAddDistant = 1256, kAddPoint = 1262, kAddAmbient = 1268, kRemoveLight = 1257,
                       kIntensity = 1260, kSwatch = 1194, kChain = 1012, kApply = 1258, kRemove = 1264;

  explicit CRightPane3D(Window* parent = nullptr);
  // The document never keeps a pointer to a model that is gone.
  ~CRightPane3D() override;
  static DialogTemplate Template();

  // Points the document's live model at the pane's.
  void SetDocument(CWYLDoc* doc);
  void OnPaneActivated();
  void OnPaneDeactivated();
  void OnRunStateChanged(int running);
  void ReloadValues();
  void EnableControls();
  // The view's click on a light's handle.
  void SelectLight(int index);

  bool LoadPreset(int position);
  bool SavePreset(std::string* error = nullptr);
  bool DeletePreset();

  CReliefLight& Model() { return m_model; }
  ThicknessCurve& Thickness() { return m_thickness; }
  bool IsActive() const { return m_bActive; }
  bool IsEnabled() const { return m_bEnabled; }
  bool IsPending() const { return m_bPending; }
  PanePresetGrid& Presets() { return m_presets; }
  ui::CBlackListBox& LightList() { return m_lights; }
  CChainComboBox& Chain() { return m_chain; }
  ui::CColorSelect& Swatch() { return m_swatch; }
  CLightBall& Ball() { return m_ball; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnSavePreset() override { SavePreset(); }
  void OnDeletePreset() override { DeletePreset(); }
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;

 private:
  bool MayEdit() const;
  void RefreshPreview();
  void SetPending(bool on);
  void FillLightList();
  void ShowSelectedLight();
  void UpdateThicknessButton();
  void SlidersFromModel();
  void ReflectivitiesFromSliders(bool refresh);
  CReliefLightSource* SelectedLight() const;
  void AddLight(int kind);

  CReliefLight m_model;
  ThicknessCurve m_thickness;
  ui::CHeadStatic m_head[4];
  CLightBall m_ball;
  ui::CBlackListBox m_lights;
  CChainComboBox m_chain;
  ui::CColorSelect m_swatch;
  bool m_bCreated = false, m_bActive = false, m_bEnabled = false, m_bPending = false;
};

}  // namespace wyl
