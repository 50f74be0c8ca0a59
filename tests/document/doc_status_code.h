// The tests' reading of a document status: 1 done, 0 refused or damaged,
// with the failure's text in *text and a success's notice in *notice.
#pragma once

#include <string>

#include "document/doc_status.h"

namespace wyl {

inline int StatusCode(const DocStatus& status, std::string* text = nullptr, std::string* notice = nullptr) {
  if (notice) *notice = status.IsOk() ? status.Message() : std::string();
  if (status.IsOk()) return 1;
  if (text && status.HasMessage()) *text = status.Message();
  return 0;
}

}  // namespace wyl
