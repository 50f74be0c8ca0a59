// The effect engine's own lists and the script node's source as one driver,
// shared by the libFuzzer target and the replay test of kept inputs. The
// first byte picks the reader, the rest is its input:
//   0  the settings file holding the Run External App node's recent
//      programs, read as the node reads it when it is made;
//   1  keywords looked up in the plug-in list (one per line);
//   2  a script: built and run by a script node on a tiny picture, under a
//      limit of one second of its own work.
// A reader must refuse cleanly or read, never crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/core/node_type.h"
#include "engine/core/user_data.h"
#include "engine/nodes/node_types.h"
#include "engine/nodes/script_node.h"
#include "imaging/quick_bitmap.h"
#include "platform/core/profile.h"

namespace wyl::fuzz {

inline constexpr int kRunExTypeId = 106;

inline std::unique_ptr<engine::CGraphNode> MakeEngineNode(int type) {
  engine::RegisterNodeTypes();
  const engine::NodeTypeInfo* info = engine::CNodeTypeTable::Find(type);
  if (!info) return nullptr;
  std::unique_ptr<engine::CGraphNode> n(info->create(*info));
  n->SetTypeId(type);
  n->Initialize();
  return n;
}

// The program's settings store, in a folder of this process's own; null
// when the store was opened elsewhere before (it is never written then).
inline Profile* FuzzAppProfile() {
  static Profile* p = []() -> Profile* {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("wyl_fuzz_profile_" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    Profile::SetProfileRootForTests(root);
    Profile& app = Profile::App();
    const std::string file = app.GetFilePath().string();
    if (file.compare(0, root.string().size(), root.string()) != 0) return nullptr;
    std::filesystem::create_directories(app.GetFilePath().parent_path(), ec);
    return &app;
  }();
  return p;
}

// True when the reader took the input (a list with entries, a script that ran).
inline bool ReadEngineInput(const uint8_t* data, size_t size) {
  if (size == 0) return false;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      Profile* p = FuzzAppProfile();
      if (!p) return false;
      {
        std::ofstream out(p->GetFilePath(), std::ios::binary | std::ios::trunc);
        out << text;
      }
      p->Reload();
      auto node = MakeEngineNode(kRunExTypeId);
      return node && !node->GetParamLabel(2).empty();
    }
    case 1: {
      static const bool listed = [] {
        engine::AddPluginPath("/usr/lib/wylvora/plugins/emboss.so", "emboss");
        engine::AddPluginPath("/usr/lib/wylvora/plugins/glow.so", "glow");
        return true;
      }();
      (void)listed;
      bool found = false;
      size_t at = 0;
      while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        found = !engine::FindPluginPath(text.substr(at, end - at)).empty() || found;
        at = end + 1;
      }
      return found;
    }
    default: {
      auto node = MakeEngineNode(engine::kTypeScript);
      auto* script = dynamic_cast<engine::CGraphScript*>(node.get());
      if (!script) return false;
      script->SetSource(text);
      script->GetEngine().m_nTimeLimit = 1;
      CQuickBitmap in;
      in.Create(6, 4);
      for (int i = 0; i < 6 * 4 * 4; ++i) in.GetData()[i] = static_cast<uint8_t>(i * 29);
      return script->Process(&in) == 1;
    }
  }
}

}  // namespace wyl::fuzz
