// A fixture whose stock content folder and documents folder are fresh
// scratch folders of the running test, for tests of the stock-versus-user
// overlay and of the files kept in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/known_folders.h"
#include "tests/support/test_data.h"

namespace wyl::test {

class ScratchContentFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    stock = ScratchDir("stock");
    docs = ScratchDir("docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, stock);
    SetKnownFolderForTests(KnownFolder::kDocuments, docs);
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
  }
  // The user folder of an overlay's sub folder.
  std::filesystem::path User(const std::string& sub) const { return docs / "WYL" / sub; }

  std::filesystem::path stock, docs;
};

}  // namespace wyl::test
