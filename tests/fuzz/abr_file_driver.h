// The paint brush's readers of outside files, as one driver shared by the
// libFuzzer target and the replay test of kept inputs: the Photoshop brush
// import (".abr" versions 1, 2 and 6) and the tip cache record. The first
// byte picks the reader, the rest is the file. A reader must refuse cleanly
// or read, never crash, and a kept tip must build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/archive.h"
#include "tools/paint_brush.h"

namespace wyl::fuzz {

enum class BrushFile : uint8_t { kAbr, kTipCache, kCount };

// True when the reader accepted the file.
inline bool ReadBrushFileInput(const uint8_t* data, size_t size) {
  if (size < 1) return false;
  const auto kind = static_cast<BrushFile>(data[0] % static_cast<uint8_t>(BrushFile::kCount));
  const std::span<const uint8_t> file(data + 1, size - 1);
  CPaintBrush brush;
  bool ok = false;
  if (kind == BrushFile::kAbr) {
    ok = brush.LoadAbrData(file) == 0;
  } else {
    Archive ar = Archive::BorrowForLoading(file.data(), file.size());
    try {
      brush.SerializeTips(ar);
      ok = true;
    } catch (const ArchiveError&) {
      ok = false;
    }
    if (ok && brush.GetTipCount() > 0) brush.SelectTip(0);
  }
  // A kept tip builds at another size, with a preview.
  if (ok && brush.GetTipCount() > 0) {
    brush.m_nSize = 30;
    brush.PrepareTip(48);
  }
  return ok;
}

}  // namespace wyl::fuzz
