#include "panes/panorama_pane_values.h"

#include <algorithm>
#include <filesystem>

#include "document/wyl_doc.h"

namespace wyl {

int PanoramaPaneValues::FaceSize(int choice) { return choice == 2 ? 1920 : choice == 1 ? 960 : 512; }

void PanoramaPaneValues::ClampWidth() { width = std::clamp(width, kMinWidth, kMaxWidth); }

PanoramaControls PanoramaEnabled(const PanoramaState& s) {
  PanoramaControls c;
  c.zoom = s.input;
  c.viewer = s.input && (!s.cubic || s.result);
  c.toCubic = s.input && !s.cubic;
  c.paint = s.input && s.cubic && !s.result;
  c.toEquirect = s.input && s.cubic && !s.result && s.painted;
  c.finish = s.input && s.cubic && s.result;
  return c;
}

PanoramaState ReadPanoramaState(CWYLDoc& doc) {
  PanoramaState s;
  s.input = doc.IsIdle() && !doc.IsPainting() && doc.InputImage().HasImage();
  s.cubic = doc.Panes().CubeCross() != 0;
  s.result = doc.Panes().Panorama().HasImage();
  s.painted = doc.Output().HasImage();
  return s;
}

bool SavePanoramaResult(CWYLDoc& doc, std::string* error) {
  const CISImageEx& result = doc.Panes().Panorama();
  if (!result.HasImage()) {
    if (error) *error = "There is no 360 image to save yet";
    return false;
  }
  SaveDialogRequest r;
  r.title = "Save 360 image";
  r.proposedName = doc.MakeProposedName("_360.jpg", false);
  std::filesystem::path target;
  if (!doc.Host().SaveDialog(r, target) || target.empty()) return false;
  if (!target.has_extension()) target += ".jpg";
  const DocStatus saved = CWYLDoc::SaveImageFileAtomically(result, target);
  if (!saved && error) *error = saved.Message();
  return saved.IsOk();
}

}  // namespace wyl
