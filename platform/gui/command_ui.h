// CommandUi lives with the command-target interface in platform/core, so
// that the document (below the window libraries) can answer update rules.
#pragma once

#include "platform/core/command_ui.h"
