#include "app/frame_document_commands.h"

#include "document/commands/doc_command_set.h"
#include "document/wyl_doc.h"

namespace wyl {
namespace {

MenuItem Item(int id) {
  const DocCommandEntry* e = FindDocumentCommand(id);
  return {id, e ? e->text : ""};
}

std::vector<MenuItem> Items(std::initializer_list<int> ids) {
  std::vector<MenuItem> m;
  for (int id : ids) m.push_back(id ? Item(id) : MenuItem::Separator());
  return m;
}

}  // namespace

std::vector<MenuItem> FileDocumentItems() {
  std::vector<MenuItem> m = Items({doccmd::kReload, doccmd::kNextInFolder, doccmd::kPreviousInFolder, 0});
  m.push_back(MenuItem::Popup(
      "Save &Variants",
      Items({doccmd::kSaveHalf, doccmd::kSaveDouble, doccmd::kSaveNoCanvas, doccmd::kSaveInputCrop,
             doccmd::kSaveWithAlpha, 0, doccmd::kSaveTransparentPng, doccmd::kSaveThickness, 0,
             doccmd::kSaveSimplePsd, doccmd::kSaveFullPsd, 0, doccmd::kSaveState, doccmd::kLoadState})));
  return m;
}

std::vector<MenuItem> ImageDocumentItems() { return Items({doccmd::kFlipHorizontal, doccmd::kFlipVertical}); }

std::vector<MenuItem> PaintDocumentItems() {
  return Items({doccmd::kClearCanvasOnStart, doccmd::kPaintNonStop});
}

std::vector<MenuItem> MaskDocumentItems() {
  return Items({doccmd::kDefocusMask, doccmd::kDetailMask, doccmd::kRepaintMask, 0, doccmd::kRemoveUnwanted});
}

bool UpdateDocumentCommand(const CWYLDoc& doc, CommandUi& ui) {
  if (!FindDocumentCommand(ui.id())) return false;
  const auto u = doc.UpdateCommand(ui.id());
  ui.Enable(u.enabled);
  if (u.hasCheck) ui.SetCheck(u.checked ? 1 : 0);
  return true;
}

bool RouteDocumentCommand(CWYLDoc& doc, int id, std::string* error) {
  if (!FindDocumentCommand(id)) return false;
  doc.OnCommand(id, error);
  return true;
}

}  // namespace wyl
