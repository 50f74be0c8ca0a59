// Flashback states of a run: every few strokes the run's counters, loop
// values, the working and full canvases and the difference map go into a
// numbered file of the temporary folder, with a thumbnail for the UI; when the
// user picks an earlier state the stroke loop reads it back and paints on.
// A state is read whole and checked before anything of it is taken over.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <system_error>

extern "C" {
#include <lzf.h>
}

#include "document/wyl_doc.h"
#include "platform/core/archive.h"
#include "platform/core/temp_folder.h"

namespace wyl {

static_assert(std::endian::native == std::endian::little, "raw slot records are stored little-endian");

namespace {

constexpr int kStateJpegQuality = 96;
constexpr int kThumbnailHeight = 50;
const char* const kStateWriteError =
    "Low Disk!\nCannot flush memory to temporary disk.\nThe disk may be full. WYL will have to cancel "
    "flashback feature.";
const char* const kStateReadError = "Low Disk!\nProblem reading flash state.";

// 24-bit red-first copy of 0x..RRGGBB pixels.
bool SlotToRGB(const uint32_t* px, int32_t w, int32_t h, CISImageEx& out) {
  if (out.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 24) != 0) return false;
  const uint32_t stride = out.GetRowBytes();
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* s = px + static_cast<size_t>(y) * w;
    uint8_t* d = out.GetPixels() + static_cast<size_t>(y) * stride;
    for (int32_t x = 0; x < w; ++x) {
      d[3 * x] = static_cast<uint8_t>(s[x] >> 16);
      d[3 * x + 1] = static_cast<uint8_t>(s[x] >> 8);
      d[3 * x + 2] = static_cast<uint8_t>(s[x]);
    }
  }
  return true;
}

void MakeThumbnailOf(const CISImageEx& rgb, CISImageEx& thumb) {
  if (!rgb.HasImage() || rgb.m_nHeight == 0) return;
  const int32_t tw = std::max<int32_t>(1, static_cast<int32_t>(int64_t{kThumbnailHeight} * rgb.m_nWidth / rgb.m_nHeight));
  thumb.ScaleBilinearFrom(rgb, tw, kThumbnailHeight);
}

// A slot record read from a state: empty when the record said "no buffer".
struct SlotRecord {
  bool present = false;
  bool raw = false;
  std::vector<uint32_t> pixels;
};

}  // namespace

std::filesystem::path CFlashbackStates::FlashbackFileName(int index) const {
  char name[32];
  std::snprintf(name, sizeof name, "wyl_temp%03d.flb", std::clamp(index, 0, 999));
  const std::filesystem::path folder = m_doc.HostTempFolder(GetTempFolder());
  return folder / name;
}

uint32_t CFlashbackStates::EncodeSlotJpeg(int slot, std::vector<uint8_t>& out, CISImageEx* thumbnail) {
  if (m_doc.Canvas().IsImageSlotEmpty(slot)) return 0;
  const ImageSlot& s = m_doc.Canvas().ImageSlots()[slot];
  CISImageEx rgb;
  if (!SlotToRGB(s.pixels(), s.width, s.height, rgb)) return 0;
  if (thumbnail) MakeThumbnailOf(rgb, *thumbnail);
  rgb.m_nJPGQuality = kStateJpegQuality;
  // Room for the stream at any quality: the raw size plus the headers.
  const size_t room = static_cast<size_t>(s.width) * s.height * 3 + 65536;
  const size_t start = out.size();
  out.resize(start + room);
  const uint32_t n = room <= UINT32_MAX ? rgb.SaveJPGToMemory(out.data() + start, static_cast<uint32_t>(room)) : 0;
  out.resize(start + n);
  return n;
}

bool CFlashbackStates::DecodeSlotJpeg(int slot, const uint8_t* bytes, size_t count, std::vector<uint32_t>& pixels) const {
  if (m_doc.Canvas().IsImageSlotEmpty(slot)) return false;
  const ImageSlot& s = m_doc.Canvas().ImageSlots()[slot];
  CISImageEx img;
  if (img.LoadJPGFromMemory(bytes, count) != 0 || !img.HasImage() || img.m_nBits != 24 ||
      static_cast<int32_t>(img.m_nWidth) != s.width || static_cast<int32_t>(img.m_nHeight) != s.height)
    return false;
  pixels.resize(static_cast<size_t>(s.width) * s.height);
  const uint32_t stride = img.GetRowBytes();
  for (int32_t y = 0; y < s.height; ++y) {
    const uint8_t* p = img.GetPixels() + static_cast<size_t>(y) * stride;
    uint32_t* d = pixels.data() + static_cast<size_t>(y) * s.width;
    for (int32_t x = 0; x < s.width; ++x)
      d[x] = (uint32_t{p[3 * x]} << 16) | (uint32_t{p[3 * x + 1]} << 8) | p[3 * x + 2];
  }
  return true;
}

bool CFlashbackStates::SaveSlotJpeg(int slot, const std::filesystem::path& path, int quality) {
  if (m_doc.Canvas().IsImageSlotEmpty(slot)) return false;
  const ImageSlot& s = m_doc.Canvas().ImageSlots()[slot];
  CISImageEx rgb;
  if (!SlotToRGB(s.pixels(), s.width, s.height, rgb)) return false;
  rgb.m_nJPGQuality = quality;
  return rgb.SaveFile(path, 0) == 0;
}

int CFlashbackStates::LoadSlotFromFile(int slot, const std::filesystem::path& path) {
  if (m_doc.Canvas().IsImageSlotEmpty(slot)) return 0;
  const ImageSlot& s = m_doc.Canvas().ImageSlots()[slot];
  CISImageEx img;
  if (img.LoadFile(path) != 0 || !img.HasImage() || img.m_nBits != 24 ||
      static_cast<int32_t>(img.m_nWidth) != s.width || static_cast<int32_t>(img.m_nHeight) != s.height)
    return 0;
  const uint32_t stride = img.GetRowBytes();
  for (int32_t y = 0; y < s.height; ++y) {
    const uint8_t* p = img.GetPixels() + static_cast<size_t>(y) * stride;
    uint32_t* d = s.pixels() + static_cast<size_t>(y) * s.width;
    for (int32_t x = 0; x < s.width; ++x)
      d[x] = (uint32_t{p[3 * x]} << 16) | (uint32_t{p[3 * x + 1]} << 8) | p[3 * x + 2];
  }
  return 1;
}

int CFlashbackStates::SaveFlashbackState(int index, const std::filesystem::path& file, const int32_t* diffMap, int32_t W,
                                int32_t H, const int32_t* loopBlock) {
  Archive ar = Archive::ForStoring();
  ar.WriteInt32(static_cast<int32_t>(m_doc.PaintRun().StrokesLaid()));
  ar.WriteInt32(m_doc.PaintRun().StrokeCounter());
  ar.WriteInt32(m_doc.PaintRun().Cycle());
  ar.WriteInt32(m_doc.PaintRun().RunStage());
  for (int i = 0; i < kLoopBlockSize; ++i) ar.WriteInt32(loopBlock ? loopBlock[i] : 0);
  CISImageEx thumbnail;
  std::vector<uint8_t> buffer;
  for (const int slot : {0, 1110}) {
    if (m_doc.Canvas().IsImageSlotEmpty(slot)) {
      ar.WriteInt32(0);
      continue;
    }
    const ImageSlot& s = m_doc.Canvas().ImageSlots()[slot];
    CISImageEx* thumb = slot == 1110 ? &thumbnail : nullptr;
    buffer.clear();
    uint32_t n = 0;
    if (!m_bFlashbackLossless) {
      n = EncodeSlotJpeg(slot, buffer, thumb);
    } else if (thumb) {
      CISImageEx rgb;
      if (SlotToRGB(s.pixels(), s.width, s.height, rgb)) MakeThumbnailOf(rgb, *thumb);
    }
    ar.WriteInt32(1);
    ar.WriteInt32(s.width);
    ar.WriteInt32(s.height);
    ar.WriteInt32(static_cast<int32_t>(n));
    if (n > 0)
      ar.WriteBytes(buffer.data(), n);
    else  // raw: the full pixels, paint thickness included
      ar.WriteBytes(s.pixels(), static_cast<size_t>(s.width) * s.height * 4);
  }
  if (diffMap && W > 0 && H > 0) {
    ar.WriteInt32(1);
    ar.WriteInt32(W);
    ar.WriteInt32(H);
    const size_t bytes = static_cast<size_t>(W) * H * 4;
    buffer.resize(bytes);
    // Only a result smaller than the raw map counts; 0 stores it raw.
    const unsigned n = bytes <= UINT32_MAX ? lzf_compress(diffMap, static_cast<unsigned>(bytes), buffer.data(),
                                                          static_cast<unsigned>(bytes - 1))
                                           : 0;
    ar.WriteInt32(static_cast<int32_t>(n));
    if (n > 0)
      ar.WriteBytes(buffer.data(), n);
    else
      ar.WriteBytes(diffMap, bytes);
  } else {
    ar.WriteInt32(0);
  }
  std::string error;
  if (!ar.SaveToFile(file, &error)) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    m_doc.PaintRun().ReportWorker(kWorkerMessageText, 0, kStateWriteError);
    return 0;
  }
  m_History.Put(index, thumbnail);
  return 1;
}

int CFlashbackStates::RestoreFlashbackState(int /*index*/, const std::filesystem::path& file, int32_t* diffMap, int32_t W,
                                   int32_t H, int32_t* loopBlock) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return 0;
  std::optional<Archive> ar = Archive::OpenForLoading(file);
  if (!ar) return 0;
  int32_t counters[4] = {};
  int32_t loop[kLoopBlockSize] = {};
  SlotRecord slots[2];
  std::vector<uint8_t> map;
  bool mapPresent = false;
  try {
    for (int32_t& c : counters) c = ar->ReadInt32();
    if (counters[0] < 0 || counters[3] < kStageIdle || counters[3] > kStageFinish)
      throw ArchiveError("bad counters");
    for (int32_t& v : loop) v = ar->ReadInt32();
    const int slotNumbers[2] = {0, 1110};
    for (int k = 0; k < 2; ++k) {
      const int32_t present = ar->ReadInt32();
      if (present == 0) continue;
      if (present != 1) throw ArchiveError("bad slot record");
      const int32_t w = ar->ReadInt32(), h = ar->ReadInt32(), n = ar->ReadInt32();
      // A state of another run size (or a slot that is gone) is stale.
      const ImageSlot& s = m_doc.Canvas().ImageSlots()[slotNumbers[k]];
      if (m_doc.Canvas().IsImageSlotEmpty(slotNumbers[k]) || w != s.width || h != s.height || n < 0)
        throw ArchiveError("slot size");
      SlotRecord& r = slots[k];
      r.present = true;
      if (n == 0) {
        const size_t count = static_cast<size_t>(w) * h;
        ar->RequireRemaining(count, 4);
        r.raw = true;
        r.pixels.resize(count);
        ar->ReadBytes(r.pixels.data(), count * 4);
      } else {
        ar->RequireRemaining(static_cast<uint64_t>(n));
        std::vector<uint8_t> jpeg = ar->ReadBytes(static_cast<size_t>(n));
        if (!DecodeSlotJpeg(slotNumbers[k], jpeg.data(), jpeg.size(), r.pixels)) throw ArchiveError("slot image");
      }
    }
    const int32_t present = ar->ReadInt32();
    if (present != 0) {
      if (present != 1) throw ArchiveError("bad map record");
      const int32_t w = ar->ReadInt32(), h = ar->ReadInt32(), n = ar->ReadInt32();
      if (!diffMap || w != W || h != H || W <= 0 || H <= 0 || n < 0) throw ArchiveError("map size");
      const size_t bytes = static_cast<size_t>(W) * H * 4;
      map.resize(bytes);
      if (n == 0) {
        ar->RequireRemaining(bytes);
        ar->ReadBytes(map.data(), bytes);
      } else {
        ar->RequireRemaining(static_cast<uint64_t>(n));
        std::vector<uint8_t> packed = ar->ReadBytes(static_cast<size_t>(n));
        // Bounded by the map's size; anything but exactly the map is damage.
        if (bytes > UINT32_MAX ||
            lzf_decompress(packed.data(), static_cast<unsigned>(packed.size()), map.data(),
                           static_cast<unsigned>(bytes)) != bytes)
          throw ArchiveError("map data");
      }
      mapPresent = true;
    }
    if (ar->GetRemaining() != 0) throw ArchiveError("trailing bytes");
  } catch (const ArchiveError&) {
    std::filesystem::remove(file, ec);
    m_doc.PaintRun().ReportWorker(kWorkerMessageText, 0, kStateReadError);
    return 0;
  }
  // Complete and consistent: take it over.
  m_doc.PaintRun().SetStrokesLaid(counters[0]);
  m_doc.PaintRun().SetStrokeCounter(counters[1]);
  m_doc.PaintRun().SetCycle(counters[2]);
  m_doc.PaintRun().SetRunStage(counters[3]);
  if (loopBlock) std::copy(loop, loop + kLoopBlockSize, loopBlock);
  const int slotNumbers[2] = {0, 1110};
  for (int k = 0; k < 2; ++k)
    if (slots[k].present)
      std::memcpy(m_doc.Canvas().ImageSlots()[slotNumbers[k]].pixels(), slots[k].pixels.data(), slots[k].pixels.size() * 4);
  if (mapPresent) std::memcpy(diffMap, map.data(), map.size());
  return 1;
}

void CFlashbackStates::BeginFlashbackStates() {
  m_nFlashbackStroke.store(0);
  m_nFlashbackRestore.store(-1);
  m_nFlashbackIndex = m_nFlashbackHighest = 0;
  m_nFlashbackFullAt = m_nFlashbackLastStroke = 0;
  m_nFlashbackMax = std::clamp(m_nFlashbackMax, 0, 999);
  m_nFlashbackInterval = std::max(1, m_nFlashbackInterval);
  m_History.Reset(m_bFlashback && !m_doc.m_bBatchMode ? static_cast<size_t>(m_nFlashbackMax) + 1 : 0);
  if (!m_bFlashback || m_doc.m_bBatchMode) return;
  const std::filesystem::path input = FlashbackFileName(0).parent_path() / "wyl_temp_in.flb";
  if (SaveSlotJpeg(1100, input, 95) &&
      std::find(m_runTempFiles.begin(), m_runTempFiles.end(), input) == m_runTempFiles.end())
    m_runTempFiles.push_back(input);
}

bool CFlashbackStates::WriteFlashbackState(int32_t* loopBlock) {
  if (!m_bFlashback || m_doc.m_bBatchMode) return false;
  int32_t zeros[kLoopBlockSize] = {};
  int32_t* loop = loopBlock ? loopBlock : zeros;
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  int32_t* map = m_doc.PaintRun().RunErrorMap().size() == static_cast<size_t>(W) * H && W > 0 ? m_doc.PaintRun().RunErrorMap().data() : nullptr;
  const int32_t interval = std::max(1, m_nFlashbackInterval);
  const int32_t requested = m_nFlashbackRestore.exchange(-1);
  if (requested >= 0) {
    m_nFlashbackIndex = requested;
    const int32_t inputBefore = loop[kLoopInputReplaced];
    if (RestoreFlashbackState(requested, FlashbackFileName(requested), map, W, H, loop)) {
      // The working input follows the state: the detail phase's input, or the
      // kept input of the run back in place.
      if (loop[kLoopInputReplaced] != inputBefore) {
        if (loop[kLoopInputReplaced] == 1 && m_doc.PaintRun().DetailInput().HasImage())
          m_doc.PaintRun().RefillWorkingInput(m_doc.PaintRun().DetailInput());
        else if (loop[kLoopInputReplaced] == 0)
          LoadSlotFromFile(1100, FlashbackFileName(0).parent_path() / "wyl_temp_in.flb");
      }
      const int64_t total = m_doc.PaintRun().StrokesLaid();
      m_nFlashbackLastStroke = total;
      m_nFlashbackIndex = std::min(m_nFlashbackIndex, m_nFlashbackMax);
      m_nFlashbackHighest = std::max(m_nFlashbackHighest, m_nFlashbackIndex);
      m_nFlashbackStroke.store(total);
      m_nFlashbackIndex = static_cast<int32_t>((total + 1) / interval);
      m_doc.Host().FlashbackRestored(requested);
      return true;
    }
    return false;
  }
  const int64_t total = m_doc.PaintRun().StrokesLaid();
  if (total % interval != 0) return false;
  m_nFlashbackIndex = std::min(m_nFlashbackIndex, m_nFlashbackMax);
  const int32_t written = m_nFlashbackIndex;
  const std::filesystem::path file = FlashbackFileName(written);
  if (!SaveFlashbackState(written, file, map, W, H, loop)) {
    m_bFlashback = 0;
    return false;
  }
  m_nFlashbackLastStroke = total;
  if (++m_nFlashbackIndex > m_nFlashbackMax) {
    m_nFlashbackIndex = m_nFlashbackMax;
    m_nFlashbackFullAt = total;
  }
  m_nFlashbackHighest = std::max(m_nFlashbackHighest, m_nFlashbackIndex);
  if (std::find(m_runTempFiles.begin(), m_runTempFiles.end(), file) == m_runTempFiles.end())
    m_runTempFiles.push_back(file);
  m_nFlashbackStroke.store(total);
  m_doc.Host().FlashbackWritten(written);
  return false;
}

void CFlashbackStates::DeleteRunTempFiles() {
  std::error_code ec;
  for (const std::filesystem::path& f : m_runTempFiles) std::filesystem::remove(f, ec);
  m_runTempFiles.clear();
}

bool CFlashbackStates::GetFlashbackThumbnail(int index, CISImageEx& out) const {
  return m_History.Get(index, out);
}

}  // namespace wyl
