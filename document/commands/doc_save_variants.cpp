// The save variants that change the image on its way out (half size, the
// input cropped and graded, the input's alpha added, without canvas texture,
// the 360 result) and the export services of the panes (the enhancer's file,
// the transparent PNG, 32-bit layer PNGs, the video export). Every file is
// written beside its target and renamed into place by the image writers, so
// a failed write leaves an existing file as it was; a failure is said, never
// counted as a save.
#include <algorithm>
#include <cstring>

#include "document/wyl_doc.h"
#include "imaging/gaussian_rec_blur.h"
#include "imglib/codecs.h"
#include "imglib/io.h"
#include "imglib/settings.h"
#include "platform/core/profile.h"

namespace wyl {

namespace {


// Writes `image` to `path` with the writer of `type` (27: by the extension).
DocStatus WriteImage(const CISImageEx& image, const std::filesystem::path& path, int32_t type) {
  const uint32_t status = image.SaveFile(path, type);
  if (status == 0) return DocStatus::Ok();
  return DocStatus::Refused("Error\nThe picture could not be written to " + path.string() + "\n" +
                           CISImageEx::GetErrorText(status));
}

// A 32-bit image (red, green, blue, alpha) as an RGBA PNG of `dpi` dots per
// inch, through a temporary file renamed into place.
DocStatus WriteRGBAPng(const CISImageEx& image, const std::filesystem::path& path, int32_t dpi) {
  const std::string failed = "Error\nThe picture could not be written to " + path.string();
  if (!image.HasImage() || image.m_nBits != 32) return DocStatus::Refused(failed);
  auto dst = img::OpenFileDest(path);
  if (!dst) return DocStatus::Refused(failed + "\nThe folder does not take a new file.");
  const double ppm = dpi * 39.37;
  const img::Resolution res{ppm, ppm, 1};
  bool ok;
  {
    auto lock = img::LockSettings();
    img::ClearPNGOutputText();
    ok = img::WritePNG(*dst, image.GetPixels(), image.m_nWidth, image.m_nHeight, image.GetRowBytes(), 8, 0, nullptr,
                       6, 0.0, res, 0) != 0;
  }
  if (ok && dst->Commit()) return DocStatus::Ok();
  return DocStatus::Refused(failed);
}

// The output's read-only and picture-type checks of the plain save.
DocStatus CheckTarget(CWYLDoc& doc, const std::filesystem::path& path, int* dpi, bool anyType) {
  if (anyType) {
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(st) &&
        (st.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
      return DocStatus::Refused("Read-Only file!\nThe existing file is read only and it can't be overwritten.");
    return DocStatus::Ok();
  }
  return doc.CheckSaveTarget(path, dpi);
}

}  // namespace

bool CDocCommands::AskSavePath(SaveDialogRequest request, FolderRule rule, std::filesystem::path& chosen) {
  if (rule == FolderRule::kCommon) return m_doc.PaintRun().AskSavePath(request, chosen);
  Profile& profile = m_doc.DocProfile();
  request.startFolder = profile.GetProfileString("Document", "outPath", "");
  std::filesystem::path target;
  if (!m_doc.Host().SaveDialog(request, target) || target.empty()) return false;
  if (rule == FolderRule::kOutPathRemembered && target.has_parent_path())
    profile.WriteProfileString("Document", "outPath", target.parent_path().string());
  chosen = target;
  return true;
}

bool CDocCommands::OnFileSave() { return m_doc.DoSave({}, true); }

DocStatus CDocCommands::WriteHalfSize(const std::filesystem::path& path) {
  int dpi = 92;
  if (!m_doc.m_output.HasImage()) return DocStatus::Refused("Oops\nNothing to really save yet...");
  if (DocStatus target = CheckTarget(m_doc, path, &dpi, false); !target) return target;
  CISImageEx half;
  if (half.Copy(m_doc.m_output) != 0) return DocStatus::Refused("Error\nNot enough memory to reduce the painting.");
  const int32_t w = std::max<int32_t>(1, static_cast<int32_t>(half.m_nWidth) >> 1);
  const int32_t h = std::max<int32_t>(1, static_cast<int32_t>(half.m_nHeight) >> 1);
  CISImageEx sharp;
  if (half.ResizeBilinear(w, h) != 0 || sharp.Copy(half) != 0)
    return DocStatus::Refused("Error\nNot enough memory to reduce the painting.");
  CGaussianRecBlur::UnsharpMaskDeriche(half.GetPixels(), sharp.GetPixels(), w, h, m_doc.App().m_fResizeRadius,
                                       m_doc.App().m_fResizeAmount, 0, 3);
  sharp.m_nJPGQuality = 92;
  sharp.SetResolution(72);
  return WriteImage(sharp, path, 27);
}

bool CDocCommands::OnSaveHalfSize() {
  if (!m_doc.IsIdle() || !m_doc.m_output.HasImage()) return false;
  SaveDialogRequest request;
  request.proposedName = m_doc.ProposedSaveName(kSaveHalf);
  std::filesystem::path target;
  if (!AskSavePath(request, FolderRule::kCommon, target)) return false;
  const DocStatus written = WriteHalfSize(target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

DocStatus CDocCommands::WriteInputCrop(const std::filesystem::path& path) {
  int dpi = 92;
  if (!m_doc.m_imgInput.HasImage()) return DocStatus::Refused("Input Image\nLoad input image first");
  if (DocStatus target = CheckTarget(m_doc, path, &dpi, false); !target) return target;
  CISImageEx image;
  if (m_doc.m_sInputPath.empty() || image.LoadFile(m_doc.m_sInputPath) != 0 || !image.HasImage()) {
    // The file is gone or unreadable: the input in memory, and the path is forgotten.
    m_doc.m_sInputPath.clear();
    if (image.Copy(m_doc.m_imgInput) != 0) return DocStatus::Refused("Error\nNot enough memory for the input.");
  }
  if (image.m_nBits != 24 && image.ConvertToRGB() != 0) return DocStatus::Refused("Error\nThe input could not be converted.");
  double f[4];
  if (m_doc.PaintRun().GetCropFractions(f)) {
    const double W = image.m_nWidth, H = image.m_nHeight;
    const int32_t l = static_cast<int32_t>(W * f[0]), r = static_cast<int32_t>(W * f[1]);
    const int32_t t = static_cast<int32_t>(H * f[2]), b = static_cast<int32_t>(H * f[3]);
    if (r > l && b > t && image.Crop(l, r, t, b) != 0) return DocStatus::Refused("Error\nThe input could not be cropped.");
  }
  m_doc.Composer().ApplyColorAdjustments(&image, nullptr);
  return WriteImage(image, path, 27);
}

bool CDocCommands::OnSaveInputCrop() {
  if (!m_doc.IsIdle() || !m_doc.m_imgInput.HasImage()) return false;
  SaveDialogRequest request;
  request.title = "Save input image";
  request.proposedName = m_doc.ProposedSaveName(kSaveInput);
  std::filesystem::path target;
  if (!AskSavePath(request, FolderRule::kOutPathNotRemembered, target)) return false;
  const DocStatus written = WriteInputCrop(target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

DocStatus CDocCommands::WriteWithInputAlpha(const std::filesystem::path& path) {
  int dpi = 92;
  if (!m_doc.m_output.HasImage() || !m_doc.m_bmpInputAlpha.IsValid())
    return DocStatus::Refused("Oops\nThe input image has no alpha channel.");
  if (DocStatus target = CheckTarget(m_doc, path, &dpi, true); !target) return target;
  CISImageEx rgba;
  if (rgba.Copy(m_doc.m_output) != 0 || rgba.ConvertToRGBA() != 0 || rgba.m_nBits != 32)
    return DocStatus::Refused("Error\nNot enough memory for the transparent copy.");
  const int32_t w = static_cast<int32_t>(rgba.m_nWidth), h = static_cast<int32_t>(rgba.m_nHeight);
  CQuickBitmap8 alpha;
  alpha.ResizeFrom(m_doc.m_bmpInputAlpha, w, h);
  if (!alpha.IsValid() || alpha.GetWidth() != w || alpha.GetHeight() != h)
    return DocStatus::Refused("Error\nNot enough memory for the alpha channel.");
  uint8_t* px = rgba.GetPixels();
  const uint32_t stride = rgba.GetRowBytes();
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* a = alpha.GetData() + static_cast<size_t>(y) * alpha.GetWidth();
    uint8_t* row = px + static_cast<size_t>(y) * stride;
    for (int32_t x = 0; x < w; ++x) row[4 * x + 3] = a[x];
  }
  // Always PNG data, whatever the chosen name's extension.
  return WriteRGBAPng(rgba, path, 72);
}

bool CDocCommands::OnSaveWithInputAlpha() {
  if (!m_doc.IsIdle() || !m_doc.m_output.HasImage() || !m_doc.m_bmpInputAlpha.IsValid()) return false;
  SaveDialogRequest request;
  request.proposedName = m_doc.ProposedSaveName(kSaveWithAlpha);
  request.filter = "Portable Graphics (*.png)|*.png||";
  request.defaultExtension = "*.png";
  std::filesystem::path target;
  if (!AskSavePath(request, FolderRule::kCommon, target)) return false;
  const DocStatus written = WriteWithInputAlpha(target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

DocStatus CDocCommands::WriteWithoutCanvas(const std::filesystem::path& path) {
  int dpi = 92;
  CISImageEx& rgb = m_doc.Composer().FinalCanvasRGB();
  if (!rgb.HasImage()) rgb.ReloadSwappedPixels();
  if (!rgb.HasImage()) return DocStatus::Refused("Oops, lil' problem\nWYL can't find the No-canvas backup for some reason.");
  DocStatus result = CheckTarget(m_doc, path, &dpi, false);
  if (result) {
    CISImageEx out;
    if (out.Copy(rgb) != 0) {
      result = DocStatus::Refused("Error\nNot enough memory for the copy.");
    } else {
      out.m_nJPGQuality = 92;
      result = WriteImage(out, path, 27);
    }
  }
  rgb.ReleaseSwappedPixels();
  return result;
}

bool CDocCommands::OnSaveWithoutCanvas() {
  if (!m_doc.IsIdle() || !m_doc.m_output.HasImage()) return false;
  CISImageEx& rgb = m_doc.Composer().FinalCanvasRGB();
  if (!rgb.HasImage()) rgb.ReloadSwappedPixels();
  if (!rgb.HasImage()) {
    m_doc.Host().MessageBox("Oops, lil' problem\nWYL can't find the No-canvas backup for some reason.");
    return false;
  }
  SaveDialogRequest request;
  request.proposedName = m_doc.ProposedSaveName(kSaveNoCanvas);
  std::filesystem::path target;
  bool ok = false;
  if (AskSavePath(request, FolderRule::kCommon, target)) {
    const DocStatus written = WriteWithoutCanvas(target);
    ok = written.IsOk();
    if (!ok && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  }
  rgb.ReleaseSwappedPixels();  // also when cancelled
  return ok;
}

DocStatus CDocCommands::Write360Image(const std::filesystem::path& path) {
  int dpi = 92;
  const CISImageEx& pano = m_doc.Panes().Panorama();
  if (!pano.HasImage()) return DocStatus::Refused("Oops\nThere is no 360 image yet.");
  if (DocStatus target = CheckTarget(m_doc, path, &dpi, false); !target) return target;
  CISImageEx out;
  if (out.Copy(pano) != 0) return DocStatus::Refused("Error\nNot enough memory for the copy.");
  out.m_nJPGQuality = 92;
  return WriteImage(out, path, 27);
}

bool CDocCommands::Save360Image() {
  if (!m_doc.Panes().Panorama().HasImage()) return false;
  SaveDialogRequest request;
  request.title = "Save 360 image";
  request.proposedName = m_doc.ProposedSaveName(kSave360);
  std::filesystem::path target;
  if (!AskSavePath(request, FolderRule::kOutPathRemembered, target)) return false;
  const DocStatus written = Write360Image(target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

DocStatus CDocCommands::ExportOutputForEnhancer(const std::filesystem::path& path, std::string& baseName) {
  baseName.clear();
  if (m_doc.IsPainting() || !m_doc.IsIdle() || !m_doc.m_output.HasImage()) return DocStatus::Refused();
  int dpi = 92;
  if (DocStatus target = m_doc.CheckSaveTarget(path, &dpi); !target) return target;
  CISImageEx out;
  if (out.Copy(m_doc.m_output) != 0) return DocStatus::Refused();
  out.m_nJPGQuality = 92;
  out.SetResolution(dpi);
  if (DocStatus written = WriteImage(out, path, 27); !written) return written;
  // The document's name without folder and extension, "_WYL" and the preset
  // part, spaces made underscores.
  const std::filesystem::path& pathName = m_doc.m_sOpenedPath.empty() ? m_doc.m_sInputPath : m_doc.m_sOpenedPath;
  std::string name = pathName.string();
  if (name.empty()) {
    name = m_doc.m_sDocTitle;
    const size_t cut = name.find_first_of(" #%;/\\");
    if (cut != std::string::npos) name.resize(cut);
  }
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  name += "_WYL" + m_doc.GetPresetNameForOutput();
  std::replace(name.begin(), name.end(), ' ', '_');
  baseName = std::move(name);
  return DocStatus::Ok();
}

DocStatus CDocCommands::WriteTransparentPNG(const std::filesystem::path& path) {
  const CISImageEx& out = m_doc.m_output;
  const CISImageEx& thick = m_doc.Composer().FinalThickness();
  if (!out.HasImage() || out.m_nBits != 24 || !thick.HasImage() || thick.m_nBits != 8)
    return DocStatus::Refused("Oops\nThe painting has no paint thickness to make it transparent.");
  const int32_t w = static_cast<int32_t>(out.m_nWidth), h = static_cast<int32_t>(out.m_nHeight);
  if (static_cast<int32_t>(thick.m_nWidth) < w || static_cast<int32_t>(thick.m_nHeight) < h)
    return DocStatus::Refused("Error\nThe paint thickness does not match the painting.");
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  const uint32_t os = out.GetRowBytes(), ts = thick.GetRowBytes();
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* o = out.GetPixels() + static_cast<size_t>(y) * os;
    const uint8_t* t = thick.GetPixels() + static_cast<size_t>(y) * ts;
    uint8_t* d = rgba.data() + static_cast<size_t>(y) * w * 4;
    for (int32_t x = 0; x < w; ++x) {
      std::memcpy(d + 4 * x, o + 3 * x, 3);
      d[4 * x + 3] = t[x];
    }
  }
  return WritePNG32(path, rgba.data(), w, h);
}

DocStatus CDocCommands::WritePNG32(const std::filesystem::path& path, const uint8_t* rgba, int32_t width,
                                   int32_t height) {
  if (!rgba || width <= 0 || height <= 0) return DocStatus::Refused("Oops\nThere is no layer to save.");
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(st) &&
      (st.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
    return DocStatus::Refused("Read-Only file!\nThe existing file is read only and it can't be overwritten.");
  CISImageEx image;
  if (image.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 32) != 0)
    return DocStatus::Refused("Error\nNot enough memory for the layer.");
  const uint32_t stride = image.GetRowBytes();
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(image.GetPixels() + static_cast<size_t>(y) * stride, rgba + static_cast<size_t>(y) * width * 4,
                static_cast<size_t>(width) * 4);
  return WriteRGBAPng(image, path, 72);
}

void CDocCommands::OpenVideoExport() {
  const CPaintingRun& run = m_doc.PaintRun();
  if (run.CapturedFrames().empty()) {
    m_doc.Host().MessageBox(
        "The video frames were not captured during the painting.\r\nTo enable video output, please set Capture "
        "Video Frames in the Advanced tab before painting.\r\n(The painting process will take longer)");
    return;
  }
  m_doc.Host().VideoExportDialog(m_doc.Panes().CubeCross() != 0, run.CapturedFrames(), run.CaptureMarkA(),
                                 run.CaptureMarkB());
}

}  // namespace wyl
