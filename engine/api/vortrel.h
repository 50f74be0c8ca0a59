// The exported C interface of libvortrel.so. Only plain C types cross it:
// pixel buffers, integers, doubles, C strings and opaque window handles.
// No function throws; failures are reported through return values.
//
// The library holds one current effect graph for the whole process, one
// published parameter table and at most one parameter panel. Every call
// takes a process-wide lock, so calls from several threads are serialised;
// a host that loads, sets, runs and reads in sequence holds its own lock
// around the whole sequence. vortrel_Abort, vortrel_IsRunning and
// vortrel_IsFinalImage do not wait for that lock: a stop request reaches a
// synchronous run that another thread is inside.
//
// Conventions:
// - Pixel buffers are caller-owned width x height x 4 bytes: blue, green,
//   red, alpha, rows bottom-up (the program's 32-bit bitmap layout).
// - Strings are UTF-8 and zero-terminated. Strings the library returns point
//   into one static buffer that the next such call overwrites: copy at once.
// - Colours are COLORREF values (0x00BBGGRR).
#pragma once

#include <stdint.h>

#if defined(VORTREL_BUILDING)
#define VORTREL_API extern "C" __attribute__((visibility("default")))
#elif defined(__cplusplus)
#define VORTREL_API extern "C"
#else
#define VORTREL_API extern
#endif

// Where a run reports. The library copies the structure when a run is
// requested; `context` must stay valid until the finish or abort command has
// arrived. Both functions are called synchronously (on the caller's thread
// for the synchronous runs, on the library's worker for the threaded ones)
// and must return only once the host has handled the message, which is how
// a host window's SendMessage behaves.
typedef struct VortrelNotify {
  void* context;
  // The start message: wparam 0 and lparam 0 when a run starts, then the
  // progress percent and the id of the node about to run.
  void (*send_message)(void* context, unsigned msg, uintptr_t wparam, intptr_t lparam);
  // The finish or abort command (the low 16 bits of its id).
  void (*send_command)(void* context, unsigned id);
} VortrelNotify;

// A 32-bit drawing target the host owns: `bits` holds `height` rows of
// `stride` bytes, top row first, each pixel blue, green, red, alpha (the
// window layer's off-screen bitmap layout).
typedef struct VortrelSurface {
  unsigned char* bits;
  int width;
  int height;
  int stride;
} VortrelSurface;

typedef struct VortrelRect {
  int left, top, right, bottom;
} VortrelRect;

// A native window handle of the window layer (for the parameter panel).
typedef void* VortrelWindow;

// --- graph life cycle -------------------------------------------------------
VORTREL_API void vortrel_ReInitGraph(void);
// 1 when the effect file was read; 0 when it cannot be opened, is not an
// effect file or is damaged (the graph and the published table are then
// empty: the reset graph of a main image and an output node).
VORTREL_API int vortrel_LoadVeVev(const char* path);
VORTREL_API void vortrel_CleanMemory(void);
VORTREL_API void vortrel_DeInitializeIS6(void);
VORTREL_API const char* vortrel_GetCurrentVFBOXCHAR(void);
VORTREL_API int vortrel_GetNumObjects(void);
VORTREL_API int vortrel_HasErrors(void);
VORTREL_API void vortrel_ReplaceInputCHAR(int n, const char* path);
VORTREL_API void vortrel_ProcessCleanUpMemory(void);

// --- processing -----------------------------------------------------------------
VORTREL_API void vortrel_SetMessages(unsigned finish_id, unsigned abort_id, unsigned start_msg);
VORTREL_API int vortrel_ProcessFullImage(unsigned char* pixels, int w, int h, const VortrelNotify* notify);
// 1 when the run produced an output image; 0 otherwise (no graph, no image,
// or an output node that produced nothing in this run).
VORTREL_API int vortrel_ProcessFullImageNoMT(unsigned char* pixels, int w, int h, const VortrelNotify* notify);
VORTREL_API int vortrel_ProcessQuickImage(unsigned char* pixels, int w, int h, const VortrelNotify* notify, int pw,
                                          int ph, double zoom);
VORTREL_API int vortrel_ProcessQuickImageNoMT(unsigned char* pixels, int w, int h, const VortrelNotify* notify,
                                              int pw, int ph, double zoom);
VORTREL_API int vortrel_ProcessQuickImageNoMTEx(unsigned char* pixels, int w, int h, const VortrelNotify* notify,
                                                int pw, int ph, double x0, double y0, double sx, double sy,
                                                double zoom);
VORTREL_API int vortrel_TestProcessNoMT(void);
VORTREL_API void vortrel_Abort(int wait);
VORTREL_API int vortrel_IsRunning(void);
VORTREL_API int vortrel_IsFinalImage(void);

// --- output and step preview --------------------------------------------------------
// The size of the output of the last run; 0 x 0 when that run produced none.
VORTREL_API void vortrel_GetOutputSize(int* w, int* h);
// Copies the output when w and h equal its size exactly (1); else 0.
VORTREL_API int vortrel_GetOutputBuffer(unsigned char* pixels, int w, int h);
VORTREL_API void vortrel_GetStepPreviewSize(int* w, int* h);
VORTREL_API void vortrel_GetStepPreview(unsigned char* pixels, int w, int h);

// --- published parameters -------------------------------------------------------------
VORTREL_API int vortrel_GetNumParams(void);
VORTREL_API double vortrel_GetParams(int i);
VORTREL_API double vortrel_GetParam01(int i);
VORTREL_API void vortrel_GetAllParams(int i, int* kind, double* value, double* min, double* max, double* aux);
VORTREL_API const char* vortrel_GetParamLabelCHAR(int i);
VORTREL_API void vortrel_SetParams(int i, double v);
VORTREL_API void vortrel_SetParam01(int i, double t);

// --- version and others --------------------------------------------------------------------
// The interface version; always 200.
VORTREL_API int vortrel_GetVersion(void);
VORTREL_API int vortrel_IsIS6Static(void);
VORTREL_API void vortrel_standalone(unsigned char* a, int aw, int ah, unsigned char* b, int bw, int bh, int flags);

// --- parameter panel ------------------------------------------------------------------------
// The panel is a child window (control id 123456) of the host window given
// to vortrel_CreateMultiControl; without a host window (or off the UI
// thread) it keeps its rows without a window. Every edit is posted to the
// host window as a horizontal scroll message: code 5 while a value changes,
// 8 when an edit is finished, the position the changed row's truncated
// value, and as the last argument the panel's native window handle (compare
// it with vortrel_GetMultiControlHWND; it is not a window object of the
// host's layer). The host then calls vortrel_UpdateMultiControl(1, host).
VORTREL_API void vortrel_CreateMultiControl(VortrelWindow parent, VortrelRect rect, unsigned back);
VORTREL_API void vortrel_DeleteMultiControl(void);
VORTREL_API void vortrel_ResizeMultiControl(VortrelWindow parent, VortrelRect rect);
VORTREL_API VortrelWindow vortrel_GetMultiControlHWND(void);
VORTREL_API void vortrel_UpdateMultiControl(int changed, VortrelWindow host);
VORTREL_API void vortrel_UpdateExtMultiControl(VortrelWindow panel, int changed, VortrelWindow host);
VORTREL_API void vortrel_MultiControlLock(int lock);
VORTREL_API void vortrel_SetMultiControlLabelColor(unsigned a, unsigned b);

// --- graph picture and drawing ----------------------------------------------------------------
// Draws the graph canvas into the surface: origin x, y (canvas units), the
// visible rectangle clip (surface pixels), the scale factor zoom (a
// supersampling factor: the result shows one canvas unit per pixel);
// flags non-zero selects the bright background.
VORTREL_API void vortrel_Draw(const VortrelSurface* dc, int x, int y, VortrelRect clip, float zoom, int flags);
VORTREL_API void vortrel_DrawMessageCHAR(const VortrelSurface* dc, const char* text, int x, int y, unsigned fill,
                                         unsigned text_color);
VORTREL_API void vortrel_GetDrawSize(int* w, int* h);
VORTREL_API void vortrel_GetDrawFlow(unsigned char* pixels, int w, int h);
VORTREL_API void vortrel_GrabCurrentNode(const VortrelSurface* dc, unsigned char* pixels, int w, int h,
                                         unsigned node_id, unsigned back, int x, int y);

// --- the host's services ------------------------------------------------------------------------
// What nodes ask of the host: requests (the node id and a code: 0 mask
// editor, 3 crop and rotation of an image node, 4 a file edited by an
// external program changed), message boxes ("title\nbody", type 0 OK or 4
// Yes/No; the answer 1 OK, 6 Yes, 7 No), a save-file dialog (title, filter
// "Name|*.ext||", default name; 1 with the chosen UTF-8 path written into
// `chosen`, which holds `size` bytes, else 0) and a beep. The library shows no
// window for these itself. open_file, added last, picks an existing file
// (title, filter, default name, start folder; answered like save_file).
// Any function may be null; the structure is copied.
// Calls come on the thread that runs the node's code.
typedef struct VortrelHost {
  void* context;
  int (*request)(void* context, int node_id, int code);
  int (*message_box)(void* context, const char* text, unsigned type);
  int (*save_file)(void* context, const char* title, const char* filter, const char* name, char* chosen, int size);
  void (*beep)(void* context, unsigned type);
  int (*open_file)(void* context, const char* title, const char* filter, const char* name, const char* folder,
                   char* chosen, int size);
} VortrelHost;
// Installs the host's services; null removes them.
VORTREL_API void vortrel_SetHost(const VortrelHost* host);
