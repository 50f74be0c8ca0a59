// What the program hands its lower layers when it starts: where the layer
// stack finds its data files and icons, and how its text layer draws.
#pragma once

namespace wyl {

// Called once at the start of main, before any document or layer exists.
void InstallProgramServices();

}  // namespace wyl
