#include "tests/support/test_data.h"

#include <cstdlib>
#include <system_error>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace wyl::test {

fs::path TestDataDir() {
  fs::path dir;
  if (const char* env = std::getenv("WYL_TESTDATA"); env && *env) {
    dir = env;
  } else {
    dir = fs::path(WYL_SOURCE_DIR).parent_path() / "shared" / "testdata";
  }
  if (!fs::is_directory(dir)) {
    ADD_FAILURE() << "The shared test data folder is missing: expected it at " << dir.string()
                  << " (../shared/testdata beside the project, or set WYL_TESTDATA)";
  }
  return dir;
}

fs::path TestDataFile(const std::string& rel) {
  fs::path p = TestDataDir() / rel;
  if (!fs::exists(p)) ADD_FAILURE() << "Test data file missing: " << p.string();
  return p;
}

fs::path FixtureDir() { return fs::path(WYL_SOURCE_DIR) / "tests" / "data"; }

fs::path RegressDir(const std::string& area) { return FixtureDir() / "regress" / area; }

fs::path ArtefactDir() {
  fs::path dir = fs::path(WYL_BINARY_DIR) / "test-artefacts";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

fs::path ScratchDir(const std::string& name) {
  // CTest runs tests as parallel processes: each test gets a folder of its own,
  // so two tests asking for the same name never clear each other's files.
  fs::path dir = fs::path(WYL_BINARY_DIR) / "test-scratch";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    dir /= std::string(info->test_suite_name()) + "." + info->name();
  }
  dir /= name;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir;
}

fs::path BuildShareDir() { return fs::path(WYL_BINARY_DIR) / "share" / "wylvora"; }

}  // namespace wyl::test
