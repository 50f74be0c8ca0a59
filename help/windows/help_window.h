// CHelpWindow: the program's one help window, a resizable, always-on-top
// window that shows a help topic with the markdown viewer; CHelpButton: the
// small round "?" button a dialog places next to a group of settings.
// ShowHelpTopic is the one way in: it makes the window on first use, shows
// the topic and places it over an anchor rectangle or beside the source.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "help/windows/markdown_text_ctrl.h"
#include "platform/gui/dialog.h"
#include "platform/gui/font.h"

namespace wyl::help {

class CHelpWindow : public Dialog {
 public:
  static constexpr int kViewId = 1442;
  static constexpr int kMinWidth = 360;
  static constexpr int kMinHeight = 240;
  CHelpWindow();
  static DialogTemplate Template();

  void ShowTopic(const std::string& topic);
  void PlaceNextTo(const Rect& r);
  void PlaceAt(const Rect& r);
  // Closed by Escape, Enter or the close box; the next request makes a new one.
  bool IsClosed() const { return m_bClosed; }
  const std::string& GetTopic() const { return m_sTopic; }
  CMarkdownTextCtrl& View() { return m_view; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override { Close(); }
  void OnCancel() override { Close(); }
  void OnClose() override { Close(); }
  void OnSize(int cx, int cy) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  void Close();
  CMarkdownTextCtrl m_view;
  std::string m_sTopic;
  bool m_bClosed = false;
};

// The help window's owner (the main window); null until the program sets it.
void SetHelpWindowOwner(Window* owner);
// Shows `topic`: placed over `anchor` (screen) when given, else beside
// `source` (the owner when null). Returns the window.
CHelpWindow* ShowHelpTopic(const std::string& topic, Window* source = nullptr,
                           const Rect* anchor = nullptr);
// The help window while it is open, else null.
CHelpWindow* GetHelpWindow();
// Forgets and destroys the help window (at program end).
void DestroyHelpWindow();

class CHelpButton : public Window {
 public:
  std::string m_sTopic;
  int m_nAnchorID = 0;
  void SetButtonSize(int px) { m_nSize = px; UpdateLayout(); }
  void UpdateLayout();
  bool IsHovered() const { return m_bHovered; }

 protected:
  bool OnCreate() override;
  void OnPaint(Dc& dc) override;
  bool OnEraseBackground(Dc& dc) override { return true; }
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnMouseLeave() override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  int m_nSize = 18;
  bool m_bHovered = false;
  bool m_bLaidOut = false;
};

}  // namespace wyl::help
