#include "app/frame_tool_commands.h"

#include <cstring>
#include <vector>

#include "app/main_frame_wnd.h"
#include "document/wyl_doc.h"
#include "effects_bridge/windows/zozodi_dlg.h"
#include "imaging/is_image_ex.h"
#include "platform/gui/dialog.h"
#include "tools/windows/histo_dlg.h"
#include "tools/windows/hue_sat_dlg.h"
#include "tools/windows/liquify_dlg.h"
#include "tools/windows/reduce_colors_dlg.h"
#include "tools/windows/templ_helper_dlg.h"

namespace wyl {

MenuItem AdjustMenu() {
  return MenuItem::Popup("Ad&just", {{cmd::kLevels, "Levels..."},
                                     {cmd::kHueSaturation, "Hue/Saturation..."},
                                     {cmd::kReduceColors, "Reduce Colors"},
                                     MenuItem::Separator(),
                                     {cmd::kResetAdjustments, "Reset All"}});
}

MenuItem PluginsMenu() {
  return MenuItem::Popup("Plu&g-ins", {{cmd::kCaricature, "Caricature"}, {cmd::kZOzodiHelper, "Z-Ozodi Helper"}});
}

MenuItem TemplateColorHelperItem() { return {cmd::kTemplateColorHelper, "Template (Color) Helper..."}; }

namespace {

bool Idle(CWYLDoc& doc) { return !doc.IsPainting() && doc.IsIdle(); }

// The input shown with the document's colour corrections (the display the
// correction dialogs preview on).
void RefreshInputDisplay(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  if (Idle(doc) && doc.m_imgInput.HasImage()) {
    doc.Panes().m_nDisplayMode = 0;
    doc.UpdateDisplayBitmap();
    doc.Composer().ApplyColorAdjustments(nullptr, &doc.Panes().m_bmpDisplay);
  }
  frame.View().SetViewMode(0);
}

// The display bitmap as the base picture of a correction dialog: the input
// with every correction but the one `neutral` clears for the moment.
template <class Neutral>
bool ShowBasePicture(CMainFrame& frame, Neutral&& neutral) {
  CWYLDoc& doc = frame.Document();
  if (!doc.m_imgInput.HasImage()) return false;
  // The dialog's values are the document's; only the base is drawn without them.
  struct Kept {
    double gamma[3];
    int32_t points[12];
    int32_t hue, sat, light;
  } kept{};
  std::memcpy(kept.gamma, doc.m_dLevelGamma, sizeof kept.gamma);
  std::memcpy(kept.points, doc.m_nLevelPoints, sizeof kept.points);
  kept.hue = doc.m_nHue, kept.sat = doc.m_nSaturation, kept.light = doc.m_nLightness;
  neutral(doc);
  RefreshInputDisplay(frame);
  std::memcpy(doc.m_dLevelGamma, kept.gamma, sizeof kept.gamma);
  std::memcpy(doc.m_nLevelPoints, kept.points, sizeof kept.points);
  doc.m_nHue = kept.hue, doc.m_nSaturation = kept.sat, doc.m_nLightness = kept.light;
  return doc.Panes().m_bmpDisplay.IsValid();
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
  CQuickBitmap& shown = doc.Panes().m_bmpDisplay;
  std::vector<uint8_t> source;
  CHistoDlg dlg(&frame);
  if (base) {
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

void OnHueSaturation(CMainFrame& frame, Profile& profile) {
  CWYLDoc& doc = frame.Document();
  const bool base = ShowBasePicture(frame, [](CWYLDoc& d) { d.m_nHue = d.m_nSaturation = d.m_nLightness = 0; });
  CQuickBitmap& shown = doc.Panes().m_bmpDisplay;
  std::vector<uint8_t> source;
  CHueSatDlg dlg(&frame, profile);
  if (base) {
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
  CISImageEx& input = doc.m_imgInput;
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
  if (dlg.DoModal() == IDOK) {
    UnpackRows(working, input);
    CISImageEx::DeleteTempImage("wyltemp_procinp.tmp");  // processed again from the reduced input
  } else {
    input.Copy(kept);
  }
  RefreshInputDisplay(frame);
}

void OnResetAdjustments(CMainFrame& frame) {
  frame.Document().ResetColorAdjustments();
  CISImageEx::DeleteTempImage("wyltemp_procinp.tmp");
  RefreshInputDisplay(frame);
}

// The warp drawn in the dialog, applied to the input at its full size: the
// input file read again, else the picture in memory. The result becomes the
// new input (its file, when there was one, is the new-input file).
void OnCaricature(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  if (!Idle(doc) || !doc.m_imgInput.HasImage()) return;
  CLiquifyDlg dlg(&frame);
  if (dlg.m_Source.Copy(doc.m_imgInput) != 0) return;
  if (dlg.DoModal() == IDOK) {
    frame.WaitCursor();
    CISImageEx full;
    const bool fromFile = !doc.m_sInputPath.empty() && full.LoadFile(doc.m_sInputPath) == 0 && full.HasImage() &&
                          (full.m_nBits == 24 || full.ConvertToRGB() == 0);
    if (!fromFile && full.Copy(doc.m_imgInputFile) != 0) return;
    if (full.HasImage() && dlg.m_Canvas.ApplyToImage(full) && doc.SetInputFromImage(full, doc.m_sDocTitle, true) &&
        fromFile)
      doc.m_sInputPath = doc.SaveNewInputFile(doc.m_imgInputFile);
  }
  RefreshInputDisplay(frame);
}

// The step tool works on the painting when there is one, else on the input
// at twice the working size; nothing comes back from it.
void OnZOzodiHelper(CMainFrame& frame) {
  CWYLDoc& doc = frame.Document();
  if (!Idle(doc)) return;
  const CISImageEx* picture = doc.m_output.HasImage() ? &doc.m_output : &doc.m_imgInput2;
  if (!picture->HasImage()) return;
  CZOzodiDlg dlg(&frame);
  dlg.inputImage = picture;
  dlg.DoModal();
}

}  // namespace

bool HandleToolCommand(CMainFrame& frame, Profile& profile, int id) {
  switch (id) {
    case cmd::kLevels: OnLevels(frame); return true;
    case cmd::kHueSaturation: OnHueSaturation(frame, profile); return true;
    case cmd::kReduceColors: OnReduceColors(frame, profile); return true;
    case cmd::kResetAdjustments: OnResetAdjustments(frame); return true;
    case cmd::kCaricature: OnCaricature(frame); return true;
    case cmd::kZOzodiHelper: OnZOzodiHelper(frame); return true;
    case cmd::kTemplateColorHelper: {
      CTemplHelperDlg dlg(&frame);
      dlg.DoModal();
      return true;
    }
    default: return false;
  }
}

}  // namespace wyl
