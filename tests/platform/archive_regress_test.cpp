// Replays every input the archive fuzzer ever found troublesome
// (tests/data/regress/archive/) through the same read script: each must end
// with ArchiveError or cleanly, never crash or raise anything else.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "tests/fuzz/archive_read_script.h"
#include "tests/support/kept_inputs.h"
#include "tests/support/test_data.h"

TEST(ArchiveRegress, KeptFuzzInputsAreRefusedCleanly) {
  if (!wyl::test::ReplayKeptInputs("archive", [](const uint8_t* data, size_t size) { wyl::fuzz::RunArchiveReadScript(data, size); }))
    GTEST_SKIP() << "no kept inputs for archive";
}
