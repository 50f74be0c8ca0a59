// CBlackMessageBox: the dark message box through which every message of the
// program is shown. The text splits into a heading and a body at its first
// newline; the type flags choose the button set of the standard box and the
// beep; the box returns the id of the button that ended it.
//
// Keys answer as the standard box does: Enter presses the right-hand
// (default) button; Escape answers Cancel where the box shows one, OK in a
// box with OK alone, and nothing in Yes/No and Abort/Retry/Ignore boxes.
#pragma once

#include <string>

#include "ui/black_dlg.h"

namespace wyl {
class Window;
}

namespace wyl::ui {

class CBlackMessageBox : public CBlackDlg {
 public:
  enum { kTemplateId = 103, kBodyId = 1116, kHeadingId = 1117 };
  static constexpr unsigned kSilent = 0x20000000;  // the program's flag: no beep

  CBlackMessageBox(Window* parent, std::string text, std::string caption, unsigned type, unsigned help_id = 0);

  static DialogTemplate MakeTemplate();
  // Heading and body of a message text (the caption heads a text without a
  // leading line).
  static void SplitText(const std::string& text, const std::string& caption, std::string* heading,
                        std::string* body);
  const std::string& GetCaption() const { return m_strCaption; }
  unsigned GetHelpId() const { return m_nHelpId; }
  // What Escape answers in this box; 0 when it answers nothing.
  int GetEscapeAnswer() const;
  int GetDefaultAnswer() const { return m_nDefaultId; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnCancel() override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;

 private:
  // A body longer than the template's place for it makes the box taller,
  // so that all of it shows above the buttons.
  void FitBodyToText(const std::string& body);

  std::string m_strText, m_strCaption;
  unsigned m_nType = 0;
  unsigned m_nHelpId = 0;
  int m_nDefaultId = IDOK;
};

// Routes every message box of the program (wyl::MessageBox) to the dark box;
// `app_name` titles boxes whose caption is empty. A box without an owner
// belongs to the active window.
void InstallDarkMessageBox(const std::string& app_name);
// The label of a button by its string id (6001 "&Ok" ... 6009 "&No").
std::string MessageBoxButtonText(int string_id);

}  // namespace wyl::ui
