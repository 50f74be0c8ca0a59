// The finish of a run, after the stroke cycles: a coverage top-up over what
// the strokes left bare, the split of the full canvas into the output and
// the images the panes work on, the kept working images, the auto-backup,
// post-processing and composition, the preset's preview picture, and the
// output write when the run was asked to save (batch and command line).
#include <algorithm>
#include <cmath>

#include <optional>
#include <vector>

#include "document/wyl_doc.h"
#include "painting/face_finder.h"
#include "painting/face_skin.h"
#include "painting/ground_through_paint.h"
#include "painting/line_pressure.h"
#include "painting/relief_at_features.h"
#include "painting/style_material.h"
#include "painting/thin_lines.h"
#include "painting/toned_ground.h"
#include "painting/wash_margin.h"
#include "imaging/gaussian_rec_blur.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

// The named working images a run leaves for the panes and the layered saves.
void StoreNamed(const CISImageEx& image, const char* name) {
  CISImageEx copy;
  if (copy.Copy(image) == 0 && copy.HasImage()) copy.StoreTempImage(name);
}

}  // namespace

std::vector<float> CPaintingRun::FacesIn(const uint8_t* pixels, int32_t w, int32_t h, size_t pixelBytes,
                                         size_t rowBytes) {
  // Without the cascade (a program folder of an older build) no face is found.
  FaceCascade cascade;
  if (!cascade.LoadFile(RunProgramFolder() / "Faces" / "frontal_face.xml", nullptr)) return {};
  return FaceWeightsInColour(cascade, pixels, w, h, pixelBytes, rowBytes);
}

std::vector<float> CPaintingRun::FacesOf(const CISImageEx& picture) {
  // Its bytes are red, green, blue, alpha.
  if (picture.m_nBits != 32) return {};
  return FacesIn(picture.GetPixels(), static_cast<int32_t>(picture.m_nWidth), static_cast<int32_t>(picture.m_nHeight),
                 4, picture.GetRowBytes());
}

std::vector<uint8_t> CPaintingRun::UnpaintedSinceStart() {
  const ImageSlot* full = m_doc.Canvas().GetImageSlot(1110);
  const size_t n = full && full->pixels() ? static_cast<size_t>(full->width) * full->height : 0;
  if (n == 0 || m_continuedCanvas.size() != n) return {};
  m_doc.Canvas().FinishLayerStamps();
  const std::vector<uint8_t>& heights = m_doc.Canvas().HeightMap();
  const bool raised = m_continuedHeights.size() == n && heights.size() == n;
  std::vector<uint8_t> unpainted(n);
  parallel_for(0, full->height, [&](int64_t y) {
    for (size_t i = static_cast<size_t>(y) * full->width, end = i + full->width; i < end; ++i)
      unpainted[i] = ((full->pixels()[i] ^ m_continuedCanvas[i]) & 0x00FFFFFFu) == 0 &&
                     (!raised || heights[i] == m_continuedHeights[i]);
  });
  return unpainted;
}

void CPaintingRun::FinishRun(bool completed) {
  // The stage the strokes were in when they ended.
  m_bDetailEntered = completed || m_nRunStage.load() == kStageDetail ? 1 : 0;
  EnterRunStage(kStageFinish);
  // The coverage top-up, unless the template switches it off (its ground
  // is then meant to show where the strokes left it bare).
  if (completed && !IsStopRequestedByUser() && m_doc.m_brushEngine.m_bCoverageTopUp) {
    CoveragePassArgs a;
    a.errorMap = m_runErrorMap.data();
    a.firstSlot = 2;
    a.endSlot = 2 + m_nRunBrushCount;
    const float side = static_cast<float>(std::max(m_doc.Canvas().WorkWidth(), m_doc.Canvas().WorkHeight()));
    int32_t tipLong = 1;
    for (int i = 0; i < m_nRunBrushCount; ++i)
      tipLong = std::max({tipLong, m_doc.Canvas().GetImageSlot(2 + i)->width, m_doc.Canvas().GetImageSlot(2 + i)->height});
    a.minScale = std::max(0.05f, side / 45.0f / tipLong);
    a.scaleRange = a.minScale;
    // At least as much of the picture's colour as the strokes took: with a
    // fixed share of the tip's own hue, where the strokes took none of it,
    // the gaps were closed with flecks of a vivid tip's teal or pink.
    a.mixAmount = std::max(230, RunBlendLevel());
    a.useField = 1;
    a.keepPaperLights = m_nPaintType == 2 ? 1 : 0;
    m_doc.Canvas().RunCoveragePass(a);
  }
  // Going on over the previous painting, the finish below is for what this
  // run painted: the rest had it when it was painted, and a second time would
  // dry its wet paint again, press its darks deeper, fade its margin further.
  const std::vector<uint8_t> unpainted = UnpaintedSinceStart();
  // The brush suitability maps are not needed after the strokes; a wet
  // painting dries with one more soft blur.
  for (int slot = 1200; slot <= 1300; ++slot)
    if (!m_doc.Canvas().IsImageSlotEmpty(slot)) m_doc.Canvas().FreeImageSlot(slot);
  if (m_nPaintType == 2 && !m_doc.Canvas().IsImageSlotEmpty(1110)) {
    ImageSlot* full = m_doc.Canvas().GetImageSlot(1110);
    CGaussianRecBlur().StackBlurBGRA(reinterpret_cast<uint8_t*>(full->pixels()), full->width, full->height, 2, 2);
  }
  // The template's oversketch pictures, at the full canvas's scale and
  // sharpened, laid over the full canvas.
  if (m_doc.Canvas().Oversketch(0) && m_doc.Canvas().Oversketch(0)->HasImage() && !m_doc.Canvas().IsImageSlotEmpty(1110) && m_doc.Canvas().WorkWidth() > 0) {
    const int32_t f = std::max(1, m_doc.Canvas().GetImageSlot(1110)->width / m_doc.Canvas().WorkWidth());
    CISImageEx scaled[3];
    const CISImageEx* kept[3] = {m_doc.Canvas().Oversketch(0), m_doc.Canvas().Oversketch(1), m_doc.Canvas().Oversketch(2)};
    for (int i = 0; i < 3; ++i) {
      if (!kept[i] || !kept[i]->HasImage() || scaled[i].Copy(*kept[i]) != 0) continue;
      scaled[i].Resize(static_cast<int32_t>(kept[i]->m_nWidth) * f, static_cast<int32_t>(kept[i]->m_nHeight) * f, 1);
      scaled[i].Sharpen(50);
      m_doc.Canvas().SetOversketch(i, &scaled[i]);
    }
    m_doc.Canvas().ApplyOversketchToImageSlot(1110);
    for (int i = 0; i < 3; ++i) m_doc.Canvas().SetOversketch(i, kept[i]);
  }
  // The style's material, read once for the ground and the light below.
  StyleMaterial material;
  const bool styled = LoadStyleMaterial(m_sRunTemplatePath, material);
  // A painted portrait's found faces, at the size of the picture the strokes
  // aimed at: the finishes below and the light on the paint read them.
  std::vector<float> faces;
  int32_t facesWidth = 0, facesHeight = 0;
  // The style's finishes on the full canvas, before it is split into the
  // output and the panes' images; they wait for the stamps still being laid.
  {
    ImageSlot* full = m_doc.Canvas().GetImageSlot(1110);
    const bool prepared = m_imgRunInput.HasImage();  // the picture the strokes aimed at
    const bool features = material.featureDarks > 0 || material.featureLights > 0;
    // A found face's skin, its colour or its relief cared for.
    const bool faceCare = material.faceSkin > 0 || material.faceSkinCeiling > 0 || material.faceRelief < 100;
    // A drawing's lines are its own: only a painting takes the liner's.
    const bool lines = material.thinLines > 0 && m_nPaintType != 1;
    const bool margined = material.marginBand > 0 && m_doc.App().m_bBorder == 1 && m_doc.App().m_bThickBorder;
    if (styled && full && full->pixels() &&
        (material.groundShow > 0 || margined ||
         (prepared && (material.pressureLift > 0 || features || faceCare || lines))))
      m_doc.Canvas().FinishLayerStamps();
    const uint32_t ground =
        m_run.bBGColor ? m_run.cBGColor : static_cast<uint32_t>(std::clamp(m_nCanvasLevel, 0, 255)) * 0x010101u;
    // Where the paint is thin the style's ground shows in the breaks between
    // the hairs and in the weave's hollows.
    if (styled && material.groundShow > 0 && full && full->pixels()) {
      GroundThroughPaint g;
      g.paint = full->pixels();
      g.width = full->width;
      g.height = full->height;
      if (m_doc.Canvas().HeightMap().size() == static_cast<size_t>(full->width) * full->height)
        g.heights = m_doc.Canvas().HeightMap().data();
      if (m_pCanvasTexture && m_pCanvasTexture->HasImage() && m_pCanvasTexture->m_nBits == 24) {
        g.texture = m_pCanvasTexture->GetPixels();
        g.textureWidth = static_cast<int32_t>(m_pCanvasTexture->m_nWidth);
        g.textureHeight = static_cast<int32_t>(m_pCanvasTexture->m_nHeight);
        g.textureStride = m_pCanvasTexture->GetRowBytes();
      }
      g.textureLevel = m_nCanvasLevel;
      g.ground = ground;
      // A ground toned from the picture shows its own place's mass in the
      // breaks, as it was laid under the strokes: a dark coat's breaks stay
      // dark, not outlined in the flat ground's colour.
      std::vector<uint32_t> toned;
      const ImageSlot* ref = m_doc.Canvas().GetImageSlot(1100);
      if (material.tone.On() && ref && ref->pixels() && ref->width > 0 && ref->height > 0) {
        toned.resize(static_cast<size_t>(ref->width) * ref->height);
        ToneGroundFromPicture(ref->pixels(), ref->width, ref->height, ground, material.tone, toned.data());
        g.groundPicture = toned.data();
        g.groundWidth = ref->width;
        g.groundHeight = ref->height;
      }
      g.percent = material.groundShow;
      ShowGroundThroughThinPaint(g);
    }
    // A drawing's pencil presses lightly where the drawing is light: its lines
    // there are lifted toward the paper, by the tone the strokes were aiming
    // at (the run's prepared input, after the style's own value changes).
    CISImageEx tone;
    if (styled && material.pressureLift > 0 && full && full->pixels() && prepared &&
        m_imgRunInput.ConvertToGrey8Into(tone) == 0) {
      LinePressure p;
      p.paint = full->pixels();
      p.width = full->width;
      p.height = full->height;
      p.tone = tone.GetPixels();
      p.toneWidth = static_cast<int32_t>(tone.m_nWidth);
      p.toneHeight = static_cast<int32_t>(tone.m_nHeight);
      p.toneStride = tone.GetRowBytes();
      p.from = material.pressureFrom;
      p.to = material.pressureTo;
      p.lift = material.pressureLift;
      EaseLinesInLights(p);
    }
    // The small features drawn with care: the small darks of the picture
    // (an eye's pupil, the line of a mouth) are pressed into the drawing or
    // painting there, darker than its broad hatching or strokes, and a
    // drawing's small lights (an eye's white, a catchlight) are left nearer
    // the paper.
    CISImageEx picture;
    if (styled && (features || faceCare || lines) && full && full->pixels() && prepared &&
        m_imgRunInput.ConvertToRGBAInto(picture) == 0) {
      // A painted portrait's faces keep their darks and lights at the
      // photo's own; a drawing draws a face's features in firm lines.
      if (m_nPaintType != 1) faces = FacesOf(picture);
      facesWidth = static_cast<int32_t>(picture.m_nWidth);
      facesHeight = static_cast<int32_t>(picture.m_nHeight);
      const PaintOverPicture over{full->pixels(),
                                  full->width,
                                  full->height,
                                  reinterpret_cast<const uint32_t*>(picture.GetPixels()),
                                  static_cast<int32_t>(picture.m_nWidth),
                                  static_cast<int32_t>(picture.m_nHeight),
                                  faces.empty() ? nullptr : faces.data()};
      if (features) {
        FeatureDarks d{over};
        d.amount = material.featureDarks;
        d.most = material.featureDarksMost;
        d.lights = material.featureLights;
        d.enclosed = material.featureEnclosed != 0;
        d.lightFlecksKept = m_nPaintType != 1;
        PressFeatureDarks(d);
      }
      // The liner's last lines over them, away from the faces.
      if (lines) {
        ThinLines t{over};
        t.amount = material.thinLines;
        t.reach = material.thinLinesReach;
        t.smooth = material.thinLinesSmooth != 0;
        DrawThinLines(t);
      }
      // And their skin is laid as smooth as the style asks.
      const FacesOnPaint onPaint{full->pixels(), full->width, full->height, faces.data(),
                                 static_cast<int32_t>(picture.m_nWidth), static_cast<int32_t>(picture.m_nHeight)};
      if (!faces.empty() && material.faceSkin > 0) SmoothSkinInFaces(FaceSkin{onPaint, material.faceSkin});
      // Its colour no hotter than the photo's own where the photo shows it
      // richer than a natural skin, measured against the photo as the user
      // graded it, not as the style heightened it.
      if (!faces.empty() && material.faceSkinCeiling > 0) {
        CISImageEx photo, photoColours;
        if (photo.ScaleBilinearFrom(RunSourceImage(), onPaint.facesWidth, onPaint.facesHeight) == 0) {
          m_doc.Composer().ApplyColorAdjustments(&photo, nullptr);
          if (photo.ConvertToRGBAInto(photoColours) == 0 && photoColours.m_nWidth == picture.m_nWidth &&
              photoColours.m_nHeight == picture.m_nHeight) {
            SkinColour colour{onPaint, reinterpret_cast<const uint32_t*>(photoColours.GetPixels()),
                              material.faceSkinCeiling};
            // As the style's light will show it, laid over below.
            if (material.light.GetLightCount() > 0) {
              const ReliefVec3 gain = material.light.FlatGain();
              colour.lit[0] = static_cast<float>(gain.x);
              colour.lit[1] = static_cast<float>(gain.y);
              colour.lit[2] = static_cast<float>(gain.z);
            }
            HoldSkinColourInFaces(colour);
          }
        }
      }
    }
    // Last, a watercolour's washes end short of the sheet's edges, the
    // paper framing them, its small accents too: its natural borders, while
    // the painter keeps them on, of the watercolour kind.
    if (styled && margined && full && full->pixels()) {
      WashMargin m;
      m.paint = full->pixels();
      m.width = full->width;
      m.height = full->height;
      m.paper = ground;
      m.band = material.marginBand;
      m.ragged = material.marginRagged;
      m.rim = material.marginRim;
      // Its edge wanders as the run's seed has it: another seed, another sheet.
      m.seed = 1u + m_doc.App().m_nRunSeed;
      EndWashesShortOfTheEdges(m);
    }
    if (!unpainted.empty() && full && full->pixels())
      for (size_t i = 0; i < unpainted.size(); ++i)
        if (unpainted[i]) full->pixels()[i] = (full->pixels()[i] & 0xFF000000u) | (m_continuedCanvas[i] & 0x00FFFFFFu);
  }
  // A stopped run keeps what it painted: the output shows the strokes laid.
  ComposeRunOutput();
  // The style's material: its light is composed into the output as if the
  // material pane had applied it (the pane can remove it again), lit from the
  // paint's height, into which the ground's grain rises where the paint is thin.
  {
    if (styled && material.light.GetLightCount() > 0) {
      const ImageSlot* full = m_doc.Canvas().GetImageSlot(1110);
      // The paint's height, one value for each pixel of the full canvas.
      const bool heights = full && full->pixels() &&
                           m_doc.Canvas().HeightMap().size() == static_cast<size_t>(full->width) * full->height;
      if (heights && material.groundRelief > 0 && m_pCanvasTexture && m_pCanvasTexture->HasImage()) {
        const CISImageEx& tex = *m_pCanvasTexture;
        const bool counted = m_doc.Composer().FinalThickness().HasImage() && m_doc.Composer().FinalThickness().m_nBits == 8 &&
                             static_cast<int32_t>(m_doc.Composer().FinalThickness().m_nWidth) == full->width &&
                             static_cast<int32_t>(m_doc.Composer().FinalThickness().m_nHeight) == full->height;
        const int32_t tw = static_cast<int32_t>(tex.m_nWidth), th = static_cast<int32_t>(tex.m_nHeight);
        const uint32_t ts = tex.GetRowBytes();
        const int level = m_nCanvasLevel;
        // A few layers of paint hide the grain.
        constexpr double cover = 96.0;
        const double k = material.groundRelief / 100.0 * m_nCanvasStrength / 100.0;
        for (int32_t y = 0; y < full->height; ++y) {
          const uint8_t* trow = tex.GetPixels() + static_cast<size_t>(y % th) * ts;
          uint8_t* hrow = m_doc.Canvas().HeightMap().data() + static_cast<size_t>(y) * full->width;
          const uint8_t* crow = counted ? m_doc.Composer().FinalThickness().GetPixels() + static_cast<size_t>(y) * m_doc.Composer().FinalThickness().GetRowBytes() : nullptr;
          for (int32_t x = 0; x < full->width; ++x) {
            const double thin = crow ? 1.0 - std::min(1.0, crow[x] / cover) : 1.0;
            const double grain = (trow[3 * (x % tw)] - level) * k * thin;
            hrow[x] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(hrow[x] + grain)), 0, 255));
          }
        }
      }
      // Thin paint at the picture's small features: the relief there is
      // pulled toward its local mean, so the light on the strokes' ridges
      // does not break up an eye or a mouth.
      const ImageSlot* reference = m_doc.Canvas().GetImageSlot(1100);
      if (heights && material.featureRelief < 100 && reference && reference->pixels())
        FlattenReliefAtFeatures(m_doc.Canvas().HeightMap().data(), full->width, full->height, reference->pixels(),
                                reference->width, reference->height, material.featureRelief);
      // A found face keeps only a part of it: the light on the strokes'
      // ridges would streak a cheek with pale and dark lines.
      if (heights && material.faceRelief < 100 && !faces.empty())
        FlattenReliefInFaces(m_doc.Canvas().HeightMap().data(), full->width, full->height, faces.data(), facesWidth,
                             facesHeight, material.faceRelief);
      // What the run left as it was keeps the relief it was lit with.
      if (heights && m_continuedHeights.size() == unpainted.size())
        for (size_t i = 0; i < unpainted.size(); ++i)
          if (unpainted[i]) m_doc.Canvas().HeightMap()[i] = m_continuedHeights[i];
      m_doc.Composer().ReliefLight().CopyFrom(material.light);
      m_doc.m_bAppliedMaterial = 1;
    }
  }
  // The underpaint image, unless the run stored one, is the finished canvas;
  // with kept transparency layers the detail layer and its mask go too.
  if (m_doc.Composer().FinalCanvasRGB().HasImage()) {
    const int32_t w = static_cast<int32_t>(m_doc.Composer().FinalCanvasRGB().m_nWidth), h = static_cast<int32_t>(m_doc.Composer().FinalCanvasRGB().m_nHeight);
    if (!m_bUnderpaintRevealReady) {
      StoreNamed(m_doc.Composer().FinalCanvasRGB(), "wyltemp_up.tmp");
      m_imgUnderpaintThumbnail.MakeThumbnail(m_doc.Composer().FinalCanvasRGB(), 50, 30);
    }
    if (m_bKeepTransparencyLayers && m_doc.Canvas().TransparencyMap().size() == static_cast<size_t>(w) * h) {
      if (!m_bTransparencyLayersKept) KeepUnderpaintCoverage();
      StoreNamed(m_doc.Composer().FinalCanvasRGB(), "wyltempdlr.tmp");
      CISImageEx mask;
      if (mask.CreateFromGray(m_doc.Canvas().TransparencyMap().data(), w, h, false) == 0) StoreNamed(mask, "wyltempdmask.tmp");
      if (m_pCanvasTexture && m_pCanvasTexture->HasImage()) StoreNamed(*m_pCanvasTexture, "wyltempcanv.tmp");
      if (m_imgCanvasOverlay.HasImage()) StoreNamed(m_imgCanvasOverlay, "wyltempover.tmp");
    }
  }
  // High frequencies brought back when the application asks for crisp output;
  // the status lines say so while it works and show what they showed after.
  m_bCrisp = m_doc.App().m_bCrisp;
  m_nCrispLevel = m_doc.App().m_nCrispLevel;
  m_bDoBackup = m_doc.App().m_bDoBackup;
  m_bUpdatePreview = m_doc.App().m_bUpdatePreview;
  if (m_bCrisp) {
    const std::string line1 = m_sProcessStatus1, line2 = m_sProcessStatus2;
    ProcessStatus("High Freq", "Wait...");
    if (m_nCrispLevel > 0 && m_doc.m_output.HasImage())
      m_doc.Canvas().BoostHighFrequencies(m_nCrispLevel, m_doc.m_output.GetPixels(), static_cast<int32_t>(m_doc.m_output.m_nWidth),
                           static_cast<int32_t>(m_doc.m_output.m_nHeight));
    ProcessStatus(line1, line2);
  }
  // Batch runs whose pane adjustments are not kept do not apply them twice.
  if (m_doc.m_bBatchMode && !m_doc.m_bBatchKeepAdjustments) {
    if (m_doc.m_bAppliedLayers) m_doc.m_bApplyLayer = 0;
    if (m_doc.m_bAppliedColor) m_doc.m_bApplyColor = 0;
    if (m_doc.m_bOutlineApplied) {
      m_doc.m_bApplyOutline = 0;
      m_doc.Panes().SetOutlineDirty(1);
      m_doc.Panes().ComputeOutlineMask();
    }
  }
  const bool postDue = m_bDetailEntered && (m_doc.m_bApplyColor || m_doc.m_bApplyLayer || m_doc.m_bApplyOutline);
  ReportWorker(kWorkerPainterValues);
  if (m_bDoBackup) MakeAutoBackup();
  m_doc.Flashback().DeleteRunTempFiles();
  RunPostProcessing(postDue);
  if (m_bDetailEntered && m_doc.m_output.HasImage()) {
    bool write = m_bUpdatePreview != 0;
    if (!write) {
      // Without a preview folder nothing is written; else a missing preview is.
      const PainterSettings& a = m_doc.App();
      std::string prefix = a.m_sTemplateRelativeFolder;
      const size_t lead = prefix.find_first_not_of("\\/");
      prefix = lead == std::string::npos ? std::string() : prefix.substr(lead);
      if (!prefix.empty()) prefix += "_";
      const std::filesystem::path& source = !a.m_sVariationPath.empty() ? a.m_sVariationPath : a.m_sTemplatePath;
      const std::string name = source.filename().string();
      if (!name.empty())
        if (const std::optional<std::filesystem::path> preview = m_doc.Host().PreviewFilePath(prefix + name + ".jpg"))
          write = preview->empty() || !CWYLDoc::FileExists(*preview);
    }
    if (write) m_doc.UpdateQuickPreviewImage();
  }
  m_nPaintState = 2;
  m_nGuideStep = 19;
  m_bPostProcessing = 0;
  SetStatusLine1("Finished");
  m_doc.ShowHelpPage("stop.htm");
  // The underpaint picture of this run is used up; the next run stores its own.
  m_bUnderpaintRevealReady = 0;
  std::vector<uint32_t>().swap(m_continuedCanvas);
  std::vector<uint8_t>().swap(m_continuedHeights);
  if (completed && !m_doc.m_sRunOutputPath.empty()) {
    if (const DocStatus saved = m_doc.WriteOutputFile(m_doc.m_sRunOutputPath, 0); !saved)
      m_doc.m_sRunError = saved.Message();
  }
}

}  // namespace wyl
