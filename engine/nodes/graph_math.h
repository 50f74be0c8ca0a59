// The evaluator of the Math Expression node's language: one expression of
// PIXEL, VAR1, VAR2, numbers, + - * / % ^, parentheses and the functions RND,
// ABS, SIN, COS, MIN and MAX, in single precision. Errors never stop the
// evaluation; the last one is kept as the node's status text.
#pragma once

#include <string>

#include "engine/nodes/string_tokenizer.h"

namespace wyl::engine {

class CExpressionEvaluator {
 public:
  // Parentheses and operands nested deeper than this are refused.
  static constexpr int kMaxDepth = 256;

  void SetText(const std::string& text);
  void SetVars(double var1, double var2) {
    m_dVar1 = var1;
    m_dVar2 = var2;
  }
  // Evaluates the whole text once with PIXEL = pixel; the error text is kept
  // until cleared (a later error replaces an earlier one).
  float Evaluate(float pixel);
  const std::string& GetError() const { return m_sError; }
  void ClearError() { m_sError.clear(); }

 private:
  float Expression();
  float Term();
  float Power();
  float Factor();
  float Primary();
  void Arguments(int count, float* out);
  void Fail(const std::string& text);

  CStringTokenizer m_Tok;
  std::string m_sError;
  float m_fPixel = 0;
  double m_dVar1 = 0, m_dVar2 = 0;
  int m_nDepth = 0;
};

}  // namespace wyl::engine
