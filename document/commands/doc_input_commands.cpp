// The roads of a new input besides the loader itself (reload, dropped and
// handed-over files, next and previous in the folder), what a new input
// resets, and the rotations and flips of the input with the turbulence
// preview.
#include <algorithm>
#include <cctype>
#include <system_error>

#include "document/wyl_doc.h"
#include "imaging/turbulence_rgb.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"

namespace wyl {

namespace {

std::string LastFour(const std::string& s) { return s.size() >= 4 ? s.substr(s.size() - 4) : s; }

// An 8-bit map of w x h turned or mirrored as the input is (kind as
// TransformInput); a turn swaps w and h.
void TransformMask(std::vector<uint8_t>& map, int32_t& w, int32_t& h, int kind) {
  if (map.empty() || w <= 0 || h <= 0 || map.size() != static_cast<size_t>(w) * h) return;
  std::vector<uint8_t> out(map.size());
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t v = map[static_cast<size_t>(y) * w + x];
      switch (kind) {
        case 0: out[static_cast<size_t>(x) * h + (h - 1 - y)] = v; break;  // clockwise
        case 1: out[static_cast<size_t>(w - 1 - x) * h + y] = v; break;    // anticlockwise
        case 2: out[static_cast<size_t>(y) * w + (w - 1 - x)] = v; break;
        default: out[static_cast<size_t>(h - 1 - y) * w + x] = v; break;
      }
    }
  map.swap(out);
  if (kind <= 1) std::swap(w, h);
}

uint32_t ApplyTransform(CISImageEx& image, int kind) {
  if (!image.HasImage()) return 0;
  switch (kind) {
    case 0: return image.Rotate(90);
    case 1: return image.Rotate(270);
    case 2: return image.Flip(1);
    default: return image.Flip(2);
  }
}

}  // namespace

void CDocCommands::ResetForNewInput(bool fromFile) {
  CWYLDoc& d = m_doc;
  CPanePreviews& panes = d.Panes();
  // Shift and Ctrl held while a picture comes in: the photograph itself
  // stands as the painting (a file at its loaded size, a paste fitted).
  const bool asPainting = d.Host().ShiftAndCtrlHeld();
  d.ResetAppliedEffects();
  d.m_output.Free();
  d.Composer().FinalCanvasRGB().Free();
  d.FreePreviewBuffers();
  if (asPainting) {
    const CISImageEx& photo = fromFile ? d.m_imgInputFile : d.m_imgInput;
    if (d.m_output.Copy(photo) != 0 || d.Composer().FinalCanvasRGB().Copy(photo) != 0) {
      d.m_output.Free();
      d.Composer().FinalCanvasRGB().Free();
    }
  }
  panes.OutlineMask().Free();
  panes.OutlineErase().Free();
  panes.Tracer().ClearPoints();
  // The Follow pane's fields are made for the new picture once: every new
  // input passes here first without `fromFile` (a file's load comes back
  // with it), and the second pass keeps what the first computed.
  if (!fromFile) {
    for (CBrushFlowField* f : {&panes.FollowFlowUnderpaint(), &panes.FollowFlowDetail(), &panes.FollowFlowBoth()})
      f->Clear();
    panes.PrepareFollowFields();
  }
  panes.SetCustomBrushFollow(0);
  if (fromFile) {
    m_bTamsorPending = m_bVortrelPending = 0;
    d.PaintRun().SetGuideStep(1);
    panes.SetCubeCross(0);
    panes.Panorama().Free();
    panes.SetInputEdited(0);
  }
  d.ShowImpressionsOverlay(std::string(), false);
  Profile& p = d.DocProfile();
  p.WriteProfileInt("Tonemap", "Guide3", 1);
  p.WriteProfileInt("paint", "opacity", 255);
  d.App().m_bClearCanvas = 1;
  d.Host().SyncClearCanvasOption(true);
  panes.SetDisplayMode(0);
  d.UpdateDisplayBitmap();
  if (fromFile) d.Host().BroadcastToPanes(5, 15, 0);
  d.Host().BroadcastToPanes(7, 0, 0);
  d.Host().RedrawViews(true);
}

DocStatus CDocCommands::OnReloadCurrentFile() {
  const std::filesystem::path path = m_doc.m_sOpenedPath;
  if (path.empty() || !CWYLDoc::FileExists(path)) return DocStatus::Refused();
  return m_doc.LoadInput(path);
}

DocStatus CDocCommands::OpenFirstPendingFile() {
  std::vector<std::filesystem::path> files;
  files.swap(m_PendingFiles);
  if (files.empty()) return DocStatus::Refused();
  DocStatus loaded = m_doc.LoadInput(files.front());
  m_doc.m_sOpenedPath = files.front();
  m_doc.Host().AddToRecentFiles(files.front());
  return loaded;
}

DocStatus CDocCommands::OpenPendingPath(const std::filesystem::path& path) {
  if (path.empty()) return DocStatus::Refused();
  const std::string four = LastFour(path.string());
  if (four != ".jpg" && four != ".png" && four != ".bmp" && four != ".tif" && four != ".psd")
    return DocStatus::Refused();
  DocStatus loaded = m_doc.LoadInput(path);
  m_doc.m_sOpenedPath = path;
  m_doc.Host().AddToRecentFiles(path);
  return loaded;
}

std::vector<std::filesystem::path> CDocCommands::ListFolderImages(const std::filesystem::path& current) {
  static const char* const kTypes[] = {".jpg", ".bmp", ".png", ".pcd", ".tga", ".tif", ".pcx", ".psd"};
  std::vector<std::filesystem::path> list, crops;
  const std::string currentLower = ToLowerAscii(current.string());
  std::error_code ec;
  std::filesystem::directory_iterator it(current.parent_path().empty() ? "." : current.parent_path(), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::filesystem::directory_entry& e = *it;
    const std::string name = e.path().filename().string();
    if (name.empty() || name == "." || name == ".." || e.is_directory(ec)) continue;
    const std::string full = current.parent_path().empty() ? name : (current.parent_path() / name).string();
    const std::string four = ToLowerAscii(LastFour(full));
    if (std::none_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return four == t; })) continue;
    // Ratio crops stay out, unless it is the current file.
    const bool crop = name.find("_16x9") != std::string::npos || name.find("_4x3") != std::string::npos;
    if (!crop) list.emplace_back(full);
    else if (ToLowerAscii(full) == currentLower) crops.emplace_back(full);
  }
  // On a file system that tells names apart by case, the current file is
  // the one spelled as given; another spelling only when there is none.
  const auto sameLower = [&](const std::filesystem::path& p) { return ToLowerAscii(p.string()) == currentLower; };
  const auto exact = std::find(crops.begin(), crops.end(), current);
  if (std::find(list.begin(), list.end(), current) != list.end()) {
    // listed already
  } else if (exact != crops.end()) {
    list.push_back(*exact);
  } else if (!crops.empty() && std::none_of(list.begin(), list.end(), sameLower)) {
    list.push_back(crops.front());
  }
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.string() < b.string(); });
  return list;
}

void CDocCommands::StepImageInFolder(const std::filesystem::path& path, bool next) {
  if (path.empty()) return;
  const std::vector<std::filesystem::path> list = ListFolderImages(path);
  const std::string current = ToLowerAscii(path.string());
  auto it = std::find(list.begin(), list.end(), path);
  if (it == list.end())
    it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return ToLowerAscii(p.string()) == current; });
  if (it == list.end()) return;  // gone, or not one of the listed types
  std::filesystem::path target;
  if (next) {
    if (it + 1 == list.end()) {
      m_doc.Host().MessageBox("Last File.\nThis is already the last file in the directory");
      return;
    }
    target = *(it + 1);
  } else {
    if (it == list.begin()) {
      m_doc.Host().MessageBox("First File\nThis is already the first file in the directory");
      return;
    }
    target = *(it - 1);
  }
  if (const DocStatus loaded = m_doc.LoadInput(target); !loaded && loaded.HasMessage())
    m_doc.Host().MessageBox(loaded.Message());
  // The walk goes on from the file even when it did not load.
  m_doc.m_sOpenedPath = target;
  m_doc.Host().AddToRecentFiles(target);
}

void CDocCommands::OnLoadNextImage() { StepImageInFolder(m_doc.m_sOpenedPath, true); }
void CDocCommands::OnLoadPreviousImage() { StepImageInFolder(m_doc.m_sOpenedPath, false); }

bool CDocCommands::TransformInput(int kind) {
  CWYLDoc& d = m_doc;
  if (!d.IsIdle() || d.IsPainting() || !d.m_imgInput.HasImage()) return false;
  ApplyTransform(d.m_imgInput, kind);
  ApplyTransform(d.m_imgInput2, kind);
  ApplyTransform(d.m_imgInputFile, kind);
  d.UpdateDisplayBitmap();
  // The file the run reads again is the transformed copy from now on.
  const std::filesystem::path old = d.m_sInputPath;
  d.m_sInputPath.clear();
  CISImageEx file;
  if (!old.empty() && CWYLDoc::FileExists(old) && file.LoadFile(old) == 0 && file.HasImage()) {
    if (kind != 0) d.Host().WaitCursor();
    if (file.m_nBits != 24) file.ConvertToRGB();
    if (ApplyTransform(file, kind) == 0) d.m_sInputPath = d.SaveNewInputFile(file);
  }
  // The masks painted over the picture turn with it; the portrait mask of
  // the working size is made again by the next run's editor.
  CPaintingRun& run = d.PaintRun();
  int32_t w = run.DefocusMaskW(), h = run.DefocusMaskH();
  TransformMask(run.DefocusMask(), w, h, kind);
  run.SetDefocusMaskSize(w, h);
  w = run.DetailMaskW(), h = run.DetailMaskH();
  TransformMask(run.DetailMask(), w, h, kind);
  run.SetDetailMaskSize(w, h);
  run.PortraitMask().clear();
  run.ClearCropSelection();
  run.FreeRunSource();
  d.Host().RedrawViews(true);
  d.Host().BroadcastToPanes(7, 0, 0);
  return true;
}

void CDocCommands::OnTurbulenceTest() {
  CWYLDoc& d = m_doc;
  CQuickBitmap& display = d.Panes().DisplayBitmap();
  if (!d.m_imgInput.HasImage() || !display.IsValid()) return;
  const int32_t w = display.GetWidth(), h = display.GetHeight();
  CISImageEx src;
  if (src.ScaleBilinearFrom(d.m_imgInput, w, h) != 0) return;
  CISImageEx dst;
  if (dst.Copy(src) != 0) return;
  CTurbulenceRGB t;
  const double s = static_cast<double>(d.m_imgInput.m_nWidth) / std::max(1, d.PaintRun().DefaultCanvasHalfWidth());
  t.m_fScale = static_cast<float>(90 * s);
  t.m_fAmplitude = static_cast<float>(15 * s);
  t.WarpRGB(src.GetPixels(), dst.GetPixels(), w, h);
  display.SetFromRGB(dst.GetPixels(), w, h);
  d.Host().RedrawViews(true);
}

}  // namespace wyl
