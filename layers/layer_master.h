// CLayerMaster: the layer stack. Layers in order (index 0 is the bottom),
// the factory that makes them by type id, editing operations, compositing
// onto a 32-bit bitmap, the stack's archive record (also the ".lyr" preset
// file), the layered PSD export and the on-canvas placement of a layer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "imaging/psd_write4.h"
#include "layers/layer.h"
#include "layers/undo.h"

namespace wyl {

class CPSDWrite4;
class CQuickBitmap8;

// The per-pixel blend of the compositing (PSD-compatible flag 0), without an
// opacity step; modes outside 0..25 give the blend colour.
void BlendPixel(int mode, double br, double bg, double bb, double lr, double lg, double lb, double& r, double& g,
                double& b);
// One channel of modes 0..17 and 22..26; HSL modes go through BlendRGB.
double BlendChannel(int mode, double b, double l, int psd);
// The whole blend of one colour with the stack's flag; a mode above 26 gives
// the base.
void BlendRGB(int mode, int psd, double br, double bg, double bb, double lr, double lg, double lb, double& r,
              double& g, double& b);
void RGBToHSL(double R, double G, double B, double& H, double& S, double& L);
void HSLToRGB(double H, double L, double S, double& R, double& G, double& B);
double HueToRGB(double p, double q, double t);

// The stack owns its layers. Nothing is locked: a stack is used by one
// thread at a time (the UI thread for previews, the painting worker for the
// output); only the per-row blend runs in parallel, each task on its own row.
class CLayerMaster : public CUndo {
 public:
  CLayerMaster();
  ~CLayerMaster() override;

  // --- factory and editing -------------------------------------------------
  std::unique_ptr<CLayer> CreateLayer(int type) const;
  CLayer* AddLayer(int type, int row = -1, const std::string& name = {});
  int RemoveLayer(int id);
  void RemoveAll();
  void MoveLayerUp(int id);
  void MoveLayerDown(int id);
  void MoveLayer(int from, int to);
  CLayer* FindLayerById(int id) const;
  CLayer* GetLayerAt(int index) const;
  int GetLayerCount() const { return static_cast<int>(m_Layers.size()); }
  static int GetTypeCount() { return 35; }
  static int GetTypeIcon(int type, uint8_t* buffer, int width, int height, std::string& name);
  void CopyFrom(const CLayerMaster& other);
  void ResetToDefault();
  bool IsBaseOnly() const;
  bool IsSourceLayer(int id) const;
  int CanClip(int id) const;
  void ReleaseLayerCaches();
  void ReleaseThumbnails();
  void ReleaseCachesOfType(int type);
  void ResetBlendModes();
  bool IsSelectedMaskLayer() const;
  int GetSelectedPreviewMode() const;
  int GetSelectedPreviewShape() const;
  void GetSelectedThumbnail(CQuickBitmap& bitmap) const;
  int GetNextId() const { return m_nNextId; }

  // --- compositing -----------------------------------------------------------
  void Render(const CISImageEx* painted, const CQuickBitmap8* outline, const CQuickBitmap8* subtraction,
              CQuickBitmap& dest, double scale, int thumbnails);
  void ApplyLayer(int index, CLayer* layer, CQuickBitmap* input, CQuickBitmap& dest, double scale, int raw);
  int ApplyClippedLayers(int index, CQuickBitmap& source, double scale);
  void PreviewSelectedLayer(CQuickBitmap& bitmap, double scale, int flag);
  // Blends one row of `blend` into `base` (rows from the top).
  static void BlendLayerRow(int y, CQuickBitmap& base, const CQuickBitmap& blend, int mode, double opacity, int psd);
  // Blend of a whole image, over rows in parallel (serial when told so, for
  // the cross-check of the two paths).
  static void BlendLayer(CQuickBitmap& base, const CQuickBitmap& blend, int mode, double opacity, int psd,
                         bool parallel = true);

  // --- record and preset files ---------------------------------------------
  // Storing writes the stack record. Loading reads the whole record into a
  // fresh stack first and replaces this one only when it is sound; a damaged
  // record raises ArchiveError and leaves this stack as it was. A wrong
  // magic changes nothing and raises nothing.
  void Serialize(Archive& ar) override;
  // A ".lyr" file: the record and an int 0. Save is atomic; Load refuses a
  // damaged file with a message and leaves the stack unchanged.
  bool SavePreset(const std::filesystem::path& path, std::string* error = nullptr);
  bool LoadPreset(const std::filesystem::path& path, std::string* error = nullptr);

  // --- layered PSD export ----------------------------------------------------
  // 1 when written; -1 (with the message) when the file cannot be written.
  int ExportPSD(const CISImageEx* painted, const CQuickBitmap8* outline, const CQuickBitmap8* subtraction,
                CQuickBitmap& dest, double scale, const std::filesystem::path& path, std::string* error = nullptr);
  // Adds one layer record to the writer; its image and record are kept in
  // the export's own lists until the file is written.
  void AddPSDLayer(CLayer* layer, const CQuickBitmap& bitmap, CPSDWrite4& writer, const std::string& suffix);

  // --- on-canvas placement ---------------------------------------------------
  void SetRegionLayer(int id) { m_nRegionLayerId = id; }
  // Remembers the image's screen rectangle and computes the handle points;
  // returns false (points zeroed) when no placed layer is selected. The
  // canvas view then draws the frame from handle 0 to handle 2 in
  // kRegionFrameColour and an 8 x 8 square in kRegionHandleColour centred on
  // each handle (x - 4 .. x + 3).
  bool DrawRegionHandles(int ox, int oy, int w, int h);
  static constexpr uint32_t kRegionFrameColour = 0x0000C8;   // RGB(200, 0, 0)
  static constexpr uint32_t kRegionHandleColour = 0x0000FF;  // RGB(255, 0, 0)
  bool RegionMouseDown(int px, int py);
  int RegionMouseMove(int px, int py);
  int RegionMouseUp();
  int GetRegionCursor() const;

  // --- members -----------------------------------------------------------------
  std::vector<std::unique_ptr<CLayer>> m_Layers;
  int32_t m_nNextId = 0;
  int32_t m_nRegionLayerId = -1;
  int32_t m_nViewX = 0, m_nViewY = 0, m_nViewW = 0, m_nViewH = 0;
  int32_t m_Handles[8][2] = {};
  int32_t m_nHitHandle = -1;
  int32_t m_bDragging = 0;
  int32_t m_nDragDX = 0, m_nDragDY = 0;
  int32_t m_nSelectedLayerId = -1;
  int32_t m_bPSDCompatible = 1;
  double m_dAspect = 1.0;

 private:
  std::vector<std::unique_ptr<CISImageEx>> m_PSDImages;
  std::vector<std::unique_ptr<PSDLayerRecord>> m_PSDRecords;
  // Process, the texture's alpha kept in `alpha`, alpha 255 and the clipped
  // layers of a source layer: everything of one layer's step but the blend.
  void RunLayer(int index, CLayer* layer, CQuickBitmap& input, CQuickBitmap& dest, double s, CQuickBitmap8& alpha);
  void Store(Archive& ar);
  void Load(Archive& ar);
  CLayer* RegionLayer() const;
  int IndexOfId(int id) const;
};

}  // namespace wyl
