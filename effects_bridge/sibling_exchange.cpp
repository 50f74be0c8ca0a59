// The sibling hand-overs: the table of commands, the checked sequence that
// saves, writes and opens, and the answer file's change test.
#include "effects_bridge/sibling_exchange.h"

#include <sys/stat.h>

#include "effects_bridge/shell_reg.h"
#include "imaging/is_image_ex.h"
#include "platform/core/desktop_registration.h"
#include "platform/core/files_util.h"
#include "platform/core/process.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHostName = "WYL 4";

const SiblingHandOver kHandOvers[] = {
    {kCmdEditInTamsor, "tsexfile.tamsor", "tsexinp.bmp", "tsexout.bmp", nullptr, nullptr, kMimeExchangeTamsor,
     "Tamsor", SiblingWait::kTamsor},
    {kCmdEditInVortrel, "vtexfile.vortrel", "tsexinp.bmp", "tsexout.bmp", kHostName, nullptr, kMimeExchangeVortrel,
     "Vortrel", SiblingWait::kVortrel},
    {kCmdSendToVortrel, "vtexoutput.vortrel", "wyloutp.bmp", "wyloutp.bmp", kHostName, "yes", kMimeExchangeVortrel,
     "Vortrel", SiblingWait::kNone},
    {kCmdWaitForTamsor, nullptr, nullptr, "tsexout.bmp", nullptr, nullptr, kMimeExchangeTamsor, "Tamsor",
     SiblingWait::kTamsor},
    {kCmdWaitForVortrel, nullptr, nullptr, "tsexout.bmp", nullptr, nullptr, kMimeExchangeVortrel, "Vortrel",
     SiblingWait::kVortrel},
};

constexpr int kBmpType = 2;  // 24-bit BMP

std::string CannotConnect(const std::string& body) { return "Cannot Connect!\n" + body; }

}  // namespace

const SiblingHandOver* FindSiblingHandOver(int command) {
  for (const SiblingHandOver& h : kHandOvers) {
    if (h.command == command) return &h;
  }
  return nullptr;
}

HandOverResult StartSiblingHandOver(int command, const CISImageEx& image, int openerWaitMs) {
  HandOverResult r;
  const SiblingHandOver* h = FindSiblingHandOver(command);
  if (!h) {
    r.message = CannotConnect("This command hands nothing to another program.");
    return r;
  }
  r.wait = h->wait;
  r.output = CShellReg::GetTempFilePath(h->output);
  if (!h->exchangeFile) {  // a wait for an answer of an earlier hand-over
    r.outputBefore = ExchangeOutputWatch::Read(r.output);
    r.ok = true;
    return r;
  }
  const std::string sibling = h->sibling;
  // Without an application for the exchange type nothing would ever answer.
  if (FindMimeTypeHandler(h->mimeType).empty()) {
    r.message = CannotConnect("There is no application associated with the " + sibling +
                              " filename extension.\nYou need to install " + sibling +
                              " from corvanti and run it at least once.");
    return r;
  }
  r.input = CShellReg::GetTempFilePath(h->input);
  r.exchangeFile = CShellReg::GetTempFilePath(h->exchangeFile);
  if (!image.HasImage()) {
    r.message = CannotConnect("There is no image to hand to " + sibling + ".");
    return r;
  }
  if (r.output != r.input) {
    std::error_code ec;
    fs::remove(r.output, ec);
    if (fs::exists(fs::symlink_status(r.output, ec))) {
      r.message = CannotConnect("An old answer file could not be removed:\n" + r.output.string());
      return r;
    }
  }
  if (uint32_t st = image.SaveFile(r.input, kBmpType); st != 0) {
    r.message = CannotConnect("The image could not be saved for " + sibling + ":\n" + r.input.string() + "\n" +
                              CISImageEx::GetErrorText(st));
    return r;
  }
  CShellReg reg;
  reg.AddKeyValue("input", r.input.string());
  reg.AddKeyValue("output", r.output.string());
  if (h->host) reg.AddKeyValue("host", h->host);
  if (h->oneway) reg.AddKeyValue("oneway", h->oneway);
  r.outputBefore = ExchangeOutputWatch::Read(r.output);
  std::string error;
  if (!reg.WriteExchangeFile(r.exchangeFile, &error)) {
    r.message = CannotConnect("The exchange file could not be written:\n" + r.exchangeFile.string() + "\n" + error);
    return r;
  }
  if (!ShellOpenChecked(r.exchangeFile.string(), openerWaitMs, &error)) {
    r.message = CannotConnect(sibling + " could not be started:\n" + error);
    return r;
  }
  r.ok = true;
  return r;
}

bool LoadSiblingAnswer(const fs::path& output, CISImageEx& image, std::string* message) {
  if (!FileExists(output)) {
    if (message) *message = "Exchange Error\nThe answer file is missing:\n" + output.string();
    return false;
  }
  CISImageEx loaded;
  if (uint32_t st = loaded.LoadFile(output); st != 0 || !loaded.HasImage()) {
    if (message) {
      *message = "Exchange Error\nThe answer file could not be read:\n" + output.string() + "\n" +
                 CISImageEx::GetErrorText(st);
    }
    return false;
  }
  image.TakeOver(loaded);
  return true;
}

ExchangeOutputWatch::State ExchangeOutputWatch::Read(const fs::path& path) {
  State s;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
  s.exists = true;
  s.size = static_cast<uint64_t>(st.st_size);
  s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.inode = static_cast<uint64_t>(st.st_ino);
  return s;
}

void ExchangeOutputWatch::Start(const fs::path& output) { Start(output, Read(output)); }

void ExchangeOutputWatch::Start(const fs::path& output, const State& first) {
  m_Path = output;
  m_First = first;
  m_Last = m_First;
  m_bSeenChange = false;
}

bool ExchangeOutputWatch::Poll() {
  const State now = Read(m_Path);
  if (!now.exists || now.size == 0 || now == m_First) {
    m_bSeenChange = false;
    m_Last = now;
    return false;
  }
  const bool settled = m_bSeenChange && now == m_Last;
  m_bSeenChange = true;
  m_Last = now;
  return settled;
}

}  // namespace wyl
