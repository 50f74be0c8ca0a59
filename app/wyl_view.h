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

#include "platform/gui/window.h"

namespace wyl {

class CWYLDoc;

class CWYLView : public Window {
 public:
  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  CWYLDoc* GetDocument() const { return m_pDoc; }

  // 0 input, 1 output fitted, 2 output 1:1, 3 output at half size.
  int GetViewMode() const { return m_nViewMode; }
  void SetViewMode(int mode);
  // The worker's repaint report: copy the picture (the worker waits) and paint now.
  void OnWorkerRepaint();
  // A new picture or mode: re-centred.
  void ResetScrollRange();
  // The two status lines and the progress (per mille) the overlay shows.
  void SetRunStatus(const std::string& line1, const std::string& line2, int progress);
  // The engine's progress message (percent done, node about to run): stored
  // and painted at once. Ended with progress 0.
  void OnEngineProgress(int progress, int node);
  int EngineProgress() const { return m_nEngineProgress; }
  int EngineNode() const { return m_nEngineNode; }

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

 private:
  bool Running() const;
  void DrawWelcome(Dc& dc, const Rect& rc);
  void DrawPicture(Dc& dc, const Rect& rc);
  void DrawRunOverlay(Dc& dc, const Rect& rc);
  // While a batch goes: "Batch process", which item of how many, and the
  // batch's last log lines, at the top left.
  void DrawBatchBox(Dc& dc, const Rect& rc);
  void DrawEngineBar(Dc& dc);

  CWYLDoc* m_pDoc = nullptr;
  int m_nViewMode = 0;
  int m_nScrollX = 0, m_nScrollY = 0;
  int m_nCachedW = 0, m_nCachedH = 0;
  Rect m_rcImage;
  bool m_bDrag = false;
  Point m_ptDrag;
  // The copy drawn while a run goes (bottom-up 32-bit rows).
  std::vector<uint8_t> m_snap;
  int m_nSnapW = 0, m_nSnapH = 0;
  std::string m_sLine1, m_sLine2;
  int m_nProgress = 0;
  int m_nEngineProgress = 0, m_nEngineNode = 0;
  std::function<void(const std::vector<std::filesystem::path>&)> m_onDrop;
  std::function<void()> m_onFirstPaint;
};

}  // namespace wyl
