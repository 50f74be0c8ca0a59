// "Output Bake/Resize...": the composed output made permanent (bake) or its
// post-processing dropped (remove), the output resized (fast smooth
// resampling with the high-frequency boost, or the art upscale effect), and
// the one backup point of the output in the temporary folder.
#include <algorithm>

#include "document/wyl_doc.h"

namespace wyl {

namespace {

constexpr const char* kBackupPainting = "wylbackup1.tmp";
constexpr const char* kBackupBase = "wylbackup2.tmp";

// What a bake, resize or restore leaves behind: no unprocessed copy, no
// pane previews, no outline, no layer caches.
void DropDerivedState(CWYLDoc& d) {
  d.Composer().UnprocessedOutput().Free();
  d.Composer().PreLayers().Free();
  d.FreePreviewBuffers();
  d.Panes().OutlineMask().Free();
  d.Panes().OutlineErase().Free();
  d.Panes().Tracer().ClearPoints();
  d.Composer().Layers().ReleaseLayerCaches();
}

}  // namespace

bool CDocCommands::RunUpscaleEffect(uint8_t* rgb, int32_t width, int32_t height) {
  if (!rgb || width <= 0 || height <= 0 || !m_doc.Host().HasEffectEngine()) return false;
  std::unique_ptr<IEffectStage> stage = m_doc.Host().MakeEffectStage({});
  if (!stage || stage->IsBusy()) return false;
  const std::filesystem::path file = m_doc.GetOutlineEffectFolder() / "upscale.vevev";
  if (!CWYLDoc::FileExists(file)) return false;
  stage->SetInputImage(rgb, width, height);
  if (!stage->LoadEffect(file.string()) || stage->RunAsIs(nullptr) != 1) return false;
  stage->CopyResultTo(rgb, width, height);
  return true;
}

bool CDocCommands::OnOutputBakeResize() {
  CWYLDoc& d = m_doc;
  // The worker replaces the output at its finish: not during a run.
  if (!d.IsIdle() || !d.m_output.HasImage()) return false;
  BakeResizeRequest request;
  request.width = static_cast<int>(d.m_output.m_nWidth);
  request.height = static_cast<int>(d.m_output.m_nHeight);
  request.newWidth = request.width;
  request.newHeight = request.height;
  CISImageEx bake, remove, crop, fast, art;
  bake.ScaleToFit(d.m_output, 250, 250);
  if (d.Composer().UnprocessedOutput().HasImage()) remove.ScaleToFit(d.Composer().UnprocessedOutput(), 250, 250);
  else remove.Copy(bake);
  if (crop.Copy(d.m_output) == 0 && crop.Resize(std::max(1, request.width / 2), std::max(1, request.height / 2), 0) == 0) {
    crop.CropCentered(std::min<int32_t>(100, static_cast<int32_t>(crop.m_nWidth)),
                      std::min<int32_t>(100, static_cast<int32_t>(crop.m_nHeight)));
    if (fast.Copy(crop) == 0 && fast.Resize(200, 200, 0) == 0)
      d.Canvas().BoostHighFrequencies(d.App().m_nCrispLevelResize, fast.GetPixels(), 200, 200);
    if (art.Copy(crop) == 0 && art.ResizeQuick(200, 200) == 0) RunUpscaleEffect(art.GetPixels(), 200, 200);
  }
  request.bakePreview = &bake;
  request.removePreview = &remove;
  request.fastPreview = &fast;
  request.artPreview = &art;
  if (!d.Host().BakeResizeDialog(request)) return false;
  return ApplyBakeResize(request);
}

bool CDocCommands::ApplyBakeResize(const BakeResizeRequest& a) {
  CWYLDoc& d = m_doc;
  if (!d.IsIdle() || !d.m_output.HasImage()) return false;
  CISImageEx& base = d.Composer().FinalCanvasRGB();
  if (a.result == 2) {
    CISImageEx painting;
    painting.Copy(d.Composer().UnprocessedOutput().HasImage() ? d.Composer().UnprocessedOutput() : d.m_output);
    CISImageEx::SaveTempBMP(painting, kBackupPainting);
    if (!base.HasImage()) base.ReloadSwappedPixels();
    if (base.HasImage()) {
      CISImageEx copy;
      copy.Copy(base);
      CISImageEx::SaveTempBMP(copy, kBackupBase);
    }
    base.ReleaseSwappedPixels();
    d.Host().MessageBox("Backup Point Created\nA Backup point has been created, you can now retrieve the output image later.");
    return true;
  }
  if (a.result == 3) {
    // Read aside first: a missing backup leaves the painting as it is.
    CISImageEx painting, canvas;
    const bool restored = painting.LoadTempBMP(kBackupPainting) == 1 && painting.HasImage();
    if (restored) d.m_output.TakeOver(painting);
    if (canvas.LoadTempBMP(kBackupBase) == 1 && canvas.HasImage()) {
      base.TakeOver(canvas);
      base.ForgetSwapFile();
    }
    DropDerivedState(d);
    d.ResetAppliedEffects();
    d.FinishPaneCommit();
    d.RefreshOutputView();
    d.Host().RedrawViews(true);
    if (restored) d.Host().MessageBox("Restored\nThis image has been restored from the last existing Backup Point");
    return restored;
  }
  const int n = a.newWidth, h = a.newHeight;
  if (n < 11 || n > 25000 || h < 1 || h > 25000) return false;
  d.Host().WaitCursor();
  const int w0 = static_cast<int>(d.m_output.m_nWidth);
  const bool remove = a.removePostProcessing != 0, artMethod = a.artUpscale != 0;
  if (remove && d.Composer().UnprocessedOutput().HasImage()) d.m_output.Copy(d.Composer().UnprocessedOutput());
  DropDerivedState(d);
  if (!base.HasImage()) base.ReloadSwappedPixels();
  if (n != w0) {
    const uint32_t status = artMethod ? d.m_output.ResizeQuick(n, h) : d.m_output.Resize(n, h, 0);
    if (status != 0) {
      d.Host().MessageBox("Error\nNot enough memory to resize the painting.");
      return false;
    }
  }
  d.ResetAppliedEffects();
  const int32_t ow = static_cast<int32_t>(d.m_output.m_nWidth), oh = static_cast<int32_t>(d.m_output.m_nHeight);
  if (!artMethod && n > w0) d.Canvas().BoostHighFrequencies(d.App().m_nCrispLevelResize, d.m_output.GetPixels(), ow, oh);
  if (artMethod) RunUpscaleEffect(d.m_output.GetPixels(), ow, oh);
  if (remove) {
    if (base.HasImage()) base.Resize(ow, oh, 0);
  } else {
    base.Copy(d.m_output);
  }
  base.ForgetSwapFile();
  const std::string size = "(" + std::to_string(ow) + "x" + std::to_string(oh) + ")";
  d.Host().SetOutputSizeText(size);
  d.FinishPaneCommit();
  d.RefreshOutputView();
  d.Host().RedrawViews(true);
  d.Host().MessageBox(remove ? "Finished\nThe Post Processing has been dropped and the Output image has been resized to "
                               "the new size " + size + "\nYou can now manually apply Post Processing"
                             : "Finished\nThe Output image has been resized to the new size " + size +
                                   "\nAll Post Processing has been 'baked' in the output image");
  return true;
}

}  // namespace wyl
