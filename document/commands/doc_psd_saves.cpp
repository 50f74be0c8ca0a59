// The layered PSD saves: the simple document (the photo, the user's masks and
// three stages of the painting), the full document (the working layers the
// run kept, each with its blend, opacity and visibility) and the layer
// stack's export; and the dialog of the partial saves. The writer builds the
// file in memory and renames it into place, so a failed save leaves an
// existing file as it was.
#include <algorithm>
#include <memory>

#include "document/wyl_doc.h"
#include "imaging/psd_write4.h"
#include "platform/core/known_folders.h"
#include "platform/core/profile.h"

namespace wyl {

namespace {

enum Blend : int32_t { kNormal = 0, kMultiply = 1, kScreen = 2, kOverlay = 3, kDarken = 4, kLighten = 5,
                       kSoftLight = 6, kHardLight = 7 };


// The layers of one write: their records and the images the command owns.
struct LayerList {
  CPSDWrite4 writer;
  std::vector<std::unique_ptr<PSDLayerRecord>> records;
  std::vector<std::unique_ptr<CISImageEx>> owned;

  CISImageEx* Own() {
    owned.push_back(std::make_unique<CISImageEx>());
    return owned.back().get();
  }
  void Add(CISImageEx* image, const std::string& name, int32_t blend, bool visible, int opacity = 255,
           int32_t left = 0, int32_t top = 0) {
    auto r = std::make_unique<PSDLayerRecord>();
    r->image = image;
    r->name = name;
    r->blend = blend;
    r->left = left;
    r->top = top;
    writer.m_Layers.push_back(r.get());
    writer.m_Visibility.push_back(visible ? 1 : 0);
    writer.SetOpacity(static_cast<int32_t>(records.size()), static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
    records.push_back(std::move(r));
  }
};

// Why the target cannot be written to, or empty.
std::string ReadOnlyProblem(const std::filesystem::path& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(st) &&
      (st.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
    return "Read-Only file!\nThe existing file is read only and it can't be overwritten.";
  return {};
}

int32_t OverlayBlend(int32_t mode) {
  switch (mode) {
    case 1: return kMultiply;
    case 2: return kLighten;
    case 3: return kDarken;
    case 4: return kSoftLight;
    case 5: return kHardLight;
    case 6: return kOverlay;
    case 7: return kScreen;
    default: return kNormal;
  }
}

}  // namespace

std::filesystem::path CDocCommands::AskPartialSavePath(const std::string& suffix, const std::string& type) {
  const bool psd = type == "psd";
  SaveDialogRequest request;
  request.title = "Save partial file";
  std::string name = m_doc.MakeProposedName("_WYL" + suffix);
  if (m_doc.m_sOpenedPath.empty() && m_doc.m_sInputPath.empty()) {
    // The title, cut, with the type's extension, then the same replacement.
    std::string title = m_doc.m_sDocTitle;
    const size_t cut = title.find_first_of(" #%;/\\");
    if (cut != std::string::npos) title.resize(cut);
    name = title + "_WYL" + suffix + m_doc.GetPresetNameForOutput();
  }
  request.proposedName = name;
  request.defaultExtension = psd ? "*.psd" : "*.png";
  request.filter = psd ? "Adobe Photoshop File (*.psd)|*.psd||" : "PNG File (*.png)|*.png||";
  std::filesystem::path chosen;
  if (!AskSavePath(request, FolderRule::kCommon, chosen)) return {};
  return chosen;
}

namespace {

// The three masks as hidden grey layers of W x H, cut to the crop.
void AddMaskLayers(CWYLDoc& doc, LayerList& list, int32_t W, int32_t H) {
  CPaintingRun& run = doc.PaintRun();
  struct Mask {
    const std::vector<uint8_t>* map;
    int32_t w, h;
    const char* name;
    bool invert;
  } masks[] = {
      {&run.DefocusMask(), run.DefocusMaskW(), run.DefocusMaskH(), "Defocus mask", false},
      {&run.PortraitMask(), doc.Canvas().WorkWidth(), doc.Canvas().WorkHeight(), "Portrait mask", true},
      {&run.DetailMask(), run.DetailMaskW(), run.DetailMaskH(), "Detail mask", false},
  };
  for (const Mask& m : masks) {
    if (m.map->empty() || m.w <= 0 || m.h <= 0 || m.map->size() != static_cast<size_t>(m.w) * m.h) continue;
    const std::vector<uint8_t> cut = run.CopyCropRegion(m.map->data(), m.w, m.h, W, H);
    if (cut.size() != static_cast<size_t>(W) * H) continue;
    CISImageEx* image = list.Own();
    if (image->CreateFromGray(cut.data(), W, H, m.invert) != 0) continue;
    list.Add(image, m.name, kNormal, false);
  }
}

// "Original Photo": the cropped input of the run at W x H, else the input.
CISImageEx* OriginalPhoto(CWYLDoc& doc, LayerList& list, int32_t W, int32_t H) {
  CISImageEx* photo = list.Own();
  if (photo->LoadTempImage("wyltemp_cropinp.tmp") == 0 || !photo->HasImage()) {
    photo->Free();
    if (doc.InputImage().HasImage()) photo->Copy(doc.InputImage());
  }
  if (photo->HasImage() && photo->m_nBits != 24) photo->ConvertToRGB();
  if (!photo->HasImage() || photo->Resize(W, H, 0) != 0) {
    photo->Free();
    photo->Create(static_cast<uint32_t>(W), static_cast<uint32_t>(H), 24);
    photo->FillColor(0xFFFFFF);
  }
  return photo;
}

}  // namespace

DocStatus CDocCommands::WriteSimpleLayeredPSD(const std::filesystem::path& path) {
  CISImageEx& out = m_doc.m_output;
  if (!out.HasImage() || out.m_nBits != 24) return DocStatus::Refused("Oops\nNothing to really save yet...");
  if (const std::string ro = ReadOnlyProblem(path); !ro.empty()) return DocStatus::Refused(ro);
  const int32_t W = static_cast<int32_t>(out.m_nWidth), H = static_cast<int32_t>(out.m_nHeight);
  LayerList list;
  list.writer.m_bUseVisibility = 1;
  list.Add(OriginalPhoto(m_doc, list, W, H), "Original Photo", kNormal, true);
  AddMaskLayers(m_doc, list, W, H);
  CISImageEx& noCanvas = m_doc.Composer().FinalCanvasRGB();
  if (!noCanvas.HasImage()) noCanvas.ReloadSwappedPixels();
  if (noCanvas.HasImage()) list.Add(&noCanvas, "Painted minus Canvas", kNormal, false);
  CISImageEx& unprocessed = m_doc.Composer().UnprocessedOutput();
  const bool withUnprocessed = unprocessed.HasImage();
  if (withUnprocessed) list.Add(&unprocessed, "Painted with Canvas", kNormal, false);
  list.Add(&out, withUnprocessed ? "Painted+Canvas+RealLight" : "Painted with Canvas", kNormal, true);
  const int written = list.writer.WriteFile(path, out.GetPixels(), W, H, 3);
  noCanvas.ReleaseSwappedPixels();
  if (written != 1) return DocStatus::Refused("Error\nThe layered picture could not be written to " + path.string());
  return DocStatus::Ok();
}

bool CDocCommands::OnSaveSimpleLayeredPSD() {
  if (!m_doc.IsIdle() || !m_doc.m_output.HasImage()) return false;
  SaveDialogRequest request;
  request.title = "Save Layered PSD";
  std::string name = m_doc.MakeProposedName("_WYL");
  if (m_doc.m_sOpenedPath.empty() && m_doc.m_sInputPath.empty()) {
    std::string title = m_doc.m_sDocTitle;
    const size_t cut = title.find_first_of(" #%;/\\");
    if (cut != std::string::npos) title.resize(cut);
    name = title + "_WYL" + m_doc.GetPresetNameForOutput();
  }
  request.proposedName = name;
  request.defaultExtension = "*.psd";
  request.filter = "Adobe Photoshop (*.psd)|*.psd||";
  std::filesystem::path target;
  if (!AskSavePath(request, FolderRule::kCommon, target)) return false;
  m_doc.Host().WaitCursor();
  const DocStatus written = WriteSimpleLayeredPSD(target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

DocStatus CDocCommands::WriteFullLayeredPSD(const std::filesystem::path& path) {
  CISImageEx& out = m_doc.m_output;
  if (!out.HasImage() || out.m_nBits != 24) return DocStatus::Refused("Oops\nNothing to really save yet...");
  if (const std::string ro = ReadOnlyProblem(path); !ro.empty()) return DocStatus::Refused(ro);
  CPaintingRun& run = m_doc.PaintRun();
  const int32_t W = static_cast<int32_t>(out.m_nWidth), H = static_cast<int32_t>(out.m_nHeight);
  const int32_t kw = run.KeptLayerWidth(), kh = run.KeptLayerHeight();
  LayerList list;
  list.writer.m_bUseVisibility = 1;
  list.writer.m_bUseOpacity = 1;
  list.Add(OriginalPhoto(m_doc, list, W, H), "Original Photo", kNormal, true);
  AddMaskLayers(m_doc, list, W, H);
  auto named = [&](const char* name) -> CISImageEx* {
    CISImageEx* image = list.Own();
    if (image->LoadTempImage(name) == 0 || !image->HasImage()) return nullptr;
    return image;
  };
  // A kept coverage buffer of the image's own size becomes its transparency.
  auto withAlpha = [&](CISImageEx* image, const std::vector<uint8_t>& cover) {
    if (image->m_nBits == 24 && static_cast<int32_t>(image->m_nWidth) == kw &&
        static_cast<int32_t>(image->m_nHeight) == kh && cover.size() == static_cast<size_t>(kw) * kh)
      image->AddAlphaChannel(cover.data(), kw, kh);
  };
  if (CISImageEx* ground = named("wyltempclr.tmp")) list.Add(ground, "Canvas Background", kNormal, true);
  if (CISImageEx* under = named("wyltemp_up.tmp")) {
    withAlpha(under, run.UnderpaintLayer32());
    list.Add(under, "Underpaint", kNormal, true);
  }
  if (CISImageEx* reveal = named("wyltemp_dr.tmp")) {
    const int hardLight = run.LastRevealValues()[0], opacity = run.LastRevealValues()[3];
    list.Add(reveal, "Dry Reveal - HLIT", kHardLight, false, hardLight);
    list.Add(reveal, "Dry Reveal", kNormal, true, std::max(0, opacity - hardLight));
  }
  if (CISImageEx* detail = named("wyltempdlr.tmp")) {
    withAlpha(detail, m_doc.Canvas().TransparencyMap());
    list.Add(detail, "Detail", kNormal, true);
  }
  if (CISImageEx* overlay = named("wyltempover.tmp"))
    list.Add(overlay, "Vortrel Overlay", OverlayBlend(m_doc.m_nVrelInsDetailMode), false,
             std::max(0, m_doc.m_nVrelInsDetailStrength));
  if (CISImageEx* texture = named("wyltempcanv.tmp")) {
    CISImageEx* canvas = list.Own();
    if (kw > 0 && kh > 0 && canvas->Create(static_cast<uint32_t>(kw), static_cast<uint32_t>(kh), 24) == 0) {
      canvas->FillColor(0x808080);
      m_doc.Composer().ApplyCanvasPack(canvas, texture, run.CanvasLevel());
      list.Add(canvas, "Canvas", kHardLight, true, 128);
    }
  }
  const CQuickBitmap8& outline = m_doc.Panes().OutlineMask();
  if (outline.IsValid()) {
    CISImageEx* lines = list.Own();
    if (lines->Create(static_cast<uint32_t>(outline.GetWidth()), static_cast<uint32_t>(outline.GetHeight()), 24) == 0) {
      outline.CopyToRGBGray(lines->GetPixels(), outline.GetWidth(), outline.GetHeight());
      lines->InvertRGB();
      list.Add(lines, "Outline", kMultiply, false);
    }
  }
  list.Add(&out, "WYL Result Image", kNormal, true);
  const std::filesystem::path program =
      m_doc.App().m_sProgramFolder.empty() ? GetStockContentFolder() : m_doc.App().m_sProgramFolder;
  CISImageEx* readme = list.Own();
  if (CWYLDoc::FileExists(program / "objectpacks" / "layerinfo.jpg") &&
      readme->LoadFile(program / "objectpacks" / "layerinfo.jpg", 0) == 0 && readme->HasImage())
    list.Add(readme, "Readme", kNormal, true, 160, 60, 60);
  if (list.writer.WriteFile(path, out.GetPixels(), W, H, 3) != 1)
    return DocStatus::Refused("Error\nThe layered picture could not be written to " + path.string());
  return DocStatus::Ok();
}

bool CDocCommands::OnSaveFullLayeredPSD() {
  if (!m_doc.IsIdle() || !m_doc.m_output.HasImage() || !m_doc.PaintRun().TransparencyLayersKept()) return false;
  const std::filesystem::path target = AskPartialSavePath("_ALL_", "psd");
  if (target.empty()) return false;
  m_doc.Host().WaitCursor();
  const DocStatus written = WriteFullLayeredPSD(target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

DocStatus CDocCommands::WriteLayerStackPSD(const std::filesystem::path& path) {
  CISImageEx& out = m_doc.m_output;
  if (!out.HasImage()) return DocStatus::Refused("Oops\nNothing to really save yet...");
  if (const std::string ro = ReadOnlyProblem(path); !ro.empty()) return DocStatus::Refused(ro);
  // A copy of the stack: the document's own is not touched.
  CLayerMaster copy;
  copy.CopyFrom(m_doc.Composer().Layers());
  CQuickBitmap bitmap;
  bitmap.Create(static_cast<int>(out.m_nWidth), static_cast<int>(out.m_nHeight));
  copy.ReleaseLayerCaches();
  std::string why;
  const int r = copy.ExportPSD(&out, &m_doc.Panes().OutlineMask(), &m_doc.Panes().OutlineErase(), bitmap, 1.0,
                               path, &why);
  copy.ReleaseLayerCaches();
  if (r != 1) return DocStatus::Refused(why.empty() ? "Error\nThe layered picture could not be written to " + path.string() : why);
  return DocStatus::Ok();
}

bool CDocCommands::ExportLayerStackPSD() {
  if (!m_doc.m_output.HasImage()) return false;
  if (!m_doc.Composer().Layers().m_bPSDCompatible)
    m_doc.Host().MessageBox(
        "PSD Compatible Mode is OFF\nSome layer blending modes such as: ColorDodge, ColorBurn, Vivid, Linear and Pin "
        "Light will have different result in the exported PSD file.\nSee more details in the manual...");
  const std::filesystem::path target = AskPartialSavePath("_LAYERS", "psd");
  if (target.empty()) return false;
  m_doc.Host().WaitCursor();
  const DocStatus written = WriteLayerStackPSD(target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

}  // namespace wyl
