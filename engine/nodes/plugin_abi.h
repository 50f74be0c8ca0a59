/* The interface between the engine's Plugin node and a plug-in library (.so).
 * A library exports
 *     const char* GetPluginID(void);            (optional: the identifier)
 *     IPluginObject* Create_Plugin(void);
 *     void Release_Plugin(IPluginObject*);
 * with C linkage. The object's first word points to a table of 19 operations
 * in the order below; each receives the object first. Values cross through a
 * block of 30 parameter records of 296 bytes. Pixel buffers are 32-bit blue,
 * green, red, alpha, width by height. The layout is plain C so that it does
 * not depend on the compiler that built either side. */
#ifndef WYL_ENGINE_NODES_PLUGIN_ABI_H
#define WYL_ENGINE_NODES_PLUGIN_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PluginParamRecord {
  char name[256]; /* narrow text, zero-terminated */
  double value;   /* offset 256 */
  double min;     /* 264 */
  double max;     /* 272 */
  double aux;     /* 280 */
  int32_t kind;   /* 288 */
  int32_t padding;
} PluginParamRecord;

enum { kPluginRecordCount = 30 };

/* Flags a plug-in object gives. */
enum {
  kPluginStoredMark = 0x1,
  kPluginUtility = 0x2,
  kPluginControl = 0x4,
  kPluginPassive = 0x8,
  kPluginPreviewOnly = 0x10,
  kPluginSlow = 0x20,
  kPluginRenderContext = 0x40,
  kPluginMouse = 0x80,
  kPluginSourceImage = 0x100
};

typedef struct IPluginObject IPluginObject;

typedef struct IPluginOps {
  const char* (*GetName)(IPluginObject* self);
  const char* (*GetDescription)(IPluginObject* self);
  int (*GetNumInputs)(IPluginObject* self);
  int (*GetNumOutputs)(IPluginObject* self);
  uint32_t (*GetBodyColor)(IPluginObject* self);
  uint32_t (*GetCaptionColor)(IPluginObject* self);
  int (*GetWidth)(IPluginObject* self);
  int (*GetFlags)(IPluginObject* self);
  int (*GetParams)(IPluginObject* self, PluginParamRecord* records);
  int (*GetDrawMode)(IPluginObject* self);
  void (*Draw)(IPluginObject* self, void* dc, int x, int y, int width, int height, float zoom, int selected,
               PluginParamRecord* records);
  int (*OnParamChanged)(IPluginObject* self, PluginParamRecord* records, int index);
  void (*SetRenderContext)(IPluginObject* self, int width, int height, int main_width, int main_height,
                           double left, double top, double right, double bottom, double zoom);
  void (*Process)(IPluginObject* self, uint8_t* out, const uint8_t* in, int width, int height,
                  PluginParamRecord* records);
  void (*Process2)(IPluginObject* self, uint8_t* out, const uint8_t* in1, const uint8_t* in2, int width,
                   int height, PluginParamRecord* records);
  int (*OnLButtonDown)(IPluginObject* self, int x, int y, int width, int height, PluginParamRecord* records);
  int (*OnMouseMove)(IPluginObject* self, int x, int y, int width, int height, PluginParamRecord* records);
  int (*OnLButtonUp)(IPluginObject* self, int x, int y, int width, int height, PluginParamRecord* records);
  int (*OnButton)(IPluginObject* self, int index, int value, PluginParamRecord* records);
} IPluginOps;

struct IPluginObject {
  const IPluginOps* ops;
};

typedef const char* (*GetPluginIDFn)(void);
typedef IPluginObject* (*CreatePluginFn)(void);
typedef void (*ReleasePluginFn)(IPluginObject*);

#ifdef __cplusplus
}
static_assert(sizeof(PluginParamRecord) == 296, "plug-in record layout");
static_assert(offsetof(PluginParamRecord, value) == 256 && offsetof(PluginParamRecord, kind) == 288,
              "plug-in record offsets");
#endif

#endif
