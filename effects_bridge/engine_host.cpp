// The engine's host interface filled from the program's handlers: one set of
// handlers behind a lock, reached through plain C trampolines.
#include "effects_bridge/engine_host.h"

#include <cstring>
#include <mutex>

#include "engine/api/vortrel.h"

namespace wyl {

namespace {

std::mutex g_mutex;
EngineHostServices& Services() {
  static EngineHostServices s;
  return s;
}
EngineHostServices Copy() {
  std::lock_guard lock(g_mutex);
  return Services();
}

int Request(void*, int node_id, int code) {
  const EngineHostServices s = Copy();
  return s.request ? s.request(node_id, code) : 0;
}

int MessageBoxCall(void*, const char* text, unsigned type) {
  const EngineHostServices s = Copy();
  if (s.messageBox) return s.messageBox(text ? text : "", type);
  return (type & 0xF) == 4 ? 7 : 1;
}

const char* Text(const char* t) { return t ? t : ""; }

// Copies a chosen path into the engine's buffer; a path that does not fit
// is refused, not cut.
int HandBack(bool ok, const std::string& path, char* chosen, int size) {
  if (!ok || path.empty() || path.size() + 1 > static_cast<size_t>(size)) return 0;
  std::memcpy(chosen, path.c_str(), path.size() + 1);
  return 1;
}

int SaveFile(void*, const char* title, const char* filter, const char* name, char* chosen, int size) {
  const EngineHostServices s = Copy();
  if (!s.saveFile || !chosen || size <= 0) return 0;
  std::string path;
  return HandBack(s.saveFile(Text(title), Text(filter), Text(name), &path), path, chosen, size);
}

int OpenFile(void*, const char* title, const char* filter, const char* name, const char* folder, char* chosen,
             int size) {
  const EngineHostServices s = Copy();
  if (!s.openFile || !chosen || size <= 0) return 0;
  std::string path;
  return HandBack(s.openFile(Text(title), Text(filter), Text(name), Text(folder), &path), path, chosen, size);
}

void Beep(void*, unsigned type) {
  const EngineHostServices s = Copy();
  if (s.beep) s.beep(type);
}

}  // namespace

void InstallEngineHostServices(EngineHostServices services) {
  {
    std::lock_guard lock(g_mutex);
    Services() = std::move(services);
  }
  const VortrelHost host{nullptr, &Request, &MessageBoxCall, &SaveFile, &Beep, &OpenFile};
  vortrel_SetHost(&host);
}

void RemoveEngineHostServices() {
  vortrel_SetHost(nullptr);
  std::lock_guard lock(g_mutex);
  Services() = EngineHostServices{};
}

}  // namespace wyl
