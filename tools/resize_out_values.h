// The values of the "Bake/Resize Output" dialog: the output size with its
// proportions locked to the starting size, the percent buttons, and the
// choice the document carries out after the dialog (resize, backup point
// or restore).
#pragma once

namespace wyl {

struct ResizeOutValues {
  static constexpr int kMaxWidth = 25000;
  enum Result { kNone = 0, kResize = 1, kCreateBackup = 2, kRestoreBackup = 3 };

  int width = 200, height = 100;
  int startWidth = 0, startHeight = 0;
  double ratio = 1.0;
  int result = kNone;
  int type = 0;    // 0 bake post-processing and resize, 1 remove it and resize
  int method = 0;  // 0 fast (optimal smooth), 1 art upscale

  // When the dialog opens: the starting size and the proportions. A size
  // that is not positive keeps the ratio 1, so the lock never divides by 0.
  void Start();
  // The starting size times 1, 1.5 or 2 (truncated).
  void ApplyPercent(int percent);
  void Reset();
};

// One tick of the ratio lock with the numbers the two edits hold.
struct RatioLockTick {
  bool widthText = false;  // the width edit is rewritten with width
  bool heightText = false; // the height edit is rewritten with height
};
RatioLockTick TickRatioLock(ResizeOutValues& v, int editWidth, int editHeight);

}  // namespace wyl
