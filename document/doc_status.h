// DocStatus: what a function of the document that a window or a command
// calls answers. Done, refused (missing, cancelled, not allowed or failed) or
// damaged (a file that does not read), with the "title\nbody" text that the
// dark message box shows: the first line is the box's title, the rest its
// body. A success may carry a notice for the user (a file read only in part).
// The rule behind it is document/ERRORS.md.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace wyl {

class [[nodiscard]] DocStatus {
 public:
  enum class Kind : unsigned char { kOk, kRefused, kDamaged };

  DocStatus() = default;
  static DocStatus Ok(std::string notice = {}) { return DocStatus(Kind::kOk, std::move(notice)); }
  static DocStatus Refused(std::string message = {}) { return DocStatus(Kind::kRefused, std::move(message)); }
  static DocStatus Damaged(std::string message = {}) { return DocStatus(Kind::kDamaged, std::move(message)); }
  // Done when `done`, else refused with `message`.
  static DocStatus OkIf(bool done, std::string message = {}) {
    return done ? Ok() : Refused(std::move(message));
  }

  bool IsOk() const { return m_kind == Kind::kOk; }
  bool IsRefused() const { return m_kind == Kind::kRefused; }
  bool IsDamaged() const { return m_kind == Kind::kDamaged; }
  explicit operator bool() const { return IsOk(); }
  Kind GetKind() const { return m_kind; }

  // The text for the message box (on success, the notice); empty: none.
  const std::string& Message() const { return m_message; }
  bool HasMessage() const { return !m_message.empty(); }
  std::string_view Title() const {
    const std::string_view m = m_message;
    return m.substr(0, m.find('\n'));
  }
  std::string_view Body() const {
    const std::string_view m = m_message;
    const size_t nl = m.find('\n');
    return nl == std::string_view::npos ? std::string_view() : m.substr(nl + 1);
  }
  // The answer dropped on purpose (the caller shows nothing either way).
  void Ignore() const {}

 private:
  DocStatus(Kind kind, std::string message) : m_kind(kind), m_message(std::move(message)) {}
  Kind m_kind = Kind::kOk;
  std::string m_message;
};

}  // namespace wyl
