// CWYLView: the canvas view. It shows the input photo before painting, the
// live canvas while the worker paints (fitted to 90 % of the client, or 1:1
// with the 100 % view), the output afterwards, and the run's status overlay;
// without a picture it shows the welcome screen.
//
// While a run goes the worker writes the document's display bitmap; the view
// then draws its own copy, taken while the worker waits in its repaint
// report (message 2049 code 0), so a paint never meets a half-written picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <atomic>

#include "app/view_overlays.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/window.h"
#include "ui/black_scroll_bar.h"
#include "ui/multi_roller_inline.h"

namespace wyl {

class CWYLDoc;
class CISImageEx;
class CLayerMaster;

class CWYLView : public Window {
 public:
  CWYLView();
  ~CWYLView() override;
  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  CWYLDoc* GetDocument() const { return m_pDoc; }

  // 0 input, 1 output fitted, 2 output 1:1, 3 output at half size.
  int GetViewMode() const { return m_nViewMode; }
  void SetViewMode(int mode);
  // The worker's repaint report: copy the picture when the run refreshed it
  // (the worker waits meanwhile); the view paints it with its next paint.
  void OnWorkerRepaint();
  // The next report of a run copies the display bitmap whatever its version.
  void ForgetRunSnapshot();
  // The display's version the view's copy holds (read by the worker).
  uint64_t CopiedDisplayVersion() const { return m_nCopiedVersion.load(); }
  // A new picture or mode: re-centred, the scroll ranges taken from the
  // picture's drawn size (shown only while there is a picture).
  void ResetScrollRange();
  // Moves the picture to (width x fx, height x fy) of its drawn size, clamped
  // into the scroll ranges.
  void ScrollToFraction(double fx, double fy);
  Point GetScrollOffset() const { return Point(m_nScrollX, m_nScrollY); }
  // -h..h and -v..v, 0 when the picture cannot be scrolled that way.
  int HorzScrollLimit() const { return m_nLimitX; }
  int VertScrollLimit() const { return m_nLimitY; }
  ui::CBlackScrollBar& HorzBar() { return m_sbHorz; }
  ui::CBlackScrollBar& VertBar() { return m_sbVert; }
  // Shows the bars while there is a picture and nothing lies over the view.
  void UpdateScrollBars();
  // The pane preview follows the visible part (material, canvas, layers).
  void RefreshPanePreview();
  Size GetClientSize() const;
  // The pixel of a w x h image under a client point (the image laid where
  // the picture was drawn); false when either has no size.
  bool ViewToImage(Point pt, int w, int h, Point& out) const;

  // Crop mode (the input shown with a selection that the painting paints).
  // The rectangle is in display-bitmap pixels.
  bool IsCropMode() const { return m_bCropMode; }
  Rect GetCropRect() const { return m_rcCrop; }
  // Switches crop mode; on, an empty selection becomes the whole picture.
  void ToggleCropMode();
  // A new picture: crop mode ends and its selection is forgotten.
  void LeaveCropMode() {
    m_bCropMode = false;
    m_rcCrop = Rect();
  }
  void SetCropRect(const Rect& r);
  // The crop's corners kept inside the picture, the picture rebuilt and
  // darkened outside the selection.
  void ClampCropSelection();
  // The painting-state picture shown now ("" none).
  const std::string& StatusPictureName() const { return m_sStatusName; }
  // A right click while painting pauses or resumes; afterwards the bars are refreshed.
  void SetPauseHandler(std::function<void()> fn) { m_onPauseToggled = std::move(fn); }
  // The pointer rests on a preset of a preset list: its quick-preview file
  // name and its label ("HOLD" frees a shown preview). Shown after 500 ms
  // (200 ms when one is shown already) while idle.
  void PreviewPreset(const std::string& name, const std::string& label);
  void LoadHoverPreview(const std::string& name);
  bool HasHoverPreview() const { return !m_hoverPx.empty(); }
  // Whether the pointer is over a preset list, and where a preview file lives ("" none).
  void SetHoverHooks(std::function<bool()> overPresets, std::function<std::string(const std::string&)> resolve) {
    m_overPresets = std::move(overPresets);
    m_resolvePreview = std::move(resolve);
  }
  static constexpr int kTimerBusy = 9, kTimerHoverLoad = 22, kTimerHoverCheck = 23;
  // True while something lies over the view that takes the wheel and the keys.
  void SetOverlayTarget(std::function<Window*()> fn) { m_overlayTarget = std::move(fn); }
  // A click on a light's handle in the material preview: the pane selects
  // that light of its list.
  void SetLightSelectHandler(std::function<void(int)> fn) { m_onSelectLight = std::move(fn); }
  // The handles of light i as last drawn (main, falloff; empty when not drawn).
  Rect LightHandleRect(int i) const { return i >= 0 && i < kMaxLightHandles ? m_rcLightMain[i] : Rect(); }
  Rect LightFalloffRect(int i) const { return i >= 0 && i < kMaxLightHandles ? m_rcLightFalloff[i] : Rect(); }
  int SelectedLight() const { return m_nSelectedLight; }
  static constexpr int kMaxLightHandles = 10;
  // The magnifier loupe of a paused painting: on with the right click that
  // pauses, off with the one that resumes; it follows the pointer.
  bool IsLoupeOn() const { return m_bLoupe; }
  // The on-screen guide's page picture, bottom-left; a click toggles its
  // small form, one in its top-left 15 x 15 px closes the guide.
  Rect GuideRect() const { return m_rcGuide; }
  bool IsGuideMinimized() const { return m_bGuideMin; }
  const std::string& GuideName() const { return m_sGuideName; }
  // The chosen impression's thumbnail, bottom-right while an impression is
  // current (null clears it); a click on it asks to show the impressions.
  void SetImpressionPicture(const CISImageEx* picture);
  bool HasImpressionBadge() const { return !m_badgePx.empty(); }
  Rect ImpressionBadgeRect() const { return m_rcBadge; }
  void SetImpressionBadgeHandler(std::function<void()> fn) { m_onBadge = std::move(fn); }
  Rect LoupeRect() const { return m_rcLoupe; }
  // The two status lines and the progress (per mille) the overlay shows.
  void SetRunStatus(const std::string& line1, const std::string& line2, int progress);
  // The engine's progress message (percent done, node about to run): stored
  // and painted at once. Ended with progress 0.
  void OnEngineProgress(int progress, int node);
  int EngineProgress() const { return m_nEngineProgress; }
  int EngineNode() const { return m_nEngineNode; }
  bool HasNodeThumbnail() const { return !m_nodeThumb.empty(); }

  // Keys pressed over the view go to the image browser while it is open
  // (the function answers whether it took the key).
  void SetKeyForward(std::function<bool(int vk)> fn) { m_forwardKey = std::move(fn); }
  // The run's flashback snapshots as the document reports them (any thread):
  // one written at an index, the painting taken back to one.
  void NoteFlashbackWritten(int index);
  void NoteFlashbackRestored();
  void ResetFlashbacks() {
    m_nFlashbackCount = 0;
    m_nRestoredStrokes = -1;
    m_nFlashHover = -1;
  }
  int FlashbackCount() const { return m_nFlashbackCount.load(); }
  // The in-canvas controls as last drawn (empty when not shown).
  Rect FlashbackBarRect() const { return m_rcFlashBar; }
  int FlashbackHover() const { return m_nFlashHover; }
  Rect RevealBarRect() const { return m_rcRevealBar; }
  Rect StripRect() const { return m_rcStrip; }
  Rect CaptureBadgeRect() const { return m_rcCaptureBadge; }
  Rect CaptureButtonRect() const { return m_rcCaptureButton; }
  // "Skip Dry Reveal (Debug)" over the live strip while Shift is held.
  Rect DebugButtonRect() const { return m_nDebugButtonShown == 2 ? m_rcDebugButton : Rect(); }
  const std::string& CaptureText() const { return m_sCaptureText; }
  ui::CMultiRollerInline& LiveStrip() { return m_strip; }
  const RevealSets& LiveSets() const { return m_revealSets; }
  // The retouch or inpaint brush's outline and the clone source's marker as
  // last drawn, and the last pointer position over the view.
  Rect BrushOutline() const { return m_rcBrush; }
  Rect CloneMarker() const { return m_rcCloneMarker; }
  Point LastPointer() const { return m_ptLast; }
  // The cursor resource shown now (0 the arrow).
  int CursorId() const { return m_nCursorId; }
  // The chosen layer's placement frame as last drawn (empty when not shown).
  Rect LayerFrameRect() const { return m_rcLayerFrame; }

  // Where the picture was last drawn, the client centre's picture point.
  Rect GetImageRect() const { return m_rcImage; }
  void GetImageCenterPoint(int& x, int& y) const;
  int SnapshotWidth() const { return m_nSnapW; }
  // Called once, after the view's first paint.
  void SetFirstPaintHandler(std::function<void()> fn) { m_onFirstPaint = std::move(fn); }
  // Who opens files dropped on the view (the frame).
  void SetDropHandler(std::function<void(const std::vector<std::filesystem::path>&)> fn) { m_onDrop = std::move(fn); }

 protected:
  void OnPaint(Dc& dc) override;
  bool OnEraseBackground(Dc& dc) override;
  void OnSize(int cx, int cy) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnDropFiles(const std::vector<std::filesystem::path>& files, Point pt) override;
  void OnRButtonDown(unsigned keys, Point pt) override;
  void OnRButtonUp(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  void OnKeyUp(int vk, unsigned keys) override;
  bool OnCreate() override;
  void OnTimer(int id) override;

 private:
  void FreeHoverPreview();
  void DrawHoverPreview(Dc& dc, const Rect& rc);
  // The picture's bits and sizes (the run's copy while a run goes).
  bool PictureBits(const uint8_t*& bits, int& bw, int& bh) const;
  // Its size as drawn in the client (fitted, half or 1:1).
  void DrawnSize(int bw, int bh, int& dw, int& dh) const;
  void PlaceScrollBars();
  void PanBy(int dx, int dy);
  Point ClientToPicture(Point pt) const;
  void DrawCropOverlay(Dc& dc);
  void DrawLayerOverlay(Dc& dc);
  void DrawPanePreview(Dc& dc, const Rect& rc);
  void DrawLightHandles(Dc& dc, const Rect& at);
  bool HitLightHandle(Point pt);
  void DragLight(Point pt);
  // The loupe point follows a client point over the picture; true when it moved.
  bool MoveLoupe(Point pt);
  void DrawLoupe(Dc& dc, const Rect& rc);
  void DrawGuideImage(Dc& dc, const Rect& rc);
  void DrawImpressionBadge(Dc& dc, const Rect& rc);
  bool ClickGuide(Point pt);
  void DrawStatusPicture(Dc& dc, const Rect& rc);
  void DrawBatchBox(Dc& dc, const Rect& rc);
  void DrawPostProcessBox(Dc& dc, const Rect& rc);
  void LoadStatusPicture(const std::string& name);
  bool Running() const;
  void DrawWelcome(Dc& dc, const Rect& rc);
  void DrawPicture(Dc& dc, const Rect& rc);
  void DrawRunOverlay(Dc& dc, const Rect& rc);
  void DrawEngineBar(Dc& dc);
  // The in-canvas controls (wyl_view_tools.cpp).
  void DrawBrushOutlines(Dc& dc);
  void DrawLiveOverlay(Dc& dc, const Rect& rc);
  void DrawFlashbackBar(Dc& dc, const Rect& rc);
  void DrawCaptureBadge(Dc& dc, const Rect& rc);
  bool LiveOverlayShown() const;
  // The retouch (7) and inpaint (8) panes' brushes; true when they took the event.
  bool PaneToolDown(unsigned keys, Point pt);
  bool PaneToolMove(unsigned keys, Point pt);
  bool PaneToolUp();
  bool PaneToolRightDown(unsigned keys, Point pt);
  // The Outline pane's mask brush (pane 5, its mask tool chosen): a press
  // starts a stroke of soft dabs, the release folds it into the erase mask
  // (the right button restores). True when the press was the brush's.
  bool OutlineMaskPainting() const;
  bool MaskToolDown(bool right, Point pt);
  bool MaskToolMove(Point pt);
  bool MaskToolUp(bool right);
  // The chosen layer's placement rectangle in the Layers pane (pane 3): its
  // handles drawn over the picture, dragged to move or resize it.
  CLayerMaster& LayerStack() const;
  void DrawLayerHandles(Dc& dc);
  bool LayerStackDown(Point pt);
  bool LayerStackMove(Point pt);
  bool LayerStackUp();
  // The capture button, the live strip, the reveal bar
  // and the flashback bar; true when a press was theirs.
  bool OverlayDown(Point pt);
  bool OverlayMove(Point pt);
  bool OverlayUp();
  // The strip's engine row written into the shown set's engine strength.
  void TakeEngineRow();
  // The point in the image the pane works on (output or inpaint copy).
  bool PaneImagePoint(Point pt, Point& out) const;
  void UpdateViewCursor();
  // The mouse-assist point of the running painter from a client point
  // (0, 0 outside the picture); true inside.
  bool SteerPainter(Point pt);
  struct CursorRefresh;

  CWYLDoc* m_pDoc = nullptr;
  int m_nViewMode = 0;
  int m_nScrollX = 0, m_nScrollY = 0;
  int m_nCachedW = 0, m_nCachedH = 0;
  Rect m_rcImage;
  bool m_bDrag = false;
  bool m_bRightButton = false;
  Point m_ptDrag;
  int m_nLimitX = 0, m_nLimitY = 0;
  ui::CBlackScrollBar m_sbHorz, m_sbVert;
  // Crop mode: the selection in display-bitmap pixels, its two handles as
  // last drawn, the handle dragged (0 none, 1 top-left, 2 bottom-right).
  bool m_bCropMode = false;
  Rect m_rcCrop;
  Rect m_rcCropHandle[2];
  int m_nCropHandle = 0;
  Point m_ptCropAnchor;
  // The material preview's light handles as last drawn, where the preview
  // lay, the light dragged and how (0 none, 1 falloff, 2 main handle).
  Rect m_rcLightMain[kMaxLightHandles], m_rcLightFalloff[kMaxLightHandles];
  Rect m_rcPaneShown;
  int m_nSelectedLight = -1;
  int m_nLightDrag = 0;
  std::function<void(int)> m_onSelectLight;
  bool m_bLoupe = false;
  // The guide page as loaded (top-down BGRA), its name, form and place.
  std::vector<uint8_t> m_guidePx;
  int m_nGuideW = 0, m_nGuideH = 0;
  std::string m_sGuideName;
  bool m_bGuideMin = false;
  Rect m_rcGuide;
  // The impression badge (top-down BGRA) and where it was drawn.
  std::vector<uint8_t> m_badgePx;
  int m_nBadgeW = 0, m_nBadgeH = 0;
  Rect m_rcBadge;
  std::function<void()> m_onBadge;
  Rect m_rcLoupe;
  // The painting-state picture (top-down BGRA) and its file name.
  std::string m_sStatusName;
  std::vector<uint8_t> m_statusPx;
  int m_nStatusW = 0, m_nStatusH = 0;
  std::function<void()> m_onPauseToggled;
  // The hovered preset's preview (top-down BGRA, at most 512 px wide).
  std::string m_sHoverName, m_sHoverLabel;
  std::vector<uint8_t> m_hoverPx;
  int m_nHoverW = 0, m_nHoverH = 0;
  std::function<bool()> m_overPresets;
  std::function<std::string(const std::string&)> m_resolvePreview;
  std::function<Window*()> m_overlayTarget;
  // The copy drawn while a run goes (bottom-up 32-bit rows).
  std::vector<uint8_t> m_snap;
  int m_nSnapW = 0, m_nSnapH = 0;
  // The display's version the copy holds (read by the worker too); kNoCopy,
  // which no version reaches, has the next report copy whatever it holds.
  static constexpr uint64_t kNoCopy = ~uint64_t{0};
  std::atomic<uint64_t> m_nCopiedVersion{kNoCopy};
  Bitmap m_scaledSnap;          // the copy at its drawn size
  bool m_bScaledSnap = false;   // m_scaledSnap shows the copy
  std::string m_sLine1, m_sLine2;
  int m_nProgress = 0;
  int m_nEngineProgress = 0, m_nEngineNode = 0;
  // The engine's card of its current node (bottom-up BGRA), the running
  // effect's name and when it started.
  static constexpr int kThumbW = 140, kThumbH = 100;
  std::vector<uint8_t> m_nodeThumb;
  std::string m_sBusyText;
  uint64_t m_nBusyStart = 0;
  std::function<void(const std::vector<std::filesystem::path>&)> m_onDrop;
  std::function<void()> m_onFirstPaint;
  std::function<bool(int)> m_forwardKey;
  // The in-canvas controls.
  Point m_ptLast;
  unsigned m_nLastKeys = 0;  // modifier keys of the last mouse event
  Rect m_rcBrush, m_rcCloneMarker;
  Rect m_rcLayerFrame;
  int m_nPaneDrag = 0;  // 7 or 8 while a retouch or inpaint stroke goes, 5 a mask stroke, 3 a layer's frame
  int m_nPatchStep = 0;
  int m_nCursorId = 0;
  bool m_bSignatureDrag = false;  // inpaint patch: 0 place it, 1 apply it
  std::atomic<int> m_nFlashbackCount{0};
  std::atomic<int64_t> m_nRestoredStrokes{-1};
  Rect m_rcFlashBar;
  int m_nFlashHover = -1;
  std::vector<uint8_t> m_flashTicks;  // the bar's tick strip (top-down BGRA), by width
  int m_nFlashTicksW = 0, m_nFlashTicksH = 0;
  Rect m_rcRevealBar, m_rcStrip;
  ui::CMultiRollerInline m_strip;
  RevealSets m_revealSets;
  int m_nRevealMarker = 255;
  bool m_bLiveSeen = false;   // the live overlay was shown at the last paint
  int m_nLiveDrag = 0;        // 1 strip, 2 reveal bar
  bool m_bLiveChanged = false;
  // The capture badge: the run's text and looks, taken while it waits.
  std::string m_sCaptureText;
  bool m_bCapturing = false, m_bCaptureBlink = false;
  Rect m_rcCaptureBadge, m_rcCaptureButton;
  // The debug button over the strip: drawn while Shift is held (shown 2).
  Rect m_rcDebugButton;
  int m_nDebugButtonShown = 0;
  bool m_bShiftHeld = false;  // as the last key or mouse event said
  void NoteShift(bool held);
};

}  // namespace wyl
