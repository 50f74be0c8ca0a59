#include "engine/api/vortrel.h"

VORTREL_API int vortrel_GetVersion() { return 200; }
