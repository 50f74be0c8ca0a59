#include "tests/support/test_data.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace wyl::test {

namespace {

// Where the shared test data is looked for, whether it is there or not.
fs::path SharedDataRoot() {
  if (const char* env = std::getenv("WYL_TESTDATA"); env && *env) return env;
  return fs::path(WYL_SOURCE_DIR).parent_path() / "shared" / "testdata";
}

// The program ships some of the shared photos as its own samples; a test
// reads the shipped copy, so it runs the same on a clone without the
// shared data.
fs::path ShippedCopy(const std::string& rel) {
  const fs::path r(rel);
  if (r.parent_path() != "photos") return {};
  const fs::path p = fs::path(WYL_SOURCE_DIR) / "content" / "samples" / r.filename();
  std::error_code ec;
  return fs::is_regular_file(p, ec) ? p : fs::path();
}

// Ends the running test as skipped: the skip is recorded first, then the
// test body (or SetUp, or a helper deep below it) is left by the exception
// GoogleTest takes as "already reported". So a test whose data is missing
// never runs on with an empty picture.
[[noreturn]] void SkipForMissingData(const std::string& rel) {
  const std::string why = "skipped: the shared test file " + rel + " is not in " + SharedDataRoot().string() +
                          ". Fetch the shared test data with scripts/get-testdata.sh (into ../shared/testdata "
                          "beside the project), or point WYL_TESTDATA at a folder that holds it.";
  [&] { GTEST_SKIP() << why; }();
  throw ::testing::AssertionException(
      ::testing::TestPartResult(::testing::TestPartResult::kSkip, __FILE__, __LINE__, why.c_str()));
}

}  // namespace

fs::path TestDataDir() { return SharedDataRoot(); }

bool HasTestData(const std::string& rel) {
  std::error_code ec;
  return !ShippedCopy(rel).empty() || fs::is_regular_file(SharedDataRoot() / rel, ec);
}

fs::path TestDataFile(const std::string& rel) {
  if (fs::path shipped = ShippedCopy(rel); !shipped.empty()) return shipped;
  fs::path p = SharedDataRoot() / rel;
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) SkipForMissingData(rel);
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
  // and a run of its own, so that the same test run twice at once keeps its
  // files too. Folders of runs that have ended are cleared here.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string run = entry.path().filename().string();
    char* end = nullptr;
    const long pid = std::strtol(run.c_str(), &end, 10);
    if (pid > 0 && end && *end == '\0' && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      fs::remove_all(entry.path(), ec);
  }
  dir /= std::to_string(::getpid());
  dir /= name;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir;
}

fs::path SharedScratchDir(const std::string& name) {
  fs::path dir = fs::path(WYL_BINARY_DIR) / "test-scratch" / "shared" / name;
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

fs::path BuildShareDir() { return fs::path(WYL_BINARY_DIR) / "share" / "wylvora"; }

}  // namespace wyl::test
