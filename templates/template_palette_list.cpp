// Texts and rules of the template editor's palette list.
#include "templates/template_palette_list.h"

namespace wyl {

namespace {

std::string AfterLastSeparator(const std::string& s) {
  const size_t p = s.find_last_of("/\\");
  return p == std::string::npos ? s : s.substr(p + 1);
}

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
  for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += with.size()) s.replace(at, what.size(), with);
}

}  // namespace

bool IsInternalPaletteFile(const std::string& file) {
  return file.size() >= 3 && file.compare(file.size() - 3, 3, "tmp") == 0;
}

std::string PaletteListText(const EditorPalette& p) {
  const size_t tmp = p.file.find(".tmp");
  if (tmp != std::string::npos && tmp >= 2) return p.name + " <internal>";
  if (!p.file.empty() && p.file != "<default>") return p.name + " (" + AfterLastSeparator(p.file) + ")";
  return p.name;
}

std::string InternalPaletteText(const std::string& file) {
  std::string n = AfterLastSeparator(file);
  ReplaceAll(n, "zeftmpp", "Palette ");
  ReplaceAll(n, ".tmp", "");
  return "<INTERNAL> " + n;
}

bool IsAcceptedAltColourSize(int w, int h) { return w == h && (w == 3000 || w == 6000); }

EditorPaletteList::EditorPaletteList() { m_entries.push_back({"Default", "<default>", {}}); }

std::vector<std::string> EditorPaletteList::ListTexts() const {
  std::vector<std::string> out;
  for (const EditorPalette& p : m_entries) out.push_back(PaletteListText(p));
  return out;
}

PaletteSelectionView EditorPaletteList::Select(int index) {
  PaletteSelectionView v;
  if (index < 0 || index >= static_cast<int>(m_entries.size())) {
    m_nSelected = -1;
    return v;
  }
  m_nSelected = index;
  const EditorPalette& p = m_entries[size_t(index)];
  v.deleteEnabled = index >= 1;
  const std::string file = p.file.empty() ? "<default>" : p.file;
  v.internal = IsInternalPaletteFile(file);
  if (v.internal) v.internalText = InternalPaletteText(file);
  v.name = p.name;
  v.altColour = file;
  return v;
}

bool EditorPaletteList::Add(const std::string& name, const std::string& altColour, const std::string& alphaMapPath,
                            const PalettePicture& picture, const std::function<void(const std::string&)>& tell) {
  if (name == "Default") {
    if (tell) tell("Palette Name\nName your new Palette differently than 'Default'.");
    return false;
  }
  if (altColour == "<default>") {
    if (tell) tell("Palette File\nThe new Palette needs a color file (Alt. Color Jpg)");
    return false;
  }
  if (alphaMapPath.empty() || altColour.empty()) return false;
  m_entries.push_back({name, altColour, picture});
  m_nSelected = static_cast<int>(m_entries.size()) - 1;
  return true;
}

bool EditorPaletteList::Delete() {
  if (m_nSelected < 1 || m_nSelected >= static_cast<int>(m_entries.size())) return false;
  m_entries.erase(m_entries.begin() + m_nSelected);
  if (m_nSelected >= static_cast<int>(m_entries.size())) m_nSelected = static_cast<int>(m_entries.size()) - 1;
  return true;
}

bool EditorPaletteList::Update(const std::string& name, const std::string& altColour, const PalettePicture& picture) {
  if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_entries.size())) return false;
  EditorPalette& p = m_entries[size_t(m_nSelected)];
  p.name = name;
  p.file = altColour;
  if (p.picture.HasPixels()) p.picture = picture;
  return true;
}

}  // namespace wyl
