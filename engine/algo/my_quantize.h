// The binary-split colour quantiser of the Reduce Colors node: the image
// classes' CMyQuantize (imaging/my_quantize.h) with the engine's build's
// options, so that both deliverables run one algorithm.
#pragma once

#include "imaging/my_quantize.h"

namespace wyl::engine {

using wyl::InvertMatrix3x3;
using wyl::JacobiEigen3;

class CMyQuantize : public wyl::CMyQuantize {
 public:
  CMyQuantize() : wyl::CMyQuantize(Options::Engine()) {}
};

}  // namespace wyl::engine
