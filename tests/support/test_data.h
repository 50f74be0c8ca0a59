// Where tests find their inputs and leave their artefacts.
#pragma once

#include <filesystem>
#include <string>

namespace wyl::test {

// ../shared/testdata beside the project's root (or $WYL_TESTDATA). Fails the
// current test with a message that says so when it is missing.
std::filesystem::path TestDataDir();
// A file of the real test data, e.g. TestDataFile("photos/coffee.png").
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
// The share/wylvora folder of the build tree (stock content).
std::filesystem::path BuildShareDir();

}  // namespace wyl::test
