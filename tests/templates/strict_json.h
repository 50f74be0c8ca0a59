// A small strict JSON reader for tests, apart from the library the program
// writes with: the whole text must be one value as the JSON grammar gives it
// (no comments, trailing commas, leading zeros, bare control characters,
// broken escapes, invalid UTF-8 or repeated keys); objects keep their order.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace wyl::test {

struct JsonMember;

struct JsonValue {
  enum Kind { kNull, kBool, kInteger, kReal, kString, kArray, kObject } kind = kNull;
  bool boolean = false;
  int64_t integer = 0;
  double real = 0;
  std::string text;
  std::vector<JsonValue> items;
  // An object's members in their order (a pair of a string and a value
  // cannot hold the value's type before it is complete).
  std::vector<JsonMember> members;

  const JsonValue* Find(const std::string& key) const;
};

struct JsonMember {
  std::string first;
  JsonValue second;
};

inline const JsonValue* JsonValue::Find(const std::string& key) const {
  for (const auto& [k, v] : members)
    if (k == key) return &v;
  return nullptr;
}

class StrictJson {
 public:
  // False with *error naming the byte offset and the fault.
  static bool Parse(const std::string& text, JsonValue* out, std::string* error) {
    StrictJson p(text);
    bool ok = p.Value(out, 0);
    if (ok) {
      p.Space();
      if (p.pos_ != text.size()) ok = p.Fail("text after the value");
    }
    if (!ok) *error = p.error_ + " at byte " + std::to_string(p.pos_);
    return ok;
  }

 private:
  explicit StrictJson(const std::string& t) : t_(t) {}
  bool Fail(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }
  void Space() {
    while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r')) ++pos_;
  }
  bool Literal(const char* word) {
    const std::string w(word);
    if (t_.compare(pos_, w.size(), w) != 0) return Fail("unknown word");
    pos_ += w.size();
    return true;
  }
  bool Value(JsonValue* v, int depth) {
    if (depth > 64) return Fail("nested too deeply");
    Space();
    if (pos_ >= t_.size()) return Fail("text ends where a value should be");
    const char c = t_[pos_];
    if (c == '{') return Object(v, depth);
    if (c == '[') return Array(v, depth);
    if (c == '"') return v->kind = JsonValue::kString, String(&v->text);
    if (c == 't') return v->kind = JsonValue::kBool, v->boolean = true, Literal("true");
    if (c == 'f') return v->kind = JsonValue::kBool, v->boolean = false, Literal("false");
    if (c == 'n') return v->kind = JsonValue::kNull, Literal("null");
    return Number(v);
  }
  bool Object(JsonValue* v, int depth) {
    v->kind = JsonValue::kObject;
    ++pos_;
    Space();
    if (pos_ < t_.size() && t_[pos_] == '}') return ++pos_, true;
    for (;;) {
      Space();
      if (pos_ >= t_.size() || t_[pos_] != '"') return Fail("a key must be a string");
      std::string key;
      if (!String(&key)) return false;
      if (v->Find(key)) return Fail("a key repeats");
      Space();
      if (pos_ >= t_.size() || t_[pos_] != ':') return Fail("':' missing after a key");
      ++pos_;
      JsonValue member;
      if (!Value(&member, depth + 1)) return false;
      v->members.push_back(JsonMember{std::move(key), std::move(member)});
      Space();
      if (pos_ < t_.size() && t_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < t_.size() && t_[pos_] == '}') return ++pos_, true;
      return Fail("',' or '}' expected in an object");
    }
  }
  bool Array(JsonValue* v, int depth) {
    v->kind = JsonValue::kArray;
    ++pos_;
    Space();
    if (pos_ < t_.size() && t_[pos_] == ']') return ++pos_, true;
    for (;;) {
      JsonValue item;
      if (!Value(&item, depth + 1)) return false;
      v->items.push_back(std::move(item));
      Space();
      if (pos_ < t_.size() && t_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < t_.size() && t_[pos_] == ']') return ++pos_, true;
      return Fail("',' or ']' expected in an array");
    }
  }
  bool Number(JsonValue* v) {
    const size_t start = pos_;
    auto digits = [&] {
      const size_t from = pos_;
      while (pos_ < t_.size() && t_[pos_] >= '0' && t_[pos_] <= '9') ++pos_;
      return pos_ - from;
    };
    if (pos_ < t_.size() && t_[pos_] == '-') ++pos_;
    const size_t intStart = pos_;
    const size_t intDigits = digits();
    if (intDigits == 0) return Fail("not a value");
    if (intDigits > 1 && t_[intStart] == '0') return Fail("a leading zero");
    bool real = false;
    if (pos_ < t_.size() && t_[pos_] == '.') {
      ++pos_;
      if (digits() == 0) return Fail("no digits after the point");
      real = true;
    }
    if (pos_ < t_.size() && (t_[pos_] == 'e' || t_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < t_.size() && (t_[pos_] == '+' || t_[pos_] == '-')) ++pos_;
      if (digits() == 0) return Fail("no digits in the exponent");
      real = true;
    }
    const std::string n = t_.substr(start, pos_ - start);
    if (real) {
      v->kind = JsonValue::kReal;
      v->real = std::strtod(n.c_str(), nullptr);
    } else {
      v->kind = JsonValue::kInteger;
      v->integer = std::strtoll(n.c_str(), nullptr, 10);
    }
    return true;
  }
  static void PutUtf8(std::string* out, uint32_t cp) {
    if (cp < 0x80) {
      *out += char(cp);
    } else if (cp < 0x800) {
      *out += char(0xC0 | (cp >> 6)), *out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *out += char(0xE0 | (cp >> 12)), *out += char(0x80 | ((cp >> 6) & 0x3F)), *out += char(0x80 | (cp & 0x3F));
    } else {
      *out += char(0xF0 | (cp >> 18)), *out += char(0x80 | ((cp >> 12) & 0x3F));
      *out += char(0x80 | ((cp >> 6) & 0x3F)), *out += char(0x80 | (cp & 0x3F));
    }
  }
  bool Hex4(uint32_t* u) {
    if (pos_ + 4 > t_.size()) return Fail("a short \\u escape");
    *u = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = t_[pos_++];
      const int d = h >= '0' && h <= '9'   ? h - '0'
                    : h >= 'a' && h <= 'f' ? h - 'a' + 10
                    : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                           : -1;
      if (d < 0) return Fail("a bad \\u escape");
      *u = *u * 16 + uint32_t(d);
    }
    return true;
  }
  bool String(std::string* out) {
    ++pos_;  // the opening quote
    for (;;) {
      if (pos_ >= t_.size()) return Fail("a string is not closed");
      const unsigned char c = static_cast<unsigned char>(t_[pos_]);
      if (c == '"') return ++pos_, true;
      if (c < 0x20) return Fail("a control character in a string");
      if (c == '\\') {
        if (++pos_ >= t_.size()) return Fail("a string is not closed");
        const char e = t_[pos_++];
        switch (e) {
          case '"': *out += '"'; break;
          case '\\': *out += '\\'; break;
          case '/': *out += '/'; break;
          case 'b': *out += '\b'; break;
          case 'f': *out += '\f'; break;
          case 'n': *out += '\n'; break;
          case 'r': *out += '\r'; break;
          case 't': *out += '\t'; break;
          case 'u': {
            uint32_t u = 0;
            if (!Hex4(&u)) return false;
            if (u >= 0xDC00 && u <= 0xDFFF) return Fail("a lone low surrogate");
            if (u >= 0xD800 && u <= 0xDBFF) {
              uint32_t low = 0;
              if (t_.compare(pos_, 2, "\\u") != 0) return Fail("a lone high surrogate");
              pos_ += 2;
              if (!Hex4(&low)) return false;
              if (low < 0xDC00 || low > 0xDFFF) return Fail("a lone high surrogate");
              u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            }
            PutUtf8(out, u);
            break;
          }
          default: return Fail("an unknown escape");
        }
        continue;
      }
      // Plain UTF-8: the sequence's length from its lead byte, shortest forms only.
      int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
      if (more < 0 || c == 0xC0 || c == 0xC1 || c > 0xF4) return Fail("invalid UTF-8");
      if (more > 0 && pos_ + size_t(more) >= t_.size()) return Fail("invalid UTF-8");
      uint32_t cp = more == 0 ? c : more == 1 ? (c & 0x1F) : more == 2 ? (c & 0x0F) : (c & 0x07);
      for (int i = 1; i <= more; ++i) {
        const unsigned char k = static_cast<unsigned char>(t_[pos_ + size_t(i)]);
        if ((k & 0xC0) != 0x80) return Fail("invalid UTF-8");
        cp = (cp << 6) | (k & 0x3F);
      }
      const bool overlong = (more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000);
      if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return Fail("invalid UTF-8");
      out->append(t_, pos_, size_t(more) + 1);
      pos_ += size_t(more) + 1;
    }
  }

  const std::string& t_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace wyl::test
