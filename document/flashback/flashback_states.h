// CFlashbackStates: the flashback states of a run: the state files written on
// the interval, their thumbnails and the restore the view asks for, and the
// run's temporary files (document/flashback/).
#pragma once

#include <algorithm>

#include "document/doc_types.h"

namespace wyl {

class CWYLDoc;

class CFlashbackStates : public DocTypes {
 public:
  explicit CFlashbackStates(CWYLDoc& doc) : m_doc(doc) {}
  CFlashbackStates(const CFlashbackStates&) = delete;
  CFlashbackStates& operator=(const CFlashbackStates&) = delete;

  // <temp folder>/wyl_temp%03d.flb.
  std::filesystem::path FlashbackFileName(int index) const;
  // 1 written, 0 failed (the half-written file is gone; a write error is reported).
  int SaveFlashbackState(int index, const std::filesystem::path& file, const int32_t* diffMap, int32_t W,
                         int32_t H, const int32_t* loopBlock);
  // 1 read, 0 failed. The whole state is read and checked before anything is
  // taken over: a missing, damaged, truncated or stale state (other sizes)
  // changes nothing.
  int RestoreFlashbackState(int index, const std::filesystem::path& file, int32_t* diffMap, int32_t W,
                            int32_t H, int32_t* loopBlock);
  bool SaveSlotJpeg(int slot, const std::filesystem::path& path, int quality = 95);
  int LoadSlotFromFile(int slot, const std::filesystem::path& path);
  // Set-up before the first stroke, and the turn after every counted stroke:
  // a restore when the UI asked for one, else a state on the interval.
  // loopBlock: the loop's eight values (null: zeros; a restore fills it).
  void BeginFlashbackStates();
  // True when a state asked for was restored (loopBlock then holds its block).
  bool WriteFlashbackState(int32_t* loopBlock = nullptr);
  // Deletes every temporary file the run listed (states, kept input).
  void DeleteRunTempFiles();
  // Thumbnail of state i (empty when none); safe from the UI thread.
  bool GetFlashbackThumbnail(int index, CISImageEx& out) const;

  // --- the flashback switches (set before a run) ---
  bool IsFlashbackOn() const { return m_bFlashback != 0; }
  void SetFlashback(bool on) { m_bFlashback = on ? 1 : 0; }
  // A state every this many strokes, at most this many states.
  int32_t FlashbackInterval() const { return m_nFlashbackInterval; }
  void SetFlashbackInterval(int32_t strokes) { m_nFlashbackInterval = strokes; }
  int32_t FlashbackMax() const { return m_nFlashbackMax; }
  void SetFlashbackMax(int32_t states) { m_nFlashbackMax = states; }
  // States keep the canvases raw (exact, larger).
  bool IsFlashbackLossless() const { return m_bFlashbackLossless != 0; }
  void SetFlashbackLossless(bool on) { m_bFlashbackLossless = on ? 1 : 0; }
  // The state the UI asks the running painting to go back to (taken at the
  // worker's next turn).
  void RequestFlashbackRestore(int index) { m_nFlashbackRestore.store(index); }
  int PendingFlashbackRestore() const { return m_nFlashbackRestore.load(); }  // -1: none asked for
  // The temporary files of the run, deleted at its end.
  const std::vector<std::filesystem::path>& RunTempFiles() const { return m_runTempFiles; }
  void AddRunTempFile(const std::filesystem::path& file) {
    if (std::find(m_runTempFiles.begin(), m_runTempFiles.end(), file) == m_runTempFiles.end())
      m_runTempFiles.push_back(file);
  }

 private:
  int32_t m_bFlashback = 0;
  int32_t m_nFlashbackInterval = 200;
  int32_t m_nFlashbackMax = 20;
  int32_t m_bFlashbackLossless = 0;
  std::atomic<int32_t> m_nFlashbackRestore{-1};  // index asked for by the UI, -1 none
  std::vector<std::filesystem::path> m_runTempFiles;

  // The slot's colour as a JPEG stream (quality 96) appended to out; its
  // length, 0 when the slot is empty or the encoder failed. thumbnail: when
  // given, the slot fitted to a height of 50.
  uint32_t EncodeSlotJpeg(int slot, std::vector<uint8_t>& out, CISImageEx* thumbnail);
  // Decodes a JPEG stream into 0x00RRGGBB pixels of the slot's size; false
  // when the stream is bad or its size differs.
  bool DecodeSlotJpeg(int slot, const uint8_t* bytes, size_t count, std::vector<uint32_t>& pixels) const;

  CWYLDoc& m_doc;
  std::atomic<int64_t> m_nFlashbackStroke{0}; // total strokes of the last state written or restored
  int32_t m_nFlashbackIndex = 0, m_nFlashbackHighest = 0;
  int64_t m_nFlashbackFullAt = 0, m_nFlashbackLastStroke = 0;
  CFlashbackThumbnails m_History;           // the states' thumbnails, with their lock
};

}  // namespace wyl
