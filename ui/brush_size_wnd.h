// CBrushHWnd: the painter pane's strip of six brush pictures (the selected
// one in full colour, the others faded) over a ribbed bar for the relative
// brush size, with an optional "Auto" button. Dragging the bar reports to
// the parent like a slider (code 5 on every change, 8 at the end; position
// the level), showing "Relative Brush Size n%" meanwhile; a click on Auto
// reports code 5. Level 0..255; relative size = (255 - level) / 255.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "platform/gui/window.h"

namespace wyl::ui {

std::string RelativeSizeCaption(int level);

class CBrushHWnd : public Window {
 public:
  bool CreateOver(Window* owner, const Rect& rect);
  void SelectCell(int k, const std::string& caption, bool store);
  void SetSizeLevel(int level) { m_nLevel = std::clamp(level, 0, 255); }
  int GetSizeLevel() const { return m_nLevel; }
  void SetGraphActive(int on) { m_bGraph = on; }
  const std::string& GetCaption() const { return m_strCaption; }
  int GetSelectedCell() const { return m_nCell; }
  const Rect& BarRect() const { return m_rcBar; }
  const Rect& AutoRect() const { return m_rcAuto; }
  bool HasStrip() const { return m_bStrip; }
  void LoadPictures();

  int m_bAutoPressed = 0, m_bAutoShown = 0;
  // Where "objectpacks" is looked for (the program folder).
  std::filesystem::path m_strProgramFolder;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  void DrawBar(Dc& dc, const Rect& r);
  void Notify(int code);
  int PictureHeight() const { return int(m_Shown.m_nHeight); }
  Window* m_pOwner = nullptr;
  int m_bGraph = 0, m_bDragLook = 0, m_bDragging = 0;
  std::string m_strLabel, m_strCaption;
  int m_nLevel = 128, m_nStartLevel = -1, m_nCell = -1;
  Point m_ptStart, m_ptCurrent;
  Rect m_rcAuto, m_rcBar;
  CISImageEx m_Normal, m_Faded, m_Shown;
  bool m_bStrip = false;
};

// What the brush preview edits: the mask editor's paint brush.
class BrushPreviewTarget {
 public:
  virtual ~BrushPreviewTarget() = default;
  virtual void SetSize(int size) = 0;
  virtual void SetSoftness(double softness) = 0;
  virtual void SetStrength(int strength) = 0;
  virtual void PrepareTip(int boxWidth) = 0;
  virtual int GetTipCount() const = 0;      // sampled tips; 0 for none
  virtual int GetSelectedTip() const = 0;   // -1: the round tip
  virtual void SelectTip(int tip) = 0;
  // The tip as prepared for the preview box (none: nothing is drawn), and
  // the scale it was shrunk by (1: not shrunk).
  virtual const CQuickBitmap* GetPreviewBitmap() const { return nullptr; }
  virtual double GetPreviewScale() const { return 1.0; }
};

// CBrushPreview: the brush beside the mask editor's paint window, edited with
// three ribbed bars ("Size", "Softness", "Strength") and, for sampled tips,
// a "<<", "n/count", ">>" navigator. Every change goes to the brush at once.
class CBrushPreview : public Window {
 public:
  struct Bar {
    std::string label;
    int value = 50, min = 0, max = 100;
    Rect rect;
    Point start, current;
  };
  CBrushPreview();
  bool CreateOver(const Rect& rect, Window* owner);
  void ApplyToBrush();
  BrushPreviewTarget* m_pBrush = nullptr;
  Bar m_bars[10];
  int m_nBars = 3;
  Rect m_rcPrev{0, 0, 100, 100};
  Rect m_rcNav[3];

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  int m_nActive = -1, m_bDragging = 0, m_nStartValue = -1, m_nPressed = -1, m_nRemembered = 0;
};

}  // namespace wyl::ui
