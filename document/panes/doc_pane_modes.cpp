// The side panes' preview modes: one mode at a time (m_nPaneMode), each with
// an enter operation, preview builders and a leave operation. Previews work
// on copies: the output, the canvas colour and the input are read, never
// changed, except by the panes that edit the input on purpose (Inpaint and
// 360), which replace it through the new-input path when they are left.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/run/run_helpers.h"
#include "document/wyl_doc.h"
#include "imaging/gaussian_rec_blur.h"
#include "painting/cube_map_projection.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

constexpr int kPaneSide = 400;

void ToBitmap(const CISImageEx& im, CQuickBitmap& bmp) {
  const std::vector<uint8_t> rgb = PackRows(im);
  bmp.SetFromRGB(rgb.data(), static_cast<int>(im.m_nWidth), static_cast<int>(im.m_nHeight));
}

// A side x side crop of an image around (cx, cy); `outside` where the crop
// leaves the image.
void CropAround(const CISImageEx& im, int cx, int cy, int side, uint8_t outside, CISImageEx& out) {
  out.Create(side, side, 24);
  for (int i = 0; i < side; ++i) {
    uint8_t* o = out.GetPixels() + static_cast<size_t>(i) * out.GetRowBytes();
    const int y = cy - side / 2 + i;
    for (int j = 0; j < side; ++j) {
      const int x = cx - side / 2 + j;
      if (x < 0 || y < 0 || x >= static_cast<int>(im.m_nWidth) || y >= static_cast<int>(im.m_nHeight)) {
        o[3 * j] = o[3 * j + 1] = o[3 * j + 2] = outside;
      } else {
        std::memcpy(o + 3 * j, im.GetPixels() + static_cast<size_t>(y) * im.GetRowBytes() + 3 * x, 3);
      }
    }
  }
}

// The 360 conversions (painting/cube_map_projection.h), shared with the video export.
bool EquirectToCubeCross(const CISImageEx& src, int face, CISImageEx& out) {
  return out.Copy(src) == 0 && (out.m_nBits == 24 || out.ConvertToRGB() == 0) &&
         CCubeMapProjection().EquirectToCubeCross(out, face);
}

bool CubeCrossToEquirect(const CISImageEx& cross, int width, bool duplicateSeams, CISImageEx& out) {
  return out.Copy(cross) == 0 && (out.m_nBits == 24 || out.ConvertToRGB() == 0) &&
         CCubeMapProjection().CubeCrossToEquirect(out, width, duplicateSeams);
}

}  // namespace

// --- common parts ---------------------------------------------------------------

void CPanePreviews::FreePaneBitmaps() {
  m_bmpPanePreview.Free();
  m_bmpPaneOverlay.Free();
  m_imgSignatureCrop.Free();
}

void CPanePreviews::FreeInputWorkImages() {
  m_imgInputWork.Free();
  m_imgInputAtOpen.Free();
  m_imgInputSource.Free();
}

void CPanePreviews::PrepareCanvasColour() {
  if (m_doc.Composer().FinalCanvasRGB().HasImage()) m_doc.Composer().FinalCanvasRGB().ReloadSwappedPixels();
  if (!m_doc.Composer().FinalCanvasRGB().HasImage() && m_doc.m_output.HasImage()) m_doc.Composer().FinalCanvasRGB().Copy(m_doc.m_output);
  if (!m_doc.Composer().UnprocessedOutput().HasImage() && m_doc.m_output.HasImage()) m_doc.Composer().UnprocessedOutput().Copy(m_doc.m_output);
}

const CISImageEx& CPanePreviews::PanePicture() const {
  return m_imgRetouch.HasImage() && m_doc.Composer().RetouchApplied() ? m_imgRetouch : m_doc.Composer().FinalCanvasRGB();
}

void CPanePreviews::GetOutputFitSize(int32_t& w, int32_t& h) const {
  int cw = 800, ch = 600;
  m_doc.Host().ViewClientSize(cw, ch);
  const CISImageEx& ref = m_doc.m_output.HasImage() ? m_doc.m_output : m_doc.m_imgInput;
  COutputComposer::GetDisplayFitSize(static_cast<int32_t>(ref.m_nWidth), static_cast<int32_t>(ref.m_nHeight), cw, ch, w, h);
  w = std::max(1, w);
  h = std::max(1, h);
}

void CPanePreviews::ShowImageInDisplay(const CISImageEx& image, int zoom) {
  if (!image.HasImage()) return;
  int32_t fw, fh;
  if (zoom == 2) {
    ToBitmap(image, m_bmpDisplay);
    return;
  }
  // The fit size of this picture in 90 % of the view.
  int cw = 800, ch = 600;
  m_doc.Host().ViewClientSize(cw, ch);
  COutputComposer::GetDisplayFitSize(static_cast<int32_t>(image.m_nWidth), static_cast<int32_t>(image.m_nHeight), cw, ch, fw, fh);
  if (zoom == 1) fw *= 2, fh *= 2;
  CISImageEx scaled;
  if (scaled.ScaleBilinearFrom(image, std::max(1, fw), std::max(1, fh)) == 0) ToBitmap(scaled, m_bmpDisplay);
}

void CPanePreviews::UpdateDisplayBitmap() {
  if (m_doc.m_imgInput.HasImage()) ToBitmap(m_doc.m_imgInput, m_bmpDisplay);
}

void CPanePreviews::RestoreOutputDisplay() {
  if (!m_doc.IsIdle()) return;
  m_nPaneMode = 0;
  if (!m_doc.m_output.HasImage() && m_doc.m_imgInput.HasImage()) {
    m_nDisplayMode = 0;
    UpdateDisplayBitmap();
  } else if (m_doc.m_output.HasImage()) {
    m_nDisplayMode = 2;
    ToBitmap(m_doc.m_output, m_bmpDisplay);
  }
  m_doc.Host().RedrawViews(true);
}

// --- material, canvas, layers, colour -----------------------------------------------

void CPanePreviews::EnterMaterialPreview() {
  m_nPaneMode = 1;
  UpdateMaterialPreview();
}

void CPanePreviews::UpdateMaterialPreview() {
  if (!m_doc.m_output.HasImage() || !m_doc.IsIdle()) return;
  PrepareCanvasColour();
  if (!m_doc.Composer().PreLayers().HasImage()) m_doc.Composer().PreLayers().Copy(m_doc.Composer().UnprocessedOutput());
  m_nDisplayMode = 2;
  ToBitmap(m_doc.Composer().PreLayers(), m_bmpDisplay);
  m_nPaneMode = 1;
  int cx = kPaneSide / 2, cy = kPaneSide / 2;
  m_doc.Host().ViewCentre(cx, cy);
  CISImageEx preview, overlay;
  CropAround(m_doc.Composer().FinalCanvasRGB(), cx, cy, kPaneSide, 0, preview);
  CropAround(m_doc.Composer().PreLayers(), cx, cy, kPaneSide, 16, overlay);
  if (m_doc.Composer().PaneReliefLight()) m_doc.Composer().ApplyReliefLight(&overlay, m_doc.Composer().PaneReliefLight());
  ToBitmap(preview, m_bmpPanePreview);
  ToBitmap(overlay, m_bmpPaneOverlay);
  m_doc.Host().RedrawViews(true);
}

void CPanePreviews::LeaveMaterialPreview() {
  FreePaneBitmaps();
  m_nPaneMode = 0;
  RestoreOutputDisplay();
}

void CPanePreviews::EnterCanvasPreview() {
  m_nPaneMode = 2;
  UpdateCanvasPreview();
}

void CPanePreviews::UpdateCanvasPreview() {
  if (!m_doc.m_output.HasImage() || !m_doc.IsIdle()) return;
  PrepareCanvasColour();
  m_doc.Composer().BuildFlatAreaMap();
  m_nPaneMode = 2;
  m_nDisplayMode = 2;
  ToBitmap(m_doc.Composer().UnprocessedOutput(), m_bmpDisplay);
  // The live texture, cached in the preview bitmap (a missing or unreadable
  // file gives a zeroed 400 x 400 bitmap, which presses nothing in).
  if (!m_bmpPanePreview.IsValid()) {
    CISImageEx texture;
    std::error_code ec;
    m_doc.Composer().SetCanvasTextureLevel(0);
    if (!m_doc.Composer().CanvasTextureLive().empty() && std::filesystem::exists(m_doc.Composer().CanvasTextureLive(), ec) &&
        texture.LoadFile(m_doc.Composer().CanvasTextureLive(), 27) == 0 && (texture.m_nBits == 24 || texture.ConvertToRGB() == 0)) {
      uint64_t hist[256] = {};
      for (uint32_t y = 0; y < texture.m_nHeight; ++y)
        for (uint32_t x = 0; x < texture.m_nWidth; ++x) ++hist[texture.GetPixels()[y * texture.GetRowBytes() + 3 * x]];
      int best = 0;
      for (int v = 1; v < 256; ++v)
        if (hist[v] > hist[best]) best = v;
      m_doc.Composer().SetCanvasTextureLevel(best);
      ToBitmap(texture, m_bmpPanePreview);
    } else {
      m_bmpPanePreview.Create(kPaneSide, kPaneSide);
      m_bmpPanePreview.Clear();
    }
  }
  int cx = kPaneSide / 2, cy = kPaneSide / 2;
  m_doc.Host().ViewCentre(cx, cy);
  CISImageEx overlay;
  CropAround(m_doc.Composer().FinalCanvasRGB(), cx, cy, kPaneSide, 16, overlay);
  const int tw = m_bmpPanePreview.GetWidth(), th = m_bmpPanePreview.GetHeight();
  const bool hasTexture = m_doc.Composer().CanvasTextureLevel() > 0 && tw > 0 && th > 0;
  const int32_t iw = static_cast<int32_t>(m_doc.Composer().FinalCanvasRGB().m_nWidth), ih = static_cast<int32_t>(m_doc.Composer().FinalCanvasRGB().m_nHeight);
  const uint8_t* curve = m_doc.Composer().CanvasCurveLive().data();
  for (int i = 0; i < kPaneSide && hasTexture; ++i) {
    const int y = cy - kPaneSide / 2 + i;
    uint8_t* o = overlay.GetPixels() + static_cast<size_t>(i) * overlay.GetRowBytes();
    for (int j = 0; j < kPaneSide; ++j) {
      const int x = cx - kPaneSide / 2 + j;
      if (x < 0 || y < 0 || x >= iw || y >= ih) continue;
      // The texture tiled by image coordinates (the bitmap is bottom-up BGRA).
      const uint8_t* t = m_bmpPanePreview.GetData() + (static_cast<size_t>(th - 1 - y % th) * tw + x % tw) * 4;
      const int R = o[3 * j], G = o[3 * j + 1], B = o[3 * j + 2];
      int F = static_cast<int>((m_doc.Composer().CanvasTextureLevel() - t[0]) * m_doc.Composer().CanvasStrengthLive() / 100.0);
      if (m_doc.Composer().CanvasInFlatAreas()) {
        F = static_cast<int>(F * m_doc.Composer().GetTenuityFactor(x, y, iw, ih, curve));
      } else {
        F = COutputComposer::WeighByTenuity(m_doc.Composer().CanvasModeLive(), F, R, G, B, curve);
      }
      for (int c = 0; c < 3; ++c) o[3 * j + c] = static_cast<uint8_t>(std::clamp(o[3 * j + c] - F, 0, 255));
    }
  }
  ToBitmap(overlay, m_bmpPaneOverlay);
  m_doc.Host().RedrawViews(true);
}

void CPanePreviews::LeaveCanvasPreview() {
  FreePaneBitmaps();
  m_nPaneMode = 0;
  RestoreOutputDisplay();
}

void CPanePreviews::EnterLayersPreview() {
  m_nPaneMode = 3;
  m_bLayersPreviewMini = 0;
  if (m_doc.IsIdle()) m_doc.Host().ShowPanelPage(2);
  m_doc.Host().WaitCursor();
  UpdateLayersPreview(false);
  m_doc.Host().BroadcastToPanes(2, 2, 0);
}

void CPanePreviews::UpdateLayersPreview(bool mini) {
  if (!m_doc.m_output.HasImage() || !m_doc.IsIdle()) return;
  PrepareCanvasColour();
  if (!m_doc.Composer().PreLayers().HasImage()) m_doc.Composer().PreLayers().Copy(m_doc.Composer().UnprocessedOutput());
  m_nDisplayMode = 1;
  if (mini) {
    // The Layers pane's own small view of the selected layer.
    if (m_doc.Composer().Layers().m_nSelectedLayerId < 0 || !m_doc.Composer().Layers().FindLayerById(m_doc.Composer().Layers().m_nSelectedLayerId)) return;
    m_bLayersPreviewMini = 1;
    const bool flagged = m_doc.Composer().Layers().IsSelectedMaskLayer();
    if (m_doc.Composer().Layers().GetSelectedPreviewMode() == 2 && !flagged) {
      const CISImageEx& im = m_doc.Composer().UnprocessedOutput();
      const int iw = static_cast<int>(im.m_nWidth), ih = static_cast<int>(im.m_nHeight);
      const int x0 = std::clamp(iw / 2 - kPaneSide / 2, 0, std::max(0, iw - 1));
      const int y0 = std::clamp(ih / 2 - kPaneSide / 2, 0, std::max(0, ih - 1));
      CISImageEx crop;
      CropAround(im, x0 + kPaneSide / 2, y0 + kPaneSide / 2, kPaneSide, 0, crop);
      ToBitmap(crop, m_bmpLayersPreview);
      m_doc.Composer().Layers().PreviewSelectedLayer(m_bmpLayersPreview, 1.0, 1);
      m_doc.Host().BroadcastToPanes(1, 12, 0);
      m_bmpLayersPreview.MakeRoundMask();
    } else {
      m_doc.Composer().Layers().GetSelectedThumbnail(m_bmpLayersPreview);
      if (m_bmpLayersPreview.IsValid()) {
        const double ow = m_doc.m_output.m_nWidth ? m_doc.m_output.m_nWidth : 1000;
        m_doc.Composer().Layers().PreviewSelectedLayer(m_bmpLayersPreview, std::min(1.0, m_bmpDisplay.GetWidth() / ow), 1);
        m_doc.Host().BroadcastToPanes(1, 12, 0);
        const int style = m_doc.Composer().Layers().GetSelectedPreviewShape();
        if (style == 2) m_bmpLayersPreview.Free();
        else if (style == 1 || flagged) m_bmpLayersPreview.DrawFrame();
        else m_bmpLayersPreview.MakeRoundMask();
      }
    }
  } else {
    m_bLayersPreviewMini = 0;
    int32_t fw, fh;
    GetOutputFitSize(fw, fh);
    m_bmpDisplay.Create(fw, fh);
    const double ow = m_doc.m_output.m_nWidth ? m_doc.m_output.m_nWidth : 1000;
    m_doc.Composer().Layers().Render(&m_doc.Composer().PreLayers(), m_bmpOutlineMask.IsValid() ? &m_bmpOutlineMask : nullptr,
                    m_bmpOutlineErase.IsValid() ? &m_bmpOutlineErase : nullptr, m_bmpDisplay, fw / ow, 1);
    m_doc.Host().BroadcastToPanes(1, 11, 0);
  }
  m_doc.Host().RedrawViews(true);
}

void CPanePreviews::LeaveLayersPreview() {
  FreePaneBitmaps();
  m_nPaneMode = 0;
  if (m_doc.IsIdle()) m_doc.Host().ShowPanelPage(0);
  RestoreOutputDisplay();
  m_bmpLayersPreview.Free();
  m_doc.Composer().Layers().ReleaseLayerCaches();
}

void CPanePreviews::EnterColorPreview() {
  FreePaneBitmaps();
  m_nPaneMode = 4;
  UpdateColorPreview(false);
}

void CPanePreviews::UpdateColorPreview(bool withSharpen) {
  if (!m_doc.m_output.HasImage() || !m_doc.IsIdle()) return;
  PrepareCanvasColour();
  m_nPaneMode = 4;
  m_nDisplayMode = 1;
  const CISImageEx& picture = PanePicture();
  if (!m_bmpPanePreview.IsValid()) {
    CISImageEx crop;
    CropAround(picture, static_cast<int>(picture.m_nWidth / 2), static_cast<int>(picture.m_nHeight / 2), kPaneSide, 16,
               crop);
    ToBitmap(crop, m_bmpPanePreview);
  }
  if (withSharpen) {
    m_bmpPaneOverlay.CopyFrom(m_bmpPanePreview);
    if (m_doc.m_dShAmount > 0 && m_bmpPaneOverlay.IsValid())
      CGaussianRecBlur().UnsharpMask(m_bmpPaneOverlay.GetData(), m_bmpPaneOverlay.GetWidth(),
                                     m_bmpPaneOverlay.GetHeight(), std::max(0.1, static_cast<double>(m_doc.m_dShRadius)),
                                     m_doc.m_dShAmount, 0, 4);
  } else {
    m_bmpPaneOverlay.Free();
  }
  if (picture.HasImage() && m_doc.m_imgInput.HasImage()) {
    int32_t fw, fh;
    GetOutputFitSize(fw, fh);
    CISImageEx fitted;
    if (fitted.ScaleBilinearFrom(picture, fw, fh) == 0) {
      m_doc.Composer().ApplyColorPaneAdjustment(&fitted, &m_doc.m_postColorSteps, 0);
      ToBitmap(fitted, m_bmpDisplay);
    }
  }
  m_doc.Host().RedrawViews(true);
}

void CPanePreviews::LeaveColorPreview() {
  FreePaneBitmaps();
  m_nPaneMode = 0;
  RestoreOutputDisplay();
}

// --- outline and retouch ------------------------------------------------------------------

void CPanePreviews::EnterOutlinePreview() {
  FreePaneBitmaps();
  m_nPaneMode = 5;
  UpdateOutlinePreview();
}

void CPanePreviews::LeaveOutlinePreview() {
  FreePaneBitmaps();
  m_nPaneMode = 0;
  RestoreOutputDisplay();
}

void CPanePreviews::EnterRetouchPreview() {
  FreePaneBitmaps();
  m_nPaneMode = 7;
  m_Brush.Build();
  ClearCloneSource();
  UpdateRetouchPreview(true);
}

void CPanePreviews::LeaveRetouchPreview() {
  FreePaneBitmaps();
  m_nPaneMode = 0;
  m_imgRetouchStrokeStart.Free();
  m_imgRetouchSource.Free();
  RestoreOutputDisplay();
}

// --- the input panes: inpaint, grade, 360 ---------------------------------------------------

bool CPanePreviews::ReadInputWorkImage() {
  if (m_imgInputWork.HasImage()) return true;
  m_doc.Host().WaitCursor();
  if (m_doc.m_sInputPath.empty() || m_imgInputWork.LoadFile(m_doc.m_sInputPath) != 0 ||
      (m_imgInputWork.m_nBits != 24 && m_imgInputWork.ConvertToRGB() != 0)) {
    // The file is gone or unreadable: the loaded input stands in for it.
    m_doc.m_sInputPath.clear();
    if (m_imgInputWork.Copy(m_doc.m_imgInputFile.HasImage() ? m_doc.m_imgInputFile : m_doc.m_imgInput) != 0) return false;
  }
  return m_imgInputWork.HasImage();
}

bool CPanePreviews::ReplaceInputImage(CISImageEx& image) {
  const std::filesystem::path path = m_doc.GetNewInputFilePath();
  if (const DocStatus saved = CWYLDoc::SaveImageFileAtomically(image, path); !saved) {
    m_doc.Host().MessageBox(saved.Message());
    return false;
  }
  const std::string title = m_doc.m_sDocTitle;
  if (!m_doc.SetInputFromImage(image, title, true)) return false;
  m_doc.m_sInputPath = path;
  UpdateDisplayBitmap();
  return true;
}

void CPanePreviews::ActivateInpaintPane() {
  FreePaneBitmaps();
  FreeInputWorkImages();
  m_bmpInpaintMask.Free();
  m_nPaneMode = 8;
  m_bInputEdited = 0;
  m_nPreviewZoom = 0;
  m_Brush.Build();
  ClearCloneSource();
  EnterInpaintMode(true);
}

void CPanePreviews::LeaveInpaintMode() {
  if (!m_doc.IsIdle()) return;
  FreePaneBitmaps();
  m_nPaneMode = 0;
  if (m_bInputEdited && m_imgInputWork.HasImage()) ReplaceInputImage(m_imgInputWork);
  m_bInputEdited = 0;
  FreeInputWorkImages();
  m_bmpInpaintMask.Free();
  m_doc.Host().RedrawViews(true);
}

void CPanePreviews::ActivateGradePane() {
  FreePaneBitmaps();
  FreeInputWorkImages();
  m_bmpInpaintMask.Free();
  m_nPaneMode = 9;
  m_nPreviewZoom = 0;
  EnterGradePreview(true);
}

void CPanePreviews::EnterGradePreview(bool redraw) {
  if (!m_doc.m_imgInput.HasImage() || m_doc.m_imgInput.m_nWidth == 0 || !m_doc.IsIdle()) return;
  m_nPaneMode = 9;
  if (!m_imgInputWork.HasImage()) {
    if (!ReadInputWorkImage()) return;
    int32_t fw, fh;
    int cw = 800, ch = 600;
    m_doc.Host().ViewClientSize(cw, ch);
    m_imgInputWork.GetFitSize(static_cast<int32_t>(cw * 0.9), static_cast<int32_t>(ch * 0.9), fw, fh);
    m_imgInputWork.Resize(std::max(1, fw), std::max(1, fh), 0);
  }
  m_nDisplayMode = 1;
  // The pane shows the input through the grade, the working copy stays ungraded.
  CISImageEx graded;
  if (graded.Copy(m_imgInputWork) == 0) {
    m_doc.Composer().ApplyColorAdjustments(&graded, nullptr);
    ToBitmap(graded, m_bmpDisplay);
  } else {
    ToBitmap(m_imgInputWork, m_bmpDisplay);
  }
  if (redraw) m_doc.Host().RedrawViews(true);
}

void CPanePreviews::LeaveGradePreview() {
  if (!m_doc.IsIdle()) return;
  FreePaneBitmaps();
  m_nPaneMode = 0;
  FreeInputWorkImages();
  UpdateDisplayBitmap();
  m_doc.Host().RedrawViews(true);
}

void CPanePreviews::EnterPanoramaPreview() {
  FreePaneBitmaps();
  FreeInputWorkImages();
  m_nPaneMode = 10;
  m_nPreviewZoom = 0;
  m_doc.Composer().ComposeOutput();
  UpdatePanoramaPreview();
}

void CPanePreviews::UpdatePanoramaPreview() {
  if (!m_doc.m_imgInput.HasImage() || m_doc.m_imgInput.m_nWidth == 0 || !m_doc.IsIdle()) return;
  m_nPaneMode = 10;
  m_nDisplayMode = 1;
  const CISImageEx* picture = &m_doc.m_output;
  if (m_imgPanorama.HasImage()) {
    picture = &m_imgPanorama;
  } else if (!m_doc.m_output.HasImage()) {
    m_nPreviewZoom = 0;
    picture = &m_doc.m_imgInput2;
  }
  ShowImageInDisplay(*picture, m_nPreviewZoom);
  m_doc.Host().RedrawViews(true);
}

void CPanePreviews::LeavePanoramaPreview() {
  if (!m_doc.IsIdle()) return;
  ClosePanoramaWindow();
  FreePaneBitmaps();
  m_nPaneMode = 0;
  FreeInputWorkImages();
  UpdateDisplayBitmap();
  m_doc.Host().RedrawViews(true);
}

bool CPanePreviews::ConvertEquirectToCubic(int size) {
  ClosePanoramaWindow();
  CISImageEx source;
  if (m_doc.m_sInputPath.empty() || source.LoadFile(m_doc.m_sInputPath) != 0) {
    if (source.Copy(m_doc.m_imgInputFile) != 0) return false;
  }
  if (source.m_nBits != 24 && source.ConvertToRGB() != 0) return false;
  const int64_t excess = static_cast<int64_t>(source.m_nWidth) - 2 * static_cast<int64_t>(source.m_nHeight);
  if ((excess < 0 || excess > 5) &&
      !m_doc.Host().AskYesNo("The source image is probably not 360 image\r\nTypical Equirectangular image has WIDTH = 2 * "
                       "HEIGHT and this is not the case here.\r\nYou can still continue, but the 360 image may have a "
                       "visible seam."))
    return false;
  m_imgPanorama.Free();
  m_doc.Host().WaitCursor();
  const int face = size == 0 ? 512 : size == 1 ? 960 : 1920;
  CISImageEx cross;
  if (!EquirectToCubeCross(source, face, cross)) return false;
  if (!ReplaceInputImage(cross)) return false;
  m_bCubeCross = 1;
  m_doc.Host().RedrawViews(true);
  return true;
}

bool CPanePreviews::ConvertCubicToEquirect(int width, bool duplicateSeams) {
  if (!m_doc.m_output.HasImage()) {
    m_doc.Host().MessageBox("Nothing to process\r\nThe image has not been painted yet");
    return false;
  }
  width = std::clamp(width, 200, 10000);
  m_doc.Host().WaitCursor();
  CISImageEx pano;
  if (!CubeCrossToEquirect(m_doc.m_output, width, duplicateSeams, pano)) return false;
  m_imgPanorama.TakeOver(pano);
  m_nPreviewZoom = 0;
  UpdatePanoramaPreview();
  ShowPanoramaView();
  return true;
}

// --- follow, signature, knobs ------------------------------------------------------------------

void CPanePreviews::LeaveFollowPreview() {
  if (!m_doc.IsIdle()) {
    CloseBrushFlowView();
    return;
  }
  FreePaneBitmaps();
  m_nPaneMode = 0;
  FreeInputWorkImages();
  CloseBrushFlowView();
  m_doc.Host().RedrawViews(true);
}

void CPanePreviews::EnterSignaturePreview() {
  m_nPaneMode = 12;
  m_bmpPanePreview.Free();
  if (m_doc.IsIdle()) UpdateSignaturePreview();
}

void CPanePreviews::UpdateSignaturePreview() {
  if (!m_doc.m_output.HasImage() || !m_doc.IsIdle()) return;
  m_nPaneMode = 12;
  int cw = 800, ch = 600;
  m_doc.Host().ViewClientSize(cw, ch);
  const int pw = std::max(1, static_cast<int>(0.9 * cw)), ph = std::max(1, static_cast<int>(0.9 * ch));
  if (!m_doc.Composer().UnprocessedOutput().HasImage()) m_doc.Composer().UnprocessedOutput().Copy(m_doc.m_output);
  if (!m_bmpPanePreview.IsValid()) {
    const CISImageEx& im = m_doc.Composer().UnprocessedOutput();
    const int iw = static_cast<int>(im.m_nWidth), ih = static_cast<int>(im.m_nHeight);
    const int x0 = m_doc.Composer().SignatureCorner() == 1 ? 0 : iw - pw, y0 = ih - ph;
    CISImageEx crop;
    crop.Create(pw, ph, 24);
    for (int i = 0; i < ph; ++i) {
      uint8_t* o = crop.GetPixels() + static_cast<size_t>(i) * crop.GetRowBytes();
      for (int j = 0; j < pw; ++j) {
        const int x = x0 + j, y = y0 + i;
        if (x < 0 || y < 0 || x >= iw || y >= ih) o[3 * j] = o[3 * j + 1] = o[3 * j + 2] = 64;
        else std::memcpy(o + 3 * j, im.GetPixels() + static_cast<size_t>(y) * im.GetRowBytes() + 3 * x, 3);
      }
    }
    ToBitmap(crop, m_bmpPanePreview);
    m_imgSignatureCrop.TakeOver(crop);
  }
  CISImageEx signed_;
  if (m_imgSignatureCrop.HasImage() && signed_.Copy(m_imgSignatureCrop) == 0) {
    m_doc.Composer().RenderSignature(&signed_);
    ToBitmap(signed_, m_bmpDisplay);
  } else {
    m_bmpDisplay.CopyFrom(m_bmpPanePreview);
  }
  m_doc.Host().RedrawViews(true);
}

void CPanePreviews::LeaveSignaturePreview() {
  FreePaneBitmaps();
  m_nPaneMode = 0;
  RestoreOutputDisplay();
}

void CPanePreviews::EnterKnobsPane() {
  FreePaneBitmaps();
  FreeInputWorkImages();
  m_nPaneMode = 0;
  m_nPreviewZoom = 0;
  // A damaged template leaves the palette with the values it had.
  m_doc.LoadKnobValues().Ignore();
  ShowKnobPalette();
}

void CPanePreviews::LeaveKnobsPane() {
  if (!m_doc.IsIdle()) {
    CloseKnobPalette();
    return;
  }
  FreePaneBitmaps();
  m_nPaneMode = 0;
  FreeInputWorkImages();
  CloseKnobPalette();
  m_doc.Host().RedrawViews(true);
}

}  // namespace wyl
