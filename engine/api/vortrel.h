// The exported C interface of libvortrel.so. Only plain C types cross it:
// pixel buffers, integers, doubles, C strings and opaque window handles.
// No function throws; failures are reported through return values.
#pragma once

#if defined(VORTREL_BUILDING)
#define VORTREL_API extern "C" __attribute__((visibility("default")))
#else
#define VORTREL_API extern "C"
#endif

// The interface version; always 200.
VORTREL_API int vortrel_GetVersion();
