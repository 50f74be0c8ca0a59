// CPanelPainting: the "Mouse Assisted Painting" page of the quick-tool pane.
// Seven tool buttons choose how the mouse paints, the current template's
// brushes show as a grid of tiles where single brushes can be banned or
// given a lower probability, one slider sets the mouse brush pressure and
// one the Non Stop / Pause / Stop choice of the detail cycles. The panel
// only writes values into the document; the painting run and the canvas
// view act on them.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include "browsers/windows/brush_selector.h"
#include "ui/animated_timer_wnd.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"

namespace wyl {

class CWYLDoc;

class CPanelPainting : public ui::CBlackDlg {
 public:
  static constexpr int kDialogId = 283;
  static constexpr int kAutoId = 1015, kAreaAutoId = 1016, kRepaintId = 1017, kSelectedOnlyId = 1018,
                       kSoftRevealId = 1019, kUnderpaintId = 1020, kFineAreaId = 1021;
  static constexpr int kPressureId = 1314, kListId = 1289, kProbHeadId = 1035, kHeadId = 1034,
                       kProbabilityId = 1000, kBanId = 1290, kPauseId = 1338, kSaveId = 1292, kBusyId = 1344;
  static constexpr int kMaxStored = 100;

  explicit CPanelPainting(Window* parent);
  ~CPanelPainting() override;

  // Creates the page as a child of the host, sized to it.
  bool Build(Window& host);

  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  CWYLDoc* GetDocument() const { return m_pDoc; }
  // The program's answer to "Save Changes To Favorites" (the chosen preset
  // with a snapshot of the settings goes to the favourite sheet).
  std::function<void(int flag)> m_fnSaveToFavorites;

  // What the frame calls.
  void EnableBrushTools(bool running);
  void DisableBrushTools();
  void ShowPausePoints();
  // Shows the brush sheet of a template file (its ".preview" companion):
  // kept as pending until the page and its list exist.
  void LoadBrushTiles(const std::string& template_path);
  // Copies the document's banned flags and probability reductions onto the tiles.
  void RestoreBrushChoices();
  void StoreBrushChoices();

  // Tool buttons (mode 0..6).
  void OnAutoBrush();
  void OnAreaAutoBrush();
  void OnRepaint();
  void OnSelectedOnlyBrush();
  void OnSoftRevealBrush();
  void OnUnderpaintRevealBrush();
  void OnFineAreaAutoBrush();
  void OnBanBrush();
  void OnSaveChangesToFavorites();
  void UpdateModeButtons();

  CBrushSelector& List() { return m_list; }
  ui::CAnimatedTimerWnd& Busy() { return m_busy; }
  bool ChangesPending() const { return m_nChangesPending != 0; }
  const std::string& PendingTemplate() const { return m_strPending; }
  int BusyTop() const { return m_nBusyTop; }

  static DialogTemplate Template();

 protected:
  bool OnInitDialog() override;
  void OnSize(int cx, int cy) override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnTimer(int id) override;
  bool OnMouseWheel(unsigned keys, int delta, Point pt) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void SetTool(int mode, bool grey, bool keep_selection, bool clear_full_view);
  void MarkChanged();

  CWYLDoc* m_pDoc = nullptr;
  ui::CAnimatedTimerWnd m_busy;
  ui::CHeadStatic m_headProb, m_head;
  CBrushSelector m_list;
  std::string m_strPending;
  int m_nBusyTop = 0;
  std::map<int, Rect> m_layout;
  Size m_szLayout;
  int m_nChangesPending = 0;
  bool m_bBuilt = false;
};

}  // namespace wyl
