// The ratio lock and the size buttons of the bake/resize dialog.
#include <gtest/gtest.h>

#include "tools/resize_out_values.h"

using namespace wyl;

namespace {

struct TickCase {
  int editWidth, editHeight;
  int width, height;  // after the tick
  bool widthText, heightText;
};

TEST(ResizeOutValues, RatioLockTicks) {
  // From 1001 x 500 (ratio 2.002), one tick at a time.
  ResizeOutValues v;
  v.width = 1001;
  v.height = 500;
  v.Start();
  const TickCase ticks[] = {
      {1001, 500, 1001, 500, false, false},     // nothing typed
      {2002, 500, 2002, 1000, false, true},     // a width: the height follows
      {2002, 250, 500, 250, true, false},       // a height: the width follows
      {30000, 250, 25000, 12487, true, true},   // above the limit: 25000 and the height from it
      {25000, 20000, 40039, 20000, true, false},  // a derived width is not limited (20000 x 2.002, truncated) ...
      {40039, 20000, 25000, 12487, true, true},   // ... until the next tick
  };
  for (const TickCase& t : ticks) {
    const RatioLockTick r = TickRatioLock(v, t.editWidth, t.editHeight);
    EXPECT_EQ(v.width, t.width) << t.editWidth << " x " << t.editHeight;
    EXPECT_EQ(v.height, t.height) << t.editWidth << " x " << t.editHeight;
    EXPECT_EQ(r.widthText, t.widthText) << t.editWidth << " x " << t.editHeight;
    EXPECT_EQ(r.heightText, t.heightText) << t.editWidth << " x " << t.editHeight;
  }
  v.ApplyPercent(150);
  EXPECT_EQ(v.width, 1501);  // truncated
  EXPECT_EQ(v.height, 750);
  v.ApplyPercent(200);
  EXPECT_EQ(v.width, 2002);
  v.Reset();
  EXPECT_EQ(v.width, 1001);
  EXPECT_EQ(v.height, 500);
}

TEST(ResizeOutValues, AZeroSizeNeverDividesByZero) {
  ResizeOutValues v;
  v.width = 0;
  v.height = 0;
  v.Start();
  EXPECT_DOUBLE_EQ(v.ratio, 1.0);
  TickRatioLock(v, 300, 0);
  EXPECT_EQ(v.height, 300);
  TickRatioLock(v, -5, 300);
  EXPECT_EQ(v.height, -5);  // what was typed; the document refuses sizes below 1
}

}  // namespace
