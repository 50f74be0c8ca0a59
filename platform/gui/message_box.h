// The message box of the whole program. An application installs a hook that
// shows its own (dark) box for every message; without one, a plain toolkit
// box is shown. Flags and results are the MB_ and ID values of gui_defs.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace wyl {

class Window;

using MessageBoxHook =
    std::function<int(Window* owner, const std::string& text, const std::string& caption, unsigned flags)>;

// Replaces the hook; returns the previous one. An empty hook restores the plain box.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Shows a message box through the hook and returns the button's id.
int MessageBox(Window* owner, std::string_view text, std::string_view caption = {},
               unsigned flags = 0);

// The plain toolkit box, bypassing the hook.
int StandardMessageBox(Window* owner, std::string_view text, std::string_view caption, unsigned flags);

}  // namespace wyl
