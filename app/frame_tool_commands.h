// The frame's picture commands: the colour corrections of the input photo
// (Levels, Brightness/Contrast, Hue/Saturation, Reduce Colors, Reset All),
// the bake and resize of the painting, the caricature warp of the input, the
// step tool, the colour-template helper and the exchange with the sibling
// programs (hand the input over, wait for the answer). Each runs its dialog
// modally on the UI thread; the update rules are CommandRule's.
#pragma once

#include <filesystem>

#include "effects_bridge/sibling_exchange.h"
#include "platform/gui/menu.h"

namespace wyl {

class CMainFrame;
class CWYLDoc;
class Profile;

// The answers the sibling programs may still send: set when an input was
// handed over, kept after a cancelled wait, and dropped with the input they
// belong to (another picture opened, pasted or reloaded).
class SiblingPending {
 public:
  void Mark(SiblingWait wait, const CWYLDoc& doc);
  // The answer became the input: the pending waits now belong to it.
  void Follow(const CWYLDoc& doc);
  bool IsPending(SiblingWait wait, const CWYLDoc& doc) const;

 private:
  bool SameInput(const CWYLDoc& doc) const;
  bool m_bTamsor = false, m_bVortrel = false;
  std::filesystem::path m_inputPath;
  const void* m_pInputPixels = nullptr;
};

// The document's input tools of the "Plug-ins" menu (the document carries them out).
constexpr int kCmdColorRandomizer = 32992, kCmdExternalSimplify = 33004;

// The "Edit", "Adjust" and "Plug-ins" popups of the main menu.
MenuItem EditMenu();
MenuItem AdjustMenu();
MenuItem PluginsMenu();
// The Tools menu's entries of the colour- and alpha-template helpers.
MenuItem TemplateColorHelperItem();
constexpr int kAlphaHelperCommand = 33006;
MenuItem TemplateAlphaHelperItem();

// Runs one of these commands (its rule has been checked by the caller);
// false for any other id.
bool HandleToolCommand(CMainFrame& frame, Profile& profile, SiblingPending& pending, int id);

}  // namespace wyl
