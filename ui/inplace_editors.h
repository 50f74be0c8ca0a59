// The short-lived editors the parameter panel opens over a row:
// CInPlaceComboBox, a dark drop-down list that replies with the chosen index
// (message 2037, lParam the index, -1 for none), and CInplaceEdit, a single-
// or multi-line edit that replies with its text (message 2036, wParam the
// row, lParam a pointer to the NUL-terminated text, valid during the call).
// Both reply when they lose the focus, unless Escape cancelled them, and
// then ask the panel to close them (the panel owns and destroys them).
#pragma once

#include <string>
#include <vector>

#include "platform/gui/controls.h"

namespace wyl::ui {

constexpr int kMsgEditText = 2036;
constexpr int kMsgComboItem = 2037;
constexpr int kMsgLiveText = 2038;
// Posted to the panel by an editor that is done; wParam 1 = combo, 2 = edit.
constexpr int kMsgCloseEditor = msg::kUser + 40;

class CInPlaceComboBox : public ComboBox {
 public:
  static constexpr int kId = 103;
  // Creates, fills, opens and focuses the drop-down over `rect` (its bottom
  // moved 200 pixels down for the open list); the item at `index` is chosen
  // (none when out of range).
  bool Open(Window* panel, Rect rect, const std::vector<std::string>& items, int index);
  // CBN_CLOSEUP, reflected by the panel: the focus goes back to it.
  void OnCloseUp();
  bool IsCancelled() const { return m_bCancel != 0; }
  const std::string& LongestItem() const { return m_strLongest; }

 protected:
  bool PreTranslateMessage(const InputMessage& m) override;
  void OnKillFocus() override;

 private:
  Window* m_pPanel = nullptr;
  int m_bCancel = 0;
  int m_bReplied = 0;
  std::string m_strLongest;
};

class CInplaceEdit : public Edit {
 public:
  bool CreateSingleLine(const Rect& rect, Window* panel, const std::string& text);
  bool CreateMultiLine(const Rect& rect, Window* panel, const std::string& text);
  // EN_CHANGE, reflected by the panel: the numeric rule.
  void OnTextChanged();
  bool IsCancelled() const { return m_bCancel != 0; }

  int m_bNumeric = 1;
  int m_bSelectAll = 1;
  int m_nRow = 0;
  int m_nMax = 255;  // 0 or less: none
  int m_nMin = 0;
  int m_nLimit = 0;  // 0: none

 protected:
  bool PreTranslateMessage(const InputMessage& m) override;
  void OnKillFocus() override;
  void OnRButtonDown(unsigned keys, Point pt) override;

 private:
  bool CreateEdit(const Rect& rect, Window* panel, const std::string& text, bool multi);
  void Close();
  Window* m_pPanel = nullptr;
  std::string m_strInitial;
  int m_bSuppress = 0;
  int m_bMulti = 0;
  int m_bCancel = 0;
  int m_bReplied = 0;
};

}  // namespace wyl::ui
