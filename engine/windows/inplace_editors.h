// The engine's in-place editors laid over a row of the parameter panel:
// `CInplaceEdit`, a one-line or multi-line edit box, and `CInPlaceComboBox`,
// a drop-down list. Each closes itself when it loses the focus, on Enter or
// on Escape, and reports to the window that opened it by message: 2036 with
// the edit's text (owner id in wParam), 2038 after every change of the text,
// 2037 with the list's chosen index (-1 for none). Escape cancels: nothing
// is reported then. When an editor has closed it posts `kClosedMessage` to
// its parent with its serial, and the parent frees it there, never inside
// the editor's own handlers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/window.h"

namespace wyl::engine {

class CInplaceEdit : public Window {
 public:
  static constexpr int kCommitMessage = 2036;
  static constexpr int kChangeMessage = 2038;
  static constexpr int kClosedMessage = msg::kUser + 21;

  // Set before opening. Numeric mode accepts only integers: text that is not
  // exactly an integer becomes the minimum, one above a positive maximum the
  // maximum, one below the minimum the minimum.
  int m_bNumeric = 1;
  int m_bSelectAll = 1;
  int m_nMaximum = 255;  // 0 or less: none
  int m_nMinimum = 0;
  int m_nTextLimit = 0;  // 0: none
  int m_nOwnerId = 0;
  intptr_t m_nSerial = 0;  // sent back with kClosedMessage

  ~CInplaceEdit() override;
  bool Open(const Rect& r, Window* parent, const std::string& text);
  bool OpenMultiLine(const Rect& r, Window* parent, const std::string& text);
  // Closes at once (reporting unless cancelled), as a focus loss would;
  // Cancel closes without a report, as Escape does.
  void Close() { CloseNow(); }
  void Cancel() {
    m_bCancelled = true;
    CloseNow();
  }
  // Forgets the opener (which is going away): nothing is sent to it.
  void Detach() { m_pParent = nullptr; }

  Edit* GetEdit() { return &m_edit; }
  const std::string& GetOpeningText() const { return m_sOpening; }
  bool IsCancelled() const { return m_bCancelled; }
  bool IsMultiLine() const { return m_bMultiLine; }
  bool IsClosed() const { return m_bClosed; }

 protected:
  void OnPaint(Dc& dc) override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;

 private:
  bool OpenWith(const Rect& r, Window* parent, const std::string& text, bool multi);
  void RequestClose();
  void CloseNow();
  void Report();

  Edit m_edit;
  Window* m_pParent = nullptr;
  std::string m_sOpening;
  bool m_bCancelled = false;
  bool m_bMultiLine = false;
  bool m_bOwnChange = false;
  bool m_bReported = false;
  bool m_bCloseAsked = false;
  bool m_bClosed = false;
};

class CInPlaceComboBox : public Window {
 public:
  static constexpr int kListMessage = 2037;
  static constexpr int kClosedMessage = CInplaceEdit::kClosedMessage;
  static constexpr int kControlId = 103;
  static constexpr int kItemHeight = 15;
  static constexpr int kListHeight = 200;  // the dropped list's height at most

  intptr_t m_nSerial = 0;

  CInPlaceComboBox();
  ~CInPlaceComboBox() override;
  // Lays the closed face over r (its list dropped below it) and takes the
  // focus; `chosen` outside the items selects none.
  bool Open(Window* parent, const Rect& r, const std::vector<std::string>& items, int chosen);
  // Closes at once, cancelled: nothing is reported.
  void Cancel() {
    m_bCancelled = true;
    CloseNow();
  }
  void Detach() { m_pParent = nullptr; }

  int GetCurSel() const { return m_nSel; }
  int GetCount() const { return int(m_Items.size()); }
  const std::string& GetLongestItem() const { return m_sLongest; }
  bool IsCancelled() const { return m_bCancelled; }
  bool IsClosed() const { return m_bClosed; }
  // The dropped list (a pop-up window), or null once closed.
  Window* GetList() const;
  // The rectangle of item k in the list's client coordinates.
  Rect GetItemRect(int k) const;

 protected:
  void OnPaint(Dc& dc) override;
  bool OnEraseBackground(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;

 private:
  class DroppedList;
  friend class DroppedList;
  void Choose(int k);
  void Select(int k);
  void RequestClose();
  void CloseNow();

  Window* m_pParent = nullptr;
  std::vector<std::string> m_Items;
  std::string m_sLongest;
  int m_nSel = -1;
  int m_nTop = 0;  // first item shown in the list
  bool m_bCancelled = false;
  bool m_bCloseAsked = false;
  bool m_bClosed = false;
  std::unique_ptr<DroppedList> m_pList;
};

}  // namespace wyl::engine
