// Script files for the tests that compile scripts, held in memory and found by name without regard to case, and
// the fixture of those tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "game/actors/spawn.h"
#include "game/script/compiled.h"
#include "game/script/compiler.h"
#include "game/script/tables.h"
#include "support/kept_values.h"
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

// The script version and the tuning values that "gamestartup" writes, kept for the length of a test.
inline auto keep_startup_values() {
  return KeptValues(con_version, default_visibility, collision_damage, full_health, reset_armor, actor_respawn_time,
                    item_respawn_time, player_friction, gravity, blast_radius_2605, blast_radius_26, blast_radius_1646,
                    blast_radius_2566, blast_radius_1650, blast_radius_940, blast_radius_916, ammo_limit,
                    cameras_shootable, bounces_1641, hurts_owner_1641, debris_queue_size, tripwire_mode);
}

// Each test starts with no script files and the current script version. The compiler's messages, failures
// included, go to the captured output: all of it is shown when something failed. The tuning values a test's
// script sets go back to what they were before it, so that a test run after it in the same process finds them
// as the program's start left them.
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

 private:
  decltype(keep_startup_values()) startup_values_ = keep_startup_values();
};
