// CPresetBrowserSelector: the preset list of the Presets pane. The selector
// grid with a tag bar of nine keyword tags under the search line, a keyword
// search for texts that start with '#', a star on every preset row, a
// variations button that folds and unfolds a preset's variations, and rows
// of two heights (variation rows are lower, with a hue marker instead of a
// picture). Stars and recent presets live in the settings (files/preset_records.h).
#pragma once

#include <string>
#include <vector>

#include "browsers/windows/multiple_selector.h"

namespace wyl {

class Profile;

class CPresetBrowserSelector : public CMultipleSelector {
 public:
  CPresetBrowserSelector();

  // The settings store of stars and recent presets (the program's own when unset).
  void SetProfile(Profile* profile) { m_pProfile = profile; }

  void DrawItemImage(Dc& dc, Point pt, const CISImageEx& image) override;
  void GetItemArea(const Rect& client, Rect& out) override;
  void ApplySearch() override;
  void EnsureSelVisible() override;
  int HitTest(Point pt) override;
  Rect GetCellRect(const SelectorLayout& L, int pos) const override;
  void DrawItem(Dc& dc, const Rect& cell, int index, bool ghost) override;

  void LayoutTagBar(Dc* dc, int width);
  int HitTestTag(Point pt) const;
  void ToggleTag(int k);
  bool GetRowTop(int pos, int& y) const;
  Rect GetVariationsButtonRect(int y) const;
  bool HasVariationsButton(const CSelectorItem& it) const;
  int HitTestVariationsButton(Point pt);
  Rect GetStarRect(int y) const;
  bool HasStar(const CSelectorItem& it) const;
  int HitTestStar(Point pt);
  bool VariableRows() const { return m_strSearch.empty() && Cols() == 1; }

  const std::vector<Rect>& TagRects() const { return m_tagRects; }
  int TagBarHeight() const { return m_nTagBarHeight; }
  int HoveredTag() const { return m_nHotTag; }
  int HoveredStarRow() const { return m_nHotStar; }
  int HoveredButtonRow() const { return m_nHotButton; }

  static void DrawStar(Dc& dc, float cx, float cy, float radius, Colorref c, bool filled);
  static void MaskRoundCorners(Dc& dc, const Rect& r, int radius, Colorref c);

 protected:
  // What the kinds built on this one leave out (the preview selector: no tag
  // bar, no stars, no style badge; its variations button also under a search).
  bool m_bTagBar = true;
  bool m_bStars = true;
  bool m_bStyleBadge = true;
  bool m_bButtonNeedsEmptySearch = true;
  void AdjustLayout(SelectorLayout& L) override;
  void PaintExtras(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnSize(int cx, int cy) override;

 private:
  void StarClick(int pos);
  Profile& Store() const;
  std::vector<Rect> m_tagRects;
  int m_nTagBarHeight = 0;
  int m_nHotTag = -1;
  std::vector<int> m_rowTops, m_rowHeights;
  int m_nHotButton = -1;
  int m_nHotStar = -1;
  int m_nAreaTopCache = 0;
  Profile* m_pProfile = nullptr;
};

}  // namespace wyl
