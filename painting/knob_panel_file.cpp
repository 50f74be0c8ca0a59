// Knob panel files (".pnl"): the element count, one record per element in
// list order and the end mark 255, with no header of its own.
#include <cmath>
#include <utility>

#include "painting/knob_panel.h"
#include "painting/param_catalogue.h"
#include "platform/core/archive.h"

namespace wyl {

namespace {

// Smallest element record: six one-byte empty strings and 128 bytes of numbers.
constexpr uint64_t kMinRecordBytes = 6 + 128;

}  // namespace

void CKnobItem::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << m_sLongLabel << m_sKey << m_sShortLabel << m_sChoice << m_sFilter << m_sLink;
    ar << m_fMin << m_fMax << m_fValue;
    ar << m_nType << m_nIntegral << m_nX << m_nY << m_nWidth << m_nHeight;
    ar << static_cast<uint32_t>(m_crBack) << static_cast<uint32_t>(m_crFore)
       << static_cast<uint32_t>(m_crText);
    for (int32_t w : m_slot.words) ar << w;
    for (int i = 0; i < 3; ++i) ar.WriteUInt64(0);
    ar << m_bBypassed;
    ar << int32_t{0} << int32_t{0};
    ar << int32_t{255};
    return;
  }
  ar >> m_sLongLabel >> m_sKey >> m_sShortLabel >> m_sChoice >> m_sFilter >> m_sLink;
  ar >> m_fMin >> m_fMax >> m_fValue;
  // A number that is not finite has no place in any range: the file is refused.
  if (!std::isfinite(m_fMin) || !std::isfinite(m_fMax) || !std::isfinite(m_fValue))
    throw ArchiveError("Knob panel file: the element \"" + (m_sKey.empty() ? m_sLongLabel : m_sKey) +
                       "\" holds a number that is not finite");
  ar >> m_nType >> m_nIntegral >> m_nX >> m_nY >> m_nWidth >> m_nHeight;
  uint32_t back, fore, text;
  ar >> back >> fore >> text;
  m_crBack = back;
  m_crFore = fore;
  m_crText = text;
  for (int32_t& w : m_slot.words) ar >> w;
  ar.Skip(24);
  ar >> m_bBypassed;
  ar.Skip(8);
  ar.ReadInt32();  // record end, written as 255
  BoundKnobItem(*this);
}

void CKnobPanel::Store(Archive& ar) const {
  ar << static_cast<int32_t>(m_items.size());
  for (const auto& p : m_items) p->Serialize(ar);
  ar << int32_t{255};
}

void CKnobPanel::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  int32_t count = ar.ReadInt32();
  if (count < 0) throw ArchiveError("Knob panel file: negative element count");
  ar.RequireRemaining(static_cast<uint64_t>(count), kMinRecordBytes);
  // Read into a fresh list so that a damaged file leaves the panel as it was.
  std::vector<std::unique_ptr<CKnobItem>> items;
  items.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto it = std::make_unique<CKnobItem>();
    it->Serialize(ar);
    it->m_nId = i;
    items.push_back(std::move(it));
  }
  ar.ReadInt32();  // end mark, not checked
  std::lock_guard<std::mutex> g(m_lock);
  m_items = std::move(items);
  m_nNextId = count;
  m_bActive = 0;
}

int CKnobPanel::LoadFile(const std::filesystem::path& path, std::string* error) {
  std::optional<Archive> ar = Archive::OpenForLoading(path, error);
  if (!ar) return 0;
  try {
    Serialize(*ar);
  } catch (const ArchiveError& e) {
    if (error) *error = e.what();
    return 0;
  }
  return 1;
}

int CKnobPanel::SaveFile(const std::filesystem::path& path) const {
  Archive ar = Archive::ForStoring();
  Store(ar);
  return ar.SaveToFile(path) ? 1 : 0;
}

}  // namespace wyl
