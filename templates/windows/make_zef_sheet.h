// CMakeZefSheet: one tab sheet of the template editor ("Prep", "Reveal", ...),
// a child-pane dark dialog laid out from its page table
// (templates/template_editor_fields.h): section headers over two columns of
// labelled edits, checks, radio groups, drop-downs and effect-slot buttons.
// Every control is bound to its template value by data exchange; Exchange
// moves the values into the controls or back. Escape and Enter typed in a
// sheet are swallowed, so they neither close nor confirm the editor.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "templates/template_editor_fields.h"
#include "ui/black_dlg.h"

namespace wyl {

class CStyleTemplate;
namespace ui {
class CHeadStatic;
class CBlackComboBox;
}  // namespace ui

// The layout of a page into a dialog template: two columns of sections.
DialogTemplate MakeEditorPageTemplate(const EditorPage& page, Size size, int left, int columnWidth,
                                      uint32_t style);

// The data exchange of a page's fields with a dialog's controls. Real values
// kept as floats pass through a double the exchange works on.
class EditorPageBinding {
 public:
  EditorPageBinding();
  ~EditorPageBinding();
  void Bind(Dialog& d, const EditorPage& page, CStyleTemplate& t);
  bool Exchange(Dialog& d, bool save);
  // Creates the dark drop-downs and section headers for the page's entries
  // (before the dialog's controls are made) and fills the drop-downs after.
  void AttachControls(Dialog& d, const EditorPage& page);
  void FillControls(const EditorPage& page);

 private:
  struct Real {
    double value = 0;
    float* f = nullptr;
    double* d = nullptr;
  };
  std::vector<std::unique_ptr<Real>> m_reals;
  std::vector<std::unique_ptr<ui::CHeadStatic>> m_heads;
  std::vector<std::pair<int, std::unique_ptr<ui::CBlackComboBox>>> m_combos;
};

class CMakeZefSheet : public ui::CBlackDlg {
 public:
  static constexpr Size kSize{316, 371};  // dialog units

  CMakeZefSheet(const EditorPage& page, CStyleTemplate& t);
  ~CMakeZefSheet() override;

  const EditorPage& Page() const { return m_page; }
  // save = false: the template's values into the controls (and the slot
  // buttons' looks and the enabled states); save = true: back. False when a
  // value was refused (the first refused control is focused and named).
  bool Exchange(bool save);
  // Captions, colours and enabled states from the values.
  void RefreshControls();

  // Opens the effect chooser for a slot; given the slot's field, its path
  // and main value, returns true when the user chose (path and value set).
  // Without it a slot button does nothing.
  std::function<bool(const EditorField&, std::string&, int32_t&)> m_fnChooseEffect;
  // Opens a help topic of the knob tables.
  std::function<void(const std::string&)> m_fnShowHelp;
  // Opens the brush template preview (the sweep sheet's button 1016).
  std::function<void()> m_fnBrushPreview;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;

 private:
  void BindFields();
  void OnEffectSlot(const EditorField& f);
  void OnTable(int id);
  const EditorPage& m_page;
  CStyleTemplate& m_template;
  EditorPageBinding m_binding;
};

}  // namespace wyl
