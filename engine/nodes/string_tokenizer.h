// CStringTokenizer: splits the text of a Math Expression into tokens:
// numbers, words, quoted strings and single characters, skipping blanks and
// "//", "/* */" and "{ }" comments. Each character is the low 8 bits of its
// UTF-16 code unit.
#pragma once

#include <string>

namespace wyl::engine {

class CStringTokenizer {
 public:
  enum : int {
    kEOF = -1,
    kInteger = -2,
    kDecimal = -3,
    kWord = -4,
    kString = -5,
    kEOL = -6,
  };

  CStringTokenizer();
  virtual ~CStringTokenizer() = default;

  void SetText(const std::string& utf8);
  void Reset(int position = 0);
  int NextToken();
  void PushBack() { m_bPushedBack = 1; }
  std::string ToString() const;
  double GetNumber() const { return m_dNumber; }
  const std::string& GetTokenText() const { return m_sToken; }
  int GetType() const { return m_nType; }
  int ReadChar();

 private:
  std::string m_sText;  // one byte per UTF-16 code unit
  int m_bSlashSlash = 1, m_bSlashStar = 1, m_bBraces = 1, m_bEolSignificant = 0, m_bLowerCase = 0;
  int m_bPushedBack = 0;
  int m_nPeek = ' ';
  unsigned char m_Class[256];
  int m_nType = kEOF;
  int m_nPos = 0;
  int m_nStart = 0;
  int m_bEolSeen = 0;
  int m_nLine = 1;
  std::string m_sToken;
  double m_dNumber = 0;
};

}  // namespace wyl::engine
