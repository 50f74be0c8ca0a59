// CPaintBrush: the brush of the mask editor's paint window. It turns a few
// settings (size, softness, strength, colour) into a 32-bit tip bitmap that
// the window stamps along the mouse path (colour in blue, green, red,
// coverage in alpha, rows bottom-up), and into a small preview for the brush
// preview control. Besides its built-in round tip it holds a list of sampled
// tips (8-bit coverage images) that the Photoshop brush import (".abr"
// versions 1, 2 and 6) and the tip cache fill.
//
// Ownership: the brush owns its two bitmaps and its sampled tips. UI thread
// only. Readers of outside files check every count, size and offset against
// the bytes that are there and refuse a damaged file without touching the
// tips.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "imaging/dib_section2.h"
#include "platform/core/colorref.h"

namespace wyl {

class Archive;

// One sampled tip: coverage bytes, width x height, rows in the order they
// were read (first row first).
struct CPaintBrushTip {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
};

class CPaintBrush {
 public:
  CPaintBrush();
  virtual ~CPaintBrush();
  CPaintBrush(const CPaintBrush&) = delete;
  CPaintBrush& operator=(const CPaintBrush&) = delete;

  // Rebuilds the tip from the settings and, for a positive side, the preview;
  // returns (and stores) the preview scale, 1.0 without a preview.
  float PrepareTip(int previewSide);
  int GetSpacing() const;
  int GetTipWidth() const { return m_Tip.IsEmpty() ? 0 : m_Tip.GetWidth(); }
  int GetTipHeight() const { return m_Tip.IsEmpty() ? 0 : m_Tip.GetHeight(); }
  int IsSpaced() const { return m_bSpaced; }
  int GetTipCount() const { return static_cast<int>(m_Tips.size()); }
  // -1 selects the round tip, 0 .. count - 1 a sampled tip (then the tip is
  // rebuilt without preview); other values change nothing.
  void SelectTip(int index);
  void SetColor(Colorref colour);
  void ClearTips();
  void AddTip(const std::string& name, int width, int height, const uint8_t* coverage);
  const CPaintBrushTip* GetTip(int index) const;

  // Photoshop brush import: replaces the sampled tips with the file's 8-bit
  // tips and selects the first. 0 on success, -1 on failure (a message,
  // given to *message and to the message hook, and the tips unchanged).
  int LoadAbrFile(const std::filesystem::path& path, std::string* message = nullptr);
  int LoadAbrData(std::span<const uint8_t> bytes, std::string* message = nullptr);

  // The tip cache "tovmira.brush" in the per-process temporary folder: load
  // (flag 1) or store (flag 0); true when the file was read or written.
  bool CacheTips(int load);
  static std::filesystem::path CachePath();
  // The cache record. Loading a damaged record raises ArchiveError and
  // leaves the brush as it was.
  void SerializeTips(Archive& ar);

  const CDIBSection2& GetTipBitmap() const { return m_Tip; }
  const CDIBSection2& GetPreviewBitmap() const { return m_Preview; }

  // Messages of the brush go through this hook (the application shows them
  // in its message box).
  static void SetMessageHook(std::function<void(const std::string&)> hook);

  // --- fields, in the order the brush preview and the paint window use them
  int m_nStrength = 255;  // stamp opacity 0..255
  int m_nTipKind = 0;     // 0 round, 2 sampled
  int m_bTintedTip = 0;
  double m_dSpacing = 0.08;  // of the tip width
  double m_dSoftness = 2.0;  // Gaussian sigma of the round tip's edge
  int m_bSpaced = 1;
  int m_nSize = 20;  // round tip diameter; sampled tips scale by size / 50
  Colorref m_Color = 0;
  int m_nSelectedTip = -1;
  float m_fPreviewScale = 1.0f;

 private:
  void BuildRoundTip();
  void Message(const std::string& text, std::string* out) const;

  CDIBSection2 m_Tip;
  CDIBSection2 m_Preview;
  std::vector<std::unique_ptr<CPaintBrushTip>> m_Tips;
};

// Decodes one row of PackBits (the TIFF scheme) from `in`, appending to
// `out` up to `limit` bytes in all; returns the bytes appended.
size_t DecodePackBitsRow(std::span<const uint8_t> in, std::vector<uint8_t>& out, size_t limit);

}  // namespace wyl
