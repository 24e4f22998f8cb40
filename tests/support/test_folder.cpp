// Per-test working folders under the system's temporary folder.
#include "support/test_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

// Gives each test a folder named after its suite, its name and the process id, so that test
// programs running at once do not share one. The constructor remembers the current folder, then
// empties and enters the new one; the destructor goes back and deletes it. Reads and writes join
// their names to the stored path.
std::string folder_name() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
  // Parameterised tests have slashes in their names, which would make nested folders.
  for (char& c : name)
    if (c == '/') c = '_';
  return "brax3d-" + name + "-" + std::to_string(::getpid());
}

}  // namespace

TestFolder::TestFolder() : previous_(std::filesystem::current_path()) {
  path_ = std::filesystem::temp_directory_path() / folder_name();
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  std::filesystem::current_path(path_);
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  // Leaves the folder before deleting it; errors are swallowed because a destructor must not
  // throw.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TestFolder::write(const std::string& name, const std::string& text) const {
  std::filesystem::create_directories((path_ / name).parent_path());
  std::ofstream(path_ / name, std::ios::binary) << text;
}

void TestFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::filesystem::create_directories((path_ / name).parent_path());
  std::ofstream out(path_ / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> TestFolder::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TestFolder::exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
