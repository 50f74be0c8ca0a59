// The batch list reader as one driver, shared by the libFuzzer target and
// the replay test of kept inputs: the input is the bytes of a "batch.save"
// file. The reader must refuse a damaged list with a message and leave the
// list as it was, or read it; reading back what it wrote gives the same list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/batch/batch_list.h"
#include "platform/core/archive.h"

namespace wyl::fuzz {

inline void ReadBatchListInput(const uint8_t* data, size_t size) {
  CBatchList list;
  list.Add("/kept/before.jpg");
  Archive ar = Archive::ForLoading(std::vector<uint8_t>(data, data + size));
  try {
    list.Serialize(ar);
  } catch (const ArchiveError&) {
    // Refused: the list is the one it was.
    if (list.GetCount() != 1 || list.GetPath(0) != "/kept/before.jpg") std::abort();
    return;
  }
  Archive out = Archive::ForStoring();
  list.Serialize(out);
  CBatchList back;
  Archive in = Archive::ForLoading(out.TakeBuffer());
  back.Serialize(in);
  if (back.GetCount() != list.GetCount()) std::abort();
  for (int i = 0; i < list.GetCount(); ++i)
    if (back.GetPath(i) != list.GetPath(i) || back.GetStatus(i) != list.GetStatus(i)) std::abort();
}

}  // namespace wyl::fuzz
