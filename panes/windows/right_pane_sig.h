// CRightPaneSig: the "Sign" side pane (docking pane 4024) over its apply
// strip. It keeps a library of saved signatures, chooses how the signature
// is drawn (a plain pen or a brush model and its size), its colour, blend
// mode, opacity, size and place near a lower corner, renders it into the
// document's signature mask and shows it in the document's corner preview.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "browsers/windows/multiple_selector.h"
#include "panes/windows/preset_pane.h"
#include "tools/signature_library.h"
#include "tools/signature_strokes.h"
#include "ui/black_combo_layer_box.h"
#include "ui/black_dlg.h"
#include "ui/color_wheels.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;

namespace sig_id {
constexpr int kGrid = 1195, kWheel = 1101, kModel = 1347, kBrushSize = 1327, kBlend = 1346, kOpacity = 1152,
              kSize = 1328, kCorner = 1331, kX = 1329, kY = 1330, kSaveToLibrary = 1020, kDraw = 1015, kSave = 1265,
              kDelete = 1266, kApply = 1258, kRemove = 1264;
}

class CRightPaneSig : public CPresetPane {
 public:
  static constexpr int kTemplateId = 344;
  explicit CRightPaneSig(Window* parent = nullptr);
  static DialogTemplate Template();

  // The folder whose "BrushesSig" holds the brush models (default: the stock content folder).
  void SetProgramFolder(const std::string& folder) { m_sProgramFolder = folder; }

  void EnterPreview();
  void LeavePreview();
  void OnPaintingStateChanged();
  int OnDocEvent(int source, int event, int argument);
  void RestoreControls();

  // The signature the pane renders, and its brush model ("Basic": the plain pen).
  const CSignatureStrokes& Strokes() const { return m_strokes; }
  const std::string& Model() const { return m_sModel; }
  // Takes a drawn signature (cropped to its box), renders it and stores it as the latest.
  void TakeDrawnSignature(const CSignatureStrokes& drawn);
  // Loads a library file into the pane and the document; false when it does not read.
  bool LoadLibraryEntry(const std::string& path);
  std::string SaveToLibrary(const std::string& name, bool ask);

  bool IsEnabled() const { return m_bEnabled; }
  bool IsPreviewActive() const { return m_bPreview; }
  CMultipleSelector& Library() { return m_presets.Grid(); }
  ui::CColorWheelCtrl& Wheel() { return m_wheel; }

  // The draw-signature dialog (the frame installs it): true with the drawing on OK.
  std::function<bool(Window* parent, CSignatureStrokes* drawn)> m_fnDrawSignature;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnSavePreset() override { AskAndSave(); }
  void OnDeletePreset() override { DeleteEntry(); }
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;

 private:
  void RefreshEnableState();
  void ApplyToDocument();
  void RenderSignatureMask();
  void FillModelList();
  void SelectModel(const std::string& name);
  void FillLibrary(const std::string& selectPath);
  void AskAndSave();
  void DeleteEntry();
  bool HasOutput() const;
  PanePresetGrid::WriteRecord RecordWriter();
  PanePresetGrid::MakeThumbnail ThumbnailMaker(bool latest);
  std::string ProgramFolder() const;

  bool m_bCreated = false, m_bEnabled = false, m_bPreview = false, m_bLatestCurrent = false;
  CSignatureStrokes m_strokes;
  std::string m_sModel = "Basic", m_sCurrentName, m_sProgramFolder;
  ui::CHeadStatic m_head[4];
  ui::CBlackComboLayerBox m_blend, m_model;
  ui::CColorWheelCtrl m_wheel;
};

}  // namespace wyl
