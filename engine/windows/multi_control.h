// CMultiControl: the engine's parameter panel window. It shows the rows of a
// parameter table (sliders, check boxes, option groups, drop-down lists,
// colour swatches, text and number boxes, paths, button bars, two-value
// pads, notes) and lets the user edit them; every edit is posted to the
// parent window as a horizontal scroll message (code 5 while a value is
// changing, 8 when an edit is finished, the position the changed row's
// truncated value, the panel's native handle as the last argument), and the
// parent then asks the engine to read the rows back into its table.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/panel_rows.h"
#include "engine/windows/inplace_editors.h"
#include "platform/gui/window.h"

namespace wyl {
class Bitmap;
class Edit;
}

namespace wyl::engine {

class CMultiControl : public Window, public CPanelRows {
 public:
  static constexpr int kControlId = 123456;
  static constexpr int kCodeChanging = 5;
  static constexpr int kCodeFinished = 8;
  // Sent to the panel by its in-place editors and pop-ups. The text ones
  // carry the row in wParam and a const char* in lParam; the list one the
  // chosen index in lParam (for the row whose list was opened); the colour
  // one the colour in wParam (for the row whose colour pop-up was opened).
  static constexpr int kMessageEditCommitted = 2036;
  static constexpr int kMessageListClosed = 2037;
  static constexpr int kMessageEditChanged = 2038;
  static constexpr int kMessageColourAccepted = 10028;

  CMultiControl();
  ~CMultiControl() override;

  // Creates the panel window (child, visible, id 123456) at rect inside a
  // native window of either copy of the window layer. False when it cannot.
  bool CreatePanel(NativeHandle parent, const Rect& rect);

  // Row interface: as the rows in memory, and the window repainted.
  void SetRowCount(int count) override;
  void SetRow(int i, const std::string& label, double value, double min, double max, int row_type,
              double aux) override;
  void SetRowChanged(int i, int mark) override;
  void SetRowValue(int i, double value) override;

  // Drags move a slider's position linearly; for the square-law (11),
  // inverse-logarithmic (13) and logarithmic (14) sliders the value follows
  // from the position, which is kept as the row's second value.
  static double ValueFromPosition(int type, double p, double min, double max);
  static double PositionFromValue(int type, double v, double min, double max);
  // The value text of a slider row ("" for other rows).
  std::string FormatValue(int i) const;

  // The layout of the last paint (client coordinates): the row's drawn
  // rectangle (empty for rows without one) and the band a press hits.
  Rect GetRowRect(int i) const;
  Rect GetRowHitRect(int i) const;
  // Lays the rows out for the current client size (also done by every paint).
  void Layout();
  // Invalidates the window, or asks the UI thread to when called elsewhere.
  void RequestRepaint();
  int GetScrollOffset() const { return m_nScroll; }
  // The scroll thumb's hit rectangle of the last paint (empty without one).
  Rect GetThumbRect() const { return m_ThumbHit; }
  // The rows' height as laid out (the panel scrolls when it exceeds the client).
  int ContentHeight() const { return m_nContentHeight; }
  // Keyboard entry on a slider row: the row typed into (-1 none) and the text.
  int GetEntryRow() const { return m_nEntryRow; }
  const std::string& GetTypedText() const { return m_sTyped; }
  // The row of a two-value button shown as a pad until the next release.
  int GetExpandedPadRow() const { return m_nExpandedPad; }
  // The in-place editor over a text, number or note row (null when closed).
  Edit* GetEditor() const { return m_pEditor && !m_pEditor->IsClosed() ? m_pEditor->GetEdit() : nullptr; }
  CInplaceEdit* GetInplaceEdit() const { return m_pEditor.get(); }
  // The drop-down list open over a list or font row, or null.
  CInPlaceComboBox* GetList() const { return m_pList && !m_pList->IsClosed() ? m_pList.get() : nullptr; }
  // The half of a list row's stepper being pressed: 1 lower, 2 raise, 0 none.
  int GetStepperHalf() const { return m_nStepperHalf; }
  // The list or colour row the list and colour messages apply to.
  int GetPopupRow() const { return m_nPopupRow; }
  void SetPopupRow(int row) { m_nPopupRow = row; }
  // The cached thumbnail file of an image: in the user's cache folder, named
  // after a hash of the image's full path, so that no folder of images is
  // written to.
  static std::filesystem::path ThumbnailPath(const std::string& image);
  // The thumbnail of an image (52 x 35), from the cache or made and cached.
  static bool LoadThumbnail(const std::string& image, Bitmap& out);
  // The font rows' list from the installed families: '@' removed, each name
  // once (compared without case), sorted by exact character order, and
  // "Default" first.
  // The file dialog of a path row (kind trunc(aux); 10 offers programs) or an
  // image row (kind 100) for row i. True when a file was chosen.
  bool BrowseFile(int kind, int i);
  static std::vector<std::string> BuildFontList(const std::vector<std::string>& families);

  // The panel's colour functions: a per-channel mix (t = 1 gives a), hue,
  // lightness and saturation on a 0..360 scale to RGB, and 1-pixel columns
  // (horizontal) or rows of a gradient from a to b inside the clip box.
  static Colorref BlendColors(Colorref a, Colorref b, double t);
  static Colorref HlsToRgb(float h, float l, float s);
  static void FillGradient(Dc& dc, const Rect& r, Colorref a, Colorref b, bool horizontal);

 protected:
  void OnPaint(Dc& dc) override;
  bool OnEraseBackground(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnSize(int cx, int cy) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;

 private:
  struct RowLayout {
    Rect rect;
    Rect hit;
  };
  bool IsRowEditable(int i) const;
  int HitRow(Point pt) const;
  void DrawRow(Dc& dc, int i, bool enabled);
  void DragTo(int i, Point pt);
  void Notify(int code);
  void Changed();
  void OpenEditor(int i);
  void StartEntry(int i);
  void EndEntry();
  void DrawImageGrid(Dc& dc, int i, const Rect& grid, bool enabled);
  // The drawing elements the row types share.
  Rect DrawSliderBar(Dc& dc, const Rect& bar, double v, double a, double b, bool enabled, int style);
  void DrawButton(Dc& dc, std::string caption, const Rect& r, bool enabled, bool pressed);
  void DrawCheckBox(Dc& dc, const Row& row, const Rect& r, Colorref frame, bool enabled);
  void DrawRadioMark(Dc& dc, const Rect& r, bool on, Colorref frame, bool enabled);
  void DrawOptionLine(Dc& dc, const Row& row, int k, const std::string& text, const Rect& r, Colorref frame, bool list,
                      bool enabled);
  void DrawOptionSegment(Dc& dc, const Row& row, int k, const std::string& text, const Rect& r, Colorref frame,
                         bool enabled);
  static void DrawRoundBox(Dc& dc, const Rect& r, Colorref fill, Colorref outline);
  static void FillDisc(Dc& dc, int diameter, int cx, int cy, Colorref c);
  void DrawPad(Dc& dc, int i, const Rect& r, bool enabled);
  void DrawLinkArrow(Dc& dc, const Rect& client);
  // The hue table of a bar width (empty below 10 pixels), cached by width.
  const std::vector<Colorref>& HueTable(int width);
  void PressImageRow(int i, Point pt);
  void SetPad(int i, Point pt, bool fine);
  void CloseEditor(bool commit);
  void OpenList(int i, const std::vector<std::string>& items, int chosen);
  // The editor and pop-up messages: a text for a row (redrawn and code 8
  // posted when report), a list's chosen index, an accepted colour.
  void TakeEditText(int row, const char* text, bool report);
  void TakeListIndex(intptr_t index);
  void TakeColour(intptr_t colour);

  // Rows may be refilled on the thread that loads an effect while the UI
  // thread paints or edits them: both hold this lock.
  mutable std::recursive_mutex m_Lock;
  NativeHandle m_hParent = nullptr;
  std::vector<RowLayout> m_Layout;
  int m_nContentHeight = 0;
  int m_nScroll = 0;       // in [min scroll, 0]
  int m_nSelected = -1;    // the row being pressed or dragged
  bool m_bDragging = false;
  std::unique_ptr<CInplaceEdit> m_pEditor;
  std::unique_ptr<CInPlaceComboBox> m_pList;
  int m_nEditRow = -1;
  // Counts the editors opened, so that a close asked for by one already gone
  // does not close the next.
  intptr_t m_nEditorSerial = 0;
  int m_nPopupRow = -1;
  // The panel's scroll bar: hovered, dragged, the thumb's hit rectangle of
  // the last paint and the grab offset of a drag.
  bool m_bThumbHover = false;
  bool m_bThumbDrag = false;
  Rect m_ThumbHit;
  int m_nGrab = 0;
  int MinScroll() const;
  void ScrollThumbTo(int y);
  std::vector<std::string> m_Fonts;  // built on the first font list
  int m_nEntryRow = -1;
  std::string m_sTyped;
  bool m_bReplace = false;
  double m_dSaved = 0;
  int m_nExpandedPad = -1;
  int m_nFirstDrawnImage = -1;
  bool m_bGridDrag = false;
  int m_nPressedBrowse = -1;
  int m_nPressX = 0;
  int m_nCurrentX = 0;  // the pointer's x during a drag (rolls the slider's ridges)
  int m_nArrowRow = -1, m_nArrowTarget = -1;  // the option row's link arrow of this paint
  std::vector<Colorref> m_Hue;
  int m_nStepperHalf = 0;
  double m_dDragStart = 0;
};

}  // namespace wyl::engine
