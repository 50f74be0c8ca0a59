// CPathDialog: the folder picker ("Select Directory"). The user browses or
// types a folder; a typed folder that does not exist is offered for
// creation, and only then made; invalid names are refused with a message
// and the picker opens again.
#pragma once

#include <functional>
#include <string>

#include "platform/gui/window.h"

namespace wyl::ui {

class CPathDialog {
 public:
  CPathDialog(std::string caption, std::string title, std::string initial, Window* parent);
  virtual ~CPathDialog() = default;
  // IDOK when a folder was accepted, else -1.
  virtual int DoModal();
  const std::string& GetPathName() const { return m_strPath; }
  static int MakeSurePathExists(const std::string& path);

  // The browser: the folder chosen or typed, false when cancelled (tests
  // replace it; the default is the layer's folder dialog).
  std::function<bool(const std::string& start, std::string* chosen)> m_fnBrowse;
  // Yes/No question and warning (default: the application's message box).
  std::function<bool(const std::string&)> m_fnAsk;
  std::function<void(const std::string&)> m_fnWarn;

 private:
  std::string m_strCaption, m_strTitle, m_strInitial, m_strPath;
  Window* m_pParent;
};

}  // namespace wyl::ui
