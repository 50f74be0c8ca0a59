// CRightPane360: the "360" side pane (docking pane 4021). It leads through
// painting a 360-degree panorama in four steps: the equirectangular input
// becomes a cube cross, the cross is painted, the painted cross becomes an
// equirectangular result, and the result is saved. It also sets the
// document's 360 preview zoom and opens the panorama viewer. Each step is
// open only when it makes sense, and none while a painting runs.
#pragma once

#include "panes/panorama_pane_values.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;
class CRightPaneDlg;

class CRightPane360 : public ui::CBlackDlg {
 public:
  static constexpr int kTemplateId = 325, kPaneId = 4021;
  static constexpr int kToCubic = 1377, kSize2K = 1380, kSize4K = 1107, kSize8K = 1108, kPaint = 1164,
                       kToEquirect = 1378, kWidth = 1001, kSeams = 1006, kResetStep3 = 1163, kSave = 1379,
                       kFit = 1298, kZoom = 1067, kActual = 1068, kViewer = 1299;

  explicit CRightPane360(Window* parent = nullptr);
  static DialogTemplate Template();

  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  void SetPainter(CRightPaneDlg* painter) { m_pPainter = painter; }
  void OnPaneActivated();
  void OnPaneDeactivated();
  void OnRunStateChanged(int running);
  void ReloadValues();
  void EnableSteps();

  bool IsActive() const { return m_bActive; }
  bool IsViewerShown() const { return m_bViewerShown; }
  const PanoramaPaneValues& Values() const { return m_values; }
  const PanoramaControls& Controls() const { return m_controls; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void DataIn();
  void DataOut();
  void Update360Button();
  void CloseViewer();

  CWYLDoc* m_pDoc = nullptr;
  CRightPaneDlg* m_pPainter = nullptr;
  ui::CHeadStatic m_head[2];
  PanoramaPaneValues m_values;
  PanoramaControls m_controls;
  bool m_bCreated = false, m_bActive = false, m_bViewerShown = false;
};

}  // namespace wyl
