// Layered PSD export of the stack: every visible non-mask layer becomes a
// PSD layer of its own rendered pixels (a mask folded into its alpha), and
// the composite becomes the merged image.
#include <algorithm>

#include "imaging/psd_write4.h"
#include "imaging/quick_bitmap8.h"
#include "layers/layer_master.h"

namespace wyl {

void MixLayerByMask(CQuickBitmap& dest, const CQuickBitmap& before, const CQuickBitmap& mask);

void CLayerMaster::AddPSDLayer(CLayer* layer, const CQuickBitmap& bitmap, CPSDWrite4& writer,
                               const std::string& suffix) {
  if (!layer || layer->m_nBlendMode >= 26) return;
  auto image = std::make_unique<CISImageEx>();
  if (image->CreateRGBAFromBGRA(bitmap.GetData(), bitmap.GetWidth(), bitmap.GetHeight()) != kISOk) return;
  auto rec = std::make_unique<PSDLayerRecord>();
  rec->image = image.get();
  rec->name = layer->m_strName + suffix;
  rec->blend = layer->m_nBlendMode;
  rec->mask = suffix == "+mask" ? 1 : 0;
  const int pos = static_cast<int>(writer.m_Layers.size());
  writer.SetOpacity(pos, static_cast<uint8_t>(std::min(255, static_cast<int>(layer->m_nOpacity / 100.0 * 255))));
  writer.m_Layers.push_back(rec.get());
  writer.m_Visibility.push_back(static_cast<uint32_t>(layer->m_bVisible));
  m_PSDImages.push_back(std::move(image));
  m_PSDRecords.push_back(std::move(rec));
}

int CLayerMaster::ExportPSD(const CISImageEx* painted, const CQuickBitmap8* outline,
                            const CQuickBitmap8* subtraction, CQuickBitmap& dest, double scale,
                            const std::filesystem::path& path, std::string* error) {
  CPSDWrite4 writer;
  writer.m_bUseOpacity = 1;
  writer.m_bUseVisibility = 1;
  m_PSDImages.clear();
  m_PSDRecords.clear();
  const int W = dest.GetWidth(), H = dest.GetHeight();
  const double s = std::min(1.0, scale);
  dest.Fill(0, 255);
  CQuickBitmap mask, work;
  for (int index = 0; index < GetLayerCount(); ++index) {
    CLayer* layer = m_Layers[static_cast<size_t>(index)].get();
    if (!layer || !layer->m_bVisible) continue;
    if (layer->m_nTypeId == 0) layer->BuildImageBuffer(painted, W, H);
    if (layer->m_nTypeId == 8 && outline) layer->BuildOutlineBuffer(outline, subtraction, W, H);
    CQuickBitmap* input = nullptr;
    if (!layer->m_bClip) {
      work.CopyFrom(dest);
      input = &work;
    }
    if (layer->m_nBlendMode == 26) {
      if (mask.IsValid()) {
        if (input) input->CopyFrom(mask);
      } else {
        mask.CopyFrom(dest);
        if (layer->m_bSource == 1) {
          if (input) input->Fill(0, 255);
          mask.Fill(0, 255);
        }
      }
      ApplyLayer(index, layer, input, mask, s, 0);
      continue;
    }
    if (!input) {
      // A clipped layer was applied inside its source layer's step; a
      // pending mask is used up as the compositing does.
      mask.Free();
      continue;
    }
    CQuickBitmap8 alpha;
    RunLayer(index, layer, *input, dest, s, alpha);
    CQuickBitmap layerImage;
    layerImage.CopyFrom(dest);
    BlendLayer(layerImage, *input, 0, 1.0, m_bPSDCompatible);
    if (alpha.IsValid() && alpha.GetWidth() == W && alpha.GetHeight() == H)
      alpha.CopyToAlpha(layerImage.GetData(), W, H);
    std::string suffix;
    if (mask.IsValid()) {
      const uint8_t* m = mask.GetData();
      uint8_t* d = layerImage.GetData();
      for (size_t i = 0; i < layerImage.PixelCount(); ++i)
        d[i * 4 + 3] = static_cast<uint8_t>((m[i * 4] + m[i * 4 + 1] + m[i * 4 + 2]) / 3);
      suffix = "+mask";
    }
    AddPSDLayer(layer, layerImage, writer, suffix);
    CQuickBitmap before;
    if (mask.IsValid()) before.CopyFrom(dest);
    BlendLayer(dest, *input, layer->m_nBlendMode, layer->m_nOpacity / 100.0, m_bPSDCompatible);
    if (mask.IsValid()) {
      MixLayerByMask(dest, before, mask);
      mask.Free();
    }
  }
  CISImageEx merged;
  int result = -1;
  if (merged.CreateFromBGRA(dest.GetData(), W, H) == kISOk)
    result = writer.WriteFile(path, merged.GetPixels(), W, H, 3);
  writer.m_Layers.clear();
  m_PSDRecords.clear();
  m_PSDImages.clear();
  if (result != 1 && error) *error = "Save PSD\nThe file " + path.filename().string() + " could not be written.";
  return result == 1 ? 1 : -1;
}

}  // namespace wyl
