// CRightPaneDlg: the Painter pane (docking pane 4001). It shows the current
// preset, the palette, the brush size range and stroke count, the output
// size and canvas, and the sliders of the painter's main style values; it
// commits them into the application's settings before a painting starts and
// reloads them after a preset or settings were read. It starts and stops the
// painting through its host (the main frame), and while a run goes the
// preset list gives way to the brush-size window and the run display.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "panes/painter_pane_values.h"
#include "ui/black_dlg.h"
#include "browsers/windows/preset_selector.h"
#include "ui/black_combo_box.h"
#include "ui/brush_size_wnd.h"
#include "ui/color_controls.h"
#include "ui/head_static.h"
#include "ui/palette_combo.h"
#include "ui/slider_control.h"

namespace wyl {

class CWYLDoc;
class Profile;
class CRightPaneAdvDlg;
class CRightPaneFinal;
class CRightPanelStartDlg;

// What the Painter pane asks of the main frame.
class PainterPaneHost {
 public:
  virtual ~PainterPaneHost() = default;
  // Shows docking pane 4001 and its tab.
  virtual void ActivatePainterPane() {}
  // The document's start (or continue of a paused run), with its messages.
  virtual void StartPainting() {}
  // The document's stop with the wait window while the worker ends.
  virtual void StopPainting() {}
  // The welcome/info pane's template line.
  virtual void ShowTemplateText(const std::string& text) { (void)text; }
};

// The run display under the brush-size window: the run's progress and its status lines.
class RunDisplay : public Window {
 public:
  void SetProgress(int perMille, const std::string& line1, const std::string& line2);
  int Progress() const { return m_nPerMille; }
  const std::string& Line1() const { return m_line1; }
  const std::string& Line2() const { return m_line2; }
  void SetPaused(bool paused) { m_bPaused = paused, Invalidate(); }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;

 private:
  int m_nPerMille = 0;
  bool m_bPaused = false;
  std::string m_line1, m_line2;
};

class CRightPaneDlg : public ui::CBlackDlg {
 public:
  static constexpr int kTemplateId = 131;
  explicit CRightPaneDlg(Window* parent = nullptr);
  ~CRightPaneDlg() override;
  static DialogTemplate Template();

  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  CWYLDoc* GetDocument() const { return m_pDoc; }
  void SetProfile(Profile* profile) { m_pProfile = profile; }
  void SetHost(PainterPaneHost* host) { m_pHost = host; }
  // The other panes it passes events on to (not owned; any may be null).
  void SetPanes(CRightPaneAdvDlg* advanced, CRightPaneFinal* final, CRightPanelStartDlg* strip) {
    m_pAdvanced = advanced, m_pFinal = final, m_pStrip = strip;
  }

  // --- values ---
  void CommitValues();
  void ReloadValues();
  void ReloadSizes();
  // The document changed the clear-canvas setting.
  void ReloadClearCanvas();
  // "Paint Non-Stop": the non-stop switch goes on.
  void SetNonStop();
  // A wheel turn the main frame hands over: only the slider under the pointer moves.
  bool RouteWheel(unsigned keys, int delta, Point screen);
  // Whether the pointer (screen point) lies over the preset list of the shown pane.
  bool IsCursorOverPresets(Point screen) const;
  const PainterPaneValues& Values() const { return m_values; }

  // --- presets ---
  // The preset choice: the template (and variation) becomes the current one,
  // its values go into the application and the pane, and the list shows it.
  bool SelectPreset(const std::filesystem::path& templatePath, int variation, std::string* error = nullptr);
  // The application's current template changed (another pane chose it): the
  // pane takes its looks, palettes and values and lists it.
  void OnTemplateSelected();
  // Lists the application's current template and its variations in the preset list.
  void ListPresetAndVariations();
  CPresetSelector& Presets() { return m_presets; }

  // --- run ---
  void Start();
  void Stop();
  void OnRunningChanged(int running);
  void OnPauseChanged(int paused);
  void ShowBrushStage(int stage, const std::string& label);
  void RefreshBrushSizeLevel();
  // The document's event broadcast: only the run's change of the speed (event 6, code 13) matters.
  int OnDocumentEvent(int event, int code, int value);
  void SetRunProgress(int perMille, const std::string& line1, const std::string& line2);
  int IsRunningShown() const { return m_bRunning; }
  ui::CBrushHWnd& BrushWindow() { return m_brush; }
  ui::CPaletteCombo& PaletteCombo() { return m_palette; }
  ui::CColorStatic& CanvasSwatch() { return m_canvasSwatch; }
  // The canvas colour dialog of the swatch: the document's canvas colour,
  // fill brush and base-colour switch in and, on OK, out.
  void ChooseCanvasColor();
  // "Edit in Template Editor" (32887, the preset list's menu): the editor on
  // the current template; a save rescans the presets and selects the saved one.
  static constexpr int kEditInTemplateEditor = 32887, kPresetMenu = 319;
  void EditInTemplateEditor();
  // The palette file the chosen palette entry names (empty: the template's own palette).
  const std::string& CurrentPalettePath() const { return m_sPalettePath; }
  // Entry `index` of a template's palette list ("" when the file or the entry is missing).
  static std::string ReadPaletteListEntry(const std::filesystem::path& listFile, int index);
  // The editor (the frame installs it): true when it saved, with the file written.
  std::function<bool(const std::filesystem::path& templatePath, std::filesystem::path* saved)> m_fnEditTemplate;
  ui::CBlackComboBox& OutputSizeList() { return m_outputSize; }
  RunDisplay& Display() { return m_display; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void DataIn();
  void DataOut();
  void UpdateStrokesEdit();
  void UpdateSizeLink();
  void UpdateSpeedButton();
  void UpdateSmartButton();
  void UpdateGraphButton();
  void FillPaletteCombo();
  void FillCanvasKinds();
  void ApplyRules(const std::vector<PaneControlRule>& rules);
  void ApplyTemplateLooks(const std::filesystem::path& templatePath);
  void ShowCanvasColor();
  Profile& Settings() const;

  CWYLDoc* m_pDoc = nullptr;
  Profile* m_pProfile = nullptr;
  PainterPaneHost* m_pHost = nullptr;
  CRightPaneAdvDlg* m_pAdvanced = nullptr;
  CRightPaneFinal* m_pFinal = nullptr;
  CRightPanelStartDlg* m_pStrip = nullptr;
  PainterPaneValues m_values;
  ui::CHeadStatic m_head[6];
  ui::CColorStatic m_canvasSwatch;  // the canvas colour (1381)
  ui::CPaletteCombo m_palette;
  ui::CBlackComboBox m_outputSize;
  ui::CSliderControl m_sizeButtons[3];  // 1190, 1191, 1193 beside their edits
  CPresetSelector m_presets;
  ui::CBrushHWnd m_brush;
  RunDisplay m_display;
  int m_bRunning = 0;
  int m_bGraphAtStart = 0;
  bool m_bFilling = false;  // the pane's own writes into its edits
  std::string m_sPalettePath;
  void OnPaletteChosen(int code);
};

}  // namespace wyl
