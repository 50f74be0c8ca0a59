// CBrushAlignDlg: "Brush Template Preview" (dialog 333). Gives each brush of
// a 10 x 10 brush sheet its stroke angle (slider, wheel, Guess from the ink,
// Auto Align All) and shows how the template's sweep settings treat the
// brush; Save writes the angles into the user copy of the template's ".br7"
// file. The chain gap slider writes into the template's brush-engine block at
// once and Cancel restores it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "templates/brush_angles.h"
#include "templates/brush_sweep.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"
#include "ui/image_wnd.h"

namespace wyl {

class CUserDiffData;
class CBrushEngineParams;

class CBrushAlignDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 333, kTile = 1000, kBrushEdit = 1001, kBrushSlider = 1022, kColumn = 1252, kRow = 1253,
         kPrev = 1399, kNext = 1400, kAngleSlider = 1023, kAngleEdit = 1401, kGuess = 1060, kAutoAlign = 1020,
         kReset = 1163, kPreviewHead = 1514, kPreview = 1512, kGapSlider = 1515, kGapEdit = 1516, kDescription = 1513 };
  // overlay: the template folders; templateName: the template's file name;
  // block: the template's brush-engine parameters (may be null).
  CBrushAlignDlg(Window* parent, CUserDiffData* overlay, std::string templateName, CBrushEngineParams* block);
  ~CBrushAlignDlg() override;
  static DialogTemplate MakeTemplate();

  // The sheet: a picture path loaded on opening, or a picture given before.
  std::filesystem::path m_sSheetPath;
  void SetSheet(const CISImageEx& sheet) { m_sheet.Copy(sheet); m_bSheetGiven = true; }

  const CBrushAngles& Angles() const { return m_angles; }
  std::filesystem::path AnglesFileUserPath() const;
  int BrushNumber() const { return m_nBrush; }
  int AngleDegrees() const { return m_nAngleDeg; }
  int ChainGap() const { return m_nChainGap; }
  int CurrentTile() const { return m_nCurTile; }
  int LastPreviewResult() const { return m_nPreviewResult; }
  const SweepPreviewStats& LastStats() const { return m_stats; }
  ui::CImgWnd& TileWindow() { return m_tileWnd; }
  ui::CImgWnd& PreviewWindow() { return m_previewWnd; }
  // The last Auto Align All: aligned, empty slots, round brushes.
  int m_nAligned = 0, m_nEmptySlots = 0, m_nRound = 0;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  std::string AnglesFileName() const;
  bool SelectTile(int k);
  void RefreshAngle();
  void ShowColumnRow();
  void StepBrush(int delta);
  bool Guess(int k, bool check);
  void AutoAlignAll();
  void SetAngleDegrees(int deg);
  void UpdatePreview();
  void PlaceMarker(float cx, float cy);

  CUserDiffData* m_pOverlay;
  std::string m_sTemplateName;
  CBrushEngineParams* m_pBlock;
  CBrushAngles m_angles;
  CISImageEx m_sheet;
  bool m_bSheetGiven = false;
  ui::CImgWnd m_tileWnd, m_previewWnd;
  ui::CHeadStatic m_head;
  std::vector<uint8_t> m_tileBytes;
  int m_nTileSize = 0;
  int m_nCurTile = -1;
  int m_nBrush = 0;
  int m_nAngleDeg = 0;
  int m_nChainGap = 12;
  int m_nOpeningChainGap = 12;
  int m_bEmpty = 0;
  int m_nPreviewResult = -1;
  SweepPreviewStats m_stats;
};

}  // namespace wyl
