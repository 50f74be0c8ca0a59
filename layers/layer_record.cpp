// The layer-stack record (magic 564329) and the layer record, stored and
// loaded; the ".lyr" preset file is one stack record and an int 0.
//
// Records travel inside preset files and template packs from other users,
// so a load checks everything before it is used: counts against what is
// left, type ids against the table, numbers for being finite, and the knob
// values against the type's own ranges. The stack is replaced only once the
// whole record has been read.
#include <cmath>
#include <cstring>

#include "layers/layer_master.h"
#include "layers/layer_types.h"
#include "platform/core/archive.h"

namespace wyl {

namespace {
constexpr int32_t kStackMagic = 564329;
constexpr int32_t kSpareNameType = 16777215;
constexpr size_t kMaxLabel = 4096;

double ReadFinite(Archive& ar, const char* what) {
  const double v = ar.ReadDouble();
  if (!std::isfinite(v)) throw ArchiveError(std::string("layer record: ") + what + " is not a number");
  return v;
}

int BaseKind(int kind) { return kind >= 150 ? kind - 150 : kind; }
bool IsTextRowKind(int kind) {
  const int k = BaseKind(kind);
  return k == 5 || k == 7 || k == 9 || k == 17 || k == 23;
}
bool IsPadKind(int kind) {
  const int k = BaseKind(kind);
  return k == 20 || k == 21 || k == 22 || k == 15;
}

// The loaded knobs give their values to the type's own knobs: labels,
// kinds and ranges stay the type's (a text row keeps the loaded text), and
// every value is clamped into the type's range. A knob the file lacks keeps
// its default.
void MergeKnobs(CGraphParameter& own, const CGraphParameter& loaded) {
  const int n = std::min(own.GetCount(), loaded.GetCount());
  for (int i = 0; i < n; ++i) {
    CGraphParamEntry* o = own.GetEntry(i);
    const CGraphParamEntry* f = loaded.GetEntry(i);
    if (!o || !f) continue;
    if (std::isfinite(f->value)) {
      if (o->min < o->max)
        o->value = std::clamp(f->value, o->min, o->max);
      else if (!IsTextRowKind(o->kind))
        o->value = f->value == o->min ? f->value : o->value;
    }
    if (IsPadKind(o->kind) && std::isfinite(f->aux)) o->aux = std::clamp(f->aux, 0.0, 1.0);
    if (IsTextRowKind(o->kind)) o->label = f->label.size() > kMaxLabel ? f->label.substr(0, kMaxLabel) : f->label;
  }
}
}  // namespace

void CLayer::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << m_nTypeId << m_x0 << m_y0 << m_x1 << m_y1 << m_bWholeFrame << m_nOpacity << m_nBlendMode << m_bVisible
       << m_bClip << m_nUniqueId << m_crSwatch << m_bLocked << m_strSourceName;
    m_Params.Serialize(ar);
    ar << static_cast<int32_t>(HasLUT() ? 1 : 0);
    if (HasLUT()) {
      ar.WriteBytes(m_LUT.data(), 256);
      ar << static_cast<int32_t>(m_CurvePoints.size());
      for (const auto& p : m_CurvePoints) ar << p.first << p.second;
    }
    if (m_nTypeId == kSpareNameType) ar << m_strSpareName;
    ar << static_cast<int32_t>(0);
    SerializeExtra(ar);
    return;
  }
  // Loading into a layer fresh from the factory.
  const int32_t type = ar.ReadInt32();
  if (type != m_nTypeId) throw ArchiveError("layer record: the type id does not match its entry");
  m_x0 = ReadFinite(ar, "x0");
  m_y0 = ReadFinite(ar, "y0");
  m_x1 = ReadFinite(ar, "x1");
  m_y1 = ReadFinite(ar, "y1");
  for (double v : {m_x0, m_y0, m_x1, m_y1})
    if (std::fabs(v) > 1000) throw ArchiveError("layer record: placement rectangle out of range");
  m_bWholeFrame = ar.ReadInt32() != 0 ? 1 : 0;
  m_nOpacity = std::clamp(ar.ReadInt32(), 0, 100);
  const int32_t blend = ar.ReadInt32();
  if (blend < 0 || blend >= kBlendModeCount) throw ArchiveError("layer record: unknown blend mode");
  m_nBlendMode = blend;
  m_bVisible = ar.ReadInt32() != 0 ? 1 : 0;
  m_bClip = ar.ReadInt32() != 0 ? 1 : 0;
  m_nUniqueId = ar.ReadInt32();
  if (m_nUniqueId < 0 || m_nUniqueId > 100000000) throw ArchiveError("layer record: unique id out of range");
  m_crSwatch = ar.ReadInt32() & 0xFFFFFF;
  m_bLocked = ar.ReadInt32() != 0 ? 1 : 0;
  // The source image name names a temporary image of this process; the
  // type's own name is kept, whatever the file says.
  (void)ar.ReadString();
  CGraphParameter loaded;
  loaded.Serialize(ar);
  MergeKnobs(m_Params, loaded);
  const int32_t hasTable = ar.ReadInt32();
  FreeBuffer();
  m_CurvePoints.clear();
  if (hasTable != 0) {
    AllocLUT();
    ar.ReadBytes(m_LUT.data(), 256);
    const int32_t count = ar.ReadInt32();
    if (count < 0) throw ArchiveError("layer record: negative point count");
    ar.RequireRemaining(static_cast<uint64_t>(count), 16);
    for (int32_t i = 0; i < count; ++i) {
      const double x = ReadFinite(ar, "curve point");
      const double y = ReadFinite(ar, "curve point");
      m_CurvePoints.emplace_back(x, y);
    }
  }
  (void)ar.ReadInt32();  // trailer
  SerializeExtra(ar);
}

void CLayerMaster::Serialize(Archive& ar) {
  if (ar.IsStoring())
    Store(ar);
  else
    Load(ar);
}

void CLayerMaster::Store(Archive& ar) {
  ar << kStackMagic << static_cast<int32_t>(m_Layers.size());
  for (const auto& l : m_Layers) {
    if (!l) {
      ar << int32_t(-1) << int32_t(-1) << int32_t(0);
      continue;
    }
    ar << l->m_nTypeId << l->m_nUniqueId;
    l->Serialize(ar);
    ar << int32_t(0);
  }
  ar << m_bPSDCompatible;
}

void CLayerMaster::Load(Archive& ar) {
  const uint64_t start = ar.GetPosition();
  if (ar.GetRemaining() < 4) throw ArchiveError("layer stack record: the data ends early");
  const int32_t magic = ar.ReadInt32();
  if (magic != kStackMagic) {
    (void)start;
    return;  // not a stack record: nothing changes
  }
  const int32_t count = ar.ReadInt32();
  // An entry takes at least its type id, unique id and trailer.
  if (count < 0) throw ArchiveError("layer stack record: negative entry count");
  ar.RequireRemaining(static_cast<uint64_t>(count), 12);
  std::vector<std::unique_ptr<CLayer>> layers;
  int32_t nextId = 0;
  int firstType = -2;
  CLayerMaster factory;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t type = ar.ReadInt32();
    (void)ar.ReadInt32();  // unique id, read again inside the record
    if (i == 0) firstType = type;
    if (type == -1) {
      (void)ar.ReadInt32();
      continue;
    }
    std::unique_ptr<CLayer> layer = factory.CreateLayer(type);
    if (!layer) throw ArchiveError("layer stack record: unknown layer type " + std::to_string(type));
    layer->Serialize(ar);
    nextId = std::max(nextId, layer->m_nUniqueId);
    layers.push_back(std::move(layer));
    (void)ar.ReadInt32();  // trailer
  }
  int32_t psd = ar.ReadInt32() != 0 ? 1 : 0;
  // A one-layer record of the base layer alone always blends PSD-compatibly;
  // any other record keeps its stored flag.
  if (count == 1 && firstType == 0) psd = 1;
  // Everything was read: replace the stack.
  m_Layers = std::move(layers);
  m_bPSDCompatible = psd;
  m_nNextId = nextId + 1;
}

bool CLayerMaster::SavePreset(const std::filesystem::path& path, std::string* error) {
  Archive ar = Archive::ForStoring();
  Store(ar);
  ar << int32_t(0);
  return ar.SaveToFile(path, error);
}

bool CLayerMaster::LoadPreset(const std::filesystem::path& path, std::string* error) {
  std::optional<Archive> ar = Archive::OpenForLoading(path, error);
  if (!ar) return false;
  try {
    if (ar->GetRemaining() < 4) throw ArchiveError("the file is too short");
    const std::span<const uint8_t> bytes = ar->GetBytes();
    int32_t magic;
    std::memcpy(&magic, bytes.data(), 4);
    if (magic != kStackMagic) throw ArchiveError("not a layer preset file");
    Load(*ar);
    return true;
  } catch (const ArchiveError& e) {
    if (error) *error = "Layers\nThe layer preset " + path.filename().string() + " is damaged: " + e.what();
    return false;
  }
}

}  // namespace wyl
