// Where tests find their inputs and leave their artefacts.
#pragma once

#include <filesystem>
#include <string>

namespace wyl::test {

// The shared test data: ../shared/testdata beside the project's root, or
// $WYL_TESTDATA (scripts/get-testdata.sh fetches it). The folder may be missing.
std::filesystem::path TestDataDir();
// Whether TestDataFile(rel) has a file to give.
bool HasTestData(const std::string& rel);
// A file of the real test data, e.g. TestDataFile("photos/coffee.png"): the
// program's shipped sample where it ships that photo, else the shared file.
// When neither is there the running test ends as skipped, with a message that
// names the file and how to get it (call it on the test's own thread).
std::filesystem::path TestDataFile(const std::string& rel);
// The project's own fixtures: tests/data.
std::filesystem::path FixtureDir();
// The regression inputs kept from fuzzing: tests/data/regress/<area>.
std::filesystem::path RegressDir(const std::string& area);
// A folder under the build tree where a test leaves files a person can look at.
std::filesystem::path ArtefactDir();
// A fresh, empty scratch folder for the running test (one per test, so tests
// running in parallel never share one), emptied by the next call with the same name.
std::filesystem::path ScratchDir(const std::string& name);
// A folder under the build tree that every test program shares and keeps
// (for inputs made once and read by many tests, written by renaming a part file).
std::filesystem::path SharedScratchDir(const std::string& name);
// The share/wylvora folder of the build tree (stock content).
std::filesystem::path BuildShareDir();

}  // namespace wyl::test
