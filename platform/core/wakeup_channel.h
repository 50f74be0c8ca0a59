// The wake-up channel: a second start of the program hands a path to the
// running one and ends. The running process listens on a per-user local
// socket named after the wake-up message "corvantiWYL_Wakeup" in a private
// (0700) folder of the runtime folder; a sender connects and writes the path.
// What arrives is checked (length, valid UTF-8, no NUL, sender is this
// user) and handed to a callback; the receiver opens nothing itself.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace wyl {

constexpr const char* kWakeupMessageName = "corvantiWYL_Wakeup";
// The longest path the channel carries, in UTF-16 units, as the shared
// section of the other platform held it.
constexpr size_t kMaxWakeupPathChars = 256;

// The socket's path: <runtime folder>/wylvora-<uid>/corvantiWYL_Wakeup.
std::filesystem::path GetWakeupSocketPath();
// For tests: the folder that holds the socket (empty restores the rule).
void SetWakeupFolderForTests(const std::filesystem::path& folder);

class WakeupListener {
 public:
  // Called on the listener's own thread with each path received (UTF-8;
  // empty when the sender sent an empty path, as a bare wake-up).
  using Callback = std::function<void(const std::string& path)>;

  WakeupListener() = default;
  ~WakeupListener();  // stops
  WakeupListener(const WakeupListener&) = delete;
  WakeupListener& operator=(const WakeupListener&) = delete;

  // Starts listening. False when another process of this user already
  // listens (this one should send its path there and end) or the socket
  // cannot be made (*error says which).
  bool Start(Callback callback, std::string* error = nullptr);
  void Stop();
  bool IsListening() const { return listen_fd_ >= 0; }

 private:
  void Run();
  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  std::filesystem::path socket_path_;
  Callback callback_;
  std::thread thread_;
};

// Sends a path to the listening process. False when none listens, the path
// is too long, or the send fails.
bool SendWakeupPath(const std::string& path, std::string* error = nullptr);

}  // namespace wyl
