// CBlackComboBox: the dark drop-down list. It paints its own flat frame, face
// and drop-down button with a chevron (lit while the pointer is over it or it
// has the focus, brighter while the list is down) and shows its list in a
// dark popup. The owner hears CBN_DROPDOWN and CBN_SELCHANGE; focus and
// close-up notifications stay inside the control.
//
// Created with ws::kDropDown the combo is editable: a dark edit field (id
// 1001) fills its edit area, the window text is the field's text, and with
// SetAutoComplete(true) typed text is completed from the list (the first
// item that begins with it; the completed tail stays selected for
// overtyping; Backspace and Delete remove text without completing again).
// The owner hears CBN_EDITCHANGE for every change of the field.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/controls.h"

namespace wyl::ui {

class ComboPopup;

class CBlackComboBox : public Control, public ExchangeControl {
 public:
  static constexpr int kHoverTimer = 1000;
  static constexpr int kButtonWidth = 18;  // the system scroll bar width + 1
  enum { kStateNormal = 1, kStateHot = 2, kStatePressed = 3 };

  CBlackComboBox();
  ~CBlackComboBox() override;

  virtual void SetAutoComplete(bool on) { m_bAutoComplete = on; }
  virtual bool IsMouseOver() const { return m_bMouseInside; }
  virtual bool HasEditFocus() const { return m_bFocused; }
  virtual void PaintState(Dc& dc, int state);
  virtual void PaintControl(Dc& dc);
  virtual void GetEditRect(Rect& r) const;
  // One item: in the list (in_edit false) or in the closed face (in_edit true).
  virtual void DrawItem(Dc& dc, const DrawItemInfo& item);
  int GetItemHeight() const { return m_nItemHeight; }

  int AddString(std::string_view text);
  int InsertString(int index, std::string_view text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const { return int(m_items.size()); }
  int GetCurSel() const { return m_nCurSel; }
  int SetCurSel(int index);  // no notification
  std::string GetLBText(int index) const;
  int FindStringExact(std::string_view text) const;
  int SelectString(std::string_view prefix);  // the first item that begins with it
  void SetItemData(int index, intptr_t data);
  intptr_t GetItemData(int index) const;
  bool GetDroppedState() const;
  void ShowDropDown(bool show);
  int GetLastState() const { return m_nState; }
  Window* GetPopup() const;

  // The edit field of an editable combo (null for a drop-down list).
  Edit* GetEditCtrl() const { return m_pEdit.get(); }
  void SetWindowText(std::string_view text) override;
  std::string GetWindowText() const override;

  int GetExchangeValue() const override { return m_nCurSel; }
  void SetExchangeValue(int v) override { SetCurSel(v); }

  Colorref m_crFace = RGB(60, 60, 60);
  Colorref m_crText = RGB(212, 212, 212);
  int m_nVisibleRows = 10;
  int m_nItemHeight = 16;
  // The drop-down button at rest, its divider and chevron.
  Colorref m_crButtonRest = RGB(60, 60, 60);
  Colorref m_crDivider = RGB(90, 90, 90);
  Colorref m_crChevron = RGB(212, 212, 212);

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnMouseLeave() override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  void OnTimer(int id) override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  void OnEnable(bool enabled) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool OnCreate() override;
  void OnSize(int cx, int cy) override;
  bool PreTranslateMessage(const InputMessage& m) override;
  // Completion of the typed text from the list (editable combos).
  virtual void OnEditUpdate();

 private:
  friend class ComboPopup;
  void HoverStep();
  void ChooseByUser(int index);
  void CloseUp(bool choose);

  struct Item {
    std::string text;
    intptr_t data = 0;
  };
  std::vector<Item> m_items;
  int m_nCurSel = -1;
  bool m_bAutoComplete = false;
  int m_nState = -1;
  bool m_bHotShown = false;
  bool m_bFocused = false;
  bool m_bMouseInside = false;
  bool m_bDeleting = false;    // Backspace or Delete is held
  bool m_bSettingText = false; // the field's text is being set by the control
  std::unique_ptr<Edit> m_pEdit;
  void SetEditText(const std::string& text);
  std::unique_ptr<ComboPopup> m_pPopup;
};

}  // namespace wyl::ui
