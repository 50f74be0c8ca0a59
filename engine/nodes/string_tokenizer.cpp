// The expression tokenizer of the Math Expression node.
#include "engine/nodes/string_tokenizer.h"

#include <cstdio>

#include "platform/core/text.h"

namespace wyl::engine {

namespace {
constexpr unsigned char kBlank = 1, kDigit = 2, kLetter = 4, kQuote = 8;
}

CStringTokenizer::CStringTokenizer() {
  for (int c = 0; c < 256; ++c) {
    unsigned char f = 0;
    if (c <= 32) f |= kBlank;
    if (c >= '0' && c <= '9') f |= kDigit;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 128) f |= kLetter;
    if (c == '"' || c == '\'') f |= kQuote;
    m_Class[c] = f;
  }
}

void CStringTokenizer::SetText(const std::string& utf8) {
  const std::u16string u = Utf8ToUtf16(utf8);
  m_sText.clear();
  m_sText.reserve(u.size());
  for (char16_t c : u) m_sText.push_back(static_cast<char>(c & 0xFF));
  Reset(0);
}

void CStringTokenizer::Reset(int position) {
  m_bPushedBack = 0;
  m_nLine = 1;
  m_nPeek = ' ';
  m_nPos = m_nStart = position;
  m_nType = kEOF;
  m_bEolSeen = 0;
}

int CStringTokenizer::ReadChar() {
  if (m_nStart < 0 || m_nPos >= static_cast<int>(m_sText.size())) return -1;
  return static_cast<unsigned char>(m_sText[static_cast<size_t>(m_nPos++)]);
}

int CStringTokenizer::NextToken() {
  if (m_bPushedBack) {
    m_bPushedBack = 0;
    return m_nType;
  }
  m_sToken.clear();
  int c = m_nPeek;
  for (;;) {
    if (c < 0) return m_nType = kEOF;
    // Blanks.
    while (c >= 0 && (m_Class[c] & kBlank)) {
      if (c == '\n') ++m_nLine;
      c = ReadChar();
    }
    if (c < 0) {
      m_nPeek = -1;
      return m_nType = kEOF;
    }
    if (c == '/' ) {
      const int d = ReadChar();
      if (d == '/' && m_bSlashSlash) {
        while (c >= 0 && c != '\n' && c != '\r') c = ReadChar();
        continue;
      }
      if (d == '*' && m_bSlashStar) {
        int prev = 0;
        c = ReadChar();
        while (c >= 0 && !(prev == '*' && c == '/')) {
          prev = c;
          c = ReadChar();
        }
        if (c >= 0) c = ReadChar();
        continue;
      }
      m_nPeek = d;
      m_sToken.assign(1, '/');  // not = "/": GCC 12 warns falsely (-Wrestrict) on that form here
      return m_nType = '/';
    }
    if (c == '{' && m_bBraces) {
      while (c >= 0 && c != '}') c = ReadChar();
      if (c >= 0) c = ReadChar();
      continue;
    }
    break;
  }
  if (m_Class[c] & kDigit) {
    double v = 0;
    int decimals = -1;
    while (c >= 0 && ((m_Class[c] & kDigit) || (c == '.' && decimals < 0))) {
      if (c == '.') {
        decimals = 0;
      } else {
        v = v * 10 + (c - '0');
        if (decimals >= 0) ++decimals;
      }
      m_sToken.push_back(static_cast<char>(c));
      c = ReadChar();
    }
    m_nPeek = c;
    for (int i = 0; i < decimals; ++i) v /= 10;
    m_dNumber = v;
    return m_nType = decimals < 0 ? kInteger : kDecimal;
  }
  if (m_Class[c] & kLetter) {
    while (c >= 0 && (m_Class[c] & (kLetter | kDigit))) {
      m_sToken.push_back(static_cast<char>(c));
      c = ReadChar();
    }
    m_nPeek = c;
    return m_nType = kWord;
  }
  if (m_Class[c] & kQuote) {
    const int quote = c;
    c = ReadChar();
    while (c >= 0 && c != quote && c != '\n' && c != '\r') {
      if (c == '\\') {
        c = ReadChar();
        switch (c) {
          case 'a': c = 7; break;
          case 'b': c = 8; break;
          case 'f': c = 12; break;
          case 'n': c = 10; break;
          case 'r': c = 13; break;
          case 't': c = 9; break;
          case 'v': c = 11; break;
          default:
            if (c >= '0' && c <= '7') {
              int v = c - '0';
              for (int k = 0; k < 2; ++k) {
                const int d = ReadChar();
                if (d < '0' || d > '7') {
                  if (d >= 0) --m_nPos;
                  break;
                }
                v = v * 8 + (d - '0');
              }
              c = v & 0xFF;
            }
            break;
        }
        if (c < 0) break;
      }
      m_sToken.push_back(static_cast<char>(c));
      c = ReadChar();
    }
    m_nPeek = (c == quote) ? ReadChar() : c;
    return m_nType = kString;
  }
  m_sToken = std::string(1, static_cast<char>(c));
  m_nPeek = ReadChar();
  return m_nType = c;
}

std::string CStringTokenizer::ToString() const {
  char buf[64];
  switch (m_nType) {
    case kEOF: return "EOF";
    case kEOL: return "EOL";
    case kInteger:
    case kDecimal:
      std::snprintf(buf, sizeof buf, "%f", m_dNumber);
      return buf;
    case kWord:
    case kString: return m_sToken;
    default:
      std::snprintf(buf, sizeof buf, "'%c'", static_cast<char>(m_nType));
      return buf;
  }
}

}  // namespace wyl::engine
