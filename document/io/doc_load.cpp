// Input loading: the file is read first; only a successful read replaces the
// document's input and its working copies (the input fitted into 800 x 800
// and the copy at twice that size). A new picture forgets the crop
// selection and the masks painted over the previous one.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "document/wyl_doc.h"
#include "imglib/errors.h"
#include "imglib/io.h"

namespace wyl {

namespace {
constexpr int32_t kInputCap = 2400;

// Fits w x h into box x box keeping the aspect; every side at least 1.
void FitInto(int32_t w, int32_t h, int32_t box, int32_t& fw, int32_t& fh) {
  if (w >= h) {
    fw = std::min(w, box);
    fh = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(h) * fw / w));
  } else {
    fh = std::min(h, box);
    fw = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(w) * fh / h));
  }
}

// What keeps a file from being read at all, or empty when it can be opened.
std::string InputFileProblem(const std::filesystem::path& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(st)) return "the file does not exist";
  if (std::filesystem::is_directory(st)) return "it is a folder, not a file";
  std::ifstream probe(path, std::ios::binary);
  if (!probe) return std::string("the file cannot be opened (") + std::strerror(errno) + ")";
  return {};
}

// Whether a PNG file's header says it carries an alpha channel (colour
// types 4, grey with alpha, and 6, RGBA).
bool PngHasAlpha(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[26] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(head, kSig, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
  return head[25] == 4 || head[25] == 6;
}

// The reader's status of a file that opened but gave no picture.
std::string PictureReadProblem(uint32_t status) {
  switch (status) {
    case kISEmpty: return "it is not a picture of a type the program reads";
    case img::kErrOutOfMemory: return "there is not enough memory for it";
    case img::kErrFileOpen: return "the file cannot be opened";
    case img::kErrFileRead: return "the file cannot be read to its end";
    case img::kErrTooLarge: return "the picture is larger than the program reads";
    case img::kErrBadDepth: return "its colour depth is not one the program reads";
    default: return "the file is damaged (its picture data cannot be decoded)";
  }
}
}  // namespace

DocStatus CWYLDoc::LoadInput(const std::filesystem::path& path) {
  if (IsPainting()) return DocStatus::Refused("Error\nStop the painting before loading another picture.");
  // Why a file cannot be read is told before it is read: a missing file, a
  // folder and a file without read permission are not pictures of an
  // unknown type.
  if (const std::string why = InputFileProblem(path); !why.empty())
    return DocStatus::Refused("Error\nCan't read the picture " + path.string() + ": " + why + ".");
  // What belonged to the previous picture goes before the read (a failed
  // read leaves the input and the painting as they were).
  PaintRun().ClearCropSelection();
  CloseViewOverlays();
  Panes().OutlineMask().Free();
  Panes().OutlineErase().Free();
  Panes().Tracer().ClearPoints();
  m_bmpInputAlpha.Free();
  CISImageEx::DeleteTempImage("wyltempinp.tmp");
  CISImageEx read;
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool alpha = ext == ".png" && PngHasAlpha(path);
  read.m_bWantRGBA = alpha ? 1 : 0;
  const uint32_t status = read.LoadFile(path);
  ResetColorAdjustments();
  if (status != 0 || !read.HasImage()) {
    // A reader that failed was chosen by the content's signature or, without
    // one, by the name's extension; a file whose content is no picture at
    // all (a text named .png) is not a damaged picture.
    uint32_t why = status;
    if (why != kISEmpty && why != img::kErrOutOfMemory && why != img::kErrTooLarge) {
      auto src = img::OpenFileSource(path);
      if (src && read.DetectFileTypeFromSource(*src, nullptr) == 27) why = kISEmpty;
    }
    return DocStatus::Refused("Error\nCan't read the picture " + path.string() + ": " + PictureReadProblem(why) + ".");
  }
  // A 32-bit PNG gives its alpha channel to the document.
  if (alpha && read.m_nBits == 32) {
    const int32_t w = static_cast<int32_t>(read.m_nWidth), h = static_cast<int32_t>(read.m_nHeight);
    m_bmpInputAlpha.Create(w, h);
    if (m_bmpInputAlpha.IsValid()) {
      const uint32_t stride = read.GetRowBytes();
      for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = read.GetPixels() + static_cast<size_t>(y) * stride;
        uint8_t* a = m_bmpInputAlpha.GetData() + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w; ++x) a[x] = row[4 * x + 3];
      }
    }
  }
  if (!SetInputFromImage(read, path.filename().string())) {
    m_bmpInputAlpha.Free();
    return DocStatus::Refused("Error\nThe picture could not be converted.");
  }
  m_sOpenedPath = path;
  Commands().ResetForNewInput(true);
  // A picture reduced to 2400 pixels a side is worked on from the reduced
  // copy written as the new-input file; the opened path stays the name.
  const bool reduced = m_imgInputFile.m_nWidth != read.m_nWidth || m_imgInputFile.m_nHeight != read.m_nHeight;
  m_sInputPath = reduced ? SaveNewInputFile(m_imgInputFile) : path;
  if (read.m_bDamaged)
    return DocStatus::Ok("Damaged picture\nThe picture " + path.string() +
                         " is damaged (cut short or with corrupt data): only the part that could be read is there, "
                         "the rest is filled in.");
  return DocStatus::Ok();
}

std::filesystem::path CWYLDoc::GetNewInputFilePath() const {
  const std::filesystem::path folder = HostTempFolder(CISImageEx::GetTempFolder());
  return folder / "wyl_newinput.bmp";
}

std::filesystem::path CWYLDoc::SaveNewInputFile(const CISImageEx& image) {
  if (!image.HasImage()) return {};
  const std::filesystem::path path = GetNewInputFilePath();
  if (!SaveImageFileAtomically(image, path)) return {};
  std::error_code ec;
  return std::filesystem::exists(path, ec) ? path : std::filesystem::path();
}

bool CWYLDoc::SetInputFromImage(const CISImageEx& image, const std::string& title, bool keepSelections) {
  CISImageEx rgb;
  if (rgb.Copy(image) != 0) return false;
  // Any other depth goes through the image class's conversions.
  if (rgb.m_nBits != 24 && rgb.ConvertToRGB() != 0) return false;
  int32_t w = static_cast<int32_t>(rgb.m_nWidth), h = static_cast<int32_t>(rgb.m_nHeight);
  if (w > kInputCap || h > kInputCap) {
    int32_t fw, fh;
    FitInto(w, h, kInputCap, fw, fh);
    CISImageEx capped;
    if (capped.ScaleBilinearFrom(rgb, fw, fh) != 0) return false;
    if (rgb.Copy(capped) != 0) return false;
  }
  if (m_imgInputFile.Copy(rgb) != 0) return false;
  if (!keepSelections) {
    // What belonged to the previous picture: its crop, its masks and the
    // cropped input of its last run.
    PaintRun().ClearCropSelection();
    PaintRun().ClearUserMasks();
    CISImageEx::DeleteTempImage("wyltempinp.tmp");
  }
  PaintRun().FreeRunSource();
  m_sDocTitle = title;
  m_sInputPath.clear();
  // A new picture from memory has no file of its own; a tool's edit of the
  // same picture keeps the document's name.
  if (!keepSelections) m_sOpenedPath.clear();
  m_bHasInput = true;
  MakeWorkingInputCopies();
  // A pasted picture resets what a loaded one does, the input's alpha and
  // the sibling exchanges apart.
  if (!keepSelections) Commands().ResetForNewInput(false);
  UpdateOutputSizeText();
  ShowHelpPage("paint.htm");
  return true;
}

void CWYLDoc::MakeWorkingInputCopies() {
  const int32_t w = static_cast<int32_t>(m_imgInputFile.m_nWidth), h = static_cast<int32_t>(m_imgInputFile.m_nHeight);
  if (w <= 0 || h <= 0) return;
  // The input is brought to the working box, up or down: the box's width,
  // or its height when the picture is too tall for it (every side at least 1).
  const double r = static_cast<double>(w) / h;
  const int32_t bw = std::max(1, PaintRun().DefaultCanvasHalfWidth()), bh = std::max(1, PaintRun().DefaultCanvasHalfHeight());
  int32_t fw = bw, fh = std::max<int32_t>(1, static_cast<int32_t>(bw / r));
  if (bh < fh) {
    fh = bh;
    fw = std::max<int32_t>(1, static_cast<int32_t>(bh * r));
  }
  m_imgInput.ScaleBilinearFrom(m_imgInputFile, fw, fh);
  m_imgInput2.ScaleBilinearFrom(m_imgInputFile, 2 * fw, 2 * fh);
}

}  // namespace wyl
