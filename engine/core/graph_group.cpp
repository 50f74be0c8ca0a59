// Node groups: the settings table, face plates, colours and the group record.
#include "engine/core/graph_group.h"

#include <algorithm>

#include "engine/core/image_record.h"
#include "engine/core/record.h"
#include "engine/core/user_data.h"

namespace wyl::engine {

static const int kGroupPalette[14] = {14985354, 7724031, 10472893, 10460912, 14788282, 11845530, 8632055,
                                      12626904, 8648635,  9093604, 9102482,  12815076, 16249219, 8624375};

CGraphGroup::CGraphGroup() {
  m_Params.Add("Group", 0, 0, 0, 7, 0);
  m_Params.Add("Minimize to Black Box", 0, 0, 1, 1, 0);
  m_Params.Add("Enclose to Device Box ", 0, 0, 1, 18, 9);
  m_Params.Add("Device Box hide and lock all wires and objects", 0, 0, 1, 10, 0);
  m_Params.Add("Device Box Face Plate", 0, 0, 1, 2, 0);
  m_Params.Add("Solid Color|Metal Faceplate|Scratched Metal|Blueprint|Wooden Box|Hazard|Soft Grunge|"
               "Perforated Metal|Custom (Load Face Plate)",
               0, 0, 8, 8, 0);
  m_Params.Add("Custom Front Plate file", 0, 0, 1, 2, 0);
  m_Params.Add("<file>", 0, 0, 1, 5, 0);
  m_Params.Add("Solid Color", 0x463E35, 0, 16777215, 4, 0x463E35);
  m_Params.Add("Double-Click Go Inside Group", 0, 0, 1, 1, 0);
  m_Params.Add("Mask Channel", 1, 0, 1, 2, 1);
  m_Params.Add("Default (Intensity)|Alpha Channel", 0, 0, 2, 8, 0);
  m_Params.SetShownRows(8);
}

void CGraphGroup::SetName(const std::string& name) {
  m_Params.Set(0, name, 0, 0, 0, 7, 0, 0);
  m_Params.SetAux(0, 0);
  m_sName = name;
}

void CGraphGroup::ApplyParams() {
  m_sName = m_Params.GetLabel(0);
  m_crSolid = static_cast<Colorref>(m_Params.GetValue(8));
  m_nMaskChannel = static_cast<uint8_t>(m_Params.GetValue(11));
  LoadFacePlate();
}

void CGraphGroup::LoadFacePlate() {
  static const char* const kPlates[8] = {nullptr,      "metal.png",  "scratched.png", "blueprint.png",
                                         "wood.png",   "hazard.png", "grunge.png",    "perforated.png"};
  const int choice = static_cast<int>(m_Params.GetValue(5));
  if (choice == 0) {
    m_FacePlate.Free();
    return;
  }
  if (choice != m_nLoadedPlate) m_FacePlate.Free();
  if (m_Params.GetValue(6) == 1 && choice == m_nCustomPlate) {
    m_FacePlate.Free();
    m_Params.SetValue(6, 0);
  }
  if (m_FacePlate.IsValid()) return;
  m_nLoadedPlate = choice;
  std::filesystem::path path;
  if (choice >= 1 && choice <= 7) {
    path = ModulesFolder() / kPlates[choice];
  } else if (choice == m_nCustomPlate) {
    const std::string label = m_Params.GetLabel(7);
    if (label != "<file>") path = label;
  }
  CQuickBitmap pic;
  if (path.empty() || !LoadPictureFile(path, pic)) return;
  const int w = pic.GetWidth(), h = pic.GetHeight();
  if (w > 512 || h > 512) {
    if (w > h)
      pic.Resize(512, std::max(1, 512 * h / w));
    else
      pic.Resize(std::max(1, 512 * w / h), 512);
  }
  m_FacePlate.CopyFrom(pic);
}

Colorref CGraphGroup::PaletteEntry(int n) {
  const int i = n < 1 ? 0 : (n - 1) % 14;
  return static_cast<Colorref>(kGroupPalette[i]);
}

Colorref CGraphGroup::GetColor(bool highlight) const {
  const Colorref c = PaletteEntry(m_nId);
  auto ch = [&](int v) { return highlight ? (8 * v + 515) / 10 : (800 * v + 500) / 1000; };
  return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

Colorref MixColors(Colorref a, Colorref b, int weight) {
  const int d = weight < 100 ? 100 : 1000;
  const int e = weight < 100 ? 50 : 500;
  auto mix = [&](int x, int y) { return (weight * x + (d - weight) * y + e) / d; };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

void CGraphGroup::Serialize(CRecord& ar, int no_images) {
  if (ar.IsStoring()) {
    ar.WriteInt(m_nId);
    ar.WriteString(m_sName);
    ar.WriteByte(m_nKind);
    ar.WriteInt(m_bMinimized);
    ar.WriteInt(m_bEnclosed);
    m_Params.Serialize(ar);
    const int has_plate = (!no_images && m_FacePlate.IsValid()) ? 1 : 0;
    ar.WriteInt(has_plate);
    if (has_plate) WriteImageRecord(ar, m_FacePlate);
    ar.WriteInt(m_nReserved);
    ar.WriteInt(m_nMaskNodeId);
    ar.WriteByte(m_nMaskChannel);
    ar.WriteInt(1);
    ar.WriteInt(m_nExtension);
    ar.WriteInt(0);
    return;
  }
  m_nId = ar.ReadInt();
  SetName(ar.ReadString());
  m_nKind = ar.ReadByte();
  m_bMinimized = ar.ReadInt();
  m_bEnclosed = ar.ReadInt();
  m_Params.Serialize(ar);
  if (ar.ReadInt()) {
    CQuickBitmap pic;
    ReadImageRecord(ar, pic);
    if (pic.IsValid()) m_FacePlate.CopyFrom(pic);
  }
  m_nReserved = ar.ReadInt();
  m_nMaskNodeId = ar.ReadInt();
  m_nMaskChannel = ar.ReadByte();
  if (no_images) ApplyParams();
  m_nExtension = 0;
  m_rcFrame = Rect();
  const int ext = ar.ReadInt();
  if (ext > 0) {
    m_nExtension = ar.ReadInt();
    ar.ReadInt();
  }
  m_Params.SetShownRows(m_nKind == 1 ? 10 : 8);
}

}  // namespace wyl::engine
