// The template editor's pages as data: for the main page and each of its
// eight tab sheets, the sections with their controls (id, label, kind) and the
// template value each control edits. The editor's window library lays the
// pages out from these tables and binds every control to its value through
// data exchange; the headless users and the tests reach the same values
// through the same table.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wyl {

class CStyleTemplate;
class CMakeZefModel;

enum class EditorFieldKind {
  kUnsigned,    // edit, text "%u": negative or non-numeric text is refused
  kSigned,      // edit, text "%d"
  kReal,        // edit, a float or double shown with 6 significant digits
  kText,        // edit, the window text
  kReadOnly,    // read-only edit showing a text value
  kCheck,       // check box, 0 or 1
  kRadio,       // radio group: the index of the checked button
  kCombo,       // drop-down list: the selected index
  kEffectSlot,  // push button of an effect slot: shows the slot's effect
  kButton,      // push button of a command (a knob table, a dialog)
  kLabel,       // a plain text line (a hint, a caption); lines tall
  kStatus,      // a text line with an id, written by the sheet
  kSlider,      // a slider: its position (minValue..maxValue)
  kGrid,        // the placeholder of a thumbnail grid, lines tall
};

// Where a control's value lives inside the template being edited (exactly
// one pointer is set).
struct EditorValueRef {
  int32_t* i = nullptr;
  float* f = nullptr;
  double* d = nullptr;
  std::string* s = nullptr;
};

struct EditorField {
  EditorFieldKind kind = EditorFieldKind::kSigned;
  int id = 0;                         // control id (first button of a radio group)
  std::string label;                  // text beside the control, or its own caption
  std::string name;                   // the member it edits
  std::vector<std::string> choices;   // radio buttons / drop-down rows
  std::vector<int> choiceIds;         // radio: the id of each button
  int minValue = 0, maxValue = 0;     // checked only when checked is true
  bool checked = false;
  // Effect slots: the slot's empty-choice caption ("Internal Effect" or
  // "No Effect") and its main value scale (255, or 5 for the outline slot).
  std::string emptyCaption;
  int scale = 255;
  // Effect slots: the edit holding the main value, the word the chooser's
  // list starts filtered by, the slot's record (EffectSlotIndex) and whether
  // the chooser's value is rounded (else truncated) on the way back.
  int mainId = 0;
  std::string searchWord;
  int slotIndex = -1;
  bool roundMain = false;
  // Edits: an out-of-range number is clamped when taken (not refused).
  bool clamp = false;
  int lines = 1;  // text lines of a label, of an edit's label or of a check's text
  std::function<EditorValueRef(CStyleTemplate&)> ref;
};

struct EditorSection {
  EditorSection(int header, std::string text, std::vector<EditorField> list, int help = 0, std::string key = {},
                bool secondColumn = false, bool full = false)
      : headerId(header), title(std::move(text)), fields(std::move(list)), helpId(help), helpKey(std::move(key)),
        newColumn(secondColumn), wide(full) {}
  int headerId = 0;  // 0: no header line
  std::string title;
  std::vector<EditorField> fields;
  int helpId = 0;    // the "?" button beside the header (0: none)
  std::string helpKey;
  bool newColumn = false;  // starts the second column
  bool wide = false;       // spans both columns, below everything before it
};

struct EditorPage {
  int templateId = 0;
  std::string caption;  // tab caption
  std::vector<EditorSection> sections;
};

// The main page of the editor (dialog 228).
const EditorPage& TemplateEditorMainPage();
// The eight tab sheets in the order the editor adds them: "Prep", "Reveal",
// "Ink", "Insert FX.", "Post", "Art Tone", "Follow", "V9".
const std::vector<EditorPage>& TemplateEditorSheets();
// A field of a page by control id (nullptr when none).
const EditorField* FindEditorField(const EditorPage& page, int id);

// The caption of an effect-slot button for an effect path: the file name
// without folder and extension, underscores as blanks, each word capitalised,
// prefixed "Vortrel: ".
std::string GetEffectDisplayName(const std::string& path);

// The look of an effect-slot button: caption, colour scheme (0 blue,
// 1 orange, 2 green) and highlight.
struct EffectButtonLook {
  std::string caption;
  int scheme = 0;
  bool highlighted = false;
};
EffectButtonLook EffectSlotLook(const std::string& path, const std::string& emptyCaption, bool makesMask);
// The look of a slot button on a sheet, from the template's values (a slot
// whose step is off for the chosen method shows its empty caption).
EffectButtonLook EditorSlotLook(const CStyleTemplate& t, int pageTemplateId, const EditorField& slot);
// The word the effect chooser's list starts filtered by.
std::string EditorSlotSearchWord(const CStyleTemplate& t, int pageTemplateId, const EditorField& slot);

// "Reset Data": a brand new template from the vanilla values, keeping the
// brush maps, the object count, the keywords, the palettes, the cross-hatch
// settings, the ground colour switches, the brush angles and what the "V9"
// sheet shows. The template has no file and no variation afterwards.
void ResetEditorToVanilla(CStyleTemplate& t);
// The same for the settings alone (the description is the caller's).
void ResetModelToVanilla(CMakeZefModel& m);

// The colour stretch factor and its slider position (-300..300): below 0
// the factor is 1 / max(0.001, 1 - p / 100), above 0 1 + p / 100; a factor
// shows as (x - 1) x 100 above 1 and -(1 / x - 1) x 100 below (truncated).
double HueFactorFromSlider(int position);
int HueSliderFromFactor(double factor);
// Before the sheets show the values / after they were taken back.
void PrepareEditorMirrors(CStyleTemplate& t);
void TakeEditorMirrors(CStyleTemplate& t);

// Which controls of a sheet are enabled for the values shown (painting type
// 7 is "Dry Reveal Only"): the dependent-control rules of the sheets.
bool IsEditorControlEnabled(const CStyleTemplate& t, int pageTemplateId, int id);

}  // namespace wyl
