// The rows of the program's parameter panel and every rule that does not
// need a window: defining rows, clamping values, the knob positions of the
// non-linear sliders, the switches that enable other rows, the replies of
// the in-place editors, the drag, pad and wheel arithmetic, keyboard entry
// of slider values, and the image-list row's listing and thumbnail names.
// The panel window (ui/multi_control.h) shows and edits these rows; it adds
// layout, drawing and input.
//
// Capacity is 30 rows; every accessor answers neutrally (0, "", type 100)
// for a row outside 0..29, and every setter ignores it. A type code of
// 150 + t is type t shown disabled.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "painting/graph_parameter_table.h"
#include "platform/core/geometry.h"

namespace wyl {

struct MultiControlRow {
  Rect rect;           // hit rectangle of the last paint
  double min = 0;
  double max = 100;
  double second = 0;   // knob position, pad's vertical value, style code
  Point press, drag;   // the drag that started on this row
  std::string label;
  int type = 0;        // 0..24, 100 none, 150 + t disabled
  int enabled = 1;     // cleared by a controlling switch
  double value = 50;
};

class MultiControlModel : public MultiControlRows {
 public:
  static constexpr int kRows = 30;
  static constexpr int kNoRow = 100;
  static constexpr int kDisabled = 150;

  MultiControlModel();

  void ClearRows();
  void SetRow(int row, const std::string& label, double value, double min, double max, int type,
              double second) override;
  void SetRowCount(int count) override;
  int GetRowCount() const override { return m_nRows; }
  double SetValue(int row, double value);
  void SetKnobPosition(int row, double position);
  void SetRowValue(int row, double value) override { SetValue(row, value); }
  double GetValue(int row) const override;
  double GetDefaultValue(int row) const;
  double GetSecondValue(int row) const override { return GetDefaultValue(row); }
  std::string GetRowText(int row) const override;
  int GetRowTypeCode(int row) const;
  int GetRowType(int row) const override;
  void SetRowTypeCode(int row, int code);
  void SetLabel(int row, const std::string& label);
  MultiControlRow* Row(int row) { return Valid(row) ? &m_rows[size_t(row)] : nullptr; }
  const MultiControlRow* Row(int row) const { return Valid(row) ? &m_rows[size_t(row)] : nullptr; }

  // Switch rows (1, 6, 18) are on when their value equals the maximum.
  bool IsOn(int row) const;
  void ToggleSwitch(int row);
  void UpdateEnabledRows();
  // Panel active, window enabled, row below 30, code neither 100 nor 150+,
  // and not disabled by a switch.
  bool IsRowEditable(int row, bool window_enabled = true) const;

  // The value text of a slider row ("" for other types).
  std::string FormatValueText(int row) const;

  // Replies of the editors and the colour picker; false when nothing applied.
  void ApplyEditedText(int row, const std::string& text);                // 2036
  void ApplyChosenItem(int row, int index, const std::vector<std::string>& fonts);  // 2037
  bool ApplyLiveText(int row, const std::string& text);                  // 2038: changed
  void ApplyColour(int row, uint32_t colour);                             // 10028
  // A decimal integer: leading blanks, an optional sign, the leading digits
  // (none give 0).
  static int ReadInteger(const std::string& text);
  // The leading decimal number of a text (none gives 0).
  static double ReadNumber(const std::string& text);

  // Mouse arithmetic on a row (rectangle from the last paint).
  // Type 0 drag: the candidate for a pointer at x; may truncate the start.
  double SliderDragCandidate(int row, double* start, int x) const;
  void ApplyPad(int row, Point p, bool control);
  int ButtonAt(int row, Point p) const;    // type 12: 1-based slot
  int OptionAt(int row, Point p) const;    // type 3
  int SegmentAt(int row, Point p) const;   // type 24
  double HueJump(int row, Point p) const;  // hue-strip slider jump
  // Wheel step on a type-0 row: true when the value changed.
  bool WheelSlider(int row, int delta);
  int TakeClickedButton(int* button);

  // Keyboard entry of a slider value. Keys are virtual-key numbers.
  enum Key { kKeyBackspace = 8, kKeyEnter = 13, kKeyEscape = 27 };
  bool IsTypingSlider(int row) const;
  void StartTyping(int row);
  // A key while typing: a digit, '-' or '.' (ch), Backspace or Escape.
  // Returns true when entry ended (Enter or Escape); the caller notifies.
  bool TypeKey(int vk, char ch);
  void EndTyping();

  // Image-list rows.
  std::string GetThumbnailPath(const std::string& image) const;
  std::string ListImageFiles(const std::string& label);
  void SelectListedFile(int row);
  // Scrolls the list so that the first visible item stays in 0..files - lines.
  void ClampListScroll(int row);

  // Panel-wide state owners may set.
  int m_bActive = 1;
  int m_nSelected = 0;
  int m_bSelectOnly = 0;
  std::string m_strTextureFolder = "DefTexture";
  std::string m_strThumbnailFolder;
  std::string m_strProductFolder = "MyApp";
  int m_nExpandedPad = -1;
  std::vector<std::string> m_arrFiles;
  int m_nListItemHeight = 40;
  int m_nFirstVisible = 0;
  int m_nFirstDrawn = -1;
  int m_bLargeThumbnails = 0;
  int m_nTypingRow = -1;
  std::string m_strTyped;
  int m_bReplaceOnKey = 0;
  double m_dValueBeforeTyping = 0;
  int m_nHovered = -1, m_nPrevHovered = -1;
  int m_nMarkRow = -1;

 private:
  static bool Valid(int row) { return row >= 0 && row < kRows; }
  std::array<MultiControlRow, kRows> m_rows;
  int m_nRows = 1;
};

}  // namespace wyl
