// CGraphicObjectWnd: a child window that shows one graphic-object layout
// and turns mouse input into commands on its objects. A host derives from
// it, switches layers by id, reads and sets object values, texts and flags,
// draws its own content into object rectangles (OnDrawLayer) and receives
// every command as its notify message (wParam the command, lParam the
// object id), sent to the parent.
#pragma once

#include <filesystem>
#include <string>

#include "platform/gui/window.h"
#include "tools/graphic_layout.h"
#include "tools/graphic_render.h"

namespace wyl {

// Drawing of one object, a combo's open list and a slider's value bubble
// into a Dc (client size cw x ch, offset dx, dy, design size dw x dh).
void DrawGraphicObject(CGraphicObject& o, Dc& dc, int cw, int ch, int dx, int dy, int dw, int dh);
void DrawGraphicList(CGraphicObject& o, Dc& dc, int cw, int ch, int dx, int dy, int dw, int dh);
void DrawGraphicValueBubble(const CGraphicObject& o, Dc& dc, int cw, int ch, int dx, int dy);
void DrawGraphicLayerBackground(const CGraphicLayer& l, Dc& dc, int cw, int ch);
void DrawGraphicLayerObjects(CGraphicLayer& l, Dc& dc, int cw, int ch);
void DrawGraphicLayerShared(CGraphicLayer& l, Dc& dc, int cw, int ch);
void DrawGraphicLayerOverlay(CGraphicLayer& l, Dc& dc, int cw, int ch);

class CGraphicObjectWnd : public Window {
 public:
  static constexpr int kWindowId = 123456;
  static constexpr int kDefaultNotifyMessage = 2054;

  CGraphicObjectWnd();
  ~CGraphicObjectWnd() override;

  bool Create(const Rect& rect, Window* parent);
  // Loads a layout file of the stock content folder. A name that would
  // leave the folder is refused. On failure the window has no current
  // layer and shows nothing of a layout.
  bool LoadLayout(const std::string& file_name);
  bool ShowLayer(int layer_id);
  void SetNotifyMessage(int message) { m_nNotifyMessage = message; }
  int GetNotifyMessage() const { return m_nNotifyMessage; }

  bool GetObjectRect(Rect& r, int id) const;
  int GetObjectValue(int id) const { return m_Layout.GetObjectValue(id); }
  void SetObjectValue(int id, int value);
  void SetObjectDisabled(int id, bool flag) { m_Layout.SetObjectDisabled(id, flag); }
  void SetObjectFrame(int id, bool flag) { m_Layout.SetObjectFrame(id, flag); }
  void SetObjectText(int id, const std::string& text) { m_Layout.SetObjectText(id, text); }
  void SetObjectVisible(int id, bool flag) { m_Layout.SetObjectVisible(id, flag); }

  CGraphicLayout& Layout() { return m_Layout; }
  CGraphicLayer* CurrentLayer() const { return m_pCurrent; }
  int GetPreviousLayerId() const { return m_nPreviousLayerId; }

  void DrawAll(Dc& dc);

 protected:
  // Called after a layer's objects are drawn, and when a layer becomes current.
  virtual void OnDrawLayer(Dc& dc, int layer_id) {}
  virtual void OnLayerShown(int layer_id) {}

  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnSize(int cx, int cy) override;

 private:
  void Notify(int command, int id);
  void Redraw();

  CGraphicLayout m_Layout;
  CGraphicLayer* m_pCurrent = nullptr;
  int m_nPreviousLayerId = 0;
  int m_nNotifyMessage = kDefaultNotifyMessage;
};

}  // namespace wyl
