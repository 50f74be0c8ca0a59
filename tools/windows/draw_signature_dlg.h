// CDrawSignatureDlg: the "Draw Signature" dialog. The user writes a signature
// with the mouse on the large drawing surface, or traces a line drawing from
// an image or SVG file; smoothing, Relax, undo, erase and removal of stray
// strokes act on the surface's strokes, which the caller takes after OK.
#pragma once

#include "platform/core/profile.h"
#include "tools/windows/signature_draw_wnd.h"
#include "ui/black_dlg.h"

namespace wyl {

class CDrawSignatureDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 345, kSlider = 1000, kSmoothingEdit = 1001, kRelax = 1015, kUndo = 1016, kTrace = 1017,
    kRemoveOrphans = 1018, kEraseAll = 1020, kHeadSmoothing = 1034, kHeadStrokes = 1035, kHeadTrace = 1036,
    kPlaceholder = 1425
  };
  static constexpr int kOrphanThreshold = 10;
  static constexpr const char* kFileFilter =
      "All Supported Image Files|*.BMP;*.JPG;*.PCX;*.PNG;*.TGA;*.TIF;*.PSD;*.PCD;*.SVG|SVG line drawing|*.svg||";

  CDrawSignatureDlg(Window* parent, Profile& profile);
  static DialogTemplate MakeTemplate();

  CSignatureDraw m_Drawing;
  int m_nSmoothing = 50;

  void ApplySmoothing();
  // Reads an image (traced) or an SVG file into the drawing, as the Trace
  // button does after its file dialog; false when nothing changed.
  bool LoadTraceFile(const std::string& path);

 protected:
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override;
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;

 private:
  void OnTrace();
  Profile& m_profile;
};

}  // namespace wyl
