// Window: the base of every window of the program. It carries a control id, a
// parent, window text, font, enabled and visible state, timers by id, and the
// virtual handlers a message map lists, so that a window class overrides what
// its map handles and calls the base handler for "default processing".
// Each created Window is backed by one toolkit widget that forwards its events
// here. A Window is touched only on the UI thread, except Send and Post,
// which work from any thread.
//
// Ownership: a Window object is owned by whoever made it (usually as a member
// of its parent's class). Destroying the object destroys its native window
// and the native windows of its children; child Window objects then report
// IsCreated() == false.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"
#include "platform/gui/command_ui.h"
#include "platform/gui/cursor.h"
#include "platform/gui/font.h"
#include "platform/gui/gui_defs.h"

namespace wyl {

class Bitmap;
class Dc;
struct WindowImpl;
class Window;

// What kind of native widget backs a window (chosen by the class, not the caller).
enum class NativeKind {
  Plain, Dialog, MainFrame, PushButton, CheckBox, RadioButton, GroupBox, StaticText,
  Edit, MultiLineEdit, ComboBox, ListBox, Slider, ScrollBar, ProgressBar, TabControl,
  Spin, HtmlView
};

// A key or a wheel turn on its way to the window the toolkit delivers it to
// (the focused control for keys, the window under the pointer for the wheel),
// as the pre-translate hook sees it.
struct InputMessage {
  enum class Kind { KeyDown, KeyUp, Wheel };
  Kind kind = Kind::KeyDown;
  Window* target = nullptr;
  int vk = 0;            // keys: vk:: code (0 for keys without one)
  bool repeat = false;   // KeyDown: auto-repeat
  unsigned keys = 0;     // MK_ modifier (and, for the wheel, button) bits
  int delta = 0;         // Wheel: 120ths of a notch
  Point screen_pt;       // Wheel: the pointer in screen coordinates
};

class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // ---- Creation -------------------------------------------------------------
  // A child of `parent` at `rect` (parent client coordinates) with ws:: style
  // bits. With ws::kPopup or ws::kOverlapped the window is top-level, owned
  // by `parent` (which may be null), and `rect` is in screen coordinates.
  // Returns false when it already exists.
  bool Create(Window* parent, const Rect& rect, int id = 0, std::string_view text = {},
              uint32_t style = ws::kChild | ws::kVisible);
  // A child of a native window that may belong to the other copy of the
  // layer (the engine's panel inside the program's host window). GetParent()
  // is the host's Window when it is one of this copy, else null.
  bool CreateInHandle(NativeHandle parent, const Rect& rect, int id = 0, std::string_view text = {},
                      uint32_t style = ws::kChild | ws::kVisible);
  // Destroys the native window (after OnDestroy); the object stays.
  void DestroyWindow();
  bool IsCreated() const;
  NativeHandle GetHandle() const;
  // The Window of this copy of the layer behind a handle, or null.
  static Window* FromHandle(NativeHandle h);
  uint32_t GetStyle() const;

  // ---- Identity and tree ---------------------------------------------------------
  int GetDlgCtrlID() const;
  void SetDlgCtrlID(int id);
  Window* GetParent() const;
  Window* GetTopLevel() const;
  // A direct child by control id (the first in creation order), or null.
  Window* GetDlgItem(int id) const;
  // Direct children that are Windows of this layer, in creation order.
  std::vector<Window*> GetChildren() const;
  bool IsChild(const Window* w) const;  // w lies anywhere below this window

  // ---- Text, font, look --------------------------------------------------------------
  virtual void SetWindowText(std::string_view text);
  virtual std::string GetWindowText() const;
  void SetFont(const Font& f);
  Font GetFont() const;
  // The colour the default OnEraseBackground fills with; without one, the
  // window is transparent and shows its parent below.
  void SetBackgroundColor(Colorref c);
  void ClearBackgroundColor();
  // Text and background colours of a control drawn by the toolkit (what a
  // parent's control-colour answer gives a static or an edit).
  void SetControlColors(Colorref text, Colorref background);
  // One tip for the whole window.
  void SetToolTip(std::string_view text);
  // A tip per region: a tool for `rect` (client coordinates) whose text the
  // callback gives each time the tip is about to show (an empty answer shows
  // none), under an optional title. Where tools overlap, the one added first
  // wins; outside every tool the whole window's tip shows. Returns the
  // tool's id (> 0).
  int AddToolTip(const Rect& rect, std::function<std::string()> text, std::string_view title = {});
  int AddToolTip(const Rect& rect, std::string_view text, std::string_view title = {});
  bool SetToolTipRect(int tool, const Rect& rect);
  bool RemoveToolTip(int tool);
  void ClearToolTips();
  // The tool under a client point: its text (asked now) and title; false
  // when no tool covers the point or its text is empty.
  bool GetToolTipAt(Point client, std::string* text, std::string* title = nullptr) const;

  // ---- State ------------------------------------------------------------------------
  void ShowWindow(bool show);
  bool IsWindowVisible() const;  // this window and its ancestors are shown
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void BringToTop();     // top of the sibling order
  void SendToBottom();
  void SetOpacity(double opacity);  // top-level windows, 0..1
  // Top-level windows: maximised, minimised and normal placement, and
  // bringing the window to the front.
  void ShowMaximized();
  void ShowMinimized();
  void ShowNormal();
  bool IsMaximized() const;
  bool IsMinimized() const;
  void SetForeground();

  // ---- Geometry --------------------------------------------------------------------------
  Rect GetClientRect() const;   // (0, 0, width, height)
  Rect GetWindowRect() const;   // in screen coordinates
  Rect GetRectInParent() const; // in the parent's client coordinates (screen for top-level)
  void MoveWindow(const Rect& r, bool repaint = true);  // parent coordinates
  void SetSize(int cx, int cy);
  Point ClientToScreen(Point p) const;
  Point ScreenToClient(Point p) const;
  Rect ClientToScreen(const Rect& r) const;
  Rect ScreenToClient(const Rect& r) const;
  // The deepest visible window of this layer under a screen point, or null.
  static Window* WindowFromPoint(Point screen);
  static Point GetCursorPos();
  double DevicePixelRatio() const;

  // ---- Painting -------------------------------------------------------------------------------
  void Invalidate(bool erase = true);
  void InvalidateRect(const Rect& r, bool erase = true);
  void UpdateWindow();   // paints what is invalid, now
  void RedrawWindow();   // invalidates everything and paints now
  // Renders the window and its children into a new 32-bit image of the
  // client size, exactly as it paints (works offscreen and when hidden).
  Bitmap Render() const;

  // ---- Input -----------------------------------------------------------------------------------
  void SetCapture();
  static void ReleaseCapture();
  static Window* GetCapture();
  void SetFocus();
  static Window* GetFocus();
  // The active top-level window of the program (null when none is active).
  static Window* GetActiveWindow();
  bool HasFocus() const;
  void SetCursor(const Cursor& c);
  void DragAcceptFiles(bool accept = true);
  // Starts the system's drag of the top-level window (a click on an own caption).
  void StartSystemMove();

  // ---- Timers -------------------------------------------------------------------------------------
  // Starts (or restarts) timer `id` firing every `ms` milliseconds into OnTimer.
  void SetTimer(int id, int ms);
  bool KillTimer(int id);  // false when no such timer runs
  bool HasTimer(int id) const;

  // ---- Messages -----------------------------------------------------------------------------------
  // Send: on the UI thread the handler runs now; from another thread the call
  // is queued to the UI thread and blocks until the handler has returned its
  // result (0 when the window is gone before it is served). Post queues and
  // returns at once from any thread; the message arrives after the handler
  // running now has returned. Numbers of msg:: reach their handlers, others
  // OnMessage.
  intptr_t Send(int message, intptr_t w = 0, intptr_t l = 0);
  bool Post(int message, intptr_t w = 0, intptr_t l = 0);
  bool SendCommand(int id, int code = 0, Window* sender = nullptr);
  bool PostCommand(int id, int code = 0, Window* sender = nullptr);
  void SendScroll(Orientation o, int code, int pos, Window* sender);
  bool PostScroll(Orientation o, int code, int pos, Window* sender);

  // Runs the handler for a message now (UI thread): what Send does there.
  intptr_t Dispatch(int message, intptr_t w, intptr_t l);
  // Inside OnCommand/OnScroll: the sender's handle as the message carried
  // it, also when the sender is gone or a window of the engine's copy of
  // the layer (where the Window* argument is null). Null elsewhere.
  NativeHandle GetMessageSender() const;

  // ---- Idle update ----------------------------------------------------------------------------------
  // Runs the command update rules for the buttons below this window whose
  // control ids are command ids: each asks `route` (this window when null)
  // and its parents (RouteCommandUpdate) and follows the answer (enabled,
  // checked, text). With disable_unhandled, a button no rule knows is
  // disabled. Returns how many buttons a rule answered for.
  int UpdateDialogControls(Window* route = nullptr, bool disable_unhandled = false);

 protected:
  // ---- Handlers ------------------------------------------------------------------------------------
  // The base handler is the default processing of the event.
  virtual void OnPaint(Dc& dc);
  // Called before OnPaint; the default fills the background colour when one
  // is set. Return true when the background is done.
  virtual bool OnEraseBackground(Dc& dc);
  virtual void OnLButtonDown(unsigned keys, Point pt);
  virtual void OnLButtonUp(unsigned keys, Point pt);
  virtual void OnLButtonDblClk(unsigned keys, Point pt);
  virtual void OnRButtonDown(unsigned keys, Point pt);
  virtual void OnRButtonUp(unsigned keys, Point pt);
  virtual void OnRButtonDblClk(unsigned keys, Point pt);
  virtual void OnMButtonDown(unsigned keys, Point pt);
  virtual void OnMButtonUp(unsigned keys, Point pt);
  virtual void OnMouseMove(unsigned keys, Point pt);
  // delta in 120ths of a notch, pt in screen coordinates; return true when
  // handled (otherwise the parent gets it).
  virtual bool OnMouseWheel(unsigned keys, int delta, Point screen_pt);
  virtual void OnMouseEnter();
  virtual void OnMouseLeave();
  virtual void OnKeyDown(int vk, bool repeat, unsigned keys);
  virtual void OnKeyUp(int vk, unsigned keys);
  virtual void OnChar(const std::string& text);
  virtual void OnSize(int cx, int cy);
  virtual void OnMove(Point p);
  virtual void OnTimer(int id);
  // Commands and notifications from menus, tool bars and child controls.
  // Return true when handled.
  virtual bool OnCommand(int id, int code, Window* sender);
  virtual void OnScroll(Orientation o, int code, int pos, Window* sender);
 public:
  // The update rule of a command id: set the item's state through ui and
  // return true when this window knows the id.
  virtual bool OnUpdateCommand(CommandUi& ui);
  // Asks this window, then its parents, for the state of ui.id().
  bool RouteCommandUpdate(CommandUi& ui);
 protected:
  virtual bool OnNotify(int id, int code, Window* sender);
  virtual intptr_t OnMessage(int message, intptr_t w, intptr_t l);
  virtual void OnDropFiles(const std::vector<std::filesystem::path>& files, Point pt);
  virtual void OnContextMenu(Window* where, Point screen_pt);
  virtual void OnEnable(bool enabled);
  // Runs on idle (after the queue has emptied) for every visible window: where
  // panes, strips and tool hosts refresh their own buttons, usually through
  // UpdateDialogControls.
  virtual void OnIdleUpdate();
  // Sees the keys and wheel turns of this window and of every window below
  // it before the target handles them: the layer asks the target, then each
  // parent up to the top-level window. Return true when handled (the target
  // and the windows above then never see it).
  virtual bool PreTranslateMessage(const InputMessage& m);
  virtual void OnShowWindow(bool shown);
  virtual void OnSetFocus();
  virtual void OnKillFocus();
  // The user asked to close a top-level window; the default destroys it.
  virtual void OnClose();
  // Runs once the native window exists, before it is first shown; return
  // false to fail the creation.
  virtual bool OnCreate();
  virtual void OnDestroy();

  // The toolkit's own processing of the event being handled now (what the
  // base handlers call). Does nothing outside a handler.
  void Default();

  // The widget kind behind this class, and a hook once the widget exists
  // (controls connect their notifications there).
  virtual NativeKind GetNativeKind() const { return NativeKind::Plain; }
  virtual void OnNativeCreated() {}

 public:
  // Whether UpdateDialogControls applies command states to this window: true
  // for push buttons, check boxes and radio buttons; a kit's own button
  // class answers true too.
  virtual bool TakesCommandUi() const { return false; }

 protected:

  // Paint handlers of controls normally let the toolkit draw; an owner-drawn
  // control routes painting to OnEraseBackground and OnPaint instead.
  void SetOwnerDraw(bool on);
  bool IsOwnerDraw() const;

 private:
  friend struct WindowImpl;
  friend class WindowBridge;
  friend struct LayerAccess;  // the layer's own sources reach the widget through it
  WindowImpl* impl() const { return impl_.get(); }
  bool CreateWith(Window* parent, void* parent_widget, const Rect& rect, int id, std::string_view text,
                  uint32_t style);
  std::unique_ptr<WindowImpl> impl_;
};

// Send/Post to a native handle, which may belong to the other copy of the layer.
intptr_t SendMessageTo(NativeHandle h, int message, intptr_t w = 0, intptr_t l = 0);
bool PostMessageTo(NativeHandle h, int message, intptr_t w = 0, intptr_t l = 0);

}  // namespace wyl
