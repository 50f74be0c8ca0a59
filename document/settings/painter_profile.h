// The application's painting settings that live in the settings store
// (section "Settings", and "Backup"/"DoBackup"): read once when the program
// starts, and written back by whoever changes them (the Painter pane's
// commit, the Advanced pane's commit, the Options command, the backup dialog
// and the program's exit each write their own group).
#pragma once

#include "document/settings/painter_settings.h"
#include "platform/core/profile.h"

namespace wyl {

// Who writes a stored value back; each group is written in its own order.
enum class PainterSettingsWriter {
  kPainterPane,   // "Sharpen", "Border", "Resolution" (a negative index stored as 1), "ScaleWithResolution"
  kAdvancedPane,  // "CanvasStrength", "Crisp"
  kOptions,       // "CrispLevel", "CrispLevelResize", "ResizeRadius", "ResizeAmount", "AutoTablet", "Updatepreview"
  kBackup,        // "Backup"/"DoBackup"
  kExit,          // "savetype", "savepath"
};

// The start-up read: every stored value in its order, a missing one taking
// the application's default, then the fixed start values (multithreading,
// non-stop painting and the dry reveal on). Stored values outside their
// range are brought into it: "Resolution" below 0 gives 2 and above 6 gives
// 6, levels and strengths are held to what their readers can take, switches
// become 0 or 1; "ResizeRadius" and "ResizeAmount" are thousandths, read as
// unsigned. Values that are not stored keep what `s` holds.
void LoadPainterSettings(const Profile& profile, PainterSettings& s);

// Writes one writer's values; false when the store could not be saved (the
// values stay set in memory, see Profile).
bool SavePainterSettings(Profile& profile, const PainterSettings& s, PainterSettingsWriter writer);

}  // namespace wyl
