// The layer stack's services as the program fills them: data files through
// the stock-versus-user overlay, icons from the installed stock content, text
// through the imaging layer's FreeType renderer (the faces the window layer
// uses).
#include "app/program_services.h"

#include "files/user_diff_data.h"
#include "layers/layer.h"
#include "layers/layer_draw_text.h"
#include "platform/core/known_folders.h"

namespace wyl {

void InstallProgramServices() {
  SetLayerDataResolver([](const std::string& product, const std::string& sub, const std::string& name) {
    CUserDiffData overlay(product, sub);
    return std::filesystem::path(overlay.ResolvePath(name));
  });
  SetLayerProgramFolder(GetStockContentFolder());
  SetTextLineRenderer(DefaultTextLineRenderer());
}

}  // namespace wyl
