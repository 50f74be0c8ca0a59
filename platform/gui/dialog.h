// Dialog: modal (DoModal returns the code given to EndDialog) or modeless,
// laid out from a dialog template in code: a table of controls with their
// kind, id, rectangle in dialog units, text and style bits. OnInitDialog (the
// base) creates the controls through CreateControl, a factory a derived
// dialog can override to hand out its own control for a kind.
//
// Keys: Enter presses the focused push button (Button::IsPushButton), else
// the default push button, else sends IDOK (a multi-line edit keeps Enter); Escape sends IDCANCEL; closing the window sends IDCANCEL.
// The command IDOK reaches OnOK and IDCANCEL reaches OnCancel. A child pane
// (a template with ws::kChild: docking-pane content, a strip) ignores Enter
// and Escape unless SetDialogKeys(true) asks for them.
//
// Controls: each template entry is made, in this order of preference, as the
// member control Attach()ed to its id, as CreateControl's answer (a derived
// dialog's factory), as the class registered for its class name
// (RegisterControlClass, ControlKind::Custom), or as the standard control of
// its kind. Control<T>(id) gives it back typed.
//
// Data exchange: Bind* entries tie members to control ids; UpdateData(false)
// writes them into the controls (the base OnInitDialog does it), and
// UpdateData(true) reads them back (the base OnOK does it and ends only when
// it succeeds), stopping at the first bad value.
//
// Template entries with ws::kHidden stay hidden until shown. While a modal
// dialog runs its owner is disabled; when it closes the owner is enabled and
// its focus window (the one that had the focus before) gets the focus back.
//
// After DoModal returns, the window and its controls are destroyed; the
// dialog object keeps whatever OnOK stored in its members.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

// A control made for a template entry; null skips the entry.
using ControlFactory = std::function<std::unique_ptr<Window>(const ControlTemplate&)>;

// Registers the class made for ControlKind::Custom entries whose class_name
// matches `class_name` (without regard to case), in every dialog; a second
// registration of a name replaces the first. Returns false for an empty name
// or factory. UI thread.
bool RegisterControlClass(std::string_view class_name, ControlFactory factory);
bool UnregisterControlClass(std::string_view class_name);
bool IsControlClassRegistered(std::string_view class_name);

class ExchangeControl;  // controls.h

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
  // The control of `id` as a T; null when there is none or it is of another
  // class (which debug builds report: asking for the wrong class is a bug).
  template <class T>
  T* Control(int id) const {
    Window* w = GetControl(id);
    T* t = dynamic_cast<T*>(w);
    if (w && !t) ReportControlClassMismatch(id);
    return t;
  }

  // Before the controls are made: the template entry `id` is created as
  // `member` (a control object the dialog keeps as a member; it is not
  // owned) instead of a factory's product. Returns false when the controls
  // already exist or `member` is already created.
  bool Attach(int id, Window& member);

  // ---- Data exchange ------------------------------------------------------------
  // Each Bind* adds one field; the members must outlive the dialog's window.
  // Int and Double fields are edits (any window whose text is the number);
  // a bad or out-of-range entry is refused with the range message.
  void BindInt(int id, int* value, int min, int max);
  void BindDouble(int id, double* value, double min, double max);
  // A check box (or an ExchangeControl): unchecked false, checked true.
  void BindBool(int id, bool* value);
  // The radio group that starts at `first_id` (the template order up to the
  // next ws::kGroup): the index of the checked button, -1 when none.
  void BindRadio(int first_id, int* index);
  // The selected row of a combo or list box, -1 when none.
  void BindComboIndex(int id, int* index);
  // Window text; max_chars > 0 refuses longer entries.
  void BindText(int id, std::string* value, int max_chars = 0);
  // A slider's (or an ExchangeControl's) position, clamped into min..max on
  // the way in and refused outside it on the way out.
  void BindSlider(int id, int* pos, int min, int max);
  void ClearBindings();
  // save = false: the members into the controls, the text fields first and
  // then the others (so that a slider or check box that a text change moves
  // ends at its bound value). save = true: the controls
  // into the members, field by field in binding order; at the first bad
  // value it stops (the later fields are not read, the members already read
  // keep their new values), calls OnDataError and returns false.
  bool UpdateData(bool save = true);
  // The last refusal of UpdateData(true): the control id (0 when none) and
  // its message.
  int GetDataErrorControl() const;
  const std::string& GetDataErrorText() const;

  // Whether Enter and Escape act as dialog keys (default: not for child panes).
  void SetDialogKeys(bool on);
  bool HasDialogKeys() const;
  // The template makes a child pane (ws::kChild).
  bool IsChildPane() const;

 protected:
  // Creates the template's controls; derived dialogs call it first. Returns
  // true (the focus goes to the first control that takes it).
  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // The window for one template entry, not yet created; null skips it. The
  // base returns the standard control of the kind.
  virtual std::unique_ptr<Window> CreateControl(const ControlTemplate& t);
  // A refused field: the default shows `message` in a message box (through
  // the program's hook) and puts the focus on the field, its text selected.
  virtual void OnDataError(int id, const std::string& message);

  bool OnCommand(int id, int code, Window* sender) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  void OnClose() override;
  NativeKind GetNativeKind() const override { return NativeKind::Dialog; }

 private:
  bool CreateDialogWindow(Window* parent);
  static void ReportControlClassMismatch(int id);
  struct State;
  std::unique_ptr<State> st_;
};

}  // namespace wyl
