#include "document/run/run_log.h"

#include <cstdio>
#include <ctime>

namespace wyl {

void CRunLog::AddLogLine(const std::string& text, bool withTime, int colour) {
  std::string line = std::to_string(colour);
  if (withTime) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", local.tm_hour, local.tm_min, local.tm_sec);
    line += stamp;
  }
  line += text;
  std::lock_guard<std::mutex> lock(m_logMutex);
  m_Log.push_back(std::move(line));
  if (m_Log.size() > kLogLines) m_Log.erase(m_Log.begin());
}

std::vector<std::string> CRunLog::GetLogLines() const {
  std::lock_guard<std::mutex> lock(m_logMutex);
  return m_Log;
}

void CRunLog::Clear() {
  std::lock_guard<std::mutex> lock(m_logMutex);
  m_Log.clear();
}

}  // namespace wyl
