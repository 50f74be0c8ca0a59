// CHistoDlg: the "Histogram" (levels) dialog. The caller hands it its
// displayed output image as a live preview target and an untouched copy;
// every change rebuilds the three level tables and maps the copy into the
// displayed image at once. OK returns the fifteen values; the caller redraws
// its own state after the dialog closes, whatever the result.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/lut_func.h"
#include "imaging/windows/lut_graph_wnd.h"
#include "platform/gui/cursor.h"
#include "tools/levels_values.h"
#include "ui/black_dlg.h"
#include "ui/histo_wnd.h"

namespace wyl {

namespace ui {
class CBlackTabCtrl;
class CCTripleSlider;
class CSliderControl;
}  // namespace ui

class CHistoDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 231, kInputSlider = 1000, kInBlackEdit = 1001, kOutBlackEdit = 1005, kOutWhiteEdit = 1006,
    kGammaEdit = 1009, kInWhiteEdit = 1011, kOutputSlider = 1022, kHistoHolder = 1046, kGraphHolder = 1048,
    kBlackPicker = 1055, kWhitePicker = 1056, kTabs = 1106, kOutBlackButton = 1517, kOutWhiteButton = 1518
  };
  enum { kEditTimer = 1 };
  explicit CHistoDlg(Window* parent);
  ~CHistoDlg() override;
  static DialogTemplate MakeTemplate();

  // The caller's fields (set before the dialog is shown; read after OK).
  Window* m_pPreview = nullptr;
  uint8_t* m_pPreviewPixels = nullptr;       // width x height blue, green, red, alpha
  const uint8_t* m_pSourcePixels = nullptr;  // the same image without levels
  int m_nWidth = 0, m_nHeight = 0;
  LevelsValues m_Values;

  int m_nPickMode = 0;  // 0 none, 1 black point, 2 white point

  void Apply();
  int GetTab() const;
  ui::CCTripleSlider* InputSlider() const { return m_pInput; }
  ui::CCTripleSlider* OutputSlider() const { return m_pOutput; }
  const CLUTfunc& Levels() const { return m_Levels; }
  // The colour a pick at a screen point takes (the pick of a left click
  // while an eyedropper is armed).
  static Colorref SampleScreenColour(Point screen);

 protected:
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override;
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool OnNotify(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnTimer(int id) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnDestroy() override;

 private:
  void OnTabChanged();
  void LoadSliders(int channel);
  void UpdateEditTexts();
  void OnEditUpdate();
  void StartPick(int mode);
  void ShowPickerCells(int black, int white);
  void RedrawParts();

  ui::CBlackTabCtrl* m_pTabs = nullptr;
  ui::CCTripleSlider* m_pInput = nullptr;
  ui::CCTripleSlider* m_pOutput = nullptr;
  CLUTfunc m_Levels;
  CLUTfunc m_Histogram;
  ui::CHistoWnd m_HistoWnd;
  CLUTGraphWnd m_Graph;
  Cursor m_PickCursor;
  int m_bWritingTexts = 0;
};

}  // namespace wyl
