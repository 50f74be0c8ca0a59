// CMultiControl: the program's multi-row parameter panel. One child window
// (id 123456) with up to 30 typed rows (sliders, non-linear sliders, check
// boxes, headers, option lists, drop-downs, text and number fields, colour
// swatches, file pickers, button bars, two-value pads, an image list) drawn
// in the dark look, edited by mouse, wheel and keyboard, reporting to its
// parent like a horizontal scroll bar: code 5 while a value changes, 8 when
// a change is finished, sender the panel, position the low 16 bits of the
// pressed row's truncated value. Owners read the values back through the
// getters. The rows and their rules live in MultiControlModel
// (painting/multi_control_model.h); this class lays them out, draws them and
// turns input into edits. Layout is made by every paint: a row's rectangle
// is valid after the first paint.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "painting/multi_control_model.h"
#include "platform/gui/window.h"

namespace wyl::ui {

class CInPlaceComboBox;
class CInplaceEdit;

class CMultiControl : public Window, public MultiControlRows {
 public:
  static constexpr int kControlId = 123456;
  static constexpr int kMsgColour = 10028;
  static constexpr int kFlashTimer = 1;

  CMultiControl();
  ~CMultiControl() override;

  bool Create(const Rect& rect, Window* dialog);

  // Rows (see MultiControlModel). None of these repaints or notifies.
  void ClearRows() { m_Rows.ClearRows(); }
  void SetRow(int row, const std::string& label, double value, double min, double max, int type,
              double second) override;
  void SetRowCount(int count) override { m_Rows.SetRowCount(count); }
  int GetRowCount() const override { return m_Rows.GetRowCount(); }
  double SetValue(int row, double value) { return m_Rows.SetValue(row, value); }
  void SetRowValue(int row, double value) override { m_Rows.SetValue(row, value); }
  void SetKnobPosition(int row, double p) { m_Rows.SetKnobPosition(row, p); }
  double GetValue(int row) const override { return m_Rows.GetValue(row); }
  double GetDefaultValue(int row) const { return m_Rows.GetDefaultValue(row); }
  double GetSecondValue(int row) const override { return m_Rows.GetDefaultValue(row); }
  std::string GetRowText(int row) const override { return m_Rows.GetRowText(row); }
  int GetRowTypeCode(int row) const { return m_Rows.GetRowTypeCode(row); }
  int GetRowType(int row) const override { return m_Rows.GetRowType(row); }
  int GetSelectedRow() const { return m_Rows.m_nSelected; }
  double GetSelectedValue() const { return m_Rows.GetValue(m_Rows.m_nSelected); }
  int TakeClickedButton(int* button) { return m_Rows.TakeClickedButton(button); }
  void SetActive(int active);
  bool IsRowEditable(int row) const;
  void SetTag(int tag) { m_nTag = tag; }
  int GetTag() const { return m_nTag; }
  std::string FormatValueText(int row) const { return m_Rows.FormatValueText(row); }

  // The main frame and hosts pass wheel turns here; true when the panel took it.
  static bool RouteMouseWheel(CMultiControl* panel, unsigned flags, short delta, Point screen);
  bool OnMouseWheelAt(short delta, Point screen);

  MultiControlModel& Rows() { return m_Rows; }
  const MultiControlModel& Rows() const { return m_Rows; }
  Rect GetRowRect(int row) const;
  int GetScrollOffset() const { return m_nScroll; }
  int GetOverflow() const { return m_nOverflow; }
  const Rect& GetScrollThumb() const { return m_rcThumb; }
  int GetFlashRow() const { return m_nFlashRow; }
  int GetPressedRow() const { return m_nPressed; }
  CInPlaceComboBox* GetComboEditor() const { return m_pCombo.get(); }
  CInplaceEdit* GetEditEditor() const { return m_pEdit.get(); }
  int GetColourRow() const { return m_nColourRow; }
  const std::vector<std::string>& FontList();
  // Tests: a flash tick.
  void FlashTick() { OnTimer(kFlashTimer); }

 private:
  // Ahead of the references below, which name its members: it is built first.
  MultiControlModel m_Rows;

 public:
  // Public members owners set before Create.
  int m_bFramed = 0;
  int m_bHighlightSelection = 0;
  int& m_bSelectOnly;
  std::string& m_strTextureFolder;
  std::string& m_strThumbnailFolder;
  std::string& m_strProductFolder;
  Colorref m_crBack = RGB(45, 45, 48);
  Colorref m_crHeader = RGB(45, 45, 48);
  Colorref m_crHeaderText = RGB(200, 200, 200);
  int m_bLiveTextNotify = 0;
  int& m_bLargeThumbnails;
  int m_bWheelNotify = 0;
  int m_nMarkMode = 0;

  // The colour picker a swatch opens (current, default) -> chosen; the
  // panel then receives 10028. Default: the layer's colour dialog.
  std::function<bool(Colorref current, Colorref fallback, Colorref* chosen)> m_fnPickColour;
  // The file dialog of "..." buttons (kind 10: programs, else images).
  std::function<bool(int kind, std::string* path)> m_fnChooseFile;
  // Yes/No questions of the image list; IDYES or IDNO.
  std::function<int(const std::string& text)> m_fnAsk;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnRButtonDown(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnTimer(int id) override;
  bool OnCommand(int id, int code, Window* sender) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void Notify(int code);
  void Redraw();
  void DrawRows(Dc& dc, Bitmap& buf);
  int DrawRow(Dc& dc, int i, int Y, int R, bool editable);
  void DrawSliderBar(Dc& dc, int i, int x, int y, int w, double v, double min, double max, bool editable,
                     int style);
  void DrawCheck(Dc& dc, const Rect& box, bool on, bool editable, bool dot_only = false, bool tick = true);
  void DrawButtonFace(Dc& dc, const Rect& r, std::string caption, bool editable, bool pressed);
  void DrawDropDown(Dc& dc, int i, const Rect& r, const std::string& text, bool editable);
  void DrawPad(Dc& dc, int i, const Rect& r, bool editable);
  void DrawColourPad(Dc& dc, int i, const Rect& r, bool editable);
  void DrawImageList(Dc& dc, int i, const Rect& r, bool editable);
  void DrawThumbnail(Dc& dc, const Rect& r, const std::string& path, bool editable);
  void DrawOverlays(Dc& dc, Bitmap& buf, int content);
  void ClickRow(int i, Point p, unsigned keys);
  void ImageListClick(int i, Point p);
  void ImageListScrollTo(int i, Point p);
  void BrowseForFile(int kind, int row);
  void OpenEdit(int i, const Rect& r, bool multi, bool numeric, const std::string& text);
  void OpenCombo(int i, const std::vector<std::string>& items, int index);
  void CloseEditors();
  void StartDrag(int i, Point p);
  void EndTyping(bool notify);
  const std::vector<uint8_t>& HueStrip(int width);

  Window* m_pDialog = nullptr;
  Size m_sizeCreate;
  std::vector<std::string> m_arrFonts;
  int m_nPressed = -1;
  std::vector<uint8_t> m_HueStrip;
  int m_nHueWidth = 0;
  int m_nTag = -1;
  int m_bDragging = 0;
  double m_dDragStart = 0;
  int m_nSliderStep = 40;
  int m_nPressedFileButton = -1;
  int m_nStepHalf = 0;
  int m_nScroll = 0;
  int m_bScrollHover = 0, m_bScrollDrag = 0;
  Rect m_rcThumb;
  int m_nGrab = 0;
  int m_nOverflow = 0;
  int m_nColourRow = -1, m_nEditRow = -1, m_nComboRow = -1;
  Rect m_rcMark;
  int m_nClickedMark = -1;
  int m_nFlashRow = -1, m_nFlashCount = 0;
  int m_bListDrag = 0;
  std::unique_ptr<CInPlaceComboBox> m_pCombo;
  std::unique_ptr<CInplaceEdit> m_pEdit;
};

}  // namespace wyl::ui
