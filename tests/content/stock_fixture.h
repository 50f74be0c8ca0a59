// What the stock-content tests share: the stock tree the build made, and a
// fixture that points the program's stock and documents folders at that tree
// and at a scratch folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/known_folders.h"
#include "tests/support/test_data.h"

namespace wyl::test {

inline const std::filesystem::path& Share() {
  static const std::filesystem::path p = BuildShareDir();
  return p;
}

class StockFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetKnownFolderForTests(KnownFolder::kStockContent, Share());
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
    SetKnownFolderForTests(KnownFolder::kDocuments, ScratchDir(suite + "_docs"));
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
  }
};

}  // namespace wyl::test
