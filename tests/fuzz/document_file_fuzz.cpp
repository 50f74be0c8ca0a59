// libFuzzer target for one of the document's file readers (chosen when the
// target is built, WYL_FUZZ_DOCUMENT_FILE: brush pack, flashback state,
// state file, settings snapshot or brush-follow fields).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/document_file_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::ReadDocumentFile(wyl::fuzz::DocumentFile::WYL_FUZZ_DOCUMENT_FILE, data, size);
  return 0;
}
