// CLayerMaster: the factory, editing operations, clipping rules and cache
// releases of the layer stack.
#include "layers/layer_master.h"

#include <algorithm>

#include "layers/layer_internal.h"
#include "layers/layer_types.h"

namespace wyl {

CLayerMaster::CLayerMaster() = default;
CLayerMaster::~CLayerMaster() { m_Layers.clear(); }

std::unique_ptr<CLayer> CLayerMaster::CreateLayer(int type) const {
  const LayerTypeDesc* d = FindLayerType(type);
  if (!d) return nullptr;
  std::unique_ptr<CLayer> layer = d->create();
  layer->m_nTypeId = type;
  layer->m_nUniqueId = m_nNextId;
  return layer;
}

CLayer* CLayerMaster::AddLayer(int type, int row, const std::string&) {
  if (m_nNextId == 0) m_nNextId = 1;
  std::unique_ptr<CLayer> layer = CreateLayer(type);
  if (!layer) return nullptr;
  CLayer* p = layer.get();
  const int n = GetLayerCount();
  const int i = n - row;
  if (row == -1 || i > n - 1 || i < 0)
    m_Layers.push_back(std::move(layer));
  else
    m_Layers.insert(m_Layers.begin() + i, std::move(layer));
  ++m_nNextId;
  return p;
}

int CLayerMaster::IndexOfId(int id) const {
  for (size_t i = 0; i < m_Layers.size(); ++i)
    if (m_Layers[i] && m_Layers[i]->m_nUniqueId == id) return static_cast<int>(i);
  return -1;
}

int CLayerMaster::RemoveLayer(int id) {
  if (id == 0) return 0;
  const int i = IndexOfId(id);
  if (i < 0) return 0;
  m_Layers.erase(m_Layers.begin() + i);
  return 1;
}

void CLayerMaster::RemoveAll() { m_Layers.clear(); }

void CLayerMaster::MoveLayerUp(int id) {
  const int i = IndexOfId(id);
  if (i < 0 || i + 1 >= GetLayerCount()) return;
  std::swap(m_Layers[static_cast<size_t>(i)], m_Layers[static_cast<size_t>(i) + 1]);
}

void CLayerMaster::MoveLayerDown(int id) {
  const int i = IndexOfId(id);
  if (i <= 0) return;
  std::swap(m_Layers[static_cast<size_t>(i)], m_Layers[static_cast<size_t>(i) - 1]);
}

void CLayerMaster::MoveLayer(int from, int to) {
  const int count = GetLayerCount();
  if (from < 0 || from >= count || to < 0 || from == to) return;
  std::unique_ptr<CLayer> layer = std::move(m_Layers[static_cast<size_t>(from)]);
  m_Layers.erase(m_Layers.begin() + from);
  if (from < to) to = std::max(0, to - 1);
  if (to < count)
    m_Layers.insert(m_Layers.begin() + std::min(to, GetLayerCount()), std::move(layer));
  else
    m_Layers.push_back(std::move(layer));
}

CLayer* CLayerMaster::FindLayerById(int id) const {
  const int i = IndexOfId(id);
  return i < 0 ? nullptr : m_Layers[static_cast<size_t>(i)].get();
}

CLayer* CLayerMaster::GetLayerAt(int index) const {
  if (index < 0 || index >= GetLayerCount()) return nullptr;
  return m_Layers[static_cast<size_t>(index)].get();
}

int CLayerMaster::GetTypeIcon(int type, uint8_t* buffer, int width, int height, std::string& name) {
  const LayerTypeDesc* d = FindLayerType(type);
  if (!d) return 0;
  std::unique_ptr<CLayer> layer = d->create();
  layer->CopyImageTo(buffer, width, height);
  name = layer->m_strName;
  return 1;
}

void CLayerMaster::CopyFrom(const CLayerMaster& other) {
  if (&other == this) return;
  m_Layers.clear();
  for (const auto& src : other.m_Layers) {
    if (!src) continue;
    std::unique_ptr<CLayer> layer = CreateLayer(src->m_nTypeId);
    if (!layer) continue;
    layer->CopyFrom(*src);
    m_Layers.push_back(std::move(layer));
  }
  m_bPSDCompatible = other.m_bPSDCompatible;
  m_nNextId = other.m_nNextId;
}

void CLayerMaster::ResetToDefault() {
  m_Layers.clear();
  auto base = std::make_unique<CLayerInternalSimple>(0);
  base->m_strName = "Painted Image (Main)";
  base->m_strKey = "painted";
  base->m_strDescription =
      "Main Painted image\nYou can add effects by dragging them from the Effect Library into the Layers window.";
  base->m_nTypeId = 0;
  base->m_nUniqueId = 0;
  base->m_bSource = 1;
  base->m_bLocked = 1;
  m_Layers.push_back(std::move(base));
  m_nNextId = 1;
  CheckPoint();
}

bool CLayerMaster::IsBaseOnly() const {
  return m_Layers.size() == 1 && m_Layers[0] && m_Layers[0]->m_nTypeId == 0;
}

bool CLayerMaster::IsSourceLayer(int id) const {
  const CLayer* l = FindLayerById(id);
  return l && l->m_bSource == 1;
}

int CLayerMaster::CanClip(int id) const {
  int f = 0;
  for (const auto& l : m_Layers) {
    if (!l) continue;
    if (l->m_nUniqueId == id) return (!l->IsMaskLayer() && f == 1) ? 1 : 0;
    f = l->m_bSource == 1 ? 1 : l->m_bClip;
  }
  return 0;
}

void CLayerMaster::ReleaseLayerCaches() {
  for (auto& l : m_Layers)
    if (l) l->FreeBuffer();
}

void CLayerMaster::ReleaseThumbnails() {
  for (auto& l : m_Layers)
    if (l) l->m_Thumbnail.Free();
}

void CLayerMaster::ReleaseCachesOfType(int type) {
  for (auto& l : m_Layers)
    if (l && l->m_nTypeId == type) l->FreeBuffer();
}

void CLayerMaster::ResetBlendModes() {
  for (auto& l : m_Layers)
    if (l) l->m_nBlendMode = 0;
}

bool CLayerMaster::IsSelectedMaskLayer() const {
  const CLayer* l = m_nSelectedLayerId < 0 ? nullptr : FindLayerById(m_nSelectedLayerId);
  return l && l->IsMaskLayer();
}

int CLayerMaster::GetSelectedPreviewMode() const {
  const CLayer* l = m_nSelectedLayerId < 0 ? nullptr : FindLayerById(m_nSelectedLayerId);
  return l ? l->m_nPreviewMode : 0;
}

int CLayerMaster::GetSelectedPreviewShape() const {
  const CLayer* l = m_nSelectedLayerId < 0 ? nullptr : FindLayerById(m_nSelectedLayerId);
  return l ? l->m_nPreviewShape : 0;
}

void CLayerMaster::GetSelectedThumbnail(CQuickBitmap& bitmap) const {
  const CLayer* l = FindLayerById(m_nSelectedLayerId);
  if (l) bitmap.CopyFrom(l->m_Thumbnail);
}

}  // namespace wyl
