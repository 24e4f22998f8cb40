// Script files for the tests that compile scripts, held in memory and found by name without regard to case, and
// the fixture of those tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "game/script/compiled.h"
#include "game/script/compiler.h"
#include "support/output_capture.h"
#include "support/program_exit.h"

inline std::map<std::string, std::string>& script_files() {
  static std::map<std::string, std::string> files;
  return files;
}

inline std::string lower_name(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return name;
}

inline std::optional<std::string> read_test_script(const char* name, int32_t) {
  const auto found = script_files().find(lower_name(name));
  if (found == script_files().end()) return std::nullopt;
  return found->second;
}

inline void put_script(const std::string& name, const std::string& text) { script_files()[lower_name(name)] = text; }

// Compiles "GAME.CON" with the given text (and whatever else was put).
inline void compile_text(const std::string& text) {
  put_script("GAME.CON", text);
  compile_script_with("GAME.CON", 0, read_test_script);
}

// Each test starts with no script files and the current script version. The compiler's messages, failures
// included, go to the captured output: all of it is shown when something failed.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script_files().clear();
    con_version = 13;
  }
  void TearDown() override {
    if (HasFailure()) std::fprintf(stderr, "%s", output.text().c_str());
  }
  // The exit status of compiling the text, -1 when the compiler returned.
  int status_of(const std::string& text) {
    return exit_status_of([&] { compile_text(text); });
  }
  void compile_ok(const std::string& text) {
    const size_t before = output.text().size();
    ASSERT_EQ(status_of(text), -1) << text << "\n" << output.text().substr(before);
  }
  OutputCapture output;
};
