#include "app/frame_tool_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/cartoon_filter.h"
#include "app/main_frame_wnd.h"
#include "document/wyl_doc.h"
#include "effects_bridge/vf_box_stage.h"
#include "effects_bridge/windows/wait_timer_dlg.h"
#include "effects_bridge/windows/zozodi_dlg.h"
#include "imaging/is_image_ex.h"
#include "help/windows/guide_dlg.h"
#include "imaging/windows/bright_cont_dlg.h"
#include "painting/windows/pellix_dlg.h"
#include "platform/core/known_folders.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "tools/image_adjust_values.h"
#include "tools/windows/histo_dlg.h"
#include "tools/windows/hue_sat_dlg.h"
#include "tools/windows/liquify_dlg.h"
#include "tools/windows/persp_correct_dlg.h"
#include "tools/windows/plug_lens_dlg.h"
#include "tools/windows/reduce_colors_dlg.h"
#include "tools/windows/resizeout_dlg.h"
#include "tools/windows/alpha_helper_dlg.h"
#include "tools/windows/templ_helper_dlg.h"

namespace wyl {

static_assert(cmd::kEditInTamsor == kCmdEditInTamsor && cmd::kWaitForTamsor == kCmdWaitForTamsor &&
              cmd::kEditInVortrel == kCmdEditInVortrel && cmd::kWaitForVortrel == kCmdWaitForVortrel &&
              cmd::kSendToVortrel == kCmdSendToVortrel);

MenuItem AdjustMenu() {
  return MenuItem::Popup("Ad&just", {{cmd::kLevels, "Levels..."},
                                     {cmd::kBrightnessContrast, "Brightness/Contrast..."},
                                     {cmd::kHueSaturation, "Hue/Saturation..."},
                                     {cmd::kReduceColors, "Reduce Colors"},
                                     {cmd::kCartoon, "Cartoon"},
                                     MenuItem::Separator(),
                                     {cmd::kResetAdjustments, "Reset All"}});
}

MenuItem PluginsMenu() {
  return MenuItem::Popup("Plu&g-ins", {{cmd::kCaricature, "Caricature"},
                                       {cmd::kLensCorrection, "Lens Correction"},
                                       {cmd::kViewCorrection, "Pers" "pective Correction"},
                                       {kCmdColorRandomizer, "Pellix Color Randomizer"},
                                       {kCmdExternalSimplify, "Super Simplify (Ext)"},
                                       {cmd::kZOzodiHelper, "Z-Ozodi Helper"},
                                       MenuItem::Separator(),
                                       {cmd::kEditInTamsor, "Edit New Composition in Tamsor"},
                                       {cmd::kWaitForTamsor, "Wait for Tamsor"},
                                       MenuItem::Separator(),
                                       {cmd::kEditInVortrel, "Edit Input in Vortrel"},
                                       {cmd::kWaitForVortrel, "Wait for Vortrel"},
                                       {cmd::kSendToVortrel, "Send Output to Vortrel"}});
}

MenuItem EditMenu() {
  return MenuItem::Popup("&Edit", {{cmd::kPasteImage, "Paste Image"}, MenuItem::Separator(),
                                   {cmd::kOutputBakeResize, "Output Bake/Resize..."}});
}

// The palette dialog over the document's input; the document makes the
// result its new input.
bool CMainFrame::ColorRandomizerDialog(ColorRandomizerRequest& request) {
  if (!request.source || !request.result) return false;
  CPellixDlg dlg(this);
  dlg.m_pSource = request.source;
  dlg.m_pReference = request.reference;
  if (dlg.DoModal() != IDOK) return false;
  if (dlg.GetPreviewImage().HasImage() && request.result->Copy(dlg.GetPreviewImage()) != 0) return false;
  return true;
}

bool CMainFrame::ShiftAndCtrlHeld() const {
  return Application::IsKeyDown(vk::kShift) && Application::IsKeyDown(vk::kControl);
}

void CMainFrame::GuideDialog(const std::string& page, const std::string& checkCaption, bool& checked) {
  help::CGuideDlg dlg(this);
  dlg.SetPage(page);
  dlg.m_sCheckCaption = checkCaption;
  dlg.m_bDoNotShow = checked;
  dlg.DoModal();
  checked = dlg.m_bDoNotShow;
}

MenuItem TemplateColorHelperItem() { return {cmd::kTemplateColorHelper, "Template (Color) Helper..."}; }

MenuItem TemplateAlphaHelperItem() { return {kAlphaHelperCommand, "Template (Alpha) Helper..."}; }

void SiblingPending::Mark(SiblingWait wait, const CWYLDoc& doc) {
  if (!SameInput(doc)) m_bTamsor = m_bVortrel = false;
  Follow(doc);
  if (wait == SiblingWait::kTamsor) m_bTamsor = true;
  if (wait == SiblingWait::kVortrel) m_bVortrel = true;
}

void SiblingPending::Follow(const CWYLDoc& doc) {
  m_inputPath = doc.InputPath();
  m_pInputPixels = doc.InputFileImage().GetPixels();
}

bool SiblingPending::SameInput(const CWYLDoc& doc) const {
  return m_pInputPixels && m_pInputPixels == doc.InputFileImage().GetPixels() && m_inputPath == doc.InputPath();
}

bool SiblingPending::IsPending(SiblingWait wait, const CWYLDoc& doc) const {
  if (!SameInput(doc)) return false;
  return wait == SiblingWait::kTamsor ? m_bTamsor : wait == SiblingWait::kVortrel && m_bVortrel;
}

namespace {

bool Idle(CWYLDoc& doc) { return !doc.IsPainting() && doc.IsIdle(); }

// The input shown with the document's colour corrections (the display the
// correction dialogs preview on).
void RefreshInputDisplay(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  if (Idle(doc) && doc.InputImage().HasImage()) {
    doc.Panes().SetDisplayMode(0);
    doc.UpdateDisplayBitmap();
    doc.Composer().ApplyColorAdjustments(nullptr, &doc.Panes().DisplayBitmap());
  }
  frame.View().SetViewMode(0);
}

// The display bitmap as the base picture of a correction dialog: the input
// with every correction but the one `neutral` clears for the moment.
template <class Neutral>
bool ShowBasePicture(CMainFrame& frame, Neutral&& neutral) {
  CWYLDoc& doc = frame.Document();
  if (!doc.InputImage().HasImage()) return false;
  // The dialog's values are the document's; only the base is drawn without them.
  struct Kept {
    double gamma[3];
    int32_t points[12];
    int32_t hue, sat, light, bright, contrast;
  } kept{};
  std::memcpy(kept.gamma, doc.m_dLevelGamma, sizeof kept.gamma);
  std::memcpy(kept.points, doc.m_nLevelPoints, sizeof kept.points);
  kept.hue = doc.m_nHue, kept.sat = doc.m_nSaturation, kept.light = doc.m_nLightness;
  kept.bright = doc.m_nBrightness, kept.contrast = doc.m_nContrast;
  neutral(doc);
  RefreshInputDisplay(frame);
  std::memcpy(doc.m_dLevelGamma, kept.gamma, sizeof kept.gamma);
  std::memcpy(doc.m_nLevelPoints, kept.points, sizeof kept.points);
  doc.m_nHue = kept.hue, doc.m_nSaturation = kept.sat, doc.m_nLightness = kept.light;
  doc.m_nBrightness = kept.bright, doc.m_nContrast = kept.contrast;
  return doc.Panes().DisplayBitmap().IsValid();
}

std::vector<uint8_t> CopyPixels(const CQuickBitmap& b) {
  return std::vector<uint8_t>(b.GetData(), b.GetData() + size_t(b.Width()) * size_t(b.Height()) * 4);
}

void OnLevels(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  const bool base = ShowBasePicture(frame, [](CWYLDoc& d) {
    for (double& g : d.m_dLevelGamma) g = 1.0;
    for (int i = 0; i < 12; ++i) d.m_nLevelPoints[i] = (i / 3) % 2 == 0 ? 0 : 255;
  });
  CQuickBitmap& shown = doc.Panes().DisplayBitmap();
  std::vector<uint8_t> source;
  // Without an input there is nothing to correct: the view is only repainted.
  if (!base) return RefreshInputDisplay(frame);
  CHistoDlg dlg(&frame);
  {
    source = CopyPixels(shown);
    dlg.m_pPreview = &frame.View();
    dlg.m_pPreviewPixels = shown.GetData();
    dlg.m_pSourcePixels = source.data();
    dlg.m_nWidth = shown.Width();
    dlg.m_nHeight = shown.Height();
  }
  const int32_t* p = doc.m_nLevelPoints;
  for (int c = 0; c < 3; ++c) {
    dlg.m_Values.gamma[c] = doc.m_dLevelGamma[c];
    dlg.m_Values.inBlack[c] = p[c];
    dlg.m_Values.inWhite[c] = p[3 + c];
    dlg.m_Values.outBlack[c] = p[6 + c];
    dlg.m_Values.outWhite[c] = p[9 + c];
  }
  if (dlg.DoModal() == IDOK) {
    for (int c = 0; c < 3; ++c) {
      doc.m_dLevelGamma[c] = dlg.m_Values.gamma[c];
      doc.m_nLevelPoints[c] = dlg.m_Values.inBlack[c];
      doc.m_nLevelPoints[3 + c] = dlg.m_Values.inWhite[c];
      doc.m_nLevelPoints[6 + c] = dlg.m_Values.outBlack[c];
      doc.m_nLevelPoints[9 + c] = dlg.m_Values.outWhite[c];
    }
    // The graded input of the last run no longer matches.
    CISImageEx::DeleteTempImage("wyltemp_procinp.tmp");
  }
  RefreshInputDisplay(frame);
}

void OnBrightnessContrast(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  const bool base = ShowBasePicture(frame, [](CWYLDoc& d) { d.m_nBrightness = d.m_nContrast = 0; });
  CQuickBitmap& shown = doc.Panes().DisplayBitmap();
  std::vector<uint8_t> source;
  // Without an input there is nothing to correct: the view is only repainted.
  if (!base) return RefreshInputDisplay(frame);
  CBrightContDlg dlg(&frame);
  {
    source = CopyPixels(shown);
    dlg.m_pPreview = &frame.View();
    dlg.m_pWorking = shown.GetData();
    dlg.m_pSource = source.data();
    dlg.m_nWidth = shown.Width();
    dlg.m_nHeight = shown.Height();
  }
  dlg.m_nBrightness = doc.m_nBrightness;
  dlg.m_nContrast = doc.m_nContrast;
  if (dlg.DoModal() == IDOK) {
    doc.m_nBrightness = dlg.m_nBrightness;
    doc.m_nContrast = dlg.m_nContrast;
    CISImageEx::DeleteTempImage("wyltemp_procinp.tmp");
  }
  RefreshInputDisplay(frame);
}

void OnHueSaturation(CMainFrame& frame, Profile& profile) {
  CWYLDoc& doc = frame.Document();
  const bool base = ShowBasePicture(frame, [](CWYLDoc& d) { d.m_nHue = d.m_nSaturation = d.m_nLightness = 0; });
  CQuickBitmap& shown = doc.Panes().DisplayBitmap();
  std::vector<uint8_t> source;
  // Without an input there is nothing to correct: the view is only repainted.
  if (!base) return RefreshInputDisplay(frame);
  CHueSatDlg dlg(&frame, profile);
  {
    source = CopyPixels(shown);
    dlg.m_pPreview = &frame.View();
    dlg.m_pPreviewPixels = shown.GetData();
    dlg.m_pSourcePixels = source.data();
    dlg.m_nWidth = shown.Width();
    dlg.m_nHeight = shown.Height();
  }
  dlg.m_Values = {doc.m_nHue, doc.m_nSaturation, doc.m_nLightness, doc.m_bAdaptiveSaturation != 0};
  if (dlg.DoModal() == IDOK) {
    doc.m_nHue = dlg.m_Values.hue;
    doc.m_nSaturation = dlg.m_Values.saturation;
    doc.m_nLightness = dlg.m_Values.lightness;
    doc.m_bAdaptiveSaturation = dlg.m_Values.adaptive ? 1 : 0;
    CISImageEx::DeleteTempImage("wyltemp_procinp.tmp");
  }
  RefreshInputDisplay(frame);
}

// Packed 24-bit rows of an image and back (the image's rows may be padded).
std::vector<uint8_t> PackRows(const CISImageEx& image) {
  const size_t row = size_t(image.m_nWidth) * 3;
  std::vector<uint8_t> out(row * image.m_nHeight);
  for (uint32_t y = 0; y < image.m_nHeight; ++y)
    std::memcpy(out.data() + y * row, image.GetPixels() + size_t(y) * image.GetRowBytes(), row);
  return out;
}

void UnpackRows(const std::vector<uint8_t>& packed, CISImageEx& image) {
  const size_t row = size_t(image.m_nWidth) * 3;
  for (uint32_t y = 0; y < image.m_nHeight; ++y)
    std::memcpy(image.GetPixels() + size_t(y) * image.GetRowBytes(), packed.data() + y * row, row);
}

void OnReduceColors(CMainFrame& frame, Profile& profile) {
  CWYLDoc& doc = frame.Document();
  CISImageEx& input = doc.InputImage();
  if (!input.HasImage() || input.m_nBits != 24) return;
  CISImageEx kept;
  if (kept.Copy(input) != 0) return;
  const std::vector<uint8_t> source = PackRows(input);
  std::vector<uint8_t> working = source;
  CReduceColorsDlg dlg(&frame, profile);
  dlg.m_pWorking = working.data();
  dlg.m_pSource = source.data();
  dlg.m_nWidth = int(input.m_nWidth);
  dlg.m_nHeight = int(input.m_nHeight);
  dlg.m_fnRefreshView = [&] {
    UnpackRows(working, input);
    RefreshInputDisplay(frame);
  };
  const bool ok = dlg.DoModal() == IDOK;
  input.Copy(kept);
  if (ok) {
    // A run paints from the input file, not from the working copy: the
    // reduction is made again on the input at its stored size, and that
    // becomes the input (with its own new-input file).
    CISImageEx full;
    const CISImageEx& stored = doc.InputFileImage().HasImage() ? doc.InputFileImage() : input;
    if (full.Copy(stored) == 0 && (full.m_nBits == 24 || full.ConvertToRGB() == 0)) {
      const std::vector<uint8_t> from = PackRows(full);
      std::vector<uint8_t> to(from.size());
      if (ApplyReduceColours(from.data(), to.data(), int(full.m_nWidth), int(full.m_nHeight), dlg.m_nColors)) {
        UnpackRows(to, full);
        const bool hadFile = !doc.InputPath().empty();
        if (doc.SetInputFromImage(full, doc.DocTitle(), true) && hadFile)
          doc.SetInputPath(doc.SaveNewInputFile(doc.InputFileImage()));
      }
    }
    CISImageEx::DeleteTempImage("wyltemp_procinp.tmp");  // processed again from the reduced input
  }
  RefreshInputDisplay(frame);
}

// The cartoon look becomes the input: made on the input at its stored size
// (what a run paints from), with its own new-input file.
void OnCartoon(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  if (!Idle(doc) || !doc.InputImage().HasImage()) return;
  RefreshInputDisplay(frame);
  frame.WaitCursor();
  CISImageEx full;
  const CISImageEx& stored = doc.InputFileImage().HasImage() ? doc.InputFileImage() : doc.InputImage();
  if (full.Copy(stored) == 0 && (full.m_nBits == 24 || full.ConvertToRGB() == 0) && ApplyCartoonFilter(full)) {
    const bool hadFile = !doc.InputPath().empty();
    if (doc.SetInputFromImage(full, doc.DocTitle(), true) && hadFile)
      doc.SetInputPath(doc.SaveNewInputFile(doc.InputFileImage()));
    CISImageEx::DeleteTempImage("wyltemp_procinp.tmp");
  }
  RefreshInputDisplay(frame);
  frame.View().ClampCropSelection();
}

// The clipboard's picture becomes the input, with a new-input file of its own.
void OnPasteImage(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  Bitmap bmp;
  if (!Idle(doc) || !Clipboard::GetImage(&bmp) || bmp.IsEmpty()) return;
  CISImageEx image;
  const int w = bmp.Width(), h = bmp.Height();
  if (image.Create(uint32_t(w), uint32_t(h), 24) != 0) return;
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = bmp.Row(y);
    uint8_t* d = image.GetPixels() + size_t(y) * image.GetRowBytes();
    for (int x = 0; x < w; ++x, s += 4, d += 3) d[0] = s[2], d[1] = s[1], d[2] = s[0];
  }
  if (!doc.SetInputFromImage(image, "Pasted Image")) return;
  doc.SetInputPath(doc.SaveNewInputFile(doc.InputFileImage()));
  doc.SetOpenedPath(doc.InputPath());
  frame.ShowNewInput();
}

void OnResetAdjustments(CMainFrame& frame) {
  frame.Document().ResetColorAdjustments();
  CISImageEx::DeleteTempImage("wyltemp_procinp.tmp");
  RefreshInputDisplay(frame);
}

// The input read again at its full size from its file, else the picture in
// memory; false when neither gives a 24-bit picture.
bool FullSizeInput(CWYLDoc& doc, CISImageEx& full, bool* fromFile) {
  *fromFile = !doc.InputPath().empty() && full.LoadFile(doc.InputPath()) == 0 && full.HasImage() &&
              (full.m_nBits == 24 || full.ConvertToRGB() == 0);
  if (*fromFile) return true;
  full.Free();
  return full.Copy(doc.InputFileImage()) == 0 && full.HasImage() && (full.m_nBits == 24 || full.ConvertToRGB() == 0);
}

// The warp drawn in the dialog, applied to the input at its full size: the
// input file read again, else the picture in memory. The result becomes the
// new input through the document's finish of an edit: the new-input file when
// the input had a file, so a reload finds the edit.
void OnCaricature(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  if (!Idle(doc) || !doc.InputImage().HasImage()) return;
  CLiquifyDlg dlg(&frame);
  if (dlg.m_Source.Copy(doc.InputImage()) != 0) return;
  if (dlg.DoModal() == IDOK) {
    frame.WaitCursor();
    CISImageEx full;
    bool fromFile = false;
    if (FullSizeInput(doc, full, &fromFile) && dlg.m_Canvas.ApplyToImage(full))
      doc.Commands().AcceptEditedInput(full, fromFile);
  }
  RefreshInputDisplay(frame);
}

// The lens correction previews on the working-size input; after OK the same
// correction is applied to the full-size picture.
void OnLensCorrection(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  if (!Idle(doc) || !doc.InputImage().HasImage()) return;
  CPlugLens dlg(&frame);
  if (dlg.m_Source.Copy(doc.InputImage()) != 0) return;
  if (dlg.DoModal() == IDOK) {
    frame.WaitCursor();
    CISImageEx full, corrected;
    bool fromFile = false;
    if (FullSizeInput(doc, full, &fromFile) && dlg.ApplyCorrection(full, corrected, 0))
      doc.Commands().AcceptEditedInput(corrected, fromFile);
  }
  RefreshInputDisplay(frame);
}

// The grid dialog corrects a 32-bit copy of the full-size input in place;
// its height changes with the ratio fix.
void OnViewCorrection(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  if (!Idle(doc) || !doc.InputImage().HasImage()) return;
  CISImageEx full;
  bool fromFile = false;  // the corrected picture is written either way
  if (!FullSizeInput(doc, full, &fromFile)) return;
  const int w = int(full.m_nWidth), h = int(full.m_nHeight);
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    std::memcpy(&rgb[size_t(y) * w * 3], full.GetPixels() + size_t(y) * full.GetRowBytes(), size_t(w) * 3);
  CDIBSection2 bitmap;
  bitmap.SetFromRGB(rgb.data(), w, h, 0);
  if (bitmap.IsEmpty()) return;
  CPerspecCorrDlg dlg(&frame);
  dlg.m_pSource = &bitmap;
  if (dlg.DoModal() == IDOK) {
    frame.WaitCursor();
    const int nw = bitmap.GetWidth(), nh = bitmap.GetHeight();
    CISImageEx corrected;
    if (corrected.Create(uint32_t(nw), uint32_t(nh), 24) == 0 && corrected.HasImage()) {
      std::vector<uint8_t> out(size_t(nw) * nh * 3);
      bitmap.GetRGB(out.data(), nw);
      for (int y = 0; y < nh; ++y)
        std::memcpy(corrected.GetPixels() + size_t(y) * corrected.GetRowBytes(), &out[size_t(y) * nw * 3], size_t(nw) * 3);
      doc.Commands().AcceptEditedInput(corrected);
    }
  }
  RefreshInputDisplay(frame);
}

// The step tool works on the painting when there is one (without its canvas
// texture where that is kept), else on the input at twice the working size;
// nothing comes back from it.
void OnZOzodiHelper(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  if (!Idle(doc)) return;
  const CISImageEx* picture = &doc.InputImage2();
  CISImageEx& plain = doc.Composer().FinalCanvasRGB();
  if (doc.Output().HasImage()) {
    plain.ReloadSwappedPixels();
    picture = plain.HasImage() ? &plain : &doc.Output();
  }
  if (picture->HasImage()) {
    CZOzodiDlg dlg(&frame);
    dlg.inputImage = picture;
    dlg.DoModal();
  }
  // Brought back into memory for the tool, it stays there.
  if (doc.Output().HasImage()) plain.ForgetSwapFile();
}

// --- Output Bake/Resize ---------------------------------------------------------

constexpr const char* kBackupPainting = "wylbackup1.tmp";
constexpr const char* kBackupCanvasColour = "wylbackup2.tmp";

// The art upscale effect over an image in place; a missing or failing
// effect (or a busy engine) leaves the pixels as they were.
void RunUpscaleEffect(CISImageEx& image, const std::filesystem::path& effect) {
  std::error_code ec;
  if (!image.HasImage() || image.m_nBits != 24 || !std::filesystem::is_regular_file(effect, ec)) return;
  CVFBoxStage stage;
  if (stage.IsBusy() || !stage.LoadEffect(effect.string())) return;
  std::vector<uint8_t> rgb = PackRows(image);
  const int w = int(image.m_nWidth), h = int(image.m_nHeight);
  stage.SetInputImage(rgb.data(), w, h);
  if (!stage.RunAsIs(nullptr)) return;
  stage.CopyResultTo(rgb.data(), w, h);
  UnpackRows(rgb, image);
}

void BoostHighFrequencies(CWYLDoc& doc, CISImageEx& image, int amount) {
  if (!image.HasImage() || image.m_nBits != 24) return;
  std::vector<uint8_t> rgb = PackRows(image);
  doc.Canvas().BoostHighFrequencies(amount, rgb.data(), int32_t(image.m_nWidth), int32_t(image.m_nHeight));
  UnpackRows(rgb, image);
}

// What a bake, a resize and a restore make stale: the unprocessed copy, the
// layer composition, the pane previews, the outline masks and layer caches.
void DropDerivedOutputState(CWYLDoc& doc) {
  COutputComposer& c = doc.Composer();
  c.UnprocessedOutput().Free();
  c.PreLayers().Free();
  doc.FreePreviewBuffers();
  doc.Panes().OutlineMask().Free();
  doc.Panes().OutlineErase().Free();
  doc.Panes().Tracer().ClearPoints();
  c.Layers().ReleaseLayerCaches();
}

void ShowOutputAgain(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  doc.FinishPaneCommit();
  doc.RefreshOutputView();
  frame.View().SetViewMode(1);
}

void OnOutputBakeResize(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  CISImageEx& output = doc.Output();
  // The worker uses and replaces these images: refused while a run goes.
  if (!Idle(doc) || !output.HasImage() || output.m_nBits != 24) return;
  COutputComposer& c = doc.Composer();
  const int crisp = doc.App().m_nCrispLevelResize;
  const std::filesystem::path effect = GetStockContentFolder() / "Outline" / "upscale.vevev";
  const int w0 = int(output.m_nWidth), h0 = int(output.m_nHeight);

  CResizeoutDlg dlg(&frame);
  dlg.m_Values.width = w0;
  dlg.m_Values.height = h0;
  dlg.m_ExampleB.ScaleToFit(output, 250, 250);
  if (!c.UnprocessedOutput().HasImage() || dlg.m_ExampleA.ScaleToFit(c.UnprocessedOutput(), 250, 250) != 0)
    dlg.m_ExampleA.Copy(dlg.m_ExampleB);
  CISImageEx crop;
  if (crop.Copy(output) == 0 && crop.Resize(std::max(1, w0 / 2), std::max(1, h0 / 2), 0) == 0 &&
      crop.CropCentered(std::min(100, std::max(1, w0 / 2)), std::min(100, std::max(1, h0 / 2))) == 0) {
    if (dlg.m_ExampleC.Copy(crop) == 0 && dlg.m_ExampleC.Resize(200, 200, 0) == 0)
      BoostHighFrequencies(doc, dlg.m_ExampleC, crisp);
    if (dlg.m_ExampleD.Copy(crop) == 0 && dlg.m_ExampleD.ResizeQuick(200, 200) == 0) RunUpscaleEffect(dlg.m_ExampleD, effect);
  }
  if (dlg.DoModal() != IDOK) return;
  const ResizeOutValues& v = dlg.m_Values;

  if (v.result == ResizeOutValues::kCreateBackup) {
    CISImageEx::SaveTempBMP(c.UnprocessedOutput().HasImage() ? c.UnprocessedOutput() : output, kBackupPainting);
    c.FinalCanvasRGB().ReloadSwappedPixels();
    if (c.FinalCanvasRGB().HasImage()) CISImageEx::SaveTempBMP(c.FinalCanvasRGB(), kBackupCanvasColour);
    c.FinalCanvasRGB().ReleaseSwappedPixels();
    frame.MessageBox("Backup Point Created\nA Backup point has been created, you can now retrieve the output image later.");
    return;
  }
  if (v.result == ResizeOutValues::kRestoreBackup) {
    // The painting is replaced only by a backup that loads (LoadTempBMP: 1 when read).
    CISImageEx painting;
    const bool restored = painting.LoadTempBMP(kBackupPainting) != 0 && painting.HasImage() && output.TakeOver(painting) == 0;
    CISImageEx base;
    if (base.LoadTempBMP(kBackupCanvasColour) != 0 && base.HasImage() && c.FinalCanvasRGB().Copy(base) == 0)
      c.FinalCanvasRGB().ForgetSwapFile();
    DropDerivedOutputState(doc);
    doc.ResetAppliedEffects();
    ShowOutputAgain(frame);
    if (restored) frame.MessageBox("Restored\nThis image has been restored from the last existing Backup Point");
    return;
  }
  if (v.result != ResizeOutValues::kResize) return;
  const int n = v.width, h = v.height;
  if (n < 11 || n > ResizeOutValues::kMaxWidth || h < 1) return;
  frame.WaitCursor();
  const bool remove = v.type == 1, art = v.method == 1;
  if (remove && c.UnprocessedOutput().HasImage()) output.Copy(c.UnprocessedOutput());
  DropDerivedOutputState(doc);
  c.FinalCanvasRGB().ReloadSwappedPixels();
  if (n != w0) {
    if (art)
      output.ResizeQuick(n, h);
    else
      output.Resize(n, h, 0);
  }
  doc.ResetAppliedEffects();
  if (!art && n > w0) BoostHighFrequencies(doc, output, crisp);
  if (art) RunUpscaleEffect(output, effect);
  if (remove) {
    if (c.FinalCanvasRGB().HasImage()) c.FinalCanvasRGB().Resize(n, h, 0);
  } else {
    c.FinalCanvasRGB().Copy(output);
  }
  c.FinalCanvasRGB().ForgetSwapFile();
  char size[48];
  std::snprintf(size, sizeof size, "(%dx%d)", int(output.m_nWidth), int(output.m_nHeight));
  frame.SetOutputSizeText(size);
  ShowOutputAgain(frame);
  frame.MessageBox(remove ? std::string("Finished\nThe Post Processing has been dropped and the Output image has been resized "
                                        "to the new size ") +
                                size + "\nYou can now manually apply Post Processing"
                          : std::string("Finished\nThe Output image has been resized to the new size ") + size +
                                "\nAll Post Processing has been 'baked' in the output image");
}

// --- exchange with the sibling programs ---------------------------------------

// The sibling's answer as the new input: its own new-input file, the
// document's name and the crop selection kept.
void TakeSiblingAnswer(CMainFrame& frame, SiblingPending& pending, const CISImageEx& answer) {
  CWYLDoc& doc = frame.Document();
  if (answer.HasImage() && doc.SetInputFromImage(answer, doc.DocTitle(), true)) {
    doc.SetInputPath(doc.SaveNewInputFile(doc.InputFileImage()));
    pending.Follow(doc);
  }
  RefreshInputDisplay(frame);
}

void WaitForAnswer(CMainFrame& frame, SiblingPending& pending, const HandOverResult& handOver) {
  CISImageEx answer;
  std::string message;
  if (WaitForSiblingAnswer(&frame, handOver, answer, &message) == IDOK)
    TakeSiblingAnswer(frame, pending, answer);
  else if (!message.empty())
    frame.MessageBox(message);
}

// "Edit New Composition in Tamsor" and "Edit Input in Vortrel": the input at
// its stored size (read again from its file, else the picture in memory).
void OnEditInSibling(CMainFrame& frame, SiblingPending& pending, int command) {
  CWYLDoc& doc = frame.Document();
  if (!Idle(doc) || !doc.InputImage().HasImage()) return;
  CISImageEx image;
  if (doc.InputPath().empty() || image.LoadFile(doc.InputPath()) != 0 || !image.HasImage()) {
    image.Free();
    doc.SetInputPath({});
    if (image.Copy(doc.InputImage()) != 0) return;
  }
  if (image.m_nWidth == 0) return;
  const HandOverResult handOver = StartSiblingHandOver(command, image);
  if (!handOver.ok) {
    frame.MessageBox(handOver.message);
    return;
  }
  pending.Mark(handOver.wait, doc);
  WaitForAnswer(frame, pending, handOver);
}

void OnWaitForSibling(CMainFrame& frame, SiblingPending& pending, int command) {
  CWYLDoc& doc = frame.Document();
  if (!Idle(doc) || !doc.InputImage().HasImage()) return;
  const HandOverResult handOver = StartSiblingHandOver(command, CISImageEx());
  if (!handOver.ok) {
    frame.MessageBox(handOver.message);
    return;
  }
  pending.Mark(handOver.wait, doc);
  WaitForAnswer(frame, pending, handOver);
}

// A one-way hand-over of the painting; the document does not change.
void OnSendOutputToVortrel(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  if (!Idle(doc) || !doc.Output().HasImage()) return;
  const HandOverResult handOver = StartSiblingHandOver(kCmdSendToVortrel, doc.Output());
  if (!handOver.ok) frame.MessageBox(handOver.message);
}

}  // namespace

bool HandleToolCommand(CMainFrame& frame, Profile& profile, SiblingPending& pending, int id) {
  switch (id) {
    case cmd::kEditInTamsor:
    case cmd::kEditInVortrel: OnEditInSibling(frame, pending, id); return true;
    case cmd::kWaitForTamsor:
    case cmd::kWaitForVortrel: OnWaitForSibling(frame, pending, id); return true;
    case cmd::kSendToVortrel: OnSendOutputToVortrel(frame); return true;
    case cmd::kLevels: OnLevels(frame); return true;
    case cmd::kBrightnessContrast: OnBrightnessContrast(frame); return true;
    case cmd::kHueSaturation: OnHueSaturation(frame, profile); return true;
    case cmd::kReduceColors: OnReduceColors(frame, profile); return true;
    case cmd::kResetAdjustments: OnResetAdjustments(frame); return true;
    case cmd::kCaricature: OnCaricature(frame); return true;
    case cmd::kLensCorrection: OnLensCorrection(frame); return true;
    case cmd::kViewCorrection: OnViewCorrection(frame); return true;
    case cmd::kZOzodiHelper: OnZOzodiHelper(frame); return true;
    case cmd::kOutputBakeResize: OnOutputBakeResize(frame); return true;
    case cmd::kTemplateColorHelper: {
      CTemplHelperDlg dlg(&frame);
      dlg.DoModal();
      return true;
    }
    case cmd::kCartoon: OnCartoon(frame); return true;
    case cmd::kPasteImage: OnPasteImage(frame); return true;
    case kAlphaHelperCommand: {
      // A tool of its own: nothing of the document changes.
      if (!Idle(frame.Document())) return true;
      CAlphaHelperDlg dlg(nullptr);
      dlg.DoModal();
      return true;
    }
    default: return false;
  }
}

}  // namespace wyl
