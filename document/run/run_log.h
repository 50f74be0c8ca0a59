// The painting run's log: the last lines of what the run did, each the
// line's colour code, optionally the time ("hh:mm:ss "), then the text. The
// worker adds lines while the UI thread reads them; the lock guards the lines.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace wyl {

class CRunLog {
 public:
  static constexpr size_t kLogLines = 10;  // lines kept; the oldest goes first

  void AddLogLine(const std::string& text, bool withTime, int colour);
  std::vector<std::string> GetLogLines() const;
  void Clear();

 private:
  mutable std::mutex m_logMutex;
  std::vector<std::string> m_Log;  // guarded by m_logMutex
};

}  // namespace wyl
