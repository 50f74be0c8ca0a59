// Dialog: modal (DoModal returns the code given to EndDialog) or modeless,
// laid out from a dialog template in code: a table of controls with their
// kind, id, rectangle in dialog units, text and style bits. OnInitDialog (the
// base) creates the controls through CreateControl, a factory a derived
// dialog can override to hand out its own control for a kind.
//
// Keys: Enter presses the focused push button, else the default push button,
// else sends IDOK; Escape sends IDCANCEL; closing the window sends IDCANCEL.
// The command IDOK reaches OnOK and IDCANCEL reaches OnCancel.
//
// After DoModal returns, the window and its controls are destroyed; the
// dialog object keeps whatever OnOK stored in its members.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/gui_defs.h"
#include "platform/gui/window.h"

namespace wyl {

enum class ControlKind {
  PushButton, CheckBox, RadioButton, GroupBox, StaticText, Picture, Edit, ComboBox, ListBox,
  Slider, ScrollBar, ProgressBar, TabControl, Spin, Custom
};

struct ControlTemplate {
  ControlTemplate(ControlKind k = ControlKind::StaticText, int id_ = 0, Rect r = {}, std::string t = {},
                  uint32_t s = 0, std::string cls = {})
      : kind(k), id(id_), rect(r), text(std::move(t)), style(s), class_name(std::move(cls)) {}
  ControlKind kind = ControlKind::StaticText;
  int id = 0;
  Rect rect;            // dialog units
  std::string text;
  uint32_t style = 0;   // ws:: bits; shown unless ws::kHidden
  std::string class_name;  // for ControlKind::Custom
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  Size size;            // client size in dialog units
  std::string font_face = "MS Sans Serif";
  int font_points = 8;
  // ws::kChild: a child pane (docking-pane content); ws::kPopup: a top-level
  // window without the system frame; otherwise a framed dialog window.
  uint32_t style = 0;
  std::vector<ControlTemplate> controls;
};

class Dialog : public Window {
 public:
  Dialog();
  // The template registered under `template_id` (Resources).
  explicit Dialog(int template_id, Window* parent = nullptr);
  explicit Dialog(DialogTemplate tmpl, Window* parent = nullptr);
  ~Dialog() override;

  void SetTemplate(DialogTemplate tmpl);
  const DialogTemplate& GetTemplate() const;
  void SetParentWindow(Window* parent);
  Window* GetParentWindow() const;

  // Runs the dialog modally; returns the code passed to EndDialog, or -1
  // when it could not be created.
  int DoModal();
  // Creates the dialog modeless (a child pane when the template says so),
  // runs OnInitDialog and shows it unless `show` is false.
  bool CreateModeless(Window* parent = nullptr, bool show = true);
  // Ends a modal loop with `code`; hides a modeless dialog.
  void EndDialog(int code);
  bool IsModal() const;
  int GetResult() const;

  // Dialog units of the template's font to pixels.
  Rect MapDialogRect(const Rect& dlu) const;
  Size GetBaseUnits() const;

  // A control made from the template, by id (the first with that id), or null.
  Window* GetControl(int id) const;
  // Every control made from the template, in template order.
  std::vector<Window*> GetTemplateControls() const;

 protected:
  // Creates the template's controls; derived dialogs call it first. Returns
  // true (the focus goes to the first control that takes it).
  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // The window for one template entry, not yet created; null skips it. The
  // base returns the standard control of the kind.
  virtual std::unique_ptr<Window> CreateControl(const ControlTemplate& t);

  bool OnCommand(int id, int code, Window* sender) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  void OnClose() override;
  NativeKind GetNativeKind() const override { return NativeKind::Dialog; }

 private:
  bool CreateDialogWindow(Window* parent);
  struct State;
  std::unique_ptr<State> st_;
};

}  // namespace wyl
