// Film Simulation: the preset list, the CLUT cache and the trilinear look-up.
#include "engine/nodes/graph_film.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "engine/core/record.h"
#include "engine/core/user_data.h"
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"
#include "imaging/is_image_ex.h"
#include "platform/core/text.h"

namespace wyl::engine {

namespace fs = std::filesystem;

namespace {
std::mutex g_folder_mutex;
std::vector<fs::path> g_test_folders;

std::vector<fs::path> FilmFolders() {
  {
    std::lock_guard lock(g_folder_mutex);
    if (!g_test_folders.empty()) return g_test_folders;
  }
  return {ProgramFolder() / "film", CUserData().GetFolder("film")};
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

void SetFilmFoldersForTests(const std::vector<fs::path>& folders) {
  std::lock_guard lock(g_folder_mutex);
  g_test_folders = folders;
}

class CGraphFilm : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

  void BuildPresetList() {
    m_Presets.clear();
    for (const fs::path& folder : FilmFolders()) AddFolderPresets(folder);
    // Sorted by the path without its extension, ordinally by UTF-16 code unit.
    auto key = [](const fs::path& p) {
      std::u16string s = Utf8ToUtf16(p.string());
      if (s.size() >= 4) s.resize(s.size() - 4);
      return s;
    };
    std::stable_sort(m_Presets.begin(), m_Presets.end(),
                     [&](const fs::path& a, const fs::path& b) { return key(a) < key(b); });
    std::string names;
    for (size_t i = 0; i < m_Presets.size(); ++i) {
      std::string n = m_Presets[i].stem().string();
      std::replace(n.begin(), n.end(), '_', ' ');
      if (!n.empty() && n[0] >= 'a' && n[0] <= 'z') n[0] = static_cast<char>(n[0] - 'a' + 'A');
      if (i) names += '|';
      names += n;
    }
    SetParamEntry(2, names, 0, 0, static_cast<double>(m_Presets.size()), kKindDropDown);
    m_bListBuilt = 1;
  }

  void SerializeExtra(CRecord& ar, int) override {
    if (ar.IsStoring()) {
      const int i = static_cast<int>(GetParam(2));
      ar.WriteString(i >= 0 && i < static_cast<int>(m_Presets.size()) ? m_Presets[static_cast<size_t>(i)].filename().string()
                                                                      : std::string());
      return;
    }
    BuildPresetList();
    const std::string name = LowerAscii(ar.ReadString());
    int found = 0;
    if (!name.empty())
      for (size_t i = 0; i < m_Presets.size(); ++i)
        if (LowerAscii(m_Presets[i].filename().string()) == name) found = static_cast<int>(i);
    SetParam(2, found);
  }

  void GetPublishedParam(int index, CGraphParamEntry* entry) override {
    if (index != 2 || !entry) return;
    entry->label = GetParamLabel(2);
    entry->value = GetParam(2);
    double lo = 0, hi = 0;
    Params().GetRange(2, lo, hi);
    entry->max = hi;
  }

  std::string GetParamSaveText(int index, const std::string& text) override {
    return index == 2 ? "<loaded on runtime>" : text;
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const int i = static_cast<int>(GetParam(2));
    if (!m_bListBuilt) BuildPresetList();
    const fs::path wanted =
        i >= 0 && i < static_cast<int>(m_Presets.size()) ? m_Presets[static_cast<size_t>(i)] : fs::path();
    if (wanted != m_LoadedPath) LoadClut(wanted);
    if (m_Clut.HasImage() && m_nLevel > 1) ApplyClut(GetParam(0) * 0.01);
    return 1;
  }

 private:
  void AddFolderPresets(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      if (LowerAscii(it->path().extension().string()) == ".png") m_Presets.push_back(it->path());
    }
  }

  void LoadClut(const fs::path& path) {
    m_LoadedPath = path;
    m_Clut.Free();
    m_nLevel = 0;
    std::string status = "Invalid CLUT!";
    if (!path.empty()) {
      if (m_Clut.LoadPNG16(path) == kISOk && m_Clut.HasImage() && m_Clut.m_nBits == 48) {
        status = "48 bit CLUT loaded";
      } else {
        m_Clut.Free();
        m_Clut.m_bForceRGB = 1;
        if (m_Clut.LoadFile(path) == kISOk && m_Clut.HasImage() && m_Clut.m_nBits == 24) status = "24 bit CLUT loaded";
        else m_Clut.Free();
      }
    }
    if (m_Clut.HasImage()) {
      const int w = static_cast<int>(m_Clut.m_nWidth);
      int L = 2;
      while (static_cast<int64_t>(L) * L * L < w) ++L;
      // A 1 x 1 picture would pass with L = 1 but the look-up needs two
      // samples per axis; it is refused like any other bad geometry.
      if (m_Clut.m_nWidth != m_Clut.m_nHeight || static_cast<int64_t>(L) * L * L != w) {
        m_Clut.Free();
        if (w == 1) status = "Invalid CLUT!";
      } else {
        m_nLevel = L;
      }
    }
    SetParamEntry(3, status, 0, 0, 1, kKindSection);
  }

  void ApplyClut(double s) {
    const int N = m_nLevel * m_nLevel;
    const bool wide = m_Clut.m_nBits == 48;
    const uint8_t* p8 = m_Clut.GetPixels();
    const uint16_t* p16 = reinterpret_cast<const uint16_t*>(m_Clut.GetPixels());
    const double scale = wide ? 1.0 / 65535 : 1.0 / 255;
    auto sample = [&](int r, int g, int b, int c) -> double {
      const int64_t idx = (static_cast<int64_t>(r) + static_cast<int64_t>(N) * g + static_cast<int64_t>(N) * N * b) * 3 + c;
      return (wide ? p16[idx] : p8[idx]) * scale;
    };
    auto axis = [&](int v, int& i, double& f) {
      const double x = (N - 1) * v / 255.0;
      i = std::clamp(static_cast<int>(x), 0, N - 2);
      f = x - i;
    };
    uint8_t* px = m_Output.GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    for (int64_t p = 0; p < n; ++p, px += 4) {
      const int R = px[2], G = px[1], B = px[0];
      int i, j, k;
      double f, g, h;
      axis(R, i, f);
      axis(G, j, g);
      axis(B, k, h);
      const int in[3] = {R, G, B};
      double out[3];
      for (int c = 0; c < 3; ++c) {
        auto along_r = [&](int jj, int kk) { return sample(i, jj, kk, c) * (1 - f) + sample(i + 1, jj, kk, c) * f; };
        const double c0 = along_r(j, k) * (1 - g) + along_r(j + 1, k) * g;
        const double c1 = along_r(j, k + 1) * (1 - g) + along_r(j + 1, k + 1) * g;
        double v = (c0 * (1 - h) + c1 * h) * 255;
        if (s != 1) v = in[c] * (1 - s) + v * s;
        out[c] = v;
      }
      px[2] = ClampByte(out[0]);
      px[1] = ClampByte(out[1]);
      px[0] = ClampByte(out[2]);
    }
  }

  std::vector<fs::path> m_Presets;
  fs::path m_LoadedPath;
  int m_nLevel = 0;
  CISImageEx m_Clut;
  int m_bListBuilt = 0;
};

static const NodeParamDecl kFilmParams[] = {
    {"Strength", 100, 0, 100, kKindSlider, 0},
    {"Film Presets", 0, 0, 1, kKindSection, 0},
    {"", 0, 0, 0, kKindDropDown, 0},
    {"CLUT", 0, 0, 1, kKindSection, 0},
    {"Vortrel", 0, 0, 1, kKindDivider, 0},
    {"The film presets are Hald colour lookup images in the film folders; add your own PNG files there.", 0, 0,
     1, kKindNote, 0},
    {"The trademark names in the Presets are for informational purposes only and to hint at similarities with a "
     "certain film stock.",
     0, 0, 1, kKindNote, 0},
};

const NodeTypeInfo kFilmType = {
    .type_id = 117, .class_name = "CGraphFilm", .display_name = "Film Simulation", .keyword = "Film",
    .description = "Film Simulation", .category = 0, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark,
    .width = 90, .height = 60, .body_color = 0x330066, .caption_color = 0x828282, .params = kFilmParams,
    .create = &MakeNode<CGraphFilm>,
};

}  // namespace wyl::engine
