// The process-wide switch of the stroke engine's eight-lane AVX2 paths. It
// is on when the platform layer's processor check allows AVX2 code; tests
// and benchmarks may turn it off to run the scalar paths on the same inputs
// (both give the same bytes and scores).
#pragma once

namespace wyl {

bool StrokeAvx2Enabled();
// On takes effect only where the processor and the system allow AVX2.
void SetStrokeAvx2Enabled(bool on);
bool StrokeAvx2Available();

}  // namespace wyl
