// The standard controls. Each reports to its parent window as the classic
// controls do: buttons, edits, combo and list boxes through OnCommand(id,
// code, this); sliders, scroll bars and spins through OnScroll(orientation,
// code, pos, this); tab controls through OnNotify(id, code, this).
// Notifications are sent (the parent's handler runs before the call that
// caused them returns). Programmatic selection changes (SetCurSel, SetPos)
// do not notify.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/window.h"

namespace wyl {

class Bitmap;

// The integer state of a control that is not one of the standard classes
// (a kit's own check box, slider or list) for data exchange: a check state,
// a position or an index.
class ExchangeControl {
 public:
  virtual int GetExchangeValue() const = 0;
  virtual void SetExchangeValue(int value) = 0;

 protected:
  ~ExchangeControl() = default;
};

// A control: a Window that tells its parent what happened.
class Control : public Window {
 public:
  // Sends OnCommand(id, code, this) to the parent; returns its result.
  bool NotifyParent(int code);
  void NotifyScroll(Orientation o, int code, int pos);
};

// ---- Buttons ---------------------------------------------------------------------

class Button : public Control {
 public:
  void SetDefault(bool on);  // the push button Enter presses
  bool IsDefault() const;
  void Click();  // as if the user clicked it
  // Whether this is a push button, which Enter presses when it has the
  // focus in a dialog (a check box or radio button leaves Enter to the
  // default button). A button class that only looks like a check box or
  // radio button answers false.
  virtual bool IsPushButton() const;
  // For owner-drawn buttons: pressed now, and under the pointer.
  bool IsPushed() const;
  bool IsHot() const;
  // Check state of check boxes and radio buttons: 0 unchecked, 1 checked,
  // 2 indeterminate (three-state check boxes).
  virtual void SetCheck(int state);
  virtual int GetCheck() const;
  bool TakesCommandUi() const override { return true; }

 protected:
  NativeKind GetNativeKind() const override { return NativeKind::PushButton; }
  void OnNativeCreated() override;
  // The click, after the toolkit's processing: notifies BN_CLICKED.
  virtual void OnClicked();
};

class CheckBox : public Button {
 protected:
  NativeKind GetNativeKind() const override { return NativeKind::CheckBox; }
};

// Radio buttons form groups as in dialog templates: a group starts at a
// control with ws::kGroup and runs to the next one; checking one by a click
// clears the others of its group.
class RadioButton : public Button {
 protected:
  NativeKind GetNativeKind() const override { return NativeKind::RadioButton; }
  void OnClicked() override;
};

class GroupBox : public Control {
 protected:
  NativeKind GetNativeKind() const override { return NativeKind::GroupBox; }
};

// Static text, or a picture with ws::kPicture.
class StaticText : public Control {
 public:
  void SetBitmap(const Bitmap& bmp);

 protected:
  NativeKind GetNativeKind() const override { return NativeKind::StaticText; }
};

// ---- Edit ----------------------------------------------------------------------------

// Single-line edit, or multi-line with ws::kMultiLine. Notifies EN_CHANGE
// (also when the text is set), EN_SETFOCUS, EN_KILLFOCUS and, for a
// single-line edit, EN_RETURN on Enter.
class Edit : public Control {
 public:
  void SetReadOnly(bool on);
  bool IsReadOnly() const;
  void SetLimitText(int chars);
  void SetSel(int start, int end);  // end -1 = to the end
  void GetSel(int* start, int* end) const;
  void ReplaceSel(std::string_view text);
  int GetLineCount() const;
  void SetNumbersOnly(bool on);

 protected:
  NativeKind GetNativeKind() const override;
  void OnNativeCreated() override;
  void OnSetFocus() override;   // notifies EN_SETFOCUS
  void OnKillFocus() override;  // notifies EN_KILLFOCUS
};

// ---- Combo box and list box ------------------------------------------------------------

struct DrawItemInfo {
  int index = -1;
  Rect rect;
  bool selected = false;
  bool focused = false;
  bool disabled = false;
  bool in_edit = false;  // the combo box's closed face
  intptr_t data = 0;
  std::string text;
};

// A drop-down list (default), an editable drop-down (ws::kDropDown) or a
// simple combo (ws::kSimple). Notifies CBN_SELCHANGE on a user's choice,
// CBN_DROPDOWN and CBN_CLOSEUP, CBN_EDITCHANGE for typing.
class ComboBox : public Control {
 public:
  int AddString(std::string_view text);
  int InsertString(int index, std::string_view text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);  // -1 clears; returns the index or -1
  std::string GetLBText(int index) const;
  int FindStringExact(std::string_view text, int start = -1) const;
  int SelectString(std::string_view text);  // exact match; -1 when none
  void SetItemData(int index, intptr_t data);
  intptr_t GetItemData(int index) const;
  bool GetDroppedState() const;
  void ShowDropDown(bool show);
  // Owner-drawn rows of a fixed height, painted by OnDrawItem.
  void SetOwnerDrawRows(bool on, int item_height);

 protected:
  NativeKind GetNativeKind() const override { return NativeKind::ComboBox; }
  void OnNativeCreated() override;

 public:
  virtual void OnDrawItem(Dc& dc, const DrawItemInfo& item);
};

// Notifies LBN_SELCHANGE on a user's choice and LBN_DBLCLK.
class ListBox : public Control {
 public:
  int AddString(std::string_view text);
  int InsertString(int index, std::string_view text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  std::string GetText(int index) const;
  int FindStringExact(std::string_view text, int start = -1) const;
  void SetItemData(int index, intptr_t data);
  intptr_t GetItemData(int index) const;
  int GetTopIndex() const;
  void SetTopIndex(int index);
  int GetItemHeight() const;
  Rect GetItemRect(int index) const;
  int ItemFromPoint(Point client) const;  // -1 outside the rows
  void SetOwnerDrawRows(bool on, int item_height);
  // Multiple selection (ws::kMultiSelect).
  bool GetSel(int index) const;
  void SetSel(int index, bool selected);

 protected:
  NativeKind GetNativeKind() const override { return NativeKind::ListBox; }
  void OnNativeCreated() override;

 public:
  virtual void OnDrawItem(Dc& dc, const DrawItemInfo& item);
};

// ---- Slider, scroll bar, spin, progress ------------------------------------------------

// A trackbar: reports TB_LINEUP/DOWN, TB_PAGEUP/DOWN, TB_TOP/BOTTOM,
// TB_THUMBTRACK while dragged, TB_THUMBPOSITION at release of a drag and
// TB_ENDTRACK after each action.
class Slider : public Control {
 public:
  void SetRange(int min, int max, bool redraw = true);
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetPos(int pos);
  int GetPos() const;
  void SetLineSize(int n);
  int GetLineSize() const;
  void SetPageSize(int n);
  int GetPageSize() const;
  void SetTicFreq(int n);

 protected:
  NativeKind GetNativeKind() const override { return NativeKind::Slider; }
  void OnNativeCreated() override;
};

// Reports SB_LINEUP/DOWN, SB_PAGEUP/DOWN, SB_THUMBTRACK, SB_THUMBPOSITION,
// SB_TOP/BOTTOM and SB_ENDSCROLL with the position after the action.
class ScrollBar : public Control {
 public:
  void SetScrollRange(int min, int max, bool redraw = true);
  void GetScrollRange(int* min, int* max) const;
  void SetScrollPos(int pos, bool redraw = true);
  int GetScrollPos() const;
  // The classic info: range min..max, a page, a position (max - page + 1 is
  // the last position).
  void SetScrollInfo(int min, int max, int page, int pos);
  int GetPage() const;

 protected:
  NativeKind GetNativeKind() const override { return NativeKind::ScrollBar; }
  void OnNativeCreated() override;
};

// An up-down control; reports SB_THUMBPOSITION with the new position.
class Spin : public Control {
 public:
  void SetRange(int min, int max);
  void SetPos(int pos);
  int GetPos() const;

 protected:
  NativeKind GetNativeKind() const override { return NativeKind::Spin; }
  void OnNativeCreated() override;
};

class ProgressBar : public Control {
 public:
  void SetRange(int min, int max);
  void SetPos(int pos);
  int GetPos() const;
  void SetMarquee(bool on);  // indeterminate

 protected:
  NativeKind GetNativeKind() const override { return NativeKind::ProgressBar; }
};

// ---- Tab control ---------------------------------------------------------------------------

// Tabs only (the pages are the owner's windows). Notifies TCN_SELCHANGE
// through the parent's OnNotify when the user picks a tab.
class TabControl : public Control {
 public:
  int InsertItem(int index, std::string_view text);
  bool DeleteItem(int index);
  void DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);  // returns the previous selection
  std::string GetItemText(int index) const;
  Rect GetItemRect(int index) const;

 protected:
  NativeKind GetNativeKind() const override { return NativeKind::TabControl; }
  void OnNativeCreated() override;
};

}  // namespace wyl
