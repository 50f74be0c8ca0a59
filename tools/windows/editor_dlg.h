// CEditorDlg: the mask editor ("Editor"). The document's mask commands hand
// it a picture, a mode and the stored mask; the user paints the mask in the
// paint window (CPaintWnd) with the brush beside it, fills, inverts, loads
// and saves it, and OK hands it back. In the removal mode the user marks
// unwanted objects, "Remove Marked Parts" fills them by coherence-transport
// inpainting, and OK hands back the repaired picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/core/profile.h"
#include "tools/mask_editor_values.h"
#include "tools/paint_brush_preview.h"
#include "tools/windows/paint_wnd.h"
#include "ui/black_dlg.h"
#include "ui/brush_size_wnd.h"

namespace wyl {

class CEditorDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 240, kRemoveParts = 3, kAllHigh = 1020, kAllLow = 1021, kShowMask = 1006, kOption = 1007,
         kRemoveMask = 1015, kInvertMask = 1016, kGuide = 1017, kStop = 1018, kSave = 1019, kLoad = 1022,
         kHeadPaint = 1034, kHeadClear = 1035, kHeadVariable = 1036, kHeadBrush = 1037, kAmountSlider = 1103,
         kPaintHigh = 1183, kPaintLow = 1184, kPaintArea = 1231, kProgress = 1240, kBrushArea = 1360 };

  explicit CEditorDlg(Window* parent, Profile& profile = Profile::App());
  static DialogTemplate MakeTemplate();

  // --- set by the caller, read back after the modal run
  int m_nMode = 0;
  std::string m_sHelpPage;
  CISImageEx m_Image;  // 24-bit copy of the picture to paint over
  int m_nAmount = 100;
  bool m_bOption = false;
  std::vector<uint8_t> m_Mask;  // top-down, 255 = layer shown; empty: none
  int m_nMaskWidth = 0, m_nMaskHeight = 0;
  bool m_bRemoveMask = false;
  Colorref m_FillColour = 0xFFFFFF;
  // Shows a help page in the quick-help pane (the application sets it).
  std::function<void(const std::string&)> m_fnShowHelp;
  // Shows a message ("title\nbody"); the dialog's message box without one.
  std::function<void(const std::string&)> m_fnMessage;

  // After a removal-mode OK: the paint layer's colours as a 24-bit picture.
  bool CopyResultTo(CISImageEx& image) const;

  CPaintWnd& PaintWindow() { return m_PaintWnd; }
  ui::CBrushPreview& BrushPreview() { return m_BrushPreview; }
  const CISImageEx& LayerImage() const { return m_Layer; }
  bool RemovalDone() const { return m_bDone; }
  void LoadMaskFile(const std::filesystem::path& file);
  bool SaveMaskAs(const std::filesystem::path& file);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnDestroy() override;
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override;

 private:
  void SelectTool(int tool);
  void LoadPaintWindow(const uint8_t* mask);
  void RemoveMarkedParts();
  void ShowMessage(const std::string& text);

  Profile& m_profile;
  CISImageEx m_Layer;
  bool m_bShowMask = false;
  bool m_bDone = false;
  bool m_bStop = false;
  CPaintWnd m_PaintWnd;
  CPaintBrushPreviewTarget m_BrushTarget{m_PaintWnd.Brush()};
  ui::CBrushPreview m_BrushPreview;
};

}  // namespace wyl
