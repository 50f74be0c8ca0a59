// The full-screen edit mode (the tablet mode): a borderless window over the
// whole monitor showing the painting with large controls, laid out by the
// graphic-object layout "wyl4.dat". CTestMyWnd is the layout window: it
// draws the painting into the picture area (object 11), holds the preset
// list (over object 7), takes retouch strokes on the picture and shows a
// busy animation while a painting runs. CTestFullScreenDlg owns it and turns
// its "finished" notifications into document commands.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "browsers/windows/multiple_selector.h"
#include "document/document_host.h"
#include "imaging/quick_bitmap.h"
#include "tools/windows/graphic_object_wnd.h"
#include "ui/black_dlg.h"

namespace wyl {

class CWYLDoc;

namespace fullscreen_id {
constexpr int kOpen = 5, kSaveAs = 6, kPresetArea = 7, kPicture = 11, kStart = 12, kPause = 13, kStop = 14,
              kPresetsPage = 15, kBrushPage = 16, kRetouchPage = 17, kSavePage = 18, kClose = 19, kPausedMark = 21,
              kArtsy = 1003, kMaxSize = 1006, kWetDry = 1008, kQuality = 1010, kAutoSize = 1014, kCanvasTool = 2004,
              kUnderpaintTool = 2005, kSoftRevealTool = 2006, kInputTool = 2007, kRevertTool = 2008,
              kResetRetouch = 2010, kApplyRetouch = 2011, kSaveAs2 = 3002, kSaveHalf = 3003, kSaveNoCanvas = 3004,
              kPresetsCaption = 9100;
constexpr int kNotifyMessage = 2054, kCloseTimer = 1, kBusyTimer = 12;
}  // namespace fullscreen_id

class CTestMyWnd : public CGraphicObjectWnd {
 public:
  CTestMyWnd();
  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  CWYLDoc* GetDocument() const { return m_pDoc; }
  void SelectPreset(const std::filesystem::path& templatePath);
  void SetRunning(bool running);
  void SetRunState(int state);
  void PlacePresetSelector();
  void RequestClose();
  void UpdateBusyAnimation();

  CMultipleSelector& Presets() { return m_presets; }
  const Rect& DrawnPicture() const { return m_rcDrawn; }
  bool IsBusyTimerOn() const { return m_bBusyTimer; }

  CQuickBitmap m_picture, m_thumbnail;
  int m_nProgress = 0;
  // The timer's close (the document ends the mode) and a preset chosen in the list.
  std::function<void()> m_fnClose;
  std::function<void(const std::string& fileName)> m_fnChoosePreset;
  // A folder item of the list ("..": back to the root of the presets).
  std::function<void(const std::string& folder)> m_fnEnterFolder;
  std::function<void(CMultipleSelector& list)> m_fnFillPresets;

 protected:
  void OnDrawLayer(Dc& dc, int layer_id) override;
  void OnLayerShown(int layer_id) override;
  void OnTimer(int id) override;
  void OnSize(int cx, int cy) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;

 private:
  void DrawContent(Dc& dc);
  bool IdleWithOutput() const;
  bool PictureFraction(Point pt, double* fx, double* fy) const;
  void Dab(Point pt, bool dragging);
  void SteerPainter(Point pt);

  CMultipleSelector m_presets;
  CWYLDoc* m_pDoc = nullptr;
  Rect m_rcDrawn;
  bool m_bPressed = false, m_bBusyTick = false, m_bBusyTimer = false;
  double m_dPhase = 0;
};

class CTestFullScreenDlg : public ui::CBlackDlg {
 public:
  static constexpr int kTemplateId = 305;
  explicit CTestFullScreenDlg(Window* parent = nullptr);
  static DialogTemplate Template();

  CTestMyWnd& Layout() { return m_layout; }
  void SetDocument(CWYLDoc* doc);
  // The window the document's commands go to (the main frame).
  Window* m_pCommandTarget = nullptr;
  void ShowAutoBrushSize();
  void FitToMonitor();
  bool IsToolMode() const { return m_bToolMode; }

  // A "finished" notification of the layout window on object `id`.
  void OnObjectFinished(int id);

 protected:
  bool OnInitDialog() override;
  void OnSize(int cx, int cy) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void LeaveRetouchTool();
  void CommitRetouch();
  void UpdateRetouchTools();
  void Command(int id);
  bool IdleWithOutput() const;

  CTestMyWnd m_layout;
  CWYLDoc* m_pDoc = nullptr;
  bool m_bToolMode = false;
  bool m_bUnderpaint = true, m_bDryReveal = true, m_bCanvas = true;
};

class CMainFrame;
// The mode as the main frame makes it: its presets, its commands and its close.
std::unique_ptr<IFullScreenEditor> MakeFrameFullScreenEditor(CMainFrame& frame);

// The document's handle on the mode.
class FullScreenEditor : public IFullScreenEditor {
 public:
  explicit FullScreenEditor(Window* owner);
  ~FullScreenEditor() override;
  bool LoadLayout(const std::filesystem::path& file) override;
  void Create(CWYLDoc& doc) override;
  void SetTemplatePath(const std::filesystem::path& path) override;
  void SetControlsEnabled(bool enabled) override;
  void SetBitmap(const CQuickBitmap& bitmap, bool invalidate) override;
  void SetRunState(int state) override;
  void Show() override;
  void End(int result) override;

  CTestFullScreenDlg& Dialog() { return *m_dlg; }

 private:
  Window* m_pOwner;
  std::unique_ptr<CTestFullScreenDlg> m_dlg;
  std::string m_layoutFile;
};

}  // namespace wyl
