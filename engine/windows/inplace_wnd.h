// CInplaceWnd: a small window that opens over the host's canvas to edit a
// node in place (the Curves node's curve editor). It shows a title band in
// the node's colour and the editor below it; when the editor reports a
// finished edit it sends message 2038 to the canvas (the node id, the
// editor), and Enter, Esc, a click on its frame or the loss of the focus
// close it. One in-place window is open at a time.
#pragma once

#include <memory>
#include <string>

#include "engine/windows/black_profile.h"
#include "platform/gui/window.h"

namespace wyl::engine {

class CInplaceWnd : public Window {
 public:
  static constexpr int kControlId = 123456;
  static constexpr int kEditResultMessage = 2038;

  ~CInplaceWnd() override;

  // A visible child of the canvas window (of either copy of the window
  // layer) at rect, holding the editor.
  bool Create(const Rect& rect, NativeHandle parent, std::unique_ptr<CBlackProfile> editor, int node_id,
              Colorref color, const std::string& title);
  // The client rectangle less 2 on every side and an 18-pixel title band.
  Rect GetEditorRect() const;
  CBlackProfile* GetEditor() const { return m_pEditor.get(); }
  int GetNodeId() const { return m_nNodeId; }
  // Destroys the editor's window and this one.
  void Close();

 protected:
  void OnPaint(Dc& dc) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  void OnKillFocus() override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;

 private:
  NativeHandle m_hParent = nullptr;
  std::unique_ptr<CBlackProfile> m_pEditor;
  int m_nNodeId = 0;
  Colorref m_crTitle = 0;
  std::string m_sTitle;
};

// Installs the opener the Curves node uses on a double-click (the editor
// rectangle kept inside the canvas's client area; tension 0.1, curve colour
// 0x417CAE, display switches off, the node's points).
void InstallCurveEditorOpener();
// The in-place window open now, or null.
CInplaceWnd* GetOpenInplaceWindow();

}  // namespace wyl::engine
