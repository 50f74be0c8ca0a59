// Hand-overs to the sibling programs: the image saved beside an exchange
// file in the per-process temporary folder, the exchange file opened with
// the desktop's open verb, and the watch on the answer file that the wait
// dialogs poll. Every step is checked; a failed step ends the hand-over
// with a message ("title\nbody") and no wait follows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace wyl {

class CISImageEx;

// The document's exchange commands.
enum : int {
  kCmdEditInTamsor = 32950,      // "Edit New Composition in Tamsor"
  kCmdWaitForTamsor = 32951,     // "Wait for Tamsor"
  kCmdEditInVortrel = 32961,     // "Edit Input in Vortrel"
  kCmdWaitForVortrel = 32962,    // "Wait for Vortrel"
  kCmdSendToVortrel = 32965,     // "Send Output to Vortrel"
};

// Which dialog waits for the answer.
enum class SiblingWait { kNone, kTamsor, kVortrel };

// One row of the hand-over table. Null texts are entries the hand-over does
// not write; a null exchange file is a wait without a hand-over.
struct SiblingHandOver {
  int command;
  const char* exchangeFile;
  const char* input;
  const char* output;
  const char* host;
  const char* oneway;
  const char* mimeType;
  const char* sibling;  // "Tamsor" or "Vortrel", for messages
  SiblingWait wait;
};

// The row of a command, or null.
const SiblingHandOver* FindSiblingHandOver(int command);

// What the answer file was like before the sibling was asked (missing
// counts as a state).
struct ExchangeFileState {
  bool exists = false;
  uint64_t size = 0;
  int64_t mtimeNs = 0;
  uint64_t inode = 0;  // a file saved beside and renamed in is a new one
  bool operator==(const ExchangeFileState&) const = default;
};

struct HandOverResult {
  bool ok = false;
  std::filesystem::path exchangeFile;  // empty for a wait without a hand-over
  std::filesystem::path input;
  std::filesystem::path output;        // the file to wait for and load
  ExchangeFileState outputBefore;      // taken before the sibling was started
  SiblingWait wait = SiblingWait::kNone;
  std::string message;                 // "title\nbody" when not ok
};

// Runs a hand-over: saves `image` as a 24-bit BMP to INPUT, writes the
// exchange file (INPUT, OUTPUT, then HOST and ONEWAY where the row has them),
// checks that an application opens the sibling's exchange type, and opens the
// exchange file with the desktop's open verb (waiting up to openerWaitMs for
// the opener's verdict). An answer file left from an earlier hand-over is
// removed first, so the wait never takes it for the sibling's answer.
HandOverResult StartSiblingHandOver(int command, const CISImageEx& image, int openerWaitMs = 3000);

// Loads the sibling's answer; false with a message when it is missing or
// cannot be read as an image.
bool LoadSiblingAnswer(const std::filesystem::path& output, CISImageEx& image, std::string* message);

// The change test of the wait dialogs. Start takes the answer file's first
// state (missing counts as a state); Poll, called every interval, is true
// once the file exists, is not empty, differs from the first state (size,
// nanosecond modification time or file identity) and has kept the same size and time since
// the previous poll, so a file the sibling is still writing is not taken.
class ExchangeOutputWatch {
 public:
  using State = ExchangeFileState;
  // From the file's state now, or from the state a hand-over took before it
  // started the sibling (so a quick answer is not mistaken for the first state).
  void Start(const std::filesystem::path& output);
  void Start(const std::filesystem::path& output, const State& first);
  bool Poll();
  const std::filesystem::path& GetPath() const { return m_Path; }

  static State Read(const std::filesystem::path& path);

 private:
  std::filesystem::path m_Path;
  State m_First;
  State m_Last;
  bool m_bSeenChange = false;
};

}  // namespace wyl
